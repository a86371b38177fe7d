// QuilControl: the base of all controls: loading, window creation, subclassing, and the
// messages every kind handles alike.
#include "quil/QuilControl.h"

#include <windowsx.h>

#include <atomic>
#include <cstring>
#include <utility>

#include "quil/QuilBoundWindow.h"
#include "quil/QuilWindow.h"
#include "QuilControlBinding.h"

using quil::controls::AddBinding;
using quil::controls::ControlBinding;
using quil::controls::FindBinding;
using quil::controls::RemoveBinding;

namespace {

// Failures of handlers that deleted their control before failing: nothing is left to
// record them on.
std::atomic<int> g_failuresOfDeletedControls{0};

// Whether window is ancestor or lies inside it.
bool IsWithin(HWND window, HWND ancestor) {
    for (HWND current = window; current; current = GetAncestor(current, GA_PARENT))
        if (current == ancestor) return true;
    return false;
}

}  // namespace

QuilControl::QuilControl() = default;

QuilControl::~QuilControl() {
    life_.End();
    if (parent_) parent_->ForgetControl(this);
    DestroyControl();
    if (brush_) DeleteObject(brush_);
}

void QuilControl::Refresh() {
    if (m_hWnd) {
        InvalidateRect(m_hWnd, nullptr, TRUE);
        UpdateWindow(m_hWnd);
    } else {
        RedrawOnParent();
    }
}

void QuilControl::RedrawOnParent() {
    if (parent_ && parent_->m_hWnd) InvalidateRect(parent_->m_hWnd, &rect_, TRUE);
}

void QuilControl::Move(int x, int y) {
    const int width = rect_.right - rect_.left, height = rect_.bottom - rect_.top;
    RedrawOnParent();
    rect_ = RECT{x, y, x + width, y + height};
    if (m_hWnd) SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    else RedrawOnParent();
}

void QuilControl::Resize(int width, int height) {
    RedrawOnParent();
    rect_.right = rect_.left + width;
    rect_.bottom = rect_.top + height;
    if (m_hWnd) SetWindowPos(m_hWnd, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    else RedrawOnParent();
}

void QuilControl::SetParentWindow(QuilWindow* parent) { parent_ = parent; }

BOOL QuilControl::IsVisible() { return m_hWnd && IsWindowVisible(m_hWnd); }

void QuilControl::Show(BOOL show) {
    if (m_hWnd) {
        ShowWindow(m_hWnd, show ? SW_SHOW : SW_HIDE);
    } else if (windowless_) {
        visible_ = show != FALSE;
        RedrawOnParent();
    }
}

void QuilControl::Draw(HDC) {}

void QuilControl::SetFocus() {
    if (m_hWnd) {
        ::SetFocus(m_hWnd);
        return;
    }
    if (!parent_ || !parent_->m_hWnd) return;
    // A windowless control takes the focus the way a click on it would.
    if (GetCapture()) ReleaseCapture();
    parent_->SetFocusedWindowless(nullptr);
    const LPARAM point = MAKELPARAM(rect_.left + 1, rect_.top + 1);
    SendMessageA(parent_->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, point);
    SendMessageA(parent_->m_hWnd, WM_LBUTTONUP, 0, point);
}

DWORD QuilControl::GetTabWord(DWORD mask) { return tabWord_ & mask; }

DWORD QuilControl::GetMiscStatus() { return miscStatus_; }

BOOL QuilControl::CreateControl(DWORD style, DWORD exStyle, const char* className, const char* text,
                                QuilFormReader* reader) {
    DestroyControl();
    if (!parent_ || !parent_->m_hWnd) return FALSE;
    const bool show = (style & WS_VISIBLE) != 0;
    // On a form that is not on the screen yet (every control its description makes) a
    // visible window is created as such: nothing can be seen before its font is set, and a
    // separate show costs as much as the creation's other calls together. On a shown form
    // the window appears only once it has its font.
    const bool showLater = show && IsWindowVisible(parent_->m_hWnd);
    if (showLater) style &= ~WS_VISIBLE;
    RECT window = rect_;
    AdjustWindowRectEx(&window, style, FALSE, exStyle);
    // Child windows are placed by their client rectangle's corner less the frame.
    m_hWnd = CreateWindowExA(exStyle, className, text ? text : "", style, window.left, window.top,
                             window.right - window.left, window.bottom - window.top, parent_->m_hWnd,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId_)), QuilGetResourceInstance(),
                             nullptr);
    if (!m_hWnd) return FALSE;
    created_ = true;
    style_ = style | (show ? WS_VISIBLE : 0);
    exStyle_ = exStyle;
    // The identifier went in with the creation.
    if (HFONT font = FontHandle()) SendMessageA(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (showLater) Show(TRUE);
    if (reader) {
        const char* enabled = reader->GetTextPtr("Enabled");
        if (enabled && enabled[0] == '0') EnableWindow(m_hWnd, FALSE);
    }
    return TRUE;
}

