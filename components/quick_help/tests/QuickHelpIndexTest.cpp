// The index over a small quick-help file: prefix look-ups regardless of case, members with
// those of base classes, typedef names, declarations, the time limit and damaged files.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "QuickHelpIndex.h"

using namespace quil::quickhelp;

namespace {

// The closing record counts the 29 records above it. Aliases here are written "A, name, target",
// so LPRECT leads through PRECT and tagRECT to RECT. Loop names itself and One and Two name each
// other, so these resolve to nothing. Base lists hold template arguments, and QuilWindow and
// QuilBase name each other as bases.
const char* const kFixture =
    "QuillonQuickHelp\t1\n"
    "C\tIUnknown\tinterface\t\n"
    "F\tIUnknown\tQueryInterface\tHRESULT\t(REFIID riid, void** ppv)\n"
    "F\tIUnknown\tAddRef\tULONG\t()\n"
    "F\tIUnknown\tRelease\tULONG\t()\n"
    "C\tIDispatch\tinterface\tIUnknown\n"
    "F\tIDispatch\tInvoke\tHRESULT\t(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, "
    "VARIANT* result, EXCEPINFO* info, UINT* argError)\n"
    "F\tIDispatch\tGetTypeInfoCount\tHRESULT\t(UINT* count)\n"
    "C\tRECT\tstruct\t\n"
    "A\ttagRECT\tRECT\n"
    "A\tLoop\tLoop\n"
    "A\tLPRECT\tPRECT\n"  // an alias of an alias, before the alias it names
    "A\tPRECT\ttagRECT\n"
    "A\tOne\tTwo\n"  // a cycle of aliases names nothing
    "A\tTwo\tOne\n"
    "V\tRECT\tleft\tLONG\n"
    "V\tRECT\ttop\tLONG\n"
    "C\tQuilWindow\tclass\tQuilBase<int>\n"
    "C\tQuilBase\tclass\tQuilWindow\n"  // a cycle of bases in a damaged file must not hang
    "C\tQuilAutomation\tclass\tQuilHolder<IDispatch, RECT>, QuilBase\n"
    "C\tQuilHolder\tclass\t\n"
    "F\tQuilHolder\tHold\tvoid\t()\n"
    "F\tQuilWindow\tShow\tvoid\t(BOOL show) const\n"
    "F\tQuilWindow\tShowModal\tint\t()\n"
    "F\tQuilBase\tDestroy\tvoid\t()\n"
    "F\tquil\tTabOrder\tint\t(HWND form)\n"
    "F\tquil::controls\tFind\tint\t(int id)\n"
    "F\t\tShowWindow\tWINBOOL\t(HWND hWnd, int nCmdShow)\n"
    "F\t\tShowCursor\tint\t(WINBOOL bShow)\n"
    "F\t\tSetRect\tWINBOOL\t(LPRECT lprc, int xLeft, int yTop, int xRight, int yBottom)\n"
    "E\t29\n";

// Collects entry texts in the order FillList adds them.
struct Collected : QuickHelpListSink {
    void AddItem(std::string_view text) override { items.emplace_back(text); }
    std::vector<std::string> items;
};

std::vector<std::string> Fill(const QuickHelpIndex& index, std::string_view key) {
    Collected list;
    index.FillList(key, list);
    return list.items;
}

// Failures are reported through EXPECT with LastError, and the index is returned even when
// building fails.
QuickHelpIndex Loaded() {
    QuickHelpIndex index;
    EXPECT_TRUE(index.BuildIndexFromText(kFixture)) << index.LastError();
    return index;
}

}  // namespace

