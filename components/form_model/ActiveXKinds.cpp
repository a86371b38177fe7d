#include "ActiveXKinds.h"

#include <memory>

#include "FormLine.h"

namespace corvane {
namespace {

using quil::form::PropertyChoice;

// The entries of a boolean as the built-in kinds write them.
constexpr PropertyChoice kBooleanChoices[] = {{"0 - False", 0, 0}, {"-1 - True", 0, 0}};

// What a property the block does not write yet starts as: the neutral value of its type.
// Lists start at their first entry, written as its number only: the control reads the
// value back from its property bag and converts it itself.
std::string NeutralDefault(const ActiveXPropertyInfo& property) {
    switch (property.type) {
    case quil::form::kTypeBoolean:
    case quil::form::kTypeColour:
    case quil::form::kTypeInteger:
        return "0";
    case quil::form::kTypeFont:
        return "BeginFont";
    case quil::form::kTypeValueList:
        return property.choices.empty() ? "" : property.choices.front().substr(0, property.choices.front().find(" - "));
    default:
        return "";
    }
}

std::vector<std::unique_ptr<ActiveXKind>>& Registry() {
    static std::vector<std::unique_ptr<ActiveXKind>> kinds;
    return kinds;
}

}  // namespace

ActiveXKind::ActiveXKind(std::string key, ActiveXKindInfo info) : key_(std::move(key)), info_(std::move(info)) {
    // The tables point into info_, which never changes after this.
    // Identity and place first, as every control lists them.
    const quil::form::ControlKind* button = quil::form::FindControlKind("Control!Button");
    properties_.reserve(info_.properties.size() + button->properties.size());
    for (const char* place : {"(Name)", "(Top)", "(Left)", "(Height)", "(Width)"})
        properties_.push_back(*quil::form::FindPropertyDef(*button, place));
    choices_.reserve(info_.properties.size());
    defaults_.reserve(info_.properties.size());
    for (const ActiveXPropertyInfo& property : info_.properties) {
        const std::string& defaultValue = defaults_.emplace_back(NeutralDefault(property));
        std::vector<PropertyChoice>& choices = choices_.emplace_back();
        for (const std::string& choice : property.choices) choices.push_back(PropertyChoice{choice.c_str(), 0, 0});
        std::span<const PropertyChoice> listed = choices;
        if (property.type == quil::form::kTypeBoolean) listed = kBooleanChoices;
        properties_.push_back(quil::form::PropertyDef{property.name.c_str(), property.type, defaultValue.c_str(),
                                                      quil::form::PropertySection::Main, false, listed, 0, 0, 0});
    }
    params_.reserve(info_.events.size());
    for (const ActiveXEventInfo& event : info_.events) {
        std::vector<quil::form::EventParam>& params = params_.emplace_back();
        for (const ActiveXParamInfo& param : event.params)
            params.push_back(
                quil::form::EventParam{param.name.c_str(), "", static_cast<std::uint16_t>(param.variantType)});
        events_.push_back(quil::form::EventDef{event.name.c_str(), event.dispId, "void", nullptr, params});
    }
    table_.key = key_.c_str();
    table_.shortName = key_.c_str();
    table_.runtimeClass = "QuilActiveXHost";
    table_.prefix = "ax";
    table_.family = quil::form::KindFamily::Control;
    table_.properties = properties_;
    table_.events = events_;
}

std::string_view ActiveXKind::ParamEnumName(std::string_view event, int sequence) const {
    for (const ActiveXEventInfo& info : info_.events) {
        if (!EqualsIgnoringCase(info.name, event)) continue;
        if (sequence < 0 || static_cast<std::size_t>(sequence) >= info.params.size()) return {};
        return info.params[static_cast<std::size_t>(sequence)].enumName;
    }
    return {};
}

bool RegisterActiveXKind(std::string_view key, ActiveXKindInfo info) {
    if (key.empty() || FindActiveXKind(key)) return false;
    Registry().push_back(std::make_unique<ActiveXKind>(std::string(key), std::move(info)));
    return true;
}

bool ActiveXKindRegistered(std::string_view key) { return FindActiveXKind(key) != nullptr; }

const ActiveXKind* FindActiveXKind(std::string_view key) {
    for (const auto& kind : Registry())
        if (EqualsIgnoringCase(kind->Key(), key)) return kind.get();
    return nullptr;
}

}  // namespace corvane
