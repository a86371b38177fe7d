// What the properties window shows and edits: the property set of the form or of one
// control, or several controls of one form at once. With several, the rows are the
// properties every one of them has (with the same type), a value that differs between
// them shows empty, and a value set goes to all of them as one undoable step, or to none.
// "(Name)" and the hidden "___" properties are not offered for several controls, nor are
// events: a name and a handler belong to one control.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "PropertySet.h"
#include "properties/clsEnumerator.h"

class PropertyTarget {
public:
    // sets: at least one, all of one document.
    explicit PropertyTarget(std::vector<corvane::PropertySet> sets);
    explicit PropertyTarget(const corvane::PropertySet& set) : PropertyTarget(std::vector<corvane::PropertySet>{set}) {}

    bool IsMany() const { return sets_.size() > 1; }
    const corvane::PropertySet& First() const { return sets_.front(); }
    const std::vector<corvane::PropertySet>& Sets() const { return sets_; }
    corvane::FormDocument& Document() const { return sets_.front().Document(); }
    // Every control shown still exists.
    bool Exists() const;
    bool Contains(const corvane::PropertySet& set) const;
    // The same controls (in any order).
    bool SameControls(const std::vector<corvane::PropertySet>& sets) const;

    // ---- properties ----
    int PropertyCount() const;
    // Sizes the enumerator and fills it with (name, value) records in listing order.
    void EnumerateProperties(clsEnumerator& enumerator) const;
    // -1 for a property not offered.
    int GetPropertyType(std::string_view name) const;
    std::string GetPropertyValue(std::string_view name) const;
    // Negative (and nothing changed anywhere) when refused.
    int SetPropertyValue(std::string_view name, std::string_view value);
    // The value list of a boolean or list property (for several controls, the entries all
    // of them offer); false when the property has none.
    bool EnumeratePropertyValues(std::string_view name, clsEnumerator& enumerator) const;
    bool GetFont(std::string_view name, corvane::FontSpec& font) const;
    int SetFont(std::string_view name, const corvane::FontSpec& font);

    // ---- events (one control or the form) ----
    int EventCount() const;
    void EnumerateEvents(clsEnumerator& enumerator) const;
    void EnumerateEventParams(std::string_view event, clsEnumerator& enumerator) const;
    std::string GetEventHandler(std::string_view event) const;
    int SetEventHandler(std::string_view handler, std::string_view event);

private:
    struct CommonRow {
        std::string name;
        int type;
        std::string value;
    };
    std::vector<CommonRow> CommonRows() const;
    std::vector<corvane::ControlId> Ids() const;

    std::vector<corvane::PropertySet> sets_;
};