TEST(QuickHelpIndex, PrefixLookUpIgnoresCase) {
    QuickHelpIndex index = Loaded();
    using List = std::vector<std::string>;
    struct Case { const char* key; List items; };
    // Entries come in name order, ignoring case, and only by prefix: "Rect" finds "struct RECT"
    // but not SetRect. Alias names are listed bare. Library functions are written
    // "Class::Name(params)" with no space before "(". A class's own members come first, then those
    // of its bases. For QuilAutomation that means its declared bases QuilHolder and QuilBase, then
    // QuilBase's own base QuilWindow; the QuilBase–QuilWindow cycle ends there. "QuilWindow::D"
    // reaches Destroy through "QuilBase<int>" once the template argument is removed.
    const Case cases[] = {
        {"show", {"ShowCursor(WINBOOL bShow)", "ShowWindow(HWND hWnd, int nCmdShow)"}},
        {"SHOWW", {"ShowWindow(HWND hWnd, int nCmdShow)"}},
        {"Rect", {"struct RECT"}},
        {"tag", {"tagRECT"}},
        {"LP", {"LPRECT"}},
        {"QuilWindow::sh", {"QuilWindow::Show(BOOL show) const", "QuilWindow::ShowModal()"}},
        {"RECT::", {"LONG RECT::left", "LONG RECT::top"}},
        {"tagRECT::l", {"LONG RECT::left"}},  // a typedef name stands for its structure
        {"rect::T", {"LONG RECT::top"}},
        {"LPRECT::", {"LONG RECT::left", "LONG RECT::top"}},
        {"One::", {}},
        {"IDispatch::", {"IDispatch::GetTypeInfoCount(UINT* count)",
                         "IDispatch::Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, "
                         "VARIANT* result, EXCEPINFO* info, UINT* argError)",
                         "IUnknown::AddRef()", "IUnknown::QueryInterface(REFIID riid, void** ppv)",
                         "IUnknown::Release()"}},
        {"QuilWindow::D", {"QuilBase::Destroy()"}},
        // Template arguments are not bases: RECT's members do not join.
        {"QuilAutomation::", {"QuilHolder::Hold()", "QuilBase::Destroy()", "QuilWindow::Show(BOOL show) const",
                              "QuilWindow::ShowModal()"}},
        {"quil::", {"quil::TabOrder(HWND form)"}},
        {"controls::", {"quil::controls::Find(int id)"}},  // the last name of a nested namespace
        {"quil::controls::f", {"quil::controls::Find(int id)"}},
        {"Nobody::", {}},
        {"Loop::", {}},
        {"zz", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Fill(index, c.key), c.items) << c.key;
    // An empty key lists every global entry, so the count must equal GlobalCount.
    EXPECT_EQ(Fill(index, "").size(), index.GlobalCount());
}

TEST(QuickHelpIndex, LookupAndDeclarations) {
    QuickHelpIndex index = Loaded();
    struct Case { const char* key; const char* lookup; const char* declaration; };
    // Lookup needs an exact name, ignoring case: "Show" alone finds nothing. A key ending in "::"
    // names the class, interface or namespace itself. A member is found through a base, so
    // IDispatch::AddRef becomes IUnknown::AddRef. GetDeclaration adds the return type for
    // functions only, and gives "" for classes, namespaces and variables.
    const Case cases[] = {
        {"ShowWindow", "ShowWindow(HWND hWnd, int nCmdShow)", "WINBOOL ShowWindow(HWND hWnd, int nCmdShow)"},
        {"showwindow", "ShowWindow(HWND hWnd, int nCmdShow)", "WINBOOL ShowWindow(HWND hWnd, int nCmdShow)"},
        {"QuilWindow::Show", "QuilWindow::Show(BOOL show) const", "void QuilWindow::Show(BOOL show) const"},
        {"IDispatch::AddRef", "IUnknown::AddRef()", "ULONG IUnknown::AddRef()"},
        {"QuilWindow::", "class QuilWindow", ""},
        {"tagRECT::", "struct RECT", ""},
        {"quil::", "namespace quil", ""},
        {"RECT::left", "LONG RECT::left", ""},
        {"RECT", "struct RECT", ""},
        {"Show", "", ""},
        {"Nobody::", "", ""},
        {"", "", ""},
        {"::", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(index.Lookup(c.key), c.lookup) << c.key;
        EXPECT_EQ(index.GetDeclaration(c.key), c.declaration) << c.key;
    }
}

TEST(QuickHelpIndex, TimeLimitCutsALongFill) {
    std::vector<QuickHelpRecord> records;
    for (int i = 0; i < 5000; ++i)
        records.push_back({RecordKind::Function, "", "Name" + std::to_string(i), "int", "()"});
    std::int64_t now = 0;
    // The index reads its clock from now, and each SlowList entry moves now forward by 100.
    QuickHelpIndex index([&] { return now; });
    ASSERT_TRUE(index.BuildIndexFromText(WriteQuickHelpText(records)));

    struct SlowList : QuickHelpListSink {
        explicit SlowList(std::int64_t& clock) : clock(clock) {}
        void AddItem(std::string_view) override { clock += 100, ++count; }  // 0.1 ms an entry
        std::int64_t& clock;
        std::size_t count = 0;
    };
    SlowList unlimited(now);
    // No limit has been set yet, so all 5000 entries are added.
    FillResult all = index.FillList("name", unlimited);
    EXPECT_FALSE(all.cut);
    EXPECT_EQ(all.added, 5000u);

    // The clock counts 100 per entry as 0.1 ms, so a limit of 50 ms allows about 50000 / 100 = 500
    // entries. now is not reset after the first fill, so the limit must count from the start of
    // each fill.
    index.SetTimeLimit(50);
    SlowList limited(now);
    FillResult cut = index.FillList("name", limited);
    EXPECT_TRUE(cut.cut);
    EXPECT_EQ(cut.added, limited.count);
    EXPECT_GE(cut.added, 480u);  // 50 ms of 0.1 ms entries, give or take one clock stride
    EXPECT_LE(cut.added, 520u);

    // A limit of 0 removes the cut again.
    index.SetTimeLimit(0);
    SlowList again(now);
    EXPECT_EQ(index.FillList("name", again).added, 5000u);
}

TEST(QuickHelpIndex, DamagedOrMissingFileIsReportedAndTheLoadedIndexStays) {
    QuickHelpIndex index = Loaded();
    // A failed build reports the line and field count, and the index built before it still answers
    // look-ups.
    EXPECT_FALSE(index.BuildIndexFromText("QuillonQuickHelp\t1\nF\t\tBroken\n"));
    EXPECT_EQ(index.LastError(), "line 2: a function record has 3 fields, not 5");
    EXPECT_EQ(index.GetDeclaration("ShowWindow"), "WINBOOL ShowWindow(HWND hWnd, int nCmdShow)");

    // SetFile records the new path even though the file cannot be read, so FileName reports the
    // path that failed.
    index.SetFile("no-such-folder/none.qhf");
    EXPECT_FALSE(index.BuildIndex());
    EXPECT_FALSE(index.LastError().empty());
    EXPECT_EQ(index.FileName(), "no-such-folder/none.qhf");

    // An index with no file chosen refuses to build and says so.
    QuickHelpIndex empty;
    EXPECT_FALSE(empty.BuildIndex());
    EXPECT_EQ(empty.LastError(), "no quick-help file is chosen");
}

// BuildIndex reads the file named by SetFile; the fixture written to a temporary path must load as
// it does from text.
TEST(QuickHelpIndex, BuildIndexReadsTheChosenFile) {
    std::string path = testing::TempDir() + "quickhelp_index_test.qhf";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs(kFixture, f);
    std::fclose(f);
    QuickHelpIndex index;
    index.SetFile(path);
    ASSERT_TRUE(index.BuildIndex()) << index.LastError();
    EXPECT_EQ(index.Lookup("IDispatch::"), "interface IDispatch");
    std::remove(path.c_str());
}
