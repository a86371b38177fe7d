/*
 * Builds and runs the modeless search and replace window. Create makes its controls once,
 * InitDialog or Follow point it at a document, and the Find, Replace, Replace All and Cancel
 * buttons reach the Click methods through OnMessage. The document is held through two
 * DocumentLinks: editor_ for the editor whose text is searched and changed, and document_ for the
 * document told the last text found. Each link is looked up again on every use, so a closed
 * document yields null and a search beeps instead. The combo boxes' own lists are the search and
 * replacement histories, newest first, and whether Replace and Replace All are enabled follows the
 * boxes' text.
 */
#include "editor/frmSearch.h"

#include "editor/frmDocument.h"
#include "base/ErrorReporter.h"
#include "base/Prompter.h"
#include "base/WindowPlumbing.h"

namespace {

// Control ids, read as the LOWORD of WM_COMMAND's wParam in OnMessage; Find takes IDOK, the id
// DM_GETDEFID hands back as the default.
constexpr int kFind = IDOK, kCancel = IDCANCEL, kReplace = 101, kReplaceAll = 102, kSearchBox = 103, kReplaceBox = 104;
// Layout gives its positions in twips and divides them by this to get pixels, e.g. 540 / 15 = 36.
constexpr int kTwips = 15;

// The entries of a combo box's list, top first. CB_GETLBTEXT takes no buffer size, so each
// entry is measured before it is read.
std::vector<std::wstring> ComboEntries(HWND combo) {
    std::vector<std::wstring> entries;
    const int count = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        const LRESULT length = SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0);
        if (length == CB_ERR) continue;
        // One more than the length, for the terminator CB_GETLBTEXT writes; the string is cut back
        // to the length afterwards.
        std::wstring entry(static_cast<size_t>(length) + 1, L'\0');
        SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(entry.data()));
        entry.resize(static_cast<size_t>(length));
        entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace

// Shares the document's lifeline instead of keeping a pointer to the document itself.
DocumentLink::DocumentLink(const frmDocument& document) : lifeline_(document.Lifeline()) {}

frmDocument* DocumentLink::Get() const {
    // A default-constructed link has no lifeline, the pointer it shares may itself be null, and a
    // document already closing counts as gone.
    frmDocument* document = lifeline_ ? *lifeline_ : nullptr;
    return document && !document->Closing() ? document : nullptr;
}

frmSearch::frmSearch(std::function<void(const std::wstring&)> setStatusText) : setStatusText_(std::move(setStatusText)) {}

frmSearch::~frmSearch() {
    // Only a window that still exists is destroyed.
    if (hwnd_ && IsWindow(hwnd_)) DestroyWindow(hwnd_);
}

// Makes the window hidden (there is no WS_VISIBLE), with the controls of both modes; Layout later
// hides or moves them for the mode.
bool frmSearch::Create(HWND owner) {
    RegisterDialogClass(L"QuillonSearch", &frmSearch::WindowProcedure);
    CreateWindowExW(WS_EX_TOOLWINDOW, L"QuillonSearch", L"Search", WS_POPUP | WS_CAPTION | WS_SYSMENU, 200, 36,
                              440, 122, owner, nullptr, GetModuleHandleW(nullptr), this);
    if (!hwnd_) return false;
    auto child = [&](const wchar_t* cls, const wchar_t* text, DWORD style, int x, int y, int cx, int cy, int id) {
        return AddChild(hwnd_, 0, cls, text, style, x, y, cx, cy, id);
    };
    child(L"STATIC", L"&Find What:", 0, 8, 10, 80, 16, 0);
    search_ = child(L"COMBOBOX", L"", CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP, 92, 6, 230, 200, kSearchBox);
    replaceLabel_ = child(L"STATIC", L"&Replace with:", 0, 8, 40, 80, 16, 0);
    replace_ = child(L"COMBOBOX", L"", CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP, 92, 36, 230, 200, kReplaceBox);
    wholeWord_ = child(L"BUTTON", L"Find Whole Word &Only", BS_AUTOCHECKBOX | WS_TABSTOP, 8, 48, 170, 18, 0);
    matchCase_ = child(L"BUTTON", L"Match Ca&se", BS_AUTOCHECKBOX | WS_TABSTOP, 8, 68, 170, 18, 0);
    frame_ = child(L"BUTTON", L"Direction", BS_GROUPBOX, 190, 32, 130, 44, 0);
    up_ = child(L"BUTTON", L"&Up", BS_AUTORADIOBUTTON | WS_GROUP, 200, 50, 50, 18, 0);
    down_ = child(L"BUTTON", L"&Down", BS_AUTORADIOBUTTON, 255, 50, 60, 18, 0);
    SendMessageW(down_, BM_SETCHECK, BST_CHECKED, 0);  // Down when first loaded
    find_ = child(L"BUTTON", L"&Find", BS_DEFPUSHBUTTON | WS_TABSTOP, 332, 6, 92, 24, kFind);
    cancel_ = child(L"BUTTON", L"Cancel", WS_TABSTOP, 332, 34, 92, 24, kCancel);
    replaceButton_ = child(L"BUTTON", L"&Replace", WS_TABSTOP, 332, 62, 92, 24, kReplace);
    replaceAll_ = child(L"BUTTON", L"Replace &All", WS_TABSTOP, 332, 90, 92, 24, kReplaceAll);
    // Nothing to find yet.
    EnableWindow(replaceAll_, FALSE);
    return true;
}

