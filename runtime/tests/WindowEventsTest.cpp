#include "WindowTestSupport.h"

#include <algorithm>

namespace {

class WindowEvents : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(form.CreateFromDescription(nullptr, "frmKinds"));
        ShowWindow(form.m_hWnd, SW_SHOW);
        PumpMessages();
        form.log.clear();
    }
    KindsForm form;
};

}  // namespace

TEST_F(WindowEvents, ClicksAndChangesReachTheirHandlers) {
    SendMessageA(form.cmdOK.m_hWnd, BM_CLICK, 0, 0);
    SendMessageA(form.cmdCancel.m_hWnd, BM_CLICK, 0, 0);
    SendMessageA(form.rbTwo.m_hWnd, BM_CLICK, 0, 0);
    SetWindowTextA(form.txtName.m_hWnd, "Barney");
    EXPECT_EQ(form.log, (std::vector<std::string>{"cmdOK Click", "cmdCancel Click", "rbTwo Click", "txtName Change"}));
}

TEST_F(WindowEvents, MouseEventsCarryFourIntegers) {
    SendMessageA(form.txtName.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 7));
    SendMessageA(form.txtName.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(5, 7));
    ASSERT_FALSE(form.log.empty());
    EXPECT_EQ(form.log[0], "txtName MouseDown 1 1 5 7");
}

TEST_F(WindowEvents, KeyPressHandlerCanSwallowOrChangeTheCharacter) {
    SetWindowTextA(form.txtName.m_hWnd, "");
    form.log.clear();
    for (char c : std::string("xay")) SendMessageA(form.txtName.m_hWnd, WM_CHAR, static_cast<WPARAM>(c), 1);
    char text[16] = {};
    GetWindowTextA(form.txtName.m_hWnd, text, sizeof text);
    EXPECT_STREQ(text, "by");  // x swallowed, a changed into b
    EXPECT_EQ(form.log[0], "txtName KeyPress 120");
}

TEST_F(WindowEvents, ArgumentsConvertAndMismatchedHandlersAreNotCalled) {
    VARIANTARG args[2];
    V_VT(&args[1]) = VT_BOOL;  // the first argument
    V_BOOL(&args[1]) = VARIANT_TRUE;
    V_VT(&args[0]) = VT_BSTR;
    V_BSTR(&args[0]) = SysAllocString(L"text");
    EXPECT_TRUE(form.chkAgree.FireEvent(5, args, 2));
    EXPECT_EQ(V_VT(&args[0]), VT_EMPTY);  // arguments are cleared after the call
    EXPECT_EQ(form.log.back(), "chkAgree Flag 1 text");

    // Two arguments for a one-parameter handler, and a string where a number belongs.
    VARIANTARG two[2];
    V_VT(&two[0]) = VT_I4;
    V_I4(&two[0]) = 1;
    V_VT(&two[1]) = VT_I4;
    V_I4(&two[1]) = 2;
    EXPECT_FALSE(form.chkAgree.FireEvent(6, two, 2));
    VARIANTARG text;
    V_VT(&text) = VT_BSTR;
    V_BSTR(&text) = SysAllocString(L"not a number");
    EXPECT_FALSE(form.chkAgree.FireEvent(6, &text, 1));
    EXPECT_EQ(form.log.back(), "chkAgree Flag 1 text");
    EXPECT_FALSE(form.chkAgree.FireEvent(99));  // nobody handles it
}

TEST_F(WindowEvents, FocusEventAndSenderDuringDelivery) {
    SetFocus(form.cmdOK.m_hWnd);
    SetFocus(form.txtName.m_hWnd);
    EXPECT_NE(std::find(form.log.begin(), form.log.end(), "txtName GotFocus"), form.log.end());
    EXPECT_EQ(form.senderSeen, &form.txtName);  // the sender while the handler runs
    PumpMessages();
    SendMessageA(form.m_hWnd, WM_NULL, 0, 0);
    EXPECT_EQ(form.m_pSender, nullptr);  // and none once another message arrives
}
