// Tintpad: window, painting, keyboard and mouse.
#include "TintpadWindow.h"

#include <windowsx.h>

#include <algorithm>
#include <cwctype>

namespace tintpad {
namespace {

// Window class name, registered once per process by RegisterClass.
constexpr wchar_t kClassName[] = L"Tintpad";
// Timer that keeps a drag selection moving while the mouse is outside the text.
constexpr UINT_PTR kScrollTimer = 1;

bool IsWordChar(wchar_t c) { return std::iswalnum(c) || c == L'_'; }

// Bit mask of keys held: 1 Shift, 2 Ctrl, 4 Alt, so Ctrl+Shift gives 3; a negative GetKeyState
// means the key is down.
int ShiftState() {
    return (GetKeyState(VK_SHIFT) < 0 ? 1 : 0) | (GetKeyState(VK_CONTROL) < 0 ? 2 : 0) | (GetKeyState(VK_MENU) < 0 ? 4 : 0);
}

// What a bar shows; shown.cbSize is 0 until the bar was first set.
bool SameScrollBar(const SCROLLINFO& wanted, const SCROLLINFO& shown) {
    // Comparing cbSize lets a zeroed, never-set bar differ from every wanted state, so the first
    // update always sets it.
    return shown.cbSize == wanted.cbSize && shown.nMin == wanted.nMin && shown.nMax == wanted.nMax &&
           shown.nPage == wanted.nPage && shown.nPos == wanted.nPos;
}

}  // namespace

// CS_DBLCLKS is what makes the window receive WM_LBUTTONDBLCLK. A class that already exists counts
// as registered.
bool TintpadWindow::RegisterClass(HINSTANCE instance) {
    static bool registered = false;
    if (registered) return true;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = &TintpadWindow::WindowProcedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_IBEAM);
    windowClass.lpszClassName = kClassName;
    registered = RegisterClassExW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    return registered;
}

TintpadWindow::~TintpadWindow() {
    if (hwnd_ && IsWindow(hwnd_)) {
        // With the pointer cleared first, messages sent while the window is destroyed no longer
        // reach this object.
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);  // the object goes first: its window hears nothing more
        DestroyWindow(hwnd_);
    }
    if (font_) DeleteObject(font_);
}

// The object is passed as the window's creation parameter. The default font is set once the window
// exists; it gives the line height and character width that painting, hit-testing and scrolling
// divide by.
bool TintpadWindow::Create(HWND parent, const RECT& place, int id) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    if (!RegisterClass(instance)) return false;
    shownVertical_ = shownHorizontal_ = SCROLLINFO{};  // a new window's bars are not set yet
    // Clipped by its siblings: windows shown over the text (quick help's list and tip) stay
    // whole while it repaints.
    if (!CreateWindowExW(WS_EX_CLIENTEDGE, kClassName, L"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP | WS_CLIPSIBLINGS,
                         place.left, place.top, place.right - place.left, place.bottom - place.top, parent,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, this))
        return false;
    SetFont(L"Courier New", 10, false, false, false);
    colorizer_.Reset(text_.Lines());
    return true;
}

void TintpadWindow::SetFont(const std::wstring& name, int pointSize, bool bold, bool italic, bool underline) {
    HDC dc = GetDC(hwnd_);
    // A negative height asks for character height in pixels: 10 points at 96 dpi gives -MulDiv(10,
    // 96, 72) = -13.
    const int height = -MulDiv(pointSize, GetDeviceCaps(dc, LOGPIXELSY), 72);
    HFONT font = CreateFontW(height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, italic, underline, 0, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, name.c_str());
    // When CreateFontW fails, the previous font stays, and the metrics below are measured with it.
    if (font) {
        if (font_) DeleteObject(font_);
        font_ = font;
    }
    HGDIOBJ previous = SelectObject(dc, font_);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SIZE size{};
    // The width of "M" is used as the cell width of every character, which holds for the
    // fixed-pitch font requested.
    GetTextExtentPoint32W(dc, L"M", 1, &size);
    SelectObject(dc, previous);
    ReleaseDC(hwnd_, dc);
    // Both metrics are kept at least 1, because VisibleLines, PositionAt and PaintLine divide by
    // them.
    lineHeight_ = std::max<int>(metrics.tmHeight, 1);
    charWidth_ = std::max<int>(size.cx, 1);
    UpdateScrollBars();
    if (hwnd_) InvalidateRect(hwnd_, nullptr, TRUE);
}

void TintpadWindow::SetColorSyntax(bool on) {
    colorSyntax_ = on;
    if (hwnd_) InvalidateRect(hwnd_, nullptr, FALSE);
}

