// The application object's COM server side: switches, registry entries, class objects
// and the lock count, with a local server and an in-process server built on the library.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "quil/QuilApp.h"
#include "quil/QuilDispatchDriver.h"
#include "quil/QuilPrompt.h"
#include "quil/QuilWindow.h"
#include "server/TestThing.h"

namespace {

// The directory of the running test executable, with its trailing separator kept, plus "server\"
// and the file. If no separator is found, npos + 1 wraps to 0 and the path is relative.
std::wstring ServerPath(const wchar_t* file) {
    wchar_t exe[MAX_PATH];
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring path(exe);
    return path.substr(0, path.find_last_of(L"\\/") + 1) + L"server\\" + file;
}

DWORD RunServer(const std::wstring& arguments) {
    // The executable path is quoted so spaces in it survive. CreateProcessW needs a writable
    // command buffer, which data() of the non-const string gives.
    std::wstring command = L"\"" + ServerPath(L"quiltestserver.exe") + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // 0xFFFFFFFF marks a process that did not start. 0xFFFFFFFE stays if the exit code cannot be
    // read. A server still running after 30 seconds reports STILL_ACTIVE (259).
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return 0xFFFFFFFF;
    WaitForSingleObject(process.hProcess, 30000);
    DWORD code = 0xFFFFFFFE;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}

// The default value of a key under HKEY_CLASSES_ROOT, or "<missing>".
std::string ClassesValue(const std::string& key) {
    HKEY handle = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) return "<missing>";
    char value[512] = {};
    // One byte is held back so the buffer stays null-terminated even when the value fills it. "<no
    // value>" means the key exists but its default value could not be read.
    DWORD size = sizeof value - 1;
    const LONG result = RegQueryValueExA(handle, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(handle);
    return result == ERROR_SUCCESS ? value : "<no value>";
}

// Each wide character is cast straight to char, so the result matches the registry's narrow text
// only for paths made of single-byte characters.
std::string Narrow(const std::wstring& text) {
    std::string out;
    for (wchar_t c : text) out += static_cast<char>(c);
    return out;
}

const std::string kClsid = QuilGuidText(CLSID_TestThing);

}  // namespace

TEST(ComSwitches, TheWholeCommandLineIsComparedIgnoringCase) {
    struct Case { const char* line; int code; };
    // The expected codes are 1 for embedding or automation, 2 for registering and 3 for
    // unregistering. The whole line must match, so "/regserver extra" gives 0. Empty and null
    // lines also give 0, and "/automation" with a slash does not match.
    const Case cases[] = {
        {"-embedding", 1}, {"-EMBEDDING", 1}, {"-Embedding", 1}, {"automation", 1}, {"/automation", 0},
        {"/regserver", 2}, {"REGSERVER", 2},  {"-register", 2},  {"/regserver extra", 0}, {"/unregserver", 3},
        {"unregister", 3}, {"", 0},           {nullptr, 0},      {"file.txt", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(QuilSwitchCode(c.line), c.code) << (c.line ? c.line : "(null)");
}

TEST(ComManager, RegistryEntriesInTheirOrder) {
    QuilComManager manager("C:\\apps\\server.exe", kTestServerClasses, false);
    ASSERT_EQ(manager.ClassCount(), 1);
    // Registry entries come as key and default-value pairs in this exact order. Only the server
    // kind changes entry 1, from LocalServer32 to InprocServer32.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"CLSID\\" + kClsid, "TestThing"},
        {"CLSID\\" + kClsid + "\\LocalServer32", "C:\\apps\\server.exe"},
        {"CLSID\\" + kClsid + "\\ProgID", "QuilTest.TestThing"},
        {"QuilTest.TestThing", "TestThing"},
        {"QuilTest.TestThing\\CLSID", kClsid},
        {"CLSID\\" + kClsid + "\\TypeLib", QuilGuidText(LIBID_QuilTestServerLib)},
    };
    EXPECT_EQ(manager.RegistryEntries(), expected);
    QuilComManager inProcess("C:\\apps\\server.dll", kTestServerClasses, true);
    EXPECT_EQ(inProcess.RegistryEntries()[1].first, "CLSID\\" + kClsid + "\\InprocServer32");
}

TEST(ComServer, LocalServerRegistersServesAndUnregisters) {
    ASSERT_EQ(RunServer(L"/regserver"), 0u);
    EXPECT_EQ(ClassesValue("CLSID\\" + kClsid), "TestThing");
    EXPECT_EQ(ClassesValue("CLSID\\" + kClsid + "\\LocalServer32"), Narrow(ServerPath(L"quiltestserver.exe")));
    EXPECT_EQ(ClassesValue("QuilTest.TestThing\\CLSID"), kClsid);
    ITypeLib* library = nullptr;
    // Type library version 1.0 must be registered along with the class.
    ASSERT_EQ(LoadRegTypeLib(LIBID_QuilTestServerLib, 1, 0, 0, &library), S_OK);  // the type library too
    library->Release();

    {
        // The driver lives in its own block so it goes out of scope before the server is
        // unregistered.
        QuilDispatchDriver thing;
        ASSERT_TRUE(thing.CreateObject("QuilTest.TestThing")) << std::hex << thing.GetLastResult();
        // Dispid 4 returns the serving process id, which must differ from this process for a local
        // server. Dispid 1 with 40 and 2 gives 42.
        EXPECT_NE(thing.Get<long>(4), static_cast<long>(GetCurrentProcessId()));  // served by another process
        EXPECT_EQ(thing.Call<long>(1, 40, 2), 42);
        thing.Put(2, static_cast<const wchar_t*>(L"renamed"));
        EXPECT_EQ(thing.Get<QuilString>(2), "renamed");
    }

    ASSERT_EQ(RunServer(L"/unregserver"), 0u);
    for (const char* key : {"", "\\LocalServer32", "\\ProgID", "\\TypeLib"})
        EXPECT_EQ(ClassesValue("CLSID\\" + kClsid + key), "<missing>") << key;
    EXPECT_EQ(ClassesValue("QuilTest.TestThing"), "<missing>");
}

TEST(ComServer, InProcessServerRegistersAndFollowsTheLockCount) {
    HMODULE module = LoadLibraryW(ServerPath(L"quiltestinproc.dll").c_str());
    ASSERT_TRUE(module);
    using Entry = HRESULT(STDAPICALLTYPE*)();
    using GetClassObject = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**);
    auto registerServer = reinterpret_cast<Entry>(GetProcAddress(module, "DllRegisterServer"));
    auto unregisterServer = reinterpret_cast<Entry>(GetProcAddress(module, "DllUnregisterServer"));
    auto canUnload = reinterpret_cast<Entry>(GetProcAddress(module, "DllCanUnloadNow"));
    auto getClassObject = reinterpret_cast<GetClassObject>(GetProcAddress(module, "DllGetClassObject"));
    ASSERT_TRUE(registerServer && unregisterServer && canUnload && getClassObject);

    EXPECT_EQ(registerServer(), S_OK);
    EXPECT_EQ(ClassesValue("CLSID\\" + kClsid + "\\InprocServer32"), Narrow(ServerPath(L"quiltestinproc.dll")));

    IClassFactory* factory = nullptr;
    // The factory refuses any class id it does not serve.
    EXPECT_EQ(getClassObject(CLSID_NULL, IID_IClassFactory, reinterpret_cast<void**>(&factory)), CLASS_E_CLASSNOTAVAILABLE);
    ASSERT_EQ(getClassObject(CLSID_TestThing, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
    // Holding the class factory alone does not keep the DLL loaded. Only objects handed out, or a
    // LockServer(TRUE), make DllCanUnloadNow return S_FALSE.
    EXPECT_EQ(canUnload(), S_OK);
    IUnknown* aggregate = nullptr;
    // Passing an outer unknown asks for aggregation, which the factory refuses.
    EXPECT_EQ(factory->CreateInstance(reinterpret_cast<IUnknown*>(factory), IID_IUnknown,
                                      reinterpret_cast<void**>(&aggregate)),
              CLASS_E_NOAGGREGATION);
    IDispatch* thing = nullptr;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IDispatch, reinterpret_cast<void**>(&thing)), S_OK);
    EXPECT_EQ(canUnload(), S_FALSE);  // an object is out
    thing->Release();
    EXPECT_EQ(canUnload(), S_OK);
    factory->LockServer(TRUE);
    EXPECT_EQ(canUnload(), S_FALSE);
    factory->LockServer(FALSE);
    EXPECT_EQ(canUnload(), S_OK);
    factory->Release();

    EXPECT_EQ(unregisterServer(), S_OK);
    EXPECT_EQ(ClassesValue("CLSID\\" + kClsid), "<missing>");
    FreeLibrary(module);
}

