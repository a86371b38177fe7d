// New handlers: a declaration and an empty body with the event's parameters, placed outside
// the generated regions, and only what is missing is added.
#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "HandlerCode.h"

using namespace quil::builder;
using namespace quil::builder::testing;

namespace {

HandlerSpec Click(std::string name) { return HandlerSpec{std::move(name), "void", {}, false, {}}; }

HandlerSpec MouseDown(std::string name) {
    return HandlerSpec{std::move(name), "void", BuiltInEvent("Control!Image", "MouseDown")->params, false, {}};
}

}  // namespace

// HandlerName joins "When_", the control name and the event name with no separator, so "cmdFinish"
// and "Click" give "When_cmdFinishClick".
TEST(HandlerCode, NamesAndParameters) {
    EXPECT_EQ(HandlerName("cmdFinish", "Click"), "When_cmdFinishClick");
    EXPECT_EQ(ParameterList({}), "()");
    EXPECT_EQ(ParameterList(BuiltInEvent("Control!Image", "MouseDown")->params), "(long Button, long Shift, long X, long Y)");
    // The KeyDown parameters come out as pointers, so the parameter list keeps whatever type text
    // each event parameter carries.
    EXPECT_EQ(ParameterList(BuiltInEvent("Control!TextBox", "KeyDown")->params), "(long* KeyCode, long* KeyData)");
    EXPECT_EQ(BuiltInEvent("Control!Button", "Click")->dispId, -600);
    // Both lookups return nothing: Label has no built-in Click, and Wheel has no entry. The result
    // is only tested for truth, as with any optional or pointer.
    EXPECT_FALSE(BuiltInEvent("Control!Label", "Click"));
    EXPECT_FALSE(BuiltInEvent("Control!Wheel", "Click"));
}

