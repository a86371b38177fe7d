// The add-in class as the environment reaches it: created by its ProgID from the program
// registered as a local server, then told the events of its life by late-bound OnEvent
// calls with the environment's objects (here the test's own, called back across the
// process boundary); and a run of the wizard over the environment's main window.
#include <gtest/gtest.h>

#include "Automation.h"
#include "FakeDispatch.h"
#include "WizardAddIn.h"
#include "WizardTestSupport.h"
#include "WizardWindow.h"
#include "quil/QuilApp.h"

namespace quil::tablemaker::win {
namespace {

using testing::Call;
using testing::FakeDispatch;

// Wraps QuilVariant::Text so the case table and both tests can build their caption, other-command
// and empty strings briefly.
QuilVariant Text(const wchar_t* text) { return QuilVariant::Text(text); }

// Runs the program with the switch and waits for it.
DWORD RunProgram(const std::wstring& program, const std::wstring& arguments) {
    // The program path is repeated, quoted, as the first token because CreateProcessW passes the
    // whole line to the child as its command line; line.data() supplies the writable buffer
    // CreateProcessW requires.
    std::wstring line = L"\"" + program + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // A process that cannot start yields (DWORD)-1, which the caller's comparison with 0 treats as
    // a failure, like any nonzero exit code.
    if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return static_cast<DWORD>(-1);
    // Waits without a limit because registration must be finished before CLSIDFromProgID looks the
    // ProgID up; a registration that hangs makes the test hang.
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    // Both handles from CreateProcessW are closed; the thread handle is never used, but it would
    // otherwise stay open.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}

// The environment's objects as the add-in reaches them: documents answers GetMenuHandler with the
// menus object and GetMainWindow with a window handle, menus records AddMenu and DeleteMenu, and
// project reports an empty filename.
struct FakeHost {
    QuilComPtr<FakeDispatch> documents = FakeDispatch::Make();
    QuilComPtr<FakeDispatch> menus = FakeDispatch::Make();
    QuilComPtr<FakeDispatch> project = FakeDispatch::Make();

    // menuAnswer becomes the HRESULT of both menu calls, so E_FAIL makes a menu handler that
    // refuses; mainWindow lets the second test supply a real window for the wizard to disable.
    explicit FakeHost(HRESULT menuAnswer = S_OK, HWND mainWindow = nullptr) {
        documents->Returns(L"GetMenuHandler", QuilVariant::Object(menus.Get()));
        // The HWND travels as a Long, narrowed through LONG_PTR; the default null handle arrives
        // as 0.
        documents->Returns(L"GetMainWindow", QuilVariant::Long(static_cast<long>(reinterpret_cast<LONG_PTR>(mainWindow))));
        for (const wchar_t* operation : {L"AddMenu", L"DeleteMenu"})
            menus->Answer(operation, [menuAnswer](const std::vector<QuilVariant>&, QuilVariant&) { return menuAnswer; });
        project->Returns(L"filename", Text(L""));
    }
};

// Calls OnEvent late bound, with the event number first and then the three parameters; a failed
// call is only a nonfatal expectation tagged with the event, so a table loop keeps running, and
// the result stays empty.
QuilVariant OnEvent(IDispatch* addIn, long event, const VARIANT& p1, const VARIANT& p2, const VARIANT& p3) {
    const QuilVariant code = QuilVariant::Long(event);
    QuilVariant result;
    EXPECT_TRUE(CallMember(addIn, L"OnEvent", {*code.Get(), p1, p2, p3}, &result)) << event;
    return result;
}

// One QuilApp lives for the whole of each test, constructed before the body runs and destroyed
// after it.
class TablemakerAddIn : public ::testing::Test {
protected:
    QuilApp app_;
};

TEST_F(TablemakerAddIn, TheEnvironmentTalksToItInItsOwnProcess) {
    const std::wstring program = (testing::BuiltFolder() / L"Tablemaker.exe").wstring();
    // The program must register itself as a local server and exit with 0 before its ProgID can be
    // resolved.
    ASSERT_EQ(RunProgram(program, L"/RegServer"), 0u);
    CLSID classId{};
    ASSERT_HRESULT_SUCCEEDED(CLSIDFromProgID(L"Tablemaker.Wizard", &classId));
    QuilComPtr<IDispatch> addIn;
    // CLSCTX_LOCAL_SERVER puts the add-in in its own process, so every call, including those the
    // add-in makes back on the fake host objects, crosses the process boundary.
    ASSERT_HRESULT_SUCCEEDED(CoCreateInstance(classId, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch, addIn.PutVoid()));

    QuilVariant answer;
    ASSERT_TRUE(CallMember(addIn.Get(), L"GetId", {}, &answer));
    long id = 0;
    EXPECT_TRUE(answer.ToLong(&id));
    // The same id comes back as the text "-32767" in the third argument of every menu call checked
    // below.
    EXPECT_EQ(id, -32767);
    ASSERT_TRUE(CallMember(addIn.Get(), L"GetLongName", {}, &answer));
    EXPECT_EQ(answer.AsText(), L"Quillon Database Wizard");

    FakeHost host;
    // The environment hands its objects by reference.
    QuilVariant documents = QuilVariant::Object(host.documents.Get());
    QuilVariant project = QuilVariant::Object(host.project.Get());
    VARIANT documentsReference{}, projectReference{};
    // Both references point into the QuilVariant holders above, so those holders must outlive
    // every OnEvent call in the loop.
    documentsReference.vt = projectReference.vt = VT_BYREF | VT_VARIANT;
    documentsReference.pvarVal = documents.Get();
    projectReference.pvarVal = project.Get();
    const QuilVariant empty = Text(L"");
    const QuilVariant caption = Text(L"Database C++ form wizard");
    const QuilVariant other = Text(L"Other command");

    // The third OnEvent parameter is always empty; resultTrue is read only when resultType is
    // VT_BOOL.
    struct Case {
        long event;
        VARIANT p1, p2;
        VARTYPE resultType;
        bool resultTrue;
        const wchar_t* menuCall;  // what the menu handler is asked, or null
    } cases[] = {
        {250, documentsReference, projectReference, VT_EMPTY, false, L"AddMenu"},
        {130, *caption.Get(), *empty.Get(), VT_BOOL, true, nullptr},
        {130, *other.Get(), *empty.Get(), VT_BOOL, false, nullptr},
        {131, *other.Get(), *empty.Get(), VT_EMPTY, false, nullptr},  // not its command: nothing runs
        {16, *caption.Get(), *empty.Get(), VT_EMPTY, false, nullptr},
        {251, *empty.Get(), *empty.Get(), VT_EMPTY, false, L"DeleteMenu"},
    };
    // The cases share one add-in instance and run in order: event 250 first hands it the host's
    // objects, which the later events rely on, and 251 comes last.
    for (const Case& c : cases) {
        // Counting before each call isolates the menu calls made by that one event.
        const size_t before = host.menus->Calls().size();
        const QuilVariant result = OnEvent(addIn.Get(), c.event, c.p1, c.p2, *empty.Get());
        EXPECT_EQ(result.Type(), c.resultType) << c.event;
        if (c.resultType == VT_BOOL) {
            EXPECT_EQ(result.IsTrue(), c.resultTrue) << c.event;
        }
        const std::vector<Call>& calls = host.menus->Calls();
        if (!c.menuCall) {
            EXPECT_EQ(calls.size(), before) << c.event;
            continue;
        }
        // ASSERT stops here, because calls.back() would otherwise inspect a call that belongs to
        // an earlier case.
        ASSERT_EQ(calls.size(), before + 1) << c.event;
        const Call& call = calls.back();
        EXPECT_EQ(call.member, c.menuCall);
        // AddMenu and DeleteMenu are both expected with the same three arguments: the caption, the
        // short integer 3 and the add-in's id as text.
        ASSERT_EQ(call.arguments.size(), 3u);
        EXPECT_EQ(call.arguments[0].AsText(), L"Database C++ form wizard");
        EXPECT_EQ(call.arguments[1].Type(), VT_I2);
        EXPECT_EQ(call.arguments[1].iVal, 3);
        EXPECT_EQ(call.arguments[2].AsText(), L"-32767");
    }

    // A menu handler that refuses: the connection fails, which the environment reads as Null.
    FakeHost refusing(E_FAIL);
    // Unlike the first case, these objects are passed by value rather than through VT_BYREF
    // references.
    const QuilVariant refusingDocuments = QuilVariant::Object(refusing.documents.Get());
    const QuilVariant refusingProject = QuilVariant::Object(refusing.project.Get());
    // With AddMenu answering E_FAIL, OnEvent must answer VT_NULL rather than VT_EMPTY.
    EXPECT_EQ(OnEvent(addIn.Get(), 250, *refusingDocuments.Get(), *refusingProject.Get(), *empty.Get()).Type(), VT_NULL);
}

TEST_F(TablemakerAddIn, TheWizardRunsOverTheDisabledMainWindow) {
    // A visible STATIC window acts as the environment's main window; its handle reaches the add-in
    // through GetMainWindow.
    HWND main = CreateWindowExW(0, L"STATIC", L"Quillon", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                                nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_TRUE(main);
    FakeHost host(S_OK, main);
    // TemplateFile() and WizardShown() are assignable through the class itself, so they act as
    // process-wide settings; each hook set here is reset after its run.
    WizardAddIn::TemplateFile() = (testing::BuiltFolder() / kTemplateDataFile).wstring();
    bool mainDisabledWhileShown = false;
    bool shown = false;
    // The hook samples the state while the wizard is visible, then posts a Cancel click;
    // PostMessageW rather than SendMessageW lets the wizard's own message loop handle the click
    // after the hook returns.
    WizardAddIn::WizardShown() = [&](WizardWindow& wizard) {
        shown = IsWindowVisible(wizard.Handle()) != FALSE;
        mainDisabledWhileShown = IsWindowEnabled(main) == FALSE;
        PostMessageW(wizard.Handle(), WM_COMMAND, MAKEWPARAM(kCancel, BN_CLICKED), 0);
    };
    // This add-in is created in the test's own process, not through COM, so the hooks above reach
    // it; the static_cast goes through ITablemakerWizard to reach IDispatch.
    QuilComPtr<IDispatch> addIn(static_cast<ITablemakerWizard*>(new WizardAddIn()));
    const QuilVariant documents = QuilVariant::Object(host.documents.Get());
    const QuilVariant project = QuilVariant::Object(host.project.Get());
    const QuilVariant empty = Text(L"");
    const QuilVariant caption = Text(L"Database C++ form wizard");
    // Event 250 hands over the host whose documents object answers GetMainWindow with main.
    OnEvent(addIn.Get(), 250, *documents.Get(), *project.Get(), *empty.Get());
    // Event 131 with the wizard's caption returns only after the wizard has closed, so both flags
    // have been set by then.
    const QuilVariant result = OnEvent(addIn.Get(), 131, *caption.Get(), *empty.Get(), *empty.Get());
    WizardAddIn::WizardShown() = nullptr;
    EXPECT_EQ(result.Type(), VT_EMPTY);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(mainDisabledWhileShown);
    // The main window must be enabled again once the wizard closes.
    EXPECT_TRUE(IsWindowEnabled(main));

    // Disconnected while the wizard runs: the command goes and the wizard closes.
    bool closedBy251 = false;
    WizardAddIn::WizardShown() = [&](WizardWindow& wizard) {
        // Event 251 arrives while the wizard is still running, as a call nested inside the
        // wizard's run.
        OnEvent(addIn.Get(), 251, *empty.Get(), *empty.Get(), *empty.Get());
        // Unloaded() is read as soon as 251 returns, so the wizard must close during that call
        // rather than afterwards.
        closedBy251 = wizard.Unloaded();
    };
    OnEvent(addIn.Get(), 131, *caption.Get(), *empty.Get(), *empty.Get());
    WizardAddIn::WizardShown() = nullptr;
    EXPECT_TRUE(closedBy251);
    // Exactly one DeleteMenu: the nested 251 removes the menu once, and closing the wizard does
    // not remove it again.
    EXPECT_EQ(host.menus->CallsOf(L"DeleteMenu").size(), 1u);
    EXPECT_TRUE(IsWindowEnabled(main));
    DestroyWindow(main);
}

}  // namespace
}  // namespace quil::tablemaker::win
