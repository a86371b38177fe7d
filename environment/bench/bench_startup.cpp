// Start-up: from the process's start to its main window shown on the screen, for Quillon
// (its main frame, "QuillonMainWindow") beside its peer, a trivial one-window program
// started the same way, the two taking turns. Prints the best of each and the median of
// the rounds' ratios (goal 1.5).
//   bench_startup [QUILLON.EXE [PEER.EXE]]   (defaults: beside this program's build folders)
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "base/Settings.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Wanted {
    DWORD process;
    const wchar_t* className;  // null: any visible top-level window
    HWND found = nullptr;
};

BOOL CALLBACK FindShown(HWND window, LPARAM l) {
    auto* wanted = reinterpret_cast<Wanted*>(l);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != wanted->process || !IsWindowVisible(window)) return TRUE;
    if (wanted->className) {
        wchar_t name[64] = {};
        GetClassNameW(window, name, 64);
        if (std::wstring(name) != wanted->className) return TRUE;
    }
    wanted->found = window;
    return FALSE;
}

// Milliseconds from CreateProcess to the window shown; negative when it did not come.
double TimeToWindow(const std::filesystem::path& program, const wchar_t* className) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    std::wstring commandLine = L"\"" + program.wstring() + L"\"";
    const auto start = Clock::now();
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        program.parent_path().c_str(), &startup, &process))
        return -1;
    Wanted wanted{process.dwProcessId, className};
    double took = -1;
    while (Clock::now() - start < std::chrono::seconds(60)) {
        EnumWindows(&FindShown, reinterpret_cast<LPARAM>(&wanted));
        if (wanted.found) {
            took = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            break;
        }
        Sleep(2);
    }
    if (wanted.found) PostMessageW(wanted.found, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process.hProcess, 20000) != WAIT_OBJECT_0) TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return took;
}

std::filesystem::path Beside(const wchar_t* relative) {
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    return std::filesystem::path(self).parent_path() / relative;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const std::filesystem::path quillon = argc > 1 ? argv[1] : Beside(L"..\\Quillon.exe");
    const std::filesystem::path peer = argc > 2 ? argv[2] : Beside(L"bench_startup_peer.exe");
    // The tip of the day comes after the main window; off, so that closing is not held up.
    SettingsStore::Instance().SaveLong(L"Options", L"Show Tips at Startup", 0);

    constexpr int kRounds = 7;
    std::vector<double> quillonTimes, peerTimes, ratios;
    TimeToWindow(quillon, L"QuillonMainWindow");  // the first start fills the caches for both
    TimeToWindow(peer, nullptr);
    for (int round = 0; round < kRounds; ++round) {
        const double q = TimeToWindow(quillon, L"QuillonMainWindow");
        const double p = TimeToWindow(peer, nullptr);
        if (q < 0 || p < 0) {
            std::fprintf(stderr, "bench_startup: %ls did not show its window\n", (q < 0 ? quillon : peer).c_str());
            return 1;
        }
        quillonTimes.push_back(q);
        peerTimes.push_back(p);
        ratios.push_back(q / p);
    }
    std::sort(ratios.begin(), ratios.end());
    std::printf("start-up to the main window shown, %d rounds taking turns (after one warm-up start each)\n", kRounds);
    std::printf("  Quillon:                          %8.1f ms at best\n", *std::min_element(quillonTimes.begin(), quillonTimes.end()));
    std::printf("  peer, a trivial one-window program: %6.1f ms at best\n", *std::min_element(peerTimes.begin(), peerTimes.end()));
    std::printf("  Quillon costs %.2f times the peer (median of the rounds' ratios; goal 1.5)\n", ratios[ratios.size() / 2]);
    return 0;
}
