/*
 * Runs the Find in files dialog: it builds its controls, fills defaults from the host's project,
 * and runs modally until running_ is cleared by Cancel or by the end of a search. Search hides the
 * dialog, re-enables the owner and starts a SearchJob. A nested message loop then answers the
 * environment, turns Escape into a cancel and drains the job on a 50 ms timer. Each batch of found
 * lines goes to the host's output, and the file being read goes to its status bar. When the job
 * reports its end, the dialog writes the closing line, sets the status to Ready and leaves its
 * modal loop.
 */
#include "findinfiles/frmFindInFiles.h"

#include "base/CommonDialog.h"
#include "base/WindowPlumbing.h"
#include "findinfiles/NamePatterns.h"
#include "findinfiles/SearchJob.h"

namespace {

// Search and Cancel take the standard IDOK and IDCANCEL, and the three checkboxes take
// kFirstOption through kFirstOption + 2 (110 to 112).
constexpr int kSearch = IDOK, kCancel = IDCANCEL, kHelp = 100, kSelect = 101, kFind = 102, kWhere = 103,
              kExtension = 104, kFirstOption = 110;
constexpr UINT_PTR kDeliverTimer = 1;
constexpr UINT kDeliverEvery = 50;  // ms between handing found lines to the output window
constexpr int kWidth = 430, kHeight = 250;

std::wstring TextOf(HWND window) {
    // One extra character leaves room for the terminator. The string is then cut to the count
    // actually copied.
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::wstring WithBackslash(std::wstring folder) {
    // An empty folder becomes a lone backslash; "C:\work\proj" becomes "C:\work\proj\".
    if (folder.empty() || folder.back() != L'\\') folder += L'\\';
    return folder;
}

std::wstring EndText(findinfiles::SearchEnd end) {
    switch (end) {
    case findinfiles::SearchEnd::LimitReached: return L"More than 100 instances found; search aborted";
    case findinfiles::SearchEnd::Cancelled: return L"Search cancelled";
    // Finished and any other value fall here.
    default: return L"Search finished";
    }
}

}  // namespace

const std::vector<std::wstring>& frmFindInFiles::ExtensionEntries() {
    // Built once and kept for the program's life. The order is the combo box's order, and the
    // first entry is the one InitDialog selects.
    static const std::vector<std::wstring> entries = {
        L"*.cpp;*.c;*.h;*.hxx;*.hpp;*.java;*.bas;*.cls", L"*.cpp;*.c;*.h", L"*.cpp", L"*.c", L"*.h;*.hxx;*.hpp",
        L"*.form", L"*.java", L"*.bas", L"*.cls", L"*.htm;*.html", L"*.*"};
    return entries;
}

frmFindInFiles::frmFindInFiles(FindInFilesHost host) : host_(std::move(host)) {}

frmFindInFiles::~frmFindInFiles() {
    if (hwnd_) DestroyWindow(hwnd_);
}

void frmFindInFiles::ShowModal(HWND owner) {
    // A dialog that already has a window, whether shown or hidden during a search, is not opened a
    // second time.
    if (hwnd_) return;
    RegisterDialogClass(L"QuillonFindInFiles", &frmFindInFiles::WindowProcedure);
    CreateWindowExW(WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT, L"QuillonFindInFiles", kCaption,
                    WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, kWidth, kHeight, owner, nullptr, GetModuleHandleW(nullptr),
                    this);
    // Without a window, none of the controls or the modal loop can exist.
    if (!hwnd_) return;
    CreateControls();
    InitDialog();
    // ClickCancel and the end of ClickSearch clear running_, which is what lets RunModal return.
    running_ = true;
    RunModal(hwnd_, running_, [this] {
        SetFocus(find_);
        if (onShown) onShown(*this);
    });
    // The window is destroyed here even when the search already hid it.
    DestroyWindow(hwnd_);
    hwnd_ = nullptr;
}

void frmFindInFiles::CreateControls() {
    const DWORD tab = WS_TABSTOP;
    AddChild(hwnd_, 0, L"STATIC", L"&Find:", 0, 10, 14, 110, 18, -1);
    find_ = AddChild(hwnd_, WS_EX_CLIENTEDGE, L"EDIT", L"", tab | ES_AUTOHSCROLL, 125, 10, 285, 22, kFind);
    AddChild(hwnd_, 0, L"STATIC", L"&Where:", 0, 10, 44, 110, 18, -1);
    where_ = AddChild(hwnd_, WS_EX_CLIENTEDGE, L"EDIT", L"", tab | ES_AUTOHSCROLL, 125, 40, 250, 22, kWhere);
    select_ = AddChild(hwnd_, 0, L"BUTTON", L"...", tab, 380, 40, 30, 22, kSelect);
    AddChild(hwnd_, 0, L"STATIC", L"Files with e&xtension:", 0, 10, 74, 110, 18, -1);
    extension_ = AddChild(hwnd_, 0, L"COMBOBOX", L"", tab | CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL, 125, 70, 285,
                          220, kExtension);
    const wchar_t* optionTexts[3] = {L"Find Whole Word &Only", L"Match Ca&se", L"&Look in subdirs"};
    for (int i = 0; i < 3; ++i)
        options_[i] = AddChild(hwnd_, 0, L"BUTTON", optionTexts[i], tab | BS_AUTOCHECKBOX, 125, 102 + 22 * i, 250, 20,
                               kFirstOption + i);
    search_ = AddChild(hwnd_, 0, L"BUTTON", L"Search", tab | BS_DEFPUSHBUTTON, 125, 180, 90, 26, kSearch);
    cancel_ = AddChild(hwnd_, 0, L"BUTTON", L"Cancel", tab, 222, 180, 90, 26, kCancel);
    help_ = AddChild(hwnd_, 0, L"BUTTON", L"&Help", tab, 319, 180, 90, 26, kHelp);
    for (const std::wstring& entry : ExtensionEntries())
        SendMessageW(extension_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
}

void frmFindInFiles::InitDialog() {
    RECT screen{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &screen, 0);
    // Centres in the work area. With a work area 1920 wide from 0, the left edge is (1920 - 430) /
    // 2 = 745.
    SetWindowPos(hwnd_, nullptr, screen.left + (screen.right - screen.left - kWidth) / 2,
                 screen.top + (screen.bottom - screen.top - kHeight) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    std::wstring folder;
    const std::wstring project = host_.projectFile();
    // "C:\work\proj\app.qcp" gives "C:\work\proj". The project file's folder comes first, then the
    // current folder, then C:\.
    if (const size_t slash = project.find_last_of(L"\\/"); slash != std::wstring::npos) folder = project.substr(0, slash);
    if (folder.empty()) {
        wchar_t current[MAX_PATH] = {};
        if (GetCurrentDirectoryW(MAX_PATH, current)) folder = current;
    }
    if (folder.empty()) folder = L"C:\\";
    SetWhere(WithBackslash(folder));
    SendMessageW(extension_, CB_SETCURSEL, 0, 0);
    SetOption(2, true);
    // The find box starts empty, so Search starts disabled. The EN_CHANGE handler keeps it in step
    // from then on.
    EnableWindow(search_, !FindText().empty());
}

void frmFindInFiles::SetFindText(const std::wstring& text) { SetWindowTextW(find_, text.c_str()); }
void frmFindInFiles::SetWhere(const std::wstring& text) { SetWindowTextW(where_, text.c_str()); }
void frmFindInFiles::SetExtension(const std::wstring& text) { SetWindowTextW(extension_, text.c_str()); }
void frmFindInFiles::SetOption(int index, bool on) {
    SendMessageW(options_[index], BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
}
std::wstring frmFindInFiles::FindText() const { return TextOf(find_); }
std::wstring frmFindInFiles::Where() const { return TextOf(where_); }
std::wstring frmFindInFiles::Extension() const { return TextOf(extension_); }
bool frmFindInFiles::Option(int index) const { return SendMessageW(options_[index], BM_GETCHECK, 0, 0) == BST_CHECKED; }
bool frmFindInFiles::SearchEnabled() const { return IsWindowEnabled(search_) != FALSE; }

void frmFindInFiles::ClickCancel() { running_ = false; }

void frmFindInFiles::ClickHelp() { host_.showHelp(hwnd_); }

void frmFindInFiles::ClickSelect() {
    const std::wstring chosen = mdlCommonDialog::GetFolder(Where(), where_, L"Select dir...");
    if (!chosen.empty()) SetWhere(chosen);
}

void frmFindInFiles::ClickSearch() {
    // Guards against a second search starting while one runs, and against an empty find text even
    // if Search is clicked while disabled.
    if (searching_ || FindText().empty()) return;
    findinfiles::SearchRequest request;
    request.patterns = findinfiles::SplitPatternList(Extension());
    // The output is cleared before it is shown, so the user sees only this search's lines.
    host_.clearOutput();
    request.folder = WithBackslash(Where());
    request.what = FindText();
    request.options.wholeWord = Option(0);
    request.options.matchCase = Option(1);
    request.subfolders = Option(2);
    ShowWindow(hwnd_, SW_HIDE);
    host_.showOutput();
    // Lets the hide and the output window's appearance be handled before the search loop takes
    // over.
    PumpPendingMessages();
    const findinfiles::SearchEnd end = RunSearch(std::move(request));
    host_.output(EndText(end));
    running_ = false;
    // The modal loop may be blocked waiting for a message. An empty one makes it look at running_
    // again.
    if (hwnd_) PostMessageW(hwnd_, WM_NULL, 0, 0);  // the modal loop wakes up to see it
    host_.setStatusText(L"Ready", 0);
}

findinfiles::SearchEnd frmFindInFiles::RunSearch(findinfiles::SearchRequest request) {
    // Set for the whole loop so that WM_CLOSE and ClickSearch ignore the dialog while the search
    // runs.
    searching_ = true;
    // The environment stays usable while the search runs; the dialog itself is hidden.
    HWND owner = GetWindow(hwnd_, GW_OWNER);
    if (owner) EnableWindow(owner, TRUE);
    findinfiles::SearchJob job(std::move(request));
    // Found lines are handed over on a timer: timer messages come after input, so a search
    // that finds a great deal never keeps Escape (or anything else the user does) waiting.
    SetTimer(hwnd_, kDeliverTimer, kDeliverEvery, nullptr);
    bool ended = false;
    findinfiles::SearchEnd end = findinfiles::SearchEnd::Finished;
    MSG message;
    // Leaves only when Deliver sees the job's end, or when the dialog or the program goes away.
    // Escape alone only cancels, and the loop then waits for the job to report Cancelled.
    while (!ended) {
        if (!hwnd_) {
            // The dialog went with its owner (the environment is closing).
            job.Cancel();
            end = findinfiles::SearchEnd::Cancelled;
            break;
        }
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        // GetMessageW returns 0 for WM_QUIT and -1 on failure.
        if (got <= 0) {
            // The program is ending: stop, and leave the quit for the loop that waits for it.
            job.Cancel();
            PostQuitMessage(static_cast<int>(message.wParam));
            end = findinfiles::SearchEnd::Cancelled;
            break;
        }
        // Escape is taken from the queue whichever window has focus, so it reaches no other window
        // while a search runs.
        if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE) {
            job.Cancel();
            continue;
        }
        // Only this dialog's own timer delivers; other timers are dispatched as usual. The job
        // holds at most 256 waiting lines, so each 50 ms tick hands over at most 256, about 5120 a
        // second.
        if (message.message == WM_TIMER && message.hwnd == hwnd_ && message.wParam == kDeliverTimer) {
            Deliver(job, &ended, &end);
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    // If the dialog went with its owner, its timer went with it.
    if (hwnd_) KillTimer(hwnd_, kDeliverTimer);
    searching_ = false;
    return end;
}

void frmFindInFiles::Deliver(findinfiles::SearchJob& job, bool* ended, findinfiles::SearchEnd* end) {
    findinfiles::SearchJob::Collected collected = job.Take();
    for (const std::wstring& line : collected.lines) host_.output(line);
    // An empty name means the file has not changed since the last Take, so the status is left as
    // it is.
    if (!collected.searching.empty()) host_.setStatusText(L"Search " + collected.searching, 16);
    // The lines of the final batch are written before the end is reported. The caller then adds
    // the closing line after them.
    if (collected.ended) {
        *ended = true;
        *end = collected.end;
    }
}

LRESULT frmFindInFiles::OnMessage(UINT message, WPARAM w, LPARAM l) {
    switch (message) {
    case WM_COMMAND:
        switch (LOWORD(w)) {
        case kSearch: ClickSearch(); return 0;
        case kCancel: ClickCancel(); return 0;
        case kHelp: ClickHelp(); return 0;
        case kSelect: ClickSelect(); return 0;
        case kFind:
            // Keeps Search enabled exactly while the find box holds text.
            if (HIWORD(w) == EN_CHANGE) EnableWindow(search_, !FindText().empty());
            return 0;
        case kWhere:
            // Entering the folder box selects all of its text, so typing replaces the folder.
            if (HIWORD(w) == EN_SETFOCUS) SendMessageW(where_, EM_SETSEL, 0, -1);
            return 0;
        default: break;
        }
        break;
    case WM_CLOSE:
        // Returning 0 keeps DefWindowProcW from destroying the window. During a search, closing is
        // ignored.
        if (!searching_) ClickCancel();
        return 0;
    default: break;
    }
    return DefWindowProcW(hwnd_, message, w, l);
}
