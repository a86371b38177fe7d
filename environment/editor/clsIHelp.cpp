/*
 * Gives a code document quick help: a member list of completions and a parameter tip for the call
 * being typed, both fed from a text index and from the project's class model. The index is built
 * on a background loader that posts a message to a hidden message-only window, and quick help
 * stays inactive until that message has installed it. Word analysis goes through Sources, which
 * sets foundClass_ as a side effect whenever a class of the project matches. AnalyseWord must
 * therefore run before foundClass_ is read. Columns are converted between the editor's UTF-16
 * units and the UTF-8 bytes that the text rules use.
 */
#include "editor/clsIHelp.h"

#include <algorithm>

#include "CallText.h"
#include "ClassResolution.h"
#include "MemberList.h"
#include "QuickHelpPlacement.h"
#include "TipLayout.h"
#include "base/Prompter.h"
#include "base/Utf8.h"
#include "components/ProjectModel.h"
#include "editor/QuickHelpTip.h"
#include "editor/frmDocument.h"

namespace qh = quil::quickhelp;
namespace ct = quil::classtree;

namespace {

constexpr wchar_t kClassName[] = L"QuillonQuickHelp";
// Posted from the loader's completion callback and handled on the UI thread in OnMessage.
constexpr UINT kIndexBuiltMessage = WM_APP + 40;
// Caps how many of a file's classes VariableType and LocalNames search for members.
constexpr std::size_t kClassesExamined = 10;

bool RegisterQuickHelpClass() {
    static bool registered = false;
    if (registered) return true;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &clsIHelp::WindowProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kClassName;
    registered = RegisterClassExW(&windowClass) != 0;
    return registered;
}

// The editor counts columns in UTF-16 units, quick help's text rules in UTF-8 bytes.
struct Utf8Line {
    std::string text;
    int column = 1;  // the cursor, 1-based, at most the length + 1
};

Utf8Line CursorLine(SourceEditor& editor) {
    const std::wstring line = editor.Line(editor.LineNum());
    const std::size_t before = std::min<std::size_t>(static_cast<std::size_t>(std::max(0, editor.ColNum() - 1)), line.size());
    return Utf8Line{ToUtf8(line), static_cast<int>(ToUtf8(std::wstring_view(line).substr(0, before)).size()) + 1};
}

int Utf16Column(const std::string& line, int utf8Column) {
    const std::size_t before = std::min<std::size_t>(static_cast<std::size_t>(std::max(0, utf8Column - 1)), line.size());
    return static_cast<int>(FromUtf8(std::string_view(line).substr(0, before)).size()) + 1;
}

// Only spaces and tabs are trimmed, and a line holding nothing else gives an empty string.
std::string Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

// LB_GETTEXTLEN counts no terminator, so one extra unit is reserved for the one LB_GETTEXT writes
// and then cut off. A bad index gives an empty string.
std::wstring ListText(HWND list, LRESULT index) {
    const LRESULT length = SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length == LB_ERR) return {};
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

// Where the member list and the tip stand: the editor fills its document's client area.
qh::EditorGeometry GeometryOf(SourceEditor& editor) {
    qh::EditorGeometry geometry;
    const POINT caret = editor.CaretPoint();
    geometry.caret = {caret.x, caret.y};
    geometry.rowHeight = editor.LineHeight();
    // The scroll offset is subtracted, so positions are measured from the visible left edge.
    geometry.leftMargin = editor.LeftMargin() - editor.ScrollX();
    RECT client{};
    GetClientRect(editor.hWnd(), &client);
    geometry.size = {client.right, client.bottom};
    return geometry;
}

// Text widths in the editor, whose font has one pitch and whose tabs stop every few columns.
qh::TextWidth EditorWidth(SourceEditor& editor) {
    // The lambda holds the editor by reference and must not outlive it. For example, with a tab
    // width of 4, a tab at column 5 jumps to (5/4+1)*4 = 8.
    return [&editor](std::string_view utf8) {
        int columns = 0;
        for (wchar_t c : FromUtf8(utf8)) columns = c == L'\t' ? (columns / editor.TabWidth() + 1) * editor.TabWidth() : columns + 1;
        return columns * editor.CharWidth();
    };
}

qh::ProjectClassMembers MembersOf(const ct::ClassEntry& found) {
    qh::ProjectClassMembers members;
    members.className = found.name;
    for (const ct::FunctionEntry& function : found.functions) members.functions.push_back({function.name, function.detail});
    for (const ct::VariableEntry& variable : found.variables) members.variables.push_back({variable.name, variable.type});
    return members;
}

bool StartsWithLetters(std::string_view name, const std::string& upperPrefix) {
    // The prefix must already be upper case. The comparison ignores case, and an empty prefix
    // matches every name.
    return name.size() >= upperPrefix.size() && qh::UpperCase(name.substr(0, upperPrefix.size())) == upperPrefix;
}

}  // namespace

