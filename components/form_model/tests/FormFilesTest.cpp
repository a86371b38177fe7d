// Form files on disk: the real file system (with a name outside ASCII), backups, and a
// file system that fails at each step of a save, which must leave the old files alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FormDocument.h"
#include "FormFiles.h"
#include "TestSupport.h"

using namespace corvane;
using namespace corvane::testing;
using namespace std::string_literals;

namespace {

// Gives each test its own folder under the system temp path, named after the test.
class TempFolder {
public:
    TempFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = std::filesystem::temp_directory_path() / (std::string("corvane_") + info->name());
        // Leftovers from an earlier run are cleared, so the count of entries starts from an empty
        // folder.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        // The error_code overload keeps a failed cleanup from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// A change the saved text shows.
void Rename(FormDocument& document, std::string_view name) {
    // The scoped step records the rename as one undo step and leaves the document dirty, which the
    // failure cases assert.
    EditStep step(document, "Rename");
    document.Edit(kFormId).SetProperty("(Name)", name, quil::form::PropertySection::Main, &quil::form::FormKind(),
                                       document.Style());
}

}  // namespace

TEST(FormFiles, SaveAndLoadThroughTheRealFileSystemWithAWideName) {
    TempFolder folder;
    // The file name holds characters outside ASCII, given as a u8 literal.
    const std::filesystem::path path = folder.Path() / std::filesystem::path(u8"Fen\u00eatre \u00e9t\u00e9.form");
    const FormFile welcome = RepositoryForm("samples/welcome/welcome.form");
    FormDocument document;
    LoadOrFail(document, welcome.text, welcome.blobs, true);
    std::string error;
    // The third argument turns backups off; with it on, an earlier file is copied aside first.
    ASSERT_TRUE(SaveFormFile(document, path, false, error)) << error;
    EXPECT_EQ(ReadBytes(path), welcome.text);
    EXPECT_EQ(ReadBytes(BlobPathFor(path)), welcome.blobs);
    EXPECT_FALSE(RealFileSystem().Exists(BackupPathFor(path)));
    FormDocument again;
    ASSERT_TRUE(LoadFormFile(again, path, error)) << error;
    EXPECT_EQ(again.SaveText(), welcome.text);
    EXPECT_EQ(again.SaveBlobs(), welcome.blobs);
    // No temporary file is left beside it.
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.Path())) ++entries;
    // Two entries: the form text and its blob table, with no backup and no temporary file.
    EXPECT_EQ(entries, 2);
}

TEST(FormFiles, ABackupKeepsThePreviousVersion) {
    TempFolder folder;
    const std::filesystem::path path = folder.Path() / "frmMain.form";
    FormDocument document;
    LoadOrFail(document, SmallForm());
    std::string error;
    ASSERT_TRUE(SaveFormFile(document, path, true, error)) << error;
    EXPECT_FALSE(RealFileSystem().Exists(BackupPathFor(path)));  // nothing to keep yet
    Rename(document, "frmRenamed");
    ASSERT_TRUE(SaveFormFile(document, path, true, error)) << error;
    EXPECT_EQ(ReadBytes(BackupPathFor(path)), SmallForm());
    EXPECT_NE(ReadBytes(path).find("(Name)= frmRenamed\r"), std::string::npos);
    // The blob table is backed up too. The s suffix keeps all four zero bytes in the expected
    // string.
    EXPECT_EQ(ReadBytes(BackupPathFor(BlobPathFor(path))), "\0\0\0\0"s);
}

TEST(FormFiles, AMissingFileIsAClearErrorAndChangesNothing) {
    TempFolder folder;
    FormDocument document;
    LoadOrFail(document, SmallForm());
    std::string error;
    EXPECT_FALSE(LoadFormFile(document, folder.Path() / "nowhere.form", error));
    // The error names the missing file.
    EXPECT_NE(error.find("nowhere.form"), std::string::npos) << error;
    // A failed load leaves the loaded document as it was.
    EXPECT_EQ(document.SaveText(), SmallForm());
}

// Each case fails one step of the save on the in-memory file system: writing, replacing or copying
// the backup.
TEST(FormFiles, AFailingStepOfASaveLeavesTheOldFilesAlone) {
    const struct Case {
        const char* what;
        bool failWrite, failReplace, failCopy;
    } cases[] = {
        {"the disk fills up", true, false, false},
        {"the old file cannot be replaced", false, true, false},
        {"the backup cannot be made", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryFileSystem files;
        files.files["dir/frm.form"] = "old text";
        files.files["dir/frm.dtx"] = "old table";
        FormDocument document;
        document.SetFileSystem(&files);
        LoadOrFail(document, SmallForm());
        Rename(document, "frmNew");
        ASSERT_TRUE(document.Dirty());
        files.failWrite = c.failWrite;
        files.failReplace = c.failReplace;
        files.failCopy = c.failCopy;
        std::string error;
        EXPECT_FALSE(SaveFormFile(document, "dir/frm.form", true, error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(files.files["dir/frm.form"], "old text");
        EXPECT_EQ(files.files["dir/frm.dtx"], "old table");
        // The temporary name is the target name plus ".~qf".
        EXPECT_EQ(files.files.count("dir/frm.dtx.~qf"), 0u) << "the temporary file is removed";
        // Only a successful save clears Dirty.
        EXPECT_TRUE(document.Dirty()) << "an unsaved document stays dirty";
    }
}

TEST(FormFiles, TheBlobTableIsWrittenBeforeTheText) {
    MemoryFileSystem files;
    FormDocument document;
    document.SetFileSystem(&files);
    LoadOrFail(document, SmallForm());
    Rename(document, "frmNew");
    std::string error;
    ASSERT_TRUE(SaveFormFile(document, "frm.form", false, error)) << error;
    // The blob table is written first. Each file goes to a temporary name and then replaces the
    // target.
    const std::vector<std::string> expected = {"write frm.dtx.~qf", "replace frm.dtx", "write frm.form.~qf",
                                               "replace frm.form"};
    EXPECT_EQ(files.log, expected);
    EXPECT_FALSE(document.Dirty());
    EXPECT_EQ(files.files["frm.form"], document.SaveText());
    // Only the last extension is replaced: a/b.c.form becomes a/b.c.dtx.
    EXPECT_EQ(BlobPathFor("a/b.c.form").generic_string(), "a/b.c.dtx");
}
