// Prints what the design surface costs a user on a form of 1,000 controls, each beside the
// limit it has to stay under (a frame at 60 Hz for a drag step):
//   open (load the file and the first paint), making the rest while idle (and the longest
//   the thread was held meanwhile), one step of dragging 100 selected controls (the mouse
//   move and the repaint), save to the file, one page of scrolling the surface sized to the
//   whole form (as the form document window scrolls it, every control made by then), undo
//   1,000 steps.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "DesignSurface.h"
#include "FormDocument.h"
#include "FormEditing.h"
#include "FormFiles.h"

namespace {

using namespace corvane;
using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::time_point since) {
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

// Lets what the surface posted to itself arrive, as the message loop would.
void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// Runs messages until none comes for a while (what the surface does when idle is done);
// longest is the longest one took. Returns the time until the last message was done.
double PumpUntilIdle(double& longest) {
    const auto start = Clock::now();
    auto lastDone = start;
    longest = 0;
    MSG message;
    do {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            const auto one = Clock::now();
            TranslateMessage(&message);
            DispatchMessageW(&message);
            longest = std::max(longest, Milliseconds(one));
            lastDone = Clock::now();
        }
    } while (MsgWaitForMultipleObjects(0, nullptr, FALSE, 200, QS_ALLINPUT) != WAIT_TIMEOUT);
    return std::chrono::duration<double, std::milli>(lastDone - start).count();
}

std::string GenerateForm(int controls) {
    const char* kinds[] = {"Control!Label", "Control!TextBox", "Control!Button", "Control!CheckBox",
                           "Control!ComboBox", "Shape!Rect"};
    FormDocument document;
    document.NewForm("frmBench");
    document.BeginStep("Generate");
    for (int i = 0; i < controls; ++i) {
        const int left = 8 + (i % 10) * 90, top = 8 + (i / 10) * 24;
        CreateControl(document, kinds[i % 6], Rect{left, top, left + 80, top + 21});
    }
    PropertySet(document, kFormId).SetPropertyValue("(Width)", "920", false);
    PropertySet(document, kFormId).SetPropertyValue("(Height)", "2440", false);
    document.EndStep();
    return document.SaveText();
}

void Report(const char* what, double milliseconds, double limit) {
    std::printf("%-46s %9.2f ms   limit %6.1f ms   (%.2f of the limit)%s\n", what, milliseconds, limit,
                milliseconds / limit, milliseconds <= limit ? "" : "   OVER");
}

LRESULT CALLBACK FrameProcedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    return DefWindowProcW(window, message, w, l);
}

}  // namespace

