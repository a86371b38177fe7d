/*
 * Shows an OutputLog in a tool window. Create makes the window inside a docking area, puts a frame
 * and a keeper on it, and fills it with a virtual list view that asks for each line's text through
 * LVN_GETDISPINFOW. The log's changed callback drives the view: a visibility change shows or hides
 * the window through the keeper, and other changes set the item count and select the newest line.
 * Double-click or Enter opens the selected line, either at a file and line or through
 * lineToBuilder. A right-click offers copying.
 */
#include "docking/frmOutput.h"

#include <commctrl.h>
#include <windowsx.h>

#include "base/WindowPlumbing.h"

namespace {

constexpr wchar_t kClassName[] = L"QuillonOutput";
constexpr int kListId = 401;
// Command ids for the popup menu, which returns them directly; 0 means nothing was chosen.
constexpr int kCopyLine = 1, kCopyAll = 2;

bool IsListKey(WORD key) {
    switch (key) {
    case VK_UP: case VK_DOWN: case VK_PRIOR: case VK_NEXT: case VK_HOME: case VK_END: case VK_LEFT: case VK_RIGHT:
    case VK_SHIFT: case VK_CONTROL: case VK_MENU: case VK_APPS:
        return true;
    default:
        // Any key pressed with Ctrl down counts as a list key.
        return (GetKeyState(VK_CONTROL) & 0x8000) != 0;  // Ctrl+C and the like
    }
}

}  // namespace

frmOutput::frmOutput(MainWindowServices& main, OutputLog& log) : main_(main), log_(log), keeper_(main, kModuleName) {}

frmOutput::~frmOutput() {
    // The log's callback captured this form, so it is cleared first. The window is destroyed
    // before the font that its list still uses is deleted.
    log_.changed = nullptr;
    if (hwnd_ && IsWindow(hwnd_)) DestroyWindow(hwnd_);
    if (font_) DeleteObject(font_);
}

bool frmOutput::Create(HWND dockingArea) {
    if (!RegisterOwnClass(kClassName, &frmOutput::WindowProcedure, GetSysColorBrush(COLOR_BTNFACE))) return false;
    if (!CreateWindowExW(0, kClassName, L"Output", WS_CHILD | WS_CLIPCHILDREN, 0, 0, 0, 0, dockingArea, nullptr,
                         GetModuleHandleW(nullptr), this))
        return false;
    if (!frame_.Create(hwnd_, L"Output")) return false;
    // Closing from the frame only tells the log to hide. The window then hides when the visibility
    // change comes back through OnLogChanged.
    frame_.closeButton = [this] { log_.Show(false); };
    frame_.SetSizeableFrame(false);
    frame_.SetMinSize(SIZE{60, 180});
    keeper_.Attach(hwnd_, &frame_);
    keeper_.layoutChanged = [this] { Layout(); };
    // A list that asks for its lines: appending a line costs the same however long the log is.
    list_ = CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, nullptr,
                            WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SINGLESEL |
                                LVS_SHOWSELALWAYS | LVS_OWNERDATA,
                            0, 0, 0, 0, hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kListId)), nullptr, nullptr);
    if (!list_) return false;
    ListView_SetExtendedListViewStyle(list_, LVS_EX_FULLROWSELECT);
    // A negative height asks GDI for a character height of 12 logical units.
    font_ = CreateFontW(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, FIXED_PITCH, L"Courier New");
    SendMessageW(list_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
    LVCOLUMNW column{};
    column.mask = LVCF_WIDTH;
    // One column 4000 pixels wide, so long lines are not cut at the window's width.
    column.cx = 4000;
    ListView_InsertColumn(list_, 0, &column);
    // Lines already in the log are counted right after the callback is set, so none are missed.
    log_.changed = [this](OutputLog::Change change) { OnLogChanged(change); };
    ListView_SetItemCountEx(list_, static_cast<int>(log_.Lines().size()), 0);
    return true;
}

void frmOutput::ShowForm() {
    keeper_.ShowWindow(true);
    // Laid out after showing, because the frame's place depends on the client size.
    Layout();
    if (onShown) onShown(true);
}

void frmOutput::HideForm() {
    keeper_.ShowWindow(false);
    if (onShown) onShown(false);
}

void frmOutput::OnLogChanged(OutputLog::Change change) {
    if (!list_) return;
    if (change == OutputLog::Change::Visibility) {
        // Compares what the log wants with what is shown, so repeated notices change nothing.
        if (log_.Visible() && !IsShown()) ShowForm();
        else if (!log_.Visible() && IsShown()) HideForm();
        return;
    }
    const int count = static_cast<int>(log_.Lines().size());
    // Only the new line is drawn, unless the oldest one left and everything moved up.
    ListView_SetItemCountEx(list_, count,
                            change == OutputLog::Change::Appended && !log_.Scrolled() ? LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL
                                                                                     : 0);
    // A reset redraws everything, selects nothing and sends the focus back.
    if (change == OutputLog::Change::Reset) {
        InvalidateRect(list_, nullptr, TRUE);
        if (focusBack) focusBack();
        return;
    }
    // An empty log gives -1, which SelectLine ignores.
    SelectLine(count - 1);
}

