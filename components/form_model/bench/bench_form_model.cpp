// Prints the form model's costs on a form of 1,000 controls, each beside a plain copy of
// the form's bytes measured the same way (the least any of them can cost), and the load
// and the file save beside a plain read and a plain safe write of the same file:
//   load from the file, set a property on 100 selected controls (one step), save the
//   text, save to the file, undo 1,000 steps.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "FormDocument.h"
#include "FormEditing.h"
#include "FormFiles.h"

namespace {

using namespace corvane;
using Clock = std::chrono::steady_clock;

template <typename F>
double BestMilliseconds(int rounds, F&& work) {
    double best = 1e300;
    for (int r = 0; r < rounds; ++r) {
        const auto start = Clock::now();
        work();
        const std::chrono::duration<double, std::milli> took = Clock::now() - start;
        if (took.count() < best) best = took.count();
    }
    return best;
}

// A form of the given number of controls of several kinds, written by the model itself.
std::string GenerateForm(int controls) {
    const char* kinds[] = {"Control!Label", "Control!TextBox", "Control!Button", "Control!CheckBox",
                           "Control!ComboBox", "Shape!Rect"};
    FormDocument document;
    document.NewForm("frmBench");
    document.BeginStep("Generate");
    for (int i = 0; i < controls; ++i) {
        const int left = (i % 10) * 90, top = (i / 10) * 24;
        CreateControl(document, kinds[i % 6], Rect{left, top, left + 80, top + 21});
    }
    document.EndStep();
    return document.SaveText();
}

void Report(const char* what, double milliseconds, const char* peerWhat, double peer) {
    std::printf("%-44s %9.3f ms   %-30s %9.3f ms   (%.1f times)\n", what, milliseconds, peerWhat, peer,
                peer > 0 ? milliseconds / peer : 0.0);
}

}  // namespace

int main() {
    const int kControls = 1000;
    const std::string text = GenerateForm(kControls);
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "corvane_bench";
    std::filesystem::create_directories(folder);
    const std::filesystem::path path = folder / "frmBench.form";
    std::string error;
    if (!RealFileSystem().Write(BlobPathFor(path), std::string(4, '\0'), error) ||
        !RealFileSystem().Write(path, text, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::printf("form: %d controls, %zu lines, %.1f KB\n", kControls,
                static_cast<std::size_t>(std::count(text.begin(), text.end(), '\r')), text.size() / 1024.0);

    volatile std::size_t sink = 0;
    const double copy = BestMilliseconds(20, [&] {
        std::string copied = text;
        sink = sink + copied.size();
    });

    FormDocument document;
    const double load = BestMilliseconds(10, [&] {
        if (!LoadFormFile(document, path, error)) std::fprintf(stderr, "%s\n", error.c_str());
    });
    const double read = BestMilliseconds(10, [&] {
        std::string bytes;
        RealFileSystem().Read(path, bytes, error);
        sink = sink + bytes.size();
    });
    Report("load the form file", load, "read its bytes", read);

    std::vector<ControlId> hundred;
    for (std::size_t i = 0; i < document.ControlCount() && hundred.size() < 100; i += 10)
        hundred.push_back(document.ControlAt(i).Id());
    int round = 0;
    const double setProperty = BestMilliseconds(10, [&] {
        SetPropertyOnControls(document, hundred, "Tag", "tag" + std::to_string(round++), true);
    });
    Report("set a property on 100 selected controls", setProperty, "copy the form's bytes", copy);

    const double save = BestMilliseconds(10, [&] {
        const std::string saved = document.SaveText();
        sink = sink + saved.size() + document.SaveBlobs().size();
    });
    Report("save 1,000 controls (text and blob table)", save, "copy the form's bytes", copy);

    const double saveFile = BestMilliseconds(5, [&] {
        if (!SaveFormFile(document, path, false, error)) std::fprintf(stderr, "%s\n", error.c_str());
    });
    const std::string saved = document.SaveText();
    const std::string savedBlobs = document.SaveBlobs();
    const double write = BestMilliseconds(5, [&] {
        WriteFileSafely(RealFileSystem(), BlobPathFor(path), savedBlobs, false, error);
        WriteFileSafely(RealFileSystem(), path, saved, false, error);
    });
    Report("save to the files (.dtx and .form, safely)", saveFile, "safe writes of the same bytes", write);

    // 1,000 steps of the commonest gesture: moving one control.
    if (!LoadFormFile(document, path, error)) return 1;
    const std::string loaded = document.SaveText();
    const std::vector<ControlId> ids = document.ControlIds();
    for (int i = 0; i < 1000; ++i) MoveControls(document, {ids[static_cast<std::size_t>(i * 7) % ids.size()]}, 1, 1);
    const auto start = Clock::now();
    int undone = 0;
    while (document.Undo()) ++undone;
    const std::chrono::duration<double, std::milli> undo = Clock::now() - start;
    Report("undo 1,000 steps", undo.count(), "1,000 copies of the bytes", copy * 1000);
    const bool back = document.SaveText() == loaded;
    std::printf("undone %d steps; back to the file's bytes: %s\n", undone, back ? "yes" : "NO");
    std::filesystem::remove_all(folder);
    return undone == 1000 && back ? 0 : 1;
}
