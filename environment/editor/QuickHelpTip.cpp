/*
 * Runs the parameter tip, a borderless child window in the tooltip colours that shows wrapped
 * lines of text made of pieces, some of them bold. SetFont must come after Create: it derives the
 * owned bold face and the row height from the editor's font by drawing on this window. Show takes
 * the lines, measures each one in the bold face to size the window, and then asks for a repaint.
 * Paint draws each piece in its own face along the row. Mouse activation is refused, so the focus
 * stays in the editor.
 */
#include "editor/QuickHelpTip.h"

#include <algorithm>

#include "base/Utf8.h"

namespace {

constexpr wchar_t kClassName[] = L"QuillonParameterTip";

// Registration happens once per process and is remembered in a static flag. If it fails, the flag
// stays false and the next Create tries again.
bool RegisterTipClass() {
    static bool registered = false;
    if (registered) return true;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &QuickHelpTip::WindowProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = GetSysColorBrush(COLOR_INFOBK);
    windowClass.lpszClassName = kClassName;
    registered = RegisterClassExW(&windowClass) != 0;
    return registered;
}

}  // namespace

// The window's user data is cleared before DestroyWindow, so the messages that destruction sends
// are not handled by this half-destroyed object. Only the bold face is deleted, because the normal
// face belongs to the editor.
QuickHelpTip::~QuickHelpTip() {
    if (hwnd_ && IsWindow(hwnd_)) {
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        DestroyWindow(hwnd_);
    }
    if (bold_) DeleteObject(bold_);
}

// Passes this object as the creation parameter and leaves the window hidden, at a placeholder size
// that Show replaces.
bool QuickHelpTip::Create(HWND parent) {
    if (!RegisterTipClass()) return false;
    return CreateWindowExW(0, kClassName, L"", WS_CHILD | WS_BORDER | WS_CLIPSIBLINGS, 0, 0, 300, 20, parent, nullptr,
                           GetModuleHandleW(nullptr), this) != nullptr;
}

void QuickHelpTip::Hide() {
    if (hwnd_) ShowWindow(hwnd_, SW_HIDE);
}

// If font is null or cannot be read, bold_ stays null and the row height is taken from the stock
// GUI font. The height is kept at least 1, so the row arithmetic never collapses to zero.
void QuickHelpTip::SetFont(HFONT font) {
    normal_ = font;
    if (bold_) DeleteObject(bold_);
    bold_ = nullptr;
    LOGFONTW face{};
    if (font && GetObjectW(font, sizeof face, &face)) {
        face.lfWeight = FW_BOLD;
        bold_ = CreateFontIndirectW(&face);
    }
    HDC dc = GetDC(hwnd_);
    HGDIOBJ previous = SelectObject(dc, bold_ ? bold_ : GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    rowHeight_ = std::max<int>(1, metrics.tmHeight);
    SelectObject(dc, previous);
    ReleaseDC(hwnd_, dc);
}

int QuickHelpTip::TextWidth(std::string_view utf8) const {
    const std::wstring text = FromUtf8(utf8);
    HDC dc = GetDC(hwnd_);
    HGDIOBJ previous = SelectObject(dc, bold_ ? bold_ : GetStockObject(DEFAULT_GUI_FONT));
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, previous);
    ReleaseDC(hwnd_, dc);
    return size.cx;
}

// The width is the widest line with its pieces joined. For example, a widest line of 200 pixels
// and a 1-pixel system border give cx = 200 + 5 + 2 = 207. Three rows of 16 pixels give cy = 48 +
// 2 + 2 = 52. With move false the size changes but the position stays.
void QuickHelpTip::Show(std::vector<quil::quickhelp::TipLine> lines, POINT at, bool move) {
    lines_ = std::move(lines);
    int width = 0;
    for (const auto& line : lines_) {
        std::string text;
        for (const auto& piece : line) text += piece.text;
        width = std::max(width, TextWidth(text));
    }
    // The border's two pixels on each side come on top of the text's own size.
    const int borders = 2 * GetSystemMetrics(SM_CXBORDER);
    const int cx = width + 5 + borders, cy = rowHeight_ * static_cast<int>(lines_.size()) + 2 + borders;
    UINT flags = SWP_NOACTIVATE | SWP_SHOWWINDOW;
    if (!move) flags |= SWP_NOMOVE;
    SetWindowPos(hwnd_, HWND_TOP, at.x, at.y, cx, cy, flags);
    InvalidateRect(hwnd_, nullptr, TRUE);
}

// Starts 1 pixel down and 2 across, which is inside the margins that Show adds. Each piece
// advances x by its own extent in its own face, so the normal and bold pieces of a row abut.
void QuickHelpTip::Paint(HDC dc) {
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
    int y = 1;
    for (const auto& line : lines_) {
        int x = 2;
        for (const auto& piece : line) {
            const std::wstring text = FromUtf8(piece.text);
            // Bold pieces use bold_ when it exists. Every other piece, and any bold piece when
            // there is no bold face, uses the editor's font, or the stock GUI font when there is
            // none.
            HGDIOBJ previous = SelectObject(dc, piece.bold && bold_ ? bold_ : normal_ ? normal_ : GetStockObject(DEFAULT_GUI_FONT));
            TextOutW(dc, x, y, text.c_str(), static_cast<int>(text.size()));
            SIZE size{};
            GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
            x += size.cx;
            SelectObject(dc, previous);
        }
        y += rowHeight_;
    }
}

LRESULT QuickHelpTip::OnMessage(UINT message, WPARAM w, LPARAM l) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(hwnd_, &paint);
        Paint(dc);
        EndPaint(hwnd_, &paint);
        return 0;
    }
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;  // a click on the tip leaves the focus in the editor
    default:
        break;
    }
    return DefaultMessage(hwnd_, message, w, l);
}
