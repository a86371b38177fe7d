// The project component as add-ins see it: the project, its files, their classes and the
// classes' members. Faces hold names, never pointers into the component: a file or class
// an add-in keeps is looked up again at every call, and one that has gone answers
// "none" or the error "The project has no such file".
#include <algorithm>

#include "automation/EnvironmentFaces.h"
#include "base/FaceGuard.h"
#include "base/Utf8.h"
#include "project/clsProject.h"
#include "quil/QuilAutomationObject.h"
#include "quil/QuilOwners.h"

using quil::classtree::ClassEntry;
using quil::classtree::FileKind;
using quil::classtree::FunctionEntry;
using quil::classtree::VariableEntry;

namespace {

// Error numbers thrown as QuillonError inside FaceGuard: one when there is no project, one when
// the file is missing, one when the class is missing.
constexpr long kNoProject = 8010, kNoFile = 8011, kNoClass = 8012;

// A null BSTR becomes an empty string. The length comes from SysStringLen, so text after an
// embedded null character is kept.
std::wstring Text(BSTR text) { return text ? std::wstring(text, SysStringLen(text)) : std::wstring(); }
// The length is passed explicitly, so the copy matches the wide string exactly. Under COM rules
// the caller frees the result.
BSTR Alloc(const std::wstring& text) { return SysAllocStringLen(text.data(), static_cast<UINT>(text.size())); }
// Tree data is UTF-8; it is widened first, then allocated.
BSTR Alloc(const std::string& utf8) { return Alloc(FromUtf8(utf8)); }
VARIANT_BOOL Bool(bool value) { return value ? VARIANT_TRUE : VARIANT_FALSE; }

// A member is a value: what the tree knew when it was asked.
class MemberFace final : public QuilAutomationObject<IQuilMember, &IID_IQuilMember> {
public:
    // Copies the function's name, detail, return type, head line and body line range at
    // construction, widening them from UTF-8 once. Later changes to the tree never show in this
    // face.
    explicit MemberFace(const FunctionEntry& function)
        : name_(FromUtf8(function.name)), detail_(FromUtf8(function.detail)), returnType_(FromUtf8(function.returnType)),
          line_(function.HeadLine()), first_(function.body.firstLine), last_(function.body.lastLine), function_(true) {}
    // For a variable, the detail holds its type. The return type stays empty and both body lines
    // stay 0.
    explicit MemberFace(const VariableEntry& variable)
        : name_(FromUtf8(variable.name)), detail_(FromUtf8(variable.type)), line_(variable.line), function_(false) {}

    HRESULT STDMETHODCALLTYPE get_Name(BSTR* value) override { return Out(value, name_); }
    HRESULT STDMETHODCALLTYPE get_Line(long* value) override { return Out(value, line_); }
    HRESULT STDMETHODCALLTYPE get_Detail(BSTR* value) override { return Out(value, detail_); }
    HRESULT STDMETHODCALLTYPE get_IsFunction(VARIANT_BOOL* value) override {
        if (!value) return E_POINTER;
        *value = Bool(function_);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_ReturnType(BSTR* value) override { return Out(value, returnType_); }
    HRESULT STDMETHODCALLTYPE get_BodyFirstLine(long* value) override { return Out(value, first_); }
    HRESULT STDMETHODCALLTYPE get_BodyLastLine(long* value) override { return Out(value, last_); }

private:
    // The BSTR and long getters share these helpers, which check for a null out pointer and then
    // write the value.
    static HRESULT Out(BSTR* value, const std::wstring& text) {
        if (!value) return E_POINTER;
        *value = Alloc(text);
        return S_OK;
    }
    static HRESULT Out(long* value, long number) {
        if (!value) return E_POINTER;
        *value = number;
        return S_OK;
    }
    std::wstring name_, detail_, returnType_;
    long line_ = 0, first_ = 0, last_ = 0;
    bool function_;
};

// A null entry gives a null member, so a failed lookup reaches the add-in as "none" rather than as
// an error.
IQuilMember* NewMember(const FunctionEntry* function) { return function ? new MemberFace(*function) : nullptr; }
IQuilMember* NewMember(const VariableEntry* variable) { return variable ? new MemberFace(*variable) : nullptr; }

// The project as the faces reach it: gone (null) once the environment's project object is.
using ProjectLink = std::shared_ptr<clsProject*>;

// Resolves the file again on every call. It throws kNoProject when the link is empty, the slot is
// null, or no project is open, and kNoFile when FindByPath misses. The faces store
// file->FileName() as the path, so FindByPath has to find a file by that name.
ProjectModelFile* FileOf(const ProjectLink& link, const std::string& path) {
    clsProject* project = link ? *link : nullptr;
    if (!project || !project->IsOpen()) throw QuillonError(kNoProject, L"No project is open");
    ProjectModelFile* file = project->Component().Files().FindByPath(path);
    if (!file) throw QuillonError(kNoFile, L"The project has no such file");
    return file;
}

// One class of one project file, held by file name and qualified name. Each call looks both up
// again, so the face raises an error once either one is gone.
class ClassFace final : public QuilAutomationObject<IQuilClass, &IID_IQuilClass> {
public:
    ClassFace(ProjectLink link, std::string file, std::string name)
        : link_(std::move(link)), file_(std::move(file)), name_(std::move(name)) {}

