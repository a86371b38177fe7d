// The one way a C++ object is tied to the window it creates:
//  - the object passes itself as CreateWindowEx's last argument (an MDI child: as the
//    MDICREATESTRUCT's lParam) and is found from WM_NCCREATE on, before any handler runs;
//  - Handle() is the window from then until WM_NCDESTROY, after which OnWindowGone runs
//    (the only place where the object may delete itself);
//  - no exception crosses into the system (QuilWindowBoundary): OnWindowFailure decides
//    what a failing handler means (the environment reports it, a component or the runtime
//    records it), and the message then gets its default processing (a close request is
//    refused, so that nothing closes because a handler failed).
// The derived class implements LRESULT OnMessage(UINT, WPARAM, LPARAM) and may hide
// DefaultMessage, OnWindowFailure and OnWindowGone; it befriends QuilBoundWindow<Derived>
// when it keeps them private. Windows of ANSI and of Unicode classes are bound alike.
#pragma once

#include <windows.h>

#include <exception>

// Runs handle() for one message at a window procedure's boundary. A failure goes to
// fail(exception), which answers whether to run the message again; otherwise the message
// gets fallback()'s processing, except a close request, which is refused. A failure that
// cannot be handed on (fail or fallback failing in turn) is counted in failures.
template <class Handle, class Fail, class Fallback>
LRESULT QuilWindowBoundary(UINT message, int& failures, Handle&& handle, Fail&& fail, Fallback&& fallback) {
    for (;;) {
        try {
            return handle();
        } catch (...) {
            bool again = false;
            try {
                again = fail(std::current_exception());
            } catch (...) {
                ++failures;
            }
            if (again) continue;
            if (message == WM_CLOSE) return 0;
            try {
                return fallback();
            } catch (...) {
                ++failures;
                return 0;
            }
        }
    }
}

// The system's default processing for a window no object handles, in the window's own
// character set.
inline LRESULT QuilUnboundMessage(HWND window, UINT message, WPARAM w, LPARAM l) {
    return IsWindowUnicode(window) ? DefWindowProcW(window, message, w, l) : DefWindowProcA(window, message, w, l);
}

template <class Derived>
class QuilBoundWindow {
public:
    HWND Handle() const { return hwnd_; }
    // The object of one of these windows, or null.
    static Derived* FromHandle(HWND window) {
        return window ? reinterpret_cast<Derived*>(GetWindowLongPtrW(window, GWLP_USERDATA)) : nullptr;
    }
    // Failures recorded by the default OnWindowFailure, and those that could not be
    // handed to OnWindowFailure or the default processing.
    int WindowFailures() const { return windowFailures_; }
    // The procedure to register for the window class.
    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM w, LPARAM l);

protected:
    QuilBoundWindow() = default;
    QuilBoundWindow(const QuilBoundWindow&) = delete;
    QuilBoundWindow& operator=(const QuilBoundWindow&) = delete;
    ~QuilBoundWindow() = default;

    LRESULT DefaultMessage(HWND window, UINT message, WPARAM w, LPARAM l) { return QuilUnboundMessage(window, message, w, l); }
    // True runs the message again.
    bool OnWindowFailure(std::exception_ptr) {
        ++windowFailures_;
        return false;
    }
    void OnWindowGone() {}

    // Runs handle() for a message of another window this object serves (a subclassed
    // parent, say) at the same boundary as its own window's messages.
    template <class Handle, class Fallback>
    LRESULT RunAtBoundary(UINT message, Handle&& handle, Fallback&& fallback) {
        Derived* self = static_cast<Derived*>(this);
        return QuilWindowBoundary(
            message, windowFailures_, handle, [self](std::exception_ptr failure) { return self->OnWindowFailure(failure); },
            fallback);
    }

    HWND hwnd_ = nullptr;

private:
    int windowFailures_ = 0;
};

template <class Derived>
LRESULT CALLBACK QuilBoundWindow<Derived>::WindowProcedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    Derived* self = nullptr;
    if (message == WM_NCCREATE) {
        // CREATESTRUCTA and CREATESTRUCTW (and the two MDICREATESTRUCTs) agree in these fields.
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(l);
        void* parameter = create->lpCreateParams;
        if ((create->dwExStyle & WS_EX_MDICHILD) && parameter)
            parameter = reinterpret_cast<void*>(static_cast<const MDICREATESTRUCTW*>(parameter)->lParam);
        self = static_cast<Derived*>(parameter);
        if (self) {
            self->hwnd_ = window;
            SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        }
    } else {
        self = FromHandle(window);
    }
    if (!self) return QuilUnboundMessage(window, message, w, l);
    const LRESULT result = self->RunAtBoundary(
        message, [&] { return self->OnMessage(message, w, l); },
        [&] { return self->DefaultMessage(window, message, w, l); });
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        self->hwnd_ = nullptr;
        self->OnWindowGone();
    }
    return result;
}
