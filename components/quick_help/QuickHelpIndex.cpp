/*
 * Builds a searchable index over quick-help records and answers the editor's lookups, list fills
 * and declaration requests. Index splits records into two entry lists sorted by upper-cased
 * qualified key: globals (classes, resolved aliases, file-scope functions) and members (functions
 * and variables with a scope). It maps every upper-cased spelling of a scope (class, namespace,
 * inner namespace name, alias) to its canonical name and records each class's bases. Queries split
 * the key at its last "::", resolve the scope, walk it and its bases through ScopeChain, and
 * search each list by prefix.
 */
#include "QuickHelpIndex.h"

#include <algorithm>
#include <chrono>

#include "FileSeam.h"

namespace quil::quickhelp {

namespace {

constexpr std::size_t kMaxBaseDepth = 32;  // a cycle of typedefs or bases in a damaged file ends here
constexpr std::size_t kClockStride = 16;   // reading the clock costs more than adding an entry

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// Aliases key by name alone, since their scope field is the class they name. The alias "LPRECT" of
// "RECT" keys as "LPRECT", while function "Find" in "quil" keys as "quil::Find".
std::string KeyOf(const QuickHelpRecord& r) {
    return r.scope.empty() || r.kind == RecordKind::Alias ? r.name : r.scope + "::" + r.name;
}

// The text shown in the list, for example "struct RECT", "quil::Find(int x)" or "LONG RECT::left".
std::string ListTextOf(const QuickHelpRecord& r) {
    switch (r.kind) {
    case RecordKind::Class: return r.type + " " + r.name;
    case RecordKind::Alias: return r.name;
    case RecordKind::Function: return KeyOf(r) + r.detail;
    case RecordKind::Variable: return r.type.empty() ? KeyOf(r) : r.type + " " + KeyOf(r);
    }
    return r.name;
}

// Trims "vector<int>" to "vector" and "Base <T>" to "Base".
std::string_view WithoutTemplateArguments(std::string_view name) {
    std::size_t angle = name.find('<');
    if (angle != std::string_view::npos) name = name.substr(0, angle);
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    return name;
}

// The comma that ends the first base, past template arguments ("QuilUnknown<I, &IID_X>").
std::size_t CommaOutsideAngles(std::string_view list) {
    int depth = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i] == '<') ++depth;
        // A '>' with no open angle is ignored, so depth never goes below zero.
        if (list[i] == '>' && depth > 0) --depth;
        if (list[i] == ',' && depth == 0) return i;
    }
    return std::string_view::npos;
}

// The list must be sorted by upperKey. lower_bound finds the first key not below the prefix, and
// every key with that prefix follows it contiguously, so the walk stops at the first that lacks
// it. The prefix "GET" over "GETA", "GETB", "GO" gives the first two.
template <typename List>
auto PrefixRange(const List& list, std::string_view upperPrefix) {
    auto first = std::lower_bound(list.begin(), list.end(), upperPrefix,
                                  [](const auto& e, std::string_view p) { return std::string_view(e.upperKey) < p; });
    auto last = first;
    while (last != list.end() && StartsWith(last->upperKey, upperPrefix)) ++last;
    return std::pair(first, last);
}

}  // namespace

