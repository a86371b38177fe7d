#include "project/AddInGuard.h"

#include <cwchar>

#include "quil/com/QuilUnknown.h"
#include "base/EventLog.h"
#include "base/Prompter.h"

namespace {

AddInGuard* g_crashReporter = nullptr;

std::wstring Hex(DWORD value) {
    wchar_t text[16];
    swprintf(text, 16, L"%08lX", static_cast<unsigned long>(value));
    return text;
}

}  // namespace

// The COM message filter of the user interface thread while the guard lives.
class AddInGuard::MessageFilter final : public QuilUnknown<IMessageFilter, &IID_IMessageFilter> {
public:
    explicit MessageFilter(AddInGuard& guard) : guard_(guard) {}

    DWORD STDMETHODCALLTYPE HandleInComingCall(DWORD, HTASK, DWORD, LPINTERFACEINFO) override {
        return SERVERCALL_ISHANDLED;
    }
    DWORD STDMETHODCALLTYPE RetryRejectedCall(HTASK, DWORD elapsed, DWORD) override {
        // A busy server is given a while before the call fails.
        return elapsed < 10000 ? 250 : static_cast<DWORD>(-1);
    }
    DWORD STDMETHODCALLTYPE MessagePending(HTASK, DWORD, DWORD) override { return guard_.PendingMessage(); }

private:
    AddInGuard& guard_;
};

AddInGuard::AddInGuard(std::function<std::wstring()> recover, Times times)
    : recover_(std::move(recover)), times_(times) {
    filter_ = QuilComPtr<MessageFilter>(new MessageFilter(*this));
    if (FAILED(CoRegisterMessageFilter(filter_.Get(), previousFilter_.Put()))) previousFilter_.Reset();
    stop_.Reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    watchdog_ = std::thread([this] { Watch(); });
}

AddInGuard::~AddInGuard() {
    SetEvent(stop_.Get());
    if (watchdog_.joinable()) watchdog_.join();
    QuilComPtr<IMessageFilter> ours;
    CoRegisterMessageFilter(previousFilter_.Get(), ours.Put());
    if (g_crashReporter == this) g_crashReporter = nullptr;
}

void AddInGuard::CallStarted(const std::wstring& progId, long eventCode) {
    if (depth_++ > 0) return;  // a nested call runs inside the outer one's time
    {
        std::lock_guard<std::mutex> lock(mutex_);
        progId_ = progId;
        eventCode_ = eventCode;
    }
    askedAt_ = 0;
    nudged_ = false;
    caller_ = GetCurrentThreadId();
    started_ = GetTickCount();
    ++call_;
}

void AddInGuard::CallEnded() { --depth_; }

std::wstring AddInGuard::CurrentAddIn(long* eventCode) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (eventCode) *eventCode = eventCode_;
    return progId_;
}

std::wstring AddInGuard::NotAnsweringText(const std::wstring& progId, DWORD seconds) {
    return L"The add-in '" + progId + L"' has not answered for " + std::to_wstring(seconds) +
           L" seconds.\r\nStop waiting for it?";
}

DWORD AddInGuard::PendingMessage() {
    nudged_ = false;
    if (depth_ == 0 || asking_) return PENDINGMSG_WAITDEFPROCESS;
    // Once given up, the call stays given up (some COM implementations go on waiting for
    // the answer and ask again).
    if (givenUpCall_ == call_) return PENDINGMSG_CANCELCALL;
    const DWORD now = GetTickCount();
    const DWORD since = askedAt_ ? askedAt_ : started_.load();
    if (now - since < times_.answerMilliseconds) return PENDINGMSG_WAITDEFPROCESS;
    asking_ = true;
    const int answer = CurrentPrompter().Message(nullptr, NotAnsweringText(CurrentAddIn(nullptr), (now - started_ + 999) / 1000),
                                                 kProgramTitle, MB_YESNO | MB_ICONEXCLAMATION);
    asking_ = false;
    askedAt_ = GetTickCount();  // No: ask again after another answer time
    if (answer != IDYES) return PENDINGMSG_WAITDEFPROCESS;
    givenUpCall_ = call_;
    return PENDINGMSG_CANCELCALL;
}

void AddInGuard::Watch() {
    while (WaitForSingleObject(stop_.Get(), 100) == WAIT_TIMEOUT) {
        if (depth_ == 0) continue;
        // While COM waits for another process it looks at the message filter only when a
        // message arrives (timers do not count): one arrives every tick of the watch.
        // One at a time: a call that never looks at its messages must not fill the queue.
        if (GetTickCount() - started_ >= times_.answerMilliseconds && !nudged_.exchange(true))
            PostThreadMessageW(caller_, WM_NULL, 0, 0);
        const unsigned call = call_;
        if (recoveredCall_ == call || GetTickCount() - started_ < times_.recoveryMilliseconds) continue;
        recoveredCall_ = call;
        long eventCode = 0;
        const std::wstring progId = CurrentAddIn(&eventCode);
        const std::wstring folder = recover_ ? recover_() : L"";
        LogEvent(L"Add-in '" + progId + L"' has not returned from event " + std::to_wstring(eventCode) + L" after " +
                     std::to_wstring((times_.recoveryMilliseconds + 999) / 1000) + L" s" +
                     (folder.empty() ? L"" : L"; copies of the unsaved documents were kept in " + folder),
                 EventType::Warning);
    }
}

void AddInGuard::InstallCrashFilter() {
    g_crashReporter = this;
    SetUnhandledExceptionFilter(&AddInGuard::CrashFilter);
}

LONG WINAPI AddInGuard::CrashFilter(EXCEPTION_POINTERS* exception) {
    AddInGuard* guard = g_crashReporter;
    if (!guard) return EXCEPTION_CONTINUE_SEARCH;
    g_crashReporter = nullptr;  // a second fault while recovering goes straight on
    const DWORD code = exception && exception->ExceptionRecord ? exception->ExceptionRecord->ExceptionCode : 0;
    std::wstring where;
    if (guard->depth_ > 0) {
        long eventCode = 0;
        const std::wstring progId = guard->CurrentAddIn(&eventCode);
        where = L" in add-in '" + progId + L"' (event " + std::to_wstring(eventCode) + L")";
    }
    const std::wstring folder = guard->recover_ ? guard->recover_() : L"";
    LogEvent(L"Quillon stopped after exception 0x" + Hex(code) + where +
                 (folder.empty() ? L"" : L"; copies of the unsaved documents were kept in " + folder),
             EventType::Error);
    return EXCEPTION_EXECUTE_HANDLER;
}
