// Combo boxes, list boxes and scroll bars.
#include <algorithm>

#include "quil/QuilControls.h"

// Shared loading for combo and list boxes: common properties first, then colours and font, the
// kind's own style bits, window creation and an optional subclass. It fails if the common load or
// the window creation fails.
BOOL QuilListControl::LoadList(const char* kind, int index, const RECT& rect, QuilFormReader* reader, DWORD kindStyle) {
    DWORD style = 0, exStyle = 0;
    if (!LoadCommon(kind, index, rect, reader, style, exStyle)) return FALSE;
    LoadColorsAndFont(reader);
    style |= kindStyle;
    // A combo box whose style names no type is a drop-down list.
    if (combo_ && (style & 0x3) == 0) style |= CBS_DROPDOWNLIST;
    if (!CreateControl(style, exStyle, GetClassName(), nullptr, reader)) return FALSE;
    if (WantsSubclass()) Subclass();
    return TRUE;
}

int QuilListControl::AddItem(const char* text, LPARAM data) {
    if (!m_hWnd) return -1;
    // Message() picks the combo-box or list-box form of each message. A null text adds an empty
    // item, and the result is the new index or a negative error code.
    const LRESULT at = SendMessageA(m_hWnd, Message(CB_ADDSTRING, LB_ADDSTRING), 0, reinterpret_cast<LPARAM>(text ? text : ""));
    // Item data is attached only when the add succeeded. Without a window the method returns -1.
    if (at >= 0) SendMessageA(m_hWnd, Message(CB_SETITEMDATA, LB_SETITEMDATA), static_cast<WPARAM>(at), data);
    return static_cast<int>(at);
}

void QuilListControl::Clear() {
    if (m_hWnd) SendMessageA(m_hWnd, Message(CB_RESETCONTENT, LB_RESETCONTENT), 0, 0);
}

int QuilListControl::GetCount() const {
    // Reports 0 items when there is no window.
    return m_hWnd ? static_cast<int>(SendMessageA(m_hWnd, Message(CB_GETCOUNT, LB_GETCOUNT), 0, 0)) : 0;
}

void QuilListControl::SetListIndex(int index) {
    if (m_hWnd) SendMessageA(m_hWnd, Message(CB_SETCURSEL, LB_SETCURSEL), static_cast<WPARAM>(index), 0);
}

int QuilListControl::GetListIndex() const {
    // Reports no selection (-1) when there is no window.
    return m_hWnd ? static_cast<int>(SendMessageA(m_hWnd, Message(CB_GETCURSEL, LB_GETCURSEL), 0, 0)) : -1;
}

LPARAM QuilListControl::GetItemData(int index) const {
    // Indexes outside 0..count-1 return 0, which looks the same as item data that is 0.
    if (!m_hWnd || index < 0 || index >= GetCount()) return 0;
    return SendMessageA(m_hWnd, Message(CB_GETITEMDATA, LB_GETITEMDATA), static_cast<WPARAM>(index), 0);
}

void QuilListControl::SetItemData(int index, LPARAM data) {
    if (m_hWnd && index >= 0 && index < GetCount())
        SendMessageA(m_hWnd, Message(CB_SETITEMDATA, LB_SETITEMDATA), static_cast<WPARAM>(index), data);
}

void QuilListControl::GetItemText(int index, QuilString& text) const {
    text.Empty();
    if (!m_hWnd || index < 0 || index >= GetCount()) return;
    // The reported length leaves out the terminating null, so the buffer is one character larger.
    const LRESULT length = SendMessageA(m_hWnd, Message(CB_GETLBTEXTLEN, LB_GETTEXTLEN), static_cast<WPARAM>(index), 0);
    if (length < 0) return;
    char* buffer = text.GetBuffer(static_cast<int>(length) + 1);
    const LRESULT copied = SendMessageA(m_hWnd, Message(CB_GETLBTEXT, LB_GETTEXT), static_cast<WPARAM>(index),
                                        reinterpret_cast<LPARAM>(buffer));
    // The string is cut to what was actually copied; an error leaves it empty.
    text.ReleaseBuffer(copied >= 0 ? static_cast<int>(copied) : 0);
}

BOOL QuilComboBox::Load(const char* kind, int index, const RECT& rect, QuilFormReader* reader) {
    // The form gives the closed height; the drop-down list needs room below it.
    RECT withList = rect;
    // Keeps the form's height if it is taller, otherwise 120 pixels: a 21-pixel form height
    // becomes 120, so the list has room to drop.
    withList.bottom = rect.top + std::max<LONG>(rect.bottom - rect.top, 120);
    if (!LoadList(kind, index, withList, reader, WS_VSCROLL)) return FALSE;
    // The combo's text is set only after the window exists, and only when the form gives a Text
    // property.
    if (const char* text = reader->GetTextPtr("Text")) SetWindowTextA(m_hWnd, text);
    return TRUE;
}

