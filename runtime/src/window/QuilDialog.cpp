/*
 * Turns a QuilWindow into a dialog. PreCreateWindow forces a fixed modal frame, and a form is
 * shown either modelessly or inside DoModal's own message loop, which EndDialog ends through
 * ended_ and result_.
 */
#include "quil/QuilDialog.h"

BOOL QuilDialog::PreCreateWindow(CREATESTRUCTA& params) {
    // A dialog frame: caption and system menu, no sizing, minimising or maximising.
    params.style = (params.style & ~(WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME)) | WS_POPUP | WS_CAPTION |
                   WS_SYSMENU | DS_MODALFRAME;
    params.dwExStyle |= WS_EX_DLGMODALFRAME;
    if (params.hwndParent) params.dwExStyle &= ~WS_EX_APPWINDOW;
    return QuilWindow::PreCreateWindow(params);
}

BOOL QuilDialog::CreateModeless(HWND owner, const char* formName) {
    modal_ = false;
    return CreateFromDescription(owner, formName);
}

// Returns -1 when creation fails; otherwise returns result_, which stays IDCANCEL unless EndDialog
// sets another value.
INT_PTR QuilDialog::DoModal(HWND owner, const char* formName) {
    modal_ = true;
    ended_ = false;
    result_ = IDCANCEL;
    if (!CreateFromDescription(owner, formName)) {
        modal_ = false;
        return -1;
    }
    const bool ownerWasEnabled = owner && IsWindowEnabled(owner);
    // The owner is disabled only if it was enabled, and is re-enabled only in that case.
    if (ownerWasEnabled) EnableWindow(owner, FALSE);
    Center(owner);
    ShowWindow(m_hWnd, SW_SHOW);
    MSG message;
    while (!ended_ && m_hWnd) {
        const BOOL got = GetMessageA(&message, nullptr, 0, 0);
        if (got <= 0) {
            if (got == 0) PostQuitMessage(static_cast<int>(message.wParam));  // for the outer loop
            break;
        }
        if (QuilPreTranslateKeyboard(&message)) continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    if (ownerWasEnabled) EnableWindow(owner, TRUE);
    if (m_hWnd) ::DestroyWindow(m_hWnd);
    if (owner) SetActiveWindow(owner);
    modal_ = false;
    return result_;
}

// A modeless dialog is destroyed at once; a modal one is left to DoModal, which destroys it once
// its loop sees ended_.
void QuilDialog::EndDialog(INT_PTR result) {
    result_ = result;
    ended_ = true;
    if (!modal_ && m_hWnd) ::DestroyWindow(m_hWnd);
    else if (m_hWnd) PostMessageA(m_hWnd, WM_NULL, 0, 0);  // wake the modal loop
}

BOOL QuilDialog::OnClose() {
    EndDialog(IDCANCEL);
    return FALSE;
}
