// What the parts below the main window ask of it: its windows, the active document, the
// status bar and the pictures of its menu image list. The main window implements it; the
// document manager and the add-in faces hold it, so they need nothing above them.
#pragma once

#include <windows.h>

#include <string>

class MainWindowServices {
public:
    virtual ~MainWindowServices() = default;
    virtual HWND MainHandle() const = 0;
    virtual HWND ClientWindow() const = 0;
    virtual void SetActiveForm(HWND window) = 0;
    virtual HWND GetActiveForm() = 0;
    virtual void SetStatusText(const std::wstring& text, HICON picture) = 0;
    // A new icon of the menu image list's picture of that key (the caller owns it); null
    // for an unknown key.
    virtual HICON CreateMenuIcon(const std::wstring& key) = 0;
};
