// The builder as an add-in: created by its ProgID, answering the host's members late bound,
// adding its commands, and answering each event it is sent.
#include "BuilderTestSupport.h"

#include <olectl.h>

#include <filesystem>
#include <fstream>

#include "FormDocument.h"
#include "FormEditing.h"
#include "FormFiles.h"
#include "PropertySet.h"

using namespace quil::builder::testing;

namespace {

// Resolves the name to a DISPID, then invokes it with no arguments. DISPATCH_METHOD and
// DISPATCH_PROPERTYGET are passed together so the same helper reaches a host member whether it is
// a method or a property. A failed lookup or call is an EXPECT, not an ASSERT, so the test goes on
// and gets back an empty variant.
QuilVariant CallByName(IDispatch* object, const wchar_t* name) {
    LPOLESTR member = const_cast<LPOLESTR>(name);
    DISPID id = 0;
    QuilVariant result;
    EXPECT_EQ(object->GetIDsOfNames(IID_NULL, &member, 1, LOCALE_USER_DEFAULT, &id), S_OK) << name;
    DISPPARAMS none{};
    EXPECT_EQ(object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD | DISPATCH_PROPERTYGET, &none,
                             result.Put(), nullptr, nullptr),
              S_OK)
        << name;
    return result;
}

// Flattens each menu entry to "caption:type:addInId" so a whole menu list compares in one
// EXPECT_EQ; for example, caption Build, type 2 and add-in id 0 give "Build:2:0".
std::vector<std::wstring> Captions(const std::vector<MenuEntry>& menus) {
    std::vector<std::wstring> captions;
    for (const MenuEntry& entry : menus)
        captions.push_back(entry.caption + L":" + std::to_wstring(entry.type) + L":" + std::to_wstring(entry.addInId));
    return captions;
}

QuilComPtr<IDispatch> PropertySetOf(const std::wstring& name, const std::wstring& kind) {
    return MakeObject({{L"GetName", [name](const std::vector<VARIANT>&) { return QuilVariant::Text(name); }},
                       {L"GetClass", [kind](const std::vector<VARIANT>&) { return QuilVariant::Text(kind); }}});
}

QuilComPtr<IDispatch> SurfaceOf(const std::filesystem::path& form) {
    return MakeObject({{L"FileName", [form](const std::vector<VARIANT>&) { return QuilVariant::Text(form.wstring()); }}});
}

}  // namespace

TEST_F(BuilderTest, TheHostFindsItByProgIdAndAsksItsNameIdAndPicture) {
    EXPECT_EQ(CallByName(dispatch, L"GetLongName").AsText(), L"Quillon C++ project builder");
    long id = -1;
    // ToLong reports whether the answer converted. id starts at -1, so an answer that never
    // converts cannot pass the check for 0.
    EXPECT_TRUE(CallByName(dispatch, L"GetId").ToLong(&id));
    EXPECT_EQ(id, 0);
    QuilVariant picture = CallByName(dispatch, L"GetPresentationPicture");
    ASSERT_TRUE(picture.Dispatch());
    QuilComPtr<IPicture> typed;
    // The object must answer IPicture as well as IDispatch; its type and handle are read through
    // IPicture.
    ASSERT_EQ(picture.Dispatch()->QueryInterface(IID_IPicture, typed.PutVoid()), S_OK);
    SHORT type = 0;
    OLE_HANDLE handle = 0;
    typed->get_Type(&type);
    typed->get_Handle(&handle);
    EXPECT_EQ(type, PICTYPE_BITMAP);
    BITMAP bitmap{};
    // OLE_HANDLE is a 32-bit value, so it is widened through UINT_PTR before it becomes an
    // HBITMAP. GetObjectW then fills the BITMAP whose size is checked as 32 by 32.
    GetObjectW(reinterpret_cast<HBITMAP>(static_cast<UINT_PTR>(handle)), sizeof bitmap, &bitmap);
    EXPECT_EQ(bitmap.bmWidth, 32);
    EXPECT_EQ(bitmap.bmHeight, 32);
    // The add-in manager's probe: three empty objects, and nothing may fail.
    QuilVariant nothing = QuilVariant::Object(nullptr);
    Event(-1, nothing, nothing, nothing);
}

