// The label: text drawn by the form, with no window of its own.
#include <algorithm>

#include "quil/QuilControls.h"
#include "quil/QuilWindow.h"

namespace {

// Alignment from the low four bits of the style.
UINT TextFormat(DWORD style) {
    // Picks the DrawText flags from the low four style bits: 1 centres, 2 right-aligns, 12 draws
    // one left-aligned line with tabs expanded, and every other value word-wraps from the left.
    // For example, style 0x21 gives 1, so the text is centred and wrapped.
    switch (style & 0xF) {
    case 1: return DT_CENTER | DT_WORDBREAK;
    case 2: return DT_RIGHT | DT_WORDBREAK;
    case 12: return DT_LEFT | DT_SINGLELINE | DT_EXPANDTABS;
    default: return DT_LEFT | DT_WORDBREAK;
    }
}

// Gives the border's width over both sides. Draw insets the text by half of it, so a single border
// insets by 1 and the sunken, raised and etched borders inset by 2.
int BorderWidth(int borderStyle) {
    switch (borderStyle) {
    case QuilLabel::kNoBorder: return 0;
    case QuilLabel::kSingleBorder: return 2;
    default: return 4;
    }
}

}  // namespace

QuilLabel::QuilLabel() {
    windowless_ = true;
    miscStatus_ = 0;
}

// No window is created: the label only records its rectangle and properties and registers itself
// as windowless with the parent. Without a parent or a reader it fails before changing anything.
BOOL QuilLabel::Load(const char*, int index, const RECT& rect, QuilFormReader* reader) {
    if (!parent_ || !reader) return FALSE;
    rect_ = rect;
    controlId_ = index;
    // A label takes no focus, but its place in tab order says where its mnemonic leads.
    tabWord_ = kQuilNoTabIndex;
    int value = 0;
    // With no TabIndex the label keeps kQuilNoTabIndex; a given index is masked to the bits that
    // kQuilTabIndexMask allows.
    if (SUCCEEDED(reader->GetInt("TabIndex", &value))) tabWord_ = static_cast<DWORD>(value) & kQuilTabIndexMask;
    style_ = SUCCEEDED(reader->GetInt("MiscBits1", &value)) ? static_cast<DWORD>(value) : 0;
    const char* visible = reader->GetTextPtr("Visible");
    // A missing Visible property leaves the label shown; only a value starting with '0' hides it.
    visible_ = !visible || visible[0] != '0';
    reader->GetText("Tag", m_tag, sizeof m_tag);
    LoadColorsAndFont(reader);
    const char* caption = reader->GetTextPtr("Caption");
    caption_ = caption ? caption : "";
    const DWORD alignment = style_ & 0xF;
    // Maps the style's alignment bits to alignment_: 0 gives 3, 1 gives 2, 2 gives 1, and any
    // other value gives 0.
    alignment_ = alignment == 0 ? 3 : alignment == 1 ? 2 : alignment == 2 ? 1 : 0;
    // The border is always none after loading, whatever the form holds.
    borderStyle_ = kNoBorder;
    created_ = true;
    parent_->AddWindowless();
    return TRUE;
}

void QuilLabel::SetCaption(const char* caption) {
    // A null caption counts as empty, and an unchanged caption returns early so that the parent is
    // not asked to redraw.
    if (caption_ == (caption ? caption : "")) return;
    caption_ = caption ? caption : "";
    RedrawOnParent();
}

BOOL QuilLabel::MatchesMnemonic(const MSG& keyMessage) {
    if (!visible_ || !quil::controls::IsAltCharacter(keyMessage)) return FALSE;
    // The mnemonic needs a visible label, an Alt character and a caption longer than one
    // character.
    return caption_.GetLength() > 1 && quil::controls::TextHasMnemonic(caption_, static_cast<char>(keyMessage.wParam));
}

void QuilLabel::Draw(HDC dc) {
    if (!visible_) return;
    // The label's own brush wins; without one, the button-face system brush fills the rectangle.
    FillRect(dc, &rect_, brush_ ? brush_ : GetSysColorBrush(COLOR_BTNFACE));
    SetBkColor(dc, backColor_);
    SetTextColor(dc, foreColor_);
    if (!caption_.IsEmpty()) {
        HGDIOBJ previous = nullptr;
        // The label's font is used if it has one, otherwise the parent's. The old font is kept so
        // that it can be selected back once the text is drawn.
        if (HFONT font = FontHandle()) previous = SelectObject(dc, font);
        else if (parent_ && parent_->GetFontHandle()) previous = SelectObject(dc, parent_->GetFontHandle());
        const int inset = BorderWidth(borderStyle_) / 2;
        RECT inner = rect_;
        InflateRect(&inner, -inset, -inset);
        const UINT format = TextFormat(style_);
        RECT measured = inner;
        // Measures on a copy with DT_CALCRECT so that inner stays the area to draw in. The
        // measured size is then clipped to inner: a 140x16 result in a 100x20 inner area gives a
        // 100x16 target at inner's top-left.
        DrawTextA(dc, caption_, caption_.GetLength(), &measured, format | DT_CALCRECT);
        const int width = std::min(measured.right - measured.left, inner.right - inner.left);
        const int height = std::min(measured.bottom - measured.top, inner.bottom - inner.top);
        RECT target{inner.left, inner.top, inner.left + width, inner.top + height};
        switch (style_ & 0xF) {
        // Centred and right-aligned text needs the full inner width, so that DrawText can place
        // the text inside it; left-aligned text keeps the measured width.
        case 1: target = RECT{inner.left, inner.top, inner.right, inner.top + height}; break;
        case 2: target = RECT{inner.left, inner.top, inner.right, inner.top + height}; break;
        default: break;
        }
        // With a transparent mode the text leaves the FillRect background showing around its
        // glyphs.
        SetBkMode(dc, TRANSPARENT);
        DrawTextA(dc, caption_, caption_.GetLength(), &target, format);
        if (previous) SelectObject(dc, previous);
    }
    // The border is drawn after the text, on the outer rectangle, so the text never paints over
    // it.
    switch (borderStyle_) {
    case kSingleBorder: FrameRect(dc, &rect_, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))); break;
    case kSunkenBorder: { RECT r = rect_; DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT); break; }
    case kRaisedBorder: { RECT r = rect_; DrawEdge(dc, &r, EDGE_RAISED, BF_RECT); break; }
    case kEtchedBorder: { RECT r = rect_; DrawEdge(dc, &r, EDGE_ETCHED, BF_RECT); break; }
    default: break;
    }
}
