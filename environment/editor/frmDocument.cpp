/*
 * Implements the code document: an MDI child that hosts one source editor plus the quick-help
 * member list and parameter tip. Create wires the editor's events to the caption marker, the
 * status bar, save and load bookkeeping, the typing-pause timer and the quick-help keys, which are
 * handed to the host's clsIHelp. Edit menu and popup commands all go through ExecuteMenuCommand.
 * modifyTime_ holds the file's write time at the last load or save, and NewerDocumentExist
 * compares it with the disk whenever the document gets focus. The destructor clears the lifeline
 * and detaches the object from its window before asking the MDI client to destroy it.
 */
#include "editor/frmDocument.h"

#include "editor/clsIHelp.h"
#include "editor/frmGoto.h"
#include "base/FileInfo.h"
#include "base/CommandLine.h"
#include "base/ErrorReporter.h"
#include "base/NumberText.h"
#include "base/Prompter.h"
#include "base/WindowMenu.h"

namespace {

constexpr wchar_t kClassName[] = L"QuillonCodeDocument";
// Used by GotoLine and SetFocus_Later; OnFocusTick kills it, so it fires only once.
constexpr UINT_PTR kFocusTimer = 1;
// Typing has paused when no key came for this long; the class view then reads the text again.
constexpr UINT_PTR kTypingPauseTimer = 2;
// Every key calls SetTimer again with the same id, which restarts the count, so the timer fires
// only 700 ms after the last key.
constexpr UINT kTypingPause = 700;
// WM_COMMAND uses this id to tell the member list's notifications apart from other controls.
constexpr int kMemberListId = 101;
// The help topic "Help while you work" (member lists, tips, F1), where F1 lands when the word
// at the cursor has no help of its own.
constexpr DWORD kCodeDocumentHelp = 14;
// These ids double as indexes into kCommands in ShowPopup, so they must stay consecutive from 1 up
// to kPopupGoto.
constexpr int kPopupCut = 1, kPopupCopy = 2, kPopupPaste = 3, kPopupFind = 4, kPopupFindNext = 5, kPopupReplace = 6,
              kPopupGoto = 7;

// The result is cached in a function static; after a failed registration it stays false, so the
// next call tries again.
bool RegisterDocumentClass() {
    static bool registered = false;
    if (registered) return true;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &frmDocument::WindowProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
    windowClass.lpszClassName = kClassName;
    registered = RegisterClassExW(&windowClass) != 0;
    return registered;
}

// Colour settings are stored as decimal numbers; _wtol gives 0 (black) for empty or non-numeric
// text. "255" gives COLORREF 0x0000FF, which is pure red.
COLORREF Colour(const std::wstring& text) { return static_cast<COLORREF>(_wtol(text.c_str())); }

// Either Unicode or ANSI text on the clipboard counts as pasteable.
bool ClipboardHasText() { return IsClipboardFormatAvailable(CF_UNICODETEXT) || IsClipboardFormatAvailable(CF_TEXT); }

}  // namespace

frmDocument::frmDocument(DocumentHost& host) : host_(host) {}

frmDocument::~frmDocument() {
    *lifeline_ = nullptr;
    // The lifeline is cleared first so holders outside the document see it gone; nulling hwnd_
    // makes Closing() true before the MDI client destroys the window.
    if (hwnd_ && IsWindow(hwnd_)) {
        HWND window = hwnd_;
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);  // the object goes first: its window hears nothing more
        hwnd_ = nullptr;
        AttachDocument(window, nullptr);
        SendMessageW(host_.MdiClient(), WM_MDIDESTROY, reinterpret_cast<WPARAM>(window), 0);
    }
}

