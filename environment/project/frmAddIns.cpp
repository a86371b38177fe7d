/*
 * Runs the "Manage Add Ins" window, which lists the host's loaded add-ins as ticked lines, lets
 * the user install more and, on OK, saves the ticked lines as the new add-in list and reloads
 * every add-in. Each line's text is built by AddInLine from an add-in's long name and ProgID, and
 * OK reads the ProgID back out of that text with ProgIdOfLine, so the text is also the stored
 * value. Create must run before ShowModal. Closing only hides the window and ends the modal loop;
 * the destructor destroys it.
 */
#include "project/frmAddIns.h"

#include <commctrl.h>

#include "project/AddInInstaller.h"
#include "project/AddInList.h"
#include "base/CommonDialog.h"
#include "base/Prompter.h"
#include "base/WindowPlumbing.h"

namespace {
constexpr int kInstall = 100, kHelp = 101, kList = 102;
constexpr int kWidth = 470, kHeight = 300;
}  // namespace

frmAddIns::~frmAddIns() {
    if (hwnd_ && IsWindow(hwnd_)) DestroyWindow(hwnd_);
}

bool frmAddIns::Create(HWND owner) {
    RegisterDialogClass(L"QuillonAddInManager", &frmAddIns::WindowProcedure);
    // Centres the window on the primary screen; for example, a 1024-pixel-wide screen gives left =
    // (1024 - 470) / 2 = 277.
    const int left = (GetSystemMetrics(SM_CXSCREEN) - kWidth) / 2;
    const int top = (GetSystemMetrics(SM_CYSCREEN) - kHeight) / 2;
    CreateWindowExW(WS_EX_DLGMODALFRAME, L"QuillonAddInManager", L"Manage Add Ins",
                              WS_POPUP | WS_CAPTION | WS_SYSMENU, left, top, kWidth, kHeight, owner, nullptr,
                              GetModuleHandleW(nullptr), this);
    // The result of CreateWindowExW is not kept, so this check relies on hwnd_ having been filled
    // in during creation from the this pointer passed as the creation parameter.
    if (!hwnd_) return false;
    auto child = [&](DWORD exStyle, const wchar_t* cls, const wchar_t* text, DWORD style, int x, int y, int cx, int cy,
                     int id) { return AddChild(hwnd_, exStyle, cls, text, style, x, y, cx, cy, id); };
    child(0, L"STATIC", L"&Installed add ins:", 0, 10, 8, 250, 16, 0);
    list_ = child(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
                  LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_TABSTOP, 10, 26, 330, 230,
                  kList);
    // The check boxes carry the keep-or-drop choice that PressOK reads, and there is one
    // header-less column as wide as the list.
    ListView_SetExtendedListViewStyle(list_, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    LVCOLUMNW column{};
    column.mask = LVCF_WIDTH;
    column.cx = 310;
    ListView_InsertColumn(list_, 0, &column);
    child(0, L"BUTTON", L"&Install Add-in", WS_TABSTOP, 352, 26, 100, 26, kInstall);
    child(0, L"BUTTON", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 352, 68, 100, 26, IDOK);
    child(0, L"BUTTON", L"Cancel", WS_TABSTOP, 352, 100, 100, 26, IDCANCEL);
    child(0, L"BUTTON", L"&Help", WS_TABSTOP, 352, 132, 100, 26, kHelp);

    // Host slots are numbered from 1 to count(). An empty slot gets no line, so line numbers and
    // slot numbers can differ, and each line's lParam records its slot.
    for (int slot = 1; slot <= host_.count(); ++slot) {
        IDispatch* addIn = host_.GetAddinByIndex(slot);
        if (!addIn) continue;
        AddLine(AddInLine(clsAddIns::LongNameOf(addIn), host_.GetAddinProgID(slot)), slot);
    }
    return true;
}

int frmAddIns::AddLine(const std::wstring& text, int slot) {
    std::wstring shown = text;
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = ListView_GetItemCount(list_);
    item.pszText = shown.data();
    item.lParam = slot;  // 0 marks a line added by Install
    const int line = ListView_InsertItem(list_, &item);
    ListView_SetCheckState(list_, line, TRUE);
    return line;
}

int frmAddIns::LineCount() const { return ListView_GetItemCount(list_); }

std::wstring frmAddIns::LineText(int line) const {
    // Text longer than 1023 characters is cut off, so a very long line would no longer match in
    // Install or give its full ProgID in PressOK.
    wchar_t text[1024] = {};
    ListView_GetItemText(list_, line, 0, text, 1024);
    return text;
}

bool frmAddIns::IsTicked(int line) const { return ListView_GetCheckState(list_, line) != 0; }

void frmAddIns::Tick(int line, bool ticked) { ListView_SetCheckState(list_, line, ticked); }

int frmAddIns::SelectedLine() const { return ListView_GetNextItem(list_, -1, LVNI_SELECTED); }

void frmAddIns::Install() {
    const std::wstring path = mdlCommonDialog::OpenDialog(L"ActiveX servers (*.dll; *.exe)|*.dll;*.exe", L"Select add-in",
                                                          L"", L"", false, hwnd_);
    // An empty path means the user cancelled the file dialog.
    if (path.empty()) return;
    HCURSOR previous = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    InstallCandidate candidate;
    const InstallOutcome outcome = FindInstallableAddIn(path, host_.createObject, &candidate);
    SetCursor(previous);
    if (outcome == InstallOutcome::NoTypeLibrary) {
        CurrentPrompter().Message(hwnd_, kNoTypeLibraryText, kProgramTitle, MB_OK | MB_ICONERROR);
        return;
    }
    if (outcome == InstallOutcome::NotAnAddIn) {
        CurrentPrompter().Message(hwnd_, kNotAnAddInText, kProgramTitle, MB_OK | MB_ICONERROR);
        return;
    }
    const std::wstring line = AddInLine(candidate.longName, candidate.progId);
    // An add-in that is already listed, compared by its whole line text, is selected again instead
    // of being added a second time.
    int found = -1;
    for (int i = 0; i < LineCount() && found < 0; ++i)
        if (LineText(i) == line) found = i;
    if (found < 0) found = AddLine(line, 0);
    ListView_SetItemState(list_, found, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ListView_EnsureVisible(list_, found, FALSE);
}

void frmAddIns::PressOK() {
    std::vector<std::wstring> progIds;
    // Only ticked lines are kept. Their order in the list becomes the order of the slots written
    // to the add-in file.
    for (int line = 0; line < LineCount(); ++line)
        if (IsTicked(line)) progIds.push_back(ProgIdOfLine(LineText(line)));
    WriteAddInSlots(host_.AddInFile(), progIds);
    if (host_.helpList) host_.helpList->ClearHelpList();
    HCURSOR previous = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    host_.LoadAddIns(environment_.documents, environment_.project);
    // When the host has no builderId callback, 0 is passed as the current add-in.
    host_.SetCurrentAddIn(host_.builderId ? host_.builderId() : 0);
    const std::wstring project = environment_.projectPath ? environment_.projectPath() : L"";
    // Event 22 is raised with the project path only while a project is open.
    if (!project.empty()) host_.DispatchAddInEvent(22, ComVariant::Text(project));
    SetCursor(previous);
    Close();
}

void frmAddIns::PressCancel() { Close(); }

void frmAddIns::PressHelp() { WinHelpW(hwnd_, L"quillon.hlp", HELP_CONTEXT, 0); }

// Hides the window instead of destroying it; clearing running_ ends the loop in RunModal.
void frmAddIns::Close() {
    ShowWindow(hwnd_, SW_HIDE);
    running_ = false;
}

void frmAddIns::ShowModal() {
    running_ = true;
    RunModal(hwnd_, running_);
}

LRESULT frmAddIns::OnMessage(UINT message, WPARAM w, LPARAM l) {
    switch (message) {
    case WM_COMMAND:
        switch (LOWORD(w)) {
        case kInstall: Install(); return 0;
        case IDOK: PressOK(); return 0;
        case IDCANCEL: PressCancel(); return 0;
        case kHelp: PressHelp(); return 0;
        default: break;
        }
        break;
    case WM_CLOSE:
        PressCancel();
        return 0;
    default:
        break;
    }
    return DefWindowProcW(hwnd_, message, w, l);
}
