/*
 * Builds the environment's menu trees into MenuModel objects and derives the keyboard accelerators
 * from the shortcut text on their items. BuildMainMenuTree fills the main bar and BuildPopupMenus
 * the context menus, mostly through AddAll, which appends table rows in order under one parent;
 * items added later by direct calls land after them. Several items are created hidden as numbered
 * slots sharing one name and told apart by index, for entries filled at run time. MenuAccelerators
 * walks an already built tree, so it gives a useful table only after a build function has filled
 * it.
 */
#include "shell/MainMenuTree.h"

namespace {

// One row of a menu table: a null caption makes a separator, and a null shortcut means none.
struct MenuEntry {
    const wchar_t* name;
    const wchar_t* caption;  // null for a separator
    const wchar_t* shortcut;
};

// Separators still get their name so they can be found and shown or hidden later; a null shortcut
// is passed on as an empty string, which CollectAccelerators skips.
void AddAll(MenuModel& menus, MenuItem& parent, std::initializer_list<MenuEntry> items) {
    for (const MenuEntry& entry : items) {
        if (!entry.caption) menus.AddSeparator(parent, entry.name);
        else menus.Add(parent, entry.name, entry.caption, entry.shortcut ? entry.shortcut : L"");
    }
}

}  // namespace

// Shortcut text here is both shown on the items and parsed by ParseShortcut; each shortcut in this
// tree is of a form that parser accepts.
void BuildMainMenuTree(MenuModel& menus) {
    MenuItem& root = menus.Root();

    MenuItem& file = menus.Add(root, L"mnuFile", L"&File");
    AddAll(menus, file, {{L"mnuFileNew", L"&New", L"Ctrl+N"}, {L"mnuFileOpen", L"&Open", L"Ctrl+O"},
                         {L"mnuFileBar0", nullptr, nullptr}, {L"mnuFileOpenProject", L"Open pro&ject", nullptr},
                         {L"mnuFileSaveProject", L"Sa&ve project", nullptr},
                         {L"mnuFileCloseProject", L"&Close project", nullptr}, {L"mnuFileBar1", nullptr, nullptr},
                         {L"mnuFileSave", L"&Save", L"Ctrl+S"}, {L"mnuFileSaveAs", L"Save &As...", nullptr},
                         {L"mnuFileSaveAll", L"Save A&ll", nullptr}, {L"mnuFileBar2", nullptr, nullptr},
                         {L"mnuFileProperties", L"Propert&ies", L"F4"}, {L"mnuFileBar3", nullptr, nullptr},
                         {L"mnuFilePageSetup", L"Page Set&up...", nullptr},
                         {L"mnuFilePrintPreview", L"Print Pre&view", nullptr}, {L"mnuFilePrint", L"&Print...", L"Ctrl+P"},
                         {L"mnuFileBar4", nullptr, nullptr}, {L"mnuFileFind", L"&Find in files", nullptr},
                         {L"mnuFileBar5", nullptr, nullptr}});
    // Ten hidden slots, indices 0 to 9, all named mnuFileMRU; clsMRUList finds them by index, sets
    // caption, tag and visibility, and hides the unused ones.
    for (int i = 0; i <= 9; ++i) menus.Add(file, L"mnuFileMRU", L"", L"", i).visible = false;
    // Hidden until clsMRUList lists at least one recent file, so an empty list leaves no stray
    // separator before Exit.
    menus.AddSeparator(file, L"mnuFileBar6").visible = false;
    menus.Add(file, L"mnuFileExit", L"E&xit");

    MenuItem& edit = menus.Add(root, L"mnuEdit", L"&Edit");
    AddAll(menus, edit, {{L"mnuEditUndo", L"&Undo", L"Ctrl+Z"}, {L"mnuEditRedo", L"&Redo", L"Ctrl+Y"},
                         {L"mnuEditBar1", nullptr, nullptr},
                         {L"mnuEditCut", L"Cu&t", L"Ctrl+X"}, {L"mnuEditCopy", L"&Copy", L"Ctrl+C"},
                         {L"mnuEditPaste", L"&Paste", L"Ctrl+V"}, {L"mnuEditDuplicate", L"D&uplicate", L"Ctrl+D"},
                         {L"mnuEditSelectAll", L"Select &All", L"Ctrl+A"}, {L"mnuEditDelete", L"&Delete", L"Del"},
                         {L"mnuEditSep", nullptr, nullptr}, {L"mnuEditFind", L"&Find", L"Ctrl+F"},
                         {L"mnuEditFindNext", L"Find &Next", L"F3"}, {L"mnuEditReplace", L"&Replace", L"Ctrl+H"},
                         {L"mnuEditGoto", L"&Goto", L"Ctrl+G"}, {L"mnuEditSep1", nullptr, nullptr}});
    // The Zoom submenu is appended after the Edit table, so it follows the mnuEditSep1 separator
    // at the bottom of the menu.
    MenuItem& zoom = menus.Add(edit, L"mnuEditZoom", L"&Zoom");
    AddAll(menus, zoom, {{L"mnuZoom1", L"x 1", nullptr}, {L"mnuZoom2", L"x 2", nullptr}, {L"mnuZoom4", L"x 4", nullptr}});

    MenuItem& format = menus.Add(root, L"mnuFormat", L"Forma&t");
    format.visible = false;  // only while a form document is active
    MenuItem& align = menus.Add(format, L"mnuAlign", L"&Align");
    AddAll(menus, align, {{L"mnuAlignLeft", L"&Left", nullptr}, {L"mnuAlignTop", L"&Top", nullptr},
                          {L"mnuAlignRight", L"&Right", nullptr}, {L"mnuAlignBottom", L"&Bottom", nullptr}});
    MenuItem& size = menus.Add(format, L"mnuSize", L"&Size");
    AddAll(menus, size, {{L"mnuSizeTall", L"&Tallest", nullptr}, {L"mnuSizeShort", L"&Shortest", nullptr},
                         {L"mnuSizeWide", L"&Widest", nullptr}, {L"mnuSizeNarrow", L"&Narrowest", nullptr}});
    AddAll(menus, format, {{L"mnuFormatSep", nullptr, nullptr}, {L"mnuFormatFront", L"&Bring to front", nullptr},
                           {L"mnuFormatBack", L"Se&nd to back", nullptr},
                           {L"mnuFormatFullScreen", L"Form to full s&creen", nullptr},
                           {L"mnuFormatCenter", L"Cen&ter form", nullptr}, {L"mnuFormatForm", L"Form &position...", nullptr}});

    MenuItem& project = menus.Add(root, L"mnuProject", L"&Project");
    // Added before any other Project item, this hidden separator stands at the top of the Project
    // menu.
    menus.AddSeparator(project, L"mnuUserProjectSep").visible = false;
    AddAll(menus, project, {{L"mnuProjClass", L"&Add new class", nullptr}, {L"mnuProjForm", L"Add new &form", nullptr},
                            {L"mnuProjSep", nullptr, nullptr}, {L"mnuProjectActiveX", L"Active&X Controls", L"Ctrl+T"}});
    MenuItem& addFile = menus.Add(project, L"mnuProjectAddFile", L"Add fi&le");
    AddAll(menus, addFile, {{L"mnuProjAddFileImplementation", L"&Implementation", nullptr},
                            {L"mnuProjAddFileDef", L"&Definition", nullptr}, {L"mnuProjAddSep", nullptr, nullptr},
                            {L"mnuProjAddFileForm", L"&Form", nullptr}, {L"mnuProjAddFileOther", L"&Other", nullptr}});
    AddAll(menus, project, {{L"mnuProjSep1", nullptr, nullptr}, {L"mnuProjRemove", L"Re&move file", nullptr},
                            {L"mnuProjFilePresent", L"&Present file in class view", nullptr}});

    MenuItem& view = menus.Add(root, L"mnuView", L"&View");
    AddAll(menus, view, {{L"mnuViewToolbar", L"Main &Toolbar", nullptr}, {L"mnuViewStatusBar", L"Status &Bar", nullptr},
                         {L"mnuViewBar2", nullptr, nullptr},
                         {L"mnuViewProjectExplorer", L"&Project explorer", L"Ctrl+R"},
                         {L"mnuViewOutput", L"&Output", L"Ctrl+B"}, {L"mnuViewRefresh", L"&Refresh", nullptr},
                         {L"mnuViewOptions", L"Op&tions...", nullptr}});
    // The toolbar and status bar entries start checked.
    menus.SetChecked(L"mnuViewToolbar", true);
    menus.SetChecked(L"mnuViewStatusBar", true);

    MenuItem& tools = menus.Add(root, L"mnuTools", L"&Tools");
    AddAll(menus, tools, {{L"mnuToolAddinManager", L"&Add-in manager", nullptr},
                          {L"mnuToolObjectViewer", L"&Object viewer", L"F6"}});
    // A hidden separator at the end of the Tools menu.
    menus.AddSeparator(tools, L"mnuToolsSep").visible = false;

    MenuItem& window = menus.Add(root, L"mnuWindow", L"&Window");
    AddAll(menus, window, {{L"mnuWindowClose", L"Cl&ose", L"Ctrl+F4"}, {L"mnuWindowCloseAll", L"C&lose all", nullptr},
                           {L"mnuWindowNext", L"&Next", L"Ctrl+F6"}, {L"mnuWindowBar1", nullptr, nullptr},
                           {L"mnuWindowCascade", L"&Cascade", nullptr},
                           {L"mnuWindowTileHorizontal", L"Tile &Horizontal", nullptr},
                           {L"mnuWindowTileVertical", L"Tile &Vertical", nullptr},
                           {L"mnuWindowArrangeIcons", L"&Arrange Icons", nullptr}});
    menus.AddSeparator(window, L"mnuWindowSep").visible = false;
    // Ten hidden mnuWindowEl slots, indices 0 to 9, under the hidden mnuWindowSep separator.
    for (int i = 0; i <= 9; ++i) menus.Add(window, L"mnuWindowEl", L"", L"", i).visible = false;

    MenuItem& help = menus.Add(root, L"mnuHelp", L"&Help");
    AddAll(menus, help, {{L"mnuHelpContents", L"&Contents", L"F1"}, {L"mnuHelpQuillon", L"&Quillon help", L"Shift+F1"},
                         {L"mnuHelpSearch", L"&Search", L"Ctrl+F1"}, {L"mnuHelpBar1", nullptr, nullptr},
                         {L"mnuHelpTips", L"&Tips...", nullptr}, {L"mnuHelpWeb", L"Quillon on the &Web", nullptr},
                         {L"mnuHelpWhatsNew", L"W&hat is new in this version...", nullptr},
                         {L"mnuHelpAbout", L"&About Quillon...", nullptr}});
    // Print is never available.
    for (const wchar_t* name : {L"mnuFilePageSetup", L"mnuFilePrintPreview", L"mnuFilePrint"}) menus.SetEnabled(name, false);
}

