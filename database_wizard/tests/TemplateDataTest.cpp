// Tablemaker's template database as the build makes it: the tables, keys and columns the
// wizard relies on, a row for everything it looks up, and pieces that put together make a
// form description the runtime reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "OpenDatabase.h"
#include "TemplateData.h"
#include "quil/form/FormBlobs.h"
#include "quil/form/FormText.h"

namespace quil::database {
namespace {

using tablemaker::kTemplateDataFile;
using tablemaker::TemplateData;
// The two wrappers' table suffixes: none for DAO and "_ADO", as WizardState::LibrarySuffix gives
// them.
const char* const kSuffixes[] = {"", "_ADO"};

class TemplateDataTest : public ::testing::Test {
protected:
    // Each test reads the built template database directly through the SQLite backend, read-only.
    void SetUp() override { data_ = OpenDatabase(Backend::Sqlite, kTemplateDataFile, OpenMode::ReadOnly); }

    // Collects one column's values as text; the set drops repeated values.
    std::set<std::string> Column(const std::string& table, const std::string& column) {
        std::set<std::string> values;
        for (const auto& row : data_->ReadRecords(table, {column}).rows) values.insert(ToText(row[0]));
        return values;
    }

    std::unique_ptr<Database> data_;
};

TEST_F(TemplateDataTest, HasExactlyTheWizardsTablesKeysAndColumns) {
    struct Shape {
        const char* table;
        std::vector<std::string> columns;
        std::vector<std::string> key;
    };
    // Tables, columns and key columns are compared as ordered lists, so order matters.
    // tblDataTypes is the only shape with a two-column key.
    const Shape shapes[] = {
        {"tblHowToCreate", {"Name", "Text"}, {"Name"}},
        {"tblControls", {"Name", "How To Create"}, {"Name"}},
        {"tblFetch", {"Member Type", "How To Get", "How To Set"}, {"Member Type"}},
        {"tblHowToCreate_ADO", {"Name", "Text"}, {"Name"}},
        {"tblControls_ADO", {"Name", "How To Create"}, {"Name"}},
        {"tblFetch_ADO", {"Member Type", "How To Get", "How To Set"}, {"Member Type"}},
        {"tblDTXData", {"Name", "Data"}, {"Name"}},
        {"tblDataTypes", {"Data Type", "Choice", "C Name", "Control Class", "DAO Name"}, {"Data Type", "Choice"}},
    };
    std::vector<std::string> tables;
    for (const auto& table : data_->Tables()) tables.push_back(table.name);
    std::vector<std::string> expected;
    for (const auto& shape : shapes) expected.push_back(shape.table);
    EXPECT_EQ(tables, expected);
    // The template data holds tables only, no queries.
    EXPECT_TRUE(data_->Queries().empty());

    for (const auto& shape : shapes) {
        SCOPED_TRACE(shape.table);
        std::vector<std::string> columns, key;
        for (const auto& field : data_->Fields(shape.table)) {
            columns.push_back(field.name);
            if (field.primaryKey) key.push_back(field.name);
        }
        EXPECT_EQ(columns, shape.columns);
        EXPECT_EQ(key, shape.key);
    }
    // The second way into the data types: by type alone.
    const auto index = Database::ReadAll(*data_->Select(
        "SELECT name FROM sqlite_schema WHERE type = 'index' AND tbl_name = 'tblDataTypes' AND sql IS NOT NULL"));
    // The indexes SQLite makes for keys have no SQL text, so the query finds only indexes the
    // build creates. Exactly one is expected, named "Data Type".
    ASSERT_EQ(index.rows.size(), 1u);
    EXPECT_EQ(index.rows[0][0], Value(std::string("Data Type")));
}

// For each wrapper, every template the wizard asks for must be found. That means the six file
// templates, the fixed control pieces plus every control class the data types name, and a fetch
// row for every C type.
TEST_F(TemplateDataTest, HoldsEveryRowTheWizardLooksUpInBothWrappers) {
    const std::set<std::string> controlClasses = Column("tblDataTypes", "Control Class");
    const std::set<std::string> cTypes = Column("tblDataTypes", "C Name");
    auto templates = TemplateData::Open(kTemplateDataFile);
    for (const char* suffix : kSuffixes) {
        SCOPED_TRACE(suffix);
        templates.SetLibrarySuffix(suffix);
        for (const char* file : {"H Class File", "CPP Class File", "H Window Form File", "CPP Window Form File",
                                 "H Window Grid Form File", "CPP Window Grid Form File"})
            EXPECT_TRUE(templates.HowToCreate(file)) << file;
        std::vector<std::string> controls = {"QuilLabel_Caption", "Form", "MDIWindow", "GridForm", "GridMDIForm",
                                             "QuilTextBox for Grid", "QuilComboBox for Grid"};
        controls.insert(controls.end(), controlClasses.begin(), controlClasses.end());
        for (const auto& control : controls) EXPECT_TRUE(templates.ControlText(control)) << control;
        for (const auto& type : cTypes) {
            const auto fetch = templates.Fetch(type);
            ASSERT_TRUE(fetch) << type;
            // Fetch rows are filled by replacing %var% with the member and %field% with the field
            // name, so each side needs its placeholder.
            EXPECT_NE(fetch->howToGet.find("%var%"), std::string::npos) << type;
            EXPECT_NE(fetch->howToSet.find("%field%"), std::string::npos) << type;
        }
    }
    // Every field type the database layer reports has what the wizard proposes for it.
    for (int type : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 15, 16, 17, 18, 19, 20, 21, 22, 23}) {
        // Each listed type has at least one choice, and the first carries choice 0, the one
        // proposed. Type 13 is checked below to have none.
        const auto choices = templates.DataTypes(type);
        ASSERT_FALSE(choices.empty()) << type;
        EXPECT_EQ(choices[0].choice, 0) << type;
    }
    EXPECT_FALSE(templates.ControlText("QuilNoSuchControl"));
    EXPECT_TRUE(templates.DataTypes(13).empty());
}

TEST_F(TemplateDataTest, RowsSayWhatTheWizardAndTheWrappersExpect) {
    auto templates = TemplateData::Open(kTemplateDataFile);
    // The first choice of a type, as C type, control class and DAO name joined by bars, or empty
    // when the type has none.
    auto proposal = [&](int type) {
        const auto choices = templates.DataTypes(type);
        return choices.empty() ? std::string() : choices[0].cName + "|" + choices[0].controlClass + "|" + choices[0].daoName;
    };
    EXPECT_EQ(proposal(10), "QuilString|QuilTextBox|Text");
    EXPECT_EQ(proposal(1), "BOOL|QuilCheckBox|Boolean");
    EXPECT_EQ(proposal(4), "long|QuilTextBox|Long");
    EXPECT_EQ(proposal(11), "QuilVariant|QuilImage|Long Binary");
    EXPECT_EQ(templates.DataTypes(10).size(), 3u);

    EXPECT_EQ(templates.Fetch("QuilString")->howToGet, "%var% = GetCollect_String(%field%);");
    // The suffix stays on the object, so every lookup after this goes to the _ADO tables.
    templates.SetLibrarySuffix("_ADO");
    EXPECT_EQ(templates.Fetch("QuilString")->howToSet, "SetFieldVal_String(%field%, %var%);");
    const std::string adoClass = templates.HowToCreate("H Class File").value_or("");
    EXPECT_NE(adoClass.find("public QuilADORecordset"), std::string::npos);
    // The ADO class template names nothing of the DAO wrapper.
    EXPECT_EQ(adoClass.find("Dao"), std::string::npos);

    // Every text ends its lines with CR LF, as the files the wizard writes, and ends without one.
    for (const char* suffix : kSuffixes) {
        // Both text tables are checked in both wrappers' versions by appending the suffix to the
        // table name.
        for (const auto& [table, column] : {std::pair{"tblHowToCreate", "Text"}, std::pair{"tblControls", "How To Create"}}) {
            for (const auto& row : data_->ReadRecords(std::string(table) + suffix, {"Name", column}).rows) {
                const std::string text = ToText(row[1]);
                SCOPED_TRACE(ToText(row[0]));
                // Each line feed must follow a carriage return. at > 0 keeps a leading line feed
                // from reading before the text.
                for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
                    ASSERT_TRUE(at > 0 && text[at - 1] == '\r');
                // Pieces must not end with CR LF, since one is put between them when they are
                // joined, as the form test below does.
                EXPECT_FALSE(text.ends_with("\r\n"));
            }
        }
    }
}

TEST(TemplateDataOpenTest, ReportsAMissingFile) {
    try {
        // Opening a missing file throws instead of creating an empty database.
        TemplateData::Open("NoSuchTemplates.sqlite");
        FAIL() << "opened";
    } catch (const DatabaseError& error) {
        EXPECT_STREQ(error.what(), "The database file 'NoSuchTemplates.sqlite' does not exist.");
    }
}

// Placeholders filled the way the wizard fills them.
std::string Filled(std::string text, const std::map<std::string, std::string>& values) {
    // Replaces every occurrence of each placeholder. The search resumes after the inserted value,
    // so a value holding a placeholder is not expanded again.
    for (const auto& [placeholder, value] : values)
        for (auto at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + value.size()))
            text.replace(at, placeholder.size(), value);
    return text;
}