    HRESULT STDMETHODCALLTYPE get_Name(BSTR* value) override {
        return With(value, [&](const ClassEntry& entry) { *value = Alloc(entry.name); });
    }
    HRESULT STDMETHODCALLTYPE get_QualifiedName(BSTR* value) override {
        return With(value, [&](const ClassEntry& entry) { *value = Alloc(entry.QualifiedName()); });
    }
    HRESULT STDMETHODCALLTYPE get_FileName(BSTR* value) override {
        // The name comes from the stored file_, but the call still fails if the class can no
        // longer be found.
        return With(value, [&](const ClassEntry&) { *value = Alloc(file_); });
    }
    HRESULT STDMETHODCALLTYPE get_Line(long* value) override {
        return With(value, [&](const ClassEntry& entry) { *value = entry.line; });
    }
    HRESULT STDMETHODCALLTYPE get_EndLine(long* value) override {
        return With(value, [&](const ClassEntry& entry) { *value = entry.endLine; });
    }
    HRESULT STDMETHODCALLTYPE get_FunctionCount(long* value) override {
        return With(value, [&](const ClassEntry& entry) { *value = static_cast<long>(entry.functions.size()); });
    }
    // Indexes start at 1: i = 1 gives functions[0]. With three functions, i = 0 or i = 4 gives
    // null and still reports S_OK.
    HRESULT STDMETHODCALLTYPE get_Function(long i, IQuilMember** member) override {
        return With(member, [&](const ClassEntry& entry) {
            *member = i >= 1 && static_cast<size_t>(i) <= entry.functions.size() ? NewMember(&entry.functions[static_cast<size_t>(i - 1)]) : nullptr;
        });
    }
    HRESULT STDMETHODCALLTYPE get_VariableCount(long* value) override {
        return With(value, [&](const ClassEntry& entry) { *value = static_cast<long>(entry.variables.size()); });
    }
    HRESULT STDMETHODCALLTYPE get_Variable(long i, IQuilMember** member) override {
        return With(member, [&](const ClassEntry& entry) {
            *member = i >= 1 && static_cast<size_t>(i) <= entry.variables.size() ? NewMember(&entry.variables[static_cast<size_t>(i - 1)]) : nullptr;
        });
    }
    HRESULT STDMETHODCALLTYPE FindFunction(BSTR name, IQuilMember** member) override {
        // The name is converted to UTF-8 before the lookup; a miss comes back as null.
        return With(member, [&](const ClassEntry& entry) { *member = NewMember(entry.FindFunction(ToUtf8(Text(name)))); });
    }
    HRESULT STDMETHODCALLTYPE FindVariable(BSTR name, IQuilMember** member) override {
        return With(member, [&](const ClassEntry& entry) { *member = NewMember(entry.FindVariable(ToUtf8(Text(name)))); });
    }
    HRESULT STDMETHODCALLTYPE get_HasBody(VARIANT_BOOL* value) override {
        return With(value, [&](const ClassEntry& entry) { *value = Bool(entry.hasBody); });
    }

private:
    template <typename Out, typename Body>
    HRESULT With(Out* out, Body&& body) {
        if (!out) return E_POINTER;
        return FaceGuard([&] {
            // name_ holds the qualified name that NewClass stored, so FindClass here is asked by
            // that qualified form.
            const ClassEntry* entry = FileOf(link_, file_)->FindClass(name_);
            if (!entry) throw QuillonError(kNoClass, L"The file has no such class");
            body(*entry);
            return S_OK;
        });
    }
    ProjectLink link_;
    std::string file_, name_;
};

IQuilClass* NewClass(const ProjectLink& link, const ProjectModelFile* file, const ClassEntry* entry) {
    // Both the file and the entry have to be present; otherwise the result is null. The face keeps
    // the file name and the qualified name, not the pointers.
    return file && entry ? new ClassFace(link, file->FileName(), entry->QualifiedName()) : nullptr;
}

// One file of the open project, held by its name. Every call passes through FileOf, so a removed
// file or a closed project surfaces as an error instead of a dangling pointer.
class FileFace final : public QuilAutomationObject<IQuilProjectFile, &IID_IQuilProjectFile> {
public:
    FileFace(ProjectLink link, std::string path) : link_(std::move(link)), path_(std::move(path)) {}

