/*
 * Builds a ProjectSnapshot (the project's file, folder, name and files) either from the live
 * project object or by parsing a project file from disk, and uses it to find the form file that
 * belongs to a class. AddFile is the only place files enter a snapshot, so files and fullPaths
 * always grow together and share indexes. SourceAccess prefers an open editor's text over the disk
 * for both reading and writing, and after a write it asks the project to reparse the file.
 * FindClassFiles and ClassNameOf read class information through the project's interfaces, with a
 * late-bound fallback for the name.
 */
#include "ProjectAccess.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "ComSupport.h"
#include "FormContent.h"
#include "FormFiles.h"
#include "ProjectFile.h"
#include "ToolHost.h"

namespace quil::builder::win {
namespace {

std::string ReadBytes(const std::filesystem::path& path, bool& ok) {
    std::ifstream in(path, std::ios::binary);
    // ok is taken from the stream's state right after opening, before any bytes are read.
    ok = static_cast<bool>(in);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Absolute entries are turned into the tools' form of path. Relative ones go to the tools as
// listed, only converted to UTF-8, and are resolved against the project folder for fullPaths
// alone: "src\a.cpp" in C:\p gives the full path C:\p\src\a.cpp.
void AddFile(ProjectSnapshot& snapshot, const std::wstring& listed, int kind, ToolHost host) {
    const std::filesystem::path path(listed);
    const bool absolute = path.is_absolute();
    snapshot.files.push_back({absolute ? ToolPathOf(path, host) : Utf8(listed), kind});
    snapshot.fullPaths.push_back(absolute ? path : (snapshot.folder / path).lexically_normal());
}

bool IsFile(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

}  // namespace

std::optional<ProjectSnapshot> SnapshotOf(IQuilProject* project, ToolHost host) {
    if (!project) return std::nullopt;
    QuilBstr file, folder, name;
    // A project without a file name counts as none open, since the folder and name fallbacks below
    // are derived from it.
    if (FAILED(project->get_filename(file.Put())) || file.Text().empty()) return std::nullopt;
    // Folder and name are optional: a failure leaves them empty, and the fallbacks below apply.
    project->get_Folder(folder.Put());
    project->get_ProjectName(name.Put());
    ProjectSnapshot snapshot;
    snapshot.file = file.Text();
    snapshot.folder = folder.Text().empty() ? snapshot.file.parent_path() : std::filesystem::path(folder.Text());
    snapshot.name = name.Text().empty() ? snapshot.file.stem().wstring() : name.Text();
    QuilComPtr<IQuilProjectFiles> files;
    long count = 0;
    // A project whose file list cannot be read still yields a snapshot, with no files.
    if (FAILED(project->get_Files(files.Put())) || !files || FAILED(files->get_count(&count))) return snapshot;
    // The collection is 1-based, and an entry that fails any of its queries is skipped rather than
    // ending the scan.
    for (long i = 1; i <= count; ++i) {
        QuilComPtr<IQuilProjectFile> entry;
        QuilBstr listed;
        long kind = 0;
        if (FAILED(files->get_Item(i, entry.Put())) || !entry || FAILED(entry->get_FileName(listed.Put())) ||
            FAILED(entry->get_Kind(&kind)))
            continue;
        AddFile(snapshot, listed.Text(), static_cast<int>(kind), host);
    }
    return snapshot;
}

std::optional<ProjectSnapshot> ReadProjectSnapshot(const std::filesystem::path& projectFile, ToolHost host,
                                                   std::wstring& error) {
    bool ok = false;
    const std::string bytes = ReadBytes(projectFile, ok);
    if (!ok) {
        error = L"The project " + projectFile.wstring() + L" cannot be read.";
        return std::nullopt;
    }
    const classtree::ProjectReadResult read = classtree::ReadProjectFile(bytes);
    ProjectSnapshot snapshot;
    snapshot.file = projectFile;
    snapshot.folder = projectFile.parent_path();
    // An empty name falls back to the file's stem, e.g. C:\p\demo.qcp gives demo.
    snapshot.name = read.document.name.empty() ? projectFile.stem().wstring() : Wide(read.document.name);
    for (const classtree::ProjectFileRecord& record : read.document.files)
        AddFile(snapshot, Wide(record.path), static_cast<int>(record.kind), host);
    return snapshot;
}

bool SourceAccess::Read(const std::filesystem::path& path, std::string& text) const {
    // The open editor's text wins over the disk file, so unsaved edits are what gets read; the
    // disk is read only when no document window or editor answers.
    if (documents_) {
        QuilComPtr<IQuilDocumentWindow> open;
        QuilComPtr<IQuilEditor> editor;
        QuilBstr value;
        if (SUCCEEDED(documents_->GetOpenFile(QuilBstr(path.wstring()).Get(), open.Put())) && open &&
            SUCCEEDED(open->get_Editor(editor.Put())) && editor && SUCCEEDED(editor->get_Text(value.Put()))) {
            // The editor gives UTF-16, and the caller receives UTF-8.
            text = Utf8(value.Text());
            return true;
        }
    }
    bool ok = false;
    text = ReadBytes(path, ok);
    return ok;
}

bool SourceAccess::Write(const std::filesystem::path& path, const std::string& text, std::wstring& error) const {
    bool written = false;
    if (documents_) {
        QuilComPtr<IQuilDocumentWindow> open;
        QuilComPtr<IQuilEditor> editor;
        if (SUCCEEDED(documents_->GetOpenFile(QuilBstr(path.wstring()).Get(), open.Put())) && open &&
            SUCCEEDED(open->get_Editor(editor.Put())) && editor)
            written = SUCCEEDED(editor->put_Text(QuilBstr(Wide(text)).Get()));
    }
    if (!written) {
        std::string reason;
        // Only a failed disk write is reported; a failed editor write is never reported, because
        // it falls back to this one.
        if (!corvane::WriteFileSafely(corvane::RealFileSystem(), path, text, false, reason)) {
            error = L"The file " + path.wstring() + L" cannot be written: " + Wide(reason);
            return false;
        }
    }
    // The project reparses the new text whether it went to the editor or to disk. If the project
    // has no such file, Write still returns true.
    if (project_) {
        QuilComPtr<IQuilProjectFiles> files;
        QuilComPtr<IQuilProjectFile> file;
        if (SUCCEEDED(project_->get_Files(files.Put())) && files &&
            SUCCEEDED(files->Find(QuilBstr(path.wstring()).Get(), file.Put())) && file)
            file->Reparse(QuilBstr(Wide(text)).Get());
    }
    return true;
}

std::wstring ClassNameOf(IDispatch* classObject) {
    if (!classObject) return L"";
    QuilComPtr<IQuilClass> typed;
    QuilBstr name;
    if (SUCCEEDED(classObject->QueryInterface(IID_IQuilClass, typed.PutVoid())) && typed &&
        SUCCEEDED(typed->get_Name(name.Put())))
        return name.Text();
    QuilVariant late;
    return LateGet(classObject, L"Name", late) ? late.AsText() : L"";
}

std::optional<ClassFiles> FindClassFiles(IQuilProject* project, const std::wstring& className) {
    if (!project || className.empty()) return std::nullopt;
    // fileOf returns an empty path on any failure, which the code below reads as not found; kind
    // is passed through to FindFileWithClass as given.
    auto fileOf = [&](long kind) -> std::filesystem::path {
        QuilComPtr<IQuilProjectFile> file;
        QuilBstr path;
        if (FAILED(project->FindFileWithClass(kind, QuilBstr(className).Get(), file.Put())) || !file ||
            FAILED(file->get_FullPath(path.Put())))
            return {};
        return path.Text();
    };
    ClassFiles files;
    files.className = className;
    files.header = fileOf(2);
    files.source = fileOf(1);
    // A missing header fails the whole lookup, even when a source was found.
    if (files.header.empty()) return std::nullopt;
    if (files.source.empty()) {
        // A class whose members are all still in the header: its .cpp is the one beside it.
        for (const wchar_t* extension : {L".cpp", L".cc", L".cxx"}) {
            // replace_extension swaps only the last extension: Form1.h is tried as Form1.cpp, then
            // Form1.cc, then Form1.cxx, and the first one that is a regular file is taken.
            std::filesystem::path candidate = files.header;
            candidate.replace_extension(extension);
            if (IsFile(candidate)) {
                files.source = candidate;
                break;
            }
        }
    }
    if (files.source.empty()) return std::nullopt;
    return files;
}

namespace {

struct FormFacts {
    std::string name;
    std::string className;
};

std::optional<FormFacts> ReadFormFacts(const std::filesystem::path& path) {
    bool ok = false;
    const std::string bytes = ReadBytes(path, ok);
    // An unreadable file, or one without a form, gives nothing, and the callers skip it.
    if (!ok) return std::nullopt;
    const corvane::FormContent content = corvane::ParseFormContent(bytes);
    if (!content.hasForm) return std::nullopt;
    // className holds the form's "___CClass" value as Value returns it.
    return FormFacts{std::string(content.form.Name()), std::string(content.form.Value("___CClass"))};
}

}  // namespace

std::filesystem::path FormOfClass(const ProjectSnapshot& project, const std::wstring& className) {
    const std::string wanted = Utf8(className);
    std::filesystem::path byName;
    // Only files of kind 3 are opened and parsed, on every call; files and fullPaths share indexes
    // because AddFile appends to both.
    for (std::size_t i = 0; i < project.files.size(); ++i) {
        if (project.files[i].kind != 3) continue;
        const std::optional<FormFacts> facts = ReadFormFacts(project.fullPaths[i]);
        if (!facts) continue;
        // An exact ___CClass match ends the search at once.
        if (facts->className == wanted) return project.fullPaths[i];
        // A name match counts only for a form with no ___CClass of its own, and only the first
        // such form is kept, so a later exact match still wins. For class Main, this is a form
        // named Main or a file whose stem is Main.
        if (facts->className.empty() && byName.empty() &&
            (facts->name == wanted || project.fullPaths[i].stem().string() == wanted))
            byName = project.fullPaths[i];
    }
    return byName;
}

std::filesystem::path FormNamed(const ProjectSnapshot& project, const std::wstring& formName) {
    const std::string wanted = Utf8(formName);
    // The first kind-3 file whose form name matches is returned; unlike FormOfClass, file stems
    // are not compared.
    for (std::size_t i = 0; i < project.files.size(); ++i) {
        if (project.files[i].kind != 3) continue;
        const std::optional<FormFacts> facts = ReadFormFacts(project.fullPaths[i]);
        if (facts && facts->name == wanted) return project.fullPaths[i];
    }
    return {};
}

}  // namespace quil::builder::win
