// A form's recordset over the fixture, through the compiled-in SQLite and through ODBC with
// the SQLite3 driver (skipped where that driver is not there, as in the ODBC back end's test).
#include <gtest/gtest.h>

#include <cstdlib>

#include "EditableRecordset.h"
#include "Fixture.h"

namespace quil::database {
namespace {

using testing::kOrdersTable;
using testing::kPriceField;

// Each test gets a new fixture file in its own folder, opened either straight through the
// compiled-in engine or through ODBC. An ODBC open that fails only fails the test when
// QUIL_TEST_ODBC_DRIVER named a driver; otherwise the test is skipped.
class EditableRecordsetTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        file_ = folder_.path() / "fixture.db";
        testing::WriteFixture(file_);
        if (GetParam() == Backend::Sqlite) {
            database_ = OpenDatabase(Backend::Sqlite, testing::Utf8(file_));
            return;
        }
        // Checked before the environment is read, so a build without ODBC skips every Odbc case
        // whatever the variable holds.
        if (!OdbcAvailable()) GTEST_SKIP() << "no ODBC in this build";
        const char* named = std::getenv("QUIL_TEST_ODBC_DRIVER");
        // An empty value counts as unset, so the fallback name "SQLite3" is used and a failure
        // only skips.
        const bool required = named && *named;
        const std::string driver = required ? named : "SQLite3";
        try {
            // The Database part uses the path as the driver sees it, which under Wine is the Unix
            // form, not the path the test wrote to.
            database_ = OpenDatabase(Backend::Odbc, "Driver={" + driver + "};Database=" + testing::DriverSidePath(file_));
        } catch (const DatabaseError& error) {
            // FAIL() returns from SetUp, so the skip below is reached only when no driver was
            // named.
            if (required) FAIL() << error.what();
            GTEST_SKIP() << error.what();
        }
    }

    // Each call makes a new recordset on the shared connection, so a test can check what was
    // stored through a fresh one.
    EditableRecordset Open(const std::string& source) {
        EditableRecordset records(*database_, GetParam(), source);
        records.Open();
        return records;
    }

    // Members are destroyed in reverse order, so database_ closes before the folder holding the
    // file is removed.
    testing::TemporaryFolder folder_;
    std::filesystem::path file_;
    std::unique_ptr<Database> database_;
};

// The fixture's Customers holds Ada then Brian. Two MoveNext calls reach EOF, where Get gives
// Null, and a third keeps it there. Two MovePrevious calls from Brian pass Ada to BOF. Field names
// match regardless of case ("name" and "Name").
TEST_P(EditableRecordsetTest, MovesThroughTheRecordsAndStopsAtBothEnds) {
    auto records = Open("Customers");
    EXPECT_FALSE(records.IsBOF());
    EXPECT_EQ(ToText(records.Get("name")), "Ada");
    records.MoveNext();
    EXPECT_EQ(ToText(records.Get("Name")), "Brian");
    records.MoveNext();
    EXPECT_TRUE(records.IsEOF());
    EXPECT_TRUE(IsNull(records.Get("Name")));
    records.MoveNext();
    EXPECT_TRUE(records.IsEOF());
    records.MoveLast();
    EXPECT_EQ(ToText(records.Get("Name")), "Brian");
    records.MovePrevious();
    records.MovePrevious();
    EXPECT_TRUE(records.IsBOF());
    EXPECT_FALSE(records.IsEOF());
    records.MoveFirst();
    EXPECT_EQ(ToText(records.Get("Name")), "Ada");
    // An unknown field throws, unlike reading any field at EOF, which gives Null.
    EXPECT_THROW(records.Get("No Such Field"), DatabaseError);
}

