// Messages the form hands on: notifications reflected to the child they concern, colour
// messages answered by the control, and the mouse and cursor routed to windowless controls.
#include "WindowTestSupport.h"

#include <utility>

namespace {

// A plain child window that records what reaches it.
struct RecordingChild {
    // Serves as the window's menu identifier, so the form can find the child by identifier, and as
    // the NMHDR idFrom.
    static constexpr int kId = 77;
    // Only messages at 0x2000 and above are recorded, the range reflected notifications arrive in
    // here, so ordinary window traffic stays out of the log.
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
        // self stays null until the constructor stores it, so messages sent during CreateWindowExA
        // are ignored.
        auto* self = reinterpret_cast<RecordingChild*>(GetWindowLongPtrA(window, GWLP_USERDATA));
        if (self && message >= 0x2000) self->received.push_back({message, w, l});
        return DefWindowProcA(window, message, w, l);
    }
    explicit RecordingChild(HWND parent) {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = &Procedure;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "QuilTestRecordingChild";
        RegisterClassA(&windowClass);
        window = CreateWindowExA(0, "QuilTestRecordingChild", "", WS_CHILD, 0, 0, 10, 10, parent,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(kId)), GetModuleHandleA(nullptr), nullptr);
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~RecordingChild() { DestroyWindow(window); }
    struct Received {
        UINT message;
        WPARAM w;
        LPARAM l;
    };
    HWND window;
    std::vector<Received> received;
};

}  // namespace

// Each case sends one message to the form. A reflected one must reach the child exactly once, as
// the message plus 0x2000 with wParam and lParam unchanged; any other must not reach the child at
// all.
TEST(WindowMessages, NotificationsAreReflectedToTheChildTheyConcern) {
    KindsForm form;
    ASSERT_TRUE(form.CreateFromDescription(nullptr, "frmKinds"));
    RecordingChild child(form.m_hWnd);
    const HWND c = child.window;
    // The form's DC serves as the draw item's DC and as the wParam of the colour messages.
    HDC dc = GetDC(form.m_hWnd);
    DRAWITEMSTRUCT draw{};
    draw.CtlType = ODT_BUTTON;
    draw.hwndItem = c;
    draw.hDC = dc;
    // ODT_MENU marks item drawing for a menu, which is not reflected even though hwndItem names
    // the child.
    DRAWITEMSTRUCT menuDraw{};
    menuDraw.CtlType = ODT_MENU;
    menuDraw.hwndItem = c;
    // MEASUREITEMSTRUCT has no window handle, so only CtlID can lead to the child.
    MEASUREITEMSTRUCT measure{};
    measure.CtlType = ODT_LISTBOX;
    measure.CtlID = RecordingChild::kId;
    DELETEITEMSTRUCT deleted{};
    deleted.hwndItem = c;
    COMPAREITEMSTRUCT compare{};
    compare.hwndItem = c;
    // hwndFrom, idFrom and the notification code 5.
    NMHDR notify{c, RecordingChild::kId, 5};
    struct Case {
        const char* name;
        UINT message;
        WPARAM w;
        LPARAM l;
        bool reflected;
    };
    // lParam 0 marks a menu's command, and the form's own window names no child, so neither of
    // those commands is reflected.
    const Case cases[] = {
        {"command", WM_COMMAND, MAKEWPARAM(RecordingChild::kId, 1), reinterpret_cast<LPARAM>(c), true},
        {"horizontal scroll", WM_HSCROLL, SB_LINEDOWN, reinterpret_cast<LPARAM>(c), true},
        {"vertical scroll", WM_VSCROLL, SB_LINEUP, reinterpret_cast<LPARAM>(c), true},
        {"draw item", WM_DRAWITEM, RecordingChild::kId, reinterpret_cast<LPARAM>(&draw), true},
        {"measure item, by identifier", WM_MEASUREITEM, RecordingChild::kId, reinterpret_cast<LPARAM>(&measure), true},
        {"delete item", WM_DELETEITEM, RecordingChild::kId, reinterpret_cast<LPARAM>(&deleted), true},
        {"compare item", WM_COMPAREITEM, RecordingChild::kId, reinterpret_cast<LPARAM>(&compare), true},
        {"virtual key to item", WM_VKEYTOITEM, MAKEWPARAM(VK_DOWN, 0), reinterpret_cast<LPARAM>(c), true},
        {"character to item", WM_CHARTOITEM, MAKEWPARAM('a', 0), reinterpret_cast<LPARAM>(c), true},
        {"notify", WM_NOTIFY, RecordingChild::kId, reinterpret_cast<LPARAM>(&notify), true},
        {"static colour", WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(c), true},
        {"edit colour", WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(c), true},
        {"scroll bar colour", WM_CTLCOLORSCROLLBAR, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(c), true},
        {"a menu's command", WM_COMMAND, 5, 0, false},
        {"a command from the form itself", WM_COMMAND, 5, reinterpret_cast<LPARAM>(form.m_hWnd), false},
        {"a menu's item drawing", WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&menuDraw), false},
        {"not a notification", WM_TIMER, 1, 0, false},
        // Another program may send these without their structure: nothing is read from 0.
        {"draw item without its structure", WM_DRAWITEM, RecordingChild::kId, 0, false},
        {"measure item without its structure", WM_MEASUREITEM, RecordingChild::kId, 0, false},
        {"delete item without its structure", WM_DELETEITEM, RecordingChild::kId, 0, false},
        {"compare item without its structure", WM_COMPAREITEM, RecordingChild::kId, 0, false},
        {"notify without its header", WM_NOTIFY, RecordingChild::kId, 0, false},
    };
    for (const Case& k : cases) {
        child.received.clear();
        SendMessageA(form.m_hWnd, k.message, k.w, k.l);
        if (!k.reflected) {
            EXPECT_TRUE(child.received.empty()) << k.name;
            continue;
        }
        // ASSERT ends the test if the count is wrong, so received[0] is never read from an empty
        // vector.
        ASSERT_EQ(child.received.size(), 1u) << k.name;
        EXPECT_EQ(child.received[0].message, k.message + 0x2000) << k.name;  // the same message, reflected
        EXPECT_EQ(child.received[0].w, k.w) << k.name;
        EXPECT_EQ(child.received[0].l, k.l) << k.name;
    }
    ReleaseDC(form.m_hWnd, dc);
    form.DestroyWindow();
}

