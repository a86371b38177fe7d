/*
 * Implements the builder's dialogs as modal Win32 dialog boxes, plus a scripted layer that replays
 * answers given in advance. Each dialog has a small state struct: WindowsUi::Run passes its
 * address through DialogBoxParamW, and the procedure finds it again with StateOf. On OK the
 * procedure stores its result in that state before EndDialog, so the caller reads it once the box
 * has closed. The menu editor keeps a MenuEditorModel as the source of truth and refreshes the
 * list and fields from it, with a loading flag so that its own field writes are not read back as
 * user edits. ScriptedUi looks in its per-dialog queue first and falls back to the inner interface
 * when the queue is empty.
 */
#include "BuilderUi.h"

#include <algorithm>
#include <memory>

#include "BuilderResources.h"
#include "ComSupport.h"

namespace quil::builder::win {
namespace {

constexpr wchar_t kTitle[] = L"Quillon";

// The buffer gets room for the terminating null that GetDlgItemTextW writes, then is cut back to
// the real length; for "abc" the length is 3, the buffer 4, and the result "abc". An empty control
// gives "".
std::wstring ItemText(HWND dialog, int item) {
    const int length = GetWindowTextLengthW(GetDlgItem(dialog, item));
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    GetDlgItemTextW(dialog, item, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

// Only spaces and tabs are stripped, at both ends: "  Form1\t" becomes "Form1", while newlines and
// other whitespace stay.
std::wstring Trimmed(std::wstring text) {
    const auto blank = [](wchar_t c) { return c == L' ' || c == L'\t'; };
    while (!text.empty() && blank(text.back())) text.pop_back();
    while (!text.empty() && blank(text.front())) text.erase(text.begin());
    return text;
}

// The state every dialog keeps: found again from the window in its procedure.
template <typename State>
State* StateOf(HWND dialog, UINT message, LPARAM l) {
    // The state pointer arrives in l only with WM_INITDIALOG (from DialogBoxParamW's last
    // argument) and is kept in DWLP_USER for every later message; messages handled before it would
    // read null.
    if (message == WM_INITDIALOG) SetWindowLongPtrW(dialog, DWLP_USER, l);
    return reinterpret_cast<State*>(GetWindowLongPtrW(dialog, DWLP_USER));
}

// ---- project kind ----

struct KindState {
    // Stays -1 on cancel; ChooseProjectKind treats any negative value as no choice.
    int chosen = -1;
};

INT_PTR CALLBACK KindProcedure(HWND dialog, UINT message, WPARAM w, LPARAM l) {
    KindState* state = StateOf<KindState>(dialog, message, l);
    switch (message) {
    case WM_INITDIALOG: {
        HWND list = GetDlgItem(dialog, IDC_KIND_LIST);
        for (const ProjectKind kind : kProjectKinds)
            SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(ProjectKindName(kind)).c_str()));
        // The first kind is preselected, so pressing OK without a click chooses kProjectKinds[0].
        SendMessageW(list, LB_SETCURSEL, 0, 0);
        return TRUE;
    }
    case WM_COMMAND:
        // OK and a double-click on a row both accept. The row index maps to kProjectKinds because
        // the list was filled in that order at init; with no selection LB_GETCURSEL gives LB_ERR
        // (-1), which ChooseProjectKind rejects.
        if (LOWORD(w) == IDOK || (LOWORD(w) == IDC_KIND_LIST && HIWORD(w) == LBN_DBLCLK)) {
            state->chosen = static_cast<int>(SendDlgItemMessageW(dialog, IDC_KIND_LIST, LB_GETCURSEL, 0, 0));
            EndDialog(dialog, IDOK);
            return TRUE;
        }
        if (LOWORD(w) == IDCANCEL) {
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        break;
    default:
        break;
    }
    return FALSE;
}

// ---- a name ----

struct NameState {
    // Points at the caller's request; DialogBoxParamW returns only after the dialog ends, so the
    // request outlives every use here.
    const NameRequest* request = nullptr;
    std::wstring name;
};

INT_PTR CALLBACK NameProcedure(HWND dialog, UINT message, WPARAM w, LPARAM l) {
    NameState* state = StateOf<NameState>(dialog, message, l);
    switch (message) {
    case WM_INITDIALOG:
        SetWindowTextW(dialog, state->request->title.c_str());
        SetDlgItemTextW(dialog, IDC_PROMPT, state->request->prompt.c_str());
        SetDlgItemTextW(dialog, IDC_NAME, state->request->suggestion.c_str());
        // Selecting the whole suggestion lets the first keystroke replace it.
        SendDlgItemMessageW(dialog, IDC_NAME, EM_SETSEL, 0, -1);
        SetFocus(GetDlgItem(dialog, IDC_NAME));
        // FALSE because focus was set by hand; TRUE would let the system move focus to its default
        // control.
        return FALSE;
    case WM_COMMAND:
        if (LOWORD(w) == IDOK) {
            // The trimmed text is what gets checked and returned. With no check function, any
            // text, even empty, is accepted.
            const std::wstring name = Trimmed(ItemText(dialog, IDC_NAME));
            const std::wstring problem = state->request->check ? state->request->check(name) : L"";
            // On a problem the dialog stays open and focus goes back to the name field, so the
            // user can correct it.
            if (!problem.empty()) {
                MessageBoxW(dialog, problem.c_str(), kTitle, MB_OK | MB_ICONERROR);
                SetFocus(GetDlgItem(dialog, IDC_NAME));
                return TRUE;
            }
            state->name = name;
            EndDialog(dialog, IDOK);
            return TRUE;
        }
        if (LOWORD(w) == IDCANCEL) {
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        break;
    default:
        break;
    }
    return FALSE;
}

// ---- a member ----

struct MemberState {
    MemberKind kind = MemberKind::Function;
    std::wstring className;
    MemberAnswer answer;
};

INT_PTR CALLBACK MemberProcedure(HWND dialog, UINT message, WPARAM w, LPARAM l) {
    MemberState* state = StateOf<MemberState>(dialog, message, l);
    switch (message) {
    case WM_INITDIALOG: {
        const bool function = state->kind == MemberKind::Function;
        SetWindowTextW(dialog, ((function ? L"Add function to " : L"Add variable to ") + state->className).c_str());
        // Functions default to "void" with the parameter fields shown; variables default to "int"
        // with them hidden.
        SetDlgItemTextW(dialog, IDC_TYPE, function ? L"void" : L"int");
        ShowWindow(GetDlgItem(dialog, IDC_PARAMETERS), function ? SW_SHOW : SW_HIDE);
        ShowWindow(GetDlgItem(dialog, IDC_PARAMETERS_LABEL), function ? SW_SHOW : SW_HIDE);
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(w) == IDOK) {
            MemberAnswer answer{Trimmed(ItemText(dialog, IDC_TYPE)), Trimmed(ItemText(dialog, IDC_NAME)),
                                Trimmed(ItemText(dialog, IDC_PARAMETERS))};
            // Type and name are required and parameters may be empty; the name is not tested as a
            // C++ identifier here.
            if (answer.type.empty() || answer.name.empty()) {
                MessageBoxW(dialog, L"The member needs a type and a name.", kTitle, MB_OK | MB_ICONERROR);
                return TRUE;
            }
            state->answer = answer;
            EndDialog(dialog, IDOK);
            return TRUE;
        }
        if (LOWORD(w) == IDCANCEL) {
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        break;
    default:
        break;
    }
    return FALSE;
}

// ---- the menu editor ----

struct MenuState {
    explicit MenuState(const FormMenu& menu) : model(menu) {}
    MenuEditorModel model;
    std::wstring menuName;
    // True while the code itself writes the fields, so that the EN_CHANGE those writes raise is
    // ignored by FieldChanged.
    bool loading = false;
    // While true, each caption change rewrites the name to the model's suggestion; typing in the
    // name field turns it off.
    bool nameFollowsCaption = false;
    // Filled by model.Result on OK; EditMenu then moves it into the caller's menu.
    FormMenu result;
};

void FillMenuList(HWND dialog, MenuState& state) {
    HWND list = GetDlgItem(dialog, IDC_MENU_LIST);
    // Redraw is off while the list is rebuilt, so the box repaints once rather than once per added
    // row.
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    for (const FlatMenuItem& row : state.model.Rows())
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(MenuEditorModel::RowText(row)).c_str()));
    // The model's Selected row becomes the list selection; -1 passed as WPARAM clears it.
    SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(state.model.Selected()), 0);
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
}

// With no current item the fields are blank and disabled, and Enabled shows checked.
void LoadFields(HWND dialog, MenuState& state) {
    state.loading = true;
    const MenuItem* item = state.model.Current();
    SetDlgItemTextW(dialog, IDC_MENU_CAPTION, item ? Wide(item->caption).c_str() : L"");
    SetDlgItemTextW(dialog, IDC_MENU_NAME, item ? Wide(item->name).c_str() : L"");
    SetDlgItemTextW(dialog, IDC_MENU_SHORTCUT, item ? Wide(item->shortcut).c_str() : L"");
    CheckDlgButton(dialog, IDC_MENU_CHECKED, item && item->checked ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, IDC_MENU_ENABLED, !item || item->enabled ? BST_CHECKED : BST_UNCHECKED);
    for (const int field : {IDC_MENU_CAPTION, IDC_MENU_NAME, IDC_MENU_SHORTCUT, IDC_MENU_CHECKED, IDC_MENU_ENABLED})
        EnableWindow(GetDlgItem(dialog, field), item != nullptr);
    // The name keeps following the caption only when it is empty or still equals the suggestion
    // for this row, so a hand-typed name survives later caption edits.
    state.nameFollowsCaption = item && (item->name.empty() || item->name == state.model.SuggestedName(state.model.Selected()));
    state.loading = false;
}

// Replaces only the selected row's text, by deleting and reinserting at the same index, instead of
// refilling the list; the row is reselected because deleting it drops the selection.
void UpdateRow(HWND dialog, MenuState& state) {
    const int row = state.model.Selected();
    if (row < 0) return;
    HWND list = GetDlgItem(dialog, IDC_MENU_LIST);
    SendMessageW(list, LB_DELETESTRING, static_cast<WPARAM>(row), 0);
    SendMessageW(list, LB_INSERTSTRING, static_cast<WPARAM>(row),
                 reinterpret_cast<LPARAM>(Wide(MenuEditorModel::RowText(state.model.Rows()[static_cast<std::size_t>(row)])).c_str()));
    SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
}

void FieldChanged(HWND dialog, MenuState& state, int field) {
    MenuItem* item = state.model.Current();
    // Skipped during LoadFields and the name rewrite below, and when no item is current.
    if (state.loading || !item) return;
    switch (field) {
    case IDC_MENU_CAPTION:
        // The caption is kept untrimmed; name and shortcut are trimmed.
        item->caption = Utf8(ItemText(dialog, IDC_MENU_CAPTION));
        if (state.nameFollowsCaption && !item->IsSeparator()) {
            item->name = state.model.SuggestedName(state.model.Selected());
            // The name field is set under loading, so its EN_CHANGE does not reach the
            // IDC_MENU_NAME case and switch nameFollowsCaption off.
            state.loading = true;
            SetDlgItemTextW(dialog, IDC_MENU_NAME, Wide(item->name).c_str());
            state.loading = false;
        }
        break;
    case IDC_MENU_NAME:
        item->name = Utf8(Trimmed(ItemText(dialog, IDC_MENU_NAME)));
        state.nameFollowsCaption = false;
        break;
    case IDC_MENU_SHORTCUT: item->shortcut = Utf8(Trimmed(ItemText(dialog, IDC_MENU_SHORTCUT))); break;
    case IDC_MENU_CHECKED: item->checked = IsDlgButtonChecked(dialog, IDC_MENU_CHECKED) == BST_CHECKED; break;
    case IDC_MENU_ENABLED: item->enabled = IsDlgButtonChecked(dialog, IDC_MENU_ENABLED) == BST_CHECKED; break;
    default: break;
    }
    UpdateRow(dialog, state);
}

INT_PTR CALLBACK MenuProcedure(HWND dialog, UINT message, WPARAM w, LPARAM l) {
    MenuState* state = StateOf<MenuState>(dialog, message, l);
    if (message == WM_INITDIALOG) {
        SetWindowTextW(dialog, (L"Menu editor - " + state->menuName).c_str());
        // An empty menu gets one new item, so the editor always has a row to edit.
        state->model.Select(0);
        if (state->model.Rows().empty()) state->model.InsertAfter();
        FillMenuList(dialog, *state);
        LoadFields(dialog, *state);
        SetFocus(GetDlgItem(dialog, IDC_MENU_CAPTION));
        // FALSE because focus was set by hand.
        return FALSE;
    }
    // Returns early for messages that come before WM_INITDIALOG, while state is still null.
    if (message != WM_COMMAND || !state) return FALSE;
    const int id = LOWORD(w);
    const int code = HIWORD(w);
    // Each structural change rebuilds the whole list, reloads the fields from the model's new
    // current item and returns focus to the caption.
    auto structural = [&](auto&& change) {
        change();
        FillMenuList(dialog, *state);
        LoadFields(dialog, *state);
        SetFocus(GetDlgItem(dialog, IDC_MENU_CAPTION));
        return TRUE;
    };
    switch (id) {
    case IDC_MENU_CAPTION:
    case IDC_MENU_NAME:
    case IDC_MENU_SHORTCUT:
        // Only EN_CHANGE is taken from the edit fields; their other notifications are ignored. The
        // check boxes are read on any command they send.
        if (code == EN_CHANGE) FieldChanged(dialog, *state, id);
        return TRUE;
    case IDC_MENU_CHECKED:
    case IDC_MENU_ENABLED:
        FieldChanged(dialog, *state, id);
        return TRUE;
    case IDC_MENU_LIST:
        if (code == LBN_SELCHANGE) {
            state->model.Select(static_cast<int>(SendDlgItemMessageW(dialog, IDC_MENU_LIST, LB_GETCURSEL, 0, 0)));
            LoadFields(dialog, *state);
        }
        return TRUE;
    case IDC_MENU_NEXT: return structural([&] { state->model.InsertAfter(); });
    case IDC_MENU_INSERT: return structural([&] { state->model.InsertBefore(); });
    case IDC_MENU_SEPARATOR: return structural([&] { state->model.InsertSeparator(); });
    case IDC_MENU_DELETE: return structural([&] { state->model.Delete(); });
    case IDC_MENU_LEFT: return structural([&] { state->model.Outdent(); });
    case IDC_MENU_RIGHT: return structural([&] { state->model.Indent(); });
    case IDC_MENU_UP: return structural([&] { state->model.MoveUp(); });
    case IDC_MENU_DOWN: return structural([&] { state->model.MoveDown(); });
    case IDOK: {
        std::string error;
        // If Result rejects the menu, its reason is shown and the dialog stays open; on success
        // state->result holds the menu.
        if (!state->model.Result(state->result, error)) {
            MessageBoxW(dialog, (L"The menu cannot be kept: " + Wide(error) + L".").c_str(), kTitle, MB_OK | MB_ICONERROR);
            return TRUE;
        }
        EndDialog(dialog, IDOK);
        return TRUE;
    }
    case IDCANCEL:
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    default:
        // FALSE leaves unhandled commands to the default dialog handling.
        return FALSE;
    }
}

class WindowsUi final : public BuilderUi {
public:
    explicit WindowsUi(HINSTANCE resources) : resources_(resources) {}

