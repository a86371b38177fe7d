/*
 * Creates an edit control with the form's Text as its first content. Each EN_CHANGE from its own
 * window becomes a Change event, and its other command notifications are consumed.
 */
#include "quil/QuilControls.h"

BOOL QuilTextBox::Load(const char* kind, int index, const RECT& rect, QuilFormReader* reader) {
    DWORD style = 0, exStyle = 0;
    if (!LoadCommon(kind, index, rect, reader, style, exStyle)) return FALSE;
    LoadColorsAndFont(reader);
    if (!CreateControl(style, exStyle, GetClassName(), reader->GetTextPtr("Text"), reader)) return FALSE;
    if (WantsSubclass()) Subclass();
    return TRUE;
}

int QuilTextBox::OnMessage(UINT message, WPARAM w, LPARAM l, LRESULT* result) {
    if (message == WM_COMMAND && m_hWnd && reinterpret_cast<HWND>(l) == m_hWnd) {
        if (HIWORD(w) == EN_CHANGE) FireEvent(kQuilEventChange);
        *result = 0;
        return 0;
    }
    return QuilControl::OnMessage(message, w, l, result);
}
