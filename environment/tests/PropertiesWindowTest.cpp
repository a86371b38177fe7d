// The properties window over a real design surface: what it lists, which editor each
// property gets, values applied and refused, lists, the builder's part in binding events,
// several controls at once, keys and real input, the window's two places.
#include "ShellTestSupport.h"

#include <olectl.h>

#include <algorithm>
#include <map>
#include <memory>

#include "base/Utf8.h"
#include "automation/EnvironmentFaces.h"
#include "components/FormSurface.h"
#include "properties/frmPropertiesEx.h"

namespace {

// Each round drains every queued message, then sleeps 2 ms. Messages posted while earlier ones
// were handled, and deferred updates, thus get a chance to run before the test checks state.
void Pump(int rounds = 3) {
    for (int round = 0; round < rounds; ++round) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(2);
    }
}

// The environment as the window asks it, answering for the builder add-in.
class RecordingHost final : public PropertiesHost {
public:
    // One recorded event: the three parameters as text, the types of the second and third, and the
    // second's dispatch pointer, so a test can tell an object from text in the same slot.
    struct Sent {
        long code;
        std::wstring p1, p2, p3;
        VARTYPE t2 = VT_EMPTY, t3 = VT_EMPTY;
        IDispatch* object2 = nullptr;
    };
    std::vector<Sent> sent;
    // Each answer is a function called when the event arrives, so a test can change the reply
    // between steps; codes without an answer get the text "0".
    std::map<long, std::function<ComVariant()>> answers;
    std::wstring className = L"CTestForm";
    QuilComPtr<IDispatch> classObject;
    std::vector<std::pair<std::wstring, std::wstring>> viewed;
    std::vector<std::string> help;
    // Starts with the window not docked as a tab; tests flip this entry and call
    // DockablePropChanged.
    std::map<std::wstring, std::wstring> settings{{L"PROPERTIES_WINDOW_AS_TAB", L"0"}};
    std::vector<std::wstring> statusTexts;
    std::vector<std::wstring> listToFill;  // what the builder puts into a value list
    // TabPage returns page, and pageShown counts ShowTabPage calls, which the docking test checks.
    HWND page = nullptr;
    int pageShown = 0;
    std::vector<bool> shown;

    // Every event is recorded before it is answered, so sent lists the events in the order the
    // window raised them.
    ComVariant AddInEvent(long code, const ComVariant& p1, const ComVariant& p2, const ComVariant& p3) override {
        sent.push_back(Sent{code, p1.AsText(), p2.AsText(), p3.AsText(), p2.Type(), p3.Type(), p2.Dispatch()});
        // On code 35 the host fills the list editor it was last handed through ValueListObject,
        // clearing it first so an earlier fill does not add up. If no editor was handed yet,
        // nothing is filled.
        if (code == 35 && list_) {
            list_->Clear();
            for (const std::wstring& entry : listToFill) list_->AddItem(entry);
        }
        const auto answer = answers.find(code);
        return answer != answers.end() ? answer->second() : ComVariant::Text(L"0");
    }
    QuilComPtr<IDispatch> PropertySetObject(FormSurface&, const corvane::PropertySet&) override { return {}; }
    // Returns no object; the remembered editor is what AddInEvent fills on code 35.
    QuilComPtr<IDispatch> ValueListObject(ValueListEditor& list) override {
        list_ = &list;
        return {};
    }
    std::wstring FormClassName(FormSurface&) override { return className; }
    QuilComPtr<IDispatch> ClassObject(const std::wstring&) override { return classObject; }
    void ViewEvent(const std::wstring& cls, const std::wstring& handler) override { viewed.emplace_back(cls, handler); }
    void ControlHelp(FormSurface&, const corvane::PropertySet&, const std::string& name) override {
        help.push_back(name);
    }
    // operator[] inserts and returns an empty string for a name not yet in the map.
    std::wstring Setting(const std::wstring& name) override { return settings[name]; }
    void SetStatusText(const std::wstring& text) override { statusTexts.push_back(text); }
    bool IsActiveSurface(FormSurface&) override { return true; }
    HWND TabPage() override { return page; }
    void ShowTabPage() override { ++pageShown; }
    void WindowShown(bool isShown) override { shown.push_back(isShown); }

private:
    // Non-owning pointer to the window's editor, set by ValueListObject.
    ValueListEditor* list_ = nullptr;
};

LRESULT CALLBACK PlainProcedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    return DefWindowProcW(window, message, w, l);
}

// The static initializer registers the window class once per process. A failed registration is
// only visible as CreateWindowExW returning null.
HWND PlainWindow(HWND parent, DWORD style, int x, int y, int width, int height) {
    static const bool registered = [] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = PlainProcedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
        windowClass.lpszClassName = L"PropertiesTestWindow";
        return RegisterClassW(&windowClass) != 0;
    }();
    (void)registered;
    // A window without a parent is made topmost, so the frame stays above other windows when
    // SendInput later clicks at screen coordinates.
    return CreateWindowExW(parent ? 0 : WS_EX_TOPMOST, L"PropertiesTestWindow", L"", style, x, y, width, height, parent,
                           nullptr, GetModuleHandleW(nullptr), nullptr);
}

// Reads at most 255 characters plus the terminator; longer text is cut.
std::wstring Text(HWND window) {
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    return text;
}

