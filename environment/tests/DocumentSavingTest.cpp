// Saving and closing code documents: nothing typed is lost, the document asked about is
// the one saved, and a save that fails keeps the window, its text and says why.
#include "DocumentTestSupport.h"

#include <new>

#include "base/ErrorReporter.h"

namespace {

// Holds a file's temporary save name open, so that saving the file fails as it would on a
// full disk or with the file locked.
class SaveBlocker {
public:
    // The temporary name is the file's path with ".~tp" added. CREATE_ALWAYS creates or truncates
    // that file, and share mode 0 makes every other open of the name fail until the destructor
    // closes the handle.
    explicit SaveBlocker(const std::wstring& path)
        : temporary_(path + L".~tp"),
          handle_(CreateFileW(temporary_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr)) {}
    // Closing the handle has to come first, so that the delete of the temporary name can go
    // through.
    ~SaveBlocker() {
        CloseHandle(handle_);
        DeleteFileW(temporary_.c_str());
    }
    SaveBlocker(const SaveBlocker&) = delete;
    SaveBlocker& operator=(const SaveBlocker&) = delete;

private:
    std::wstring temporary_;
    HANDLE handle_;
};

bool StartsWith(const std::wstring& text, const std::wstring& start) { return text.rfind(start, 0) == 0; }

}  // namespace

// Two documents are open, and the second one opened is the active one. The close message goes to
// the first, so a Yes must write the first file and leave the active one dirty.
TEST_F(Documents, YesSavesTheDocumentAskedAboutNotTheActiveOne) {
    const std::wstring first = File(L"save_first.cpp", "a\r\n"), second = File(L"save_second.cpp", "b\r\n");
    frmDocument* asked = documents->OpenExternalFile(first);
    frmDocument* active = documents->OpenExternalFile(second);
    ASSERT_TRUE(asked && active);
    asked->tBox().TypeText(L"changed ");
    active->tBox().TypeText(L"other ");
    Pump();
    ASSERT_EQ(main->GetActiveForm(), active->Handle());
    // One Yes is queued, for the single save question that closing the first document raises.
    prompter.answers = {IDYES};
    SendMessageW(asked->Handle(), WM_CLOSE, 0, 0);
    Pump();
    // The question names the closed document's own path, not the active one's.
    EXPECT_EQ(prompter.shown.back().text, L"Save changes to " + first + L" ?");
    EXPECT_EQ(ReadBytes(first), "changed a\r\n");
    EXPECT_EQ(ReadBytes(second), "b\r\n");
    // After the save the first document is closed, so the manager no longer finds it.
    EXPECT_EQ(documents->FindDocument(first), nullptr);
    EXPECT_TRUE(active->tBox().Dirty());

    // Close all goes through the documents in opening order: each Yes saves its own text.
    const std::wstring third = File(L"save_third.cpp", "c\r\n");
    frmDocument* last = documents->OpenExternalFile(third);
    ASSERT_TRUE(last);
    last->tBox().TypeText(L"third ");
    // Only the second and third documents are still open and dirty, so UnloadAll needs exactly two
    // Yes answers.
    prompter.answers = {IDYES, IDYES};
    // A true result means UnloadAll closed every document.
    EXPECT_TRUE(documents->UnloadAll());
    Pump();
    EXPECT_EQ(ReadBytes(second), "other b\r\n");
    EXPECT_EQ(ReadBytes(third), "third c\r\n");
}

TEST_F(Documents, AFailedSaveKeepsTheWindowItsTextAndSaysWhy) {
    const std::wstring path = File(L"save_fails.cpp", "kept\r\n");
    frmDocument* document = documents->OpenExternalFile(path);
    ASSERT_TRUE(document);
    document->tBox().TypeText(L"typed ");
    {
        SaveBlocker blocked(path);
        // Yes answers the save question and OK dismisses the failure message, so exactly two
        // messages are expected.
        prompter.answers = {IDYES, IDOK};
        SendMessageW(document->Handle(), WM_CLOSE, 0, 0);
        Pump();
        ASSERT_EQ(prompter.shown.size(), 2u);
        // The failure text starts with the path and a blank line, and the reason follows it.
        EXPECT_TRUE(StartsWith(prompter.shown[1].text, L"Can not save " + path + L"\r\n\r\n"));
        EXPECT_NE(prompter.shown[1].text.find(L"in use by another program"), std::wstring::npos);
        ASSERT_TRUE(IsWindow(document->Handle()));
        EXPECT_TRUE(document->tBox().Dirty());
        EXPECT_EQ(document->tBox().Line(1), L"typed kept");
        // File > Save fails the same way and the marker stays.
        main->RunCommand(L"mnuFileSave");
        // The caption keeps its " *" marker, which shows unsaved changes, while the save cannot be
        // written.
        EXPECT_EQ(Caption(document->Handle()), L"save_fails.cpp *");
    }
    // The blocker is gone by now and the file on disk still holds only its old bytes.
    EXPECT_EQ(ReadBytes(path), "kept\r\n");
    main->RunCommand(L"mnuFileSave");
    EXPECT_EQ(ReadBytes(path), "typed kept\r\n");
    // Once the save succeeds, the marker leaves the caption.
    EXPECT_EQ(Caption(document->Handle()), L"save_fails.cpp");
}

