// The file seam, through the real file system of the build (Win32 under Wine, POSIX
// natively), with a path holding a non-ASCII letter.
#include <gtest/gtest.h>

#include "FileSeam.h"
#include "ProjectPaths.h"
#include "TestSupport.h"

namespace quil::classtree {
namespace {

using test::TempFolder;

TEST(FileSeam, ReadsWhatWasWritten) {
    TempFolder folder;
    const std::string path = folder.Write("d\xC3\xBC" "r\\f\xC3\xA4le.h", std::string("a\0b\r\nc", 6));
    std::string bytes, error;
    ASSERT_TRUE(ReadFileBytes(NativePath(path), bytes, error)) << error;
    EXPECT_EQ(bytes, std::string("a\0b\r\nc", 6));
    EXPECT_TRUE(FileExists(NativePath(path)));
    EXPECT_FALSE(FileExists(folder.Path() + "none"));
    EXPECT_FALSE(ReadFileBytes(folder.Path() + "none", bytes, error));
    EXPECT_NE(error.find("none"), std::string::npos);
}

TEST(FileSeam, ReplacesAtomicallyWithAnOptionalBackup) {
    TempFolder folder;
    const std::string path = folder.Write("p.qcp", "old");
    std::string error;
    ASSERT_TRUE(ReplaceFileAtomically(path, "new", Backup::None, error)) << error;
    EXPECT_EQ(folder.Read("p.qcp"), "new");
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"p.qcp"}));
    ASSERT_TRUE(ReplaceFileAtomically(path, "newer", Backup::KeepPrevious, error)) << error;
    EXPECT_EQ(folder.Read("p.qcp"), "newer");
    EXPECT_EQ(folder.Read("p.qcp.bak"), "new");
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"p.qcp", "p.qcp.bak"}));
    // A first save has nothing to back up.
    ASSERT_TRUE(ReplaceFileAtomically(folder.Path() + "fresh.qcp", "first", Backup::KeepPrevious, error)) << error;
    EXPECT_EQ(folder.Read("fresh.qcp"), "first");
    EXPECT_FALSE(folder.Exists("fresh.qcp.bak"));
}

TEST(FileSeam, AFailedReplaceLeavesEverythingAsItWas) {
    TempFolder folder;
    folder.Write("taken\\inside.txt", "x");  // "taken" is a folder: no file can replace it
    std::string error;
    EXPECT_FALSE(ReplaceFileAtomically(NativePath(folder.Path() + "taken"), "bytes", Backup::None, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"taken"}));
    EXPECT_EQ(folder.Read("taken\\inside.txt"), "x");
    error.clear();
    EXPECT_FALSE(ReplaceFileAtomically(NativePath(folder.Path() + "no\\such\\folder\\p.qcp"), "bytes", Backup::None, error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace quil::classtree