// Each test gets a fresh frame with the properties area on the left, 280 wide, and a form surface
// on the right from x 290.
class PropertiesWindowTest : public ShellTest {
protected:
    // OLE is initialized once for the suite, before any test creates the window or a font object.
    static void SetUpTestSuite() { OleInitialize(nullptr); }

    void SetUp() override {
        ShellTest::SetUp();
        frame = PlainWindow(nullptr, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 1000, 640);
        area = PlainWindow(frame, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 280, 640);
        // The lambdas capture this and test both pointers, so a notice that arrives before surface
        // is assigned, or after either is reset in TearDown, is dropped.
        FormSurfaceEvents events;
        // What the form document does with the surface's selection and changes.
        events.SelectionChange = [this](corvane::PropertySet set) {
            if (properties && surface) properties->SelectControl(*surface, set);
        };
        events.MultipleSelection = [this] {
            if (properties && surface) properties->SelectMany(*surface);
        };
        events.PropertyChange = [this](corvane::PropertySet set, const std::string&, const std::string&) {
            if (properties && surface) properties->SelectControl(*surface, set);
        };
        // The window is created before the surface, so it already exists when the surface sends
        // its first notices.
        properties = std::make_unique<frmPropertiesEx>(host);
        ASSERT_TRUE(properties->Create(area));
        surface = CreateFormSurface(frame, RECT{290, 0, 990, 630}, events);
        ASSERT_TRUE(surface);
        // The window is shown and the frame brought to the foreground before the pump, so keyboard
        // focus and real input can reach them.
        properties->SetVisible();
        SetForegroundWindow(frame);
        Pump();
    }

    void TearDown() override {
        // The window goes first, then the surface, then the frame that parents both; the last pump
        // runs messages posted during destruction.
        properties.reset();
        surface.reset();
        DestroyWindow(frame);
        Pump(1);
        ShellTest::TearDown();
    }

    // Right and bottom are computed from the size: left 20 with width 80 gives right 100.
    corvane::PropertySet Add(const char* kind, int left, int top, int width, int height) {
        std::optional<corvane::PropertySet> made =
            surface->Controls().CreateControl(kind, "", left, top, left + width, top + height);
        EXPECT_TRUE(made);
        properties->ReloadAllControls(*surface);  // as the form document does after making one
        // FlushUpdate runs the deferred grid update now instead of on a later message, so the test
        // can read the grid at once.
        properties->FlushUpdate();
        return *made;
    }
    // Default button at (20, 20), 80 by 25; the first one made is named cmd1, as the tests expect.
    corvane::PropertySet AddButton(int left = 20, int top = 20, int width = 80) {
        return Add("Control!Button", left, top, width, 25);
    }
    void Show(const corvane::PropertySet& set) {
        properties->SelectControl(*surface, set);
        properties->FlushUpdate();
    }
    // Rows run from 1 to TotalCount. A result of 0 means no row has that name, which the
    // multi-selection test relies on for the missing (Name) row.
    int RowOf(const std::wstring& name) {
        clsGrid& grid = properties->Grid();
        for (int row = 1; row <= grid.TotalCount(); ++row)
            if (grid.GetName(row) == name) return row;
        return 0;
    }
    // For an unknown name RowOf gives 0, and row 0's value is asked for.
    std::wstring ValueOf(const std::wstring& name) { return properties->Grid().GetValue(RowOf(name)); }
    // Opens the row's text box, types into it and presses Enter, as the handlers do it.
    bool Type(const std::wstring& name, const std::wstring& text) {
        properties->ClickRow(RowOf(name), 2);
        // Returns false without applying when the click opened any other editor, such as a list.
        if (properties->ShownEditor() != EditorKind::Text) return false;
        SetWindowTextW(properties->TextEditor(), text.c_str());
        // Gives ApplyEdit's result, which is false when the value was refused.
        return properties->ApplyEdit();
    }
    int ListIndex(const std::wstring& entry) {
        const auto entries = properties->ListEntries();
        const auto found = std::find(entries.begin(), entries.end(), entry);
        // Gives -1 when the entry is absent; callers pass it on to ChooseListEntry unchanged.
        return found == entries.end() ? -1 : static_cast<int>(found - entries.begin());
    }

    RecordingHost host;
    HWND frame = nullptr, area = nullptr;
    std::unique_ptr<frmPropertiesEx> properties;
    std::unique_ptr<FormSurface> surface;
};

}  // namespace

