// The project model contract kept by the class tree, the environment's own project
// component. This file is the only place that sees both, so the component can change
// inside without the environment noticing.
//
// The component hands out its file entries by pointer; each gets one face here for as long
// as it lives, so a file the environment holds stays the same object (the project tree
// keeps them in its items) and goes when the entry goes: when the file is removed or the
// project closed or replaced, which all pass through this file.
#include <unordered_map>
#include <utility>

#include "FileSeam.h"
#include "Project.h"
#include "components/ProjectModel.h"

namespace {

namespace ct = quil::classtree;

class BoundFile final : public ProjectModelFile {
public:
    explicit BoundFile(ct::ProjectFileEntry& own) : own_(own) {}

    const std::string& FileName() const override { return own_.FileName(); }
    std::string FullPath() const override { return own_.FullPath(); }
    ct::FileKind Kind() const override { return own_.Kind(); }
    bool PresentInClassView() const override { return own_.PresentInClassView(); }
    void SetPresentInClassView(bool present) override { own_.SetPresentInClassView(present); }
    std::size_t ClassCount() const override { return own_.ClassCount(); }
    const ct::ClassEntry* ClassAt(std::size_t index) const override { return own_.ClassAt(index); }
    const ct::ClassEntry* FindClass(std::string_view className) const override { return own_.FindClass(className); }
    ct::FunctionAtLine FunctionContaining(std::int32_t line) const override { return own_.FunctionContaining(line); }
    bool ReparseFromText(std::string_view utf8Text) override { return own_.ReparseFromText(utf8Text); }

private:
    ct::ProjectFileEntry& own_;
};

// The faces of the entries that are alive.
class BoundFileTable {
public:
    ProjectModelFile* Face(ct::ProjectFileEntry* entry) {
        if (!entry) return nullptr;
        std::unique_ptr<BoundFile>& face = faces_[entry];
        if (!face) face = std::make_unique<BoundFile>(*entry);
        return face.get();
    }
    void Forget(const ct::ProjectFileEntry* entry) { faces_.erase(entry); }
    void ForgetAll() { faces_.clear(); }

private:
    std::unordered_map<const ct::ProjectFileEntry*, std::unique_ptr<BoundFile>> faces_;
};

class BoundFiles final : public ProjectModelFiles {
public:
    BoundFiles(ct::Project& project, BoundFileTable& faces) : project_(project), faces_(faces) {}

    ProjectModelFile* Add(std::string_view path, ct::FileKind kind) override {
        return faces_.Face(project_.Files().Add(path, kind));
    }
    bool Remove(std::string_view fileName) override {
        const ct::ProjectFileEntry* entry = project_.Files().FindByPath(fileName);
        if (!project_.Files().Remove(fileName)) return false;
        faces_.Forget(entry);
        return true;
    }
    std::size_t Count() const override { return project_.Files().Count(); }
    ProjectModelFile* Item(std::size_t index) const override { return faces_.Face(project_.Files().Item(index)); }
    ProjectModelFile* FindByPath(std::string_view path) const override {
        return faces_.Face(project_.Files().FindByPath(path));
    }
    ProjectModelFile* FindByFileName(std::string_view path) const override {
        return faces_.Face(project_.Files().FindByFileName(path));
    }

private:
    ct::Project& project_;
    BoundFileTable& faces_;
};

class ClassTreeProjectModel final : public ProjectModel {
public:
    ClassTreeProjectModel() = default;
    ClassTreeProjectModel(const ClassTreeProjectModel&) = delete;
    ClassTreeProjectModel& operator=(const ClassTreeProjectModel&) = delete;

    void SetAsyncLoad(bool on) override { project_.SetAsyncLoad(on); }
    void SetCreateBackup(bool on) override { project_.SetCreateBackup(on); }
    void SetResultsReadyCallback(std::function<void()> ready) override {
        project_.SetResultsReadyCallback(std::move(ready));
    }

    bool CreateProjectFile(const std::string& path, const std::string& name, std::int32_t builderId,
                           std::int32_t projectType, std::string& error) override {
        ct::ProjectDocument document;
        document.name = name;
        document.builderId = builderId;
        document.projectType = projectType;
        return ct::ReplaceFileAtomically(path, ct::WriteProjectFile(document), ct::Backup::None, error);
    }
    bool LoadProject(const std::string& path) override {
        faces_.ForgetAll();  // loading closes the project that was open
        return project_.LoadProject(path);
    }
    void CloseProject() override {
        project_.CloseProject();
        faces_.ForgetAll();
    }
    bool Save() override { return project_.Save(); }

    bool IsOpen() const override { return project_.IsOpen(); }
    const std::string& filename() const override { return project_.filename(); }
    const std::string& Folder() const override { return project_.Folder(); }
    const std::string& ProjectName() const override { return project_.ProjectName(); }
    std::int32_t BuilderId() const override { return project_.BuilderId(); }
    std::int32_t ProjectType() const override { return project_.ProjectType(); }
    const std::string& LastError() const override { return project_.LastError(); }

    ProjectModelFiles& Files() override { return files_; }
    const ProjectModelFiles& Files() const override { return files_; }

    ProjectModelFile* FindFileWithClass(ct::FileKind kind, std::string_view className) const override {
        return faces_.Face(project_.FindFileWithClass(kind, className));
    }
    const ct::ClassEntry* FindClass(ct::FileKind kind, std::string_view className,
                                    ProjectModelFile** file) const override {
        ct::ProjectFileEntry* entry = nullptr;
        const ct::ClassEntry* found = project_.FindClass(kind, className, file ? &entry : nullptr);
        if (file) *file = faces_.Face(entry);
        return found;
    }

    std::size_t DrainParseResults() override { return project_.DrainParseResults(); }
    ProjectParseProgress Progress() const override {
        const ct::ParseProgress progress = project_.Progress();
        return ProjectParseProgress{progress.done, progress.total, progress.finished};
    }
    void ReparseAll() override { project_.ReparseAll(); }

private:
    // First, so it outlives the faces of its entries.
    ct::Project project_;
    mutable BoundFileTable faces_;
    BoundFiles files_{project_, faces_};
};

}  // namespace

std::unique_ptr<ProjectModel> CreateProjectModel() { return std::make_unique<ClassTreeProjectModel>(); }