// Positions count from zero: Ada is 0 and Brian is 1.
TEST_P(EditableRecordsetTest, MovesToARecordByItsPlaceAndReadsOthersWithoutMoving) {
    auto records = Open("Customers");
    EXPECT_EQ(records.AbsolutePosition(), 0);
    records.MoveTo(1);
    EXPECT_EQ(records.AbsolutePosition(), 1);
    EXPECT_EQ(ToText(records.Get("Name")), "Brian");
    ASSERT_TRUE(records.Edit());
    records.Set("Name", std::string("Bert"));
    // Reading another record leaves the edit alone; it shows what was read.
    EXPECT_EQ(ToText(records.ValueAt(0, 1)), "Ada");
    // The pending "Bert" is not seen here; ValueAt(row, column) reads the stored row, and column 1
    // is Name after ID.
    EXPECT_EQ(ToText(records.ValueAt(1, 1)), "Brian");
    // Row 2 lies past the two records and column 99 past the fields; both give Null rather than
    // throwing.
    EXPECT_TRUE(IsNull(records.ValueAt(2, 1)));
    EXPECT_TRUE(IsNull(records.ValueAt(0, 99)));
    EXPECT_EQ(records.GetEditMode(), EditMode::Editing);
    // Position 5 is past the end, so the recordset lands on EOF with position -1, and the unsaved
    // edit is dropped.
    records.MoveTo(5);
    EXPECT_EQ(records.GetEditMode(), EditMode::None);  // moving leaves the edit
    EXPECT_TRUE(records.IsEOF());
    EXPECT_EQ(records.AbsolutePosition(), -1);
}

// A plain field list from one table is written back to that table. FieldNames keeps the listed
// order, and the added Cleo gets no Visits value because that field is not selected.
TEST_P(EditableRecordsetTest, AStatementPickingFieldsOfOneTableChangesThatTable) {
    auto records = Open("Select [Name],[Visits] from [Customers]");
    EXPECT_FALSE(records.IsReadOnly());
    EXPECT_EQ(records.FieldNames(), (std::vector<std::string>{"Name", "Visits"}));
    records.MoveNext();
    ASSERT_TRUE(records.Edit());
    records.Set("Visits", std::int64_t{7});
    records.Update();
    records.AddNew();
    records.Set("Name", std::string("Cleo"));
    records.Update();
    EXPECT_EQ(ToText(records.Get("Name")), "Cleo");
    EXPECT_EQ(records.RecordCount(), 3u);

    // A second recordset over the table itself shows both the changed Visits and the added record.
    auto table = Open("Customers");
    table.MoveNext();
    EXPECT_EQ(ToText(table.Get("Name")), "Brian");
    EXPECT_EQ(table.Get("Visits"), Value{std::int64_t{7}});
    table.MoveNext();
    EXPECT_EQ(ToText(table.Get("Name")), "Cleo");
    // Naming a field the table lacks makes Open throw rather than give an empty column.
    EXPECT_THROW(Open("Select [Name],[Nothing] from [Customers]"), DatabaseError);
}