TEST_F(PropertiesWindowTest, ShowsTheSelectedControlAndListsTheFormsControls) {
    const corvane::PropertySet button = AddButton();
    Add("Control!Label", 20, 60, 100, 17);
    Show(button);
    EXPECT_EQ(ValueOf(L"(Name)"), L"cmd1");
    EXPECT_EQ(ValueOf(L"(Width)"), L"80");
    EXPECT_EQ(ValueOf(L"Enabled"), L"-1 - True");
    EXPECT_EQ(properties->ControlsText(), L"cmd1 - Control!Button");
    // Three entries: the form and the two controls. The choices below show entry 0 is the form and
    // entry 2 the label.
    EXPECT_EQ(SendMessageW(properties->ControlsList(), CB_GETCOUNT, 0, 0), 3);
    // Hidden properties stay hidden, also once made visible for the builder.
    corvane::PropertySet form = surface->FormProperties();
    // ___CClass gets a value and is forced visible, yet no grid row may start with "___".
    form.SetPropertyValue("___CClass", "CTestForm", false);
    form.SetPropertyVisible("___CClass", true);
    Show(form);
    EXPECT_EQ(properties->ControlsText(), L"frmForm1 - Form");
    for (int row = 1; row <= properties->Grid().TotalCount(); ++row)
        EXPECT_NE(properties->Grid().GetName(row).rfind(L"___", 0), 0u) << row;
    EXPECT_GT(RowOf(L"Icon"), 0);
    // The Events tab lists the events with their handlers.
    Show(button);
    properties->SelectTab(frmPropertiesEx::Tab::Events);
    properties->FlushUpdate();
    EXPECT_GT(RowOf(L"Click"), 0);
    // No handler is bound yet, so the value column is empty.
    EXPECT_EQ(ValueOf(L"Click"), L"");
    // Choosing an entry of the drop-down selects that control on the surface.
    properties->ChooseControlEntry(2);
    properties->FlushUpdate();
    ASSERT_EQ(surface->Document().Selection().size(), 1u);
    EXPECT_EQ(properties->Target()->First().GetName(), "lbl1");
    EXPECT_EQ(properties->ControlsText(), L"lbl1 - Control!Label");
    // Entry 0 clears the surface's selection and puts the form itself on show.
    properties->ChooseControlEntry(0);
    properties->FlushUpdate();
    EXPECT_TRUE(surface->Document().Selection().empty());
    EXPECT_TRUE(properties->Target()->First().IsForm());
}

TEST_F(PropertiesWindowTest, EveryRowGetsTheEditorOfItsType) {
    const corvane::PropertySet image = Add("Control!Image", 20, 20, 48, 48);
    const corvane::PropertySet button = AddButton(100, 20);
    for (const corvane::PropertySet& set : {image, button, surface->FormProperties()}) {
        Show(set);
        // Set again for each control, so every builder-typed row in the loop gets the same reply.
        host.answers[34] = [] { return ComVariant::Text(L"8"); };  // the builder types its properties as text
        for (int row = 1; row <= properties->Grid().TotalCount(); ++row) {
            const std::wstring name = properties->Grid().GetName(row);
            int type = set.GetPropertyType(ToUtf8(name));
            // Type 262 must get the same editor as type 8, so the type is mapped before the
            // expected editor is chosen.
            if (type == 262) type = 8;
            properties->ClickRow(row, 2);
            const EditorKind expected = EditorKindForType(type);
            EXPECT_EQ(properties->ShownEditor(), expected) << set.GetName() << " " << ToUtf8(name);
            // Only the expected editor's windows are visible: the text box for Text, the list for
            // List, the "..." button for Button and ButtonAndDelete, and the delete button only
            // for ButtonAndDelete.
            EXPECT_EQ(static_cast<bool>(IsWindowVisible(properties->TextEditor())), expected == EditorKind::Text);
            EXPECT_EQ(static_cast<bool>(IsWindowVisible(properties->ListEditor())), expected == EditorKind::List);
            EXPECT_EQ(static_cast<bool>(IsWindowVisible(properties->SelectButton())),
                      expected == EditorKind::Button || expected == EditorKind::ButtonAndDelete);
            EXPECT_EQ(static_cast<bool>(IsWindowVisible(properties->DeleteButton())),
                      expected == EditorKind::ButtonAndDelete);
            // Lists for type 11 must hold exactly the two entries, False first.
            if (expected == EditorKind::List && type == 11) {
                EXPECT_EQ(properties->ListEntries(), (std::vector<std::wstring>{L"0 - False", L"-1 - True"}));
            }
        }
        properties->ClickRow(1, 1);  // the name column: no editor
        EXPECT_EQ(properties->ShownEditor(), EditorKind::None);
    }
    // The events tab: "..." and delete on every row.
    Show(button);
    properties->SelectTab(frmPropertiesEx::Tab::Events);
    properties->FlushUpdate();
    properties->ClickRow(1, 2);
    EXPECT_EQ(properties->ShownEditor(), EditorKind::ButtonAndDelete);
}

TEST_F(PropertiesWindowTest, ABuilderTypedListIsFilledByTheBuilderAndAppliedUnchanged) {
    Show(surface->FormProperties());
    // Answering code 34 for Icon with 518 makes the row open a list; listToFill is what the host
    // puts into it when code 35 arrives.
    host.answers[34] = [] { return ComVariant::Long(518); };
    host.listToFill = {L"<none>", L"app.ico - 1"};
    properties->ClickRow(RowOf(L"Icon"), 2);
    ASSERT_EQ(properties->ShownEditor(), EditorKind::List);
    EXPECT_EQ(properties->ListEntries(), (std::vector<std::wstring>{L"<none>", L"app.ico - 1"}));
    // The order is checked: code 34 asks about Icon first, then code 35 asks for the entries, with
    // the list object as the second parameter.
    ASSERT_GE(host.sent.size(), 2u);
    EXPECT_EQ(host.sent[0].code, 34);
    EXPECT_EQ(host.sent[0].p1, L"Icon");
    EXPECT_EQ(host.sent[1].code, 35);
    EXPECT_EQ(host.sent[1].p1, L"Icon");
    EXPECT_EQ(host.sent[1].t2, VT_DISPATCH);
    properties->ChooseListEntry(1);
    // The chosen entry is stored whole, "app.ico - 1", not just its leading part as the built-in
    // lists below do.
    EXPECT_EQ(surface->FormProperties().GetPropertyValue("Icon"), "app.ico - 1");
    // A value the builder does not list is added to show it.
    host.listToFill = {L"<none>"};
    properties->ClickRow(RowOf(L"Icon"), 2);
    EXPECT_EQ(properties->ListEntries(), (std::vector<std::wstring>{L"<none>", L"app.ico - 1"}));
}

