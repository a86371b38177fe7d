// The small rules of the type description document that do not need a type library: how
// leaves and text are written, the words for type kinds and variable kinds, the names given
// to unnamed parameters, and the character references undone on a transform's result.
// Portable: no Windows header, so the rules are tested and fuzzed on Linux too.
#pragma once

#include <string>
#include <string_view>

namespace typeforge {

// "ENUM", "RECORD", ... "MAX" for type kinds 0-8; "MAX" for anything else.
const char* TypeKindWord(int typeKind);
// "PER_INSTANCE", "STATIC", "CONST", "DISPATCH_PROPERTY" for variable kinds 0-3.
const char* VariableKindWord(int variableKind);

// The members every COM interface inherits, which a wrapper never declares itself.
bool IsSkippedMember(std::string_view name);

// The name of a parameter the library leaves unnamed. position counts from 0; out, retval
// and propertyPut describe the parameter and its function.
std::string UnnamedParameterName(int position, bool propertyPut, bool out, bool retval);

// The default written for an optional parameter without a default value, by its VARTYPE.
std::string MissingDefaultText(int vartype);

// Text made safe for element content and for a double-quoted attribute value.
std::string EscapeXmlText(std::string_view text);

// The vtable offset as the document writes it: zero-padded to seven digits.
std::string VtableOffsetText(long offset);

// Undoes the five character references in a transform's result, in the fixed order
// &lt; &gt; &amp; &quot; &apos;, each one replaced an occurrence at a time with the
// search starting again from the beginning (templates written for this rely on it: a
// "&amp;" directly before "quot;" ends as a double quote).
std::string UndoCharacterReferences(std::string text);

// Appends one leaf: start tag, value, end tag and a line end.
void AppendLeaf(std::string& out, std::string_view element, std::string_view value);
void AppendLeaf(std::string& out, std::string_view element, long long value);

}  // namespace typeforge
