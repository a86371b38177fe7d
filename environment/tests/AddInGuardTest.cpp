// Add-ins that do not answer, or crash: what the user is asked and what is kept.
#include "AddInTestSupport.h"

#include <fstream>
#include <sstream>

#include "project/AddInGuard.h"
#include "project/DocumentRecovery.h"

namespace {

// The folders under root (recovery folders are named by time).
std::vector<std::wstring> Folders(const std::wstring& root) {
    // Only the direct subfolders of root are listed, without the "." and ".." entries that the
    // wildcard search also returns; a root that is missing or cannot be searched gives an empty
    // list, so tests can count folders before anything was written.
    std::vector<std::wstring> found;
    WIN32_FIND_DATAW data;
    HANDLE search = FindFirstFileW((root + L"\\*").c_str(), &data);
    // When nothing matches, the handle is invalid and must not reach FindClose, so the function
    // returns before the loop.
    if (search == INVALID_HANDLE_VALUE) return found;
    do {
        const std::wstring name = data.cFileName;
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && name != L"." && name != L"..")
            found.push_back(root + L"\\" + name);
    } while (FindNextFileW(search, &data));
    FindClose(search);
    return found;
}

// Deletes only two levels: the files in each subfolder, then those subfolders, then the
// last_run.txt note at the root, then the root itself. Results are not checked, so calling it on a
// root that does not exist does nothing.
void RemoveTree(const std::wstring& root) {
    for (const std::wstring& folder : Folders(root)) {
        WIN32_FIND_DATAW data;
        HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &data);
        if (search != INVALID_HANDLE_VALUE) {
            // The "." and ".." entries are passed to DeleteFileW as well; those calls fail and the
            // failure is ignored.
            do DeleteFileW((folder + L"\\" + data.cFileName).c_str());
            while (FindNextFileW(search, &data));
            FindClose(search);
        }
        RemoveDirectoryW(folder.c_str());
    }
    DeleteFileW((root + L"\\last_run.txt").c_str());
    RemoveDirectoryW(root.c_str());
}

class AddInGuarding : public AddInTest {
protected:
    // Clears any recovery folders left from an earlier run, so the folder counts asserted below
    // start from zero.
    void SetUp() override {
        AddInTest::SetUp();
        recoveryRoot = TempPath(L"QuillonRecoveryTest");
        RemoveTree(recoveryRoot);
    }
    void TearDown() override {
        host->UnloadAddins();  // still watched: a call that does not answer is given up
        // host->watch is a plain pointer to the guard, so it is cleared before guard.reset()
        // destroys the guard; reversing these two lines would leave the host pointing at a freed
        // object during the rest of teardown.
        host->watch = nullptr;
        guard.reset();
        if (documents) {
            // Each document is marked clean first, so UnloadAll sees no unsaved changes in the
            // text that OpenUnsavedDocument typed.
            for (const auto& document : documents->Documents()) document->tBox().SetDirty(false);
            documents->UnloadAll();
        }
        AddInTest::TearDown();
        RemoveTree(recoveryRoot);
        for (const auto& path : files) DeleteFileW(path.c_str());
    }
    // An open document with typing that was never saved.
    void OpenUnsavedDocument() {
        files.push_back(TempPath(L"unsaved_work.cpp"));
        std::ofstream(std::string(files.back().begin(), files.back().end())) << "int saved;\n";
        frmDocument* document = documents->OpenExternalFile(files.back());
        ASSERT_TRUE(document);
        document->tBox().MoveToLine(1);
        document->tBox().TypeText(L"int typed; ");
        ASSERT_TRUE(document->tBox().Dirty());
    }
    std::function<std::wstring()> Recovery() {
        // Returns a callback rather than a result, so the unsaved documents are collected when the
        // guard decides to keep copies, not when the guard is made.
        return [this] { return KeepRecoveryCopies(UnsavedDocuments(*documents), recoveryRoot); };
    }
    void Guard(AddInGuard::Times times) {
        // Each test gives one of the two times as 600000, so that only the other time can run out
        // during the test.
        guard = std::make_unique<AddInGuard>(Recovery(), times);
        host->watch = guard.get();
    }
    std::unique_ptr<AddInGuard> guard;
    std::wstring recoveryRoot;
    std::vector<std::wstring> files;
};

}  // namespace

