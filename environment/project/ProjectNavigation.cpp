// frmProjectEx: what clicks in the trees do, the class pop-up's "go to" items, and
// presenting an event handler in its class's source.
#include <algorithm>
#include <climits>

#include "base/CommandLine.h"
#include "base/NumberText.h"
#include "base/MenuModel.h"
#include "base/Prompter.h"
#include "base/Utf8.h"
#include "editor/frmDocument.h"
#include "project/clsDocuments.h"
#include "project/clsProject.h"
#include "project/frmProjectEx.h"

using quil::classtree::ClassEntry;
using quil::classtree::FileKind;

namespace {

// Appended to messages shown when the class tree has no answer, since the tree's data comes from
// parsing the source.
constexpr wchar_t kRefresh[] =
    L"There could be syntax error in the source code. Please choose VIEW - REFRESH option";

// Null gives an empty path, which callers treat as no place.
std::wstring PathOf(const ProjectModelFile* file) { return file ? FromUtf8(file->FullPath()) : L""; }

}  // namespace

// An empty path with type -1 makes a later double-click do nothing.
void frmProjectEx::ForgetSelection() {
    rememberedPath_.clear();
    rememberedLine_ = 0;
    rememberedType_ = -1;
}

// An empty tag hides the item, so a file that was not found leaves no entry in the menu.
void frmProjectEx::SetGoto(int index, const std::wstring& caption, const std::wstring& tag) {
    MenuItem* item = popups_.Find(L"im_class_goto", index);
    if (!item) return;
    item->caption = caption;
    item->tag = tag;
    item->visible = !tag.empty();
}

void frmProjectEx::RememberClassPlaces(ClassNodeKind kind) {
    const std::string name = ToUtf8(tree_.CurrentClass());
    const std::wstring implementation = PathOf(project_.Component().FindFileWithClass(FileKind::Implementation, name));
    const std::wstring definition = PathOf(project_.Component().FindFileWithClass(FileKind::Definition, name));
    popups_.SetVisible(L"im_class_sep", true);
    SetGoto(0, ExtractFilename(implementation), implementation);
    SetGoto(1, ExtractFilename(definition), definition);
    const std::wstring& preferred = kind == kNodeImplementedClass ? implementation : definition;
    const std::wstring& other = kind == kNodeImplementedClass ? definition : implementation;
    rememberedPath_ = !preferred.empty() ? preferred : other;
    rememberedLine_ = rememberedPath_.empty() ? 0 : 1;
    rememberedType_ = rememberedPath_.empty() ? -1 : 0;
}

void frmProjectEx::RememberMemberPlaces(ClassNodeKind kind) {
    const std::string className = ToUtf8(tree_.CurrentClass());
    const std::string member = ToUtf8(tree_.SelectedMemberName());
    int filled = 0;
    auto& files = project_.Component().Files();
    // Stops after two hits, because only two "go to" slots are filled.
    for (size_t i = 0; i < files.Count() && filled < 2; ++i) {
        ProjectModelFile* file = files.Item(i);
        if (file->Kind() != FileKind::Implementation && file->Kind() != FileKind::Definition) continue;
        const ClassEntry* entry = file->FindClass(className);
        if (!entry) continue;
        int line = 0;
        if (kind == kNodeFunction) {
            if (const auto* function = entry->FindFunction(member)) line = function->HeadLine();
        } else if (const auto* variable = entry->FindVariable(member)) {
            line = variable->line;
        }
        // A member with no positive line in this file is skipped and takes no slot.
        if (line <= 0) continue;
        const std::wstring path = PathOf(file);
        // The tag carries the line after "!!", as in "C:\p\a.cpp!!42", which GoToClassMenuPlace
        // splits again.
        SetGoto(filled++, ExtractFilename(path), path + L"!!" + std::to_wstring(line));
        const bool implementation = file->Kind() == FileKind::Implementation;
        // An implementation file wins (the later one of two), a definition file only when
        // nothing was found before it.
        if (implementation || rememberedPath_.empty()) {
            rememberedPath_ = path;
            rememberedLine_ = line;
            rememberedType_ = 0;
        }
    }
    popups_.SetVisible(L"im_class_sep", filled > 0);
    // Unused slots are cleared and hidden so that entries from an earlier selection never remain.
    for (int index = filled; index < 2; ++index) SetGoto(index, L"", L"");
}

