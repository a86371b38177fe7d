/*
 * Each ProjectFileEntry wraps one ProjectFileRecord and reaches into the Project it belongs to for
 * the folder, the modified flag and the calls that parse it or drop its outline. ProjectFiles
 * holds no list of its own: it indexes and searches the project's entries_. Changing the
 * class-view flag and adding a file both mark the project modified, then either parse the file at
 * once or drop its outline, depending on ShouldParse. Class queries answer from the outline held
 * at the moment and give 0, nullptr or an empty FunctionAtLine when there is none. Path lookups
 * compare PathKey values, so letter case, slash kind and "." or ".." parts do not matter.
 */
#include "CppParser.h"
#include "Project.h"
#include "ProjectPaths.h"

namespace quil::classtree {

// ---- one file -------------------------------------------------------------------------

ProjectFileEntry::ProjectFileEntry(Project& project, ProjectFileRecord record, std::uint64_t id)
    : project_(project), record_(std::move(record)), id_(id) {}

// JoinPath returns an absolute listed path unchanged and puts a relative one under the project
// folder.
std::string ProjectFileEntry::FullPath() const { return JoinPath(project_.folder_, record_.path); }

void ProjectFileEntry::SetPresentInClassView(bool present) {
    // Setting the flag to the value it already has does nothing: the project is not marked
    // modified and nothing is parsed or dropped.
    if (present == record_.presentInClassView) return;
    record_.presentInClassView = present;
    project_.modified_ = true;
    if (project_.ShouldParse(*this)) {
        project_.ParseNow(*this);
    } else {
        // As in ReparseFromText, the stamp is raised so that a result the worker may still deliver
        // counts as older than this state.
        ++stamp_;
        project_.DropOutline(*this);
    }
}

std::size_t ProjectFileEntry::ClassCount() const { return outline_ ? outline_->classes.size() : 0; }

const ClassEntry* ProjectFileEntry::ClassAt(std::size_t index) const {
    // An index past the end, or no outline at all, gives nullptr rather than an error.
    return outline_ && index < outline_->classes.size() ? &outline_->classes[index] : nullptr;
}

const ClassEntry* ProjectFileEntry::FindClass(std::string_view className) const {
    return outline_ ? outline_->FindClass(className) : nullptr;
}

FunctionAtLine ProjectFileEntry::FunctionContaining(std::int32_t line) const {
    return outline_ ? outline_->FunctionContaining(line) : FunctionAtLine{};
}

bool ProjectFileEntry::ReparseFromText(std::string_view utf8Text) {
    // When the project does not parse this entry, the stamp and outline stay as they were and the
    // caller gets false.
    if (!project_.ShouldParse(*this)) return false;
    ++stamp_;  // a result still coming from the worker is older than this text
    // This parse runs on the caller's thread, and its outline replaces the current one at once.
    project_.SetOutline(*this, std::make_unique<SourceOutline>(ParseCppSource(utf8Text)));
    return true;
}

// ---- the collection -------------------------------------------------------------------

std::size_t ProjectFiles::Count() const { return project_.entries_.size(); }

ProjectFileEntry* ProjectFiles::Item(std::size_t index) const {
    return index < project_.entries_.size() ? project_.entries_[index].get() : nullptr;
}

ProjectFileEntry* ProjectFiles::FindByPath(std::string_view path) const {
    if (path.empty()) return nullptr;
    const std::string key = PathKey(path);
    // The first pass matches the path as listed, so "SRC/welcome.CPP" finds the entry
    // "src\Welcome.cpp".
    for (const auto& e : project_.entries_)
        if (PathKey(e->FileName()) == key) return e.get();
    // Only an absolute path gets a second pass against full paths; a relative path that matched no
    // listed path gives nullptr.
    if (!IsAbsolutePath(path)) return nullptr;
    for (const auto& e : project_.entries_)
        if (PathKey(e->FullPath()) == key) return e.get();
    return nullptr;
}

ProjectFileEntry* ProjectFiles::FindByFileName(std::string_view path) const {
    // Only the last part is compared, so "C:\other\Welcome.cpp" finds the entry "src\Welcome.cpp".
    const std::string key = PathKey(FileNamePart(path));
    if (key.empty()) return nullptr;
    ProjectFileEntry* found = nullptr;
    for (const auto& e : project_.entries_) {
        if (PathKey(FileNamePart(e->FileName())) != key) continue;
        // Two entries with the same file name in different folders give nullptr, not the first of
        // them.
        if (found) return nullptr;  // ambiguous
        found = e.get();
    }
    return found;
}

ProjectFileEntry* ProjectFiles::Add(std::string_view path, FileKind kind) {
    // The cast check rejects kind values outside 1 to 4, such as a FileKind made from 0.
    if (!project_.IsOpen() || path.empty() || !IsFileKind(static_cast<std::int32_t>(kind))) return nullptr;
    ProjectFileRecord record;
    // A file picked in a dialog comes with its full path; the project lists it relative
    // to its own folder, as the user would write it.
    record.path = IsAbsolutePath(path) ? RelativePathFrom(project_.folder_, path) : std::string(path);
    record.kind = kind;
    // Only implementation and definition files start out shown in the class view.
    record.presentInClassView = kind == FileKind::Implementation || kind == FileKind::Definition;
    // With project folder "C:\proj\", adding "C:\proj\SRC\.\A.CPP" after "src\a.cpp" gives equal
    // keys, so the second Add returns nullptr.
    const std::string key = PathKey(JoinPath(project_.folder_, record.path));
    for (const auto& e : project_.entries_)
        if (PathKey(e->FullPath()) == key) return nullptr;
    ProjectFileEntry* entry = project_.AddEntry(std::move(record));
    project_.modified_ = true;
    if (project_.ShouldParse(*entry)) project_.ParseNow(*entry);
    return entry;
}

bool ProjectFiles::Remove(std::string_view fileName) {
    ProjectFileEntry* e = FindByPath(fileName);
    if (!e) return false;
    // Remove accepts whatever FindByPath accepts: a listed path in any case or slash, or an
    // absolute path.
    project_.RemoveEntry(e->Position());
    return true;
}

}  // namespace quil::classtree
