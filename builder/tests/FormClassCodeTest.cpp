// The form class's generated code: a form in, its regions out; the class follows renames,
// deletions and new controls, and never loses a byte of what the user wrote.
#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "FormClassCode.h"
#include "FormClassModel.h"

using namespace quil::builder;
using namespace quil::builder::testing;

namespace {

// A form with one control of most kinds, shapes, and an ActiveX control.
const std::string kForm = FormText({
    "BeginForm Form",
    "(Name)= frmMain",
    "(Top)= 0",
    "(Left)= 0",
    "(Height)= 300",
    "(Width)= 400",
    "Caption= Main",
    "BeginUserProp",
    "Menu= ",
    "___CClass= CMain",
    "EndUserProp",
    "BeginEvents",
    "PreCreateWindow= PreCreateWindow",
    "EndEvents",
    "BeginControl Control!Label",
    "(Name)= lblHello",
    "(Top)= 8",
    "(Left)= 8",
    "(Height)= 17",
    "(Width)= 100",
    "EndControl",
    "BeginControl Control!Button",
    "(Name)= cmdOK",
    "(Top)= 40",
    "(Left)= 8",
    "(Height)= 25",
    "(Width)= 80",
    "BeginEvents",
    "Click= When_cmdOKClick",
    "EndEvents",
    "EndControl",
    "BeginControl Shape!Line",
    "(Name)= linTop",
    "(Top)= 280",
    "(Left)= 8",
    "(Height)= 8",
    "(Width)= 520",
    "BorderColor= 8421504",
    "BorderWidth= 1",
    "LineStyle= 1",
    "EndControl",
    "BeginControl Control!TextBox",
    "(Name)= txtName",
    "(Top)= 70",
    "(Left)= 8",
    "(Height)= 21",
    "(Width)= 120",
    "BeginEvents",
    "Change= When_txtNameChange",
    "KeyPress= When_txtNameKeyPress",
    "EndEvents",
    "EndControl",
    "BeginControl Shape!Poly",
    "(Name)= ply\"1\"",
    "(Top)= 10",
    "(Left)= 200",
    "(Height)= 60",
    "(Width)= 60",
    "BorderColor= 255",
    "BorderWidth= 2",
    "Points= 0,59,1;30,0,1;59,59,0",
    "EndControl",
    "BeginControl QuilGauge.Gauge",
    "(Name)= axGauge",
    "(Top)= 100",
    "(Left)= 8",
    "(Height)= 40",
    "(Width)= 200",
    "BeginEvents",
    "Clicked= When_axGaugeClicked",
    "EndEvents",
    "EndControl",
    "EndForm",
});

// This answers the event look-up only for the gauge's Clicked event and gives nullopt for
// everything else, which counts as an unknown event. The signature's first value, 1, reappears as
// the third argument of the gauge's ON_AX_EVENT line.
std::optional<EventSignature> GaugeEvents(std::string_view kind, std::string_view event) {
    if (kind == "QuilGauge.Gauge" && event == "Clicked") return EventSignature{1, {{"x", "long"}, {"y", "long"}}};
    return std::nullopt;
}

// A header and a source as the templates write them, with the user's code around the regions.
const std::string kHeader = Lines({
    "// my notes",
    "#pragma once",
    "",
    "#include \"quil/QuilWindow.h\"",
    "// {{Quillon generated: includes",
    "// }}Quillon generated",
    "",
    "class CMain : public QuilWindow {",
    "public:",
    "    // {{Quillon generated: members",
    "    // }}Quillon generated",
    "",
    "    BOOL PreCreateWindow(CREATESTRUCTA& params) override;",
    "    void When_cmdOKClick();",
    "    void When_txtNameChange();",
    "    void When_txtNameKeyPress(long* KeyAscii);",
    "    void When_axGaugeClicked(long x, long y);",
    "  int   mine_ ;   ",
    "};",
});

// The regions sit apart, with a tab-indented user line between two of them. The controls region
// lies inside PreCreateWindow, between user code before and after it.
const std::string kSource = Lines({
    "#include \"CMain.h\"",
    "",
    "// {{Quillon generated: event table",
    "// }}Quillon generated",
    "\t// a tab-indented comment of mine",
    "// {{Quillon generated: shape table",
    "// }}Quillon generated",
    "",
    "BOOL CMain::PreCreateWindow(CREATESTRUCTA& params) {",
    "    params.style |= WS_THICKFRAME;",
    "    // {{Quillon generated: controls",
    "    // }}Quillon generated",
    "    return QuilWindow::PreCreateWindow(params);",
    "}",
    "",
    "void CMain::When_cmdOKClick() { lblHello.SetCaption(\"OK\"); }",
});

// Every test that describes the form through this binds the gauge's Clicked event.
FormClassModel Describe(const corvane::FormDocument& form) { return DescribeForm(form, GaugeEvents); }

}  // namespace

