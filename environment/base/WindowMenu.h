// mdlWindowMenu: the Window menu's list of open document windows, topmost first. Its first
// entry is how the environment knows the active document.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "base/MenuModel.h"

// What a child window of the main window is, as commands are routed by it.
enum class WindowTag { None, Code, Form, Project };

// The tag as the Window menu's items carry it: "doc", "form", "prj" (empty for None).
std::wstring TagText(WindowTag tag);

struct DocWindow {
    HWND window = nullptr;
    std::wstring caption;
    WindowTag tag = WindowTag::None;
};

// Where the windows come from: the main window's children in the program, a list in tests.
class WindowSource {
public:
    virtual ~WindowSource() = default;
    // Visible child windows with a tag, at most 101.
    virtual std::vector<DocWindow> TaggedWindows() = 0;
    // The MDI client's children from the top of the stacking order, at most 100.
    virtual std::vector<HWND> StackingWindows() = 0;
    virtual void BringToTop(HWND window) = 0;
};

class mdlWindowMenu {
public:
    mdlWindowMenu(MenuModel& menus, WindowSource& windows) : menus_(menus), windows_(windows) {}

    void CreateWindowMenu(bool show);
    void WhenClickOnWindowMenu(int index);
    HWND FindFormFromWindowMenu(int index);
    HWND GetActiveForm();
    HWND FindFirstForm(WindowTag tag);

private:
    // The window listed at that place, when it is still an open document window.
    HWND ListedWindow(size_t index);

    MenuModel& menus_;
    WindowSource& windows_;
    // The windows the items name, in item order: commands reach a window by its handle,
    // never by its caption (two documents may carry the same one).
    std::vector<HWND> listed_;
    bool building_ = false;
};

// A window's tag, kept as a window property (None for a window without one, or none).
void SetWindowTag(HWND window, WindowTag tag);
WindowTag GetWindowTag(HWND window);

// The real window source: the children of the main window and its MDI client.
class MainWindowSource final : public WindowSource {
public:
    explicit MainWindowSource(HWND main) : main_(main) {}
    void SetMainWindow(HWND main) { main_ = main; }
    std::vector<DocWindow> TaggedWindows() override;
    std::vector<HWND> StackingWindows() override;
    void BringToTop(HWND window) override;

private:
    HWND main_;
};
