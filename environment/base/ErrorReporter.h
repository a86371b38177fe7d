// The failure convention of the environment: a failing step asks the error reporter, which
// appends a line to the error file, shows the details and returns the user's verdict.
// Operations run their steps through RunGuarded, which does the asking and the retrying.
#pragma once

#include <windows.h>

#include <exception>
#include <functional>
#include <initializer_list>
#include <source_location>
#include <string>

// A failure raised by a step: its number, the standard text for it and the component
// that raised it ("Quillon.exe" for our own code, or "<n>name!..." when passed on).
class QuillonError : public std::exception {
public:
    QuillonError(long number, std::wstring text, std::wstring source = L"Quillon")
        : number_(number), text_(std::move(text)), source_(std::move(source)) {}
    long Number() const { return number_; }
    const std::wstring& Text() const { return text_; }
    const std::wstring& Source() const { return source_; }
    const char* what() const noexcept override { return "QuillonError"; }

private:
    long number_;
    std::wstring text_;
    std::wstring source_;
};

struct ErrorDetails {
    long number = 0;
    std::wstring text;
    long line = 0;
    std::wstring source;
};

enum Verdict : int { kVerdictLeave = 0, kVerdictRetry = 1, kVerdictIgnore = 2, kVerdictAbort = 3 };

class ErrorReporter {
public:
    static ErrorReporter& Instance();

    void ResetSwitches() { logging_ = true; }
    void SetErrorFile(const std::wstring& path) { errorFile_ = path; }
    const std::wstring& ErrorFile() const { return errorFile_; }
    void SetProgramPath(const std::wstring& path) { programPath_ = path; }
    const std::wstring& ProgramPath() const { return programPath_; }

    // One report: the error file line, the message and the verdict. Never fails.
    int Report(const std::wstring& module, const std::wstring& procedure, const ErrorDetails& error);

    // The texts, for the error file and the message box.
    std::wstring DetailLine(const std::wstring& module, const std::wstring& procedure, const ErrorDetails& error) const;
    std::wstring MessageText(const std::wstring& detail) const;

    static constexpr wchar_t kSupportAddress[] = L"support@quillon.dev";

private:
    ErrorReporter();
    void AppendToErrorFile(const std::wstring& line) const;

    bool logging_ = true;
    std::wstring errorFile_;
    std::wstring programPath_;
};

int ReportError(const std::wstring& module, const std::wstring& procedure, const ErrorDetails& error);

// The program's folder, without a trailing backslash.
std::wstring ProgramFolder();

// One step of a guarded operation; its line is where it was written.
struct Step {
    template <typename F>
    Step(F&& run, std::source_location where = std::source_location::current())  // NOLINT: implicit on purpose
        : run(std::forward<F>(run)), line(static_cast<long>(where.line())) {}
    std::function<void()> run;
    long line;
};

enum class StepsOutcome { Completed, Left };

// Runs the steps in order. A step that throws is reported; retry runs it again, ignore
// goes on with the next step, and any other verdict leaves (the operation then returns
// what it has assigned so far).
StepsOutcome RunGuarded(const std::wstring& module, const std::wstring& procedure, std::initializer_list<Step> steps);

// What a caught exception tells the reporter.
ErrorDetails DetailsOf(std::exception_ptr failure);

// A window's message handler that failed, reported like a failing step; true when the
// user asked to try the message again.
bool ReportWindowFailure(const std::wstring& module, std::exception_ptr failure);

// Runs one message of a window. No exception leaves a window procedure: a failing handler
// reaches the reporter (retry runs it again) and the message then gets fallback's answer.
template <typename Handle, typename Fallback>
LRESULT GuardedMessage(const std::wstring& module, Handle&& handle, Fallback&& fallback) {
    for (;;) {
        try {
            return handle();
        } catch (...) {
            if (!ReportWindowFailure(module, std::current_exception())) return fallback();
        }
    }
}
