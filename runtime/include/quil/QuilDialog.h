// QuilDialog: a form shown as a dialog box, modal (DoModal returns what EndDialog was
// given) or modeless (CreateModeless, then shown by the caller).
#pragma once

#include "quil/QuilWindow.h"

class QuilDialog : public QuilWindow {
public:
    // Runs the dialog over owner (disabled meanwhile); -1 when the form cannot be created.
    INT_PTR DoModal(HWND owner, const char* formName);
    BOOL CreateModeless(HWND owner, const char* formName);
    void EndDialog(INT_PTR result);
    bool IsModal() const { return modal_; }

    BOOL PreCreateWindow(CREATESTRUCTA& params) override;
    BOOL OnClose() override;

private:
    bool modal_ = false;
    bool ended_ = false;
    INT_PTR result_ = 0;
};