// The form name comes from (Name) and the class name from ___CClass. The includes region gets one
// include for each family the form uses: controls, events, shapes and the ActiveX host. Only
// controls become members, while lines and polygons go to the shape table. Handlers are grouped by
// control, in form order.
TEST(FormClassCode, AFormGivesItsRegions) {
    corvane::FormDocument form;
    LoadForm(form, kForm);
    const FormClassModel model = Describe(form);
    EXPECT_EQ(model.formName, "frmMain");
    EXPECT_EQ(model.className, "CMain");
    EXPECT_TRUE(model.problems.empty());
    const Regeneration result = RegenerateFormClass(model, "CMain", {kHeader, kSource});
    EXPECT_TRUE(result.problems.empty()) << result.problems.front();
    EXPECT_TRUE(result.headerChanged);
    EXPECT_TRUE(result.sourceChanged);

    EXPECT_EQ(RegionContent(result.texts.header, kIncludesRegion), Lines({
        "#include \"quil/QuilControls.h\"",
        "#include \"quil/QuilEvents.h\"",
        "#include \"quil/QuilShapes.h\"",
        "#include \"quil/QuilActiveXHost.h\"",
    }));
    // A blank line separates the control members from the two table declarations.
    EXPECT_EQ(RegionContent(result.texts.header, kMembersRegion), Lines({
        "    QuilLabel lblHello;",
        "    QuilButton cmdOK;",
        "    QuilTextBox txtName;",
        "    QuilActiveXHost axGauge;",
        "",
        "    static const QuilEventEntry kEvents[];",
        "    static const QuilShape kShapes[];",
    }));
    EXPECT_EQ(RegionContent(result.texts.source, kEventTableRegion), Lines({
        "const QuilEventEntry CMain::kEvents[] = {",
        "    BEGIN_CONTROL_EVENTS(\"cmdOK\")",
        "    ON_AX_EVENT(CMain, When_cmdOKClick, -600, 0)",
        "    BEGIN_CONTROL_EVENTS(\"txtName\")",
        "    ON_AX_EVENT(CMain, When_txtNameChange, -700, 0)",
        "    ON_AX_EVENT(CMain, When_txtNameKeyPress, -603, -2)",
        "    BEGIN_CONTROL_EVENTS(\"axGauge\")",
        "    ON_AX_EVENT(CMain, When_axGaugeClicked, 1, -2)",
        "    END_CONTROL_EVENTS()",
        "};",
    }));
    // Each shape's rectangle is left, top, left+width, top+height: linTop gives 8, 280, 8+520 =
    // 528 and 280+8 = 288. The polygon's points end with a {-1, 0, 0} row, and the table ends with
    // a row of nulls. The name ply"1" is written through CppStringLiteral, which escapes its
    // quotes.
    EXPECT_EQ(RegionContent(result.texts.source, kShapeTableRegion), Lines({
        "static const QuilShapePoint kShapePoints2[] = {{0, 59, 1}, {30, 0, 1}, {59, 59, 0}, {-1, 0, 0}};",
        "const QuilShape CMain::kShapes[] = {",
        "    {\"linTop\", kQuilShapeLine, 8, 280, 528, 288, 8421504, 0, 1, kQuilLineHorizontal, nullptr},",
        "    {\"ply\\\"1\\\"\", kQuilShapePoly, 200, 10, 260, 70, 255, 0, 2, 0, kShapePoints2},",
        "    {nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr},",
        "};",
    }));
    // Designer kinds lose their "Control!" prefix ("Control!Label" becomes "Label"), while the
    // ActiveX control keeps its whole kind. The tables are set after all the controls are added.
    EXPECT_EQ(RegionContent(result.texts.source, kControlsRegion), Lines({
        "    AddControl(&lblHello, \"Label\", \"lblHello\");",
        "    AddControl(&cmdOK, \"Button\", \"cmdOK\");",
        "    AddControl(&txtName, \"TextBox\", \"txtName\");",
        "    AddControl(&axGauge, \"QuilGauge.Gauge\", \"axGauge\");",
        "    SetEventTable(kEvents);",
        "    SetShapeTable(kShapes);",
    }));
    // Everything outside the regions stays byte for byte as it was, in both files.
    EXPECT_EQ(UserText(result.texts.header), UserText(kHeader));
    EXPECT_EQ(UserText(result.texts.source), UserText(kSource));

    // Regenerating from the same form changes nothing.
    const Regeneration again = RegenerateFormClass(model, "CMain", result.texts);
    // An unchanged model rewrites the same regions, so both flags report false and the caller has
    // nothing to write.
    EXPECT_FALSE(again.headerChanged);
    EXPECT_FALSE(again.sourceChanged);
}

