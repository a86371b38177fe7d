/*
 * Presents one or several controls' PropertySets as a single target for the properties grid. With
 * one set, each call passes straight to it. With several, only properties every control has with
 * the same type are offered ("(Name)" and names starting with "___" excluded), differing values
 * show empty, no events are offered, and writes reach all controls through one
 * SetPropertyOnControls call. Methods read sets_.front(), so a target is never built empty.
 */
#include "properties/PropertyTarget.h"

#include <algorithm>
#include <unordered_map>

#include "FormEditing.h"
#include "PropertyRules.h"

using corvane::PropertySet;

namespace {

bool OfferedForMany(std::string_view name) { return name != "(Name)" && name.substr(0, 3) != "___"; }

}  // namespace

PropertyTarget::PropertyTarget(std::vector<PropertySet> sets) : sets_(std::move(sets)) {}

bool PropertyTarget::Exists() const {
    return std::all_of(sets_.begin(), sets_.end(), [](const PropertySet& set) { return set.Exists(); });
}

bool PropertyTarget::Contains(const PropertySet& set) const {
    // Identity is the document object plus the control id, not the property values.
    return std::any_of(sets_.begin(), sets_.end(), [&](const PropertySet& shown) {
        return &shown.Document() == &set.Document() && shown.Id() == set.Id();
    });
}

bool PropertyTarget::SameControls(const std::vector<PropertySet>& sets) const {
    // Compares size and then membership, not multiplicity, so repeated sets in either list are
    // counted by presence only.
    if (sets.size() != sets_.size()) return false;
    return std::all_of(sets.begin(), sets.end(), [this](const PropertySet& set) { return Contains(set); });
}

std::vector<corvane::ControlId> PropertyTarget::Ids() const {
    std::vector<corvane::ControlId> ids;
    ids.reserve(sets_.size());
    for (const PropertySet& set : sets_) ids.push_back(set.Id());
    return ids;
}

// Row order follows the first control. holders counts how many leading controls have the row with
// the same type. A row missing from, or typed differently in, control i stops counting there,
// never reaches sets_.size(), and is left out. Three buttons with captions "A", "B", "A" keep
// Caption, but with an empty value.
std::vector<PropertyTarget::CommonRow> PropertyTarget::CommonRows() const {
    std::vector<CommonRow> rows;
    std::unordered_map<std::string, size_t> index;
    for (const corvane::PropertyEntry& entry : sets_.front().Properties()) {
        if (!OfferedForMany(entry.name)) continue;
        index.emplace(entry.name, rows.size());
        rows.push_back(CommonRow{entry.name, entry.type, sets_.front().GetPropertyValue(entry.name)});
    }
    // How many controls have each row; a differing value empties it.
    std::vector<size_t> holders(rows.size(), 1);
    std::vector<bool> differs(rows.size(), false);
    for (size_t i = 1; i < sets_.size(); ++i) {
        for (const corvane::PropertyEntry& entry : sets_[i].Properties()) {
            const auto found = index.find(entry.name);
            if (found == index.end()) continue;
            CommonRow& row = rows[found->second];
            if (row.type != entry.type || holders[found->second] != i) continue;
            ++holders[found->second];
            if (!differs[found->second] && sets_[i].GetPropertyValue(entry.name) != row.value) differs[found->second] = true;
        }
    }
    std::vector<CommonRow> common;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (holders[i] != sets_.size()) continue;
        if (differs[i]) rows[i].value.clear();
        common.push_back(std::move(rows[i]));
    }
    return common;
}

int PropertyTarget::PropertyCount() const {
    return IsMany() ? static_cast<int>(CommonRows().size()) : sets_.front().PropertyCount();
}

// With several controls, CommonRows is computed once and its rows are fed in order, with the count
// given first.
void PropertyTarget::EnumerateProperties(clsEnumerator& enumerator) const {
    if (!IsMany()) {
        const PropertySet& set = sets_.front();
        enumerator.StartPropertyEnumeration(set.PropertyCount());
        set.EnumerateProperties([&](std::string_view name, std::string_view value) {
            return enumerator.EnumProperties(name, value);
        });
        return;
    }
    const std::vector<CommonRow> rows = CommonRows();
    enumerator.StartPropertyEnumeration(static_cast<int>(rows.size()));
    for (const CommonRow& row : rows) enumerator.EnumProperties(row.name, row.value);
}

