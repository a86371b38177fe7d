// Names of forms and controls: C++ identifiers (they become members of the form's class
// and parts of handler names), unique in their form ignoring case (the runtime finds
// controls and binds event groups ignoring case).
#pragma once

#include <string>
#include <string_view>

#include "FormBlock.h"

namespace corvane {

class FormDocument;

// A C++ identifier: a letter or underscore, then letters, digits and underscores; no
// keyword of the language.
bool IsCppIdentifier(std::string_view name);

// The name for a new or pasted control: wanted itself when it is a free identifier,
// otherwise its stem (wanted without trailing digits, or fallbackStem) with the smallest
// number from 1 that is free: "cmd1", "cmd2", ...; "cmdOK" taken gives "cmdOK1".
std::string UniqueControlName(const FormDocument& document, std::string_view wanted, std::string_view fallbackStem,
                              ControlId except = kNoControl);

// The stem new controls of a kind are named from: the kind's prefix, "ax" for ActiveX.
std::string NamePrefixForKind(std::string_view kindKey);

}  // namespace corvane