TEST_F(Documents, CancelOrAFailedSaveStopsTheExit) {
    const std::wstring path = File(L"save_exit.cpp", "x\r\n");
    frmDocument* document = documents->OpenExternalFile(path);
    ASSERT_TRUE(document);
    document->tBox().TypeText(L"unsaved ");
    // The main window's unload hook asks the document manager, so an exit goes through the same
    // save questions as closing each document.
    main->onUnload = [&] { return documents->UnloadAll(); };
    // Cancel on the save question must leave the main window, the document and its unsaved text in
    // place.
    prompter.answers = {IDCANCEL};
    main->RunCommand(L"mnuFileExit");
    Pump();
    ASSERT_TRUE(main->Handle() && IsWindow(main->Handle()));
    ASSERT_TRUE(IsWindow(document->Handle()));
    EXPECT_TRUE(document->tBox().Dirty());
    {
        SaveBlocker blocked(path);
        // Yes tries the save, which the blocker makes fail, and OK dismisses the error. The exit
        // must stop there.
        prompter.answers = {IDYES, IDOK};
        main->RunCommand(L"mnuFileExit");
        Pump();
        ASSERT_TRUE(main->Handle() && IsWindow(main->Handle()));
        EXPECT_TRUE(document->tBox().Dirty());
    }
    // With nothing blocking, a single Yes saves the file and lets the exit finish, which clears
    // the main window's handle.
    prompter.answers = {IDYES};
    main->RunCommand(L"mnuFileExit");
    Pump();
    EXPECT_EQ(main->Handle(), nullptr);
    EXPECT_EQ(ReadBytes(path), "unsaved x\r\n");
}

TEST_F(Documents, SaveAsRenamesOnlyWhenTheSaveWorked) {
    const std::wstring path = File(L"saveas_old.cpp", "body\r\n");
    const std::wstring target = TempPath(L"saveas_new.cpp");
    // The target is registered with the fixture so that TearDown deletes it as well.
    files.push_back(target);
    frmDocument* document = documents->OpenExternalFile(path);
    ASSERT_TRUE(document);
    document->tBox().TypeText(L"new ");
    // The old file's time differs from the new one's by an hour.
    SetWriteTime(path, 3600);
    {
        SaveBlocker blocked(target);
        prompter.answers = {IDOK};
        // A failed SaveAs returns false, and the document keeps its old name and its dirty
        // caption.
        EXPECT_FALSE(document->SaveAs(target));
        EXPECT_TRUE(StartsWith(prompter.shown.back().text, L"Can not save " + target));
    }
    EXPECT_EQ(Caption(document->Handle()), L"saveas_old.cpp *");
    EXPECT_EQ(document->m_FileName, path);
    ASSERT_TRUE(document->SaveAs(target));
    EXPECT_EQ(Caption(document->Handle()), L"saveas_new.cpp");
    EXPECT_EQ(document->m_FileName, target);
    EXPECT_EQ(ReadBytes(target), "new body\r\n");
    EXPECT_EQ(ReadBytes(path), "body\r\n");
    // The saved time is the new file's: no question about a change made outside.
    const size_t asked = prompter.shown.size();
    // No prompt appears, which shows that the stored time matches the target file written by
    // SaveAs.
    document->NewerDocumentExist();
    EXPECT_EQ(prompter.shown.size(), asked);
}

TEST_F(Documents, AnAddInNeverGetsAFileAsSavedWhenItsSaveFailed) {
    const std::wstring path = File(L"saved_for_addin.cpp", "a\r\n");
    frmDocument* document = documents->OpenExternalFile(path);
    ASSERT_TRUE(document);
    document->tBox().TypeText(L"b");
    {
        SaveBlocker blocked(path);
        prompter.answers = {IDYES, IDOK};
        // Yes tries the save, which fails, and OK dismisses the error. GetFile_Saved then returns
        // nullptr rather than the editor of an unsaved file.
        EXPECT_EQ(documents->GetFile_Saved(path), nullptr);
    }
    EXPECT_TRUE(document->tBox().Dirty());

    // A hidden document an add-in changed, whose save fails on release, is shown instead
    // of destroyed.
    const std::wstring hidden = File(L"released.cpp", "h\r\n");
    // GetFile hands back an editor without a shown document window for it.
    SourceEditor* editor = documents->GetFile(hidden);
    ASSERT_TRUE(editor);
    editor->TypeText(L"add-in ");
    {
        SaveBlocker blocked(hidden);
        prompter.answers = {IDOK};
        // One OK answers the failure message that comes from releasing the changed, blocked file.
        documents->ReleaseForm(hidden);
        Pump();
    }
    frmDocument* kept = documents->GetOpenFile(hidden);
    ASSERT_TRUE(kept);
    EXPECT_TRUE(IsWindowVisible(kept->Handle()));
    EXPECT_EQ(kept->tBox().Line(1), L"add-in h");
}

