// Handlers that fail: no exception reaches the system. The failure is counted where it
// happened (the form, the control) and the message gets the processing it would have had
// without the handler; a close request whose handler fails is refused.
#include "WindowTestSupport.h"

#include <stdexcept>

namespace {

struct FailingTextBox : QuilTextBox {
    int OnMessage(UINT message, WPARAM w, LPARAM l, LRESULT* result) override {
        if (message == WM_CHAR) throw std::runtime_error("key handler failed");
        return QuilTextBox::OnMessage(message, w, l, result);
    }
};

struct FailingForm : QuilWindow {
    FailingTextBox txtName;
    int sizes = 0;
    BOOL PreCreateWindow(CREATESTRUCTA& params) override {
        AddControl(&txtName, "TextBox", "txtName");
        return QuilWindow::PreCreateWindow(params);
    }
    void OnSize(UINT, int, int) override {
        ++sizes;
        throw std::runtime_error("size handler failed");
    }
    BOOL OnClose() override { throw std::runtime_error("close handler failed"); }
};

}  // namespace

TEST(WindowFailures, AFailingFormHandlerIsCountedAndTheFormGoesOn) {
    FailingForm form;
    ASSERT_TRUE(form.CreateFromDescription(nullptr, "frmKinds"));
    const int before = form.WindowFailures();
    const int sizesBefore = form.sizes;
    SendMessageA(form.m_hWnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(300, 200));
    EXPECT_EQ(form.WindowFailures(), before + 1);
    EXPECT_EQ(form.sizes, sizesBefore + 1);
    SendMessageA(form.m_hWnd, WM_CLOSE, 0, 0);
    EXPECT_EQ(form.WindowFailures(), before + 2);
    EXPECT_TRUE(IsWindow(form.m_hWnd));  // refused, not closed
    form.DestroyWindow();
    EXPECT_EQ(form.m_hWnd, nullptr);
}

TEST(WindowFailures, AFailingControlHandlerIsCountedAndTheWindowTakesTheMessage) {
    FailingForm form;
    ASSERT_TRUE(form.CreateFromDescription(nullptr, "frmKinds"));
    const HWND edit = form.txtName.m_hWnd;
    ASSERT_TRUE(IsWindow(edit));
    SetWindowTextA(edit, "");
    SendMessageA(edit, WM_CHAR, 'q', 1);
    EXPECT_EQ(form.txtName.WindowFailures(), 1);
    char text[16] = {};
    GetWindowTextA(edit, text, sizeof text);
    EXPECT_STREQ(text, "q");
    form.DestroyWindow();
}
