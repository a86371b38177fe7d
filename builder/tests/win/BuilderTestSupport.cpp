/*
 * Helpers for tests that drive the builder add-in as its host would. The suite setup loads the
 * add-in's DLL and calls its self-registration entry point, and each test creates the builder by
 * ProgID. Each test also gets fresh fake document and project objects and an empty temporary
 * folder named after the test. The member helpers send host events, queue dialog answers, start
 * builds and split build summaries. The free helpers read and write files and find a built
 * program's window. They also read text from controls in another process and feed real mouse and
 * keyboard input.
 */
#include "BuilderTestSupport.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

namespace quil::builder::testing {
namespace {

// The add-in's DLL, built two folders up (<build>/builder/tests/win/ -> <build>/builder/).
std::filesystem::path BuilderDll() {
    wchar_t exe[MAX_PATH];
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    return std::filesystem::path(exe).parent_path().parent_path().parent_path() / L"QuilBuilder.dll";
}

// Loads the DLL, calls one parameterless exported entry and unloads it again. If either the DLL or
// the export cannot be found, the result is E_FAIL.
HRESULT CallDllEntry(const char* entry) {
    HMODULE module = LoadLibraryW(BuilderDll().c_str());
    if (!module) return E_FAIL;
    using Entry = HRESULT(STDAPICALLTYPE*)();
    auto function = reinterpret_cast<Entry>(reinterpret_cast<void*>(GetProcAddress(module, entry)));
    const HRESULT hr = function ? function() : E_FAIL;
    FreeLibrary(module);
    return hr;
}

// The result points into value's own VARIANT, so value must stay alive for as long as the
// reference is passed on.
VARIANT ByReference(QuilVariant& value) {
    VARIANT reference;
    VariantInit(&reference);
    reference.vt = VT_BYREF | VT_VARIANT;
    reference.pvarVal = value.Get();
    return reference;
}

// Splits on every bar, so "1|a|" gives {"1","a"} and "|a" gives {"","a"}. Empty text gives no
// fields.
std::vector<std::wstring> SplitBars(const std::wstring& text) {
    std::vector<std::wstring> fields;
    std::wstringstream stream(text);
    for (std::wstring field; std::getline(stream, field, L'|');) fields.push_back(field);
    return fields;
}

// The caller sets process; window stays null until the enumeration finds a match.
struct FoundWindow {
    DWORD process;
    HWND window = nullptr;
};

// Returning FALSE ends EnumWindows at the first visible top-level window that the process owns;
// TRUE keeps it going.
BOOL CALLBACK TakeVisibleWindowOf(HWND window, LPARAM l) {
    auto* wanted = reinterpret_cast<FoundWindow*>(l);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != wanted->process || !IsWindowVisible(window)) return TRUE;
    wanted->window = window;
    return FALSE;
}

}  // namespace

// Errors from removing and creating the folder are swallowed, so the path is returned even if the
// folder could not be made.
std::filesystem::path FreshFolder(const std::wstring& name) {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::filesystem::path folder = std::filesystem::path(temp) / L"QuilBuilderTests" / name;
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    std::filesystem::create_directories(folder, error);
    return folder;
}

// A missing or unreadable file gives an empty string. Binary mode keeps CR LF pairs as they are.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
bool Contains(const std::wstring& text, const std::wstring& part) { return text.find(part) != std::wstring::npos; }

// Polls every 100 ms until a window turns up or the deadline passes. On timeout the result is
// null.
HWND MainWindowOf(DWORD process, DWORD timeout) {
    const ULONGLONG until = GetTickCount64() + timeout;
    FoundWindow found{process};
    while (!found.window && GetTickCount64() < until) {
        EnumWindows(&TakeVisibleWindowOf, reinterpret_cast<LPARAM>(&found));
        if (!found.window) Sleep(100);
    }
    return found.window;
}

std::wstring TextOf(HWND window) {
    // By message: for a control of another process GetWindowText gives only its title, not
    // the text an edit control holds.
    wchar_t text[256] = {};
    DWORD_PTR copied = 0;
    // Reads at most 255 characters plus the terminator. If the target hangs or the 5 s timeout
    // passes, the zeroed buffer gives an empty string.
    SendMessageTimeoutW(window, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000, &copied);
    return text;
}

// The button events carry no move flags, so the click lands wherever SetCursorPos just put the
// cursor.
void ClickAt(POINT point) {
    SetCursorPos(point.x, point.y);
    INPUT inputs[2] = {};
    for (INPUT& input : inputs) input.type = INPUT_MOUSE;
    inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, inputs, sizeof(INPUT));
}

void ClickOn(HWND window) {
    RECT place{};
    GetWindowRect(window, &place);
    // Clicks the centre of the window's screen rectangle; for left 100 and right 300 that is x
    // 200.
    ClickAt(POINT{(place.left + place.right) / 2, (place.top + place.bottom) / 2});
}

