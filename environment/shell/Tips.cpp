/*
 * Loads tips from a text file in the program folder and shows them in a tip window that runs its
 * own modal loop. TipList::Load reads the whole file, splits it on line feeds, converts each line
 * from the ANSI code page and keeps the non-blank ones. PickOther chooses a random index that
 * differs from the current one. frmTip creates its controls in Load, fills text_ through NextTip,
 * and runs ShowModal until EndModal clears modal_. The check box state is read from, and saved to,
 * the Options settings.
 */
#include "shell/Tips.h"

#include <fstream>

#include "base/CommandLine.h"
#include "base/ErrorReporter.h"
#include "base/Settings.h"
#include "base/WindowPlumbing.h"

namespace {
constexpr wchar_t kTipFile[] = L"TIPOFDAY.TXT";
constexpr wchar_t kClass[] = L"QuillonTipWindow";
constexpr int kNextTip = 101, kClose = 102, kShowCheck = 103;
}  // namespace

bool TipList::Load(const std::wstring& path) {
    tips_.clear();
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    std::string bytes;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got) bytes.append(buffer, got);
    CloseHandle(file);
    std::string line;
    auto flush = [&] {
        // The first call measures the wide length and the second fills the string. An empty line
        // gives n 0 and an empty string, which the Trim check then drops.
        const int n = MultiByteToWideChar(CP_ACP, 0, line.c_str(), static_cast<int>(line.size()), nullptr, 0);
        std::wstring wide(static_cast<size_t>(n), L'\0');
        MultiByteToWideChar(CP_ACP, 0, line.c_str(), static_cast<int>(line.size()), wide.data(), n);
        if (!Trim(wide).empty()) tips_.push_back(wide);
        line.clear();
    };
    for (char c : bytes) {
        // Line feeds end a line and carriage returns are dropped, so LF and CRLF files split the
        // same way.
        if (c == '\n') flush();
        else if (c != '\r') line += c;
    }
    // This keeps a last line that has no line feed after it.
    flush();
    return true;
}

int TipList::PickOther(int current, std::mt19937& random) const {
    if (tips_.empty()) return -1;
    // With a single tip the loop below could never end, so 0 is returned even when it is the
    // current tip.
    if (tips_.size() == 1) return 0;  // nothing else to pick
    std::uniform_int_distribution<int> pick(0, static_cast<int>(tips_.size()) - 1);
    int next = current;
    while (next == current) next = pick(random);
    return next;
}

std::wstring TipList::MissingFileText() {
    return std::wstring(L"That the ") + kTipFile + L" file was not found? \r\n\r\nCreate a text file named " + kTipFile +
           L" using NotePad with 1 tip per line. Then place it in the same directory as the application. ";
}

