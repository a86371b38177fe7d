// The wizard's rules apart from its windows: names made from a database's names, the
// recordset list, the member list and its type choices from the template database as built,
// and the combo definitions kept across visits of the member step.
#include <gtest/gtest.h>

#include "Fixture.h"
#include "Identifiers.h"
#include "Members.h"
#include "OpenDatabase.h"
#include "UserDatabase.h"

namespace quil::tablemaker {
namespace {

using database::DaoFieldType;
using database::FieldInfo;

// Spaces and dots become underscores, and brackets that enclose a whole dotted part are dropped. A
// bracket inside a part stays. An empty name, or an empty bracket pair, still yields the prefix
// plus an underscore.
TEST(TablemakerNames, IdentifierRule) {
    struct Case {
        const char* name;
        const char* prefix;
        const char* identifier;
    } cases[] = {
        {"Order Date", "txt", "txtOrder_Date"},
        {"Order Date", "m_", "m_Order_Date"},
        {"[Orders].[Order Date]", "", "Orders_Order_Date"},
        {"Orders.Date", "m_", "m_Orders_Date"},
        {"[Price]", "txt", "txtPrice"},
        {"[]", "m_", "m__"},
        {"", "C", "C_"},
        {"Unit [Price]", "txt", "txtUnit_[Price"},
    };
    for (const auto& c : cases) EXPECT_EQ(IdentifierOf(c.name, c.prefix), c.identifier) << c.name;

    // The proposed names put C before the identifier and add .cpp and .h.
    const ProposedNames names = ProposeNames("Order Details");
    EXPECT_EQ(names.objectName, "COrder_Details");
    EXPECT_EQ(names.implementationFile, "COrder_Details.cpp");
    EXPECT_EQ(names.definitionFile, "COrder_Details.h");
}

// Help goes in a Help folder beside a final bin folder, matched in any letter case. When the
// folder does not end in bin, Help goes inside it.
TEST(TablemakerNames, HelpFileBesideTheInstallation) {
    struct Case {
        const char* folder;
        const char* help;
    } cases[] = {
        {"C:\\Program Files\\Quillon\\Bin", "C:\\Program Files\\Quillon\\Help\\Tablemaker.chm"},
        {"C:\\quillon\\quillon\\bin", "C:\\quillon\\quillon\\Help\\Tablemaker.chm"},
        {"C:\\Quillon", "C:\\Quillon\\Help\\Tablemaker.chm"},
        {"D:\\Tools", "D:\\Tools\\Help\\Tablemaker.chm"},
    };
    for (const auto& c : cases) EXPECT_EQ(TablemakerHelpFile(c.folder), c.help) << c.folder;
}

TEST(TablemakerNames, OdbcSourcesAreToldFromFiles) {
    EXPECT_TRUE(IsOdbcSource("ODBC;DSN=Sales"));
    EXPECT_TRUE(IsOdbcSource("odbc;Driver={SQLite3};Database=x.db"));
    // The prefix must open the text and include the semicolon; "odbc;" later in a path does not
    // count.
    EXPECT_FALSE(IsOdbcSource("C:\\data\\odbc;x.sqlite"));
    EXPECT_FALSE(IsOdbcSource("ODBC"));
}

class TablemakerMembers : public ::testing::Test {
protected:
    // The fixture is written as an SQLite file in a fresh temporary folder and opened the way step
    // 2 opens a user's file.
    void SetUp() override {
        path_ = folder_.path() / "fixture.sqlite";
        database::testing::WriteFixture(path_);
        user_ = OpenUserDatabase(database::testing::Utf8(path_));
    }

    // The state after step 3 with every field of the table taken.
    WizardState Chosen(const std::string& table, WhatToMake what, FormKind kind = FormKind::Simple) {
        WizardState state;
        state.what = what;
        state.kind = kind;
        state.recordset = table;
        for (const auto& field : user_->Fields(table)) state.fields.push_back({field, true});
        return state;
    }

    // Reduces members to name and type pairs so whole lists compare at once.
    static std::vector<std::pair<std::string, std::string>> NamesAndTypes(const std::vector<Member>& members) {
        std::vector<std::pair<std::string, std::string>> rows;
        for (const auto& member : members) rows.emplace_back(member.name, member.type);
        return rows;
    }

