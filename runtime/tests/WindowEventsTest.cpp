/*
 * Drives a form built from the "frmKinds" description with window messages and direct FireEvent
 * calls, and checks the log its handlers write. Derived forms add handlers by installing their own
 * event table in PreCreateWindow. Handlers reach the runtime in three ways: through pointers for
 * values they may change, through m_pSender for the control being delivered, and through each
 * control's m_tag for per-control state. Most tests clear the log after setup so that only the
 * events raised by their own messages are compared.
 */
#include "WindowTestSupport.h"

#include <algorithm>

namespace {

// Each test gets a fresh form that is shown and has its pending messages pumped. Events raised
// while creating and showing it are logged and then cleared before the test sends its own.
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

// The expected log follows the order the messages were sent, which shows each event is delivered
// within its own SendMessageA or SetWindowTextA call.
TEST_F(WindowEvents, ClicksAndChangesReachTheirHandlers) {
    SendMessageA(form.cmdOK.m_hWnd, BM_CLICK, 0, 0);
    SendMessageA(form.cmdCancel.m_hWnd, BM_CLICK, 0, 0);
    SendMessageA(form.rbTwo.m_hWnd, BM_CLICK, 0, 0);
    // Setting the text through the window, not through the control object, still raises the Change
    // event.
    SetWindowTextA(form.txtName.m_hWnd, "Barney");
    EXPECT_EQ(form.log, (std::vector<std::string>{"cmdOK Click", "cmdCancel Click", "rbTwo Click", "txtName Change"}));
}

TEST_F(WindowEvents, MouseEventsCarryFourIntegers) {
    // The handler logs button, shift, x and y in that order, so the point 5,7 shows up as the last
    // two integers.
    SendMessageA(form.txtName.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 7));
    SendMessageA(form.txtName.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(5, 7));
    // Guarded so that an empty log fails here rather than indexing past the end.
    ASSERT_FALSE(form.log.empty());
    EXPECT_EQ(form.log[0], "txtName MouseDown 1 1 5 7");
}

TEST_F(WindowEvents, KeyPressHandlerCanSwallowOrChangeTheCharacter) {
    // Setting the text raises a Change entry itself, so the log is cleared again afterwards.
    SetWindowTextA(form.txtName.m_hWnd, "");
    form.log.clear();
    // Each character passes through the KeyPress handler before the edit control sees it; 'x' is
    // 120, the value in the first log entry.
    for (char c : std::string("xay")) SendMessageA(form.txtName.m_hWnd, WM_CHAR, static_cast<WPARAM>(c), 1);
    char text[16] = {};
    GetWindowTextA(form.txtName.m_hWnd, text, sizeof text);
    EXPECT_STREQ(text, "by");  // x swallowed, a changed into b
    EXPECT_EQ(form.log[0], "txtName KeyPress 120");
}

TEST_F(WindowEvents, ArgumentsConvertAndMismatchedHandlersAreNotCalled) {
    // The arguments are stored last first, so args[1] holds the first one.
    VARIANTARG args[2];
    V_VT(&args[1]) = VT_BOOL;  // the first argument
    V_BOOL(&args[1]) = VARIANT_TRUE;
    V_VT(&args[0]) = VT_BSTR;
    V_BSTR(&args[0]) = SysAllocString(L"text");
    // FireEvent returns true once the handler has run, and the handler logs the VARIANT_TRUE
    // boolean as 1.
    EXPECT_TRUE(form.chkAgree.FireEvent(5, args, 2));
    EXPECT_EQ(V_VT(&args[0]), VT_EMPTY);  // arguments are cleared after the call
    EXPECT_EQ(form.log.back(), "chkAgree Flag 1 text");

    // Two arguments for a one-parameter handler, and a string where a number belongs.
    VARIANTARG two[2];
    V_VT(&two[0]) = VT_I4;
    V_I4(&two[0]) = 1;
    V_VT(&two[1]) = VT_I4;
    V_I4(&two[1]) = 2;
    // A count that does not match the handler's parameters makes FireEvent refuse the call and
    // return false.
    EXPECT_FALSE(form.chkAgree.FireEvent(6, two, 2));
    VARIANTARG text;
    V_VT(&text) = VT_BSTR;
    V_BSTR(&text) = SysAllocString(L"not a number");
    // A BSTR that cannot be converted to the expected number also stops the call.
    EXPECT_FALSE(form.chkAgree.FireEvent(6, &text, 1));
    // The last entry is still the one from event 5, so neither refused call reached the handler.
    EXPECT_EQ(form.log.back(), "chkAgree Flag 1 text");
    EXPECT_FALSE(form.chkAgree.FireEvent(99));  // nobody handles it
}

