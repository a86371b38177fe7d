// The viewer's text rules as tables: type names, declarations, the interface order, member
// entries and enumeration constants, and the layout's numbers.
#include <gtest/gtest.h>

#include "viewer/TypeLibraryText.h"
#include "viewer/ViewerLayout.h"

using namespace objviewer;

namespace {

// A type given only by its variant type number: no inner types, no name and kind -1, so GetVTType
// has only the number to go by.
TypeSpec Vt(int number) { return TypeSpec{number, {}, L"", -1}; }
// A user-defined type known by name and type kind. The kind lets the tests tell dispatch
// interfaces, aliases, enumerations and other interfaces apart, though all share one variant
// number.
TypeSpec User(const std::wstring& name, int kind) { return TypeSpec{kVtUserDefined, {}, name, kind}; }
// Each call wraps one more level, so PointerTo(PointerTo(x)) holds x two levels down in the inner
// list.
TypeSpec PointerTo(const TypeSpec& type) { return TypeSpec{kVtPointer, {type}, L"", -1}; }
TypeSpec ByRef(TypeSpec type) {
    // The by-reference flag is ORed into a copy, so the number underneath stays readable and the
    // caller's spec is left as it was.
    type.varType |= kVtByRef;
    return type;
}

TypeEntry Named(const std::wstring& name, const std::wstring& guid, int kind) {
    TypeEntry type;
    type.name = name;
    type.guid = guid;
    type.kind = kind;
    return type;
}

InterfaceRow Row(const std::wstring& name, const std::wstring& guid, int kind) {
    InterfaceRow row;
    row.name = name;
    row.guid = guid;
    row.kind = kind;
    return row;
}

// Narrows each wide character to char for gtest's failure messages; the names in these tables are
// plain ASCII.
std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

}  // namespace

TEST(ViewerTypeNames, EveryVariantTypeNumberHasItsName) {
    const wchar_t* const expected[] = {
        L"Empty",  L"Null",          L"Short",          L"Long",         L"Single",        L"Double",  L"Currency",
        L"Date",   L"String",        L"Object",         L"Error",        L"Boolean",       L"Variant", L"IUnknown",
        L"",       L"",              L"Byte",           L"unsigned Byte", L"unsigned Short", L"unsigned Long",
        L"extra Long", L"unsigned extra Long", L"Short", L"unsigned Short", L"Void",   L"HRESULT",
    };
    // Each table index is its own variant number, so entry 3 checks that 3 reads "Long". 14 and 15
    // are empty texts, and 22 and 23 repeat the texts of 2 and 18.
    for (int number = 0; number < static_cast<int>(std::size(expected)); ++number)
        EXPECT_EQ(GetVTType(Vt(number)), expected[number]) << number;
    // 30 and 31 lie past the table's end and are checked on their own.
    EXPECT_EQ(GetVTType(Vt(30)), L"String (ANSI)");
    EXPECT_EQ(GetVTType(Vt(31)), L"String (UNICODE)");
    // Numbers with no name, whether inside the range (14, 15, 27, 28) or beyond it, give an empty
    // text rather than a placeholder.
    for (int unnamed : {14, 15, 27, 28, 32, 64, 8209}) EXPECT_EQ(GetVTType(Vt(unnamed)), L"") << unnamed;
}

