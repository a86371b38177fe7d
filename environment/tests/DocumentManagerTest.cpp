// Code documents through the document manager, with real windows and files.
#include "DocumentTestSupport.h"

#include <fstream>
#include <memory>
#include <sstream>

#include "editor/frmGoto.h"
#include "project/DocumentRules.h"
#include "project/clsDocuments.h"
#include "base/ErrorReporter.h"
#include "base/WindowMenu.h"
#include "shell/frmMain.h"


// Kinds go by extension in any letter case: .cpp and .hxx are language 0, .java is 1 and .frm is
// 2, all coloured, and .hxx takes the header icon. A name with no known extension, such as
// notes.txt or Makefile, is language 0, FILE_OTHER and not coloured.
TEST(DocumentRules, KindsAndRelativePaths) {
    struct KindCase { const wchar_t* path; int language; const wchar_t* icon; bool colour; };
    for (const KindCase& c : {KindCase{L"a.cpp", 0, L"FILE_IMPLEMENT", true}, KindCase{L"A.HXX", 0, L"FILE_DEF", true},
                              KindCase{L"x\\Main.java", 1, L"FILE_IMPLEMENT", true},
                              KindCase{L"m.frm", 2, L"FILE_IMPLEMENT", true}, KindCase{L"notes.txt", 0, L"FILE_OTHER", false},
                              KindCase{L"Makefile", 0, L"FILE_OTHER", false}}) {
        const DocumentKind kind = KindForFile(c.path);
        EXPECT_EQ(kind.language, c.language);
        EXPECT_STREQ(kind.icon, c.icon);
        EXPECT_EQ(kind.colourSyntax, c.colour);
    }
    struct PathCase { const wchar_t* target; const wchar_t* base; const wchar_t* expected; };
    for (const PathCase& c : {PathCase{L"C:\\proj\\src\\a.cpp", L"C:\\proj\\src\\", L"a.cpp"},
                              PathCase{L"C:\\proj\\", L"C:\\proj\\src\\", L"..\\"},
                              PathCase{L"C:\\proj\\inc\\b.h", L"C:\\proj\\src\\", L"..\\inc\\b.h"},
                              PathCase{L"c:\\PROJ\\inc\\b.h", L"C:\\proj\\src\\deep\\", L"..\\..\\inc\\b.h"},
                              PathCase{L"D:\\x.cpp", L"C:\\proj\\", L"D:\\x.cpp"}})
        EXPECT_EQ(RelativePath(c.target, c.base), c.expected) << std::wstring(c.target).size();
    // A COLORREF keeps blue in its third byte, so blue 128 is 128 * 65536 = 8388608, written in
    // decimal.
    EXPECT_EQ(ColourText(0, 0, 128), L"8388608");
}

TEST_F(Documents, SettingsWithDefaultsAndTheUnknownName) {
    // Names match in any letter case and unset ones give their defaults. True is stored as 1 and
    // 12.7 as 12. An unknown name throws QuillonError 8001 naming it.
    EXPECT_EQ(documents->GetSettings(L"Fontsize"), L"10");
    EXPECT_EQ(documents->GetSettings(L"Keywords"), L"8388608");
    documents->SetSettings(L"autobackup", L"True");
    EXPECT_EQ(documents->GetSettings(L"AutoBackup"), L"1");
    documents->SetSettings(L"QuickHelpTime", L"12.7");
    EXPECT_EQ(documents->GetSettings(L"QUICKHELPTIME"), L"12");
    try {
        documents->GetSettings(L"Colour of money");
        FAIL() << "no error";
    } catch (const QuillonError& error) {
        EXPECT_EQ(error.Number(), 8001);
        EXPECT_EQ(error.Text(), L"No such property 'Colour of money'");
    }
}

TEST_F(Documents, ACodeDocumentOpensWhereTheLastOneWas) {
    frmDocument* first = documents->OpenExternalFile(File(L"doc_place1.cpp", "int a;\r\n"));
    ASSERT_TRUE(first);
    // The first window is put at (24, 12), 500 by 300 in its parent, and then closed. The next
    // document is expected at that rectangle, read back in the parent's client coordinates through
    // MapWindowPoints.
    SetWindowPos(first->Handle(), nullptr, 24, 12, 500, 300, SWP_NOZORDER);
    SendMessageW(first->Handle(), WM_CLOSE, 0, 0);
    frmDocument* second = documents->OpenExternalFile(File(L"doc_place2.cpp", "int b;\r\n"));
    ASSERT_TRUE(second);
    RECT place{};
    GetWindowRect(second->Handle(), &place);
    MapWindowPoints(HWND_DESKTOP, GetParent(second->Handle()), reinterpret_cast<POINT*>(&place), 2);
    EXPECT_EQ((std::vector<LONG>{place.left, place.top, place.right, place.bottom}), (std::vector<LONG>{24, 12, 524, 312}));
}

