// Pictures: the windowless image the form draws, and the picture box with its own window.
#include "quil/QuilControls.h"
#include "quil/QuilWindow.h"

using quil::controls::PictureSizeInPixels;
using quil::controls::RenderPicture;

// The image has no window: the form paints it through Draw. A zero misc status gives it no focus
// or button behaviour.
QuilImage::QuilImage() {
    windowless_ = true;
    miscStatus_ = 0;
}

// Load skips LoadCommon and CreateControl and reads only visibility, tag, back colour, picture and
// scale.
BOOL QuilImage::Load(const char*, int index, const RECT& rect, QuilFormReader* reader) {
    if (!parent_ || !reader) return FALSE;
    rect_ = rect;
    controlId_ = index;
    tabWord_ = kQuilNoTabIndex;
    const char* visible = reader->GetTextPtr("Visible");
    // A missing Visible value means visible; only a value starting with '0' hides the image.
    visible_ = !visible || visible[0] != '0';
    reader->GetText("Tag", m_tag, sizeof m_tag);
    backColor_ = parent_->GetBackColor();
    int value = 0;
    if (SUCCEEDED(reader->GetInt("BackColor", &value))) backColor_ = static_cast<COLORREF>(value);
    if (brush_) DeleteObject(brush_);
    brush_ = CreateSolidBrush(backColor_);
    picture_ = quil::controls::ReadPicture(reader, L"Picture");
    imageScale_ = SUCCEEDED(reader->GetInt("ImageScale", &value)) ? value : 0;
    // created_ is set with no window behind it, and the parent is told it holds another windowless
    // control.
    created_ = true;
    parent_->AddWindowless();
    return TRUE;
}

void QuilImage::Draw(HDC dc) {
    if (!visible_) return;
    FillRect(dc, &rect_, brush_ ? brush_ : GetSysColorBrush(COLOR_BTNFACE));
    if (!picture_) return;
    // ImageScale 0 draws the picture at its natural pixel size from the top-left corner. Any other
    // value stretches it over the whole rectangle. The background fill covers rect_ either way.
    if (imageScale_ == 0) {
        const SIZE size = PictureSizeInPixels(picture_.Get(), dc);
        RenderPicture(picture_.Get(), dc, RECT{rect_.left, rect_.top, rect_.left + size.cx, rect_.top + size.cy});
    } else {
        RenderPicture(picture_.Get(), dc, rect_);
    }
}

// Only mouse messages reach the base handling, so an image fires mouse events and double clicks
// but no focus, key or colour handling.
int QuilImage::OnMessage(UINT message, WPARAM w, LPARAM l, LRESULT* result) {
    switch (message) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_MBUTTONDOWN:
    case WM_LBUTTONUP: case WM_RBUTTONUP: case WM_MBUTTONUP:
    case WM_LBUTTONDBLCLK: case WM_RBUTTONDBLCLK: case WM_MBUTTONDBLCLK:
        return QuilControl::OnMessage(message, w, l, result);
    default:
        return -1;
    }
}

void QuilImage::SetImage(IPicture* picture) {
    picture_ = QuilComPtr<IPicture>::Share(picture);
    // Invalidating the image's rectangle on the form makes the form call Draw again with the new
    // picture.
    RedrawOnParent();
}

void QuilImage::SetBitmap(HBITMAP bitmap) {
    // The bitmap is handed over, since PictureFromBitmap either wraps and owns it or deletes it. A
    // null bitmap leaves no picture, so only the background is drawn.
    picture_ = quil::controls::PictureFromBitmap(bitmap);
    RedrawOnParent();
}

// With no kQuilCanFocus bit, ReadTabWord gives the picture box no tab index.
QuilPicture::QuilPicture() { miscStatus_ = 0; }

BOOL QuilPicture::Load(const char* kind, int index, const RECT& rect, QuilFormReader* reader) {
    DWORD style = 0, exStyle = 0;
    if (!LoadCommon(kind, index, rect, reader, style, exStyle)) return FALSE;
    LoadColorsAndFont(reader);
    picture_ = quil::controls::ReadPicture(reader, L"Picture");
    // The low five bits are the static control's type. They are replaced by SS_OWNERDRAW so that
    // painting comes as WM_DRAWITEM, and SS_NOTIFY is needed for the STN_CLICKED and STN_DBLCLK
    // notifications handled below.
    style = (style & ~0x1Fu) | SS_OWNERDRAW | SS_NOTIFY;
    if (!CreateControl(style, exStyle, GetClassName(), nullptr, reader)) return FALSE;
    if (WantsSubclass()) Subclass();
    return TRUE;
}

int QuilPicture::OnMessage(UINT message, WPARAM w, LPARAM l, LRESULT* result) {
    if (message == WM_DRAWITEM) {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(l);
        if (!item || item->hwndItem != m_hWnd) return -1;
        FillRect(item->hDC, &item->rcItem, brush_ ? brush_ : GetSysColorBrush(COLOR_BTNFACE));
        // The picture is stretched over the whole item. With no picture RenderPicture does nothing
        // and only the fill shows.
        RenderPicture(picture_.Get(), item->hDC, item->rcItem);
        *result = TRUE;
        return 0;
    }
    // Only notifications from this box's own window fire its Click or DblClick.
    if (message == WM_COMMAND && m_hWnd && reinterpret_cast<HWND>(l) == m_hWnd) {
        if (HIWORD(w) == STN_CLICKED) FireEvent(kQuilEventClick);
        else if (HIWORD(w) == STN_DBLCLK) FireEvent(kQuilEventDblClick);
        *result = 0;
        return 0;
    }
    return QuilControl::OnMessage(message, w, l, result);
}

void QuilPicture::SetImage(IPicture* picture) {
    picture_ = QuilComPtr<IPicture>::Share(picture);
    // Invalidating is enough: the repaint arrives as WM_DRAWITEM and draws the new picture.
    if (m_hWnd) InvalidateRect(m_hWnd, nullptr, TRUE);
}

void QuilPicture::SetBitmap(HBITMAP bitmap) {
    picture_ = quil::controls::PictureFromBitmap(bitmap);
    if (m_hWnd) InvalidateRect(m_hWnd, nullptr, TRUE);
}
