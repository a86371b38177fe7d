// New projects, forms and classes.
#include <system_error>

#include "Builder.h"
#include "ComSupport.h"
#include "FormFiles.h"
#include "ProjectFile.h"
#include "ProjectTemplates.h"

namespace quil::builder::win {
namespace {

// Any filesystem error during the check, such as a denied access, is swallowed and reads as "does
// not exist", so callers go on to the write.
bool Exists(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

// Missing parent folders are created first. A failure there is ignored and shows up only through
// the write's result. On failure error gets a message for the user with the path and the reason,
// and false is returned.
bool WriteNew(const std::filesystem::path& path, const std::string& bytes, std::wstring& error) {
    std::string reason;
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    if (corvane::WriteFileSafely(corvane::RealFileSystem(), path, bytes, false, reason)) return true;
    error = L"The file " + path.wstring() + L" cannot be written: " + Wide(reason);
    return false;
}

// A name for a new form or class: C++, and no file of the project's folder in the way.
std::wstring NameProblem(const std::wstring& name, const std::filesystem::path& folder,
                         std::initializer_list<std::wstring> files) {
    // The name is tested before any file, so an invalid name is reported first. Of the files, the
    // first that exists is the one named. An empty result means the name can be used.
    if (!IsCppIdentifier(Utf8(name))) return L"'" + name + L"' is no C++ name.";
    for (const std::wstring& file : files)
        if (Exists(folder / file)) return L"The file " + (folder / file).wstring() + L" exists already.";
    return L"";
}

}  // namespace

// True only when the project component exists, reports a filename successfully and that name is
// non-empty.
bool Builder::ProjectOpen() const {
    QuilBstr file;
    return project_ && SUCCEEDED(project_->get_filename(file.Put())) && !file.Text().empty();
}

std::optional<ProjectSnapshot> Builder::OpenProject() const { return SnapshotOf(project_.Get(), config_.host); }

// Returns the new .qcp path, or an empty string when it stops: empty folder, non-identifier name,
// cancelled kind dialog, refused replace, failed write or failed CreateProject. The first two stop
// silently, before any dialog.
std::wstring Builder::CreateNewProject(const std::wstring& folderText, const std::wstring& name) {
    if (folderText.empty() || !IsCppIdentifier(Utf8(name))) return L"";
    const std::optional<ProjectKind> kind = ui_->ChooseProjectKind(Owner());
    if (!kind) return L"";
    // Only the path text is normalised, without filesystem access: "a\.\b\..\c" becomes "a\c".
    const std::filesystem::path folder = std::filesystem::path(folderText).lexically_normal();
    std::error_code ignored;
    // Errors are ignored here; if the folder cannot be made, the first write fails and reports.
    std::filesystem::create_directories(folder, ignored);
    const std::filesystem::path projectFile = folder / (name + L".qcp");
    // Any answer other than IDYES stops with an empty result and leaves the existing project
    // alone.
    if (Exists(projectFile) &&
        ui_->Message(Owner(), L"The project " + projectFile.wstring() + L" exists already. Replace it?",
                     MB_YESNO | MB_ICONQUESTION) != IDYES)
        return L"";

    const std::vector<NewFile> files = NewProjectFiles(*kind, Utf8(name));
    // Pointers into files, which lives until this function returns.
    std::vector<const NewFile*> listed;
    for (const NewFile& file : files) {
        const std::filesystem::path path = folder / Wide(file.path);
        // Files the user kept in the folder are not replaced by the template's.
        if (Exists(path)) {
            Print(L"The file " + path.wstring() + L" exists already: it was kept.");
        } else {
            std::wstring error;
            if (!WriteNew(path, file.bytes, error)) {
                ui_->Message(Owner(), error, MB_OK | MB_ICONERROR);
                return L"";
            }
        }
        // Only files with a positive projectKind become project entries. A file the user kept is
        // still listed, in the template file's place.
        if (file.projectKind > 0) listed.push_back(&file);
    }

    // With the project component, CreateProject must succeed and report created. The results of
    // Add and Save are not checked after that.
    if (project_) {
        VARIANT_BOOL created = VARIANT_FALSE;
        if (FAILED(project_->CreateProject(QuilBstr(projectFile.wstring()).Get(), QuilBstr(name).Get(), kBuilderId, 0,
                                           &created)) ||
            !created)
            return L"";
        QuilComPtr<IQuilProjectFiles> projectFiles;
        if (SUCCEEDED(project_->get_Files(projectFiles.Put())) && projectFiles) {
            for (const NewFile* file : listed) {
                QuilComPtr<IQuilProjectFile> entry;
                projectFiles->Add(QuilBstr((folder / Wide(file->path)).wstring()).Get(), file->projectKind, entry.Put());
            }
        }
        VARIANT_BOOL saved = VARIANT_FALSE;
        project_->Save(&saved);
    } else {
        // No project component (a build outside Quillon): the project file is written here.
        classtree::ProjectDocument document;
        document.name = Utf8(name);
        document.builderId = kBuilderId;
        for (const NewFile* file : listed)
            document.files.push_back({file->path, static_cast<classtree::FileKind>(file->projectKind),
                                      file->projectKind == 1 || file->projectKind == 2, {}, false, {}});
        std::wstring error;
        if (!WriteNew(projectFile, classtree::WriteProjectFile(document), error)) {
            ui_->Message(Owner(), error, MB_OK | MB_ICONERROR);
            return L"";
        }
    }
    Print(L"The project " + name + L" (" + Wide(ProjectKindName(*kind)) + L") was created in " + folder.wstring() + L".");
    return projectFile.wstring();
}

// Every path is checked before any is written, so a clash leaves the folder unchanged; a write
// failure midway leaves the earlier files on disk. Without a project component it returns false
// after the files are written.
bool Builder::AddNewFiles(const ProjectSnapshot& project, const std::vector<NewFile>& files) {
    for (const NewFile& file : files)
        if (Exists(project.folder / Wide(file.path))) {
            ui_->Message(Owner(), L"The file " + (project.folder / Wide(file.path)).wstring() + L" exists already.",
                         MB_OK | MB_ICONERROR);
            return false;
        }
    for (const NewFile& file : files) {
        std::wstring error;
        if (!WriteNew(project.folder / Wide(file.path), file.bytes, error)) {
            ui_->Message(Owner(), error, MB_OK | MB_ICONERROR);
            return false;
        }
    }
    QuilComPtr<IQuilProjectFiles> projectFiles;
    if (!project_ || FAILED(project_->get_Files(projectFiles.Put())) || !projectFiles) return false;
    for (const NewFile& file : files) {
        // Files with projectKind zero or below are written but not entered in the project.
        if (file.projectKind <= 0) continue;
        QuilComPtr<IQuilProjectFile> entry;
        projectFiles->Add(QuilBstr((project.folder / Wide(file.path)).wstring()).Get(), file.projectKind, entry.Put());
    }
    VARIANT_BOOL saved = VARIANT_FALSE;
    project_->Save(&saved);
    return true;
}

void Builder::AddNewForm() {
    const std::optional<ProjectSnapshot> project = OpenProject();
    if (!project) return;
    int number = 1;
    while (Exists(project->folder / (L"frmForm" + std::to_wstring(number) + L".form"))) ++number;
    const NameRequest request{L"FormName", L"New form", L"&Name of the form:", L"frmForm" + std::to_wstring(number),
                              [&](const std::wstring& name) {
                                  const std::wstring className = Wide(ClassNameForForm(Utf8(name)));
                                  return NameProblem(name, project->folder,
                                                     {name + L".form", className + L".h", className + L".cpp"});
                              }};
    const std::optional<std::wstring> name = ui_->AskName(Owner(), request);
    if (!name) return;
    const std::string className = ClassNameForForm(Utf8(*name));
    if (!AddNewFiles(*project, NewFormFiles(Utf8(*name), className, FormBase::Window, Utf8(*name)))) return;
    Print(L"The form " + *name + L" and its class " + Wide(className) + L" were added to the project.");
}

void Builder::AddNewClass() {
    const std::optional<ProjectSnapshot> project = OpenProject();
    if (!project) return;
    int number = 1;
    while (Exists(project->folder / (L"CClass" + std::to_wstring(number) + L".h"))) ++number;
    const NameRequest request{L"ClassName", L"New class", L"&Name of the class:", L"CClass" + std::to_wstring(number),
                              [&](const std::wstring& name) {
                                  return NameProblem(name, project->folder, {name + L".h", name + L".cpp"});
                              }};
    const std::optional<std::wstring> name = ui_->AskName(Owner(), request);
    if (!name) return;
    if (!AddNewFiles(*project, NewClassFiles(Utf8(*name)))) return;
    Print(L"The class " + *name + L" was added to the project.");
    if (documents_) documents_->PresentToUser(QuilBstr((project->folder / (*name + L".h")).wstring()).Get(), 1);
}

}  // namespace quil::builder::win
