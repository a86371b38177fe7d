// Form menus: the "Menu" and "Icon" properties the builder types, the menu editor, the
// designer's menu bar filled from the menu file, and handlers of designed menu items.
#include <fstream>
#include <iterator>
#include <system_error>

#include "Builder.h"
#include "ComSupport.h"
#include "FormContent.h"
#include "FormFiles.h"
#include "FormMenu.h"

namespace quil::builder::win {
namespace {

// These are the two type codes BuilderPropertyType answers with.
constexpr long kTextType = 8;
constexpr long kListType = 518;

// Returns false only when the file cannot be opened.
bool ReadFile(const std::filesystem::path& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// An unreadable form file gives an empty Menu property, the same as a form with no menu.
std::string FormMenuProperty(const std::filesystem::path& formPath) {
    std::string text;
    if (!ReadFile(formPath, text)) return "";
    return std::string(corvane::ParseFormContent(text).form.Value("Menu"));
}

// Adds a line to the list editor the properties window lends: an object with AddItem, or
// the handle of a combo box or list box.
void AddListEntry(const VARIANT& listEditor, const std::wstring& text) {
    // An object editor gets AddItem. Otherwise the variant must hold a nonzero window handle: a
    // window of class "ListBox", compared without regard to case, gets LB_ADDSTRING, and any other
    // window gets CB_ADDSTRING.
    if (QuilComPtr<IDispatch> editor = VariantObject(listEditor)) {
        LateCall(editor.Get(), L"AddItem", {*QuilVariant::Text(text).Get()});
        return;
    }
    long handle = 0;
    if (!VariantLong(listEditor, handle) || !handle) return;
    HWND window = reinterpret_cast<HWND>(static_cast<LONG_PTR>(handle));
    wchar_t className[32] = {};
    GetClassNameW(window, className, 32);
    const UINT message = _wcsicmp(className, L"ListBox") == 0 ? LB_ADDSTRING : CB_ADDSTRING;
    SendMessageW(window, message, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// Returns the stems of regular files whose extension matches without regard to case. A folder that
// cannot be opened yields no stems.
std::vector<std::wstring> FilesWithExtension(const std::filesystem::path& folder, const wchar_t* extension) {
    std::vector<std::wstring> stems;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.is_regular_file(error) && _wcsicmp(entry.path().extension().c_str(), extension) == 0)
            stems.push_back(entry.path().stem().wstring());
    return stems;
}

}  // namespace

// Menu and Icon are edited as lists; every other property is text.
long Builder::BuilderPropertyType(const std::wstring& property) {
    return property == L"Menu" || property == L"Icon" ? kListType : kTextType;
}

// The surface's FileName is tried first. Otherwise the name from its FormProperties is looked up
// among the project's forms, and an empty path is returned if that fails.
std::filesystem::path Builder::FormFileOf(IDispatch* surface) {
    if (!surface) return {};
    QuilVariant value;
    if (LateGet(surface, L"FileName", value) && !value.AsText().empty()) return value.AsText();
    const std::optional<ProjectSnapshot> project = OpenProject();
    if (!project || !LateGet(surface, L"FormProperties", value)) return {};
    QuilVariant name;
    if (!LateGet(value.Dispatch(), L"GetName", name)) return {};
    return FormNamed(*project, name.AsText());
}

void Builder::FillPropertyList(const std::wstring& property, const VARIANT& listEditor, const VARIANT& propertySet) {
    const std::optional<ProjectSnapshot> project = OpenProject();
    if (!project) return;
    std::filesystem::path folder = project->folder;
    if (QuilComPtr<IDispatch> properties = VariantObject(propertySet)) {
        QuilVariant name;
        if (LateGet(properties.Get(), L"GetName", name)) {
            const std::filesystem::path form = FormNamed(*project, name.AsText());
            if (!form.empty()) folder = form.parent_path();
        }
    }
    if (property == L"Menu") {
        AddListEntry(listEditor, L"");
        for (const std::wstring& menu : FilesWithExtension(folder, L".menu")) AddListEntry(listEditor, menu);
    } else if (property == L"Icon") {
        AddListEntry(listEditor, L"<none>");
        for (const std::wstring& icon : FilesWithExtension(folder, L".ico")) AddListEntry(listEditor, icon);
    }
}

bool Builder::EditMenuFile(const std::filesystem::path& menuFile, const std::wstring& menuName) {
    FormMenu menu;
    std::string text, error;
    // A menu file that does not exist yet opens an empty menu. One that exists but does not parse
    // is reported and not edited, so it is never overwritten.
    if (ReadFile(menuFile, text) && !ReadMenuFile(text, menu, error)) {
        ui_->Message(Owner(), L"The menu " + menuFile.wstring() + L" cannot be read: " + Wide(error) + L".",
                     MB_OK | MB_ICONERROR);
        return false;
    }
    if (!ui_->EditMenu(Owner(), menuName, menu)) return false;
    // Ids are assigned after editing and before writing, so the saved file carries them.
    AssignMenuIds(menu);
    if (!corvane::WriteFileSafely(corvane::RealFileSystem(), menuFile, WriteMenuFile(menu), false, error)) {
        ui_->Message(Owner(), L"The menu " + menuFile.wstring() + L" cannot be written: " + Wide(error), MB_OK | MB_ICONERROR);
        return false;
    }
    Print(L"The menu " + menuName + L" was saved in " + menuFile.wstring() + L".");
    return true;
}

void Builder::FillMenuBar(IDispatch* menuBar, const std::filesystem::path& menuFile) {
    if (!menuBar) return;
    // The bar is cleared first, so an unreadable or unparsable file leaves it empty rather than
    // stale.
    LateCall(menuBar, L"RemoveMenu", {});
    FormMenu menu;
    std::string text, error;
    if (!ReadFile(menuFile, text) || !ReadMenuFile(text, menu, error)) return;
    for (const MenuBarItem& item : MenuBarItems(menu))
        LateCall(menuBar, L"AddItem",
                 {*QuilVariant::Long(item.parentId).Get(), *QuilVariant::Text(Wide(item.caption)).Get(),
                  *QuilVariant::Long(item.id).Get(), *QuilVariant::Long(item.flags).Get()});
}

// The list holds the surface, the menu bar and, optionally, the property set. Icon is accepted
// with no further action, other properties return false, and an empty menu name clears the bar.
bool Builder::TypedPropertyChanged(const VARIANT& list, const std::wstring& property, const std::wstring& value) {
    const std::vector<QuilVariant> items = ListItems(list);
    IDispatch* surface = items.size() > 0 ? items[0].Dispatch() : nullptr;
    IDispatch* menuBar = items.size() > 1 ? items[1].Dispatch() : nullptr;
    if (property != L"Menu") return property == L"Icon";
    const std::string menuFile = MenuFileName(Utf8(value));
    if (menuFile.empty()) {
        if (menuBar) LateCall(menuBar, L"RemoveMenu", {});
        return true;
    }
    std::filesystem::path formPath = FormFileOf(surface);
    if (formPath.empty() && items.size() > 2) {
        QuilVariant name;
        const std::optional<ProjectSnapshot> project = OpenProject();
        if (project && LateGet(items[2].Dispatch(), L"GetName", name)) formPath = FormNamed(*project, name.AsText());
    }
    std::filesystem::path folder = formPath.parent_path();
    if (formPath.empty()) {
        // A form not found in the project: its menu lives in the project's folder.
        const std::optional<ProjectSnapshot> project = OpenProject();
        if (!project) return false;
        folder = project->folder;
    }
    const std::filesystem::path path = folder / Wide(menuFile);
    std::error_code error;
    // A new menu's name opens the editor; an existing menu is only shown.
    if (!std::filesystem::exists(path, error)) EditMenuFile(path, value);
    FillMenuBar(menuBar, path);
    return true;
}

// Fills the designer's bar when a form opens. This needs both the surface and the bar, and takes
// the form path from the surface alone.
void Builder::FormLoaded(const VARIANT& list) {
    const std::vector<QuilVariant> items = ListItems(list);
    if (items.size() < 2) return;
    const std::filesystem::path formPath = FormFileOf(items[0].Dispatch());
    if (formPath.empty()) return;
    const std::string menuFile = MenuFileName(FormMenuProperty(formPath));
    if (!menuFile.empty()) FillMenuBar(items[1].Dispatch(), formPath.parent_path() / Wide(menuFile));
}

void Builder::RegenerateMenuCommands(const std::filesystem::path& formPath) {
    std::string text;
    if (!ReadFile(formPath, text)) return;
    // The class comes from the form's "___CClass" property. A form without one is left alone.
    const std::string className(corvane::ParseFormContent(text).form.Value("___CClass"));
    if (!className.empty()) RegenerateFormClass(Wide(className), formPath);
}

// A handler is added only for a leaf item whose name is a C++ identifier. Separators, items with
// subitems and unknown ids are ignored, as is a click when the form or its class files cannot be
// found.
void Builder::DesignerMenuClicked(const VARIANT& surface, const VARIANT& classObject, long menuId) {
    const std::wstring className = ClassNameOf(VariantObject(classObject).Get());
    std::filesystem::path formPath = FormFileOf(VariantObject(surface).Get());
    const std::optional<ProjectSnapshot> project = OpenProject();
    if (formPath.empty() && project) formPath = FormOfClass(*project, className);
    const std::optional<ClassFiles> files = FindClassFiles(project_.Get(), className);
    if (formPath.empty() || !files) return;
    const std::string menuFile = MenuFileName(FormMenuProperty(formPath));
    std::string text, error;
    FormMenu menu;
    if (menuFile.empty() || !ReadFile(formPath.parent_path() / Wide(menuFile), text) || !ReadMenuFile(text, menu, error)) {
        Print(L"The form's menu is not saved yet: save the form first.");
        return;
    }
    const MenuItem* item = FindMenuItem(menu, static_cast<int>(menuId));
    if (!item || item->IsSeparator() || !item->items.empty() || !IsCppIdentifier(item->name)) return;
    // The window's command handler with its generated region comes first, once.
    const HandlerSpec handler{MenuHandlerName(item->name), "void", {}, false, {}};
    // The item's handler is placed without showing it. The class is then regenerated so the form's
    // generated code reflects the menu before the handler is shown.
    if (!PlaceInClass(*files, MenuCommandsHandler(), false) || !PlaceInClass(*files, handler, false)) return;
    RegenerateFormClass(className, formPath);
    PlaceInClass(*files, handler, true);  // shows it where it now stands
}

}  // namespace quil::builder::win
