// The environment's start-up (Main) and shutdown (UnloadAll), and the singletons they make.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "designer/EnumActiveX.h"
#include "project/AddInGuard.h"
#include "project/clsAddIns.h"
#include "project/clsMenus.h"
#include "shell/StartPage.h"
#include "shell/Tips.h"
#include "quil/QuilOwners.h"
#include "shell/frmMain.h"

class clsAddIns;
class clsDocuments;
class clsProject;
class frmProjectEx;
class frmOutput;
class frmFindInFiles;
class clsForms;
class clsToolbox;
class frmDocForm;
class frmNewProject;
class frmPropertiesEx;
class EnvironmentPropertiesHost;
class PropertiesView;
class FormSurface;
struct IQuilProject;
class clsMenus;
class frmSearch;
class frmObjectExplorer;
struct IQuilDocuments;
class HelpService;
class HelpViewer;
class frmSelectHelp;
class frmOptions;

inline constexpr int kVersionMajor = 1;
inline constexpr int kVersionMinor = 0;
inline constexpr int kVersionRevision = 1;

class QuillonApplication {
public:
    static QuillonApplication& Instance();
    // Out of line: the add-in faces are complete types only where they are made.
    QuillonApplication();
    ~QuillonApplication();

    // Steps 1 to 20 of start-up, for the raw command line (without the program name).
    void Main(HINSTANCE instance, const std::wstring& rawCommandLine);
    // Pumps messages until the main window is gone; returns the exit code.
    int MessageLoop();
    // What the message loop does with a message before dispatching it (shortcuts, dialog
    // keys of modeless windows); true when it was taken. Tests run it on their own loops.
    bool PreTranslate(MSG& message);
    // False when a document stays open (its save question was cancelled or its save
    // failed): shutdown stops there and the program goes on.
    bool UnloadAll();
    // Where the tool windows are, for the next start.
    void SaveToolWindowPlaces();
    void RaiseFloatingToolWindows();

    void ParseCommandLine();
    // The start-page flow (when the command line names nothing).
    void Start();

    frmMain* MainWindow() { return main_.get(); }
    clsDocuments* Documents() { return documents_.get(); }
    clsEnumActiveX& ActiveXCatalogue() { return activeX_; }
    clsAddIns* AddIns() { return addIns_.get(); }
    clsMenus* MenuHandler() { return menus_.get(); }
    IQuilDocuments* DocumentsFace() { return documentsFace_.Get(); }
    // Creates the add-in host and menu handler, wires them to the main window and loads the
    // add-ins (part of the main window's load).
    void LoadAddInHost();
    // Disconnects and releases the add-ins.
    void UnloadAddInHost();
    clsProject* Project() { return project_.get(); }
    frmProjectEx* Explorer() { return explorer_.get(); }
    // Creates the project object and its explorer and registers their commands (part of
    // the main window's load, before the add-ins are loaded: they are handed the project).
    void CreateProject();
    // File > New.
    void RunNew();
    // The toolbox and the forms registry (after the project and its explorer).
    void CreateDesigner();
    // Closes every code and form document; false when one stays open.
    bool CloseAllDocuments();
    clsForms* Forms() { return forms_.get(); }
    frmPropertiesEx* PropertiesWindow() { return properties_.get(); }
    clsToolbox* Toolbox() { return toolbox_.get(); }
    frmOutput* OutputWindow() { return output_.get(); }
    frmObjectExplorer* ObjectViewer() { return viewer_.get(); }
    frmFindInFiles* FindInFiles() { return findInFiles_.get(); }
    // The object viewer (after the output window, which tells what it generated).
    void CreateObjectViewer();
    void DestroyObjectViewer();
    frmTip* TipWindow() { return tip_.get(); }
    // The help topics: help files' topics, index and search, and the environment's own
    // help (made when first asked for, with the system's viewers).
    HelpService& Help();
    // Another help viewer from now on; null puts the system's back (tests record with it).
    void UseHelpViewer(HelpViewer* viewer);
    // The Help menu, the explorer's help links and the forms' control help (after the
    // explorer and the forms registry).
    void WireHelp();
    void WireFindInFiles();
    // View > Options (the dialog is made for each run).
    void WireOptions();
    void RunOptions();
    // The tool windows take the docking options as they are stored now.
    void ApplyDockingOptions();
    HWND DrawWindow() const { return draw_; }
    const std::vector<std::wstring>& Arguments() const { return arguments_; }

    // What the program does with command-line arguments and start-page choices; the
    // project component and the document manager take these over when they exist.
    std::function<void(const std::wstring&)> openProject;
    std::function<void(const std::wstring&)> openDocument;
    std::function<void()> runOpenProjectDialog;
    std::function<void()> runNewDialog;
    // Finds or opens a form document and shows it (the form designer answers).
    std::function<bool(const std::wstring&)> openForm;
    // The start page's modal run; tests replace it to answer for the user.
    std::function<int(frmStartPage&)> runStartPage = [](frmStartPage& page) { return page.ShowModal(); };
    // File > New's modal run; tests replace it to answer for the user (empty: shown).
    std::function<bool(frmNewProject&, HWND owner)> runNewProjectDialog;
    // Where copies of unsaved documents go when Quillon cannot go on safely.
    std::wstring recoveryRoot;
    // The help-file choice's modal run, once shown; tests answer it for the user.
    std::function<void(frmSelectHelp&)> onSelectHelpShown;
    // What the Options dialog runs once it has written the docking options.
    std::function<void()> DockingOptionsChanged;
    // The Options dialog's modal run, once shown; tests answer it for the user.
    std::function<void(frmOptions&)> onOptionsShown;
    // Start-up steps as they ran, for the tests: "frmSplash", "frmMain", ...
    std::vector<std::wstring> created;

private:
    void RegisterProjectCommands();
    // Quick help asks the builder for its files and the project for its classes.
    void WireQuickHelp();
    void RegisterDesignerCommands();
    void CreatePropertiesWindow();
    void DestroyPropertiesWindow();
    frmDocForm* FormOfSurface(const FormSurface& surface) const;
    void ShowSplash(HINSTANCE instance);
    void CreateDrawWindow(HINSTANCE instance);

    HINSTANCE instance_ = nullptr;
    std::wstring rawCommandLine_;
    std::vector<std::wstring> arguments_;
    std::unique_ptr<frmMain> main_;
    std::unique_ptr<clsDocuments> documents_;
    std::unique_ptr<frmSearch> search_;
    clsEnumActiveX activeX_;
    std::unique_ptr<frmTip> tip_;
    std::unique_ptr<clsAddIns> addIns_;
    std::unique_ptr<clsMenus> menus_;
    std::unique_ptr<AddInGuard> guard_;
    QuilComPtr<IQuilDocuments> documentsFace_;
    QuilComPtr<IQuilProject> projectFace_;
    std::unique_ptr<clsProject> project_;
    std::unique_ptr<frmProjectEx> explorer_;
    std::unique_ptr<frmOutput> output_;
    std::unique_ptr<frmFindInFiles> findInFiles_;
    std::unique_ptr<frmObjectExplorer> viewer_;
    std::unique_ptr<clsToolbox> toolbox_;
    std::unique_ptr<clsForms> forms_;
    std::unique_ptr<EnvironmentPropertiesHost> propertiesHost_;
    std::unique_ptr<frmPropertiesEx> properties_;
    std::unique_ptr<PropertiesView> propertiesView_;
    std::unique_ptr<HelpViewer> helpViewer_;
    std::unique_ptr<HelpService> help_;
    HWND splash_ = nullptr;
    HWND draw_ = nullptr;
};
