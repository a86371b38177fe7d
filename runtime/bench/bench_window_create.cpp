// Creates and destroys a form of 200 controls (labels, text boxes, buttons) many times and
// prints the time per creation, description parsing and window creation included.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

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

}  // namespace

int main() {
    OleInitialize(nullptr);
    constexpr int kRounds = 50;
    auto form = std::make_unique<BenchForm>();
    double total = 0, best = 1e9;
    for (int round = 0; round < kRounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        if (!form->CreateFromDescription(nullptr, "frmBench")) {
            std::fprintf(stderr, "bench: the form could not be created (round %d)\n", round);
            return 1;
        }
        DestroyWindow(form->m_hWnd);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        total += took.count();
        if (took.count() < best) best = took.count();
    }
    std::printf("window of 200 controls (67 labels, 67 text boxes, 66 buttons), %d rounds\n", kRounds);
    std::printf("create + destroy: %.2f ms on average, %.2f ms at best\n", total / kRounds * 1000, best * 1000);
    OleUninitialize();
    return 0;
}
