// The source editor contract kept by Tintpad, the environment's own editor control. The
// control knows nothing of the environment: this file is the only place that sees both,
// so the control can change inside without the environment noticing and the contract
// holds no type of the control's.
#include <utility>

#include "TintpadWindow.h"
#include "components/SourceEditor.h"

namespace {

// Implements the SourceEditor contract over one TintpadWindow that it owns by value. Every
// contract call forwards to that window, and the window's events are relayed into events_, so
// listeners never see a tintpad type.
class TintpadSourceEditor final : public SourceEditor {
public:
    // Each control event is bound once, here, to a lambda that reads events_ at the moment the
    // event fires. Handlers that are assigned through Events() after construction are therefore
    // still reached. The lambdas capture this, which is why copying is deleted below.
    TintpadSourceEditor() {
        // The control's events reach whoever listens to the contract's, set now or later.
        tintpad::EditorEvents& own = window_.events;
        own.gotFocus = [this] { Raise(events_.gotFocus); };
        own.lostFocus = [this] { Raise(events_.lostFocus); };
        // key stays a reference the whole way through: Raise deduces int& and forwards it. A
        // change a listener makes to key therefore lands in the control's own variable.
        own.keyDown = [this](int& key, int shift) { Raise(events_.keyDown, key, shift); };
        own.keyPress = [this](int character) { Raise(events_.keyPress, character); };
        own.mouseUp = [this](int button, int shift, int x, int y) { Raise(events_.mouseUp, button, shift, x, y); };
        own.updateCursorPos = [this](int column, int line) { Raise(events_.updateCursorPos, column, line); };
        own.fileLoaded = [this](const std::wstring& path) { Raise(events_.fileLoaded, path); };
        own.fileSaved = [this](const std::wstring& path) { Raise(events_.fileSaved, path); };
        own.dirty = [this] { Raise(events_.dirty); };
    }
    // A copy would copy window_ along with its event lambdas, which still point at the original
    // adapter's events_. Forbidding copies keeps each window tied to its own adapter.
    TintpadSourceEditor(const TintpadSourceEditor&) = delete;
    TintpadSourceEditor& operator=(const TintpadSourceEditor&) = delete;

    // --- the window ---
    bool Create(HWND parent, const RECT& place) override {
        // Returns the control's own result for creating its window under parent at place.
        return window_.Create(parent, place);
    }
    HWND hWnd() const override { return window_.hWnd(); }
    void SetFocus() override { window_.SetFocus(); }
    SourceEditorEvents& Events() override { return events_; }
    // The handler is moved into the control's onFailure, so this adapter keeps no copy of it.
    void SetFailureHandler(std::function<bool(std::exception_ptr)> handler) override {
        window_.onFailure = std::move(handler);
    }

    // --- appearance ---
    SourceEditorColors Colors() const override {
        // Colors are copied field by field, here and in SetColors, so the two color structs need
        // not share a layout. A field added to either struct is not carried across until it is
        // added in both methods.
        const tintpad::EditorColors& own = window_.colors;
        SourceEditorColors colors;
        colors.back = own.back;
        colors.fore = own.fore;
        colors.selFore = own.selFore;
        colors.selBack = own.selBack;
        colors.keyword = own.keyword;
        colors.comment = own.comment;
        colors.string = own.string;
        colors.number = own.number;
        colors.preprocessor = own.preprocessor;
        colors.currentLine = own.currentLine;
        return colors;
    }
    void SetColors(const SourceEditorColors& colors) override {
        tintpad::EditorColors& own = window_.colors;
        own.back = colors.back;
        own.fore = colors.fore;
        own.selFore = colors.selFore;
        own.selBack = colors.selBack;
        own.keyword = colors.keyword;
        own.comment = colors.comment;
        own.string = colors.string;
        own.number = colors.number;
        own.preprocessor = colors.preprocessor;
        own.currentLine = colors.currentLine;
        // Before Create there is no window, so only the stored colors change. Once the window
        // exists, its whole client area is invalidated without erasing the background, so the next
        // paint uses the new colors.
        if (window_.hWnd()) InvalidateRect(window_.hWnd(), nullptr, FALSE);
    }
    void SetFont(const std::wstring& name, int pointSize, bool bold, bool italic, bool underline) override {
        window_.SetFont(name, pointSize, bold, italic, underline);
    }
    bool ColorSyntax() const override { return window_.ColorSyntax(); }
    void SetColorSyntax(bool on) override { window_.SetColorSyntax(on); }
    void SetLanguage(int code) override { window_.SetLanguage(code); }
    HFONT Font() const override { return window_.Font(); }
    int LineHeight() const override { return window_.LineHeight(); }
    int CharWidth() const override { return window_.CharWidth(); }
    int TabWidth() const override { return window_.TabWidth(); }
    int LeftMargin() const override { return window_.LeftMargin(); }
    int ScrollX() const override { return window_.ScrollX(); }
    POINT CaretPoint() const override { return window_.CaretPoint(); }