void TintpadWindow::SetLanguage(int code) {
    // Code 1 is Java, 2 is Basic, and any other value is C++.
    colorizer_.SetLanguage(code == 1 ? Language::Java : code == 2 ? Language::Basic : Language::Cpp);
    colorizer_.Restart(static_cast<size_t>(text_.LineCount()));
    if (hwnd_) InvalidateRect(hwnd_, nullptr, FALSE);
}

void TintpadWindow::SetText(const std::wstring& text) { TakeText(text); }

void TintpadWindow::TakeText(std::wstring text) {
    text_.TakeText(std::move(text));
    int first = 0, last = 0;
    // Draining the change record here stops the next AfterEdit from treating the whole new text as
    // an edit.
    text_.TakeChangedLines(&first, &last);
    // Colour states are computed as painting reaches their lines.
    colorizer_.Restart(static_cast<size_t>(text_.LineCount()));
    caret_ = anchor_ = Position{};
    topLine_ = scrollX_ = 0;
    // The new text counts as unchanged, and no dirty event is raised for it.
    wasDirty_ = false;
    UpdateScrollBars();
    if (hwnd_) InvalidateRect(hwnd_, nullptr, TRUE);
}

// Only false changes anything (the buffer is marked clean); true just re-reads the current state.
// The dirty event fires either way.
void TintpadWindow::SetDirty(bool dirty) {
    if (!dirty) text_.MarkClean();
    wasDirty_ = text_.Dirty();
    if (events.dirty) events.dirty();
}

std::wstring TintpadWindow::Line(int line) const {
    // 1-based; a line outside the text gives an empty string.
    return line >= 1 && line <= text_.LineCount() ? std::wstring(text_.Line(line - 1)) : std::wstring();
}

// Whole lines that fit, and never less than 1, so a window with no height or no window at all
// still pages by one line.
int TintpadWindow::VisibleLines() const {
    RECT client{};
    if (hwnd_) GetClientRect(hwnd_, &client);
    return std::max(1, static_cast<int>(client.bottom) / lineHeight_);
}

int TintpadWindow::ColumnWidthUpTo(std::wstring_view line, int column) const {
    int visual = 0;
    for (int i = 0; i < column && i < static_cast<int>(line.size()); ++i)
        visual = line[static_cast<size_t>(i)] == L'\t' ? (visual / tabWidth_ + 1) * tabWidth_ : visual + 1;
    return visual;
}

int TintpadWindow::XOf(Position position) const {
    position = text_.Clamp(position);
    // Pixel x of the position's left edge in the client area, after the margin and horizontal
    // scroll.
    return margin_ + ColumnWidthUpTo(text_.Line(position.line), position.column) * charWidth_ - scrollX_;
}

Position TintpadWindow::PositionAt(int x, int y) const {
    // y above the window counts as the top visible line, and a point below the last line counts as
    // the last line.
    const int line = std::clamp(topLine_ + std::max(0, y) / lineHeight_, 0, text_.LineCount() - 1);
    const std::wstring_view text = text_.Line(line);
    const int target = x - margin_ + scrollX_;
    int visual = 0;
    for (int column = 0; column < static_cast<int>(text.size()); ++column) {
        const int next = text[static_cast<size_t>(column)] == L'\t' ? (visual / tabWidth_ + 1) * tabWidth_ : visual + 1;
        // Past the middle of a character means after it.
        if (target < (visual * charWidth_ + next * charWidth_) / 2) return Position{line, column};
        visual = next;
    }
    return Position{line, static_cast<int>(text.size())};
}

COLORREF TintpadWindow::ColorOf(TokenKind kind) const {
    switch (kind) {
    case TokenKind::Keyword: return colors.keyword;
    case TokenKind::Comment: return colors.comment;
    case TokenKind::String:
    case TokenKind::Character: return colors.string;
    case TokenKind::Number: return colors.number;
    case TokenKind::Preprocessor: return colors.preprocessor;
    default: return colors.fore;
    }
}

