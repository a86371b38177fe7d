// Form documents in the environment: opened from the registry, a control drawn with a
// toolbox tool by real mouse input, saved with the class association and the builder's
// events, the save questions with a save that fails, and the add-in faces after the
// document closed. The test add-in (id 7) plays the builder.
#include "AddInTestSupport.h"
#include "RealInput.h"

#include <commctrl.h>

#include <fstream>

#include "automation/EnvironmentFaces.h"
#include "base/MenuModel.h"
#include "base/Settings.h"
#include "base/Utf8.h"
#include "designer/SurfaceFace.h"
#include "designer/clsForms.h"
#include "designer/clsToolbox.h"
#include "designer/frmMenuPopup.h"
#include "project/clsProject.h"
#include "project/frmProjectEx.h"
#include "quil/QuilOwners.h"

namespace {

// The path is narrowed one character at a time, so only ASCII paths work. Binary mode writes the
// "\r" separators exactly as given.
void Write(const std::wstring& path, const std::string& text) {
    std::ofstream out(std::string(path.begin(), path.end()), std::ios::binary);
    out << text;
}

// FormText builds a form file with lone "\r" separators, a 320 by 200 form at 0,0 and a font
// block. controls is inserted just before EndForm. Several tests rely on the 320 and 200.
std::string FormText(const std::string& name, const std::string& caption, const std::string& controls = "") {
    return "BeginForm Form\r(Name)= " + name + "\r(Top)= 0\r(Left)= 0\r(Height)= 200\r(Width)= 320\rBackColor= 12632256\r"
           "Font= BeginFont\rFaceName= Tahoma\rItalic= 0\rUnderline= 0\rStrikeOut= 0\rHeight= -11\rWeight= 400\rEndFont\r"
           "Caption= " + caption + "\r" + controls + "EndForm\r";
}

std::wstring CaptionOf(HWND window) {
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    return text;
}

// The test add-in runs the environment. SetUp wires the parts in order: the project comes first,
// because the explorer takes it, and the explorer is created and initialised before the toolbox is
// placed on its panel. forms gets the toolbox and a class lookup through projectFace. A toolbox
// selection goes on to forms, and the explorer forwards toolbox commands and layout back. Turning
// off async load lets OpenProject__ finish loading before it returns.
class FormDocuments : public AddInTest {
protected:
    void SetUp() override {
        AddInTest::SetUp();
        folder = TempPath(L"quillon_form_test");
        CreateDirectoryW(folder.c_str(), nullptr);
        WriteAddInFile(L"1", {kInProcAddIn});
        Load();
        project = std::make_unique<clsProject>(*main, *documents, *host);
        explorer = std::make_unique<frmProjectEx>(*main, *project, *documents, *host, main->Popups());
        ASSERT_TRUE(explorer->Create(main->DockingArea(1)));
        explorer->Init();
        documents->project = project.get();
        project->Component().SetAsyncLoad(false);
        host->builderId = [this] { return project->BuilderId(); };
        toolbox = std::make_unique<clsToolbox>();
        ASSERT_TRUE(toolbox->Init(explorer->ToolboxPanel()));
        forms = std::make_unique<clsForms>(*main, *documents, *host, *project);
        forms->toolbox = toolbox.get();
        projectFace = QuilComPtr<IQuilProject>(CreateProjectFace(*project, {}));
        forms->classObject = [this](const std::wstring& className) { return FindClassObject(projectFace.Get(), className); };
        toolbox->onSelect = [this](int button) { forms->SetSelectedButton(button); };
        explorer->toolboxCommand = [this](WPARAM w) { return toolbox->OnCommand(w); };
        explorer->toolboxLayout = [this] { toolbox->Layout(); };
    }
    void TearDown() override {
        // Up to eight questions are answered No, so changed forms close without saving and no
        // prompt blocks. Forms are unloaded and messages pumped before the objects they point to
        // go away. documents->project is cleared before documents unload, and the explorer and
        // project are destroyed last. Attributes are reset first so that read-only files can be
        // deleted.
        prompter.answers.assign(8, IDNO);
        forms->UnloadAll();
        real_input::Pump();
        forms.reset();
        projectFace.Reset();
        toolbox.reset();
        documents->project = nullptr;
        documents->UnloadAll();
        explorer.reset();
        project.reset();
        const std::wstring pattern = folder + L"\\*";
        WIN32_FIND_DATAW found{};
        HANDLE search = FindFirstFileW(pattern.c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                const std::wstring path = folder + L"\\" + found.cFileName;
                SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(path.c_str());
            } while (FindNextFileW(search, &found));
            FindClose(search);
        }
        RemoveDirectoryW(folder.c_str());
        DeleteFileW((ProgramFolder() + L"\\recent_files.ini").c_str());
        AddInTest::TearDown();
    }
    std::wstring Path(const std::wstring& name) const { return folder + L"\\" + name; }
    // A project with the form's class declared in a header.
    void OpenProjectWithClass(const std::string& className) {
        // The header declares the form's class, and the project lists it and sets BuilderId=7, so
        // forms can look the class up. An ASSERT failure here returns only from this helper, not
        // from the test.
        Write(Path(L"Forms.h"), "class " + className + " {\r\npublic:\r\n    void Show();\r\n};\r\n");
        Write(Path(L"Forms.qcp"), "[Project]\r\nName=Forms\r\nBuilderId=7\r\nProjectType=0\r\n\r\n[Files]\r\n2, yes, Forms.h\r\n");
        ASSERT_TRUE(project->OpenProject__(Path(L"Forms.qcp")));
    }
    // The file is written first and then opened. GetForm returns null when the form cannot be
    // read, and ShowForm is called only on a real document. Pumping lets the window be created and
    // painted before the test touches it.
    frmDocForm* Open(const std::wstring& name, const std::string& text) {
        Write(Path(name), text);
        frmDocForm* document = forms->GetForm(Path(name));
        if (document) document->ShowForm();
        real_input::Pump();
        return document;
    }
    // Chooses a tool by clicking its toolbox button, as the user does.
    void ClickTool(int index) {
        // The explorer tab is switched and messages pumped before the button rectangle is read, so
        // the toolbar is laid out; the click lands at the button's centre.
        explorer->SelectTab(3);
        real_input::Pump();
        RECT button{};
        ASSERT_TRUE(SendMessageW(toolbox->Toolbar(), TB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&button)));
        real_input::Click(toolbox->Toolbar(), (button.left + button.right) / 2, (button.top + button.bottom) / 2);
    }

    std::unique_ptr<clsProject> project;
    std::unique_ptr<frmProjectEx> explorer;
    std::unique_ptr<clsToolbox> toolbox;
    std::unique_ptr<clsForms> forms;
    QuilComPtr<IQuilProject> projectFace;
    std::wstring folder;
};

}  // namespace

