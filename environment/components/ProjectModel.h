// ProjectModel: the open project as the environment uses it: the project file's name,
// builder id and type, its files with their kinds and "present in class view" flags, for
// every file shown in the class view the classes the parser found in it, the look-ups the
// project explorer, quick help and the add-ins ask, and the parsing that goes on behind a
// load. The environment reaches the project component only through this contract and gets
// one only from CreateProjectModel(), so the project layer and quick help can be tested
// against another model.
//
// What a look-up hands back (a class with its members and base classes, the function
// holding a line, a file's kind) is the class tree's plain data: values that describe the
// source, not the component that found them.
//
// Loading: LoadProject reads the ".qcp" at once, so the file list is there immediately;
// with async load the sources are then parsed on a worker thread, and the owner brings the
// results in with DrainParseResults whenever the ready callback (called on the worker) has
// told it that some are waiting. Until a file's results arrive look-ups pass over it.
//
// Everything but the ready callback runs on the owner's thread. A file stays valid until it
// is removed or the project is closed or another loaded; a class entry until its file is
// parsed again. Paths are UTF-8; files are numbered from 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "ClassModel.h"
#include "ProjectFile.h"

// One file of the project.
class ProjectModelFile {
public:
    virtual ~ProjectModelFile() = default;

    // The path as the project lists it (relative to the project's folder, as written).
    virtual const std::string& FileName() const = 0;
    virtual std::string FullPath() const = 0;
    virtual quil::classtree::FileKind Kind() const = 0;

    virtual bool PresentInClassView() const = 0;
    // Shows the file in the class view (parsing it now) or takes it out; the project is
    // then modified and should be saved.
    virtual void SetPresentInClassView(bool present) = 0;

    virtual std::size_t ClassCount() const = 0;
    virtual const quil::classtree::ClassEntry* ClassAt(std::size_t index) const = 0;
    virtual const quil::classtree::ClassEntry* FindClass(std::string_view className) const = 0;
    virtual quil::classtree::FunctionAtLine FunctionContaining(std::int32_t line) const = 0;

    // The editor's text stands in for the file on disk (typing has paused): parsed at once.
    // False when the file is not shown in the class view (nothing is parsed then).
    virtual bool ReparseFromText(std::string_view utf8Text) = 0;

protected:
    ProjectModelFile() = default;
    ProjectModelFile(const ProjectModelFile&) = delete;
    ProjectModelFile& operator=(const ProjectModelFile&) = delete;
};

// The project's files, in order.
class ProjectModelFiles {
public:
    virtual ~ProjectModelFiles() = default;

    // Adds a file of kind 1 to 4 (a full path inside the project's folder is listed relative
    // to it). None when no project is open, the path is empty or the file is listed already.
    virtual ProjectModelFile* Add(std::string_view path, quil::classtree::FileKind kind) = 0;
    // Removes the file listed under that name (as FindByPath finds it); false when none is.
    virtual bool Remove(std::string_view fileName) = 0;

    virtual std::size_t Count() const = 0;
    virtual ProjectModelFile* Item(std::size_t index) const = 0;  // none outside 0 ... Count()-1

    // The file listed under that path (letter case and slash kind aside), or whose full
    // path that is.
    virtual ProjectModelFile* FindByPath(std::string_view path) const = 0;
    // The file whose name without folder is that of `path`'s; none when two files of the
    // project share that name.
    virtual ProjectModelFile* FindByFileName(std::string_view path) const = 0;

protected:
    ProjectModelFiles() = default;
    ProjectModelFiles(const ProjectModelFiles&) = delete;
    ProjectModelFiles& operator=(const ProjectModelFiles&) = delete;
};

struct ProjectParseProgress {
    std::size_t done = 0;
    std::size_t total = 0;
    bool finished = true;
};

class ProjectModel {
public:
    virtual ~ProjectModel() = default;

    // Parse on a worker thread after loading; keep the previous project file as ".bak"
    // when saving. The ready callback is called on the worker thread.
    virtual void SetAsyncLoad(bool on) = 0;
    virtual void SetCreateBackup(bool on) = 0;
    virtual void SetResultsReadyCallback(std::function<void()> ready) = 0;

    // Writes a new project file (name, builder id, type, no files) without opening it;
    // false with the reason in error when it cannot be written.
    virtual bool CreateProjectFile(const std::string& path, const std::string& name, std::int32_t builderId,
                                   std::int32_t projectType, std::string& error) = 0;
    // True when the project was loaded completely. After false the project may still be
    // open with what could be read (IsOpen()); LastError() says what failed.
    virtual bool LoadProject(const std::string& path) = 0;
    virtual void CloseProject() = 0;
    // Writes the project file (atomically, with a backup when asked).
    virtual bool Save() = 0;

    virtual bool IsOpen() const = 0;
    virtual const std::string& filename() const = 0;
    virtual const std::string& Folder() const = 0;
    virtual const std::string& ProjectName() const = 0;
    virtual std::int32_t BuilderId() const = 0;
    virtual std::int32_t ProjectType() const = 0;
    virtual const std::string& LastError() const = 0;

    virtual ProjectModelFiles& Files() = 0;
    virtual const ProjectModelFiles& Files() const = 0;

    // The first file of that kind (Implementation or Definition) that holds a class of that
    // name (or typedef name); "ns::Name" must match the scope too.
    virtual ProjectModelFile* FindFileWithClass(quil::classtree::FileKind kind, std::string_view className) const = 0;
    // That class itself, and optionally the file it is in.
    virtual const quil::classtree::ClassEntry* FindClass(quil::classtree::FileKind kind, std::string_view className,
                                                         ProjectModelFile** file = nullptr) const = 0;

    // Brings in the outlines the worker has finished; returns how many files changed.
    virtual std::size_t DrainParseResults() = 0;
    virtual ProjectParseProgress Progress() const = 0;
    // View > Refresh: every file shown in the class view is read and parsed again.
    virtual void ReparseAll() = 0;
};

// The one place a project model comes from: the environment's own project component.
std::unique_ptr<ProjectModel> CreateProjectModel();
