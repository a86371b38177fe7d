// The Options dialog over the real stores (the document manager's and the forms
// registry's settings): what it shows with nothing stored, what it writes, and what Apply,
// OK and Cancel do to open code and form documents, through its handlers and real keys.
#include "DocumentTestSupport.h"
#include "RealInput.h"

#include "designer/clsForms.h"
#include "app/EnvironmentOptionsStore.h"
#include "options/frmOptions.h"
#include "project/clsAddIns.h"
#include "project/clsProject.h"

namespace {

using Values = options::OptionValues;

std::wstring Stored(const std::wstring& section, const std::wstring& key) {
    return SettingsStore::Instance().GetString(section, key, L"<none>");
}

// Reads up to 255 characters of a window's text.
std::wstring TextOf(HWND window) {
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    return text;
}

bool Checked(HWND button) { return SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED; }

// Hands queued input on as the dialog's own loop does.
void PumpDialog(frmOptions& dialog) {
    // Runs three rounds, each emptying the queue and then sleeping 20 ms, so input queued by
    // real_input has time to arrive. Keys that PreTranslate takes, such as Ctrl+Tab, are not
    // dispatched a second time.
    MSG message;
    for (int i = 0; i < 3; ++i) {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (dialog.PreTranslate(message)) continue;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(20);
    }
}

// Builds, on top of the documents fixture, the objects the options store needs, each from the ones
// made before it. The actions count their calls and still pass editor and form changes on to the
// open documents.
class Options : public Documents {
protected:
    void SetUp() override {
        Documents::SetUp();
        // The add-ins read a private ini in the temp folder.
        addIns = std::make_unique<clsAddIns>(PrivateIni(TempPath(L"QuilAddsOptionsTest.ini")));
        project = std::make_unique<clsProject>(*main, *documents, *addIns);
        forms = std::make_unique<clsForms>(*main, *documents, *addIns, *project);
        store = std::make_unique<EnvironmentOptionsStore>(*documents, *forms);
        actions.applyEditorOptions = [this] {
            ++editorApplied;
            documents->ApplyDefaults();
        };
        actions.applyFormOptions = [this] {
            ++formsApplied;
            forms->ApplyDefaults();
        };
        actions.dockingOptionsChanged = [this] { ++dockingChanged; };
    }
    // Up to eight questions are answered No, so unloading never saves a changed document. The
    // objects then go in the reverse of their creation order, the store first, since it refers to
    // the documents and forms.
    void TearDown() override {
        prompter.answers.assign(8, IDNO);
        forms->UnloadAll();
        documents->UnloadAll();
        real_input::Pump();
        store.reset();
        forms.reset();
        project.reset();
        addIns.reset();
        Documents::TearDown();
    }
    // Shows the dialog; the user acts (and must close it) while it is shown.
    void RunDialog(const std::function<void(frmOptions&)>& user) {
        // onShown runs inside ShowModal, which returns only after the user callback closes the
        // dialog. So each callback must end with Cancel, or with an Apply that closes.
        frmOptions dialog(*store, actions);
        dialog.onShown = [&](frmOptions& shown) {
            PumpDialog(shown);
            user(shown);
        };
        dialog.ShowModal(main->Handle());
    }

    std::unique_ptr<clsAddIns> addIns;
    std::unique_ptr<clsProject> project;
    std::unique_ptr<clsForms> forms;
    std::unique_ptr<EnvironmentOptionsStore> store;
    OptionsActions actions;
    int editorApplied = 0, formsApplied = 0, dockingChanged = 0;
};

}  // namespace