// Class resolution's questions, answered from the index, the project and the document.
class clsIHelp::Sources final : public qh::ClassSources {
public:
    Sources(clsIHelp& help, frmDocument& document) : help_(help), document_(document) {}
    // A class counts as known to the library when the index has any entry under "Name::". Without
    // an index the answer is always false.
    bool LibraryHasClass(std::string_view name) override {
        return help_.index_ && !help_.index_->Lookup(std::string(name) + "::").empty();
    }
    // The class's definition file is searched before its implementation. The match is kept in
    // foundClass_ for the caller to read after analysis.
    bool FindProjectClass(std::string_view name) override {
        ProjectModel* project = help_.project ? help_.project() : nullptr;
        if (!project || !project->IsOpen()) return false;
        const ct::ClassEntry* found = project->FindClass(ct::FileKind::Definition, name);
        if (!found) found = project->FindClass(ct::FileKind::Implementation, name);
        if (!found) return false;
        help_.foundClass_ = found;
        return true;
    }
    std::string VariableType(std::string_view name) override { return help_.VariableType(document_, std::string(name)); }

private:
    clsIHelp& help_;
    frmDocument& document_;
};

// The message-only window exists only to receive the index-built message. If registration fails,
// hwnd_ stays null and no build result can arrive.
clsIHelp::clsIHelp() {
    QueryPerformanceFrequency(&frequency_);
    if (RegisterQuickHelpClass())
        CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr), this);
}

clsIHelp::~clsIHelp() {
    loader_.reset();  // waits for the worker, whose message then finds no window
    if (hwnd_ && IsWindow(hwnd_)) {
        HWND window = hwnd_;
        // The user data and hwnd_ are cleared before DestroyWindow, so nothing reaches this object
        // during destruction.
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        hwnd_ = nullptr;
        DestroyWindow(window);
    }
}

// Returns microseconds. For example, a frequency of 10,000,000 and a counter of 25,000,000 give
// 2,500,000. A zero frequency gives 0.
std::int64_t clsIHelp::Now() const {
    LARGE_INTEGER counter{};
    QueryPerformanceCounter(&counter);
    return frequency_.QuadPart ? counter.QuadPart * 1000000 / frequency_.QuadPart : 0;
}

LRESULT clsIHelp::OnMessage(UINT message, WPARAM w, LPARAM l) {
    if (message == kIndexBuiltMessage) {
        OnIndexBuilt();
        return 0;
    }
    return DefaultMessage(hwnd_, message, w, l);
}

// Returns true only when the index for the configured file is installed. Otherwise it may start a
// build and returns false, and every caller then gives up for this keystroke. An empty setting or
// "0" means there is no quick help file.
bool clsIHelp::LoadIndexFile() {
    const std::wstring name = quickHelpFile ? quickHelpFile() : std::wstring();
    if (name.empty() || name == L"0") return false;
    const std::string file = ToUtf8(name);
    if (index_ && index_->FileName() == file) return true;
    if (loader_ && loader_->FileName() == file) return false;  // still being built
    if (name == failedFile_) return false;                     // told already
    HWND window = hwnd_;
    loader_.reset();  // another file was being built: it is not wanted any more
    // The handle is captured by value, and the message is posted rather than sent, so the result
    // is taken on the UI thread.
    loader_ = std::make_unique<qh::BackgroundIndexLoader>(file, [window] { PostMessageW(window, kIndexBuiltMessage, 0, 0); });
    if (setStatus) setStatus(L"Building text index, please wait...", 16);
    return false;
}

