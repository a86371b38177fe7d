/*
 * Wraps the file, font, colour and folder dialogs. Each call builds a request, hands it to the
 * current prompter and then gives the focus back to a window the caller names. Module state
 * carries across calls: the owner from SetDialogOwner, the folder of the last opened file (used in
 * place of the current folder), and the parsed multi-selection that GetFirstSelectedFile fills and
 * GetNextSelectedFile walks.
 */
#include "base/CommonDialog.h"

#include <commdlg.h>

#include <vector>

#include "base/CommandLine.h"
#include "base/Prompter.h"

namespace mdlCommonDialog {
namespace {

HWND g_owner = nullptr;
std::wstring g_remembered;
std::vector<std::wstring> g_selection;
size_t g_next = 0;

std::wstring CurrentFolder() {
    wchar_t folder[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, folder);
    return folder;
}

// The folder passed, unless it is empty or the current one: then the remembered folder.
std::wstring StartingFolder(const std::wstring& folder) {
    // The current folder matches with or without a trailing backslash, case-insensitively and
    // after trimming: in C:\Work, both "c:\work " and "C:\Work\" count. With nothing remembered
    // yet, the folder passes through unchanged.
    if ((folder.empty() || EqualsNoCase(Trim(folder), CurrentFolder()) ||
         EqualsNoCase(Trim(folder), CurrentFolder() + L"\\")) &&
        !g_remembered.empty())
        return g_remembered;
    return folder;
}

void Remember(const std::wstring& path) {
    const std::wstring folder = ExtractPath(path);
    // A bare file name has no folder, so it leaves the remembered folder as it was.
    if (!folder.empty()) g_remembered = folder;
}

void FocusBack(HWND window) {
    if (window) SetFocus(window);
}

// What the three file dialogs ask for in common: this owner, the filter in Windows form
// and the folder to start in.
FileDialogRequest FileRequest(FileDialogRequest::Kind kind, const std::wstring& filter, const std::wstring& title,
                              const std::wstring& folder) {
    FileDialogRequest request;
    request.kind = kind;
    request.owner = g_owner;
    request.filter = FilterForWindows(filter);
    request.title = title;
    request.folder = StartingFolder(folder);
    return request;
}

}  // namespace

void SetDialogOwner(HWND owner) { g_owner = owner; }

const std::wstring& RememberedFolder() { return g_remembered; }
void ForgetFolder() { g_remembered.clear(); }

std::wstring FilterForWindows(const std::wstring& filter) {
    std::wstring text = filter;
    // Each bar becomes a NUL and one more NUL is appended, giving the double terminator Windows
    // filters need: "Text|*.txt" becomes "Text\0*.txt\0\0".
    if (text.empty() || text.back() != L'|') text += L'|';
    for (wchar_t& c : text)
        if (c == L'|') c = L'\0';
    return text + L'\0';
}

std::wstring OpenDialog(const std::wstring& filter, const std::wstring& title, const std::wstring& folder,
                        const std::wstring& proposed, bool keepFolder, HWND focusBack, DWORD filterIndex) {
    FileDialogRequest request = FileRequest(FileDialogRequest::Kind::Open, filter, title, folder);
    request.proposed = proposed;
    request.filterIndex = filterIndex;
    // OFN_NOCHANGEDIR is set only when the caller asks to keep the folder, telling the dialog to
    // leave the process's current folder as it was.
    request.flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | (keepFolder ? OFN_NOCHANGEDIR : 0);
    request.bufferSize = 255;
    const std::wstring chosen = CurrentPrompter().FileDialog(request);
    if (!chosen.empty()) Remember(chosen);
    FocusBack(focusBack);
    return chosen;
}

std::wstring OpenDialog_Multiple(const std::wstring& filter, const std::wstring& title, const std::wstring& folder,
                                 HWND focusBack) {
    if (g_owner) {
        // The owner moves to the screen's horizontal centre, a third of the way down.
        RECT place;
        GetWindowRect(g_owner, &place);
        SetWindowPos(g_owner, nullptr, (GetSystemMetrics(SM_CXSCREEN) - (place.right - place.left)) / 2,
                     GetSystemMetrics(SM_CYSCREEN) / 3, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    FileDialogRequest request = FileRequest(FileDialogRequest::Kind::OpenMultiple, filter, title, folder);
    request.flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT;
    request.bufferSize = 2048;
    const std::wstring chosen = CurrentPrompter().FileDialog(request);
    // Parsing here fills the shared selection and already consumes its first path. Callers then
    // either re-parse with GetFirstSelectedFile or go on with GetNextSelectedFile from the second
    // path.
    if (!chosen.empty()) Remember(GetFirstSelectedFile(chosen));
    FocusBack(focusBack);
    return chosen;
}

std::wstring GetFirstSelectedFile(const std::wstring& selection) {
    g_selection.clear();
    g_next = 0;
    size_t start = 0;
    std::vector<std::wstring> parts;
    for (size_t i = 0; i <= selection.size(); ++i) {
        // The end of the text counts as a separator too, so a selection without NULs is one part;
        // empty parts from doubled NULs are skipped.
        if (i == selection.size() || selection[i] == L'\0') {
            if (i > start) parts.push_back(selection.substr(start, i - start));
            start = i + 1;
        }
    }
    // One part is a single full path; several parts are a folder followed by names:
    // "C:\Docs\0a.txt\0b.txt" gives C:\Docs\a.txt, then C:\Docs\b.txt.
    if (parts.size() == 1) {
        g_selection.push_back(parts[0]);
    } else if (parts.size() > 1) {
        std::wstring folder = parts[0];
        if (!folder.empty() && folder.back() != L'\\') folder += L'\\';
        for (size_t i = 1; i < parts.size(); ++i) g_selection.push_back(folder + parts[i]);
    }
    return GetNextSelectedFile();
}

std::wstring GetNextSelectedFile() { return g_next < g_selection.size() ? g_selection[g_next++] : std::wstring(); }

std::wstring SaveDialog(const std::wstring& filter, const std::wstring& title, const std::wstring& folder,
                        const std::wstring& proposed, HWND focusBack) {
    FileDialogRequest request = FileRequest(FileDialogRequest::Kind::Save, filter, title, folder);
    request.proposed = proposed;
    // Unlike the open dialogs, a save leaves the remembered folder as it was.
    request.flags = OFN_OVERWRITEPROMPT | OFN_CREATEPROMPT | OFN_HIDEREADONLY;
    request.bufferSize = 255;
    const std::wstring chosen = CurrentPrompter().FileDialog(request);
    FocusBack(focusBack);
    return chosen;
}

bool FontDialog(LOGFONTW& font, HWND focusBack) {
    const bool chosen = CurrentPrompter().FontDialog(g_owner, font);
    FocusBack(focusBack);
    return chosen;
}

bool ColorDialog(COLORREF& color, HWND focusBack) {
    const bool chosen = CurrentPrompter().ColorDialog(g_owner, color);
    FocusBack(focusBack);
    return chosen;
}

std::wstring GetFolder(const std::wstring& start, HWND focusBack, const std::wstring& title) {
    const std::wstring chosen = CurrentPrompter().FolderDialog(g_owner, start, title);
    FocusBack(focusBack);
    return chosen;
}

}  // namespace mdlCommonDialog
