// Creates and destroys a form of 200 controls (labels, text boxes, buttons) many times and
// prints the time per creation, description parsing and window creation included, beside
// its peer in turns with it: the same windows (labels are windowless) created and destroyed
// directly, with the classes, styles, places and texts the form's windows had.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "quil/QuilControls.h"
#include "quil/QuilWindow.h"

namespace {

class BenchForm : public QuilWindow {
public:
    BOOL PreCreateWindow(CREATESTRUCTA& params) override {
        for (int i = 0; i < 200; ++i) {
            const std::string name = "c" + std::to_string(i);
            QuilControl* control = i % 3 == 0 ? static_cast<QuilControl*>(&labels_[i / 3])
                                 : i % 3 == 1 ? static_cast<QuilControl*>(&edits_[i / 3])
                                              : static_cast<QuilControl*>(&buttons_[i / 3]);
            AddControl(control, "", name.c_str());
        }
        return QuilWindow::PreCreateWindow(params);
    }

private:
    QuilLabel labels_[67];
    QuilTextBox edits_[67];
    QuilButton buttons_[67];
};

// One window as the form made it, to be made again directly.
struct WindowCopy {
    char className[64] = {};
    std::string text;
    DWORD style = 0, exStyle = 0;
    RECT place{};
    INT_PTR id = 0;
};

WindowCopy CopyOf(HWND window, HWND parent) {
    WindowCopy copy;
    GetClassNameA(window, copy.className, sizeof copy.className);
    char text[256] = {};
    GetWindowTextA(window, text, sizeof text);
    copy.text = text;
    copy.style = static_cast<DWORD>(GetWindowLongPtrA(window, GWL_STYLE));
    copy.exStyle = static_cast<DWORD>(GetWindowLongPtrA(window, GWL_EXSTYLE));
    copy.id = GetWindowLongPtrA(window, GWLP_ID);
    GetWindowRect(window, &copy.place);
    if (parent) MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&copy.place), 2);
    return copy;
}

// Creates the form's windows directly: the frame with a plain class, the children with
// their own classes, then shows the frame if the form's was shown (children first, as a
// program that makes its windows by hand would do it).
// Gives the time the destruction took, in ms.
double CreateDirectly(const WindowCopy& frame, const std::vector<WindowCopy>& children) {
    HWND top = CreateWindowExA(frame.exStyle, "BenchPlainFrame", frame.text.c_str(), frame.style & ~WS_VISIBLE, frame.place.left,
                               frame.place.top, frame.place.right - frame.place.left,
                               frame.place.bottom - frame.place.top, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    for (const WindowCopy& child : children)
        CreateWindowExA(child.exStyle, child.className, child.text.c_str(), child.style, child.place.left,
                        child.place.top, child.place.right - child.place.left, child.place.bottom - child.place.top, top,
                        reinterpret_cast<HMENU>(child.id), GetModuleHandleA(nullptr), nullptr);
    if (frame.style & WS_VISIBLE) ShowWindow(top, SW_SHOW);
    const auto start = std::chrono::steady_clock::now();
    DestroyWindow(top);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
    OleInitialize(nullptr);
    constexpr int kRounds = 60;
    auto form = std::make_unique<BenchForm>();

    // The peer: what the form made, made directly.
    if (!form->CreateFromDescription(nullptr, "frmBench")) {
        std::fprintf(stderr, "bench: the form could not be created\n");
        return 1;
    }
    const WindowCopy frame = CopyOf(form->m_hWnd, nullptr);
    std::vector<WindowCopy> children;
    for (HWND child = GetWindow(form->m_hWnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        children.push_back(CopyOf(child, form->m_hWnd));
    DestroyWindow(form->m_hWnd);
    WNDCLASSA plain{};
    plain.lpfnWndProc = DefWindowProcA;
    plain.hInstance = GetModuleHandleA(nullptr);
    plain.hCursor = LoadCursor(nullptr, IDC_ARROW);
    plain.lpszClassName = "BenchPlainFrame";
    RegisterClassA(&plain);

    // The two take turns, so that a machine busy with other work slows both alike; each
    // round's ratio is kept, and the median of them printed beside the best of each.
    using Clock = std::chrono::steady_clock;
    std::vector<double> runtime, runtimeDestroy, direct, directDestroy, ratios;
    for (int round = 0; round < kRounds; ++round) {
        auto start = Clock::now();
        if (!form->CreateFromDescription(nullptr, "frmBench")) {
            std::fprintf(stderr, "bench: the form could not be created (round %d)\n", round);
            return 1;
        }
        const auto created = Clock::now();
        DestroyWindow(form->m_hWnd);
        runtime.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        runtimeDestroy.push_back(std::chrono::duration<double, std::milli>(Clock::now() - created).count());
        start = Clock::now();
        directDestroy.push_back(CreateDirectly(frame, children));
        direct.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        ratios.push_back(runtime.back() / direct.back());
    }
    std::sort(ratios.begin(), ratios.end());
    const double bestRuntime = *std::min_element(runtime.begin(), runtime.end());
    const double bestDirect = *std::min_element(direct.begin(), direct.end());

    std::printf("window of 200 controls (67 labels, 67 text boxes, 66 buttons), %d rounds taking turns\n", kRounds);
    std::printf("(the form's frame was %s)\n", (frame.style & WS_VISIBLE) ? "shown" : "hidden");
    std::printf("runtime, create + destroy:                 %.2f ms at best\n", bestRuntime);
    std::printf("  of which destroying:                     %.2f ms at best\n",
                *std::min_element(runtimeDestroy.begin(), runtimeDestroy.end()));
    std::printf("the same %zu windows and the frame directly: %.2f ms at best\n", children.size(), bestDirect);
    std::printf("  of which destroying:                     %.2f ms at best\n",
                *std::min_element(directDestroy.begin(), directDestroy.end()));
    std::printf("the runtime costs %.2f times creating them directly: median of the rounds' ratios (best against best %.2f; goal 1.2)\n",
                ratios[ratios.size() / 2], bestRuntime / bestDirect);
    OleUninitialize();
    return 0;
}