    database::testing::TemporaryFolder folder_;
    std::filesystem::path path_;
    std::unique_ptr<database::Database> user_;
    TemplateData templates_ = TemplateData::Open(kTemplateDataFile);
};

TEST_F(TablemakerMembers, RecordsetListFollowsTheBoxesAndLeavesOutSystemTables) {
    // Tables come before queries. Active Customers is the only query, and no system table appears.
    EXPECT_EQ(RecordsetList(*user_, true, true),
              (std::vector<std::string>{"Customers", "Order [Details]", "Log", "Active Customers"}));
    EXPECT_EQ(RecordsetList(*user_, false, true), (std::vector<std::string>{"Active Customers"}));
    EXPECT_EQ(RecordsetList(*user_, true, false).size(), 3u);
    EXPECT_TRUE(RecordsetList(*user_, false, false).empty());
}

TEST_F(TablemakerMembers, MemberNamesAndTypesComeFromTheTemplateRows) {
    WizardState state = Chosen("Customers", WhatToMake::Form);
    // Index 2 is Note in the fixture's field order. Dropping it and swapping the first two shows
    // that members follow the field list's order and leave unselected fields out.
    state.fields[2].selected = false;  // Note
    std::swap(state.fields[0], state.fields[1]);
    using Rows = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(NamesAndTypes(BuildMemberList(templates_, state)),
              (Rows{{"txtName", "QuilTextBox"},
                    {"txtID", "QuilTextBox"},
                    {"txtActive", "QuilCheckBox"},
                    {"txtBalance", "QuilTextBox"},
                    {"txtJoined", "QuilTextBox"},
                    {"txtPhoto", "QuilImage"},
                    {"txtRating", "QuilTextBox"},
                    {"txtCode", "QuilTextBox"},
                    {"txtVisits", "QuilTextBox"}}));

    // For a class, the same fields take C types instead of control classes, with the m_ prefix.
    state.what = WhatToMake::Class;
    EXPECT_EQ(NamesAndTypes(BuildMemberList(templates_, state)),
              (Rows{{"m_Name", "QuilString"},
                    {"m_ID", "long"},
                    {"m_Active", "BOOL"},
                    {"m_Balance", "double"},
                    {"m_Joined", "QuilVariant"},
                    {"m_Photo", "QuilVariant"},
                    {"m_Rating", "double"},
                    {"m_Code", "QuilString"},
                    {"m_Visits", "short"}}));

    // A grid shows neither check boxes nor pictures in its cells.
    state.what = WhatToMake::Form;
    // With Note left out, grid members 2 and 5 are Active and Photo, a check box and a picture on
    // a plain form.
    state.kind = FormKind::Grid;
    const auto grid = BuildMemberList(templates_, state);
    EXPECT_EQ(grid[2].type, "QuilTextBox");
    EXPECT_EQ(grid[5].type, "QuilTextBox");
}

TEST_F(TablemakerMembers, TypeChoicesForTheFieldPropertiesDialog) {
    WizardState form;
    WizardState grid;
    grid.kind = FormKind::Grid;
    WizardState forClass;
    forClass.what = WhatToMake::Class;
    const int boolean = static_cast<int>(DaoFieldType::Boolean);
    const int longBinary = static_cast<int>(DaoFieldType::LongBinary);
    using Types = std::vector<std::string>;
    // A plain form offers the type's control classes in choice order, a grid drops the check box,
    // and a class offers C types instead.
    EXPECT_EQ(MemberTypeChoices(templates_, boolean, form), (Types{"QuilCheckBox", "QuilTextBox", "QuilComboBox"}));
    EXPECT_EQ(MemberTypeChoices(templates_, boolean, grid), (Types{"QuilTextBox", "QuilComboBox"}));
    EXPECT_EQ(MemberTypeChoices(templates_, boolean, forClass), (Types{"BOOL", "QuilVariant", "long"}));
    // A long binary field in a grid can only be shown as a label.
    EXPECT_EQ(MemberTypeChoices(templates_, longBinary, grid), (Types{"QuilLabel"}));
    // A type the template data does not know.
    EXPECT_EQ(MemberTypeChoices(templates_, 99, forClass), (Types{"QuilVariant"}));
    // An unknown field type still gets one fallback member type: a variant for a class, a text box
    // for a form. It also gets empty type text.
    EXPECT_EQ(MemberTypeChoices(templates_, 99, form), (Types{"QuilTextBox"}));
    EXPECT_EQ(DatabaseTypeText(templates_, boolean), "(Boolean)");
    EXPECT_EQ(DatabaseTypeText(templates_, 99), "");
}

TEST_F(TablemakerMembers, ComboDefinitionsSurviveAVisitBackToTheMemberStep) {
    WizardState state = Chosen("Customers", WhatToMake::Form);
    // All ten fields are members here, so index 1 is Name and index 9 is Visits.
    state.members = BuildMemberList(templates_, state);
    EXPECT_FALSE(HasComboMembers(state));
    state.members[1].type = "QuilComboBox";  // Name
    state.members[9].type = "QuilComboBox";  // Visits
    ASSERT_TRUE(HasComboMembers(state));
    // PrepareCombos makes one definition per combo member in member order, named after the member
    // with its field as source column. IncompleteCombo returns the first definition not yet
    // complete.
    PrepareCombos(state);
    ASSERT_EQ(state.combos.size(), 2u);
    EXPECT_EQ(state.combos[0].name, "txtName");
    EXPECT_EQ(state.combos[0].sourceColumn, "Name");
    EXPECT_EQ(IncompleteCombo(state), "txtName");

    state.combos[0].fillRecordset = "Customers";
    state.combos[0].bindColumn = "ID";
    state.combos[0].fillColumn = "Name";
    EXPECT_EQ(IncompleteCombo(state), "txtVisits");

    // Back to the member step: Visits is a text box again, Name keeps its definition.
    state.members[9].type = "QuilTextBox";
    // Rerunning it drops the definition of a member that is no longer a combo box and keeps the
    // filled-in one.
    PrepareCombos(state);
    ASSERT_EQ(state.combos.size(), 1u);
    EXPECT_EQ(state.combos[0].fillColumn, "Name");
    // nullopt when no definition is incomplete.
    EXPECT_EQ(IncompleteCombo(state), std::nullopt);
}

TEST_F(TablemakerMembers, ADamagedFileIsReportedWithTheEnginesWords) {
    const auto bad = folder_.path() / "damaged.sqlite";
    FILE* file = fopen(bad.string().c_str(), "wb");
    ASSERT_TRUE(file);
    fputs("This is not a database, only text that claims a .sqlite name.", file);
    fclose(file);
    // The error may come from opening or from the first read, so both are inside the try. Either
    // way, its text must name the file.
    try {
        auto db = OpenUserDatabase(database::testing::Utf8(bad));
        RecordsetList(*db, true, true);
        FAIL() << "a damaged file was read";
    } catch (const database::DatabaseError& error) {
        EXPECT_NE(std::string(error.what()).find("damaged.sqlite"), std::string::npos) << error.what();
    }
}

}  // namespace
}  // namespace quil::tablemaker
