// The push button: a Windows button, owner-drawn when the form gives it a picture.
#include <algorithm>

#include "quil/QuilControls.h"
#include "quil/QuilWindow.h"

using quil::controls::PictureSizeInPixels;

// The button can take the focus and acts like a button, so ReadTabWord (run from LoadCommon) reads
// its TabIndex and TabStop and also its Default and Cancel flags.
QuilButton::QuilButton() { miscStatus_ = kQuilCanFocus | kQuilActsLikeButton; }

BOOL QuilButton::Load(const char* kind, int index, const RECT& rect, QuilFormReader* reader) {
    DWORD style = 0, exStyle = 0;
    if (!LoadCommon(kind, index, rect, reader, style, exStyle)) return FALSE;
    LoadColorsAndFont(reader);
    picture_ = quil::controls::ReadPicture(reader, L"Picture");
    int position = 0;
    picturePosition_ = SUCCEEDED(reader->GetInt("PicturePosition", &position)) ? position : 0;
    // The low four style bits hold the button type, so whatever type the form's style bits carried
    // is dropped: without a picture the button is a plain push button (type zero), and with one
    // BS_OWNERDRAW is the only type.
    style &= ~0xFu;
    // Owner-draw sends WM_DRAWITEM for this window, which OnMessage hands to DrawItem.
    if (picture_) style |= BS_OWNERDRAW;
    if (!CreateControl(style, exStyle, GetClassName(), reader->GetTextPtr("Caption"), reader)) return FALSE;
    if (WantsSubclass()) Subclass();
    return TRUE;
}

int QuilButton::OnMessage(UINT message, WPARAM w, LPARAM l, LRESULT* result) {
    // The lParam handle must be this button's own non-null window, so another child's notification
    // never fires this button's Click.
    if (message == WM_COMMAND && reinterpret_cast<HWND>(l) == m_hWnd && m_hWnd) {
        if (HIWORD(w) == BN_CLICKED) FireEvent(kQuilEventClick);
        *result = 0;
        return 0;
    }
    if (message == WM_DRAWITEM) {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(l);
        // A draw request for another window, or one with no item, returns -1 and goes on to the
        // base handling.
        if (!item || item->hwndItem != m_hWnd) return -1;
        DrawItem(*item);
        *result = TRUE;
        return 0;
    }
    return QuilControl::OnMessage(message, w, l, result);
}

BOOL QuilButton::MatchesMnemonic(const MSG& keyMessage) {
    if (!m_hWnd || !quil::controls::IsAltCharacter(keyMessage)) return FALSE;
    QuilString text;
    GetText(text);
    // Only Alt characters match, and the caption must be longer than one character; for example,
    // "&OK" matches Alt+O or Alt+o.
    return text.GetLength() > 1 && quil::controls::TextHasMnemonic(text, static_cast<char>(keyMessage.wParam));
}

