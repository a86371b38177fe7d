/*
 * Implements the document's text rules as independent functions over standard strings. They cover
 * fixed word tables for type and variable kinds, the names and defaults for unnamed or optional
 * parameters, escaping and leaf writing, and the undoing of character references. ReplaceFromStart
 * is the one shared helper, and UndoCharacterReferences calls it five times in a fixed order.
 */
#include "XmlTextRules.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <utility>

namespace typeforge {

namespace {

// Case folding here is ASCII only; the unsigned char cast keeps std::tolower defined for bytes
// above 127.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// The same result as replacing one occurrence at a time and searching again from the start
// after each, in one pass. A replacement can only make a new match where it stands, and
// only when it is the start of the pattern ("&amp;" becoming "&" before "amp;").
void ReplaceFromStart(std::string& text, std::string_view from, std::string_view to) {
    if (text.find(from) == std::string::npos) return;
    // This is true only when to is a prefix of from. For "&amp;" to "&" the rest is "amp;", so
    // "&amp;amp;amp;" collapses to one "&", just as three rescans would.
    const bool canMatchAgain = from.substr(0, to.size()) == to;
    const std::string_view rest = from.substr(to.size());
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (std::string_view(text).substr(i, from.size()) != from) {
            out += text[i++];
            continue;
        }
        i += from.size();
        while (canMatchAgain && !rest.empty() && std::string_view(text).substr(i, rest.size()) == rest) i += rest.size();
        out += to;
    }
    text = std::move(out);
}

}  // namespace

// Words are indexed in TYPEKIND order; any out-of-range value, negative ones included, reads as
// "MAX".
const char* TypeKindWord(int typeKind) {
    static const std::array<const char*, 9> kWords = {"ENUM",    "RECORD", "MODULE", "INTERFACE", "DISPINTERFACE",
                                                      "COCLASS", "ALIAS",  "UNION",  "MAX"};
    return typeKind >= 0 && typeKind < static_cast<int>(kWords.size()) ? kWords[static_cast<size_t>(typeKind)]
                                                                       : "MAX";
}

const char* VariableKindWord(int variableKind) {
    static const std::array<const char*, 4> kWords = {"PER_INSTANCE", "STATIC", "CONST", "DISPATCH_PROPERTY"};
    return variableKind >= 0 && variableKind < static_cast<int>(kWords.size())
               ? kWords[static_cast<size_t>(variableKind)]
               : "PER_INSTANCE";
}

// Names are compared without case, so "release" and "INVOKE" are skipped as well.
bool IsSkippedMember(std::string_view name) {
    static const std::array<std::string_view, 7> kInherited = {
        "QueryInterface", "AddRef", "Release", "GetTypeInfoCount", "GetTypeInfo", "GetIDsOfNames", "Invoke"};
    for (std::string_view inherited : kInherited) {
        if (EqualsIgnoringCase(name, inherited)) return true;
    }
    return false;
}

std::string UnnamedParameterName(int position, bool propertyPut, bool out, bool retval) {
    // The first parameter of a property put is always newValue, ahead of the retval rule.
    // Otherwise an out parameter at position 2 becomes outVal2, and an input at position 0 stays
    // Unnamed.
    if (position == 0 && propertyPut) return "newValue";
    if (out && retval) return "retVal";
    std::string name = out ? "outVal" : "Unnamed";
    if (position > 0) name += std::to_string(position);
    return name;
}

std::string MissingDefaultText(int vartype) {
    // 12 and 8 are VT_VARIANT and VT_BSTR, spelled out so the file needs no Windows header.
    constexpr int kVariant = 12, kString = 8;
    if (vartype == kVariant) return "vtMissing";
    if (vartype == kString) return "\"\"";
    return "0";
}

std::string EscapeXmlText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c; break;
        }
    }
    return out;
}

std::string VtableOffsetText(long offset) {
    char text[32];
    // Pads to seven digits with zeros: 24 becomes "0000024".
    std::snprintf(text, sizeof text, "%07ld", offset);
    return text;
}

std::string UndoCharacterReferences(std::string text) {
    ReplaceFromStart(text, "&lt;", "<");
    ReplaceFromStart(text, "&gt;", ">");
    // &amp; runs after &lt; and &gt;, so "&amp;lt;" ends as "&lt;". It runs before &quot;, so
    // "&amp;quot;" ends as a double quote.
    ReplaceFromStart(text, "&amp;", "&");
    ReplaceFromStart(text, "&quot;", "\"");
    ReplaceFromStart(text, "&apos;", "'");
    return text;
}

// Only the value is escaped; the element name is written as given.
void AppendLeaf(std::string& out, std::string_view element, std::string_view value) {
    out += '<';
    out += element;
    out += '>';
    out += EscapeXmlText(value);
    out += "</";
    out += element;
    out += ">\n";
}

void AppendLeaf(std::string& out, std::string_view element, long long value) {
    AppendLeaf(out, element, std::to_string(value));
}

}  // namespace typeforge