// Draws one line at y. Each shown cell gets its own foreground and background colour, and the
// cells are then drawn in runs of one colour pair.
void TintpadWindow::PaintLine(HDC dc, int line, int y, const RECT& client) {
    const std::wstring_view text = text_.Line(line);
    // Display text with tabs expanded, and the colours of each displayed character.
    std::wstring shown;
    std::vector<COLORREF> fore, back;
    const bool current = line == caret_.line && NoSelection();
    const COLORREF lineBack = current ? colors.currentLine : colors.back;
    // Colouring needs to know whether the line starts inside a comment, which the colorizer works
    // out from the lines before it.
    if (colorSyntax_) colorizer_.ColourLine(text, colorizer_.StartsInComment(text_.Lines(), line), spans_);
    else spans_.clear();
    Position from = anchor_ < caret_ ? anchor_ : caret_;
    Position to = anchor_ < caret_ ? caret_ : anchor_;
    size_t span = 0;
    for (int column = 0; column <= static_cast<int>(text.size()); ++column) {
        // A position counts as selected when it is at or after from and before to.
        const bool selected = Position{line, column} < to && from <= Position{line, column};
        if (column == static_cast<int>(text.size())) {
            // The line break of a selection that goes on shows as one selected cell.
            if (selected && line < to.line) {
                shown += L' ';
                fore.push_back(colors.selFore);
                back.push_back(colors.selBack);
            }
            break;
        }
        while (span < spans_.size() && spans_[span].start + spans_[span].length <= column) ++span;
        COLORREF color = colors.fore;
        if (span < spans_.size() && spans_[span].start <= column) color = ColorOf(spans_[span].kind);
        const wchar_t c = text[static_cast<size_t>(column)];
        // A tab's width is taken from the cells shown so far, as in ColumnWidthUpTo: with
        // tabWidth_ 4 and 6 cells shown, the tab fills 2.
        const int width = c == L'\t' ? tabWidth_ - static_cast<int>(shown.size()) % tabWidth_ : 1;
        for (int k = 0; k < width; ++k) {
            shown += c == L'\t' ? L' ' : c;
            fore.push_back(selected ? colors.selFore : color);
            back.push_back(selected ? colors.selBack : lineBack);
        }
    }
    RECT row{client.left, y, client.right, y + lineHeight_};
    SetBkColor(dc, lineBack);
    // Opaque output with no text fills the whole row with the line's background, covering the
    // space after the line's end.
    ExtTextOutW(dc, 0, y, ETO_OPAQUE, &row, nullptr, 0, nullptr);
    // Draw runs of one colour pair; only the visible columns.
    const int firstVisible = std::max(0, (scrollX_ - margin_) / charWidth_);
    // Cells scrolled off the left are skipped, and drawing stops a couple of cells past the right
    // edge, so partly shown cells at both ends are drawn.
    const int lastVisible = std::min<int>(static_cast<int>(shown.size()), firstVisible + (client.right / charWidth_) + 2);
    for (int start = firstVisible; start < lastVisible;) {
        int end = start + 1;
        while (end < lastVisible && fore[static_cast<size_t>(end)] == fore[static_cast<size_t>(start)] &&
               back[static_cast<size_t>(end)] == back[static_cast<size_t>(start)])
            ++end;
        SetTextColor(dc, fore[static_cast<size_t>(start)]);
        SetBkColor(dc, back[static_cast<size_t>(start)]);
        const int x = margin_ + start * charWidth_ - scrollX_;
        RECT cell{x, y, x + (end - start) * charWidth_, y + lineHeight_};
        // ETO_CLIPPED keeps each run's glyphs inside its own cells.
        ExtTextOutW(dc, x, y, ETO_OPAQUE | ETO_CLIPPED, &cell, shown.c_str() + start, static_cast<UINT>(end - start), nullptr);
        start = end;
    }
}

void TintpadWindow::Paint(HDC dc, const RECT& area) {
    RECT client;
    GetClientRect(hwnd_, &client);
    HGDIOBJ previous = SelectObject(dc, font_);
    // Only the lines that meet the repaint area are drawn; the +1 covers a partly shown bottom
    // line.
    const int first = topLine_ + area.top / lineHeight_;
    const int last = std::min<int>(text_.LineCount() - 1, topLine_ + area.bottom / lineHeight_ + 1);
    for (int line = first; line <= last; ++line) PaintLine(dc, line, (line - topLine_) * lineHeight_, client);
    const int below = (last - topLine_ + 1) * lineHeight_;
    // WM_ERASEBKGND erases nothing, so the space below the last line is filled here.
    if (below < area.bottom) {
        RECT rest{client.left, below, client.right, area.bottom};
        SetBkColor(dc, colors.back);
        ExtTextOutW(dc, 0, below, ETO_OPAQUE, &rest, nullptr, 0, nullptr);
    }
    SelectObject(dc, previous);
}

void TintpadWindow::ScrollToLine(int top) {
    // Clamped so that at least the last line stays at the top; the caret does not move.
    topLine_ = std::clamp(top, 0, std::max(0, text_.LineCount() - 1));
    UpdateScrollBars();
    UpdateCaret();
    InvalidateRect(hwnd_, nullptr, FALSE);
}

