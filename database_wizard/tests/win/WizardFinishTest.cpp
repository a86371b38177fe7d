// Finish: the files written where the last step names them, added to the open project
// (every add-in told, the project saved), and a file that can not be written said, with
// the wizard left open and nothing added.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "FakeDispatch.h"
#include "WizardTestSupport.h"
#include "WizardWindow.h"
#include "quil/QuilApp.h"

namespace quil::tablemaker::win {
namespace {

using testing::Call;
using testing::FakeDispatch;
using testing::Messages;
using testing::Pump;

// Reads the whole file as bytes; a missing file gives an empty string, so the find checks that
// follow fail instead of crashing.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The project component and the document manager as Tablemaker reaches them.
struct FakeEnvironment {
    QuilComPtr<FakeDispatch> documents = FakeDispatch::Make();
    QuilComPtr<FakeDispatch> project = FakeDispatch::Make();
    QuilComPtr<FakeDispatch> files = FakeDispatch::Make();
    QuilComPtr<FakeDispatch> addIn = FakeDispatch::Make();
    QuilComPtr<FakeDispatch> listed = FakeDispatch::Make();  // what Files.Add hands back

    // An empty projectFile stands for no open project, as in
    // WithoutAnOpenProjectTheFilesAreOnlyWritten; Save answers empty; the documents object reports
    // one add-in, and that add-in records every OnEvent it receives.
    explicit FakeEnvironment(const std::wstring& projectFile) {
        project->Returns(L"filename", QuilVariant::Text(projectFile));
        project->Returns(L"Files", QuilVariant::Object(files.Get()));
        project->Returns(L"Save", QuilVariant());
        files->Returns(L"Add", QuilVariant::Object(listed.Get()));
        documents->Returns(L"AddInCount", QuilVariant::Long(1));
        documents->Returns(L"AddIn", QuilVariant::Object(addIn.Get()));
        addIn->Returns(L"OnEvent", QuilVariant());
    }
    EnvironmentLink Link() {
        // Each call builds a new link over the same fakes, so calls made through any link are
        // recorded on this environment.
        return EnvironmentLink(QuilComPtr<IDispatch>::Share(documents.Get()), QuilComPtr<IDispatch>::Share(project.Get()));
    }
};

class TablemakerFinish : public ::testing::Test {
protected:
    void SetUp() override {
        Messages().clear();
        // Message boxes go to RecordMessage, so their texts land in Messages() instead of waiting
        // for a click.
        QuilSetMessageBoxHook(&testing::RecordMessage);
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        folder_ = std::filesystem::path(temp) / (L"tablemaker-finish-" + std::to_wstring(GetCurrentProcessId()));
        // The folder name includes the process id, and any leftover from an earlier run is removed
        // before it is created again.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_ / "project");
        shop_ = folder_ / "shop.sqlite";
        testing::WriteShopDatabase(shop_);
        wchar_t current[MAX_PATH] = {};
        GetCurrentDirectoryW(MAX_PATH, current);
        // The current directory is saved because linking to a project changes it, as
        // AFormsFilesGoIntoTheProjectAndEveryAddInHearsOfThem checks.
        startFolder_ = current;
    }
    void TearDown() override {
        // The wizard is destroyed and its messages pumped while the hook is still set, so anything
        // it shows while closing is recorded rather than left waiting.
        wizard_.reset();
        Pump();
        QuilSetMessageBoxHook(nullptr);
        // The directory is restored before the folder is removed, because Windows cannot remove
        // the directory that is current; the error_code overload keeps a failed removal from
        // throwing.
        SetCurrentDirectoryW(startFolder_.c_str());
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    // Every step up to the last, for Customers.
    void UpToNames(int what, EnvironmentLink link = {}) {
        wizard_ = std::make_unique<WizardWindow>();
        ASSERT_TRUE(wizard_->Create(std::move(link), (testing::BuiltFolder() / kTemplateDataFile).wstring()));
        SendMessageW(wizard_->Control(what), BM_CLICK, 0, 0);
        wizard_->Next();
        // A class skips the form-kind step, so only the other kinds need a second Next, with the
        // default kind kept.
        if (what != kMakeClass) wizard_->Next();
        SetWindowTextW(wizard_->Control(kDatabaseFile), shop_.wstring().c_str());
        wizard_->Next();
        // Index 0 is Customers, the first recordset listed while both the tables and queries boxes
        // are ticked.
        wizard_->ChooseRecordset(0);
        wizard_->Next();
        // The two Next calls go from Recordset to Members and then to Names; no member is a combo
        // box, so the Combos step does not come up.
        wizard_->Next();
        ASSERT_EQ(wizard_->CurrentStep(), Step::Names);
    }
    void SetNames(const std::wstring& implementation, const std::wstring& definition) {
        // SetNames overwrites the default names, CCustomers.cpp and CCustomers.h, that the wizard
        // derives from the object name.
        SetWindowTextW(wizard_->Control(kImplementationFile), implementation.c_str());
        SetWindowTextW(wizard_->Control(kDefinitionFile), definition.c_str());
    }

    QuilApp app_;
    std::filesystem::path folder_, shop_;
    std::wstring startFolder_;
    std::unique_ptr<WizardWindow> wizard_;
};

TEST_F(TablemakerFinish, AClassIsWrittenAsItsTwoFilesAndTheWizardCloses) {
    UpToNames(kMakeClass);
    SetNames((folder_ / "CCustomers.cpp").wstring(), (folder_ / "CCustomers.h").wstring());
    EXPECT_TRUE(wizard_->Finish());
    EXPECT_TRUE(wizard_->Unloaded());
    // The streamed front() is evaluated only when the expectation fails, that is, only when
    // Messages() is not empty.
    EXPECT_TRUE(Messages().empty()) << Messages().front().text;
    const std::string definition = ReadFile(folder_ / "CCustomers.h");
    const std::string implementation = ReadFile(folder_ / "CCustomers.cpp");
    // The field "Order Date" becomes the member m_Order_Date: the space turns into an underscore.
    EXPECT_NE(definition.find("m_Order_Date;"), std::string::npos) << definition;
    EXPECT_NE(implementation.find("CCustomers.h"), std::string::npos) << implementation;
}

TEST_F(TablemakerFinish, AFormsFilesGoIntoTheProjectAndEveryAddInHearsOfThem) {
    const std::wstring projectFolder = (folder_ / "project").wstring();
    FakeEnvironment environment(projectFolder + L"\\Shop.qcp");
    UpToNames(kMakeForm, environment.Link());
    // The project's folder is the current one: names without a folder land there.
    EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::current_path(), folder_ / "project"));
    EXPECT_TRUE(wizard_->Finish());
    EXPECT_TRUE(Messages().empty()) << Messages().front().text;
    // A form is written as four files, but only three of them are added to the project below.
    for (const char* name : {"CCustomers.form", "CCustomers.dtx", "CCustomers.h", "CCustomers.cpp"})
        EXPECT_TRUE(std::filesystem::exists(folder_ / "project" / name)) << name;
    EXPECT_NE(ReadFile(folder_ / "project" / "CCustomers.form").find("txtOrder_Date"), std::string::npos);