// ASCII letters only; other bytes, UTF-8 among them, pass unchanged.
std::string UpperCase(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

QuickHelpIndex::QuickHelpIndex(Clock clock) : clock_(std::move(clock)) {}

// A supplied clock must also count microseconds: FillList compares differences between readings
// with the millisecond limit times 1000.
std::int64_t QuickHelpIndex::Now() const {
    if (clock_) return clock_();
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// On any failure the previous index stays in place and only lastError_ changes, because Index runs
// only after a successful read.
bool QuickHelpIndex::BuildIndex() {
    std::string bytes, error;
    if (fileName_.empty()) {
        lastError_ = "no quick-help file is chosen";
        return false;
    }
    if (!classtree::ReadFileBytes(fileName_, bytes, error)) {
        lastError_ = error;
        return false;
    }
    return BuildIndexFromText(bytes);
}

bool QuickHelpIndex::BuildIndexFromText(std::string_view text) {
    QuickHelpReadResult read = ReadQuickHelpText(text);
    if (!read.ok) {
        lastError_ = std::move(read.error);
        return false;
    }
    lastError_.clear();
    Index(std::move(read.records));
    return true;
}

void QuickHelpIndex::Index(std::vector<QuickHelpRecord> records) {
    records_ = std::move(records);
    globals_.clear();
    members_.clear();
    scopes_.clear();
    bases_.clear();
    std::string_view lastScope;
    std::vector<std::pair<std::string, std::string>> innerNames;
    for (const QuickHelpRecord& r : records_) {
        if (r.kind == RecordKind::Class) {
            // emplace never overwrites, so among class names differing only in case the first one
            // recorded keeps the upper-cased key.
            scopes_.emplace(UpperCase(r.name), r.name);
            // The detail "QuilUnknown<IFoo, &IID_IFoo>, IBar" gives the bases "QuilUnknown" and
            // "IBar". A class naming itself is skipped so that ScopeChain does not meet it again.
            std::vector<std::string>& bases = bases_[r.name];
            std::string_view list = r.detail;
            while (!list.empty()) {
                std::size_t comma = CommaOutsideAngles(list);
                std::string_view base = list.substr(0, comma);
                while (!base.empty() && base.front() == ' ') base.remove_prefix(1);
                base = WithoutTemplateArguments(base);
                if (!base.empty() && base != r.name) bases.emplace_back(base);
                list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
            }
        } else if (!r.scope.empty() && r.kind != RecordKind::Alias && r.scope != lastScope) {
            // A namespace or a class the file names only through its members (which stand
            // together, so one look a class is enough).
            scopes_.emplace(UpperCase(r.scope), r.scope);
            lastScope = r.scope;
            // Word analysis sees only the last name before "::": "quil::controls::" asks for
            // "controls".
            if (std::size_t colons = r.scope.rfind("::"); colons != std::string::npos)
                innerNames.emplace_back(UpperCase(std::string_view(r.scope).substr(colons + 2)), r.scope);
        }
    }
    // Inner names go in only after every full name, so a full spelling keeps its entry. Among
    // scopes sharing an inner name, the first recorded wins.
    for (auto& [inner, scope] : innerNames) scopes_.emplace(std::move(inner), std::move(scope));  // never over a class
    // An alias may name another alias ("LPRECT" -> "tagRECT" -> "RECT"), in any order.
    std::unordered_map<std::string, std::string> aliasTargets;
    // Keyed upper-cased; the first alias record for a name sets its target.
    for (const QuickHelpRecord& r : records_)
        if (r.kind == RecordKind::Alias)
            aliasTargets.emplace(UpperCase(r.name), UpperCase(WithoutTemplateArguments(r.scope)));
    std::vector<std::pair<std::string, std::string>> resolved;
    for (const auto& [alias, first] : aliasTargets) {
        if (scopes_.count(alias)) continue;  // a class's own name is not taken over by an alias
        std::string target = first;
        // Aliases are resolved only into resolved, not into scopes_, so each walk follows alias
        // targets until it meets a class or namespace. Tracing "LPRECT" -> "TAGRECT" (not a scope)
        // -> "RECT" (a class) resolves LPRECT to "RECT". A cycle stops unresolved after
        // kMaxBaseDepth steps.
        for (std::size_t step = 0; step < kMaxBaseDepth; ++step) {
            if (auto known = scopes_.find(target); known != scopes_.end()) {
                resolved.emplace_back(alias, known->second);
                break;
            }
            auto next = aliasTargets.find(target);
            if (next == aliasTargets.end()) break;
            target = next->second;
        }
    }
    for (auto& [alias, canonical] : resolved) scopes_.emplace(std::move(alias), std::move(canonical));
    for (std::uint32_t i = 0; i < records_.size(); ++i) {
        const QuickHelpRecord& r = records_[i];
        // Functions and variables at file scope go to globals, beside classes and aliases.
        bool member = (r.kind == RecordKind::Function || r.kind == RecordKind::Variable) && !r.scope.empty();
        // An alias whose chain reaches no known scope gets no list entry.
        if (r.kind == RecordKind::Alias && scopes_.find(UpperCase(r.name)) == scopes_.end()) continue;
        (member ? members_ : globals_).push_back(Entry{UpperCase(KeyOf(r)), ListTextOf(r), i});
    }
    // Keys differing only in case are ordered by their exact spelling, so "RECT" sorts before
    // "Rect" ('E' is below 'e').
    auto byKey = [this](const Entry& a, const Entry& b) {
        if (a.upperKey != b.upperKey) return a.upperKey < b.upperKey;
        return KeyOf(records_[a.record]) < KeyOf(records_[b.record]);
    };
    std::sort(globals_.begin(), globals_.end(), byKey);
    std::sort(members_.begin(), members_.end(), byKey);
}

// Empty when the scope is unknown. "vector<int>" looks up "VECTOR", and an alias returns its
// class's name.
std::string QuickHelpIndex::CanonicalScope(std::string_view scope) const {
    auto it = scopes_.find(UpperCase(WithoutTemplateArguments(scope)));
    return it == scopes_.end() ? std::string() : it->second;
}

// Breadth-first: the scope, then its bases, then theirs, each only once. Bases the index cannot
// resolve are dropped. For IFoo deriving from IBar, which derives from IUnknown, the result is
// {IFoo, IBar, IUnknown}, so the nearest scope is searched first. Expansion stops once the chain
// holds kMaxBaseDepth scopes.
std::vector<std::string> QuickHelpIndex::ScopeChain(const std::string& scope) const {
    std::vector<std::string> chain{scope};
    for (std::size_t i = 0; i < chain.size() && chain.size() < kMaxBaseDepth; ++i) {
        auto bases = bases_.find(chain[i]);
        if (bases == bases_.end()) continue;
        for (const std::string& base : bases->second) {
            std::string canonical = CanonicalScope(base);
            if (!canonical.empty() && std::find(chain.begin(), chain.end(), canonical) == chain.end())
                chain.push_back(std::move(canonical));
        }
    }
    return chain;
}

// Matches case-insensitively but prefers the exact spelling. When none matches exactly, the first
// in sort order is used: with "RECT" and "Rect" indexed, "rect" gets "RECT".
const QuickHelpIndex::Entry* QuickHelpIndex::FindExact(const EntryList& list, std::string_view key) const {
    std::string upper = UpperCase(key);
    auto [first, last] = PrefixRange(list, upper);
    const Entry* found = nullptr;
    for (auto it = first; it != last; ++it) {
        if (it->upperKey != upper) continue;
        if (KeyOf(records_[it->record]) == key) return &*it;  // the spelling asked for wins
        if (!found) found = &*it;
    }
    return found;
}

// Without "::", returns a global's list text. For "Scope::" with an empty name, returns the
// scope's class entry, or "namespace X" when no class record exists. Otherwise returns the first
// match along the scope's base chain.
std::string QuickHelpIndex::Lookup(std::string_view key) const {
    std::size_t colons = key.rfind("::");
    if (colons == std::string_view::npos) {
        const Entry* e = FindExact(globals_, key);
        return e ? e->listText : std::string();
    }
    std::string scope = CanonicalScope(key.substr(0, colons));
    if (scope.empty()) return {};
    std::string_view name = key.substr(colons + 2);
    if (name.empty()) {
        const Entry* e = FindExact(globals_, scope);
        return e ? e->listText : "namespace " + scope;
    }
    for (const std::string& s : ScopeChain(scope))
        if (const Entry* e = FindExact(members_, s + "::" + std::string(name))) return e->listText;
    return {};
}

FillResult QuickHelpIndex::FillList(std::string_view key, QuickHelpListSink& list) const {
    FillResult result;
    // The clock is read only when a limit is set; a limit of zero or less means no limit.
    const std::int64_t start = timeLimitMs_ > 0 ? Now() : 0;
    const std::int64_t limit = std::int64_t(timeLimitMs_) * 1000;
    // nameStart: where member names begin in the keys; a further "::" there is a nested
    // scope's member ("quil::" does not list "quil::controls::Find").
    auto addRange = [&](const EntryList& entries, const std::string& upperPrefix, std::size_t nameStart) {
        auto [first, last] = PrefixRange(entries, upperPrefix);
        for (auto it = first; it != last; ++it) {
            if (nameStart && it->upperKey.find("::", nameStart) != std::string::npos) continue;
            // Checked only when 15, 31, ... entries have been added. When the limit is hit, false
            // ends the walk of the chain, and entries already added stay in the list.
            if (limit > 0 && result.added % kClockStride == kClockStride - 1 && Now() - start >= limit) {
                result.cut = true;
                return false;
            }
            list.AddItem(it->listText);
            ++result.added;
        }
        return true;
    };
    std::size_t colons = key.rfind("::");
    if (colons == std::string_view::npos) {
        // Globals hold no member keys, so nameStart 0 skips the nested-scope test.
        addRange(globals_, UpperCase(key), 0);
        return result;
    }
    std::string scope = CanonicalScope(key.substr(0, colons));
    if (scope.empty()) return result;
    std::string word = UpperCase(key.substr(colons + 2));
    for (const std::string& s : ScopeChain(scope))
        if (!addRange(members_, UpperCase(s) + "::" + word, s.size() + 2)) break;
    return result;
}

// Only function records give a declaration; a class, alias or variable key gives an empty string.
// The result reads like "int quil::Find(int x)", without the leading type when the record has
// none.
std::string QuickHelpIndex::GetDeclaration(std::string_view key) const {
    const Entry* e = nullptr;
    std::size_t colons = key.rfind("::");
    if (colons == std::string_view::npos) {
        e = FindExact(globals_, key);
    } else if (std::string scope = CanonicalScope(key.substr(0, colons)); !scope.empty()) {
        std::string name(key.substr(colons + 2));
        for (const std::string& s : ScopeChain(scope))
            if ((e = FindExact(members_, s + "::" + name))) break;
    }
    if (!e) return {};
    const QuickHelpRecord& r = records_[e->record];
    if (r.kind != RecordKind::Function) return {};
    return r.type.empty() ? KeyOf(r) + r.detail : r.type + " " + KeyOf(r) + r.detail;
}

}  // namespace quil::quickhelp