TEST_F(Documents, OpenEditSaveAndTheMarker) {
    const std::wstring path = File(L"doc_edit.cpp", "int main() {\r\n}\r\n");
    frmDocument* document = documents->OpenExternalFile(path);
    ASSERT_TRUE(document);
    EXPECT_EQ(Caption(document->Handle()), L"doc_edit.cpp");
    EXPECT_EQ(GetWindowTag(document->Handle()), WindowTag::Code);
    document->tBox().SetSelection(1, 13, 1, 13, 0);
    document->tBox().TypeText(L" return 0;");
    EXPECT_EQ(Caption(document->Handle()), L"doc_edit.cpp *");
    document->tBox().TypeText(L" ");
    SendMessageW(document->tBox().hWnd(), WM_CHAR, L'x', 1);
    EXPECT_EQ(Caption(document->Handle()), L"doc_edit.cpp *");  // never a second marker
    document->SaveFile();
    EXPECT_EQ(Caption(document->Handle()), L"doc_edit.cpp");
    EXPECT_EQ(ReadBytes(path), "int main() { return 0; x\r\n}\r\n");
    // The same path in other letter case finds the first window.
    std::wstring other = path;
    for (wchar_t& c : other) c = static_cast<wchar_t>(towupper(c));
    EXPECT_EQ(documents->OpenExternalFile(other), document);
    EXPECT_EQ(documents->Documents().size(), 1u);
}

TEST_F(Documents, AFileChangedOnDiskIsQuestionedOnlyWithAutoReload) {
    const std::wstring path = File(L"doc_reload.cpp", "one\r\n");
    frmDocument* document = documents->OpenExternalFile(path);
    ASSERT_TRUE(document);
    // Nothing is asked while the file is as it was loaded.
    document->NewerDocumentExist();
    EXPECT_TRUE(prompter.shown.empty());  // unchanged on disk
    { std::ofstream out(std::string(path.begin(), path.end()), std::ios::binary); out << "two\r\n"; }
    // After the rewrite, SetWriteTime moves the file's time. With AutoReload 0 nothing is asked;
    // with AutoReload 1 the question comes once.
    SetWriteTime(path, 120);
    documents->SetSettings(L"AutoReload", L"0");
    document->NewerDocumentExist();
    EXPECT_TRUE(prompter.shown.empty());
    documents->SetSettings(L"AutoReload", L"1");
    prompter.answers = {IDNO};
    // No keeps the old text but takes the new time, so the next question needs a later time (240).
    // Yes then reloads "two".
    document->NewerDocumentExist();
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text.find(path + L"\r\n\r\nFile was modified outside the editor. Reload it? (saved="), 0u);
    EXPECT_EQ(document->tBox().Line(1), L"one");
    document->NewerDocumentExist();  // No took the new time: no second question
    EXPECT_EQ(prompter.shown.size(), 1u);
    SetWriteTime(path, 240);
    prompter.answers = {IDYES};
    document->NewerDocumentExist();
    EXPECT_EQ(document->tBox().Line(1), L"two");
}

TEST_F(Documents, GetFileSavedAsksAndNoLeavesTheFileUnsaved) {
    const std::wstring path = File(L"doc_saved.cpp", "a\r\n");
    frmDocument* document = documents->OpenExternalFile(path);
    ASSERT_TRUE(document);
    document->tBox().TypeText(L"changed ");
    prompter.answers = {IDNO};
    // For a modified open file, GetFile_Saved asks first. No returns null and leaves the file
    // modified; Yes saves it and returns the window's editor, held until ReleaseForm.
    EXPECT_EQ(documents->GetFile_Saved(path), nullptr);
    EXPECT_EQ(prompter.shown.back().text, L"Must save file before proceeding\r\nSave " + path + L" ?");
    EXPECT_TRUE(document->tBox().Dirty());
    prompter.answers = {IDYES};
    SourceEditor* editor = documents->GetFile_Saved(path);
    ASSERT_EQ(editor, &document->tBox());
    EXPECT_FALSE(editor->Dirty());
    EXPECT_TRUE(editor->Held());
    documents->ReleaseForm(path);
    EXPECT_FALSE(editor->Held());

    // A file not open yet is opened hidden and held, and released by closing it.
    const std::wstring hidden = File(L"doc_hidden.cpp", "b\r\n");
    SourceEditor* fetched = documents->GetFile_Saved(hidden);
    ASSERT_TRUE(fetched);
    EXPECT_TRUE(fetched->Held());
    frmDocument* open = documents->GetOpenFile(hidden);
    ASSERT_TRUE(open);
    EXPECT_FALSE(IsWindowVisible(open->Handle()));
    documents->ReleaseForm(hidden);
    // The hidden window is found gone only after the pump.
    Pump();
    EXPECT_EQ(documents->GetOpenFile(hidden), nullptr);
}

