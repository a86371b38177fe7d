/*
 * This is the window side of the property grid. It registers its window class once, creates the
 * picture window and its vertical scroll bar, and keeps a GridModel that holds the rows, the
 * layout, the selection and the scroll state. Painting has two steps: When_Paint draws the visible
 * rows into the off-screen Image, then When_FastPaint copies that image to the screen. WM_PAINT
 * does only the copy. The input handlers change the model first, then SyncScrollBar copies the
 * model's scroll state to the bar, then the grid repaints, and only then do the owner's callbacks
 * run. Init must create image_ and model_ before any method that uses them.
 */
#include "properties/clsGrid.h"

#include <windowsx.h>

#include <algorithm>

#include "base/ErrorReporter.h"

namespace {

constexpr wchar_t kClassName[] = L"QuillonPropertyGrid";
constexpr COLORREF kLineColour = RGB(128, 128, 128);
constexpr COLORREF kSelectedBand = RGB(0, 0, 128);

}  // namespace

// The off-screen image every row is drawn on, with the grid's font selected.
struct clsGrid::Image {
    HDC dc = nullptr;
    QuilBitmap bitmap;
    QuilFont font;
    HGDIOBJ firstBitmap = nullptr;
    HGDIOBJ firstFont = nullptr;
    int width = 0, height = 0;

    Image() {
        QuilWindowDC screen(nullptr);
        dc = CreateCompatibleDC(screen.Get());
        // Arial 8.25 points.
        const int height = -MulDiv(825, GetDeviceCaps(screen.Get(), LOGPIXELSY), 7200);
        font.Reset(CreateFontW(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                               CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, L"Arial"));
        // The DC's original font is kept so the destructor can select it back before DeleteDC.
        // Members are destroyed after the destructor body runs, so the font is no longer selected
        // when its owner releases it.
        if (dc && font) firstFont = SelectObject(dc, font.Get());
    }
    ~Image() {
        if (!dc) return;
        if (firstBitmap) SelectObject(dc, firstBitmap);
        if (firstFont) SelectObject(dc, firstFont);
        DeleteDC(dc);
    }
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    bool Resize(int w, int h) {
        if (!dc) return false;
        w = std::max(1, w);
        h = std::max(1, h);
        // A bitmap of the same size is kept, so repaints at a fixed size never create a new
        // bitmap.
        if (bitmap && w == width && h == height) return true;
        QuilWindowDC screen(nullptr);
        QuilBitmap fresh(CreateCompatibleBitmap(screen.Get(), w, h));
        if (!fresh) return false;
        // The fresh bitmap is selected before the old one is replaced, so the bitmap that the move
        // releases is no longer in the DC.
        HGDIOBJ previous = SelectObject(dc, fresh.Get());
        // Only the first previous bitmap is the DC's own; later ones belong to `bitmap` and are
        // released by the move below.
        if (!firstBitmap) firstBitmap = previous;
        bitmap = std::move(fresh);
        width = w;
        height = h;
        return true;
    }
};

clsGrid::clsGrid() = default;

clsGrid::~clsGrid() {
    if (hwnd_ && IsWindow(hwnd_)) DestroyWindow(hwnd_);
}

int clsGrid::MeasureText(std::wstring_view text) const {
    SIZE size{};
    if (image_ && image_->dc) GetTextExtentPoint32W(image_->dc, text.data(), static_cast<int>(text.size()), &size);
    return size.cx;
}

