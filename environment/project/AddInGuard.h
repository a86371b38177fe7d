// AddInGuard: how far Quillon protects itself and the user's work from add-ins that
// misbehave.
//
// - An add-in in another process that does not answer: while Quillon waits for it, COM asks
//   the message filter about arriving messages; once the call has run longer than the answer
//   time the user is asked whether to stop waiting, and Yes cancels the call (the add-in's
//   event then fails like any other and answers "0"). Windows returns from a cancelled call
//   at once; Wine goes on waiting for the answer, but keeps the user interface running
//   meanwhile, so documents can still be saved.
// - An add-in in Quillon's own process that does not return cannot be stopped safely. A
//   watchdog thread notices a call that has run longer than the recovery time and keeps
//   copies of the unsaved documents, so that ending Quillon from the task list loses nothing.
// - A crash (in an add-in or anywhere else) reaches the process's last exception filter,
//   which keeps the same copies and says in the event log what happened before Quillon ends.
#pragma once

#include <windows.h>
#include "quil/QuilOwners.h"
#include <objidl.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "project/clsAddIns.h"

class AddInGuard final : public AddInCallWatch {
public:
    struct Times {
        DWORD answerMilliseconds = 30000;    // before the user is asked about an out-of-process add-in
        DWORD recoveryMilliseconds = 15000;  // before copies are kept during an in-process call
    };

    // recover keeps copies of the unsaved documents and gives their folder (empty: none kept).
    // It runs on the watchdog thread or in the crash filter, while the user interface thread
    // is held up.
    AddInGuard(std::function<std::wstring()> recover, Times times);
    ~AddInGuard() override;
    AddInGuard(const AddInGuard&) = delete;
    AddInGuard& operator=(const AddInGuard&) = delete;

    void CallStarted(const std::wstring& progId, long eventCode) override;
    void CallEnded() override;

    // Makes this guard the one the process's last exception filter reports to.
    void InstallCrashFilter();

    // The text of the question about an add-in that does not answer.
    static std::wstring NotAnsweringText(const std::wstring& progId, DWORD seconds);

private:
    class MessageFilter;
    friend class MessageFilter;
    static LONG WINAPI CrashFilter(EXCEPTION_POINTERS* exception);
    void Watch();
    std::wstring CurrentAddIn(long* eventCode);
    DWORD PendingMessage();

    std::function<std::wstring()> recover_;
    Times times_;
    std::mutex mutex_;  // guards progId_ and eventCode_
    std::wstring progId_;
    long eventCode_ = 0;
    std::atomic<int> depth_{0};
    std::atomic<DWORD> started_{0};
    std::atomic<unsigned> call_{0};
    std::atomic<unsigned> recoveredCall_{0};
    DWORD askedAt_ = 0;
    unsigned givenUpCall_ = 0;
    bool asking_ = false;
    std::atomic<DWORD> caller_{0};
    std::atomic<bool> nudged_{false};
    QuilComPtr<MessageFilter> filter_;
    QuilComPtr<IMessageFilter> previousFilter_;
    QuilKernelHandle stop_;
    std::thread watchdog_;
};