void TintpadWindow::UpdateScrollBars() {
    if (!hwnd_) return;
    // Setting a bar redraws it, which under Wine costs many times the repaint of the text;
    // most edits leave both bars as they were, so a bar is set only when it changes. A bar
    // that appears or goes resizes the text area, and the resize comes back here for the
    // other bar: that one is not drawn on its own then, as the resize draws the whole frame
    // anew with the next paint (drawing it from within took longer than reading a large
    // file).
    const bool withinResize = settingBars_;
    // settingBars_ marks a nested call coming from the resize that a bar change causes; it is
    // restored at the end, so only the outermost call clears it.
    settingBars_ = true;
    const BOOL redraw = withinResize ? FALSE : TRUE;
    // Vertical bar: one unit per line and a page of the visible lines. The horizontal bar below
    // has a fixed range of 1000 character widths and a page of the client width.
    const SCROLLINFO vertical{sizeof vertical, SIF_RANGE | SIF_PAGE | SIF_POS, 0, text_.LineCount() - 1,
                              static_cast<UINT>(VisibleLines()), topLine_, 0};
    if (!SameScrollBar(vertical, shownVertical_)) {
        shownVertical_ = vertical;  // first, as setting it may resize the window and come back here
        SetScrollInfo(hwnd_, SB_VERT, &vertical, redraw);
    }
    RECT client;
    GetClientRect(hwnd_, &client);
    const SCROLLINFO horizontal{sizeof horizontal, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 1000 * charWidth_,
                                static_cast<UINT>(client.right), scrollX_, 0};
    if (!SameScrollBar(horizontal, shownHorizontal_)) {
        shownHorizontal_ = horizontal;
        SetScrollInfo(hwnd_, SB_HORZ, &horizontal, redraw);
    }
    settingBars_ = withinResize;
}

void TintpadWindow::UpdateCaret() {
    // The caret exists only while the window has focus (it is created on WM_SETFOCUS), so it is
    // placed only then.
    if (!hwnd_ || GetFocus() != hwnd_) return;
    SetCaretPos(XOf(caret_), (caret_.line - topLine_) * lineHeight_);
}

// Scrolls just enough to show the caret's line, and horizontally leaves 8 characters of room. For
// example, with a client width of 800, charWidth_ 8, scrollX_ 0 and the caret at x 820, scrollX
// becomes 820 - 800 + 64 = 84.
void TintpadWindow::EnsureCaretVisible() {
    const int visible = VisibleLines();
    int top = topLine_;
    if (caret_.line < top) top = caret_.line;
    else if (caret_.line >= top + visible) top = caret_.line - visible + 1;
    RECT client{};
    GetClientRect(hwnd_, &client);
    // x is taken in text coordinates, with the current scroll added back.
    const int x = XOf(caret_) + scrollX_;
    int scrollX = scrollX_;
    if (x - margin_ < scrollX) scrollX = std::max(0, x - margin_ - charWidth_ * 8);
    else if (x > scrollX + client.right - charWidth_) scrollX = x - client.right + charWidth_ * 8;
    if (top != topLine_ || scrollX != scrollX_) {
        topLine_ = top;
        scrollX_ = scrollX;
        UpdateScrollBars();
        InvalidateRect(hwnd_, nullptr, FALSE);
    }
}

void TintpadWindow::MoveCaret(Position to, bool extend) {
    const int oldLine = caret_.line;
    const bool hadSelection = !NoSelection();
    caret_ = text_.Clamp(to);
    if (!extend) anchor_ = caret_;
    text_.CloseUndoStep();
    if (hwnd_) {
        // A selection that is shown or extended changes cells anywhere, so everything is
        // repainted. A plain move to another line repaints only the old and new rows, for the
        // current-line colour; 32767 reaches past any right edge.
        if (extend || hadSelection) {
            InvalidateRect(hwnd_, nullptr, FALSE);
        } else if (oldLine != caret_.line) {
            RECT rows[2] = {{0, (oldLine - topLine_) * lineHeight_, 32767, (oldLine - topLine_ + 1) * lineHeight_},
                            {0, (caret_.line - topLine_) * lineHeight_, 32767, (caret_.line - topLine_ + 1) * lineHeight_}};
            InvalidateRect(hwnd_, &rows[0], FALSE);
            InvalidateRect(hwnd_, &rows[1], FALSE);
        }
        EnsureCaretVisible();
        UpdateCaret();
    }
    // Reports column then line, both 1-based.
    if (events.updateCursorPos) events.updateCursorPos(caret_.column + 1, caret_.line + 1);
}

