/*
 * Makes a window an MDI frame. OnCreate adds an MDICLIENT child, default processing goes through
 * DefFrameProc with that client, and MDI system keys are translated before other pre-translation.
 * QuilWindow::CreateHandle sends creation through WM_MDICREATE whenever the parent is an MDI
 * client, which is what CreateChild relies on.
 */
#include "quil/QuilMDIWindow.h"

int QuilMDIWindow::OnCreate(CREATESTRUCTA*) {
    CLIENTCREATESTRUCT client{};
    client.hWindowMenu = nullptr;
    // Child windows the client creates get IDs starting here.
    client.idFirstChild = 0xFF00;
    client_ = CreateWindowExA(WS_EX_CLIENTEDGE, "MDICLIENT", nullptr,
                              WS_CHILD | WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL | WS_VISIBLE, 0, 0, 0, 0, m_hWnd,
                              nullptr, QuilGetResourceInstance(), &client);
    return client_ ? 0 : 1;
}

LRESULT QuilMDIWindow::DefQuilWindowProc(HWND window, UINT message, WPARAM w, LPARAM l) {
    // client_ is cleared on WM_DESTROY so that key translation and the active-child lookup stop
    // using the client while the frame is going.
    if (message == WM_DESTROY) client_ = nullptr;
    return DefFrameProcA(window, client_, message, w, l);
}

void QuilMDIWindow::OnSize(UINT, int width, int height) {
    // Members (a toolbar, a status bar) are laid out by the form class; the client area
    // is whatever DefFrameProc leaves, so nothing to do here beyond the default.
    (void)width;
    (void)height;
}

BOOL QuilMDIWindow::PreTranslateMessage(MSG* message) {
    // Handles MDI child system keys such as Ctrl+F4 and Ctrl+F6 before anything else.
    if (client_ && TranslateMDISysAccel(client_, message)) return TRUE;
    return QuilWindow::PreTranslateMessage(message);
}

QuilWindow* QuilMDIWindow::GetActiveChild() const {
    if (!client_) return nullptr;
    return FromHandle(reinterpret_cast<HWND>(SendMessageA(client_, WM_MDIGETACTIVE, 0, 0)));
}

namespace {

// Creates the child through the MDI client, which is how MDI children must be made.
class MdiChildCreator : public QuilWindow {
public:
    static HWND Create(const CREATESTRUCTA& params, HWND client) {
        MDICREATESTRUCTA create{};
        create.szClass = params.lpszClass;
        create.szTitle = params.lpszName;
        create.hOwner = params.hInstance;
        create.x = params.x;
        create.y = params.y;
        create.cx = params.cx;
        create.cy = params.cy;
        // An MDI child is a child of the client, so the popup style is dropped; the create
        // parameters travel through lParam.
        create.style = params.style & ~WS_POPUP;
        create.lParam = reinterpret_cast<LPARAM>(params.lpCreateParams);
        return reinterpret_cast<HWND>(SendMessageA(client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&create)));
    }
};

}  // namespace

HWND QuilWindow::CreateHandle(const CREATESTRUCTA& params) {
    char className[16];
    // The buffer only has to hold "MDICLIENT" to tell an MDI client parent apart from other
    // parents.
    if (params.hwndParent && GetClassNameA(params.hwndParent, className, sizeof className) &&
        lstrcmpiA(className, "MDICLIENT") == 0)
        return MdiChildCreator::Create(params, params.hwndParent);
    return CreateWindowExA(params.dwExStyle, params.lpszClass, params.lpszName, params.style, params.x, params.y,
                           params.cx, params.cy, params.hwndParent, params.hMenu, params.hInstance, this);
}

BOOL QuilMDIWindow::CreateChild(QuilWindow& child, const char* formName) {
    return client_ && child.CreateFromDescription(client_, formName);
}