TEST_F(WindowEvents, FocusEventAndSenderDuringDelivery) {
    // Focus goes to cmdOK first, so the next SetFocus really moves it to txtName and raises
    // GotFocus.
    SetFocus(form.cmdOK.m_hWnd);
    SetFocus(form.txtName.m_hWnd);
    EXPECT_NE(std::find(form.log.begin(), form.log.end(), "txtName GotFocus"), form.log.end());
    EXPECT_EQ(form.senderSeen, &form.txtName);  // the sender while the handler runs
    // Drains anything posted during the focus changes before the probe message below is sent.
    PumpMessages();
    // WM_NULL does nothing by itself; it only makes the form process one more message after the
    // delivery.
    SendMessageA(form.m_hWnd, WM_NULL, 0, 0);
    EXPECT_EQ(form.m_pSender, nullptr);  // and none once another message arrives
}

namespace {

// The events the kinds form leaves unhandled, each logged with its arguments.
struct MoreEventsForm : KindsForm {
    // key and data come by pointer, so the handler's changes reach the control: 0 swallows the key
    // and another value replaces it, as the caret test below checks.
    void When_txtNameKeyDown(long* key, long* data) {
        log.push_back("KeyDown " + std::to_string(*key) + " " + std::to_string(*data));
        if (*key == VK_END) *key = 0;              // swallowed
        else if (*key == VK_HOME) *key = VK_END;  // changed
    }
    void When_txtNameKeyUp(long* key, long* data) {
        log.push_back("KeyUp " + std::to_string(*key) + " " + std::to_string(*data));
    }
    void When_txtNameLostFocus() { log.push_back("LostFocus"); }
    void When_txtNameMouseUp(long button, long shift, long x, long y) {
        log.push_back("MouseUp " + std::to_string(button) + " " + std::to_string(shift) + " " + std::to_string(x) +
                      " " + std::to_string(y));
    }
    void When_txtNameDblClick() { log.push_back("DblClick"); }
    void When_lblNameElsewhere() { log.push_back("lblName elsewhere"); }
    void When_txtNameElsewhere() { log.push_back("txtName elsewhere"); }
    void When_imgScale1Elsewhere() { log.push_back("imgScale1 elsewhere"); }
    // imgScale1 has no window, so this checks that the form sets m_pSender to the control it
    // routed the move to.
    void When_imgScale1MouseMove(long, long, long, long) {
        log.push_back(m_pSender == &imgScale1 ? "imgScale1 move" : "imgScale1 move, wrong sender");
    }
    // The base sets up the kinds form first, and the table is installed after it returns, so
    // kMoreEvents is the last table set.
    BOOL PreCreateWindow(CREATESTRUCTA& params) override {
        const BOOL ok = KindsForm::PreCreateWindow(params);
        SetEventTable(kMoreEvents);
        return ok;
    }
    static const QuilEventEntry kMoreEvents[];
};

// Each BEGIN_CONTROL_EVENTS starts the entries for the named control. The Elsewhere handlers show
// which controls are told that the mouse is not over them.
const QuilEventEntry MoreEventsForm::kMoreEvents[] = {
    BEGIN_CONTROL_EVENTS("txtName")
    ON_AX_EVENT(MoreEventsForm, When_txtNameKeyDown, -602, -2)
    ON_AX_EVENT(MoreEventsForm, When_txtNameKeyUp, -604, -2)
    ON_AX_EVENT(MoreEventsForm, When_txtNameLostFocus, -2, 0)
    ON_AX_EVENT(MoreEventsForm, When_txtNameMouseUp, -607, 0)
    ON_AX_EVENT(MoreEventsForm, When_txtNameDblClick, -601, 0)
    ON_AX_EVENT(MoreEventsForm, When_txtNameElsewhere, -3, 0)
    BEGIN_CONTROL_EVENTS("lblName")
    ON_AX_EVENT(MoreEventsForm, When_lblNameElsewhere, -3, 0)
    BEGIN_CONTROL_EVENTS("imgScale1")
    ON_AX_EVENT(MoreEventsForm, When_imgScale1Elsewhere, -3, 0)
    ON_AX_EVENT(MoreEventsForm, When_imgScale1MouseMove, -606, 0)
    END_CONTROL_EVENTS()
};

// After EM_SETSEL(0, 0) the selection is empty, so its end is the caret position.
DWORD CaretOf(HWND edit) {
    DWORD start = 0, end = 0;
    SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return end;
}

}  // namespace