bool frmTip::Load(HINSTANCE instance, HWND owner) {
    owner_ = owner;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &frmTip::WindowProcedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = kClass;
    RegisterClassExW(&windowClass);
    // The window is created at 0,0 and moved to the screen centre once its real outer size is
    // known.
    CreateWindowExW(WS_EX_DLGMODALFRAME, kClass, L"Tip of the Day", WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0,
                              420, 230, owner, nullptr, instance, this);
    if (!hwnd_) return false;
    HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    tipText_ = CreateWindowExW(WS_EX_CLIENTEDGE, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 12, 12, 390, 120, hwnd_,
                               nullptr, instance, nullptr);
    checkBox_ = CreateWindowExW(0, L"BUTTON", L"Show Tips at Startup", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, 12, 150,
                                200, 20, hwnd_, reinterpret_cast<HMENU>(kShowCheck), instance, nullptr);
    HWND next = CreateWindowExW(0, L"BUTTON", L"&Next Tip", WS_CHILD | WS_VISIBLE, 220, 146, 85, 26, hwnd_,
                                reinterpret_cast<HMENU>(kNextTip), instance, nullptr);
    HWND close = CreateWindowExW(0, L"BUTTON", L"&Close", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, 315, 146, 85, 26,
                                 hwnd_, reinterpret_cast<HMENU>(kClose), instance, nullptr);
    // Child controls start with the system font, so the GUI font is set on each one.
    for (HWND control : {tipText_, checkBox_, next, close}) SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    // Centred on the screen.
    RECT place;
    GetWindowRect(hwnd_, &place);
    // For example, a 1920-pixel-wide screen and a 420-wide window give x = 750.
    SetWindowPos(hwnd_, nullptr, (GetSystemMetrics(SM_CXSCREEN) - (place.right - place.left)) / 2,
                 (GetSystemMetrics(SM_CYSCREEN) - (place.bottom - place.top)) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    return true;
}

bool frmTip::ShowAtStartupChecked() const {
    // This reports false before Load has created the check box.
    return checkBox_ && SendMessageW(checkBox_, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void frmTip::NextTip() {
    // Without the file, the window explains how to create one; a file with no tips shows an empty
    // text.
    if (!haveFile_) {
        text_ = TipList::MissingFileText();
    } else if (tips_.Tips().empty()) {
        text_.clear();
    } else {
        current_ = tips_.PickOther(current_, random_);
        text_ = tips_.Tips()[static_cast<size_t>(current_)];
    }
    SetWindowTextW(tipText_, text_.c_str());
}

void frmTip::ShowAtStartup() {
    // A missing setting counts as 1, so tips show on the first run.
    const bool show = SettingsStore::Instance().GetLong(L"Options", L"Show Tips at Startup", 1) != 0;
    SendMessageW(checkBox_, BM_SETCHECK, show ? BST_CHECKED : BST_UNCHECKED, 0);
    if (!show) return;
    // Loading here sets text_, so the ShowModal call below does not load the file a second time.
    haveFile_ = tips_.Load(ProgramFolder() + L"\\" + kTipFile);
    NextTip();
    ShowModal();
}

void frmTip::ShowModal() {
    if (!hwnd_) return;
    // When the window opens first from the menu, the tips are loaded now. A load that leaves text_
    // empty is repeated on each opening.
    if (text_.empty()) {
        haveFile_ = tips_.Load(ProgramFolder() + L"\\" + kTipFile);
        NextTip();
    }
    modal_ = true;
    if (owner_) EnableWindow(owner_, FALSE);
    ShowWindow(hwnd_, SW_SHOW);
    MSG message;
    while (modal_ && GetMessageW(&message, nullptr, 0, 0) > 0) {
        // IsDialogMessageW gives the window Tab moves and turns Escape into IDCANCEL, which
        // OnMessage treats like Close.
        if (IsDialogMessageW(hwnd_, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    if (owner_) EnableWindow(owner_, TRUE);
}

void frmTip::EndModal() {
    // The owner is enabled before the tip hides: a window hidden while its owner is still
    // disabled hands the activation to no window of Quillon, and the main window then takes
    // no keys until clicked.
    if (owner_) EnableWindow(owner_, TRUE);
    ShowWindow(hwnd_, SW_HIDE);  // stays loaded for Help > Tips
    // Activation returns to the owner, so the main window takes keys again straight away.
    if (owner_) SetActiveWindow(owner_);
    modal_ = false;
}

void frmTip::Destroy() {
    if (hwnd_) DestroyWindow(hwnd_);
    hwnd_ = nullptr;
}

LRESULT frmTip::OnMessage(UINT message, WPARAM w, LPARAM l) {
    switch (message) {
    case WM_COMMAND:
        if (LOWORD(w) == kNextTip) {
            NextTip();
            return 0;
        }
        if (LOWORD(w) == kShowCheck) {
            // The choice is saved on every click, so it holds however the window is then closed.
            SettingsStore::Instance().SaveLong(L"Options", L"Show Tips at Startup", ShowAtStartupChecked() ? 1 : 0);
            return 0;
        }
        if (LOWORD(w) == kClose || LOWORD(w) == IDCANCEL) {
            EndModal();
            return 0;
        }
        break;
    case WM_CLOSE:
        // The caption's close button hides the window instead of destroying it.
        EndModal();
        return 0;
    default:
        break;
    }
    return DefWindowProcW(hwnd_, message, w, l);
}
