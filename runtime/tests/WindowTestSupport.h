// Shared by the window tests: the form class over the "frmKinds" fixture, written the way
// the generated code of a form class looks, and small helpers.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "quil/QuilControls.h"
#include "quil/QuilWindow.h"

// Lets posted messages (the clicks that Enter and mnemonics post) arrive.
inline void PumpMessages() {
    // Three rounds with 1 ms sleeps let messages that are posted while others are dispatched, such
    // as the click an Enter key posts, be handled in a later round. TranslateMessage turns
    // key-down messages into WM_CHAR, as a real loop would.
    MSG message;
    for (int round = 0; round < 3; ++round) {
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        Sleep(1);
    }
}

// A keyboard message as the message loop would offer it to the form.
inline MSG KeyMessage(HWND target, UINT kind, WPARAM key, LPARAM data = 1) {
    // A default lParam of 1 is a repeat count of one; the mnemonic tests pass 1 << 29 to set the
    // Alt context bit on WM_SYSCHAR. The time and point fields stay zero.
    MSG message{};
    message.hwnd = target;
    message.message = kind;
    message.wParam = key;
    message.lParam = data;
    return message;
}

// A file of the fixtures folder that the build copies beside the test program.
inline std::string FixtureBytes(const wchar_t* name) {
    wchar_t exe[MAX_PATH];
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring path(exe);
    // The path keeps everything up to the last separator; if there is none, npos + 1 wraps to 0
    // and only the relative fixtures path remains.
    path = path.substr(0, path.find_last_of(L"\\/") + 1) + L"fixtures\\" + name;
    std::string data;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    // A missing file gives an empty string, which CreateFromText then passes on as an empty blob
    // table.
    if (file == INVALID_HANDLE_VALUE) return data;
    data.resize(GetFileSize(file, nullptr));
    DWORD read = 0;
    ReadFile(file, data.data(), static_cast<DWORD>(data.size()), &read, nullptr);
    CloseHandle(file);
    return data;
}

// Creates a form from description text written in the test, with the kinds form's blob
// table (blob 1: a red 24 x 16 bitmap).
inline bool CreateFromText(QuilWindow& form, const std::string& text, HWND parent = nullptr) {
    // The blob table is read from kinds.dtx on every call, so a description line such as "Picture=
    // BLOB:1" can find blob 1.
    const std::string blobs = FixtureBytes(L"kinds.dtx");
    QuilComPtr<QuilFormReader> reader = QuilFormReader::Create();
    // This returns false when the reader rejects the text; otherwise it returns the result of
    // CreateFromReader.
    if (!reader->OpenBytes(text.data(), text.size(), blobs.data(), blobs.size())) return false;
    return form.CreateFromReader(parent, reader.Get()) != FALSE;
}

// Each member is paired with a fixture control of the same name in PreCreateWindow. The handlers
// append to log in the order events arrive, and the tests compare that order.
class KindsForm : public QuilWindow {
public:
    QuilLabel lblName;
    QuilTextBox txtName, txtNotes;
    QuilButton cmdOK, cmdCancel;
    QuilRadioButton rbOne, rbTwo, rbThree;
    QuilImage imgScale1, imgScale2;
    QuilCheckBox chkAgree;
    QuilComboBox cbColour;
    QuilListBox lstItems;
    QuilHScroll hsbLevel;
    QuilFrame fraGroup;
    QuilLabel lblLeft, lblCenter, lblRight, lblHidden;
    QuilLabel lblColour;  // "&Colour:", tab index 9, just before cbColour

    std::vector<std::string> log;
    bool loaded = false;

    // Controls and both tables are registered before the call is passed to the base
    // PreCreateWindow.
    BOOL PreCreateWindow(CREATESTRUCTA& params) override {
        AddControl(&lblName, "Label", "lblName");
        AddControl(&txtName, "TextBox", "txtName");
        AddControl(&txtNotes, "TextBox", "txtNotes");
        AddControl(&cmdOK, "Button", "cmdOK");
        AddControl(&cmdCancel, "Button", "cmdCancel");
        AddControl(&rbOne, "RadioButton", "rbOne");
        AddControl(&rbTwo, "RadioButton", "rbTwo");
        AddControl(&rbThree, "RadioButton", "rbThree");
        AddControl(&imgScale1, "Image", "imgScale1");
        AddControl(&imgScale2, "Image", "imgScale2");
        AddControl(&chkAgree, "CheckBox", "chkAgree");
        AddControl(&cbColour, "ComboBox", "cbColour");
        AddControl(&lstItems, "ListBox", "lstItems");
        AddControl(&hsbLevel, "HScroll", "hsbLevel");
        AddControl(&fraGroup, "Frame", "fraGroup");
        AddControl(&lblLeft, "Label", "lblLeft");
        AddControl(&lblCenter, "Label", "lblCenter");
        AddControl(&lblRight, "Label", "lblRight");
        AddControl(&lblHidden, "Label", "lblHidden");
        AddControl(&lblColour, "Label", "lblColour");
        SetEventTable(kEvents);
        SetShapeTable(kShapes);
        return QuilWindow::PreCreateWindow(params);
    }
    // This override only records that LoadWindow was called.
    void LoadWindow() override { loaded = true; }

