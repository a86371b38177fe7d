#include "WindowTestSupport.h"

#include "quil/QuilTabOrder.h"

namespace {

class WindowNavigation : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(form.CreateFromDescription(nullptr, "frmKinds"));
        ShowWindow(form.m_hWnd, SW_SHOW);
        SetForegroundWindow(form.m_hWnd);
        PumpMessages();
        form.log.clear();
    }
    // Presses a key as the message loop would offer it; true when the form consumed it.
    bool Press(WPARAM key, bool shift = false) {
        BYTE state[256];
        GetKeyboardState(state);
        state[VK_SHIFT] = shift ? 0x80 : 0;
        SetKeyboardState(state);
        MSG message = KeyMessage(GetFocus(), WM_KEYDOWN, key);
        const bool consumed = QuilPreTranslateKeyboard(&message);
        state[VK_SHIFT] = 0;
        SetKeyboardState(state);
        return consumed;
    }
    KindsForm form;
};

}  // namespace

TEST(TabOrder, OrderTiesAndWrapping) {
    using quil::tab::Candidate;
    using quil::tab::Direction;
    const Candidate members[] = {
        {0 | kQuilTabStop, true},  // 0
        {3 | kQuilTabStop, true},  // 1
        {3 | kQuilTabStop, true},  // 2: same index as 1
        {2 | kQuilTabStop, false}, // 3: cannot take the focus
        {1, true},                 // 4: no tab stop
        {5 | kQuilTabStop, true},  // 5
    };
    struct Case { int from; Direction direction; int expected; };
    const Case cases[] = {
        {0, Direction::Forward, 1},  {1, Direction::Forward, 2},  {2, Direction::Forward, 5},
        {5, Direction::Forward, 0},  {0, Direction::Backward, 5}, {5, Direction::Backward, 2},
        {2, Direction::Backward, 1}, {1, Direction::Backward, 0}, {-1, Direction::Forward, 0},
        {4, Direction::Forward, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(quil::tab::Next(members, 6, c.from, c.direction), c.expected) << c.from;
    const Candidate none[] = {{1, true}, {2 | kQuilTabStop, false}};
    EXPECT_EQ(quil::tab::Next(none, 2, 0, Direction::Forward), -1);
    EXPECT_EQ(quil::tab::First(members, 6), 0);
}

TEST_F(WindowNavigation, TabAndShiftTabFollowTheTabOrder) {
    SetFocus(form.txtName.m_hWnd);
    // txtNotes is disabled; cmdOK and cmdCancel tie at 3; rbTwo and rbThree have no stop;
    // lstItems is hidden.
    const HWND forward[] = {form.cmdOK.m_hWnd, form.cmdCancel.m_hWnd, form.rbOne.m_hWnd,
                            form.chkAgree.m_hWnd, form.cbColour.m_hWnd, form.txtName.m_hWnd};
    for (HWND expected : forward) {
        EXPECT_TRUE(Press(VK_TAB));
        EXPECT_EQ(GetFocus(), expected);
    }
    EXPECT_TRUE(Press(VK_TAB, true));
    EXPECT_EQ(GetFocus(), form.cbColour.m_hWnd);  // Shift+Tab from the lowest wraps to the highest
    EXPECT_TRUE(Press(VK_TAB, true));
    EXPECT_EQ(GetFocus(), form.chkAgree.m_hWnd);
}

TEST_F(WindowNavigation, EnterAndEscapeClickTheDefaultAndCancelButtons) {
    SetFocus(form.txtName.m_hWnd);
    EXPECT_TRUE(Press(VK_RETURN));
    EXPECT_EQ(GetFocus(), form.cmdOK.m_hWnd);
    PumpMessages();
    EXPECT_TRUE(Press(VK_ESCAPE));
    EXPECT_EQ(GetFocus(), form.cmdCancel.m_hWnd);
    PumpMessages();
    EXPECT_EQ(form.log, (std::vector<std::string>{"cmdOK Click", "cmdCancel Click"}));
}

TEST_F(WindowNavigation, AltMnemonicsFocusTheirControlOrTheOneAfterALabel) {
    SetFocus(form.chkAgree.m_hWnd);
    // "&Colour:" (tab index 9) leads to cbColour (10), not to the first control in tab order.
    MSG alt = KeyMessage(GetFocus(), WM_SYSCHAR, 'c', 1 << 29);
    EXPECT_TRUE(QuilPreTranslateKeyboard(&alt));
    EXPECT_EQ(GetFocus(), form.cbColour.m_hWnd);
    alt = KeyMessage(GetFocus(), WM_SYSCHAR, 'n', 1 << 29);
    EXPECT_TRUE(QuilPreTranslateKeyboard(&alt));
    EXPECT_EQ(GetFocus(), form.txtName.m_hWnd);  // "&Name:" is a label: the next control
    alt = KeyMessage(GetFocus(), WM_SYSCHAR, 'A', 1 << 29);
    EXPECT_TRUE(QuilPreTranslateKeyboard(&alt));
    EXPECT_EQ(GetFocus(), form.chkAgree.m_hWnd);
    PumpMessages();
    EXPECT_EQ(form.chkAgree.GetCheck(), 0);  // the posted space clicked it
    alt = KeyMessage(GetFocus(), WM_SYSCHAR, 'h', 1 << 29);  // "&Hidden" is invisible
    EXPECT_FALSE(QuilPreTranslateKeyboard(&alt));
    MSG plain = KeyMessage(GetFocus(), WM_CHAR, 'o');  // no Alt: no mnemonic
    EXPECT_FALSE(QuilPreTranslateKeyboard(&plain));
}

TEST(WindowNavigationPlain, EnterWithoutADefaultButtonReachesTheFocusedControl) {
    struct Plain : QuilWindow {
        QuilTextBox txtName;
        BOOL PreCreateWindow(CREATESTRUCTA& params) override {
            AddControl(&txtName, "TextBox", "txtName");
            return QuilWindow::PreCreateWindow(params);
        }
    } form;
    ASSERT_TRUE(form.CreateFromDescription(nullptr, "frmKinds"));
    ShowWindow(form.m_hWnd, SW_SHOW);
    SetFocus(form.txtName.m_hWnd);
    MSG enter = KeyMessage(form.txtName.m_hWnd, WM_KEYDOWN, VK_RETURN);
    EXPECT_FALSE(QuilPreTranslateKeyboard(&enter));
    DestroyWindow(form.m_hWnd);
}

TEST_F(WindowNavigation, ActivationFocusesTheFirstControlInTabOrder) {
    SetFocus(form.m_hWnd);
    EXPECT_EQ(GetFocus(), form.txtName.m_hWnd);
}

namespace {

// Another top-level window to switch to and back from, as the user does with the mouse.
struct OtherWindow {
    OtherWindow() {
        window = CreateWindowExA(0, "STATIC", "other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 600, 400, 200, 100, nullptr,
                                 nullptr, GetModuleHandleA(nullptr), nullptr);
    }
    ~OtherWindow() { DestroyWindow(window); }
    HWND window;
};

}  // namespace

TEST_F(WindowNavigation, ActivatedAgainTheFocusReturnsWhereTheUserLeftIt) {
    struct Case {
        const char* name;
        void (*whileAway)(KindsForm&);
    };
    static const Case cases[] = {
        {"nothing changed", [](KindsForm&) {}},
        {"control disabled meanwhile", [](KindsForm& f) { EnableWindow(f.cbColour.m_hWnd, FALSE); }},
        {"control hidden meanwhile", [](KindsForm& f) { f.cbColour.SetVisible(FALSE); }},
    };
    for (const Case& c : cases) {
        EnableWindow(form.cbColour.m_hWnd, TRUE);
        form.cbColour.SetVisible(TRUE);
        SetActiveWindow(form.m_hWnd);
        SetFocus(form.cbColour.m_hWnd);
        {
            OtherWindow other;
            SetActiveWindow(other.window);
            PumpMessages();
            ASSERT_NE(GetFocus(), form.cbColour.m_hWnd) << c.name;
            c.whileAway(form);
            SetActiveWindow(form.m_hWnd);
            PumpMessages();
        }
        const bool stillThere = IsWindowEnabled(form.cbColour.m_hWnd) && IsWindowVisible(form.cbColour.m_hWnd);
        // Where the user was, or the first control in tab order when that one cannot take it.
        EXPECT_EQ(GetFocus(), stillThere ? form.cbColour.m_hWnd : form.txtName.m_hWnd) << c.name;
    }
}

TEST_F(WindowNavigation, TabFromARememberedControlStartsWhereTheFocusIs) {
    SetFocus(form.cbColour.m_hWnd);
    SetFocus(form.cmdOK.m_hWnd);  // cbColour is no longer where the focus is
    EXPECT_TRUE(Press(VK_TAB));
    EXPECT_EQ(GetFocus(), form.cmdCancel.m_hWnd);
}