// Keywords match in any case, across line breaks and with a trailing semicolon. A star, a WHERE
// clause, two tables, a function call, a misspelt keyword, a bare table name or brackets inside a
// bracketed name each give no selection.
TEST(FieldSelection, OnlyAStatementPickingFieldsOfOneTableIsOne) {
    struct Case {
        const char* source;
        std::optional<FieldSelection> expected;
    };
    const Case cases[] = {
        {"Select [Name],[Visits] from [Customers]", FieldSelection{"Customers", {"Name", "Visits"}}},
        {"SELECT [Order Date], Price\r\nFROM Orders;", FieldSelection{"Orders", {"Order Date", "Price"}}},
        {"select [Unit [Price] from [Order [Details]", std::nullopt},
        {"Select * from Customers", std::nullopt},
        {"Select [a] from [b] where [a] = 1", std::nullopt},
        {"Select [a] from [t1], [t2]", std::nullopt},
        {"Select count([a]) from [b]", std::nullopt},
        {"Selected [a] from [b]", std::nullopt},
        {"Customers", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto parsed = ParseFieldSelection(c.source);
        // ASSERT stops at the first mismatch, so the dereferences below run only when both hold a
        // value.
        ASSERT_EQ(parsed.has_value(), c.expected.has_value()) << c.source;
        if (!parsed) continue;
        EXPECT_EQ(parsed->table, c.expected->table) << c.source;
        EXPECT_EQ(parsed->fields, c.expected->fields) << c.source;
    }
}

// The fixture creates Log but puts no rows in it.
TEST_P(EditableRecordsetTest, AnEmptySetIsAtBothEnds) {
    auto records = Open("Log");
    EXPECT_TRUE(records.IsBOF());
    EXPECT_TRUE(records.IsEOF());
    // With no current record, Edit returns false rather than throwing, and later moves keep both
    // ends set.
    EXPECT_FALSE(records.Edit());
    records.MoveNext();
    records.MoveLast();
    EXPECT_TRUE(records.IsBOF() && records.IsEOF());
}

// The orders table and price field carry brackets in their names. A second Edit while editing
// still returns true, and Get shows the Set value before Update stores it.
TEST_P(EditableRecordsetTest, EditsAFieldAndTheDatabaseKeepsIt) {
    auto records = Open(kOrdersTable);
    EXPECT_EQ(records.GetEditMode(), EditMode::None);
    ASSERT_TRUE(records.Edit());
    EXPECT_EQ(records.GetEditMode(), EditMode::Editing);
    EXPECT_TRUE(records.Edit());
    records.Set(kPriceField, 9.75);
    EXPECT_EQ(records.Get(kPriceField), Value{9.75});
    records.Update();
    EXPECT_EQ(records.GetEditMode(), EditMode::None);
    EXPECT_EQ(records.Get(kPriceField), Value{9.75});
    EXPECT_EQ(Open(kOrdersTable).Get(kPriceField), Value{9.75});
}

// While adding, every field reads Null. After Update, the new record is current and last. Its ID
// is 3 because the fixture's two customers hold 1 and 2.
TEST_P(EditableRecordsetTest, AddsARecordThatBecomesTheCurrentOneWithItsKey) {
    auto records = Open("Customers");
    records.AddNew();
    EXPECT_EQ(records.GetEditMode(), EditMode::Adding);
    EXPECT_TRUE(IsNull(records.Get("Name")));
    records.Set("Name", std::string("Cleo"));
    records.Set("Visits", std::int64_t{3});
    records.Update();
    EXPECT_EQ(records.RecordCount(), 3u);
    EXPECT_EQ(ToText(records.Get("Name")), "Cleo");
    EXPECT_EQ(records.Get("ID"), Value{std::int64_t{3}});  // given by the database
    records.MoveNext();
    EXPECT_TRUE(records.IsEOF());

    auto again = Open("Customers");
    again.MoveLast();
    EXPECT_EQ(ToText(again.Get("Name")), "Cleo");
    EXPECT_EQ(again.Get("Visits"), Value{std::int64_t{3}});
}

// Ada (ID 1) is referenced by the one order line, so the compiled-in engine refuses the delete and
// leaves both the record and the count as they were.
TEST_P(EditableRecordsetTest, DeletesTheCurrentRecordAndMovesOnToTheNext) {
    auto records = Open("Customers");
    if (GetParam() == Backend::Sqlite) {  // the driver leaves foreign keys unchecked
        EXPECT_THROW(records.Delete(), DatabaseError);
        EXPECT_EQ(ToText(records.Get("Name")), "Ada");
        EXPECT_EQ(records.RecordCount(), 2u);
    }
    // Once the order lines are gone, both back ends can delete Ada.
    database_->Execute("DELETE FROM \"Order [Details]\"");
    records.Delete();
    // After Delete the current place is empty until the next move, which lands on Brian.
    EXPECT_TRUE(IsNull(records.Get("Name")));
    records.MoveNext();
    EXPECT_EQ(ToText(records.Get("Name")), "Brian");
    records.Delete();
    records.MoveNext();
    EXPECT_TRUE(records.IsEOF());
    EXPECT_EQ(Open("Customers").RecordCount(), 0u);
}

// An empty Name breaks the table's CHECK. The failed Update ends the edit and the record shows Ada
// again, both here and in a fresh recordset.
TEST_P(EditableRecordsetTest, AFailedUpdateIsReportedAndLeavesTheRecordAsStored) {
    auto records = Open("Customers");
    ASSERT_TRUE(records.Edit());
    records.Set("Name", std::string());  // CHECK (length(Name) > 0)
    EXPECT_THROW(records.Update(), DatabaseError);
    EXPECT_EQ(records.GetEditMode(), EditMode::None);
    EXPECT_EQ(ToText(records.Get("Name")), "Ada");
    EXPECT_EQ(ToText(Open("Customers").Get("Name")), "Ada");

    records.AddNew();  // Name is required
    // A new record with no Name breaks NOT NULL, and neither this recordset nor the table gains a
    // record.
    EXPECT_THROW(records.Update(), DatabaseError);
    EXPECT_EQ(records.RecordCount(), 2u);
    EXPECT_EQ(Open("Customers").RecordCount(), 2u);
}

// Without a primary key SQLite finds the record by its rowid; through ODBC by every value,
// and two records with the same values can not be told apart.
TEST_P(EditableRecordsetTest, ATableWithoutKeyIsChangedRecordByRecord) {
    // Two identical rows and one distinct row, in this order.
    database_->Execute("INSERT INTO Log (Entry) VALUES ('same'), ('same'), ('other')");
    auto records = Open("Log");
    records.MoveLast();
    ASSERT_TRUE(records.Edit());
    records.Set("Entry", std::string("changed"));
    records.Update();
    // Changing the last, distinct row left the first row alone.
    EXPECT_EQ(ToText(Open("Log").Get("Entry")), "same");

    records.MoveFirst();
    ASSERT_TRUE(records.Edit());
    records.Set("Entry", std::string("first"));
    if (GetParam() == Backend::Sqlite) {
        records.Update();
        auto again = Open("Log");
        EXPECT_EQ(ToText(again.Get("Entry")), "first");
        again.MoveNext();
        EXPECT_EQ(ToText(again.Get("Entry")), "same");
    } else {
        // Through ODBC, both "same" rows match every value, so Update and Delete throw and all
        // three records stay.
        EXPECT_THROW(records.Update(), DatabaseError);
        EXPECT_THROW(records.Delete(), DatabaseError);
        EXPECT_EQ(Open("Log").RecordCount(), 3u);
    }
}

// A record added is found again by the key it was given, or by its rowid, and can be
// changed at once.
TEST_P(EditableRecordsetTest, AnAddedRecordCanBeChangedAtOnce) {
    // Codes has a key but no rowid; Log has a rowid but no key. Together they cover both ways of
    // finding an added record.
    database_->Execute("CREATE TABLE Codes (Code TEXT PRIMARY KEY, Label TEXT) WITHOUT ROWID");
    for (const char* table : {"Codes", "Log"}) {
        SCOPED_TRACE(table);
        auto records = Open(table);
        const bool keyed = std::string(table) == "Codes";
        const char* field = keyed ? "Label" : "Entry";
        records.AddNew();
        if (keyed) records.Set("Code", std::string("A1"));
        records.Set(field, std::string("new"));
        records.Update();
        // Editing at once requires the recordset to find the record it just added, by Code "A1" in
        // Codes or by rowid in Log.
        ASSERT_TRUE(records.Edit());
        records.Set(field, std::string("renamed"));
        records.Update();
        auto again = Open(table);
        // One record means the second Update changed the added record rather than inserting
        // another.
        ASSERT_EQ(again.RecordCount(), 1u);
        EXPECT_EQ(ToText(again.Get(field)), "renamed");
    }
}

TEST_P(EditableRecordsetTest, ViewsAndStatementsAreReadOnly) {
    // The view holds only the active customer, Ada, and the statement picks only ID 2, Brian. It
    // also has leading spaces, lowercase keywords and a name in double quotes, so it is not a
    // field selection.
    for (const char* source : {"Active Customers", "  select Name from \"Customers\" where ID = 2"}) {
        SCOPED_TRACE(source);
        auto records = Open(source);
        EXPECT_TRUE(records.IsReadOnly());
        EXPECT_EQ(records.RecordCount(), 1u);
        EXPECT_FALSE(records.Edit());
        EXPECT_THROW(records.AddNew(), DatabaseError);
    }
}

// The name function gives each instance a readable suffix, Sqlite or Odbc.
INSTANTIATE_TEST_SUITE_P(Backends, EditableRecordsetTest, ::testing::Values(Backend::Sqlite, Backend::Odbc),
                         [](const auto& info) { return info.param == Backend::Sqlite ? "Sqlite" : "Odbc"; });

}  // namespace
}  // namespace quil::database