void TintpadWindow::AfterEdit() {
    int first = 0, last = 0;
    const int linesBefore = static_cast<int>(colorizer_.LastUpdateLength());
    (void)linesBefore;
    // The colorizer is updated only for the range of lines the buffer reports as changed.
    if (text_.TakeChangedLines(&first, &last)) colorizer_.Update(text_.Lines(), first, last);
    if (hwnd_) {
        UpdateScrollBars();
        InvalidateRect(hwnd_, nullptr, FALSE);
    }
    // The dirty event fires only when the dirty state flips, not on every edit.
    if (text_.Dirty() != wasDirty_) {
        wasDirty_ = text_.Dirty();
        if (events.dirty) events.dirty();
    }
}

// Replaces the selection, or inserts at the caret when it is empty; only the insert carries the
// edit kind. The selection then collapses to the end of the new text.
void TintpadWindow::ReplaceSelection(const std::wstring& text, EditKind kind) {
    Position from = anchor_ < caret_ ? anchor_ : caret_;
    Position to = anchor_ < caret_ ? caret_ : anchor_;
    Position end;
    if (from == to) end = text_.Insert(from, text, kind);
    else end = text_.Replace(from, to, text);
    caret_ = anchor_ = end;
    AfterEdit();
    if (hwnd_) {
        EnsureCaretVisible();
        UpdateCaret();
    }
    if (events.updateCursorPos) events.updateCursorPos(caret_.column + 1, caret_.line + 1);
}

void TintpadWindow::TypeText(const std::wstring& text) { ReplaceSelection(text, EditKind::Typing); }

void TintpadWindow::Backspace() {
    if (NoSelection()) {
        if (caret_ == Position{}) return;
        // At column 0 the selection reaches back to the end of the previous line, so the line
        // break is deleted and the two lines join; at (0,0) nothing happens.
        anchor_ = caret_.column > 0 ? Position{caret_.line, caret_.column - 1}
                                    : Position{caret_.line - 1, static_cast<int>(text_.Line(caret_.line - 1).size())};
    }
    ReplaceSelection(L"", EditKind::Other);
}

void TintpadWindow::DeleteForward() {
    if (NoSelection()) {
        if (caret_ == text_.End()) return;
        // At the end of a line the following line break is selected, so the next line joins this
        // one.
        anchor_ = caret_.column < static_cast<int>(text_.Line(caret_.line).size()) ? Position{caret_.line, caret_.column + 1}
                                                                                    : Position{caret_.line + 1, 0};
    }
    ReplaceSelection(L"", EditKind::Other);
}

void TintpadWindow::NewLine() {
    // Auto-indent: the new line starts with the blanks the current one starts with.
    const std::wstring_view line = text_.Line(caret_.line);
    // Only blanks before the caret are copied: on "    x" with the caret at column 2, the new line
    // starts with 2 spaces.
    size_t indent = 0;
    while (indent < line.size() && (line[indent] == L' ' || line[indent] == L'\t') &&
           static_cast<int>(indent) < caret_.column)
        ++indent;
    ReplaceSelection(L"\n" + std::wstring(line.substr(0, indent)), EditKind::Other);
}

void TintpadWindow::IndentSelection(bool outdent) {
    Position from = anchor_ < caret_ ? anchor_ : caret_;
    Position to = anchor_ < caret_ ? caret_ : anchor_;
    // A selection ending at column 0 of a later line leaves that line out, as nothing on it is
    // selected.
    const int last = (to.column == 0 && to.line > from.line) ? to.line - 1 : to.line;
    // The changes to all lines form one compound edit.
    text_.BeginCompound();
    for (int line = from.line; line <= last; ++line) {
        if (outdent) {
            const std::wstring_view text = text_.Line(line);
            int remove = 0;
            // Outdent removes one leading tab, or else up to tabWidth_ leading spaces; empty lines
            // are not indented.
            if (!text.empty() && text[0] == L'\t') remove = 1;
            else
                while (remove < tabWidth_ && remove < static_cast<int>(text.size()) && text[static_cast<size_t>(remove)] == L' ')
                    ++remove;
            if (remove) text_.Erase(Position{line, 0}, Position{line, remove});
        } else if (!text_.Line(line).empty()) {
            text_.Insert(Position{line, 0}, L"\t");
        }
    }
    text_.EndCompound();
    // Afterwards the selection covers whole lines, from the start of the first to the end of the
    // last (or the start of the excluded line).
    anchor_ = Position{from.line, 0};
    caret_ = last < to.line ? Position{to.line, 0} : Position{last, static_cast<int>(text_.Line(last).size())};
    AfterEdit();
}