namespace {

std::vector<std::string> g_messages;

// Replaces the message box: records "caption: text" and answers OK without showing anything.
int RecordMessage(HWND, const char* text, const char* caption, UINT) {
    g_messages.push_back(std::string(caption) + ": " + text);
    return IDOK;
}

}  // namespace

TEST(ComServer, FailedRegistrationEndsTheProgramWithMinusOne) {
    // This test program carries no type library of its own, so registering it fails.
    struct App : QuilApp {
        const QuilClassEntry* GetClassTable() override { return kTestServerClasses; }
    };
    g_messages.clear();
    const QuilMessageBoxHook previous = QuilSetMessageBoxHook(&RecordMessage);
    int result = 0;
    {
        App app;
        // "/regserver" makes Run register this executable's classes. Registration fails without a
        // type library, so Run shows the message and returns -1.
        result = app.Run(GetModuleHandleA(nullptr), nullptr, "/regserver", SW_HIDE);
    }
    QuilSetMessageBoxHook(previous);
    EXPECT_EQ(result, -1);
    EXPECT_EQ(g_messages, (std::vector<std::string>{
                              "Application: Can not start COM manager of the app\r\nApplication will terminate!"}));
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    // Removes whatever registry entries the failed registration may have written under this
    // executable's path.
    QuilComManager(path, kTestServerClasses, false).Unregister();
}

TEST(ComServer, ClosingTheMainWindowWhileClientsHoldObjectsAsks) {
    struct FormApp : QuilApp {
        QuilWindow form;
        BOOL InitInstance() override {
            // A client holds an object, and the main window closes at once.
            QuilLockModule();
            if (!form.CreateFromDescription(nullptr, "frmKinds")) return FALSE;
            m_pMainWnd = &form;
            // WM_CLOSE is posted, not sent, so the close happens inside Run's message loop while
            // the lock is still held.
            PostMessageA(form.m_hWnd, WM_CLOSE, 0, 0);
            return TRUE;
        }
    };
    g_messages.clear();
    const QuilMessageBoxHook previous = QuilSetMessageBoxHook([](HWND, const char* text, const char* caption, UINT flags) {
        g_messages.push_back(std::string(caption) + ": " + text);
        // Yes/no prompts are answered Yes, so the program ends anyway and Run returns 0.
        return (flags & MB_YESNO) ? IDYES : IDOK;
    });
    {
        FormApp app;
        EXPECT_EQ(app.Run(GetModuleHandleA(nullptr), nullptr, "", SW_HIDE), 0);
    }
    QuilSetMessageBoxHook(previous);
    QuilUnlockModule();
    EXPECT_EQ(g_messages,
              (std::vector<std::string>{"Application: OLE Clients are still accessing this program. Terminate anyway?"}));
}
