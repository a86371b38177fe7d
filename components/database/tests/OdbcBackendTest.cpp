// The ODBC back end against the same fixture, through the SQLite3 driver of libsqliteodbc
// (under Wine: Wine's odbc32, then unixODBC, then the Linux driver). The test's own
// odbcinst.ini names the driver in QUIL_TEST_ODBC_DRIVER; without it the test looks for a
// driver called "SQLite3" and skips when there is none.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "Fixture.h"
#include "OpenDatabase.h"

namespace quil::database {
namespace {

using testing::kOrdersTable;
using testing::kPriceField;
using testing::kQuotedField;

// Sets required to true only for a non-empty QUIL_TEST_ODBC_DRIVER, and falls back to the name
// "SQLite3".
std::string DriverName(bool& required) {
    const char* named = std::getenv("QUIL_TEST_ODBC_DRIVER");
    required = named && *named;
    return required ? named : "SQLite3";
}

std::string ConnectionTo(const std::string& driver, const std::filesystem::path& file) {
    return "Driver={" + driver + "};Database=" + testing::DriverSidePath(file);
}

// Keeps driver_ so that a test can open files other than the fixture through the same driver.
class OdbcBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!OdbcAvailable()) GTEST_SKIP() << "no ODBC in this build";
        driver_ = DriverName(required_);
        file_ = folder_.path() / "fixture.db";
        testing::WriteFixture(file_);
        try {
            database_ = OpenDatabase(Backend::Odbc, ConnectionTo(driver_, file_));
        } catch (const DatabaseError& error) {
            // FAIL() returns from SetUp, so a named driver that fails to connect fails the test
            // instead of skipping it.
            if (required_) FAIL() << error.what();
            GTEST_SKIP() << error.what();
        }
    }

    testing::TemporaryFolder folder_;
    std::filesystem::path file_;
    std::string driver_;
    bool required_ = false;
    std::unique_ptr<Database> database_;
};