// Take gives nothing until the loader has a result. On success the index takes the current time
// limit. On failure the file is remembered in failedFile_, so LoadIndexFile neither rebuilds it
// nor reports it again until another file is chosen.
void clsIHelp::OnIndexBuilt() {
    if (!loader_) return;
    std::optional<qh::IndexOutcome> outcome = loader_->Take();
    if (!outcome) return;
    loader_.reset();
    if (setStatus) setStatus(L"Ready", 0);
    if (outcome->ok) {
        index_.emplace(std::move(outcome->index));
        index_->SetTimeLimit(timeLimit ? timeLimit() : 0);
        failedFile_.clear();
        return;
    }
    index_.reset();
    failedFile_ = FromUtf8(outcome->fileName);
    std::wstring text = L"Can not open quick help file named " + failedFile_;
    if (!outcome->error.empty()) text += L"\r\n\r\n" + FromUtf8(outcome->error);
    CurrentPrompter().Message(GetActiveWindow(), text, kProgramTitle, MB_OK | MB_ICONERROR);
}

// foundClass_ is cleared whichever document goes, so no class entry found for it is read later.
void clsIHelp::Forget(const frmDocument& document) {
    if (tip_.document == &document) tip_ = TipState{};
    foundClass_ = nullptr;
}

// --- word analysis and its sources ---

qh::WordInfo clsIHelp::AnalyseWord(frmDocument& document) {
    // The old class is cleared first, so only a class found by this analysis counts. A cursor at
    // column 1 has no word before it.
    foundClass_ = nullptr;
    const Utf8Line line = CursorLine(document.tBox());
    if (line.column <= 1) return {};
    if (!LoadIndexFile()) return {};
    Sources sources(*this, document);
    return qh::AnalyseWord(line.text, line.column, sources);
}

// Collects the text from the first line of the enclosing function's body through cursorLine, taken
// from the editor and not from the file.
bool clsIHelp::FunctionLines(frmDocument& document, int cursorLine, std::vector<std::string>& lines) {
    lines.clear();
    ProjectModelFile* file = fileEntry ? fileEntry(document.m_FileName) : nullptr;
    if (!file) return false;
    SourceEditor& editor = document.tBox();
    ct::FunctionAtLine found = file->FunctionContaining(cursorLine);
    // The outline is stale when no function contains the line, or when the function's head line in
    // the editor no longer holds its name.
    const bool stale = !found || ToUtf8(editor.Line(found.function->HeadLine())).find(found.function->name) == std::string::npos;
    if (stale && !document.FileSynchronized) {
        // The class model is behind the typing: the editor's text stands in for the file.
        foundClass_ = nullptr;  // its entry goes with the old outline
        file->ReparseFromText(ToUtf8(editor.Text()));
        // The document is marked synchronized, so later calls reuse this outline instead of
        // reparsing on every lookup.
        document.FileSynchronized = true;
        found = file->FunctionContaining(cursorLine);
    }
    if (!found) return false;
    const int first = std::max(1, found.function->body.firstLine);
    for (int line = first; line <= cursorLine && line <= editor.LineCount(); ++line) lines.push_back(ToUtf8(editor.Line(line)));
    return true;
}

// Member variables of the file's first ten classes are checked first, through each class's
// definition, and the first match wins. Only after that are the function's lines scanned for a
// local declaration, within kFunctionScanLimit microseconds from now.
std::string clsIHelp::VariableType(frmDocument& document, const std::string& name) {
    ProjectModelFile* file = fileEntry ? fileEntry(document.m_FileName) : nullptr;
    ProjectModel* project = this->project ? this->project() : nullptr;
    if (!file || !project) return {};
    for (std::size_t i = 0; i < std::min(kClassesExamined, file->ClassCount()); ++i) {
        const ct::ClassEntry* entry = file->ClassAt(i);
        if (!entry || entry->name.empty()) continue;
        const ct::ClassEntry* definition = project->FindClass(ct::FileKind::Definition, entry->name);
        if (!definition) continue;
        if (const ct::VariableEntry* variable = definition->FindVariable(name)) return qh::ClassOfDeclaredType(variable->type);
    }
    std::vector<std::string> lines;
    if (!FunctionLines(document, document.tBox().LineNum(), lines)) return {};
    const std::vector<std::string_view> views(lines.begin(), lines.end());
    return qh::TypeOfLocalVariable(views, name, [this] { return Now(); }, Now() + qh::kFunctionScanLimit);
}