TEST_F(BuilderTest, ConnectingAddsItsCommandsAndDisconnectingRemovesThem) {
    Connect();
    // Connect adds six menu entries of type 2 with add-in id 0, headed by "-QuilBuilder", and four
    // toolbar buttons named QuilBuilder.<command>.
    EXPECT_EQ(Captions(documents->menus->menus),
              (std::vector<std::wstring>{L"-QuilBuilder:2:0", L"Build:2:0", L"Rebuild:2:0", L"Run:2:0", L"Stop:2:0",
                                         L"Edit form menu...:2:0"}));
    EXPECT_EQ(documents->menus->buttons,
              (std::vector<std::wstring>{L"QuilBuilder.Build", L"QuilBuilder.Rebuild", L"QuilBuilder.Run", L"QuilBuilder.Stop"}));
    EXPECT_EQ(documents->menus->helpTexts[L"Build"], L"Compiles and links what changed since the last build");
    // After event 251 both the menu list and the button list of the fake host are empty again.
    Event(251);
    EXPECT_TRUE(documents->menus->menus.empty());
    EXPECT_TRUE(documents->menus->buttons.empty());
}

TEST_F(BuilderTest, EventsAnswerAsABuilderShould) {
    Connect();
    struct Case {
        long code;
        std::wstring p1;
        std::wstring answer;  // as text; "" for none
    };
    // With no project file set, each code answers the text shown. For code 130, p1 is a command
    // caption as it appears in the menu, and every command answers False.
    const Case closed[] = {
        {128, L"", L"False"}, {129, L"", L"False"}, {130, L"Build", L"False"}, {130, L"Run", L"False"},
        {130, L"Stop", L"False"}, {130, L"-QuilBuilder", L"False"}, {34, L"Menu", L"518"}, {34, L"Icon", L"518"},
        {34, L"Caption", L"8"}, {65, L"", L"True"}, {136, L"", L"0"}, {164, L"CString", L""},
        {167, L"", L""}, {16, L"a.cpp", L""}, {17, L"a.cpp", L""}, {134, L"notes.txt", L""},
    };
    for (const Case& c : closed) {
        // Labels any failure inside the loop with the code and its parameter, for example "130
        // Build", so a failing row can be told from the others.
        SCOPED_TRACE(std::to_string(c.code) + " " + std::string(c.p1.begin(), c.p1.end()));
        EXPECT_EQ(Event(c.code, QuilVariant::Text(c.p1)).AsText(), c.answer);
    }
    // Quick help's file: the runtime library and the Win32 API, the one the build tree wrote.
    const std::wstring quickHelp = Event(163, QuilVariant::Text(L"")).AsText();
    // An empty answer would open no file and make the signature check meaningless, so the test
    // stops here instead.
    ASSERT_FALSE(quickHelp.empty());
    std::ifstream quickHelpFile{std::filesystem::path(quickHelp)};
    std::string signature;
    std::getline(quickHelpFile, signature);
    // rfind with position 0 looks only at the start of the line, so this is a prefix test: the
    // first line must begin with QuillonQuickHelp.
    EXPECT_EQ(signature.rfind("QuillonQuickHelp", 0), 0u) << signature;
    // A runtime class with no reference configured: the one built into the Help folder
    // beside the builder's, when the help compiler was there to build it.
    const std::wstring reference = Event(164, QuilVariant::Text(L"QuilButton")).AsText();
    // The answer is empty when the help file was not built, so the checks on its name, folder and
    // existence run only when a path comes back.
    if (!reference.empty()) {
        EXPECT_EQ(std::filesystem::path(reference).filename(), L"qcl.chm");
        EXPECT_EQ(std::filesystem::path(reference).parent_path().filename(), L"Help");
        EXPECT_TRUE(std::filesystem::is_regular_file(reference));
    }
    // Giving the fake project a project file is what turns the same codes to True. Stop stays
    // False because no program is running.
    project->projectFile = folder / L"Open.qcp";
    const Case open[] = {
        {128, L"", L"True"}, {129, L"", L"True"}, {130, L"Build", L"True"}, {130, L"Rebuild", L"True"},
        {130, L"Run", L"True"}, {130, L"Stop", L"False"}, {130, L"Edit form menu...", L"True"},
    };
    for (const Case& c : open) {
        SCOPED_TRACE(std::to_string(c.code) + " " + std::string(c.p1.begin(), c.p1.end()));
        EXPECT_EQ(Event(c.code, QuilVariant::Text(c.p1)).AsText(), c.answer);
    }
}

