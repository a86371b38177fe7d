// clsToolbox: the strip of tools on the project explorer's "Toolbox" tab from which the user
// picks the kind of control to draw: the pointer, the five shapes, the twelve built-in
// controls, and the ActiveX controls chosen from the catalogue (remembered between runs in
// the settings' "Toolbox" section).
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

class clsEnumActiveX;

class clsToolbox {
public:
    static constexpr int kBuiltInButtons = 18;

    struct Button {
        std::wstring key;      // built-in buttons only
        std::string tag;       // the kind passed to CreateControl ("Control!Button", a ProgID); empty for the pointer
        std::wstring tip;
        std::wstring picture;  // an ActiveX button's bitmap file
        int image = 0;
    };

    clsToolbox() = default;
    ~clsToolbox();
    clsToolbox(const clsToolbox&) = delete;
    clsToolbox& operator=(const clsToolbox&) = delete;

    // Makes the toolbar inside the box (the explorer's panel) and restores the remembered
    // ActiveX buttons; the pointer is pressed.
    bool Init(HWND box);
    HWND Toolbar() const { return toolbar_; }
    const std::vector<Button>& Buttons() const { return buttons_; }

    void SelectPointer();
    void ResetButtons();
    // What a click on button index (0-based) does.
    void ClickButton(int index);
    int PressedButton() const;
    // The tag of the pressed button; empty for the pointer or none.
    std::string GetCLSID() const;
    int BtnCount() const { return static_cast<int>(buttons_.size()) - 6; }
    std::string BtnClass(int i) const;  // the tag of button i + 6 (1-based as the viewer counts)

    // The catalogue dialog: the user chooses the ActiveX buttons.
    void PresentControlDialog(const clsEnumActiveX& catalogue, HWND owner);
    // The buttons from 19 on (ProgID, name, bitmap file), as the dialog's OK leaves them.
    void SetActiveXButtons(const std::vector<Button>& chosen);

    // The forms registry's chosen tool follows the toolbox (index − 1; 0 for the pointer).
    std::function<void(int selectedButton)> onSelect;
    // The focus goes back to the main window's active child.
    std::function<void()> focusBack;

    // The box's size changed: the toolbar wraps to it.
    void Layout();
    // The toolbar tells its box of clicks; the box passes them here.
    bool OnCommand(WPARAM w);

private:
    void AddButton(const Button& button);
    void Rebuild();
    void Save() const;
    int ImageFor(const std::wstring& bitmapFile);

    HWND box_ = nullptr;
    HWND toolbar_ = nullptr;
    HIMAGELIST images_ = nullptr;
    std::vector<Button> buttons_;
};
