// Prints how long a keystroke in a code document takes to show quick help's member list,
// painted: after "->" for a project class of 500 members, and after two letters that match
// thousands of names of the Win32 quick-help file. Each figure is set against the goal of
// 50 ms, and a keystroke with quick help is set against the same keystroke with it off
// (the peer: what typing costs without quick help), measured in the same run.
//
//   bench_quick_help_keys [QUICKHELPFILE]   (default: the build's Quillon.qhf)
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Utf8.h"
#include "components/ProjectModel.h"
#include "editor/clsIHelp.h"
#include "editor/frmDocument.h"
#include "project/clsDocuments.h"
#include "shell/frmMain.h"

namespace {

// Each figure is divided by this goal: for example, 60 ms gives 1.20 times the goal.
constexpr double kGoalMs = 50.0;

double Now() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return static_cast<double>(counter.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// Takes its own copy and returns the upper middle after sorting. With the 15 runs used here that
// is index 7, the exact middle.
double Median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The path is converted to UTF-8 for the stream. Binary mode writes the "\r\n" endings exactly as
// given.
void WriteFile(const std::wstring& path, const std::string& text) {
    std::ofstream out(ToUtf8(path), std::ios::binary);
    out << text;
}

// Cuts the program's path at its last backslash and climbs two folders from there. For
// "X:\a\b\c\bench.exe" this gives "X:\a\b\c\..\..\components\quick_help\data\Quillon.qhf".
std::wstring DefaultQuickHelpFile() {
    wchar_t module[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, module, MAX_PATH);
    std::wstring folder = module;
    folder.resize(folder.find_last_of(L'\\'));
    return folder + L"\\..\\..\\components\\quick_help\\data\\Quillon.qhf";
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const std::wstring quickHelpFile = argc > 1 ? argv[1] : DefaultQuickHelpFile();
    // A missing quick-help file ends the run before OLE starts or any file is written.
    if (GetFileAttributesW(quickHelpFile.c_str()) == INVALID_FILE_ATTRIBUTES) {
        std::fprintf(stderr, "no quick-help file at %ls\n", quickHelpFile.c_str());
        return 1;
    }
    OleInitialize(nullptr);
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    const std::wstring folder = std::wstring(temp) + L"quillon_bench_quick_help";
    // If the folder already exists, the call fails quietly and the files are written over.
    CreateDirectoryW(folder.c_str(), nullptr);

    // A class of 500 members: 250 functions and 250 variables.
    std::string header = "class CBig {\r\npublic:\r\n";
    for (int i = 0; i < 250; ++i) header += "    void Method" + std::to_string(i) + "(int a, int b);\r\n";
    for (int i = 0; i < 250; ++i) header += "    int m_value" + std::to_string(i) + ";\r\n";
    header += "};\r\n";
    WriteFile(folder + L"\\Big.h", header);
    const std::wstring source = folder + L"\\Use.cpp";
    // Its fourth line, only four spaces inside Use(), is where big is in scope. That is the line
    // each keystroke rewrites.
    WriteFile(source, "#include \"Big.h\"\r\nvoid Use() {\r\n    CBig* big = new CBig;\r\n    \r\n}\r\n");
    const std::wstring projectFile = folder + L"\\Big.qcp";
    WriteFile(projectFile, "[Project]\r\nName=Big\r\nBuilderId=7\r\nProjectType=0\r\n\r\n[Files]\r\n1, yes, Use.cpp\r\n2, yes, Big.h\r\n");
    std::unique_ptr<ProjectModel> model = CreateProjectModel();
    ProjectModel& component = *model;
    component.SetAsyncLoad(false);
    if (!component.LoadProject(ToUtf8(projectFile))) {
        std::fprintf(stderr, "the project did not load: %s\n", component.LastError().c_str());
        return 1;
    }

    auto main = std::make_unique<frmMain>();
    if (!main->Load(GetModuleHandleW(nullptr))) return 1;
    ShowWindow(main->Handle(), SW_SHOW);
    auto documents = std::make_unique<clsDocuments>(*main);
    clsIHelp& help = *documents->QuickHelp();
    // Quick help reaches the file, the project and the file entries through these lambdas, which
    // capture by reference. FindByPath gives null for a path that is not in the project.
    help.quickHelpFile = [&] { return quickHelpFile; };
    help.project = [&] { return &component; };
    help.fileEntry = [&](const std::wstring& path) { return component.Files().FindByPath(ToUtf8(path)); };
    frmDocument* document = documents->OpenExternalFile(source);
    if (!document) return 1;
    Pump();

    const double buildStart = Now();
    // Polls until the index file loads, pumping and sleeping 1 ms between tries and giving up
    // after a minute. buildMs therefore includes the polling.
    while (!help.LoadIndexFile()) {
        Pump();
        Sleep(1);
        if (Now() - buildStart > 60000) {
            std::fprintf(stderr, "the index was not built within a minute\n");
            return 1;
        }
    }
    const double buildMs = Now() - buildStart;
    std::printf("quick-help file %ls: %zu names, %zu members, index built on its worker in %.0f ms\n",
                quickHelpFile.c_str(), help.Index()->GlobalCount(), help.Index()->MemberCount(), buildMs);

    SourceEditor& editor = document->tBox();
    HWND list = document->MemberList();
    // One keystroke: the line holds `before`, the key types `key`; until the list is painted.
    auto keystroke = [&](const std::wstring& before, wchar_t key) {
        editor.ReplaceLine(4, before);
        editor.SetLineNum(4);
        editor.SetColNum(static_cast<int>(before.size()) + 1);
        ShowWindow(list, SW_HIDE);
        Pump();
        const double start = Now();
        SendMessageW(editor.hWnd(), WM_CHAR, key, 1);
        if (IsWindowVisible(list)) UpdateWindow(list);
        UpdateWindow(editor.hWnd());
        return Now() - start;
    };
    // Fifteen keystrokes each, with the median reported.
    auto measure = [&](const std::wstring& before, wchar_t key) {
        std::vector<double> times;
        for (int i = 0; i < 15; ++i) times.push_back(keystroke(before, key));
        return Median(times);
    };

    const double members = measure(L"    big-", L'>');
    // Read right after the measurement, so the count is the list left by the last of the 15
    // keystrokes.
    const LRESULT memberCount = SendMessageW(list, LB_GETCOUNT, 0, 0);
    const double global = measure(L"    G", L'e');
    const LRESULT globalCount = SendMessageW(list, LB_GETCOUNT, 0, 0);
    const double plainWithHelp = measure(L"    int total = 1", L'2');

    // Both quick-help settings are turned off and applied before the peer measurements.
    // plainWithout is the divisor of the last ratio.
    documents->SetSettings(L"ListMembers", L"0");
    documents->SetSettings(L"AutoParams", L"0");
    documents->ApplyDefaults();
    const double plainWithout = measure(L"    int total = 1", L'2');
    const double memberWithout = measure(L"    big-", L'>');

    std::printf("keystroke to the list painted, \"->\" on a class of 500 members (%ld entries): %7.2f ms = %.2f x the %.0f ms goal\n",
                static_cast<long>(memberCount), members, members / kGoalMs, kGoalMs);
    std::printf("keystroke to the list painted, \"Ge\" in the quick-help file (%ld entries): %7.2f ms = %.2f x the %.0f ms goal\n",
                static_cast<long>(globalCount), global, global / kGoalMs, kGoalMs);
    std::printf("the same keystrokes with quick help off (peer): \"->\" %.2f ms, a digit %.2f ms\n", memberWithout, plainWithout);
    // For example, 3.0 ms with quick help against 2.0 ms without prints 1.50.
    std::printf("a keystroke with no list to show (a digit): %.2f ms with quick help, %.2f x the keystroke without\n",
                plainWithHelp, plainWithHelp / plainWithout);

    // The line rewrites left the document changed, so it is marked clean before UnloadAll.
    editor.SetDirty(false);
    documents->UnloadAll();
    // The documents are released before the main window they were built on.
    documents.reset();
    main.reset();
    // The three files are deleted first, because RemoveDirectoryW removes only an empty folder.
    for (const wchar_t* name : {L"Big.h", L"Use.cpp", L"Big.qcp"}) DeleteFileW((folder + L"\\" + name).c_str());
    RemoveDirectoryW(folder.c_str());
    OleUninitialize();
    return 0;
}