// Sorted, so the test does not depend on the order in which the driver lists tables.
template <typename Info>
std::vector<std::string> SortedNames(const std::vector<Info>& list) {
    std::vector<std::string> names;
    for (const auto& info : list) names.push_back(info.name);
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(OdbcBackendTest, ListsTablesAndViewsWithoutSystemTables) {
    EXPECT_EQ(SortedNames(database_->Tables()), (std::vector<std::string>{"Customers", "Log", kOrdersTable}));
    std::vector<std::string> system;
    for (const auto& table : database_->Tables(true))
        if ((table.attributes & kDaoSystemObject) == kDaoSystemObject) system.push_back(table.name);
    std::sort(system.begin(), system.end());
    // These are the engine's own tables, made for the AUTOINCREMENT column and by ANALYZE in the
    // fixture.
    EXPECT_EQ(system, (std::vector<std::string>{"sqlite_sequence", "sqlite_stat1"}));

    const auto queries = database_->Queries();
    ASSERT_EQ(SortedNames(queries), std::vector<std::string>{"Active Customers"});
    EXPECT_EQ(queries[0].kind, RecordsetKind::Query);
}

// What a driver can tell differs from what the compiled-in engine tells: the SQLite3 driver
// reports TEXT as a long text (Memo), knows only AUTOINCREMENT columns as counting, and ODBC
// has no word for "zero length allowed".
TEST_F(OdbcBackendTest, MapsFieldTypesAndAttributesToDaoTerms) {
    struct Case {
        const char* table;
        const char* field;
        DaoFieldType type;
        bool autoIncrement;
        bool required;
        bool primaryKey;
    };
    // ID counts as a plain Long key here because it is not declared AUTOINCREMENT. Line ID is
    // declared so and counts. Name is required from its NOT NULL.
    const Case cases[] = {
        {"Customers", "ID", DaoFieldType::Long, false, false, true},
        {"Customers", "Name", DaoFieldType::Memo, false, true, false},
        {"Customers", "Note", DaoFieldType::Memo, false, false, false},
        {"Customers", "Active", DaoFieldType::Boolean, false, false, false},
        {"Customers", "Balance", DaoFieldType::Currency, false, false, false},
        {"Customers", "Joined", DaoFieldType::Date, false, false, false},
        {"Customers", "Photo", DaoFieldType::LongBinary, false, false, false},
        {"Customers", "Rating", DaoFieldType::Double, false, false, false},
        {"Customers", "Code", DaoFieldType::Text, false, false, false},
        {"Customers", "Visits", DaoFieldType::Integer, false, false, false},
        {kOrdersTable, "Line ID", DaoFieldType::Long, true, false, true},
        {kOrdersTable, kPriceField, DaoFieldType::Double, false, false, false},
        {kOrdersTable, kQuotedField, DaoFieldType::Memo, false, false, false},
        {"Active Customers", "Name", DaoFieldType::Memo, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.field);
        const auto fields = database_->Fields(c.table);
        auto found = std::find_if(fields.begin(), fields.end(), [&](const FieldInfo& f) { return f.name == c.field; });
        ASSERT_NE(found, fields.end());
        EXPECT_EQ(found->type, c.type);
        EXPECT_EQ(found->IsAutoIncrement(), c.autoIncrement);
        EXPECT_EQ(found->required, c.required);
        EXPECT_EQ(found->primaryKey, c.primaryKey);
        // The expectation follows from the type alone, so Name and Quote"d expect zero length
        // allowed even though Name's CHECK forbids it.
        const bool text = c.type == DaoFieldType::Text || c.type == DaoFieldType::Memo;
        EXPECT_EQ(found->allowZeroLength, text);
    }
    // Index 8 is Code, declared VARCHAR(8), so its size is 8.
    EXPECT_EQ(database_->Fields("Customers")[8].size, 8);
}

TEST_F(OdbcBackendTest, WritesAndReadsThroughQuotedNamesAndBoundValues) {
    const std::string accented = "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC";
    const std::string hostile = "x'); DROP TABLE Log; --";
    // Line ID will be 2, after the fixture's single order line.
    database_->InsertRecord(kOrdersTable, {{"Customer", std::int64_t{2}}, {kPriceField, 7.5}, {kQuotedField, accented}});
    database_->InsertRecord("Customers", {{"Name", hostile}, {"Photo", Blob{0, 1, 255}}, {"Joined", Null{}}});

    const auto orders = database_->ReadRecords(kOrdersTable, {"Line ID", kPriceField, kQuotedField}, {{"Customer", std::int64_t{2}}});
    ASSERT_EQ(orders.rows.size(), 1u);
    EXPECT_EQ(orders.columns, (std::vector<std::string>{"Line ID", kPriceField, kQuotedField}));
    EXPECT_EQ(orders.rows[0][0], Value(std::int64_t{2}));
    EXPECT_EQ(orders.rows[0][1], Value(7.5));
    EXPECT_EQ(orders.rows[0][2], Value(accented));

    const auto customers = database_->ReadRecords("Customers", {"Photo", "Joined"}, {{"Name", hostile}});
    ASSERT_EQ(customers.rows.size(), 1u);
    EXPECT_EQ(customers.rows[0][0], Value(Blob{0, 1, 255}));
    EXPECT_TRUE(IsNull(customers.rows[0][1]));
    // Three tables still listed means the text holding SQL was stored as data and never run.
    EXPECT_EQ(database_->Tables().size(), 3u);

    // Values longer than one piece of reading come back whole.
    std::string longText;
    // The text is 3000 times 4 bytes, 12000 bytes; the bytes are i*7 wrapped to 0–255 by the cast.
    for (int i = 0; i < 3000; ++i) longText += "ab\xC3\xA9";
    Blob longBytes(10000);
    for (std::size_t i = 0; i < longBytes.size(); ++i) longBytes[i] = static_cast<unsigned char>(i * 7);
    database_->InsertRecord("Customers", {{"Name", std::string("long")}, {"Note", longText}, {"Photo", longBytes}});
    const auto longRow = database_->ReadRecords("Customers", {"Note", "Photo"}, {{"Name", std::string("long")}}).rows;
    ASSERT_EQ(longRow.size(), 1u);
    EXPECT_EQ(longRow[0][0], Value(longText));
    EXPECT_EQ(longRow[0][1], Value(longBytes));

    // The same rows seen through the compiled-in engine: one file, two ways in.
    database_.reset();
    auto direct = OpenDatabase(Backend::Sqlite, testing::Utf8(file_));
    // Text written through the driver reads back byte for byte through the compiled-in engine.
    EXPECT_EQ(direct->ReadRecords(kOrdersTable, {kQuotedField}, {{"Line ID", std::int64_t{2}}}).rows[0][0], Value(accented));
}

TEST_F(OdbcBackendTest, ReportsAFileThatIsNoDatabase) {
    const auto garbage = folder_.path() / "notes.db";
    // 4096 bytes of 'x' give a file that exists but has no database header.
    std::ofstream(garbage, std::ios::binary) << std::string(4096, 'x');
    const std::string connection = ConnectionTo(driver_, garbage);
    try {
        OpenDatabase(Backend::Odbc, connection, OpenMode::ReadOnly);
        FAIL() << "opened";
    } catch (const DatabaseError& error) {
        // The message carries the whole connection string, then the driver's own text with its
        // code.
        EXPECT_EQ(std::string(error.what()), "The data source '" + connection + "' could not be read: [SQLite]file is not a database (26)");
    }
}

}  // namespace
}  // namespace quil::database
