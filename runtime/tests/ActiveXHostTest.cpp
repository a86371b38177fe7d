// An ActiveX control (the sample gauge) hosted on a form: loading from the description,
// drawing, ambient properties, events through the event table and keyboard navigation.
#include "WindowTestSupport.h"

#include "QuilGauge.h"
#include "quil/QuilActiveXHost.h"
#include "quil/QuilDispatchDriver.h"

namespace {

class HostForm : public QuilWindow {
public:
    QuilTextBox txtFirst, txtLast;
    std::vector<std::string> log;

    // The two text boxes are bound to the description's controls by kind and name, and the event
    // table is set before handing on to the base class. That way the gauge's events find this
    // form's handlers.
    BOOL PreCreateWindow(CREATESTRUCTA& params) override {
        AddControl(&txtFirst, "TextBox", "txtFirst");
        AddControl(&txtLast, "TextBox", "txtLast");
        SetEventTable(kEvents);
        return QuilWindow::PreCreateWindow(params);
    }
    // The click position comes in the gauge's own coordinates. A click at form point (25,47) on a
    // gauge at left 10 and top 40 is logged as "clicked 15,7".
    void When_axGaugeClicked(long x, long y) { log.push_back("clicked " + std::to_string(x) + "," + std::to_string(y)); }
    // atMaximum arrives as a long flag, and the log prints it as 0 or 1. For example, a bump that
    // reaches 100 logs "changed 100 1".
    void When_axGaugeValueChanged(long value, long atMaximum) {
        log.push_back("changed " + std::to_string(value) + " " + std::to_string(atMaximum));
    }
    // dynamic_cast yields null when no control named axGauge exists or when it is not an ActiveX
    // host, and SetUp asserts on that null.
    QuilActiveXHost* Gauge() const { return dynamic_cast<QuilActiveXHost*>(FindControl("axGauge")); }

    // Maps the gauge's event ids 1 (click) and 2 (value change) to the two handlers above.
    static const QuilEventEntry kEvents[];
};

const QuilEventEntry HostForm::kEvents[] = {
    BEGIN_CONTROL_EVENTS("axGauge")
    ON_AX_EVENT(HostForm, When_axGaugeClicked, 1, 0)
    ON_AX_EVENT(HostForm, When_axGaugeValueChanged, 2, 0)
    END_CONTROL_EVENTS()
};

// Every test runs twice: with the gauge activated step by step, and quickly through
// IQuickActivate.
class ActiveXHost : public ::testing::TestWithParam<bool> {
protected:
    // The class object is registered once for the whole suite, and the cookie is kept so
    // TearDownTestSuite can revoke it.
    static void SetUpTestSuite() { ASSERT_EQ(QuilGauge::RegisterClassObject(&cookie), S_OK); }
    static void TearDownTestSuite() { CoRevokeClassObject(cookie); }
    // Restores the gauge's default of offering quick activation, so the parameter of one run does
    // not carry into code that runs after the suite.
    void TearDown() override { QuilGauge::OfferQuickActivation(true); }
    // The activation mode must be chosen before the form is created, because the gauge is
    // activated while the description is loaded. Pumping after showing lets the activation and
    // paint messages run. LastCreated is then the gauge this form made.
    void SetUp() override {
        QuilGauge::OfferQuickActivation(GetParam());
        ASSERT_TRUE(form.CreateFromDescription(nullptr, "frmHost"));
        ShowWindow(form.m_hWnd, SW_SHOW);
        PumpMessages();
        host = form.Gauge();
        gauge = QuilGauge::LastCreated();
        ASSERT_TRUE(host);
        ASSERT_TRUE(gauge);
    }
    static DWORD cookie;
    HostForm form;
    QuilActiveXHost* host = nullptr;
    QuilGauge* gauge = nullptr;
};

DWORD ActiveXHost::cookie = 0;

}  // namespace

