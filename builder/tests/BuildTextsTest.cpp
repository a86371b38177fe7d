// The texts the build reads and writes: the configuration file, command lines, gcc's
// dependency files, error lines of gcc and MSVC, and form menus.
#include <gtest/gtest.h>

#include <algorithm>

#include "BuildConfig.h"
#include "CommandForm.h"
#include "CompilerOutput.h"
#include "FormMenu.h"
#include "IniText.h"

using namespace quil::builder;

// IniText matches section and key names without regard to case ("COMPILER", "Compiler" and
// "compiler" all find the same section), trims spaces around keys and values, skips lines that
// start with ';' or '#', takes CR LF and LF line ends alike, and ignores a line that has no '='.
TEST(BuildConfig, TheIniFileIsReadAsWindowsReadsIt) {
    const IniText ini("\xEF\xBB\xBF[compiler]\r\n; comment\r\n  Host = Unix \r\n# another\r\nhost=windows\r\n"
                      "[Help]\nCount=2\nCaption1=Runtime\nFile1=C:\\help\\quil.chm\nFile2=/usr/share/x.chm\nnot a key\n");
    EXPECT_TRUE(ini.HasSection("COMPILER"));
    EXPECT_EQ(ini.Get("Compiler", "HOST"), "Unix");  // the first of two equal keys counts
    // The third argument of Get is what it returns when the key is absent.
    EXPECT_EQ(ini.Get("Compiler", "Link", "none"), "none");
    EXPECT_FALSE(ini.Has("Nowhere", "Host"));
    // In a [Help] section, Count gives how many entries to read, and CaptionN and FileN pair up by
    // their number, counted from 1.
    const std::vector<HelpFileEntry> help = ReadHelpFiles(ini);
    ASSERT_EQ(help.size(), 2u);
    EXPECT_EQ(help[0].caption, "Runtime");
    EXPECT_EQ(help[0].path, "C:\\help\\quil.chm");
    // No Caption2 is given, so the second entry's caption falls back to its file's path.
    EXPECT_EQ(help[1].caption, "/usr/share/x.chm");

    // What the configuration wizard writes; an empty file (no Win32 help chosen) is left out.
    const IniText wizard("[Help Files]\r\nCategory1=Quillon Library Reference\r\nFileName1=C:\\Q\\Help\\qcl.chm\r\n"
                         "Category2=Win32 Help\r\nFileName2=\r\nCategory3=More\r\nFileName3=C:\\m.chm\r\n");
    // In the wizard's [Help Files] layout, CategoryN pairs with FileNameN; FileName2 is empty, so
    // that entry is dropped and the third entry becomes listed[1].
    const std::vector<HelpFileEntry> listed = ReadHelpFiles(wizard);
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].caption, "Quillon Library Reference");
    EXPECT_EQ(listed[0].path, "C:\\Q\\Help\\qcl.chm");
    EXPECT_EQ(listed[1].path, "C:\\m.chm");
}

// A word goes to the runtime reference when it is the namespace "quil", starts with "quil::", or
// starts with "Quil" after any leading "::". Every other word, the empty one included, goes to the
// Win32 help. Where no entry serves as the Win32 help, the result is the empty string.
TEST(BuildConfig, AWordsHelpFileIsTheRuntimeReferenceOrTheWin32Help) {
    const std::vector<HelpFileEntry> wizard = {{"Quillon Library Reference", "C:\\Q\\Help\\qcl.chm"},
                                               {"Win32 Help", "C:\\SDK\\win32.hlp"}};
    const std::vector<HelpFileEntry> ownList = {{"Runtime", "D:\\x\\QCL.CHM"}, {"More", "C:\\m.chm"}};
    const std::vector<HelpFileEntry> noWin32 = {{"Quillon Library Reference", "C:\\Q\\Help\\qcl.chm"}};
    // Each case points at one of the three lists above, so a single table can check the same word
    // against different configurations.
    struct Case {
        const std::vector<HelpFileEntry>* files;
        const char* word;
        const char* file;
    };
    const Case cases[] = {
        {&wizard, "QuilButton", "C:\\Q\\Help\\qcl.chm"},
        {&wizard, "quil::controls", "C:\\Q\\Help\\qcl.chm"},
        {&wizard, "::QuilApplication", "C:\\Q\\Help\\qcl.chm"},
        {&wizard, "quil", "C:\\Q\\Help\\qcl.chm"},
        {&wizard, "MessageBox", "C:\\SDK\\win32.hlp"},
        {&wizard, "quilt", "C:\\SDK\\win32.hlp"},  // neither "Quil..." nor the namespace
        {&wizard, "", "C:\\SDK\\win32.hlp"},
        {&ownList, "QuilForm", "D:\\x\\QCL.CHM"},
        {&ownList, "CreateWindowEx", ""},
        {&noWin32, "CreateWindowEx", ""},
    };
    // SCOPED_TRACE puts the word into any failure message, which shows which row of the table
    // failed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(HelpFileForWord(*c.files, c.word), c.file);
    }
}

