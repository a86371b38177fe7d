// QuilWindow: the window procedure, windowless controls, reflection and the default
// operations.
#include <windowsx.h>

#include "quil/QuilControl.h"
#include "quil/QuilWindow.h"

namespace {

// Counts WM_CAPTURECHANGED as a mouse message as well, so RouteToWindowless routes it through the
// same captured-control and hit-test path as button and move messages.
bool IsMouseMessage(UINT message) {
    return (message >= WM_MOUSEFIRST && message <= WM_MBUTTONDBLCLK) || message == WM_CAPTURECHANGED;
}

bool IsKeyboardMessage(UINT message) { return message >= WM_KEYFIRST && message <= 0x10F; }

// The control-colour messages form one contiguous range, and each of them carries the child's
// handle in lParam, which NotifyingChild returns.
bool IsColorMessage(UINT message) { return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC; }

// The child window a notification concerns, or null when it concerns none.
HWND NotifyingChild(HWND window, UINT message, WPARAM w, LPARAM l) {
    // Any program can send these messages, with any lParam: a structure's null pointer
    // concerns no child.
    const bool pointsToStructure = message == WM_DRAWITEM || message == WM_MEASUREITEM || message == WM_DELETEITEM ||
                                   message == WM_COMPAREITEM || message == WM_NOTIFY;
    // Returning here keeps the casts below from dereferencing a null structure pointer.
    if (pointsToStructure && !l) return nullptr;
    switch (message) {
    case WM_COMMAND:
    case WM_HSCROLL:
    case WM_VSCROLL:
        // For these messages lParam is the control's handle. It is zero for menu and accelerator
        // commands and for a window's own scroll bars, so those concern no child.
        return reinterpret_cast<HWND>(l);
    case WM_DRAWITEM:
        // Owner-drawn menu items have no child window, so only control items yield hwndItem.
        return reinterpret_cast<const DRAWITEMSTRUCT*>(l)->CtlType == ODT_MENU
                   ? nullptr
                   : reinterpret_cast<const DRAWITEMSTRUCT*>(l)->hwndItem;
    case WM_MEASUREITEM:
        // MEASUREITEMSTRUCT carries only the control ID, so the child is looked up among the
        // window's direct children by that ID.
        return GetDlgItem(window, static_cast<int>(reinterpret_cast<const MEASUREITEMSTRUCT*>(l)->CtlID));
    case WM_DELETEITEM:
        return reinterpret_cast<const DELETEITEMSTRUCT*>(l)->hwndItem;
    case WM_COMPAREITEM:
        return reinterpret_cast<const COMPAREITEMSTRUCT*>(l)->hwndItem;
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
        return reinterpret_cast<HWND>(l);
    case WM_NOTIFY:
        return reinterpret_cast<const NMHDR*>(l)->hwndFrom;
    default:
        if (IsColorMessage(message)) return reinterpret_cast<HWND>(l);
        (void)w;
        return nullptr;
    }
}

}  // namespace

// Binds this object to its window on WM_CREATE. Before that, and after the binding is cleared on
// WM_DESTROY or WM_NCDESTROY, m_hWnd no longer matches the handle, so messages go straight to
// DefWindowProcA.
LRESULT QuilWindow::OnMessage(UINT message, WPARAM w, LPARAM l) {
    const HWND window = Handle();
    if (message == WM_CREATE) {
        // The property holds this object until HandleMessage removes it on WM_DESTROY or
        // WM_NCDESTROY.
        SetPropA(window, kQuilPropertyHolder, this);
        m_hWnd = window;
        ReleaseCapture();
    } else if (m_hWnd != window) {
        // Before WM_CREATE and once WM_DESTROY has let the window go, the system handles it.
        return DefWindowProcA(window, message, w, l);
    }
    return HandleMessage(window, message, w, l);
}

// Deletes the object only when WM_DESTROY set deleteWhenGone_, which happens only when OnDestroy
// agreed and autoDelete_ was set. The caller must not touch the object after this returns.
void QuilWindow::OnWindowGone() {
    if (deleteWhenGone_) delete this;
}

