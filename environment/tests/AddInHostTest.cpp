// The add-in host with real add-ins: one in-process, one in a server process of its own.
#include "AddInTestSupport.h"

#include <fstream>

namespace {

bool Contains(const std::wstring& text, const std::wstring& part) { return text.find(part) != std::wstring::npos; }

// Returns the text up to the first newline; with no newline, find gives npos and substr returns
// the whole text.
std::wstring FirstLine(const std::wstring& text) { return text.substr(0, text.find(L'\n')); }

}  // namespace

TEST_F(AddInTest, SlotsFollowTheAddInFile) {
    struct Case {
        const char* name;
        bool writeFile;
        std::wstring count;
        std::vector<std::wstring> progIds;
        std::vector<long> ids;  // per slot
        std::vector<std::wstring> messages;
    };
    const std::wstring builderMessage = L"Add-in 'QuilRAravevi.Builder' can not be loaded!";
    const std::wstring wizardMessage = L"Add-in 'Tablemaker.Wizard' can not be loaded!";
    // In ids, -1 marks a slot whose add-in failed to load, 0 a slot left empty, and 7 the
    // in-process test add-in; a slot is expected to hold an object and kInProcAddIn exactly when
    // its id is above zero.
    const Case cases[] = {
        {"no file: the builder and the database wizard", false, L"", {}, {-1, -1}, {builderMessage, wizardMessage}},
        {"count 3 with one key: the rest are the builder", true, L"3", {kInProcAddIn}, {7, -1, -1},
         {builderMessage, builderMessage}},
        {"an empty value leaves its slot empty", true, L"2", {L"", kInProcAddIn}, {0, 7}, {}},
        {"an unknown ProgID is reported once", true, L"1", {L"Nobody.Here"}, {-1},
         {L"Add-in 'Nobody.Here' can not be loaded!"}},
        {"count 0 loads nothing", true, L"0", {kInProcAddIn}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The add-in file is deleted before every case, so the first case sees no file at all.
        DeleteFileW(addInFile.c_str());
        if (c.writeFile) WriteAddInFile(c.count, c.progIds);
        // Reset so that each case counts only its own messages.
        prompter.shown.clear();
        Load();
        ASSERT_EQ(host->count(), static_cast<int>(c.ids.size()));
        for (size_t i = 0; i < c.ids.size(); ++i) {
            const clsAddIns::Slot& slot = host->Slots()[i];
            EXPECT_EQ(slot.id, c.ids[i]);
            EXPECT_EQ(static_cast<bool>(slot.object), c.ids[i] > 0);
            EXPECT_EQ(slot.progId, c.ids[i] > 0 ? kInProcAddIn : L"");
        }
        ASSERT_EQ(prompter.shown.size(), c.messages.size());
        for (size_t i = 0; i < c.messages.size(); ++i) {
            EXPECT_EQ(prompter.shown[i].text, c.messages[i]);
            EXPECT_EQ(prompter.shown[i].caption, L"Quillon");
            // MB_ICONMASK keeps only the icon bits of the flags, so the other bits do not affect
            // the comparison.
            EXPECT_EQ(prompter.shown[i].flags & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
        }
    }
    // Indexes start at 1 (GetAddinByIndex(2) is the second slot further down), so 0 and count()+1
    // lie just outside the range, one on each side.
    EXPECT_EQ(host->GetAddinByIndex(0), nullptr);
    EXPECT_EQ(host->GetAddinProgID(host->count() + 1), L"");
}

TEST_F(AddInTest, BothAddInsConnectListHelpFilesAndUseTheEnvironment) {
    WriteAddInFile(L"2", {kInProcAddIn, kLocalAddIn});
    Load();
    ASSERT_EQ(host->count(), 2);
    EXPECT_EQ(host->Slots()[0].longName, L"Test add-in (in-process)");
    EXPECT_EQ(host->Slots()[1].longName, L"Test add-in (local server)");
    // The local server add-in gets id 8; the in-process one gets 7.
    EXPECT_EQ(host->Slots()[1].id, 8);
    EXPECT_EQ(host->GetAddinById(8), host->GetAddinByIndex(2));
    EXPECT_EQ(host->GetAddinProgID(2), kLocalAddIn);
    // The process id that an add-in reports matches this process only for the in-process add-in.
    EXPECT_EQ(Run(1, L"ProcessId"), std::to_wstring(GetCurrentProcessId()));
    EXPECT_NE(Run(2, L"ProcessId"), std::to_wstring(GetCurrentProcessId()));  // really out of process

    // Each add-in's help files, the first of each selected.
    ASSERT_EQ(helpList.entries.size(), 4u);
    EXPECT_EQ(helpList.entries[0].text, L"Test help A");
    EXPECT_EQ(helpList.entries[0].tag, L"a.hlp");
    EXPECT_EQ(helpList.entries[0].picture, 5);
    EXPECT_TRUE(helpList.entries[0].selected);
    EXPECT_EQ(helpList.entries[1].tag, L"b.hlp");
    EXPECT_FALSE(helpList.entries[1].selected);
    // Entry 2 is the second add-in's first help file, so the four entries are two from each
    // add-in.
    EXPECT_TRUE(helpList.entries[2].selected);

    const std::wstring file = TempPath(L"addin_gets_this.cpp");
    // Two lines, each ending in a newline; the editor also counts the empty line after the last
    // newline, which is why GetFile reports lines:3.
    std::ofstream(std::string(file.begin(), file.end())) << "int first;\nint second;\n";
    for (int slot : {1, 2}) {
        SCOPED_TRACE(slot);
        const std::wstring events = Events(slot);
        EXPECT_EQ(FirstLine(events), L"250|object|nothing|object");  // documents, no project, main window
        EXPECT_TRUE(Contains(events, L"\n167|null|null|null\n"));
        EXPECT_EQ(Run(slot, L"Setting|Fontsize"), L"10");
        // An unknown setting comes back as an error text holding the HRESULT in hex followed by
        // the description.
        EXPECT_EQ(Run(slot, L"Setting|Nope"), L"error:800A1F41:No such property 'Nope'");
        EXPECT_EQ(Run(slot, L"Count"), L"2");
        EXPECT_EQ(Run(slot, L"Print|hello from " + std::to_wstring(slot)), L"ok");
        // Opened hidden, and only once.
        EXPECT_EQ(Run(slot, L"GetFile|" + file), L"visible:0 lines:3 first:int first;");
        ASSERT_TRUE(documents->FindDocument(file));
        EXPECT_FALSE(IsWindowVisible(documents->FindDocument(file)->Handle()));
    }
    // Both slots asked for the same file, yet only one document exists, so the second GetFile got
    // the document that was already open.
    EXPECT_EQ(documents->Documents().size(), 1u);
    // Each add-in's Print goes to the shared output window, in call order.
    EXPECT_EQ(std::vector<std::wstring>(documents->output.Lines().begin(), documents->output.Lines().end()), (std::vector<std::wstring>{L"hello from 1", L"hello from 2"}));
    documents->UnloadAll();
    DeleteFileW(file.c_str());
}

TEST_F(AddInTest, AddInMenusAskTheirAddInAndHearTheirClicks) {
    WriteAddInFile(L"2", {kInProcAddIn, kLocalAddIn});
    Load();
    ASSERT_EQ(Run(1, L"AddMenu|Compile|3"), L"ok");
    ASSERT_EQ(Run(1, L"AddMenu|-|3"), L"ok");
    ASSERT_EQ(Run(2, L"AddMenu|Compile|3"), L"ok");  // the same caption from another add-in: nothing
    ASSERT_EQ(Run(2, L"AddMenu|Publish|2"), L"ok");
    ASSERT_EQ(Run(1, L"Enable|Compile"), L"ok");
    ASSERT_EQ(Run(2, L"Enable|Publish"), L"ok");
    // Tools lists two items, Compile and the separator from add-in 1; add-in 2's Compile, with the
    // same caption, was not added.
    ASSERT_EQ(menus->List(3).size(), 2u);
    EXPECT_EQ(menus->List(3)[0].addInId, 7);

    // No current add-in: the Tools items stay as they were made, disabled, and nobody is asked.
    main->ApplyMenuRules(L"mnuTools");
    EXPECT_FALSE(main->Menus().Find(L"mnuTools", 1)->enabled);
    EXPECT_FALSE(Contains(Events(1), L"130|"));

    // With 7 current, applying the Tools rules asks that add-in about each of its items with event
    // 130.
    host->builderId = [] { return 7L; };
    main->ApplyMenuRules(L"mnuTools");
    EXPECT_TRUE(main->Menus().Find(L"mnuTools", 1)->enabled);
    EXPECT_TRUE(Contains(Events(1), L"\n130|Compile||\n"));  // missing arguments are empty texts
    EXPECT_TRUE(Contains(Events(1), L"\n130|-||\n"));        // the separator is asked too

    // The Project menu asks the current add-in about its own commands, and each item's owner.
    main->ApplyMenuRules(L"mnuProject");
    EXPECT_TRUE(main->Menus().Find(L"mnuUserProject", 1)->enabled);
    EXPECT_TRUE(Contains(Events(2), L"\n130|Publish||\n"));
    EXPECT_TRUE(Contains(Events(1), L"\n128|||\n"));

    // RunCommand with index 1 clicks the first add-in item of each menu; each click reaches that
    // item's owner as event 131, add-in 1 for Compile and add-in 2 for Publish.
    main->RunCommand(L"mnuTools", 1);
    main->RunCommand(L"mnuUserProject", 1);
    EXPECT_TRUE(Contains(Events(1), L"\n131|Compile||\n"));
    EXPECT_TRUE(Contains(Events(2), L"\n131|Publish||\n"));
    // A command with no index goes to the current add-in, 7, as event 3.
    main->RunCommand(L"mnuProjClass");
    EXPECT_TRUE(Contains(Events(1), L"\n3|||\n"));

    // A highlighted item's help text shows in the status bar until the menu closes.
    ASSERT_EQ(Run(1, L"HelpText|Compile|Compiles the project"), L"ok");
    ASSERT_EQ(Run(1, L"HelpText|Compile|A second text is ignored"), L"ok");
    const std::wstring before = main->StatusText();
    const UINT compile = main->Menus().Find(L"mnuTools", 1)->id;
    // Sends the WM_MENUSELECT that the frame receives while the user rests on the item: the item
    // id, its flags, and the menu handle.
    SendMessageW(main->Handle(), WM_MENUSELECT, MAKEWPARAM(compile, MF_STRING), reinterpret_cast<LPARAM>(GetMenu(main->Handle())));
    EXPECT_EQ(main->StatusText(), L"Compiles the project");
    // Flags 0xFFFF with a null menu is how Windows reports that the menu closed, which brings back
    // the status text from before.
    SendMessageW(main->Handle(), WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    EXPECT_EQ(main->StatusText(), before);
}

TEST_F(AddInTest, ToolbarButtonsShareTheirPictureAndSendTheirTag) {
    WriteAddInFile(L"1", {kInProcAddIn});
    Load();
    host->builderId = [] { return 7L; };
    const int imagesBefore = main->Images().Count();
    EXPECT_EQ(Run(1, L"Toolbar|build|Build it"), L"True");
    EXPECT_EQ(Run(1, L"Toolbar|build|Another tip"), L"True");  // already there: unchanged
    EXPECT_EQ(Run(1, L"Toolbar|run|Run it"), L"True");          // the same picture object
    EXPECT_EQ(main->AddInButtonTags(), (std::vector<std::wstring>{L"build", L"run"}));
    EXPECT_EQ(main->AddInButtonTip(L"build"), L"Build it");
    // Both buttons use one image, because the add-in passes the same picture object and pictures
    // are matched by that object.
    EXPECT_EQ(main->Images().Count(), imagesBefore + 1);
    // The new picture is appended, so its index equals the image count from before.
    EXPECT_EQ(main->AddInButtonImage(L"build"), imagesBefore);
    EXPECT_EQ(main->AddInButtonImage(L"run"), imagesBefore);

    main->ClickAddInButton(L"run");
    EXPECT_TRUE(Contains(Events(1), L"\n133|run||\n"));

    EXPECT_EQ(Run(1, L"RemoveToolbar|build"), L"ok");
    EXPECT_EQ(main->Images().Count(), imagesBefore + 1);  // still shown by "run"
    EXPECT_EQ(Run(1, L"RemoveToolbar|nothing"), L"ok");
    EXPECT_EQ(Run(1, L"RemoveToolbar|run"), L"ok");
    EXPECT_TRUE(main->AddInButtonTags().empty());
    // Removing the last button that used the picture also removes the picture.
    EXPECT_EQ(main->Images().Count(), imagesBefore);
}

TEST_F(AddInTest, APictureFromAnotherProcessIsShownFromACopy) {
    WriteAddInFile(L"1", {kLocalAddIn});
    Load();
    const int imagesBefore = main->Images().Count();
    EXPECT_EQ(Run(1, L"Toolbar|remote|From afar"), L"True");
    // A picture from the server process still gets its own image, appended at the end of the list.
    EXPECT_EQ(main->AddInButtonImage(L"remote"), imagesBefore);
    EXPECT_EQ(main->Images().Count(), imagesBefore + 1);
}

TEST_F(AddInTest, FailingEventsAreLoggedAndAnswerZero) {
    WriteAddInFile(L"2", {kInProcAddIn, kLocalAddIn});
    Load();
    EXPECT_EQ(host->DispatchAddInEvent(22, ComVariant::Text(L"C:\\p.qcp")).AsText(), L"0");  // no current add-in
    host->builderId = [] { return 8L; };
    ASSERT_EQ(Run(2, L"FailOn|22"), L"ok");
    EXPECT_EQ(host->DispatchAddInEvent(22, ComVariant::Text(L"C:\\p.qcp")).AsText(), L"0");
    // The log line carries the add-in's error code and its description.
    EXPECT_NE(LogText().find("Error: Error of addin: 0x4D2::The add-in failed on purpose."), std::string::npos);
    EXPECT_TRUE(Contains(Events(2), L"\n22|C:\\p.qcp||\n"));
    // FailOn applies only to event 22; event 128 to the same add-in still gets an answer.
    EXPECT_EQ(host->DispatchAddInEvent(128).AsText(), L"True");
}

TEST_F(AddInTest, TheLastMatchBecomesCurrentAndUnloadingSays23Then251) {
    WriteAddInFile(L"2", {kInProcAddIn, kInProcAddIn});
    Load();
    // Both slots hold the same ProgID and so both have id 7; SetCurrentAddIn picks the last match,
    // while GetAddinById returns the first.
    host->SetCurrentAddIn(7);
    EXPECT_EQ(host->AddIn(), host->GetAddinByIndex(2));
    EXPECT_EQ(host->GetAddinById(7), host->GetAddinByIndex(1));  // by stored id: the first
    // With 99 both as the set id and as builderId, no slot matches, so AddIn() is null.
    host->SetCurrentAddIn(99);
    host->builderId = [] { return 99L; };
    EXPECT_EQ(host->AddIn(), nullptr);

    // This shared reference keeps the first add-in object alive, so its recorded events can still
    // be read after the host has released it.
    QuilComPtr<IDispatch> kept = QuilComPtr<IDispatch>::Share(host->GetAddinByIndex(1));
    host->UnloadAddins();
    EXPECT_EQ(host->count(), 0);
    const std::wstring events = Events(kept.Get());
    // Event 23 and then 251 must appear as consecutive lines, in that order.
    EXPECT_TRUE(Contains(events, L"\n23|||\n251|||\n"));
}

TEST_F(AddInTest, AnEditorHandedToAnAddInOutlivesItsDocumentSafely) {
    const std::wstring file = TempPath(L"editor_face.cpp");
    std::ofstream(std::string(file.begin(), file.end())) << "one\ntwo\n";
    BSTR path = SysAllocString(file.c_str());
    QuilComPtr<IQuilEditor> editor;
    ASSERT_EQ(face->GetFile(path, editor.Put()), S_OK);
    SysFreeString(path);
    ASSERT_TRUE(editor);
    BSTR text = SysAllocString(L"first\r\nsecond");
    // put_Text replaces the whole text; text separated by CR LF gives 2 lines and marks the
    // document dirty.
    EXPECT_EQ(editor->put_Text(text), S_OK);
    SysFreeString(text);
    long lines = 0;
    VARIANT_BOOL dirty = VARIANT_FALSE;
    EXPECT_EQ(editor->get_LineCount(&lines), S_OK);
    EXPECT_EQ(lines, 2);
    EXPECT_EQ(editor->get_Dirty(&dirty), S_OK);
    EXPECT_EQ(dirty, VARIANT_TRUE);

    // Marked clean so that UnloadAll closes the document without asking about unsaved changes.
    documents->FindDocument(file)->tBox().SetDirty(false);
    documents->UnloadAll();
    EXPECT_EQ(editor->get_LineCount(&lines), static_cast<HRESULT>(0x800A1F42));  // error 8002
    IErrorInfo* error = nullptr;
    // Fetches the error object that the failed call set; the object is released further down.
    ASSERT_EQ(GetErrorInfo(0, &error), S_OK);
    BSTR description = nullptr;
    error->GetDescription(&description);
    EXPECT_STREQ(description, L"The document was closed");
    SysFreeString(description);
    error->Release();
    DeleteFileW(file.c_str());
}