void frmProjectEx::OnTreeMouseUp(bool rightButton) {
    ForgetSelection();
    // View mode 1 is the file tree; any other mode is handled as the class tree further down.
    if (tree_.ViewMode() == 1) {
        ProjectModelFile* file = tree_.SelectedFile();
        popups_.SetVisible(L"mnuPopup1Remove", file != nullptr);
        popups_.SetVisible(L"mnuPopup1Sep2", file != nullptr);
        // Adding a definition file is offered only for project type 0.
        popups_.SetVisible(L"mnuPopup1AddDef", project_.ProjectType() == 0);
        if (file) {
            rememberedPath_ = PathOf(file);
            rememberedLine_ = 1;
            const FileKind kind = file->Kind();
            // Forms map to type 1 and other files to type 2, while implementation and definition
            // files map to type 0. OnTreeDoubleClick dispatches on this number.
            rememberedType_ = kind == FileKind::Form ? 1 : kind == FileKind::Other ? 2 : 0;
            const bool classView = rememberedType_ == 0;
            popups_.SetVisible(L"mnuPopup1Present", classView);
            popups_.SetVisible(L"mnuPopup1Sep1", classView);
            // The check mark mirrors whether the file is shown in the class view; only files of
            // type 0 show this item.
            popups_.SetChecked(L"mnuPopup1Present", classView && file->PresentInClassView());
        }
        // In the file view a right-click that selects no file shows no menu, whereas the class
        // view always shows its menu.
        if (rightButton && file) ShowPopup(L"mnuPopup1");
        return;
    }
    const ClassNodeKind kind = tree_.SelectedNodeKind();
    // Node kinds from kNodeClass to kNodeInterface are treated as classes, which relies on their
    // values being contiguous.
    if (kind >= kNodeClass && kind <= kNodeInterface) RememberClassPlaces(kind);
    else if (kind == kNodeFunction || kind == kNodeVariable) RememberMemberPlaces(kind);
    if (rightButton) ShowPopup(L"im_classmenu");
}

void frmProjectEx::OnTreeDoubleClick() {
    if (rememberedPath_.empty()) return;
    int type = rememberedType_;
    // Other files go to the add-ins first as event 134. An answer of "1" means an add-in handled
    // the file; any other answer falls back to opening it as text.
    if (type == 2) {
        // The add-in may open the file itself; the document in front has the focus meanwhile.
        if (HWND active = main_.GetActiveForm()) main_.SetActiveForm(active);
        if (addIns_.DispatchAddInEvent(134, ComVariant::Text(rememberedPath_)).AsText() == L"1") return;
        type = 0;
    }
    if (type == 0) {
        if (frmDocument* document = documents_.GetDoc(rememberedPath_, true)) {
            // The line is raised to at least 1, since a remembered line of 0 is no valid target.
            document->GotoLine(std::max(1, rememberedLine_));
            document->SetFocus_Later();
        }
        return;
    }
    if (type == 1) {
        // The wait cursor shows while the form opens and is restored even when opening fails.
        const HCURSOR previous = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
        // Without an openForm callback no form can open, and the error is shown.
        if (!openForm || !openForm(rememberedPath_))
            CurrentPrompter().Message(main_.MainHandle(), L"Unable to open form file " + rememberedPath_, kProgramTitle,
                                      MB_OK | MB_ICONERROR);
        SetCursor(previous);
    }
}

void frmProjectEx::OnTreeEnter() {
    // Enter acts as a click followed by a double-click: the selected node's place is remembered
    // first and then opened.
    OnTreeMouseUp(false);
    OnTreeDoubleClick();
}