TEST(ViewerTypeNames, PointersReferencesAndUserTypes) {
    const struct {
        TypeSpec type;
        const wchar_t* name;
    } cases[] = {
        {ByRef(Vt(3)), L"Long (ByRef)"},
        {ByRef(Vt(14)), L""},  // no name, no " (ByRef)"
        {PointerTo(Vt(8)), L"String (pointer)"},
        {PointerTo(PointerTo(Vt(2))), L"Short (pointer) (pointer)"},
        {ByRef(PointerTo(Vt(3))), L"Long (pointer) (ByRef)"},
        // A pointer to a dispatch interface is an object, however it is reached.
        {PointerTo(User(L"DThingEvents", kKindDispatch)), L"Object"},
        {ByRef(PointerTo(User(L"DThingEvents", kKindDispatch))), L"Object"},
        {PointerTo(PointerTo(User(L"DOther", kKindDispatch))), L"Object"},
        {PointerTo(Vt(9)), L"Object"},
        {ByRef(Vt(9)), L"Object (ByRef)"},
        {PointerTo(User(L"IFontDisp", kKindDispatch)), L"Font (pointer)"},
        {User(L"OLE_COLOR", kKindAlias), L"Color"},
        {User(L"Font", kKindDispatch), L"Font"},
        {User(L"IPictureDisp", kKindDispatch), L"Picture"},
        {User(L"Picture", 3), L"Picture"},
        {User(L"OLE_XPOS_HIMETRIC", kKindAlias), L"Short"},
        {User(L"OLE_YSIZE_PIXELS", kKindAlias), L"Short"},
        {User(L"OLE_HANDLE", kKindAlias), L"Handle"},
        {User(L"IThing", 3), L"IThing"},  // an interface keeps its name
        {User(L"Shade", kKindEnumeration), L"Shade"},
        {ByRef(User(L"Shade", kKindEnumeration)), L"Shade (ByRef)"},
        {User(L"DAnything", kKindDispatch), L"Object"},
        {PointerTo(User(L"IThing", 3)), L"IThing (pointer)"},
    };
    // Each pointer level adds " (pointer)", and ByRef adds " (ByRef)" after them. A pointer at any
    // depth to a dispatch interface becomes just "Object", but the known font and picture names
    // win over that, so IFontDisp through a pointer reads "Font (pointer)".
    for (const auto& c : cases) EXPECT_EQ(GetVTType(c.type), c.name) << Narrow(c.name);
}

TEST(ViewerDeclarations, ResultNameAndParameters) {
    // A declaration reads result type, name, then the parameters in parentheses, each as type and
    // name; "()" stays when there are none.
    FunctionSpec none{L"Refresh", L"", Vt(24), {}, 1, kInvokeMethod};
    EXPECT_EQ(GetFunctionDeclaration(none), L"Void Refresh ()");
    FunctionSpec swap{L"Swap", L"", Vt(24),
                      {{L"first", ByRef(Vt(3))}, {L"second", ByRef(Vt(8))}, {L"third", Vt(12)}}, 2, kInvokeMethod};
    EXPECT_EQ(GetFunctionDeclaration(swap), L"Void Swap (Long (ByRef) first, String (ByRef) second, Variant third)");
    // The parameter is a pointer to a dispatch interface, so it prints as "Object", by the same
    // rule GetVTType applies.
    FunctionSpec sink{L"Advise", L"", Vt(25), {{L"events", PointerTo(User(L"DEvents", kKindDispatch))}}, 3, kInvokeMethod};
    EXPECT_EQ(GetFunctionDeclaration(sink), L"HRESULT Advise (Object events)");
}

TEST(ViewerInterfaceList, DispatchThenEnumerationsThenClassesByCharacterCode) {
    std::vector<TypeEntry> types(7);
    const struct {
        const wchar_t* name;
        int kind;
    } listed[] = {{L"beta", kKindEnumeration}, {L"Zeta", kKindDispatch}, {L"IPlain", 3}, {L"alpha", kKindDispatch},
                  {L"Alpha", kKindEnumeration}, {L"Thing", kKindCoclass}, {L"Module", 2}};
    for (size_t i = 0; i < types.size(); ++i) {
        types[i].name = listed[i].name;
        types[i].kind = listed[i].kind;
    }
    // Left drops the coclass. The plain interface (kind 3) and the module (kind 2) are dropped in
    // either mode, leaving two dispatch interfaces and two enumerations.
    std::vector<InterfaceRow> rows = RowsOfTypes(types, ClassRows::Left);
    SortInterfaces(rows);
    std::vector<std::wstring> names;
    for (const InterfaceRow& row : rows) names.push_back(row.name);
    // Dispatch interfaces come before enumerations, each group ordered by character code. So
    // "Zeta" precedes "alpha" ('Z' is 0x5A, 'a' is 0x61), and "Alpha" precedes "beta".
    EXPECT_EQ(names, (std::vector<std::wstring>{L"Zeta", L"alpha", L"Alpha", L"beta"}));
    rows = RowsOfTypes(types, ClassRows::Listed);
    SortInterfaces(rows);
    ASSERT_EQ(rows.size(), 5u);
    // Listed keeps the coclass as a fifth row, sorted after the dispatch interfaces and
    // enumerations.
    EXPECT_EQ(rows.back().name, L"Thing");
}

