/*
 * Gives the wizard's small windows one window class and a shared modal run. CreatePopup registers
 * the class once per process and creates a hidden popup, passing `this` in the create parameters.
 * Proc stores that pointer at WM_NCCREATE and then sends commands to OnCommand, the close box to
 * Cancel, and WM_DESTROY to clear window_. RunModal disables the owner and pumps RunModalLoop
 * until CloseWith sets closed_ or the window is gone, then enables the owner again and returns
 * accepted_. CreatePopup must succeed first; without a window RunModal returns false.
 */
#include "ModalDialog.h"

#include "Controls.h"

namespace quil::tablemaker::win {

namespace {
constexpr wchar_t kDialogClass[] = L"TablemakerDialog";
}

ModalDialog::~ModalDialog() {
    if (window_) {
        // The pointer is cleared first, so the messages that destruction sends no longer reach
        // this object, whose derived part is already gone.
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
}

bool ModalDialog::CreatePopup(const std::wstring& title, int clientWidth, int clientHeight) {
    // The static lambda runs once per process; if registration fails, that only shows later as
    // CreateWindowExW returning null.
    static const bool registered = [] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = &ModalDialog::Proc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        windowClass.lpszClassName = kDialogClass;
        return RegisterClassExW(&windowClass) != 0;
    }();
    (void)registered;
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    const DWORD extended = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
    RECT frame{0, 0, clientWidth, clientHeight};
    // This grows the client size to the whole window size, so a 360 by 170 client area gains the
    // caption and the border widths.
    AdjustWindowRectEx(&frame, style, FALSE, extended);
    window_ = CreateWindowExW(extended, kDialogClass, title.c_str(), style, CW_USEDEFAULT, CW_USEDEFAULT,
                              frame.right - frame.left, frame.bottom - frame.top, owner_, nullptr,
                              GetModuleHandleW(nullptr), this);
    if (!window_) return false;
    CentreOnScreen(window_);
    return true;
}

bool ModalDialog::RunModal() {
    if (!window_) return false;
    closed_ = false;
    // The owner is enabled again afterwards only if it was enabled before, so a window that some
    // other code disabled stays disabled.
    const bool ownerWasEnabled = owner_ && IsWindowEnabled(owner_);
    if (ownerWasEnabled) EnableWindow(owner_, FALSE);
    ShowWindow(window_, SW_SHOW);
    SetForegroundWindow(window_);
    RunModalLoop(window_, [this] { return closed_ || !IsWindow(window_); });
    if (ownerWasEnabled) EnableWindow(owner_, TRUE);
    // The owner is activated before this window hides, so activation does not pass to some other
    // application.
    if (owner_) SetActiveWindow(owner_);
    // The window is hidden and not destroyed, so the same dialog can be run again; the destructor
    // destroys it.
    if (window_) ShowWindow(window_, SW_HIDE);
    return accepted_;
}

void ModalDialog::CloseWith(bool accepted) {
    accepted_ = accepted;
    closed_ = true;
    // Setting closed_ is what ends the loop in RunModal; the hide takes effect at once.
    if (window_) ShowWindow(window_, SW_HIDE);
}

LRESULT CALLBACK ModalDialog::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // WM_NCCREATE is the first message that carries the create parameters; any message before it
    // finds no pointer and goes straight to DefWindowProcW.
    if (message == WM_NCCREATE) {
        auto* created = static_cast<ModalDialog*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
    }
    auto* self = reinterpret_cast<ModalDialog*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self) {
        switch (message) {
        case WM_COMMAND:
            self->OnCommand(LOWORD(wParam), HIWORD(wParam));
            return 0;
        case WM_CLOSE:
            self->Cancel();
            return 0;
        case WM_DESTROY:
            // Clearing window_ ends the modal loop and stops the destructor from destroying the
            // window a second time.
            self->window_ = nullptr;
            self->closed_ = true;
            break;
        default:
            break;
        }
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace quil::tablemaker::win
