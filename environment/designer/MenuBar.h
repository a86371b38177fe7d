// The designed form's menu bar, shown on the form document above the surface as the running
// program will show it. It holds no menus of its own making: the builder add-in fills it
// with AddItem after a load and whenever the form's menu property changes; a click on a
// final item is reported (the form document passes it to the builder).
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/EnvironmentWindow.h"

struct DesignedMenuItem {
    std::wstring text;  // "&" marks the access key; "-" is a separator
    long id = 0;
    bool grayed = false;
    bool checked = false;
    std::vector<std::unique_ptr<DesignedMenuItem>> subItems;
};

class MenuBar final : public EnvironmentWindow<MenuBar> {
public:
    static constexpr wchar_t kModuleName[] = L"MenuCtrl";

    MenuBar() = default;
    ~MenuBar();
    bool Create(HWND parent);

    // The item goes at the end of the sub-menu of the item with ParentID (found anywhere in
    // the tree), or at the end of the bar when there is none. Flags: 2 grayed, 1 checked.
    void AddItem(long parentId, const std::wstring& text, long id, long flags);
    void RemoveMenu();
    int MenuCount() const { return static_cast<int>(root_.size()); }
    // The text height of "j8g" + 5 pixels with items on the bar, else 0.
    int MenuHeight() const;
    const std::vector<std::unique_ptr<DesignedMenuItem>>& Items() const { return root_; }
    // What a click on the bar at x (client pixels) does; a test's and the mouse's way in.
    void ClickAt(int x);

    std::function<void(const std::wstring& text, long id)> MenuClick;

private:
    friend class QuilBoundWindow<MenuBar>;
    LRESULT OnMessage(UINT message, WPARAM w, LPARAM l);
    void Paint(HDC dc);
    DesignedMenuItem* Find(std::vector<std::unique_ptr<DesignedMenuItem>>& items, long id);
    int HitItem(int x) const;

    std::vector<std::unique_ptr<DesignedMenuItem>> root_;
    std::vector<std::pair<int, int>> extents_;  // xStart, xEnd of each top-level item
    int selected_ = -1;
};