bool clsGrid::Init(HWND parent, int start) {
    // A static local is initialised once, so the class is registered a single time. If
    // registration fails, every later Init returns false.
    static const bool registered = [] {
        WNDCLASSW windowClass{};
        windowClass.style = CS_DBLCLKS;
        windowClass.lpfnWndProc = &clsGrid::WindowProcedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.lpszClassName = kClassName;
        return RegisterClassW(&windowClass) != 0;
    }();
    if (!registered) return false;
    image_ = std::make_unique<Image>();
    if (!image_->dc) return false;
    SIZE sample{};
    // The sample has both tall letters and descenders, so cy covers a full line; the rows are that
    // height plus 2 pixels.
    GetTextExtentPoint32W(image_->dc, L"jJ8WgG", 6, &sample);
    // The model measures text through the image's DC, so the image must exist before the model.
    // The window is created afterwards because its handlers use model_.
    model_ = std::make_unique<GridModel>([this](std::wstring_view text) { return MeasureText(text); }, sample.cy + 2,
                                         start);
    if (!CreateWindowExW(0, kClassName, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 0, 0, parent, nullptr,
                         GetModuleHandleW(nullptr), this))
        return false;
    // The bar is a child of the picture and starts hidden, with no WS_VISIBLE; SyncScrollBar shows
    // it only when the model says it is shown.
    scroll_ = CreateWindowExW(0, L"SCROLLBAR", L"", WS_CHILD | SBS_VERT, 0, 0, 0, 0, hwnd_, nullptr, nullptr, nullptr);
    return scroll_ != nullptr;
}

void clsGrid::SetRow(int row, const std::wstring& name, const std::wstring& value) {
    // The model refuses bad row numbers, and that refusal becomes error 8001.
    if (!model_->SetRow(row, name, value))
        throw QuillonError(8001, L"Invalid row number (" + std::to_wstring(row) + L")", L"clsGrid");
}

void clsGrid::SelectRow(int row) {
    model_->SelectRow(row);
    When_Paint();
}

void clsGrid::Refresh() { When_Resize(); }

bool clsGrid::SelectedValueRect(RECT& cell) const {
    GridRect rect;
    if (!model_->SelectedValueRect(rect)) return false;
    cell = RECT{rect.left, rect.top, rect.right, rect.bottom};
    return true;
}

void clsGrid::Moved(const std::function<void()>& move) {
    // The model step runs first; then the bar and the picture catch up with it.
    move();
    SyncScrollBar();
    When_Paint();
}

bool clsGrid::EnsureImage(int width, int height) { return image_ && image_->Resize(width, height); }

void clsGrid::SyncScrollBar() {
    const GridScroll& scroll = model_->Scroll();
    if (scroll.shown) {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        // SIF_DISABLENOSCROLL greys the bar out instead of hiding it when the range fits in one
        // page.
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
        info.nMin = scroll.minimum;
        // The bar's value runs up to `maximum`: the thumb covers one page.
        info.nPage = static_cast<UINT>(scroll.largeChange);
        // With minimum 0, maximum 10 and largeChange 5, nMax is 14 and nPage is 5. The highest
        // position is then 14 - 5 + 1 = 10, which is the model's maximum.
        info.nMax = scroll.maximum + scroll.largeChange - 1;
        info.nPos = scroll.value;
        SetScrollInfo(scroll_, SB_CTL, &info, TRUE);
        const int width = model_->ScrollBarWidth();
        // The bar sits along the picture's right edge and runs from Start to the bottom; the
        // height never goes below 0.
        MoveWindow(scroll_, model_->PictureWidth() - width, model_->Start(), width,
                   std::max(0, model_->PictureHeight() - model_->Start()), TRUE);
    }
    // ShowWindow is called only when the bar's visibility differs from the model's.
    if (static_cast<bool>(IsWindowVisible(scroll_)) != scroll.shown) ShowWindow(scroll_, scroll.shown ? SW_SHOW : SW_HIDE);
}

void clsGrid::When_Resize() {
    RECT area{};
    GetClientRect(hwnd_, &area);
    // The model gets the system scroll bar width, so it can tell how much room is left for the
    // rows.
    model_->SetPicture(area.right, area.bottom, GetSystemMetrics(SM_CXVSCROLL));
    model_->UpdateScrollBar();
    SyncScrollBar();
    When_Paint();
}

