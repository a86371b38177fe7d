// Start-up and shutdown of the environment.
#include "app/Application.h"

#include "editor/frmSearch.h"
#include "project/DocumentRecovery.h"
#include "project/clsDocuments.h"
#include "docking/frmOutput.h"
#include "designer/clsForms.h"
#include "designer/clsToolbox.h"
#include "properties/frmPropertiesEx.h"
#include "project/frmProjectEx.h"
#include "shell/Association.h"
#include "base/CommandLine.h"
#include "base/CommonDialog.h"
#include "base/ErrorReporter.h"
#include "base/EventLog.h"
#include "shell/MessageRouting.h"
#include "base/Settings.h"
#include "base/WindowPlumbing.h"

namespace {

// Module name that Main, ParseCommandLine and UnloadAll give to RunGuarded; Start passes its own.
constexpr wchar_t kModule[] = L"mdlMain";

// Paints the whole splash on each WM_PAINT. The brush and the font are created and deleted inside
// the paint, and the DC's original font is selected back before the title font is deleted, since a
// GDI object must not be deleted while it is selected.
LRESULT CALLBACK SplashProcedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        RECT area;
        GetClientRect(window, &area);
        HBRUSH back = CreateSolidBrush(RGB(31, 63, 143));
        FillRect(dc, &area, back);
        DeleteObject(back);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(255, 255, 255));
        // A negative height asks for a character height of 40 logical units rather than a cell
        // height.
        HFONT title = CreateFontW(-40, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma");
        HGDIOBJ previous = SelectObject(dc, title);
        RECT line{24, 30, area.right, 90};
        DrawTextW(dc, L"Quillon", -1, &line, DT_LEFT | DT_SINGLELINE);
        SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
        const std::wstring platform = L"For C++, version " + std::to_wstring(kVersionMajor) + L"." + std::to_wstring(kVersionMinor);
        RECT second{26, 96, area.right, 120};
        DrawTextW(dc, platform.c_str(), -1, &second, DT_LEFT | DT_SINGLELINE);
        RECT legal{26, area.bottom - 60, area.right - 20, area.bottom - 10};
        DrawTextW(dc,
                  L"Warning: this computer program is protected by copyright law and international treaties.",
                  -1, &legal, DT_LEFT | DT_WORDBREAK);
        SelectObject(dc, previous);
        DeleteObject(title);
        EndPaint(window, &paint);
        return 0;
    }
    return DefWindowProcW(window, message, w, l);
}

// A directory counts as missing, so a folder named on the command line is not taken for a file.
bool FileExists(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

// Created on the first call; later calls return the same object.
QuillonApplication& QuillonApplication::Instance() {
    static QuillonApplication application;
    return application;
}

// Centred from the screen size: on a 1920 x 1080 screen the 460 x 260 window lands at (730, 410).
// UpdateWindow paints it at once, before any message loop runs, and SW_SHOWNOACTIVATE leaves the
// focus alone.
void QuillonApplication::ShowSplash(HINSTANCE instance) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = SplashProcedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_WAIT);
    windowClass.lpszClassName = L"QuillonSplash";
    RegisterClassExW(&windowClass);
    const int width = 460, height = 260;
    splash_ = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, L"QuillonSplash", L"Quillon", WS_POPUP | WS_BORDER,
                              (GetSystemMetrics(SM_CXSCREEN) - width) / 2, (GetSystemMetrics(SM_CYSCREEN) - height) / 2,
                              width, height, nullptr, nullptr, instance, nullptr);
    if (!splash_) throw QuillonError(5, L"The splash screen could not be created");
    ShowWindow(splash_, SW_SHOWNOACTIVATE);
    UpdateWindow(splash_);
}

void QuillonApplication::CreateDrawWindow(HINSTANCE instance) {
    // The off-screen drawing surface of the form designer: the whole screen, never shown.
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = L"QuillonDraw";
    RegisterClassExW(&windowClass);
    draw_ = CreateWindowExW(WS_EX_TOOLWINDOW, L"QuillonDraw", L"frmDraw", WS_POPUP, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                            GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr, instance, nullptr);
    if (!draw_) throw QuillonError(5, L"The drawing window could not be created");
}