TEST(HandlerCode, PlacesDeclarationAndBodyOutsideTheRegions) {
    struct Case {
        const char* name;
        std::string header, source;
        HandlerSpec spec;
        std::string expectedHeader, expectedSource;
        int bodyLine;
    };
    // The header's only members sit inside a generated region, so the new declaration must follow
    // the region's end marker and go just before "};".
    const std::string regionHeader = Lines({
        "class CMain : public QuilWindow {",
        "public:",
        "    // {{Quillon generated: members",
        "    QuilButton cmdOK;",
        "    // }}Quillon generated",
        "};",
    });
    // Case one appends the body after a blank line at the end of the source. Case two copies the
    // eight-space indent of the last When_ declaration and puts the body after the last CMain::
    // definition, between blank lines, so unrelated() stays below it. Case three splits the
    // one-line class so "};" gets its own line, and ends the source with a line end.
    const Case cases[] = {
        {"first handler: before the closing brace; body at the end", regionHeader,
         Lines({"#include \"CMain.h\"", "", "// {{Quillon generated: event table", "// }}Quillon generated"}),
         Click("When_cmdOKClick"),
         Lines({"class CMain : public QuilWindow {", "public:", "    // {{Quillon generated: members",
                "    QuilButton cmdOK;", "    // }}Quillon generated", "    void When_cmdOKClick();", "};"}),
         Lines({"#include \"CMain.h\"", "", "// {{Quillon generated: event table", "// }}Quillon generated", "",
                "void CMain::When_cmdOKClick() {", "", "}"}),
         7},
        {"after the last handler and after the last member function defined",
         Lines({"class CMain {", "    void When_aClick();", "        void When_bClick();", "    int x;", "};"}),
         Lines({"void CMain::When_aClick() {", "}", "void CMain::When_bClick() { x = 1; }", "", "int unrelated() { return 0; }"}),
         MouseDown("When_imgMouseDown"),
         Lines({"class CMain {", "    void When_aClick();", "        void When_bClick();",
                "        void When_imgMouseDown(long Button, long Shift, long X, long Y);", "    int x;", "};"}),
         Lines({"void CMain::When_aClick() {", "}", "void CMain::When_bClick() { x = 1; }", "",
                "void CMain::When_imgMouseDown(long Button, long Shift, long X, long Y) {", "", "}", "",
                "int unrelated() { return 0; }"}),
         6},
        {"a one-line class and a source without a final line end", "class CMain { int x; };\n", "int y;",
         Click("When_cmdOKClick"),
         "class CMain { int x; \n    void When_cmdOKClick();\n};\n",
         "int y;\n\nvoid CMain::When_cmdOKClick() {\n\n}\n", 4},
        {"CRLF files get CRLF lines", "class CMain {\r\n};\r\n", "",
         Click("When_cmdOKClick"),
         "class CMain {\r\n    void When_cmdOKClick();\r\n};\r\n", "void CMain::When_cmdOKClick() {\r\n\r\n}\r\n", 2},
        {"declared already: only the body is added", Lines({"class CMain {", "    void When_cmdOKClick();", "};"}),
         "", Click("When_cmdOKClick"), Lines({"class CMain {", "    void When_cmdOKClick();", "};"}),
         Lines({"void CMain::When_cmdOKClick() {", "", "}"}), 2},
        {"a form event overrides and calls its base",
         Lines({"class CMain : public QuilDialog {", "};"}), "",
         [] {
             // FormEventHandler fills a default-built spec from the WM_PAINT entry. The result is
             // an override whose body forwards every parameter to the base named in the header,
             // QuilDialog here.
             HandlerSpec paint;
             FormEventHandler("WM_PAINT", paint);
             return paint;
         }(),
         Lines({"class CMain : public QuilDialog {",
                "    void OnPaint(HDC dc, int left, int top, int right, int bottom, BOOL erase) override;", "};"}),
         Lines({"void CMain::OnPaint(HDC dc, int left, int top, int right, int bottom, BOOL erase) {",
                "    QuilDialog::OnPaint(dc, left, top, right, bottom, erase);", "}"}),
         2},
        {"a form event with a result returns its base's",
         Lines({"class CMain : public QuilWindow {", "};"}), "",
         [] {
             // WM_CLOSE yields a BOOL, so the body returns the base call rather than calling it as
             // a statement.
             HandlerSpec close;
             FormEventHandler("WM_CLOSE", close);
             return close;
         }(),
         Lines({"class CMain : public QuilWindow {", "    BOOL OnClose() override;", "};"}),
         Lines({"BOOL CMain::OnClose() {", "    return QuilWindow::OnClose();", "}"}), 2},
        {"a body after the last definition never lands inside a region",
         Lines({"class CMain {", "};"}),
         Lines({"BOOL CMain::PreCreateWindow(CREATESTRUCTA& params) {", "    // {{Quillon generated: controls",
                "    // }}Quillon generated", "    return TRUE;", "}", "// {{Quillon generated: shape table",
                "void CMain::Generated() {", "}", "// }}Quillon generated", "// mine"}),
         Click("When_xClick"), Lines({"class CMain {", "    void When_xClick();", "};"}),
         Lines({"BOOL CMain::PreCreateWindow(CREATESTRUCTA& params) {", "    // {{Quillon generated: controls",
                "    // }}Quillon generated", "    return TRUE;", "}", "// {{Quillon generated: shape table",
                "void CMain::Generated() {", "}", "// }}Quillon generated", "", "void CMain::When_xClick() {", "", "}",
                "// mine"}),
         12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HandlerPlacement placed = PlaceHandler({c.header, c.source}, "CMain", c.spec);
        // An empty problem string means the placement went through.
        EXPECT_EQ(placed.problem, "");
        EXPECT_EQ(placed.texts.header, c.expectedHeader);
        EXPECT_EQ(placed.texts.source, c.expectedSource);
        EXPECT_EQ(placed.bodyLine, c.bodyLine);
        // Each case adds a body, so defined is true throughout.
        EXPECT_TRUE(placed.defined);
        // declared is true exactly when the header text changed; it is false only in the "declared
        // already" case.
        EXPECT_EQ(placed.declared, c.header != c.expectedHeader);
    }
}

TEST(HandlerCode, AHandlerThatExistsIsOnlyShown) {
    const ClassTexts texts{Lines({"class CMain {", "    void When_cmdOKClick();", "};"}),
                           Lines({"// mine", "void CMain::When_cmdOKClick()", "{", "    Close();", "}"})};
    const HandlerPlacement placed = PlaceHandler(texts, "CMain", Click("When_cmdOKClick"));
    EXPECT_EQ(placed.texts, texts);
    EXPECT_FALSE(placed.declared);
    EXPECT_FALSE(placed.defined);
    EXPECT_EQ(placed.bodyLine, 2);
}

// Each refusal fills problem and returns the input texts untouched, header and source alike.
TEST(HandlerCode, NothingChangesWhenTheClassCannotTakeTheHandler) {
    struct Case {
        const char* name;
        std::string header;
        std::string handler;
        std::string problem;
    };
    const Case cases[] = {
        {"no such class", Lines({"class COther {", "};"}), "When_aClick", "The header does not declare the class CMain."},
        {"not a C++ name", Lines({"class CMain {", "};"}), "When a Click", "'When a Click' is no C++ name."},
        {"defined in the class", Lines({"class CMain {", "    void When_aClick() {}", "};"}), "When_aClick",
         "The handler When_aClick is defined in the header."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The source is non-empty so the equality check also shows that it was not touched.
        const ClassTexts texts{c.header, "// source\n"};
        const HandlerPlacement placed = PlaceHandler(texts, "CMain", Click(c.handler));
        EXPECT_EQ(placed.problem, c.problem);
        EXPECT_EQ(placed.texts, texts);
    }
}

// MenuCommandsHandler gives an OnCommand override. Its body holds an empty menu-commands region
// ahead of the base call, and its declaration goes after the last member, just before the closing
// brace.
TEST(HandlerCode, TheCommandHandlerCarriesTheMenuRegionAndMembersGoBeforeTheBrace) {
    const ClassTexts texts{Lines({"class CMain : public QuilDialog {", "    void When_aClick();", "};"}), ""};
    const HandlerPlacement placed = PlaceHandler(texts, "CMain", MenuCommandsHandler());
    EXPECT_EQ(placed.texts.header,
              Lines({"class CMain : public QuilDialog {", "    void When_aClick();",
                     "    void OnCommand(UINT code, UINT id, HWND control) override;", "};"}));
    EXPECT_EQ(placed.texts.source, Lines({"void CMain::OnCommand(UINT code, UINT id, HWND control) {",
                                          "    // {{Quillon generated: menu commands", "    // }}Quillon generated",
                                          "    QuilDialog::OnCommand(code, id, control);", "}"}));
    // The new source must scan cleanly and contain the region, so later regeneration can fill it.
    EXPECT_TRUE(ScanRegions(placed.texts.source).Find(kMenuCommandsRegion));

    // The type is passed with surrounding blanks and comes out as "std::string", so the type text
    // is trimmed. The variable goes before "};", after the OnCommand declaration, and the source
    // stays the same.
    const HandlerPlacement variable = PlaceMemberVariable(placed.texts, "CMain", " std::string ", "name_");
    EXPECT_EQ(variable.texts.header,
              Lines({"class CMain : public QuilDialog {", "    void When_aClick();",
                     "    void OnCommand(UINT code, UINT id, HWND control) override;", "    std::string name_;", "};"}));
    EXPECT_EQ(variable.texts.source, placed.texts.source);
    EXPECT_EQ(PlaceMemberVariable(variable.texts, "CMain", "int", "name_").problem,
              "The class CMain has a member name_ already.");
    // A function counts as a member too, so a variable cannot take the name OnCommand.
    EXPECT_EQ(PlaceMemberVariable(variable.texts, "CMain", "int", "OnCommand").problem,
              "The class CMain has a member OnCommand already.");
    EXPECT_EQ(PlaceMemberVariable(variable.texts, "CMain", "int", "a b").problem, "'a b' is no C++ name.");
}
