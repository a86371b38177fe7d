// The SQLite back end against the fixture: what the wizard lists and maps, and records
// read and written through quoted names and bound values.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "Fixture.h"
#include "OpenDatabase.h"

namespace quil::database {
namespace {

using testing::kOrdersTable;
using testing::kPriceField;
using testing::kQuotedField;

// A fresh fixture, opened through the compiled-in engine for each test, with no skipping.
class SqliteBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        file_ = folder_.path() / "fixture.db";
        testing::WriteFixture(file_);
        database_ = OpenDatabase(Backend::Sqlite, testing::Utf8(file_));
    }

    testing::TemporaryFolder folder_;
    std::filesystem::path file_;
    std::unique_ptr<Database> database_;
};

// Unsorted, since these tests check the order the back end lists things in.
template <typename Info>
std::vector<std::string> Names(const std::vector<Info>& list) {
    std::vector<std::string> names;
    for (const auto& info : list) names.push_back(info.name);
    return names;
}

// User tables come in the order the fixture created them and carry no system bit. Passing true
// adds the engine's own tables in the order shown.
TEST_F(SqliteBackendTest, ListsTablesInDefinitionOrderWithoutTheEnginesOwn) {
    EXPECT_EQ(Names(database_->Tables()), (std::vector<std::string>{"Customers", kOrdersTable, "Log"}));
    for (const auto& table : database_->Tables()) EXPECT_EQ(table.attributes & kDaoSystemObject, 0) << table.name;

    const auto all = database_->Tables(true);
    std::vector<std::string> system;
    for (const auto& table : all)
        if ((table.attributes & kDaoSystemObject) == kDaoSystemObject) system.push_back(table.name);
    EXPECT_EQ(system, (std::vector<std::string>{"sqlite_sequence", "sqlite_stat1"}));
}

TEST_F(SqliteBackendTest, ListsViewsAsQueries) {
    const auto queries = database_->Queries();
    ASSERT_EQ(Names(queries), std::vector<std::string>{"Active Customers"});
    EXPECT_EQ(queries[0].kind, RecordsetKind::Query);
    EXPECT_EQ(Names(database_->Fields("Active Customers")), (std::vector<std::string>{"ID", "Name"}));
}

// Unlike through ODBC, ID counts as auto-increment and TEXT maps to Text. Zero length is refused
// for Name and Log.Entry, whose CHECKs forbid the empty text, and allowed for Note, Code and
// Quote"d.
TEST_F(SqliteBackendTest, MapsFieldTypesAndAttributesToDaoTerms) {
    struct Case {
        const char* table;
        const char* field;
        DaoFieldType type;
        bool autoIncrement;
        bool allowZeroLength;
        bool required;
    };
    const Case cases[] = {
        {"Customers", "ID", DaoFieldType::Long, true, false, false},
        {"Customers", "Name", DaoFieldType::Text, false, false, true},
        {"Customers", "Note", DaoFieldType::Memo, false, true, false},
        {"Customers", "Active", DaoFieldType::Boolean, false, false, false},
        {"Customers", "Balance", DaoFieldType::Currency, false, false, false},
        {"Customers", "Joined", DaoFieldType::Date, false, false, false},
        {"Customers", "Photo", DaoFieldType::LongBinary, false, false, false},
        {"Customers", "Rating", DaoFieldType::Double, false, false, false},
        {"Customers", "Code", DaoFieldType::Text, false, true, false},
        {"Customers", "Visits", DaoFieldType::Integer, false, false, false},
        {kOrdersTable, "Line ID", DaoFieldType::Long, true, false, false},
        {kOrdersTable, "Customer", DaoFieldType::Long, false, false, false},
        {kOrdersTable, kPriceField, DaoFieldType::Double, false, false, false},
        {kOrdersTable, kQuotedField, DaoFieldType::Text, false, true, false},
        {"Log", "Entry", DaoFieldType::Text, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.field);
        const auto fields = database_->Fields(c.table);
        auto found = std::find_if(fields.begin(), fields.end(), [&](const FieldInfo& f) { return f.name == c.field; });
        ASSERT_NE(found, fields.end());
        EXPECT_EQ(found->type, c.type);
        EXPECT_EQ(found->IsAutoIncrement(), c.autoIncrement);
        EXPECT_EQ(found->allowZeroLength, c.allowZeroLength);
        EXPECT_EQ(found->required, c.required);
    }
    const auto customers = database_->Fields("Customers");
    // Index 8 is Code, declared VARCHAR(8).
    EXPECT_EQ(customers[8].size, 8);
    // Each field's position equals its index in the list Fields returns.
    for (std::size_t i = 0; i < customers.size(); ++i) EXPECT_EQ(customers[i].position, static_cast<int>(i));
}

TEST_F(SqliteBackendTest, WritesAndReadsThroughNamesWithSpacesBracketsAndQuotes) {
    database_->InsertRecord(kOrdersTable, {{"Customer", std::int64_t{2}}, {kPriceField, 7.5}, {kQuotedField, std::string("second")}});
    const auto table = database_->ReadRecords(kOrdersTable, {"Line ID", kPriceField, kQuotedField}, {{"Customer", std::int64_t{2}}});
    ASSERT_EQ(table.rows.size(), 1u);
    EXPECT_EQ(table.columns, (std::vector<std::string>{"Line ID", kPriceField, kQuotedField}));
    EXPECT_EQ(table.rows[0][0], Value(std::int64_t{2}));  // numbered by the engine after the fixture's first line
    EXPECT_EQ(table.rows[0][1], Value(7.5));
    EXPECT_EQ(table.rows[0][2], Value(std::string("second")));

    // Both calls return the number of rows they touched, 1 for the single matching line.
    EXPECT_EQ(database_->UpdateRecords(kOrdersTable, {{kPriceField, 8.0}}, {{"Line ID", std::int64_t{2}}}), 1);
    EXPECT_EQ(database_->ReadRecords(kOrdersTable, {kPriceField}, {{"Line ID", std::int64_t{2}}}).rows[0][0], Value(8.0));
    EXPECT_EQ(database_->DeleteRecords(kOrdersTable, {{"Line ID", std::int64_t{2}}}), 1);
}