void frmProjectEx::GoToClassMenuPlace(int index) {
    MenuItem* item = popups_.Find(L"im_class_goto", index);
    if (!item || item->tag.empty()) return;
    std::wstring path = item->tag;
    int line = 1;
    const size_t mark = path.find(L"!!");
    if (mark != std::wstring::npos) {
        line = static_cast<int>(WholeNumberIn(std::wstring_view(path).substr(mark + 2), 1, INT_MAX, 1));
        path.erase(mark);
    }
    frmDocument* document = documents_.GetDoc(path, true);
    if (!document) {
        CurrentPrompter().Message(main_.MainHandle(), L"Unable to open '" + path + L"'", kProgramTitle, MB_OK | MB_ICONERROR);
        return;
    }
    document->GotoLine(line);
}

void frmProjectEx::ShowPopup(const wchar_t* popupName) {
    MenuItem* popup = popups_.Find(popupName);
    // Without a runCommand handler the menu is not shown at all, since a choice would have nowhere
    // to go.
    if (!popup || !runCommand) return;
    HMENU menu = popups_.BuildPopup(*popup);
    POINT at;
    GetCursorPos(&at);
    // trackPopup returns the chosen command id or 0. With no trackPopup set, nothing is chosen.
    const UINT chosen = trackPopup ? trackPopup(menu, at, hwnd_) : 0;
    // The menu is built for this one showing and destroyed before the chosen command runs.
    DestroyMenu(menu);
    if (!chosen) return;
    // The chosen id is mapped back to its menu item so the command runs by item name and index.
    if (MenuItem* item = popups_.FindById(chosen)) runCommand(item->name, item->index);
}

void frmProjectEx::ViewEvent(const std::wstring& className, const std::wstring& declaration) {
    const size_t bracket = declaration.find(L'(');
    // Only the name before '(' is looked up: "OnClick(int x)" looks up "OnClick".
    const std::string function = ToUtf8(bracket == std::wstring::npos ? declaration : declaration.substr(0, bracket));
    const std::string name = ToUtf8(className);
    ProjectModel& project = project_.Component();
    ProjectModelFile* implementation = project.FindFileWithClass(FileKind::Implementation, name);
    ProjectModelFile* definition = project.FindFileWithClass(FileKind::Definition, name);
    if (!implementation && !definition) {
        CurrentPrompter().Message(main_.MainHandle(),
                                  L"Can not find file where class '" + className + L"' is defined!\r\n" + kRefresh,
                                  kProgramTitle, MB_OK | MB_ICONERROR);
        return;
    }
    // The implementation file is searched before the definition file, and the first one that lists
    // the function wins.
    for (ProjectModelFile* file : {implementation, definition}) {
        if (!file) continue;
        const ClassEntry* entry = file->FindClass(name);
        const auto* member = entry ? entry->FindFunction(function) : nullptr;
        if (member) {
            documents_.PresentToUser(PathOf(file), member->HeadLine());
            return;
        }
    }
    // Not in the class tree (the file has not been parsed since the handler was written):
    // look for the declaration in the definition file's text when it is open unmodified.
    if (definition) {
        const std::wstring path = PathOf(definition);
        // Only an open document without unsaved changes is searched; otherwise the fallback below
        // runs.
        if (frmDocument* open = documents_.FindDocument(path); open && !open->tBox().Dirty()) {
            // The search starts from the first line so that an earlier caret position cannot skip
            // the declaration.
            open->tBox().MoveToLine(1);
            if (open->tBox().FindText(declaration, true, true, true)) {
                documents_.PresentToUser(path, open->tBox().LineNum());
                return;
            }
        }
    }
    CurrentPrompter().Message(main_.MainHandle(),
                              L"Can not find exact postion of function " + FromUtf8(function) + L"\r\n" + kRefresh,
                              kProgramTitle, MB_OK | MB_ICONERROR);
    documents_.PresentToUser(PathOf(implementation ? implementation : definition), 1);
}