// hwnd_ is used right after WM_MDICREATE returns, so it must already have been set while that
// message was handled, from the this pointer passed in lParam.
bool frmDocument::Create() {
    if (!RegisterDocumentClass()) return false;
    MDICREATESTRUCTW create{};
    create.szClass = kClassName;
    create.szTitle = L"";
    create.hOwner = GetModuleHandleW(nullptr);
    create.x = create.y = create.cx = create.cy = CW_USEDEFAULT;
    create.style = 0;  // hidden until shown
    create.lParam = reinterpret_cast<LPARAM>(this);
    if (!SendMessageW(host_.MdiClient(), WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&create))) return false;
    ShowWindow(hwnd_, SW_HIDE);
    keeper_.Init(hwnd_);
    SetWindowTag(hwnd_, WindowTag::Code);
    SetWindowContextHelpId(hwnd_, kCodeDocumentHelp);
    AttachDocument(hwnd_, this);
    RECT client;
    GetClientRect(hwnd_, &client);
    // The editor fills the whole client area; WM_SIZE keeps it that way later.
    if (!editor_->Create(hwnd_, client)) return false;
    // The member list is created without WS_VISIBLE, so it stays hidden until quick help places
    // and shows it.
    memberList_ = CreateWindowExW(WS_EX_CLIENTEDGE, L"LISTBOX", nullptr,
                                  WS_CHILD | WS_CLIPSIBLINGS | LBS_NOINTEGRALHEIGHT | LBS_NOTIFY | WS_VSCROLL | WS_HSCROLL, 0, 0,
                                  260, 140, hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kMemberListId)), nullptr, nullptr);
    if (!tip_.Create(hwnd_)) return false;
    editor_->SetFailureHandler([](std::exception_ptr failure) { return ReportWindowFailure(L"frmDocument", failure); });
    SourceEditorEvents& events = editor_->Events();
    events.dirty = [this] { OnDirty(); };
    events.updateCursorPos = [this](int column, int line) { OnCursor(column, line); };
    // OnDirty always clears FileSynchronized, so the flag is set again after it, both here and
    // after a save.
    events.fileLoaded = [this](const std::wstring&) {
        OnDirty();
        FileSynchronized = true;
    };
    events.fileSaved = [this](const std::wstring& name) {
        OnDirty();
        // The name saved to: after Save As it is not m_FileName yet.
        modifyTime_ = WriteTimeOf(name);
        FileSynchronized = true;
        host_.DocumentSaved(*this);
    };
    // Each time the editor gets focus, this document becomes the host's active form and the file
    // on disk is checked for outside changes.
    events.gotFocus = [this] {
        host_.SetActiveForm(hwnd_);
        NewerDocumentExist();
    };
    events.lostFocus = [this] {
        // A click into the list is a choice from it, not a move elsewhere.
        if (GetFocus() != memberList_) CancelQuickHelp();
    };
    // The pause timer restarts before OnKeyDown, which may set key to 0 to swallow it.
    events.keyDown = [this](int& key, int shift) {
        SetTimer(hwnd_, kTypingPauseTimer, kTypingPause, nullptr);
        OnKeyDown(key, shift);
    };
    events.keyPress = [this](int character) {
        SetTimer(hwnd_, kTypingPauseTimer, kTypingPause, nullptr);
        if (character != VK_ESCAPE) OnKeyPress();  // Escape has put quick help away
    };
    // Only button value 2 opens the popup; x and y are editor coordinates, which ShowPopup
    // converts.
    events.mouseUp = [this](int button, int, int x, int y) {
        if (button == 2) ShowPopup(x, y);
    };
    // ApplyDefault sets colours, font and the quick-help options and hides both quick-help
    // windows; a new document then starts as synchronized.
    ApplyDefault();
    FileSynchronized = true;
    return true;
}

// Maps 1 and 6 to 1, 2 and 5 to 2, and any other value to 0; for example 5 gives 2.
int frmDocument::TranslateLanguage(int language) {
    switch (language) {
    case 1: case 6: return 1;
    case 2: case 5: return 2;
    default: return 0;
    }
}

// A window that is already visible is shown directly; otherwise keeper_ shows it.
void frmDocument::Show() {
    if (!hwnd_) return;
    if (IsWindowVisible(hwnd_)) ShowWindow(hwnd_, SW_SHOW);
    else keeper_.ShowWindow();
}

