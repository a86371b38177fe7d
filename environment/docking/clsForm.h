// clsForm: the keeper of a tool window. It restores and remembers the window's place, size,
// visibility and docking (settings section "PosSettings", keys named after the window), shows
// and hides it with its docking place, and switches its docking on and off.
//
// A tool window is made inside one of the main window's docking places and stays there,
// shown and hidden with the place, until Init takes it over: from then on it floats as a
// window of its own or is docked where it was last.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

class MainWindowServices;
class DockingForm;
class DockingPlace;

// Where a tool window goes the first time, before anything was stored.
struct ToolWindowDefaults {
    int place = -1;            // the docking place it prefers (0 left, 1 right, 2 bottom, 3 top)
    SIZE floatingSize{0, 0};  // pixels; 0 keeps the stored default
    bool visible = true;
};

class clsForm {
public:
    static constexpr wchar_t kSection[] = L"PosSettings";

    clsForm(MainWindowServices& main, std::wstring name);
    ~clsForm();
    clsForm(const clsForm&) = delete;
    clsForm& operator=(const clsForm&) = delete;

    // The window and its frame, where they were made.
    void Attach(HWND window, DockingForm* frame);
    // Takes the window over: its place is read and it floats or docks as it did last.
    void Init(bool dockable, const ToolWindowDefaults& defaults);
    bool Initialised() const { return initialised_; }
    void ShowWindow(bool show);
    bool IsShown() const;
    void ReadFormPosition();
    void SaveFormPosition();
    bool Dockable() const { return dockable_; }
    void SetDockable(bool dockable);
    // The number of the docking place (1 left, 2 right, 3 bottom, 4 top); 0 floating.
    int IsDocked() const;
    // The window closes: its docking is switched off, its place saved, and it is let go.
    void Release();
    // Leaves the docking places (the window goes into another window, as the properties
    // window into the explorer's page); Init takes it back.
    void Leave();

    // The frame's look changed: the window lays itself out again.
    std::function<void()> layoutChanged;

private:
    static void CALLBACK FocusMoved(HWINEVENTHOOK, DWORD, HWND focus, LONG, LONG, DWORD, DWORD);
    static LRESULT CALLBACK WindowSubclass(HWND window, UINT message, WPARAM w, LPARAM l, UINT_PTR, DWORD_PTR self);
    std::wstring Key(const wchar_t* suffix) const { return name_ + suffix; }
    DockingPlace* HomePlace() const;
    void MakeFloating();
    void Float(const RECT& place);
    void OnDocked(int number);

    MainWindowServices& main_;
    std::wstring name_;
    HWND window_ = nullptr;
    DockingForm* frame_ = nullptr;
    bool dockable_ = false;
    bool initialised_ = false;
    bool loading_ = false;
    ToolWindowDefaults defaults_;
};