TEST_F(Documents, TextFilesOpenWithoutColouringAndFailuresAreReported) {
    const std::wstring path = File(L"doc_notes.txt", "int is not a keyword here\r\n");
    frmDocument* document = documents->OpenExternalFile(path);
    ASSERT_TRUE(document);
    // A .txt file opens without syntax colouring but still gets a small icon. A missing file
    // returns null, and its message ends with the system's text for the failure.
    EXPECT_FALSE(document->tBox().ColorSyntax());
    EXPECT_TRUE(reinterpret_cast<HICON>(SendMessageW(document->Handle(), WM_GETICON, ICON_SMALL, 0)));
    EXPECT_EQ(documents->OpenExternalFile(path + L".missing"), nullptr);
    ASSERT_FALSE(prompter.shown.empty());
    EXPECT_EQ(prompter.shown.back().text,
              L"Can not load " + path + L".missing\r\nSomebody else is using it?\r\n\r\nThe file does not exist.");
}

TEST_F(Documents, StatusTextsTheEditMenuAndClosing) {
    const std::wstring path = File(L"doc_status.cpp", "alpha beta\r\ngamma\r\n");
    frmDocument* document = documents->OpenExternalFile(path);
    ASSERT_TRUE(document);
    document->tBox().SetSelection(1, 1, 1, 1, 0);
    // Columns count from 1, so selecting columns 1 to 6 gives length 5, "alpha". With that
    // selection Cut is enabled and Find Next is not, and Delete removes "alpha", leaving " beta".
    EXPECT_EQ(main->StatusText(), L"Line 1 Col 1");
    document->tBox().SetSelection(1, 1, 1, 6, 0);
    EXPECT_EQ(main->StatusText(), L"Line 1 Col 6 selection length 5 chars");
    document->UpdateEditMenu(main->Menus());
    EXPECT_TRUE(main->Menus().Find(L"mnuEditCut")->enabled);
    EXPECT_FALSE(main->Menus().Find(L"mnuEditFindNext")->enabled);
    document->ExecuteMenuCommand(L"mnuEditDelete");
    EXPECT_EQ(document->tBox().Line(1), L" beta");
    // Closing a modified document asks; Cancel keeps it, No closes without saving.
    prompter.answers = {IDCANCEL};
    SendMessageW(document->Handle(), WM_CLOSE, 0, 0);
    EXPECT_EQ(prompter.shown.back().text, L"Save changes to " + path + L" ?");
    ASSERT_EQ(documents->Documents().size(), 1u);
    prompter.answers = {IDNO};
    SendMessageW(document->Handle(), WM_CLOSE, 0, 0);
    Pump();
    EXPECT_TRUE(documents->Documents().empty());
    EXPECT_EQ(ReadBytes(path), "alpha beta\r\ngamma\r\n");
    EXPECT_EQ(main->StatusText(), L"Ready");
}

TEST(GotoDialog, ANonNumericEntryKeepsItOpen) {
    frmGoto dialog;
    // onShown runs while the modal dialog is up. "twelve" is refused and the dialog stays open; "
    // 42 " is taken without its spaces. Cancel makes ShowModal return false.
    dialog.onShown = [](frmGoto& shown) {
        shown.SetEntry(L"twelve");
        shown.PressOK();
        EXPECT_TRUE(IsWindow(shown.Handle()));  // still open
        shown.SetEntry(L" 42 ");
        shown.PressOK();
    };
    EXPECT_TRUE(dialog.ShowModal(nullptr));
    EXPECT_EQ(dialog.Line(), 42);
    frmGoto cancelled;
    cancelled.onShown = [](frmGoto& shown) { shown.PressCancel(); };
    EXPECT_FALSE(cancelled.ShowModal(nullptr));
}

#include "editor/frmSearch.h"

