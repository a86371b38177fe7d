// The search over the members of every open library.
#include <gtest/gtest.h>

#include "viewer/MemberSearch.h"

using namespace objviewer;

namespace {

// These tests check only names, kinds and libraries, so one return type serves every function.
TypeSpec VoidType() {
    TypeSpec type;
    type.varType = 24;
    return type;
}

// Builds a dispatch interface whose functions get dispatch identifiers counting from 1 in the
// order given. A name may come twice with another invoke kind, as a property's get and put do.
TypeEntry Dispatch(const std::wstring& name, std::initializer_list<std::pair<const wchar_t*, int>> functions) {
    TypeEntry type;
    type.name = name;
    type.guid = L"{" + name + L"}";
    type.kind = kKindDispatch;
    int id = 1;
    for (const auto& [member, kind] : functions) type.functions.push_back({member, L"", VoidType(), {}, id++, kind});
    return type;
}

// Builds an enumeration whose constants all carry the same value text, since these tests check
// names only.
TypeEntry Enumeration(const std::wstring& name, std::initializer_list<const wchar_t*> constants) {
    TypeEntry type;
    type.name = name;
    type.guid = L"{00000000-0000-0000-0000-000000000000}";
    type.kind = kKindEnumeration;
    for (const wchar_t* constant : constants) type.elements.push_back({constant, kElementConstant, L"1", 3});
    return type;
}

// Indexes the types under the given library number, passing the rows RowsOfTypes makes for them
// with classes listed, as AddLibrary asks.
void Add(MemberIndex& index, size_t library, const std::vector<TypeEntry>& types) {
    index.AddLibrary(library, types, RowsOfTypes(types, ClassRows::Listed));
}

// Writes each hit as library:type.member in Find's order, so the expectations check the ordering
// as well as the hits.
std::vector<std::wstring> Found(const MemberIndex& index, const std::wstring& text) {
    std::vector<std::wstring> found;
    for (const MemberHit& hit : index.Find(text))
        found.push_back(std::to_wstring(hit.library) + L":" + hit.typeName + L"." + hit.member);
    return found;
}

}  // namespace

TEST(ViewerSearch, FindsMembersAcrossLibrariesIgnoringCase) {
    MemberIndex index;
    // Library 0 holds Colour twice (get and put), AddRef, and an enumeration whose first constant
    // starts with two underscores.
    Add(index, 0, {Dispatch(L"IThing", {{L"Refresh", kInvokeMethod}, {L"Colour", kInvokeGet}, {L"Colour", kInvokePut},
                                         {L"AddRef", kInvokeMethod}}),
                   Enumeration(L"Shade", {L"__shadeLight", L"shadeDark"})});
    Add(index, 1, {Dispatch(L"IOther", {{L"RefreshAll", kInvokeMethod}, {L"DeepRefresh", kInvokeMethod}})});
    // Names that start with the text first, then by library, type and member.
    EXPECT_EQ(Found(index, L"refresh"),
              (std::vector<std::wstring>{L"0:IThing.Refresh", L"1:IOther.RefreshAll", L"1:IOther.DeepRefresh"}));
    // A property's get and put are one member; hidden methods are not members.
    EXPECT_EQ(Found(index, L"COLOUR"), (std::vector<std::wstring>{L"0:IThing.Colour"}));
    EXPECT_TRUE(Found(index, L"AddRef").empty());
    // Constants as their entries show them: without leading underscores.
    EXPECT_EQ(Found(index, L"shade"), (std::vector<std::wstring>{L"0:Shade.shadeDark", L"0:Shade.shadeLight"}));
    // An empty text finds nothing rather than every member.
    EXPECT_TRUE(Found(index, L"").empty());
    EXPECT_TRUE(Found(index, L"nothing").empty());

    // Closing the first library: the second moves to its place.
    index.RemoveLibrary(0);
    // The numbers move down with the removal: the library that was 1 is now reported as 0.
    EXPECT_EQ(Found(index, L"refresh"), (std::vector<std::wstring>{L"0:IOther.RefreshAll", L"0:IOther.DeepRefresh"}));
}

TEST(ViewerSearch, StopsAtTheLimit) {
    TypeEntry big = Dispatch(L"IBig", {});
    for (int i = 0; i < 1000; ++i) big.functions.push_back({L"Item" + std::to_wstring(i), L"", VoidType(), {}, i, kInvokeMethod});
    MemberIndex index;
    Add(index, 0, {big});
    EXPECT_EQ(index.Size(), 1000u);
    // All 1000 names match, but Find without a limit stops at 500, and with a limit of 10 it stops
    // at 10.
    EXPECT_EQ(index.Find(L"item").size(), 500u);
    EXPECT_EQ(index.Find(L"item", 10).size(), 10u);
    // FoldCase lowers the capital A with diaeresis and the B, and leaves the multiplication sign
    // alone because it has no lower case.
    EXPECT_EQ(FoldCase(L"\u00C4Bc\u00D7"), L"\u00E4bc\u00D7");
}