TEST(ViewerInterfaceList, TheTypeOfARowByGuidThenByNameAndKind) {
    std::vector<TypeEntry> types(4);
    types[0] = Named(L"First", L"{00000000-0000-0000-0000-000000000000}", kKindEnumeration);
    types[1] = Named(L"Second", L"{00000000-0000-0000-0000-000000000000}", kKindEnumeration);
    types[2] = Named(L"Second", L"{11111111-0000-0000-0000-000000000000}", kKindDispatch);
    types[3] = Named(L"Third", L"{22222222-0000-0000-0000-000000000000}", kKindDispatch);
    const struct {
        InterfaceRow row;
        int found;
    } cases[] = {
        {Row(L"First", L"{00000000-0000-0000-0000-000000000000}", kKindEnumeration), 0},
        // Enumerations without a GUID of their own share the empty one: the name decides.
        {Row(L"Second", L"{00000000-0000-0000-0000-000000000000}", kKindEnumeration), 1},
        {Row(L"Second", L"{11111111-0000-0000-0000-000000000000}", kKindDispatch), 2},
        {Row(L"Missing", L"{33333333-0000-0000-0000-000000000000}", kKindDispatch), -1},
        {Row(L"Third", L"{44444444-0000-0000-0000-000000000000}", kKindEnumeration), -1},
    };
    // A row's type is found by GUID; where several types share one GUID, the name picks among
    // them. "Third" exists with another GUID and kind, so a matching name alone gives -1, as does
    // a GUID that no type has.
    for (const auto& c : cases) EXPECT_EQ(FindTypeOfRow(types, c.row), c.found) << Narrow(c.row.name);
}