TEST_F(AddInGuarding, AnOutOfProcessAddInThatDoesNotAnswerCanBeGivenUp) {
    WriteAddInFile(L"1", {kLocalAddIn});
    Load();
    // Guarded from here: on a slow machine, connecting to the server can take longer than
    // the answer time and would ask a question of its own.
    Guard({300, 600000});
    // Id 8 is the out-of-process add-in's id (see AddInHostTest), so event 22 is dispatched to it.
    host->builderId = [] { return 8L; };
    // The add-in is told to hold event 22, with 3000 as the wait, which is longer than the guard's
    // 300, so the question is asked.
    ASSERT_EQ(Run(1, L"HangOn|22|3000"), L"ok");
    prompter.answers = {IDNO, IDYES};  // wait once more, then give up
    // After the user gives up, the dispatch still answers "0", the same answer a failing event
    // gives in FailingEventsAreLoggedAndAnswerZero.
    EXPECT_EQ(host->DispatchAddInEvent(22, ComVariant::Text(L"C:\\p.qcp")).AsText(), L"0");
    ASSERT_EQ(prompter.shown.size(), 2u);
    const std::wstring& asked = prompter.shown[0].text;
    EXPECT_EQ(asked.rfind(L"The add-in 'QuilTestAddIns.Local' has not answered for ", 0), 0u) << asked;
    EXPECT_NE(asked.find(L" seconds.\r\nStop waiting for it?"), std::wstring::npos) << asked;
    // The low four bits of the flags hold only the button set, so masking with 0xF ignores the
    // icon and default-button bits.
    EXPECT_EQ(prompter.shown[0].flags & 0xF, static_cast<UINT>(MB_YESNO));
    EXPECT_NE(LogText().find("Error of addin: 0x80010002::"), std::string::npos) << LogText();  // call cancelled
    // Cleared so that no queued answer carries over into TearDown, whose unload is still watched
    // by the guard.
    prompter.answers.clear();
}

TEST_F(AddInGuarding, AnInProcessAddInThatDoesNotReturnGetsTheUnsavedWorkCopied) {
    Guard({600000, 300});
    WriteAddInFile(L"1", {kInProcAddIn});
    Load();
    OpenUnsavedDocument();
    host->builderId = [] { return 7L; };
    ASSERT_EQ(Run(1, L"HangOn|22|1500"), L"ok");
    // No answers are queued here: for an in-process add-in the expected outcome is a set of kept
    // copies and a log line, not a question.
    host->DispatchAddInEvent(22);

    // Exactly one recovery folder must appear. It holds the copy under the document's own file
    // name, plus an index recovered.txt in which the name is followed by a tab.
    const std::vector<std::wstring> kept = Folders(recoveryRoot);
    ASSERT_EQ(kept.size(), 1u);
    // The copy ends its line with CR LF, even though the file on disk was written with a plain
    // "\n".
    EXPECT_EQ(ReadBytes(kept[0] + L"\\unsaved_work.cpp"), "\xEF\xBB\xBFint typed; int saved;\r\n");
    const std::string index = ReadBytes(kept[0] + L"\\recovered.txt");
    EXPECT_NE(index.find("unsaved_work.cpp\t"), std::string::npos);
    EXPECT_NE(LogText().find("Add-in 'QuilTestAddIns.InProc' has not returned from event 22 after 1 s; copies of "
                             "the unsaved documents were kept in "),
              std::string::npos)
        << LogText();
}

// Run by the next test in a process of its own: an in-process add-in crashes.
TEST_F(AddInGuarding, DISABLED_CrashingChild) {
    // Both times are 600000, so only the crash filter installed next is under test. This test runs
    // only when AddInCrash starts it in a process of its own, because the crash ends that process.
    Guard({600000, 600000});
    guard->InstallCrashFilter();
    WriteAddInFile(L"1", {kInProcAddIn});
    Load();
    OpenUnsavedDocument();
    host->builderId = [] { return 7L; };
    ASSERT_EQ(Run(1, L"CrashOn|22"), L"ok");
    host->DispatchAddInEvent(22);
    // Reached only if the dispatch returned, which means the process survived.
    ADD_FAILURE() << "the add-in did not crash";
}