int PropertyTarget::GetPropertyType(std::string_view name) const {
    if (!IsMany()) return sets_.front().GetPropertyType(name);
    // -1 marks a property that cannot be edited across controls: either an excluded name or a type
    // that differs between any two controls.
    if (!OfferedForMany(name)) return -1;
    const int type = sets_.front().GetPropertyType(name);
    for (const PropertySet& set : sets_)
        if (set.GetPropertyType(name) != type) return -1;
    return type;
}

std::string PropertyTarget::GetPropertyValue(std::string_view name) const {
    // Empty when any control's value differs, the same convention CommonRows uses.
    const std::string value = sets_.front().GetPropertyValue(name);
    for (const PropertySet& set : sets_)
        if (set.GetPropertyValue(name) != value) return {};
    return value;
}

int PropertyTarget::SetPropertyValue(std::string_view name, std::string_view value) {
    if (!IsMany()) return sets_.front().SetPropertyValue(name, value, true);
    // With several controls, the write is refused unless every control has the property with one
    // type; otherwise all ids are set in one call.
    if (GetPropertyType(name) < 0) return corvane::kSetUnknownProperty;
    return corvane::SetPropertyOnControls(Document(), Ids(), name, value, true);
}

// Keeps the first control's values that every other control also lists, in the first control's
// order. A later control without a list empties it, while false comes only when the first control
// has none.
bool PropertyTarget::EnumeratePropertyValues(std::string_view name, clsEnumerator& enumerator) const {
    std::vector<std::string> values;
    const bool listed = sets_.front().EnumeratePropertyValues(name, [&](std::string_view value) {
        values.emplace_back(value);
        return true;
    });
    if (!listed) return false;
    for (size_t i = 1; i < sets_.size(); ++i) {
        std::vector<std::string> theirs;
        sets_[i].EnumeratePropertyValues(name, [&](std::string_view value) {
            theirs.emplace_back(value);
            return true;
        });
        std::erase_if(values, [&](const std::string& value) {
            return std::find(theirs.begin(), theirs.end(), value) == theirs.end();
        });
    }
    for (const std::string& value : values) enumerator.EnumValuesForProperty(value);
    return true;
}

bool PropertyTarget::GetFont(std::string_view name, corvane::FontSpec& font) const {
    return sets_.front().GetFont(name, font);
}

int PropertyTarget::SetFont(std::string_view name, const corvane::FontSpec& font) {
    if (!IsMany()) return sets_.front().SetFont(name, font, true);
    // The shown form of a font is a value every font property takes.
    return SetPropertyValue(name, corvane::FontText(font));
}

// Events exist only for a single control: with several, the count is 0, no events or parameters
// are enumerated, and setting a handler returns kSetUnknownEvent.
int PropertyTarget::EventCount() const { return IsMany() ? 0 : sets_.front().EventCount(); }

void PropertyTarget::EnumerateEvents(clsEnumerator& enumerator) const {
    enumerator.StartPropertyEnumeration(EventCount());
    if (IsMany()) return;
    sets_.front().EnumerateEvents([&](std::string_view name, std::string_view handler, int dispId) {
        return enumerator.EnumEvents(name, handler, dispId);
    });
}

void PropertyTarget::EnumerateEventParams(std::string_view event, clsEnumerator& enumerator) const {
    // Always prepared, so the enumerator starts empty even when nothing is added.
    enumerator.PrepareEnumParams();
    if (IsMany()) return;
    sets_.front().EnumerateEventParams(event, [&](int sequence, std::string_view name, int type, std::string_view enumName) {
        return enumerator.EnumEventParams(sequence, name, type, enumName);
    });
}

std::string PropertyTarget::GetEventHandler(std::string_view event) const {
    return IsMany() ? std::string() : sets_.front().GetEventHandler(event);
}

int PropertyTarget::SetEventHandler(std::string_view handler, std::string_view event) {
    if (IsMany()) return corvane::kSetUnknownEvent;
    return sets_.front().SetEventHandler(handler, event);
}
