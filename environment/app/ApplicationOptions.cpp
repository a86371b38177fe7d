// View > Options: the dialog over the document manager's and the forms registry's
// settings; what it applies reaches the open documents and the tool windows.
#include "app/Application.h"

#include "docking/frmOutput.h"
#include "help/HelpService.h"
#include "app/EnvironmentOptionsStore.h"
#include "options/frmOptions.h"
#include "project/frmProjectEx.h"
#include "properties/frmPropertiesEx.h"

void QuillonApplication::WireOptions() {
    DockingOptionsChanged = [this] { ApplyDockingOptions(); };
    main_->Commands().Register(L"mnuViewOptions", [this](int) { RunOptions(); });
}

void QuillonApplication::RunOptions() {
    if (!documents_ || !forms_) return;
    EnvironmentOptionsStore store(*documents_, *forms_);
    OptionsActions actions;
    actions.applyEditorOptions = [this] { documents_->ApplyDefaults(); };
    actions.applyFormOptions = [this] { forms_->ApplyDefaults(); };
    actions.dockingOptionsChanged = [this] {
        if (DockingOptionsChanged) DockingOptionsChanged();
    };
    actions.showHelp = [this](HWND dialog) { Help().CallHelp(dialog); };
    frmOptions dialog(store, std::move(actions));
    dialog.onShown = onOptionsShown;
    dialog.ShowModal(main_->Handle());
    SetFocus(main_->Handle());
}

void QuillonApplication::ApplyDockingOptions() {
    // The explorer first: the properties window goes into its "Props" page only once it is there.
    if (explorer_) explorer_->DockablePropChanged();
    if (properties_) properties_->DockablePropChanged();
    if (output_) output_->DockablePropChanged(documents_->GetSettings(L"OUTPUT_WINDOW_DOCKABLE") != L"0");
}