TEST(WindowEventsMore, EachEventReachesItsHandlerWithItsArguments) {
    MoreEventsForm form;
    ASSERT_TRUE(form.CreateFromDescription(nullptr, "frmKinds"));
    ShowWindow(form.m_hWnd, SW_SHOW);
    const HWND edit = form.txtName.m_hWnd;
    struct Case {
        const char* name;
        void (*act)(HWND edit, HWND other);
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"key down and up carry key and data", [](HWND e, HWND) {
             // 0x014B0001 is 21692417 as a long. The key-up value 0xC14B0001 has its top bit set,
             // so as a signed long it is 3242917889 minus 2^32, the -1052049407 expected below.
             SendMessageA(e, WM_KEYDOWN, VK_LEFT, 0x014B0001);
             SendMessageA(e, WM_KEYUP, VK_LEFT, static_cast<LPARAM>(0xC14B0001u));
         }, {"KeyDown 37 21692417", "KeyUp 37 -1052049407"}},
        {"losing the focus", [](HWND e, HWND o) {
             // The edit gets the focus first, so that moving it to the other window is a real loss
             // of focus.
             SetFocus(e);
             SetFocus(o);
         }, {"LostFocus"}},
        {"button up", [](HWND e, HWND) { SendMessageA(e, WM_LBUTTONUP, MK_SHIFT, MAKELPARAM(9, 4)); },
         {"MouseUp 4 4 9 4"}},
        {"double-clicks of every button", [](HWND e, HWND) {
             // The double-clicks of all three buttons reach the one DblClick handler.
             for (UINT message : {WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK, WM_MBUTTONDBLCLK})
                 SendMessageA(e, message, 0, MAKELPARAM(3, 3));
         }, {"DblClick", "DblClick", "DblClick"}},
    };
    for (const Case& c : cases) {
        form.log.clear();
        // cmdOK's window serves as the other window that takes the focus.
        c.act(edit, form.cmdOK.m_hWnd);
        // Only the handlers under test: the mouse events also tell the others it is elsewhere.
        std::vector<std::string> seen;
        for (const std::string& entry : form.log)
            if (entry.find("elsewhere") == std::string::npos) seen.push_back(entry);
        EXPECT_EQ(seen, c.expected) << c.name;
    }
    DestroyWindow(form.m_hWnd);
}

// The form is not shown; the edit control still processes the key messages sent to it directly.
TEST(WindowEventsMore, KeyHandlersSwallowOrChangeTheKeyTheControlSees) {
    MoreEventsForm form;
    ASSERT_TRUE(form.CreateFromDescription(nullptr, "frmKinds"));
    const HWND edit = form.txtName.m_hWnd;  // "Fred"
    struct Case {
        WPARAM key;
        DWORD caretAfter;
    };
    const Case cases[] = {
        {VK_END, 0},   // set to 0: the edit control never sees it
        {VK_HOME, 4},  // turned into End
        {VK_RIGHT, 1}, // left alone
    };
    for (const Case& c : cases) {
        // The caret goes back to 0 before each key, so with "Fred" End moves it to 4, Right moves
        // it to 1, and a swallowed key leaves it at 0.
        SendMessageA(edit, EM_SETSEL, 0, 0);
        const LRESULT result = SendMessageA(edit, WM_KEYDOWN, c.key, 1);
        EXPECT_EQ(CaretOf(edit), c.caretAfter) << c.key;
        if (c.key == VK_END) {
            // Only the swallowed key's result is checked: the message returns 0 when the control
            // never saw the key.
            EXPECT_EQ(result, 0);
        }
    }
    DestroyWindow(form.m_hWnd);
}

