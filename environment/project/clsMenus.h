// clsMenus: the menu handler through which add-ins put items into the Project and Tools
// menus (and an unlisted type 1), and buttons on the toolbar.
#pragma once

#include <windows.h>
#include <ocidl.h>
#include <olectl.h>

#include <string>
#include <map>
#include <vector>

#include "base/AddInToolbar.h"
#include "base/MenuModel.h"

// How the menu handler reaches add-ins (the add-in host answers).
class AddInEventTarget {
public:
    virtual ~AddInEventTarget() = default;
    virtual bool AddInExists(long addInId) = 0;
    // Sends an event with the caption to the add-in of that id; returns its result as text.
    virtual std::wstring SendToAddIn(long addInId, long eventCode, const std::wstring& caption) = 0;
};

class clsMenus {
public:
    struct Entry {
        std::wstring caption;
        long addInId = 0;
        short enabled = -1;
        short index = 0;
    };

    clsMenus(MenuModel& menus, AddInEventTarget& addIns, AddInToolbar* toolbar = nullptr)
        : menus_(menus), addIns_(addIns), toolbar_(toolbar) {}

    // A button showing the picture (found in the image list by identity, else added), with
    // the tag and tool tip; true also when a button of that tag is there already.
    bool AddToolbarButton(const std::wstring& buttonName, IUnknown* picture, const std::wstring& buttonText);
    void RemoveToolbarButton(const std::wstring& buttonName);

    void AddMenu(const std::wstring& menuName, short menuType, long addInId);
    void DeleteMenu(const std::wstring& menuName, short menuType, long addInId);
    void SetMenuHelpText(const std::wstring& caption, const std::wstring& helpText);
    std::wstring MenuHelpText(const std::wstring& caption) const;

    // When the menu of that type opens: each entry's add-in says whether it is enabled.
    void EnableMenu(short menuType);
    // An add-in item was chosen.
    void DispatchMenuEvent(short menuType, const std::wstring& caption);

    const std::vector<Entry>& List(short menuType) const { return lists_[ListIndex(menuType)]; }
    // The menu item array and separator of a type (types 2 and 3).
    static const wchar_t* ItemArray(short menuType) { return menuType == 2 ? L"mnuUserProject" : L"mnuTools"; }
    static const wchar_t* Separator(short menuType) { return menuType == 2 ? L"mnuUserProjectSep" : L"mnuToolsSep"; }

private:
    static size_t ListIndex(short menuType) { return menuType >= 1 && menuType <= 3 ? static_cast<size_t>(menuType - 1) : 0; }

    MenuModel& menus_;
    AddInEventTarget& addIns_;
    AddInToolbar* toolbar_;
    std::vector<Entry> lists_[3];
    std::map<std::wstring, std::wstring> helpTexts_;
};