// underWine chooses the Unix host with mingw cross tools named for their target, and win64 chooses
// between the x86_64 and i686 prefixes. Without Wine, the host is Windows and the tools are the
// plain g++ and windres.
TEST(BuildConfig, DefaultsFollowTheMachineAndTheFileOverridesThem) {
    ToolchainFacts facts;
    facts.includeDirs = {"/r/include"};
    facts.underWine = true;
    facts.win64 = false;
    const CompilerConfig wine32 = DefaultCompilerConfig(facts);
    EXPECT_EQ(wine32.host, ToolHost::Unix);
    // Cutting at the first space leaves only the program name of the compile command, without its
    // options.
    EXPECT_EQ(wine32.compile.substr(0, wine32.compile.find(' ')), "i686-w64-mingw32-g++-posix");
    EXPECT_EQ(wine32.resource.substr(0, wine32.resource.find(' ')), "i686-w64-mingw32-windres");
    facts.win64 = true;
    // Comparing 27 characters is enough to show the x86_64 prefix and the "-posix" flavour, since
    // "x86_64-w64-mingw32-g++-posi" is exactly 27 characters long.
    EXPECT_EQ(DefaultCompilerConfig(facts).compile.substr(0, 27), "x86_64-w64-mingw32-g++-posi");
    facts.underWine = false;
    const CompilerConfig windows = DefaultCompilerConfig(facts);
    EXPECT_EQ(windows.host, ToolHost::Windows);
    EXPECT_EQ(windows.compile.substr(0, 4), "g++ ");
    // The include folders come straight from the machine facts.
    EXPECT_EQ(windows.includeDirs, (std::vector<std::string>{"/r/include"}));
    // The database wrappers' archive is named only where it lies beside the runtime's.
    EXPECT_EQ(windows.libraries.front(), "quilrt");
    // Without the database library, the ODBC system library is left off the link as well.
    EXPECT_EQ(std::count(windows.libraries.begin(), windows.libraries.end(), "odbc32"), 0);
    facts.databaseLibrary = true;
    const CompilerConfig withDatabase = DefaultCompilerConfig(facts);
    // With the database library, quildb goes ahead of quilrt, and odbc32 comes last in the list.
    EXPECT_EQ(withDatabase.libraries.front(), "quildb");
    EXPECT_EQ(withDatabase.libraries[1], "quilrt");
    EXPECT_EQ(withDatabase.libraries.back(), "odbc32");

    // ReadCompilerConfig starts from the defaults given as its second argument and replaces only
    // the keys that the file names. Link is absent here, so the default link command stays
    // (checked below).
    const CompilerConfig read = ReadCompilerConfig(
        IniText("[Compiler]\nHost=unix\nCompile=cl /c $(Source)\nIncludeDirs= a ; ;b\nLibraries=\n"
                "Dependencies=none\nObjectExtension=.obj\nOutputFolder=\n"),
        windows);
    EXPECT_EQ(read.host, ToolHost::Unix);
    EXPECT_EQ(read.compile, "cl /c $(Source)");
    EXPECT_EQ(read.link, windows.link);
    // IncludeDirs is split on ';', each piece is trimmed, and empty pieces are dropped: " a ; ;b"
    // becomes {"a", "b"}.
    EXPECT_EQ(read.includeDirs, (std::vector<std::string>{"a", "b"}));
    // A key that is present but empty clears the default list. This differs from an absent key,
    // which keeps the default.
    EXPECT_TRUE(read.libraries.empty());
    EXPECT_EQ(read.dependencies, DependencyStyle::None);
    EXPECT_EQ(read.objectExtension, ".obj");
    EXPECT_EQ(read.outputFolder, "obj");  // never the project's own folder
}