void clsGrid::When_Paint() {
    RECT area{};
    GetClientRect(hwnd_, &area);
    // If no image of the client size can be made, nothing is drawn and the paint count does not
    // change.
    if (!EnsureImage(area.right, area.bottom)) return;
    ++paints_;
    HDC dc = image_->dc;
    RECT all{0, 0, image_->width, image_->height};
    FillRect(dc, &all, GetSysColorBrush(COLOR_WINDOW));
    const GridModel& model = *model_;
    // LayOut returns the y just below the last laid-out row. It bounds the separator line and is
    // used for the closing rule.
    const int finalY = model_->LayOut();
    if (model.TotalCount() > 0) {
        QuilPen line(CreatePen(PS_SOLID, 1, kLineColour));
        QuilBrush band(CreateSolidBrush(kSelectedBand));
        QuilSelection pen(dc, line.Get());
        SetBkMode(dc, TRANSPARENT);
        const int width = model.PictureWidth();
        const int valueRight = model.ShownWidth();
        // Rows count from 1. Drawing starts at the first shown row and stops at the first row off
        // screen or after TotalCount.
        for (int row = model.FirstShownRow(); row <= model.TotalCount() && model.OnScreen(row); ++row) {
            const GridModel::Row& entry = model.RowAt(row);
            const int y = entry.y;
            const bool selected = row == model.GetSelectedRow();
            if (selected) {
                // The selection band covers only the name column plus 4 pixels, and is 4 pixels
                // taller than the row.
                RECT fill{0, y, model.NameWidth() + 4, y + model.RowHeight() + 4};
                FillRect(dc, &fill, band.Get());
            }
            SetTextColor(dc, selected ? RGB(255, 255, 255) : RGB(0, 0, 0));
            TextOutW(dc, 0, y + 3, entry.name.c_str(), static_cast<int>(entry.name.size()));
            SetTextColor(dc, RGB(0, 0, 0));
            // The value is clipped to its cell. The max keeps the right edge from falling left of
            // ValueLeft when the shown width is narrower.
            RECT cell{model.ValueLeft(), y, std::max(model.ValueLeft(), valueRight), y + model.Pitch()};
            ExtTextOutW(dc, model.ValueLeft(), y + 3, ETO_CLIPPED, &cell, entry.value.c_str(),
                        static_cast<UINT>(entry.value.size()), nullptr);
            MoveToEx(dc, 0, y, nullptr);
            // Each row draws the rule at its top. The rule under the last row is drawn after the
            // loop, and only when it falls inside the picture.
            LineTo(dc, width, y);
        }
        if (finalY < model.PictureHeight()) {
            MoveToEx(dc, 0, finalY, nullptr);
            LineTo(dc, width, finalY);
        }
        MoveToEx(dc, model.SeparatorX(), model.Start(), nullptr);
        LineTo(dc, model.SeparatorX(), finalY);
    }
    When_FastPaint();
}

void clsGrid::When_FastPaint() {
    if (!image_ || !image_->bitmap) return;
    QuilWindowDC screen(hwnd_);
    const GridModel& model = *model_;
    // Only the part from Start down, ShownWidth wide, is copied; the strip above Start is left as
    // it is.
    BitBlt(screen.Get(), 0, model.Start(), model.ShownWidth(), model.PictureHeight() - model.Start(), image_->dc, 0,
           model.Start(), SRCCOPY);
}

COLORREF clsGrid::ImagePixel(int x, int y) const {
    return image_ && image_->bitmap ? GetPixel(image_->dc, x, y) : CLR_INVALID;
}

void clsGrid::When_ScrollChange(int value) {
    // The model takes the value before the bar is synced, so the bar shows the model's value.
    model_->SetScrollValue(value);
    SyncScrollBar();
    When_Paint();
    if (onScrolled) onScrolled();
}

