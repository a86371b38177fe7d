/*
 * Hooks the main window's menus, commands and toolbar to the add-in host and its menu handler.
 * Opening the Project menu asks the current add-in, through events 128 and 129, whether its
 * new-class and new-form items are enabled; the registered commands forward chosen add-in items,
 * button tags and the new-class and new-form commands as add-in or menu events. The lambdas keep
 * references to the host, the handler and the main window's menu model, so they stay valid only
 * until DisconnectAddInsFromMainWindow removes every hook installed here.
 */
#include "app/AddInWiring.h"

#include "project/clsAddIns.h"
#include "project/clsMenus.h"
#include "shell/frmMain.h"

void ConnectAddInsToMainWindow(frmMain& main, clsAddIns& host, clsMenus& handler) {
    MenuModel& menus = main.Menus();
    main.SetMenuOpeningHandler(L"addins", [&host, &handler, &menus](const std::wstring& topMenu) {
        if (topMenu == L"mnuProject") {
            const bool current = host.AddIn() != nullptr;
            // The && keeps the event from being sent when no add-in is current; the item is
            // enabled only when the reply IsTrue.
            menus.SetEnabled(L"mnuProjClass", current && host.DispatchAddInEvent(128).IsTrue());
            menus.SetEnabled(L"mnuProjForm", current && host.DispatchAddInEvent(129).IsTrue());
            handler.EnableMenu(2);
        } else if (topMenu == L"mnuTools") {
            // Tools items are only re-evaluated while there is a current add-in.
            if (host.AddIn()) handler.EnableMenu(3);
        }
    });
    // Builds the command for one menu type: 2 for the user project items and 3 for Tools, the same
    // types given to EnableMenu. Items are found by their stored index, not their list position;
    // an index below 1 or an unknown index does nothing, and only the first match is dispatched.
    auto addInItem = [&handler](short menuType) {
        return [&handler, menuType](int index) {
            if (index < 1) return;
            for (const clsMenus::Entry& entry : handler.List(menuType))
                if (entry.index == index) {
                    const std::wstring caption = entry.caption;  // the list may change during the event
                    handler.DispatchMenuEvent(menuType, caption);
                    return;
                }
        };
    };
    main.Commands().Register(L"mnuUserProject", addInItem(2));
    main.Commands().Register(L"mnuTools", addInItem(3));
    main.addInMenuHelp = [&handler](short menuType, int index) {
        for (const clsMenus::Entry& entry : handler.List(menuType))
            if (entry.index == index) return handler.MenuHelpText(entry.caption);
        return std::wstring();
    };
    main.onAddInButton = [&host](const std::wstring& tag) { host.DispatchAddInEvent(133, ComVariant::Text(tag)); };
    // "&Add new class" and "Add new &form": the current add-in does the work.
    main.Commands().Register(L"mnuProjClass", [&host](int) { host.DispatchAddInEvent(3); });
    main.Commands().Register(L"mnuProjForm", [&host](int) { host.DispatchAddInEvent(2); });
}

void DisconnectAddInsFromMainWindow(frmMain& main) {
    main.SetMenuOpeningHandler(L"addins", nullptr);
    main.addInMenuHelp = nullptr;
    main.onAddInButton = nullptr;
    for (const wchar_t* name : {L"mnuUserProject", L"mnuTools", L"mnuProjClass", L"mnuProjForm"})
        main.Commands().Unregister(name);
}
