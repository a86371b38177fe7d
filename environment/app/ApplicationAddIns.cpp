// The add-in host's place in the environment: created with the main window, wired to its
// menus and toolbar, and unloaded at shutdown.
#include "automation/EnvironmentFaces.h"
#include "editor/frmSearch.h"
#include "project/clsDocuments.h"
#include "project/DocumentRecovery.h"
#include "project/clsAddIns.h"
#include "project/clsDocuments.h"
#include "project/clsMenus.h"
#include "project/frmAddIns.h"
#include "project/clsProject.h"
#include "docking/frmOutput.h"
#include "findinfiles/frmFindInFiles.h"
#include "designer/clsForms.h"
#include "designer/clsToolbox.h"
#include "properties/EnvironmentPropertiesHost.h"
#include "properties/frmPropertiesEx.h"
#include "project/frmProjectEx.h"
#include "viewer/frmObjectExplorer.h"
#include "app/AddInWiring.h"
#include "app/Application.h"
#include "app/BundledBuilder.h"
#include "base/ErrorReporter.h"
#include "base/EventLog.h"
#include "help/HelpService.h"
#include "help/HelpViewer.h"

// The unique_ptr members are destroyed here, so every type they own must be complete in this file,
// which the includes above make sure of.
QuillonApplication::QuillonApplication() = default;
QuillonApplication::~QuillonApplication() = default;

// Does nothing without a main window and document manager. Each later step needs the earlier ones:
// the menu handler needs the add-in host, the project needs the add-in host, the designer needs
// the project, and help needs the explorer and forms. The add-ins are loaded last because they are
// handed the documents face and the project face.
void QuillonApplication::LoadAddInHost() {
    if (!main_ || !documents_) return;
    // Registration failures are only logged, and start-up goes on.
    if (FAILED(RegisterEnvironmentTypeLibrary())) LogEvent(L"The environment's type library could not be registered", EventType::Warning);
    if (!RegisterBundledBuilder(ProgramFolder())) LogEvent(L"The project builder is not registered", EventType::Warning);
    if (!RegisterBundledTablemaker(ProgramFolder())) LogEvent(L"The database wizard is not registered", EventType::Warning);
    addIns_ = std::make_unique<clsAddIns>(PrivateIni::InProgramFolder(L"QuilAdds.ini"));
    addIns_->owner = main_->Handle();
    // When called, the guard's callback keeps copies of the unsaved documents under recoveryRoot.
    // It returns an empty string if the document manager is already gone.
    guard_ = std::make_unique<AddInGuard>(
        [this] { return documents_ ? KeepRecoveryCopies(UnsavedDocuments(*documents_), recoveryRoot) : L""; },
        AddInGuard::Times{});
    // The filter is in place before LoadAddIns runs at the end of this method.
    guard_->InstallCrashFilter();
    addIns_->watch = guard_.get();
    addIns_->mainWindow = QuilComPtr<IDispatch>(CreateMainWindowFace(main_->Handle()));
    menus_ = std::make_unique<clsMenus>(main_->Menus(), *addIns_, main_.get());
    CreateProject();
    CreateDesigner();
    WireHelp();
    AutomationContext faces;
    faces.documents = documents_.get();
    faces.main = main_.get();
    faces.catalogue = &activeX_;
    faces.menus = menus_.get();
    faces.addIns = addIns_.get();
    faces.project = project_.get();
    faces.presentHelpFile = [this](long context, const std::wstring& content) { Help().CallHelpByID(context, content); };
    // The face's context points at the project, menus and add-in host, so it can only be made
    // after they exist.
    documentsFace_ = QuilComPtr<IQuilDocuments>(CreateDocumentsFace(faces));

    ConnectAddInsToMainWindow(*main_, *addIns_, *menus_);
    main_->Commands().Register(L"mnuToolAddinManager", [this](int) {
        frmAddIns dialog(*addIns_, {documentsFace_.Get(), projectFace_.Get(), [this] { return project_->FileName(); }});
        if (dialog.Create(main_->Handle())) dialog.ShowModal();
    });
    addIns_->LoadAddIns(documentsFace_.Get(), projectFace_.Get());
}

// Add-ins are unloaded first, while everything they refer to still exists. After that, objects go
// roughly in the reverse of the order they were made.
void QuillonApplication::UnloadAddInHost() {
    if (addIns_) addIns_->UnloadAddins();
    if (main_) {
        DisconnectAddInsFromMainWindow(*main_);
        main_->Commands().Unregister(L"mnuToolAddinManager");
    }
    documentsFace_.Reset();
    // The project goes before the add-in host it refers to.
    if (documents_) {
        // The document manager keeps callbacks into the project and the forms registry. They are
        // cleared before those objects are destroyed below.
        documents_->project = nullptr;
        documents_->openForm = nullptr;
        documents_->saveForms = nullptr;
    }
    // The forms registry holds references to the project and the add-in host, so it goes before
    // them.
    forms_.reset();
    DestroyPropertiesWindow();
    toolbox_.reset();
    explorer_.reset();
    projectFace_.Reset();
    project_.reset();
    menus_.reset();
    addIns_.reset();
    // The guard goes last, after the add-ins it watches are released.
    guard_.reset();
}