std::vector<std::string> clsIHelp::LocalNames(frmDocument& document, const std::string& prefix) {
    std::vector<std::string> names;
    std::vector<std::string> lines;
    const int cursorLine = document.tBox().LineNum();
    if (!FunctionLines(document, cursorLine, lines)) return names;
    // The cursor's own line is dropped, so only the lines before it are scanned.
    if (!lines.empty()) lines.pop_back();  // up to the line before the cursor
    const std::vector<std::string_view> views(lines.begin(), lines.end());
    names = qh::LocalNames(views, prefix, [this] { return Now(); }, Now() + qh::kFunctionScanLimit);

    // In an implementation file, the members of its classes are local names too.
    ProjectModelFile* file = fileEntry ? fileEntry(document.m_FileName) : nullptr;
    ProjectModel* project = this->project ? this->project() : nullptr;
    if (!file || !project || file->Kind() != ct::FileKind::Implementation) return names;
    const std::string upperPrefix = qh::UpperCase(prefix);
    for (std::size_t i = 0; i < std::min(kClassesExamined, file->ClassCount()); ++i) {
        const ct::ClassEntry* entry = file->ClassAt(i);
        if (!entry || entry->name.empty()) continue;
        const ct::ClassEntry* definition = project->FindClass(ct::FileKind::Definition, entry->name);
        if (!definition) continue;
        for (const ct::FunctionEntry& function : definition->functions)
            if (StartsWithLetters(function.name, upperPrefix)) names.push_back(function.name + " " + function.detail);
        for (const ct::VariableEntry& variable : definition->variables)
            if (StartsWithLetters(variable.name, upperPrefix)) names.push_back(variable.name);
    }
    return names;
}

// --- the member list ---

void clsIHelp::GetFunctionHelp(frmDocument& document, bool complete) {
    HWND list = document.MemberList();
    // The old selection is read before the reset, so ChooseSelection can keep it when the same
    // entry comes back.
    const LRESULT rememberedIndex = SendMessageW(list, LB_GETCURSEL, 0, 0);
    const std::string rememberedText = rememberedIndex >= 0 ? ToUtf8(ListText(list, rememberedIndex)) : std::string();
    SendMessageW(list, LB_RESETCONTENT, 0, 0);

    const qh::WordInfo info = AnalyseWord(document);
    if (!qh::WantsMemberList(info)) {
        ShowWindow(list, SW_HIDE);
        return;
    }
    std::optional<qh::ProjectClassMembers> members;
    if (foundClass_) members = MembersOf(*foundClass_);
    std::vector<std::string> locals;
    // Local names are gathered only when the word belongs to no class, neither one of the project
    // nor a named one.
    if (!foundClass_ && info.className.empty()) locals = LocalNames(document, info.typed);
    if (index_) index_->SetTimeLimit(timeLimit ? timeLimit() : 0);
    const qh::MemberListFill fill = qh::FillMemberList(info, members ? &*members : nullptr, locals, Index());

    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    // Reserves room for the entries with a guessed 32 bytes each, and redrawing stays off while
    // they are added.
    SendMessageW(list, LB_INITSTORAGE, fill.entries.size(), fill.entries.size() * 32);
    for (const std::string& entry : fill.entries) SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(FromUtf8(entry).c_str()));
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    FitListWidth(document, fill.entries);
    const int selected = qh::ChooseSelection(fill.entries, static_cast<int>(rememberedIndex), rememberedText);
    SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(selected), 0);

    // Completion runs before the empty check, and InsertSelection does nothing when there is no
    // selection.
    if (complete) InsertSelection(document, info.typed);
    if (fill.entries.empty()) {
        ShowWindow(list, SW_HIDE);
        return;
    }
    PlaceList(document);
}

// As wide as its longest entry and as tall as ten of them, within bounds; the horizontal bar
// only when an entry is cut.
void clsIHelp::FitListWidth(frmDocument& document, const std::vector<std::string>& entries) {
    HWND list = document.MemberList();
    HDC dc = GetDC(list);
    HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(list, WM_GETFONT, 0, 0)));
    int widest = 0;
    for (const std::string& entry : entries) {
        const std::wstring text = FromUtf8(entry);
        SIZE size{};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
        widest = std::max<int>(widest, size.cx);
    }
    SelectObject(dc, previous);
    ReleaseDC(list, dc);
    RECT editor{}, bounds{};
    GetClientRect(document.tBox().hWnd(), &editor);
    GetWindowRect(list, &bounds);
    const int frame = 2 * GetSystemMetrics(SM_CXEDGE) + GetSystemMetrics(SM_CXVSCROLL) + 6;
    const int width = std::clamp(widest + frame, 200, std::max(200, std::min<int>(560, editor.right)));
    SendMessageW(list, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(widest + 6), 0);
    // Between 3 and 10 rows, however many entries there are.
    const int rows = std::clamp<int>(static_cast<int>(entries.size()), 3, 10);
    const int row = std::max<int>(1, static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0)));
    const int cutBar = widest + frame > width ? GetSystemMetrics(SM_CYHSCROLL) : 0;
    const int height = rows * row + 2 * GetSystemMetrics(SM_CYEDGE) + cutBar;
    SetWindowPos(list, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void clsIHelp::MoveSelection(frmDocument& document, int by) {
    HWND list = document.MemberList();
    const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
    if (count <= 0) return;
    const LRESULT current = SendMessageW(list, LB_GETCURSEL, 0, 0);
    // With no selection, LB_GETCURSEL gives -1, so a move by 1 selects the first entry. Moves past
    // either end stop there.
    const LRESULT next = std::clamp<LRESULT>(current + by, 0, count - 1);
    SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(next), 0);
}