void frmDocument::Init(int language) {
    editor_->SetLanguage(TranslateLanguage(language));
}

// The icon is stored even when there is no window yet or the icon is null; only a non-null icon is
// sent to an existing window.
void frmDocument::SetIcon(HICON icon) {
    icon_ = icon;
    if (hwnd_ && icon) SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
}

// On either failure the cursor goes back to the arrow before the message box, and m_FileName and
// modifyTime_ stay as they were.
bool frmDocument::LoadFile(const std::wstring& path) {
    if (!editor_->LoadFromFile(path)) {
        SetCursor(LoadCursorW(nullptr, IDC_ARROW));
        CurrentPrompter().Message(hwnd_,
                                  L"Can not load " + path + L"\r\nSomebody else is using it?\r\n\r\n" +
                                      AsSentence(editor_->LastError()),
                                  kProgramTitle, MB_OK | MB_ICONERROR);
        return false;
    }
    if (editor_->BinaryFile()) {
        SetCursor(LoadCursorW(nullptr, IDC_ARROW));
        const int answer = CurrentPrompter().Message(
            hwnd_,
            path + L"\r\n\r\nThis file does not look like a text file (it holds NUL bytes). Open it anyway?\r\n"
                   L"Its bytes are kept as they are; only what you change is written differently.",
            kProgramTitle, MB_YESNO | MB_ICONWARNING);
        if (answer != IDYES) return false;
    }
    // The write time is taken now, so NewerDocumentExist measures outside changes from this load.
    m_FileName = path;
    modifyTime_ = CurrentWriteTime();
    SetWindowTextW(hwnd_, ExtractFilename(path).c_str());
    OnDirty();
    return true;
}

void frmDocument::TellSaveFailed(const std::wstring& path) {
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    CurrentPrompter().Message(hwnd_, L"Can not save " + path + L"\r\n\r\n" + AsSentence(editor_->LastError()),
                              kProgramTitle, MB_OK | MB_ICONERROR);
}

// A clean editor returns true without writing; the dirty flag is cleared only after a successful
// write, and the editor's notice, if any, is shown afterwards.
bool frmDocument::SaveFile() {
    if (!editor_->Dirty()) return true;
    if (!editor_->SaveToFile()) {
        TellSaveFailed(m_FileName);
        return false;
    }
    editor_->SetDirty(false);
    if (!editor_->LastNotice().empty())
        CurrentPrompter().Message(hwnd_, m_FileName + L"\r\n\r\n" + editor_->LastNotice(), kProgramTitle,
                                  MB_OK | MB_ICONINFORMATION);
    return true;
}

// Unlike SaveFile, this writes even when the text is unchanged; the name and write time change
// only on success.
bool frmDocument::SaveAs(const std::wstring& name) {
    if (!editor_->SaveToFileAs(name)) {
        TellSaveFailed(name);
        return false;
    }
    m_FileName = name;
    modifyTime_ = CurrentWriteTime();
    SetWindowTextW(hwnd_, ExtractFilename(name).c_str());
    editor_->SetDirty(false);  // also puts the caption's marker right
    if (!editor_->LastNotice().empty())
        CurrentPrompter().Message(hwnd_, m_FileName + L"\r\n\r\n" + editor_->LastNotice(), kProgramTitle,
                                  MB_OK | MB_ICONINFORMATION);
    return true;
}

// Strips a trailing " *" and adds it back only while the editor is dirty. For example, "a.bas *"
// becomes "a.bas", then "a.bas *" again if still dirty. Captions longer than the 512-character
// buffer are cut.
void frmDocument::OnDirty() {
    wchar_t text[512] = {};
    GetWindowTextW(hwnd_, text, 512);
    std::wstring caption = text;
    if (caption.size() >= 2 && caption.compare(caption.size() - 2, 2, L" *") == 0) caption = Trim(caption.substr(0, caption.size() - 2));
    if (editor_->Dirty()) caption += L" *";
    SetWindowTextW(hwnd_, caption.c_str());
    FileSynchronized = false;
}

