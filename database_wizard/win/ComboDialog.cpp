/*
 * Runs the combo box dialog, with three drop-down lists for the filling recordset, the bound
 * column and the displayed column. Create lays out the controls and fills the recordset list. When
 * the current choice names a listed recordset, Create also selects it and restores both column
 * selections. Choosing another recordset refills the two column lists through fieldsOf_. Only Ok
 * writes choice_, reading the three selections back before closing.
 */
#include "ComboDialog.h"

#include "Controls.h"
#include "Database.h"
#include "Prompts.h"
#include "Text.h"

namespace quil::tablemaker::win {

namespace {

void SelectText(HWND list, const std::string& text) {
    // An empty name selects nothing without searching, and a name not found clears the selection
    // (-1), for example a stored column no longer among the recordset's fields.
    const LRESULT found = text.empty() ? CB_ERR
                                       : SendMessageW(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                      reinterpret_cast<LPARAM>(Wide(text).c_str()));
    SendMessageW(list, CB_SETCURSEL, found == CB_ERR ? -1 : found, 0);
}

}  // namespace

bool ComboDialog::Create() {
    if (!CreatePopup(L"Combo box '" + Wide(comboName_) + L"'", 380, 176)) return false;
    const DWORD listStyle = WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
    MakeControl(window_, WC_STATICW, L"&Filling source:", SS_LEFT, 12, 16, 110, 18, -1);
    HWND recordsets = MakeControl(window_, WC_COMBOBOXW, L"", listStyle, 126, 12, 242, 240, kRecordsetList);
    MakeControl(window_, WC_STATICW, L"&Bind to:", SS_LEFT, 12, 50, 110, 18, -1);
    MakeControl(window_, WC_COMBOBOXW, L"", listStyle, 126, 46, 242, 240, kBindList);
    MakeControl(window_, WC_STATICW, L"&Display:", SS_LEFT, 12, 84, 110, 18, -1);
    MakeControl(window_, WC_COMBOBOXW, L"", listStyle, 126, 80, 242, 240, kDisplayList);
    MakeControl(window_, WC_BUTTONW, L"OK", WS_TABSTOP | BS_DEFPUSHBUTTON, 204, 138, 78, 26, IDOK);
    MakeControl(window_, WC_BUTTONW, L"Cancel", WS_TABSTOP | BS_PUSHBUTTON, 290, 138, 78, 26, IDCANCEL);
    std::vector<std::wstring> names;
    for (const std::string& name : recordsets_) names.push_back(Wide(name));
    SetItems(recordsets, names, true);
    // Recordset names are matched exactly; with no match, all three lists start with nothing
    // selected.
    for (size_t i = 0; i < recordsets_.size(); ++i) {
        if (recordsets_[i] != choice_.fillRecordset) continue;
        SendMessageW(recordsets, CB_SETCURSEL, i, 0);
        ChooseRecordset(static_cast<int>(i));
        SelectText(BindList(), choice_.bindColumn);
        SelectText(DisplayList(), choice_.fillColumn);
        break;
    }
    return true;
}

void ComboDialog::ChooseRecordset(int index) {
    // Both column lists are emptied first, so an out-of-range index or a failed field lookup
    // leaves them empty rather than showing the previous recordset's fields.
    SetItems(BindList(), {}, true);
    SetItems(DisplayList(), {}, true);
    if (index < 0 || index >= static_cast<int>(recordsets_.size())) return;
    SendMessageW(RecordsetList(), CB_SETCURSEL, index, 0);
    std::vector<std::wstring> fields;
    try {
        for (const std::string& field : fieldsOf_(recordsets_[static_cast<size_t>(index)])) fields.push_back(Wide(field));
    } catch (const database::DatabaseError& error) {
        Ask(window_, error.what());
        return;
    }
    SetItems(BindList(), fields, true);
    SetItems(DisplayList(), fields, true);
}

std::string ComboDialog::Chosen(HWND list) const {
    // CB_ERR (-1) when nothing is selected gives an empty string.
    const int index = SelectedItem(list, true);
    return index < 0 ? std::string() : Utf8(ItemText(list, index, true));
}

bool ComboDialog::Ok() {
    choice_.fillRecordset = Chosen(RecordsetList());
    choice_.bindColumn = Chosen(BindList());
    choice_.fillColumn = Chosen(DisplayList());
    CloseWith(true);
    return true;
}

void ComboDialog::OnCommand(int id, int code) {
    if (id == IDOK) Ok();
    else if (id == IDCANCEL) Cancel();
    else if (id == kRecordsetList && code == CBN_SELCHANGE) ChooseRecordset(SelectedItem(RecordsetList(), true));
}

}  // namespace quil::tablemaker::win