TEST_F(Documents, SearchAndReplace) {
    const std::wstring path = File(L"doc_search.cpp", "abc ABC abc\r\nxyz\r\n");
    frmDocument* document = documents->OpenExternalFile(path);
    ASSERT_TRUE(document);
    std::vector<std::wstring> statuses;
    frmSearch search([&](const std::wstring& text) { statuses.push_back(text); });
    ASSERT_TRUE(search.Create(main->Handle()));
    search.InitDialog(*document, false);
    wchar_t caption[64] = {};
    GetWindowTextW(search.Handle(), caption, 64);
    EXPECT_STREQ(caption, L"Search and replace");

    // An empty search text beeps and opens the dialog.
    search.ClickFind();
    // The beep is counted by the fixture's prompter.
    EXPECT_EQ(prompter.beeps, 1);
    EXPECT_TRUE(IsWindowVisible(search.Handle()));

    search.SetMatchCase(true);
    search.SetSearchText(L"abc");
    search.ClickFind();
    search.ClickFind();
    search.SetSearchText(L"ABC");
    search.ClickFind();
    // With Match case on, the history holds each text once, newest first, with "abc" and "ABC"
    // kept apart.
    EXPECT_EQ(search.SearchHistory(), (std::vector<std::wstring>{L"ABC", L"abc"}));  // one "abc", and "ABC" apart
    EXPECT_EQ(statuses.back(), L"String found");
    EXPECT_EQ(document->LastFind(), L"ABC");

    // Replace, then a failing search: Replace is off until a combo changes.
    search.SetReplaceText(L"");
    search.ClickReplace();
    EXPECT_EQ(statuses.back(), L"No more matches found");
    EXPECT_FALSE(search.ReplaceEnabled());
    EXPECT_EQ(search.ReplaceHistory(), (std::vector<std::wstring>{L""}));  // an empty text is recorded too
    search.SetReplaceText(L"q");
    EXPECT_TRUE(search.ReplaceEnabled());

    // Replace All reports by whether text was selected.
    document->tBox().SetSelection(2, 1, 2, 2, 0);
    search.SetSearchText(L"zzz");
    search.ClickReplaceAll();
    EXPECT_EQ(prompter.shown.back().text, L"Selection replaced!");
    document->tBox().SetSelection(1, 1, 1, 1, 0);
    search.SetSearchText(L"abc");
    search.ClickReplaceAll();
    EXPECT_EQ(prompter.shown.back().text, L"String replaced!");
    EXPECT_EQ(document->tBox().Line(1), L"q  q");
    EXPECT_FALSE(IsWindowVisible(search.Handle()));
}

#include "base/CommandLine.h"
#include "base/PrivateIni.h"

TEST_F(Documents, OpenAsksForAFileAndKeepsTheRecentList) {
    // The recent list lives in recent_files.ini in the program folder, which is deleted first so
    // the list starts empty.
    const std::wstring ini = ProgramFolder() + L"\\recent_files.ini";
    DeleteFileW(ini.c_str());
    const std::wstring path = File(L"doc_recent.cpp", "x\r\n");
    prompter.fileAnswers = {path, L""};
    // An empty path asks with the open dialog, with the source filter second, and records the
    // chosen file.
    ASSERT_TRUE(documents->OpenExternalFile(L""));
    ASSERT_EQ(prompter.fileDialogs.size(), 1u);
    EXPECT_EQ(prompter.fileDialogs[0].title, L"Open a file");
    EXPECT_EQ(prompter.fileDialogs[0].filterIndex, 2u);  // source files first
    RecentFileList recent(PrivateIni(ini), L"UserFiles");
    EXPECT_EQ(recent.Files(), (std::vector<std::wstring>{path}));
    EXPECT_EQ(documents->OpenExternalFile(L""), nullptr);  // nothing chosen
    EXPECT_EQ(prompter.fileDialogs[1].folder, ExtractPath(path));  // starts where the last file was
    // f0 to f11 plus the earlier file make 13, cut to the newest 10, f11 down to f2. Adding
    // c:\F5.CPP moves it to the front and drops C:\f5.cpp as the same path in other letter case,
    // so 10 remain.
    for (int i = 0; i < 12; ++i) recent.Add(L"C:\\f" + std::to_wstring(i) + L".cpp");
    recent.Add(L"c:\\F5.CPP");
    const auto files = recent.Files();
    EXPECT_EQ(files.size(), 10u);
    EXPECT_EQ(files[0], L"c:\\F5.CPP");
    EXPECT_EQ(std::count_if(files.begin(), files.end(), [](const std::wstring& f) { return f == L"C:\\f5.cpp"; }), 0);
    // Any path survives, also one the code page has no characters for.
    const std::wstring foreign = L"C:\\\x10C\x65E5\x672C\\\x0444\x0430\x0439\x043B.cpp";
    recent.Add(foreign);
    // Each check reads through a new list, so the path and the order come from the file.
    EXPECT_EQ(RecentFileList(PrivateIni(ini), L"UserFiles").Files().front(), foreign);
    EXPECT_EQ(RecentFileList(PrivateIni(ini), L"UserFiles").Files()[1], L"c:\\F5.CPP");
    DeleteFileW(ini.c_str());
}