std::wstring TintpadWindow::SelText() const {
    std::wstring text = text_.GetRange(anchor_, caret_);
    std::wstring out;
    // Line breaks leave as CR LF, for the clipboard.
    for (wchar_t c : text) out += c == L'\n' ? std::wstring(L"\r\n") : std::wstring(1, c);
    return out;
}

void TintpadWindow::SetSelText(const std::wstring& text) {
    std::wstring normal;
    // CR LF and a lone CR both become LF: "a\r\nb\rc" gives "a\nb\nc".
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] != L'\r') normal += text[i];
        else if (i + 1 >= text.size() || text[i + 1] != L'\n') normal += L'\n';
    ReplaceSelection(normal, EditKind::Other);
}

void TintpadWindow::SelectWordAt(Position at) {
    const std::wstring_view line = text_.Line(at.line);
    // Widens over word characters on both sides. On "ab cd" at column 2 this selects "ab", and
    // between two non-word characters nothing is selected.
    int start = at.column, end = at.column;
    while (start > 0 && IsWordChar(line[static_cast<size_t>(start - 1)])) --start;
    while (end < static_cast<int>(line.size()) && IsWordChar(line[static_cast<size_t>(end)])) ++end;
    anchor_ = Position{at.line, start};
    MoveCaret(Position{at.line, end}, true);
}

// The keyDown handler can set code to 0 to consume the key; other values it sets are ignored,
// since the handling below uses key.
void TintpadWindow::OnKeyDown(WPARAM key) {
    const bool shift = GetKeyState(VK_SHIFT) < 0, control = GetKeyState(VK_CONTROL) < 0;
    if (events.keyDown) {
        int code = static_cast<int>(key);
        events.keyDown(code, ShiftState());
        if (code == 0) return;
    }
    const std::wstring_view line = text_.Line(caret_.line);
    // At column 0 this goes to the end of the previous line. Otherwise it skips non-word
    // characters, then word characters, and lands at the start of a word.
    auto wordLeft = [&] {
        Position at = caret_;
        if (at.column == 0) return at.line > 0 ? Position{at.line - 1, static_cast<int>(text_.Line(at.line - 1).size())} : at;
        const std::wstring_view text = text_.Line(at.line);
        while (at.column > 0 && !IsWordChar(text[static_cast<size_t>(at.column - 1)])) --at.column;
        while (at.column > 0 && IsWordChar(text[static_cast<size_t>(at.column - 1)])) --at.column;
        return at;
    };
    // At the end of a line this goes to the start of the next line. Otherwise it skips the rest of
    // the word, then non-word characters, and lands at the next word.
    auto wordRight = [&] {
        Position at = caret_;
        const std::wstring_view text = text_.Line(at.line);
        if (at.column >= static_cast<int>(text.size())) return at.line + 1 < text_.LineCount() ? Position{at.line + 1, 0} : at;
        while (at.column < static_cast<int>(text.size()) && IsWordChar(text[static_cast<size_t>(at.column)])) ++at.column;
        while (at.column < static_cast<int>(text.size()) && !IsWordChar(text[static_cast<size_t>(at.column)])) ++at.column;
        return at;
    };
    // Vertical moves aim at the pixel column where they began, kept in preferredX_ until a
    // horizontal move or typing clears it. PositionAt clamps off-screen rows, so the line is set
    // to the target afterwards.
    auto vertical = [&](int lines) {
        if (preferredX_ < 0) preferredX_ = XOf(caret_);
        const int target = std::clamp(caret_.line + lines, 0, text_.LineCount() - 1);
        Position at = PositionAt(preferredX_, (target - topLine_) * lineHeight_ + 1);
        at.line = target;
        const int keep = preferredX_;
        MoveCaret(at, shift);
        preferredX_ = keep;
    };
    switch (key) {
    case VK_LEFT:
        preferredX_ = -1;
        // Without Shift, an existing selection collapses to its start (and Right below collapses
        // to its end) instead of moving.
        if (!shift && !NoSelection()) MoveCaret(anchor_ < caret_ ? anchor_ : caret_, false);
        else if (control) MoveCaret(wordLeft(), shift);
        else MoveCaret(caret_.column > 0 ? Position{caret_.line, caret_.column - 1}
                                         : caret_.line > 0 ? Position{caret_.line - 1, static_cast<int>(text_.Line(caret_.line - 1).size())} : caret_,
                       shift);
        return;
    case VK_RIGHT:
        preferredX_ = -1;
        if (!shift && !NoSelection()) MoveCaret(anchor_ < caret_ ? caret_ : anchor_, false);
        else if (control) MoveCaret(wordRight(), shift);
        else MoveCaret(caret_.column < static_cast<int>(line.size()) ? Position{caret_.line, caret_.column + 1}
                       : caret_.line + 1 < text_.LineCount() ? Position{caret_.line + 1, 0} : caret_,
                       shift);
        return;
    case VK_UP: vertical(-1); return;
    case VK_DOWN: vertical(1); return;
    case VK_PRIOR: vertical(-VisibleLines()); return;
    case VK_NEXT: vertical(VisibleLines()); return;
    case VK_HOME: {
        preferredX_ = -1;
        if (control) {
            MoveCaret(Position{}, shift);
            return;
        }
        // Home goes to the first non-blank, then to the line start.
        int first = 0;
        while (first < static_cast<int>(line.size()) && (line[static_cast<size_t>(first)] == L' ' || line[static_cast<size_t>(first)] == L'\t')) ++first;
        // Home alternates: on "    x" it goes to column 4, and from column 4 it goes to 0.
        MoveCaret(Position{caret_.line, caret_.column == first ? 0 : first}, shift);
        return;
    }
    case VK_END:
        preferredX_ = -1;
        MoveCaret(control ? text_.End() : Position{caret_.line, static_cast<int>(line.size())}, shift);
        return;
    case VK_DELETE:
        // Shift+Del cuts; below, Ctrl+Ins copies and Shift+Ins pastes.
        if (shift) Cut();
        else DeleteForward();
        return;
    case VK_INSERT:
        if (control) Copy();
        else if (shift) Paste();
        return;
    default:
        break;
    }
    if (control) {
        switch (key) {
        // The -1s select everything in SetSelection.
        case 'A': SetSelection(-1, -1, -1, 8192, -1); return;
        case 'C': Copy(); return;
        case 'X': Cut(); return;
        case 'V': Paste(); return;
        case 'Z': Undo(); return;
        case 'Y': Redo(); return;
        default: break;
        }
    }
}