TEST_F(PropertiesWindowTest, ARefusedValueKeepsTheOldOneAndSaysWhy) {
    const corvane::PropertySet button = AddButton();
    AddButton(20, 60);
    Show(button);
    // The undo count is taken before the refusals; each refused value must leave it unchanged.
    const size_t steps = surface->Document().History().UndoCount();
    EXPECT_FALSE(Type(L"(Width)", L"wide"));
    ASSERT_EQ(prompter.shown.size(), 1u);
    // The message joins the error code and its reason with CRLF, in a box with only OK and an
    // error icon.
    EXPECT_EQ(prompter.shown[0].text, L"Invalid property value (0xFFFFFFFB)\r\nThe value must be a whole number.");
    EXPECT_EQ(prompter.shown[0].caption, L"Quillon");
    EXPECT_EQ(prompter.shown[0].flags, static_cast<UINT>(MB_OK | MB_ICONERROR));
    EXPECT_EQ(button.GetPropertyValue("(Width)"), "80");
    EXPECT_EQ(ValueOf(L"(Width)"), L"80");
    // A refused width closes the editor and the grid keeps 80; a refused name, below, leaves the
    // text box open.
    EXPECT_EQ(properties->ShownEditor(), EditorKind::None);
    // A name that is no identifier: the editor stays open for a better one.
    EXPECT_FALSE(Type(L"(Name)", L"my button"));
    EXPECT_EQ(prompter.shown.back().text, L"Inavlid NAME property value!");
    EXPECT_EQ(prompter.shown.back().flags, static_cast<UINT>(MB_OK | MB_ICONERROR));
    EXPECT_EQ(properties->ShownEditor(), EditorKind::Text);
    // The name stays cmd1 until a value is accepted.
    EXPECT_EQ(button.GetName(), "cmd1");
    // A name another control has.
    EXPECT_FALSE(Type(L"(Name)", L"cmd2"));
    EXPECT_EQ(prompter.shown.back().text,
              L"Invalid property value (0xFFFFFFFC)\r\nAnother control of the form has this name.");
    // Neither refused name was recorded as an undo step.
    EXPECT_EQ(surface->Document().History().UndoCount(), steps);
    EXPECT_TRUE(Type(L"(Name)", L"cmdOK"));
    EXPECT_EQ(button.GetName(), "cmdOK");
    // An accepted name also reaches the controls drop-down text.
    EXPECT_EQ(properties->ControlsText(), L"cmdOK - Control!Button");
}

TEST_F(PropertiesWindowTest, AListEntryAppliesItsLeadingValue) {
    const corvane::PropertySet button = AddButton();
    Show(button);
    properties->ClickRow(RowOf(L"Enabled"), 2);
    ASSERT_EQ(properties->ShownEditor(), EditorKind::List);
    properties->ChooseListEntry(ListIndex(L"0 - False"));
    // The entry "0 - False" is stored as its leading value "0", while the grid shows the whole
    // entry.
    EXPECT_EQ(button.GetPropertyText("Enabled"), "0");
    EXPECT_EQ(ValueOf(L"Enabled"), L"0 - False");
    // Typing "1" on the row picks "-1 - True" and applies "-1".
    properties->ClickRow(RowOf(L"Enabled"), 1);
    // On a list row selected in the name column, a typed character picks a matching entry and
    // applies its leading value, here -1.
    properties->GridCharacter(L'1');
    EXPECT_EQ(button.GetPropertyText("Enabled"), "-1");
    EXPECT_EQ(ValueOf(L"Enabled"), L"-1 - True");
    properties->ClickRow(RowOf(L"PicturePosition"), 2);
    properties->ChooseListEntry(ListIndex(L"2 - Right"));
    // GetPropertyValue returns the full entry text "2 - Right", where GetPropertyText above
    // returned only the leading value.
    EXPECT_EQ(button.GetPropertyValue("PicturePosition"), "2 - Right");
}

