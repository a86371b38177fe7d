/*
 * Runs a build on a worker thread and the built program as a child process, and reports both back
 * on the thread that made the session. The worker and the watcher thread never call the listener:
 * they post private messages to a message-only window. Line and end messages carry a heap object
 * in lParam, owned by whoever ends up holding the message, whether that is the window procedure,
 * DrawMessages or Post on a failed send. Start, the end message and the destructor together keep
 * one worker at a time; RunProgram and StopWatching keep one watcher.
 */
#include "BuildSession.h"

#include <memory>

#include "ComSupport.h"
#include "DiskBuildFiles.h"
#include "ToolHost.h"
#include "ToolProcesses.h"

namespace quil::builder::win {
namespace {

// Messages in the WM_APP range are private to this window; line and end messages carry a heap
// pointer in lParam that the receiver deletes.
constexpr UINT kLineMessage = WM_APP + 1;
constexpr UINT kEndedMessage = WM_APP + 2;
constexpr UINT kProgramEndedMessage = WM_APP + 3;
constexpr wchar_t kWindowClass[] = L"QuilBuilderSession";

// Finds the module holding this code, the add-in DLL and not the host executable, so the window
// class belongs to it; the unchanged reference count means no FreeLibrary is owed.
HINSTANCE ThisModule() {
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&ThisModule), &module);
    return module;
}

}  // namespace

BuildSession::BuildSession(BuildListener& listener) : listener_(listener) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &BuildSession::WindowProcedure;
    windowClass.hInstance = ThisModule();
    windowClass.lpszClassName = kWindowClass;
    RegisterClassExW(&windowClass);  // fails harmlessly when registered already
    // HWND_MESSAGE makes a window that is never shown and only receives messages posted to it; a
    // null window makes Start refuse every build.
    window_ = CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, ThisModule(), nullptr);
    // The window procedure is static and finds the session through GWLP_USERDATA.
    if (window_) SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    // A manual-reset event, so one SetEvent wakes the watcher and the state stays set until
    // StopWatching resets it.
    stopWatching_ = QuilKernelHandle(CreateEventW(nullptr, TRUE, FALSE, nullptr));
}

