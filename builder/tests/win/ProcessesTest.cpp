// The tools' processes: Unix programs through /bin/sh under Wine, followed line by line in
// their output file, and Windows programs through a pipe; both stop when asked.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "BuilderTestSupport.h"
#include "DiskBuildFiles.h"
#include "ToolHost.h"
#include "ToolProcesses.h"

using namespace quil::builder;
using namespace quil::builder::win;
using quil::builder::testing::FreshFolder;

namespace {

// Appends every line the sink receives. The lambda captures this, so the Collected must outlive
// each Run it is passed to.
struct Collected {
    std::vector<std::string> lines;
    LineSink Sink() {
        return [this](std::string_view line) { lines.emplace_back(line); };
    }
};

}  // namespace

TEST(ToolProcesses, UnixToolsRunThroughTheShellLineByLine) {
    if (!UnderWine()) GTEST_SKIP() << "Unix tools run only under Wine";
    const std::filesystem::path folder = FreshFolder(L"ShellProcesses");
    ShellProcesses tools(folder, folder / L"obj");
    std::atomic<bool> stop{false};
    Collected out;
    // Traced: printf gives "one", then "two\r\n", which arrives as "two" without the carriage
    // return. "no end" has no newline, so pwd's output joins it on one line. echo to stderr
    // arrives as the fourth line, and exit 3 becomes the returned code.
    const int code = tools.Run("printf 'one\\ntwo\\r\\nno end' && pwd && echo oops >&2 && exit 3", out.Sink(), stop);
    EXPECT_EQ(code, 3);
    ASSERT_EQ(out.lines.size(), 4u);
    EXPECT_EQ(out.lines[0], "one");
    EXPECT_EQ(out.lines[1], "two");
    EXPECT_EQ(out.lines[2], "no end" + UnixPathOf(folder));  // printf left the line open
    EXPECT_EQ(out.lines[3], "oops");

    Collected quiet;
    // A command that prints nothing produces no lines, not even an empty one.
    EXPECT_EQ(tools.Run("true", quiet.Sink(), stop), 0);
    EXPECT_TRUE(quiet.lines.empty());
}

TEST(ToolProcesses, AStopEndsAUnixToolAndWhatItStarted) {
    if (!UnderWine()) GTEST_SKIP() << "Unix tools run only under Wine";
    const std::filesystem::path folder = FreshFolder(L"ShellStop");
    ShellProcesses tools(folder, folder / L"obj");
    std::atomic<bool> stop{false};
    Collected out;
    // Sets stop after one second, while the inner sh still has 59 seconds of sleep left. The 8000
    // ms bound passes only if the stop also ends that child, and "never" must not appear.
    std::thread stopper([&] {
        Sleep(1000);
        stop = true;
    });
    const ULONGLONG started = GetTickCount64();
    const int code = tools.Run("echo started; sh -c 'sleep 60'; echo never", out.Sink(), stop);
    stopper.join();
    EXPECT_EQ(code, ProcessSeam::kStopped);
    EXPECT_LT(GetTickCount64() - started, 8000u);
    EXPECT_EQ(out.lines, (std::vector<std::string>{"started"}));
}

TEST(ToolProcesses, WindowsToolsRunWithAPipe) {
    const std::filesystem::path folder = FreshFolder(L"PipeProcesses");
    PipeProcesses tools(folder);
    std::atomic<bool> stop{false};
    Collected out;
    EXPECT_EQ(tools.Run("cmd.exe /c \"echo one& echo two& exit 3\"", out.Sink(), stop), 3);
    ASSERT_GE(out.lines.size(), 2u);
    // Only the first three characters are compared, so whatever cmd leaves at the end of a line
    // does not affect the check.
    EXPECT_EQ(out.lines[0].substr(0, 3), "one");
    EXPECT_EQ(out.lines[1].substr(0, 3), "two");
    Collected missing;
    // A program that cannot be found yields kNotStarted and exactly one line that begins with the
    // fixed message.
    EXPECT_EQ(tools.Run("no-such-program-here.exe", missing.Sink(), stop), ProcessSeam::kNotStarted);
    ASSERT_EQ(missing.lines.size(), 1u);
    EXPECT_EQ(missing.lines[0].substr(0, 28), "The tool cannot be started (");
}

TEST(DiskFiles, ASourceSavedJustAfterItsObjectIsNewer) {
    // Builds and saves follow each other within a second; whole-second times would tie.
    const std::filesystem::path folder = FreshFolder(L"disk_times");
    DiskBuildFiles files(folder, nullptr);
    ASSERT_TRUE(files.Write("main.o", "object"));
    // The 30 ms gap is far below one second, so the check below passes only if Modified reports
    // times finer than whole seconds.
    Sleep(30);
    ASSERT_TRUE(files.Write("main.cpp", "int main() {}\n"));
    const std::optional<std::int64_t> object = files.Modified("main.o"), source = files.Modified("main.cpp");
    ASSERT_TRUE(object && source);
    EXPECT_GT(*source, *object);
    // A missing file gives an empty optional, not a zero time.
    EXPECT_FALSE(files.Modified("missing.cpp"));
}
