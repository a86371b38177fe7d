/*
 * Drives the open project through a project component: creating, opening with its builder add-in,
 * closing, saving, and adding or removing files. Status text, the window caption, recent lists and
 * add-in events are kept in step with each of these. Opening closes every document and the current
 * project first, and stops if any document stays open. Project files are found by path or by file
 * name alone, and document text reaches them for reparsing. Worker parse results are collected in
 * TakeParseResults, and the changed callback, when set, follows each change.
 */
#include "project/clsProject.h"

#include <shellapi.h>

#include "base/WaitCursor.h"
#include "base/CommandLine.h"
#include "base/CommonDialog.h"
#include "base/PrivateIni.h"
#include "base/Prompter.h"
#include "base/Utf8.h"
#include "base/WindowPlumbing.h"
#include "project/clsAddIns.h"
#include "project/clsDocuments.h"

namespace {

constexpr wchar_t kProjectFilter[] = L"Quillon project (*.qcp)|*.qcp|All Files (*.*)|*.*";
// The product name the project's own questions carry.
constexpr wchar_t kProductName[] = L"Quillon for C++ SP1";

// Compares the last four characters without case: "x.Qcp" passes, while "qcp" (three characters)
// and "x.qcpx" fail.
bool EndsWithQcp(const std::wstring& path) {
    if (path.size() < 4) return false;
    static constexpr wchar_t kEnd[] = L".QCP";
    const std::size_t start = path.size() - 4;
    for (std::size_t i = 0; i < 4; ++i)
        if (static_cast<wchar_t>(towupper(path[start + i])) != kEnd[i]) return false;
    return true;
}

RecentFileList RecentProjects() {
    // This is the same ini file as the documents' recent list, under the project section.
    return RecentFileList(PrivateIni::InProgramFolder(L"recent_files.ini"), clsProject::kRecentSection);
}

// The long form of a path whose last element may be a short 8.3 name; empty when the
// file does not exist.
std::wstring LongPathOf(const std::wstring& path) {
    // FindFirstFileW gives the long name of the file it finds in cFileName. Only that last element
    // is replaced and the folder stays as passed, so "C:\PROJEC~1\MYPROJ~1.QCP" gives
    // "C:\PROJEC~1\" plus the long file name.
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW(path.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return L"";
    FindClose(search);
    return ExtractPath(path) + found.cFileName;
}

}  // namespace

// Kinds 1 to 3 have their own titles; any other kind gets the generic one.
std::wstring AddFileTitle(int kind) {
    switch (kind) {
    case 1: return L"Add implementation file...";
    case 2: return L"Add definition file...";
    case 3: return L"Add form file...";
    default: return L"Add file...";
    }
}

// Only implementation files depend on the project type: type 0 gets the C++ and C filters, 1 or 6
// Java, 2 or 5 Basic, and any other type all files.
std::wstring AddFileFilter(int kind, long projectType) {
    switch (kind) {
    case 1:
        if (projectType == 0) return L"CPP files (*.cpp)|*.cpp|C files (*.c)|*.c|All files (*.*)|*.*";
        if (projectType == 1 || projectType == 6) return L"JAVA files (*.java)|*.java|All files (*.*)|*.*";
        if (projectType == 2 || projectType == 5)
            return L"Basic files (*.bas)|*.bas|Class files (*.cls)|*.cls|VB form files (*.frm)|*.frm|All files(*.*)|*.*";
        return L"All files (*.*)|*.*";
    case 2: return L"H files (*.h)|*.h|All files (*.*)|*.*";
    case 3: return L"Form files (*.form)|*.form|All files (*.*)|*.*";
    default: return L"All files (*.*)|*.*";
    }
}

clsProject::clsProject(MainWindowServices& main, clsDocuments& documents, clsAddIns& addIns,
                       std::unique_ptr<ProjectModel> model)
    : main_(main), documents_(documents), addIns_(addIns), model_(std::move(model)) {
    // The component's fixed settings: parse on a worker, keep a backup of the project file.
    project_.SetAsyncLoad(true);
    project_.SetCreateBackup(true);
    project_.SetResultsReadyCallback([this] {
        if (parseResultsWaiting) parseResultsWaiting();
    });
}

clsProject::~clsProject() {
    *lifeline_ = nullptr;
    project_.CloseProject();
}

bool clsProject::CreateProject(const std::wstring& path, const std::wstring& name, long builderId, long projectType) {
    std::string error;
    // Paths and names go to the component as UTF-8, and its error text comes back from UTF-8. On
    // success the new file is opened through OpenProject__, which closes the documents and the
    // current project first.
    if (!project_.CreateProjectFile(ToUtf8(path), ToUtf8(name), static_cast<std::int32_t>(builderId),
                                    static_cast<std::int32_t>(projectType), error)) {
        CurrentPrompter().Message(main_.MainHandle(), L"Can not create the project " + path + L"\r\n\r\n" +
                                      AsSentence(FromUtf8(error)), kProgramTitle, MB_OK | MB_ICONERROR);
        return false;
    }
    return OpenProject__(path);
}

std::wstring clsProject::FileName() const { return FromUtf8(project_.filename()); }
std::wstring clsProject::Folder() const { return FromUtf8(project_.Folder()); }
std::wstring clsProject::ProjectName() const { return FromUtf8(project_.ProjectName()); }

void clsProject::SetStatus(const std::wstring& text, int level) { documents_.SetStatusText(text, level); }

bool clsProject::CloseDocuments() { return closeAllDocuments ? closeAllDocuments() : documents_.UnloadAll(); }

bool clsProject::Load(const std::wstring& path) {
    PumpPendingMessages();
    WaitCursor wait;
    // The current directory moves to the project folder only on success; GetFullFileName and the
    // add-file dialog then resolve paths there.
    const bool loaded = project_.LoadProject(ToUtf8(path));
    if (loaded) {
        // Relative paths of the project are relative to its folder.
        SetCurrentDirectoryW(Folder().c_str());
    }
    // Resetting reportedLoad_ lets TakeParseResults show "Ready" once for this load. changed fires
    // whether or not the load succeeded.
    reportedLoad_ = false;
    if (changed) changed();
    return loaded;
}

bool clsProject::OpenProject__(const std::wstring& requested) {
    std::wstring path = requested;
    if (!EndsWithQcp(path)) {
        CurrentPrompter().Message(main_.MainHandle(), L"File '" + path + L"' does not appear to be a project file!",
                                  kProgramTitle, MB_OK | MB_ICONERROR);
        return false;
    }
    // A path with '~' is replaced by its long form before anything closes. When no such file is
    // found, the call stops with a message.
    if (path.find(L'~') != std::wstring::npos) {
        const std::wstring longPath = LongPathOf(path);
        if (longPath.empty()) {
            CurrentPrompter().Message(main_.MainHandle(), L"File '" + path + L"' does not exist!", kProgramTitle,
                                      MB_OK | MB_ICONERROR);
            return false;
        }
        path = longPath;
    }
    WaitCursor wait;
    // Every document closes first; one the user keeps open (Cancel in its save question)
    // keeps the current project open too.
    if (!CloseDocuments()) return false;
    // CloseProjectCommand asks the documents to close again, then closes the project and sends
    // add-ins its close event when one was open.
    if (!CloseProjectCommand()) return false;
    SetStatus(L"Loading project....", 16);
    bool open = Load(path);
    // The loop ends with success only when the builder add-in is found or the user opens without
    // it; every other way leaves through the failure steps below. Example: the load fails with
    // builder 3 readable and the user answers Yes, so open becomes true and the builder is set up
    // again. If the add-in is still missing and the user answers No, the keep question comes back.
    for (;;) {
        if (open) {
            SetStatus(L"Setup project builder....", 16);
            addIns_.SetCurrentAddIn(project_.BuilderId());
            if (addIns_.AddIn() ||
                CurrentPrompter().Message(main_.MainHandle(), L"Can not find required DLL for this project\r\nOpen it anyway?",
                                          kProgramTitle, MB_YESNO | MB_ICONERROR) == IDYES)
                break;
        }
        // Without an open project the builder reads -1, so only the plain message is shown, with
        // no question.
        const long builder = project_.IsOpen() ? project_.BuilderId() : -1;
        const std::wstring reason = FromUtf8(project_.LastError());
        if (builder >= 0 && builder <= 32766) {
            std::wstring question = L"Loading of the project failed! Do you want to keep all infos system could recuperate?";
            if (!reason.empty()) question += L"\r\n\r\n" + AsSentence(reason);
            if (CurrentPrompter().Message(main_.MainHandle(), question, kProgramTitle, MB_YESNO | MB_ICONERROR) == IDYES) {
                open = true;
                continue;
            }
        } else {
            std::wstring message = L"Project can't be loaded!";
            if (!reason.empty()) message += L"\r\n\r\n" + AsSentence(reason);
            CurrentPrompter().Message(main_.MainHandle(), message, kProgramTitle, MB_OK | MB_ICONERROR);
        }
        // The recent entry removed is the path as requested, before any long-path replacement.
        SetStatus(L"Project can't be loaded", 0);
        main_.RemoveRecentProject(requested);
        project_.CloseProject();
        main_.SetMainCaption(kProgramTitle);
        if (changed) changed();
        return false;
    }
    // On success both recent lists get the long path, and add-in event 22 carries it. The caption
    // shows the project name.
    main_.AddRecentProject(path);
    RecentProjects().Add(path);
    addIns_.DispatchAddInEvent(22, ComVariant::Text(path));
    SetStatus(L"Ready", 0);
    main_.SetMainCaption(ProjectName() + L" - " + kProgramTitle);
    return true;
}

void clsProject::OpenProjectCommand() {
    // The dialog starts in the folder of the first recent project. An empty list gives an empty
    // folder.
    RecentFileList recent = RecentProjects();
    const std::vector<std::wstring> files = recent.Files();
    const std::wstring folder = files.empty() ? L"" : ExtractPath(files.front());
    const std::wstring path = mdlCommonDialog::OpenDialog(kProjectFilter, L"Open project", folder, L"", false, main_.MainHandle());
    if (!path.empty() && OpenProject__(path)) recent.Add(path);
}

bool clsProject::CloseProjectCommand() {
    // Returns false, with the project still open, while a document stays open. Event 23 goes to
    // add-ins only when a project was actually open.
    if (!CloseDocuments()) return false;
    const bool wasOpen = project_.IsOpen();
    project_.CloseProject();
    main_.SetMainCaption(kProgramTitle);
    if (wasOpen) addIns_.DispatchAddInEvent(23);
    if (changed) changed();
    return true;
}

bool clsProject::SaveProject(bool fromPopup) {
    // Returns false without a message when no project is open. The failure message is titled with
    // the product name for the popup route, and with the program title otherwise.
    if (!project_.IsOpen()) return false;
    if (project_.Save()) return true;
    // Both ways of saving say so when it failed: a project silently not saved is lost work.
    std::wstring message = L"Error during saving project; project NOT saved";
    const std::wstring reason = FromUtf8(project_.LastError());
    if (!reason.empty()) message += L"\r\n\r\n" + AsSentence(reason);
    CurrentPrompter().Message(main_.MainHandle(), message, fromPopup ? kProductName : kProgramTitle, MB_OK | MB_ICONERROR);
    return false;
}

void clsProject::SaveAll() {
    // Documents are saved first, with messages pumped between the steps, then the project file.
    WaitCursor wait;
    PumpPendingMessages();
    documents_.SaveAllFiles();
    PumpPendingMessages();
    SaveProject(false);
}

bool clsProject::AddFile(const std::wstring& path, int kind) {
    // The kind must be a file kind of the class tree. When Files().Add refuses the file, the
    // method returns false without an event or a changed call.
    if (!project_.IsOpen() || !quil::classtree::IsFileKind(kind)) return false;
    if (!project_.Files().Add(ToUtf8(path), static_cast<quil::classtree::FileKind>(kind))) return false;
    addIns_.DispatchAddInEvent(16, ComVariant::Text(path), ComVariant::Long(kind));
    if (changed) changed();
    return true;
}

void clsProject::AddFiles(int kind) {
    if (!project_.IsOpen()) return;
    // The dialog starts in the current directory, which a successful Load set to the project
    // folder.
    wchar_t current[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, current);
    const std::wstring selection =
        mdlCommonDialog::OpenDialog_Multiple(AddFileFilter(kind, project_.ProjectType()), AddFileTitle(kind), current,
                                             main_.MainHandle());
    if (selection.empty()) return;
    WaitCursor wait;
    // Each selected file is added on its own, and a refused one is skipped. The project is saved
    // once after all of them, even when none was added.
    for (std::wstring file = mdlCommonDialog::GetFirstSelectedFile(selection); !file.empty();
         file = mdlCommonDialog::GetNextSelectedFile())
        AddFile(file, kind);
    SaveProject(false);
}

void clsProject::RemoveSelectedFile() {
    ProjectModelFile* file = selectedFile();
    if (!file) return;
    const std::wstring name = FromUtf8(file->FileName());
    // The question carries the product name. On Yes the file is removed by its file name, add-ins
    // get event 17 with that name, and the project is saved.
    if (CurrentPrompter().Message(main_.MainHandle(), L"Remove file " + name + L" ?", kProductName,
                                  MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    project_.Files().Remove(file->FileName());
    addIns_.DispatchAddInEvent(17, ComVariant::Text(name));
    if (changed) changed();
    SaveProject(false);
}

void clsProject::TogglePresentInClassView() {
    ProjectModelFile* file = selectedFile();
    if (!file) return;
    // Flips the selected file's class view flag and saves the project at once.
    file->SetPresentInClassView(!file->PresentInClassView());
    if (changed) changed();
    SaveProject(false);
}

void clsProject::ShowSelectedFileProperties() {
    ProjectModelFile* file = selectedFile();
    if (!file) return;
    const std::wstring path = FromUtf8(file->FullPath());
    // The shell's "properties" verb needs SEE_MASK_INVOKEIDLIST. The result of ShellExecuteExW is
    // not checked.
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_INVOKEIDLIST;
    info.hwnd = main_.MainHandle();
    info.lpVerb = L"properties";
    info.lpFile = path.c_str();
    info.nShow = SW_SHOW;
    ShellExecuteExW(&info);
}

void clsProject::UpdateProjectMenu(MenuModel& menus) {
    // Remove and the class view check need a selected file in an open project; the add-file items
    // need only an open project.
    ProjectModelFile* file = project_.IsOpen() ? selectedFile() : nullptr;
    menus.SetEnabled(L"mnuProjRemove", file != nullptr);
    menus.SetEnabled(L"mnuProjFilePresent", file != nullptr);
    menus.SetChecked(L"mnuProjFilePresent", file && file->PresentInClassView());
    const bool open = project_.IsOpen();
    for (const wchar_t* item : {L"mnuProjAddFileImplementation", L"mnuProjAddFileDef", L"mnuProjAddFileForm",
                                L"mnuProjAddFileOther", L"mnuProjectAddFile"})
        menus.SetEnabled(item, open);
}

bool clsProject::TakeParseResults() {
    // Returns whether any result was drained. While parsing goes on, the status shows progress,
    // for example 3 done of 10 gives "Parsing 3 of 10 files....". When parsing finishes, "Ready"
    // appears once per load.
    const bool any = project_.DrainParseResults() > 0;
    const ProjectParseProgress progress = project_.Progress();
    if (!progress.finished) {
        SetStatus(L"Parsing " + std::to_wstring(progress.done) + L" of " + std::to_wstring(progress.total) + L" files....", 16);
    } else if (!reportedLoad_) {
        reportedLoad_ = true;
        SetStatus(L"Ready", 0);
    }
    if (any && changed) changed();
    return any;
}

ProjectModelFile* clsProject::FileEntry(const std::wstring& path) {
    // Without an open project, or for an empty path, nothing is found. Otherwise the full path is
    // tried first, then the file name alone.
    if (!project_.IsOpen() || path.empty()) return nullptr;
    const std::string utf8 = ToUtf8(path);
    if (auto* file = project_.Files().FindByPath(utf8)) return file;
    return project_.Files().FindByFileName(utf8);
}

bool clsProject::FindProjectFile(const std::wstring& path, int* kind) {
    ProjectModelFile* file = FileEntry(path);
    if (!file) return false;
    // kind may be null when only presence matters.
    if (kind) *kind = static_cast<int>(file->Kind());
    return true;
}

void clsProject::FileTextChanged(const std::wstring& path, const std::wstring& text) {
    ProjectModelFile* file = FileEntry(path);
    // changed fires only when ReparseFromText reports a change.
    if (file && file->ReparseFromText(ToUtf8(text)) && changed) changed();
}

void clsProject::ReparseProject() {
    // Does nothing without an open project; otherwise every file is read again.
    if (!project_.IsOpen()) return;
    project_.ReparseAll();
    if (changed) changed();
}