TEST_F(Options, EachEditedValueIsStoredByTheRulesOfItsStore) {
    struct Case {
        const char* what;
        std::function<void(Values&)> edit;
        const wchar_t* section;
        const wchar_t* key;
        const wchar_t* stored;
    };
    // Each case changes one value of what ReadOptions gives. The quick help time is written as 0
    // unless the limit is chosen. The default form colour is stored as the signed 32-bit decimal
    // of 0x80000005.
    const Case cases[] = {
        {"a limit of 250", [](Values& v) { v.quickHelpLimited = true; v.quickHelpTime = L"250"; }, L"QuickHelpTime",
         L"QUICKHELPTIME", L"250"},
        {"always list all stores 0 whatever the box holds", [](Values& v) { v.quickHelpTime = L"300"; },
         L"QuickHelpTime", L"QUICKHELPTIME", L"0"},
        {"a width that is not a number keeps the one before", [](Values& v) { v.gridWidth = L"wide"; }, L"FormSetting",
         L"WIDTH", L"12"},
        {"a height as typed", [](Values& v) { v.gridHeight = L"5"; }, L"FormSetting", L"HEIGHT", L"5"},
        {"the system window colour keeps its high bit", [](Values&) {}, L"FormSetting", L"BACKCOLOR", L"-2147483643"},
        {"a chosen form colour as a decimal number", [](Values& v) { v.formBackColour = 0x0000FF; }, L"FormSetting",
         L"BACKCOLOR", L"255"},
        {"an editor colour as a decimal number", [](Values& v) { v.editorColours[4] = 0x00FF00; }, L"EditorSetting",
         L"KEYWORDS", L"65280"},
        {"a font flag as 1", [](Values& v) { v.fontBold = true; }, L"EditorSetting", L"FONTBOLD", L"1"},
        {"a cleared box as 0", [](Values& v) { v.dockable[0] = false; }, L"Docking", L"PROJECT_EXPLORER_DOCKABLE", L"0"},
        {"the properties window as a tab", [](Values& v) { v.propertiesAsTab = true; }, L"Docking",
         L"PROPERTIES_WINDOW_AS_TAB", L"1"},
    };
    // Every case starts from an empty root with WIDTH stored as 12 through the forms registry, so
    // the case with a width that is not a number has an earlier value to keep.
    for (const Case& c : cases) {
        SettingsStore::Instance().DeleteRoot();
        forms->SaveSettings(L"Width", L"12");
        Values values = options::ReadOptions(*store);
        c.edit(values);
        options::WriteOptions(*store, values);
        EXPECT_EQ(Stored(c.section, c.key), c.stored) << c.what;
    }
    // What was written reads back as it was edited; the limit selects the second choice.
    SettingsStore::Instance().DeleteRoot();
    // A second pass checks that values read back unchanged after one write, including fonts, flags
    // and the untouched form colour.
    Values edited = options::ReadOptions(*store);
    edited.quickHelpLimited = true;
    edited.quickHelpTime = L"250";
    edited.editorColours[0] = 0x123456;
    edited.fontName = L"Arial";
    edited.fontSize = 14;
    edited.fontItalic = edited.editorBackup = edited.formBackup = edited.propertiesAsTab = true;
    edited.checkReload = edited.listMembers = false;
    edited.gridWidth = L"4";
    options::WriteOptions(*store, edited);
    const Values read = options::ReadOptions(*store);
    EXPECT_TRUE(read.quickHelpLimited);
    EXPECT_EQ(read.quickHelpTime, L"250");
    EXPECT_EQ(read.editorColours, edited.editorColours);
    EXPECT_EQ(read.fontName, L"Arial");
    EXPECT_EQ(read.fontSize, 14);
    EXPECT_EQ(std::vector<bool>({read.fontItalic, read.editorBackup, read.formBackup, read.propertiesAsTab,
                                 read.checkReload, read.listMembers}),
              std::vector<bool>({true, true, true, true, false, false}));
    EXPECT_EQ(read.gridWidth, L"4");
    EXPECT_EQ(read.formBackColour, 0x80000005u);
}