// The grey form is built from inline text, so the disabled control's background can be set to
// exactly COLOR_GRAYTEXT at run time.
TEST(WindowMessages, ColourMessagesAreAnsweredWithTheControlsColours) {
    const COLORREF grey = GetSysColor(COLOR_GRAYTEXT);
    // A disabled text box whose background is the grey of disabled text.
    const std::string text =
        "BeginForm Form\r\n(Name)= frmGrey\r\n(Height)= 100\r\n(Width)= 200\r\nBackColor= 12632256\r\n"
        "BeginControl Control!TextBox\r\n(Name)= txtName\r\n(Top)= 8\r\n(Left)= 8\r\n(Height)= 21\r\n(Width)= 100\r\n"
        "BackColor= " + std::to_string(grey) + "\r\nForeColor= 255\r\nEnabled= 0\r\nMiscBits1= 8388736\r\n"
        "BeginUserProp\r\nVisible= -1 - True\r\nEndUserProp\r\nEndControl\r\nEndForm\r\n";
    struct GreyForm : QuilWindow {
        QuilTextBox txtName;
        BOOL PreCreateWindow(CREATESTRUCTA& params) override {
            AddControl(&txtName, "TextBox", "txtName");
            return QuilWindow::PreCreateWindow(params);
        }
    } greyForm;
    ASSERT_TRUE(CreateFromText(greyForm, text));
    KindsForm form;
    ASSERT_TRUE(form.CreateFromDescription(nullptr, "frmKinds"));

    struct Case {
        const char* name;
        QuilWindow* form;
        QuilControl* control;
        UINT message;
        COLORREF text;
        COLORREF background;
    };
    // An enabled text box answers with its own colours for both edit and static messages. A
    // disabled one draws its text in the grey-text colour, or in button face when its background
    // already is that grey. A button and a list box without colours of their own get the form's
    // colours.
    const Case cases[] = {
        {"enabled edit", &form, &form.txtName, WM_CTLCOLOREDIT, 255, 16777215},
        {"enabled, as static", &form, &form.txtName, WM_CTLCOLORSTATIC, 255, 16777215},
        {"disabled: grey text", &form, &form.txtNotes, WM_CTLCOLORSTATIC, grey, 16777215},
        {"disabled on grey: button face", &greyForm, &greyForm.txtName, WM_CTLCOLORSTATIC, GetSysColor(COLOR_BTNFACE), grey},
        {"button: the form's colours", &form, &form.cmdOK, WM_CTLCOLORBTN, 0, 12632256},
        {"list box without colours: the form's", &form, &form.lstItems, WM_CTLCOLORLISTBOX, 0, 12632256},
    };
    HDC dc = CreateCompatibleDC(nullptr);
    for (const Case& c : cases) {
        // Preset to colours no case expects, so each check proves the form set the DC rather than
        // finding values left over.
        SetTextColor(dc, RGB(1, 2, 3));
        SetBkColor(dc, RGB(4, 5, 6));
        const LRESULT brush = SendMessageA(c.form->m_hWnd, c.message, reinterpret_cast<WPARAM>(dc),
                                           reinterpret_cast<LPARAM>(c.control->m_hWnd));
        // The returned brush must be exactly what the control's GetBrush returns.
        EXPECT_EQ(reinterpret_cast<HBRUSH>(brush), c.control->GetBrush()) << c.name;
        EXPECT_EQ(GetTextColor(dc), c.text) << c.name;
        EXPECT_EQ(GetBkColor(dc), c.background) << c.name;
    }
    DeleteDC(dc);
    form.DestroyWindow();
    greyForm.DestroyWindow();
}