TEST(ViewerMembers, MethodsThenPropertiesWithTheirTexts) {
    TypeEntry type;
    type.kind = kKindDispatch;
    const TypeSpec voidType = Vt(24);
    // The seven IUnknown and IDispatch method names check that DispatchMembers leaves them out of
    // the list.
    for (const wchar_t* hidden : {L"QueryInterface", L"AddRef", L"Release", L"GetTypeInfoCount", L"GetTypeInfo",
                                  L"GetIDsOfNames", L"Invoke"})
        type.functions.push_back({hidden, L"", voidType, {}, 0x60000000, kInvokeMethod});
    // A get and a put of one name and id merge into one property entry described by the get: the
    // OLE_COLOR alias reads "Color" and the get's doc text is used.
    type.functions.push_back({L"Colour", L"The colour", User(L"OLE_COLOR", kKindAlias), {}, 1, kInvokeGet});
    type.functions.push_back({L"Colour", L"", voidType, {{L"value", User(L"OLE_COLOR", kKindAlias)}}, 1, kInvokePut});
    // Count has a get and no put, so its declaration gains " (read only)".
    type.functions.push_back({L"Count", L"", Vt(3), {}, 2, kInvokeGet});
    // -512 taken as a 32-bit unsigned id prints as 0xFFFFFE00 in the tag.
    type.functions.push_back({L"Font", L"", User(L"IFontDisp", kKindDispatch), {}, -512, kInvokeGet});
    // Font's setter is a put-ref, and it still counts as writable, since the expected tag has no "
    // (read only)".
    type.functions.push_back({L"Font", L"", voidType, {{L"value", User(L"IFontDisp", kKindDispatch)}}, -512, kInvokePutRef});
    type.functions.push_back({L"Refresh", L"", voidType, {}, 0x10, kInvokeMethod});
    // Entries from the property list print without "()" after the name; -518 prints as 0xFFFFFDFA.
    type.properties.push_back({L"Caption", L"The caption", Vt(8), -518});
    const std::vector<MemberEntry> entries = DispatchMembers(type);
    // Seven hidden functions drop out and two get/put pairs merge, leaving Refresh, Colour, Count,
    // Font and Caption.
    ASSERT_EQ(entries.size(), 5u);
    const struct {
        const wchar_t* text;
        const wchar_t* tag;
        MemberPicture picture;
    } expected[] = {
        {L"Refresh", L"Void Refresh ()\r\nno doc available\r\nDISP_ID = 0x10", MemberPicture::Method},
        {L"Colour", L"Color Colour ()\r\nThe colour\r\nDISP_ID = 0x1", MemberPicture::Property},
        {L"Count", L"Long Count () (read only)\r\nno doc available\r\nDISP_ID = 0x2", MemberPicture::Property},
        {L"Font", L"Font Font ()\r\nno doc available\r\nDISP_ID = 0xFFFFFE00", MemberPicture::Property},
        {L"Caption", L"String Caption\r\nThe caption\r\nDISP_ID = 0xFFFFFDFA", MemberPicture::Property},
    };
    // Methods come first though Refresh was added last, then properties from functions, then those
    // from the property list. Each tag joins the declaration, the doc text or "no doc available",
    // and the id with CRLF.
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].text, expected[i].text) << i;
        EXPECT_EQ(entries[i].tag, expected[i].tag) << i;
        EXPECT_EQ(entries[i].picture, expected[i].picture) << i;
    }
}

TEST(ViewerMembers, AtMost4095MethodsAndTheProgressFollowsEveryFunction) {
    TypeEntry type;
    type.kind = kKindDispatch;
    // Every method has a distinct name and id, so none merge and only the member limit shortens
    // the list.
    for (int i = 0; i < 4100; ++i) type.functions.push_back({L"M" + std::to_wstring(i), L"", Vt(24), {}, i, kInvokeMethod});
    size_t lastDone = 0, calls = 0;
    // The callback gets the count handled so far and the total, which is the full function count,
    // not the capped one.
    const std::vector<MemberEntry> entries = DispatchMembers(type, [&](size_t done, size_t total) {
        EXPECT_EQ(total, 4100u);
        lastDone = done;
        ++calls;
    });
    EXPECT_EQ(entries.size(), kMaximumMembers);
    // One call per function, the last with done equal to the total, so the progress reaches its
    // end though only kMaximumMembers entries are kept.
    EXPECT_EQ(calls, 4100u);
    EXPECT_EQ(lastDone, 4100u);
}

TEST(ViewerMembers, EnumerationConstants) {
    TypeEntry type;
    type.kind = kKindEnumeration;
    // Leading underscores come off "__Hidden", while names made only of underscores keep one ("_"
    // and "___" both read "_"). The kVtString constant is quoted, and "Field", with element kind
    // 0, is no constant and is left out.
    type.elements = {{L"__Hidden", kElementConstant, L"1", 3}, {L"_", kElementConstant, L"2", 3},
                     {L"___", kElementConstant, L"3", 3},      {L"Greeting", kElementConstant, L"hello", kVtString},
                     {L"Field", 0, L"", 3},                    {L"Negative", kElementConstant, L"-5", 3}};
    std::vector<std::wstring> texts;
    for (const MemberEntry& entry : EnumerationMembers(type)) {
        texts.push_back(entry.text);
        // Enumeration entries carry no tag and all use the constant picture.
        EXPECT_TRUE(entry.tag.empty());
        EXPECT_EQ(entry.picture, MemberPicture::Constant);
    }
    EXPECT_EQ(texts, (std::vector<std::wstring>{L"Hidden = 1", L"_ = 2", L"_ = 3", L"Greeting = \"hello\"", L"Negative = -5"}));
}

