// What a form's C++ class must hold for the form, read from the form description: the
// member controls (with the kind text AddControl is given), the event bindings of the
// controls with their dispatch identifiers, and the shapes the form paints. The control
// kinds come from the runtime's kind table; ActiveX controls' events from their type
// information, which only the Windows side can read, through a look-up it supplies.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {
class FormDocument;
}

namespace quil::builder {

struct HandlerParameter {
    std::string name;
    std::string cppType;  // as the handler declares it: "long", "long*", "BSTR"
};

// An event as a handler sees it.
struct EventSignature {
    int dispId = 0;
    std::vector<HandlerParameter> params;
};

// The events of an ActiveX control, by its kind key (ProgID or "{class identifier}") and the
// event's name; none when the control or the event is unknown.
using ActiveXEventLookup =
    std::function<std::optional<EventSignature>(std::string_view kindKey, std::string_view eventName)>;

// The typed class an ActiveX control's member is declared with: the form-control class of
// the wrappers written for its type library, and the header that holds them.
struct ActiveXWrapper {
    std::string header;     // "QuilGaugeLibWrappers.h", beside the form's class
    std::string className;  // "QuilGaugeLib::QuilGaugeControl"
};

// The wrapper of an ActiveX control by its kind key; none leaves the member a plain host.
using ActiveXWrapperLookup = std::function<std::optional<ActiveXWrapper>(std::string_view kindKey)>;

struct ControlMember {
    std::string name;
    std::string kindKey;        // "Control!Button", or the ActiveX control's ProgID
    std::string addControlKind; // "Button", or the ProgID
    std::string runtimeClass;   // "QuilButton", "QuilActiveXHost", or the control's wrapper class
    std::string wrapperHeader;  // the header of the wrapper class, for ActiveX controls that have one
    bool activeX = false;
};

struct EventBinding {
    std::string control;
    std::string event;
    std::string handler;
    int dispId = 0;
    int flag = 0;  // the event table's flag word: -2 for events with arguments, else 0
};

struct ShapePoint {
    std::int32_t x = 0, y = 0, drawToNext = 0;
};

struct ShapeRecord {
    std::string name;
    int kind = 0;  // the shape table's kinds: 1 ellipse, 2 line, 3 rectangle, 4 polyline, 5 rounded
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    std::uint32_t borderColor = 0;
    std::uint32_t fillColor = 0;
    std::int32_t borderWidth = 1;
    std::int32_t direction = 0;  // lines: 1 horizontal, 2 vertical, 3 down, 4 up
    std::vector<ShapePoint> points;
};

struct FormClassModel {
    std::string formName;
    std::string className;  // the user property "___CClass"; may be empty
    std::string menuName;   // the user property "Menu"
    std::vector<ControlMember> members;   // controls in text order
    std::vector<EventBinding> bindings;   // per control in text order, events in their block's order
    std::vector<ShapeRecord> shapes;      // in text order (back to front)
    std::vector<std::string> problems;    // what was left out and why, for the output window
};

FormClassModel DescribeForm(const corvane::FormDocument& form, const ActiveXEventLookup& activeX = {},
                            const ActiveXWrapperLookup& wrappers = {});

// The signature of a built-in kind's event from the kind table; none when the kind or the
// event is unknown.
std::optional<EventSignature> BuiltInEvent(std::string_view kindKey, std::string_view eventName);

// Whether text is a C++ identifier (letters, digits, underscores, not starting with a digit).
bool IsCppIdentifier(std::string_view text);

}  // namespace quil::builder
