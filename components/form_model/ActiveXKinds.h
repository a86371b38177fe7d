// What the form model knows of an ActiveX control's class: the properties and events its
// type information declares. The model cannot read type information itself (it stays
// portable), so whoever makes the controls describes each class once, as plain data, and
// registers the description under the key its blocks carry (a ProgID or a CLSID). A
// property set then lists a control of that class with all its properties, typed, and all
// its events with their parameters, also those its block does not write yet.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "quil/form/ControlKinds.h"

namespace corvane {

struct ActiveXPropertyInfo {
    std::string name;
    int type = quil::form::kTypeText;  // a PropertyType, or a text-edited VARTYPE (0 to 8, 12)
    // For a list property: its entries as written and listed ("2 - Center").
    std::vector<std::string> choices;
};

struct ActiveXParamInfo {
    std::string name;
    int variantType = 0;    // how the event passes it (VT_I4 3, VT_BYREF|VT_I4 16387)
    std::string enumName;   // the enumeration its type names, or empty
};

struct ActiveXEventInfo {
    std::string name;
    int dispId = 0;
    std::vector<ActiveXParamInfo> params;
};

struct ActiveXKindInfo {
    std::vector<ActiveXPropertyInfo> properties;  // readable and writable ones, in declared order
    std::vector<ActiveXEventInfo> events;          // of the default source interface
};

// A registered class: its description and the same as a kind table the property rules read.
class ActiveXKind {
public:
    ActiveXKind(std::string key, ActiveXKindInfo info);
    ActiveXKind(const ActiveXKind&) = delete;
    ActiveXKind& operator=(const ActiveXKind&) = delete;

    const std::string& Key() const { return key_; }
    const ActiveXKindInfo& Info() const { return info_; }
    const quil::form::ControlKind& Table() const { return table_; }
    // The enumeration a parameter's type names, or empty.
    std::string_view ParamEnumName(std::string_view event, int sequence) const;

private:
    std::string key_;
    ActiveXKindInfo info_;
    std::vector<std::string> defaults_;
    std::vector<std::vector<quil::form::PropertyChoice>> choices_;
    std::vector<quil::form::PropertyDef> properties_;
    std::vector<std::vector<quil::form::EventParam>> params_;
    std::vector<quil::form::EventDef> events_;
    quil::form::ControlKind table_{};
};

// Describes a class. A class keeps the description it was first given for the life of the
// process (its type information does not change while it is loaded), so property entries
// handed out earlier stay valid; answers whether this call registered it.
bool RegisterActiveXKind(std::string_view key, ActiveXKindInfo info);
bool ActiveXKindRegistered(std::string_view key);
// The description registered under a block's key (compared ignoring case), or null.
const ActiveXKind* FindActiveXKind(std::string_view key);

}  // namespace corvane
