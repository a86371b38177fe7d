/*
 * Runs SearchFiles directly against small trees that the fixture writes to disk. The Search helper
 * collects found lines through the progress callback and can raise the cancel flag after a given
 * count. The tests compare sorted lines with the matching options and name patterns, check where
 * the 100-match limit stops, and check how fast a cancel takes effect.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "FindInFilesFixture.h"
#include "findinfiles/FileSearch.h"
#include "findinfiles/NamePatterns.h"

using namespace findinfiles;

namespace {

struct Outcome {
    std::vector<std::wstring> lines;
    SearchEnd end = SearchEnd::Finished;
};

// A cancelAfter of -1 is never reached by a line count, so the search then runs to its end.
Outcome Search(const std::wstring& folder, const std::wstring& what, bool wholeWord, bool matchCase, bool subfolders,
               const std::wstring& extensions, int cancelAfter = -1) {
    SearchRequest request;
    request.what = what;
    request.options = tintpad::FindOptions{wholeWord, matchCase, true};
    request.patterns = SplitPatternList(extensions);
    request.folder = folder;
    request.subfolders = subfolders;
    std::atomic<bool> cancel{false};
    Outcome outcome;
    SearchProgress progress;
    progress.found = [&](std::wstring line) {
        outcome.lines.push_back(std::move(line));
        // The flag is raised from inside the callback, on the line that reaches the count.
        if (static_cast<int>(outcome.lines.size()) == cancelAfter) cancel = true;
    };
    outcome.end = SearchFiles(request, cancel, progress);
    return outcome;
}

// Sorting makes the comparison independent of the order the search visits files.
std::vector<std::wstring> Sorted(std::vector<std::wstring> lines) {
    std::sort(lines.begin(), lines.end());
    return lines;
}

}  // namespace

TEST(FileSearch, WordCaseSubfoldersAndEncodingsOverATree) {
    FixtureTree tree(L"quillon-fif-standard");
    WriteStandardTree(tree);
    const std::wstring& root = tree.Root();
    auto found = [&](const std::wstring& file, int line, const std::wstring& text) {
        return FoundLineText(root + file, line, text);
    };
    // The same list as the dialog's first extension entry.
    const std::wstring all = L"*.cpp;*.c;*.h;*.hxx;*.hpp;*.java;*.bas;*.cls";
    struct Case {
        const char* name;
        bool wholeWord, matchCase, subfolders;
        std::wstring extensions;
        std::vector<std::wstring> expected;
    };
    // With case ignored, "Count" in b.h and "countless" match. Whole word with case drops both.
    // "*.H" matches b.h regardless of case. An empty box reaches notes.txt. "[a-c]*.cpp" takes
    // a.cpp and countless.cpp but not sub\d.cpp, and "?.#" matches none of these names.
    const Case cases[] = {
        {"any case, subfolders", false, false, true, all,
         {found(L"a.cpp", 1, L"int count;"), found(L"a.cpp", 3, L"int count = count + 1;"), found(L"b.h", 1, L"// Count here"),
          found(L"countless.cpp", 1, L"countless"), found(L"sub\\d.cpp", 2, L"count"),
          found(L"wide.cpp", 2, L"second count"), found(L"marked.cpp", 2, L"count \u00e9t\u00e9")}},
        {"whole word and case", true, true, true, all,
         {found(L"a.cpp", 1, L"int count;"), found(L"a.cpp", 3, L"int count = count + 1;"), found(L"sub\\d.cpp", 2, L"count"),
          found(L"wide.cpp", 2, L"second count"), found(L"marked.cpp", 2, L"count \u00e9t\u00e9")}},
        {"no subfolders, headers only", false, false, false, L"*.H",
         {found(L"b.h", 1, L"// Count here")}},
        {"an empty box: every file", true, true, false, L"",
         {found(L"a.cpp", 1, L"int count;"), found(L"a.cpp", 3, L"int count = count + 1;"), found(L"notes.txt", 1, L"count"),
          found(L"wide.cpp", 2, L"second count"), found(L"marked.cpp", 2, L"count \u00e9t\u00e9")}},
        {"a pattern with a list and a digit", false, false, true, L"[a-c]*.cpp;?.#",
         {found(L"a.cpp", 1, L"int count;"), found(L"a.cpp", 3, L"int count = count + 1;"),
          found(L"countless.cpp", 1, L"countless")}},
    };
    for (const Case& c : cases) {
        const Outcome outcome = Search(root, L"count", c.wholeWord, c.matchCase, c.subfolders, c.extensions);
        EXPECT_EQ(Sorted(outcome.lines), Sorted(c.expected)) << c.name;
        EXPECT_EQ(outcome.end, SearchEnd::Finished) << c.name;
    }
    // The accented word is found in the UTF-8 file (decoded, not taken byte for byte).
    EXPECT_EQ(Search(root, L"\u00e9t\u00e9", false, true, false, L"marked.cpp").lines,
              (std::vector<std::wstring>{found(L"marked.cpp", 1, L"\u00e9t\u00e9"), found(L"marked.cpp", 2, L"count \u00e9t\u00e9")}));
}

// Exactly 100 matches is still Finished. In "over", a.cpp gives 150 and b.cpp 1, which are both in
// the first folder, so 151 lines arrive and over\later is never searched.
TEST(FileSearch, MoreThanAHundredMatchesEndTheSearchOnceTheirFolderIsDone) {
    FixtureTree tree(L"quillon-fif-limit");
    std::string hundred, more;
    for (int i = 0; i < 100; ++i) hundred += "found\n";
    for (int i = 0; i < 150; ++i) more += "found\n";
    tree.Write(L"exact\\a.cpp", hundred);
    tree.Write(L"exact\\later\\b.cpp", "nothing\n");
    tree.Write(L"over\\a.cpp", more);
    tree.Write(L"over\\b.cpp", "found\n");
    tree.Write(L"over\\later\\c.cpp", "found\n");

    const Outcome exact = Search(tree.Root() + L"exact\\", L"found", false, false, true, L"*.cpp");
    EXPECT_EQ(exact.end, SearchEnd::Finished);
    EXPECT_EQ(exact.lines.size(), 100u);

    const Outcome over = Search(tree.Root() + L"over\\", L"found", false, false, true, L"*.cpp");
    EXPECT_EQ(over.end, SearchEnd::LimitReached);
    EXPECT_EQ(over.lines.size(), 151u);  // the whole first folder, nothing below it
}

// Twenty files with two matches each would give 40 lines. Raising the flag at the fifth stops the
// search before a sixth is reported.
TEST(FileSearch, ACancelledSearchStopsAtOnce) {
    FixtureTree tree(L"quillon-fif-cancel");
    for (int i = 0; i < 20; ++i) tree.Write(L"f" + std::to_wstring(i) + L".cpp", "one\ntwo\none\n");
    const Outcome outcome = Search(tree.Root(), L"one", false, false, true, L"*.cpp", 5);
    EXPECT_EQ(outcome.end, SearchEnd::Cancelled);
    EXPECT_EQ(outcome.lines.size(), 5u);
}
