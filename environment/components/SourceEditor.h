// SourceEditor: the source editor as the environment uses it. A child window holding one
// file's text with its colouring, search and undo, and the events a code document listens
// to. The environment reaches the editor component only through this contract and gets one
// only from CreateSourceEditor(), so another editor can take its place and the documents
// can be tested against any editor that keeps it.
//
// Lines and columns count from 1, as the add-ins see them.
#pragma once

#include <windows.h>

#include <exception>
#include <functional>
#include <memory>
#include <string>

struct SourceEditorColors {
    COLORREF back = 0, fore = 0;
    COLORREF selFore = 0, selBack = 0;
    COLORREF keyword = 0, comment = 0, string = 0, number = 0, preprocessor = 0;
    COLORREF currentLine = 0;
};

struct SourceEditorEvents {
    std::function<void()> gotFocus, lostFocus;
    // Seen before the editor acts on the key; setting key to 0 keeps the key from the editor.
    std::function<void(int& key, int shift)> keyDown;
    // After the character has gone into the text (or acted, for Backspace and Enter).
    std::function<void(int character)> keyPress;
    // button: 1 left, 2 right.
    std::function<void(int button, int shift, int x, int y)> mouseUp;
    std::function<void(int column, int line)> updateCursorPos;
    std::function<void(const std::wstring& path)> fileLoaded, fileSaved;
    std::function<void()> dirty;
};

class SourceEditor {
public:
    virtual ~SourceEditor() = default;

    // --- the window ---
    virtual bool Create(HWND parent, const RECT& place) = 0;
    virtual HWND hWnd() const = 0;
    virtual void SetFocus() = 0;
    virtual SourceEditorEvents& Events() = 0;
    // Gets every exception from a message handler (the editor's own or an event's); it
    // answers true to run the message again.
    virtual void SetFailureHandler(std::function<bool(std::exception_ptr)> handler) = 0;

    // --- appearance ---
    virtual SourceEditorColors Colors() const = 0;
    virtual void SetColors(const SourceEditorColors& colors) = 0;
    virtual void SetFont(const std::wstring& name, int pointSize, bool bold, bool italic, bool underline) = 0;
    virtual bool ColorSyntax() const = 0;
    virtual void SetColorSyntax(bool on) = 0;
    // The keyword set: 0 C++, 1 Java, 2 Basic.
    virtual void SetLanguage(int code) = 0;
    // For windows drawn beside the text (quick help): the font, a row's height, a
    // character's width (the font has one pitch) and the tab stops, the text's left edge,
    // how far the text is scrolled to the left, and the caret's top left in client pixels.
    virtual HFONT Font() const = 0;
    virtual int LineHeight() const = 0;
    virtual int CharWidth() const = 0;
    virtual int TabWidth() const = 0;
    virtual int LeftMargin() const = 0;
    virtual int ScrollX() const = 0;
    virtual POINT CaretPoint() const = 0;

    // --- the file ---
    virtual bool LoadFromFile(const std::wstring& path) = 0;
    virtual bool SaveToFile() = 0;
    // Saves under another name, which becomes the file's name.
    virtual bool SaveToFileAs(const std::wstring& path) = 0;
    // The file loaded holds NUL bytes (its bytes are kept as they are).
    virtual bool BinaryFile() const = 0;
    // Why the last load or save failed, and what the last save had to change (an encoding).
    virtual std::wstring LastError() const = 0;
    virtual std::wstring LastNotice() const = 0;
    // Saving keeps the old file beside it as path + ".bak".
    virtual bool AutoBackup() const = 0;
    virtual void SetAutoBackup(bool on) = 0;
    virtual bool Dirty() const = 0;
    virtual void SetDirty(bool dirty) = 0;
    // Held by an add-in: the document stays loaded while it is hidden.
    virtual bool Held() const = 0;
    virtual void SetHeld(bool held) = 0;
    // Colours and draws the whole text again.
    virtual void RefreshComplete() = 0;

    // --- text, cursor and selection ---
    virtual std::wstring Text() const = 0;
    virtual int LineCount() const = 0;
    virtual std::wstring Line(int line) const = 0;
    virtual void ReplaceLine(int line, const std::wstring& text) = 0;
    virtual int LineNum() const = 0;
    virtual void SetLineNum(int line) = 0;
    virtual int ColNum() const = 0;
    virtual void SetColNum(int column) = 0;
    // Puts the cursor at the start of the line and shows it.
    virtual void MoveToLine(int line) = 0;
    virtual bool NoSelection() const = 0;
    virtual std::wstring SelText() const = 0;
    virtual void SetSelText(const std::wstring& text) = 0;
    virtual void GetSelection(int* startLine, int* startColumn, int* endLine, int* endColumn) const = 0;
    // Select All passes -1, -1, -1, 8192, -1.
    virtual void SetSelection(int startLine, int startColumn, int endLine, int endColumn, int flags) = 0;
    // Editing as the keys do it: typed text replaces the selection and is undone as typing.
    virtual void TypeText(const std::wstring& text) = 0;
    // Enter: a new line, indented as the one it leaves.
    virtual void NewLine() = 0;

    // --- commands ---
    virtual bool FindText(const std::wstring& text, bool wholeWord, bool matchCase, bool down) = 0;
    virtual int ReplaceAll(const std::wstring& text, const std::wstring& replacement, bool wholeWord, bool matchCase,
                           bool down, bool selectionOnly) = 0;
    virtual void Cut() = 0;
    virtual void Copy() = 0;
    virtual void Paste() = 0;
    virtual bool Undo() = 0;
    virtual bool Redo() = 0;
};

// The one place an editor comes from: the environment's own editor component.
std::unique_ptr<SourceEditor> CreateSourceEditor();
