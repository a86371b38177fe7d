/*
 * Turns failures into reports. DetailsOf maps a caught exception to a number, text and source. The
 * single ErrorReporter formats the detail line, appends it to the error file in the program's
 * folder and asks the user through the prompter to abort, retry or ignore. RunGuarded and
 * ReportWindowFailure act on that verdict: the first retries or skips steps, the second tells a
 * window whether to run its message again.
 */
#include "base/ErrorReporter.h"

#include <cwchar>
#include <new>

#include "base/Prompter.h"

namespace {

std::string ToAnsi(const std::wstring& text) {
    const int n = WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    // Measures first, then converts; a zero or failing size gives an empty string.
    std::string out(static_cast<size_t>(n > 0 ? n : 0), '\0');
    if (n > 0) WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

// The leading number of a text, as Basic's Val reads it (0 when there is none).
long LeadingNumber(const std::wstring& text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == L' ' || text[i] == L'\t')) ++i;
    // wcstol stops at the first non-digit and gives 0 when no digits follow, so "12abc" gives 12
    // and "abc" gives 0.
    return std::wcstol(text.c_str() + i, nullptr, 10);
}

}  // namespace

std::wstring ProgramFolder() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path);
    const size_t slash = folder.find_last_of(L'\\');
    return slash == std::wstring::npos ? std::wstring() : folder.substr(0, slash);
}

ErrorReporter& ErrorReporter::Instance() {
    static ErrorReporter reporter;
    return reporter;
}

ErrorReporter::ErrorReporter() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    programPath_ = path;
    errorFile_ = ProgramFolder() + L"\\quillon.err";
}

std::wstring ErrorReporter::DetailLine(const std::wstring& module, const std::wstring& procedure,
                                       const ErrorDetails& error) const {
    std::wstring suffix = L".";
    // A source starting with a nonzero number marks an error passed on from another component. The
    // text between the first character and the "!" names that component: "3Parser!x" gives
    // "Parser".
    if (LeadingNumber(error.source) != 0) {
        const size_t bang = error.source.find(L'!');
        const std::wstring component =
            error.source.size() > 1 ? error.source.substr(1, bang == std::wstring::npos ? std::wstring::npos : bang - 1)
                                    : std::wstring();
        suffix = L". This error was generated remotely by " + component + L", a component of " + programPath_ + L".";
    }
    return programPath_ + L" program error #" + std::to_wstring(error.number) + L" (" + error.text +
           L") occured in module " + module + L", " + procedure + L", line " + std::to_wstring(error.line) + suffix;
}

std::wstring ErrorReporter::MessageText(const std::wstring& detail) const {
    return L"Quillon has unexpected problem. This error is logged on your hard disk (file " + errorFile_ +
           L"). Please send this file to " + kSupportAddress + L". Here are details of the error:\r\n" + detail;
}

void ErrorReporter::AppendToErrorFile(const std::wstring& line) const {
    const std::wstring path = errorFile_.empty() ? L"error.log" : errorFile_;
    // OPEN_ALWAYS creates the file on first use, and FILE_APPEND_DATA makes each write go to its
    // end.
    HANDLE file = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;  // the reporter goes on without its file
    const std::string text = ToAnsi(line) + "\r\n";
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
}

int ErrorReporter::Report(const std::wstring& module, const std::wstring& procedure, const ErrorDetails& error) {
    try {
        // Logging is switched back on and the file path recomputed for every report, so a
        // SetErrorFile change lasts only until the next report.
        ResetSwitches();
        errorFile_ = ProgramFolder() + L"\\quillon.err";
        const std::wstring detail = DetailLine(module, procedure, error);
        if (logging_) AppendToErrorFile(L"Quillon reports " + detail);
        const int answer = CurrentPrompter().Message(nullptr, MessageText(detail), L"Unexpected Error",
                                                     MB_ABORTRETRYIGNORE | MB_ICONERROR);
        switch (answer) {
        case IDABORT: return kVerdictAbort;
        case IDRETRY: return kVerdictRetry;
        case IDIGNORE: return kVerdictIgnore;
        // Any other answer, such as a failing message box, counts as leave.
        default: return kVerdictLeave;
        }
    } catch (...) {
        // The reporter runs inside failure handling and must not throw there, so any failure of
        // its own becomes leave.
        return kVerdictLeave;
    }
}

int ReportError(const std::wstring& module, const std::wstring& procedure, const ErrorDetails& error) {
    return ErrorReporter::Instance().Report(module, procedure, error);
}

ErrorDetails DetailsOf(std::exception_ptr failure) {
    ErrorDetails error;
    error.source = L"Quillon";
    try {
        std::rethrow_exception(failure);
    } catch (const QuillonError& quillon) {
        error.number = quillon.Number();
        error.text = quillon.Text();
        error.source = quillon.Source();
    } catch (const std::bad_alloc&) {
        // std::bad_alloc gets 7 and other exceptions get 5, each with its text; a QuillonError
        // keeps its own number, text and source.
        error.number = 7;
        error.text = L"Out of memory";
    } catch (const std::exception& other) {
        error.number = 5;
        const std::string what = other.what();
        error.text = std::wstring(what.begin(), what.end());
    } catch (...) {
        error.number = 5;
        error.text = L"Invalid procedure call or argument";
    }
    return error;
}

bool ReportWindowFailure(const std::wstring& module, std::exception_ptr failure) {
    return ReportError(module, L"Sub WindowProc", DetailsOf(failure)) == kVerdictRetry;
}

StepsOutcome RunGuarded(const std::wstring& module, const std::wstring& procedure, std::initializer_list<Step> steps) {
    for (const Step& step : steps) {
        // Each step loops until it succeeds or the verdict is not retry. The line recorded is
        // where the step was written, not where it threw.
        for (;;) {
            ErrorDetails error;
            try {
                step.run();
                break;
            } catch (...) {
                error = DetailsOf(std::current_exception());
            }
            error.line = step.line;
            const int verdict = ReportError(module, procedure, error);
            if (verdict == kVerdictRetry) continue;
            if (verdict == kVerdictIgnore) break;
            // Abort and leave both end the whole operation, skipping all later steps.
            return StepsOutcome::Left;
        }
    }
    return StepsOutcome::Completed;
}