TEST_P(ActiveXHost, LoadsItsStateFromTheDescription) {
    EXPECT_EQ(gauge->caption, L"&Level");
    EXPECT_EQ(gauge->value, 40);
    EXPECT_EQ(gauge->color, RGB(255, 0, 0));
    EXPECT_TRUE(gauge->picture);                  // from the blob table
    EXPECT_EQ(gauge->childLabel, L"inner label"); // the nested object's own lines
    EXPECT_STREQ(host->GetTag(), "gauge tag");
    // The expected tab word is tab index 1 with the tab-stop bit set. Passing all bits set as the
    // mask leaves both parts in the result.
    EXPECT_EQ(host->GetTabWord(0xFFFFFFFFu), 1u | kQuilTabStop);
    EXPECT_TRUE(host->IsWindowlessControl());
    EXPECT_TRUE(gauge->inPlaceActive);
    EXPECT_TRUE(gauge->gotAmbientBackColor);
    EXPECT_EQ(gauge->ambientBackColor, form.GetBackColor());
    EXPECT_EQ(gauge->bounds.left, 10);
    EXPECT_EQ(gauge->bounds.bottom, 70);
    SIZEL extent{};
    static_cast<IOleObject*>(gauge)->GetExtent(DVASPECT_CONTENT, &extent);
    // The extent is in HIMETRIC, where 2540 units make one inch. At 96 pixels per inch, 200 pixels
    // become MulDiv(200, 2540, 96) = 5292.
    EXPECT_EQ(extent.cx, MulDiv(200, 2540, form.PixelsPerInchX()));
}

TEST_P(ActiveXHost, DrawsThroughItsViewInterface) {
    UpdateWindow(form.m_hWnd);
    EXPECT_GT(gauge->drawCount, 0);  // the form painted it
    HDC dc = GetDC(form.m_hWnd);
    // The gauge spans x 10 to 210 and y 40 to 70. A value of 40 fills 80 pixels, up to x 90, so x
    // 80 lies in the bar and x 160 lies past it.
    EXPECT_EQ(GetPixel(dc, 10 + 70, 55), RGB(255, 0, 0));    // the bar, 40% of 200 pixels
    EXPECT_EQ(GetPixel(dc, 10 + 150, 55), form.GetBackColor());  // the rest, in the ambient colour
    ReleaseDC(form.m_hWnd, dc);
}

TEST_P(ActiveXHost, EventsReachTheFormsHandlers) {
    // SendMessageA returns only after the form has handled the click, so the log is already filled
    // when it is read.
    SendMessageA(form.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(25, 47));
    ASSERT_FALSE(form.log.empty());
    EXPECT_EQ(form.log[0], "clicked 15,7");
    QuilDispatchDriver control;
    ASSERT_TRUE(control.Attach(host->GetControlUnknown()));
    // Dispid 6 bumps the value: 40 plus 60 gives 100. The change event then reports that value
    // with the at-maximum flag set.
    control.Call<void>(6, 60L);  // Bump to the maximum
    EXPECT_EQ(form.log.back(), "changed 100 1");
    // The driver throws the COM error as a heap pointer. The catch takes ownership, and the test
    // deletes it once its fields are read.
    QuilCOMException* caught = nullptr;
    try {
        control.Call<void>(6, 0L);
    } catch (QuilCOMException* error) {
        caught = error;
    }
    ASSERT_TRUE(caught);
    EXPECT_EQ(caught->m_strDescription, "A bump of zero does nothing.");
    EXPECT_EQ(caught->m_strSource, "QuilGauge");
    delete caught;
}

TEST_P(ActiveXHost, TakesPartInKeyboardNavigation) {
    SetFocus(form.txtFirst.m_hWnd);
    // Each Tab is fed to QuilPreTranslateKeyboard as the message loop would feed it. It moves in
    // tab order: txtFirst, then the gauge, then txtLast.
    MSG tab = KeyMessage(GetFocus(), WM_KEYDOWN, VK_TAB);
    EXPECT_TRUE(QuilPreTranslateKeyboard(&tab));
    EXPECT_EQ(form.GetFocusedWindowless(), host);  // the windowless gauge took the focus
    tab = KeyMessage(GetFocus(), WM_KEYDOWN, VK_TAB);
    EXPECT_TRUE(QuilPreTranslateKeyboard(&tab));
    EXPECT_EQ(GetFocus(), form.txtLast.m_hWnd);

    // Setting bit 29 of lParam marks the character as typed with Alt held. Alt+L matches the
    // "&Level" caption's mnemonic.
    MSG alt = KeyMessage(form.txtLast.m_hWnd, WM_SYSCHAR, 'l', 1 << 29);
    EXPECT_TRUE(host->MatchesMnemonic(alt));  // from the control's mnemonic table
    EXPECT_TRUE(host->CanFocus());
    // Clearing the gauge's own Enabled flag, without going through the host, must be enough for
    // the host to refuse the focus.
    gauge->enabled = false;
    EXPECT_FALSE(host->CanFocus());  // the stock Enabled property
}