namespace {

// A label that records the messages the form routes to it and may claim the cursor.
struct RecordingLabel : QuilLabel {
    // Points at the form's log, which both labels share, so their entries interleave in one order.
    std::vector<std::pair<std::string, UINT>>* log = nullptr;
    bool claimsCursor = false;
    int OnMessage(UINT message, WPARAM w, LPARAM l, LRESULT* result) override {
        if (log) log->push_back({GetName(), message});
        // Claiming sets the result to TRUE and returns without the base processing; the cursor
        // cases expect the form's own OnSetCursor not to run then.
        if (message == WM_SETCURSOR && claimsCursor) {
            *result = TRUE;
            return 0;
        }
        return QuilLabel::OnMessage(message, w, l, result);
    }
};

struct RoutingForm : QuilWindow {
    RecordingLabel lblName, lblLeft;
    std::vector<std::pair<std::string, UINT>> log;
    BOOL PreCreateWindow(CREATESTRUCTA& params) override {
        AddControl(&lblName, "Label", "lblName");  // 8,8 - 68,25
        AddControl(&lblLeft, "Label", "lblLeft");  // 120,200 - 280,220
        lblName.log = lblLeft.log = &log;
        return QuilWindow::PreCreateWindow(params);
    }
    BOOL OnSetCursor(HWND, UINT, UINT) override {
        log.push_back({"form", WM_SETCURSOR});
        // FALSE leaves the cursor unset, which is the result the cases expect when no label claims
        // it.
        return FALSE;
    }
    void OnMouseMove(UINT, int, int) override { log.push_back({"form", WM_MOUSEMOVE}); }
};

}  // namespace

TEST(WindowMessages, CursorAndCapturedMouseGoToTheirWindowlessControl) {
    RoutingForm form;
    ASSERT_TRUE(form.CreateFromDescription(nullptr, "frmKinds"));
    // Shown and updated so the window is on screen, where the real cursor can be over it.
    ShowWindow(form.m_hWnd, SW_SHOW);
    UpdateWindow(form.m_hWnd);
    using Log = std::vector<std::pair<std::string, UINT>>;
    // WM_SETCURSOR carries no coordinates, so the real cursor is moved to the point first, and the
    // form finds the control under it from there. The log is cleared after the move so that only
    // the entries from the sent message are compared.
    const auto cursorAt = [&](int x, int y) {
        POINT point{x, y};
        ClientToScreen(form.m_hWnd, &point);
        SetCursorPos(point.x, point.y);
        form.log.clear();
        return SendMessageA(form.m_hWnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(form.m_hWnd),
                            MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    };
    struct CursorCase {
        const char* name;
        POINT at;
        bool claims;
        LRESULT result;
        Log expected;
    };
    // A claiming label stops the message at the label. A label that leaves the cursor lets it go
    // on to the form, and with no control under the cursor only the form sees it.
    const CursorCase cursorCases[] = {
        {"over a label that sets it", {20, 12}, true, TRUE, {{"lblName", WM_SETCURSOR}}},
        {"over a label that leaves it", {20, 12}, false, FALSE, {{"lblName", WM_SETCURSOR}, {"form", WM_SETCURSOR}}},
        {"over no control", {300, 100}, true, FALSE, {{"form", WM_SETCURSOR}}},
    };
    for (const CursorCase& c : cursorCases) {
        form.lblName.claimsCursor = c.claims;
        EXPECT_EQ(cursorAt(c.at.x, c.at.y), c.result) << c.name;
        EXPECT_EQ(form.log, c.expected) << c.name;
    }

    // The captured control gets the mouse wherever it is, and the form sees it as well.
    struct MouseCase {
        const char* name;
        QuilControl* captured;
        UINT message;
        Log expected;
    };
    const MouseCase mouseCases[] = {
        {"no capture: the control under the mouse", nullptr, WM_MOUSEMOVE,
         {{"lblName", WM_MOUSEMOVE}, {"form", WM_MOUSEMOVE}}},
        {"captured elsewhere", &form.lblLeft, WM_MOUSEMOVE, {{"lblLeft", WM_MOUSEMOVE}, {"form", WM_MOUSEMOVE}}},
        {"capture changing", &form.lblLeft, WM_CAPTURECHANGED, {{"lblLeft", WM_CAPTURECHANGED}}},
        {"button up", &form.lblLeft, WM_LBUTTONUP, {{"lblLeft", WM_LBUTTONUP}}},
    };
    for (const MouseCase& c : mouseCases) {
        // nullptr means no windowless control holds the capture.
        form.SetCapturedControl(c.captured);
        form.log.clear();
        // The point is always over lblName, so lblLeft receiving the message shows that capture
        // beats position. The form logs only mouse moves, which is why the last two cases have a
        // single entry.
        SendMessageA(form.m_hWnd, c.message, 0, MAKELPARAM(20, 12));  // over lblName
        EXPECT_EQ(form.log, c.expected) << c.name;
    }
    // Capture is released before the form is destroyed so that no control is left captured.
    form.SetCapturedControl(nullptr);
    form.DestroyWindow();
}
