/*
 * Shows the start page as a shaped popup window that runs its own modal loop. Create registers the
 * class, makes the window and cuts its outline from two rounded regions. ShowModal disables the
 * owner and pumps messages until Choose or CloseFromSystemMenu clears running_, then enables the
 * owner again and returns result_. Paint draws the START bitmap, or a plain fill, and marks each
 * ChoiceRect: veiled when disabled, framed when hovered. Mouse moves and button releases find
 * their choice through the same rectangles.
 */
#include "shell/StartPage.h"
#include "base/WindowPlumbing.h"

#include <windowsx.h>

namespace {
constexpr wchar_t kClass[] = L"QuillonStartPage";
constexpr int kWidth = 420, kHeight = 320, kTitleHeight = 60;
}  // namespace

RECT frmStartPage::ChoiceRect(int index) {
    // The choices lie in a two-by-two grid. For example, index 3 is column 1, row 1, which gives
    // left 220, top 210, right 390 and bottom 300.
    const int column = index % 2, row = index / 2;
    return RECT{30 + column * 190, 100 + row * 110, 200 + column * 190, 190 + row * 110};
}

bool frmStartPage::Create(HINSTANCE instance, HWND owner) {
    owner_ = owner;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &frmStartPage::WindowProcedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_HAND);
    windowClass.lpszClassName = kClass;
    RegisterClassExW(&windowClass);
    CreateWindowExW(WS_EX_TOOLWINDOW, kClass, L"Quillon", WS_POPUP | WS_SYSMENU,
                              (GetSystemMetrics(SM_CXSCREEN) - kWidth) / 2, (GetSystemMetrics(SM_CYSCREEN) - kHeight) / 2,
                              kWidth, kHeight, owner, nullptr, instance, this);
    if (!hwnd_) return false;
    picture_ = static_cast<HBITMAP>(LoadImageW(instance, L"START", IMAGE_BITMAP, 0, 0, 0));
    // The outline: a small rounded rectangle around the title, and a large one below it.
    HRGN title = CreateRoundRectRgn(0, 0, kWidth + 1, kTitleHeight + 20 + 1, 7, 7);
    HRGN body = CreateRoundRectRgn(0, kTitleHeight, kWidth + 1, kHeight + 1, 50, 50);
    CombineRgn(title, title, body, RGN_OR);
    DeleteObject(body);
    SetWindowRgn(hwnd_, title, TRUE);  // the window owns the region now
    return true;
}

void frmStartPage::Choose(int index) {
    // Out-of-range and disabled indices are ignored, so a click on a veiled choice does nothing.
    if (index < 0 || index > 3 || !enabled_[static_cast<size_t>(index)]) return;
    result_ = index;
    ShowWindow(hwnd_, SW_HIDE);
    // Clearing running_ ends ShowModal's loop once the current message has been handled.
    running_ = false;
}

void frmStartPage::CloseFromSystemMenu() {
    result_ = -1;
    ShowWindow(hwnd_, SW_HIDE);
    running_ = false;
}

int frmStartPage::ShowModal() {
    result_ = -1;
    running_ = true;
    if (owner_) EnableWindow(owner_, FALSE);
    ShowWindow(hwnd_, SW_SHOW);
    UpdateWindow(hwnd_);
    MSG message;
    // The loop also stops when GetMessage returns 0 for WM_QUIT or -1 for an error; result_ then
    // stays -1.
    while (running_ && GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    // The owner is enabled again whichever way the loop ended.
    if (owner_) EnableWindow(owner_, TRUE);
    return result_;
}

void frmStartPage::Destroy() {
    if (hwnd_) DestroyWindow(hwnd_);
    hwnd_ = nullptr;
    // The START picture belongs to the page and is freed here.
    if (picture_) DeleteObject(picture_);
    picture_ = nullptr;
}

void frmStartPage::Paint(HDC dc) {
    if (picture_) {
        HDC source = CreateCompatibleDC(dc);
        HGDIOBJ previous = SelectObject(source, picture_);
        // The picture is copied from its top-left corner at the window's size; the window region
        // clips away its corners.
        BitBlt(dc, 0, 0, kWidth, kHeight, source, 0, 0, SRCCOPY);
        SelectObject(source, previous);
        DeleteDC(source);
    } else {
        RECT all{0, 0, kWidth, kHeight};
        FillRect(dc, &all, GetSysColorBrush(COLOR_WINDOW));
    }
    for (int i = 0; i < 4; ++i) {
        RECT choice = ChoiceRect(i);
        if (!enabled_[static_cast<size_t>(i)]) {
            // A disabled choice is veiled.
            HBRUSH veil = CreateHatchBrush(HS_DIAGCROSS, RGB(200, 200, 200));
            // A transparent background lets the picture show between the hatch lines.
            SetBkMode(dc, TRANSPARENT);
            FillRect(dc, &choice, veil);
            DeleteObject(veil);
        } else if (i == hover_) {
            FrameRect(dc, &choice, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        }
    }
}

LRESULT frmStartPage::OnMessage(UINT message, WPARAM w, LPARAM l) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(hwnd_, &paint);
        Paint(dc);
        EndPaint(hwnd_, &paint);
        return 0;
    }
    case WM_MOUSEMOVE: {
        const POINT point{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
        int over = -1;
        for (int i = 0; i < 4; ++i) {
            RECT choice = ChoiceRect(i);
            // Only enabled choices count as hovered, so a frame never appears on a veiled choice.
            if (PtInRect(&choice, point) && enabled_[static_cast<size_t>(i)]) over = i;
        }
        if (over != hover_) {
            hover_ = over;
            // The window repaints only when the hovered choice changes. Erasing is skipped because
            // Paint covers the whole window.
            InvalidateRect(hwnd_, nullptr, FALSE);
        }
        return 0;
    }
    case WM_LBUTTONUP: {
        const POINT point{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
        for (int i = 0; i < 4; ++i) {
            RECT choice = ChoiceRect(i);
            // Choose itself rejects disabled choices.
            if (PtInRect(&choice, point)) Choose(i);
        }
        return 0;
    }
    case WM_KEYDOWN:
        // Escape closes the page the same way as the system menu does.
        if (w == VK_ESCAPE) CloseFromSystemMenu();
        return 0;
    case WM_CLOSE:
        CloseFromSystemMenu();  // the close is cancelled; the page only hides
        return 0;
    default:
        return DefWindowProcW(hwnd_, message, w, l);
    }
}