// Updates nothing while the window is hidden. lastCursorLine_ is written last, so each call
// compares against the line of the previous call.
void frmDocument::OnCursor(int column, int line) {
    if (!IsWindowVisible(hwnd_)) return;
    std::wstring status = L"Line " + std::to_wstring(line) + L" Col " + std::to_wstring(column);
    // Moving to another line always puts quick help away; the selection length is only reported on
    // the same line.
    if (line != lastCursorLine_) {
        CancelQuickHelp();
    } else {
        int startLine = 0, startColumn = 0, endLine = 0, endColumn = 0;
        editor_->GetSelection(&startLine, &startColumn, &endLine, &endColumn);
        // Only a selection within one line is measured: columns 5 to 12 give "selection length 7
        // chars".
        if (startLine == endLine && startColumn < endColumn)
            status += L" selection length " + std::to_wstring(endColumn - startColumn) + L" chars";
    }
    host_.SetStatusText(status, 0);
    lastCursorLine_ = line;
}

// The attribute data is zero-filled and the call's result is ignored, so an empty path or a
// missing file gives a zero FILETIME.
FILETIME frmDocument::WriteTimeOf(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!path.empty()) GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data);
    return data.ftLastWriteTime;
}

std::wstring frmDocument::FormattedTime(const FILETIME& time) const {
    return CFileInfo::FormatFileDate(CFileInfo::FileTimeToDouble(time, true));
}

void frmDocument::NewerDocumentExist() {
    // The check is skipped while a question is already open, for unnamed documents, and when
    // AutoReload is "0".
    if (asking_ || m_FileName.empty() || host_.GetSettings(L"AutoReload") == L"0") return;
    const FILETIME current = CurrentWriteTime();
    // Compared as the user sees them, so changes below the shown precision do not count.
    const std::wstring saved = FormattedTime(modifyTime_), now = FormattedTime(current);
    if (saved == now) return;
    // The message box moves focus, which can bring this method back through gotFocus or
    // WM_SETFOCUS; asking_ stops a second question.
    asking_ = true;
    const int answer = CurrentPrompter().Message(
        hwnd_, m_FileName + L"\r\n\r\nFile was modified outside the editor. Reload it? (saved=" + saved + L" now=" + now,
        kProgramTitle, MB_YESNO | MB_ICONQUESTION);
    if (answer == IDYES) LoadFile(m_FileName);
    // The time on disk is stored whether the answer was yes or no, so the same change is asked
    // about only once.
    modifyTime_ = current;
    asking_ = false;
}

void frmDocument::ApplyDefault() {
    SourceEditorColors colors = editor_->Colors();
    colors.back = Colour(host_.GetSettings(L"Background color"));
    colors.fore = Colour(host_.GetSettings(L"Normal text"));
    colors.selFore = Colour(host_.GetSettings(L"Selection Foreground"));
    colors.selBack = Colour(host_.GetSettings(L"Selection Background"));
    colors.string = Colour(host_.GetSettings(L"Strings"));
    colors.keyword = Colour(host_.GetSettings(L"Keywords"));
    colors.comment = Colour(host_.GetSettings(L"Comment"));
    // The current-line colour equals the background, so the current line is not highlighted.
    colors.currentLine = colors.back;
    editor_->SetColors(colors);
    // The font size is taken as a whole number from 0 to 1638, with 0 as the default. Any switch
    // setting other than "0" counts as on.
    editor_->SetFont(host_.GetSettings(L"FontName"), static_cast<int>(WholeNumberIn(host_.GetSettings(L"FontSize"), 0, 1638, 0)),
                    host_.GetSettings(L"FontBold") != L"0", host_.GetSettings(L"FontItalic") != L"0",
                    host_.GetSettings(L"FontUnderline") != L"0");
    editor_->SetAutoBackup(host_.GetSettings(L"AutoBackup") != L"0");
    listMembers_ = host_.GetSettings(L"ListMembers") != L"0";
    parameterTips_ = host_.GetSettings(L"AutoParams") != L"0";
    SendMessageW(memberList_, WM_SETFONT, reinterpret_cast<WPARAM>(editor_->Font()), TRUE);
    tip_.SetFont(editor_->Font());
    CancelQuickHelp();
}