    // The order is the form, then the definition, then the implementation, each with its own
    // number; the .dtx file is never added.
    const std::vector<std::pair<std::wstring, long>> expected = {
        {projectFolder + L"\\CCustomers.form", 3},
        {projectFolder + L"\\CCustomers.h", 2},
        {projectFolder + L"\\CCustomers.cpp", 1},
    };
    const std::vector<Call> added = environment.files->CallsOf(L"Add");
    const std::vector<Call> heard = environment.addIn->CallsOf(L"OnEvent");
    ASSERT_EQ(added.size(), expected.size());
    ASSERT_EQ(heard.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(added[i].arguments[0].AsText(), expected[i].first);
        EXPECT_EQ(added[i].arguments[1].AsText(), std::to_wstring(expected[i].second));
        ASSERT_EQ(heard[i].arguments.size(), 4u);
        // Every argument is compared as text, so the event and the file's number pass through
        // AsText.
        EXPECT_EQ(heard[i].arguments[0].AsText(), L"16");
        EXPECT_EQ(heard[i].arguments[1].AsText(), expected[i].first);
        EXPECT_EQ(heard[i].arguments[2].AsText(), std::to_wstring(expected[i].second));
        EXPECT_EQ(heard[i].arguments[3].AsText(), L"");
    }
    // The project is saved once for each added file, three times in all.
    EXPECT_EQ(environment.project->CallsOf(L"Save").size(), expected.size());
}

TEST_F(TablemakerFinish, WithoutAnOpenProjectTheFilesAreOnlyWritten) {
    FakeEnvironment environment(L"");
    UpToNames(kMakeClass, environment.Link());
    SetNames((folder_ / "CCustomers.cpp").wstring(), (folder_ / "CCustomers.h").wstring());
    EXPECT_TRUE(wizard_->Finish());
    EXPECT_TRUE(std::filesystem::exists(folder_ / "CCustomers.cpp"));
    EXPECT_TRUE(environment.files->Calls().empty());
    EXPECT_TRUE(environment.project->CallsOf(L"Save").empty());
}

TEST_F(TablemakerFinish, AFileThatCanNotBeWrittenIsSaidAndTheWizardStaysOpen) {
    // A folder where the file should be (a read-only file would do on Windows, but not for
    // root under Wine).
    std::filesystem::create_directories(folder_ / "taken.h");
    // In both cases the message names the definition file: once because its folder does not exist,
    // and once because a directory already holds its name.
    struct Case {
        std::filesystem::path implementation, definition;
        std::string named;  // the file the message names
    } cases[] = {
        {folder_ / "no such folder" / "CCustomers.cpp", folder_ / "no such folder" / "CCustomers.h",
         Utf8((folder_ / "no such folder" / "CCustomers.h").wstring())},
        {folder_ / "CCustomers.cpp", folder_ / "taken.h", Utf8((folder_ / "taken.h").wstring())},
    };
    // The project is linked so that any Files.Add call would be seen; this also makes the project
    // folder current.
    FakeEnvironment environment((folder_ / "project" / "Shop.qcp").wstring());
    UpToNames(kMakeClass, environment.Link());
    for (const Case& c : cases) {
        Messages().clear();
        SetNames(c.implementation.wstring(), c.definition.wstring());
        // Finish returns false and keeps the wizard open with every answer in place.
        EXPECT_FALSE(wizard_->Finish());
        EXPECT_FALSE(wizard_->Unloaded());
        ASSERT_EQ(Messages().size(), 1u);
        const std::string& text = Messages()[0].text;
        // rfind with position 0 checks that the text starts with the prefix.
        EXPECT_EQ(text.rfind("The file " + c.named + " could not be written:", 0), 0u) << text;
        EXPECT_NE(text.find("Nothing was added to the project"), std::string::npos) << text;
        // Files stays uncalled through both cases, even in the second, where the implementation's
        // own path can be written.
        EXPECT_TRUE(environment.files->Calls().empty());
    }
    // The failed write leaves the directory that blocked it in place.
    EXPECT_TRUE(std::filesystem::is_directory(folder_ / "taken.h"));

    // The answers are all still there: another place, and Finish again.
    Messages().clear();
    // Names without a folder resolve in the project folder, which is current, and a class adds its
    // two files.
    SetNames(L"CCustomers.cpp", L"CCustomers.h");
    EXPECT_TRUE(wizard_->Finish());
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(environment.files->CallsOf(L"Add").size(), 2u);
}

TEST_F(TablemakerFinish, EmptyNamesAreRefused) {
    UpToNames(kMakeClass);
    // Only the implementation name is empty, and that alone is enough for the single refusal
    // message.
    SetNames(L"", L"CCustomers.h");
    EXPECT_FALSE(wizard_->Finish());
    EXPECT_FALSE(wizard_->Unloaded());
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].text, "Enter the object's name and the names of both files!");
}

}  // namespace
}  // namespace quil::tablemaker::win
