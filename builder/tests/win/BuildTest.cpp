// A new window project built by the builder with the cross compiler and run: its button,
// clicked with real mouse input, changes the window's caption through a handler the test
// wrote. Then an error in the source: the build fails and the error line leads back to the
// file and line.
#include "BuilderTestSupport.h"

#include "FormClassCode.h"
#include "FormDocument.h"
#include "FormEditing.h"
#include "FormFiles.h"
#include "HandlerCode.h"
#include "PropertySet.h"

using namespace quil::builder;
using namespace quil::builder::testing;

namespace {

// Adds a button with a bound click to the project's main form and writes the handler.
void AddButtonWithHandler(const std::filesystem::path& folder, const std::string& body) {
    corvane::FormDocument form;
    std::string error;
    ASSERT_TRUE(corvane::LoadFormFile(form, folder / L"frmMain.form", error)) << error;
    {
        corvane::EditStep step(form, "button");
        const corvane::ControlId id = corvane::CreateControl(form, "Control!Button", corvane::Rect{20, 20, 140, 50});
        corvane::PropertySet button(form, id);
        button.SetPropertyValue("(Name)", "cmdHello", false);
        button.SetPropertyValue("Caption", "Hello", false);
        button.SetEventHandler("When_cmdHelloClick", "Click");
    }
    ASSERT_TRUE(corvane::SaveFormFile(form, folder / L"frmMain.form", false, error)) << error;
    ClassTexts texts{ReadText(folder / L"CMain.h"), ReadText(folder / L"CMain.cpp")};
    const HandlerPlacement placed = PlaceHandler(texts, "CMain", HandlerSpec{"When_cmdHelloClick", "void", {}, false, {body}});
    ASSERT_EQ(placed.problem, "");
    const Regeneration generated = RegenerateFormClass(DescribeForm(form), "CMain", placed.texts);
    ASSERT_TRUE(generated.problems.empty()) << generated.problems.front();
    WriteText(folder / L"CMain.h", generated.texts.header);
    WriteText(folder / L"CMain.cpp", generated.texts.source);
}

}  // namespace