TEST_F(FormDocuments, ADrawnButtonIsSavedWithTheFormAndTheBuilderHearsOfIt) {
    OpenProjectWithClass("frmHello");
    frmDocForm* document = Open(L"frmHello.form", FormText("frmHello", "Hello"));
    ASSERT_NE(document, nullptr);
    // A second GetForm for the same path returns the same document.
    EXPECT_EQ(forms->GetForm(Path(L"frmHello.form")), document) << "a form is opened once";
    EXPECT_EQ(CaptionOf(document->Handle()), L"Hello (frmHello)");
    const std::wstring opened = Events(1);
    EXPECT_NE(opened.find(L"\n20|object|"), std::wstring::npos) << opened;
    EXPECT_NE(opened.find(L"\n138|?|"), std::wstring::npos) << "a list (surface, menu bar)\n" << opened;

    ClickTool(10);  // the button tool
    // The toolbox click reaches forms through onSelect.
    EXPECT_EQ(forms->SelectedButton(), 10);
    HWND surface = document->Surface()->Window();
    // Dragging from 24,24 to 104,48 gives a control with Left 24 and Width 104 - 24 = 80. Drawing
    // puts the tool back to 0, a new control's caption equals its name, and the window caption
    // gains " *".
    real_input::Drag(surface, POINT{24, 24}, POINT{104, 48});
    EXPECT_EQ(forms->SelectedButton(), 0) << "the pointer is back after drawing";
    ASSERT_EQ(document->Surface()->Controls().count(), 1);
    const corvane::PropertySet drawn = *document->Surface()->Controls().Item(0);
    EXPECT_EQ(drawn.GetClass(), "Control!Button");
    EXPECT_EQ(drawn.GetPropertyText("Caption"), drawn.GetName());
    EXPECT_EQ(drawn.GetPropertyText("(Left)"), "24");
    EXPECT_EQ(drawn.GetPropertyText("(Width)"), "80");
    EXPECT_TRUE(drawn.Selected());
    EXPECT_EQ(CaptionOf(document->Handle()), L"Hello (frmHello) *");

    // Saving clears the " *". The file keeps the control and a ___CClass line naming the class
    // that OpenProjectWithClass declared.
    ASSERT_TRUE(forms->SaveAllFiles());
    EXPECT_EQ(CaptionOf(document->Handle()), L"Hello (frmHello)");
    const std::string saved = ReadBytes(Path(L"frmHello.form"));
    EXPECT_NE(saved.find("BeginControl Control!Button"), std::string::npos) << saved;
    EXPECT_NE(saved.find("___CClass= frmHello"), std::string::npos) << "the class association is kept with the form";
    EXPECT_NE(Events(1).find(L"\n21|object|object|"), std::wstring::npos) << "the builder rewrites the class on save\n" << Events(1);
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(FormDocuments, PreviewShowsTheFormAsTheProgramWillWithoutTouchingIt) {
    OpenProjectWithClass("frmHello");
    frmDocForm* document = Open(L"frmHello.form", FormText("frmHello", "Hello"));
    ASSERT_NE(document, nullptr);
    ClickTool(10);  // the button tool
    real_input::Drag(document->Surface()->Window(), POINT{24, 24}, POINT{104, 48});
    ASSERT_EQ(document->Surface()->Controls().count(), 1);
    const std::string name = document->Surface()->Controls().Item(0)->GetName();
    const std::wstring before = CaptionOf(document->Handle());

    // The toolbar's last button.
    const int last = static_cast<int>(SendMessageW(document->Toolbar(), TB_BUTTONCOUNT, 0, 0)) - 1;
    RECT button{};
    ASSERT_TRUE(SendMessageW(document->Toolbar(), TB_GETITEMRECT, last, reinterpret_cast<LPARAM>(&button)));
    real_input::Click(document->Toolbar(), (button.left + button.right) / 2, (button.top + button.bottom) / 2);
    real_input::Pump();
    HWND preview = nullptr;
    // The search covers top-level windows of this class titled Hello that belong to this process
    // and are visible; if several match, the last one wins.
    for (HWND window = FindWindowExW(nullptr, nullptr, L"QuilWindowClass", L"Hello"); window;
         window = FindWindowExW(nullptr, window, L"QuilWindowClass", L"Hello")) {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        if (process == GetCurrentProcessId() && IsWindowVisible(window)) preview = window;
    }
    ASSERT_TRUE(preview) << "no preview window";
    const std::wstring caption(name.begin(), name.end());
    // The button is looked up by its name, because a drawn control's caption equals its name.
    EXPECT_TRUE(FindWindowExW(preview, nullptr, L"Button", caption.c_str())) << "the drawn button is a real button";
    EXPECT_EQ(CaptionOf(document->Handle()), before) << "the preview changes nothing in the document";
    SendMessageW(preview, WM_CLOSE, 0, 0);
    real_input::Pump();
    EXPECT_FALSE(IsWindow(preview));
    EXPECT_EQ(document->Surface()->Controls().count(), 1);
}

TEST_F(FormDocuments, EveryToolbarButtonShowsAPictureOfItsOwn) {
    OpenProjectWithClass("frmHello");
    frmDocForm* document = Open(L"frmHello.form", FormText("frmHello", "Hello"));
    ASSERT_NE(document, nullptr);
    // The toolbar's image list is read back so that each button's picture can be drawn by its
    // iBitmap index.
    auto images = reinterpret_cast<HIMAGELIST>(SendMessageW(document->Toolbar(), TB_GETIMAGELIST, 0, 0));
    ASSERT_TRUE(images);
    // Each button's picture as pixels, drawn over white.
    QuilWindowDC screen(nullptr);
    std::vector<std::vector<COLORREF>> pictures;
    const int count = static_cast<int>(SendMessageW(document->Toolbar(), TB_BUTTONCOUNT, 0, 0));
    // Separators are skipped. Each picture is drawn at 16 by 16 over white and read while the
    // bitmap is still selected into the DC, then compared with every earlier one; any two that
    // match fail. 14 is the number of non-separator buttons expected.
    for (int index = 0; index < count; ++index) {
        TBBUTTON button{};
        SendMessageW(document->Toolbar(), TB_GETBUTTON, index, reinterpret_cast<LPARAM>(&button));
        if (button.fsStyle & BTNS_SEP) continue;
        HDC dc = CreateCompatibleDC(screen.Get());
        QuilBitmap bitmap(CreateCompatibleBitmap(screen.Get(), 16, 16));
        std::vector<COLORREF> pixels;
        {
            QuilSelection selected(dc, bitmap.Get());
            PatBlt(dc, 0, 0, 16, 16, WHITENESS);
            ASSERT_TRUE(ImageList_Draw(images, button.iBitmap, dc, 0, 0, ILD_NORMAL)) << index;
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x) pixels.push_back(GetPixel(dc, x, y));
        }
        DeleteDC(dc);
        for (size_t other = 0; other < pictures.size(); ++other)
            EXPECT_NE(pixels, pictures[other]) << "pictures " << other << " and " << pictures.size() << " look alike";
        pictures.push_back(std::move(pixels));
    }
    EXPECT_EQ(pictures.size(), 14u);
}

