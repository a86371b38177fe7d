// Tintpad: the environment's source editor, a Win32 control of its own. It draws the text
// itself (so colouring, large files and long lines stay fast), keeps the text model, its
// colouring and undo, and offers the members the environment uses: properties, methods
// and events as callbacks.
#pragma once

#include <windows.h>

#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "SyntaxColorizer.h"
#include "quil/QuilBoundWindow.h"
#include "TextBuffer.h"
#include "TextFile.h"
#include "TextSearch.h"

namespace tintpad {

struct EditorColors {
    COLORREF back = RGB(255, 255, 255);
    COLORREF fore = RGB(0, 0, 0);
    COLORREF selFore = RGB(255, 255, 255);
    COLORREF selBack = RGB(0, 84, 166);
    COLORREF keyword = RGB(0, 0, 192);
    COLORREF comment = RGB(0, 128, 0);
    COLORREF string = RGB(160, 0, 0);
    COLORREF number = RGB(128, 0, 128);
    COLORREF preprocessor = RGB(128, 64, 0);
    COLORREF currentLine = RGB(242, 246, 252);
};

// The events of the contract.
struct EditorEvents {
    std::function<void()> gotFocus, lostFocus;
    // Seen before the editor acts on the key; setting key to 0 keeps the key from the editor.
    std::function<void(int& key, int shift)> keyDown;
    // After the character has gone into the text (or acted, for Backspace and Enter).
    std::function<void(int character)> keyPress;
    std::function<void(int button, int shift, int x, int y)> mouseUp;
    std::function<void(int column, int line)> updateCursorPos;
    std::function<void(const std::wstring&)> fileLoaded, fileSaved;
    std::function<void()> dirty;
};

class TintpadWindow : public QuilBoundWindow<TintpadWindow> {
public:
    static bool RegisterClass(HINSTANCE instance);

    TintpadWindow() = default;
    ~TintpadWindow();

    bool Create(HWND parent, const RECT& place, int id = 0);
    HWND hWnd() const { return hwnd_; }

    // --- properties ---
    EditorColors colors;
    EditorEvents events;
    // An exception from a message handler (the editor's own or an event's): the host reports
    // it and answers true to run the message again. Without a host it is only counted.
    std::function<bool(std::exception_ptr)> onFailure;
    int Failures() const { return WindowFailures(); }
    void SetFont(const std::wstring& name, int pointSize, bool bold, bool italic, bool underline);
    bool autoBackup = false;
    bool ColorSyntax() const { return colorSyntax_; }
    void SetColorSyntax(bool on);
    bool BasicSyntax() const { return colorizer_.GetLanguage() == Language::Basic; }
    bool Dirty() const { return text_.Dirty(); }
    void SetDirty(bool dirty);
    bool held = false;
    int LineNum() const { return caret_.line + 1; }
    int ColNum() const { return caret_.column + 1; }
    void SetLineNum(int line);
    void SetColNum(int column);
    std::wstring Line(int line) const;  // 1-based
    int LineCount() const { return text_.LineCount(); }
    bool NoSelection() const { return anchor_ == caret_; }
    std::wstring SelText() const;
    void SetSelText(const std::wstring& text);
    int LeftMargin() const { return margin_; }
    // For windows drawn beside the text (quick help): the font, a row's height, the caret's
    // top left in client pixels, and how far the text is scrolled to the left.
    HFONT Font() const { return font_; }
    int LineHeight() const { return lineHeight_; }
    int CharWidth() const { return charWidth_; }
    int TabWidth() const { return tabWidth_; }
    POINT CaretPoint() const { return POINT{XOf(caret_), (caret_.line - topLine_) * lineHeight_}; }
    int ScrollX() const { return scrollX_; }
    std::wstring Text() const { return text_.Text(L"\r\n"); }
    void SetText(const std::wstring& text);
    const FileFormat& Format() const { return format_; }
    const std::wstring& FileName() const { return fileName_; }
    // Why the last load or save failed, and what the last save had to change (an encoding).
    const std::wstring& LastError() const { return lastError_; }
    const std::wstring& LastNotice() const { return lastNotice_; }
    // The text as it goes back to its file: every line with its own ending.
    std::wstring RawText() const { return text_.RawText(); }

