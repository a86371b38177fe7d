/*
 * Reads a form description into the model a form class is generated from. DescribeForm walks the
 * controls in text order. Shape blocks become shape records through DescribeShape and ParsePoints.
 * Other blocks become members once their name is a C++ identifier not already taken, ignoring
 * case. Each member's event lines become bindings whose signature comes from BuiltInEvent or, for
 * ActiveX members, from the caller's look-up. Anything skipped is explained in the model's
 * problems, and the walk goes on.
 */
#include "FormClassModel.h"

#include <algorithm>
#include <set>

#include "FormDocument.h"
#include "FormLine.h"
#include "quil/form/ControlKinds.h"

namespace quil::builder {
namespace {

using quil::form::ControlKind;

// Lower-cases ASCII letters only, since adding 32 turns 'A' into 'a'; other bytes pass through
// unchanged. The duplicate-name check relies on this.
std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
    return lower;
}

// The fallback is the leading integer of the kind table's default for the key, or 0 when the kind
// has no such property, so a block that omits the key still gets the kind's default.
std::int32_t IntegerOrDefault(const corvane::FormBlock& block, const ControlKind& kind, std::string_view key) {
    const quil::form::PropertyDef* def = quil::form::FindPropertyDef(kind, key);
    const std::int32_t fallback = def ? corvane::LeadingInteger(def->defaultValue) : 0;
    return block.IntegerValue(key, fallback);
}

// "x,y,f;x,y,f;...": points relative to the shape's left and top.
std::vector<ShapePoint> ParsePoints(std::string_view text) {
    std::vector<ShapePoint> points;
    // Items are split on ';' and fields on ','; at most three fields per item are read and any
    // more are ignored. An item with fewer than two fields is dropped, so "5" gives no point,
    // while "5,7" gives x 5, y 7 and drawToNext 0.
    while (!text.empty()) {
        const std::size_t end = text.find(';');
        std::string_view item = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ShapePoint point;
        std::int32_t* fields[3] = {&point.x, &point.y, &point.drawToNext};
        int count = 0;
        while (count < 3 && !item.empty()) {
            const std::size_t comma = item.find(',');
            *fields[count++] = corvane::LeadingInteger(item.substr(0, comma));
            item = comma == std::string_view::npos ? std::string_view() : item.substr(comma + 1);
        }
        if (count >= 2) points.push_back(point);
    }
    return points;
}

ShapeRecord DescribeShape(const corvane::FormBlock& block, const ControlKind& kind) {
    ShapeRecord shape;
    shape.name = std::string(block.Name());
    shape.kind = kind.shapeKind;
    shape.left = block.Left();
    shape.top = block.Top();
    // Right and bottom are computed from the size: left 10 and width 30 give right 40.
    shape.right = block.Left() + block.Width();
    shape.bottom = block.Top() + block.Height();
    shape.borderColor = static_cast<std::uint32_t>(IntegerOrDefault(block, kind, "BorderColor"));
    // Fill, line direction and points are read only for kinds whose table defines them; other
    // kinds keep the record's defaults.
    if (quil::form::FindPropertyDef(kind, "FillColor"))
        shape.fillColor = static_cast<std::uint32_t>(IntegerOrDefault(block, kind, "FillColor"));
    shape.borderWidth = IntegerOrDefault(block, kind, "BorderWidth");
    if (quil::form::FindPropertyDef(kind, "LineStyle")) shape.direction = IntegerOrDefault(block, kind, "LineStyle");
    if (const quil::form::PropertyDef* points = quil::form::FindPropertyDef(kind, "Points"))
        shape.points = ParsePoints(block.Value("Points", points->defaultValue));
    return shape;
}

}  // namespace

