/*
 * Turns one word analysis into member-list entries and picks the entry to select. When the editor
 * found a project class, FillMemberList filters that class's members itself. Otherwise it puts any
 * local names first, then passes the typed text, prefixed with the class name for a library class,
 * to the index's FillList. Collect appends each item the index sends into the same entry vector.
 */
#include "MemberList.h"

namespace quil::quickhelp {

namespace {

// Adapts the index's list sink to a vector it holds by reference, so the vector must outlive it.
struct Collect : QuickHelpListSink {
    explicit Collect(std::vector<std::string>& entries) : entries(entries) {}
    void AddItem(std::string_view text) override { entries.emplace_back(text); }
    std::vector<std::string>& entries;
};

// upperFilter must already be upper-cased; only the name's prefix is converted, so the filter
// "GET" matches "getValue". An empty filter matches every name.
bool StartsWithUpper(std::string_view name, const std::string& upperFilter) {
    return name.size() >= upperFilter.size() && UpperCase(name.substr(0, upperFilter.size())) == upperFilter;
}

}  // namespace

bool WantsMemberList(const WordInfo& info) {
    if (info.mode == WordMode::None) return false;
    // With a class name, an empty typed part still wants the list. Without one, typing "a" does
    // not and "ab" does.
    return !info.className.empty() || info.typed.size() >= 2;
}

MemberListFill FillMemberList(const WordInfo& info, const ProjectClassMembers* foundClass,
                              const std::vector<std::string>& localNames, const QuickHelpIndex* index) {
    MemberListFill fill;
    Collect collect(fill.entries);
    if (foundClass) {
        std::string filter = UpperCase(info.filter);
        for (const ProjectMember& f : foundClass->functions)
            if (StartsWithUpper(f.name, filter))
                fill.entries.push_back(foundClass->className + "::" + f.name + " " + f.detail);
        for (const ProjectMember& v : foundClass->variables)
            if (StartsWithUpper(v.name, filter))
                fill.entries.push_back(v.detail + " " + foundClass->className + "::" + v.name);
        return fill;
    }
    if (info.className.empty()) {
        fill.entries = localNames;
        // Local names are copied in first; collect appends the index's entries to the same
        // fill.entries, after them.
        if (index) fill.cut = index->FillList(info.typed, collect).cut;
    } else if (index) {
        fill.cut = index->FillList(info.className + "::" + info.typed, collect).cut;
    }
    return fill;
}

int ChooseSelection(const std::vector<std::string>& entries, int rememberedIndex, std::string_view rememberedText) {
    if (entries.empty()) return -1;
    if (rememberedIndex >= 0 && std::size_t(rememberedIndex) < entries.size() &&
        entries[std::size_t(rememberedIndex)] == rememberedText)
        return rememberedIndex;
    return 0;
}

}  // namespace quil::quickhelp
