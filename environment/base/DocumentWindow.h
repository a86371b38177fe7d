// What the main window asks of a document window (code documents, form documents and the
// project explorer implement it in their own subsystems). A window carries its document
// object as a window property next to its tag.
#pragma once

#include <windows.h>

#include <string>

#include "base/MenuModel.h"

class DocumentWindow {
public:
    virtual ~DocumentWindow() = default;
    virtual void ExecuteMenuCommand(const std::wstring& command) = 0;
    virtual void UpdateEditMenu(MenuModel& menus) = 0;
    virtual void UpdateFormatMenu(MenuModel&) {}
    // File > Save: a code document's SaveFile, a form document's Save. False when the
    // save failed (the document has told the user why).
    virtual bool Save() { return true; }
    virtual std::wstring FileName() const { return L""; }
    // Saves under another name, which becomes the document's; false when that failed.
    virtual bool SaveAs(const std::wstring&) { return false; }
    // Became the active document: its own status (a code document's cursor place).
    virtual void ShowStatus() {}
    // Brought back from the Window menu: a code document returns to its current line.
    virtual void GoBackToCurrentLine() {}
    // Where the focus goes when the window becomes active (editor, design surface).
    virtual void FocusContent(HWND window) { SetFocus(window); }
};

void AttachDocument(HWND window, DocumentWindow* document);
DocumentWindow* DocumentOf(HWND window);