// A move over a control without a MouseMove handler still tells the others that the mouse
// is elsewhere (a hover effect must end when the mouse goes to another control), and never
// tells the control under the mouse itself.
TEST(WindowEventsMore, MouseElsewhereGoesToEveryControlButTheOneUnderTheMouse) {
    MoreEventsForm form;
    ASSERT_TRUE(form.CreateFromDescription(nullptr, "frmKinds"));
    struct Case {
        const char* name;
        HWND target;  // null: the form
        POINT point;
        std::vector<std::string> expected;
    };
    // The points are in the form's client coordinates, except in the first case, where 5,5 lies
    // inside the edit control's own window. Entries keep the order lblName, txtName, imgScale1,
    // and the control under the mouse is left out. Only the image has a MouseMove handler here, so
    // it alone logs a move.
    const Case cases[] = {
        {"over a windowed control", form.txtName.m_hWnd, {5, 5}, {"lblName elsewhere", "imgScale1 elsewhere"}},
        {"over a label", nullptr, {20, 12}, {"txtName elsewhere", "imgScale1 elsewhere"}},
        {"over an image, whose handler sees itself as the sender", nullptr, {310, 210},
         {"lblName elsewhere", "txtName elsewhere", "imgScale1 move"}},
        {"over the form", nullptr, {5, 300},
         {"lblName elsewhere", "txtName elsewhere", "imgScale1 elsewhere"}},
    };
    for (const Case& c : cases) {
        form.log.clear();
        // The message is sent, not posted, so the whole log is written before the comparison.
        SendMessageA(c.target ? c.target : form.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(c.point.x, c.point.y));
        EXPECT_EQ(form.log, c.expected) << c.name;
    }
    DestroyWindow(form.m_hWnd);
}

namespace {

// Written as the database form wizard writes a form class: members registered by object,
// and the first character of a control's tag marking whether the user changed it.
struct WizardForm : QuilWindow {
    QuilTextBox txtName;
    QuilLabel Label_1;
    // The values UpdateRecord would write back, recorded here instead of being saved.
    std::vector<std::string> updated;
    BOOL PreCreateWindow(CREATESTRUCTA& params) override {
        // Registered by reference under the description's name lblName, so the member name Label_1
        // need not match it.
        AddControl(Label_1,"Label","lblName");
        AddControl(txtName,"TextBox","txtName");
        SetEventTable(kEvents);
        return QuilWindow::PreCreateWindow(params);
    }
    // The flag is cleared after SetText, so a Change raised by setting the text does not leave the
    // control marked as changed.
    void RefreshForm() {
        txtName.SetText("from the record");
        txtName.m_tag[0] = TAG_CLEAR;
    }
    // Only a control whose tag flag is not TAG_CLEAR has its text collected.
    void UpdateRecord() {
        if(txtName.m_tag[0] != TAG_CLEAR) {
            QuilString val;
            txtName.GetText(val);
            updated.push_back(val.c_str());
        }
    }
    // m_pSender is the control the event came from, so this handler marks whichever control raised
    // Change.
    void When_TextBoxChange() { m_pSender->m_tag[0] = TAG_CHANGED; }
    static const QuilEventEntry kEvents[];
};

const QuilEventEntry WizardForm::kEvents[] = {
    BEGIN_CONTROL_EVENTS("txtName")
    ON_AX_EVENT(WizardForm,When_TextBoxChange,-700/*Change*/,0)
    END_CONTROL_EVENTS()
};

}  // namespace

// The cycle checked is refresh, edit, then update: only text typed after the last RefreshForm is
// collected.
TEST(WindowEventsMore, TheDatabaseWizardsFormCodeWorksAgainstTheRuntime) {
    WizardForm form;
    ASSERT_TRUE(form.CreateFromDescription(nullptr, "frmKinds"));
    EXPECT_TRUE(form.txtName.m_hWnd);
    EXPECT_STREQ(form.Label_1.GetTag(), "name label");  // "Tag" lands in m_tag
    form.RefreshForm();
    form.UpdateRecord();
    EXPECT_TRUE(form.updated.empty());  // nothing changed since the record was shown
    // Typing is simulated through the window so that the Change event sets the flag.
    SetWindowTextA(form.txtName.m_hWnd, "typed");
    form.UpdateRecord();
    EXPECT_EQ(form.updated, std::vector<std::string>{"typed"});
    form.RefreshForm();
    // Cleared after the refresh so that the final check sees only what UpdateRecord adds.
    form.updated.clear();
    form.UpdateRecord();
    EXPECT_TRUE(form.updated.empty());
    DestroyWindow(form.m_hWnd);
}