void QuilControl::ReadTabWord(QuilFormReader* reader) {
    tabWord_ = kQuilNoTabIndex;
    const DWORD misc = GetMiscStatus();
    int value = 0;
    if (misc & kQuilCanFocus) {
        if (SUCCEEDED(reader->GetInt("TabIndex", &value))) {
            tabWord_ = static_cast<DWORD>(value) & kQuilTabIndexMask;
            int stop = 0;
            if (SUCCEEDED(reader->GetInt("TabStop", &stop)) && stop) tabWord_ |= kQuilTabStop;
        }
    }
    if (misc & kQuilActsLikeButton) {
        if (SUCCEEDED(reader->GetInt("Default", &value)) && value) tabWord_ |= kQuilTabDefault;
        if (SUCCEEDED(reader->GetInt("Cancel", &value)) && value) tabWord_ |= kQuilTabCancel;
    }
}

BOOL QuilControl::LoadCommon(const char*, int index, const RECT& rect, QuilFormReader* reader, DWORD& style,
                             DWORD& exStyle) {
    if (!parent_ || !reader) return FALSE;
    rect_ = rect;
    int value = 0;
    style = WS_CHILD | (SUCCEEDED(reader->GetInt("MiscBits1", &value)) ? static_cast<DWORD>(value) : 0);
    exStyle = SUCCEEDED(reader->GetInt("MiscBits2", &value)) ? static_cast<DWORD>(value) : 0;
    const char* visible = reader->GetTextPtr("Visible");
    if (visible && visible[0] != '0') style |= WS_VISIBLE;
    reader->GetText("Tag", m_tag, sizeof m_tag);
    ReadTabWord(reader);
    controlId_ = index;
    return TRUE;
}

BOOL QuilControl::Load(const char* kind, int index, const RECT& rect, QuilFormReader* reader) {
    DWORD style = 0, exStyle = 0;
    if (!LoadCommon(kind, index, rect, reader, style, exStyle)) return FALSE;
    if (!CreateControl(style, exStyle, GetClassName(), nullptr, reader)) return FALSE;
    if (WantsSubclass()) Subclass();
    return TRUE;
}

void QuilControl::Subclass() {
    if (!m_hWnd || windowless_ || previousProcedure_) return;
    ControlBinding& binding = AddBinding(m_hWnd, this);
    previousProcedure_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&QuilControl::ControlProcedure)));
    if (previousProcedure_) binding.previous = previousProcedure_;
    else RemoveBinding(m_hWnd);  // not subclassed
}

QuilControl* QuilControl::FromHandle(HWND window) {
    const ControlBinding* binding = window ? FindBinding(window) : nullptr;
    return binding ? binding->control : nullptr;
}

int QuilControl::FailuresOfDeletedControls() { return g_failuresOfDeletedControls.load(); }

void QuilControl::LoadColorsAndFont(QuilFormReader* reader) {
    if (parent_) {
        backColor_ = parent_->GetBackColor();
        foreColor_ = parent_->GetForeColor();
    }
    VARIANT value;
    VariantInit(&value);
    V_VT(&value) = VT_DISPATCH;  // the type asked for; a failed read leaves the variant as it is,
    V_DISPATCH(&value) = nullptr;  // so clearing it afterwards must find no pointer
    if (reader && SUCCEEDED(reader->Read(L"Font", &value, nullptr)) && V_VT(&value) == VT_DISPATCH && V_DISPATCH(&value))
        V_DISPATCH(&value)->QueryInterface(IID_IFont, font_.PutVoid());
    VariantClear(&value);
    int color = 0;
    if (reader && SUCCEEDED(reader->GetInt("BackColor", &color))) backColor_ = static_cast<COLORREF>(color);
    if (reader && SUCCEEDED(reader->GetInt("ForeColor", &color))) foreColor_ = static_cast<COLORREF>(color);
    if (brush_) DeleteObject(brush_);
    brush_ = CreateSolidBrush(backColor_);
}

