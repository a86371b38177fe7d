// The open project as the environment sees it: the project file's name, builder id and
// type, the files with their kinds and "present in class view" flags, and for every file
// shown in the class view the classes the parser found in it, with the look-ups the
// project explorer and quick help ask (see ClassModel.h for the class entries).
//
// Filling a tree view: files in order are Files().Item(0 ... Count()-1); a file's classes
// in order are ClassAt(0 ... ClassCount()-1) of its entry; a class's members in order are
// ClassEntry::functions and then ClassEntry::variables. For a class view across files, a
// class that a definition file declares and an implementation file defines appears in
// both (the implementation file's entry has hasBody false).
//
// Loading: LoadProject reads the ".qcp" at once, so the file list is there immediately;
// with asyncload the sources are then parsed on one worker thread, and the owner brings
// the results in with DrainParseResults whenever the ready callback has told it that
// some are waiting (a window posts itself a message from the callback). Until a file's
// results arrive its entry has no outline and look-ups pass over it. Closing or loading
// another project stops the worker first.
//
// Everything here runs on the owner's thread; only the ready callback runs on the worker.
// Pointers to file entries stay valid until the file is removed or the project closes;
// pointers to class entries until their file is parsed again (see Generation()).
//
// Paths are UTF-8. Numbering is 0-based (Item(0) is the first file).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ClassModel.h"
#include "ProjectFile.h"

namespace quil::classtree {

class Project;
class BackgroundParser;

class ProjectFileEntry {
public:
    ProjectFileEntry(const ProjectFileEntry&) = delete;
    ProjectFileEntry& operator=(const ProjectFileEntry&) = delete;

    // The path as the project lists it (relative to the project's folder, as written).
    const std::string& FileName() const { return record_.path; }
    std::string FullPath() const;
    FileKind Kind() const { return record_.kind; }
    std::size_t Position() const { return position_; }  // its number in Files()

    bool PresentInClassView() const { return record_.presentInClassView; }
    // Shows the file in the class view (parsing it now) or takes it out; the project is
    // then modified and should be saved.
    void SetPresentInClassView(bool present);

    enum class ParseState { NotParsed, Waiting, Parsed, Unreadable };
    ParseState State() const { return state_; }
    const std::string& ReadError() const { return readError_; }  // for Unreadable

    // The parser's result: none until the file has been parsed, or when it is not shown in
    // the class view.
    const SourceOutline* Outline() const { return outline_.get(); }
    // Changes each time the outline is replaced or dropped.
    std::uint64_t Generation() const { return generation_; }

    std::size_t ClassCount() const;
    const ClassEntry* ClassAt(std::size_t index) const;
    const ClassEntry* FindClass(std::string_view className) const;
    FunctionAtLine FunctionContaining(std::int32_t line) const;

    // The editor's text stands in for the file on disk (typing has paused): parsed at once.
    // False when the file is not shown in the class view (nothing is parsed then).
    bool ReparseFromText(std::string_view utf8Text);

private:
    friend class Project;
    friend class ProjectFiles;
    ProjectFileEntry(Project& project, ProjectFileRecord record, std::uint64_t id);

    Project& project_;
    ProjectFileRecord record_;
    const std::uint64_t id_;
    std::size_t position_ = 0;
    std::uint64_t stamp_ = 0;  // bumped whenever a parse in flight becomes outdated
    std::uint64_t generation_ = 0;
    ParseState state_ = ParseState::NotParsed;
    std::string readError_;
    std::unique_ptr<SourceOutline> outline_;
};

// The project's files, in order. Reached through Project::Files().
class ProjectFiles {
public:
    // Adds a file of kind 1 to 4. A full path inside the project's folder is listed
    // relative to it. None when no project is open, the path is empty, the kind is not
    // 1 to 4 or the file is listed already. Implementation and definition files are shown
    // in the class view (and parsed now), forms and other files are not.
    ProjectFileEntry* Add(std::string_view path, FileKind kind);
    // Removes the file listed under that name (as FindByPath finds it); false when none is.
    bool Remove(std::string_view fileName);

    std::size_t Count() const;
    ProjectFileEntry* Item(std::size_t index) const;  // none outside 0 ... Count()-1