// Enter arrives as '\r'. Other control characters and DEL insert nothing, but the keyPress event
// fires for every character.
void TintpadWindow::OnChar(wchar_t character) {
    preferredX_ = -1;
    if (character == L'\b') {
        Backspace();
    } else if (character == L'\r') {
        NewLine();
    } else if (character == L'\t') {
        // Tab with a selection over more than one line indents those lines, and Shift+Tab outdents
        // them.
        if (anchor_.line != caret_.line) IndentSelection(GetKeyState(VK_SHIFT) < 0);
        else TypeText(L"\t");
    } else if (character >= 0x20 && character != 0x7F) {
        TypeText(std::wstring(1, character));
    }
    if (events.keyPress) events.keyPress(character);
}

void TintpadWindow::OnMouseDown(int x, int y, bool extend) {
    // Drag-selecting starts before the focus moves: taking the focus can activate the
    // document, whose handlers run pending messages, and a quick click's button-up may be
    // among them. It must find the drag started so that it can end it.
    selecting_ = true;
    SetCapture(hwnd_);
    // Every 50 ms the timer re-reads the mouse, so holding it still outside the window keeps the
    // selection moving.
    SetTimer(hwnd_, kScrollTimer, 50, nullptr);
    preferredX_ = -1;
    // With Shift held, the click extends the current selection instead of starting a new one.
    MoveCaret(PositionAt(x, y), extend);
    ::SetFocus(hwnd_);
}

void TintpadWindow::EndSelecting() {
    if (!selecting_) return;
    selecting_ = false;
    KillTimer(hwnd_, kScrollTimer);
    if (GetCapture() == hwnd_) ReleaseCapture();
}

void TintpadWindow::OnMouseMove(int x, int y, bool buttonDown) {
    if (!selecting_) return;
    // This also runs from the timer, which reads the button state directly.
    if (!buttonDown) {
        EndSelecting();  // the button went up where this window could not see it
        return;
    }
    MoveCaret(PositionAt(x, y), true);
}