TEST(AddInCrash, TheUnsavedWorkIsKeptAndTheCrashLogged) {
    wchar_t exe[MAX_PATH];
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    // Starts this same test program again, with a filter that selects only the disabled child
    // test.
    std::wstring command = L"\"" + std::wstring(exe) +
                           L"\" --gtest_filter=AddInGuarding.DISABLED_CrashingChild --gtest_also_run_disabled_tests";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // command.data() passes a writable buffer, which CreateProcessW requires for its command line.
    ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process));
    // Waits at most two minutes, so a child that hangs fails this test instead of blocking the
    // whole run.
    ASSERT_EQ(WaitForSingleObject(process.hProcess, 120000), WAIT_OBJECT_0);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    // The child's exit code is the access violation itself, so the crash filter let the exception
    // end the process after it had kept the copies.
    EXPECT_EQ(code, static_cast<DWORD>(EXCEPTION_ACCESS_VIOLATION));

    // The child's fixture used this same root, and its TearDown never ran, so its copies are still
    // here; the cleanup at the end of this test stands in for that TearDown.
    const std::wstring root = TempPath(L"QuillonRecoveryTest");
    const std::vector<std::wstring> kept = Folders(root);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadBytes(kept[0] + L"\\unsaved_work.cpp"), "\xEF\xBB\xBFint typed; int saved;\r\n");
    // TakeRecoveryNote returns the folder that the crashed run recorded.
    EXPECT_EQ(TakeRecoveryNote(root), kept[0]);  // announced at the next start
    const std::string log = ReadBytes(TempPath(L"QuillonAddInTest.log"));
    EXPECT_NE(log.find("Error: Quillon stopped after exception 0xC0000005 in add-in 'QuilTestAddIns.InProc' (event "
                       "22); copies of the unsaved documents were kept in "),
              std::string::npos)
        << log;
    RemoveTree(root);
    DeleteFileW(TempPath(L"unsaved_work.cpp").c_str());
}

TEST_F(AddInGuarding, TheNextStartTellsWhereTheCopiesAreUnlessTheRunEndedNormally) {
    // The copies share one folder and are named by file name only, so two paths that both end in
    // a.cpp must not overwrite each other.
    const std::wstring folder = KeepRecoveryCopies({{L"C:\\work\\a.cpp", L"int a;"}, {L"D:\\b\\a.cpp", L"int b;"}},
                                                   recoveryRoot);
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(ReadBytes(folder + L"\\a.cpp"), "\xEF\xBB\xBFint a;");
    EXPECT_EQ(ReadBytes(folder + L"\\2_a.cpp"), "\xEF\xBB\xBFint b;");  // the same name twice
    // IDNO declines opening the folder, so nothing is launched during the test.
    prompter.answers = {IDNO};
    AnnounceRecoveredDocuments(recoveryRoot);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, L"Quillon did not end normally last time. Copies of the documents that were not "
                                      L"saved are in\r\n" + folder + L"\r\nOpen that folder now?");
    AnnounceRecoveredDocuments(recoveryRoot);  // told once
    EXPECT_EQ(prompter.shown.size(), 1u);

    // New copies followed by ForgetRecoveryNote model a run that kept copies and then ended
    // normally; in that case nothing is announced.
    KeepRecoveryCopies({{L"C:\\work\\c.cpp", L"int c;"}}, recoveryRoot);
    ForgetRecoveryNote(recoveryRoot);  // the run went on and ended normally
    AnnounceRecoveredDocuments(recoveryRoot);
    EXPECT_EQ(prompter.shown.size(), 1u);
    EXPECT_TRUE(KeepRecoveryCopies({}, recoveryRoot).empty());  // nothing unsaved: nothing kept
}