TEST_P(ActiveXHost, AGaugeThatLeavesFocusMessagesToTheFormTakesTheFocusOnce) {
    // With this flag off, the gauge leaves focus handling to the form. Taking the focus then costs
    // exactly one click in the log, and the window focus stays on the form itself.
    gauge->answersFocusMessages = false;
    SetFocus(form.txtFirst.m_hWnd);
    MSG tab = KeyMessage(GetFocus(), WM_KEYDOWN, VK_TAB);
    EXPECT_TRUE(QuilPreTranslateKeyboard(&tab));  // used to recurse until the stack ran out
    EXPECT_EQ(form.GetFocusedWindowless(), host);
    EXPECT_EQ(GetFocus(), form.m_hWnd);
    ASSERT_EQ(form.log.size(), 1u);  // the one click that took the focus

    // Coming back to the form returns to the gauge without clicking it again.
    SetFocus(nullptr);
    // When focus comes back to the form window, it hands it to the windowless gauge it remembers.
    // The log size shows no second click was sent.
    SetFocus(form.m_hWnd);
    EXPECT_EQ(form.GetFocusedWindowless(), host);
    EXPECT_EQ(form.log.size(), 1u);
}

TEST_P(ActiveXHost, TheSiteAnswersForTheForm) {
    QuilComPtr<IOleClientSite> site;
    ASSERT_EQ(gauge->GetClientSite(site.Put()), S_OK);
    QuilComPtr<IOleControlSite> controlSite;
    ASSERT_EQ(site.As(controlSite), S_OK);
    // 2540 HIMETRIC is one inch, so converted as a size it must equal the form's pixels per inch.
    POINTL himetric{2540, 2540};
    POINTF pixels{};
    EXPECT_EQ(controlSite->TransformCoords(&himetric, &pixels, XFORMCOORDS_HIMETRICTOCONTAINER | XFORMCOORDS_SIZE), S_OK);
    EXPECT_FLOAT_EQ(pixels.x, static_cast<float>(form.PixelsPerInchX()));
    // Without the HIMETRICTOCONTAINER direction flag, the site rejects the call.
    EXPECT_EQ(controlSite->TransformCoords(&himetric, &pixels, XFORMCOORDS_SIZE), E_INVALIDARG);
    QuilComPtr<IDispatch> extended;
    ASSERT_EQ(controlSite->GetExtendedControl(extended.Put()), S_OK);
    QuilDispatchDriver extendedDriver(extended.Get());
    // Dispid -800 is the standard Name property, which the extended control answers from the
    // form's control name. Other dispids, such as 2 (Value), are passed through to the gauge.
    EXPECT_EQ(extendedDriver.Get<QuilString>(-800), "axGauge");
    EXPECT_EQ(extendedDriver.Get<long>(2), 40);  // passed on to the control
    QuilComPtr<IDispatch> ambient;
    ASSERT_EQ(site.As(ambient), S_OK);
    QuilDispatchDriver ambientDriver(ambient.Get());
    EXPECT_EQ(ambientDriver.Get<QuilString>(DISPID_AMBIENT_DISPLAYNAME), "axGauge");
    // The ambient properties are read through the client site's own IDispatch. They give the
    // control name, pixel scale units and run (user) mode.
    EXPECT_EQ(ambientDriver.Get<QuilString>(DISPID_AMBIENT_SCALEUNITS), "Pixel");
    EXPECT_TRUE(ambientDriver.Get<bool>(DISPID_AMBIENT_USERMODE));
}