TEST_F(Options, WithNothingStoredTheDialogShowsTheDefaults) {
    RunDialog([&](frmOptions& dialog) {
        LOGFONTW sample{};
        // Reads the sample control's font, expected to be Courier New at 10 points. Its pixel
        // height is 10 × dpi / 72 (13 at 96 dpi), and lfHeight is negative because it gives a
        // character height.
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(dialog.Item(frmOptions::kEditorSample), WM_GETFONT, 0, 0)),
                   sizeof sample, &sample);
        EXPECT_STREQ(sample.lfFaceName, L"Courier New");
        HDC screen = GetDC(nullptr);
        EXPECT_EQ(-sample.lfHeight, MulDiv(10, GetDeviceCaps(screen, LOGPIXELSY), 72));
        ReleaseDC(nullptr, screen);
        std::vector<COLORREF> colours;
        // Selecting each of the kColourEntries entries in turn puts that entry's default colour in
        // the preview.
        for (int i = 0; i < options::kColourEntries; ++i) {
            dialog.SelectColourEntry(i);
            colours.push_back(dialog.PreviewColour());
        }
        EXPECT_EQ(colours, (std::vector<COLORREF>{RGB(255, 255, 255), RGB(0, 0, 0), RGB(0, 0, 128), RGB(255, 255, 255),
                                                   RGB(0, 0, 128), RGB(0, 128, 0), RGB(255, 0, 0)}));
        using C = frmOptions::Control;
        std::vector<bool> boxes;
        for (C box : {C::kBackup, C::kCheckReload, C::kFormBackup, C::kAutoList, C::kAutoParams, C::kQuickHelpAll,
                      C::kDockableExplorer, C::kDockableOutput, C::kDockableProperties, C::kPropertiesFloating})
            boxes.push_back(Checked(dialog.Item(box)));
        // With quick help set to list all, its time box below is disabled.
        EXPECT_EQ(boxes, (std::vector<bool>{false, true, false, true, true, true, true, true, false, true}));
        EXPECT_FALSE(IsWindowEnabled(dialog.Item(C::kQuickHelpTime)));
        EXPECT_EQ(TextOf(dialog.Item(C::kGridWidth)), L"8");
        EXPECT_EQ(TextOf(dialog.Item(C::kGridHeight)), L"8");
        EXPECT_EQ(dialog.FormBackColour(), GetSysColor(COLOR_WINDOW));
        // The dialog opens on page 0, so the editor colours are visible and the form grid boxes
        // hidden.
        EXPECT_EQ(dialog.SelectedPage(), 0);
        EXPECT_TRUE(IsWindowVisible(dialog.Item(C::kEditorColors)));
        EXPECT_FALSE(IsWindowVisible(dialog.Item(C::kGridWidth)));
        dialog.ClickCancel();
    });
}

TEST_F(Options, ApplyReachesTheOpenDocumentsAndKeysTurnThePages) {
    // A code document and a shown form are opened first, so that Apply has open documents of both
    // kinds to change.
    frmDocument* code = documents->OpenExternalFile(File(L"options_test.cpp", "int main() { return 0; }\r\n"));
    ASSERT_TRUE(code);
    const std::wstring formFile = File(L"frmOptionsTest.form",
                                       "BeginForm Form\r(Name)= frmOptionsTest\r(Top)= 0\r(Left)= 0\r(Height)= 200\r"
                                       "(Width)= 320\rCaption= Test\rEndForm\r");
    frmDocForm* form = forms->GetForm(formFile);
    ASSERT_TRUE(form);
    form->ShowForm();
    real_input::Pump();
    using C = frmOptions::Control;
    RunDialog([&](frmOptions& dialog) {
        // Ctrl+Tab and Ctrl+Shift+Tab go round the four pages.
        SetForegroundWindow(dialog.Handle());
        // From page 0, Ctrl+Shift+Tab wraps back to the last page, 3, and the Ctrl+Tab after it
        // wraps forward to 0.
        real_input::Press(VK_TAB, {VK_CONTROL, VK_SHIFT});
        PumpDialog(dialog);
        EXPECT_EQ(dialog.SelectedPage(), 3);
        real_input::Press(VK_TAB, {VK_CONTROL});
        PumpDialog(dialog);
        EXPECT_EQ(dialog.SelectedPage(), 0);
        // The keywords get the colour chosen in the colour dialog; the backup box is ticked.
        dialog.SelectColourEntry(4);
        dialog.ClickEditorColorButton();
        // Both colour buttons are expected to bring back RGB(1, 2, 3) from the colour dialog. That
        // is why the keyword colour and the form background both match it after Apply.
        EXPECT_EQ(dialog.PreviewColour(), RGB(1, 2, 3));
        SendMessageW(dialog.Item(C::kBackup), BM_CLICK, 0, 0);
        // The limit box opens with the second choice, takes digits only and is selected on entry.
        dialog.SelectPage(2);
        SendMessageW(dialog.Item(C::kQuickHelpLimited), BM_CLICK, 0, 0);
        EXPECT_TRUE(IsWindowEnabled(dialog.Item(C::kQuickHelpTime)));
        SetFocus(dialog.Item(C::kQuickHelpTime));
        real_input::Type(L"4x5");
        real_input::Press(VK_BACK);
        real_input::Type(L"0");
        PumpDialog(dialog);
        EXPECT_EQ(TextOf(dialog.Item(C::kQuickHelpTime)), L"450");
        // The form grid and background.
        dialog.SelectPage(1);
        // Grid width 16 is later expected on the form's surface, multiplied by the form's zoom.
        SetWindowTextW(dialog.Item(C::kGridWidth), L"16");
        dialog.ClickFormBackColorButton();
        dialog.ClickApply();
        PumpDialog(dialog);
        EXPECT_TRUE(dialog.IsOpen()) << "Apply without a new font leaves the dialog open";
        dialog.ClickCancel();
    });
    // Apply ran each action once, the Cancel after it added none, and the stored time shows that
    // Apply wrote the settings.
    EXPECT_EQ(editorApplied, 1);
    EXPECT_EQ(formsApplied, 1);
    EXPECT_EQ(dockingChanged, 1);
    EXPECT_EQ(Stored(L"QuickHelpTime", L"QUICKHELPTIME"), L"450");
    EXPECT_EQ(code->tBox().Colors().keyword, RGB(1, 2, 3));
    EXPECT_TRUE(code->tBox().AutoBackup());
    ASSERT_TRUE(form->Surface());
    EXPECT_EQ(form->Surface()->GridSizeX(), 16 * form->Zoom());
    EXPECT_EQ(form->Background(), RGB(1, 2, 3));
}

