// Loading with asyncload: the file list at once, the outlines from one worker thread in
// batches, and closing or reloading at any moment without leaks or late calls.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "Project.h"
#include "TestSupport.h"

namespace quil::classtree {
namespace {

using test::TempFolder;

// Stands in for the window: the worker "posts a message", the owner's loop waits for it
// and drains on its own thread.
class Mailbox {
public:
    // Counts each post and records, under the lock, whether it came from the owner's thread or
    // arrived after Close; the tests expect neither.
    void Post() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            ++posted_;
            if (std::this_thread::get_id() == owner_) postedFromOwner_ = true;
            if (closed_) postedAfterClose_ = true;
        }
        // Notifies after the lock is released, so the woken waiter does not block on the mutex
        // again.
        wake_.notify_all();
    }
    bool Wait(std::chrono::milliseconds timeout) {
        std::unique_lock<std::mutex> lock(mutex_);
        // Waits for a post not yet taken or for the timeout; setting taken_ to posted_ afterwards
        // means several posts made before one wait are consumed by a single wake.
        const bool got = wake_.wait_for(lock, timeout, [&] { return posted_ > taken_; });
        taken_ = posted_;
        return got;
    }
    void Close() {
        std::lock_guard<std::mutex> lock(mutex_);
        closed_ = true;
    }
    int Posted() {
        std::lock_guard<std::mutex> lock(mutex_);
        return posted_;
    }
    bool PostedFromOwner() {
        std::lock_guard<std::mutex> lock(mutex_);
        return postedFromOwner_;
    }
    bool PostedAfterClose() {
        std::lock_guard<std::mutex> lock(mutex_);
        return postedAfterClose_;
    }

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    int posted_ = 0, taken_ = 0;
    bool closed_ = false, postedFromOwner_ = false, postedAfterClose_ = false;
    // Recorded at construction, so the owner is the test thread that creates the mailbox.
    const std::thread::id owner_ = std::this_thread::get_id();
};

// A project of many files, each with a class of its own name.
std::string WriteManyFiles(TempFolder& folder, int count) {
    // Each file adds a "Definition, yes, src\\Cn.h" line under [Files]; for example, a count of 3
    // writes C0.h to C2.h.
    std::string project = "[Project]\nName=Many\nBuilderId=1\n[Files]\n";
    for (int i = 0; i < count; ++i) {
        const std::string name = "C" + std::to_string(i);
        std::string text = "class " + name + " {\npublic:\n";
        // Forty methods per class give each parse some work and let the test check the count
        // afterwards.
        for (int m = 0; m < 40; ++m) text += "    void Method" + std::to_string(m) + "(int a, int b);\n";
        text += "};\n";
        folder.Write("src\\" + name + ".h", text);
        project += "Definition, yes, src\\" + name + ".h\n";
    }
    // Returns the path folder.Write gives for the project file, which the tests pass to
    // LoadProject.
    return folder.Write("many.qcp", project);
}

TEST(AsyncLoad, DeliversEveryFileInBatchesOnTheOwnersThread) {
    TempFolder folder;
    const int count = 300;
    const std::string path = WriteManyFiles(folder, count);
    Mailbox mailbox;
    Project project;
    project.SetResultsReadyCallback([&] { mailbox.Post(); });
    ASSERT_TRUE(project.LoadProject(path));
    ASSERT_EQ(project.Files().Count(), static_cast<std::size_t>(count));  // the list is there at once
    // Right after LoadProject, the first file is still waiting for the worker.
    EXPECT_EQ(project.Files().Item(0)->State(), ProjectFileEntry::ParseState::Waiting);

    std::size_t applied = 0;
    int drains = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Loops until the worker reports finished and every result is applied; the 60-second deadline
    // turns a hang into a failure, and a timed-out wait just drains again.
    while (!(project.Progress().finished && applied == static_cast<std::size_t>(count)) &&
           std::chrono::steady_clock::now() < deadline) {
        mailbox.Wait(std::chrono::milliseconds(200));
        // DrainParseResults applies queued results on this thread and returns how many it applied,
        // so the sum must reach the file count exactly.
        applied += project.DrainParseResults();
        ++drains;
    }
    EXPECT_EQ(applied, static_cast<std::size_t>(count));
    const ParseProgress progress = project.Progress();
    EXPECT_EQ(progress.done, static_cast<std::size_t>(count));
    EXPECT_EQ(progress.total, static_cast<std::size_t>(count));
    EXPECT_TRUE(progress.finished);
    // The callback must run on the worker, never on the test thread that owns the mailbox.
    EXPECT_FALSE(mailbox.PostedFromOwner());
    EXPECT_LE(mailbox.Posted(), count + 1);  // at most one message per waiting batch, and the last
    // Samples every 37th class (C0, C37, …, C296), nine in all, to check that each result landed
    // in its own file.
    for (int i = 0; i < count; i += 37) {
        const std::string name = "C" + std::to_string(i);
        ProjectFileEntry* file = project.FindFileWithClass(FileKind::Definition, name);
        ASSERT_NE(file, nullptr) << name;
        EXPECT_EQ(file->FileName(), "src\\" + name + ".h");
        EXPECT_EQ(file->FindClass(name)->functions.size(), 40u);
    }
}