    void When_cmdOKClick() { log.push_back("cmdOK Click"); }
    void When_cmdCancelClick() { log.push_back("cmdCancel Click"); }
    void When_txtNameChange() { log.push_back("txtName Change"); }
    void When_txtNameMouseDown(long button, long shift, long x, long y) {
        log.push_back("txtName MouseDown " + std::to_string(button) + " " + std::to_string(shift) + " " +
                      std::to_string(x) + " " + std::to_string(y));
    }
    // The key arrives by pointer so the handler can change it: 'x' becomes 0 and 'a' becomes 'b'.
    // The log keeps the value from before the change, for example 97.
    void When_txtNameKeyPress(long* key) {
        log.push_back("txtName KeyPress " + std::to_string(*key));
        if (*key == 'x') *key = 0;
        if (*key == 'a') *key = 'b';
    }
    void When_txtNameGotFocus() {
        log.push_back("txtName GotFocus");
        // m_pSender is saved so a test can check which control raised GotFocus.
        senderSeen = m_pSender;
    }
    QuilControl* senderSeen = nullptr;
    void When_chkAgreeFlag(long flag, BSTR text) {
        log.push_back("chkAgree Flag " + std::to_string(flag) + " " + std::string(text ? "text" : "none"));
    }
    void When_chkAgreeWrong(long onlyOne) { log.push_back("wrong " + std::to_string(onlyOne)); }
    void When_rbTwoClick() { log.push_back("rbTwo Click"); }

    static const QuilEventEntry kEvents[];
    static const QuilShape kShapes[];
};

// This is defined inline in the header so that several test files can include it. Each handler
// follows the BEGIN_CONTROL_EVENTS group of its control, and END_CONTROL_EVENTS closes the table.
inline const QuilEventEntry KindsForm::kEvents[] = {
    BEGIN_CONTROL_EVENTS("CMDOK")  // groups bind ignoring case
    ON_AX_EVENT(KindsForm, When_cmdOKClick, -600, 0)
    BEGIN_CONTROL_EVENTS("cmdCancel")
    ON_AX_EVENT(KindsForm, When_cmdCancelClick, -600, 0)
    BEGIN_CONTROL_EVENTS("txtName")
    ON_AX_EVENT(KindsForm, When_txtNameChange, -700, 0)
    ON_AX_EVENT(KindsForm, When_txtNameMouseDown, -605, -2)
    ON_AX_EVENT(KindsForm, When_txtNameKeyPress, -603, -2)
    ON_AX_EVENT(KindsForm, When_txtNameGotFocus, -1, 0)
    BEGIN_CONTROL_EVENTS("chkAgree")
    ON_AX_EVENT(KindsForm, When_chkAgreeFlag, 5, 0)
    ON_AX_EVENT(KindsForm, When_chkAgreeWrong, 6, 0)
    BEGIN_CONTROL_EVENTS("rbTwo")
    ON_AX_EVENT(KindsForm, When_rbTwoClick, -600, 0)
    END_CONTROL_EVENTS()
};

// These are the same points as in the paint test: offsets from the shape's corner, a draw flag,
// and x = -1 to end the list.
inline const QuilShapePoint kKindsPolyline[] = {{0, 0, 1}, {10, 0, 0}, {10, 10, 1}, {20, 10, 0}, {-1, 0, 0}};

// The field order matches the paint tests, and the row with a null name ends the table.
inline const QuilShape KindsForm::kShapes[] = {
    {"shpLine", kQuilShapeLine, 8, 280, 528, 288, 8421504, 0, 1, kQuilLineHorizontal, nullptr},
    {"shpPoly", kQuilShapePoly, 400, 40, 420, 50, RGB(0, 0, 255), 0, 1, 0, kKindsPolyline},
    {nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr},
};