LRESULT QuilWindow::HandleMessage(HWND window, UINT message, WPARAM w, LPARAM l) {
    // While tearing down, only the binding is cleared on the destroy messages, and every message
    // gets system default handling.
    if (tearingDown_) {
        // The object is going: nothing of a derived form may run any more.
        if (message == WM_DESTROY || message == WM_NCDESTROY) {
            RemovePropA(window, kQuilPropertyHolder);
            m_hWnd = nullptr;
            icon_.Reset();
        }
        return DefWindowProcA(window, message, w, l);
    }
    if (message == WM_CREATE) {
        // A nonzero OnCreate makes WM_CREATE return -1, which makes window creation fail.
        if (OnCreate(reinterpret_cast<CREATESTRUCTA*>(l)) != 0) return -1;
        return DefQuilWindowProc(window, message, w, l);
    }
    // Cleared for every message, so OnMouseMove's default reaches NotifyOthers unless a sender is
    // set while the message is being handled.
    m_pSender = nullptr;
    LRESULT result = 0;
    // A windowless control's handler may delete this form (a form that closes itself).
    const QuilLifeMark::Watch alive = life_.Keep();
    // Windowless routing consumes a message only for WM_SETCURSOR and focus messages. Mouse and
    // key input goes on to the form afterwards.
    if (windowlessCount_ > 0 && RouteToWindowless(message, w, l, &result)) return result;
    if (!*alive) return 0;
    // Sends the child a reflected copy before the form's own handling below. The form still
    // handles the original message.
    ReflectNotification(window, message, w, l);

    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        HGDIOBJ previousFont = fontHandle_ ? SelectObject(dc, fontHandle_) : nullptr;
        // Draws the form's picture and sets its colours before OnPaint, so OnPaint paints over the
        // picture.
        PrepareDC(dc, 0);
        OnPaint(dc, paint.rcPaint.left, paint.rcPaint.top, paint.rcPaint.right, paint.rcPaint.bottom, paint.fErase);
        if (previousFont) SelectObject(dc, previousFont);
        // Runs after the form's font has been restored, and after OnPaint, so windowless controls
        // paint on top of the form's own drawing.
        PaintWindowless(dc, paint.rcPaint);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_ERASEBKGND:
        OnEraseBackground(reinterpret_cast<HDC>(w));
        // Returning 1 tells the system the background is erased.
        return 1;
    case WM_TIMER:
        OnTimer(w, l);
        return 0;
    case WM_CLOSE:
        // OnClose decides. Its default returns TRUE, so the window is destroyed.
        if (OnClose()) ::DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        if (OnDestroy()) {
            // The system destroys the child windows right after this message: the members
            // only let go of theirs.
            childWindowsGoWithForm_ = true;
            DestroyControls();
            childWindowsGoWithForm_ = false;
            // Drops a mouse capture the form itself still holds, since the window is about to go.
            if (GetCapture() == window) ReleaseCapture();
            RemovePropA(window, kQuilPropertyHolder);
            m_hWnd = nullptr;
            icon_.Reset();  // the window no longer shows it
            // Deleted once the window is gone (WM_NCDESTROY): the binding still holds it.
            deleteWhenGone_ = autoDelete_;
        }
        return 0;
    case WM_NCDESTROY:
        // A window destroyed without its object agreeing still must not leave the object
        // pointing at a dead handle.
        RemovePropA(window, kQuilPropertyHolder);
        m_hWnd = nullptr;
        icon_.Reset();
        return DefWindowProcA(window, message, w, l);
    case WM_INITDIALOG:
        return OnInitDialog(w, l);
    case WM_SETCURSOR:
        // When OnSetCursor returns FALSE, the break leads to default processing, which sets the
        // class cursor.
        if (OnSetCursor(reinterpret_cast<HWND>(w), LOWORD(l), HIWORD(l))) return 1;
        break;
    case WM_ACTIVATE:
        OnActivate(LOWORD(w), HIWORD(w), reinterpret_cast<HWND>(l));
        break;
    case WM_INITMENUPOPUP:
        OnInitMenuPopup(reinterpret_cast<HMENU>(w), LOWORD(l), HIWORD(l));
        break;
    case WM_LBUTTONDOWN: OnLButtonDown(static_cast<UINT>(w), GET_X_LPARAM(l), GET_Y_LPARAM(l)); break;
    case WM_LBUTTONUP: OnLButtonUp(static_cast<UINT>(w), GET_X_LPARAM(l), GET_Y_LPARAM(l)); break;
    case WM_LBUTTONDBLCLK: OnLButtonDblClk(static_cast<UINT>(w), GET_X_LPARAM(l), GET_Y_LPARAM(l)); break;
    case WM_MOUSEMOVE: OnMouseMove(static_cast<UINT>(w), GET_X_LPARAM(l), GET_Y_LPARAM(l)); break;
    case WM_RBUTTONDOWN: OnRButtonDown(static_cast<UINT>(w), GET_X_LPARAM(l), GET_Y_LPARAM(l)); break;
    case WM_RBUTTONUP: OnRButtonUp(static_cast<UINT>(w), GET_X_LPARAM(l), GET_Y_LPARAM(l)); break;
    case WM_RBUTTONDBLCLK: OnRButtonDblClk(static_cast<UINT>(w), GET_X_LPARAM(l), GET_Y_LPARAM(l)); break;
    case WM_KEYUP: OnKeyUp(static_cast<UINT>(w), static_cast<UINT>(l)); break;
    case WM_KEYDOWN: OnKeyDown(static_cast<UINT>(w), static_cast<UINT>(l)); break;
    case WM_CHAR: OnChar(static_cast<UINT>(w), static_cast<UINT>(l)); break;
    case WM_MOVE: OnMove(GET_X_LPARAM(l), GET_Y_LPARAM(l)); break;
    case WM_SIZE: OnSize(static_cast<UINT>(w), LOWORD(l), HIWORD(l)); break;
    case WM_KILLFOCUS: OnKillFocus(reinterpret_cast<HWND>(w)); break;
    case WM_SETFOCUS:
        OnSetFocus(reinterpret_cast<HWND>(w));
        // Returns without default processing, so the focus chosen by OnSetFocus stands.
        return 0;
    case WM_COMMAND:
    case WM_HSCROLL:
    case WM_VSCROLL: {
        const HWND control = reinterpret_cast<HWND>(l);
        // A handle equal to the form comes from the form's own scroll bars and is never reflected.
        // A control that handles the message ends processing here.
        if (control && control != window && ReflectToControl(control, message, w, l, &result)) return result;
        if (!*alive) return 0;
        // HIWORD is the notification code and LOWORD the command ID. For scroll messages, HIWORD
        // is cast to short so a position word of 0xFFFF arrives as -1.
        if (message == WM_COMMAND) OnCommand(HIWORD(w), LOWORD(w), control);
        else if (message == WM_HSCROLL) OnHScroll(LOWORD(w), static_cast<short>(HIWORD(w)), control);
        else OnVScroll(LOWORD(w), static_cast<short>(HIWORD(w)), control);
        // WM_COMMAND stops here, while scroll messages still reach default processing.
        if (message == WM_COMMAND) return 0;
        break;
    }
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(l);
        if (!item) break;
        // Only control items are offered to their control. Owner-drawn menu items go to default
        // processing.
        if (item->CtlType != ODT_MENU && ReflectToControl(item->hwndItem, message, w, l, &result)) return result;
        break;
    }
    case WM_MEASUREITEM: {
        const auto* item = reinterpret_cast<const MEASUREITEMSTRUCT*>(l);
        if (!item) break;
        if (QuilControl* control = FindControlById(static_cast<int>(item->CtlID))) {
            // A status of zero or more means the control handled the message, and its result is
            // returned.
            if (control->OnMessage(message, w, l, &result) >= 0) return result;
        }
        break;
    }
    // Only these four colour messages are offered to the child. The other colour messages get
    // default processing.
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC:
        if (ReflectToControl(reinterpret_cast<HWND>(l), message, w, l, &result)) return result;
        break;
    default:
        break;
    }
    // The form's own handlers may have deleted it too.
    if (!*alive) return 0;
    return DefQuilWindowProc(window, message, w, l);
}