// The five rounds close at different moments: at once on rounds 0, 2 and 4, after 3 ms on round 1,
// and after 9 ms plus a reload on round 3.
TEST(AsyncLoad, ClosingOrReloadingDuringTheLoadStopsTheWorker) {
    TempFolder folder;
    const std::string path = WriteManyFiles(folder, 400);
    for (int round = 0; round < 5; ++round) {
        Mailbox mailbox;
        Project project;
        project.SetResultsReadyCallback([&] { mailbox.Post(); });
        ASSERT_TRUE(project.LoadProject(path));
        if (round % 2) std::this_thread::sleep_for(std::chrono::milliseconds(round * 3));
        if (round == 3) {
            ASSERT_TRUE(project.LoadProject(path));  // reloading stops the first worker
            project.DrainParseResults();
        }
        project.CloseProject();
        mailbox.Close();
        // After CloseProject nothing is left to drain and the file list is empty, even if the
        // worker had results pending.
        EXPECT_EQ(project.DrainParseResults(), 0u);
        EXPECT_EQ(project.Files().Count(), 0u);
        // The 20 ms pause gives a worker that was not stopped time to post; any such post sets
        // PostedAfterClose.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_FALSE(mailbox.PostedAfterClose()) << round;
    }
}

TEST(AsyncLoad, TheProjectMayBeDestroyedWhileTheWorkerRuns) {
    TempFolder folder;
    const std::string path = WriteManyFiles(folder, 200);
    std::atomic<int> calls{0};
    {
        Project project;
        project.SetResultsReadyCallback([&] { ++calls; });
        ASSERT_TRUE(project.LoadProject(path));
    }
    // Calls made before the destructor returned are allowed; after that the count must not change.
    const int afterDestruction = calls.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(calls.load(), afterDestruction);
}

// The edited first file must keep the text from ReparseFromText even if the worker's older parse
// of C0.h arrives later, and the result for the removed file must be dropped.
TEST(AsyncLoad, OlderResultsDoNotOverwriteNewerText) {
    TempFolder folder;
    const std::string path = WriteManyFiles(folder, 50);
    Mailbox mailbox;
    Project project;
    project.SetResultsReadyCallback([&] { mailbox.Post(); });
    ASSERT_TRUE(project.LoadProject(path));
    // Before any result is brought in, the editor hands over newer text of the first
    // file, and the last file is removed from the project.
    ProjectFileEntry* first = project.Files().Item(0);
    ASSERT_TRUE(first->ReparseFromText("class Edited { int typed; };"));
    ASSERT_TRUE(project.Files().Remove("src\\C49.h"));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!project.Progress().finished && std::chrono::steady_clock::now() < deadline) {
        mailbox.Wait(std::chrono::milliseconds(200));
        project.DrainParseResults();
    }
    // One more drain after finished picks up results posted after the loop's last drain.
    project.DrainParseResults();
    EXPECT_EQ(project.FindFileWithClass(FileKind::Definition, "Edited"), first);
    EXPECT_EQ(project.FindFileWithClass(FileKind::Definition, "C0"), nullptr);
    EXPECT_EQ(project.FindFileWithClass(FileKind::Definition, "C49"), nullptr);
    // C48 shows that removing C49.h left the other results in place.
    EXPECT_NE(project.FindFileWithClass(FileKind::Definition, "C48"), nullptr);
}

TEST(AsyncLoad, RefreshRestartsTheWorker) {
    TempFolder folder;
    const std::string path = WriteManyFiles(folder, 30);
    Mailbox mailbox;
    Project project;
    project.SetResultsReadyCallback([&] { mailbox.Post(); });
    ASSERT_TRUE(project.LoadProject(path));
    // C7.h is rewritten after loading started, so class Replaced appears only if ReparseAll reads
    // the file again.
    folder.Write("src\\C7.h", "class Replaced {};\n");
    project.ReparseAll();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!project.Progress().finished && std::chrono::steady_clock::now() < deadline) {
        mailbox.Wait(std::chrono::milliseconds(200));
        project.DrainParseResults();
    }
    project.DrainParseResults();
    EXPECT_EQ(project.FindFileWithClass(FileKind::Definition, "Replaced")->FileName(), "src\\C7.h");
    // C7 must be gone, so a result from the first run must not overwrite the refreshed one.
    EXPECT_EQ(project.FindFileWithClass(FileKind::Definition, "C7"), nullptr);
}

}  // namespace
}  // namespace quil::classtree
