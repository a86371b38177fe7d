// The whole path a user takes, in the environment as it starts, with the project builder
// add-in built beside it: a new window project, a button drawn on its form with the mouse,
// its Click bound in the properties window, a line typed into the handler, Save all, Run,
// a click on the running program's button that changes its caption; then a mistake, the
// failed build's error line double-clicked in the output window.
#include "ShellTestSupport.h"
#include "RealInput.h"

#include <commctrl.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/BundledBuilder.h"
#include "components/FormSurface.h"
#include "designer/clsForms.h"
#include "designer/clsToolbox.h"
#include "designer/frmDocForm.h"
#include "docking/frmOutput.h"
#include "editor/frmDocument.h"
#include "project/clsAddIns.h"
#include "project/clsDocuments.h"
#include "project/clsProject.h"
#include "project/frmNewProject.h"
#include "project/frmProjectEx.h"
#include "properties/clsGrid.h"
#include "properties/frmPropertiesEx.h"
#include "shell/frmMain.h"

namespace {

std::wstring WindowsPath(std::string unixPath) {
    for (char& c : unixPath)
        if (c == '/') c = '\\';
    return L"Z:" + std::wstring(unixPath.begin(), unixPath.end());
}

// A late-bound call on the builder: what a script driving it would do.
QuilVariant Call(IDispatch* object, const wchar_t* name, std::vector<QuilVariant> arguments, WORD kind = DISPATCH_METHOD) {
    DISPID id = 0;
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    if (FAILED(object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id))) return QuilVariant();
    std::vector<VARIANT> reversed;
    for (auto it = arguments.rbegin(); it != arguments.rend(); ++it) reversed.push_back(*it->Get());  // borrowed
    DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    QuilVariant result;
    object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, kind, &params, result.Put(), nullptr, nullptr);
    return result;
}

std::wstring TextOf(HWND window) {
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    return text;
}

struct FoundWindow {
    DWORD process;
    HWND window = nullptr;
};

BOOL CALLBACK TakeVisibleWindowOf(HWND window, LPARAM l) {
    auto* wanted = reinterpret_cast<FoundWindow*>(l);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != wanted->process || !IsWindowVisible(window)) return TRUE;
    wanted->window = window;
    return FALSE;
}

HWND MainWindowOf(DWORD process) {
    FoundWindow found{process};
    const ULONGLONG until = GetTickCount64() + 30000;
    while (!found.window && GetTickCount64() < until) {
        EnumWindows(&TakeVisibleWindowOf, reinterpret_cast<LPARAM>(&found));
        if (!found.window) Sleep(100);
    }
    return found.window;
}

void RemoveFolder(const std::filesystem::path& folder) {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

}  // namespace

