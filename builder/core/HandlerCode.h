// Event handlers of a form class: their names, and putting a new one into the class's
// header (the declaration) and implementation file (an empty body with the event's
// parameters), outside every generated region, so the handler belongs to the user from the
// start and is never rewritten or removed by the builder.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "FormClassCode.h"
#include "FormClassModel.h"

namespace quil::builder {

// "When_" + the control's name + the event's name: "When_cmdOKClick".
std::string HandlerName(std::string_view control, std::string_view event);

struct HandlerSpec {
    std::string name;
    std::string returnType = "void";
    std::vector<HandlerParameter> params;
    // A virtual member of the window class (the form's own events): declared "override",
    // and its body calls the base class's member, so the window keeps working as before.
    bool overridesBase = false;
    // When not empty, the body's lines (without indent) instead of the default; a line
    // kBaseCall becomes the call of the base class's member.
    std::vector<std::string> bodyLines;
};

inline constexpr std::string_view kBaseCall = "$(BaseCall)";

// The handler of the window's commands (menu items) with the generated "menu commands"
// region, then the base class's handling.
HandlerSpec MenuCommandsHandler();

// The parameter list in parentheses: "(long Button, long Shift, long X, long Y)".
std::string ParameterList(const std::vector<HandlerParameter>& params);

struct HandlerPlacement {
    ClassTexts texts;
    bool declared = false;  // a declaration was added to the header
    bool defined = false;   // a body was added to the implementation file
    int bodyLine = 0;       // 1-based line of the implementation file to show the user
    std::string problem;    // not empty: nothing was changed, and this says why
};

// Declares and defines the handler unless the class has it already (then only what is
// missing is added). The declaration goes after the class's last declared handler, or
// before its closing brace; the body after the last member function the implementation
// file defines, or at its end.
HandlerPlacement PlaceHandler(const ClassTexts& current, std::string_view className, const HandlerSpec& spec);

// Declares a member variable ("type name;") before the class's closing brace, unless the
// class has a member of that name. Only the header changes.
HandlerPlacement PlaceMemberVariable(const ClassTexts& current, std::string_view className, std::string_view type,
                                     std::string_view name);

// The handler of a built-in form event ("WM_PAINT", "LoadWindow"): the virtual member it
// overrides, with the window class's parameters; none for an unknown event.
bool FormEventHandler(std::string_view event, HandlerSpec& spec);

}  // namespace quil::builder
