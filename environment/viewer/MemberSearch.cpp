/*
 * Keeps a flat list of the searchable member names of all open libraries, with each entry pairing
 * the hit shown to the user with its lower-cased name. AddLibrary appends a library's dispatch
 * members and enumeration constants under a given library number. RemoveLibrary drops one library
 * and renumbers the ones after it, so the numbers keep matching the places of the open libraries.
 * Find scans every entry for the folded text as a substring and ranks what it finds.
 */
#include "viewer/MemberSearch.h"

#include <algorithm>
#include <set>

namespace objviewer {

// Adds 32 to the ASCII capitals and to the Latin-1 capitals from 0xC0 to 0xDE, leaving 0xD7
// unchanged; every other character passes through, so "Caption" and "CAPTION" both fold to
// "caption".
std::wstring FoldCase(const std::wstring& text) {
    std::wstring folded = text;
    for (wchar_t& c : folded) {
        if ((c >= L'A' && c <= L'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) c = static_cast<wchar_t>(c + 32);
    }
    return folded;
}

void MemberIndex::AddLibrary(size_t library, const std::vector<TypeEntry>& types, const std::vector<InterfaceRow>& rows) {
    for (const InterfaceRow& row : rows) {
        const int found = FindTypeOfRow(types, row);
        if (found < 0) continue;
        const TypeEntry& type = types[static_cast<size_t>(found)];
        std::set<std::wstring> seen;
        auto add = [&](const std::wstring& member) {
            // Empty names and names already met in this type are skipped; a new seen set is made
            // for each row, so the same name in two types is indexed twice.
            if (member.empty() || !seen.insert(member).second) return;
            entries_.push_back({{library, type.name, type.kind, member}, FoldCase(member)});
        };
        if (type.kind == kKindDispatch) {
            // The same members the interface's list shows.
            for (const MemberEntry& entry : DispatchMembers(type)) add(entry.text);
        } else if (type.kind == kKindEnumeration) {
            for (const ElementSpec& element : type.elements)
                if (element.kind == kElementConstant) add(WithoutLeadingUnderscores(element.name));
        }
    }
}

void MemberIndex::RemoveLibrary(size_t library) {
    std::erase_if(entries_, [library](const Entry& entry) { return entry.hit.library == library; });
    // The later libraries move down by one to match the erased vector: removing library 1 of 0, 1,
    // 2 turns entries of 2 into 1.
    for (Entry& entry : entries_)
        if (entry.hit.library > library) --entry.hit.library;
}

std::vector<MemberHit> MemberIndex::Find(const std::wstring& text, size_t limit) const {
    std::vector<MemberHit> hits;
    if (text.empty()) return hits;
    const std::wstring wanted = FoldCase(text);
    std::vector<std::pair<bool, const Entry*>> found;  // (does not start with it, entry)
    for (const Entry& entry : entries_) {
        const size_t at = entry.folded.find(wanted);
        if (at != std::wstring::npos) found.emplace_back(at != 0, &entry);
    }
    // Hits that start with the text sort before hits that only contain it, then by library number,
    // type name and member name; the limit is applied after sorting, so the hits that are kept are
    // the best-ranked ones.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        if (a.first != b.first) return !a.first;
        const MemberHit& x = a.second->hit;
        const MemberHit& y = b.second->hit;
        if (x.library != y.library) return x.library < y.library;
        if (x.typeName != y.typeName) return x.typeName < y.typeName;
        return x.member < y.member;
    });
    for (const auto& [later, entry] : found) {
        if (hits.size() >= limit) break;
        hits.push_back(entry->hit);
    }
    return hits;
}

}  // namespace objviewer