TEST_F(PropertiesWindowTest, TheBuilderNamesBindsAndUnbindsHandlers) {
    corvane::PropertySet button = AddButton();
    // SetPropertyValue returns 0 on success; the builder's answer below repeats the name cmdOK.
    ASSERT_EQ(button.SetPropertyValue("(Name)", "cmdOK", false), 0);
    QuilComPtr<IDispatch> classObject;
    // OLE's font object gives a real IDispatch without any registered class. The host returns it
    // as the form's class object, and the same pointer must arrive as the second parameter of code
    // 64.
    FONTDESC font{sizeof(FONTDESC), const_cast<LPOLESTR>(L"Arial"), {100000, 0}, 400, 0, 0, 0, 0};
    ASSERT_EQ(OleCreateFontIndirect(&font, IID_IDispatch, classObject.PutVoid()), S_OK);
    host.classObject = classObject;
    Show(button);
    properties->SelectTab(frmPropertiesEx::Tab::Events);
    properties->FlushUpdate();
    const int click = RowOf(L"Click");
    properties->ClickRow(click, 2);
    ASSERT_EQ(properties->ShownEditor(), EditorKind::ButtonAndDelete);

    // The builder answers the declaration: the name before "(" is bound and its code shown.
    host.answers[64] = [] { return ComVariant::Text(L"When_cmdOKClick("); };
    properties->PressSelect();
    // Exactly one event is sent: code 64, with the event name first, the class object second and a
    // dispatch third.
    ASSERT_EQ(host.sent.size(), 1u);
    EXPECT_EQ(host.sent[0].code, 64);
    EXPECT_EQ(host.sent[0].p1, L"Click");
    EXPECT_EQ(host.sent[0].t2, VT_DISPATCH);
    EXPECT_EQ(host.sent[0].object2, classObject.Get());
    EXPECT_EQ(host.sent[0].t3, VT_DISPATCH);
    // The answer is cut at "(": "When_cmdOKClick(" is bound as When_cmdOKClick, and the host is
    // asked to show that handler in class CTestForm.
    EXPECT_EQ(button.GetEventHandler("Click"), "When_cmdOKClick");
    EXPECT_EQ(ValueOf(L"Click"), L"When_cmdOKClick");
    ASSERT_EQ(host.viewed.size(), 1u);
    EXPECT_EQ(host.viewed[0], std::make_pair(std::wstring(L"CTestForm"), std::wstring(L"When_cmdOKClick")));
    // After the bind, the last status text is "Ready".
    EXPECT_EQ(host.statusTexts.back(), L"Ready");

    // "..." on a bound event shows its code, asking nothing.
    properties->ClickRow(click, 2);
    properties->PressSelect();
    // No new event was sent, only one more request to show the code.
    EXPECT_EQ(host.sent.size(), 1u);
    EXPECT_EQ(host.viewed.size(), 2u);

    // Delete asks the builder; "no" keeps the binding, "yes" drops only the binding.
    host.answers[65] = [] { return ComVariant::Text(L"0"); };
    properties->ClickRow(click, 2);
    properties->PressDelete();
    // Delete sends code 65 with the class object first, then the event name and handler as text.
    // The text "0" counts as no, so the binding stays.
    ASSERT_EQ(host.sent.size(), 2u);
    EXPECT_EQ(host.sent[1].code, 65);
    EXPECT_EQ(host.sent[1].object2, nullptr);  // the class object comes first
    EXPECT_EQ(host.sent[1].p2, L"Click");
    EXPECT_EQ(host.sent[1].p3, L"When_cmdOKClick");
    EXPECT_EQ(button.GetEventHandler("Click"), "When_cmdOKClick");
    // A yes must be a real VT_BOOL true, so the variant is filled by hand.
    host.answers[65] = [] {
        ComVariant yes;
        VARIANT* value = yes.Put();
        value->vt = VT_BOOL;
        value->boolVal = VARIANT_TRUE;
        return yes;
    };
    properties->ClickRow(click, 2);
    properties->PressDelete();
    // Only the binding is dropped: both the handler and the grid value become empty.
    EXPECT_EQ(button.GetEventHandler("Click"), "");
    EXPECT_EQ(ValueOf(L"Click"), L"");

    // A builder that cannot answer binds nothing and says so.
    host.answers[64] = [] { return ComVariant::Text(L"0"); };
    properties->ClickRow(click, 2);
    properties->PressSelect();
    EXPECT_EQ(button.GetEventHandler("Click"), "");
    ASSERT_FALSE(prompter.shown.empty());
    // An answer of "0" to code 64 binds nothing and shows this error box.
    EXPECT_EQ(prompter.shown.back().text, L"Can not communicate with builder DLL!. Reinstall Builder DLL for this project!");
    EXPECT_EQ(prompter.shown.back().flags, static_cast<UINT>(MB_OK | MB_ICONERROR));

    // Without the form's class nothing is asked.
    host.className.clear();
    // Counted first, so any event sent with an empty class name would show as growth.
    const size_t sent = host.sent.size();
    properties->ClickRow(click, 2);
    properties->PressSelect();
    EXPECT_EQ(host.sent.size(), sent);
}