void frmDocument::CancelQuickHelp() {
    ShowWindow(memberList_, SW_HIDE);
    tip_.Hide();
}

// key is passed by reference: setting it to 0 keeps the editor from acting on it. Nothing happens
// without quick help or while syntax colouring is off.
void frmDocument::OnKeyDown(int& key, int shift) {
    clsIHelp* help = host_.QuickHelp();
    if (!help || !editor_->ColorSyntax()) return;
    // The shift argument is a bit mask. Insert with no modifiers opens the list, as does
    // Ctrl+Shift with any key except Shift or Control themselves. For example, Ctrl+Shift+J gives
    // shift 3 and opens it.
    constexpr int kShift = 1, kControl = 2, kAlt = 4;
    const bool listShown = IsWindowVisible(memberList_) != FALSE;
    if (key == VK_ESCAPE) {
        CancelQuickHelp();
    } else if ((key == VK_INSERT && (shift & (kShift | kControl | kAlt)) == 0) ||
               ((shift & (kShift | kControl)) == (kShift | kControl) && key != VK_SHIFT && key != VK_CONTROL)) {
        help->GetFunctionHelp(*this, false);
        if (key == VK_INSERT) key = 0;  // the list, not the overwrite mode
    } else if (listShown && shift == kControl && key == VK_RETURN) {
        help->ReplaceFunctionWithHelp(*this);
        key = 0;
    } else if (listShown && shift == kControl && (key == VK_DOWN || key == VK_UP)) {
        if (key == VK_DOWN) help->GoLineDown(*this);
        else help->GoLineUp(*this);
        key = 0;
    }
}

void frmDocument::OnKeyPress() {
    clsIHelp* help = host_.QuickHelp();
    if (!help || !editor_->ColorSyntax()) return;
    if (parameterTips_) help->GetParameterHelp(*this);
    // The list is only updated while no tip is shown. An open list keeps updating even when the
    // ListMembers option is off.
    if (!tip_.Visible() && (listMembers_ || IsWindowVisible(memberList_))) help->GetFunctionHelp(*this, false);
}

// The jump is deferred by 50 ms; OnFocusTick reads pendingLine_. SetFocus_Later uses the same
// timer without a line, so it only moves focus.
void frmDocument::GotoLine(int line) {
    pendingLine_ = line;
    SetTimer(hwnd_, kFocusTimer, 50, nullptr);
}

void frmDocument::SetFocus_Later() { SetTimer(hwnd_, kFocusTimer, 50, nullptr); }

// If the editor is hidden, the method returns before clearing pendingLine_, so the pending line is
// kept for the next tick.
void frmDocument::OnFocusTick() {
    KillTimer(hwnd_, kFocusTimer);
    if (!IsWindowVisible(editor_->hWnd())) return;
    // A held editor is released once the document is visible, and the window is repainted.
    if (editor_->Held() && IsWindowVisible(hwnd_)) {
        editor_->SetHeld(false);
        InvalidateRect(hwnd_, nullptr, TRUE);
    }
    // When the editor is already on the line it is only focused; otherwise it moves there.
    if (pendingLine_ > 0) {
        if (editor_->LineNum() == pendingLine_) editor_->SetFocus();
        else editor_->MoveToLine(pendingLine_);
        InvalidateRect(editor_->hWnd(), nullptr, FALSE);
    }
    editor_->SetFocus();
    pendingLine_ = 0;
}

