/*
 * Creates KindsForm windows from the frmKinds description and checks the result through the Win32
 * API and the control objects: window classes, texts, style bits, colours, fonts, tab words, radio
 * groups and list operations. Other tests cover the form's lifetime, namely destroying and
 * creating again, auto-delete, and deleting while focus moves. They also cover the ways creation
 * fails, including a member table capped at 255 controls and members bound only by exact name. The
 * last two tests build the same form from a reader over the fixture files and from resources
 * written into a copied module. Each test makes its own form.
 */
#include "WindowTestSupport.h"

namespace {

// Zero-filled so an empty name comes back if GetClassNameA fails; longer names are cut to fit 64
// bytes.
std::string WindowClassOf(HWND window) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

// Reads the text through the control object and copies it out of the QuilString.
std::string TextOf(QuilControl& control) {
    QuilString text;
    control.GetText(text);
    return text.c_str();
}

}  // namespace

TEST(WindowCreate, EveryKindGetsItsWindowTextAndStyle) {
    KindsForm form;
    ASSERT_TRUE(form.CreateFromDescription(nullptr, "frmKinds"));
    ASSERT_TRUE(form.m_hWnd);
    EXPECT_TRUE(form.loaded);
    // FromHandle maps the window handle back to the object that made it.
    EXPECT_EQ(QuilWindow::FromHandle(form.m_hWnd), &form);
    char title[64];
    GetWindowTextA(form.m_hWnd, title, sizeof title);
    EXPECT_STREQ(title, "Kinds");
    RECT client;
    GetClientRect(form.m_hWnd, &client);
    EXPECT_EQ(client.right, 480);  // the description gives the client area
    EXPECT_EQ(client.bottom, 320);
    EXPECT_EQ(form.GetBackColor(), 12632256u);

    struct Case { QuilControl* control; const char* windowClass; const char* text; };
    // Each windowed kind is paired with the system class it must be made from; classes are
    // compared without regard to case below.
    const Case cases[] = {
        {&form.txtName, "Edit", "Fred"},      {&form.txtNotes, "Edit", "Notes"},
        {&form.cmdOK, "Button", "&OK"},       {&form.cmdCancel, "Button", "Cancel"},
        {&form.rbOne, "Button", "&One"},      {&form.chkAgree, "Button", "&Agree"},
        {&form.cbColour, "ComboBox", ""},     {&form.lstItems, "ListBox", ""},
        {&form.hsbLevel, "ScrollBar", ""},    {&form.fraGroup, "Button", "Group"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.control->m_hWnd) << c.control->GetName();
        // Every control window is a direct child of the form.
        EXPECT_EQ(GetParent(c.control->m_hWnd), form.m_hWnd);
        EXPECT_EQ(lstrcmpiA(WindowClassOf(c.control->m_hWnd).c_str(), c.windowClass), 0) << c.control->GetName();
        EXPECT_EQ(TextOf(*c.control), c.text) << c.control->GetName();
        // The object's control id is the id its window carries.
        EXPECT_EQ(GetDlgCtrlID(c.control->m_hWnd), c.control->GetControlId());
    }
    // Labels and images have no window: the form draws them.
    for (QuilControl* windowless : {static_cast<QuilControl*>(&form.lblName), static_cast<QuilControl*>(&form.imgScale1)}) {
        EXPECT_EQ(windowless->m_hWnd, nullptr);
        EXPECT_TRUE(windowless->IsWindowless());
    }
    EXPECT_STREQ(form.lblName.GetCaption(), "&Name:");
    EXPECT_STREQ(form.lblName.GetTag(), "name label");
    EXPECT_EQ(form.lblName.GetRect().right, 68);
    EXPECT_EQ(form.lblName.GetAlignment(), 3);
    EXPECT_EQ(form.lblCenter.GetAlignment(), 2);
    EXPECT_EQ(form.lblRight.GetAlignment(), 1);
    EXPECT_EQ(form.imgScale1.GetImageScale(), 1);
    // The image holds a picture loaded at creation.
    EXPECT_TRUE(form.imgScale1.GetImage());
    EXPECT_STREQ(form.txtName.GetKind(), "Control!TextBox");
}