    HRESULT STDMETHODCALLTYPE get_FileName(BSTR* value) override {
        return With(value, [&](ProjectModelFile& file) { *value = Alloc(file.FileName()); });
    }
    HRESULT STDMETHODCALLTYPE get_FullPath(BSTR* value) override {
        return With(value, [&](ProjectModelFile& file) { *value = Alloc(file.FullPath()); });
    }
    HRESULT STDMETHODCALLTYPE get_Kind(long* value) override {
        return With(value, [&](ProjectModelFile& file) { *value = static_cast<long>(file.Kind()); });
    }
    HRESULT STDMETHODCALLTYPE get_PresentInClassView(VARIANT_BOOL* value) override {
        return With(value, [&](ProjectModelFile& file) { *value = Bool(file.PresentInClassView()); });
    }
    HRESULT STDMETHODCALLTYPE put_PresentInClassView(VARIANT_BOOL value) override {
        // There is no out value here, so this goes to FaceGuard directly. The change is announced
        // only after the setter has returned without throwing.
        return FaceGuard([&] {
            FileOf(link_, path_)->SetPresentInClassView(value != VARIANT_FALSE);
            Changed();
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE get_ClassCount(long* value) override {
        return With(value, [&](ProjectModelFile& file) { *value = static_cast<long>(file.ClassCount()); });
    }
    HRESULT STDMETHODCALLTYPE get_Class(long i, IQuilClass** found) override {
        return With(found, [&](ProjectModelFile& file) {
            *found = i >= 1 ? NewClass(link_, &file, file.ClassAt(static_cast<size_t>(i - 1))) : nullptr;
        });
    }
    HRESULT STDMETHODCALLTYPE FindClass(BSTR name, IQuilClass** found) override {
        return With(found, [&](ProjectModelFile& file) { *found = NewClass(link_, &file, file.FindClass(ToUtf8(Text(name)))); });
    }
    HRESULT STDMETHODCALLTYPE FunctionContaining(long line, IQuilMember** member) override {
        return With(member, [&](ProjectModelFile& file) {
            // The result is tested as a condition before its function pointer is read; no match
            // leaves the member null.
            const auto found = file.FunctionContaining(line);
            *member = found ? NewMember(found.function) : nullptr;
        });
    }
    HRESULT STDMETHODCALLTYPE Reparse(BSTR text) override {
        return FaceGuard([&] {
            // The text is converted to UTF-8 and the file reparsed from it. Listeners are told
            // through Changed only if the reparse did not throw.
            FileOf(link_, path_)->ReparseFromText(ToUtf8(Text(text)));
            Changed();
            return S_OK;
        });
    }

private:
    template <typename Out, typename Body>
    HRESULT With(Out* out, Body&& body) {
        if (!out) return E_POINTER;
        return FaceGuard([&] {
            // The file is looked up once per call, and the body gets the live object for that call
            // only.
            body(*FileOf(link_, path_));
            return S_OK;
        });
    }
    void Changed() {
        // Runs only after FileOf has succeeded in the same call, which has already shown link_ to
        // be non-null. The changed callback is optional and is skipped when unset.
        if (clsProject* project = *link_; project && project->changed) project->changed();
    }
    ProjectLink link_;
    std::string path_;
};

IQuilProjectFile* NewFile(const ProjectLink& link, const ProjectModelFile* file) {
    // Stores the file's name, which FileOf later passes to FindByPath; a null file gives null.
    return file ? new FileFace(link, file->FileName()) : nullptr;
}

clsProject& OpenProject(const ProjectLink& link) {
    clsProject* project = link ? *link : nullptr;
    // This checks only that the project object still exists, not that a project is open; callers
    // test IsOpen() where they need it.
    if (!project) throw QuillonError(kNoProject, L"The project component has gone");
    return *project;
}

// The project's file list. It holds only the link and resolves the project on each call.
class FilesFace final : public QuilAutomationObject<IQuilProjectFiles, &IID_IQuilProjectFiles> {
public:
    explicit FilesFace(ProjectLink link) : link_(std::move(link)) {}

    HRESULT STDMETHODCALLTYPE get_count(long* value) override {
        if (!value) return E_POINTER;
        return FaceGuard([&] {
            clsProject& project = OpenProject(link_);
            *value = project.IsOpen() ? static_cast<long>(project.Component().Files().Count()) : 0;
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE get_Item(long i, IQuilProjectFile** file) override {
        if (!file) return E_POINTER;
        return FaceGuard([&] {
            clsProject& project = OpenProject(link_);
            *file = i >= 1 ? NewFile(link_, project.Component().Files().Item(static_cast<size_t>(i - 1))) : nullptr;
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE Add(BSTR path, long kind, IQuilProjectFile** file) override {
        if (!file) return E_POINTER;
        return FaceGuard([&] {
            clsProject& project = OpenProject(link_);
            *file = nullptr;
            // The out value starts as null and is filled only when AddFile succeeds, by looking
            // the same path up again.
            if (project.AddFile(Text(path), static_cast<int>(kind))) *file = NewFile(link_, project.FileEntry(Text(path)));
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE Remove(BSTR fileName, VARIANT_BOOL* removed) override {
        if (!removed) return E_POINTER;
        return FaceGuard([&] {
            clsProject& project = OpenProject(link_);
            // The && short-circuits, so Remove is never reached when no project is open. The
            // changed callback fires only when a file actually went.
            const bool gone = project.IsOpen() && project.Component().Files().Remove(ToUtf8(Text(fileName)));
            if (gone && project.changed) project.changed();
            *removed = Bool(gone);
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE Find(BSTR path, IQuilProjectFile** file) override {
        if (!file) return E_POINTER;
        return FaceGuard([&] {
            *file = NewFile(link_, OpenProject(link_).FileEntry(Text(path)));
            return S_OK;
        });
    }

private:
    ProjectLink link_;
};

// The project component for add-ins. Every call goes through Get, which needs only the component
// to exist. Calls that need an open project test IsOpen() themselves and answer "none" or false
// without one.
class ProjectFace final : public QuilAutomationObject<IQuilProject, &IID_IQuilProject> {
public:
    ProjectFace(ProjectLink link, ProjectSelection selection) : link_(std::move(link)), selection_(std::move(selection)) {}

    HRESULT STDMETHODCALLTYPE get_filename(BSTR* value) override {
        return Get(value, [&](clsProject& project) { *value = Alloc(project.FileName()); });
    }
    HRESULT STDMETHODCALLTYPE get_ProjectName(BSTR* value) override {
        return Get(value, [&](clsProject& project) { *value = Alloc(project.ProjectName()); });
    }
    HRESULT STDMETHODCALLTYPE get_BuilderId(long* value) override {
        return Get(value, [&](clsProject& project) { *value = project.BuilderId(); });
    }
    HRESULT STDMETHODCALLTYPE get_ProjectType(long* value) override {
        return Get(value, [&](clsProject& project) { *value = project.ProjectType(); });
    }
    HRESULT STDMETHODCALLTYPE get_Files(IQuilProjectFiles** files) override {
        // The list face shares the same link, so it keeps working across later project loads and
        // closes.
        return Get(files, [&](clsProject&) { *files = new FilesFace(link_); });
    }
    HRESULT STDMETHODCALLTYPE get_SelectedFile(IQuilProjectFile** file) override {
        return Get(file, [&](clsProject& project) {
            *file = selection_.file && project.IsOpen() ? NewFile(link_, selection_.file()) : nullptr;
        });
    }
    HRESULT STDMETHODCALLTYPE get_CurrentClass(IQuilClass** found) override {
        return Get(found, [&](clsProject& project) {
            *found = nullptr;
            // An unset className callback counts as an empty name, which gives null.
            const std::wstring name = selection_.className ? selection_.className() : L"";
            if (name.empty() || !project.IsOpen()) return;
            ProjectModelFile* file = nullptr;
            const std::string utf8 = ToUtf8(name);
            // Definition files are searched first, then implementation files. Each FindClass call
            // also reports, through the pointer, the file it searched in.
            const ClassEntry* entry = project.Component().FindClass(FileKind::Definition, utf8, &file);
            if (!entry) entry = project.Component().FindClass(FileKind::Implementation, utf8, &file);
            *found = NewClass(link_, file, entry);
        });
    }
    HRESULT STDMETHODCALLTYPE LoadProject(BSTR path, VARIANT_BOOL* loaded) override {
        return Get(loaded, [&](clsProject& project) { *loaded = Bool(project.OpenProject__(Text(path))); });
    }
    HRESULT STDMETHODCALLTYPE Save(VARIANT_BOOL* saved) override {
        // Reports false when no project is open, without calling Save().
        return Get(saved, [&](clsProject& project) { *saved = Bool(project.IsOpen() && project.Component().Save()); });
    }
    HRESULT STDMETHODCALLTYPE CloseProject() override {
        // This has no out value, so it runs OpenProject directly inside FaceGuard.
        return FaceGuard([&] {
            OpenProject(link_).CloseProjectCommand();
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE FindFileWithClass(long kind, BSTR className, IQuilProjectFile** file) override {
        return Get(file, [&](clsProject& project) {
            *file = project.IsOpen() && quil::classtree::IsFileKind(kind)
                        ? NewFile(link_, project.Component().FindFileWithClass(static_cast<FileKind>(kind), ToUtf8(Text(className))))
                        : nullptr;
        });
    }
    HRESULT STDMETHODCALLTYPE get_Folder(BSTR* value) override {
        return Get(value, [&](clsProject& project) { *value = Alloc(project.Folder()); });
    }
    HRESULT STDMETHODCALLTYPE CreateProject(BSTR path, BSTR name, long builderId, long projectType,
                                            VARIANT_BOOL* created) override {
        return Get(created, [&](clsProject& project) {
            *created = Bool(project.CreateProject(Text(path), Text(name), builderId, projectType));
        });
    }

private:
    template <typename Out, typename Body>
    HRESULT Get(Out* out, Body&& body) {
        if (!out) return E_POINTER;
        return FaceGuard([&] {
            // OpenProject throws when the component has gone, and FaceGuard receives that error.
            body(OpenProject(link_));
            return S_OK;
        });
    }
    ProjectLink link_;
    ProjectSelection selection_;
};

}  // namespace

IQuilProject* CreateProjectFace(clsProject& project, ProjectSelection selection) {
    // The face takes the project's lifeline, not the project reference, so it can detect when the
    // component has gone.
    return new ProjectFace(project.Lifeline(), std::move(selection));
}

IDispatch* CreateProjectFileFace(clsProject& project, const std::wstring& path) {
    // Null when the project lists no file at that path.
    return NewFile(project.Lifeline(), project.FileEntry(path));
}

std::wstring ProjectFileFacePath(IDispatch* file) {
    QuilComPtr<IQuilProjectFile> typed;
    // A null object, or one that is not a project file face, gives an empty path.
    if (!file || FAILED(file->QueryInterface(IID_IQuilProjectFile, typed.PutVoid()))) return L"";
    QuilBstr path;
    // A failed read gives an empty string too, for instance once the file is no longer in the
    // project.
    if (FAILED(typed->get_FullPath(path.Put()))) return L"";
    return path.Text();
}

QuilComPtr<IDispatch> FindClassObject(IQuilProject* project, const std::wstring& className) {
    QuilComPtr<IDispatch> found;
    if (!project || className.empty()) return found;
    QuilBstr name(className);
    // Tries kind 2 first, then kind 1, and stops at the first file whose FindClass yields a class.
    for (long kind : {2L, 1L}) {
        QuilComPtr<IQuilProjectFile> file;
        // A failed lookup or a null file moves on to the next kind instead of ending the search.
        if (FAILED(project->FindFileWithClass(kind, name.Get(), file.Put())) || !file) continue;
        QuilComPtr<IQuilClass> entry;
        if (SUCCEEDED(file->FindClass(name.Get(), entry.Put())) && entry) {
            // The class face is handed back through its IDispatch interface.
            entry.As(found);
            break;
        }
    }
    return found;
}