TEST_F(BuilderTest, ANewProjectIsWrittenListedAndSaved) {
    Connect();
    NewProject(L"Dialog application");
    std::vector<std::wstring> listed;
    for (const FakeProject::File& file : project->files)
        listed.push_back(file.path.filename().wstring() + L":" + std::to_wstring(file.kind));
    // Each entry is file name and kind: sources are kind 1, the header kind 2 and the form kind 3,
    // listed in the order the project received them.
    EXPECT_EQ(listed, (std::vector<std::wstring>{L"main.cpp:1", L"frmMain.form:3", L"CMain.h:2", L"CMain.cpp:1"}));
    EXPECT_GE(project->saves, 1);
    EXPECT_EQ(project->name, L"Hello");
    EXPECT_TRUE(Contains(ReadText(folder / L"CMain.cpp"), "EndDialog(IDOK);"));
    // The dialog's .dtx file is written as exactly four zero bytes.
    EXPECT_EQ(ReadText(folder / L"frmMain.dtx"), std::string(4, '\0'));
    EXPECT_TRUE(Contains(Output(), L"The project Hello (Dialog application) was created in "));
}

TEST_F(BuilderTest, ANewProjectKeepsTheUsersFilesAndCanBeCancelled) {
    Connect();
    WriteText(folder / L"main.cpp", "// mine\n");
    NewProject(L"Window application");
    // The file the user wrote before the project was created is left byte for byte as it was, and
    // the output says it was kept.
    EXPECT_EQ(ReadText(folder / L"main.cpp"), "// mine\n");
    EXPECT_TRUE(Contains(Output(), L"main.cpp exists already: it was kept."));
    // The project file exists now: replacing it is asked first.
    Answer(L"ProjectKind", L"Window application");
    // The reply "no" to the replace question leaves the existing project in place, and event 1
    // then answers empty text.
    Answer(L"Question", L"no");
    // Event 1 takes the folder and the project name; it answers empty text both when replacing is
    // refused and when the kind prompt is cancelled.
    EXPECT_EQ(Event(1, QuilVariant::Text(folder.wstring()), QuilVariant::Text(L"Hello")).AsText(), L"");
    EXPECT_TRUE(Contains(Output(), L"Message: The project " + (folder / L"Hello.qcp").wstring() +
                                       L" exists already. Replace it?"));
    Answer(L"ProjectKind", L"cancel");
    EXPECT_EQ(Event(1, QuilVariant::Text(folder.wstring()), QuilVariant::Text(L"Other")).AsText(), L"");
    // Cancelling at the kind prompt writes nothing, so no Other.qcp exists.
    EXPECT_FALSE(std::filesystem::exists(folder / L"Other.qcp"));
}

TEST_F(BuilderTest, NewFormsAndClassesJoinTheProject) {
    Connect();
    NewProject(L"Window application");
    const std::size_t before = project->files.size();
    Answer(L"FormName", L"frmAbout");
    Event(2);
    // A new form adds three files to the project: the form, the class header and the class source.
    EXPECT_EQ(project->files.size(), before + 3);
    EXPECT_TRUE(Contains(ReadText(folder / L"frmAbout.form"), "___CClass= CAbout\r"));
    EXPECT_TRUE(Contains(ReadText(folder / L"CAbout.h"), "class CAbout : public QuilWindow {"));
    // The same name again is refused, and nothing is written.
    Answer(L"FormName", L"frmAbout");
    Event(2);
    EXPECT_EQ(project->files.size(), before + 3);
    EXPECT_TRUE(Contains(Output(), L"Message: The file " + (folder / L"frmAbout.form").wstring() + L" exists already."));
    // The name starts with a digit, so it is refused as no C++ name.
    Answer(L"FormName", L"2fast");
    Event(2);
    EXPECT_TRUE(Contains(Output(), L"Message: '2fast' is no C++ name."));

    Answer(L"ClassName", L"CThing");
    Event(3);
    EXPECT_EQ(project->files.size(), before + 5);
    ASSERT_FALSE(documents->presented.empty());
    EXPECT_EQ(documents->presented.back(), std::make_pair((folder / L"CThing.h").wstring(), 1L));
}