    // The file listed under that path (letter case and slash kind aside), or whose full
    // path that is.
    ProjectFileEntry* FindByPath(std::string_view path) const;
    // The file whose name without folder is that of `path`'s. None when two files of the
    // project share that name (src\a\util.h and src\b\util.h): guessing would attach an
    // editor's text to the wrong file; the caller goes on to the full or relative path.
    ProjectFileEntry* FindByFileName(std::string_view path) const;

private:
    friend class Project;
    explicit ProjectFiles(Project& project) : project_(project) {}
    Project& project_;
};

struct ParseProgress {
    std::size_t done = 0;
    std::size_t total = 0;
    bool finished = true;
};

class Project {
public:
    Project();
    ~Project();
    Project(const Project&) = delete;
    Project& operator=(const Project&) = delete;

    // Settings of the component: asyncload (parse on a worker thread after loading) and
    // createbackup (keep the previous project file as ".bak" when saving). Both on by
    // default. The ready callback is called on the worker thread; see above.
    void SetAsyncLoad(bool on) { asyncLoad_ = on; }
    void SetCreateBackup(bool on) { createBackup_ = on; }
    void SetResultsReadyCallback(std::function<void()> ready) { ready_ = std::move(ready); }

    // True when the project was loaded completely. After false the project may still be
    // open with what could be read (IsOpen()); LastError() says what failed, with the line,
    // and CloseProject() clears it.
    bool LoadProject(const std::string& path);
    void CloseProject();
    // Writes the project file (atomically, with a backup when createbackup is on).
    bool Save();

    bool IsOpen() const { return !filename_.empty(); }
    const std::string& filename() const { return filename_; }
    const std::string& Folder() const { return folder_; }
    const std::string& ProjectName() const { return name_; }
    std::int32_t BuilderId() const { return builderId_; }
    std::int32_t ProjectType() const { return projectType_; }
    bool Modified() const { return modified_; }
    const std::string& LastError() const { return lastError_; }
    const std::vector<ProjectFileError>& LoadErrors() const { return loadErrors_; }

    ProjectFiles& Files() { return files_; }
    const ProjectFiles& Files() const { return files_; }

    // The file of that kind (Implementation or Definition) that holds a class of that
    // name (or typedef name), the first in file order. "ns::Name" must match the scope
    // too, except that definitions written under "using namespace ns;" (which carry no
    // scope) still count when nothing matches exactly.
    ProjectFileEntry* FindFileWithClass(FileKind kind, std::string_view className) const;
    // That class itself, and optionally the file it is in.
    const ClassEntry* FindClass(FileKind kind, std::string_view className, ProjectFileEntry** file = nullptr) const;

    // Brings in the outlines the worker has finished; returns how many files changed.
    std::size_t DrainParseResults();
    ParseProgress Progress() const;
    // View > Refresh: every file shown in the class view is read and parsed again.
    void ReparseAll();

private:
    friend class ProjectFileEntry;
    friend class ProjectFiles;

    struct ClassRef {
        ProjectFileEntry* file;
        std::uint32_t classIndex;
    };
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    ProjectFileEntry* AddEntry(ProjectFileRecord record);
    bool ShouldParse(const ProjectFileEntry& e) const;
    void ParseNow(ProjectFileEntry& e);
    void SetOutline(ProjectFileEntry& e, std::unique_ptr<SourceOutline> outline);
    void DropOutline(ProjectFileEntry& e);
    void IndexClasses(ProjectFileEntry& e);
    void UnindexClasses(ProjectFileEntry& e);
    void StartWorker(std::vector<ProjectFileEntry*> entries);
    void StopWorker();
    void RemoveEntry(std::size_t position);

    ProjectFiles files_{*this};
    std::vector<std::unique_ptr<ProjectFileEntry>> entries_;
    std::unordered_map<std::uint64_t, ProjectFileEntry*> byId_;
    std::unordered_map<std::string, std::vector<ClassRef>, NameHash, std::equal_to<>> classIndex_;
    std::unique_ptr<BackgroundParser> worker_;
    std::function<void()> ready_;
    bool asyncLoad_ = true;
    bool createBackup_ = true;

    std::string filename_, folder_, name_;
    std::int32_t builderId_ = -1;
    std::int32_t projectType_ = 0;
    ProjectTextLayout layout_;
    bool modified_ = false;
    std::string lastError_;
    std::vector<ProjectFileError> loadErrors_;
    std::uint64_t nextId_ = 1;
};

}  // namespace quil::classtree