int QuilComboBox::OnMessage(UINT message, WPARAM w, LPARAM l, LRESULT* result) {
    // Only commands sent by this control's own window, matched through lParam, are handled.
    // Selection change, edit change and double click become events, and every other notification
    // from it is consumed with result 0.
    if (message == WM_COMMAND && m_hWnd && reinterpret_cast<HWND>(l) == m_hWnd) {
        if (HIWORD(w) == CBN_SELCHANGE) FireEvent(kQuilEventClick);
        else if (HIWORD(w) == CBN_EDITCHANGE) FireEvent(kQuilEventChange);
        else if (HIWORD(w) == CBN_DBLCLK) FireEvent(kQuilEventDblClick);
        *result = 0;
        return 0;
    }
    return QuilControl::OnMessage(message, w, l, result);
}

BOOL QuilListBox::Load(const char* kind, int index, const RECT& rect, QuilFormReader* reader) {
    // LBS_NOTIFY makes the list box send the LBN_SELCHANGE and LBN_DBLCLK notifications that
    // OnMessage turns into events.
    return LoadList(kind, index, rect, reader, LBS_NOTIFY | WS_VSCROLL);
}

int QuilListBox::OnMessage(UINT message, WPARAM w, LPARAM l, LRESULT* result) {
    if (message == WM_COMMAND && m_hWnd && reinterpret_cast<HWND>(l) == m_hWnd) {
        if (HIWORD(w) == LBN_SELCHANGE) FireEvent(kQuilEventClick);
        else if (HIWORD(w) == LBN_DBLCLK) FireEvent(kQuilEventDblClick);
        *result = 0;
        return 0;
    }
    return QuilControl::OnMessage(message, w, l, result);
}

BOOL QuilScrollBar::Load(const char* kind, int index, const RECT& rect, QuilFormReader* reader) {
    DWORD style = 0, exStyle = 0;
    if (!LoadCommon(kind, index, rect, reader, style, exStyle)) return FALSE;
    // Replaces the low five style bits with the direction taken from vertical_.
    style = (style & ~0x1Fu) | (vertical_ ? SBS_VERT : SBS_HORZ);
    if (!CreateControl(style, exStyle, GetClassName(), nullptr, reader)) return FALSE;
    // Missing Min and Max leave the range at 0..32767. Missing SmallChange and LargeChange leave
    // the members as they were.
    int minimum = 0, maximum = 32767, value = 0;
    reader->GetInt("Min", &minimum);
    reader->GetInt("Max", &maximum);
    reader->GetInt("SmallChange", &smallChange_);
    reader->GetInt("LargeChange", &largeChange_);
    SetRange(minimum, maximum);
    // The value is set after the range, and only when the form gives one.
    if (SUCCEEDED(reader->GetInt("Value", &value))) SetValue(value);
    if (WantsSubclass()) Subclass();
    return TRUE;
}

void QuilScrollBar::SetRange(int minimum, int maximum) {
    if (m_hWnd) SetScrollRange(m_hWnd, SB_CTL, minimum, maximum, TRUE);
}

void QuilScrollBar::SetValue(int value) {
    if (m_hWnd) SetScrollPos(m_hWnd, SB_CTL, value, TRUE);
}

int QuilScrollBar::GetValue() const { return m_hWnd ? GetScrollPos(m_hWnd, SB_CTL) : 0; }

int QuilScrollBar::OnMessage(UINT message, WPARAM w, LPARAM l, LRESULT* result) {
    if ((message == WM_HSCROLL || message == WM_VSCROLL) && m_hWnd && reinterpret_cast<HWND>(l) == m_hWnd) {
        int minimum = 0, maximum = 0;
        GetScrollRange(m_hWnd, SB_CTL, &minimum, &maximum);
        int position = GetValue();
        switch (LOWORD(w)) {
        case SB_LINEUP: position -= smallChange_; break;
        case SB_LINEDOWN: position += smallChange_; break;
        case SB_PAGEUP: position -= largeChange_; break;
        case SB_PAGEDOWN: position += largeChange_; break;
        case SB_THUMBTRACK:
        // The thumb position is read from HIWORD as a signed 16-bit value.
        case SB_THUMBPOSITION: position = static_cast<short>(HIWORD(w)); break;
        case SB_TOP: position = minimum; break;
        case SB_BOTTOM: position = maximum; break;
        // Other codes, such as the end of a scroll, are consumed without moving anything.
        default: *result = 0; return 0;
        }
        // Keeps the new position within the range. With range 0..100, value 95 and LargeChange 10,
        // a page down gives 105, which becomes 100.
        position = std::max(minimum, std::min(maximum, position));
        // Change fires only if the position really moved. A line down at the maximum clamps back
        // to the same value and fires nothing.
        if (position != GetValue()) {
            SetValue(position);
            FireEvent(kQuilEventChange);
        }
        *result = 0;
        return 0;
    }
    return QuilControl::OnMessage(message, w, l, result);
}
