// Command forms of the build configuration: "$(Name)" placeholders replaced by values, each
// argument quoted the way the tool's host reads a command line (a Unix shell, or the
// Windows rules of CommandLineToArgv).
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "BuildConfig.h"

namespace quil::builder {

// One argument quoted for the host; plain arguments stay as they are.
std::string QuoteArgument(std::string_view text, ToolHost host);

// The form with every "$(Name)" whose name is in values replaced; others are kept as written.
std::string ExpandForm(std::string_view form, const std::map<std::string, std::string>& values);

// Each item through the option form ("-I$(Dir)" with placeholder "Dir"), quoted, joined by
// spaces.
std::string ExpandOptions(std::string_view optionForm, std::string_view placeholder,
                          const std::vector<std::string>& items, ToolHost host);

}  // namespace quil::builder
