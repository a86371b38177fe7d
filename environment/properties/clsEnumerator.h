// clsEnumerator: the collecting object a property set fills with lists (its properties, its
// events, the controls of a form, the values of one property, an event's parameters), read
// back by the properties window. Records count from 1; the cursor is where the next one goes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class clsEnumerator {
public:
    struct Record {
        std::string name, value;
        int dispId = 0;
    };
    struct EventParam {
        std::string name;
        std::string type;  // the variant type as decimal text
        std::string enumName;
    };

    // Empties the table and sizes it to n records; the cursor goes back to 1.
    void StartPropertyEnumeration(int n);
    // Each stores one record at the cursor and advances; true to go on.
    bool EnumProperties(std::string_view Name, std::string_view Value);
    bool EnumControls(std::string_view Name, std::string_view szClass);
    bool EnumEvents(std::string_view Name, std::string_view Value, int DispId);
    // A value of one property: the name stays empty.
    bool EnumValuesForProperty(std::string_view Value, std::string_view Dummy = {});

    void PrepareEnumParams() { params_.clear(); }
    // Entry Sequence + 1 gets the parameter; the table grows to it.
    bool EnumEventParams(int Sequence, std::string_view EventName, int EventType, std::string_view EventEnumName);
    // The parameter table, or null when it is empty.
    const std::vector<EventParam>* GetEventParams() const { return params_.empty() ? nullptr : &params_; }

    // Record i (from 1); empty outside the stored records.
    std::string GetName(int i) const;
    std::string GetValue(int i) const;
    int GetDispId(int i) const;
    // The cursor: one more than the records stored.
    int GetCount() const { return cursor_; }
    int CountWithoutUnderscore() const;

private:
    void Store(std::string_view name, std::string_view value, int dispId);
    const Record* At(int i) const;

    std::vector<Record> records_;
    int cursor_ = 1;
    std::vector<EventParam> params_;
};
