// QuilWindow: keyboard navigation (Tab order, default and cancel buttons, mnemonics) and
// the focus on activation.
#include <array>

#include "quil/QuilControl.h"
#include "quil/QuilTabOrder.h"
#include "quil/QuilWindow.h"

namespace {

bool KeyHeld(int key) { return GetKeyState(key) < 0; }

void ClickWithSpace(HWND window) {
    PostMessageA(window, WM_KEYDOWN, VK_SPACE, 0x00390001);
    PostMessageA(window, WM_KEYUP, VK_SPACE, static_cast<LPARAM>(0xC0390001u));
    PostMessageA(window, WM_CHAR, ' ', 0x00390001);
}

}  // namespace

bool QuilPreTranslateKeyboard(MSG* message) {
    if (!message || message->message < WM_KEYFIRST || message->message > WM_SYSDEADCHAR) return false;
    char className[32];
    for (HWND window = message->hwnd; window; window = GetParent(window)) {
        if (!GetClassNameA(window, className, sizeof className) || lstrcmpA(className, kQuilWindowClass) != 0)
            continue;
        if (QuilWindow* form = QuilWindow::FromHandle(window))
            if (form->PreTranslateMessage(message)) return true;
    }
    return false;
}

BOOL QuilWindow::PreTranslateMessage(MSG* message) {
    if (!m_hWnd || !message) return FALSE;
    // The menu's shortcuts first, as the menu's own clicks: a key of a menu item is that item.
    if (accelerators_ && (message->message == WM_KEYDOWN || message->message == WM_SYSKEYDOWN) &&
        TranslateAcceleratorA(m_hWnd, accelerators_, message))
        return TRUE;
    if (memberCount_ == 0) return FALSE;

    // Every key message of the thread comes through here; most are none of the form's business.
    const UINT kind = message->message;
    const WPARAM key = message->wParam;
    const bool tabKey = kind == WM_KEYDOWN && key == VK_TAB && !KeyHeld(VK_CONTROL);
    const bool buttonKey = kind == WM_KEYDOWN &&
                           (key == VK_RETURN || key == VK_EXECUTE || key == VK_ESCAPE || key == VK_CANCEL) &&
                           !KeyHeld(VK_CONTROL) && !KeyHeld(VK_SHIFT);
    const bool mnemonicKey = (kind == WM_CHAR || (kind == WM_SYSCHAR && (message->lParam & (1 << 29)) && key != ' ')) &&
                             message->hwnd != m_hWnd;
    if (!tabKey && !buttonKey && !mnemonicKey) return FALSE;

    std::array<quil::tab::Candidate, kMaxMembers> candidates;
    int current = -1;
    const HWND focus = GetFocus();
    for (int i = 0; i < memberCount_; ++i) {
        QuilControl* control = members_[static_cast<size_t>(i)].control;
        candidates[static_cast<size_t>(i)] = {control ? control->GetTabWord(0xFFFFFFFFu) : kQuilNoTabIndex,
                                              control && control->CanFocus()};
        // A windowless control holds the focus only while its form's window has it.
        if (control && focusedWindowless_ == control && control->IsWindowless() && focus == m_hWnd) current = i;
    }
    if (current < 0) {
        for (int i = 0; i < memberCount_; ++i) {
            QuilControl* control = members_[static_cast<size_t>(i)].control;
            if (control && control->m_hWnd && focus && (control->m_hWnd == focus || IsChild(control->m_hWnd, focus))) {
                current = i;
                break;
            }
        }
    }
    if (current < 0) current = memberCount_ - 1;

    int target = -1;
    if (tabKey) {
        target = quil::tab::Next(candidates.data(), memberCount_, current,
                                 KeyHeld(VK_SHIFT) ? quil::tab::Direction::Backward : quil::tab::Direction::Forward);
    } else if (buttonKey) {
        const bool enter = key == VK_RETURN || key == VK_EXECUTE;
        for (int i = 0; i < memberCount_ && target < 0; ++i) {
            QuilControl* control = members_[static_cast<size_t>(i)].control;
            if (!control) continue;
            const DWORD word = control->GetTabWord(enter ? kQuilTabDefault : kQuilTabCancel);
            if (word && (!enter || candidates[static_cast<size_t>(i)].canFocus)) target = i;
        }
    } else {
        for (int i = 0; i < memberCount_; ++i) {
            QuilControl* control = members_[static_cast<size_t>(i)].control;
            if (!control || !control->MatchesMnemonic(*message)) continue;
            // A member without a tab stop (a label) passes the focus on to the next one.
            target = (control->GetTabWord(kQuilTabStop) && candidates[static_cast<size_t>(i)].canFocus)
                         ? i
                         : quil::tab::Next(candidates.data(), memberCount_, i, quil::tab::Direction::Forward);
            break;
        }
    }
    if (target < 0) return FALSE;

    QuilControl* control = members_[static_cast<size_t>(target)].control;
    control->SetFocus();
    if (!tabKey && (control->GetMiscStatus() & kQuilActsLikeButton) && control->m_hWnd) ClickWithSpace(control->m_hWnd);
    return TRUE;
}

void QuilWindow::OnSetFocus(HWND) {
    // A windowless control holds the focus while its form's window does: it has just been
    // told (or chose not to listen). Taking it again would click it, and the click asks the
    // site for the focus, which sends this message again.
    if (focusedWindowless_ && focusedWindowless_->IsWindowless()) {
        if (focusedWindowless_->IsWindowlessVisible()) return;
    } else if (focusedWindowless_ && focusedWindowless_->CanFocus()) {
        // Back to the control the user left, unless it can no longer take the focus.
        focusedWindowless_->SetFocus();
        return;
    }
    focusedWindowless_ = nullptr;
    std::array<quil::tab::Candidate, kMaxMembers> candidates;
    for (int i = 0; i < memberCount_; ++i) {
        QuilControl* control = members_[static_cast<size_t>(i)].control;
        const bool windowed = control && control->m_hWnd && !control->IsWindowless();
        candidates[static_cast<size_t>(i)] = {control ? control->GetTabWord(0xFFFFFFFFu) : kQuilNoTabIndex,
                                              windowed && IsWindowEnabled(control->m_hWnd)};
    }
    const int first = quil::tab::First(candidates.data(), memberCount_);
    if (first >= 0) ::SetFocus(members_[static_cast<size_t>(first)].control->m_hWnd);
}