// A control whose type library has wrappers is declared with its typed form-control class.
TEST(FormClassCode, AnActiveXControlWithWrappersIsDeclaredWithItsTypedClass) {
    corvane::FormDocument form;
    LoadForm(form, kForm);
    // The wrapper look-up gives the header to include and the typed class to use, and only for the
    // gauge's kind.
    const auto wrappers = [](std::string_view key) -> std::optional<ActiveXWrapper> {
        if (key != "QuilGauge.Gauge") return std::nullopt;
        return ActiveXWrapper{"QuilGaugeLibWrappers.h", "QuilGaugeLib::QuilGaugeControl"};
    };
    const FormClassModel model = DescribeForm(form, GaugeEvents, wrappers);
    const Regeneration result = RegenerateFormClass(model, "CMain", {kHeader, kSource});
    const std::string includes = RegionContent(result.texts.header, kIncludesRegion);
    EXPECT_NE(includes.find("#include \"QuilGaugeLibWrappers.h\"\n"), std::string::npos) << includes;
    const std::string members = RegionContent(result.texts.header, kMembersRegion);
    // The typed wrapper class takes the place of QuilActiveXHost as the member's type.
    EXPECT_NE(members.find("    QuilGaugeLib::QuilGaugeControl axGauge;\n"), std::string::npos) << members;
    // The control is added to the form as before; its events are bound as before.
    EXPECT_NE(RegionContent(result.texts.source, kControlsRegion).find("AddControl(&axGauge, \"QuilGauge.Gauge\""),
              std::string::npos);
    EXPECT_NE(RegionContent(result.texts.source, kEventTableRegion).find("When_axGaugeClicked, 1, -2"),
              std::string::npos);
}

