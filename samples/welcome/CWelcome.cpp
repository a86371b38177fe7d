/*
 * Gives the welcome form its behaviour. PreCreateWindow registers every member control by type
 * word and name, and installs the event and shape tables before the base class runs. LoadWindow
 * fills the combo and list boxes, and the When_ handlers react to the controls. The zoom scroll
 * bar drives the hosted gauge through automation, and the gauge's click event is reported back in
 * a label. Destroying the form posts the quit message that ends the application's loop.
 */
#include "CWelcome.h"

#include <cstdio>

#include "quil/QuilActiveXHost.h"
#include "quil/QuilDispatchDriver.h"

// Each BEGIN_CONTROL_EVENTS names a control as registered. The entries after it bind a dispatch id
// of that control's events to a handler, and END_CONTROL_EVENTS closes the table.
const QuilEventEntry CWelcome::kEvents[] = {
    BEGIN_CONTROL_EVENTS("txtName")
    ON_AX_EVENT(CWelcome, When_txtNameChange, -700, 0)
    BEGIN_CONTROL_EVENTS("hsbZoom")
    ON_AX_EVENT(CWelcome, When_hsbZoomChange, -700, 0)
    BEGIN_CONTROL_EVENTS("cmdAbout")
    ON_AX_EVENT(CWelcome, When_cmdAboutClick, -600, 0)
    BEGIN_CONTROL_EVENTS("cmdOK")
    ON_AX_EVENT(CWelcome, When_cmdOKClick, -600, 0)
    BEGIN_CONTROL_EVENTS("cmdClose")
    ON_AX_EVENT(CWelcome, When_cmdCloseClick, -600, 0)
    BEGIN_CONTROL_EVENTS("lstRecent")
    ON_AX_EVENT(CWelcome, When_lstRecentDblClick, -601, 0)
    BEGIN_CONTROL_EVENTS("axZoom")
    ON_AX_EVENT(CWelcome, When_axZoomClicked, 1, 0)
    BEGIN_CONTROL_EVENTS("imgLogo")
    ON_AX_EVENT(CWelcome, When_imgLogoMouseDown, -605, -2)
    END_CONTROL_EVENTS()
};

// The all-null entry ends the table.
const QuilShape CWelcome::kShapes[] = {
    {"shpBand", kQuilShapeRect, 0, 250, 520, 330, 14737632, 14737632, -1, 0, nullptr},
    {"linTop", kQuilShapeLine, 12, 72, 508, 73, 8421504, 0, 1, kQuilLineHorizontal, nullptr},
    {nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr},
};

BOOL CWelcome::PreCreateWindow(CREATESTRUCTA& params) {
    AddControl(&imgLogo, "Image", "imgLogo");
    AddControl(&lblTitle, "Label", "lblTitle");
    AddControl(&lblSubtitle, "Label", "lblSubtitle");
    AddControl(&lblName, "Label", "lblName");
    AddControl(&txtName, "TextBox", "txtName");
    AddControl(&lblGreeting, "Label", "lblGreeting");
    AddControl(&fraStyle, "Frame", "fraStyle");
    AddControl(&rbWindow, "RadioButton", "rbWindow");
    AddControl(&rbDialog, "RadioButton", "rbDialog");
    AddControl(&rbMDI, "RadioButton", "rbMDI");
    AddControl(&chkTips, "CheckBox", "chkTips");
    AddControl(&cbLanguage, "ComboBox", "cbLanguage");
    AddControl(&hsbZoom, "HScroll", "hsbZoom");
    AddControl(&lstRecent, "ListBox", "lstRecent");
    AddControl(&cmdAbout, "Button", "cmdAbout");
    AddControl(&cmdOK, "Button", "cmdOK");
    AddControl(&cmdClose, "Button", "cmdClose");
    SetEventTable(kEvents);
    SetShapeTable(kShapes);
    return QuilWindow::PreCreateWindow(params);
}

void CWelcome::LoadWindow() {
    for (const char* language : {"C++20", "C++17", "C++11"}) cbLanguage.AddItem(language);
    cbLanguage.SetListIndex(0);
    for (const char* project : {"Inventory.qcp", "Mailer.qcp", "Sketchpad.qcp", "TimeSheet.qcp"})
        lstRecent.AddItem(project);
    lstRecent.SetListIndex(0);
}

void CWelcome::When_txtNameChange() {
    QuilString name;
    txtName.GetText(name);
    // An empty name asks for one; "Ann" gives "Hello, Ann!".
    lblGreeting.SetCaption(name.IsEmpty() ? "Who are you?" : ("Hello, " + name + "!").c_str());
}

void CWelcome::When_hsbZoomChange() {
    // The gauge is an ActiveX control the form hosts itself: reach it by automation.
    auto* gauge = dynamic_cast<QuilActiveXHost*>(FindControl("axZoom"));
    QuilDispatchDriver driver;
    if (!gauge || !driver.Attach(gauge->GetControlUnknown())) return;
    char text[32];
    // "%%" prints a percent sign, so 125 gives "Zoom 125%".
    std::snprintf(text, sizeof text, "Zoom %d%%", hsbZoom.GetValue());
    driver.Put(1, text);
    // Maps the scroll value so that 50 gives 0, 125 gives 50 and 200 gives 100.
    driver.Put(2, (hsbZoom.GetValue() - 50) * 100 / 150);
}

void CWelcome::When_axZoomClicked(long x, long) {
    char text[64];
    std::snprintf(text, sizeof text, "The gauge was clicked %ld pixels from its left.", x);
    lblSubtitle.SetCaption(text);
}

void CWelcome::When_cmdAboutClick() {
    MessageBoxA(m_hWnd, "A sample form of the Quillon runtime library.", "About", MB_OK | MB_ICONINFORMATION);
}

void CWelcome::When_cmdOKClick() {
    QuilString name;
    txtName.GetText(name);
    lblSubtitle.SetCaption(("Saved the settings of " + name + ".").c_str());
}

void CWelcome::When_cmdCloseClick() { Close(); }

void CWelcome::When_lstRecentDblClick() {
    QuilString project;
    lstRecent.GetItemText(lstRecent.GetListIndex(), project);
    lblSubtitle.SetCaption(("Would open " + project + ".").c_str());
}

void CWelcome::When_imgLogoMouseDown(long, long, long, long) { lblTitle.SetCaption("Quillon!"); }

BOOL CWelcome::OnDestroy() {
    // Ends the message loop once the form is gone.
    PostQuitMessage(0);
    return TRUE;
}