TEST_F(PropertiesWindowTest, SeveralControlsShowTheirCommonPropertiesAndChangeAsOneStep) {
    const corvane::PropertySet a = AddButton(20, 20, 80), b = AddButton(20, 60, 90), c = AddButton(20, 100, 100);
    // Setting the selection on the document raises the multiple-selection notice, and the pump
    // lets it reach the window before the flush.
    surface->Document().SetSelection({a.Id(), b.Id(), c.Id()});
    Pump();
    properties->FlushUpdate();
    ASSERT_TRUE(properties->Target() && properties->Target()->IsMany());
    // Widths 80, 90 and 100 differ, so the common row is blank, while all heights are 25, so that
    // value shows. (Name) is no common row, and the drop-down shows nothing.
    EXPECT_EQ(ValueOf(L"(Width)"), L"");
    EXPECT_EQ(ValueOf(L"(Height)"), L"25");
    EXPECT_EQ(RowOf(L"(Name)"), 0);
    EXPECT_EQ(properties->ControlsText(), L"");
    const size_t steps = surface->Document().History().UndoCount();
    EXPECT_TRUE(Type(L"(Width)", L"120"));
    for (const auto& set : {a, b, c}) EXPECT_EQ(set.GetPropertyValue("(Width)"), "120") << set.GetName();
    // Three controls changed in a single undo step.
    EXPECT_EQ(surface->Document().History().UndoCount(), steps + 1);
    Pump();
    EXPECT_EQ(ValueOf(L"(Width)"), L"120");
    EXPECT_TRUE(properties->Target()->IsMany());  // the change notices kept all three on show
    // One undo restores all three, and the grid follows.
    ASSERT_TRUE(surface->Undo());
    Pump();
    properties->FlushUpdate();
    EXPECT_EQ(a.GetPropertyValue("(Width)"), "80");
    EXPECT_EQ(b.GetPropertyValue("(Width)"), "90");
    EXPECT_EQ(c.GetPropertyValue("(Width)"), "100");
    // After the undo the widths differ again, so the row is blank once more.
    EXPECT_EQ(ValueOf(L"(Width)"), L"");
    // A value refused for one is set on none.
    EXPECT_FALSE(Type(L"(Width)", L"-3"));
    // The value -3 is refused before any control changes, so a keeps 80.
    EXPECT_EQ(prompter.shown.back().text, L"Invalid property value (0xFFFFFFF3)\r\nA size cannot be negative.");
    EXPECT_EQ(a.GetPropertyValue("(Width)"), "80");
    // The undo removed the step the width edit added, and the refusal added none, so the count is
    // back to the one taken before the first edit.
    EXPECT_EQ(surface->Document().History().UndoCount(), steps);  // nothing recorded after the undo
}

TEST_F(PropertiesWindowTest, TheSameControlAgainUpdatesOnlyChangedValues) {
    const corvane::PropertySet button = AddButton();
    Show(button);
    properties->Grid().SelectRow(RowOf(L"Caption"));
    // The count is taken with Caption selected; a change to the control on show must update the
    // value in place, not rebuild the grid.
    const int rebuilds = properties->RebuildCount();
    // The change goes through a copy of the set and still reaches the same control, as the checks
    // on the grid show.
    corvane::PropertySet(button).SetPropertyValue("Caption", "Press me", true);
    Pump();
    // After the pump no update is left pending, no rebuild happened, and Caption is still the
    // selected row.
    EXPECT_FALSE(properties->UpdatePending());
    EXPECT_EQ(properties->RebuildCount(), rebuilds);
    EXPECT_EQ(ValueOf(L"Caption"), L"Press me");
    EXPECT_EQ(properties->Grid().GetSelectedRow(), RowOf(L"Caption"));
    // The grid paints off screen: a repaint of the window only copies the image.
    const int paints = properties->Grid().PaintCount();
    InvalidateRect(properties->Grid().Picture(), nullptr, FALSE);
    UpdateWindow(properties->Grid().Picture());
    EXPECT_EQ(properties->Grid().PaintCount(), paints);
    const GridModel::Row& row = properties->Grid().Model().RowAt(RowOf(L"Caption"));
    // The pixel in column 1, one below the top of the selected Caption row, is read from the
    // off-screen image and must be RGB(0, 0, 128).
    EXPECT_EQ(properties->Grid().ImagePixel(1, row.y + 1), RGB(0, 0, 128));
}