// Mouse messages go to the capturing windowless control, or else to the first visible windowless
// member whose rectangle holds the point. Key, focus, WM_CANCELMODE and WM_HELP messages go to the
// focused windowless control. Only WM_SETCURSOR and focus messages can be consumed (status zero or
// more).
bool QuilWindow::RouteToWindowless(UINT message, WPARAM w, LPARAM l, LRESULT* result) {
    if (IsMouseMessage(message) || message == WM_SETCURSOR) {
        QuilControl* target = capturedControl_;
        POINT point{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
        if (message == WM_SETCURSOR) {
            // WM_SETCURSOR's lParam holds a hit-test code rather than a point, so the cursor
            // position is read and converted to client coordinates.
            GetCursorPos(&point);
            ScreenToClient(m_hWnd, &point);
        }
        // The seen counter ends the scan once every windowless member has been checked. For
        // example, with windowless members at indexes 1 and 3 and windowlessCount_ of 2, the loop
        // stops before index 4.
        for (int i = 0, seen = 0; !target && i < memberCount_ && seen < windowlessCount_; ++i) {
            QuilControl* control = members_[static_cast<size_t>(i)].control;
            if (!control || !control->IsWindowless()) continue;
            ++seen;
            if (control->IsWindowlessVisible() && PtInRect(&control->GetRect(), point)) target = control;
        }
        if (!target) return false;
        LRESULT handled = 0;
        const int status = target->OnMessage(message, w, l, &handled);
        if (message == WM_SETCURSOR && status >= 0) {
            *result = handled;
            return true;
        }
        return false;  // mouse messages go on to the form as well
    }
    const bool focusMessage = message == WM_SETFOCUS || message == WM_KILLFOCUS;
    if (IsKeyboardMessage(message) || focusMessage || message == WM_CANCELMODE || message == WM_HELP) {
        QuilControl* target = focusedWindowless_;
        // A hidden focused control gets nothing, and the message goes on to the form.
        if (!target || !target->IsWindowlessVisible()) return false;
        LRESULT handled = 0;
        const int status = target->OnMessage(message, w, l, &handled);
        if (focusMessage && status >= 0) {
            *result = handled;
            return true;
        }
    }
    return false;
}

void QuilWindow::PaintWindowless(HDC dc, const RECT& paintRect) {
    if (windowlessCount_ == 0) return;
    RECT clip = paintRect;
    // Uses the DC's clip box, which can be smaller than the paint rectangle. If that call fails,
    // it falls back to the paint rectangle.
    if (GetClipBox(dc, &clip) == ERROR) clip = paintRect;
    for (int i = 0, seen = 0; i < memberCount_ && seen < windowlessCount_; ++i) {
        QuilControl* control = members_[static_cast<size_t>(i)].control;
        if (!control || !control->IsWindowless()) continue;
        ++seen;
        RECT area;
        if (!control->IsWindowlessVisible() || !IntersectRect(&area, &clip, &control->GetRect())) continue;
        // SaveDC and RestoreDC confine each control to its own visible area and keep one control's
        // DC changes from reaching the next.
        const int saved = SaveDC(dc);
        IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
        control->Draw(dc);
        RestoreDC(dc, saved);
    }
}

// Besides the listed notification messages, only message numbers 0x132 through 0x138 pass. The
// child receives the message number plus 0x2000; for example, WM_COMMAND (0x0111) arrives as
// 0x2111. Its result is ignored.
void QuilWindow::ReflectNotification(HWND window, UINT message, WPARAM w, LPARAM l) {
    switch (message) {
    case WM_DRAWITEM: case WM_MEASUREITEM: case WM_DELETEITEM: case WM_VKEYTOITEM: case WM_CHARTOITEM:
    case WM_COMMAND: case WM_HSCROLL: case WM_VSCROLL: case WM_COMPAREITEM: case WM_NOTIFY:
        break;
    default:
        if (message < 0x132 || message > 0x138) return;
    }
    HWND child = NotifyingChild(window, message, w, l);
    if (child && child != window && IsWindow(child)) SendMessageA(child, message + 0x2000, w, l);
}

BOOL QuilWindow::ReflectToControl(HWND control, UINT message, WPARAM w, LPARAM l, LRESULT* result) {
    // Walks up from the handle until it reaches the form. The first ancestor with a QuilControl
    // object decides, and when it declines, no further ancestor is asked.
    for (HWND current = control; current && current != m_hWnd; current = GetParent(current)) {
        if (QuilControl* target = QuilControl::FromHandle(current)) {
            LRESULT handled = 0;
            if (target->OnMessage(message, w, l, &handled) >= 0) {
                *result = handled;
                return TRUE;
            }
            return FALSE;
        }
    }
    return FALSE;
}

// --- defaults of the virtual operations ---

void QuilWindow::Close() {
    // Posting rather than sending means the close runs later through OnClose and WM_CLOSE
    // handling, after the caller has returned. Without a window it does nothing.
    if (m_hWnd) PostMessageA(m_hWnd, WM_CLOSE, 0, 0);
}

void QuilWindow::PrepareDC(HDC dc, UINT flags) {
    if (picture_) DrawPicture(dc, flags);
    SetBkColor(dc, backColor_);
    SetTextColor(dc, foreColor_);
}

// Stretches the whole picture over the client area whatever its aspect. If get_Width or get_Height
// fails, the sizes stay 0.
void QuilWindow::DrawPicture(HDC dc, UINT) {
    if (!picture_ || !m_hWnd) return;
    RECT client;
    GetClientRect(m_hWnd, &client);
    OLE_XSIZE_HIMETRIC width = 0;
    OLE_YSIZE_HIMETRIC height = 0;
    picture_->get_Width(&width);
    picture_->get_Height(&height);
    // Pictures are stored bottom-up in HIMETRIC: start at the bottom for an upright image.
    picture_->Render(dc, 0, 0, client.right, client.bottom, 0, height, width, -height, nullptr);
}

// Stores only the pointer, so the table must outlive its use. OnPaint passes it to QuilPaintShapes
// on each paint.
void QuilWindow::SetShapeTable(const QuilShape* shapes) { shapeTable_ = shapes; }

void QuilWindow::NotifyOthers() {
    // Each mouse-elsewhere event makes its control the sender while it is delivered: the
    // control the mouse is over is kept aside, skipped, and is the sender again afterwards.
    QuilControl* const sender = m_pSender;
    for (int i = 0; i < memberCount_; ++i) {
        QuilControl* control = members_[static_cast<size_t>(i)].control;
        if (control && control != sender) control->OnMouseElsewhere();
    }
    m_pSender = sender;
}

void QuilWindow::OnInitMenuPopup(HMENU, UINT, BOOL) {}
void QuilWindow::Reserved9(WPARAM, LPARAM, LPARAM) {}

// VariantInit runs first, so an unknown ID leaves an empty VARIANT. The font's IDispatch comes
// from QueryInterface and the scale-units string from SysAllocString, and both belong to the
// caller, who releases them with VariantClear. The colours are returned as raw COLORREF values in
// VT_I4.
HRESULT QuilWindow::GetAmbientProperty(DISPID id, VARIANT* value) {
    if (!value) return E_POINTER;
    VariantInit(value);
    switch (id) {
    case DISPID_AMBIENT_BACKCOLOR:
        V_VT(value) = VT_I4;
        V_I4(value) = static_cast<LONG>(backColor_);
        return S_OK;
    case DISPID_AMBIENT_FORECOLOR:
        V_VT(value) = VT_I4;
        V_I4(value) = static_cast<LONG>(foreColor_);
        return S_OK;
    case DISPID_AMBIENT_FONT: {
        if (!font_) return DISP_E_MEMBERNOTFOUND;
        IDispatch* dispatch = nullptr;
        if (FAILED(font_->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)))) return DISP_E_MEMBERNOTFOUND;
        V_VT(value) = VT_DISPATCH;
        V_DISPATCH(value) = dispatch;
        return S_OK;
    }
    case DISPID_AMBIENT_LOCALEID:
        V_VT(value) = VT_I4;
        V_I4(value) = static_cast<LONG>(GetThreadLocale());
        return S_OK;
    case DISPID_AMBIENT_MESSAGEREFLECT:
    case DISPID_AMBIENT_USERMODE:
    case DISPID_AMBIENT_SUPPORTSMNEMONICS:
    case DISPID_AMBIENT_AUTOCLIP:
        V_VT(value) = VT_BOOL;
        V_BOOL(value) = VARIANT_TRUE;
        return S_OK;
    case DISPID_AMBIENT_SCALEUNITS:
        V_VT(value) = VT_BSTR;
        V_BSTR(value) = SysAllocString(L"Pixel");
        return S_OK;
    case DISPID_AMBIENT_UIDEAD:
    case DISPID_AMBIENT_SHOWGRABHANDLES:
    case DISPID_AMBIENT_SHOWHATCHING:
    case DISPID_AMBIENT_DISPLAYASDEFAULT:
        V_VT(value) = VT_BOOL;
        V_BOOL(value) = VARIANT_FALSE;
        return S_OK;
    case DISPID_AMBIENT_APPEARANCE:
        V_VT(value) = VT_I2;
        V_I2(value) = 1;
        return S_OK;
    default:
        return DISP_E_MEMBERNOTFOUND;
    }
}

