/*
 * Builds the field properties window in code on a ModalDialog popup and checks it when OK is
 * pressed. Create lays out the field's name as a label, an edit box holding the member name, a
 * drop-down list of the type choices with the current type selected, and the database type as
 * plain text. OnCommand sends OK to Ok and Cancel to Cancel. Ok trims the name, requires both a
 * name and a selected type, writes them back into values_ and closes with acceptance; the caller
 * then reads them through Values.
 */
#include "FieldPropertiesDialog.h"

#include "Controls.h"
#include "Prompts.h"
#include "Text.h"

namespace quil::tablemaker::win {

namespace {

// Only spaces and tabs are trimmed; an all-blank name becomes empty, which Ok rejects.
std::wstring Trimmed(std::wstring text) {
    const size_t first = text.find_first_not_of(L" \t");
    if (first == std::wstring::npos) return L"";
    return text.substr(first, text.find_last_not_of(L" \t") - first + 1);
}

}  // namespace

bool FieldPropertiesDialog::Create() {
    if (!CreatePopup(L"Field properties", 360, 170)) return false;
    MakeControl(window_, WC_STATICW, L"Field: " + Wide(values_.fieldName), SS_LEFT | SS_NOPREFIX, 12, 12, 336, 18, -1);
    MakeControl(window_, WC_STATICW, L"&Member name:", SS_LEFT, 12, 42, 100, 18, -1);
    MakeControl(window_, WC_EDITW, Wide(values_.memberName), WS_TABSTOP | ES_AUTOHSCROLL, 116, 40, 232, 22, kNameBox);
    MakeControl(window_, WC_STATICW, L"Data &type:", SS_LEFT, 12, 76, 100, 18, -1);
    HWND types = MakeControl(window_, WC_COMBOBOXW, L"", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 116, 72, 232,
                             200, kTypeList);
    std::vector<std::wstring> choices;
    int current = -1;
    for (size_t i = 0; i < values_.typeChoices.size(); ++i) {
        choices.push_back(Wide(values_.typeChoices[i]));
        // A type listed twice selects its last position; a type not among the choices leaves
        // current at -1.
        if (values_.typeChoices[i] == values_.type) current = static_cast<int>(i);
    }
    SetItems(types, choices, true);
    // With current at -1 the list opens with nothing selected, so Ok will ask for a type before it
    // accepts.
    SendMessageW(types, CB_SETCURSEL, current, 0);
    MakeControl(window_, WC_STATICW, Wide(values_.databaseType), SS_LEFT | SS_NOPREFIX, 116, 102, 232, 18,
                kDatabaseType);
    MakeControl(window_, WC_BUTTONW, L"OK", WS_TABSTOP | BS_DEFPUSHBUTTON, 184, 132, 78, 26, IDOK);
    MakeControl(window_, WC_BUTTONW, L"Cancel", WS_TABSTOP | BS_PUSHBUTTON, 270, 132, 78, 26, IDCANCEL);
    return true;
}

bool FieldPropertiesDialog::Ok() {
    const std::wstring name = Trimmed(WindowText(NameBox()));
    if (name.empty()) {
        Ask(window_, "Enter correct member name!");
        SetFocus(NameBox());
        return false;
    }
    // The same true flag is passed here as to SetItems, so the selection is read the way the list
    // was filled.
    const int chosen = SelectedItem(TypeList(), true);
    if (chosen < 0) {
        Ask(window_, "Enter type of this member!");
        SetFocus(TypeList());
        return false;
    }
    values_.memberName = Utf8(name);
    // The type is taken from the chosen item's text in the list, not looked up in typeChoices by
    // index.
    values_.type = Utf8(ItemText(TypeList(), chosen, true));
    CloseWith(true);
    return true;
}

void FieldPropertiesDialog::OnCommand(int id, int) {
    if (id == IDOK) Ok();
    else if (id == IDCANCEL) Cancel();
}

}  // namespace quil::tablemaker::win
