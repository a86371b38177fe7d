// mdlCommonDialog: the file, font, colour and folder dialogs the environment uses, through
// the prompter. File dialogs are owned by the hidden tip window.
#pragma once

#include <windows.h>

#include <string>

namespace mdlCommonDialog {

void SetDialogOwner(HWND owner);

// "Text files|*.txt|All|*.*" in Windows form ("|" added at the end when missing).
std::wstring FilterForWindows(const std::wstring& filter);

// filterIndex: the filter pair shown first, from 1.
std::wstring OpenDialog(const std::wstring& filter, const std::wstring& title, const std::wstring& folder,
                        const std::wstring& proposed, bool keepFolder, HWND focusBack = nullptr, DWORD filterIndex = 1);
std::wstring OpenDialog_Multiple(const std::wstring& filter, const std::wstring& title, const std::wstring& folder,
                                 HWND focusBack = nullptr);
// One full path per call from a raw selection, empty after the last.
std::wstring GetFirstSelectedFile(const std::wstring& selection);
std::wstring GetNextSelectedFile();
std::wstring SaveDialog(const std::wstring& filter, const std::wstring& title, const std::wstring& folder,
                        const std::wstring& proposed, HWND focusBack = nullptr);
bool FontDialog(LOGFONTW& font, HWND focusBack = nullptr);
bool ColorDialog(COLORREF& color, HWND focusBack = nullptr);
std::wstring GetFolder(const std::wstring& start, HWND focusBack = nullptr, const std::wstring& title = L"");

// The folder of the file chosen last in an open dialog.
const std::wstring& RememberedFolder();
void ForgetFolder();

}  // namespace mdlCommonDialog