LRESULT QuilWindow::DefQuilWindowProc(HWND window, UINT message, WPARAM w, LPARAM l) {
    // With defaultProcessing_ off, every message that would reach the system returns 0, including
    // WM_CREATE, where 0 lets creation go on.
    if (!defaultProcessing_) return 0;
    // Windows with the MDI-child extended style need DefMDIChildProcA for their default handling.
    if (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_MDICHILD) return DefMDIChildProcA(window, message, w, l);
    return DefWindowProcA(window, message, w, l);
}

BOOL QuilWindow::PreCreateWindow(CREATESTRUCTA& params) {
    // Supplies the form class only when the caller named none.
    if (!params.lpszClass) params.lpszClass = kQuilWindowClass;
    return TRUE;
}

void QuilWindow::OnEraseBackground(HDC dc) {
    RECT clip;
    GetClipBox(dc, &clip);
    // A brush of backColor_ is created and deleted on each erase, and it fills only the DC's clip
    // box.
    HBRUSH brush = CreateSolidBrush(backColor_);
    FillRect(dc, &clip, brush);
    DeleteObject(brush);
}

void QuilWindow::OnTimer(UINT_PTR, LPARAM) {}
BOOL QuilWindow::OnClose() { return TRUE; }
void QuilWindow::OnActivate(UINT, BOOL, HWND) {}
void QuilWindow::LoadWindow() {}
LRESULT QuilWindow::OnInitDialog(WPARAM, LPARAM) { return 0; }