TEST(ViewerMembers, DispatchIdentifiersInUpperCaseHexadecimal) {
    const struct {
        int32_t id;
        const wchar_t* text;
    } cases[] = {{0, L"0x0"}, {10, L"0xA"}, {0x60020001, L"0x60020001"}, {-1, L"0xFFFFFFFF"}, {-4, L"0xFFFFFFFC"}};
    for (const auto& c : cases) EXPECT_EQ(DispIdText(c.id), c.text) << c.id;
}

TEST(ViewerLayout, ListsSplitterAndStoredPlace) {
    // Twips: a window 9000 wide with the lists between 600 and 5400.
    ViewerLayout layout = ComputeLayout(9000, 600, 5400, 3000);
    // The left list is as wide as the splitter position (3000) and as tall as 5400 - 600 = 4800.
    // The right list starts 40 past it at 3040 and is 100 narrower than the 5960 left over. Each
    // list's column is its width less 600.
    EXPECT_EQ(layout.interfaces.left, 0);
    EXPECT_EQ(layout.interfaces.width, 3000);
    EXPECT_EQ(layout.interfaces.top, 600);
    EXPECT_EQ(layout.interfaces.height, 4800);
    EXPECT_EQ(layout.members.left, 3040);
    EXPECT_EQ(layout.members.width, 9000 - 3140);
    EXPECT_EQ(layout.interfaceColumn, 2400);
    EXPECT_EQ(layout.memberColumn, 9000 - 3140 - 600);
    // The left pane is at least 1500 wide, however far the splitter went.
    layout = ComputeLayout(9000, 0, 100, 600);
    // With the splitter at 600 the pane is raised to its 1500 minimum, and the right list follows
    // at 1540, still 40 beyond it.
    EXPECT_EQ(layout.interfaces.width, 1500);
    EXPECT_EQ(layout.members.left, 1540);
    // A window narrower than its left pane gives the right list no width, never a negative one.
    EXPECT_EQ(ComputeLayout(1000, 0, 100, 3000).members.width, 0);

    const struct {
        int x, width, stop;
    } drags[] = {{100, 9000, 500}, {4000, 9000, 4000}, {8900, 9000, 8500}, {500, 9000, 500}};
    // The splitter is kept between 500 and the width less 500: 100 rises to 500 and 8900 falls to
    // 8500 in a 9000 window, while 4000 and 500 stay.
    for (const auto& d : drags) EXPECT_EQ(ClampSplitter(d.x, d.width), d.stop) << d.x;

    const struct {
        StoredPlace stored, usable;
    } places[] = {
        {{1, -200, -15, 5000, 4000}, {0, 0, 0, 5000, 4000}},
        {{2, 300, 400, 1000, 4000}, {2, 300, 400, 3000, 4000}},
        {{0, 600, 600, 9000, 6000}, {0, 600, 600, 9000, 6000}},
    };
    // A negative left or top brings back state 0 at 0,0 with the size kept; a width of 1000 is
    // raised to 3000 with the rest kept; an in-range place comes back unchanged.
    for (const auto& p : places) {
        const StoredPlace got = UsablePlace(p.stored);
        EXPECT_EQ(got.state, p.usable.state);
        EXPECT_EQ(got.left, p.usable.left);
        EXPECT_EQ(got.top, p.usable.top);
        EXPECT_EQ(got.width, p.usable.width);
        EXPECT_EQ(got.height, p.usable.height);
    }
}