int frmOutput::SelectedLine() const { return list_ ? ListView_GetNextItem(list_, -1, LVNI_SELECTED) : -1; }

void frmOutput::SelectLine(int index) {
    if (index < 0) return;
    ListView_SetItemState(list_, index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ListView_EnsureVisible(list_, index, FALSE);
}

void frmOutput::OpenSelectedLine() {
    const int index = SelectedLine();
    // The selection may lie past the end of a log that has shrunk.
    if (index < 0 || static_cast<size_t>(index) >= log_.Lines().size()) return;
    // A copy, so the text stays valid while pending messages run.
    const std::wstring text = log_.Lines()[static_cast<size_t>(index)];
    if (focusBack) focusBack();
    PumpPendingMessages();
    std::wstring file;
    int line = 0;
    // A line that parses as a file and a line number opens there; any other line goes to
    // lineToBuilder.
    if (ParseFoundLine(text, &file, &line)) {
        if (openFileAtLine) openFileAtLine(file, line);
    } else if (lineToBuilder) {
        lineToBuilder(text);
    }
}

void frmOutput::PutOnClipboard(const std::wstring& text) {
    if (!OpenClipboard(hwnd_)) return;
    EmptyClipboard();
    // Movable memory for the clipboard, with room for the terminating null: "ab" takes 3
    // characters, 6 bytes. Once SetClipboardData succeeds the clipboard owns the memory; on
    // failure it is freed here.
    if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t))) {
        memcpy(GlobalLock(memory), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
        GlobalUnlock(memory);
        if (!SetClipboardData(CF_UNICODETEXT, memory)) GlobalFree(memory);
    }
    CloseClipboard();
}

void frmOutput::CopyLine() {
    const int index = SelectedLine();
    if (index >= 0 && static_cast<size_t>(index) < log_.Lines().size()) PutOnClipboard(log_.Lines()[static_cast<size_t>(index)]);
}

void frmOutput::CopyAll() {
    std::wstring all;
    // Every line, the last included, ends with CR LF.
    for (const std::wstring& line : log_.Lines()) all += line + L"\r\n";
    PutOnClipboard(all);
}

void frmOutput::ShowPopup(int x, int y) {
    HMENU popup = CreatePopupMenu();
    AppendMenuW(popup, MF_STRING, kCopyLine, L"Copy line");
    AppendMenuW(popup, MF_STRING, kCopyAll, L"Copy all...");
    // TPM_RETURNCMD returns the chosen id instead of sending WM_COMMAND.
    const int chosen = TrackPopupMenu(popup, TPM_RETURNCMD | TPM_RIGHTBUTTON, x, y, 0, hwnd_, nullptr);
    DestroyMenu(popup);
    if (chosen == kCopyLine) CopyLine();
    else if (chosen == kCopyAll) CopyAll();
}

void frmOutput::Layout() {
    if (!hwnd_) return;
    RECT area;
    GetClientRect(hwnd_, &area);
    // The frame takes its part of the client area and gives back the rest for the list.
    const RECT content = frame_.Place(area.right, area.bottom);
    MoveWindow(list_, content.left, content.top, content.right - content.left, content.bottom - content.top, TRUE);
}

LRESULT frmOutput::OnMessage(UINT message, WPARAM w, LPARAM l) {
    switch (message) {
    case WM_SIZE:
        Layout();
        return 0;
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(l);
        // Only the list's notifications are handled; any other passes on to DefWindowProcW.
        if (!header || header->idFrom != kListId) break;
        switch (header->code) {
        case LVN_GETDISPINFOW: {
            auto* info = reinterpret_cast<NMLVDISPINFOW*>(l);
            // A negative item index turns into a huge size_t and fails the bounds check. lstrcpynW
            // cuts the text at the list's buffer size, terminating null included.
            const auto index = static_cast<size_t>(info->item.iItem);
            if ((info->item.mask & LVIF_TEXT) && index < log_.Lines().size())
                lstrcpynW(info->item.pszText, log_.Lines()[index].c_str(), info->item.cchTextMax);
            return 0;
        }
        case NM_DBLCLK:
            OpenSelectedLine();
            return 0;
        case LVN_KEYDOWN: {
            const WORD key = reinterpret_cast<NMLVKEYDOWN*>(l)->wVKey;
            if (key == VK_RETURN) OpenSelectedLine();
            // Typing meant for the document goes back to it; the keys that move through the
            // list and copy from it stay here.
            else if (!IsListKey(key) && focusBack) focusBack();
            return 0;
        }
        case NM_RCLICK: {
            POINT at;
            GetCursorPos(&at);
            ShowPopup(at.x, at.y);
            return 0;
        }
        default:
            break;
        }
        break;
    }
    case WM_CLOSE:
        // Returning 0 keeps DefWindowProcW from destroying the window.
        log_.Show(false);  // closing only hides
        return 0;
    default:
        break;
    }
    return DefWindowProcW(hwnd_, message, w, l);
}