TEST_F(BuilderTest, HandlersAreNamedWrittenAndShown) {
    Connect();
    NewProject(L"Window application");
    // A text box the form has on disk, found by name when the host passes only the name.
    corvane::FormDocument form;
    std::string error;
    ASSERT_TRUE(corvane::LoadFormFile(form, folder / L"frmMain.form", error)) << error;
    {
        // The braces end the EditStep before SaveFormFile runs.
        corvane::EditStep step(form, "add");
        corvane::PropertySet(form, corvane::CreateControl(form, "Control!TextBox", corvane::Rect{8, 8, 128, 29}))
            .SetPropertyValue("(Name)", "txtName", false);
    }
    ASSERT_TRUE(corvane::SaveFormFile(form, folder / L"frmMain.form", false, error)) << error;

    struct Case {
        const char* name;
        std::wstring event;
        QuilVariant control;
        std::wstring answer;
        std::string declaration;
    };
    // A control comes either as a property-set object or as a bare name. The event the kind lacks
    // answers "0" and writes nothing, which is why its declaration is empty.
    const Case cases[] = {
        {"a button's click, from its property set", L"Click", QuilVariant::Object(PropertySetOf(L"cmdGo", L"Control!Button").Get()),
         L"When_cmdGoClick()", "    void When_cmdGoClick();"},
        {"a text box's key press, from its name", L"KeyPress", QuilVariant::Text(L"txtName"),
         L"When_txtNameKeyPress(long* KeyAscii)", "    void When_txtNameKeyPress(long* KeyAscii);"},
        {"the form's paint", L"WM_PAINT", QuilVariant::Object(PropertySetOf(L"frmMain", L"Form").Get()),
         L"OnPaint(HDC dc, int left, int top, int right, int bottom, BOOL erase)",
         "    void OnPaint(HDC dc, int left, int top, int right, int bottom, BOOL erase) override;"},
        {"an event the kind has not", L"Sparkle", QuilVariant::Object(PropertySetOf(L"cmdGo", L"Control!Button").Get()),
         L"0", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        documents->presented.clear();
        const QuilComPtr<IDispatch> owner = ClassObject(L"CMain");
        // Event 64 takes the event name, the owning class object and the control, and answers the
        // handler's signature.
        EXPECT_EQ(Event(64, QuilVariant::Text(c.event), QuilVariant::Object(owner.Get()), c.control).AsText(), c.answer);
        if (c.declaration.empty()) continue;
        // The declaration is checked with its CRLF ending, since the generated class files use
        // CRLF lines.
        EXPECT_TRUE(Contains(ReadText(folder / L"CMain.h"), c.declaration + "\r\n"));
        ASSERT_EQ(documents->presented.size(), 1u);
        EXPECT_EQ(documents->presented[0].first, (folder / L"CMain.cpp").wstring());
    }
    // Asked again, the handler is only shown.
    const std::string source = ReadText(folder / L"CMain.cpp");
    const QuilComPtr<IDispatch> owner = ClassObject(L"CMain");
    EXPECT_EQ(Event(64, QuilVariant::Text(L"Click"), QuilVariant::Object(owner.Get()),
                    QuilVariant::Object(PropertySetOf(L"cmdGo", L"Control!Button").Get()))
                  .AsText(),
              L"When_cmdGoClick()");
    // The second request for an existing handler leaves CMain.cpp exactly as it was.
    EXPECT_EQ(ReadText(folder / L"CMain.cpp"), source);
}

TEST_F(BuilderTest, SavingTheFormRegeneratesItsClass) {
    Connect();
    NewProject(L"Window application");
    const QuilComPtr<IDispatch> owner = ClassObject(L"CMain");
    // The handler is written first, so the regeneration below must keep its body while it adds the
    // form's generated code.
    Event(64, QuilVariant::Text(L"Click"), QuilVariant::Object(owner.Get()),
          QuilVariant::Object(PropertySetOf(L"cmdGo", L"Control!Button").Get()));
    const std::string user = ReadText(folder / L"CMain.cpp");

    corvane::FormDocument form;
    std::string error;
    ASSERT_TRUE(corvane::LoadFormFile(form, folder / L"frmMain.form", error)) << error;
    {
        corvane::EditStep step(form, "add");
        const corvane::ControlId id = corvane::CreateControl(form, "Control!Button", corvane::Rect{8, 8, 88, 33});
        corvane::PropertySet button(form, id);
        button.SetPropertyValue("(Name)", "cmdGo", false);
        button.SetEventHandler("When_cmdGoClick", "Click");
    }
    ASSERT_TRUE(corvane::SaveFormFile(form, folder / L"frmMain.form", false, error)) << error;
    const QuilComPtr<IDispatch> surface = SurfaceOf(folder / L"frmMain.form");
    // Event 21 takes the owner and the surface. The surface's FileName tells which form to read
    // when the class is regenerated.
    Event(21, QuilVariant::Object(owner.Get()), QuilVariant::Object(surface.Get()));
    EXPECT_TRUE(Contains(ReadText(folder / L"CMain.h"), "    QuilButton cmdGo;\r\n"));
    const std::string source = ReadText(folder / L"CMain.cpp");
    EXPECT_TRUE(Contains(source, "    ON_AX_EVENT(CMain, When_cmdGoClick, -600, 0)\r\n"));
    EXPECT_TRUE(Contains(source, "    AddControl(&cmdGo, \"Button\", \"cmdGo\");\r\n"));
    EXPECT_TRUE(Contains(source, "void CMain::When_cmdGoClick() {\r\n"));
    // The regenerated source differs from the snapshot taken after the handler was added, because
    // the member, the event entry and the AddControl call are now in it.
    EXPECT_NE(source, user);
    // Without a surface that names its file, the form is found by its class.
    WriteText(folder / L"CMain.h", ReadText(folder / L"CMain.h") + "// mine\r\n");
    Event(21, QuilVariant::Object(owner.Get()), QuilVariant::Object(nullptr));
    EXPECT_TRUE(Contains(ReadText(folder / L"CMain.h"), "    QuilButton cmdGo;\r\n"));
    EXPECT_TRUE(Contains(ReadText(folder / L"CMain.h"), "// mine\r\n"));
}

TEST_F(BuilderTest, FunctionsAndVariablesAreAddedToTheCurrentClass) {
    Connect();
    NewProject(L"Window application");
    const QuilComPtr<IDispatch> owner = ClassObject(L"CMain");
    // The Function reply is "return type|name|parameters"; the Variable reply below is
    // "type|name".
    Answer(L"Function", L"int|Count|int from, int to");
    Event(66, QuilVariant::Object(owner.Get()));
    Answer(L"Variable", L"std::string|name_");
    Event(67, QuilVariant::Object(owner.Get()));
    const std::string header = ReadText(folder / L"CMain.h");
    EXPECT_TRUE(Contains(header, "    int Count(int from, int to);\r\n"));
    EXPECT_TRUE(Contains(header, "    std::string name_;\r\n"));
    // A new function gets a definition in the source whose body returns a value-initialized
    // result.
    EXPECT_TRUE(Contains(ReadText(folder / L"CMain.cpp"), "int CMain::Count(int from, int to) {\r\n    return {};\r\n}\r\n"));
    // name_ is offered again with another type. It is refused because the member name already
    // exists, and the reply "ok" answers the message box.
    Answer(L"Variable", L"int|name_");
    Answer(L"Question", L"ok");
    Event(67, QuilVariant::Object(owner.Get()));
    EXPECT_TRUE(Contains(Output(), L"Message: The class CMain has a member name_ already."));
}

TEST_F(BuilderTest, FormMenusAreEditedShownOnTheDesignerBarAndCallTheirHandlers) {
    Connect();
    NewProject(L"Window application");
    std::vector<std::wstring> bar;
    // A fake menu bar that records each call: RemoveMenu as "remove", and AddItem as its arguments
    // as text, each followed by ";".
    const QuilComPtr<IDispatch> menuBar = MakeObject({
        {L"RemoveMenu", [&](const std::vector<VARIANT>&) {
             bar.push_back(L"remove");
             return QuilVariant();
         }},
        {L"AddItem", [&](const std::vector<VARIANT>& arguments) {
             std::wstring line;
             for (const VARIANT& argument : arguments) {
                 QuilVariant copy;
                 // The arguments arrive as const VARIANTs, so each is copied into a QuilVariant to
                 // be read as text.
                 VariantCopy(copy.Get(), const_cast<VARIANT*>(&argument));
                 line += copy.AsText() + L";";
             }
             bar.push_back(line);
             return QuilVariant();
         }},
    });
    const QuilComPtr<IDispatch> surface = SurfaceOf(folder / L"frmMain.form");
    const QuilComPtr<IDispatch> properties = PropertySetOf(L"frmMain", L"Form");
    // Three elements with lower bound 0, filled in order: surface, menu bar, property set.
    SAFEARRAYBOUND bounds{3, 0};
    SAFEARRAY* items = SafeArrayCreate(VT_VARIANT, 1, &bounds);
    IDispatch* objects[3] = {surface.Get(), menuBar.Get(), properties.Get()};
    for (LONG i = 0; i < 3; ++i) {
        QuilVariant item = QuilVariant::Object(objects[i]);
        SafeArrayPutElement(items, &i, item.Get());
    }
    QuilVariant list;
    list.Get()->vt = VT_ARRAY | VT_VARIANT;
    list.Get()->parray = items;

    // A new menu name opens the editor; the menu is saved beside the form and shown.
    Answer(L"Menu", L"&File|mnuFile||0|\r\n\tE&xit|mnuFileExit|Alt+F4|0|\r\n");
    EXPECT_EQ(Event(137, list, QuilVariant::Text(L"Menu"), QuilVariant::Text(L"mnuMain")).AsText(), L"True");
    EXPECT_EQ(ReadText(folder / L"mnuMain.menu"),
              "; Quillon menu: caption|name|shortcut|id|flags, nested by leading tabs\r\n"
              "&File|mnuFile||40001|\r\n\tE&xit|mnuFileExit|Alt+F4|40002|\r\n");
    // The bar is cleared first, then each item is added. The first argument is 0 for the top-level
    // File and File's id 40001 for Exit.
    EXPECT_EQ(bar, (std::vector<std::wstring>{L"remove", L"0;&File;40001;0;", L"40001;E&xit;40002;0;"}));

    // The saved form names its menu: loading it fills the bar.
    WriteText(folder / L"frmMain.form", [&] {
        std::string text = ReadText(folder / L"frmMain.form");
        // "Menu= \r" is seven characters, so the empty Menu property is replaced as a whole.
        text.replace(text.find("Menu= \r"), 7, "Menu= mnuMain\r");
        return text;
    }());
    bar.clear();
    // With only the list, event 138 refills the bar from the menu the form names.
    Event(138, list);
    EXPECT_EQ(bar, (std::vector<std::wstring>{L"remove", L"0;&File;40001;0;", L"40001;E&xit;40002;0;"}));

    // A click on Exit in the designer: the window's command handler and Exit's handler.
    const QuilComPtr<IDispatch> owner = ClassObject(L"CMain");
    // Event 139 takes the surface, the owner and the clicked item's id; 40002 is Exit's id from
    // the saved menu.
    Event(139, QuilVariant::Object(surface.Get()), QuilVariant::Object(owner.Get()), QuilVariant::Long(40002));
    const std::string header = ReadText(folder / L"CMain.h");
    EXPECT_TRUE(Contains(header, "    void OnCommand(UINT code, UINT id, HWND control) override;\r\n"));
    EXPECT_TRUE(Contains(header, "    void When_mnuFileExitClick();\r\n"));
    const std::string source = ReadText(folder / L"CMain.cpp");
    // The generated switch sits between the Quillon markers and falls through to the base class's
    // OnCommand for any other id.
    EXPECT_TRUE(Contains(source, "    // {{Quillon generated: menu commands\r\n"
                                 "    switch (id) {\r\n"
                                 "    case 40002: When_mnuFileExitClick(); return;\r\n"
                                 "    default: break;\r\n"
                                 "    }\r\n"
                                 "    // }}Quillon generated\r\n"
                                 "    QuilWindow::OnCommand(code, id, control);\r\n"));
    ASSERT_FALSE(documents->presented.empty());
    EXPECT_EQ(documents->presented.back().first, (folder / L"CMain.cpp").wstring());
    // The menu file is an "other" file of the project: a double-click opens the editor.
    Answer(L"Menu", L"cancel");
    // Event 134 on the menu file answers "1" even though the editor it opens is cancelled.
    EXPECT_EQ(Event(134, QuilVariant::Text((folder / L"mnuMain.menu").wstring())).AsText(), L"1");
}