// On Unix, a text that needs quoting is wrapped in single quotes, and each inner quote becomes
// '\'' so that "it's" reads 'it'\''s'. On Windows, only texts with spaces, with double quotes, or
// that are empty are wrapped. Inner quotes become \", and trailing backslashes are doubled so that
// they cannot escape the closing quote.
TEST(CommandForm, ArgumentsAreQuotedForTheirHost) {
    struct Case {
        std::string text;
        std::string unix;
        std::string windows;
    };
    const Case cases[] = {
        {"plain/path-1.cpp", "plain/path-1.cpp", "plain/path-1.cpp"},
        {"a b.cpp", "'a b.cpp'", "\"a b.cpp\""},
        {"it's", "'it'\\''s'", "it's"},
        {"C:\\Program Files\\x\\", "'C:\\Program Files\\x\\'", "\"C:\\Program Files\\x\\\\\""},
        {"say \"hi\"", "'say \"hi\"'", "\"say \\\"hi\\\"\""},
        {"$HOME;rm", "'$HOME;rm'", "$HOME;rm"},
        {"", "''", "\"\""},
    };
    // Each text is checked for both hosts, so one row shows how the two quoting rules differ.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(QuoteArgument(c.text, ToolHost::Unix), c.unix);
        EXPECT_EQ(QuoteArgument(c.text, ToolHost::Windows), c.windows);
    }
    // ExpandForm replaces only the names it is given. An unknown $(Unknown) and an unterminated
    // "$(" are kept exactly as written.
    EXPECT_EQ(ExpandForm("cc $(Source) -o $(Object) $(Unknown) $(", {{"Source", "a.c"}, {"Object", "a.o"}}),
              "cc a.c -o a.o $(Unknown) $(");
    // ExpandOptions repeats the form once per value and joins the results with spaces. It quotes
    // each whole expanded option, so "/b c" gives '-I/b c' rather than -I'/b c'.
    EXPECT_EQ(ExpandOptions("-I$(Dir)", "Dir", {"/a", "/b c"}, ToolHost::Unix), "-I/a '-I/b c'");
    // On Windows, the double quotes wrap the switch together with its path.
    EXPECT_EQ(ExpandOptions("/LIBPATH:$(Dir)", "Dir", {"C:\\lib dir"}, ToolHost::Windows), "\"/LIBPATH:C:\\lib dir\"");
}

TEST(CompilerOutput, DependencyFilesNameTheHeadersRead) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> paths;
    };
    const Case cases[] = {
        {"gcc -MMD", "obj/main.o: main.cpp CMain.h \\\n /q/runtime/include/quil/QuilWindow.h\n",
         {"main.cpp", "CMain.h", "/q/runtime/include/quil/QuilWindow.h"}},
        {"CR LF and -MP's empty rules", "obj/a.o: a.cpp \\\r\n  b.h\r\nb.h:\r\n", {"a.cpp", "b.h"}},
        {"escaped spaces and dollars", "obj/a\\ b.o: my\\ dir/a\\ b.cpp x$$y.h\n", {"my dir/a b.cpp", "x$y.h"}},
        {"Windows drive paths", "C:/p/obj/a.o: C:/p/a.cpp C:\\p\\a.h\n", {"C:/p/a.cpp", "C:\\p\\a.h"}},
        {"empty", "", {}},
    };
    // An empty text yields an empty list rather than a failure.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadDependencyFile(c.text), c.paths);
    }
}