HFONT QuilControl::FontHandle() const {
    HFONT handle = nullptr;
    if (font_) font_->get_hFont(&handle);
    return handle;
}

void QuilControl::OnMouseElsewhere() { FireEvent(kQuilEventMouseElsewhere); }

bool QuilControl::FireEvent(DISPID id, VARIANTARG* args, int count) {
    return events_.Fire(this, parent_, id, args, count);
}

bool QuilControl::FireKeyEvent(DISPID id, WPARAM& key, LPARAM& data, bool withData) {
    if (!events_.Find(id)) return false;
    LONG keyValue = static_cast<LONG>(key);
    LONG dataValue = static_cast<LONG>(data);
    VARIANTARG args[2];
    // The last argument comes first, as in a dispatch call.
    V_VT(&args[0]) = VT_BYREF | VT_I4;
    V_I4REF(&args[0]) = &dataValue;
    V_VT(&args[withData ? 1 : 0]) = VT_BYREF | VT_I4;
    V_I4REF(&args[withData ? 1 : 0]) = &keyValue;
    FireEvent(id, args, withData ? 2 : 1);
    key = static_cast<WPARAM>(static_cast<ULONG>(keyValue));
    data = static_cast<LPARAM>(dataValue);
    return keyValue == 0;
}

void QuilControl::FireMouseEvent(DISPID id, WPARAM keys, LPARAM position) {
    if (!events_.Find(id)) {
        if (id == kQuilEventMouseMove && parent_) {
            parent_->m_pSender = this;
            parent_->NotifyOthers();
        }
        return;
    }
    VARIANTARG args[4];
    const LONG values[4] = {GET_Y_LPARAM(position), GET_X_LPARAM(position), static_cast<LONG>(keys),
                            static_cast<LONG>(keys)};
    for (int i = 0; i < 4; ++i) {
        V_VT(&args[i]) = VT_I4;
        V_I4(&args[i]) = values[i];
    }
    FireEvent(id, args, 4);
}

int QuilControl::OnColorMessage(UINT message, WPARAM w, LRESULT* result) {
    if (!brush_) return -1;
    HDC dc = reinterpret_cast<HDC>(w);
    SetBkColor(dc, backColor_);
    COLORREF text = foreColor_;
    if (message == WM_CTLCOLORSTATIC && m_hWnd && !IsWindowEnabled(m_hWnd)) {
        text = GetSysColor(COLOR_GRAYTEXT);
        if (text == backColor_) text = GetSysColor(COLOR_BTNFACE);
    }
    SetTextColor(dc, text);
    *result = reinterpret_cast<LRESULT>(brush_);
    return 0;
}

