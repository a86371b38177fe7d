/*
 * Routes every message box and common dialog through one replaceable prompter. A file-scope system
 * prompter is the default, SetPrompter swaps in another and returns the previous one so a caller
 * can restore it, and CurrentPrompter returns whichever is installed. The system prompter fills
 * the Win32 common-dialog structures from its arguments and runs them. The file dialog passes its
 * NUL-separated buffer to SelectionFromBuffer, which keeps a single path or a multiple selection
 * without the trailing NULs.
 */
#include "base/Prompter.h"

#include <commdlg.h>
#include <shlobj.h>

#include <algorithm>
#include <vector>

namespace {
SystemPrompter g_system;
Prompter* g_current = &g_system;
}  // namespace

Prompter& CurrentPrompter() { return *g_current; }

Prompter* SetPrompter(Prompter* prompter) {
    Prompter* previous = g_current;
    // Passing null falls back to the system prompter, so g_current is never null.
    g_current = prompter ? prompter : &g_system;
    return previous;
}

std::wstring SystemPrompter::FileDialog(const FileDialogRequest& request) {
    // One element beyond bufferSize (which is what nMaxFile allows the dialog) keeps a NUL after
    // anything the dialog writes.
    std::vector<wchar_t> buffer(request.bufferSize + 1, L'\0');
    // A proposed name longer than bufferSize is cut to it; copy writes no terminator, but the
    // buffer is already zero-filled.
    request.proposed.copy(buffer.data(), std::min(request.proposed.size(), request.bufferSize));
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = request.owner;
    dialog.lpstrFilter = request.filter.c_str();
    dialog.lpstrFile = buffer.data();
    dialog.nMaxFile = static_cast<DWORD>(request.bufferSize);
    dialog.lpstrTitle = request.title.c_str();
    dialog.lpstrInitialDir = request.folder.empty() ? nullptr : request.folder.c_str();
    dialog.Flags = request.flags | OFN_EXPLORER;
    dialog.nFilterIndex = request.filterIndex;
    const BOOL chosen = request.kind == FileDialogRequest::Kind::Save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog);
    // Cancel or failure both give an empty string.
    if (!chosen) return L"";
    return SelectionFromBuffer(buffer.data(), buffer.size());
}

// Trace for "C:\dir", NUL, "a.txt", NUL, "b.txt", NUL, NUL: the first scan stops at end 6. The
// next character 'a' is not NUL, so the scan runs on through each name until a NUL follows a NUL.
// The result keeps the inner NULs but not the final ones. For a single path, the character after
// its NUL is NUL, so only the path is returned.
std::wstring SelectionFromBuffer(const wchar_t* buffer, size_t size) {
    // Each part ends with a NUL, the whole with a second one.
    size_t end = 0;
    while (end < size && buffer[end] != L'\0') ++end;
    // The end + 1 < size test keeps the look-ahead inside the buffer when no second NUL is found.
    while (end + 1 < size && buffer[end + 1] != L'\0') {
        ++end;
        while (end < size && buffer[end] != L'\0') ++end;
    }
    return std::wstring(buffer, end);
}

bool SystemPrompter::FontDialog(HWND owner, LOGFONTW& font) {
    CHOOSEFONTW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpLogFont = &font;
    dialog.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT;
    return ChooseFontW(&dialog) != FALSE;
}

bool SystemPrompter::ColorDialog(HWND owner, COLORREF& color) {
    // Static, so the custom colours chosen in the full dialog stay for the rest of the process and
    // are offered again next time.
    static COLORREF custom[16] = {};
    CHOOSECOLORW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.rgbResult = color;
    dialog.lpCustColors = custom;
    // CC_RGBINIT opens the dialog at the passed colour; color is written back only when the user
    // confirms.
    dialog.Flags = CC_RGBINIT | CC_FULLOPEN;
    if (!ChooseColorW(&dialog)) return false;
    color = dialog.rgbResult;
    return true;
}

namespace {

// The folder tree opens at the start folder once the dialog is there.
int CALLBACK OpenAtStartFolder(HWND dialog, UINT message, LPARAM, LPARAM start) {
    // start carries the folder text pointer; wParam TRUE tells the dialog that it is a path rather
    // than an item list.
    if (message == BFFM_INITIALIZED && start) SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, start);
    return 0;
}

}  // namespace

std::wstring SystemPrompter::FolderDialog(HWND owner, const std::wstring& start, const std::wstring& title) {
    BROWSEINFOW browse{};
    browse.hwndOwner = owner;
    browse.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    browse.lpszTitle = title.empty() ? nullptr : title.c_str();
    browse.lpfn = OpenAtStartFolder;
    // The pointer into start stays valid because start is held by reference for the whole modal
    // call.
    browse.lParam = start.empty() ? 0 : reinterpret_cast<LPARAM>(start.c_str());
    PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&browse);
    if (!chosen) return L"";
    wchar_t path[MAX_PATH] = {};
    SHGetPathFromIDListW(chosen, path);
    // The item list returned by the dialog is freed only after its path has been copied out.
    CoTaskMemFree(chosen);
    return path;
}
