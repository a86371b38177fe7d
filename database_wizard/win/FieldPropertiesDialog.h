// The field properties dialog of the member list: the member's name, its type chosen from
// the types its field may take, and the field's database type, shown.
#pragma once

#include <string>
#include <vector>

#include "ModalDialog.h"

namespace quil::tablemaker::win {

struct FieldProperties {
    std::string fieldName;
    std::string memberName;
    std::string type;
    std::vector<std::string> typeChoices;
    std::string databaseType;  // "(Text)"
};

class FieldPropertiesDialog final : public ModalDialog {
public:
    enum : int { kNameBox = 101, kTypeList = 102, kDatabaseType = 103 };

    FieldPropertiesDialog(HWND owner, FieldProperties values) : ModalDialog(owner), values_(std::move(values)) {}
    bool Create();

    // OK: a name and a type are required (each missing one is said and the dialog stays);
    // true when the values were taken and the dialog closed.
    bool Ok();

    HWND NameBox() const { return GetDlgItem(window_, kNameBox); }
    HWND TypeList() const { return GetDlgItem(window_, kTypeList); }
    const FieldProperties& Values() const { return values_; }

private:
    void OnCommand(int id, int code) override;
    FieldProperties values_;
};

}  // namespace quil::tablemaker::win
