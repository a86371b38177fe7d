// Opening a large project: how long the user interface is held at a time while Quillon opens
// a project of 500 files and parses them. Quillon (as installed when the layout was built)
// starts with the project on its command line; from the moment its main window shows, this
// program keeps asking the main window's status bar for its text and times each answer: an
// answer that is slow to come is the user interface held. It stops when the status bar says
// "Ready" after the parsing. Prints the longest holds beside the limit (50 ms).
//   bench_project_open [QUILLON.EXE]
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "QuillonProcess.h"
#include "base/Settings.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr int kClassPairs = 250;  // a header and its source each: 500 files
constexpr double kLimitMs = 50;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
}

// Headers with a class of 30 member functions and 10 variables; sources defining them.
fs::path WriteProject(const fs::path& folder) {
    fs::create_directories(folder);
    std::string list;
    for (int i = 0; i < kClassPairs; ++i) {
        const std::string name = "Widget" + std::to_string(i);
        std::string header = "#pragma once\r\n#include <windows.h>\r\n\r\nclass C" + name + " : public CBase {\r\npublic:\r\n";
        std::string source = "#include \"" + name + ".h\"\r\n\r\n";
        for (int m = 0; m < 30; ++m) {
            const std::string method = "Handle" + std::to_string(m);
            header += "    // What happens on " + method + ".\r\n    HRESULT " + method + "(int x, const wchar_t* text);\r\n";
            source += "HRESULT C" + name + "::" + method + "(int x, const wchar_t* text)\r\n{\r\n";
            source += "    if (!text) return E_POINTER;\r\n    m_total += x;\r\n    return S_OK;\r\n}\r\n\r\n";
        }
        header += "private:\r\n";
        for (int v = 0; v < 10; ++v) header += "    int m_value" + std::to_string(v) + " = 0;\r\n";
        header += "    long m_total = 0;\r\n};\r\n";
        WriteText(folder / (name + ".h"), header);
        WriteText(folder / (name + ".cpp"), source);
        list += "1, yes, " + name + ".cpp\r\n2, yes, " + name + ".h\r\n";
    }
    const fs::path project = folder / "Widgets.qcp";
    WriteText(project, "[Project]\r\nName=Widgets\r\nBuilderId=0\r\nProjectType=0\r\n\r\n[Files]\r\n" + list);
    return project;
}

struct Tree {
    DWORD process;
    HWND biggest = nullptr;
    LRESULT count = -1;
};

BOOL CALLBACK FindTreeInChildren(HWND window, LPARAM l) {
    auto* tree = reinterpret_cast<Tree*>(l);
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    if (std::wstring(name) == L"SysTreeView32") {
        DWORD_PTR count = 0;
        if (SendMessageTimeoutW(window, TVM_GETCOUNT, 0, 0, SMTO_NORMAL, 1000, &count) &&
            static_cast<LRESULT>(count) > tree->count) {
            tree->count = static_cast<LRESULT>(count);
            tree->biggest = window;
        }
    }
    return TRUE;
}

BOOL CALLBACK FindTree(HWND window, LPARAM l) {
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == reinterpret_cast<Tree*>(l)->process) EnumChildWindows(window, &FindTreeInChildren, l);
    return TRUE;
}

// The explorer's tree (the class view fills as the parsing goes): its item count.
LRESULT TreeItems(DWORD process) {
    Tree tree{process};
    EnumWindows(&FindTree, reinterpret_cast<LPARAM>(&tree));
    return tree.count;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const fs::path quillon = bench::QuillonToStart(argc > 1 ? argv[1] : nullptr);
    const fs::path folder = bench::BesideThisProgram(L"bench_project_files");
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    fs::path project;
    try {
        project = WriteProject(folder);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "bench_project_open: %s\n", failure.what());
        return 1;
    }
    // The tip of the day would hold the user interface in a modal loop of its own.
    SettingsStore::Instance().SaveLong(L"Options", L"Show Tips at Startup", 0);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    std::wstring commandLine = L"\"" + quillon.wstring() + L"\" \"" + project.wstring() + L"\"";
    const auto start = Clock::now();
    if (!CreateProcessW(quillon.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        quillon.parent_path().c_str(), &startup, &process)) {
        std::fprintf(stderr, "bench_project_open: %ls did not start\n", quillon.c_str());
        return 1;
    }
    HWND main = nullptr;
    while (!main && MillisecondsSince(start) < 60000) {
        main = bench::FindShownWindow(process.dwProcessId, L"QuillonMainWindow");
        Sleep(2);
    }
    HWND status = main ? FindWindowExW(main, nullptr, L"msctls_statusbar32", nullptr) : nullptr;
    std::vector<double> holds;
    bool finished = false;
    LRESULT items = -1;
    auto itemsSince = Clock::now();
    const auto shown = Clock::now();
    while (status && MillisecondsSince(shown) < 60000) {
        wchar_t text[256] = {};
        DWORD_PTR ignoredResult = 0;
        const auto asked = Clock::now();
        if (!SendMessageTimeoutW(status, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text), SMTO_NORMAL, 30000,
                                 &ignoredResult))
            break;
        holds.push_back(MillisecondsSince(asked));
        // Done when the project is open, the status bar is back to "Ready" and the tree has
        // not changed for a second.
        wchar_t caption[256] = {};
        GetWindowTextW(main, caption, 256);
        if (std::wstring(caption).find(L"Widgets") == std::wstring::npos || std::wstring(text) != L"Ready") {
            itemsSince = Clock::now();
        } else if (const LRESULT now = TreeItems(process.dwProcessId); now != items) {
            items = now;
            itemsSince = Clock::now();
        } else if (items > 0 && MillisecondsSince(itemsSince) > 1000) {
            finished = true;
            break;
        }
        Sleep(1);
    }
    const double opened = MillisecondsSince(shown) - 1000;  // less the quiet second
    if (main) PostMessageW(main, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process.hProcess, 20000) != WAIT_OBJECT_0) TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    fs::remove_all(folder, ignored);
    if (!finished || holds.empty()) {
        std::fprintf(stderr, "bench_project_open: the parsing's end was not seen (%zu answers)\n", holds.size());
        return 1;
    }

    const double first = holds.front();  // the rest of start-up and the open's own steps
    std::vector<double> sorted(holds.begin() + 1, holds.end());
    std::sort(sorted.rbegin(), sorted.rend());
    std::printf("opening a project of %d files (%ls), from the main window shown to the parsing done: %.0f ms\n",
                2 * kClassPairs, quillon.filename().c_str(), opened);
    std::printf("  first answer after the main window showed (the open's steps on the user interface): %.1f ms (limit %.0f)\n",
                first, kLimitMs);
    std::printf("  longest hold while parsing:    %.1f ms (limit %.0f), over %zu answers\n", sorted.empty() ? 0 : sorted[0],
                kLimitMs, sorted.size());
    std::printf("  holds over the limit:         %zu; the next longest:", static_cast<size_t>(std::count_if(
                                                                              sorted.begin(), sorted.end(),
                                                                              [](double ms) { return ms > kLimitMs; })));
    for (size_t i = 1; i < sorted.size() && i < 5; ++i) std::printf(" %.1f", sorted[i]);
    std::printf(" ms\n");
    return 0;
}