// The order matters: the worker is joined first so nothing posts line or end messages afterwards,
// then queued payloads are freed, and the user data is cleared so any late message finds no
// session.
BuildSession::~BuildSession() {
    stop_ = true;
    if (worker_.joinable()) worker_.join();
    StopWatching();
    DrainMessages();
    if (window_) {
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
}

// Ends the current watcher thread and re-arms the event for the next program; without the
// ResetEvent a new watcher would return at once.
void BuildSession::StopWatching() {
    if (stopWatching_) SetEvent(stopWatching_.Get());
    if (watcher_.joinable()) watcher_.join();
    if (stopWatching_) ResetEvent(stopWatching_.Get());
}

// Removes only this session's private messages still queued and deletes their payloads without
// calling the listener; program-ended messages carry no payload.
void BuildSession::DrainMessages() {
    if (!window_) return;
    MSG message;
    while (PeekMessageW(&message, window_, kLineMessage, kProgramEndedMessage, PM_REMOVE)) {
        if (message.message == kLineMessage) delete reinterpret_cast<std::string*>(message.lParam);
        if (message.message == kEndedMessage) delete reinterpret_cast<BuildOutcome*>(message.lParam);
    }
}

// If PostMessageW fails the message never arrives, so the payload is deleted here to avoid a leak.
void BuildSession::Post(UINT message, WPARAM w, LPARAM l) {
    if (!PostMessageW(window_, message, w, l)) {
        if (message == kLineMessage) delete reinterpret_cast<std::string*>(l);
        if (message == kEndedMessage) delete reinterpret_cast<BuildOutcome*>(l);
    }
}

bool BuildSession::Start(BuildRequest request) {
    // A second build is refused while one runs; building_ is cleared only when the end message is
    // handled.
    if (building_ || !window_) return false;
    // Assigning to a joinable std::thread calls std::terminate, so any finished worker still held
    // is joined first.
    if (worker_.joinable()) worker_.join();
    stop_ = false;
    building_ = true;
    try {
        worker_ = std::thread(&BuildSession::Work, this, std::move(request));
    } catch (...) {
        building_ = false;
        return false;
    }
    return true;
}

void BuildSession::Work(BuildRequest request) {
    const ULONGLONG started = GetTickCount64();
    auto outcome = std::make_unique<BuildOutcome>();
    outcome->folder = request.folder;
    outcome->host = request.config.host;
    outcome->runAfter = request.runAfter;
    // Each output line is copied to the heap and posted; the window procedure frees it.
    const LineSink post = [this](std::string_view line) {
        Post(kLineMessage, 0, reinterpret_cast<LPARAM>(new std::string(line)));
    };
    // Failures are turned into output lines, and the end message below is posted on every path, so
    // building_ is always cleared.
    try {
        const ToolHost host = request.config.host;
        DiskBuildFiles files(request.folder, [host](std::string_view path) { return WindowsPathOfTool(path, host); });
        const BuildPlan plan = PlanBuild(request.project, request.config, files, request.mode);
        outcome->program = request.folder / PathFromUtf8(plan.program);
        std::unique_ptr<ProcessSeam> tools;
        if (host == ToolHost::Unix)
            tools = std::make_unique<ShellProcesses>(request.folder, request.folder / PathFromUtf8(request.config.outputFolder));
        else
            tools = std::make_unique<PipeProcesses>(request.folder);
        outcome->report = RunBuild(plan, *tools, files, post, stop_);
    } catch (const std::exception& failure) {
        post(std::string("The build failed: ") + failure.what());
    } catch (...) {
        post("The build failed.");
    }
    outcome->milliseconds = GetTickCount64() - started;
    Post(kEndedMessage, 0, reinterpret_cast<LPARAM>(outcome.release()));
}

// Pumps every message of the thread, not only the session's, because the end message must be
// dispatched before building_ can turn false; true means the build ended in time.
bool BuildSession::Wait(DWORD milliseconds) {
    const ULONGLONG until = GetTickCount64() + milliseconds;
    while (building_) {
        const ULONGLONG now = GetTickCount64();
        if (now >= until) break;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(until - now), QS_ALLINPUT);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return !building_;
}

bool BuildSession::RunProgram(const std::filesystem::path& program, const std::filesystem::path& folder,
                              std::wstring& error) {
    if (ProgramRunning()) {
        error = L"The program is running already.";
        return false;
    }
    StopWatching();
    // The path is quoted so that one containing spaces stays a single first argument;
    // command.data() is passed because CreateProcessW may write to the buffer.
    std::wstring command = L"\"" + program.wstring() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup,
                        &process)) {
        error = L"The program " + program.wstring() + L" cannot be started (error " + std::to_wstring(GetLastError()) + L").";
        return false;
    }
    CloseHandle(process.hThread);
    program_ = QuilKernelHandle(process.hProcess);
    programId_ = process.dwProcessId;
    // The watcher gets its own duplicate handle so that program_ can be replaced by a later run
    // while it still waits.
    HANDLE watched = nullptr;
    DuplicateHandle(GetCurrentProcess(), program_.Get(), GetCurrentProcess(), &watched, SYNCHRONIZE | PROCESS_QUERY_INFORMATION,
                    FALSE, 0);
    HANDLE stop = stopWatching_.Get();
    HWND window = window_;
    watcher_ = std::thread([watched, stop, window] {
        QuilKernelHandle owned(watched);
        HANDLE handles[2] = {watched, stop};
        // Index 0 is the program's end; the stop event gives WAIT_OBJECT_0 + 1 and ends the thread
        // without a message.
        if (watched && WaitForMultipleObjects(2, handles, FALSE, INFINITE) == WAIT_OBJECT_0) {
            DWORD code = 0;
            GetExitCodeProcess(watched, &code);
            PostMessageW(window, kProgramEndedMessage, code, 0);
        }
    });
    return true;
}

bool BuildSession::ProgramRunning() const {
    // A zero timeout only checks the state: WAIT_TIMEOUT means the process has not ended yet.
    return program_ && WaitForSingleObject(program_.Get(), 0) == WAIT_TIMEOUT;
}

void BuildSession::StopProgram() {
    if (ProgramRunning()) TerminateProcess(program_.Get(), 1);
}

LRESULT CALLBACK BuildSession::WindowProcedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    auto* session = reinterpret_cast<BuildSession*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // No exception may leave a window procedure: the listener's failures end here.
    try {
        switch (message) {
        case kLineMessage: {
            // Taking ownership first frees the line even when there is no session or the listener
            // throws.
            std::unique_ptr<std::string> line(reinterpret_cast<std::string*>(l));
            if (session) session->listener_.BuildLine(WideFromToolText(*line));
            return 0;
        }
        case kEndedMessage: {
            std::unique_ptr<BuildOutcome> outcome(reinterpret_cast<BuildOutcome*>(l));
            if (!session) return 0;
            // Joining before building_ is cleared means Start will find no live worker.
            if (session->worker_.joinable()) session->worker_.join();
            session->building_ = false;
            session->listener_.BuildEnded(*outcome);
            return 0;
        }
        case kProgramEndedMessage:
            if (session) session->listener_.ProgramEnded(static_cast<DWORD>(w));
            return 0;
        default:
            break;
        }
    } catch (...) {
        return 0;
    }
    return DefWindowProcW(window, message, w, l);
}

}  // namespace quil::builder::win