// Returns true to cancel closing. A clean or hidden document is never asked about. No returns
// false, so the document closes without saving.
bool frmDocument::AskToSave() {
    if (!editor_->Dirty() || !IsWindowVisible(hwnd_)) return false;
    const int answer = CurrentPrompter().Message(hwnd_, L"Save changes to " + m_FileName + L" ?", kProgramTitle,
                                                 MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL) return true;
    // Yes saves this document, whichever is active; a failed save keeps it open.
    if (answer == IDYES) return !SaveFile();
    return false;
}

void frmDocument::ExecuteMenuCommand(const std::wstring& command) {
    if (command == L"mnuEditCut") editor_->Cut();
    else if (command == L"mnuEditCopy") editor_->Copy();
    else if (command == L"mnuEditPaste") editor_->Paste();
    else if (command == L"mnuEditSelectAll") editor_->SetSelection(-1, -1, -1, 8192, -1);
    else if (command == L"mnuEditDelete") {
        editor_->SetSelText(L"");
        InvalidateRect(editor_->hWnd(), nullptr, FALSE);
    } else if (command == L"mnuEditFind") {
        if (showSearch) showSearch(*this, false);
    } else if (command == L"mnuEditReplace") {
        if (showSearch) showSearch(*this, true);
    } else if (command == L"mnuEditFindNext") {
        if (findNext) findNext(*this);
    } else if (command == L"mnuEditGoto") {
        int line = 0;
        bool accepted = false;
        // runGoto replaces the dialog when set; either way only a line above 0 is used, although
        // frmGoto also accepts 0 and negative numbers.
        if (runGoto) {
            accepted = runGoto(&line);
        } else {
            frmGoto dialog;
            accepted = dialog.ShowModal(hwnd_);
            line = dialog.Line();
        }
        // Find, Replace and Find Next do nothing when their handler is not set; Undo and Redo beep
        // when there is nothing to undo or redo.
        if (accepted && line > 0) GotoLine(line);
    } else if (command == L"mnuEditUndo") {
        if (!editor_->Undo()) CurrentPrompter().Beep();
    } else if (command == L"mnuEditRedo") {
        if (!editor_->Redo()) CurrentPrompter().Beep();
    } else if (command == L"mnuHelp") {
        if (clsIHelp* help = host_.QuickHelp()) help->PresentHelp(*this);
    }
}

void frmDocument::UpdateEditMenu(MenuModel& menus) {
    const bool selection = !editor_->NoSelection();
    menus.SetEnabled(L"mnuEditCut", selection);
    menus.SetEnabled(L"mnuEditCopy", selection);
    menus.SetEnabled(L"mnuEditDelete", selection);
    menus.SetEnabled(L"mnuEditPaste", ClipboardHasText());
    for (const wchar_t* name : {L"mnuEditSelectAll", L"mnuEditFind", L"mnuEditReplace", L"mnuEditGoto"})
        menus.SetEnabled(name, true);
    menus.SetEnabled(L"mnuEditFindNext", !lastFind_.empty());
    // Duplicate and Zoom are always disabled for code documents.
    menus.SetEnabled(L"mnuEditDuplicate", false);
    menus.SetEnabled(L"mnuEditZoom", false);
}