// The edits pile up: each step changes the form left by the step before, and regenerates from the
// texts that step produced.
TEST(FormClassCode, TheClassFollowsRenamesDeletionsAndNewControls) {
    corvane::FormDocument form;
    LoadForm(form, kForm);
    ClassTexts texts = RegenerateFormClass(Describe(form), "CMain", {kHeader, kSource}).texts;
    // The user writes between the regions after the first generation.
    texts.source += "\r\n// written later, with a CR LF of its own\r\n";
    // The snapshot keeps the user's text as it stood before any edit, and every step is compared
    // against it.
    const ClassTexts written = texts;

    struct Step {
        const char* name;
        std::function<void(corvane::FormDocument&)> edit;
        std::string members;     // the members region's control lines
        std::string eventTable;  // its handler groups
    };
    const Step steps[] = {
        {"rename cmdOK to cmdGo: its binding follows, its handler keeps its name",
         [](corvane::FormDocument& f) {
             corvane::EditStep step(f, "rename");
             corvane::PropertySet(f, *f.FindByName("cmdOK")).SetPropertyValue("(Name)", "cmdGo", true);
         },
         "QuilLabel lblHello;QuilButton cmdGo;QuilTextBox txtName;QuilActiveXHost axGauge;",
         "cmdGo:When_cmdOKClick;txtName:When_txtNameChange;txtName:When_txtNameKeyPress;axGauge:When_axGaugeClicked;"},
        {"delete txtName: member and bindings go, its handlers stay in the files",
         [](corvane::FormDocument& f) { corvane::DeleteControls(f, {*f.FindByName("txtName")}); },
         "QuilLabel lblHello;QuilButton cmdGo;QuilActiveXHost axGauge;",
         "cmdGo:When_cmdOKClick;axGauge:When_axGaugeClicked;"},
        {"re-add a text box named txtName, bound to the old handler again",
         [](corvane::FormDocument& f) {
             const corvane::ControlId id = AddControl(f, "Control!TextBox", "txtName");
             Bind(f, id, "Change", "When_txtNameChange");
         },
         "QuilLabel lblHello;QuilButton cmdGo;QuilActiveXHost axGauge;QuilTextBox txtName;",
         "cmdGo:When_cmdOKClick;axGauge:When_axGaugeClicked;txtName:When_txtNameChange;"},
        {"unbind the button's click: the handler stays",
         [](corvane::FormDocument& f) { Bind(f, *f.FindByName("cmdGo"), "Click", ""); },
         "QuilLabel lblHello;QuilButton cmdGo;QuilActiveXHost axGauge;QuilTextBox txtName;",
         "axGauge:When_axGaugeClicked;txtName:When_txtNameChange;"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // The edit runs on the one form shared by all steps, so its effects last into the steps
        // after it.
        step.edit(form);
        const FormClassModel model = Describe(form);
        std::string members;
        // A re-added control is listed after axGauge, because members follow the form's order and
        // new controls go to its end.
        for (const ControlMember& member : model.members) members += member.runtimeClass + " " + member.name + ";";
        EXPECT_EQ(members, step.members);
        std::string table;
        for (const EventBinding& binding : model.bindings) table += binding.control + ":" + binding.handler + ";";
        // Bindings are keyed by control name, so the rename moves the Click binding to cmdGo while
        // the handler keeps the name When_cmdOKClick.
        EXPECT_EQ(table, step.eventTable);

        const Regeneration result = RegenerateFormClass(model, "CMain", texts);
        EXPECT_TRUE(result.problems.empty()) << result.problems.front();
        // What the user wrote, handlers of deleted or unbound events included, is all there.
        EXPECT_EQ(UserText(result.texts.header), UserText(written.header));
        EXPECT_EQ(UserText(result.texts.source), UserText(written.source));
        // Every member of the model must have its AddControl line in the controls region.
        for (const ControlMember& member : model.members)
            EXPECT_NE(RegionContent(result.texts.source, kControlsRegion).find("&" + member.name + ","), std::string::npos);
        // The next step starts from this step's output.
        texts = result.texts;
    }
    // Unbinding the click removed it from the table, but the handler's body is still in the
    // source.
    EXPECT_NE(texts.source.find("void CMain::When_cmdOKClick() { lblHello.SetCaption(\"OK\"); }"), std::string::npos);
}

// Declarations are missing in the first case, so every binding is dropped with one problem each,
// yet both files still change. A header region that starts but never ends leaves the header
// untouched, while the source is still regenerated. Missing regions are reported one by one. A
// header without the class skips the handler check and keeps the bindings.
TEST(FormClassCode, WhatCannotBeGeneratedIsLeftOutAndSaid) {
    struct Case {
        const char* name;
        std::string header;
        std::string source;
        std::vector<std::string> problems;
        bool headerChanged;
        bool sourceChanged;
    };
    const std::string noHandlers = Lines({
        "class CMain : public QuilWindow {",
        "    // {{Quillon generated: members",
        "    // }}Quillon generated",
        "};",
        "// {{Quillon generated: includes",
        "// }}Quillon generated",
    });
    const Case cases[] = {
        {"handlers the class does not declare stay out of the table", noHandlers, kSource,
         {"The handler When_cmdOKClick of cmdOK.Click is not declared in CMain: it was left out of the event table.",
          "The handler When_txtNameChange of txtName.Change is not declared in CMain: it was left out of the event table.",
          "The handler When_txtNameKeyPress of txtName.KeyPress is not declared in CMain: it was left out of the event "
          "table.",
          "The handler When_axGaugeClicked of axGauge.Clicked is not declared in CMain: it was left out of the event "
          "table."},
         true, true},
        {"a header whose regions are broken is left alone",
         Lines({"class CMain {", "    void When_cmdOKClick();", "    void When_txtNameChange();",
                "    void When_txtNameKeyPress(long* KeyAscii);", "    void When_axGaugeClicked(long x, long y);",
                "// {{Quillon generated: members", "};"}),
         kSource, {"The header was not changed: line 6: the region 'members' never ends."}, false, true},
        {"missing regions are said", kHeader, Lines({"#include \"CMain.h\""}),
         {"The implementation file has no generated region 'controls'.",
          "The implementation file has no generated region 'event table'.",
          "The implementation file has no generated region 'shape table'."},
         true, false},
        {"a header without the class: handlers are not checked", Lines({"// empty"}), kSource,
         {"The header does not declare the class CMain; its handlers were not checked.",
          "The header has no generated region 'includes'.", "The header has no generated region 'members'."},
         false, true},
    };
    corvane::FormDocument form;
    LoadForm(form, kForm);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Regeneration result = RegenerateFormClass(Describe(form), "CMain", {c.header, c.source});
        EXPECT_EQ(result.problems, c.problems);
        EXPECT_EQ(result.headerChanged, c.headerChanged);
        EXPECT_EQ(result.sourceChanged, c.sourceChanged);
        // Whatever goes wrong, the user's part of the source is kept whole.
        EXPECT_EQ(UserText(result.texts.source), UserText(c.source));
    }
}