    // --- the file ---
    bool LoadFromFile(const std::wstring& path) override { return window_.LoadFromFile(path); }
    bool SaveToFile() override { return window_.SaveToFile(); }
    bool SaveToFileAs(const std::wstring& path) override { return window_.SaveToFileAs(path); }
    // Whether the file is binary is read from the control's current file format; the adapter keeps
    // no flag of its own.
    bool BinaryFile() const override { return window_.Format().binary; }
    std::wstring LastError() const override { return window_.LastError(); }
    std::wstring LastNotice() const override { return window_.LastNotice(); }
    bool AutoBackup() const override { return window_.autoBackup; }
    void SetAutoBackup(bool on) override { window_.autoBackup = on; }
    bool Dirty() const override { return window_.Dirty(); }
    void SetDirty(bool dirty) override { window_.SetDirty(dirty); }
    // Held is a plain field on the control. It is read and written here with no other effect from
    // the adapter.
    bool Held() const override { return window_.held; }
    void SetHeld(bool held) override { window_.held = held; }
    void RefreshComplete() override { window_.RefreshComplete(); }

    // --- text, cursor and selection ---
    std::wstring Text() const override { return window_.Text(); }
    int LineCount() const override { return window_.LineCount(); }
    std::wstring Line(int line) const override { return window_.Line(line); }
    void ReplaceLine(int line, const std::wstring& text) override { window_.ReplaceLine(line, text); }
    int LineNum() const override { return window_.LineNum(); }
    void SetLineNum(int line) override { window_.SetLineNum(line); }
    int ColNum() const override { return window_.ColNum(); }
    void SetColNum(int column) override { window_.SetColNum(column); }
    void MoveToLine(int line) override { window_.MoveToLine(line); }
    bool NoSelection() const override { return window_.NoSelection(); }
    std::wstring SelText() const override { return window_.SelText(); }
    void SetSelText(const std::wstring& text) override { window_.SetSelText(text); }
    // The out-pointers go straight to the control, which fills them; this adapter adds no checks
    // of its own.
    void GetSelection(int* startLine, int* startColumn, int* endLine, int* endColumn) const override {
        window_.GetSelection(startLine, startColumn, endLine, endColumn);
    }
    void SetSelection(int startLine, int startColumn, int endLine, int endColumn, int flags) override {
        window_.SetSelection(startLine, startColumn, endLine, endColumn, flags);
    }
    void TypeText(const std::wstring& text) override { window_.TypeText(text); }
    void NewLine() override { window_.NewLine(); }

    // --- commands ---
    bool FindText(const std::wstring& text, bool wholeWord, bool matchCase, bool down) override {
        return window_.FindText(text, wholeWord, matchCase, down);
    }
    // Every parameter passes through unchanged, and the control's count of replacements is
    // returned as is.
    int ReplaceAll(const std::wstring& text, const std::wstring& replacement, bool wholeWord, bool matchCase, bool down,
                   bool selectionOnly) override {
        return window_.ReplaceAll(text, replacement, wholeWord, matchCase, down, selectionOnly);
    }
    void Cut() override { window_.Cut(); }
    void Copy() override { window_.Copy(); }
    void Paste() override { window_.Paste(); }
    bool Undo() override { return window_.Undo(); }
    bool Redo() override { return window_.Redo(); }

private:
    // Calls handler only when it holds a target, so any contract event left unset is silently
    // dropped. The arguments are perfectly forwarded, which keeps references such as keyDown's key
    // as references.
    template <typename Handler, typename... Args>
    static void Raise(const Handler& handler, Args&&... args) {
        if (handler) handler(std::forward<Args>(args)...);
    }

    // Declared before window_, so it is constructed before the window and destroyed after it. It
    // therefore outlives any event the window raises while it is being torn down.
    SourceEditorEvents events_;
    // The editor control itself. Its events member is rewired by the constructor above.
    tintpad::TintpadWindow window_;
};

}  // namespace

// Gives the caller a new adapter, owned through the contract's type only.
std::unique_ptr<SourceEditor> CreateSourceEditor() { return std::make_unique<TintpadSourceEditor>(); }