// gcc lines read file:line[:column]: severity: message, where a missing column gives 0, "fatal
// error" counts as Error, and the severity word is cut from the message. "In file included from"
// lines and their "from ...," continuations give a Note with no message. MSVC lines read
// file(line[,column]) with an optional space before the colon, and the Cxxxx code is dropped. In
// "f(1).cpp(3)", the last parenthesised number is the line. gcc context lines, source echoes,
// linker lines, plain text and empty lines are refused.
TEST(CompilerOutput, ErrorLinesGiveFileAndLine) {
    struct Case {
        std::string line;
        bool found;
        std::string file;
        // The member takes a trailing underscore because "line" already holds the input text.
        int line_ = 0;
        int column = 0;
        Severity severity = Severity::Note;
        std::string message;
    };
    const Case cases[] = {
        {"CMain.cpp:42:5: error: 'oops' was not declared in this scope", true, "CMain.cpp", 42, 5, Severity::Error,
         "'oops' was not declared in this scope"},
        {"main.cpp:7: warning: no column", true, "main.cpp", 7, 0, Severity::Warning, "no column"},
        {"/q/runtime/include/quil/QuilWindow.h:3:10: fatal error: x.h: No such file or directory", true,
         "/q/runtime/include/quil/QuilWindow.h", 3, 10, Severity::Error, "x.h: No such file or directory"},
        {"C:\\work\\a b\\CMain.cpp:12:1: note: declared here", true, "C:\\work\\a b\\CMain.cpp", 12, 1, Severity::Note,
         "declared here"},
        {"In file included from CMain.cpp:1:", true, "CMain.cpp", 1, 0, Severity::Note, ""},
        {"                 from main.cpp:9,", true, "main.cpp", 9, 0, Severity::Note, ""},
        {"c:\\src\\main.cpp(12): error C2065: 'x': undeclared identifier", true, "c:\\src\\main.cpp", 12, 0,
         Severity::Error, "'x': undeclared identifier"},
        {"main.cpp(12,5): warning C4101: 'y': unreferenced local variable", true, "main.cpp", 12, 5, Severity::Warning,
         "'y': unreferenced local variable"},
        {"f(1).cpp(3) : fatal error C1083: Cannot open include file", true, "f(1).cpp", 3, 0, Severity::Error,
         "Cannot open include file"},
        {"CMain.cpp: In member function 'void CMain::When_cmdOKClick()':", false, "", 0, 0, Severity::Note, ""},
        {"   42 |     oops;", false, "", 0, 0, Severity::Note, ""},
        {"/usr/bin/ld: obj/main.o:main.cpp:(.text+0x1f): undefined reference to `x'", false, "", 0, 0, Severity::Note, ""},
        {"Compiling main.cpp...", false, "", 0, 0, Severity::Note, ""},
        {"call(1, 2): error is not a place", false, "", 0, 0, Severity::Note, ""},
        {"", false, "", 0, 0, Severity::Note, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::optional<SourceLocation> location = RecogniseLocation(c.line);
        // ASSERT ends the whole test on a mismatch, so the lines below never dereference an absent
        // location.
        ASSERT_EQ(location.has_value(), c.found);
        if (!c.found) continue;
        EXPECT_EQ(location->file, c.file);
        EXPECT_EQ(location->line, c.line_);
        EXPECT_EQ(location->column, c.column);
        EXPECT_EQ(location->severity, c.severity);
        EXPECT_EQ(location->message, c.message);
    }
}

// The fields of each item run caption, name, shortcut, checked, enabled, id and children, as the
// written flags below show: "None" is checked and "&Recent" is disabled. An id of 0 means the item
// has no id yet.
TEST(FormMenus, TheMenuFileKeepsTheTreeAndItsIdentifiers) {
    FormMenu menu;
    menu.items = {{"&File", "mnuFile", "", false, true, 0,
                   {{"&Open...", "mnuFileOpen", "Ctrl+O", false, true, 0, {}},
                    {"-", "", "", false, true, 0, {}},
                    {"&Recent", "mnuRecent", "", false, false, 0, {{"None", "mnuNone", "", true, true, 0, {}}}},
                    {"E&xit", "mnuFileExit", "", false, true, 0, {}}}},
                  {"&Help", "mnuHelp", "", false, true, 40100, {}}};
    // Items without an id are numbered in tree order, starting one past the highest existing id.
    // Help already has 40100, so File gets 40101, Open 40102, the separator 40103, Recent 40104,
    // None 40105 and Exit 40106.
    AssignMenuIds(menu);
    EXPECT_EQ(menu.items[0].id, 40101);
    EXPECT_EQ(menu.items[0].items[3].id, 40106);
    const std::string text = WriteMenuFile(menu);
    // Each line of the menu file holds a tab per level of depth, then
    // caption|name|shortcut|id|flags, and ends in CR LF.
    EXPECT_NE(text.find("\t\tNone|mnuNone||40105|checked\r\n"), std::string::npos);
    EXPECT_NE(text.find("\t&Recent|mnuRecent||40104|disabled\r\n"), std::string::npos);
    FormMenu read;
    std::string error;
    ASSERT_TRUE(ReadMenuFile(text, read, error)) << error;
    // Reading back what was written gives an equal menu, ids and flags included.
    EXPECT_EQ(read, menu);
    // Ids once given stay: a new item gets the next one.
    read.items[1].items.push_back({"&About", "mnuAbout", "", false, true, 0, {}});
    AssignMenuIds(read);
    // About gets 40107, one past the highest id (40106), and the ids already given stay as they
    // were.
    EXPECT_EQ(read.items[1].items[0].id, 40107);
    EXPECT_EQ(read.items[0].id, 40101);

    std::vector<std::string> commands;
    // Only items without children run a command: popups such as File and Recent are left out, and
    // so is the separator. The handler's name is "When_" + the item's name + "Click". Help has no
    // children, so it is a command, with its preset id.
    for (const MenuCommand& command : MenuCommands(menu)) commands.push_back(std::to_string(command.id) + " " + command.handler);
    EXPECT_EQ(commands, (std::vector<std::string>{"40102 When_mnuFileOpenClick", "40105 When_mnuNoneClick",
                                                  "40106 When_mnuFileExitClick", "40100 When_mnuHelpClick"}));
    std::vector<std::string> bar;
    // The bar flattens the tree in order, and each row gives the id of its parent (0 at the top).
    // Here the checked item shows flag 1 and the disabled one shows flag 2.
    for (const MenuBarItem& item : MenuBarItems(menu))
        bar.push_back(std::to_string(item.parentId) + ">" + item.caption + "#" + std::to_string(item.flags));
    EXPECT_EQ(bar, (std::vector<std::string>{"0>&File#0", "40101>&Open...#0", "40101>-#0", "40101>&Recent#2",
                                             "40104>None#1", "40101>E&xit#0", "0>&Help#0"}));
    // FindMenuItem searches nested items as well, and it returns null for an id that no item has.
    ASSERT_TRUE(FindMenuItem(menu, 40105));
    EXPECT_EQ(FindMenuItem(menu, 40105)->name, "mnuNone");
    EXPECT_FALSE(FindMenuItem(menu, 1));
    // Items with children become POPUPs without an id, and leaves become MENUITEMs. A shortcut is
    // appended after "\t", "-" becomes SEPARATOR, and a disabled or checked item gets GRAYED or
    // CHECKED. Each level adds four spaces.
    EXPECT_EQ(MenuResourceScript("mnuMain", menu),
              "mnuMain MENU\r\nBEGIN\r\n"
              "    POPUP \"&File\"\r\n    BEGIN\r\n"
              "        MENUITEM \"&Open...\\tCtrl+O\", 40102\r\n"
              "        MENUITEM SEPARATOR\r\n"
              "        POPUP \"&Recent\", GRAYED\r\n        BEGIN\r\n"
              "            MENUITEM \"None\", 40105, CHECKED\r\n"
              "        END\r\n"
              "        MENUITEM \"E&xit\", 40106\r\n"
              "    END\r\n"
              "    MENUITEM \"&Help\", 40100\r\n"
              "END\r\n");
}

// The fields of ShortcutKey run key, ctrl, shift and alt. Modifier words ignore case, spaces
// around '+' are allowed, letters are upper-cased, and digits stay characters. Fn maps to 0x70 + n
// - 1, so F4 gives 0x73 and F12 gives 0x7B. F25, a missing key, an unknown modifier and a key of
// two letters are refused.
TEST(FormMenus, ShortcutsBecomeTheFormsKeys) {
    struct Case {
        const char* text;
        bool ok;
        ShortcutKey key;
    } cases[] = {
        {"Ctrl+N", true, {'N', true, false, false}},
        {"ctrl+shift+s", true, {'S', true, true, false}},
        {"Alt+F4", true, {0x73, false, false, true}},
        {"F12", true, {0x7B, false, false, false}},
        {"Del", true, {0x2E, false, false, false}},
        {"Shift + Ins", true, {0x2D, false, true, false}},
        {"Ctrl+5", true, {'5', true, false, false}},
        {"F25", false, {}},
        {"Ctrl+", false, {}},
        {"Hyper+N", false, {}},
        {"Ctrl+NN", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ShortcutKey key;
        // The key is compared only when parsing succeeds, because a refused text leaves nothing
        // defined to check.
        ASSERT_EQ(ParseShortcut(c.text, key), c.ok);
        if (c.ok) {
            EXPECT_EQ(key, c.key);
        }
    }

    FormMenu menu;
    std::string error;
    // The reader takes LF line ends, a ';' comment line and an empty flags field.
    ASSERT_TRUE(ReadMenuFile("; Quillon menu\n&File|mnuFile||40001|\n\t&Open|mnuFileOpen|Ctrl+O|40002|\n"
                             "\t-|||40003|\n\tE&xit|mnuFileExit|Alt+F4|40004|\n&Help|mnuHelp|F1|40005|\n",
                             menu, error))
        << error;
    std::vector<std::string> problems;
    // There is one line per item that has a shortcut, with the key in decimal: 'O' is 79, 0x73 is
    // 115 and 0x70 is 112. VIRTKEY is followed by the modifiers. A shortcut on a top-level item
    // such as Help counts too.
    EXPECT_EQ(AcceleratorResourceScript("MNUMAIN", menu, problems),
              "MNUMAIN ACCELERATORS\r\nBEGIN\r\n"
              "    79, 40002, VIRTKEY, CONTROL\r\n"
              "    115, 40004, VIRTKEY, ALT\r\n"
              "    112, 40005, VIRTKEY\r\n"
              "END\r\n");
    EXPECT_TRUE(problems.empty());

    // No shortcuts, no table; a shortcut that is no key stops the build with its reason.
    ASSERT_TRUE(ReadMenuFile("; Quillon menu\n&File|mnuFile||40001|\n\t&Go|mnuGo|Ctrl+Go|40002|\n", menu, error));
    EXPECT_EQ(AcceleratorResourceScript("MNUMAIN", menu, problems), "");
    // The problem quotes the shortcut and names the item by its C++ name, not its caption.
    EXPECT_EQ(problems, std::vector<std::string>{"The shortcut \"Ctrl+Go\" of the menu item mnuGo is no key."});
}

TEST(FormMenus, BadMenuFilesAreRefused) {
    FormMenu menu;
    std::string error;
    EXPECT_FALSE(ReadMenuFile("\t\tdeep|a||1|\n", menu, error));
    EXPECT_EQ(error, "line 1: the item is nested deeper than the item above it");
    EXPECT_FALSE(ReadMenuFile("; c\nno fields\n", menu, error));
    EXPECT_EQ(error, "line 2: an item needs caption, name, shortcut and identifier");
    // A menu file name is the menu's name plus ".menu". A name made only of digits, or an empty
    // name, gives no file, and '/' becomes '_'.
    EXPECT_EQ(MenuFileName("mnuMain"), "mnuMain.menu");
    EXPECT_EQ(MenuFileName("101"), "");
    EXPECT_EQ(MenuFileName(""), "");
    EXPECT_EQ(MenuFileName("a/b"), "a_b.menu");
}

// The type helper sets a caption and then takes the suggested name, which joins the parent's name
// with the caption's letters, for example "mnuFile" + "Open" = "mnuFileOpen". Rows show four dots
// per level of depth and the shortcut after a tab.
TEST(FormMenus, TheEditorsButtonsShapeTheTree) {
    MenuEditorModel editor{FormMenu{}};
    auto type = [&](const char* caption) {
        editor.Current()->caption = caption;
        editor.Current()->name = editor.SuggestedName(editor.Selected());
    };
    auto rows = [&] {
        std::vector<std::string> texts;
        for (const FlatMenuItem& row : editor.Rows()) texts.push_back(MenuEditorModel::RowText(row) + "=" + row.item.name);
        return texts;
    };
    // On an empty editor, InsertAfter adds the first row and selects it, so Current() points at
    // it.
    editor.InsertAfter();
    type("&File");
    editor.InsertAfter();
    type("&Open...");
    EXPECT_TRUE(editor.Indent());
    // The name is suggested again after indenting, because the suggestion depends on the parent:
    // before the indent, Open would have been suggested as a top-level item.
    editor.Current()->name = editor.SuggestedName(editor.Selected());
    EXPECT_FALSE(editor.Indent());  // never deeper than one below the item above
    // The separator and the next inserted row take the depth of the selected row, so both land
    // under File.
    editor.InsertSeparator();
    editor.InsertAfter();
    type("E&xit");
    editor.Current()->shortcut = "Alt+F4";
    editor.Select(0);
    editor.InsertAfter();  // after File and everything under it
    type("&Help");
    EXPECT_EQ(rows(), (std::vector<std::string>{"&File=mnuFile", "....&Open...=mnuFileOpen", "....-=",
                                                "....E&xit\tAlt+F4=mnuFileExit", "&Help=mnuHelp"}));
    // Help moves above File with nothing under it; File takes its items along.
    EXPECT_TRUE(editor.MoveUp());
    EXPECT_EQ(editor.Selected(), 0);
    EXPECT_FALSE(editor.MoveUp());
    // Moving down skips over File's block of four rows again, which leaves Help at row 4.
    EXPECT_TRUE(editor.MoveDown());
    EXPECT_EQ(editor.Selected(), 4);
    editor.Select(3);
    EXPECT_TRUE(editor.MoveUp());  // Exit above the separator
    // Outdenting lifts Exit to the top level, and a second outdent is refused there. The separator
    // that follows Exit keeps its depth, so it now falls under Exit.
    EXPECT_TRUE(editor.Outdent());
    EXPECT_FALSE(editor.Outdent());
    EXPECT_EQ(rows(), (std::vector<std::string>{"&File=mnuFile", "....&Open...=mnuFileOpen", "E&xit\tAlt+F4=mnuFileExit",
                                                "....-=", "&Help=mnuHelp"}));
    FormMenu menu;
    std::string error;
    // Result turns the flat rows into a tree with three top-level items: File, Exit and Help.
    ASSERT_TRUE(editor.Result(menu, error)) << error;
    ASSERT_EQ(menu.items.size(), 3u);
    EXPECT_EQ(menu.items[1].items.size(), 1u);  // the separator now belongs to Exit
    editor.Select(0);
    // Deleting a row also removes every row nested under it.
    editor.Delete();  // File and Open go together
    EXPECT_EQ(rows(), (std::vector<std::string>{"E&xit\tAlt+F4=mnuFileExit", "....-=", "&Help=mnuHelp"}));

    // Each row is a depth plus an item. BuildMenu refuses a first row nested deeper than 0, an
    // empty name, an empty caption and a repeated name. Its errors number the items from 1 and
    // show the caption in parentheses.
    struct Bad {
        std::vector<FlatMenuItem> rows;
        std::string error;
    };
    const Bad bad[] = {
        {{{1, {"&A", "mnuA", "", false, true, 0, {}}}}, "item 1 (&A) is nested deeper than the item above it"},
        {{{0, {"&A", "", "", false, true, 0, {}}}}, "item 1 (&A) needs a C++ name"},
        {{{0, {"", "mnuA", "", false, true, 0, {}}}}, "item 1 () has no caption"},
        {{{0, {"&A", "mnuA", "", false, true, 0, {}}}, {0, {"&B", "mnuA", "", false, true, 0, {}}}},
         "the name mnuA is used twice"},
    };
    // The same menu and error are reused for every case, so each error must replace the one before
    // it.
    for (const Bad& b : bad) {
        EXPECT_FALSE(BuildMenu(b.rows, menu, error));
        EXPECT_EQ(error, b.error);
    }
}