    std::optional<ProjectKind> ChooseProjectKind(HWND owner) override {
        KindState state;
        // Rejects a cancelled dialog and any index outside kProjectKinds, such as -1 when nothing
        // was selected.
        if (Run(IDD_PROJECT_KIND, owner, KindProc, &state) != IDOK || state.chosen < 0 ||
            state.chosen >= static_cast<int>(std::size(kProjectKinds)))
            return std::nullopt;
        return kProjectKinds[state.chosen];
    }
    std::optional<std::wstring> AskName(HWND owner, const NameRequest& request) override {
        NameState state{&request, {}};
        if (Run(IDD_NAME, owner, NameProc, &state) != IDOK) return std::nullopt;
        return state.name;
    }
    std::optional<MemberAnswer> AskMember(HWND owner, MemberKind kind, const std::wstring& className) override {
        MemberState state{kind, className, {}};
        if (Run(IDD_MEMBER, owner, MemberProc, &state) != IDOK) return std::nullopt;
        return state.answer;
    }
    // The caller's menu is replaced only on OK; on cancel it is left exactly as it was.
    bool EditMenu(HWND owner, const std::wstring& menuName, FormMenu& menu) override {
        MenuState state(menu);
        state.menuName = menuName;
        if (Run(IDD_MENU_EDITOR, owner, MenuProc, &state) != IDOK) return false;
        menu = std::move(state.result);
        return true;
    }
    int Message(HWND owner, const std::wstring& text, UINT flags) override {
        return MessageBoxW(owner, text.c_str(), kTitle, flags);
    }

private:
    static constexpr DLGPROC KindProc = KindProcedure;
    static constexpr DLGPROC NameProc = NameProcedure;
    static constexpr DLGPROC MemberProc = MemberProcedure;
    static constexpr DLGPROC MenuProc = MenuProcedure;

