/*
 * Runs the "Form position" dialog. Create centres a client of fixed size over the owner, or over
 * the screen when there is no owner. LayOut maps the screen into a picture inside the client, and
 * the form's (Left), (Top), (Width) and (Height) into a rectangle within that picture; Paint draws
 * both. A left press inside the rectangle starts a drag that moves only the rectangle. Releasing
 * the button maps the rectangle's top-left back through FormOriginAt, writes it to the form and
 * calls formMoved. Losing the capture mid-drag re-runs LayOut, which puts the rectangle back at
 * the form's stored place.
 */
#include "designer/frmFormPosition.h"

#include <windowsx.h>

#include <string>

#include "base/Utf8.h"
#include "base/WindowPlumbing.h"
#include "quil/QuilOwners.h"

namespace {

constexpr wchar_t kClassName[] = L"QuillonFormPosition";
constexpr int kClientWidth = 480, kClientHeight = 360;
// LayOut turns this into pixels at the display's DPI: at 96 dpi, MulDiv(600, 96, 1440) gives 40
// pixels.
constexpr int kMarginTwips = 600;     // around the miniature
constexpr int kBandTwips = 90;        // the rectangle's title band
constexpr int kNameIndentTwips = 15;  // where the form's name starts

// Text that std::stoi rejects (empty, not numeric, or beyond int range) becomes 0 instead of
// throwing out of LayOut. Leading digits still count, so "12px" gives 12.
int Number(const std::string& text) {
    try {
        return std::stoi(text);
    } catch (...) {
        return 0;
    }
}

// Twips in this display's pixels.
int Pixels(int twips, int dpi) { return MulDiv(twips, dpi, 1440); }

// Only the horizontal DPI is read, and it also sets the title band's height in Paint.
int DisplayDpi() {
    QuilWindowDC screen(nullptr);
    return GetDeviceCaps(screen.Get(), LOGPIXELSX);
}

void Fill(HDC dc, const RECT& area, COLORREF colour) {
    QuilBrush brush(CreateSolidBrush(colour));
    FillRect(dc, &area, brush.Get());
}

}  // namespace

frmFormPosition::~frmFormPosition() {
    if (hwnd_ && IsWindow(hwnd_)) DestroyWindow(hwnd_);
}

// Must run before Create, which refuses while no surface is set. The name is captured here, so a
// later rename does not appear in the dialog.
void frmFormPosition::InitDialog(FormSurface& surface) {
    surface_ = &surface;
    name_ = FromUtf8(surface.FormProperties().GetName());
}

