// Start-up: from the process's start to its main window shown on the screen, for Quillon
// (its main frame, "QuillonMainWindow") beside its peer, a trivial one-window program
// started the same way, the two taking turns. Prints the best of each and the median of
// the rounds' ratios (goal 1.5), and how soon the splash shows.
//   bench_startup [QUILLON.EXE [PEER.EXE]]
// By default Quillon as installed, as users run it.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "QuillonProcess.h"
#include "base/Settings.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Shown {
    double first = -1;   // ms to its first visible window (Quillon's splash)
    double wanted = -1;  // ms to the window asked for; negative when it did not come
};

Shown TimeToWindow(const std::filesystem::path& program, const wchar_t* className) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    std::wstring commandLine = L"\"" + program.wstring() + L"\"";
    const auto start = Clock::now();
    Shown took;
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        program.parent_path().c_str(), &startup, &process))
        return took;
    HWND found = nullptr;
    while (Clock::now() - start < std::chrono::seconds(60)) {
        if (took.first < 0 && bench::FindShownWindow(process.dwProcessId, nullptr))
            took.first = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        found = bench::FindShownWindow(process.dwProcessId, className);
        if (found) {
            took.wanted = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            if (took.first < 0) took.first = took.wanted;
            break;
        }
        Sleep(2);
    }
    if (found) PostMessageW(found, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process.hProcess, 20000) != WAIT_OBJECT_0) TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return took;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const std::filesystem::path quillon = bench::QuillonToStart(argc > 1 ? argv[1] : nullptr);
    const std::filesystem::path peer = argc > 2 ? argv[2] : bench::BesideThisProgram(L"bench_startup_peer.exe");
    // The tip of the day comes after the main window; off, so that closing is not held up.
    SettingsStore::Instance().SaveLong(L"Options", L"Show Tips at Startup", 0);

    constexpr int kRounds = 7;
    std::vector<double> quillonTimes, splashTimes, peerTimes, ratios, splashRatios;
    TimeToWindow(quillon, L"QuillonMainWindow");  // the first start fills the caches for both
    TimeToWindow(peer, nullptr);
    for (int round = 0; round < kRounds; ++round) {
        const Shown q = TimeToWindow(quillon, L"QuillonMainWindow");
        const Shown p = TimeToWindow(peer, nullptr);
        if (q.wanted < 0 || p.wanted < 0) {
            std::fprintf(stderr, "bench_startup: %ls did not show its window\n", (q.wanted < 0 ? quillon : peer).c_str());
            return 1;
        }
        quillonTimes.push_back(q.wanted);
        splashTimes.push_back(q.first);
        peerTimes.push_back(p.wanted);
        ratios.push_back(q.wanted / p.wanted);
        splashRatios.push_back(q.first / p.wanted);
    }
    std::sort(ratios.begin(), ratios.end());
    std::sort(splashRatios.begin(), splashRatios.end());
    std::printf("start-up, %d rounds taking turns (after one warm-up start each): %ls\n", kRounds, quillon.c_str());
    std::printf("  peer, a trivial one-window program, window shown: %7.1f ms at best\n", *std::min_element(peerTimes.begin(), peerTimes.end()));
    std::printf("  Quillon, splash shown:                            %7.1f ms at best, %.2f times the peer (median)\n",
                *std::min_element(splashTimes.begin(), splashTimes.end()), splashRatios[splashRatios.size() / 2]);
    std::printf("  Quillon, main window shown:                       %7.1f ms at best, %.2f times the peer (median; goal 1.5)\n",
                *std::min_element(quillonTimes.begin(), quillonTimes.end()), ratios[ratios.size() / 2]);
    std::printf("  (the add-ins load before the main window is shown: the database wizard is a program of its own)\n");
    return 0;
}
