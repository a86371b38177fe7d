/*
 * Keeps the open project's file entries, their ids and a name-to-class index consistent while
 * project files are loaded, parsed, parsed again and removed. LoadProject reads the project text
 * through ReadProjectFile and makes one entry per record with AddEntry. It then parses the files
 * shown in the class view, either at once with ParseNow or on a BackgroundParser whose results
 * DrainParseResults applies later. Every outline change goes through SetOutline or DropOutline,
 * which unindex the old classes before the outline changes, so classIndex_ never refers to a
 * replaced outline. A per-entry stamp, raised whenever a parse starts, lets outdated worker
 * results be recognised and skipped.
 */
#include "Project.h"

#include <algorithm>

#include "BackgroundParser.h"
#include "CppParser.h"
#include "FileSeam.h"
#include "ProjectPaths.h"

namespace quil::classtree {
namespace {

// "ns::Outer::Name" -> scope "ns::Outer", name "Name".
void SplitQualified(std::string_view qualified, std::string_view& scope, std::string_view& name) {
    // Only the last "::" separates. A leading global "::" is stripped from the scope, so
    // "::ns::Name" gives scope "ns" and name "Name", while "::Name" gives an empty scope and name
    // "Name".
    const std::size_t cut = qualified.rfind("::");
    if (cut == std::string_view::npos) {
        scope = {};
        name = qualified;
        return;
    }
    scope = qualified.substr(0, cut);
    if (scope.substr(0, 2) == "::") scope.remove_prefix(2);
    name = qualified.substr(cut + 2);
}

}  // namespace

Project::Project() = default;

// The body runs before any member is destroyed, so the worker is gone before entries_ and ready_
// are.
Project::~Project() { StopWorker(); }

// Afterwards worker_ is null. DrainParseResults then returns 0, and Progress reports every entry
// as done.
void Project::StopWorker() { worker_.reset(); }

// The worker is stopped before the entries go away. The index maps are cleared before entries_,
// because they hold pointers into it. nextId_ is not reset, so ids from an earlier project never
// match an entry of the next one.
void Project::CloseProject() {
    StopWorker();
    classIndex_.clear();
    byId_.clear();
    entries_.clear();
    filename_.clear();
    folder_.clear();
    name_.clear();
    builderId_ = -1;
    projectType_ = 0;
    layout_ = ProjectTextLayout{};
    modified_ = false;
    loadErrors_.clear();
}

bool Project::LoadProject(const std::string& path) {
    CloseProject();
    lastError_.clear();
    std::string bytes, error;
    // On a read failure nothing stays open: CloseProject has already emptied filename_, so IsOpen
    // is false.
    if (!ReadFileBytes(NativePath(path), bytes, error)) {
        lastError_ = "Cannot open the project file: " + error;
        return false;
    }
    // Reading collects errors instead of failing, so the project opens with whatever lines could
    // be understood.
    ProjectReadResult read = ReadProjectFile(bytes);
    filename_ = path;
    folder_ = FolderOf(path);
    name_ = read.document.name;
    builderId_ = read.document.builderId;
    projectType_ = read.document.projectType;
    layout_ = std::move(read.document.layout);
    loadErrors_ = std::move(read.errors);
    // Entries are created in the file's order, so each entry's position equals its index in
    // entries_.
    for (ProjectFileRecord& record : read.document.files) AddEntry(std::move(record));
    if (!loadErrors_.empty()) {
        lastError_ = "The project file " + path + " could not be read completely: " + loadErrors_.front().Text();
        // With three errors, the message ends with the first error's text followed by " (and 2
        // more)".
        if (loadErrors_.size() > 1) lastError_ += " (and " + std::to_string(loadErrors_.size() - 1) + " more)";
    }

    std::vector<ProjectFileEntry*> toParse;
    for (const auto& e : entries_)
        if (ShouldParse(*e)) toParse.push_back(e.get());
    // In the synchronous case every file is parsed before LoadProject returns. In the asynchronous
    // case the entries start out Waiting.
    if (asyncLoad_) {
        StartWorker(std::move(toParse));
    } else {
        for (ProjectFileEntry* e : toParse) ParseNow(*e);
    }
    // Returns false whenever any line failed, even though the project is open by now.
    return loadErrors_.empty();
}

bool Project::Save() {
    if (!IsOpen()) {
        lastError_ = "No project is open.";
        return false;
    }
    ProjectDocument d;
    d.name = name_;
    d.builderId = builderId_;
    d.projectType = projectType_;
    d.layout = layout_;
    d.files.reserve(entries_.size());
    // Records are taken in current order, so added, removed and reordered files are saved. The
    // layout read at load time lets WriteProjectFile keep comments and unknown lines.
    for (const auto& e : entries_) d.files.push_back(e->record_);
    std::string error;
    if (!ReplaceFileAtomically(NativePath(filename_), WriteProjectFile(d), createBackup_ ? Backup::KeepPrevious : Backup::None,
                     error)) {
        lastError_ = "Cannot save the project: " + error;
        return false;
    }
    // modified_ is cleared only after the file was actually replaced.
    modified_ = false;
    return true;
}

ProjectFileEntry* Project::AddEntry(ProjectFileRecord record) {
    // Ids come from nextId_, which only ever grows, so an id is never given to two entries. That
    // lets a late worker result be matched against byId_ without confusion.
    auto entry = std::unique_ptr<ProjectFileEntry>(new ProjectFileEntry(*this, std::move(record), nextId_++));
    entry->position_ = entries_.size();
    ProjectFileEntry* raw = entry.get();
    byId_[raw->id_] = raw;
    entries_.push_back(std::move(entry));
    return raw;
}

void Project::RemoveEntry(std::size_t position) {
    // The entry is unindexed before it is erased, because classIndex_ holds pointers to it.
    // Positions after the removed one are then renumbered so Position() keeps matching the index.
    ProjectFileEntry& e = *entries_[position];
    UnindexClasses(e);
    byId_.erase(e.id_);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(position));
    for (std::size_t i = position; i < entries_.size(); ++i) entries_[i]->position_ = i;
    modified_ = true;
}