TEST_F(PropertiesWindowTest, ColoursAndPicturesGoThroughTheCommonDialogs) {
    const corvane::PropertySet image = Add("Control!Image", 20, 20, 48, 48);
    Show(image);
    properties->ClickRow(RowOf(L"BackColor"), 2);
    ASSERT_EQ(properties->ShownEditor(), EditorKind::Button);
    properties->PressSelect();  // the scripted dialog chooses RGB(1, 2, 3)
    // A colour shows as RGB with two hex digits per channel.
    EXPECT_EQ(ValueOf(L"BackColor"), L"RGB(0x01,0x02,0x03)");

    // A picture file lands in the form's blob table.
    const std::wstring bmp = TempPath(L"properties_test.bmp");
    {
        // A 2 by 2, 24-bit image: each row holds 6 bytes of pixels padded to 8, so two rows need
        // 16 bytes, the image size given and the number of bytes appended.
        BITMAPINFOHEADER info{sizeof info, 2, 2, 1, 24, BI_RGB, 16, 0, 0, 0, 0};
        BITMAPFILEHEADER file{0x4D42, static_cast<DWORD>(sizeof(BITMAPFILEHEADER) + sizeof info + 16), 0, 0,
                              sizeof(BITMAPFILEHEADER) + sizeof info};
        std::string bytes(reinterpret_cast<const char*>(&file), sizeof file);
        bytes.append(reinterpret_cast<const char*>(&info), sizeof info);
        bytes.append(16, '\x7f');
        HANDLE out = CreateFileW(bmp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        WriteFile(out, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        CloseHandle(out);
    }
    // The blob count is taken first; a picture that is accepted must add exactly one.
    const int blobs = surface->Document().Blobs().Count();
    // The file dialog answers with the queued path.
    prompter.fileAnswers.push_back(bmp);
    properties->ClickRow(RowOf(L"Picture"), 2);
    ASSERT_EQ(properties->ShownEditor(), EditorKind::ButtonAndDelete);
    properties->PressSelect();
    ASSERT_EQ(prompter.fileDialogs.size(), 1u);
    EXPECT_EQ(prompter.fileDialogs[0].title, L"Select a picture...");
    // The filter holds embedded nulls, so the search string gets an explicit length of 21: the
    // 15-character label, the null and the 5-character pattern. Built from the literal alone, it
    // would stop at the null.
    EXPECT_NE(prompter.fileDialogs[0].filter.find(std::wstring(L"Bitamps (*.bmp)\0*.bmp", 21)), std::wstring::npos);
    EXPECT_EQ(ValueOf(L"Picture"), L"(Bitmap)");
    EXPECT_EQ(surface->Document().Blobs().Count(), blobs + 1);

    // Not a picture: said so, the picture stays.
    const std::wstring text = TempPath(L"properties_test.txt");
    {
        HANDLE out = CreateFileW(text.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        WriteFile(out, "hello", 5, &written, nullptr);
        CloseHandle(out);
    }
    prompter.fileAnswers.push_back(text);
    properties->ClickRow(RowOf(L"Picture"), 2);
    properties->PressSelect();
    // A file that does not load as a picture is refused, with the code and the reason on two
    // lines, and the earlier bitmap stays.
    EXPECT_EQ(prompter.shown.back().text, L"Can not set property (FFFFFFF6)\r\nThe file is no picture.");
    EXPECT_EQ(ValueOf(L"Picture"), L"(Bitmap)");
    // Delete clears it.
    properties->ClickRow(RowOf(L"Picture"), 2);
    properties->PressDelete();
    // Delete empties the row to "(none)".
    EXPECT_EQ(ValueOf(L"Picture"), L"(none)");
    DeleteFileW(bmp.c_str());
    DeleteFileW(text.c_str());
}

TEST_F(PropertiesWindowTest, KeysMoveOpenCancelAndAskForHelp) {
    const corvane::PropertySet button = AddButton();
    Show(button);
    clsGrid& grid = properties->Grid();
    // Clicking the name column selects the row without opening an editor, so the keys go to the
    // grid.
    properties->ClickRow(RowOf(L"Caption"), 1);
    EXPECT_TRUE(properties->GridKeyDown(VK_DOWN, false));
    EXPECT_EQ(grid.GetSelectedRow(), RowOf(L"Caption") + 1);
    EXPECT_TRUE(properties->GridKeyDown(VK_UP, false));
    // F1 asks the host for help on the selected row's property: Caption again, after moving down
    // and back up.
    EXPECT_TRUE(properties->GridKeyDown(VK_F1, false));
    ASSERT_EQ(host.help.size(), 1u);
    EXPECT_EQ(host.help[0], "Caption");
    // A typed character opens the text box with that character; Escape changes nothing.
    properties->GridCharacter(L'Z');
    ASSERT_EQ(properties->ShownEditor(), EditorKind::Text);
    EXPECT_EQ(Text(properties->TextEditor()), L"Z");
    SendMessageW(properties->TextEditor(), WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(properties->ShownEditor(), EditorKind::None);
    EXPECT_EQ(button.GetPropertyValue("Caption"), "cmd1");
    // Escape closes the editor and keeps the row selected.
    EXPECT_EQ(grid.GetSelectedRow(), RowOf(L"Caption"));
    // The numeric pad types its digit; Enter in the text box applies it.
    properties->ClickRow(RowOf(L"(Width)"), 1);
    // The numeric pad key opens a text box holding the digit 9.
    EXPECT_TRUE(properties->GridKeyDown(VK_NUMPAD9, false));
    EXPECT_EQ(Text(properties->TextEditor()), L"9");
    SendMessageW(properties->TextEditor(), WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(button.GetPropertyValue("(Width)"), "9");
    // F4 on a list row opens its list.
    properties->ClickRow(RowOf(L"Enabled"), 1);
    EXPECT_TRUE(properties->GridKeyDown(VK_F4, false));
    EXPECT_EQ(properties->ShownEditor(), EditorKind::List);
    // Leaving a row with typed text applies it.
    properties->ClickRow(RowOf(L"Caption"), 2);
    SetWindowTextW(properties->TextEditor(), L"Left behind");
    // Clicking another row applies the text left in the box.
    properties->ClickRow(RowOf(L"Tag"), 2);
    EXPECT_EQ(button.GetPropertyValue("Caption"), "Left behind");
}

TEST_F(PropertiesWindowTest, ClickTypeEnterWithRealInputChangesTheSurface) {
    const corvane::PropertySet button = AddButton(20, 20, 80);
    Show(button);
    Pump();
    // The probe point is x 140, 120 pixels right of the button's left edge. That is outside the
    // 80-wide button (20 to 100) before the edit and inside it (20 to 170) once the width is 150.
    const std::uint32_t before = surface->CanvasPixel(20 + 120, 32);
    clsGrid& grid = properties->Grid();
    const int row = RowOf(L"(Width)");
    // Laying out first makes ValueLeft and the row positions current; the click lands 20 pixels
    // into the value column, halfway down the row.
    grid.Model().LayOut();
    POINT at{grid.Model().ValueLeft() + 20, grid.Model().RowAt(row).y + grid.Model().Pitch() / 2};
    ClientToScreen(grid.Picture(), &at);
    const auto send = [](INPUT input) { SendInput(1, &input, sizeof input); };
    INPUT mouse{};
    mouse.type = INPUT_MOUSE;
    // Absolute input takes 0 to 65535 per axis. The scaled value is divided by the screen size and
    // rounded up: x 100 on a 1920-wide screen gives 3414, not the truncated 3413.
    mouse.mi.dx = static_cast<LONG>((at.x * 65536LL + GetSystemMetrics(SM_CXSCREEN) - 1) / GetSystemMetrics(SM_CXSCREEN));
    mouse.mi.dy = static_cast<LONG>((at.y * 65536LL + GetSystemMetrics(SM_CYSCREEN) - 1) / GetSystemMetrics(SM_CYSCREEN));
    mouse.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    // The move is sent and pumped before the button press and release.
    send(mouse);
    Pump();
    mouse.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    send(mouse);
    mouse.mi.dwFlags = MOUSEEVENTF_LEFTUP;
    send(mouse);
    Pump();
    ASSERT_EQ(properties->ShownEditor(), EditorKind::Text);
    // The real click must both open the text box and give it keyboard focus, so the typed keys go
    // into it.
    ASSERT_EQ(GetFocus(), properties->TextEditor());
    // Each key is pressed, released and pumped in turn; the final Enter applies 150.
    for (WORD key : {WORD('1'), WORD('5'), WORD('0'), WORD(VK_RETURN)}) {
        INPUT press{};
        press.type = INPUT_KEYBOARD;
        press.ki.wVk = key;
        send(press);
        press.ki.dwFlags = KEYEVENTF_KEYUP;
        send(press);
        Pump();
    }
    EXPECT_EQ(button.GetPropertyValue("(Width)"), "150");
    EXPECT_EQ(ValueOf(L"(Width)"), L"150");
    EXPECT_EQ(properties->ShownEditor(), EditorKind::None);
    Pump();
    // The wider button must have repainted the surface at the probe point.
    EXPECT_NE(surface->CanvasPixel(20 + 120, 32), before);
}

TEST_F(PropertiesWindowTest, TheWindowMovesIntoTheExplorersPageAndBack) {
    HWND page = PlainWindow(frame, WS_CHILD | WS_VISIBLE, 300, 300, 240, 300);
    host.page = page;
    // The host now asks for the tab place; DockablePropChanged reads the setting again and moves
    // the window under the page.
    host.settings[L"PROPERTIES_WINDOW_AS_TAB"] = L"1";
    properties->DockablePropChanged();
    EXPECT_TRUE(properties->InTab());
    EXPECT_EQ(GetParent(properties->Handle()), page);
    MoveWindow(page, 300, 300, 260, 320, TRUE);
    RECT inner{};
    GetClientRect(properties->Handle(), &inner);
    // Under the page, the window fills the page's client area and follows it when the page is
    // resized.
    EXPECT_EQ(inner.right, 260);
    EXPECT_EQ(inner.bottom, 320);
    properties->SetVisible();
    // SetVisible while docked asks the host to show the page.
    EXPECT_EQ(host.pageShown, 1);
    host.settings[L"PROPERTIES_WINDOW_AS_TAB"] = L"0";
    properties->DockablePropChanged();
    EXPECT_FALSE(properties->InTab());
    EXPECT_EQ(GetParent(properties->Handle()), area);
    MoveWindow(page, 300, 300, 100, 100, TRUE);  // the page no longer moves it
    GetClientRect(properties->Handle(), &inner);
    // Back under the area, the window takes the area's 280-pixel width again.
    EXPECT_EQ(inner.right, 280);
    DestroyWindow(page);
}

TEST_F(PropertiesWindowTest, ASurfaceThatWentAwayIsDropped) {
    const corvane::PropertySet button = AddButton();
    Show(button);
    // The surface is destroyed while its control is still on show; the next update must find no
    // target and empty the grid.
    surface.reset();
    properties->SetVisible();
    properties->FlushUpdate();
    EXPECT_EQ(properties->Target(), nullptr);
    EXPECT_EQ(properties->Grid().TotalCount(), 0);
}

TEST(ValueListFace, FillsTheListAnAddInIsHandedAndFailsOnceItIsGone) {
    // A drop-down combo box with no parent is enough for the face.
    HWND list = CreateWindowExW(0, L"COMBOBOX", L"", CBS_DROPDOWNLIST, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(list);
    // The face works on the combo box handle it is given; the items it adds go straight into that
    // box.
    QuilComPtr<IQuilValueList> face(CreateValueListFace(list));
    ASSERT_EQ(face->AddItem(QuilBstr(L"<none>").Get()), S_OK);
    ASSERT_EQ(face->AddItem(QuilBstr(L"app.ico - 1").Get()), S_OK);
    long count = 0;
    ASSERT_EQ(face->get_ListCount(&count), S_OK);
    EXPECT_EQ(count, 2);
    BSTR text = nullptr;
    // Indexes start at 0, so 1 is the second item; the caller frees the returned string.
    ASSERT_EQ(face->get_List(1, &text), S_OK);
    EXPECT_EQ(std::wstring(text), L"app.ico - 1");
    SysFreeString(text);
    // Index 5 is past the two items and fails.
    EXPECT_TRUE(FAILED(face->get_List(5, &text)));
    DestroyWindow(list);
    // Once the combo box is destroyed, adding an item fails.
    EXPECT_TRUE(FAILED(face->AddItem(QuilBstr(L"late").Get())));
}
