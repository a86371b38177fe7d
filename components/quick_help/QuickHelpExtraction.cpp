#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "CppParser.h"
#include "HeaderScanner.h"

namespace quil::quickhelp {

namespace {

using classtree::Access;
using classtree::ClassEntry;
using classtree::ClassKind;

// A typedef name is what users write ("RECT", not "tagRECT"), so it becomes the class's
// name and the tag an alias.
std::string PreferredName(const ClassEntry& c) {
    if (c.aliases.empty()) return c.name;
    if (c.name.empty() || c.name.starts_with("tag") || c.name.starts_with('_')) return c.aliases.front();
    return c.name;
}

bool Listed(const ClassEntry& c) {
    // The C view of a COM interface (its "Vtbl" table of pointers) is not what C++ code calls.
    return !c.name.ends_with("Vtbl");
}

void AddClass(const ClassEntry& c, std::vector<QuickHelpRecord>& out) {
    std::string name = PreferredName(c);
    if (name.empty() || !Listed(c)) return;
    QuickHelpRecord head;
    head.kind = RecordKind::Class;
    head.name = name;
    head.type = std::string(ClassKindName(c.kind));
    for (const classtree::BaseClass& base : c.bases) {
        if (base.access == Access::Private) continue;
        if (!head.detail.empty()) head.detail += ", ";
        head.detail += base.name;
    }
    out.push_back(std::move(head));
    if (!c.name.empty() && c.name != name) out.push_back(QuickHelpRecord{RecordKind::Alias, name, c.name, {}, {}});
    for (const std::string& alias : c.aliases)
        if (alias != name) out.push_back(QuickHelpRecord{RecordKind::Alias, name, alias, {}, {}});
    for (const classtree::FunctionEntry& f : c.functions) {
        if (f.access != Access::Public || f.Has(classtree::kConstructor) || f.Has(classtree::kDestructor) ||
            f.Has(classtree::kOperator) || f.Has(classtree::kOutOfLine) || f.Has(classtree::kTemplate))
            continue;
        QuickHelpRecord r;
        r.kind = RecordKind::Function;
        r.scope = name;
        r.name = f.name;
        r.type = f.returnType;
        // "(void)" and "()" are one declaration in C++; the interfaces' two spellings merge.
        r.detail = f.detail.empty() || f.detail == "(void)" ? "()" : f.detail;
        if (f.Has(classtree::kConst)) r.detail += " const";
        out.push_back(std::move(r));
    }
    for (const classtree::VariableEntry& v : c.variables) {
        if (v.access != Access::Public || v.name == "lpVtbl" || (v.flags & classtree::kOutOfLineVariable)) continue;
        out.push_back(QuickHelpRecord{RecordKind::Variable, name, v.name, v.type, {}});
    }
}

}  // namespace

std::vector<QuickHelpRecord> ExtractQuickHelp(std::string_view text, CharacterSet set) {
    std::vector<QuickHelpRecord> records;
    classtree::SourceOutline outline = classtree::ParseCppSource(text);
    for (const ClassEntry& c : outline.classes) AddClass(c, records);
    std::vector<QuickHelpRecord> functions = ScanFreeFunctions(text, set);
    records.insert(records.end(), std::make_move_iterator(functions.begin()),
                   std::make_move_iterator(functions.end()));
    return records;
}

std::vector<QuickHelpRecord> WithoutRepeats(std::vector<QuickHelpRecord> records) {
    std::set<std::tuple<RecordKind, std::string, std::string, std::string>> seen;
    std::map<std::string, std::size_t> classes;
    std::vector<QuickHelpRecord> kept;
    kept.reserve(records.size());
    std::set<std::string> classNames;
    for (const QuickHelpRecord& r : records)
        if (r.kind == RecordKind::Class) classNames.insert(r.name);
    for (QuickHelpRecord& r : records) {
        // A class's own name is never an alias ("typedef struct tagRECT {...} RECT" is RECT).
        if (r.kind == RecordKind::Alias && (r.name == r.scope || classNames.count(r.name))) continue;
        if (r.kind == RecordKind::Class) {
            // Both branches of "#ifdef __cplusplus" declare an interface; the C++ one names its base.
            auto [at, added] = classes.emplace(r.name, kept.size());
            if (!added) {
                if (kept[at->second].detail.empty()) kept[at->second].detail = r.detail;
                continue;
            }
            kept.push_back(std::move(r));
            continue;
        }
        // Aliases are keyed by their name alone: one name stands for one class.
        std::string detail = r.kind == RecordKind::Alias ? std::string() : r.detail;
        std::string scope = r.kind == RecordKind::Alias ? std::string() : r.scope;
        if (!seen.emplace(r.kind, scope, r.name, detail).second) continue;
        kept.push_back(std::move(r));
    }
    return kept;
}

}  // namespace quil::quickhelp
