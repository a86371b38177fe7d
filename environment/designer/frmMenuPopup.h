// One drop-down of the designed menu bar: a borderless window owned by the bar's window that
// shows one sub-menu as the running program will. It takes no mouse input of its own while
// the bar tracks (the bar holds the capture and passes the moves on).
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "base/EnvironmentWindow.h"
#include "designer/MenuLayout.h"

class MenuPopups;

class frmMenuPopup final : public EnvironmentWindow<frmMenuPopup> {
public:
    static constexpr wchar_t kModuleName[] = L"frmMenuPopup";

    // The drop-down of the holder's sub-menu; number gives its key (see DropDownKey).
    frmMenuPopup(clsMenuItem& holder, int number, MenuPopups& popups, HFONT font);
    ~frmMenuPopup();

    // Sizes the drop-down to its menu and shows it at the screen point, without taking the
    // focus; false (and no window) for an empty sub-menu.
    bool Create(HWND owner, POINT screen);
    // The mouse at (x, y) of this drop-down while the bar tracks: the item under it becomes
    // the selected one; a drop-down opened for that item's sub-menu is handed back.
    std::unique_ptr<frmMenuPopup> MouseMove(int x, int y);

    clsMenuItem* SelectedItem() const;
    clsMenuItem& Holder() const { return holder_; }
    clsMenu& Menu() const { return *holder_.SubMenu; }
    const std::wstring& Key() const { return key_; }
    DropDownSize Size() const { return size_; }
    void Redraw();

private:
    friend class QuilBoundWindow<frmMenuPopup>;
    LRESULT OnMessage(UINT message, WPARAM w, LPARAM l);
    void Paint(HDC dc);

    clsMenuItem& holder_;
    int number_;
    std::wstring key_;
    MenuPopups& popups_;
    HFONT font_;
    HWND owner_ = nullptr;
    int textHeight_ = 0;
    DropDownSize size_{0, 0};
};
