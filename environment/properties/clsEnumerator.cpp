/*
 * Two tables are filled here. Records are 1-based: every Enum* callback except EnumEventParams
 * goes through Store at the cursor, and readers reach them through At. Event parameters go into a
 * separate 0-based table indexed by their sequence. Each callback returns true, so the caller goes
 * on enumerating.
 */
#include "properties/clsEnumerator.h"

#include <algorithm>

void clsEnumerator::StartPropertyEnumeration(int n) {
    records_.clear();
    // A negative n leaves the table empty; Store still works because it grows the table as it
    // needs.
    records_.resize(static_cast<size_t>(std::max(0, n)));
    cursor_ = 1;
}

void clsEnumerator::Store(std::string_view name, std::string_view value, int dispId) {
    // The cursor counts from 1, so cursor 1 writes slot 0. A table sized for 2 that gets a third
    // Store grows to 3 here.
    const auto index = static_cast<size_t>(cursor_ - 1);
    if (index >= records_.size()) records_.resize(index + 1);
    records_[index] = Record{std::string(name), std::string(value), dispId};
    ++cursor_;
}

bool clsEnumerator::EnumProperties(std::string_view Name, std::string_view Value) {
    Store(Name, Value, 0);
    return true;
}

bool clsEnumerator::EnumControls(std::string_view Name, std::string_view szClass) {
    Store(Name, szClass, 0);
    return true;
}

bool clsEnumerator::EnumEvents(std::string_view Name, std::string_view Value, int DispId) {
    Store(Name, Value, DispId);
    return true;
}

bool clsEnumerator::EnumValuesForProperty(std::string_view Value, std::string_view) {
    Store({}, Value, 0);
    return true;
}

bool clsEnumerator::EnumEventParams(int Sequence, std::string_view EventName, int EventType,
                                    std::string_view EventEnumName) {
    // A negative sequence is dropped, but the result is still true, so the enumeration goes on.
    if (Sequence < 0) return true;
    const auto index = static_cast<size_t>(Sequence);
    if (index >= params_.size()) params_.resize(index + 1);
    params_[index] = EventParam{std::string(EventName), std::to_string(EventType), std::string(EventEnumName)};
    return true;
}

const clsEnumerator::Record* clsEnumerator::At(int i) const {
    // The record must lie below the cursor as well as inside the table. After
    // StartPropertyEnumeration(5) and two stores, the cursor is 3, so At(3) is null even though
    // slot 2 exists.
    if (i < 1 || i >= cursor_ || static_cast<size_t>(i) > records_.size()) return nullptr;
    return &records_[static_cast<size_t>(i - 1)];
}

std::string clsEnumerator::GetName(int i) const {
    const Record* record = At(i);
    return record ? record->name : std::string();
}

std::string clsEnumerator::GetValue(int i) const {
    const Record* record = At(i);
    return record ? record->value : std::string();
}

int clsEnumerator::GetDispId(int i) const {
    const Record* record = At(i);
    return record ? record->dispId : 0;
}

int clsEnumerator::CountWithoutUnderscore() const {
    int count = 0;
    for (int i = 1; i < cursor_; ++i)
        if (GetName(i).rfind("___", 0) != 0) ++count;
    return count;
}