bool Project::ShouldParse(const ProjectFileEntry& e) const {
    // Forms are never parsed, even when their class view flag is set.
    return e.record_.presentInClassView && e.record_.kind != FileKind::Form;
}

void Project::ParseNow(ProjectFileEntry& e) {
    ++e.stamp_;  // whatever the worker has in hand for it is older
    std::string bytes, error;
    // On failure the outline is dropped first and the state is set afterwards, because DropOutline
    // would otherwise reset the state to NotParsed.
    if (!ReadFileBytes(NativePath(e.FullPath()), bytes, error)) {
        DropOutline(e);
        e.state_ = ProjectFileEntry::ParseState::Unreadable;
        e.readError_ = error;
        return;
    }
    SetOutline(e, std::make_unique<SourceOutline>(ParseCppSource(SourceTextFromBytes(std::move(bytes)))));
}

void Project::SetOutline(ProjectFileEntry& e, std::unique_ptr<SourceOutline> outline) {
    // Must unindex before replacing the outline, because UnindexClasses finds the names to remove
    // in the current outline.
    UnindexClasses(e);
    e.outline_ = std::move(outline);
    e.state_ = ProjectFileEntry::ParseState::Parsed;
    e.readError_.clear();
    ++e.generation_;
    IndexClasses(e);
}

void Project::DropOutline(ProjectFileEntry& e) {
    UnindexClasses(e);
    // The generation changes only when an outline actually goes away, so dropping an entry that
    // had none leaves its generation as it was.
    if (e.outline_) ++e.generation_;
    e.outline_.reset();
    e.state_ = ProjectFileEntry::ParseState::NotParsed;
    e.readError_.clear();
}

// Each named class is filed under its name and under every alias that differs from that name. An
// anonymous class is reachable only through its aliases. Classes are referenced by index into the
// outline, not by pointer.
void Project::IndexClasses(ProjectFileEntry& e) {
    if (!e.outline_) return;
    const auto& classes = e.outline_->classes;
    for (std::uint32_t i = 0; i < classes.size(); ++i) {
        const ClassEntry& c = classes[i];
        if (!c.name.empty()) classIndex_[c.name].push_back({&e, i});
        for (const std::string& alias : c.aliases)
            if (alias != c.name) classIndex_[alias].push_back({&e, i});
    }
}

void Project::UnindexClasses(ProjectFileEntry& e) {
    if (!e.outline_) return;
    // Removes every reference to this file under one name. A name left with no references is
    // erased from the map, so the map holds no empty lists.
    auto unindex = [&](const std::string& name) {
        const auto it = classIndex_.find(name);
        if (it == classIndex_.end()) return;
        auto& refs = it->second;
        refs.erase(std::remove_if(refs.begin(), refs.end(), [&](const ClassRef& r) { return r.file == &e; }),
                   refs.end());
        if (refs.empty()) classIndex_.erase(it);
    };
    for (const ClassEntry& c : e.outline_->classes) {
        if (!c.name.empty()) unindex(c.name);
        for (const std::string& alias : c.aliases) unindex(alias);
    }
}

