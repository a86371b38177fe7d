// The viewer's search over the names of every member of every open library: typing part of
// a name finds the members that hold it, wherever they are, without opening each interface.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "viewer/TypeLibraryText.h"

namespace objviewer {

struct MemberHit {
    size_t library = 0;     // the library's place among the open ones
    std::wstring typeName;  // the interface, enumeration or class
    int typeKind = kKindDispatch;
    std::wstring member;    // the member's name as its entry shows it (constants without " = value")
};

class MemberIndex {
public:
    // Indexes the members of the listed types (rows) of a library; members of the same name
    // in one type (a property's get and put) count once.
    void AddLibrary(size_t library, const std::vector<TypeEntry>& types, const std::vector<InterfaceRow>& rows);
    // Forgets one library; the libraries after it move one place down.
    void RemoveLibrary(size_t library);
    void Clear() { entries_.clear(); }
    size_t Size() const { return entries_.size(); }

    // Members whose name holds the text, ignoring case; names that start with it come first,
    // then by library, type and member. At most `limit` hits.
    std::vector<MemberHit> Find(const std::wstring& text, size_t limit = 500) const;

private:
    struct Entry {
        MemberHit hit;
        std::wstring folded;  // the member name in lower case
    };
    std::vector<Entry> entries_;
};

// Lower case for comparisons (ASCII letters and the Latin-1 ones; names are rarely more).
std::wstring FoldCase(const std::wstring& text);

}  // namespace objviewer