TEST_P(ActiveXHost, ActivatesQuicklyWhenTheControlOffersIt) {
    EXPECT_EQ(gauge->quickActivated, GetParam());
    if (GetParam()) {
        // 228 is the sum of the standard QACONTAINER flags USERMODE 4, AUTOCLIP 32, MESSAGEREFLECT
        // 64 and SUPPORTSMNEMONICS 128.
        EXPECT_EQ(gauge->quickAmbientFlags, 228u);  // user mode, auto clip, message reflect, mnemonics
        EXPECT_EQ(gauge->quickForeColor, form.GetForeColor());
        EXPECT_EQ(gauge->quickBackColor, form.GetBackColor());
        EXPECT_EQ(gauge->quickFont, form.GetFont() != nullptr);
        EXPECT_EQ(gauge->quickLocale, GetThreadLocale());
    }
    EXPECT_NE(host->GetEventCookie(), 0u);  // either way the form's sink is connected
    EXPECT_EQ(gauge->EventSinkCount(), 1);
    // An extra reference keeps the gauge alive after the form is destroyed, so its sink count can
    // still be read. The reference is released afterwards.
    IUnknown* keep = host->GetControlUnknown();
    keep->AddRef();
    QuilGauge* kept = gauge;
    form.DestroyWindow();
    EXPECT_EQ(kept->EventSinkCount(), 0);  // and disconnected with the form
    keep->Release();
}

namespace {

// The host form's gauge, hidden: "Visible= 0".
const char kHiddenGauge[] =
    "BeginForm Form\r(Name)= frmHidden\r(Top)= 0\r(Left)= 0\r(Height)= 200\r(Width)= 300\rBackColor= 12648384\r"
    "BeginControl {6C1E5A10-3B1F-4C2B-9A51-1A0F00C0A004}\r(Name)= axGauge\r(Top)= 40\r(Left)= 10\r(Height)= 30\r"
    "(Width)= 200\rValue= 40\rColor= 255\rBeginUserProp\rVisible= 0 - False\rEndUserProp\rEndControl\rEndForm\r";

}  // namespace

TEST_P(ActiveXHost, AnInvisibleControlIsActiveButNeitherDrawnNorHit) {
    QuilComPtr<QuilFormReader> reader = QuilFormReader::Create();
    const char noBlobs[4] = {};
    // The length leaves out the string's terminating null. The four-byte array stands as the blob
    // table, since this description has no BLOB properties.
    ASSERT_TRUE(reader->OpenBytes(kHiddenGauge, sizeof kHiddenGauge - 1, noBlobs, sizeof noBlobs));
    HostForm hidden;
    ASSERT_TRUE(hidden.CreateFromReader(nullptr, reader.Get()));
    ShowWindow(hidden.m_hWnd, SW_SHOW);
    QuilActiveXHost* hiddenHost = hidden.Gauge();
    QuilGauge* hiddenGauge = QuilGauge::LastCreated();
    ASSERT_TRUE(hiddenHost);
    ASSERT_TRUE(hiddenGauge);
    EXPECT_TRUE(hiddenGauge->inPlaceActive);  // activated in place although hidden
    EXPECT_TRUE(hiddenHost->IsActive());
    EXPECT_FALSE(hiddenHost->IsVisible());
    UpdateWindow(hidden.m_hWnd);
    EXPECT_EQ(hiddenGauge->drawCount, 0);
    // The same click that reaches a visible gauge must not reach a hidden one, so the log stays
    // empty.
    SendMessageA(hidden.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(25, 47));
    EXPECT_TRUE(hidden.log.empty());
    // Show only changes visibility. The gauge stays in place active, so drawing and hit testing
    // start without a new activation.
    hiddenHost->Show(TRUE);  // shown later without a second activation
    UpdateWindow(hidden.m_hWnd);
    EXPECT_GT(hiddenGauge->drawCount, 0);
    SendMessageA(hidden.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(25, 47));
    EXPECT_EQ(hidden.log, std::vector<std::string>{"clicked 15,7"});
    hidden.DestroyWindow();
}

// Runs every test with false (step by step) and true (quick activation). The lambda names the two
// instances StepByStep and Quick.
INSTANTIATE_TEST_SUITE_P(Activation, ActiveXHost, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Quick" : "StepByStep"; });
