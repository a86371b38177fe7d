// frmPropertiesEx: the editor over the selected value (which one, where, applying and
// cancelling it) and the keys of the grid and the editors.
#include "properties/frmPropertiesEx.h"

#include <commctrl.h>

#include "base/Prompter.h"
#include "base/Utf8.h"
#include "components/FormSurface.h"
#include "project/NewFiles.h"
#include "properties/PropertiesIds.h"

using namespace properties_ids;

namespace {

// The list editor as the builder fills it.
class ComboListEditor final : public ValueListEditor {
public:
    // Adapts the drop-down combo box to ValueListEditor through its CB_ messages; it keeps only
    // the window handle and owns nothing, so one can be made on the stack for each use.
    explicit ComboListEditor(HWND combo) : combo_(combo) {}
    void Clear() override { SendMessageW(combo_, CB_RESETCONTENT, 0, 0); }
    void AddItem(const std::wstring& text) override {
        SendMessageW(combo_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    int ListCount() const override { return static_cast<int>(SendMessageW(combo_, CB_GETCOUNT, 0, 0)); }
    std::wstring List(int index) const override {
        // An index outside the list gives a negative length and an empty string. The buffer has
        // one extra character for the terminator, trimmed afterwards.
        const LRESULT length = SendMessageW(combo_, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
        if (length < 0) return L"";
        std::wstring text(static_cast<size_t>(length) + 1, L'\0');
        SendMessageW(combo_, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
        text.resize(static_cast<size_t>(length));
        return text;
    }

private:
    HWND combo_;
};

std::wstring WindowText(HWND window) {
    // Room for the terminator, then trimmed to the real length, as in List.
    const int length = GetWindowTextLengthW(window);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<size_t>(length));
    return text;
}

// A negative height takes the rect's own; the combo passes 200 because a drop-down combo's window
// height includes its opened list.
void Place(HWND window, const GridRect& rect, int height = -1) {
    SetWindowPos(window, HWND_TOP, rect.left, rect.top, rect.right - rect.left,
                 height < 0 ? rect.bottom - rect.top : height, SWP_SHOWWINDOW | SWP_NOACTIVATE);
}

}  // namespace

int frmPropertiesEx::Message(const std::wstring& text, UINT flags) {
    // Owned by the top-level window so the box is modal to the whole window; with no window it has
    // no owner.
    HWND owner = hwnd_ ? GetAncestor(hwnd_, GA_ROOT) : nullptr;
    return CurrentPrompter().Message(owner, text, kProgramTitle, flags);
}

std::vector<std::wstring> frmPropertiesEx::ListEntries() const {
    ComboListEditor list(lblCombo_);
    std::vector<std::wstring> entries;
    // The entries read are the ones in the combo at the time of the call.
    for (int i = 0; i < list.ListCount(); ++i) entries.push_back(list.List(i));
    return entries;
}

void frmPropertiesEx::FocusGrid() {
    if (txtFocus_) SetFocus(txtFocus_);
}

void frmPropertiesEx::HideEditor() {
    // editorKind_ None is what ClickRow, PlaceEditor and the key handlers test for an open editor;
    // editRow_ keeps its old value.
    editDirty_ = false;
    editorKind_ = EditorKind::None;
    for (HWND editor : {lblText_, lblCombo_, cmdSelect_, cmdDelete_})
        if (editor && IsWindowVisible(editor)) ShowWindow(editor, SW_HIDE);
}

void frmPropertiesEx::CancelEdit() {
    // Typed text is dropped: the editor hides without ApplyEdit.
    HideEditor();
    FocusGrid();
}

// -1 without a target. A by-builder type is asked of the builder; when its answer does not convert
// to a number the type stays kPropertyByBuilder, and byBuilder reports that the builder was asked.
int frmPropertiesEx::ResolvedType(const std::wstring& name, bool* byBuilder) {
    *byBuilder = false;
    if (!target_) return -1;
    int type = target_->GetPropertyType(ToUtf8(name));
    if (type == kPropertyByBuilder) {
        *byBuilder = true;
        long answer = kPropertyByBuilder;
        if (host_.AddInEvent(34, ComVariant::Text(name), ComVariant(), ComVariant()).ToLong(&answer))
            type = static_cast<int>(answer);
    }
    return type;
}

void frmPropertiesEx::FillList(const std::wstring& name, const std::wstring& value, int type, bool byBuilder) {
    // While filling_ is set ApplyEdit refuses to run, so selection changes caused by the fill are
    // not applied as edits.
    filling_ = true;
    ComboListEditor list(lblCombo_);
    list.Clear();
    listByBuilder_ = false;
    if (type == kPropertyBoolean) {
        for (const std::wstring& entry : BooleanEntries()) list.AddItem(entry);
    } else if (byBuilder) {
        // The builder fills the list of a property it types; the value is always one of them.
        listByBuilder_ = true;
        QuilComPtr<IDispatch> listObject = host_.ValueListObject(list);
        QuilComPtr<IDispatch> setObject;
        if (SurfaceAlive()) setObject = host_.PropertySetObject(*surface_, target_->First());
        host_.AddInEvent(35, ComVariant::Text(name), ComVariant::Object(listObject.Get()),
                         ComVariant::Object(setObject.Get()));
        // CB_FINDSTRINGEXACT from -1 searches the whole list; the value is added only when that
        // search fails.
        if (SendMessageW(lblCombo_, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(value.c_str())) < 0)
            list.AddItem(value);
    } else {
        clsEnumerator values;
        values.StartPropertyEnumeration(1000);
        target_->EnumeratePropertyValues(ToUtf8(name), values);
        // Entry 0 of the enumeration is not added to the list.
        for (int i = 1; i < values.GetCount(); ++i) list.AddItem(FromUtf8(values.GetValue(i)));
    }
    const int chosen = byBuilder ? static_cast<int>(SendMessageW(lblCombo_, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                                 reinterpret_cast<LPARAM>(value.c_str())))
                                 : FindListEntry(ListEntries(), value);
    // CB_SETCURSEL with -1 leaves no entry selected.
    SendMessageW(lblCombo_, CB_SETCURSEL, static_cast<WPARAM>(chosen), 0);
    // Enter later applies the list only when its selection differs from this index.
    listChosenAtOpen_ = chosen;
    filling_ = false;
}

void frmPropertiesEx::ShowEditor() {
    // Any earlier editor is hidden first, so one editor at most is shown.
    HideEditor();
    const int row = grid_.GetSelectedRow();
    if (!target_ || !SurfaceAlive() || row < 1) return;
    const std::wstring name = grid_.GetName(row), value = grid_.GetValue(row);
    // The events tab always gets the button and delete pair, with buttonTag_ 0.
    EditorKind kind = EditorKind::ButtonAndDelete;
    buttonTag_ = 0;
    if (tab_ == Tab::Properties) {
        bool byBuilder = false;
        const int type = ResolvedType(name, &byBuilder);
        if (!target_ || !SurfaceAlive()) return;  // the builder's answer may have closed the form
        kind = EditorKindForType(type);
        buttonTag_ = type;
        if (kind == EditorKind::Text) {
            // Setting the text under filling_ keeps ApplyEdit from running on the change this
            // causes.
            filling_ = true;
            SetWindowTextW(lblText_, value.c_str());
            filling_ = false;
        } else if (kind == EditorKind::List) {
            // Only a value list typed by the builder is filled by the builder; other types use the
            // normal lists.
            FillList(name, value, type, byBuilder && type == kPropertyValueList);
        }
    }
    editorKind_ = kind;
    // editRow_ ties the editor to this row; PlaceEditor hides it once the selection moves
    // elsewhere.
    editRow_ = row;
    editDirty_ = false;
    PlaceEditor();
}

void frmPropertiesEx::PlaceEditor() {
    RECT cell{};
    // Also hides the editor when the selection left its row or the value cell is not on screen.
    if (editorKind_ == EditorKind::None || editRow_ != grid_.GetSelectedRow() || !grid_.SelectedValueRect(cell)) {
        // The row went off screen: no editor shown.
        if (editorKind_ != EditorKind::None) HideEditor();
        return;
    }
    const GridModel& model = grid_.Model();
    // Buttons are one row pitch across.
    const int button = model.RowHeight() + 4;
    const EditorPlaces places = PlaceEditors(GridRect{cell.left, cell.top, cell.right, cell.bottom}, model.RowHeight(), button);
    switch (editorKind_) {
    case EditorKind::Text:
        Place(lblText_, places.text);
        break;
    case EditorKind::List:
        SendMessageW(lblCombo_, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), model.RowHeight());
        Place(lblCombo_, places.list, 200);
        break;
    case EditorKind::Button:
        Place(cmdSelect_, places.select);
        break;
    case EditorKind::ButtonAndDelete:
        Place(cmdSelect_, places.select);
        Place(cmdDelete_, places.remove);
        break;
    default:
        break;
    }
}

void frmPropertiesEx::ClickRow(int row, int column) {
    if (row < 1 || row > grid_.TotalCount()) return;
    // Typed but unapplied text is committed before another row is selected.
    if (editorKind_ == EditorKind::Text && editDirty_ && row != editRow_) CommitOnLeave(row);
    if (grid_.GetSelectedRow() != row || grid_.GetSelectedCol() != column) {
        grid_.SetSelectedCol(column == 2 ? L"2" : L"1");
        grid_.SelectRow(row);
    }
    // A press in the name column closes any editor and gives the keys back to the grid.
    if (column != 2) {
        HideEditor();
        FocusGrid();
        return;
    }
    // A second press on the row being edited keeps the editor and its typed text.
    if (editorKind_ != EditorKind::None && editRow_ == row) return;
    ShowEditor();
    if (editorKind_ == EditorKind::Text) {
        SetFocus(lblText_);
        // The whole value is selected so typing replaces it.
        SendMessageW(lblText_, EM_SETSEL, 0, -1);
    } else if (editorKind_ == EditorKind::List) {
        SetFocus(lblCombo_);
    } else {
        FocusGrid();
    }
}

void frmPropertiesEx::DoubleClickRow(int row) {
    // Only the selected row reacts, and only a button editor: the double click presses its select
    // button.
    if (row < 1 || row != grid_.GetSelectedRow()) return;
    if (editorKind_ == EditorKind::Button || editorKind_ == EditorKind::ButtonAndDelete) PressSelect();
}

bool frmPropertiesEx::ApplyEdit() {
    if (filling_ || applying_ || !target_ || !SurfaceAlive()) return false;
    if (editorKind_ != EditorKind::Text && editorKind_ != EditorKind::List) return false;
    // applying_ stays set for the whole call and is cleared on every return, so a message box or
    // focus change inside the set cannot start a second apply.
    struct Guard {
        bool& flag;
        explicit Guard(bool& f) : flag(f) { flag = true; }
        ~Guard() { flag = false; }
    } guard(applying_);
    const int row = editRow_;
    rowToRestore_ = row;
    // gentle_ and rowToRestore_ are cleared at the end only when no update is pending; otherwise
    // they are left for it.
    gentle_ = true;
    const std::wstring name = grid_.GetName(row);
    std::wstring value;
    if (editorKind_ == EditorKind::Text) {
        value = WindowText(lblText_);
    } else {
        const int index = static_cast<int>(SendMessageW(lblCombo_, CB_GETCURSEL, 0, 0));
        // No list entry chosen: nothing is applied.
        if (index < 0) return false;
        value = ListValueToApply(ComboListEditor(lblCombo_).List(index), listByBuilder_);
    }
    // Cleared before the checks, so a rejected name is not applied again by CommitOnLeave when the
    // row is left.
    editDirty_ = false;
    if (name == L"(Name)" && !IsLegalName(value, true)) {
        Message(L"Inavlid NAME property value!", MB_OK | MB_ICONERROR);
        // An illegal name keeps the text editor open with its text selected for correction.
        if (editorKind_ == EditorKind::Text && IsWindowVisible(lblText_)) {
            SetFocus(lblText_);
            SendMessageW(lblText_, EM_SETSEL, 0, -1);
        }
        return false;
    }
    const int status = target_->SetPropertyValue(ToUtf8(name), ToUtf8(value));
    if (status < 0) ReportSetStatus(status, false);
    // The editor closes whether or not the set succeeded.
    HideEditor();
    FocusGrid();
    if (status >= 0) {
        RefreshValues();
        // A new name shows in the controls drop-down.
        if (name == L"(Name)" && SurfaceAlive()) ReloadAllControls(*surface_);
    }
    if (!updatePending_) {
        gentle_ = false;
        rowToRestore_ = -1;
    }
    return status >= 0;
}

bool frmPropertiesEx::CommitOnLeave(int nextRow) {
    // Nothing to commit counts as success.
    if (editorKind_ != EditorKind::Text || !editDirty_) return true;
    const bool applied = ApplyEdit();
    // Leaving the row: an illegal name is dropped rather than kept open.
    if (!applied) HideEditor();
    // With an update pending, the row moved to becomes the one to restore; -1 keeps the edited
    // row.
    if (updatePending_ && nextRow > 0) rowToRestore_ = nextRow;
    return applied;
}

void frmPropertiesEx::ChooseListEntry(int index) {
    if (editorKind_ != EditorKind::List) return;
    // A chosen entry is applied at once.
    SendMessageW(lblCombo_, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    ApplyEdit();
}

void frmPropertiesEx::ShowHelp() {
    if (!target_ || !SurfaceAlive()) return;
    host_.ControlHelp(*surface_, target_->First(), ToUtf8(grid_.GetCurrentName()));
}

bool frmPropertiesEx::GridKeyDown(int keyCode, bool shift) {
    switch (keyCode) {
    case VK_UP:
    case VK_DOWN:
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT:
        HideEditor();
        // The editor is tied to a row, so it is hidden before the selection moves.
        if (keyCode == VK_UP) grid_.GoUp();
        else if (keyCode == VK_DOWN) grid_.GoDown();
        else if (keyCode == VK_HOME) grid_.GoStart();
        else if (keyCode == VK_END) grid_.GoEnd();
        else if (keyCode == VK_PRIOR) grid_.PageUp();
        else grid_.PageDown();
        FocusGrid();
        return true;
    case VK_F1:
        ShowHelp();
        return true;
    case VK_F4: {
        // F4 drops the list of an open list editor, or opens one for a value-list or boolean
        // property when no editor is open; in every case the key is used up.
        if (editorKind_ == EditorKind::List) {
            SetFocus(lblCombo_);
            SendMessageW(lblCombo_, CB_SHOWDROPDOWN, TRUE, 0);
            return true;
        }
        if (editorKind_ != EditorKind::None || tab_ != Tab::Properties || grid_.GetSelectedRow() < 1) return true;
        bool byBuilder = false;
        const int type = ResolvedType(grid_.GetCurrentName(), &byBuilder);
        if (type != kPropertyValueList && type != kPropertyBoolean) return true;
        grid_.SetSelectedCol(L"2");
        ShowEditor();
        if (editorKind_ == EditorKind::List) {
            SetFocus(lblCombo_);
            SendMessageW(lblCombo_, CB_SHOWDROPDOWN, TRUE, 0);
        }
        return true;
    }
    case VK_RETURN:
        if (grid_.GetSelectedRow() < 1) return true;
        // Enter acts as a click on the selected row's value cell.
        ClickRow(grid_.GetSelectedRow(), 2);
        return true;
    default:
        break;
    }
    // Codes below 91 or above 255, Shift held, no selection or no target leave the key to default
    // handling.
    if (keyCode < 91 || keyCode > 255 || shift || grid_.GetSelectedRow() < 1 || !target_) return false;
    // The numeric pad and other keys without a character of their own open the editor.
    grid_.SetSelectedCol(L"2");
    if (editorKind_ == EditorKind::None || editRow_ != grid_.GetSelectedRow()) ShowEditor();
    if (editorKind_ == EditorKind::Text) {
        SetFocus(lblText_);
        if (const wchar_t typed = NumericPadCharacter(keyCode)) {
            const wchar_t text[2] = {typed, 0};
            SetWindowTextW(lblText_, text);
            editDirty_ = true;
        }
        // A position past the end puts the caret after the text.
        SendMessageW(lblText_, EM_SETSEL, 0x7FFF, 0x7FFF);
    }
    return true;
}

void frmPropertiesEx::GridCharacter(wchar_t typed) {
    // Control characters are ignored.
    if (!target_ || grid_.GetSelectedRow() < 1 || typed < L' ') return;
    grid_.SetSelectedCol(L"2");
    if (editorKind_ == EditorKind::None || editRow_ != grid_.GetSelectedRow()) ShowEditor();
    if (editorKind_ == EditorKind::Text) {
        SetFocus(lblText_);
        const wchar_t text[2] = {typed, 0};
        // The typed character replaces the value, with the caret after it.
        SetWindowTextW(lblText_, text);
        editDirty_ = true;
        SendMessageW(lblText_, EM_SETSEL, 1, 1);
    } else if (editorKind_ == EditorKind::List) {
        const int current = static_cast<int>(SendMessageW(lblCombo_, CB_GETCURSEL, 0, 0));
        // Type-ahead moves to a matching entry and applies it at once; a match already chosen does
        // nothing.
        const int index = TypeAheadIndex(ListEntries(), current, typed);
        if (index >= 0 && index != current) ChooseListEntry(index);
    }
}

bool frmPropertiesEx::EditorKeyDown(HWND editor, int keyCode) {
    // A negative GetKeyState means Shift is down.
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    // Keys on the grid's focus window are grid keys.
    if (editor == txtFocus_) return GridKeyDown(keyCode, shift);
    if (keyCode == VK_F1) {
        ShowHelp();
        return true;
    }
    if (editor == lblText_) {
        switch (keyCode) {
        case VK_RETURN:
            // Enter applies only typed text; an untouched editor just closes.
            if (editDirty_) ApplyEdit();
            else CancelEdit();
            return true;
        case VK_ESCAPE:
            CancelEdit();
            return true;
        case VK_UP:
        case VK_DOWN:
        case VK_PRIOR:
        case VK_NEXT: {
            // Typed text is committed before the selection moves; the grid then gets the key
            // without Shift.
            CommitOnLeave(-1);
            return GridKeyDown(keyCode, false);
        }
        default:
            return false;
        }
    }
    if (editor == lblCombo_) {
        const bool dropped = SendMessageW(lblCombo_, CB_GETDROPPEDSTATE, 0, 0) != 0;
        // With the list open, Escape is left to the combo to close the list.
        if (keyCode == VK_ESCAPE && !dropped) {
            CancelEdit();
            return true;
        }
        if (keyCode == VK_RETURN) {
            if (dropped) SendMessageW(lblCombo_, CB_SHOWDROPDOWN, FALSE, 0);
            // Enter applies only a changed choice, compared with the index at opening.
            if (static_cast<int>(SendMessageW(lblCombo_, CB_GETCURSEL, 0, 0)) != listChosenAtOpen_) ApplyEdit();
            else CancelEdit();
            return true;
        }
        return false;
    }
    // The buttons: Space and Enter press them; the rest moves on the grid.
    if (keyCode == VK_SPACE || keyCode == VK_RETURN) return false;
    if (keyCode == VK_ESCAPE) {
        CancelEdit();
        return true;
    }
    return GridKeyDown(keyCode, shift);
}

LRESULT frmPropertiesEx::OnEditorMessage(HWND window, UINT message, WPARAM w, LPARAM l) {
    switch (message) {
    case WM_GETDLGCODE:
        // The editors take every key, also where a dialog manager runs over the window.
        return DefSubclassProc(window, message, w, l) | DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
        if (EditorKeyDown(window, static_cast<int>(w))) return 0;
        break;
    case WM_CHAR: {
        const auto typed = static_cast<wchar_t>(w);
        if (window == txtFocus_ || window == cmdSelect_ || window == cmdDelete_) {
            // Printable characters on the focus window or a button go to GridCharacter, except a
            // space on a button, which is passed on so the button presses.
            if (typed >= L' ' && !(typed == L' ' && window != txtFocus_)) GridCharacter(typed);
            if (window == txtFocus_ || typed != L' ') return 0;
            break;
        }
        // Enter, Escape and line feed are handled at WM_KEYDOWN, so their characters are not
        // passed to the edit.
        if (window == lblText_ && (typed == L'\r' || typed == 27 || typed == L'\n')) return 0;
        if (window == lblCombo_) {
            // Every character is swallowed so the combo's own search does not run; printable ones
            // drive GridCharacter's type-ahead.
            if (typed >= L' ') GridCharacter(typed);
            return 0;
        }
        break;
    }
    case WM_MOUSEWHEEL:
        // The wheel over an editor scrolls the grid's picture.
        return SendMessageW(grid_.Picture(), message, w, l);
    default:
        break;
    }
    return DefSubclassProc(window, message, w, l);
}