    // Blocks until EndDialog and returns the value given to it. The failure results of
    // DialogBoxParamW, 0 or -1, never equal IDOK, so callers treat them as a cancel.
    INT_PTR Run(int dialog, HWND owner, DLGPROC procedure, void* state) {
        return DialogBoxParamW(resources_, MAKEINTRESOURCEW(dialog), owner, procedure, reinterpret_cast<LPARAM>(state));
    }
    HINSTANCE resources_;
};

// Splits at every bar and trims each part, keeping empty parts: "int | Add | int a, int b" gives
// {"int", "Add", "int a, int b"}, and "int|" gives {"int", ""}. There is always at least one part.
std::vector<std::wstring> SplitBars(const std::wstring& text) {
    std::vector<std::wstring> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = text.find(L'|', start);
        parts.push_back(Trimmed(text.substr(start, bar == std::wstring::npos ? std::wstring::npos : bar - start)));
        if (bar == std::wstring::npos) return parts;
        start = bar + 1;
    }
}

}  // namespace

std::unique_ptr<BuilderUi> CreateWindowsUi(HINSTANCE resources) { return std::make_unique<WindowsUi>(resources); }

// Answers are used once each, front first; a dialog with no queue, or an emptied one, gives
// nullopt, and the caller then shows the real dialog.
std::optional<std::wstring> ScriptedUi::Take(const std::wstring& dialog) {
    auto found = answers_.find(dialog);
    if (found == answers_.end() || found->second.empty()) return std::nullopt;
    std::wstring answer = found->second.front();
    found->second.pop_front();
    return answer;
}

