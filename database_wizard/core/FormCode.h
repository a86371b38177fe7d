// The pieces of a generated form or class that the wizard writes itself: the form
// description's layout, and the code fragments that fill the templates' placeholders.
#pragma once

#include <string>
#include <string_view>

#include "Generator.h"
#include "TemplateData.h"
#include "WizardState.h"

namespace quil::tablemaker {

inline constexpr char kCrLf[] = "\r\n";

// name as the inside of a C string literal: backslashes, quotes and line breaks escaped.
std::string CLiteral(std::string_view name);

struct FormDescription {
    std::string text;
    std::string error;  // a missing head row
};
FormDescription BuildFormDescription(TemplateData& templates, const WizardState& state, const LayoutMetrics& metrics);

// Class fragments.
std::string MemberVariables(const WizardState& state);
std::string LoadRecordBlock(TemplateData& templates, const WizardState& state);
std::string SaveRecordBlock(TemplateData& templates, const WizardState& state);

// Form fragments.
std::string ControlsDeclaration(const WizardState& state);
std::string AddControlCode(const WizardState& state);
std::string ControlEventsCode(const WizardState& state);
std::string AttachCode(const WizardState& state);
std::string FillCombosCode(const WizardState& state);
std::string UpdateCode(const WizardState& state);
std::string RefreshFormCode(const WizardState& state);

}  // namespace quil::tablemaker
