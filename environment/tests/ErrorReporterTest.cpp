/*
 * Tests the error reporter. ReportError appends one detail line to an error file in the program
 * folder and shows a message through the fixture's prompter, whose scripted answers become
 * verdicts. RunGuarded runs a list of steps and reports each thrown QuillonError; the answer then
 * decides whether to run the step again, skip past it or leave. SetUp fixes the program path and
 * deletes the error file, so each test counts lines from an empty file.
 */
#include "ShellTestSupport.h"

#include <windows.h>

#include <fstream>
#include <sstream>

#include "base/ErrorReporter.h"

namespace {

// Only '\n' is counted, so a last line without one would not count. Each report ends in "\r\n",
// which makes the count equal the number of reports.
int CountLines(const std::string& text) {
    int lines = 0;
    for (char c : text) lines += c == '\n';
    return lines;
}

class Reporter : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        ErrorReporter::Instance().SetProgramPath(L"C:\\Quillon\\Quillon.exe");
        errorFile = ProgramFolder() + L"\\quillon.err";
        DeleteFileW(errorFile.c_str());
    }
    void TearDown() override {
        DeleteFileW(errorFile.c_str());
        ShellTest::TearDown();
    }
    std::wstring errorFile;
};

}  // namespace

TEST_F(Reporter, WritesTheLineAndShowsTheMessage) {
    prompter.answers = {IDIGNORE};
    // The record passed is {number, description, line, source}. The expected file text narrows the
    // wide detail one character at a time, which matches only because every character in it is
    // ASCII.
    const int verdict = ReportError(L"frmMain", L"Sub MDIForm_Load", {9, L"Subscript out of range", 42, L"Quillon"});
    EXPECT_EQ(verdict, kVerdictIgnore);
    const std::wstring detail =
        L"C:\\Quillon\\Quillon.exe program error #9 (Subscript out of range) occured in module frmMain, Sub "
        L"MDIForm_Load, line 42.";
    EXPECT_EQ(ReadBytes(errorFile), "Quillon reports " + std::string(detail.begin(), detail.end()) + "\r\n");
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].caption, L"Unexpected Error");
    EXPECT_EQ(prompter.shown[0].flags, static_cast<UINT>(MB_ABORTRETRYIGNORE | MB_ICONERROR));
    EXPECT_EQ(prompter.shown[0].text,
              L"Quillon has unexpected problem. This error is logged on your hard disk (file " + errorFile +
                  L"). Please send this file to " + ErrorReporter::kSupportAddress +
                  L". Here are details of the error:\r\n" + detail);
}

TEST_F(Reporter, NamesARemoteSource) {
    // When the source names another component, the line gains a sentence naming it, taken from the
    // source text as the expected string shows.
    const std::wstring line = ErrorReporter::Instance().DetailLine(
        L"clsDocuments", L"Function GetDoc", {440, L"Automation error", 7, L"5QuilAdd.Builder!clsMain"});
    EXPECT_EQ(line,
              L"C:\\Quillon\\Quillon.exe program error #440 (Automation error) occured in module clsDocuments, Function "
              L"GetDoc, line 7. This error was generated remotely by QuilAdd.Builder, a component of "
              L"C:\\Quillon\\Quillon.exe.");
}

TEST_F(Reporter, VerdictsOfTheButtons) {
    struct Case { int button; int verdict; };
    // Each prompter button maps to exactly one verdict, and IDCANCEL maps to leaving.
    for (const Case& c : {Case{IDABORT, kVerdictAbort}, Case{IDRETRY, kVerdictRetry}, Case{IDIGNORE, kVerdictIgnore},
                          Case{IDCANCEL, kVerdictLeave}}) {
        prompter.answers = {c.button};
        EXPECT_EQ(ReportError(L"m", L"Sub p", {1, L"x", 1, L""}), c.verdict);
    }
}

TEST_F(Reporter, RetryIgnoreAndAbortInAGuardedProcedure) {
    // Retry twice, then ignore: three reports, three lines, and the next step runs.
    prompter.answers = {IDRETRY, IDRETRY, IDIGNORE};
    // On retry the throwing step runs again, so three answers give three attempts and three logged
    // lines. The final ignore moves on, which is why the following step runs exactly once.
    int attempts = 0, after = 0;
    auto outcome = RunGuarded(L"mdlTest", L"Sub Steps", {
        [&] { ++attempts; throw QuillonError(53, L"File not found"); },
        [&] { ++after; },
    });
    EXPECT_EQ(outcome, StepsOutcome::Completed);
    EXPECT_EQ(attempts, 3);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(CountLines(ReadBytes(errorFile)), 3);

    // Abort leaves with what was assigned so far.
    prompter.answers = {IDABORT};
    int result = 0;
    // Abort stops at the throwing step: the step after it never runs, so result keeps the 7 set
    // before the throw. The shown message names the procedure.
    outcome = RunGuarded(L"mdlTest", L"Function Value", {
        [&] { result = 7; },
        [&] { throw QuillonError(5, L"Invalid procedure call or argument"); },
        [&] { result = 99; },
    });
    EXPECT_EQ(outcome, StepsOutcome::Left);
    EXPECT_EQ(result, 7);
    EXPECT_NE(prompter.shown.back().text.find(L"Function Value, line "), std::wstring::npos);
}

TEST_F(Reporter, AnErrorFileThatCannotBeOpenedStillAsks) {
    // Hold the file open without sharing: the reporter cannot append, and still asks.
    HANDLE locked = CreateFileW(errorFile.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(locked, INVALID_HANDLE_VALUE);
    prompter.answers = {IDIGNORE};
    EXPECT_EQ(ReportError(L"m", L"Sub p", {1, L"x", 1, L""}), kVerdictIgnore);
    EXPECT_EQ(prompter.shown.size(), 1u);
    CloseHandle(locked);
}