void clsIHelp::InsertSelection(frmDocument& document, const std::string& typed) {
    HWND list = document.MemberList();
    const LRESULT selected = SendMessageW(list, LB_GETCURSEL, 0, 0);
    if (selected < 0) return;
    SourceEditor& editor = document.tBox();
    const Utf8Line line = CursorLine(editor);
    // The typed part of the word is replaced by the selected entry's text. The returned UTF-8
    // column is converted back into the editor's UTF-16 units.
    const qh::ReplacedLine replaced = qh::ReplaceCurrentWord(line.text, line.column, typed, ToUtf8(ListText(list, selected)));
    editor.ReplaceLine(editor.LineNum(), FromUtf8(replaced.line));
    editor.SetColNum(Utf16Column(replaced.line, replaced.column));
    InvalidateRect(editor.hWnd(), nullptr, FALSE);
    editor.SetFocus();
}

// Only the position changes, so the size set by FitListWidth stays. The text before the cursor is
// measured by the editor's own width rule.
void clsIHelp::PlaceList(frmDocument& document) {
    HWND list = document.MemberList();
    SourceEditor& editor = document.tBox();
    RECT bounds{};
    GetWindowRect(list, &bounds);
    const qh::PixelSize size{bounds.right - bounds.left, bounds.bottom - bounds.top};
    const Utf8Line line = CursorLine(editor);
    const std::string head = line.text.substr(0, static_cast<std::size_t>(line.column - 1));
    const qh::PixelPoint at = qh::PlaceList(GeometryOf(editor), size, head, EditorWidth(editor));
    SetWindowPos(list, HWND_TOP, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    InvalidateRect(list, nullptr, TRUE);
}

// --- the parameter tip ---

void clsIHelp::HideTip(frmDocument& document) {
    document.Tip().Hide();
    // Clearing the function makes the next GetParameterHelp treat any call as new.
    tip_.function.clear();
}

void clsIHelp::GetParameterHelp(frmDocument& document) {
    if (!LoadIndexFile()) return;
    QuickHelpTip& shown = document.Tip();
    // A hidden tip, or a tip from another document, drops the remembered function, so nothing is
    // updated from stale state.
    if (!shown.Visible() || tip_.document != &document) {
        tip_.function.clear();
        tip_.document = &document;
    }
    SourceEditor& editor = document.tBox();
    const Utf8Line line = CursorLine(editor);
    tip_.line = editor.LineNum();
    tip_.lineText = line.text;
    tip_.column = line.column;
    if (line.column > 1) {
        const std::string head = Trimmed(std::string_view(line.text).substr(0, static_cast<std::size_t>(line.column - 1)));
        const std::string function = qh::FindFunction(head);
        // With no open call before the cursor, a showing tip is kept only while its function's
        // name is still on the line. It is recounted over the whole line, and a negative count
        // leaves it unchanged.
        if (function.empty()) {
            if (shown.Visible() && !tip_.function.empty()) {
                if (line.text.find(tip_.function) != std::string::npos) {
                    const int commas = qh::CountParams(line.text, tip_.function);
                    if (commas >= 0) {
                        tip_.parameter = commas + 1;
                        DrawTip(document, false);
                    }
                } else {
                    HideTip(document);
                }
            }
        } else if (function == qh::kBalanced) {
            HideTip(document);
        } else if (function == qh::kInString) {
            // Inside a string literal: the tip stays as it is.
        } else if (function == tip_.function && shown.Visible()) {
            // The same call is still open, so only the bold parameter changes and the tip does not
            // move. For example, "Foo(a, b" has one comma, which makes parameter 2.
            const int commas = qh::CountParams(head, function);
            if (commas >= 0) {
                tip_.parameter = commas + 1;
                DrawTip(document, false);
            }
        } else {
            foundClass_ = nullptr;
            // Only the text up to the end of the last occurrence of the name is classified, with
            // its strings removed. A plain word is known at once. A member call needs its object's
            // class resolved, and any other shape shows no tip.
            const std::size_t at = head.rfind(function);
            const qh::StringsRemoved upToName = qh::RemoveStrings(std::string_view(head).substr(0, at + function.size()));
            const qh::HeadShape shape = qh::ClassifyHead(upToName.text);
            std::string className;
            bool known = shape.mode == qh::WordMode::Word;
            if (shape.mode == qh::WordMode::MemberWord) {
                Sources sources(*this, document);
                className = qh::ResolveClass(shape.object, sources);
                known = !className.empty();
            }
            if (known) {
                std::string declaration;
                // A project class's own entry is preferred. The index is asked only when that
                // gives nothing, under "Class::name" or under the bare name.
                if (foundClass_) {
                    for (const ct::FunctionEntry& entry : foundClass_->functions)
                        if (entry.name == function) {
                            declaration = className + "::" + function + " " + entry.detail;
                            break;
                        }
                }
                if (declaration.empty() && index_)
                    declaration = index_->GetDeclaration(className.empty() ? function : className + "::" + function);
                while (!declaration.empty() && static_cast<unsigned char>(declaration.back()) <= 32) declaration.pop_back();
                if (!declaration.empty()) {
                    tip_.document = &document;
                    tip_.function = function;
                    tip_.declaration = declaration;
                    const int commas = qh::CountParams(head, function);
                    // A negative count falls back to the first parameter.
                    tip_.parameter = commas >= 0 ? commas + 1 : 1;
                    DrawTip(document, true);
                }
            }
        }
    }
    // A visible tip always hides the member list, so the two never show together.
    if (shown.Visible()) ShowWindow(document.MemberList(), SW_HIDE);
}

// Only a new tip is laid out again: wrapped to the width right of its x minus 64 pixels, and then
// placed. An update keeps the old lines and position and changes only which parameter is bold,
// because Show ignores at when move is false.
void clsIHelp::DrawTip(frmDocument& document, bool newTip) {
    QuickHelpTip& shown = document.Tip();
    SourceEditor& editor = document.tBox();
    const qh::EditorGeometry geometry = GeometryOf(editor);
    const auto tipWidth = [&shown](std::string_view text) { return shown.TextWidth(text); };
    POINT at{};
    if (newTip) {
        tip_.laidOut = qh::TipText(tip_.declaration, tip_.function);
        tip_.x = qh::TipX(geometry, tip_.lineText, tip_.column, tip_.function, EditorWidth(editor));
        tip_.lines = qh::WrapTip(tip_.laidOut, geometry.size.width - tip_.x - 64, tipWidth);
        const std::vector<std::string_view> views(tip_.lines.begin(), tip_.lines.end());
        const qh::PixelPoint place = qh::PlaceTip(geometry, tip_.x, qh::TipSize(views, shown.RowHeight(), tipWidth));
        at = POINT{place.x, place.y};
    }
    shown.Show(qh::TipPieces(tip_.lines, tip_.parameter), at, newTip);
}

// --- help for the word at the cursor ---

void clsIHelp::PresentHelp(frmDocument& document) {
    // With no word to analyse, the document's general help is called. A class of the project gets
    // no help here.
    const qh::WordInfo info = AnalyseWord(document);
    if (info.mode == qh::WordMode::None) {
        if (callHelp) callHelp(document.Handle());
        return;
    }
    if (foundClass_) return;  // a class of the project: its help is its source
    const std::wstring className = FromUtf8(info.className), filter = FromUtf8(info.filter);
    const std::wstring file = helpFileFor ? helpFileFor(className.empty() ? filter : className) : std::wstring();
    if (file.empty()) {
        if (callHelp) callHelp(document.Handle());
        return;
    }
    // The words are "Class::filter" when both are present, or otherwise whichever of the two is
    // non-empty.
    const std::wstring words = className.empty() ? filter : filter.empty() ? className : className + L"::" + filter;
    if (indexOnWords) indexOnWords(file, words);
}
