// The project's place in the environment: the project object and its explorer, made with
// the main window, and the commands of the File, Project and View menus that reach them.
#include "app/Application.h"
#include "automation/EnvironmentFaces.h"
#include "base/MessageNumbers.h"
#include "base/Prompter.h"
#include "base/WindowPlumbing.h"
#include "editor/clsIHelp.h"
#include "project/NewProjectCommand.h"
#include "project/clsDocuments.h"
#include "project/clsProject.h"
#include "project/frmProjectEx.h"

// Needs main_, documents_ and addIns_. Throws QuillonError with code 5 when the explorer window
// cannot be made. It then wires callbacks both ways between the project, the explorer, the main
// window and the add-in host.
void QuillonApplication::CreateProject() {
    project_ = std::make_unique<clsProject>(*main_, *documents_, *addIns_);
    explorer_ = std::make_unique<frmProjectEx>(*main_, *project_, *documents_, *addIns_, main_->Popups());
    if (!explorer_->Create(main_->DockingArea(1))) throw QuillonError(5, L"The project explorer could not be created");
    documents_->project = project_.get();
    // WireQuickHelp dereferences the document manager's quick help without a null check.
    WireQuickHelp();
    addIns_->helpList = explorer_.get();
    addIns_->builderId = [this] { return project_->BuilderId(); };
    main_->isProjectOpen = [this] { return project_->IsOpen(); };
    project_->selectedFile = [this] { return explorer_->Tree().SelectedFile(); };
    project_->changed = [this] { explorer_->ProjectChanged(); };
    // Only the window handle is captured. The parser's thread then posts a message instead of
    // touching the explorer, and the message is handled on the window's own thread.
    HWND explorerWindow = explorer_->Handle();
    // The parser's thread asks the explorer's window to bring its results in.
    project_->parseResultsWaiting = [explorerWindow] { PostMessageW(explorerWindow, kParseResultsMessage, 0, 0); };
    explorer_->runCommand = [this](const std::wstring& name, int index) { main_->RunCommand(name, index); };
    explorer_->onShown = [this](bool shown) { main_->Menus().SetChecked(L"mnuViewProjectExplorer", shown); };
    // The face's callbacks read the explorer's tree each time they are called, not once here.
    projectFace_ = QuilComPtr<IQuilProject>(CreateProjectFace(
        *project_, {[this] { return explorer_->Tree().SelectedFile(); }, [this] { return explorer_->Tree().CurrentClass(); }}));
    // An openProject that is already set is kept. The two dialog functions are always replaced.
    if (!openProject) openProject = [this](const std::wstring& path) { project_->OpenProject__(path); };
    runOpenProjectDialog = [this] { project_->OpenProjectCommand(); };
    runNewDialog = [this] { RunNew(); };
    // The project menu is refreshed only when the top menu being opened is mnuProject.
    main_->SetMenuOpeningHandler(L"project", [this](const std::wstring& topMenu) {
        if (topMenu == L"mnuProject") project_->UpdateProjectMenu(main_->Menus());
    });
    RegisterProjectCommands();
}

// Each builder query first checks that an add-in host exists and that it has an add-in. An empty
// string means there is no file to use.
void QuillonApplication::WireQuickHelp() {
    clsIHelp& help = *documents_->QuickHelp();
    // The builder names the files; no project, no builder to ask.
    help.quickHelpFile = [this] {
        return addIns_ && addIns_->AddIn() ? addIns_->DispatchAddInEvent(163).AsText() : std::wstring();
    };
    help.helpFileFor = [this](const std::wstring& classOrWord) {
        return addIns_ && addIns_->AddIn() ? addIns_->DispatchAddInEvent(164, ComVariant::Text(classOrWord)).AsText()
                                          : std::wstring();
    };
    // Null when no project is open, so quick help gets no classes.
    help.project = [this]() -> ProjectModel* {
        return project_ && project_->IsOpen() ? &project_->Component() : nullptr;
    };
    help.fileEntry = [this](const std::wstring& path) { return project_ ? project_->FileEntry(path) : nullptr; };
}

// The dialog run is replaced only when runNewProjectDialog is non-empty. Otherwise the context
// keeps its own.
void QuillonApplication::RunNew() {
    NewProjectContext context{*main_, *documents_, *addIns_, *project_, openForm};
    if (runNewProjectDialog) context.runDialog = runNewProjectDialog;
    NewProject(context);
}

