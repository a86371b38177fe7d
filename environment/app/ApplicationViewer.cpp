// The object viewer's place in the environment: made at start-up, opened from Tools > Object
// viewer, asking the toolbox, the ActiveX catalogue and the builder for libraries, and handing
// the wrapper headers Typeforge writes to the project.
#include "app/ApplicationViewer.h"

#include "app/Application.h"

#include "app/BundledBuilder.h"
#include "base/EventLog.h"
#include "base/Utf8.h"
#include "designer/clsToolbox.h"
#include "help/HelpService.h"
#include "project/clsAddIns.h"
#include "project/clsDocuments.h"
#include "project/clsProject.h"
#include "viewer/frmObjectExplorer.h"

namespace {

// INVALID_FILE_ATTRIBUTES has every bit set, including the directory bit, so a missing path has to
// be ruled out before the bit is tested.
bool IsFolder(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// A ProgID resolves to a class id only once it is in the registry; the class id itself is thrown
// away.
bool ImporterRegistered() {
    CLSID clsid{};
    return SUCCEEDED(CLSIDFromProgID(objviewer::kImporterProgId, &clsid));
}

}  // namespace

bool RegisterBundledTypeforge(const std::wstring& programFolder) {
    // When the importer is already registered, no DLL is loaded at all.
    if (ImporterRegistered()) return true;
    // The installed location is tried before the build tree's; a path that does not exist or does
    // not register moves on to the next one.
    for (const wchar_t* place : {L"\\Typeforge.dll", L"\\..\\typelib_importer\\Typeforge.dll"}) {
        const std::wstring path = programFolder + place;
        if (RegisterServerDll(path)) {
            LogEvent(L"Typeforge was registered from " + path, EventType::Information);
            // The answer comes from a fresh ProgID lookup, so a DLL that registers but does not
            // provide this ProgID still gives false.
            return ImporterRegistered();
        }
    }
    // Reached when neither copy exists or neither one registers.
    return false;
}

std::wstring WrapperTemplateFolder(const std::wstring& programFolder) {
    const std::wstring installed = programFolder + L"\\Templates\\Typeforge";
    if (IsFolder(installed)) return installed;
#ifdef QUIL_SOURCE_DIR
    // A build tree has no templates of its own: the sources it was built from have them.
    std::wstring source = FromUtf8(QUIL_SOURCE_DIR "/typelib_importer/templates");
    // For example, "/src/quil/typelib_importer/templates" becomes
    // "\src\quil\typelib_importer\templates" and then "Z:\src\quil\typelib_importer\templates".
    for (wchar_t& c : source)
        if (c == L'/') c = L'\\';
    if (!source.empty() && source.front() == L'\\') source = L"Z:" + source;  // the Unix root under Wine
    if (IsFolder(source)) return source;
#endif
    // When neither folder exists, the installed path is returned anyway, so callers can get a path
    // that is not a folder.
    return installed;
}

// Each callback captures this and checks the pointers it needs when it runs, so the toolbox,
// add-ins, project or document manager may be absent when the viewer asks.
void QuillonApplication::CreateObjectViewer() {
    viewer_ = std::make_unique<frmObjectExplorer>(*main_, main_->Popups());
    frmObjectExplorer& viewer = *viewer_;
    viewer.toolboxClasses = [this] {
        std::vector<std::wstring> classes;
        if (toolbox_)
            for (int i = 1; i <= toolbox_->BtnCount(); ++i) classes.push_back(FromUtf8(toolbox_->BtnClass(i)));
        return classes;
    };
    viewer.findDataAboutClass = [this](const std::wstring& cls, std::wstring& name, std::wstring& serverPath,
                                       std::wstring& classId) {
        return activeX_.FindDataAboutClass(cls, name, serverPath, classId);
    };
    // Add-in event 166 is dispatched only when an add-in is loaded; otherwise an empty variant is
    // returned.
    viewer.projectComponents = [this] { return addIns_ && addIns_->AddIn() ? addIns_->DispatchAddInEvent(166) : QuilVariant(); };
    viewer.presentTopic = [this](const std::wstring& file, long context) { Help().PresentTopic(file, context); };
    // These two capture nothing and read the program folder again on every call.
    viewer.generator.ensureRegistered = [] { return RegisterBundledTypeforge(ProgramFolder()); };
    viewer.templateFolder = [] { return WrapperTemplateFolder(ProgramFolder()); };
    // An empty string means that no project is open.
    viewer.projectFolder = [this] { return project_ && project_->IsOpen() ? project_->Folder() : std::wstring(); };
    viewer.addToProject = [this](const std::wstring& header) {
        if (!project_ || !project_->IsOpen()) return false;
        int kind = 0;
        // A header that is already listed counts as success, and the project is not saved again.
        if (project_->FindProjectFile(header, &kind)) return true;  // generated again: listed already
        // A new file is saved into the project at once, so the listing is not lost if the
        // environment closes.
        if (!project_->AddFile(header, 2)) return false;
        project_->SaveProject(false);
        return true;
    };
    viewer.report = [this](const std::wstring& line) {
        // Without a document manager, report lines are dropped without notice.
        if (!documents_) return;
        documents_->PrintOutput(line);
        documents_->ShowOutputWindow();
    };
    main_->Commands().Register(L"mnuToolObjectViewer", [this](int) { viewer_->ShowViewer(); });
}

void QuillonApplication::DestroyObjectViewer() {
    if (!viewer_) return;
    // The viewer is unloaded before its menu command is unregistered and before the object is
    // released; main_ is checked because it may already be gone.
    viewer_->Unload();
    if (main_) main_->Commands().Unregister(L"mnuToolObjectViewer");
    viewer_.reset();
}
