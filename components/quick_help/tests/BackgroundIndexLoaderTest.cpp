// The index built on a worker: the owner is told once and takes a ready index, or the
// reason a file failed.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "BackgroundIndexLoader.h"

using namespace quil::quickhelp;

namespace {

// Polls Finished every 10 ms for at most 500 rounds, about five seconds, before asserting; a
// failed ASSERT here leaves only this helper, so the calling test goes on and its own checks then
// fail.
void WaitFor(const BackgroundIndexLoader& loader) {
    for (int i = 0; i < 500 && !loader.Finished(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(loader.Finished());
}

}  // namespace

TEST(BackgroundIndexLoader, HandsOverTheBuiltIndexOnce) {
    std::string path = testing::TempDir() + "background_loader_test.qhf";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // A header line, one function record with an empty scope, and a closing record counting that
    // one record.
    std::fputs("QuillonQuickHelp\t1\nF\t\tShowWindow\tWINBOOL\t(HWND hWnd, int nCmdShow)\nE\t1\n", f);
    std::fclose(f);

    std::atomic<int> told{0};
    // The callback only counts its calls, and the test expects exactly one of them once the loader
    // has finished.
    BackgroundIndexLoader loader(path, [&] { ++told; });
    WaitFor(loader);
    std::optional<IndexOutcome> outcome = loader.Take();
    ASSERT_TRUE(outcome.has_value());
    EXPECT_TRUE(outcome->ok) << outcome->error;
    EXPECT_EQ(outcome->index.FileName(), path);
    EXPECT_EQ(outcome->index.GetDeclaration("showwindow"), "WINBOOL ShowWindow(HWND hWnd, int nCmdShow)");
    EXPECT_EQ(told.load(), 1);
    // The outcome is handed over only once: a second Take finds nothing.
    EXPECT_FALSE(loader.Take().has_value());
    std::remove(path.c_str());
}

TEST(BackgroundIndexLoader, ReportsAFileItCannotRead) {
    // An empty callback is passed here. The test still expects the failure to arrive through Take,
    // with the path kept in fileName and a non-empty error.
    BackgroundIndexLoader loader("no-such-folder/none.qhf", {});
    WaitFor(loader);
    std::optional<IndexOutcome> outcome = loader.Take();
    ASSERT_TRUE(outcome.has_value());
    EXPECT_FALSE(outcome->ok);
    EXPECT_FALSE(outcome->error.empty());
    EXPECT_EQ(outcome->fileName, "no-such-folder/none.qhf");
}