void QuilButton::DrawItem(const DRAWITEMSTRUCT& item) {
    HDC dc = item.hDC;
    HFONT font = FontHandle();
    HGDIOBJ previousFont = font ? SelectObject(dc, font) : nullptr;
    RECT frame = item.rcItem;
    const bool isDefault = (tabWord_ & kQuilTabDefault) != 0;
    // The default button's frame shrinks by one pixel to leave room for the black border drawn
    // around rcItem.
    if (isDefault) InflateRect(&frame, -1, -1);
    const bool pressed = (item.itemState & ODS_SELECTED) != 0;
    const bool disabled = (item.itemState & ODS_DISABLED) != 0;
    RECT interior = frame;
    // The interior lies two pixels inside the frame. It is filled with the back colour, the
    // picture and text are centred in it, and it is the base of the focus rectangle.
    InflateRect(&interior, -2, -2);

    // On a pure focus change the face is not repainted; only the focus rectangle below is toggled.
    if (item.itemAction != ODA_FOCUS) {
        // The picture is measured against the parent's DC, or the screen's when the parent has no
        // window, so its pixel size follows that DC's logical DPI.
        HDC parentDc = GetDC(parent_ && parent_->m_hWnd ? parent_->m_hWnd : nullptr);
        const SIZE pictureSize = PictureSizeInPixels(picture_.Get(), parentDc);
        ReleaseDC(parent_ && parent_->m_hWnd ? parent_->m_hWnd : nullptr, parentDc);

        QuilString text;
        GetText(text);
        SIZE textSize{0, 0};
        if (!text.IsEmpty()) {
            RECT measure{0, 0, 0, 0};
            // DT_CALCRECT only measures: the rectangle grows from 0,0 to the single line's extent,
            // and nothing is drawn.
            DrawTextA(dc, text, text.GetLength(), &measure, DT_CALCRECT | DT_SINGLELINE | DT_CENTER);
            textSize = SIZE{measure.right - measure.left, measure.bottom - measure.top};
        }

        DrawFrameControl(dc, &frame, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0));
        FillRect(dc, &interior, brush_ ? brush_ : GetSysColorBrush(COLOR_BTNFACE));

        const int width = interior.right - interior.left, height = interior.bottom - interior.top;
        POINT picture{}, label{};
        // With positions 1 and 2, picture and text sit side by side (1 puts the picture on the
        // left, 2 on the right). Any other value stacks them, with 3 putting the text above the
        // picture.
        if (picturePosition_ == 1 || picturePosition_ == 2) {
            const int gap = (pictureSize.cx && textSize.cx) ? 4 : 0;
            // For example, an interior width of 100, a picture 32 wide and text 40 wide give a gap
            // of 4 and a left edge of 100-32-4-40=24, halved to 12. With position 1 the picture
            // starts at +12 and the label at +48.
            const int left = interior.left + (width - pictureSize.cx - gap - textSize.cx) / 2;
            const bool pictureFirst = picturePosition_ == 1;
            picture.x = pictureFirst ? left : left + textSize.cx + gap;
            label.x = pictureFirst ? left + pictureSize.cx + gap : left;
            picture.y = interior.top + (height - pictureSize.cy) / 2;
            label.y = interior.top + (height - textSize.cy) / 2;
        } else {
            // Stacked items have no gap: a height of 60 with a 32-pixel picture and 16-pixel text
            // gives top = +6, so the picture is at +6 and the label at +38.
            const int top = interior.top + (height - pictureSize.cy - textSize.cy) / 2;
            const bool pictureFirst = picturePosition_ != 3;
            picture.y = pictureFirst ? top : top + textSize.cy;
            label.y = pictureFirst ? top + pictureSize.cy : top;
            picture.x = interior.left + (width - pictureSize.cx) / 2;
            label.x = interior.left + (width - textSize.cx) / 2;
        }
        if (picture_) {
            const RECT target{picture.x, picture.y, picture.x + pictureSize.cx, picture.y + pictureSize.cy};
            quil::controls::RenderPicture(picture_.Get(), dc, target);
        }
        if (!text.IsEmpty()) {
            // Only the text shifts one pixel right and down while pressed; the picture stays put.
            if (pressed) {
                ++label.x;
                ++label.y;
            }
            RECT area{label.x, label.y, label.x + textSize.cx, label.y + textSize.cy};
            SetBkMode(dc, TRANSPARENT);
            if (disabled) {
                // Disabled text is drawn embossed by DrawStateA, which still treats '&' as a
                // prefix, as DrawTextA does.
                DrawStateA(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(text.c_str()), text.GetLength(), area.left,
                           area.top, textSize.cx, textSize.cy, DST_PREFIXTEXT | DSS_DISABLED);
            } else {
                SetTextColor(dc, foreColor_);
                DrawTextA(dc, text, text.GetLength(), &area, DT_SINGLELINE | DT_CENTER);
            }
        }
        // The border is drawn around the full rcItem, outside the frame that was shrunk for it.
        if (isDefault) FrameRect(dc, &item.rcItem, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }

    const bool focusChanged = item.itemAction == ODA_FOCUS;
    const bool hasFocus = (item.itemState & ODS_FOCUS) != 0;
    // DrawFocusRect inverts pixels, so on an ODA_FOCUS change drawing it again erases it. On a
    // full redraw it is drawn only while focused. A disabled button never shows it.
    if (!disabled && (focusChanged || (hasFocus && item.itemAction != ODA_FOCUS))) {
        RECT focus = interior;
        const int smaller = std::min(frame.right - frame.left, frame.bottom - frame.top);
        // The inset is 3 unless a side is under 16 pixels; then it is a quarter of the smaller
        // side, for example 2 for a 40x10 frame.
        const int inset = (frame.right - frame.left < 16 || frame.bottom - frame.top < 16) ? smaller / 4 : 3;
        InflateRect(&focus, -inset, -inset);
        DrawFocusRect(dc, &focus);
    }
    // The previous font is restored only when this method selected one.
    if (previousFont) SelectObject(dc, previousFont);
}
