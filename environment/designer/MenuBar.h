// The designed form's menu bar, shown on the form document above the surface as the running
// program will show it: it draws the items on the bar and opens drop-downs of its own for
// their sub-menus while the mouse tracks. It holds no menus of its own making: the builder
// add-in fills it with AddItem after a load and whenever the form's menu property changes;
// a click on a final item is reported (the form document passes it to the builder).
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "base/EnvironmentWindow.h"
#include "designer/MenuPopups.h"
#include "designer/clsMenu.h"

class MenuBar final : public EnvironmentWindow<MenuBar> {
public:
    static constexpr wchar_t kModuleName[] = L"MenuCtrl";

    MenuBar() = default;
    ~MenuBar();
    bool Create(HWND parent);

    // The item goes at the end of the sub-menu of the item with ParentID (found anywhere in
    // the tree), or at the end of the bar when there is none. Flags: 2 grayed, 1 checked.
    void AddItem(long parentId, const std::wstring& text, long id, long flags);
    // Empties the bar and closes every open drop-down.
    void RemoveMenu();
    int MenuCount() const { return static_cast<int>(m_menu.SubItems.size()); }
    // The text height of "j8g" + 5 pixels with items on the bar, else 0.
    int MenuHeight() const;
    const clsMenu& Root() const { return m_menu; }
    const MenuPopups& OpenDropDowns() const { return popups_; }
    bool Tracking() const { return tracking_; }

    // What the mouse does on the bar (client pixels; while tracking, anywhere).
    void OnPress(POINT point);
    void OnMove(POINT point);
    void OnRelease(POINT point);

    std::function<void(const std::wstring& text, long id)> MenuClick;

private:
    friend class QuilBoundWindow<MenuBar>;
    LRESULT OnMessage(UINT message, WPARAM w, LPARAM l);
    void Paint(HDC dc);
    void LayOut();
    int TextHeight() const;
    bool OnBar(POINT point) const { return point.y >= 0 && point.y <= TextHeight(); }
    // Selects the item on the bar at x, closing what belongs to others and opening its
    // drop-down; x = -1 (or any x off the items) closes everything.
    void Track(int x);
    void EndTracking();
    // Ends tracking, closes everything and reports the item when it is one to report.
    void Choose(const clsMenuItem& item);

    clsMenu m_menu;
    MenuPopups popups_;  // after the menu: the drop-downs show its items and go first
    bool tracking_ = false;
    mutable int textHeight_ = 0;
};
