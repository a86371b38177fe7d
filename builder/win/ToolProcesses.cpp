/*
 * Runs one tool command line, streams its output line by line to a callback, and returns the exit
 * code, kNotStarted or kStopped. ShellProcesses serves Unix tools under Wine: it writes the
 * command and a driver script into the work folder, starts /bin/sh on the script, and then learns
 * progress only through files the script writes (the output, the child's pid, and a status file
 * that appears when the command ends). PipeProcesses serves Windows tools: it runs the command
 * inside a job, with output on a pipe. Both feed their bytes through LineSplitter, which holds a
 * partial last line until more bytes arrive or Finish is called.
 */
#include "ToolProcesses.h"

#include <fstream>
#include <system_error>

#include "CommandForm.h"
#include "ComSupport.h"
#include "ToolHost.h"
#include "quil/QuilOwners.h"

namespace quil::builder::win {
namespace {

// These are the poll interval, how long the driver script may take to record its pid before the
// start counts as failed, and how long a stop waits for the status file.
constexpr DWORD kPollMilliseconds = 10;
constexpr DWORD kShellStartMilliseconds = 20000;
constexpr DWORD kStopMilliseconds = 5000;

bool Exists(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

void RemoveFile(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::remove(path, error);
}

bool WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // flush returns the stream, whose state tells whether every byte was written.
    return static_cast<bool>(out.flush());
}

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Reads what a growing file holds beyond offset, sharing it with the writer.
void ReadNew(const std::filesystem::path& path, std::uint64_t& offset, LineSplitter& lines) {
    // The file is opened afresh on each poll, sharing write and delete so the shell's redirection
    // keeps writing; a file not yet created simply gives nothing.
    QuilKernelHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return;
    LARGE_INTEGER position;
    position.QuadPart = static_cast<LONGLONG>(offset);
    if (!SetFilePointerEx(file.Get(), position, nullptr, FILE_BEGIN)) return;
    char buffer[8192];
    DWORD read = 0;
    // offset advances by exactly what was read, so the next call resumes right after it, even in
    // the middle of a line.
    while (ReadFile(file.Get(), buffer, sizeof buffer, &read, nullptr) && read > 0) {
        lines.Add(buffer, read);
        offset += read;
    }
}

std::string Quoted(const std::string& unixPath) { return QuoteArgument(unixPath, ToolHost::Unix); }

}  // namespace

void LineSplitter::Add(const char* bytes, std::size_t count) {
    pending_.append(bytes, count);
    std::size_t start = 0;
    // Each complete line goes to the sink without its newline or a CR before it: "a\r\nb" sends
    // "a" and keeps "b" pending.
    for (std::size_t end = pending_.find('\n'); end != std::string::npos; end = pending_.find('\n', start)) {
        std::string_view line(pending_.data() + start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        sink_(line);
        start = end + 1;
    }
    // Only the consumed prefix is erased; the unfinished tail waits for more bytes.
    pending_.erase(0, start);
}

void LineSplitter::Finish() {
    // A last line without a newline is delivered only here, so Finish must be called once the
    // stream ends.
    if (!pending_.empty()) sink_(pending_);
    pending_.clear();
}

ShellProcesses::ShellProcesses(std::filesystem::path projectFolder, std::filesystem::path workFolder)
    : projectFolder_(std::move(projectFolder)), workFolder_(std::move(workFolder)) {}

bool ShellProcesses::StartShell(const std::filesystem::path& script, const LineSink& onLine) {
    const std::string unixScript = UnixPathOf(script);
    // An empty unixScript means Wine gave no path; it is checked before CreateProcessW runs.
    std::wstring command = L"/bin/sh \"" + Wide(unixScript) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (unixScript.empty() || !CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                                              nullptr, &startup, &process)) {
        onLine("The tools cannot be started: /bin/sh could not be run (error " + std::to_string(GetLastError()) + ").");
        return false;
    }
    // Under Wine this handle ends at once; the files tell when the shell is done.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

int ShellProcesses::Run(const std::string& commandLine, const LineSink& onLine, const std::atomic<bool>& stop) {
    std::error_code error;
    std::filesystem::create_directories(workFolder_, error);
    const std::filesystem::path script = workFolder_ / L"quilstep.sh";
    const std::filesystem::path commandFile = workFolder_ / L"quilstep.cmd";
    const std::filesystem::path output = workFolder_ / L"quilstep.out";
    const std::filesystem::path status = workFolder_ / L"quilstep.status";
    const std::filesystem::path pid = workFolder_ / L"quilstep.pid";
    // The previous step's files are removed first, because the loop below reads the mere presence
    // of the status and pid files as progress.
    for (const auto& stale : {output, status, pid}) RemoveFile(stale);

    const std::string project = UnixPathOf(projectFolder_);
    const std::string work = UnixPathOf(workFolder_);
    if (project.empty() || work.empty()) {
        onLine("The tools cannot be started: Wine gives no Unix path for " + Utf8(projectFolder_.wstring()) + ".");
        return kNotStarted;
    }
    const std::string out = Quoted(work + "/quilstep.out");
    const std::string statusFile = work + "/quilstep.status";
    // The status is written to a .tmp file and then renamed, so the status file only ever appears
    // complete and the poller never reads a half-written code.
    const std::string written = Quoted(statusFile + ".tmp") + " && mv " + Quoted(statusFile + ".tmp") + " " + Quoted(statusFile);
    // The command runs in the background with no input and with output and errors in quilstep.out,
    // so the script can record its pid before waiting for it.
    const std::string run = "/bin/sh " + Quoted(work + "/quilstep.cmd") + " > " + out + " 2>&1 < /dev/null &";
    // The script's own messages (a stopped job's "Terminated") have nowhere to go.
    const std::string text =
        "exec 2> /dev/null\n"
        "cd " + Quoted(project) + " || { echo 'The project folder cannot be entered.' > " + out + "; echo 126 > " + written +
        "; exit 0; }\n"
        "LC_ALL=C; export LC_ALL\n"
        "if command -v setsid > /dev/null 2>&1; then setsid " + run + "\nelse " + run + "\nfi\n"
        "child=$!\n"
        "echo $child > " + Quoted(work + "/quilstep.pid") + "\n"
        "wait $child\n"
        "echo $? > " + written + "\n";
    // The command line sits in its own file that /bin/sh runs, so it needs no quoting inside the
    // driver script; a failed cd writes a message and status 126, so the poller ends with that
    // code.
    if (!WriteText(commandFile, commandLine + "\n") || !WriteText(script, text)) {
        onLine("The tools cannot be started: " + Utf8(workFolder_.wstring()) + " cannot be written.");
        return kNotStarted;
    }
    if (!StartShell(script, onLine)) return kNotStarted;

    LineSplitter lines(onLine);
    std::uint64_t offset = 0;
    const ULONGLONG started = GetTickCount64();
    // Each pass reads new output, then checks for the status file, then for a stop request, then
    // for a shell that never started.
    for (;;) {
        ReadNew(output, offset, lines);
        if (Exists(status)) {
            ReadNew(output, offset, lines);
            lines.Finish();
            const std::string code = ReadText(status);
            // The status holds the exit code as text ("2\n" gives 2); an empty file gives
            // kNotStarted.
            return code.empty() ? kNotStarted : std::atoi(code.c_str());
        }
        if (stop) {
            const std::string child = ReadText(pid);
            if (!child.empty()) {
                // The pid is parsed and printed again, so only digits reach the kill script.
                // Killing -pid signals the whole process group that setsid made; if that fails,
                // the single process is signalled.
                const std::string number = std::to_string(std::atoi(child.c_str()));
                WriteText(workFolder_ / L"quilstop.sh",
                          "kill -TERM -- -" + number + " 2> /dev/null || kill -TERM " + number + " 2> /dev/null\n");
                StartShell(workFolder_ / L"quilstop.sh", onLine);
            }
            const ULONGLONG asked = GetTickCount64();
            while (!Exists(status) && GetTickCount64() - asked < kStopMilliseconds) Sleep(kPollMilliseconds);
            ReadNew(output, offset, lines);
            lines.Finish();
            return kStopped;
        }
        // A missing pid after kShellStartMilliseconds means the script never ran; once a pid
        // exists, the tool is waited on without limit.
        if (!Exists(pid) && GetTickCount64() - started > kShellStartMilliseconds) {
            lines.Finish();
            onLine("The tools cannot be started: /bin/sh did not run the build's script.");
            return kNotStarted;
        }
        Sleep(kPollMilliseconds);
    }
}

PipeProcesses::PipeProcesses(std::filesystem::path projectFolder) : projectFolder_(std::move(projectFolder)) {}

int PipeProcesses::Run(const std::string& commandLine, const LineSink& onLine, const std::atomic<bool>& stop) {
    // The handles are made inheritable; the read end is excluded below, so only the write end and
    // NUL reach the tool.
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) {
        onLine("The tools cannot be started: no pipe for their output.");
        return kNotStarted;
    }
    QuilKernelHandle reader(readEnd), writer(writeEnd);
    SetHandleInformation(reader.Get(), HANDLE_FLAG_INHERIT, 0);
    // Standard input is NUL, so a tool that reads input sees end of file; if NUL cannot be opened,
    // the input handle is null.
    QuilKernelHandle input(CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0,
                                       nullptr));
    // Every process the tool starts belongs to the job, and closing the job ends them all.
    QuilKernelHandle job(CreateJobObjectW(nullptr, nullptr));
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    // Without a job the tool still runs, but a stop then ends only the tool's own process.
    if (job) SetInformationJobObject(job.Get(), JobObjectExtendedLimitInformation, &limits, sizeof limits);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input ? input.Get() : nullptr;
    startup.hStdOutput = writer.Get();
    startup.hStdError = writer.Get();
    std::wstring command = Wide(commandLine);
    PROCESS_INFORMATION process{};
    // The process starts suspended so that it is in the job before it can start children, and it
    // runs with the project folder as its current directory.
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW | CREATE_SUSPENDED, nullptr,
                        projectFolder_.c_str(), &startup, &process)) {
        onLine("The tool cannot be started (error " + std::to_string(GetLastError()) + "): " + commandLine);
        return kNotStarted;
    }
    QuilKernelHandle processHandle(process.hProcess);
    if (job) AssignProcessToJobObject(job.Get(), processHandle.Get());
    ResumeThread(process.hThread);
    CloseHandle(process.hThread);
    writer.Reset();  // only the tool writes now: the pipe ends when it does

    LineSplitter lines(onLine);
    char buffer[8192];
    for (;;) {
        if (stop) {
            if (job) TerminateJobObject(job.Get(), 1);
            TerminateProcess(processHandle.Get(), 1);
            lines.Finish();
            return kStopped;
        }
        DWORD available = 0;
        // PeekNamedPipe fails once every write end is closed and the pipe is empty, which marks
        // the end of the output.
        if (!PeekNamedPipe(reader.Get(), nullptr, 0, nullptr, &available, nullptr)) break;  // the tool ended
        if (available == 0) {
            // When no bytes are waiting, this wait doubles as the poll delay.
            if (WaitForSingleObject(processHandle.Get(), kPollMilliseconds) == WAIT_OBJECT_0) {
                // Its children may still hold the pipe; read until it ends.
                if (!PeekNamedPipe(reader.Get(), nullptr, 0, nullptr, &available, nullptr) || available == 0) break;
            }
            continue;
        }
        DWORD read = 0;
        // ReadFile is called only after a peek has shown bytes, so it does not block and the stop
        // flag is checked between reads.
        if (!ReadFile(reader.Get(), buffer, sizeof buffer, &read, nullptr) || read == 0) break;
        lines.Add(buffer, read);
    }
    DWORD read = 0;
    // Bytes still buffered when the loop ends are drained; the drain stops at the first empty
    // peek.
    while (PeekNamedPipe(reader.Get(), nullptr, 0, nullptr, &read, nullptr) && read > 0 &&
           ReadFile(reader.Get(), buffer, sizeof buffer, &read, nullptr) && read > 0)
        lines.Add(buffer, read);
    lines.Finish();
    // Waiting for the process first ensures that GetExitCodeProcess gives its final code.
    WaitForSingleObject(processHandle.Get(), INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(processHandle.Get(), &code);
    return static_cast<int>(code);
}

}  // namespace quil::builder::win
