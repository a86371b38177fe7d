// The combo definition dialog: which recordset of the user's database fills a combo box
// member, the column its value is bound by and the column it shows.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ModalDialog.h"

namespace quil::tablemaker::win {

struct ComboChoice {
    std::string fillRecordset, bindColumn, fillColumn;
};

class ComboDialog final : public ModalDialog {
public:
    enum : int { kRecordsetList = 201, kBindList = 202, kDisplayList = 203 };
    // The fields of a recordset; throws database::DatabaseError.
    using FieldsOf = std::function<std::vector<std::string>(const std::string& recordset)>;

    ComboDialog(HWND owner, std::string comboName, std::vector<std::string> recordsets, FieldsOf fieldsOf,
                ComboChoice current)
        : ModalDialog(owner),
          comboName_(std::move(comboName)),
          recordsets_(std::move(recordsets)),
          fieldsOf_(std::move(fieldsOf)),
          choice_(std::move(current)) {}
    bool Create();

    // Choosing a recordset lists its fields in both column lists; a failure shows the
    // engine's words and leaves them empty.
    void ChooseRecordset(int index);
    // OK stores what the three lists show.
    bool Ok();

    HWND RecordsetList() const { return GetDlgItem(window_, kRecordsetList); }
    HWND BindList() const { return GetDlgItem(window_, kBindList); }
    HWND DisplayList() const { return GetDlgItem(window_, kDisplayList); }
    const ComboChoice& Choice() const { return choice_; }

private:
    void OnCommand(int id, int code) override;
    std::string Chosen(HWND list) const;

    std::string comboName_;
    std::vector<std::string> recordsets_;
    FieldsOf fieldsOf_;
    ComboChoice choice_;
};

}  // namespace quil::tablemaker::win