// Builds six top-level popups under the popups root, using the same AddAll tables with separators
// added by direct calls between groups; none carries a shortcut.
void BuildPopupMenus(MenuModel& popups) {
    MenuItem& root = popups.Root();
    MenuItem& project = popups.Add(root, L"mnuPopup1", L"ProjectPopupMenu");
    AddAll(popups, project, {{L"mnuPopup1Save", L"&Save", nullptr}});
    MenuItem& addFile = popups.Add(project, L"mnuPopup1AddFile", L"&Add file");
    AddAll(popups, addFile, {{L"mnuPopup1AddImplementation", L"&Implementation", nullptr},
                             {L"mnuPopup1AddDef", L"&Definition", nullptr}, {L"mnuPopup1AddForm", L"&Form", nullptr},
                             {L"mnuPopup1AddOther", L"&Other", nullptr}});
    popups.AddSeparator(project, L"mnuPopup1Sep1");
    AddAll(popups, project, {{L"mnuPopup1Present", L"&Present in Class View", nullptr}});
    popups.AddSeparator(project, L"mnuPopup1Sep2");
    AddAll(popups, project, {{L"mnuPopup1Remove", L"&Remove file", nullptr},
                             {L"mnuPopup1Properties", L"&Properties", nullptr}});
    MenuItem& form = popups.Add(root, L"mnuFormPopup", L"&FormMenu");
    AddAll(popups, form, {{L"mnuFormPopupCut", L"&Cut", nullptr}, {L"mnuFormPopupCopy", L"&Copy", nullptr},
                          {L"mnuFormPopupPaste", L"&Paste", nullptr}, {L"mnuFormPopupSelectAll", L"&Select all", nullptr},
                          {L"mnuFormPopupDelete", L"&Delete", nullptr}, {L"mnuFormPopupProperties", L"P&roperties", nullptr},
                          {L"mnuFormPopupObjectProps", L"Property pa&ges", nullptr}});
    MenuItem& code = popups.Add(root, L"mnuCodePopup", L"CodeMenu");
    AddAll(popups, code, {{L"mnuCodePopupCut", L"&Cut", nullptr}, {L"mnuCodePopupCopy", L"&Copy", nullptr},
                          {L"mnuCodePopupPaste", L"&Paste", nullptr}, {L"mnuCodePopupFind", L"&Find", nullptr},
                          {L"mnuCodePopupFindNext", L"Find &Next", nullptr}, {L"mnuCodePopupReplace", L"&Replace", nullptr},
                          {L"mnuCodePopupGoto", L"&Goto", nullptr}});
    MenuItem& classMenu = popups.Add(root, L"im_classmenu", L"&ClassMenu");
    AddAll(popups, classMenu, {{L"im_class_addfunction", L"Add &function", nullptr},
                               {L"im_class_addvariable", L"Add &variable", nullptr}});
    // Where the class or member selected in the class tree stands: filled by the explorer.
    popups.AddSeparator(classMenu, L"im_class_sep").visible = false;
    // Two hidden im_class_goto slots, indices 0 and 1, under a hidden separator.
    for (int index = 0; index < 2; ++index) popups.Add(classMenu, L"im_class_goto", L"", L"", index).visible = false;
    // mnuObjView is created with no items.
    popups.Add(root, L"mnuObjView", L"ObjViewMenu");
    MenuItem& toolbox = popups.Add(root, L"mnuToolboxPopup", L"&Toolbox menu");
    AddAll(popups, toolbox, {{L"mnuToolboxPopupActiveX", L"ActiveX controls...", nullptr}});
}

