// The quick-help index: a quick-help file loaded and sorted for prefix look-ups, with the
// operations the code editor's quick help asks of it (member lists, parameter tips, class
// look-ups). Keys are compared without regard to case, since users type "getw" for
// "GetWindowText"; a key is a name ("ShowWindow"), or a class or namespace, "::" and a
// name ("QuilWindow::Show"); a class alone is asked for as "QuilWindow::".
//
// Members of a class include those of its base classes (IDispatch lists IUnknown's three
// methods); a typedef name of a structure ("RECT" for "tagRECT") stands for the structure.
//
// One index is used from one thread. Loading does not touch the loaded index until it has
// succeeded, so a second index may be built on a worker thread and moved in.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "QuickHelpFile.h"

namespace quil::quickhelp {

// Where a filled list goes: the member list window, or a plain vector in tests.
class QuickHelpListSink {
public:
    virtual ~QuickHelpListSink() = default;
    virtual void AddItem(std::string_view text) = 0;
};

struct FillResult {
    std::size_t added = 0;
    bool cut = false;  // the time limit stopped the fill before every match was added
};

class QuickHelpIndex {
public:
    // Microseconds from any fixed start; tests hand in a clock of their own.
    using Clock = std::function<std::int64_t()>;

    explicit QuickHelpIndex(Clock clock = {});

    const std::string& FileName() const { return fileName_; }
    void SetFile(std::string name) { fileName_ = std::move(name); }
    // Reads and indexes FileName(). False when the file cannot be read or is damaged;
    // LastError() says why, and the index loaded before stays as it was.
    bool BuildIndex();
    bool BuildIndexFromText(std::string_view text);
    const std::string& LastError() const { return lastError_; }

    // Limit for one FillList, in milliseconds; 0 = no limit.
    void SetTimeLimit(int milliseconds) { timeLimitMs_ = milliseconds < 0 ? 0 : milliseconds; }
    int TimeLimit() const { return timeLimitMs_; }

    // A non-empty text when the index knows the key: for "Name::" the class or namespace
    // ("class QuilWindow"), otherwise the entry's list text (the declaration of a function).
    std::string Lookup(std::string_view key) const;

    // Adds the list texts of the entries whose key starts with key: without "::" the file's
    // classes, namespaces and free functions; with "Class::word" the members of the class
    // and its bases. Sorted by name, the class's own members before inherited ones. List
    // texts are "Name(parameters)" and "Class::Name(parameters) const" for functions,
    // "type Class::name" for variables, "class Name" (or struct, union, interface,
    // namespace) for classes.
    FillResult FillList(std::string_view key, QuickHelpListSink& list) const;

    // The declaration of a function, "return-type Name(parameters)" or
    // "return-type Class::Name(parameters) qualifiers", or "" when the key names no function.
    std::string GetDeclaration(std::string_view key) const;

    std::size_t GlobalCount() const { return globals_.size(); }
    std::size_t MemberCount() const { return members_.size(); }

private:
    struct Entry {
        std::string upperKey;  // "QUILWINDOW::SHOW"
        std::string listText;
        std::uint32_t record = 0;
    };
    using EntryList = std::vector<Entry>;

    void Index(std::vector<QuickHelpRecord> records);
    std::string CanonicalScope(std::string_view scope) const;  // "" when unknown
    std::vector<std::string> ScopeChain(const std::string& scope) const;
    const Entry* FindExact(const EntryList& list, std::string_view key) const;
    std::int64_t Now() const;

    Clock clock_;
    std::string fileName_;
    std::string lastError_;
    int timeLimitMs_ = 0;
    std::vector<QuickHelpRecord> records_;
    EntryList globals_;  // classes, namespaces, aliases and free functions
    EntryList members_;  // members, keyed by their canonical class
    std::unordered_map<std::string, std::string> scopes_;  // upper-case name or alias -> canonical scope
    std::unordered_map<std::string, std::vector<std::string>> bases_;  // canonical scope -> its bases
};

std::string UpperCase(std::string_view text);

}  // namespace quil::quickhelp