// Stores the instance and the command line for the later steps, then runs the start-up steps.
// created is emptied first and names each window as it is made; recoveryRoot keeps a value set
// before the call and gets the default only when it is empty.
void QuillonApplication::Main(HINSTANCE instance, const std::wstring& rawCommandLine) {
    instance_ = instance;
    rawCommandLine_ = rawCommandLine;
    if (recoveryRoot.empty()) recoveryRoot = DefaultRecoveryRoot();
    created.clear();
    ErrorReporter& reporter = ErrorReporter::Instance();
    const std::wstring folder = ProgramFolder();
    RunGuarded(kModule, L"Sub Main", {
        [&] { reporter.ResetSwitches(); },
        [&] { reporter.SetErrorFile(folder + L"\\quillon.err"); },
        [&] {
            // A log that can not be started is raised as an error instead of being ignored.
            if (!EventLog::Instance().Start(folder + L"\\Quillon.log", true))
                throw QuillonError(75, L"Path/File access error");
        },
        [&] { LogEvent(L"Application start"); },
        [&] { /* the docking-arranged flag is cleared by the main window's load */ },
        [&] {
            ShowSplash(instance);
            created.push_back(L"frmSplash");
        },
        [&] { activeX_.EnumerateActiveX(); },
        [&] {
            CreateDrawWindow(instance);
            created.push_back(L"frmDraw");
        },
        [&] { /* the toolbox object is created here once it is part of the program */ },
        [&] {
            main_ = std::make_unique<frmMain>();
            if (!main_->Load(instance)) throw QuillonError(5, L"The main window could not be created");
            // Closing the main window runs UnloadAll, whose result reports whether every document
            // closed.
            main_->onUnload = [this] { return UnloadAll(); };
            created.push_back(L"frmMain");
            documents_ = std::make_unique<clsDocuments>(*main_);
            // Forwards at call time, so openProject may be set after this step; while it is empty,
            // nothing happens.
            documents_->openProject = [this](const std::wstring& path) {
                if (openProject) openProject(path);
            };
            CommandTable& commands = main_->Commands();
            commands.Register(L"mnuFileOpen", [this](int) { documents_->OpenExternalFile(L""); });
            commands.Register(L"mnuWindowCloseAll", [this](int) { documents_->UnloadAll(); });
            commands.Register(L"mnuFileSaveAll", [this](int) { documents_->SaveAllFiles(); });
            // An openDocument set before Main is kept; only a missing one gets this default.
            if (!openDocument)
                openDocument = [this](const std::wstring& path) { documents_->OpenExternalFile(path); };
            // The add-in host is loaded once documents_ and the command table exist.
            LoadAddInHost();
        },
        [&] {
            search_ = std::make_unique<frmSearch>([this](const std::wstring& text) { documents_->SetStatusText(text, 0); });
            if (!search_->Create(main_->Handle())) throw QuillonError(5, L"The search window could not be created");
            // documents_ keeps only this raw pointer; UnloadAll clears it before search_ is
            // destroyed.
            documents_->search = search_.get();
            created.push_back(L"frmSearch");
        },
        [&] { /* properties window, told that nothing is selected */ },
        [&] {
            output_ = std::make_unique<frmOutput>(*main_, documents_->output);
            if (!output_->Create(main_->DockingArea(2))) throw QuillonError(5, L"The output window could not be created");
            output_->openFileAtLine = [this](const std::wstring& file, int line) { documents_->PresentToUser(file, line); };
            output_->lineToBuilder = [this](const std::wstring& text) {
                // Output lines reach the add-ins as event 132 only while an add-in host exists.
                if (addIns_) addIns_->DispatchAddInEvent(132, ComVariant::Text(text));
            };
            output_->focusBack = [this] {
                if (HWND active = main_->GetActiveForm()) main_->SetActiveForm(active);
            };
            output_->onShown = [this](bool shown) { main_->Menus().SetChecked(L"mnuViewOutput", shown); };
            main_->Commands().Register(L"mnuViewOutput", [this](int) { documents_->ToggleOutputWindow(); });
            // Along the bottom edge the first time; hidden until something is written.
            output_->Keeper().Init(documents_->GetSettings(L"OUTPUT_WINDOW_DOCKABLE") != L"0", {2, {520, 180}, false});
            created.push_back(L"frmOutput");
            WireFindInFiles();
            WireOptions();
        },
        [&] {
            CreateObjectViewer();
            created.push_back(L"frmObjectExplorer");
        },
        [&] {
            // The splash goes once every tool window is built and before the main window is shown.
            if (splash_) DestroyWindow(splash_);
            splash_ = nullptr;
        },
        [&] {
            if (explorer_) {
                explorer_->DockablePropChanged();
                // The "Props" page is there now: the properties window goes into it when asked.
                if (properties_) {
                    properties_->DockablePropChanged();
                    properties_->KeepPlace(*main_);
                }
                explorer_->Init();
            }
        },
        [&] {
            // The output window is there from the start, empty and hidden until something is written.
            if (output_) documents_->ClearOutputWindow();
        },
        [&] {
            // Pending messages are handled before and after the main window appears, and between
            // the two the floating tool windows shown earlier are raised above it.
            PumpPendingMessages();
            ShowWindow(main_->Handle(), SW_SHOW);
            RaiseFloatingToolWindows();
            PumpPendingMessages();
        },
        [&] {
            // The command line is read only after the main window is visible; without arguments,
            // it leads to the start page.
            AnnounceRecoveredDocuments(recoveryRoot);  // copies kept when the last run did not end normally
            ParseCommandLine();
        },
        [&] {
            tip_ = std::make_unique<frmTip>();
            // The tip window is owned by the main window when there is one.
            if (!tip_->Load(instance, main_ ? main_->Handle() : nullptr)) throw QuillonError(5, L"The tip window could not be created");
            created.push_back(L"frmTip");
            mdlCommonDialog::SetDialogOwner(tip_->Handle());
            if (main_) main_->Commands().Register(L"mnuHelpTips", [this](int) { tip_->ShowModal(); });
            tip_->ShowAtStartup();
        },
        [&] {
            // Written last: the version text and the program folder.
            SettingsStore::Instance().SaveString(L"General", L"Version",
                                                 VersionText(kVersionMajor, kVersionMinor, kVersionRevision));
            SettingsStore::Instance().SaveString(L"General", L"InstallPath", folder);
        },
    });
}