void clsGrid::When_MouseDown(int x, int y) {
    // The scroll value is taken before the press, so the bar is synced only when the click made
    // the model scroll.
    const int before = model_->Scroll().value;
    const bool hit = model_->MouseDown(x, y);
    if (model_->Scroll().value != before) SyncScrollBar();
    When_Paint();
    // The callback runs only when the press hit a row, and after the repaint, so the owner sees
    // the new selection drawn.
    if (hit && onMouseDown) onMouseDown(model_->GetSelectedRow(), model_->GetSelectedCol());
}

void clsGrid::OnScroll(int code) {
    const GridScroll& scroll = model_->Scroll();
    int value = scroll.value;
    switch (code) {
    case SB_LINEUP: --value; break;
    case SB_LINEDOWN: ++value; break;
    // For example, a value of 7 with largeChange 5 becomes 2 on a page up.
    case SB_PAGEUP: value -= scroll.largeChange; break;
    case SB_PAGEDOWN: value += scroll.largeChange; break;
    case SB_TOP: value = scroll.minimum; break;
    case SB_BOTTOM: value = scroll.maximum; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_TRACKPOS;
        GetScrollInfo(scroll_, SB_CTL, &info);
        // Both thumb codes read the bar's tracking position rather than the word in the message.
        value = info.nTrackPos;
        break;
    }
    default:
        // Other codes, such as the end of a scroll, change nothing.
        return;
    }
    if (value != scroll.value) When_ScrollChange(value);
}

LRESULT clsGrid::OnMessage(UINT message, WPARAM w, LPARAM l) {
    switch (message) {
    case WM_ERASEBKGND:
        // Returning 1 claims the background is erased. The image covers the whole area, so the
        // window is never blanked first.
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        BeginPaint(hwnd_, &paint);
        // BeginPaint and EndPaint validate the update region; the image is copied as it is,
        // without being drawn again.
        EndPaint(hwnd_, &paint);
        When_FastPaint();
        return 0;
    }
    case WM_SIZE:
        When_Resize();
        return 0;
    case WM_VSCROLL:
        if (reinterpret_cast<HWND>(l) == scroll_) OnScroll(LOWORD(w));
        return 0;
    case WM_MOUSEWHEEL:
        if (model_->Scroll().shown)
            When_ScrollChange(model_->Scroll().value - 3 * GET_WHEEL_DELTA_WPARAM(w) / WHEEL_DELTA);
        return 0;
    case WM_LBUTTONDOWN:
        // The mouse is captured so the drag selection below still gets moves outside the window.
        SetCapture(hwnd_);
        When_MouseDown(GET_X_LPARAM(l), GET_Y_LPARAM(l));
        return 0;
    case WM_MOUSEMOVE:
        // Dragging with the button down selects as it goes, scrolling at the edges.
        if ((w & MK_LBUTTON) && GetCapture() == hwnd_) {
            const int before = model_->GetSelectedRow();
            const int scrolled = model_->Scroll().value;
            // The grid repaints and notifies only when the drag really changed the selection or
            // the scroll, not on every mouse move.
            if (model_->MouseDown(GET_X_LPARAM(l), GET_Y_LPARAM(l)) &&
                (model_->GetSelectedRow() != before || model_->Scroll().value != scrolled)) {
                SyncScrollBar();
                When_Paint();
                if (onScrolled) onScrolled();
            }
        }
        return 0;
    case WM_LBUTTONUP:
        if (GetCapture() == hwnd_) ReleaseCapture();
        return 0;
    case WM_LBUTTONDBLCLK:
        // Double-clicks arrive only because the class has CS_DBLCLKS. The double-click first
        // selects like a press, so onDoubleClick sees the row under the mouse.
        When_MouseDown(GET_X_LPARAM(l), GET_Y_LPARAM(l));
        if (onDoubleClick) onDoubleClick();
        return 0;
    case WM_COMMAND:
        // The editors are children of this window, so their commands arrive here and are passed on
        // to the properties window.
        if (onCommand) onCommand(w, l);
        return 0;
    default:
        return DefWindowProcW(hwnd_, message, w, l);
    }
}