int QuilControl::OnMessage(UINT message, WPARAM w, LPARAM l, LRESULT* result) {
    switch (message) {
    case WM_SETFOCUS:
        // Remembered also for windowed controls: activating the form again returns here.
        if (parent_) parent_->SetFocusedWindowless(this);
        FireEvent(kQuilEventGotFocus);
        return -1;
    case WM_KILLFOCUS:
        FireEvent(kQuilEventLostFocus);
        return -1;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR: {
        WPARAM key = w;
        LPARAM data = l;
        const DISPID id = message == WM_KEYDOWN ? kQuilEventKeyDown : message == WM_KEYUP ? kQuilEventKeyUp : kQuilEventKeyPress;
        const QuilLifeMark::Watch alive = life_.Keep();
        const bool swallowed = FireKeyEvent(id, key, data, message != WM_CHAR);
        if (!*alive) {
            // The handler deleted this control (and its window): nothing is left to see the key.
            *result = 0;
            return 0;
        }
        if (swallowed) {
            *result = 0;
            return 0;
        }
        if (key != w || data != l) {
            // The handler changed the key: the window's own procedure sees the new one.
            *result = previousProcedure_ && m_hWnd ? CallWindowProcA(previousProcedure_, m_hWnd, message, key, data) : 0;
            return 0;
        }
        return -1;
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC:
        return OnColorMessage(message, w, result);
    case WM_MOUSEMOVE:
        FireMouseEvent(kQuilEventMouseMove, w, l);
        return -1;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        FireMouseEvent(kQuilEventMouseDown, w, l);
        return -1;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
        FireMouseEvent(kQuilEventMouseUp, w, l);
        return -1;
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
        FireEvent(kQuilEventDblClick);
        return -1;
    default:
        return -1;
    }
}

BOOL QuilControl::CanFocus() { return m_hWnd && IsWindowVisible(m_hWnd) && IsWindowEnabled(m_hWnd); }

BOOL QuilControl::MatchesMnemonic(const MSG&) { return FALSE; }

void QuilControl::SetText(const char* text) {
    if (!m_hWnd) return;
    QuilString current;
    GetText(current);
    if (current != (text ? text : "")) SetWindowTextA(m_hWnd, text ? text : "");
}

void QuilControl::GetText(QuilString& text) {
    text.Empty();
    if (!m_hWnd) return;
    const int length = GetWindowTextLengthA(m_hWnd);
    char* buffer = text.GetBuffer(length + 1);
    const int copied = GetWindowTextA(m_hWnd, buffer, length + 1);
    text.ReleaseBuffer(copied >= 0 ? copied : 0);
}

void QuilControl::DestroyControl() {
    if (!m_hWnd) return;
    const HWND window = std::exchange(m_hWnd, nullptr);
    const WNDPROC previous = std::exchange(previousProcedure_, nullptr);
    created_ = false;
    ControlBinding* binding = previous ? FindBinding(window) : nullptr;
    if (binding) binding->control = nullptr;
    // A form's window going takes its children with it: the control only lets go, and the
    // window's own procedure sees it to its end (the binding goes at WM_NCDESTROY).
    if (parent_ && parent_->ChildWindowsGoWithForm() && parent_->m_hWnd && IsWithin(window, parent_->m_hWnd)) return;
    if (!IsWindow(window)) {
        if (binding) RemoveBinding(window);
        return;
    }
    if (binding) {
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        RemoveBinding(window);
    }
    DestroyWindow(window);
}

BOOL QuilControl::IsWindowlessVisible() { return windowless_ && visible_; }

const char* QuilControl::GetClassName() { return "UNKNOWN"; }

BOOL QuilControl::WantsSubclass() { return TRUE; }

LRESULT CALLBACK QuilControl::ControlProcedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    const ControlBinding* binding = FindBinding(window);
    if (!binding || !binding->previous) return DefWindowProcA(window, message, w, l);  // only bound windows come here
    const WNDPROC previous = binding->previous;
    QuilControl* self = binding->control;
    if (!self) {
        // The control let go: the window goes on with its own procedure to its end.
        if (message == WM_NCDESTROY) RemoveBinding(window);
        return CallWindowProcA(previous, window, message, w, l);
    }
    const QuilLifeMark::Watch alive = self->life_.Keep();
    // Whether the window's own procedure takes the message: when no handler answered it,
    // or one failed (a close request is refused instead).
    bool passOn = false;
    int unrecorded = 0;
    const LRESULT result = QuilWindowBoundary(
        message, unrecorded,
        [&] {
            LRESULT answer = 0;
            passOn = self->OnMessage(message, w, l, &answer) < 0;
            return answer;
        },
        [&](std::exception_ptr) {
            if (*alive) ++self->windowFailures_;
            else ++g_failuresOfDeletedControls;
            return false;
        },
        [&] {
            passOn = true;
            return LRESULT{0};
        });
    // A handler deleted the control: its window went with it.
    if (!*alive) {
        g_failuresOfDeletedControls += unrecorded;
        return 0;
    }
    self->windowFailures_ += unrecorded;
    if (message == WM_NCDESTROY) {
        // The window goes without DestroyControl: leave the object without a dead handle.
        RemoveBinding(window);
        self->previousProcedure_ = nullptr;
        self->m_hWnd = nullptr;
    }
    if (!passOn) return result;
    return CallWindowProcA(previous, window, message, w, l);
}