int main() {
    OleInitialize(nullptr);
    const int kControls = 1000;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "corvane_surface_bench";
    std::filesystem::create_directories(folder);
    const std::filesystem::path path = folder / "frmBench.form";
    std::string error;
    const std::string text = GenerateForm(kControls);
    if (!RealFileSystem().Write(BlobPathFor(path), std::string(4, '\0'), error) ||
        !RealFileSystem().Write(path, text, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }

    WNDCLASSW frameClass{};
    frameClass.lpfnWndProc = FrameProcedure;
    frameClass.hInstance = GetModuleHandleW(nullptr);
    frameClass.lpszClassName = L"SurfaceBenchFrame";
    frameClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    RegisterClassW(&frameClass);
    HWND frame = CreateWindowExW(0, L"SurfaceBenchFrame", L"Surface benchmark", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                 1000, 800, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    Pump();
    const RECT place{0, 0, 960, 740};

    // Open: a surface made, the file loaded and the first picture painted, best of three.
    double open = 1e300, loadShare = 0;
    std::unique_ptr<DesignSurface> surface;
    for (int round = 0; round < 3; ++round) {
        surface.reset();
        Pump();
        const auto start = Clock::now();
        surface = DesignSurface::Create(frame, place);
        if (!surface || !surface->Load(path)) {
            std::fprintf(stderr, "the form could not be opened: %s\n", surface ? surface->LastError().c_str() : "");
            return 1;
        }
        const double loaded = Milliseconds(start);
        UpdateWindow(surface->Window());
        if (Milliseconds(start) < open) {
            open = Milliseconds(start);
            loadShare = loaded;
        }
    }
    std::printf("form: %d controls, %.1f KB\n", kControls, text.size() / 1024.0);
    Report("open (load and first paint)", open, 300);
    std::printf("  of which the load (the file read; the first paint makes the controls in view) %.2f ms\n", loadShare);
    double longest = 0;
    const double idle = PumpUntilIdle(longest);
    std::printf("%-46s %9.2f ms   (in chunks while idle)\n", "make the rest after the first paint", idle);
    Report("  longest message meanwhile", longest, 16.7);

    // Drag 100 selected controls by one of them, a grid step at a time: each step is the
    // mouse move and the repaint it causes.
    surface->SetShowGrid(true);
    surface->Controls().SelectAllControls(false);
    for (int i = 0; i < 100; ++i) surface->Controls().Item(i * 3)->SetSelected(true);
    UpdateWindow(surface->Window());
    HWND window = surface->Window();
    POINT grab{8 + 40, 8 + 10};  // inside control 0
    const std::string leftBefore = surface->Controls().Item(0)->GetPropertyText("(Left)");
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(grab.x, grab.y));
    const int kSteps = 40;
    std::vector<double> steps;
    for (int i = 1; i <= kSteps; ++i) {
        const auto start = Clock::now();
        SendMessageW(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(grab.x + 8 * i, grab.y + 8 * (i % 2)));
        UpdateWindow(window);
        steps.push_back(Milliseconds(start));
    }
    SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(grab.x + 8 * kSteps, grab.y));
    Pump();
    std::sort(steps.begin(), steps.end());
    Report("drag 100 controls: median step", steps[steps.size() / 2], 16.7);
    Report("drag 100 controls: slowest step", steps.back(), 16.7);
    const std::string leftAfter = surface->Controls().Item(0)->GetPropertyText("(Left)");
    std::printf("the selection moved: %s (Left %s -> %s)\n", leftAfter != leftBefore ? "yes" : "NO", leftBefore.c_str(),
                leftAfter.c_str());

    // Save to the file (safely, as the environment does).
    double save = 1e300;
    for (int round = 0; round < 5; ++round) {
        surface->SetDirty(true);
        const auto start = Clock::now();
        if (!surface->Save()) {
            std::fprintf(stderr, "the form could not be saved: %s\n", surface->LastError().c_str());
            return 1;
        }
        save = std::min(save, Milliseconds(start));
    }
    Report("save 1,000 controls to the file", save, 50);

    // Scroll down a page at a time, as the form document window does: the surface sized to
    // the whole form and moved inside the window; each step is the move, the repaint and
    // what the surface does before the next input (the controls coming into view made).
    surface->Controls().SelectAllControls(false);
    surface->Move(0, 0, 920, 2440);
    UpdateWindow(frame);
    PumpUntilIdle(longest);
    std::vector<double> pages;
    for (int top = 64; top <= 1280; top += 64) {
        const auto start = Clock::now();
        surface->Move(0, -top, 920, 2440);
        UpdateWindow(frame);
        Pump();
        pages.push_back(Milliseconds(start));
    }
    std::sort(pages.begin(), pages.end());
    Report("scroll a page (64 px, all made): median step", pages[pages.size() / 2], 16.7);
    Report("scroll a page (64 px, all made): slowest step", pages.back(), 16.7);
    surface->Move(place.left, place.top, place.right - place.left, place.bottom - place.top);

    // Undo 1,000 steps of the commonest gesture: a control moved with an arrow key.
    surface->Load(path);
    UpdateWindow(window);
    for (int i = 0; i < 1000; ++i) {
        surface->Controls().SelectAllControls(false);
        surface->Controls().Item((i * 7) % kControls)->SetSelected(true);
        SendMessageW(window, WM_KEYDOWN, VK_RIGHT, 0);
        SendMessageW(window, WM_KEYUP, VK_RIGHT, 0);
    }
    Pump();
    UpdateWindow(window);
    const auto start = Clock::now();
    int undone = 0;
    while (surface->Undo()) ++undone;
    UpdateWindow(window);
    std::printf("%-46s %9.2f ms   (%d steps undone)\n", "undo 1,000 steps (and the repaint)", Milliseconds(start), undone);

    surface.reset();
    DestroyWindow(frame);
    std::filesystem::remove_all(folder);
    OleUninitialize();
    return undone == 1000 && leftAfter != leftBefore ? 0 : 1;
}
