// The welcome form, written the way Quillon's generated code writes a form class: member
// controls registered in PreCreateWindow, an event table and a shape table.
#pragma once

#include "quil/QuilControls.h"
#include "quil/QuilWindow.h"

class CWelcome : public QuilWindow {
public:
    QuilImage imgLogo;
    QuilLabel lblTitle, lblSubtitle, lblName, lblGreeting;
    QuilTextBox txtName;
    QuilFrame fraStyle;
    QuilRadioButton rbWindow, rbDialog, rbMDI;
    QuilCheckBox chkTips;
    QuilComboBox cbLanguage;
    QuilHScroll hsbZoom;
    QuilListBox lstRecent;
    QuilButton cmdAbout, cmdOK, cmdClose;

    BOOL PreCreateWindow(CREATESTRUCTA& params) override;
    void LoadWindow() override;

    void When_txtNameChange();
    void When_hsbZoomChange();
    void When_cmdAboutClick();
    void When_cmdOKClick();
    void When_cmdCloseClick();
    void When_lstRecentDblClick();
    void When_imgLogoMouseDown(long button, long shift, long x, long y);
    void When_axZoomClicked(long x, long y);

    BOOL OnDestroy() override;

    static const QuilEventEntry kEvents[];
    static const QuilShape kShapes[];
};
