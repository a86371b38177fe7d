// Radio buttons, check boxes and frames: Windows buttons of other styles.
#include "quil/QuilControls.h"

namespace {

// Requires the class name to be BUTTON, compared without regard to case, and the style's type to
// be one of the two radio types. Longer class names are cut to the 16-character buffer and do not
// match.
bool IsRadioButton(HWND window) {
    char className[16];
    if (!GetClassNameA(window, className, sizeof className) || lstrcmpiA(className, "BUTTON") != 0) return false;
    const LONG type = GetWindowLongA(window, GWL_STYLE) & 0xF;
    return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

bool StartsGroup(HWND window) { return (GetWindowLongA(window, GWL_STYLE) & WS_GROUP) != 0; }

// Reads the control's window text, so a control with no window never matches.
BOOL ButtonMnemonic(QuilControl& control, const MSG& keyMessage) {
    if (!control.m_hWnd || !quil::controls::IsAltCharacter(keyMessage)) return FALSE;
    QuilString text;
    control.GetText(text);
    return text.GetLength() > 1 && quil::controls::TextHasMnemonic(text, static_cast<char>(keyMessage.wParam));
}

// Returns -1 when the message is not a command from this control's own window, so the caller
// passes it on. Otherwise BN_CLICKED fires Click and any notification is consumed with 0.
int ClickOnCommand(QuilControl& control, UINT message, WPARAM w, LPARAM l, LRESULT* result) {
    if (message != WM_COMMAND || !control.m_hWnd || reinterpret_cast<HWND>(l) != control.m_hWnd) return -1;
    if (HIWORD(w) == BN_CLICKED) control.FireEvent(kQuilEventClick);
    *result = 0;
    return 0;
}

}  // namespace

QuilRadioButton::QuilRadioButton() { miscStatus_ = kQuilCanFocus | kQuilActsLikeButton; }

BOOL QuilRadioButton::Load(const char* kind, int index, const RECT& rect, QuilFormReader* reader) {
    DWORD style = 0, exStyle = 0;
    if (!LoadCommon(kind, index, rect, reader, style, exStyle)) return FALSE;
    LoadColorsAndFont(reader);
    style = (style & ~0xDu) | BS_AUTORADIOBUTTON;
    int value = 0;
    // A nonzero Group property starts a new group with WS_GROUP. Both SetCheck's walk and Windows'
    // automatic radio handling stop at these starts.
    if (SUCCEEDED(reader->GetInt("Group", &value)) && value) style |= WS_GROUP;
    if (!CreateControl(style, exStyle, GetClassName(), reader->GetTextPtr("Caption"), reader)) return FALSE;
    // The Value property is applied after creation, since BM_SETCHECK needs the window.
    if (SUCCEEDED(reader->GetInt("Value", &value)) && value) SendMessageA(m_hWnd, BM_SETCHECK, BST_CHECKED, 0);
    if (WantsSubclass()) Subclass();
    return TRUE;
}

int QuilRadioButton::OnMessage(UINT message, WPARAM w, LPARAM l, LRESULT* result) {
    if (ClickOnCommand(*this, message, w, l, result) >= 0) return 0;
    return QuilControl::OnMessage(message, w, l, result);
}

BOOL QuilRadioButton::MatchesMnemonic(const MSG& keyMessage) { return ButtonMnemonic(*this, keyMessage); }

BOOL QuilRadioButton::GetCheck() const {
    // Only BST_CHECKED counts as checked.
    return m_hWnd && SendMessageA(m_hWnd, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void QuilRadioButton::SetCheck(BOOL checked) {
    if (!m_hWnd) return;
    SendMessageA(m_hWnd, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    // Unchecking leaves the other buttons of the group as they are.
    if (!checked) return;
    // The group starts at the nearest radio button before us (or us) with the group style.
    HWND first = m_hWnd;
    // Walks back through the previous siblings, moving first to each radio button it passes, until
    // first has WS_GROUP or the siblings run out. For siblings A (group), B, C with C checked:
    // first goes C, B, then A, and stops there.
    for (HWND sibling = m_hWnd; sibling && !StartsGroup(first);) {
        sibling = GetWindow(sibling, GW_HWNDPREV);
        if (sibling && IsRadioButton(sibling)) first = sibling;
    }
    // Goes forward from the group's first button and unchecks every radio button except this one,
    // skipping other controls, until the next button that starts a group.
    for (HWND sibling = first; sibling; sibling = GetWindow(sibling, GW_HWNDNEXT)) {
        if (!IsRadioButton(sibling)) continue;
        if (sibling != first && StartsGroup(sibling)) break;
        if (sibling != m_hWnd) SendMessageA(sibling, BM_SETCHECK, BST_UNCHECKED, 0);
    }
}

QuilCheckBox::QuilCheckBox() { miscStatus_ = kQuilCanFocus | kQuilActsLikeButton; }

BOOL QuilCheckBox::Load(const char* kind, int index, const RECT& rect, QuilFormReader* reader) {
    DWORD style = 0, exStyle = 0;
    if (!LoadCommon(kind, index, rect, reader, style, exStyle)) return FALSE;
    LoadColorsAndFont(reader);
    // The style's type bits are replaced with an automatic check box.
    style = (style & ~0xFu) | BS_AUTOCHECKBOX;
    if (!CreateControl(style, exStyle, GetClassName(), reader->GetTextPtr("Caption"), reader)) return FALSE;
    int value = 0;
    // A Value of 2 sets state 2 and any other nonzero value sets 1, so 5 becomes 1.
    if (SUCCEEDED(reader->GetInt("Value", &value))) SetCheck(value == 2 ? 2 : (value ? 1 : 0));
    if (WantsSubclass()) Subclass();
    return TRUE;
}

int QuilCheckBox::OnMessage(UINT message, WPARAM w, LPARAM l, LRESULT* result) {
    if (ClickOnCommand(*this, message, w, l, result) >= 0) return 0;
    return QuilControl::OnMessage(message, w, l, result);
}

BOOL QuilCheckBox::MatchesMnemonic(const MSG& keyMessage) { return ButtonMnemonic(*this, keyMessage); }

void QuilCheckBox::SetCheck(int state) {
    // The state goes to BM_SETCHECK unchanged.
    if (m_hWnd) SendMessageA(m_hWnd, BM_SETCHECK, static_cast<WPARAM>(state), 0);
}

int QuilCheckBox::GetCheck() const {
    // Reads 0 when there is no window.
    return m_hWnd ? static_cast<int>(SendMessageA(m_hWnd, BM_GETCHECK, 0, 0)) : 0;
}

// Frames have no status bits, unlike the radio buttons and check boxes above.
QuilFrame::QuilFrame() { miscStatus_ = 0; }

BOOL QuilFrame::Load(const char* kind, int index, const RECT& rect, QuilFormReader* reader) {
    DWORD style = 0, exStyle = 0;
    if (!LoadCommon(kind, index, rect, reader, style, exStyle)) return FALSE;
    LoadColorsAndFont(reader);
    // The style's type bits are replaced with a group box.
    style = (style & ~0xFu) | BS_GROUPBOX;
    if (!CreateControl(style, exStyle, GetClassName(), reader->GetTextPtr("Caption"), reader)) return FALSE;
    if (WantsSubclass()) Subclass();
    return TRUE;
}
