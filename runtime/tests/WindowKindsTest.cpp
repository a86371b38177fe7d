// Dialogs, MDI frames, windowless controls and owner-drawn buttons.
#include "WindowTestSupport.h"

#include "quil/QuilDialog.h"
#include "quil/QuilMDIWindow.h"

namespace {

// A dialog whose cmdOK is clicked by a message posted while it loads, which ends it with 42.
class KindsDialog : public QuilDialog {
public:
    QuilButton cmdOK;
    QuilTextBox txtName;
    BOOL PreCreateWindow(CREATESTRUCTA& params) override {
        AddControl(&cmdOK, "Button", "cmdOK");
        AddControl(&txtName, "TextBox", "txtName");
        SetEventTable(kEvents);
        return QuilDialog::PreCreateWindow(params);
    }
    // The click is posted rather than sent, so it is handled only once the dialog's message loop
    // runs.
    void LoadWindow() override { PostMessageA(cmdOK.m_hWnd, BM_CLICK, 0, 0); }
    void When_cmdOKClick() { EndDialog(42); }
    static const QuilEventEntry kEvents[];
};

const QuilEventEntry KindsDialog::kEvents[] = {
    BEGIN_CONTROL_EVENTS("cmdOK")
    ON_AX_EVENT(KindsDialog, When_cmdOKClick, -600, 0)
    END_CONTROL_EVENTS()
};

}  // namespace

TEST(Dialog, ModalDialogRunsUntilEndDialog) {
    KindsForm owner;
    ASSERT_TRUE(owner.CreateFromDescription(nullptr, "frmKinds"));
    KindsDialog dialog;
    // DoModal returns the value passed to EndDialog.
    EXPECT_EQ(dialog.DoModal(owner.m_hWnd, "frmKinds"), 42);
    EXPECT_EQ(dialog.m_hWnd, nullptr);
    // The owner must be enabled again once the modal dialog has ended.
    EXPECT_TRUE(IsWindowEnabled(owner.m_hWnd));
    // A description that cannot be found makes DoModal return -1.
    EXPECT_EQ(KindsDialog().DoModal(owner.m_hWnd, "frmMissing"), -1);
}

TEST(Dialog, ModelessDialogHasADialogFrame) {
    KindsForm owner;
    ASSERT_TRUE(owner.CreateFromDescription(nullptr, "frmKinds"));
    // A dialog with no controls or events is enough to check the frame.
    struct Plain : QuilDialog {} dialog;
    ASSERT_TRUE(dialog.CreateModeless(owner.m_hWnd, "frmKinds"));
    const LONG style = GetWindowLongA(dialog.m_hWnd, GWL_STYLE);
    EXPECT_TRUE(style & WS_POPUP);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_EQ(GetWindow(dialog.m_hWnd, GW_OWNER), owner.m_hWnd);
    // Closing a modeless dialog destroys it and clears m_hWnd.
    SendMessageA(dialog.m_hWnd, WM_CLOSE, 0, 0);
    EXPECT_EQ(dialog.m_hWnd, nullptr);
}

TEST(MDIWindow, ChildrenLiveInTheClientWindow) {
    struct Frame : QuilMDIWindow {} frame;
    ASSERT_TRUE(frame.CreateFromDescription(nullptr, "frmKinds"));
    ASSERT_TRUE(frame.GetClientWindow());
    KindsForm child;
    // CreateChild creates the form inside the frame's client window, along with its child
    // controls, as checked below.
    ASSERT_TRUE(frame.CreateChild(child, "frmKinds"));
    EXPECT_EQ(GetParent(child.m_hWnd), frame.GetClientWindow());
    EXPECT_TRUE(GetWindowLongA(child.m_hWnd, GWL_EXSTYLE) & WS_EX_MDICHILD);
    EXPECT_EQ(frame.GetActiveChild(), &child);
    EXPECT_TRUE(IsWindow(child.txtName.m_hWnd));
    // Destroying the child through the client window must reach the child object and clear its
    // m_hWnd.
    SendMessageA(frame.GetClientWindow(), WM_MDIDESTROY, reinterpret_cast<WPARAM>(child.m_hWnd), 0);
    EXPECT_EQ(child.m_hWnd, nullptr);
}

namespace {

struct MouseForm : KindsForm {
    void When_lblNameMouseMove(long, long, long x, long y) { log.push_back("label move " + std::to_string(x) + "," + std::to_string(y)); }
    void When_txtNameElsewhere() { log.push_back("txtName elsewhere"); }
    void When_imgScale1DblClick() { log.push_back("image double-click"); }
    BOOL PreCreateWindow(CREATESTRUCTA& params) override {
        BOOL ok = KindsForm::PreCreateWindow(params);
        SetEventTable(kMouseEvents);
        return ok;
    }
    static const QuilEventEntry kMouseEvents[];
};

const QuilEventEntry MouseForm::kMouseEvents[] = {
    BEGIN_CONTROL_EVENTS("lblName")
    ON_AX_EVENT(MouseForm, When_lblNameMouseMove, -606, 0)
    BEGIN_CONTROL_EVENTS("txtName")
    ON_AX_EVENT(MouseForm, When_txtNameElsewhere, -3, 0)
    BEGIN_CONTROL_EVENTS("imgScale1")
    ON_AX_EVENT(MouseForm, When_imgScale1DblClick, -601, 0)
    END_CONTROL_EVENTS()
};

}  // namespace

TEST(WindowlessControls, TheFormRoutesMouseMessagesToThem) {
    MouseForm form;
    ASSERT_TRUE(form.CreateFromDescription(nullptr, "frmKinds"));
    // The move over lblName logs "txtName elsewhere" before the label's own move, so the other
    // controls are told before the control under the mouse gets its event. The double-click adds
    // no elsewhere entry.
    SendMessageA(form.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(20, 12));   // over lblName
    SendMessageA(form.m_hWnd, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(310, 210));  // over imgScale1
    SendMessageA(form.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(5, 300));   // over nothing
    EXPECT_EQ(form.log, (std::vector<std::string>{"txtName elsewhere", "label move 20,12", "image double-click",
                                                  "txtName elsewhere"}));
}

TEST(OwnerDrawnButton, DrawsItsPictureBesideItsText) {
    KindsForm form;
    ASSERT_TRUE(form.CreateFromDescription(nullptr, "frmKinds"));
    // An 80 by 25 memory bitmap, the size of rcItem, receives the drawing so its pixels can be
    // read back.
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 80, 25);
    ReleaseDC(nullptr, screen);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.CtlID = static_cast<UINT>(form.cmdCancel.GetControlId());
    item.itemAction = ODA_DRAWENTIRE;
    item.hwndItem = form.cmdCancel.m_hWnd;
    item.hDC = dc;
    item.rcItem = RECT{0, 0, 80, 25};
    // The form hands WM_DRAWITEM on to cmdCancel, which draws into dc; a true result means it was
    // handled.
    EXPECT_TRUE(SendMessageA(form.m_hWnd, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item)));
    // -1 means no red pixel has been found yet. The scan stops at the first one along row 12, the
    // middle of the 25-pixel height.
    int redLeft = -1;
    for (int x = 0; x < 80 && redLeft < 0; ++x)
        if (GetPixel(dc, x, 12) == RGB(255, 0, 0)) redLeft = x;
    EXPECT_GT(redLeft, 2);   // inside the frame...
    EXPECT_LT(redLeft, 20);  // ...at the left, where "PicturePosition= 1" puts it
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
}
