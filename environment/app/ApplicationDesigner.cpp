// The form designer's place in the environment: the toolbox on the explorer's Toolbox tab,
// the forms registry with its form documents, and the commands that reach them.
#include "app/Application.h"
#include "automation/EnvironmentFaces.h"
#include "base/CommandLine.h"
#include "base/MenuModel.h"
#include "designer/clsForms.h"
#include "designer/clsToolbox.h"
#include "project/clsDocuments.h"
#include "project/clsProject.h"
#include "project/frmProjectEx.h"

// Dereferences main_, documents_, addIns_ and project_, so CreateProject must have run. The
// explorer is optional. Throws QuillonError with code 5 when the toolbox cannot be initialised in
// the explorer's panel.
void QuillonApplication::CreateDesigner() {
    toolbox_ = std::make_unique<clsToolbox>();
    if (explorer_ && !toolbox_->Init(explorer_->ToolboxPanel())) throw QuillonError(5, L"The toolbox could not be created");
    forms_ = std::make_unique<clsForms>(*main_, *documents_, *addIns_, *project_);
    forms_->toolbox = toolbox_.get();
    forms_->classNames = [this] { return explorer_->Tree().ClassNames(); };
    forms_->classObject = [this](const std::wstring& className) { return FindClassObject(projectFace_.Get(), className); };
    // The active document first updates the form pop-up's model. The menu is then built and
    // tracked. TPM_RETURNCMD returns the chosen id instead of posting WM_COMMAND, and returns 0
    // when the menu is dismissed.
    forms_->showFormPopup = [this](frmDocForm& document, POINT at) {
        MenuModel& popups = main_->Popups();
        MenuItem* popup = popups.Find(L"mnuFormPopup");
        if (!popup) return;
        document.UpdateFormPopup(popups);
        HMENU menu = popups.BuildPopup(*popup);
        const UINT chosen = static_cast<UINT>(
            TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, at.x, at.y, 0, main_->Handle(), nullptr));
        // The menu is destroyed before the command runs. The chosen id is then mapped back through
        // the model to a command name and index.
        DestroyMenu(menu);
        if (MenuItem* item = chosen ? popups.FindById(chosen) : nullptr) main_->RunCommand(item->name, item->index);
    };
    // A toolbox button choice goes to the forms registry, which tracks the selected button.
    toolbox_->onSelect = [this](int button) { forms_->SetSelectedButton(button); };
    // Re-activates the active form so focus leaves the toolbox.
    toolbox_->focusBack = [this] {
        if (HWND active = main_->GetActiveForm()) main_->SetActiveForm(active);
    };
    if (explorer_) {
        explorer_->toolboxCommand = [this](WPARAM w) { return toolbox_->OnCommand(w); };
        explorer_->toolboxLayout = [this] { toolbox_->Layout(); };
        // This calls the openForm member at call time, so it uses the function assigned just below
        // and any later replacement.
        explorer_->openForm = [this](const std::wstring& path) { return openForm(path); };
    }
    // Returns false when the registry gives no document for the path. Nothing is shown then.
    openForm = [this](const std::wstring& path) {
        frmDocForm* document = forms_->GetForm(path);
        if (document) document->ShowForm();
        return document != nullptr;
    };
    // The document manager gets a copy of the function as it stands now.
    documents_->openForm = openForm;
    documents_->saveForms = [this] { return forms_->SaveAllFiles(); };
    project_->closeAllDocuments = [this] { return CloseAllDocuments(); };
    RegisterDesignerCommands();
    CreatePropertiesWindow();
}

// With no document manager the code documents count as closed, and with no forms registry the
// forms do. Forms are not asked at all when a code document stays open.
bool QuillonApplication::CloseAllDocuments() {
    // Code documents, then forms; one that stays open (cancelled, or a save failed) stops it.
    if (documents_ && !documents_->UnloadAll()) return false;
    return !forms_ || forms_->UnloadAll();
}

// The command index is ignored by every command registered here.
void QuillonApplication::RegisterDesignerCommands() {
    CommandTable& commands = main_->Commands();
    commands.Register(L"mnuWindowCloseAll", [this](int) { CloseAllDocuments(); });
    commands.Register(L"mnuProjectActiveX", [this](int) {
        toolbox_->PresentControlDialog(activeX_, main_->Handle());
        if (explorer_) explorer_->SelectTab(3);
    });
    // The toolbox's own pop-up: the same dialog, then back to the document the user was in.
    commands.Register(L"mnuToolboxPopupActiveX", [this](int) {
        toolbox_->PresentControlDialog(activeX_, main_->Handle());
        if (HWND active = main_->GetActiveForm()) main_->SetActiveForm(active);
    });
    commands.Register(L"mnuFormatForm", [this](int) { main_->ExecMenu__(L"mnuFormatForm"); });
    // The form pop-up: the Edit commands on the active form document.
    const std::pair<const wchar_t*, const wchar_t*> routed[] = {
        {L"mnuFormPopupCut", L"mnuEditCut"},       {L"mnuFormPopupCopy", L"mnuEditCopy"},
        {L"mnuFormPopupPaste", L"mnuEditPaste"},   {L"mnuFormPopupSelectAll", L"mnuEditSelectAll"},
        {L"mnuFormPopupDelete", L"mnuEditDelete"}, {L"mnuFormPopupObjectProps", L"mnuFormPopupObjectProps"}};
    // Each pop-up item runs its paired command through the main window. For example,
    // mnuFormPopupCut runs ExecMenu__("mnuEditCut"). ObjectProps runs its own name.
    for (const auto& [item, command] : routed) {
        // The name is copied into a std::wstring, so the lambda owns its own text.
        const std::wstring name = command;
        commands.Register(item, [this, name](int) { main_->ExecMenu__(name); });
    }
}