// Problems appear in form order. A name with a space is not a member, a handler that is not an
// identifier is not bound, and duplicate names are compared without case, so "CMDB" clashes with
// "cmdB". Controls and shapes of unknown kinds are reported, and any other dotted kind is hosted
// as ActiveX.
TEST(FormClassCode, ControlsTheClassCannotHoldAreSaid) {
    corvane::FormDocument form;
    LoadForm(form, FormText({
        "BeginForm Form", "(Name)= frmA",
        "BeginControl Control!Button", "(Name)= cmd A", "EndControl",
        "BeginControl Control!Button", "(Name)= cmdB", "BeginEvents", "Click= not a name", "Sparkle= When_cmdBSparkle",
        "EndEvents", "EndControl",
        "BeginControl Control!Button", "(Name)= CMDB", "EndControl",
        "BeginControl Control!Wheel", "(Name)= whl1", "EndControl",
        "BeginControl Shape!Star", "(Name)= str1", "EndControl",
        "BeginControl Some.Control", "(Name)= axSome", "BeginEvents", "Fired= When_axSomeFired", "EndEvents", "EndControl",
        "EndForm",
    }));
    const FormClassModel model = DescribeForm(form);  // no ActiveX look-up: its events are unknown
    EXPECT_EQ(model.problems, (std::vector<std::string>{
        "The control 'cmd A' has no C++ name: it is not a member of the class.",
        "The handler 'not a name' of cmdB.Click is no C++ name: the event is not bound.",
        "The event cmdB.Sparkle is not known: When_cmdBSparkle is not bound.",
        "The name 'CMDB' is used twice: only the first control is a member.",
        "The control 'whl1' is of the unknown kind 'Control!Wheel'.",
        "The shape 'str1' is of the unknown kind 'Shape!Star'.",
        "The event axSome.Fired is not known: When_axSomeFired is not bound.",
    }));
    // Only cmdB and axSome become members, and axSome is hosted as QuilActiveXHost.
    ASSERT_EQ(model.members.size(), 2u);
    EXPECT_EQ(model.members[1].runtimeClass, "QuilActiveXHost");
    EXPECT_TRUE(model.bindings.empty());
}

TEST(FormClassCode, StringLiteralsHoldAnyName) {
    EXPECT_EQ(CppStringLiteral("plain"), "\"plain\"");
    EXPECT_EQ(CppStringLiteral("a\"b\\c"), "\"a\\\"b\\\\c\"");
    EXPECT_EQ(CppStringLiteral("line\rbreak"), "\"line\\015break\"");
    EXPECT_EQ(CppStringLiteral("\xe9t\xe9"), "\"\\351t\\351\"");
    EXPECT_EQ(CppStringLiteral("?\?="), "\"\\?\\?=\"");
}

// Menu handlers come as id and handler pairs. Only handlers the header declares get a case in the
// switch. Each case returns, so any other id falls through to QuilWindow::OnCommand after the
// region.
TEST(FormClassCode, MenuCommandsCallTheirHandlers) {
    const std::string header = Lines({
        "class CMain : public QuilWindow {",
        "    // {{Quillon generated: includes",
        "    // }}Quillon generated",
        "    // {{Quillon generated: members",
        "    // }}Quillon generated",
        "    void When_mnuFileExitClick();",
        "};",
    });
    const std::string source = Lines({
        "// {{Quillon generated: event table", "// }}Quillon generated",
        "// {{Quillon generated: shape table", "// }}Quillon generated",
        "// {{Quillon generated: controls", "// }}Quillon generated",
        "void CMain::OnCommand(UINT code, UINT id, HWND control) {",
        "    // {{Quillon generated: menu commands",
        "    // }}Quillon generated",
        "    QuilWindow::OnCommand(code, id, control);",
        "}",
    });
    corvane::FormDocument form;
    // A new form has no controls, so the menu commands are the only code this test generates.
    form.NewForm("frmMain");
    const Regeneration result = RegenerateFormClass(
        DescribeForm(form), "CMain", {header, source},
        {{40001, "When_mnuFileOpenClick"}, {40002, "When_mnuFileExitClick"}});
    EXPECT_EQ(result.problems, (std::vector<std::string>{
        "The menu handler When_mnuFileOpenClick is not declared in CMain: the menu item does nothing."}));
    EXPECT_EQ(RegionContent(result.texts.source, kMenuCommandsRegion), Lines({
        "    switch (id) {",
        "    case 40002: When_mnuFileExitClick(); return;",
        "    default: break;",
        "    }",
    }));
}
