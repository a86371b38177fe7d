// Path rules: how project paths are compared and made relative.
#include <gtest/gtest.h>

#include "ProjectPaths.h"

namespace quil::classtree {
namespace {

// PathKey folds case and slash direction, collapses doubled separators, drops "." steps and
// resolves ".." against the part before it; a ".." at a drive root is dropped. A leading ".." with
// nothing to resolve stays, so "..\a.cpp" differs from "a.cpp".
TEST(ProjectPaths, KeysAreEqualForTheSameFile) {
    const char* const same[][2] = {
        {"src\\a.cpp", "SRC/A.CPP"},          {"src\\.\\a.cpp", "src\\a.cpp"},
        {"src\\x\\..\\a.cpp", "src\\a.cpp"},  {"C:\\Proj\\\\a.cpp", "c:/proj/a.cpp"},
        {"C:\\..\\a.cpp", "C:\\a.cpp"},       {"\\\\server\\share\\a", "//SERVER/share/a"},
    };
    for (const auto& pair : same) EXPECT_EQ(PathKey(pair[0]), PathKey(pair[1])) << pair[0];
    EXPECT_NE(PathKey("src\\a.cpp"), PathKey("a.cpp"));
    EXPECT_NE(PathKey("..\\a.cpp"), PathKey("a.cpp"));
}

// RelativePathFrom compares without regard to case, climbs with ".." once for each folder part not
// shared, and returns the target unchanged when the drives differ. In these cases the result uses
// backslashes, even for forward-slash input.
TEST(ProjectPaths, RelativeFromTheProjectFolder) {
    struct Case {
        const char* folder;
        const char* target;
        const char* relative;
    };
    const Case cases[] = {
        {"C:\\Proj\\", "C:\\Proj\\src\\Main.cpp", "src\\Main.cpp"},
        {"C:\\Proj\\", "c:\\proj\\Main.cpp", "Main.cpp"},
        {"C:\\Proj\\App\\", "C:\\Proj\\Lib\\x.h", "..\\Lib\\x.h"},
        {"C:\\Proj\\App\\", "C:\\Other.h", "..\\..\\Other.h"},
        {"C:\\Proj\\", "D:\\Elsewhere\\y.h", "D:\\Elsewhere\\y.h"},
        {"/home/u/proj/", "/home/u/proj/src/a.cpp", "src\\a.cpp"},
        {"/home/u/proj/", "/home/u/lib/b.h", "..\\lib\\b.h"},
    };
    for (const Case& c : cases) EXPECT_EQ(RelativePathFrom(c.folder, c.target), c.relative) << c.target;
}

// FileNamePart keeps what follows the last separator or drive colon. FolderOf keeps the trailing
// separator and gives empty text for a bare name. JoinPath drops a leading ".\" and returns an
// absolute second part as it stands.
TEST(ProjectPaths, PartsAndJoins) {
    EXPECT_EQ(FileNamePart("C:\\a\\b.cpp"), "b.cpp");
    EXPECT_EQ(FileNamePart("b.cpp"), "b.cpp");
    EXPECT_EQ(FileNamePart("C:b.cpp"), "b.cpp");
    EXPECT_EQ(FolderOf("C:\\a\\b.qcp"), "C:\\a\\");
    EXPECT_EQ(FolderOf("b.qcp"), "");
    EXPECT_EQ(JoinPath("C:\\a\\", "src\\b.cpp"), "C:\\a\\src\\b.cpp");
    EXPECT_EQ(JoinPath("C:\\a\\", ".\\b.cpp"), "C:\\a\\b.cpp");
    EXPECT_EQ(JoinPath("C:\\a\\", "D:\\b.cpp"), "D:\\b.cpp");
    EXPECT_EQ(JoinPath("", "b.cpp"), "b.cpp");
    EXPECT_TRUE(IsAbsolutePath("\\\\server\\x"));
    EXPECT_TRUE(IsAbsolutePath("/x"));
    EXPECT_FALSE(IsAbsolutePath("x\\y"));
}

}  // namespace
}  // namespace quil::classtree
