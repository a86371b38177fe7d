// The wizard's steps: what Next checks and prepares on each, Prev, and the actions inside
// the steps (database, recordset and fields, members, combo boxes).
#include <utility>

#include "Controls.h"
#include "Identifiers.h"
#include "Members.h"
#include "Prompts.h"
#include "Text.h"
#include "UserDatabase.h"
#include "WizardWindow.h"

namespace quil::tablemaker::win {

namespace {

// Message boxes break their lines with CR LF.
constexpr char kCrLf[] = "\r\n";

// The type column shows the DAO name of the field's type.
std::wstring TypeText(const database::FieldInfo& field) { return Wide(database::DaoTypeName(field.type)); }

}  // namespace

void WizardWindow::ReadChoices() {
    // The radio buttons are tried as class, dialog, then MDI form; when none of these is checked,
    // Form is chosen.
    if (IsChecked(Control(kMakeClass))) state_.what = WhatToMake::Class;
    else if (IsChecked(Control(kMakeDialog))) state_.what = WhatToMake::Dialog;
    else if (IsChecked(Control(kMakeMdiForm))) state_.what = WhatToMake::MdiForm;
    else state_.what = WhatToMake::Form;
    // The check boxes are read on every call, so state_ follows the window even on steps where
    // these controls are not visible.
    state_.ado = IsChecked(Control(kUseAdo));
    state_.kind = IsChecked(Control(kDataGrid)) ? FormKind::Grid : FormKind::Simple;
    state_.tables = IsChecked(Control(kTables));
    state_.queries = IsChecked(Control(kQueries));
}

void WizardWindow::ReadFieldSelection() {
    HWND list = Control(kFields);
    // The loop stops at whichever is shorter, the fields or the list's rows, so a list of another
    // length is never read past its end.
    for (size_t i = 0; i < state_.fields.size() && static_cast<int>(i) < RowCount(list); ++i)
        state_.fields[i].selected = ListView_GetCheckState(list, static_cast<int>(i)) != FALSE;
}

void WizardWindow::ReadNames() {
    // The names are taken exactly as typed, untrimmed; Finish only checks that they are not empty.
    state_.objectName = Utf8(WindowText(Control(kObjectName)));
    state_.implementationFile = Utf8(WindowText(Control(kImplementationFile)));
    state_.definitionFile = Utf8(WindowText(Control(kDefinitionFile)));
}

void WizardWindow::Next() {
    // ReadChoices runs first, so that withCombos and NextStep see the current buttons.
    ReadChoices();
    const bool withCombos = HasComboMembers(state_);
    switch (step_) {
    // Only these two steps follow NextStep directly; Database and Recordset must pass their own
    // checks first, Members picks its next step itself, and Names has nothing after it because
    // Finish handles it.
    case Step::WhatToMake:
    case Step::FormKind:
        ShowStep(NextStep(step_, state_, withCombos));
        break;
    case Step::Database:
        if (LeaveDatabaseStep()) ShowStep(Step::Recordset);
        break;
    case Step::Recordset:
        if (LeaveRecordsetStep()) ShowStep(Step::Members);
        break;
    case Step::Members:
        LeaveMembersStep();
        break;
    case Step::Combos:
        // A combo named by IncompleteCombo keeps the wizard on this step until its data is
        // entered.
        if (const auto incomplete = IncompleteCombo(state_)) {
            Ask(window_, "Enter data for the combo '" + *incomplete + "' before proceeding!");
            break;
        }
        ShowStep(Step::Names);
        break;
    case Step::Names: break;
    }
}

void WizardWindow::Prev() {
    ReadChoices();
    // Prev keeps the field checks and typed names of the step it leaves, so they are shown again
    // on return; it skips the checks that Next makes.
    if (step_ == Step::Recordset) ReadFieldSelection();
    if (step_ == Step::Names) ReadNames();
    ShowStep(PrevStep(step_, state_, HasComboMembers(state_)));
}

bool WizardWindow::LeaveDatabaseStep() {
    const std::wstring source = WindowText(Control(kDatabaseFile));
    if (source.empty()) {
        Ask(window_, "Please select database first!");
        return false;
    }
    const std::string text = Utf8(source);
    // A text that IsOdbcSource accepts is not checked as a file; a missing path or a directory
    // returns false without any message.
    if (!IsOdbcSource(text)) {
        const DWORD attributes = GetFileAttributesW(source.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return false;
    }
    std::unique_ptr<database::Database> opened;
    try {
        // The database is opened into a local first, so a failed open keeps the one opened before
        // it.
        opened = OpenUserDatabase(text);
    } catch (const database::DatabaseError& error) {
        Ask(window_, std::string("DAO Jet Engine reported error while opening the database:") + kCrLf + error.what() +
                         kCrLf + "Please select another database!");
        return false;
    }
    userDatabase_ = std::move(opened);
    state_.databaseFile = text;
    // A new database clears the chosen recordset, its fields and both lists first, so a failed
    // enumeration leaves them empty rather than stale.
    state_.recordset.clear();
    state_.fields.clear();
    recordsets_.clear();
    SetItems(Control(kRecordsets), {}, false);
    ListView_DeleteAllItems(Control(kFields));
    try {
        // The tables and queries choices decide which kinds of recordset are listed.
        recordsets_ = RecordsetList(*userDatabase_, state_.tables, state_.queries);
    } catch (const database::DatabaseError& error) {
        Ask(window_, std::string("Error enumerating the tables / queries:") + kCrLf + error.what());
        return false;
    }
    std::vector<std::wstring> names;
    for (const std::string& name : recordsets_) names.push_back(Wide(name));
    SetItems(Control(kRecordsets), names, false);
    // The field up and down buttons are hidden when making a class.
    const int show = state_.MakesClass() ? SW_HIDE : SW_SHOW;
    ShowWindow(Control(kFieldUp), show);
    ShowWindow(Control(kFieldDown), show);
    return true;
}

void WizardWindow::ChooseRecordset(int index) {
    // An index out of range, or no open database, is ignored.
    if (index < 0 || index >= static_cast<int>(recordsets_.size()) || !userDatabase_) return;
    const std::string& name = recordsets_[static_cast<size_t>(index)];
    SendMessageW(Control(kRecordsets), LB_SETCURSEL, index, 0);
    std::vector<database::FieldInfo> fields;
    try {
        fields = userDatabase_->Fields(name);
    } catch (const database::DatabaseError& error) {
        // On failure the earlier choice is cleared too, so that LeaveRecordsetStep asks for a
        // recordset again.
        state_.recordset.clear();
        state_.fields.clear();
        FillFields();
        Ask(window_, "Error opening recordset '" + name + "' :" + kCrLf + error.what());
        return;
    }
    state_.recordset = name;
    state_.fields.clear();
    // Every field of a newly chosen recordset starts selected.
    for (database::FieldInfo& field : fields) state_.fields.push_back({std::move(field), true});
    FillFields();
}

void WizardWindow::FillFields() {
    HWND list = Control(kFields);
    std::vector<std::vector<std::wstring>> rows;
    for (const FieldEntry& entry : state_.fields) rows.push_back({Wide(entry.field.name), TypeText(entry.field)});
    // SetListRows rebuilds the rows, and then each row's check mark is set from its entry's
    // selected flag.
    SetListRows(list, rows);
    for (size_t i = 0; i < state_.fields.size(); ++i)
        ListView_SetCheckState(list, static_cast<int>(i), state_.fields[i].selected);
}

void WizardWindow::MoveField(int delta) {
    HWND list = Control(kFields);
    const int from = SelectedRow(list);
    // delta is -1 to move up and 1 to move down; row 0 with -1 gives to = -1, and nothing moves.
    const int to = from + delta;
    if (from < 0 || to < 0 || to >= static_cast<int>(state_.fields.size())) return;
    // The check marks are read before the swap, so each one moves with its field; the selection
    // then follows the moved row.
    ReadFieldSelection();
    std::swap(state_.fields[static_cast<size_t>(from)], state_.fields[static_cast<size_t>(to)]);
    FillFields();
    SelectRow(list, to);
}

bool WizardWindow::LeaveRecordsetStep() {
    if (state_.recordset.empty()) {
        Ask(window_, "Select recordset source first!");
        return false;
    }
    // The checks are read before BuildMemberList, so it sees which fields are selected; the
    // rebuilt list replaces every member edited earlier.
    ReadFieldSelection();
    try {
        state_.members = BuildMemberList(*templates_, state_);
    } catch (const database::DatabaseError& error) {
        Ask(window_, std::string("DAO Error while creating list of fields:") + kCrLf + error.what());
        return false;
    }
    FillMembers();
    // The combo tip is shown only for forms, which are the only kind that can lead to step 5.
    ShowWindow(Control(kComboTip), state_.MakesClass() ? SW_HIDE : SW_SHOW);
    return true;
}

void WizardWindow::FillMembers() {
    std::vector<std::vector<std::wstring>> rows;
    for (const Member& member : state_.members)
        rows.push_back({Wide(member.field.name), Wide(member.name), Wide(member.type)});
    SetListRows(Control(kMembers), rows);
    // Change works at once on the first row.
    if (!rows.empty()) SelectRow(Control(kMembers), 0);
}

void WizardWindow::ChangeMember(int row) {
    if (row < 0 || row >= static_cast<int>(state_.members.size())) return;
    Member& member = state_.members[static_cast<size_t>(row)];
    FieldProperties values;
    values.fieldName = member.field.name;
    values.memberName = member.name;
    values.type = member.type;
    try {
        const int fieldType = static_cast<int>(member.field.type);
        // Both the type choices and the database text depend on the field's type; a failure here
        // returns before any dialog opens.
        values.typeChoices = MemberTypeChoices(*templates_, fieldType, state_);
        values.databaseType = DatabaseTypeText(*templates_, fieldType);
    } catch (const database::DatabaseError& error) {
        Ask(window_, error.what());
        return;
    }
    FieldPropertiesDialog dialog(window_, std::move(values));
    // A failed Create or a dialog that was not accepted leaves the member unchanged.
    if (!dialog.Create() || !runFieldDialog(dialog)) return;
    member.name = dialog.Values().memberName;
    member.type = dialog.Values().type;
    // Only the edited row is rewritten, and it is selected again afterwards.
    SetListRow(Control(kMembers), row, {Wide(member.field.name), Wide(member.name), Wide(member.type)});
    SelectRow(Control(kMembers), row);
}

void WizardWindow::LeaveMembersStep() {
    SetWindowTextW(Control(kObjectNameLabel), state_.MakesClass() ? L"&Class name:" : L"&Form name:");
    // The names are proposed from the recordset on every pass through this step, which replaces
    // anything typed on the Names step before.
    const ProposedNames names = ProposeNames(state_.recordset);
    SetWindowTextW(Control(kObjectName), Wide(names.objectName).c_str());
    SetWindowTextW(Control(kImplementationFile), Wide(names.implementationFile).c_str());
    SetWindowTextW(Control(kDefinitionFile), Wide(names.definitionFile).c_str());
    if (!state_.MakesClass() && HasComboMembers(state_)) {
        // PrepareCombos fills state_.combos, which FillCombos then lists.
        PrepareCombos(state_);
        FillCombos();
        ShowStep(Step::Combos);
    } else {
        ShowStep(Step::Names);
    }
}

void WizardWindow::FillCombos() {
    std::vector<std::vector<std::wstring>> rows;
    for (const ComboDefinition& combo : state_.combos)
        rows.push_back({Wide(combo.name), Wide(combo.fillRecordset), Wide(combo.bindColumn), Wide(combo.fillColumn)});
    SetListRows(Control(kCombos), rows);
    if (!rows.empty()) SelectRow(Control(kCombos), 0);
}

void WizardWindow::ChangeCombo(int row) {
    if (row < 0 || row >= static_cast<int>(state_.combos.size()) || !userDatabase_) return;
    ComboDefinition& combo = state_.combos[static_cast<size_t>(row)];
    std::vector<std::string> recordsets;
    try {
        // Both tables and queries are offered here, whatever was chosen on the Database step.
        recordsets = RecordsetList(*userDatabase_, true, true);
    } catch (const database::DatabaseError& error) {
        Ask(window_, std::string("Error enumerating the tables / queries:") + kCrLf + error.what());
        return;
    }
    database::Database& db = *userDatabase_;
    // The lambda holds the database by reference, which stays valid while userDatabase_ owns it
    // through the dialog's run; its errors are not caught here.
    auto fieldsOf = [&db](const std::string& recordset) {
        std::vector<std::string> names;
        for (const database::FieldInfo& field : db.Fields(recordset)) names.push_back(field.name);
        return names;
    };
    ComboDialog dialog(window_, combo.name, std::move(recordsets), fieldsOf,
                       {combo.fillRecordset, combo.bindColumn, combo.fillColumn});
    // Cancel leaves the combo as it was; OK copies all three choices and refills the list.
    if (!dialog.Create() || !runComboDialog(dialog)) return;
    combo.fillRecordset = dialog.Choice().fillRecordset;
    combo.bindColumn = dialog.Choice().bindColumn;
    combo.fillColumn = dialog.Choice().fillColumn;
    FillCombos();
    SelectRow(Control(kCombos), row);
}

void WizardWindow::Browse() {
    // An empty result means the user cancelled, and the box keeps its text.
    const std::wstring chosen = ChooseDatabaseFile(window_, WindowText(Control(kDatabaseFile)));
    if (!chosen.empty()) SetWindowTextW(Control(kDatabaseFile), chosen.c_str());
}

void WizardWindow::UseOdbcSource() {
    HWND box = Control(kDatabaseFile);
    // The prefix is written only when the box doesn't already hold a source that IsOdbcSource
    // accepts; the caret then goes to the end, ready for typing.
    if (!IsOdbcSource(Utf8(WindowText(box)))) SetWindowTextW(box, Wide(kOdbcPrefix).c_str());
    SetFocus(box);
    const int end = GetWindowTextLengthW(box);
    SendMessageW(box, EM_SETSEL, end, end);
}

}  // namespace quil::tablemaker::win