TEST_F(ShellTest, NewProjectDrawBindWriteBuildRunAndClick) {
    ASSERT_TRUE(RegisterServerDll(WindowsPath(QUIL_BUILDER_DLL)));
    ASSERT_TRUE(RegisterServerExe(WindowsPath(QUIL_TABLEMAKER_EXE)));  // the other default add-in
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    const std::filesystem::path folder = std::filesystem::path(temp) / L"QuillonEndToEnd";
    RemoveFolder(folder);

    SettingsStore::Instance().SaveLong(L"Options", L"Show Tips at Startup", 0);
    QuillonApplication& application = QuillonApplication::Instance();
    application.runStartPage = [](frmStartPage& page) {
        page.Choose(3);  // just start
        return page.Result();
    };
    OleInitialize(nullptr);  // as the program's entry does
    application.Main(GetModuleHandleW(nullptr), L"");
    ASSERT_TRUE(prompter.shown.empty()) << "the default add-ins load: " << (prompter.shown.empty() ? L"" : prompter.shown[0].text);
    ASSERT_TRUE(application.AddIns() && !application.AddIns()->Slots().empty());
    IDispatch* builder = application.AddIns()->Slots()[0].object.Get();
    ASSERT_TRUE(builder);

    // File > New, the project page: the builder's kind, a name and a place.
    Call(builder, L"Answer", {QuilVariant::Text(L"ProjectKind"), QuilVariant::Text(L"Window application")});
    bool chosen = false;
    application.runNewProjectDialog = [&](frmNewProject& dialog, HWND owner) {
        dialog.onShown = [&](frmNewProject& shown) {
            shown.SelectPage(2);
            shown.SelectProjectType(0);
            shown.SetProjectName(L"Hello");
            shown.SetLocation(folder.wstring());
            chosen = shown.OkEnabled();
            shown.PressOK();
        };
        return dialog.ShowModal(owner);
    };
    application.MainWindow()->RunCommand(L"mnuFileNew");
    ASSERT_TRUE(chosen);
    ASSERT_TRUE(application.Project()->IsOpen());
    ASSERT_TRUE(std::filesystem::exists(folder / L"frmMain.form"));
    // The class view reads the new sources in the background; the form's class is found there.
    for (ULONGLONG parsed = GetTickCount64() + 20000; !application.Forms()->ClassExists(L"CMain") && GetTickCount64() < parsed;)
        real_input::Pump();
    ASSERT_TRUE(application.Forms()->ClassExists(L"CMain"));

    // The form, and a button drawn on it with the toolbox's button tool.
    ASSERT_TRUE(application.openForm((folder / L"frmMain.form").wstring()));
    frmDocForm* form = application.Forms()->FindDocument((folder / L"frmMain.form").wstring());
    ASSERT_TRUE(form && form->Surface());
    application.Explorer()->SelectTab(3);
    real_input::Pump();
    RECT tool{};
    ASSERT_TRUE(SendMessageW(application.Toolbox()->Toolbar(), TB_GETITEMRECT, 10, reinterpret_cast<LPARAM>(&tool)));
    real_input::Click(application.Toolbox()->Toolbar(), (tool.left + tool.right) / 2, (tool.top + tool.bottom) / 2);
    real_input::Drag(form->Surface()->Window(), POINT{40, 40}, POINT{160, 72});
    ASSERT_EQ(form->Surface()->Controls().count(), 1);
    const std::string button = form->Surface()->Controls().Item(0)->GetName();

    // F4, the Events page, a double-click on Click: the builder writes the handler and the
    // explorer shows it.
    application.MainWindow()->RunCommand(L"mnuFileProperties");
    frmPropertiesEx& properties = *application.PropertiesWindow();
    ASSERT_TRUE(properties.IsShown());
    properties.SelectTab(frmPropertiesEx::Tab::Events);
    properties.FlushUpdate();
    int click = 0;
    for (int row = 1; row <= properties.Grid().TotalCount(); ++row)
        if (properties.Grid().GetName(row) == L"Click") click = row;
    ASSERT_GT(click, 0);
    properties.ClickRow(click, 2);  // the double-click's first press
    properties.DoubleClickRow(click);
    real_input::Pump();
    const std::wstring handler = L"When_" + std::wstring(button.begin(), button.end()) + L"Click";
    EXPECT_EQ(properties.Grid().GetValue(click).rfind(handler, 0), 0u)
        << properties.Grid().GetValue(click) << (prompter.shown.empty() ? L"" : L"\n" + prompter.shown.back().text);
    frmDocument* source = application.Documents()->FindDocument((folder / L"CMain.cpp").wstring());
    ASSERT_TRUE(source) << "the handler is shown in its source";

    EXPECT_TRUE(prompter.shown.empty()) << prompter.shown.front().text;
    // The line after the handler's head is its body.
    source->tBox().MoveToLine(1);
    ASSERT_TRUE(source->tBox().FindText(L"CMain::" + handler + L"()", true, true, true));
    const int head = source->tBox().LineNum();
    source->tBox().MoveToLine(head + 1);
    source->tBox().TypeText(L"    " + std::wstring(button.begin(), button.end()) + L".SetText(\"Clicked\");");
    application.MainWindow()->RunCommand(L"mnuFileSaveAll");
    real_input::Pump();
    EXPECT_FALSE(form->Surface()->Dirty());
    EXPECT_FALSE(source->tBox().Dirty());

    // Run, as the Project menu's item does it: the build, then the program.
    application.AddIns()->DispatchAddInEvent(131, QuilVariant::Text(L"Run"));
    const ULONGLONG until = GetTickCount64() + 240000;
    while (!Call(builder, L"WaitForBuild", {QuilVariant::Long(100)}).IsTrue() && GetTickCount64() < until)
        real_input::Pump();
    const std::wstring build = Call(builder, L"LastBuild", {}, DISPATCH_PROPERTYGET).AsText();
    ASSERT_EQ(build.rfind(L"1|0|", 0), 0u) << build << L"\n" << Call(builder, L"OutputText", {}, DISPATCH_PROPERTYGET).AsText();
    DWORD process = 0;
    for (ULONGLONG started = GetTickCount64() + 30000; !process && GetTickCount64() < started; real_input::Pump())
    {
        long id = 0;
        if (Call(builder, L"ProgramProcessId", {}, DISPATCH_PROPERTYGET).ToLong(&id)) process = static_cast<DWORD>(id);
    }
    ASSERT_NE(process, 0u);
    const HWND program = MainWindowOf(process);
    ASSERT_TRUE(program);
    HWND control = FindWindowExW(program, nullptr, L"Button", nullptr);
    ASSERT_TRUE(control);
    // A program that has only just shown its window may still be placing it: a click that
    // lands before it settles is tried again where the button is now.
    for (int attempt = 0; attempt < 5 && TextOf(control) != L"Clicked"; ++attempt) {
        SetForegroundWindow(program);
        RECT place{};
        GetClientRect(control, &place);
        real_input::Click(control, place.right / 2, place.bottom / 2);
        const ULONGLONG clicked = GetTickCount64() + 3000;
        while (TextOf(control) != L"Clicked" && GetTickCount64() < clicked) real_input::Pump();
    }
    EXPECT_EQ(TextOf(control), L"Clicked");

    Call(builder, L"Stop", {});
    const ULONGLONG stopped = GetTickCount64() + 10000;
    while (IsWindow(program) && GetTickCount64() < stopped) real_input::Pump();
    EXPECT_FALSE(IsWindow(program));

    // A mistake in the handler: the build fails, the error line is in the output window, and
    // a double-click on it opens the source at that line.
    source->tBox().MoveToLine(head + 1);
    source->tBox().TypeText(L"    undeclaredThing = 1;\r\n");
    application.MainWindow()->RunCommand(L"mnuFileSaveAll");
    application.AddIns()->DispatchAddInEvent(131, QuilVariant::Text(L"Build"));
    const ULONGLONG failed = GetTickCount64() + 240000;
    while (!Call(builder, L"WaitForBuild", {QuilVariant::Long(100)}).IsTrue() && GetTickCount64() < failed)
        real_input::Pump();
    EXPECT_EQ(Call(builder, L"LastBuild", {}, DISPATCH_PROPERTYGET).AsText().rfind(L"0|", 0), 0u);
    frmOutput& output = *application.OutputWindow();
    real_input::Pump();
    ASSERT_TRUE(output.IsShown());
    int errorLine = -1;
    for (int i = 0; i < ListView_GetItemCount(output.List()); ++i) {
        wchar_t text[512] = {};
        ListView_GetItemText(output.List(), i, 0, text, 512);
        if (std::wstring(text).find(L"undeclaredThing") != std::wstring::npos && std::wstring(text).find(L"error") != std::wstring::npos)
            errorLine = i;
    }
    ASSERT_GE(errorLine, 0);
    source->tBox().MoveToLine(1);
    output.SelectLine(errorLine);
    output.OpenSelectedLine();
    // The document goes to the line a moment later, once it is shown.
    for (ULONGLONG moved = GetTickCount64() + 3000; source->tBox().LineNum() != head + 1 && GetTickCount64() < moved;)
        real_input::Pump();
    std::wstring open;
    for (const auto& document : application.Documents()->Documents())
        open += document->FileName() + L" at " + std::to_wstring(document->tBox().LineNum()) + L"\n";
    EXPECT_EQ(source->tBox().LineNum(), head + 1) << "the error's line\n" << open;

    SendMessageW(application.MainWindow()->Handle(), WM_CLOSE, 0, 0);
    EXPECT_EQ(application.MainWindow()->Handle(), nullptr);
    application.runNewProjectDialog = nullptr;
    RemoveFolder(folder);
}
