/*
 * Builds the add-in test environment in two layers. Once per suite, OLE is started, the
 * environment's type library is registered and both test add-ins are registered: the in-process
 * one through its own DllRegisterServer export, and the local server by running it with
 * /regserver. The end of the suite unregisters both and stops OLE. For each test, SetUp builds the
 * main window, documents, host, menus and documents face, each taking the ones before it, and
 * TearDown takes them down in reverse. The other helpers write the add-in file, load it and call
 * the loaded add-ins by name.
 */
#include "AddInTestSupport.h"

#include "project/AddInList.h"

#include <fstream>
#include <sstream>

#include "app/AddInWiring.h"
#include "base/EventLog.h"

namespace {

std::wstring BesideTests(const std::wstring& file) {
    wchar_t exe[MAX_PATH];
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring path(exe);
    return path.substr(0, path.find_last_of(L"\\/") + 1) + L"addins\\" + file;
}

// Runs the program and waits at most 30 seconds. 0xFFFFFFFF means it could not be started.
// Otherwise the exit code is returned, and a process still running at the timeout reads as
// STILL_ACTIVE (259), so a hung registration never passes for 0.
DWORD RunAndWait(const std::wstring& program, const std::wstring& arguments) {
    std::wstring command = L"\"" + program + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // The program is quoted so a folder with spaces stays one token. CreateProcessW may write into
    // its command line, so it gets the writable buffer from command.data().
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return 0xFFFFFFFF;
    WaitForSingleObject(process.hProcess, 30000);
    // Stays when GetExitCodeProcess fails, so that failure is not read as success either.
    DWORD code = 0xFFFFFFFE;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}

// Loads the in-process add-in, calls the named export as a function with no arguments that returns
// an HRESULT, and unloads it again. A missing DLL or export gives E_FAIL.
HRESULT CallDllEntry(const char* entry) {
    HMODULE module = LoadLibraryW(BesideTests(L"quiltestaddin_inproc.dll").c_str());
    if (!module) return E_FAIL;
    using Entry = HRESULT(STDAPICALLTYPE*)();
    auto function = reinterpret_cast<Entry>(reinterpret_cast<void*>(GetProcAddress(module, entry)));
    const HRESULT hr = function ? function() : E_FAIL;
    FreeLibrary(module);
    return hr;
}

}  // namespace

// OLE comes before any registration. Each ASSERT ends the setup at its first failure, so a later
// registration is not tried after an earlier one fails.
void AddInTest::SetUpTestSuite() {
    OleInitialize(nullptr);
    ASSERT_EQ(RegisterEnvironmentTypeLibrary(), S_OK);
    ASSERT_EQ(CallDllEntry("DllRegisterServer"), S_OK);
    ASSERT_EQ(RunAndWait(BesideTests(L"quiltestaddin_local.exe"), L"/regserver"), 0u);
}

void AddInTest::TearDownTestSuite() {
    CallDllEntry("DllUnregisterServer");
    RunAndWait(BesideTests(L"quiltestaddin_local.exe"), L"/unregserver");
    OleUninitialize();
}

// The add-in file is deleted so a test starts without one unless it calls WriteAddInFile. The
// window is loaded before the host because the host takes its handle as owner and for its main
// window face.
void AddInTest::SetUp() {
    ShellTest::SetUp();
    addInFile = TempPath(L"QuilAddsTest.ini");
    logFile = TempPath(L"QuillonAddInTest.log");
    DeleteFileW(addInFile.c_str());
    EventLog::Instance().Start(logFile, true);
    main = std::make_unique<frmMain>();
    ASSERT_TRUE(main->Load(GetModuleHandleW(nullptr)));
    ShowWindow(main->Handle(), SW_SHOW);
    documents = std::make_unique<clsDocuments>(*main);
    host = std::make_unique<clsAddIns>(PrivateIni(addInFile));
    // Whether the real project builder and database wizard are registered in this prefix
    // depends on which tests ran before: here they never are, and their default slots cannot
    // be loaded.
    host->createObject = [](const std::wstring& progId) -> IDispatch* {
        return progId == kDefaultAddIn || progId == kWizardAddIn ? nullptr : clsAddIns::CreateByProgId(progId);
    };
    host->owner = main->Handle();
    host->helpList = &helpList;
    host->mainWindow = QuilComPtr<IDispatch>(CreateMainWindowFace(main->Handle()));
    menus = std::make_unique<clsMenus>(main->Menus(), *host, main.get());
    face = CreateDocumentsFace({documents.get(), main.get(), nullptr, menus.get(), host.get()});
    ConnectAddInsToMainWindow(*main, *host, *menus);
}

// Add-ins are unloaded first, while the face, menus and window they were given still exist. The
// face's one reference is then released, and the objects go in reverse order of creation.
void AddInTest::TearDown() {
    host->UnloadAddins();
    if (face) face->Release();
    menus.reset();
    host.reset();
    documents.reset();
    main.reset();
    DeleteFileW(addInFile.c_str());
    EventLog::Instance().Start(L"", false);
    DeleteFileW(logFile.c_str());
    ShellTest::TearDown();
}

// Count is written exactly as given, apart from how many ProgIDs follow, so a test can write a
// Count that disagrees with the entries. Entries are numbered from 1: {"A", "B"} writes Addin1=A
// and Addin2=B.
void AddInTest::WriteAddInFile(const std::wstring& count, const std::vector<std::wstring>& progIds) {
    PrivateIni ini(addInFile);
    ini.Set(L"AddIns", L"Count", count);
    for (size_t i = 0; i < progIds.size(); ++i) ini.Set(L"AddIns", L"Addin" + std::to_wstring(i + 1), progIds[i]);
}

void AddInTest::Load() { host->LoadAddIns(face, nullptr); }

// The action is the one argument to the add-in's Run method. A failed call also comes back as
// text, "call failed: " plus the error, so a test compares one string either way.
std::wstring AddInTest::Run(int slot, const std::wstring& action) {
    ComVariant answer;
    AddInFailure failure;
    if (!CallByName(host->GetAddinByIndex(slot), L"Run", DISPATCH_METHOD, {*ComVariant::Text(action).Get()}, &answer,
                    &failure))
        return L"call failed: " + AddInErrorText(failure);
    return answer.AsText();
}

std::wstring AddInTest::Events(IDispatch* addIn) {
    ComVariant lines;
    // Read as a property. A failure here carries no detail beyond "call failed".
    if (!CallByName(addIn, L"Events", DISPATCH_PROPERTYGET, {}, &lines, nullptr)) return L"call failed";
    return lines.AsText();
}

std::wstring AddInTest::Events(int slot) { return Events(host->GetAddinByIndex(slot)); }

std::string AddInTest::LogText() const { return ReadBytes(logFile); }
