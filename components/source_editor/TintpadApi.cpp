// Tintpad: the members the environment calls.
#include <algorithm>
#include <utility>

#include "TintpadWindow.h"

namespace tintpad {

bool TintpadWindow::LoadFromFile(const std::wstring& path) {
    std::wstring text;
    FileFormat format;
    if (!LoadTextFile(path, text, format, lastError_)) return false;
    format_ = format;
    fileName_ = path;
    TakeText(std::move(text));
    if (events.fileLoaded) events.fileLoaded(path);
    if (events.updateCursorPos) events.updateCursorPos(1, 1);
    return true;
}

// The notice is cleared first so that a notice from an earlier save is never shown for this one.
// format_ is passed by reference, so a switch to UTF-8 sticks for later saves.
bool TintpadWindow::SaveToFile() {
    lastNotice_.clear();
    if (fileName_.empty()) {
        lastError_ = L"the text has no file";
        return false;
    }
    if (!SaveTextFile(fileName_, text_.RawText(), format_, autoBackup, lastError_, &lastNotice_)) return false;
    lastError_.clear();
    if (events.fileSaved) events.fileSaved(fileName_);
    return true;
}

// SaveToFile reads fileName_, so the new path is set before the call and put back when saving
// fails.
bool TintpadWindow::SaveToFileAs(const std::wstring& path) {
    const std::wstring previous = fileName_;
    fileName_ = path;
    if (SaveToFile()) return true;
    fileName_ = previous;
    return false;
}

bool TintpadWindow::FindText(const std::wstring& text, bool wholeWord, bool matchCase, bool down) {
    Position start, end;
    // Searching on starts after the current match, so Find Next moves on.
    const Position from = down ? (anchor_ < caret_ ? caret_ : anchor_) : (anchor_ < caret_ ? anchor_ : caret_);
    if (!FindNext(text_, text, from, FindOptions{wholeWord, matchCase, down}, &start, &end)) return false;
    // The match becomes the selection, with the anchor at its start and the caret at its end.
    anchor_ = start;
    MoveCaret(end, true);
    return true;
}

int TintpadWindow::ReplaceAll(const std::wstring& text, const std::wstring& replacement, bool wholeWord, bool matchCase,
                              bool down, bool selectionOnly) {
    const Position from = anchor_ < caret_ ? anchor_ : caret_;
    const Position to = anchor_ < caret_ ? caret_ : anchor_;
    // Replacing stays within the selection only when selectionOnly is set and the selection is not
    // empty; otherwise the whole text is searched.
    const int count = tintpad::ReplaceAll(text_, text, replacement, FindOptions{wholeWord, matchCase, down},
                                          selectionOnly && from != to, from, to);
    // Replacements can shorten lines, so the caret is clamped and the selection collapses onto it.
    caret_ = anchor_ = text_.Clamp(caret_);
    AfterEdit();
    NotifyCursor();
    return count;
}

// The line number is 1-based and clamped into the text. For example, with 30 visible lines and
// target 100 out of sight, topLine_ becomes 100 - 10 = 90.
void TintpadWindow::MoveToLine(int line) {
    const int target = std::clamp(line, 1, text_.LineCount()) - 1;
    // A line out of sight comes to the top third of the window (decided before the caret
    // moves, which would scroll it just into view at the bottom).
    const int visible = VisibleLines();
    const bool outOfSight = target < topLine_ || target >= topLine_ + visible;
    if (outOfSight) topLine_ = std::max(0, target - visible / 3);
    MoveCaret(Position{target, 0}, false);
    // After topLine_ is set, the target is in view, so MoveCaret does not scroll; the bars, caret
    // and text therefore have to be refreshed here.
    if (outOfSight) {
        UpdateScrollBars();
        UpdateCaret();
        if (hwnd_) InvalidateRect(hwnd_, nullptr, FALSE);
    }
}

// 1-based line, keeping the column; MoveCaret clamps it into the text. SetColNum below does the
// same for the column on the current line.
void TintpadWindow::SetLineNum(int line) { MoveCaret(Position{line - 1, caret_.column}, false); }

void TintpadWindow::SetColNum(int column) { MoveCaret(Position{caret_.line, column - 1}, false); }

// 1-based line. The line may become shorter, so both ends of the selection are clamped.
void TintpadWindow::ReplaceLine(int line, const std::wstring& text) {
    text_.ReplaceLine(line - 1, text);
    caret_ = text_.Clamp(caret_);
    anchor_ = text_.Clamp(anchor_);
    AfterEdit();
    NotifyCursor();
}

void TintpadWindow::NotifyCursor() {
    if (events.updateCursorPos) events.updateCursorPos(caret_.column + 1, caret_.line + 1);
}

// Gives the selection ordered start before end, 1-based; null pointers are skipped.
void TintpadWindow::GetSelection(int* startLine, int* startColumn, int* endLine, int* endColumn) const {
    const Position from = anchor_ < caret_ ? anchor_ : caret_;
    const Position to = anchor_ < caret_ ? caret_ : anchor_;
    if (startLine) *startLine = from.line + 1;
    if (startColumn) *startColumn = from.column + 1;
    if (endLine) *endLine = to.line + 1;
    if (endColumn) *endColumn = to.column + 1;
}

// Three -1s select everything, and the other values and the last argument are ignored; Ctrl+A in
// OnKeyDown calls it that way.
void TintpadWindow::SetSelection(int startLine, int startColumn, int endLine, int endColumn, int) {
    if (startLine == -1 && startColumn == -1 && endLine == -1) {
        // Select All.
        anchor_ = Position{};
        MoveCaret(text_.End(), true);
        return;
    }
    anchor_ = text_.Clamp(Position{startLine - 1, startColumn - 1});
    MoveCaret(Position{endLine - 1, endColumn - 1}, true);
}

void TintpadWindow::Copy() {
    // The block holds the text with its terminating NUL; SelText has already turned line breaks
    // into CR LF.
    if (NoSelection() || !OpenClipboard(hwnd_)) return;
    const std::wstring text = SelText();
    EmptyClipboard();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    if (memory) {
        void* target = GlobalLock(memory);
        memcpy(target, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
        GlobalUnlock(memory);
        // On success the clipboard owns the memory; only when the hand-over fails is it freed
        // here.
        if (!SetClipboardData(CF_UNICODETEXT, memory)) GlobalFree(memory);
    }
    CloseClipboard();
}

void TintpadWindow::Cut() {
    if (NoSelection()) return;
    Copy();
    ReplaceSelection(L"", EditKind::Other);
}

void TintpadWindow::Paste() {
    if (!OpenClipboard(hwnd_)) return;
    std::wstring text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
            // Copies up to the first NUL of the clipboard text.
            text = chars;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    // SetSelText turns CR LF and lone CR into the buffer's LF.
    if (!text.empty()) SetSelText(text);
}

// The buffer gives back the position to put the cursor; the selection collapses there.
bool TintpadWindow::Undo() {
    Position cursor;
    if (!text_.Undo(&cursor)) return false;
    caret_ = anchor_ = text_.Clamp(cursor);
    AfterEdit();
    if (hwnd_) {
        EnsureCaretVisible();
        UpdateCaret();
    }
    NotifyCursor();
    return true;
}

bool TintpadWindow::Redo() {
    Position cursor;
    if (!text_.Redo(&cursor)) return false;
    caret_ = anchor_ = text_.Clamp(cursor);
    AfterEdit();
    if (hwnd_) {
        EnsureCaretVisible();
        UpdateCaret();
    }
    NotifyCursor();
    return true;
}

// Colour states are restarted for every line and the window is repainted, erasing its background
// first.
void TintpadWindow::RefreshComplete() {
    colorizer_.Restart(static_cast<size_t>(text_.LineCount()));
    UpdateScrollBars();
    if (hwnd_) InvalidateRect(hwnd_, nullptr, TRUE);
}

}  // namespace tintpad