void frmDocument::ShowPopup(int x, int y) {
    HMENU popup = CreatePopupMenu();
    const bool selection = !editor_->NoSelection();
    AppendMenuW(popup, MF_STRING | (selection ? 0 : MF_GRAYED), kPopupCut, L"&Cut");
    AppendMenuW(popup, MF_STRING | (selection ? 0 : MF_GRAYED), kPopupCopy, L"&Copy");
    AppendMenuW(popup, MF_STRING | (ClipboardHasText() ? 0 : MF_GRAYED), kPopupPaste, L"&Paste");
    AppendMenuW(popup, MF_STRING, kPopupFind, L"&Find");
    AppendMenuW(popup, MF_STRING | (lastFind_.empty() ? MF_GRAYED : 0), kPopupFindNext, L"Find &Next");
    AppendMenuW(popup, MF_STRING, kPopupReplace, L"&Replace");
    AppendMenuW(popup, MF_STRING, kPopupGoto, L"&Goto");
    POINT point{x, y};
    // x and y arrive in editor client coordinates; TrackPopupMenu needs screen coordinates.
    ClientToScreen(editor_->hWnd(), &point);
    const int chosen = TrackPopupMenu(popup, TPM_RETURNCMD | TPM_RIGHTBUTTON, point.x, point.y, 0, hwnd_, nullptr);
    DestroyMenu(popup);
    // Indexed by the chosen id; entry 0 is never used, because a dismissed menu returns 0 and the
    // check below rejects it.
    static const wchar_t* const kCommands[] = {L"", L"mnuEditCut", L"mnuEditCopy", L"mnuEditPaste", L"mnuEditFind",
                                               L"mnuEditFindNext", L"mnuEditReplace", L"mnuEditGoto"};
    if (chosen > 0 && chosen <= kPopupGoto) ExecuteMenuCommand(kCommands[chosen]);
}

LRESULT frmDocument::OnMessage(UINT message, WPARAM w, LPARAM l) {
    switch (message) {
    // DefMDIChildProcW has to see WM_SIZE first; the editor is then sized to the new client width
    // and height from l.
    case WM_SIZE: {
        const LRESULT result = DefMDIChildProcW(hwnd_, message, w, l);
        if (editor_->hWnd()) MoveWindow(editor_->hWnd(), 0, 0, LOWORD(l), HIWORD(l), TRUE);
        return result;
    }
    case WM_TIMER:
        if (w == kFocusTimer) OnFocusTick();
        // The pause timer is killed so it fires once per pause, and the host is told only when the
        // text has changed.
        if (w == kTypingPauseTimer) {
            KillTimer(hwnd_, kTypingPauseTimer);
            if (editor_->Dirty()) host_.TypingPaused(*this);
        }
        return 0;
    // Only notifications from the member list are handled here; anything else falls through to the
    // default procedure.
    case WM_COMMAND:
        if (LOWORD(w) != kMemberListId) break;
        switch (HIWORD(w)) {
        case LBN_DBLCLK:
            if (clsIHelp* help = host_.QuickHelp()) help->ReplaceFunctionWithHelp(*this);
            break;
        case LBN_SELCHANGE:
            editor_->SetFocus();  // a click chooses; typing goes on in the text
            break;
        case LBN_KILLFOCUS:
            // Focus moving back to the editor keeps the list open, which matches the editor's
            // lostFocus handler.
            if (GetFocus() != editor_->hWnd()) CancelQuickHelp();
            break;
        default:
            break;
        }
        return 0;
    // Focus arriving at the document checks the disk first and is then passed on to the editor.
    case WM_SETFOCUS:
        NewerDocumentExist();
        editor_->SetFocus();
        return 0;
    // l is the window being activated; only this document's own activation is passed on to the
    // host.
    case WM_MDIACTIVATE:
        if (reinterpret_cast<HWND>(l) == hwnd_) host_.SetActiveForm(hwnd_);
        break;
    // Returning 0 without the default procedure stops the close.
    case WM_CLOSE:
        if (AskToSave()) return 0;
        break;
    case WM_DESTROY: {
        // The window goes: the manager forgets this document (and deletes it once the
        // window has gone).
        closing_ = true;  // no target of anything any more
        // Quick help forgets the document before the window is detached and the host is told it is
        // closed.
        if (clsIHelp* help = host_.QuickHelp()) help->Forget(*this);
        AttachDocument(hwnd_, nullptr);
        host_.SetStatusText(L"Ready", 0);
        host_.SetActiveForm(nullptr);
        host_.DocumentClosed(*this);
        return DefaultMessage(hwnd_, message, w, l);
    }
    default:
        break;
    }
    return DefaultMessage(hwnd_, message, w, l);
}