std::optional<ProjectKind> ScriptedUi::ChooseProjectKind(HWND owner) {
    const std::optional<std::wstring> answer = Take(L"ProjectKind");
    if (!answer) return inner_->ChooseProjectKind(owner);
    // The answer must equal a kind's name exactly; an unknown name gives nullopt, the same as a
    // cancel, and the real dialog is not shown.
    for (const ProjectKind kind : kProjectKinds)
        if (Wide(ProjectKindName(kind)) == *answer) return kind;
    return std::nullopt;
}

std::optional<std::wstring> ScriptedUi::AskName(HWND owner, const NameRequest& request) {
    const std::optional<std::wstring> answer = Take(request.dialog);
    if (!answer) return inner_->AskName(owner, request);
    if (*answer == L"cancel") return std::nullopt;
    // Runs the same check as the real dialog, on the untrimmed answer. Instead of asking again, it
    // logs the problem and returns nullopt.
    const std::wstring problem = request.check ? request.check(*answer) : L"";
    if (!problem.empty()) {
        log_(L"Message: " + problem);
        return std::nullopt;
    }
    return answer;
}

std::optional<MemberAnswer> ScriptedUi::AskMember(HWND owner, MemberKind kind, const std::wstring& className) {
    const std::optional<std::wstring> answer = Take(kind == MemberKind::Function ? L"Function" : L"Variable");
    if (!answer) return inner_->AskMember(owner, kind, className);
    if (*answer == L"cancel") return std::nullopt;
    const std::vector<std::wstring> parts = SplitBars(*answer);
    // "int" alone gives nullopt. A third part becomes the parameters and any further parts are
    // dropped. "int||" gives an empty name, which is accepted here although the dialog refuses it.
    if (parts.size() < 2) return std::nullopt;
    return MemberAnswer{parts[0], parts[1], parts.size() > 2 ? parts[2] : L""};
}

bool ScriptedUi::EditMenu(HWND owner, const std::wstring& menuName, FormMenu& menu) {
    const std::optional<std::wstring> answer = Take(L"Menu");
    if (!answer) return inner_->EditMenu(owner, menuName, menu);
    if (*answer == L"cancel") return false;
    FormMenu read;
    std::string error;
    // The answer is the whole menu file's text; on a parse error the reason is logged and the
    // caller's menu stays unchanged.
    if (!ReadMenuFile(Utf8(*answer), read, error)) {
        log_(L"Message: " + Wide(error));
        return false;
    }
    menu = std::move(read);
    return true;
}

int ScriptedUi::Message(HWND owner, const std::wstring& text, UINT flags) {
    // Every message answered from the script is logged with its text. The flags are not consulted,
    // so "no" to an MB_OK box returns IDNO, and any answer other than yes, no or cancel counts as
    // IDOK.
    const std::optional<std::wstring> answer = Take(L"Question");
    if (!answer) return inner_->Message(owner, text, flags);
    log_(L"Message: " + text);
    if (*answer == L"yes") return IDYES;
    if (*answer == L"no") return IDNO;
    if (*answer == L"cancel") return IDCANCEL;
    return IDOK;
}

}  // namespace quil::builder::win