TEST_F(TemplateDataTest, PiecesMakeAFormDescriptionTheRuntimeReads) {
    auto templates = TemplateData::Open(kTemplateDataFile);
    auto piece = [&](const char* name) { return templates.ControlText(name).value_or(""); };
    // A label at x 44 with %width% 60. Its text box starts at 108, which is 44 + 60 + 4, the
    // spacing the generator tests expect.
    const std::map<std::string, std::string> field = {{"%i%", "1"},        {"%j%", "0"},         {"%x%", "44"},
                                                      {"%y%", "12"},       {"%width%", "60"},    {"%fieldname%", "Order Date"},
                                                      {"%ctrlname%", "txtOrder_Date"}};
    std::map<std::string, std::string> control = field;
    control["%x%"] = "108";
    std::string text = Filled(piece("Form"), {{"%objname%", "COrders"}, {"%recordname%", "Orders"}, {"%formwidth%", "300"},
                                              {"%formheight%", "32"}});
    // Pieces are joined with CR LF and closed with EndForm, since no template text ends with a
    // line break.
    text += "\r\n" + Filled(piece("QuilLabel_Caption"), field) + "\r\n" + Filled(piece("QuilTextBox"), control) + "\r\nEndForm";

    form::FormText form;
    form.Parse(text.data(), text.size());
    ASSERT_TRUE(form.HasForm());
    std::vector<std::string> names;
    for (int i = 1; i <= form.ControlCount(); ++i) names.push_back(form.BlockAt(i).name ? form.BlockAt(i).name : "?");
    // The Form piece brings nine controls of its own, the record icons and navigation buttons,
    // before the field's label and box.
    EXPECT_EQ(names, (std::vector<std::string>{"icoRead", "icoWrite", "cmdFirst", "cmdPrevious", "cmdNext", "cmdLast",
                                               "cmdAddNew", "cmdUpdate", "cmdDelete", "Label_1", "txtOrder_Date"}));
    const auto& box = form.BlockAt(form.ControlCount()).rect;
    EXPECT_EQ(box.left, 108);
    EXPECT_EQ(box.top, 12);
    // The box is 180 wide (288 − 108), not the 60 given as %width%.
    EXPECT_EQ(box.right, 288);  // fields are as wide as the gap between columns allows
    EXPECT_EQ(std::string(form.BlockAt(form.ControlCount()).kind), "Control!TextBox");
}

// The form's picture data holds two entries and the grid's none. Each entry starts with "BM", the
// bitmap file signature.
TEST_F(TemplateDataTest, FormPicturesAreAWellFormedBlobTable) {
    auto templates = TemplateData::Open(kTemplateDataFile);
    for (const auto& [name, count] : {std::pair{"Form DTX data", 2}, std::pair{"Grid Form DTX Data", 0}}) {
        SCOPED_TRACE(name);
        const auto bytes = templates.DtxData(name);
        ASSERT_TRUE(bytes);
        form::FormBlobs blobs;
        std::string error;
        ASSERT_TRUE(blobs.Parse(bytes->data(), bytes->size(), error)) << error;
        EXPECT_EQ(blobs.Count(), count);
        for (int n = 1; n <= blobs.Count(); ++n) {
            const std::uint8_t* picture = nullptr;
            std::size_t size = 0;
            ASSERT_TRUE(blobs.Get(n, &picture, &size));
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(picture), 2), "BM");
        }
    }
}

}  // namespace
}  // namespace quil::database
