// The generated code of a form class: what each generated region holds, and the class's
// header and implementation rewritten so that only those regions change.
//
// The header has the regions "includes" (the runtime headers the members need) and
// "members" (one member per control, the two static tables); the implementation has
// "event table" and "shape table" (the static tables) and "controls" (inside
// PreCreateWindow: the AddControl calls and the tables handed to the window), and may have
// "menu commands" (inside OnCommand: a designed menu's items calling their handlers).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "FormClassModel.h"
#include "GeneratedRegions.h"

namespace quil::builder {

inline constexpr std::string_view kIncludesRegion = "includes";
inline constexpr std::string_view kMembersRegion = "members";
inline constexpr std::string_view kEventTableRegion = "event table";
inline constexpr std::string_view kShapeTableRegion = "shape table";
inline constexpr std::string_view kControlsRegion = "controls";
inline constexpr std::string_view kMenuCommandsRegion = "menu commands";

struct ClassTexts {
    std::string header;
    std::string source;
    bool operator==(const ClassTexts&) const = default;
};

// A designed menu's item with its command identifier and the handler a click calls.
struct MenuCommand {
    int id = 0;
    std::string handler;
};

// The content of each region for a class (its name as the tables' definitions spell it).
RegionLines IncludesRegion(const FormClassModel& model);
RegionLines MembersRegion(const FormClassModel& model);
RegionLines EventTableRegion(const FormClassModel& model, std::string_view className);
RegionLines ShapeTableRegion(const FormClassModel& model, std::string_view className);
RegionLines ControlsRegion(const FormClassModel& model);
RegionLines MenuCommandsRegion(const std::vector<MenuCommand>& commands);

struct Regeneration {
    ClassTexts texts;
    bool headerChanged = false;
    bool sourceChanged = false;
    // What was left out or could not be done, one sentence each, for the output window.
    std::vector<std::string> problems;
};

// Rewrites the regions of the class's header and implementation for the form. Bindings to
// handlers the class does not declare are left out of the event table (the build would
// fail on them) and reported; so are menu commands whose handler is missing. A file whose
// region markers do not pair up is left as it is.
Regeneration RegenerateFormClass(const FormClassModel& model, std::string_view className, const ClassTexts& current,
                                 const std::vector<MenuCommand>& menuCommands = {});

// A C++ string literal holding the text.
std::string CppStringLiteral(std::string_view text);

}  // namespace quil::builder