const ClassEntry* Project::FindClass(FileKind kind, std::string_view className, ProjectFileEntry** file) const {
    std::string_view scope, name;
    SplitQualified(className, scope, name);
    // A leading "::" also counts as qualified. "::Name" therefore gives an empty scope, and only
    // classes with an empty scope match it exactly.
    const bool qualified = className.find("::") != std::string_view::npos;
    // The first file in the project's order; within a file, the first class. Definitions
    // written under "using namespace ns;" carry no scope: for "ns::Name" they count when no
    // entry names the scope itself.
    struct Best {
        const ClassEntry* entry = nullptr;
        ProjectFileEntry* file = nullptr;
        void Offer(const ClassEntry& c, ProjectFileEntry* f) {
            // An earlier file position wins. Within the same file, a lower address in the
            // contiguous classes vector is the earlier class.
            if (!entry || f->Position() < file->Position() || (f == file && &c < entry)) {
                entry = &c;
                file = f;
            }
        }
    } exact, unscoped;
    const auto it = classIndex_.find(name);
    if (it != classIndex_.end()) {
        for (const ClassRef& r : it->second) {
            if (r.file->Kind() != kind || !r.file->outline_) continue;
            const ClassEntry& c = r.file->outline_->classes[r.classIndex];
            // Unqualified names match any scope. The fallback takes only bodiless entries with no
            // scope, such as definitions written under a using-directive.
            if (!qualified || c.scope == scope) exact.Offer(c, r.file);
            else if (!c.hasBody && c.scope.empty()) unscoped.Offer(c, r.file);
        }
    }
    // An exact match always wins over the fallback. When neither found anything, both the result
    // and *file are null.
    const Best& best = exact.entry ? exact : unscoped;
    if (file) *file = best.file;
    return best.entry;
}

ProjectFileEntry* Project::FindFileWithClass(FileKind kind, std::string_view className) const {
    ProjectFileEntry* file = nullptr;
    FindClass(kind, className, &file);
    return file;
}

void Project::StartWorker(std::vector<ProjectFileEntry*> entries) {
    StopWorker();
    std::vector<ParseJob> jobs;
    jobs.reserve(entries.size());
    for (ProjectFileEntry* e : entries) {
        // Raising the stamp makes any result still in flight for this entry outdated.
        ++e->stamp_;
        e->state_ = ProjectFileEntry::ParseState::Waiting;
        jobs.push_back({e->id_, e->stamp_, NativePath(e->FullPath())});
    }
    // With nothing to parse no worker is created, so Progress reports the parse as finished right
    // away.
    if (jobs.empty()) return;
    worker_ = std::make_unique<BackgroundParser>(std::move(jobs), ready_);
}

std::size_t Project::DrainParseResults() {
    if (!worker_) return 0;
    std::size_t applied = 0;
    for (ParseOutcome& outcome : worker_->TakeResults()) {
        const auto it = byId_.find(outcome.fileId);
        if (it == byId_.end()) continue;  // removed since
        ProjectFileEntry& e = *it->second;
        // Skipped outcomes are not counted in the returned number.
        if (e.stamp_ != outcome.stamp) continue;  // parsed again since, from newer text
        if (outcome.readOk) {
            SetOutline(e, std::make_unique<SourceOutline>(std::move(outcome.outline)));
        } else {
            DropOutline(e);
            e.state_ = ProjectFileEntry::ParseState::Unreadable;
            e.readError_ = std::move(outcome.error);
        }
        ++applied;
    }
    return applied;
}

ParseProgress Project::Progress() const {
    // Without a worker, every entry is reported done and the parse finished.
    if (!worker_) return {entries_.size(), entries_.size(), true};
    return {worker_->Done(), worker_->Total(), worker_->Finished()};
}

void Project::ReparseAll() {
    std::vector<ProjectFileEntry*> toParse;
    for (const auto& e : entries_) {
        if (ShouldParse(*e)) toParse.push_back(e.get());
        else DropOutline(*e);
    }
    if (asyncLoad_) {
        StartWorker(std::move(toParse));
    } else {
        // In the synchronous path any running worker is stopped so Progress reports finished.
        // ParseNow's stamp bump makes anything it had already produced outdated as well.
        StopWorker();
        for (ProjectFileEntry* e : toParse) ParseNow(*e);
    }
}

}  // namespace quil::classtree