// arguments_[0] is the program itself, so a size of one or less means no arguments and the start
// page runs. Each further argument is classified by DecideArgument with FileExists as its test,
// and it is opened as a project or a document only when the matching callback is set.
void QuillonApplication::ParseCommandLine() {
    arguments_ = GetCommandLine(rawCommandLine_);
    if (arguments_.size() <= 1) {
        Start();
        return;
    }
    for (size_t i = 1; i < arguments_.size(); ++i) {
        const std::wstring& argument = arguments_[i];
        RunGuarded(kModule, L"Sub ParseCommandLine", {[&] {
            switch (DecideArgument(argument, FileExists)) {
            case ArgumentAction::OpenProject:
                if (openProject) openProject(argument);
                break;
            case ArgumentAction::OpenDocument:
                if (openDocument) openDocument(argument);
                break;
            case ArgumentAction::Nothing:
                break;
            }
        }});
    }
}

// The start page's result picks the action: 0 opens the tag of the first recent-file entry, 1 runs
// the open-project dialog and 2 the new dialog; the initial -1, or any other value, does nothing.
// Choice 0 is enabled only when that first entry is visible and has a caption.
void QuillonApplication::Start() {
    frmStartPage page;
    int result = -1;
    RunGuarded(L"frmMain", L"Sub Start", {
        [&] { CreateAssociation(ProgramFolder()); },
        [&] {
            if (!page.Create(instance_, nullptr)) throw QuillonError(5, L"The start page could not be created");
            MenuItem* first = main_ ? main_->Menus().Find(L"mnuFileMRU", 0) : nullptr;
            page.EnableChoice(0, first && first->visible && !first->caption.empty());
        },
        [&] {
            result = runStartPage(page);
            SetCursor(LoadCursorW(nullptr, IDC_WAIT));
            PumpPendingMessages();
        },
        [&] {
            if (result == 0) {
                if (MenuItem* first = main_ ? main_->Menus().Find(L"mnuFileMRU", 0) : nullptr)
                    if (openProject) openProject(first->tag);
            } else if (result == 1) {
                if (runOpenProjectDialog) runOpenProjectDialog();
            } else if (result == 2) {
                if (runNewDialog) runNewDialog();
            }
        },
        [&] {
            page.Destroy();
            SetCursor(LoadCursorW(nullptr, IDC_ARROW));
        },
    });
}