// Fits the dialog to the mode. In replace mode the replacement row is shown and the options sit
// 480 twips (32 pixels) lower; in search-only mode that row is hidden and the options close up.
// Example: the whole-word box's top is 1200 / 15 = 80 in replace mode and 720 / 15 = 48 otherwise.
void frmSearch::Layout() {
    // The dialog's own top is on the screen; its controls' tops are in the dialog.
    const int dialogTop = (replaceMode_ ? 1080 : 540) / kTwips;
    const int wholeTop = (replaceMode_ ? 1200 : 720) / kTwips;
    const int caseTop = (replaceMode_ ? 1500 : 1020) / kTwips;
    const int frameTop = (replaceMode_ ? 960 : 480) / kTwips;
    const int height = (replaceMode_ ? 2385 : 1835) / kTwips;
    RECT place;
    GetWindowRect(hwnd_, &place);
    // The left edge and the width are kept; only the top and the height change with the mode.
    SetWindowPos(hwnd_, nullptr, place.left, dialogTop, place.right - place.left, height, SWP_NOZORDER | SWP_NOACTIVATE);
    const int show = replaceMode_ ? SW_SHOW : SW_HIDE;
    for (HWND control : {replaceButton_, replaceAll_, replace_, replaceLabel_}) ShowWindow(control, show);
    SetWindowPos(wholeWord_, nullptr, 8, wholeTop, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    SetWindowPos(matchCase_, nullptr, 8, caseTop, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    SetWindowPos(frame_, nullptr, 190, frameTop, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // The radio buttons sit 18 pixels under the frame's top, so they move with it.
    SetWindowPos(up_, nullptr, 200, frameTop + 18, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    SetWindowPos(down_, nullptr, 255, frameTop + 18, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    SetWindowTextW(hwnd_, replaceMode_ ? L"Search and replace" : L"Search");
}

void frmSearch::InitDialog(frmDocument& document, bool searchOnly) {
    // Both links start at the same document; SetTarget may later move editor_ alone.
    editor_ = DocumentLink(document);
    document_ = DocumentLink(document);
    replaceMode_ = !searchOnly;
    SetWindowTextW(find_, L"&Find");
    Layout();
    // The Replace buttons are enabled when both boxes still hold text from an earlier use;
    // otherwise they keep the state they had.
    if (replaceMode_ && !Text(search_).empty() && !Text(replace_).empty()) {
        EnableWindow(replaceButton_, TRUE);
        EnableWindow(replaceAll_, TRUE);
    }
    EnableReplaceAll();
    Activate();
}

void frmSearch::Follow(frmDocument& document) {
    editor_ = DocumentLink(document);
    document_ = DocumentLink(document);
}

SourceEditor* frmSearch::Editor() const {
    frmDocument* document = editor_.Get();
    return document ? &document->tBox() : nullptr;
}

void frmSearch::Activate() {
    // Already open or not: it comes forward and the search box takes the keys, so typing
    // never goes into the document behind it.
    ShowWindow(hwnd_, SW_SHOW);
    SetActiveWindow(hwnd_);
    SetFocus(search_);
    // CB_SETEDITSEL with start 0 and end -1 selects all of the box's text, so new typing replaces
    // the previous search.
    SendMessageW(search_, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
}

std::wstring frmSearch::Text(HWND combo) const {
    // Room is left for the terminator; the string is then cut to the count GetWindowTextW actually
    // copied.
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(combo)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(combo, text.data(), static_cast<int>(text.size()))));
    return text;
}

// Puts the box's current text at the top of its list unless the list already holds it; an empty
// text is added like any other, once.
void frmSearch::AddToSearchList(HWND combo) {
    const std::wstring text = Text(combo);
    for (const std::wstring& entry : ComboEntries(combo))
        if (entry == text) return;  // exactly: case matters
    SendMessageW(combo, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

std::vector<std::wstring> frmSearch::SearchHistory() const { return ComboEntries(search_); }

std::vector<std::wstring> frmSearch::ReplaceHistory() const { return ComboEntries(replace_); }

// Replace is disabled by FindFirst(true) on a miss and enabled again by OnComboEdited.
bool frmSearch::ReplaceEnabled() const { return IsWindowEnabled(replaceButton_) != FALSE; }

// Text set from code sends no CBN_EDITCHANGE, so the buttons are updated here as typing would
// update them.
void frmSearch::SetSearchText(const std::wstring& text) {
    SetWindowTextW(search_, text.c_str());
    OnComboEdited();
}

void frmSearch::SetReplaceText(const std::wstring& text) {
    SetWindowTextW(replace_, text.c_str());
    OnComboEdited();
}

void frmSearch::SetWholeWord(bool on) { SendMessageW(wholeWord_, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0); }
void frmSearch::SetMatchCase(bool on) { SendMessageW(matchCase_, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0); }

// BM_SETCHECK does not uncheck the other radio button of the group, so both buttons are set.
void frmSearch::SetDown(bool down) {
    SendMessageW(down_, BM_SETCHECK, down ? BST_CHECKED : BST_UNCHECKED, 0);
    SendMessageW(up_, BM_SETCHECK, down ? BST_UNCHECKED : BST_CHECKED, 0);
}

// Any edit to either box enables Replace again after a miss, and Replace All follows the search
// text.
void frmSearch::OnComboEdited() {
    EnableWindow(replaceButton_, TRUE);
    EnableReplaceAll();
}

void frmSearch::EnableReplaceAll() {
    // An empty replacement is a real one (it deletes); an empty search text finds nothing.
    EnableWindow(replaceAll_, !Text(search_).empty());
}

// Searches with the dialog's options. On a hit the text joins the history and becomes the target
// document's last find. replaceNext is true when called from Replace, and then a miss also
// disables the Replace button.
bool frmSearch::FindFirst(bool replaceNext) {
    const std::wstring text = Text(search_);
    // An empty search beeps and sends the focus to the box, showing the dialog first if it was
    // hidden.
    if (text.empty()) {
        CurrentPrompter().Beep();
        if (!IsWindowVisible(hwnd_)) ShowWindow(hwnd_, SW_SHOW);
        SetFocus(search_);
        return false;
    }
    SourceEditor* editor = Editor();
    if (!editor) {
        // The document searched has closed and no other has taken its place.
        if (setStatusText_) setStatusText_(L"No document to search");
        CurrentPrompter().Beep();
        return false;
    }
    // Each checked box becomes a flag, and the check of the Down button is passed on as the
    // direction.
    const bool found = editor->FindText(text, SendMessageW(wholeWord_, BM_GETCHECK, 0, 0) == BST_CHECKED,
                                                    SendMessageW(matchCase_, BM_GETCHECK, 0, 0) == BST_CHECKED,
                                                    SendMessageW(down_, BM_GETCHECK, 0, 0) == BST_CHECKED);
    if (found) {
        AddToSearchList(search_);
        if (frmDocument* document = document_.Get()) document->SetLastFind(text);
        if (setStatusText_) setStatusText_(L"String found");
    } else {
        if (setStatusText_) setStatusText_(L"No more matches found");
        CurrentPrompter().Beep();
        if (replaceNext) EnableWindow(replaceButton_, FALSE);
    }
    // The focus goes back to the dialog only when it is on screen, so a search made while it is
    // hidden leaves the focus where it was.
    if (IsWindowVisible(hwnd_)) SetFocus(hwnd_);
    return found;
}

// Replaces the editor's current selection with the replacement text, then finds the next match;
// pending messages are handled between the two steps.
void frmSearch::ClickReplace() {
    AddToSearchList(replace_);
    if (SourceEditor* editor = Editor()) editor->SetSelText(Text(replace_));
    PumpPendingMessages();
    FindFirst(true);
}

void frmSearch::ClickReplaceAll() {
    const std::wstring text = Text(search_);
    // The search text is checked before the replacement joins its history, so an empty search
    // changes nothing at all.
    if (text.empty()) {
        CurrentPrompter().Beep();
        if (!IsWindowVisible(hwnd_)) ShowWindow(hwnd_, SW_SHOW);
        SetFocus(search_);
        return;
    }
    AddToSearchList(replace_);
    SourceEditor* editor = Editor();
    if (!editor) {
        CurrentPrompter().Beep();
        return;
    }
    const bool wholeWord = SendMessageW(wholeWord_, BM_GETCHECK, 0, 0) == BST_CHECKED;
    const bool matchCase = SendMessageW(matchCase_, BM_GETCHECK, 0, 0) == BST_CHECKED;
    const bool down = SendMessageW(down_, BM_GETCHECK, 0, 0) == BST_CHECKED;
    // Whether the editor has a selection is passed to ReplaceAll and also picks the closing
    // message.
    const bool selection = !editor->NoSelection();
    editor->ReplaceAll(text, Text(replace_), wholeWord, matchCase, down, selection);
    // The dialog is hidden before the message box, which still has hwnd_ as its owner, appears.
    ShowWindow(hwnd_, SW_HIDE);
    CurrentPrompter().Message(hwnd_, selection ? L"Selection replaced!" : L"String replaced!", kProgramTitle, MB_OK);
}

// Hides the dialog instead of destroying it, so the boxes and their histories stay for the next
// use; the focus goes back to the editor when its document is still open.
void frmSearch::ClickCancel() {
    ShowWindow(hwnd_, SW_HIDE);
    if (SourceEditor* editor = Editor()) editor->SetFocus();
}

LRESULT frmSearch::OnMessage(UINT message, WPARAM w, LPARAM l) {
    switch (message) {
    case WM_COMMAND:
        switch (LOWORD(w)) {
        case kFind: ClickFind(); return 0;
        case kCancel: ClickCancel(); return 0;
        case kReplace: ClickReplace(); return 0;
        case kReplaceAll: ClickReplaceAll(); return 0;
        case kSearchBox:
        case kReplaceBox:
            // Typing in a box and picking from its list both count as an edit.
            if (HIWORD(w) == CBN_EDITCHANGE || HIWORD(w) == CBN_SELCHANGE) OnComboEdited();
            return 0;
        default: break;
        }
        break;
    case WM_ACTIVATE:
        // Whenever the dialog becomes active, the search box takes the focus.
        if (LOWORD(w) != WA_INACTIVE) SetFocus(search_);
        return 0;
    case DM_GETDEFID:
        // Enter in the dialog is "&Find" (the dialog manager asks this of modeless windows).
        return MAKELRESULT(kFind, DC_HASDEFID);
    case WM_CLOSE:
        ShowWindow(hwnd_, SW_HIDE);  // closing only hides
        return 0;
    default:
        break;
    }
    // Messages not handled above, and WM_COMMAND ids not listed, go on to DefWindowProcW.
    return DefWindowProcW(hwnd_, message, w, l);
}