TEST_F(Options, ApplyAfterAFontWasChosenClosesAndCancelWritesNothing) {
    LOGFONTW chosen{};
    // Arial at 12 points bold, with its height given in pixels for the screen's dpi. FONTSIZE
    // later reads back as 12, so the store turns pixels back into points.
    wcscpy(chosen.lfFaceName, L"Arial");
    HDC screen = GetDC(nullptr);
    chosen.lfHeight = -MulDiv(12, GetDeviceCaps(screen, LOGPIXELSY), 72);
    ReleaseDC(nullptr, screen);
    chosen.lfWeight = FW_BOLD;
    // Cancel after every kind of change.
    prompter.fontAnswers = {chosen};
    // The font, a colour, a check box and the grid width are all changed before Cancel, and none
    // of their keys may exist afterwards.
    RunDialog([&](frmOptions& dialog) {
        dialog.ClickFontButton();
        dialog.SelectColourEntry(1);
        dialog.ClickEditorColorButton();
        SendMessageW(dialog.Item(frmOptions::kCheckReload), BM_CLICK, 0, 0);
        SetWindowTextW(dialog.Item(frmOptions::kGridWidth), L"20");
        dialog.ClickCancel();
    });
    for (const auto& [section, key] : {std::pair{L"EditorSetting", L"FONTNAME"}, std::pair{L"EditorSetting", L"NORMAL TEXT"},
                                       std::pair{L"EditorSetting", L"AUTORELOAD"}, std::pair{L"FormSetting", L"WIDTH"}})
        EXPECT_EQ(Stored(section, key), L"<none>") << key;
    EXPECT_EQ(dockingChanged, 0);
    // Apply with a new font writes and closes; the open editors are not redone on the fly.
    prompter.fontAnswers = {chosen};
    bool closedByApply = false;
    RunDialog([&](frmOptions& dialog) {
        dialog.ClickFontButton();
        EXPECT_TRUE(dialog.FontChosen());
        dialog.ClickApply();
        // Cancel is clicked only if Apply left the dialog open, so the dialog closes either way
        // and RunDialog returns.
        closedByApply = !dialog.IsOpen();
        if (!closedByApply) dialog.ClickCancel();
    });
    EXPECT_TRUE(closedByApply);
    EXPECT_EQ(Stored(L"EditorSetting", L"FONTNAME"), L"Arial");
    EXPECT_EQ(Stored(L"EditorSetting", L"FONTSIZE"), L"12");
    EXPECT_EQ(Stored(L"EditorSetting", L"FONTBOLD"), L"1");
    EXPECT_EQ(editorApplied, 0);
    EXPECT_EQ(formsApplied, 1);
    EXPECT_EQ(dockingChanged, 1);
}
