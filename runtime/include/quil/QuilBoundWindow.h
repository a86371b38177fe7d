// The one way a C++ object is tied to the window it creates:
//  - the object passes itself as CreateWindowEx's last argument (an MDI child: as the
//    MDICREATESTRUCT's lParam) and is found from WM_NCCREATE on, before any handler runs;
//  - Handle() is the window from then until WM_NCDESTROY, after which OnWindowGone runs
//    (the only place where the object may delete itself);
//  - no exception crosses into the system: OnWindowFailure decides what a failing handler
//    means (the environment reports it, a component or the runtime records it), and the
//    message then gets its default processing (a close request is refused, so that nothing
//    closes because a handler failed).
// The derived class implements LRESULT OnMessage(UINT, WPARAM, LPARAM) and may hide
// DefaultMessage, OnWindowFailure and OnWindowGone; it befriends QuilBoundWindow<Derived>
// when it keeps them private.
#pragma once

#include <windows.h>

#include <exception>

template <class Derived>
class QuilBoundWindow {
public:
    HWND Handle() const { return hwnd_; }
    // The object of one of these windows, or null.
    static Derived* FromHandle(HWND window) {
        return window ? reinterpret_cast<Derived*>(GetWindowLongPtrW(window, GWLP_USERDATA)) : nullptr;
    }
    // Failures recorded by the default OnWindowFailure.
    int WindowFailures() const { return windowFailures_; }
    // The procedure to register for the window class.
    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM w, LPARAM l);

protected:
    QuilBoundWindow() = default;
    QuilBoundWindow(const QuilBoundWindow&) = delete;
    QuilBoundWindow& operator=(const QuilBoundWindow&) = delete;
    ~QuilBoundWindow() = default;

    LRESULT DefaultMessage(HWND window, UINT message, WPARAM w, LPARAM l) { return DefWindowProcW(window, message, w, l); }
    // True runs the message again.
    bool OnWindowFailure(std::exception_ptr) {
        ++windowFailures_;
        return false;
    }
    void OnWindowGone() {}

    HWND hwnd_ = nullptr;

private:
    int windowFailures_ = 0;
};

template <class Derived>
LRESULT CALLBACK QuilBoundWindow<Derived>::WindowProcedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    Derived* self = nullptr;
    if (message == WM_NCCREATE) {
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
    if (!self) return DefWindowProcW(window, message, w, l);
    LRESULT result = 0;
    for (;;) {
        try {
            result = self->OnMessage(message, w, l);
            break;
        } catch (...) {
            bool again = false;
            try {
                again = self->OnWindowFailure(std::current_exception());
            } catch (...) {
            }
            if (again) continue;
            result = 0;
            if (message != WM_CLOSE) {
                try {
                    result = self->DefaultMessage(window, message, w, l);
                } catch (...) {
                }
            }
            break;
        }
    }
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        self->hwnd_ = nullptr;
        self->OnWindowGone();
    }
    return result;
}
