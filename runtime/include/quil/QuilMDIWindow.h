// QuilMDIWindow: a form that is an MDI frame. Its children are ordinary forms created with
// the frame's client window as their parent.
#pragma once

#include "quil/QuilWindow.h"

class QuilMDIWindow : public QuilWindow {
public:
    HWND GetClientWindow() const { return client_; }
    // Creates child from its form description as an MDI child of this frame.
    BOOL CreateChild(QuilWindow& child, const char* formName);
    QuilWindow* GetActiveChild() const;

    int OnCreate(CREATESTRUCTA* create) override;
    LRESULT DefQuilWindowProc(HWND window, UINT message, WPARAM w, LPARAM l) override;
    void OnSize(UINT type, int width, int height) override;
    BOOL PreTranslateMessage(MSG* message) override;

private:
    HWND client_ = nullptr;
};