TEST_F(Documents, ALoadThatFailsHalfwayLeavesNoHiddenDocument) {
    // The length is given as 7 so that the byte after the embedded NUL stays in the file.
    const std::wstring path = File(L"load_throws.bin", std::string("bin\0ary", 7));
    // Running out of memory in the middle of a load, as a huge file can.
    prompter.onMessage = [](const std::wstring&) { throw std::bad_alloc(); };
    EXPECT_THROW(documents->OpenExternalFile(path), std::bad_alloc);
    prompter.onMessage = nullptr;
    Pump();
    EXPECT_EQ(documents->GetOpenFile(path), nullptr);
    // The main window's client area has no child window left over.
    EXPECT_EQ(GetWindow(main->ClientWindow(), GW_CHILD), nullptr);
}

TEST_F(Documents, ABinaryFileAsksFirstAndKeepsItsBytes) {
    // The length is given as 27 so the embedded NULs stay in the content.
    const std::string bytes("MZ\x90\0\x03\0\0\0\x04\0\r\r\nAB\xFF\xFE text\n\x81\x8D\0", 27);
    const std::wstring path = File(L"binary.dat", bytes);
    // No on the question that the file does not look like text makes the open return nullptr.
    prompter.answers = {IDNO};
    EXPECT_EQ(documents->OpenExternalFile(path), nullptr);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_NE(prompter.shown[0].text.find(L"does not look like a text file"), std::wstring::npos);
    prompter.answers = {IDYES};
    frmDocument* document = documents->OpenExternalFile(path);
    ASSERT_TRUE(document);
    // This is an empty selection at the very start of the first line, so "Q" goes in before every
    // original byte.
    document->tBox().SetSelection(1, 1, 1, 1, 0);
    document->tBox().TypeText(L"Q");
    ASSERT_TRUE(document->SaveFile());
    // The saved file is the original bytes unchanged, with only "Q" in front of them.
    EXPECT_EQ(ReadBytes(path), "Q" + bytes);
}

TEST_F(Documents, MixedLineEndingsSaveAsTheyWere) {
    // The first break counts as a lone CR, so the file reads as five lines: "a", an empty line,
    // "b", "c" and "d".
    const std::wstring path = File(L"mixed.cpp", "a\r\r\nb\r\nc\nd");
    frmDocument* document = documents->OpenExternalFile(path);
    ASSERT_TRUE(document);
    document->tBox().SetSelection(3, 2, 3, 2, 0);
    document->tBox().TypeText(L"!");
    document->tBox().NewLine();
    ASSERT_TRUE(document->SaveFile());
    // The new line break ends as the first one in the file did (a lone CR); the others
    // are untouched.
    EXPECT_EQ(ReadBytes(path), "a\r\r\nb!\r\r\nc\nd");
}

TEST_F(Documents, AFailingHandlerReachesTheErrorReporter) {
    const std::wstring path = File(L"handler_fails.cpp", "x\r\n");
    frmDocument* document = documents->OpenExternalFile(path);
    ASSERT_TRUE(document);
    // A key press makes the document's handler throw error 5.
    document->tBox().Events().keyPress = [](int) { throw QuillonError(5, L"Invalid procedure call or argument"); };
    // Ignore answers the error report, so the test can go on.
    prompter.answers = {IDIGNORE};
    SendMessageW(document->tBox().hWnd(), WM_CHAR, L'y', 1);
    ASSERT_FALSE(prompter.shown.empty());
    EXPECT_EQ(prompter.shown.back().caption, L"Unexpected Error");
    // The report names the form and the procedure in which the error surfaced.
    EXPECT_NE(prompter.shown.back().text.find(L"frmDocument, Sub WindowProc"), std::wstring::npos);

    // The main window's handlers too: a failing command is reported, not swallowed.
    main->Commands().Register(L"mnuFileOpen", [](int) { throw QuillonError(53, L"File not found"); });
    prompter.answers = {IDIGNORE};
    // WM_COMMAND carrying the menu item's id runs the command registered under that name.
    SendMessageW(main->Handle(), WM_COMMAND, main->Menus().Find(L"mnuFileOpen")->id, 0);
    EXPECT_NE(prompter.shown.back().text.find(L"frmMain, Sub WindowProc"), std::wstring::npos);
    EXPECT_NE(prompter.shown.back().text.find(L"File not found"), std::wstring::npos);
}
