// Handlers that delete what called them: a form that closes itself from a windowless
// control's mouse event, a key handler that deletes its control. Nothing may touch the
// deleted object afterwards; freed objects here are filled with 0xCD, so that any later
// use of one faults instead of passing unseen.
#include "WindowTestSupport.h"

#include <cstring>

namespace {

template <typename T>
struct Poisoned : T {
    static void operator delete(void* object, std::size_t size) {
        std::memset(object, 0xCD, size);
        ::operator delete(object);
    }
};

// A label whose mouse press closes its (self-deleting) form, as a handler calling
// DestroyWindow would.
struct ClosingLabel : QuilLabel {
    HWND formWindow = nullptr;
    int OnMessage(UINT message, WPARAM, LPARAM, LRESULT*) override {
        if (message == WM_LBUTTONDOWN && formWindow) DestroyWindow(formWindow);
        return -1;
    }
};

struct SelfClosingForm : QuilWindow {
    ClosingLabel lblName;  // windowless, 8,8 - 68,25
    BOOL PreCreateWindow(CREATESTRUCTA& params) override {
        AddControl(&lblName, "Label", "lblName");
        return QuilWindow::PreCreateWindow(params);
    }
};

struct KeyDeletingForm : QuilWindow {
    QuilTextBox* txtName = new Poisoned<QuilTextBox>;
    ~KeyDeletingForm() override { delete txtName; }
    BOOL PreCreateWindow(CREATESTRUCTA& params) override {
        AddControl(txtName, "TextBox", "txtName");
        SetEventTable(kEvents);
        return QuilWindow::PreCreateWindow(params);
    }
    // Changes the key, so that the control would hand the new one on, and deletes it.
    void When_txtNameKeyDown(long* key, long*) {
        *key = 'B';
        delete txtName;
        txtName = nullptr;
    }
    static const QuilEventEntry kEvents[];
};

const QuilEventEntry KeyDeletingForm::kEvents[] = {
    BEGIN_CONTROL_EVENTS("txtName")
    ON_AX_EVENT(KeyDeletingForm, When_txtNameKeyDown, -602, -2)
    END_CONTROL_EVENTS()
};

}  // namespace

TEST(WindowLifetime, AFormClosedByAWindowlessControlsMouseHandlerIsNotTouchedAgain) {
    auto* form = new Poisoned<SelfClosingForm>;
    ASSERT_TRUE(form->CreateFromDescription(nullptr, "frmKinds"));
    form->SetAutoDelete(true);
    const HWND window = form->m_hWnd;
    form->lblName.formWindow = window;
    SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 12));  // over lblName
    EXPECT_FALSE(IsWindow(window));
}

TEST(WindowLifetime, AKeyHandlerThatDeletesItsControlLeavesNothingTouchingIt) {
    KeyDeletingForm form;
    ASSERT_TRUE(form.CreateFromDescription(nullptr, "frmKinds"));
    const HWND edit = form.txtName->m_hWnd;
    ASSERT_TRUE(IsWindow(edit));
    EXPECT_EQ(SendMessageA(edit, WM_KEYDOWN, 'A', 1), 0);
    EXPECT_EQ(form.txtName, nullptr);
    EXPECT_FALSE(IsWindow(edit));
    form.DestroyWindow();
}