// Prefixes Ctrl+, Shift+ and Alt+ are taken in any order and add FCONTROL, FSHIFT or FALT, then
// the rest must name one key: "Ctrl+Shift+F5" gives fVirt FVIRTKEY|FCONTROL|FSHIFT and key VK_F1 +
// 4, that is VK_F5. Anything else, such as a lowercase letter or "F13", returns false with accel
// left partly filled.
bool ParseShortcut(const std::wstring& text, ACCEL& accel) {
    // FVIRTKEY is always set, so key is read as a virtual-key code; cmd stays 0 for the caller to
    // fill.
    accel = ACCEL{FVIRTKEY, 0, 0};
    std::wstring rest = text;
    for (;;) {
        if (rest.rfind(L"Ctrl+", 0) == 0) {
            accel.fVirt |= FCONTROL;
            rest = rest.substr(5);
        } else if (rest.rfind(L"Shift+", 0) == 0) {
            accel.fVirt |= FSHIFT;
            rest = rest.substr(6);
        } else if (rest.rfind(L"Alt+", 0) == 0) {
            accel.fVirt |= FALT;
            rest = rest.substr(4);
        } else {
            break;
        }
    }
    // An uppercase letter or a digit has the same code as its virtual key, so the character itself
    // is the key.
    if (rest.size() == 1 && ((rest[0] >= L'A' && rest[0] <= L'Z') || (rest[0] >= L'0' && rest[0] <= L'9'))) {
        accel.key = rest[0];
        return true;
    }
    if (rest == L"Del") {
        accel.key = VK_DELETE;
        return true;
    }
    // F1 to F12 map onto consecutive virtual-key codes starting at VK_F1.
    if (rest.size() >= 2 && rest[0] == L'F') {
        const int n = _wtoi(rest.c_str() + 1);
        if (n >= 1 && n <= 12) {
            accel.key = static_cast<WORD>(VK_F1 + n - 1);
            return true;
        }
    }
    return false;
}

namespace {

// Walks the tree depth first, parent before children, so the table follows menu order; hidden and
// disabled items are included whenever their shortcut parses, Ctrl+P on the disabled Print item
// among them.
void CollectAccelerators(MenuItem& item, std::vector<ACCEL>& out) {
    ACCEL accel{};
    if (!item.shortcut.empty() && ParseShortcut(item.shortcut, accel)) {
        // Del and Ctrl+C/V/X belong to edit controls first; the documents route them.
        accel.cmd = static_cast<WORD>(item.id);
        out.push_back(accel);
    }
    for (auto& child : item.children) CollectAccelerators(*child, out);
}

}  // namespace

// Returns one ACCEL for each item in the tree whose shortcut parses, in the array form
// CreateAcceleratorTableW takes; for the popup menus, which carry no shortcuts, the result is
// empty.
std::vector<ACCEL> MenuAccelerators(MenuModel& menus) {
    std::vector<ACCEL> accelerators;
    CollectAccelerators(menus.Root(), accelerators);
    return accelerators;
}