bool IsCppIdentifier(std::string_view text) {
    // Only the ASCII character rule is checked: "_a1" passes, while "1a", "a-b" and the empty
    // string fail.
    if (text.empty() || (text[0] >= '0' && text[0] <= '9')) return false;
    return std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

std::optional<EventSignature> BuiltInEvent(std::string_view kindKey, std::string_view eventName) {
    // "Form" is looked up as the form's own kind; any other key goes through the control kind
    // table.
    const ControlKind* kind = kindKey == "Form" ? &quil::form::FormKind() : quil::form::FindControlKind(kindKey);
    if (!kind) return std::nullopt;
    const quil::form::EventDef* event = quil::form::FindEventDef(*kind, eventName);
    if (!event) return std::nullopt;
    EventSignature signature;
    signature.dispId = event->dispId;
    for (const quil::form::EventParam& param : event->params) signature.params.push_back({param.name, param.cppType});
    return signature;
}

FormClassModel DescribeForm(const corvane::FormDocument& form, const ActiveXEventLookup& activeX,
                            const ActiveXWrapperLookup& wrappers) {
    FormClassModel model;
    const corvane::FormBlock& formBlock = form.Form();
    model.formName = std::string(formBlock.Name());
    model.className = std::string(formBlock.Value("___CClass"));
    model.menuName = std::string(formBlock.Value("Menu"));

    std::set<std::string> names;  // lower case: the runtime finds controls ignoring case
    for (std::size_t i = 0; i < form.ControlCount(); ++i) {
        const corvane::FormBlock& block = form.ControlAt(i);
        const std::string_view key = block.Kind();
        const std::string name(block.Name());
        const ControlKind* kind = quil::form::FindControlKind(key);
        // Shapes are handled before the name checks, so they need no C++ name and take no place in
        // the name set.
        if (quil::form::IsShapeKey(key)) {
            if (kind) model.shapes.push_back(DescribeShape(block, *kind));
            else model.problems.push_back("The shape '" + name + "' is of the unknown kind '" + std::string(key) + "'.");
            continue;
        }
        if (!IsCppIdentifier(name)) {
            model.problems.push_back("The control '" + name + "' has no C++ name: it is not a member of the class.");
            continue;
        }
        // Comparing lower-cased names makes "Button1" and "button1" collide. The first in text
        // order keeps the member; the later one is reported and skipped along with its events.
        if (!names.insert(Lower(name)).second) {
            model.problems.push_back("The name '" + name + "' is used twice: only the first control is a member.");
            continue;
        }
        ControlMember member;
        member.name = name;
        member.kindKey = std::string(key);
        if (kind) {
            member.addControlKind = kind->shortName;
            member.runtimeClass = kind->runtimeClass;
        } else if (key.substr(0, 8) == "Control!" || key.empty()) {
            model.problems.push_back("The control '" + name + "' is of the unknown kind '" + std::string(key) + "'.");
            continue;
        } else {
            member.addControlKind = std::string(key);
            member.runtimeClass = "QuilActiveXHost";
            member.activeX = true;
            // Without a wrapper look-up, or when it finds none, the member stays a plain
            // QuilActiveXHost.
            if (const std::optional<ActiveXWrapper> wrapper = wrappers ? wrappers(key) : std::nullopt) {
                member.runtimeClass = wrapper->className;
                member.wrapperHeader = wrapper->header;
            }
        }
        // The member is added before its events, so a control keeps its member even when none of
        // its bindings survive.
        model.members.push_back(member);

        for (const int line : block.EventLines()) {
            EventBinding binding;
            binding.control = name;
            binding.event = std::string(block.KeyAt(line));
            binding.handler = std::string(block.ValueAt(line));
            // An event line with an empty handler is an unbound event and is skipped without a
            // problem.
            if (binding.handler.empty()) continue;
            if (!IsCppIdentifier(binding.handler)) {
                model.problems.push_back("The handler '" + binding.handler + "' of " + name + "." + binding.event +
                                         " is no C++ name: the event is not bound.");
                continue;
            }
            std::optional<EventSignature> signature =
                member.activeX ? (activeX ? activeX(key, binding.event) : std::nullopt) : BuiltInEvent(key, binding.event);
            if (!signature) {
                model.problems.push_back("The event " + name + "." + binding.event + " is not known: " +
                                         binding.handler + " is not bound.");
                continue;
            }
            binding.dispId = signature->dispId;
            binding.flag = signature->params.empty() ? 0 : -2;
            model.bindings.push_back(binding);
        }
    }
    return model;
}

}  // namespace quil::builder