// For {VK_END, VK_SHIFT, VK_HOME} the input is End down, End up, Shift down, Home down, Home up,
// Shift up. All of it goes in one SendInput call, so no other input lands between the events.
void PressKeys(std::initializer_list<WORD> keys) {
    std::vector<INPUT> inputs;
    bool shift = false;
    for (WORD key : keys) {
        if (key == VK_SHIFT) {
            shift = true;
        }
        INPUT down{};
        down.type = INPUT_KEYBOARD;
        down.ki.wVk = key;
        inputs.push_back(down);
        if (key == VK_SHIFT) continue;
        INPUT up = down;
        up.ki.dwFlags = KEYEVENTF_KEYUP;
        inputs.push_back(up);
    }
    if (shift) {
        INPUT up{};
        up.type = INPUT_KEYBOARD;
        up.ki.wVk = VK_SHIFT;
        up.ki.dwFlags = KEYEVENTF_KEYUP;
        inputs.push_back(up);
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

void TypeText(const std::wstring& text) {
    std::vector<INPUT> inputs;
    for (wchar_t c : text) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        // With KEYEVENTF_UNICODE the UTF-16 unit travels in wScan and wVk stays 0, so text does
        // not depend on the keyboard layout.
        input.ki.wScan = c;
        input.ki.dwFlags = KEYEVENTF_UNICODE;
        inputs.push_back(input);
        input.ki.dwFlags |= KEYEVENTF_KEYUP;
        inputs.push_back(input);
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// Registration happens once for the whole suite; SetUp relies on it to resolve the ProgID.
void BuilderTest::SetUpTestSuite() {
    OleInitialize(nullptr);
    ASSERT_EQ(CallDllEntry("DllRegisterServer"), S_OK);
}

void BuilderTest::TearDownTestSuite() {
    CallDllEntry("DllUnregisterServer");
    OleUninitialize();
}

void BuilderTest::SetUp() {
    CLSID id{};
    ASSERT_EQ(CLSIDFromProgID(L"QuilRAravevi.Builder", &id), S_OK);
    ASSERT_EQ(CoCreateInstance(id, nullptr, CLSCTX_INPROC_SERVER, IID_IQuilBuilder, builder.PutVoid()), S_OK);
    // Holds no reference of its own; it is valid only while builder holds the object.
    dispatch = builder.Get();
    // These objects are released in TearDown.
    documents = new FakeDocuments;
    project = new FakeProject;
    std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Folder names cannot contain '/', so "Build/Odbc" becomes "Build_Odbc".
    std::replace(test.begin(), test.end(), '/', '_');  // a parameterised test's "Name/Param"
    folder = FreshFolder(std::wstring(test.begin(), test.end()));
}

void BuilderTest::TearDown() {
    if (builder) {
        // Sends event 251, stops the builder and waits up to 60 s for a build to end, all before
        // the builder is released.
        Event(251);
        builder->Stop();
        VARIANT_BOOL ended = VARIANT_FALSE;
        builder->WaitForBuild(60000, &ended);
    }
    builder.Reset();
    documents->Release();
    project->Release();
}

void BuilderTest::Connect() {
    QuilVariant documentsArgument = QuilVariant::Object(documents);
    QuilVariant projectArgument = QuilVariant::Object(project);
    QuilVariant mainArgument = QuilVariant::Object(nullptr);
    QuilVariant result;
    // Event 250 takes the three objects by reference; the main window argument is a null object.
    ASSERT_EQ(builder->OnEvent(250, ByReference(documentsArgument), ByReference(projectArgument),
                               ByReference(mainArgument), result.Put()),
              S_OK);
}

QuilVariant BuilderTest::Event(long code, const QuilVariant& p1, const QuilVariant& p2, const QuilVariant& p3) {
    QuilVariant result;
    // This uses EXPECT rather than ASSERT, so a failing event is reported but the test still
    // receives the (possibly empty) result.
    EXPECT_EQ(builder->OnEvent(code, *p1.Get(), *p2.Get(), *p3.Get(), result.Put()), S_OK) << "event " << code;
    return result;
}

void BuilderTest::Answer(const std::wstring& dialog, const std::wstring& answer) {
    builder->Answer(QuilBstr(dialog).Get(), QuilBstr(answer).Get());
}

std::wstring BuilderTest::Output() {
    QuilBstr text;
    builder->get_OutputText(text.Put());
    return text.Text();
}

std::filesystem::path BuilderTest::NewProject(const std::wstring& kind, const std::wstring& name) {
    Answer(L"ProjectKind", kind);
    // The answer is queued before event 1 is sent. With the default name, the created path must be
    // <folder>\Hello.qcp.
    const std::wstring created = Event(1, QuilVariant::Text(folder.wstring()), QuilVariant::Text(name)).AsText();
    EXPECT_EQ(created, (folder / (name + L".qcp")).wstring());
    return created;
}

// The default timeout is 600000 ms (ten minutes). If the summary is empty, the result has no
// fields.
std::vector<std::wstring> BuilderTest::BuildAndWait(const std::filesystem::path& projectFile, long mode, DWORD timeout) {
    VARIANT_BOOL started = VARIANT_FALSE, ended = VARIANT_FALSE;
    EXPECT_EQ(builder->Build(QuilBstr(projectFile.wstring()).Get(), mode, &started), S_OK);
    EXPECT_TRUE(started);
    builder->WaitForBuild(static_cast<LONG>(timeout), &ended);
    EXPECT_TRUE(ended) << "the build did not end in time";
    QuilBstr summary;
    builder->get_LastBuild(summary.Put());
    return SplitBars(summary.Text());
}

}  // namespace quil::builder::testing