// The default paint draws the shape table and ignores the paint rectangle and the erase flag.
void QuilWindow::OnPaint(HDC dc, int, int, int, int, BOOL) { QuilPaintShapes(dc, shapeTable_); }

BOOL QuilWindow::OnDestroy() { return TRUE; }
void QuilWindow::OnLButtonDown(UINT, int, int) {}
void QuilWindow::OnLButtonUp(UINT, int, int) {}
void QuilWindow::OnLButtonDblClk(UINT, int, int) {}
void QuilWindow::OnMouseMove(UINT, int, int) {
    // Tells every other member that the mouse is elsewhere, but only while no control is the
    // sender.
    if (!m_pSender) NotifyOthers();
}
void QuilWindow::OnRButtonDown(UINT, int, int) {}
void QuilWindow::OnRButtonUp(UINT, int, int) {}
void QuilWindow::OnRButtonDblClk(UINT, int, int) {}
void QuilWindow::OnKeyUp(UINT, UINT) {}
void QuilWindow::OnKeyDown(UINT, UINT) {}
void QuilWindow::OnChar(UINT, UINT) {}
BOOL QuilWindow::OnSetCursor(HWND, UINT, UINT) { return FALSE; }
void QuilWindow::OnVScroll(UINT, int, HWND) {}
void QuilWindow::OnHScroll(UINT, int, HWND) {}
void QuilWindow::OnMove(int, int) {}
void QuilWindow::OnSize(UINT, int, int) {}
void QuilWindow::OnCommand(UINT, UINT, HWND) {}
void QuilWindow::OnKillFocus(HWND) {}
// Returning 0 lets creation continue. Any other value makes HandleMessage fail WM_CREATE.
int QuilWindow::OnCreate(CREATESTRUCTA*) { return 0; }
BOOL QuilWindow::OnLoadControls(QuilFormReader*) { return TRUE; }