LRESULT TintpadWindow::OnMessage(UINT message, WPARAM w, LPARAM l) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(hwnd_, &paint);
        Paint(dc, paint.rcPaint);
        EndPaint(hwnd_, &paint);
        return 0;
    }
    // Nothing is erased; Paint covers the whole area itself, which avoids flicker.
    case WM_ERASEBKGND:
        return 1;
    case WM_SIZE:
        // Page sizes depend on the client size.
        UpdateScrollBars();
        return 0;
    case WM_SETFOCUS:
        // A 2-pixel caret as tall as a line, created on focus and destroyed when focus goes.
        CreateCaret(hwnd_, nullptr, 2, lineHeight_);
        UpdateCaret();
        ShowCaret(hwnd_);
        if (events.gotFocus) events.gotFocus();
        return 0;
    case WM_KILLFOCUS:
        DestroyCaret();
        if (events.lostFocus) events.lostFocus();
        return 0;
    case WM_GETDLGCODE:
        // Asks a dialog to deliver every key, including Tab and arrows, to this control.
        return DLGC_WANTALLKEYS | DLGC_WANTCHARS | DLGC_WANTTAB;
    case WM_KEYDOWN:
        OnKeyDown(w);
        return 0;
    case WM_CHAR:
        OnChar(static_cast<wchar_t>(w));
        return 0;
    case WM_LBUTTONDOWN:
        OnMouseDown(GET_X_LPARAM(l), GET_Y_LPARAM(l), (w & MK_SHIFT) != 0);
        return 0;
    case WM_LBUTTONDBLCLK:
        SelectWordAt(PositionAt(GET_X_LPARAM(l), GET_Y_LPARAM(l)));
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(GET_X_LPARAM(l), GET_Y_LPARAM(l), (w & MK_LBUTTON) != 0);
        return 0;
    case WM_CAPTURECHANGED:
        // Capture taken by another window ends a drag selection.
        if (reinterpret_cast<HWND>(l) != hwnd_) EndSelecting();
        return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
        EndSelecting();
        if (events.mouseUp)
            events.mouseUp(message == WM_LBUTTONUP ? 1 : 2, ShiftState(), GET_X_LPARAM(l), GET_Y_LPARAM(l));
        return 0;
    case WM_TIMER:
        if (w == kScrollTimer && selecting_) {
            // Drag-select beyond the edges scrolls.
            POINT point;
            GetCursorPos(&point);
            ScreenToClient(hwnd_, &point);
            // Feeding the position in moves the caret past the edge, and MoveCaret's scrolling
            // makes the text follow.
            OnMouseMove(point.x, point.y, GetKeyState(VK_LBUTTON) < 0);
        }
        return 0;
    case WM_MOUSEWHEEL: {
        // One notch of 120 scrolls 3 lines, upward for a positive delta: 120 gives -3. A delta
        // below 120, such as 60, rounds to no scroll.
        const int lines = -GET_WHEEL_DELTA_WPARAM(w) / WHEEL_DELTA * 3;
        ScrollToLine(topLine_ + lines);
        return 0;
    }
    case WM_VSCROLL: {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_ALL;
        GetScrollInfo(hwnd_, SB_VERT, &info);
        int top = topLine_;
        switch (LOWORD(w)) {
        case SB_LINEUP: --top; break;
        case SB_LINEDOWN: ++top; break;
        case SB_PAGEUP: top -= VisibleLines(); break;
        case SB_PAGEDOWN: top += VisibleLines(); break;
        case SB_THUMBTRACK:
        // nTrackPos is read from the bar instead of the 16-bit position in w.
        case SB_THUMBPOSITION: top = info.nTrackPos; break;
        case SB_TOP: top = 0; break;
        // Puts the last line at the top; ScrollToLine clamps every value chosen here.
        case SB_BOTTOM: top = text_.LineCount() - 1; break;
        default: break;
        }
        ScrollToLine(top);
        return 0;
    }
    case WM_HSCROLL: {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_ALL;
        GetScrollInfo(hwnd_, SB_HORZ, &info);
        int x = scrollX_;
        switch (LOWORD(w)) {
        case SB_LINELEFT: x -= charWidth_; break;
        case SB_LINERIGHT: x += charWidth_; break;
        // A page is the bar's page size, which is the client width.
        case SB_PAGELEFT: x -= static_cast<int>(info.nPage); break;
        case SB_PAGERIGHT: x += static_cast<int>(info.nPage); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: x = info.nTrackPos; break;
        default: break;
        }
        // Only clamped at 0; the right limit is the bar's range.
        scrollX_ = std::max(0, x);
        UpdateScrollBars();
        UpdateCaret();
        InvalidateRect(hwnd_, nullptr, FALSE);
        return 0;
    }
    default:
        return DefWindowProcW(hwnd_, message, w, l);
    }
}

}  // namespace tintpad
