// What the parts below the main window ask of it: its windows, the active document, the
// status bar and the pictures of its menu image list. The main window implements it; the
// document manager and the add-in faces hold it, so they need nothing above them.
#pragma once

#include <windows.h>

#include <string>

class DockingPlace;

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
    // The caption of the main window ("Quillon", or a project's name before it).
    virtual void SetMainCaption(const std::wstring& caption) = 0;
    // The recent projects at the bottom of the File menu.
    virtual void AddRecentProject(const std::wstring& path) = 0;
    virtual void RemoveRecentProject(const std::wstring& path) = 0;
    // A docking area along an edge: 0 left, 1 right, 2 bottom, 3 top.
    virtual HWND DockingArea(int index) const = 0;
    virtual DockingPlace* Place(int index) const = 0;
    // Lays the main window out again (a tool window was shown, hidden or resized).
    virtual void Relayout() = 0;
};