TEST(WindowCreate, StyleBitsVisibilityEnablingColoursAndFonts) {
    KindsForm form;
    ASSERT_TRUE(form.CreateFromDescription(nullptr, "frmKinds"));
    const LONG single = GetWindowLongA(form.txtName.m_hWnd, GWL_STYLE);
    // Both bits must be set; other bits may vary.
    EXPECT_EQ(single & (WS_BORDER | ES_AUTOHSCROLL), WS_BORDER | ES_AUTOHSCROLL);
    EXPECT_TRUE(GetWindowLongA(form.txtName.m_hWnd, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
    const LONG notes = GetWindowLongA(form.txtNotes.m_hWnd, GWL_STYLE);  // 11540676
    EXPECT_EQ(notes & (ES_MULTILINE | ES_READONLY | WS_VSCROLL | WS_HSCROLL | WS_BORDER),
              ES_MULTILINE | ES_READONLY | WS_VSCROLL | WS_HSCROLL | WS_BORDER);
    EXPECT_FALSE(IsWindowEnabled(form.txtNotes.m_hWnd));  // "Enabled= 0"
    EXPECT_TRUE(IsWindowEnabled(form.txtName.m_hWnd));    // "Enabled= -1"
    EXPECT_TRUE(GetWindowLongA(form.lstItems.m_hWnd, GWL_STYLE) & WS_BORDER);
    EXPECT_FALSE(GetWindowLongA(form.lstItems.m_hWnd, GWL_STYLE) & WS_VISIBLE);  // "Visible= 0 - False"
    EXPECT_TRUE(GetWindowLongA(form.txtName.m_hWnd, GWL_STYLE) & WS_VISIBLE);
    EXPECT_FALSE(form.lblHidden.IsWindowlessVisible());
    EXPECT_TRUE(form.lblRight.IsWindowlessVisible());  // "Visible= 1"
    // The button with a picture is owner-drawn; the one without is a plain push button.
    EXPECT_EQ(GetWindowLongA(form.cmdCancel.m_hWnd, GWL_STYLE) & 0xF, BS_OWNERDRAW);
    // The low four bits hold the button type, so masking compares the type alone.
    EXPECT_EQ(GetWindowLongA(form.cmdOK.m_hWnd, GWL_STYLE) & 0xF, BS_PUSHBUTTON);
    EXPECT_EQ(GetWindowLongA(form.rbOne.m_hWnd, GWL_STYLE) & 0xF, BS_AUTORADIOBUTTON);
    EXPECT_EQ(form.txtName.GetForeColor(), 255u);
    EXPECT_EQ(form.txtName.GetBackColor(), 16777215u);
    EXPECT_EQ(form.cmdOK.GetBackColor(), form.GetBackColor());
    HFONT font = reinterpret_cast<HFONT>(SendMessageA(form.txtName.m_hWnd, WM_GETFONT, 0, 0));
    ASSERT_TRUE(font);
    LOGFONTA logFont{};
    GetObjectA(font, sizeof logFont, &logFont);
    EXPECT_STREQ(logFont.lfFaceName, "Tahoma");
    // Tab words: index, stop, default and cancel bits.
    EXPECT_EQ(form.cmdOK.GetTabWord(0xFFFFFFFFu), 3u | kQuilTabStop | kQuilTabDefault);
    // OK and Cancel both have index 3 and differ only in the default and cancel flags.
    EXPECT_EQ(form.cmdCancel.GetTabWord(0xFFFFFFFFu), 3u | kQuilTabStop | kQuilTabCancel);
    // rbTwo has an index but no stop flag.
    EXPECT_EQ(form.rbTwo.GetTabWord(0xFFFFFFFFu), 6u);
    EXPECT_EQ(form.lblName.GetTabWord(0xFFFFFFFFu), 0u);    // a label's index, for its mnemonic; no stop
    EXPECT_EQ(form.lblColour.GetTabWord(0xFFFFFFFFu), 9u);
    // The frame has no tab index at all.
    EXPECT_EQ(form.fraGroup.GetTabWord(0xFFFFFFFFu), kQuilNoTabIndex);
    // Values and list state.
    EXPECT_TRUE(form.rbOne.GetCheck());
    EXPECT_FALSE(form.rbTwo.GetCheck());
    EXPECT_EQ(form.chkAgree.GetCheck(), 1);
    EXPECT_EQ(form.hsbLevel.GetValue(), 3);
}

TEST(WindowCreate, RadioGroupsAndListOperations) {
    KindsForm form;
    ASSERT_TRUE(form.CreateFromDescription(nullptr, "frmKinds"));
    form.rbTwo.SetCheck(TRUE);
    EXPECT_TRUE(form.rbTwo.GetCheck());
    EXPECT_FALSE(form.rbOne.GetCheck());   // same group
    EXPECT_TRUE(form.rbThree.GetCheck());  // after the next group start
    form.rbOne.SetCheck(TRUE);
    EXPECT_FALSE(form.rbTwo.GetCheck());
    form.rbOne.SetCheck(FALSE);
    // Unchecking the checked button leaves none of its group checked.
    EXPECT_FALSE(form.rbOne.GetCheck());

    // AddItem returns the new item's index.
    EXPECT_EQ(form.cbColour.AddItem("Red", 11), 0);
    EXPECT_EQ(form.cbColour.AddItem("Green", 22), 1);
    form.cbColour.SetListIndex(1);
    EXPECT_EQ(form.cbColour.GetListIndex(), 1);
    EXPECT_EQ(form.cbColour.GetItemData(1), 22);
    // An index past the items gives item data 0.
    EXPECT_EQ(form.cbColour.GetItemData(7), 0);
    QuilString item;
    form.cbColour.GetItemText(0, item);
    EXPECT_EQ(item, "Red");
    form.lstItems.AddItem("one", 1);
    EXPECT_EQ(form.lstItems.GetCount(), 1);
    // Adding an item selects nothing: the index stays -1.
    EXPECT_EQ(form.lstItems.GetListIndex(), -1);

    form.txtName.SetText("Wilma");
    QuilString text;
    form.txtName.GetText(text);
    EXPECT_EQ(text, "Wilma");
    form.lblName.SetCaption("&Who:");
    EXPECT_STREQ(form.lblName.GetCaption(), "&Who:");
    form.txtName.SetVisible(FALSE);
    EXPECT_FALSE(IsWindowVisible(form.txtName.m_hWnd));
    // FindControl matches the name without regard to case, unlike the binding of members tested
    // below.
    EXPECT_EQ(form.FindControl("TXTNAME"), &form.txtName);
    EXPECT_EQ(form.FindControlById(form.cmdOK.GetControlId()), &form.cmdOK);
}

TEST(WindowCreate, DestroyAndCreateAgain) {
    KindsForm form;
    ASSERT_TRUE(form.CreateFromDescription(nullptr, "frmKinds"));
    const HWND first = form.m_hWnd;
    const HWND firstEdit = form.txtName.m_hWnd;
    DestroyWindow(first);
    // Destroying the form's window clears the handles on the objects, the form's and each
    // control's.
    EXPECT_EQ(form.m_hWnd, nullptr);
    EXPECT_EQ(form.txtName.m_hWnd, nullptr);
    EXPECT_FALSE(IsWindow(firstEdit));  // the controls' windows went with the form's
    // The member table is emptied with the window and filled again, with 20 controls, by the next
    // creation.
    EXPECT_EQ(form.GetMemberCount(), 0);
    ASSERT_TRUE(form.CreateFromDescription(nullptr, "frmKinds"));
    EXPECT_TRUE(IsWindow(form.txtName.m_hWnd));
    EXPECT_EQ(form.GetMemberCount(), 20);
}

TEST(WindowCreate, AutoDeleteFreesTheObjectWithItsWindow) {
    // Static, since the local struct's destructor cannot reach a local of the test.
    static bool destroyed = false;
    struct Tracked : KindsForm {
        ~Tracked() override { destroyed = true; }
    };
    // Never deleted here: with auto-delete set, destroying the window must delete the object.
    auto* form = new Tracked;
    form->SetAutoDelete(true);
    ASSERT_TRUE(form->CreateFromDescription(nullptr, "frmKinds"));
    DestroyWindow(form->m_hWnd);
    EXPECT_TRUE(destroyed);
}

TEST(WindowCreate, Failures) {
    KindsForm missing;
    EXPECT_FALSE(missing.CreateFromDescription(nullptr, "frmNothing"));
    // A missing description makes no window.
    EXPECT_EQ(missing.m_hWnd, nullptr);

    struct Refusing : KindsForm {
        // A nonzero return from OnCreate must fail the creation.
        int OnCreate(CREATESTRUCTA*) override { return 1; }
    } refusing;
    EXPECT_FALSE(refusing.CreateFromDescription(nullptr, "frmKinds"));

    struct NoControls : KindsForm {
        // A form whose controls fail to load is not created.
        BOOL OnLoadControls(QuilFormReader*) override { return FALSE; }
    } noControls;
    EXPECT_FALSE(noControls.CreateFromDescription(nullptr, "frmKinds"));
}

TEST(WindowCreate, MemberTableHoldsAtMost255Controls) {
    struct Crowded : QuilWindow {
        QuilGenericControl fillers[254];
        QuilTextBox txtName;
        QuilLabel lblName;
        BOOL result255 = FALSE, result256 = TRUE;
        BOOL PreCreateWindow(CREATESTRUCTA& params) override {
            // The 254 fillers come first, so txtName is the 255th member and lblName the 256th.
            for (auto& filler : fillers) AddControl(&filler, "Generic", "filler");
            result255 = AddControl(&txtName, "TextBox", "txtName");
            result256 = AddControl(&lblName, "Label", "lblName");
            return QuilWindow::PreCreateWindow(params);
        }
    } form;
    ASSERT_TRUE(form.CreateFromDescription(nullptr, "frmKinds"));
    EXPECT_TRUE(form.result255);
    EXPECT_FALSE(form.result256);
    // The 255th member is accepted and its window made.
    EXPECT_TRUE(form.txtName.m_hWnd);
    EXPECT_EQ(form.lblName.GetRect().right, 0);  // its block was skipped
}

namespace {

// Registers its text box under a name that differs from the block's only in case.
struct ShoutingForm : QuilWindow {
    QuilTextBox txtName;
    BOOL PreCreateWindow(CREATESTRUCTA& params) override {
        AddControl(&txtName, "TextBox", "TXTNAME");
        SetEventTable(kEvents);
        return QuilWindow::PreCreateWindow(params);
    }
    void OnChange() {}
    static const QuilEventEntry kEvents[];
};

// The event group names the control in lower case and maps event -700 to OnChange.
const QuilEventEntry ShoutingForm::kEvents[] = {
    BEGIN_CONTROL_EVENTS("txtname")
    ON_AX_EVENT(ShoutingForm, OnChange, -700, 0)
    END_CONTROL_EVENTS()
};

}  // namespace

TEST(WindowCreate, MembersBindByExactNameOnly) {
    ShoutingForm form;
    ASSERT_TRUE(form.CreateFromDescription(nullptr, "frmKinds"));
    EXPECT_EQ(form.txtName.m_hWnd, nullptr);        // "txtName" is not "TXTNAME"
    EXPECT_TRUE(form.txtName.Events().Find(-700));  // but the event group found it
}

TEST(WindowCreate, DeletingTheFormObjectRunsNoHandlerOfTheHalfDestroyedForm) {
    // Statics, so the local struct's handler and destructor can set them and the test can read
    // them after delete.
    static int handlersAfterDeletion = 0;
    static bool deleting = false;
    struct Watched : KindsForm {
        // The derived destructor runs before the base class's, so a handler called while the rest
        // of the form is torn down finds deleting set.
        ~Watched() override { deleting = true; }
        void When_txtNameGotFocus() {
            if (deleting) ++handlersAfterDeletion;
        }
    };
    auto* form = new Watched;
    ASSERT_TRUE(form->CreateFromDescription(nullptr, "frmKinds"));
    // Shown, so that focus can be set and later moved.
    ShowWindow(form->m_hWnd, SW_SHOW);
    SetFocus(form->cmdOK.m_hWnd);  // destroying it moves the focus on, to txtName among others
    delete form;
    // No handler of the form ran once its destructor had begun.
    EXPECT_EQ(handlersAfterDeletion, 0);
}

// A description read from its file (or from bytes, as a designer's preview has it) makes
// the same window and controls as the one in the resources.
TEST(WindowCreate, FromAReaderAsFromTheResources) {
    KindsForm fromResources;
    ASSERT_TRUE(fromResources.CreateFromDescription(nullptr, "frmKinds"));
    wchar_t exe[MAX_PATH];
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring path(exe);
    // The fixture path is built beside the running executable.
    path = path.substr(0, path.find_last_of(L"\\/") + 1) + L"fixtures\\kinds.form";
    QuilComPtr<QuilFormReader> reader = QuilFormReader::Create();
    ASSERT_TRUE(reader->OpenFile(path.c_str())) << reader->GetLastError();
    reader->SelectBlock(3);  // wherever the reader was left, creation starts at the form
    KindsForm fromReader;
    ASSERT_TRUE(fromReader.CreateFromReader(nullptr, reader.Get()));
    EXPECT_TRUE(fromReader.loaded);
    char title[64];
    GetWindowTextA(fromReader.m_hWnd, title, sizeof title);
    EXPECT_STREQ(title, "Kinds");
    RECT a, b;
    GetWindowRect(fromResources.m_hWnd, &a);
    GetWindowRect(fromReader.m_hWnd, &b);
    EXPECT_TRUE(EqualRect(&a, &b));
    ASSERT_EQ(fromReader.GetMemberCount(), fromResources.GetMemberCount());
    // Members are compared index by index, so both creations must list them in the same order.
    for (int i = 0; i < fromReader.GetMemberCount(); ++i) {
        QuilControl* x = fromResources.GetControl(i);
        QuilControl* y = fromReader.GetControl(i);
        EXPECT_TRUE(EqualRect(&x->GetRect(), &y->GetRect())) << x->GetName();
        EXPECT_EQ(TextOf(*x), TextOf(*y)) << x->GetName();
        EXPECT_EQ(x->GetStyle(), y->GetStyle()) << x->GetName();
    }
    EXPECT_TRUE(fromReader.imgScale1.GetImage());  // pictures come from the file's blob table
    // A null reader fails creation.
    EXPECT_FALSE(fromReader.CreateFromReader(nullptr, nullptr));
}

// Forms served by another module (a DLL carrying them as resources): the window is still
// made with the module the window class belongs to.
TEST(WindowCreate, FromTheResourcesOfAnotherModule) {
    wchar_t exe[MAX_PATH];
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring folder(exe);
    folder = folder.substr(0, folder.find_last_of(L"\\/") + 1);
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    // The DLL is copied to the temporary folder, so the resources are written into the copy and
    // not into the build's file.
    const std::wstring module = std::wstring(temp) + L"quil_forms_module.dll";
    ASSERT_TRUE(CopyFileW((folder + L"server\\quiltestinproc.dll").c_str(), module.c_str(), FALSE));
    const auto bytes = [](const std::wstring& path) {
        std::string data;
        HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE) return data;
        // The whole file is read in one call; a file that cannot be opened gives an empty string.
        data.resize(GetFileSize(file, nullptr));
        DWORD read = 0;
        ReadFile(file, data.data(), static_cast<DWORD>(data.size()), &read, nullptr);
        CloseHandle(file);
        return data;
    };
    std::string text = bytes(folder + L"fixtures\\kinds.form");
    std::string blobs = bytes(folder + L"fixtures\\kinds.dtx");
    // Only the text description is required to be non-empty.
    ASSERT_FALSE(text.empty());
    HANDLE update = BeginUpdateResourceW(module.c_str(), FALSE);
    ASSERT_TRUE(update);
    const WORD language = MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL);
    // Written under FRMKINDS; Win32 lookup of string resource names ignores case, so the form's
    // "frmKinds" can find it.
    ASSERT_TRUE(UpdateResourceW(update, L"FORM", L"FRMKINDS", language, text.data(), static_cast<DWORD>(text.size())));
    // The blob table goes in beside the text under the same name, as FORMDATA.
    ASSERT_TRUE(UpdateResourceW(update, L"FORMDATA", L"FRMKINDS", language, blobs.data(), static_cast<DWORD>(blobs.size())));
    // FALSE keeps the changes, so they are written to the file.
    ASSERT_TRUE(EndUpdateResourceW(update, FALSE));
    // Loaded only as data: its resources are readable and none of its code runs.
    const HMODULE forms = LoadLibraryExW(module.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_TRUE(forms);
    QuilRegisterWindowClass();  // by the program, before it turns to the module's forms
    QuilSetResourceInstance(forms);
    {
        KindsForm form;
        EXPECT_TRUE(form.CreateFromDescription(nullptr, "frmKinds"));
        EXPECT_TRUE(form.m_hWnd);
        EXPECT_TRUE(form.cmdOK.m_hWnd);
        // Destroyed inside the block, before the resource instance is reset and the module freed.
        form.DestroyWindow();
    }
    // The resource instance is cleared before the module it names is unloaded.
    QuilSetResourceInstance(nullptr);
    FreeLibrary(forms);
    DeleteFileW(module.c_str());
}