    // --- methods ---
    bool LoadFromFile(const std::wstring& path);
    bool SaveToFile();
    // Saves under another name, which becomes the file's name.
    bool SaveToFileAs(const std::wstring& path);
    void SetLanguage(int code);
    bool FindText(const std::wstring& text, bool wholeWord, bool matchCase, bool down);
    int ReplaceAll(const std::wstring& text, const std::wstring& replacement, bool wholeWord, bool matchCase, bool down,
                   bool selectionOnly);
    void MoveToLine(int line);
    void ReplaceLine(int line, const std::wstring& text);
    void GetSelection(int* startLine, int* startColumn, int* endLine, int* endColumn) const;
    // Select All passes -1, -1, -1, 8192, -1.
    void SetSelection(int startLine, int startColumn, int endLine, int endColumn, int flags);
    void Cut();
    void Copy();
    void Paste();
    bool Undo();
    bool Redo();
    void Release() { held = false; }
    void RefreshComplete();
    void SetFocus() { ::SetFocus(hwnd_); }

    // Editing as keys do it (also used by tests).
    void TypeText(const std::wstring& text);
    void Backspace();
    void DeleteForward();
    void NewLine();
    void IndentSelection(bool outdent);
    void MoveCaret(Position to, bool extend);
    Position Caret() const { return caret_; }
    Position Anchor() const { return anchor_; }
    int TopLine() const { return topLine_; }
    int VisibleLines() const;
    // The pixel column of a position (for tests and mouse hits), and back.
    int XOf(Position position) const;
    Position PositionAt(int x, int y) const;

private:
    friend class QuilBoundWindow<TintpadWindow>;
    LRESULT OnMessage(UINT message, WPARAM w, LPARAM l);
    bool OnWindowFailure(std::exception_ptr failure) {
        return onFailure ? onFailure(failure) : QuilBoundWindow::OnWindowFailure(failure);
    }
    void Paint(HDC dc, const RECT& area);
    void PaintLine(HDC dc, int line, int y, const RECT& client);
    void OnKeyDown(WPARAM key);
    void OnChar(wchar_t character);
    void OnMouseDown(int x, int y, bool extend);
    void OnMouseMove(int x, int y, bool buttonDown);
    void EndSelecting();
    // Tells the host where the cursor is (after edits that move it without a key).
    void NotifyCursor();
    void SelectWordAt(Position at);
    void EnsureCaretVisible();
    void UpdateScrollBars();
    // Shows the text from that line down (kept within the text), caret and bars following.
    void ScrollToLine(int top);
    void UpdateCaret();
    void AfterEdit();
    // SetText's work, taking the text over (a loaded file's, without a copy).
    void TakeText(std::wstring text);
    void ReplaceSelection(const std::wstring& text, EditKind kind);
    COLORREF ColorOf(TokenKind kind) const;
    int ColumnWidthUpTo(std::wstring_view line, int column) const;

    HFONT font_ = nullptr;
    int lineHeight_ = 16;
    int charWidth_ = 8;
    int tabWidth_ = 4;
    int margin_ = 4;
    TextBuffer text_;
    SyntaxColorizer colorizer_;
    bool colorSyntax_ = true;
    Position caret_;
    Position anchor_;
    int preferredX_ = -1;
    int topLine_ = 0;
    int scrollX_ = 0;
    // What the scroll bars were last set to.
    SCROLLINFO shownVertical_{};
    SCROLLINFO shownHorizontal_{};
    bool settingBars_ = false;  // inside UpdateScrollBars (a bar's resize comes back to it)
    bool selecting_ = false;
    bool wasDirty_ = false;
    FileFormat format_;
    std::wstring fileName_;
    std::wstring lastError_, lastNotice_;
    mutable std::vector<Span> spans_;
};

}  // namespace tintpad