// Commands capturing project by reference are bound to the object that exists now, not to project_
// as it changes later.
void QuillonApplication::RegisterProjectCommands() {
    CommandTable& commands = main_->Commands();
    clsProject& project = *project_;
    commands.Register(L"mnuFileNew", [this](int) { RunNew(); });
    commands.Register(L"mnuFileOpenProject", [&project](int) { project.OpenProjectCommand(); });
    commands.Register(L"mnuFileSaveProject", [&project](int) { project.SaveProject(false); });
    commands.Register(L"mnuFileCloseProject", [&project](int) { project.CloseProjectCommand(); });
    commands.Register(L"mnuFileSaveAll", [&project](int) { project.SaveAll(); });
    // The command index picks the MRU entry. An entry with an empty tag is ignored.
    commands.Register(L"mnuFileMRU", [this](int index) {
        if (MenuItem* item = main_->Menus().Find(L"mnuFileMRU", index); item && !item->tag.empty())
            project_->OpenProject__(item->tag);
    });
    commands.Register(L"mnuFileProperties", [&project](int) { project.ShowSelectedFileProperties(); });
    const wchar_t* addItems[] = {L"mnuProjAddFileImplementation", L"mnuProjAddFileDef", L"mnuProjAddFileForm",
                                 L"mnuProjAddFileOther"};
    const wchar_t* popupAddItems[] = {L"mnuPopup1AddImplementation", L"mnuPopup1AddDef", L"mnuPopup1AddForm",
                                      L"mnuPopup1AddOther"};
    // The kind runs from 1 to 4 and indexes both arrays at kind - 1. For example, kind 3 registers
    // mnuProjAddFileForm and mnuPopup1AddForm, and both call AddFiles(3).
    for (int kind = 1; kind <= 4; ++kind) {
        commands.Register(addItems[kind - 1], [&project, kind](int) { project.AddFiles(kind); });
        commands.Register(popupAddItems[kind - 1], [&project, kind](int) { project.AddFiles(kind); });
    }
    commands.Register(L"mnuProjRemove", [&project](int) { project.RemoveSelectedFile(); });
    commands.Register(L"mnuPopup1Remove", [&project](int) { project.RemoveSelectedFile(); });
    commands.Register(L"mnuProjFilePresent", [&project](int) { project.TogglePresentInClassView(); });
    commands.Register(L"mnuPopup1Present", [&project](int) { project.TogglePresentInClassView(); });
    commands.Register(L"mnuPopup1Properties", [&project](int) { project.ShowSelectedFileProperties(); });
    commands.Register(L"mnuPopup1Save", [&project](int) { project.SaveProject(true); });
    // Toggles the explorer. When it is shown, focus goes to its tree.
    commands.Register(L"mnuViewProjectExplorer", [this](int) {
        if (explorer_->IsShown()) {
            explorer_->Hide();
        } else {
            explorer_->Show();
            SetFocus(explorer_->Tree().Handle());
        }
    });
    commands.Register(L"mnuViewRefresh", [this](int) {
        // Pending messages are pumped so the status text can be drawn before the reparse blocks.
        // The status returns to "Ready" when the reparse is done.
        documents_->SetStatusText(L"Rebuilding class view...", 16);
        PumpPendingMessages();
        project_->Component().ReparseAll();
        explorer_->ProjectChanged();
        documents_->SetStatusText(L"Ready", 0);
    });
    // The class pop-up: new members through the builder, and the places of the class.
    auto currentClassEvent = [this](long code) {
        // current stays null when there is no project face or no current class. The event is still
        // dispatched, with that null object.
        QuilComPtr<IQuilClass> current;
        if (projectFace_) projectFace_->get_CurrentClass(current.Put());
        addIns_->DispatchAddInEvent(code, ComVariant::Object(current.Get()));
    };
    commands.Register(L"im_class_addfunction", [currentClassEvent](int) { currentClassEvent(66); });
    commands.Register(L"im_class_addvariable", [currentClassEvent](int) { currentClassEvent(67); });
    // The command index passes straight through to the explorer's class-menu place.
    commands.Register(L"im_class_goto", [this](int index) { explorer_->GoToClassMenuPlace(index); });
}