bool frmFormPosition::Create(HWND owner) {
    if (!surface_) return false;
    RegisterDialogClass(kClassName, &frmFormPosition::WindowProcedure);
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU, exStyle = WS_EX_DLGMODALFRAME;
    RECT frame{0, 0, kClientWidth, kClientHeight};
    // The client area must be exactly kClientWidth by kClientHeight, so the outer size grows by
    // the caption and the modal frame.
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    RECT over{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (owner) GetWindowRect(owner, &over);
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    // Centres the frame over the owner's rectangle. For example, on a 1024-pixel-wide screen with
    // a frame 486 pixels wide, x = (1024 - 486) / 2 = 269. A negative result is clamped to 0 in
    // the call below.
    const int x = over.left + ((over.right - over.left) - width) / 2, y = over.top + ((over.bottom - over.top) - height) / 2;
    if (!CreateWindowExW(exStyle, kClassName, L"Form position", style, x < 0 ? 0 : x, y < 0 ? 0 : y, width, height, owner,
                         nullptr, GetModuleHandleW(nullptr), this))
        return false;
    // The picture is fitted to the new window's client rectangle, so layout can only happen once
    // the window exists.
    LayOut();
    return true;
}

void frmFormPosition::ShowModal(HWND owner) {
    if (!Create(owner)) return;
    running_ = true;
    // Loops until Close clears running_. Afterwards the window is destroyed, so a later ShowModal
    // creates a fresh one.
    RunModal(hwnd_, running_);
    DestroyWindow(hwnd_);
}

void frmFormPosition::Close() {
    running_ = false;
    if (hwnd_) ShowWindow(hwnd_, SW_HIDE);
}

void frmFormPosition::LayOut() {
    RECT client{};
    GetClientRect(hwnd_, &client);
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
    picture_ = FitScreenPicture(client.right, client.bottom, screenWidth, screenHeight, Pixels(kMarginTwips, DisplayDpi()));
    const corvane::PropertySet form = surface_->FormProperties();
    // The place is mapped with the same screen size that Drop uses, so the rectangle and the
    // stored place convert both ways.
    rectangle_ = FormInPicture(picture_, Number(form.GetPropertyText("(Left)")), Number(form.GetPropertyText("(Top)")),
                               Number(form.GetPropertyText("(Width)")), Number(form.GetPropertyText("(Height)")),
                               screenWidth, screenHeight);
}

void frmFormPosition::Paint(HDC dc) {
    const int dpi = DisplayDpi();
    // The miniature: a dark bezel around the desktop's colour.
    RECT bezel = Picture();
    // The bezel is 6 pixels wider than the picture on each side.
    InflateRect(&bezel, 6, 6);
    Fill(dc, bezel, RGB(64, 64, 64));
    Fill(dc, Picture(), RGB(0, 128, 128));

    const RECT form = Rectangle();
    Fill(dc, form, GetSysColor(COLOR_BTNFACE));
    FrameRect(dc, &form, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    RECT band{form.left, form.top, form.right, form.top + Pixels(kBandTwips, dpi)};
    Fill(dc, band, dragging_ ? RGB(0, 0, 128) : RGB(192, 192, 192));
    QuilSelection font(dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    // The text rectangle spans the form's full height, so DT_VCENTER centres the name in the whole
    // rectangle, not in the title band.
    RECT text{form.left + Pixels(kNameIndentTwips, dpi), form.top, form.right, form.bottom};
    DrawTextW(dc, name_.c_str(), -1, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

void frmFormPosition::Drop() {
    // Only the top-left corner is converted back. Width and height are never written, so the form
    // keeps its size.
    const FormOrigin origin =
        FormOriginAt(picture_, rectangle_.left, rectangle_.top, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    corvane::PropertySet form = surface_->FormProperties();
    form.SetPropertyValue("(Left)", std::to_string(origin.left), true);
    form.SetPropertyValue("(Top)", std::to_string(origin.top), true);
    // formMoved is optional and is skipped while empty.
    if (formMoved) formMoved();
}

LRESULT frmFormPosition::OnMessage(UINT message, WPARAM w, LPARAM l) {
    switch (message) {
    case WM_PAINT: {
        PaintScope paint(hwnd_);
        Paint(paint.Dc());
        return 0;
    }
    case WM_LBUTTONDOWN: {
        const POINT point{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
        const RECT form = Rectangle();
        // A press outside the rectangle starts no drag.
        if (!PtInRect(&form, point)) return 0;
        dragging_ = true;
        // The offset keeps the rectangle from jumping to the cursor. Pressing at (50, 40) on a
        // rectangle at (30, 30) gives a grab of (20, 10), so a move to (80, 70) puts the corner at
        // (60, 60).
        grab_ = POINT{point.x - rectangle_.left, point.y - rectangle_.top};
        SetCapture(hwnd_);
        InvalidateRect(hwnd_, nullptr, TRUE);
        return 0;
    }
    case WM_MOUSEMOVE: {
        const POINT point{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
        RECT client{};
        GetClientRect(hwnd_, &client);
        // Under capture, moves outside the client still arrive but are ignored, so the rectangle
        // stays where the cursor left the client.
        if (!dragging_ || !(w & MK_LBUTTON) || !PtInRect(&client, point)) return 0;
        rectangle_.left = point.x - grab_.x;
        rectangle_.top = point.y - grab_.y;
        InvalidateRect(hwnd_, nullptr, TRUE);
        return 0;
    }
    case WM_LBUTTONUP:
        if (!dragging_) return 0;
        // Cleared before ReleaseCapture: the WM_CAPTURECHANGED it triggers would otherwise treat
        // the drag as aborted and lay the rectangle back before Drop reads it.
        dragging_ = false;
        ReleaseCapture();
        InvalidateRect(hwnd_, nullptr, TRUE);
        // A click without any move still calls Drop, which writes the place mapped back from the
        // unchanged rectangle.
        Drop();
        return 0;
    case WM_CAPTURECHANGED:
        // The mouse went elsewhere mid-drag: nothing is written and the form stays put.
        if (dragging_) {
            dragging_ = false;
            // LayOut re-reads the stored properties, discarding the unfinished move.
            LayOut();
            InvalidateRect(hwnd_, nullptr, TRUE);
        }
        return 0;
    case WM_COMMAND:
        // Cancel only ends the loop; places written by earlier drops stay written.
        if (LOWORD(w) == IDCANCEL) Close();
        return 0;
    case WM_CLOSE:
        Close();
        return 0;
    default:
        break;
    }
    return DefWindowProcW(hwnd_, message, w, l);
}