TEST_F(FormDocuments, AFormWithoutAClassAsksOnceAndIsSavedAnyway) {
    // The project declares CSomethingElse, not frmLost, so the class lookup fails. Only one
    // question is asked, and answering No still saves the changed caption. With no class, no
    // rewrite event reaches the builder.
    OpenProjectWithClass("CSomethingElse");
    frmDocForm* document = Open(L"frmLost.form", FormText("frmLost", "Lost"));
    ASSERT_NE(document, nullptr);
    document->Surface()->FormProperties().SetPropertyValue("Caption", "Found", true);
    prompter.answers = {IDNO};
    ASSERT_TRUE(document->Save());
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, L"Can not find class where form 'frmLost' is defined!\r\nDo you want to select it manually?");
    EXPECT_NE(ReadBytes(Path(L"frmLost.form")).find("Caption= Found"), std::string::npos);
    EXPECT_EQ(Events(1).find(L"\n21|"), std::wstring::npos) << "no class, nothing for the builder to rewrite";
}

TEST_F(FormDocuments, ClosingAsksAndAFailedSaveKeepsTheFormOpen) {
    frmDocForm* document = Open(L"frmEdit.form", FormText("frmEdit", "Edit"));
    ASSERT_NE(document, nullptr);
    HWND window = document->Handle();
    document->Surface()->FormProperties().SetPropertyValue("Caption", "Changed", true);
    // The save's temporary file held open by someone else: the save fails as on a full disk.
    HANDLE blocker = CreateFileW(Path(L"frmEdit.form.~qf").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(blocker, INVALID_HANDLE_VALUE);

    // Yes, then the save fails: the message says why, and the form stays with its change.
    prompter.answers = {IDYES, IDNO, IDOK};
    EXPECT_FALSE(forms->UnloadAll());
    EXPECT_TRUE(IsWindow(window));
    ASSERT_GE(prompter.shown.size(), 2u);
    EXPECT_EQ(prompter.shown[0].text, L"Do you want to save changes to " + Path(L"frmEdit.form") + L"?");
    EXPECT_EQ(prompter.shown.back().text.rfind(L"Can not save " + Path(L"frmEdit.form") + L"\r\n\r\n", 0), 0u)
        << prompter.shown.back().text;
    EXPECT_TRUE(document->Surface()->Dirty());
    EXPECT_EQ(ReadBytes(Path(L"frmEdit.form")).find("Changed"), std::string::npos);

    // Cancel keeps it too; No closes it and the registry forgets it.
    prompter.shown.clear();
    prompter.answers = {IDCANCEL};
    EXPECT_FALSE(forms->UnloadAll());
    EXPECT_TRUE(IsWindow(window));
    // The faces are made while the document still lives, through its Lifeline. After No closes it,
    // their calls return failures.
    QuilComPtr<IQuilSurface> face(CreateSurfaceFace(document->Lifeline()));
    QuilComPtr<IQuilMenuBar> bar(CreateMenuBarFace(document->Lifeline()));
    CloseHandle(blocker);
    prompter.answers = {IDNO};
    EXPECT_TRUE(forms->UnloadAll());
    real_input::Pump();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_TRUE(forms->Documents().empty());
    EXPECT_EQ(forms->FindDocument(Path(L"frmEdit.form")), nullptr);

    // An add-in that kept the surface hears that it is gone, rather than reaching freed memory.
    BSTR name = nullptr;
    EXPECT_TRUE(FAILED(face->get_FileName(&name)));
    SysFreeString(name);
    VARIANT_BOOL saved = VARIANT_TRUE;
    EXPECT_TRUE(FAILED(face->Save(&saved)));
    EXPECT_TRUE(FAILED(bar->RemoveMenu()));
}

TEST_F(FormDocuments, AFormOpensWhereTheLastOneWasInItsStateAndInsideTheDocumentsArea) {
    // rcNormalPosition is the restored rectangle, which stays valid while the window is maximised.
    const auto placeInArea = [](HWND window) {
        WINDOWPLACEMENT placement{};
        placement.length = sizeof placement;
        GetWindowPlacement(window, &placement);
        return placement.rcNormalPosition;
    };
    const auto close = [&](frmDocForm* document) {
        SendMessageW(document->Handle(), WM_CLOSE, 0, 0);  // unchanged: no question
        real_input::Pump();
    };
    frmDocForm* first = Open(L"frmOne.form", FormText("frmOne", "One"));
    ASSERT_NE(first, nullptr);
    // Left 40 and top 30 at 420 by 320 give the expected 40, 30, 460, 350. The stored left of 600
    // is 40 * 15, the same factor the test uses when it writes 30000 * 15 below.
    SetWindowPos(first->Handle(), nullptr, 40, 30, 420, 320, SWP_NOZORDER);
    close(first);
    frmDocForm* second = Open(L"frmTwo.form", FormText("frmTwo", "Two"));
    ASSERT_NE(second, nullptr);
    const RECT place = placeInArea(second->Handle());
    EXPECT_EQ((std::vector<LONG>{place.left, place.top, place.right, place.bottom}), (std::vector<LONG>{40, 30, 460, 350}));
    EXPECT_EQ(SettingsStore::Instance().GetString(L"PosSettings", L"frmDocForm_Left"), L"600");  // twips

    // Maximised when closed, maximised when the next opens; restoring goes back to the place.
    ShowWindow(second->Handle(), SW_MAXIMIZE);
    close(second);
    frmDocForm* third = Open(L"frmThree.form", FormText("frmThree", "Three"));
    ASSERT_NE(third, nullptr);
    EXPECT_TRUE(IsZoomed(third->Handle()));
    ShowWindow(third->Handle(), SW_RESTORE);
    EXPECT_EQ(placeInArea(third->Handle()).left, 40);
    close(third);

    // A place left far outside the documents area comes back inside it.
    SettingsStore::Instance().SaveLong(L"PosSettings", L"frmDocForm_Left", 30000 * 15);
    frmDocForm* fourth = Open(L"frmFour.form", FormText("frmFour", "Four"));
    ASSERT_NE(fourth, nullptr);
    RECT area{};
    GetClientRect(GetParent(fourth->Handle()), &area);
    EXPECT_LT(placeInArea(fourth->Handle()).left, area.right - 20);
}

TEST_F(FormDocuments, TheSurfaceFaceReachesTheFormAndItsControls) {
    const std::string button =
        "BeginControl Control!Button\r(Name)= cmdGo\r(Top)= 16\r(Left)= 16\r(Height)= 24\r(Width)= 80\rCaption= Go\r"
        "MiscBits1= 11\rMiscBits2= 0\rBeginUserProp\rEndUserProp\rBeginEvents\rEndEvents\rEndControl\r";
    frmDocForm* document = Open(L"frmFace.form", FormText("frmFace", "Face", button));
    ASSERT_NE(document, nullptr);
    // Faces are made from the document's Lifeline, so each one can tell when its document is gone.
    QuilComPtr<IQuilSurface> face(CreateSurfaceFace(document->Lifeline()));
    long count = 0;
    ASSERT_EQ(face->get_ControlCount(&count), S_OK);
    EXPECT_EQ(count, 1);
    // A control is looked up by name through a BSTR variant, which VariantClear frees after the
    // call.
    VARIANT which;
    which.vt = VT_BSTR;
    which.bstrVal = SysAllocString(L"cmdGo");
    QuilComPtr<IQuilPropertySet> control;
    ASSERT_EQ(face->get_Control(which, control.Put()), S_OK);
    VariantClear(&which);
    BSTR text = nullptr;
    ASSERT_EQ(control->GetPropertyText(QuilBstr(L"Caption").Get(), &text), S_OK);
    EXPECT_EQ(std::wstring(text), L"Go");
    SysFreeString(text);
    long status = 0;
    ASSERT_EQ(control->SetEventHandler(QuilBstr(L"OnGoClick").Get(), QuilBstr(L"Click").Get(), &status), S_OK);
    EXPECT_GE(status, 0);
    BSTR handler = nullptr;
    ASSERT_EQ(control->GetEventHandler(QuilBstr(L"Click").Get(), &handler), S_OK);
    EXPECT_EQ(std::wstring(handler), L"OnGoClick");
    SysFreeString(handler);
    VARIANT_BOOL dirty = VARIANT_FALSE;
    face->get_Dirty(&dirty);
    EXPECT_TRUE(dirty) << "binding an event changes the form";
    // A hidden user property is listed once the builder makes it visible; no help for a button.
    QuilComPtr<IQuilPropertySet> form;
    ASSERT_EQ(face->get_FormProperties(form.Put()), S_OK);
    // The user property starts hidden; put_PropertyVisible makes it visible.
    ASSERT_EQ(form->AddUserProperty(QuilBstr(L"___Extra").Get(), QuilBstr(L"x").Get(), &status), S_OK);
    VARIANT_BOOL visible = VARIANT_TRUE;
    ASSERT_EQ(form->get_PropertyVisible(QuilBstr(L"___Extra").Get(), &visible), S_OK);
    EXPECT_FALSE(visible);
    ASSERT_EQ(form->put_PropertyVisible(QuilBstr(L"___Extra").Get(), VARIANT_TRUE), S_OK);
    ASSERT_EQ(form->get_PropertyVisible(QuilBstr(L"___Extra").Get(), &visible), S_OK);
    EXPECT_TRUE(visible);
    BSTR help = nullptr;
    ASSERT_EQ(control->GetHelpString(QuilBstr(L"Caption").Get(), &help), S_OK);
    EXPECT_EQ(std::wstring(help), L"<unknown>");
    SysFreeString(help);

    // An add-in makes a control; a built-in one has its pages in the properties window.
    QuilComPtr<IQuilPropertySet> made;
    ASSERT_EQ(face->CreateControl(QuilBstr(L"Control!TextBox").Get(), 16, 60, 96, 80, made.Put()), S_OK);
    ASSERT_TRUE(made);
    BSTR kind = nullptr;
    ASSERT_EQ(made->GetClass(&kind), S_OK);
    EXPECT_EQ(std::wstring(kind), L"Control!TextBox");
    SysFreeString(kind);
    ASSERT_EQ(face->get_ControlCount(&count), S_OK);
    EXPECT_EQ(count, 2);
    QuilComPtr<IQuilPropertySet> none;
    // An unknown class still returns S_OK, but the out pointer stays null and no control is added.
    EXPECT_EQ(face->CreateControl(QuilBstr(L"No.SuchControl").Get(), 0, 0, 10, 10, none.Put()), S_OK);
    EXPECT_FALSE(none);
    VARIANT_BOOL shown = VARIANT_TRUE;
    ASSERT_EQ(made->ShowPropertyPages(&shown), S_OK);
    EXPECT_FALSE(shown);
    // The form popup offers "Property pages" for exactly one selected control.
    MenuModel& popups = main->Popups();
    // Property pages need exactly one selected control. With both controls selected the entry
    // turns off, and with none selected Copy is off while Select all stays on.
    document->Surface()->Controls().SelectAllControls(false);
    document->Surface()->Controls().Item("cmdGo")->SetSelected(true);
    document->UpdateFormPopup(popups);
    EXPECT_TRUE(popups.Find(L"mnuFormPopupObjectProps")->enabled);
    EXPECT_TRUE(popups.Find(L"mnuFormPopupCut")->enabled);
    document->Surface()->Controls().SelectAllControls(true);
    document->UpdateFormPopup(popups);
    EXPECT_FALSE(popups.Find(L"mnuFormPopupObjectProps")->enabled);
    document->Surface()->Controls().SelectAllControls(false);
    document->UpdateFormPopup(popups);
    EXPECT_FALSE(popups.Find(L"mnuFormPopupCopy")->enabled);
    EXPECT_TRUE(popups.Find(L"mnuFormPopupSelectAll")->enabled);

    // A deleted control's face answers an error.
    document->Surface()->Controls().SelectAllControls(true);
    // Deleting the control makes calls through its earlier face fail.
    document->ExecuteMenuCommand(L"mnuEditDelete");
    EXPECT_TRUE(FAILED(control->GetPropertyText(QuilBstr(L"Caption").Get(), &text)));

    // The menu bar as the builder fills it: items on the bar and below them; emptied again.
    QuilComPtr<IQuilMenuBar> bar(CreateMenuBarFace(document->Lifeline()));
    // AddItem takes a parent id, text, an id and flags. Parent 0 puts an item on the bar, and
    // parent 1 puts it under the item with id 1. Three items are added, but only two sit on the
    // bar, so the count is 2.
    ASSERT_EQ(bar->AddItem(0, QuilBstr(L"&File").Get(), 1, 0), S_OK);
    ASSERT_EQ(bar->AddItem(1, QuilBstr(L"&Open").Get(), 2, 0), S_OK);
    ASSERT_EQ(bar->AddItem(0, QuilBstr(L"&Help").Get(), 3, 0), S_OK);
    long items = 0;
    ASSERT_EQ(bar->get_MenuCount(&items), S_OK);
    EXPECT_EQ(items, 2);
    EXPECT_GT(document->Menu().MenuHeight(), 0);
    ASSERT_EQ(bar->RemoveMenu(), S_OK);
    EXPECT_EQ(document->Menu().MenuCount(), 0);
}

TEST_F(FormDocuments, TheDesignedMenuDropsDownOverTheFormAndTheChosenItemGoesToTheBuilder) {
    OpenProjectWithClass("frmMenus");
    frmDocForm* document = Open(L"frmMenus.form", FormText("frmMenus", "Menus"));
    ASSERT_NE(document, nullptr);
    QuilComPtr<IQuilMenuBar> face(CreateMenuBarFace(document->Lifeline()));
    // Parents refer to ids: Open, the separator, Recent and Save As hang under File (id 1), and
    // the two form names under Recent (id 4).
    const struct {
        long parent;
        const wchar_t* text;
        long id, flags;
    } items[] = {{0, L"&File", 1, 0}, {1, L"&Open", 2, 0},     {1, L"-", 3, 0},     {1, L"&Recent", 4, 0},
                 {4, L"one.form", 5, 1}, {4, L"two.form", 6, 0}, {1, L"Save &As", 7, 0}, {0, L"&Help", 8, 0}};
    for (const auto& item : items) ASSERT_EQ(face->AddItem(item.parent, QuilBstr(item.text).Get(), item.id, item.flags), S_OK);
    document->RedrawCaption();
    real_input::Pump();

    const MenuBar& bar = document->Menu();
    const clsMenuItem& file = *bar.Root().SubItems[0];
    // The press lands mid-way along File at y 4 and is held while the mouse moves on, so hovering
    // opens the nested drop-down and the release chooses an item.
    real_input::MouseTo(bar.Handle(), (file.xStart + file.xEnd) / 2, 4);
    real_input::Mouse(MOUSEEVENTF_LEFTDOWN);
    real_input::Pump();
    const frmMenuPopup* dropDown = bar.OpenDropDowns().Find(L"&File1");
    ASSERT_NE(dropDown, nullptr);
    // SubItems[2] is Recent, because the separator counts as an item after Open.
    const clsMenuItem& recent = *dropDown->Menu().SubItems[2];
    real_input::MouseTo(dropDown->Handle(), dropDown->Size().width / 2, (recent.yStart + recent.yEnd) / 2);
    const frmMenuPopup* nested = bar.OpenDropDowns().Find(L"&Recent11");
    ASSERT_NE(nested, nullptr);
    RECT over{}, form{};
    GetWindowRect(nested->Handle(), &over);
    GetWindowRect(document->Surface()->Window(), &form);
    EXPECT_TRUE(IsWindowVisible(nested->Handle()));
    EXPECT_GT(over.bottom, form.top) << "the drop-downs lie over the form";
    // SubItems[1] under Recent is two.form, whose id is 6. Releasing over it closes every
    // drop-down, and the builder's event ends in that id.
    const clsMenuItem& two = *nested->Menu().SubItems[1];
    real_input::MouseTo(nested->Handle(), nested->Size().width / 2, (two.yStart + two.yEnd) / 2);
    real_input::Mouse(MOUSEEVENTF_LEFTUP);
    real_input::Pump();
    EXPECT_TRUE(bar.OpenDropDowns().Empty());
    const std::wstring events = Events(1);
    EXPECT_NE(events.find(L"\n139|object|object|6"), std::wstring::npos) << events;
    // The layout's notices hand the add-in the container and a device context to draw with.
    for (const wchar_t* code : {L"\n135|", L"\n136|"}) {
        const size_t at = events.find(code);
        ASSERT_NE(at, std::wstring::npos) << events;
        // at points at the '\n' before the code, the first find returns the '|' after the code,
        // and the second returns the '|' after the next field. The two characters checked
        // therefore begin the second field after the code.
        const size_t second = events.find(L'|', events.find(L'|', at + 1) + 1);
        EXPECT_NE(events.substr(second + 1, 2), L"0|") << events.substr(at, 40);
    }
}

TEST_F(FormDocuments, TheFormPositionDialogPlacesTheFormWhereItsRectangleIsDropped) {
    frmDocForm* document = Open(L"frmPlaced.form", FormText("frmPlaced", "Placed"));
    ASSERT_NE(document, nullptr);
    corvane::PropertySet form = document->Surface()->FormProperties();
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
    // The form is moved to mid-screen so that the miniature starts with the rectangle at the
    // centre of the picture.
    form.SetPropertyValue("(Left)", std::to_string(screenWidth / 2), true);
    form.SetPropertyValue("(Top)", std::to_string(screenHeight / 2), true);
    bool shown = false;
    // The hook replaces the dialog's run. An ASSERT failure inside it leaves only the lambda, and
    // shown records whether it ran at all.
    document->runPositionDialog = [&](frmFormPosition& dialog, HWND owner) {
        ASSERT_TRUE(dialog.Create(owner));
        ShowWindow(dialog.Handle(), SW_SHOW);
        real_input::Pump();
        shown = true;
        wchar_t title[64] = {};
        GetWindowTextW(dialog.Handle(), title, 64);
        EXPECT_STREQ(title, L"Form position");
        const RECT picture = dialog.Picture(), rectangle = dialog.Rectangle();
        EXPECT_NEAR(rectangle.left, (picture.left + picture.right) / 2, 1) << "the form starts mid-screen";
        EXPECT_NEAR(rectangle.top, (picture.top + picture.bottom) / 2, 1);
        // The miniature scales the screen into the picture, so the rectangle's width is picture
        // width * 320 / screen width, and its height scales the same way from 200.
        EXPECT_NEAR(rectangle.right - rectangle.left, (picture.right - picture.left) * 320 / screenWidth, 1);
        EXPECT_NEAR(rectangle.bottom - rectangle.top, (picture.bottom - picture.top) * 200 / screenHeight, 1);
        // Grabbed inside, dropped with its corner on the miniature's top left corner.
        real_input::Drag(dialog.Handle(), POINT{rectangle.left + 12, rectangle.top + 9},
                         POINT{picture.left + 12, picture.top + 9});
        EXPECT_FALSE(dialog.Dragging());
        EXPECT_EQ(dialog.Rectangle().left, picture.left);
        dialog.Close();
    };
    document->ExecuteMenuCommand(L"mnuFormatForm");
    EXPECT_TRUE(shown);
    EXPECT_EQ(form.GetPropertyText("(Left)"), "0");
    EXPECT_EQ(form.GetPropertyText("(Top)"), "0");
    EXPECT_EQ(form.GetPropertyText("(Width)"), "320") << "the size stays";
    EXPECT_EQ(form.GetPropertyText("(Height)"), "200");
}

TEST_F(FormDocuments, SizingTheFormByItsHandleIsOneUndoStepAndUndoSizesTheFrame) {
    frmDocForm* document = Open(L"frmSized.form", FormText("frmSized", "Sized"));
    ASSERT_NE(document, nullptr);
    const RECT before = document->ContainerRect();
    corvane::PropertySet form = document->Surface()->FormProperties();
    ASSERT_EQ(form.GetPropertyText("(Width)"), "320");
    // The corner handle sits just beyond the frame's bottom right corner.
    real_input::Drag(document->Handle(), POINT{before.right + 4, before.bottom + 4}, POINT{before.right + 44, before.bottom + 28});
    real_input::Pump();
    EXPECT_EQ(form.GetPropertyText("(Width)"), "360");
    EXPECT_EQ(form.GetPropertyText("(Height)"), "224");
    EXPECT_TRUE(document->Surface()->Dirty());

    // A single undo restores both sizes and leaves nothing to undo, so the drag was one step. The
    // frame shrinks back to its size from before the drag.
    document->ExecuteMenuCommand(L"mnuEditUndo");
    real_input::Pump();
    EXPECT_EQ(form.GetPropertyText("(Width)"), "320") << "the whole drag is one step";
    EXPECT_EQ(form.GetPropertyText("(Height)"), "200");
    const RECT undone = document->ContainerRect();
    EXPECT_EQ(undone.right - undone.left, before.right - before.left) << "the frame follows the form's size";
    EXPECT_EQ(undone.bottom - undone.top, before.bottom - before.top);
    EXPECT_FALSE(document->Surface()->CanUndo());
    // Redo puts back 360, and the frame grows by the same 40 pixels.
    document->ExecuteMenuCommand(L"mnuEditRedo");
    real_input::Pump();
    EXPECT_EQ(form.GetPropertyText("(Width)"), "360");
    EXPECT_EQ(document->ContainerRect().right - document->ContainerRect().left, before.right - before.left + 40);
}

TEST_F(FormDocuments, AFormThatCannotBeReadSaysWhyAndOpensNothing) {
    // A file without form structure opens no document and shows one message. The rfind(..., 0) ==
    // 0 check tests that the message begins with the load-failure text and the path.
    Write(Path(L"frmBroken.form"), "just some notes, no form\r\n");
    EXPECT_EQ(forms->GetForm(Path(L"frmBroken.form")), nullptr);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text.rfind(L"Can not load form " + Path(L"frmBroken.form") + L"\r\n\r\n", 0), 0u)
        << prompter.shown[0].text;
    real_input::Pump();
    EXPECT_TRUE(forms->Documents().empty());
}

TEST_F(FormDocuments, SettingsTakeOnlyNumbersAndColoursReadBothForms) {
    // Before any save, Width reads as 8 and Colour, which is not a known setting, reads as empty.
    // Text that is not a number is refused, and " 12 " is accepted after trimming, so GridX
    // becomes 12.
    EXPECT_EQ(forms->GetSettings(L"width"), L"8");
    EXPECT_EQ(forms->GetSettings(L"Colour"), L"");
    EXPECT_FALSE(forms->SaveSettings(L"Width", L"wide"));
    EXPECT_FALSE(forms->SaveSettings(L"Colour", L"1"));
    EXPECT_TRUE(forms->SaveSettings(L"Width", L" 12 "));
    // Colours are read both in the &H...& hex form and as plain decimals; 255 gives pure red, so
    // the low byte is red.
    EXPECT_TRUE(forms->SaveSettings(L"BackColor", L"&H00C0C0C0&"));
    forms->ApplyDefaults();
    EXPECT_EQ(forms->GridX(), 12);
    EXPECT_EQ(forms->BackColor(), RGB(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(ColourFromSetting(L"&H80000005&"), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(ColourFromSetting(L"255"), RGB(255, 0, 0));
}