TEST_F(SqliteBackendTest, BoundValuesStayDataWhateverTheyHold) {
    const std::string hostile = "x'); DROP TABLE Log; --";
    const std::string accented = "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC";
    const Blob bytes{0, 1, 2, 255};
    // The name text would end the statement if it were pasted into SQL; bound, it is stored as is.
    database_->InsertRecord("Customers", {{"Name", hostile}, {"Note", accented}, {"Photo", bytes}, {"Joined", Null{}}});
    const auto rows = database_->ReadRecords("Customers", {"Note", "Photo", "Joined"}, {{"Name", hostile}}).rows;
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], Value(accented));
    EXPECT_EQ(rows[0][1], Value(bytes));
    EXPECT_TRUE(IsNull(rows[0][2]));
    EXPECT_EQ(Names(database_->Tables()).size(), 3u);

    // A name is quoted, never pasted: a hostile one is just a table that is not there.
    EXPECT_THROW(database_->ReadRecords("Customers\" ; DROP TABLE Log; --"), DatabaseError);
    // Still three tables, so the quoted name only failed to match.
    EXPECT_EQ(Names(database_->Tables()).size(), 3u);
}

TEST_F(SqliteBackendTest, RefusesAnUnknownRecordsetAWrongValueCountAndAStatementTail) {
    try {
        database_->Fields("Suppliers");
        FAIL() << "no error";
    } catch (const DatabaseError& error) {
        EXPECT_STREQ(error.what(), "There is no table or query named 'Suppliers'.");
    }
    // A placeholder with no value to bind is refused.
    EXPECT_THROW(database_->Execute("DELETE FROM Log WHERE Entry = ?"), DatabaseError);
    try {
        database_->Execute("DELETE FROM Log; DROP TABLE Customers");
        FAIL() << "no error";
    } catch (const DatabaseError& error) {
        EXPECT_STREQ(error.what(), "Only one statement can be run at a time.");
    }
    // Still three tables: the refused statement's DROP never ran.
    EXPECT_EQ(database_->Tables().size(), 3u);
    // A trailing semicolon and spaces are not a second statement; Log is empty, so 0 rows are
    // deleted.
    EXPECT_EQ(database_->Execute("DELETE FROM Log;  "), 0);
}

TEST(SqliteOpenTest, ReportsFilesThatAreNoDatabaseInPlainWords) {
    testing::TemporaryFolder folder;
    const auto garbage = folder.path() / "notes.db";
    std::ofstream(garbage, std::ios::binary) << std::string(4096, 'x');
    const auto truncated = folder.path() / "cut.db";
    {
        testing::WriteFixture(folder.path() / "whole.db");
        std::ifstream whole(folder.path() / "whole.db", std::ios::binary);
        // Keeps only the 100-byte header of a real fixture and pads it with 8000 zero bytes.
        std::string header(100, '\0');
        whole.read(header.data(), 100);
        header[16] = 7;  // an impossible page size
        std::ofstream(truncated, std::ios::binary) << header << std::string(8000, '\0');
    }
    const auto missing = folder.path() / "missing.db";
    struct Case {
        std::filesystem::path path;
        std::string message;
    };
    // A garbage file, a damaged header, a missing file and a folder each get their own message.
    const Case cases[] = {
        {garbage, "The file '" + testing::Utf8(garbage) + "' is not a database or is damaged (file is not a database)."},
        {truncated, "The file '" + testing::Utf8(truncated) + "' is not a database or is damaged (file is not a database)."},
        {missing, "The database file '" + testing::Utf8(missing) + "' does not exist."},
        {folder.path(), "'" + testing::Utf8(folder.path()) + "' is a folder, not a database file."},
    };
    for (const auto& c : cases) {
        try {
            OpenDatabase(Backend::Sqlite, testing::Utf8(c.path), OpenMode::ReadOnly);
            ADD_FAILURE() << "opened " << c.path;
        } catch (const DatabaseError& error) {
            EXPECT_EQ(error.what(), c.message);
        }
    }
    // Opening read-only reported the missing file without creating it.
    EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST(DaoSeamTest, SaysJetIsNotAvailableWhereItIsNotRegistered) {
    // Where the Jet engine is registered, the message below would not appear, so the test skips.
    if (DaoEngineRegistered()) GTEST_SKIP() << "the Jet engine is registered here";
    try {
        OpenDatabase(Backend::Dao, "Northwind.mdb");
        FAIL() << "no error";
    } catch (const DatabaseError& error) {
        EXPECT_STREQ(error.what(),
                     "The Jet database engine (DAO.DBEngine.35) is not available on this computer, so 'Northwind.mdb' "
                     "can not be opened through DAO. Open it through ODBC instead.");
    }
}

}  // namespace
}  // namespace quil::database