TEST_F(BuilderTest, ANewWindowProjectBuildsRunsAndAnswersAClick) {
    Connect();
    NewProject(L"Window application");
    AddButtonWithHandler(folder, "SetWindowTextA(m_hWnd, \"Clicked\");");

    std::vector<std::wstring> build = BuildAndWait(L"", 0);
    ASSERT_EQ(build.size(), 6u) << Output();
    ASSERT_EQ(build[0], L"1") << documents->OutputText();
    EXPECT_EQ(build[1], L"0");
    EXPECT_EQ(build[3], L"4");  // main.cpp, CMain.cpp, the resources, the link
    EXPECT_EQ(build[4], (folder / L"Hello.exe").wstring());
    EXPECT_TRUE(Contains(documents->OutputText(), L"Build succeeded: Hello.exe (0 errors, "));
    EXPECT_GE(documents->savedAll, 1);  // the editors' text is saved before a build

    // Run: nothing to build, the program starts.
    build = BuildAndWait(L"", 2);
    EXPECT_EQ(build[3], L"0");
    LONG process = 0;
    builder->get_ProgramProcessId(&process);
    ASSERT_NE(process, 0);
    const HWND main = MainWindowOf(static_cast<DWORD>(process), 30000);
    ASSERT_TRUE(main);
    EXPECT_EQ(TextOf(main), L"Hello");
    HWND button = FindWindowExW(main, nullptr, L"Button", L"Hello");
    ASSERT_TRUE(button);
    // A program that has only just shown its window may still be placing it (much slower under
    // the emulator): a click that lands before it settles is tried again where the button is now.
    for (int attempt = 0; attempt < 5 && TextOf(main) != L"Clicked"; ++attempt) {
        SetForegroundWindow(main);
        RECT place{};
        GetWindowRect(button, &place);
        ClickAt(POINT{(place.left + place.right) / 2, (place.top + place.bottom) / 2});
        const ULONGLONG until = GetTickCount64() + 3000;
        while (TextOf(main) != L"Clicked" && GetTickCount64() < until) Sleep(50);
    }
    EXPECT_EQ(TextOf(main), L"Clicked");
    EXPECT_EQ(Event(130, QuilVariant::Text(L"Stop")).AsText(), L"True");
    EXPECT_EQ(Event(130, QuilVariant::Text(L"Run")).AsText(), L"False");
    // Its file cannot be replaced while it runs: no build until it stops.
    EXPECT_EQ(Event(130, QuilVariant::Text(L"Build")).AsText(), L"False");
    builder->Stop();
    const ULONGLONG stopped = GetTickCount64() + 10000;
    while (IsWindow(main) && GetTickCount64() < stopped) Sleep(50);
    EXPECT_FALSE(IsWindow(main));

    // An error in the handler: the build fails, and the error line opens the file there.
    std::string source = ReadText(folder / L"CMain.cpp");
    const std::size_t call = source.find("SetWindowTextA(m_hWnd, \"Clicked\");");
    ASSERT_NE(call, std::string::npos);
    source.replace(call, 0, "undeclaredThing = 1;\r\n    ");
    WriteText(folder / L"CMain.cpp", source);
    const int errorLine = static_cast<int>(std::count(source.begin(), source.begin() + static_cast<long>(call), '\n')) + 1;
    build = BuildAndWait(L"", 0);
    EXPECT_EQ(build[0], L"0");
    EXPECT_GE(std::stoi(build[1]), 1);
    std::wstring errorText;
    for (const std::wstring& line : documents->output)
        if (Contains(line, L"error:") && Contains(line, L"undeclaredThing")) errorText = line;
    ASSERT_FALSE(errorText.empty()) << documents->OutputText();
    EXPECT_EQ(errorText.substr(0, 10 + std::to_wstring(errorLine).size()), L"CMain.cpp:" + std::to_wstring(errorLine));
    EXPECT_TRUE(Contains(documents->OutputText(), L"Build failed ("));
    documents->presented.clear();
    Event(132, QuilVariant::Text(errorText));
    ASSERT_EQ(documents->presented.size(), 1u);
    EXPECT_EQ(documents->presented[0], std::make_pair((folder / L"CMain.cpp").wstring(), static_cast<long>(errorLine)));
    EXPECT_FALSE(std::filesystem::exists(folder / L"obj" / L"CMain.o"));
}

TEST_F(BuilderTest, ARebuildWithNothingChangedStartsNoToolAndAFormChangeOnlyRelinks) {
    Connect();
    NewProject(L"Dialog application");
    std::vector<std::wstring> build = BuildAndWait(L"", 0);
    ASSERT_EQ(build[0], L"1") << documents->OutputText();
    build = BuildAndWait(L"", 0);
    EXPECT_EQ(build[0], L"1");
    EXPECT_EQ(build[3], L"0");
    EXPECT_TRUE(Contains(documents->OutputText(), L"Hello.exe is up to date."));
    // A form saved again (with a new caption): resources and link only.
    std::string form = ReadText(folder / L"frmMain.form");
    form.replace(form.find("Caption= Hello\r"), 15, "Caption= Hi\r");
    Sleep(1100);  // file times of some file systems count in seconds
    WriteText(folder / L"frmMain.form", form);
    build = BuildAndWait(L"", 0);
    EXPECT_EQ(build[0], L"1");
    EXPECT_EQ(build[3], L"2");
    // A rebuild compiles everything again.
    build = BuildAndWait(L"", 1);
    EXPECT_EQ(build[3], L"4");
}

TEST_F(BuilderTest, StopEndsABuildAtOnce) {
    Connect();
    NewProject(L"MDI application");
    VARIANT_BOOL started = VARIANT_FALSE, ended = VARIANT_FALSE;
    ASSERT_EQ(builder->Build(QuilBstr(L"").Get(), 0, &started), S_OK);
    ASSERT_TRUE(started);
    EXPECT_EQ(Event(130, QuilVariant::Text(L"Build")).AsText(), L"False");  // one build at a time
    Sleep(1500);  // the first compiler runs
    const ULONGLONG asked = GetTickCount64();
    builder->Stop();
    builder->WaitForBuild(30000, &ended);
    EXPECT_TRUE(ended);
    EXPECT_LT(GetTickCount64() - asked, 10000u);
    EXPECT_TRUE(Contains(documents->OutputText(), L"Build stopped."));
}