// Runs until the main window or its handle is gone, or until GetMessageW returns 0 (WM_QUIT) or -1
// (an error). A message that PreTranslate takes is neither translated nor dispatched.
int QuillonApplication::MessageLoop() {
    MSG message;
    while (main_ && main_->Handle() && GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (PreTranslate(message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}

bool QuillonApplication::PreTranslate(MSG& message) {
    // The search window's handle is passed, or nullptr while that window does not exist.
    return RouteBeforeDispatch(main_.get(), {search_ ? search_->Handle() : nullptr}, message);
}

void QuillonApplication::RaiseFloatingToolWindows() {
    // Shown before the main window was, they would lie under it on a screen that stacks
    // windows in the order they appear: they appear again, above it.
    for (clsForm* keeper : {output_ ? &output_->Keeper() : nullptr, explorer_ ? &explorer_->Keeper() : nullptr,
                            properties_ ? properties_->Keeper() : nullptr}) {
        // Only initialised, shown, undocked windows are hidden and shown again.
        if (!keeper || !keeper->Initialised() || !keeper->IsShown() || keeper->IsDocked()) continue;
        keeper->ShowWindow(false);
        keeper->ShowWindow(true);
    }
}

// The properties window's keeper is a pointer and may be null; the other two keepers are
// references.
void QuillonApplication::SaveToolWindowPlaces() {
    if (output_) output_->Keeper().SaveFormPosition();
    if (explorer_) explorer_->Keeper().SaveFormPosition();
    if (properties_ && properties_->Keeper()) properties_->Keeper()->SaveFormPosition();
}

// Documents are closed first; when that does not succeed, nothing else is torn down and false is
// returned. Otherwise the tool windows save their places, everything is released in the listed
// order, and true is returned.
bool QuillonApplication::UnloadAll() {
    bool documentsClosed = true;
    RunGuarded(kModule, L"Sub UnloadAll", {
        [&] {
            SetCursor(LoadCursorW(nullptr, IDC_WAIT));
            PumpPendingMessages();
        },
        [&] { documentsClosed = CloseAllDocuments(); },
    });
    if (!documentsClosed) {
        // The user cancelled a save question (or a save failed): the program goes on.
        SetCursor(LoadCursorW(nullptr, IDC_ARROW));
        return false;
    }
    RunGuarded(kModule, L"Sub UnloadAll", {
        [&] { SaveToolWindowPlaces(); },
        [&] { DestroyObjectViewer(); },  // it asks the add-ins and the project: it goes before them
        [&] { UnloadAddInHost(); },
        [&] {
            output_.reset();  // it shows the document manager's log: it goes first
            if (draw_) DestroyWindow(draw_);
            draw_ = nullptr;
        },
        [&] { /* the main window is forgotten below, after the tip window */ },
        [&] {
            // The tip window is destroyed before its object is released.
            if (tip_) tip_->Destroy();
            tip_.reset();
        },
        [&] { SetCursor(LoadCursorW(nullptr, IDC_ARROW)); },
        [&] { ForgetRecoveryNote(recoveryRoot); },  // a normal end: nothing to announce next time
        [&] {
            // The raw search pointer in documents_ is cleared before the search window is
            // destroyed, and the document manager is released after it.
            if (documents_) documents_->search = nullptr;
            search_.reset();
            documents_.reset();
        },
    });
    return true;
}
