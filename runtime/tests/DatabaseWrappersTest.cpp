// The DAO- and ADO-shaped wrappers as generated recordset classes call them, over the
// database layer's fixture: through the compiled-in SQLite, and through ODBC with the
// SQLite3 driver where the test's odbcinst.ini names one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Fixture.h"
#include "quil/QuilADO.h"
#include "quil/QuilDao.h"
#include "quil/QuilPrompt.h"

namespace {

using quil::database::testing::TemporaryFolder;

// A function-level static lets the hook, a plain function with no context, share one list with the
// tests; SetUp empties it because it outlives each test.
std::vector<std::string>& Messages() {
    static std::vector<std::string> messages;
    return messages;
}

// Installed as the message box hook. It records the text and answers IDOK at once, so a reported
// problem becomes an entry here instead of a dialog that blocks the run.
int RecordMessage(HWND, const char* text, const char*, UINT) {
    Messages().push_back(text);
    return IDOK;
}

enum class Source { Sqlite, Odbc };

class DatabaseWrappersTest : public ::testing::TestWithParam<Source> {
protected:
    void SetUp() override {
        Messages().clear();
        // The previous hook is kept so TearDown can put it back; TearDown still runs when SetUp
        // skips, so the restore happens on every path.
        previousHook_ = QuilSetMessageBoxHook(RecordMessage);
        file_ = folder_.path() / "fixture.db";
        quil::database::testing::WriteFixture(file_);
        // For SQLite the source is just the fixture's path as UTF-8; only the ODBC case needs a
        // driver.
        if (GetParam() == Source::Sqlite) {
            source_ = quil::database::testing::Utf8(file_);
            return;
        }
        const char* driver = std::getenv("QUIL_TEST_ODBC_DRIVER");
        // Without a driver named in the environment, the ODBC instance is skipped rather than
        // failed.
        if (!driver || !*driver) GTEST_SKIP() << "no ODBC driver named for the test";
        // Builds the ODBC connection text from the driver name in braces and the fixture path as
        // the driver sees it.
        source_ = "ODBC;Driver={" + std::string(driver) + "};Database=" + quil::database::testing::DriverSidePath(file_);
    }
    void TearDown() override { QuilSetMessageBoxHook(previousHook_); }

    TemporaryFolder folder_;
    std::filesystem::path file_;
    std::string source_;
    QuilMessageBoxHook previousHook_ = nullptr;
};

// A generated recordset class's shape.
class CCustomers : public QuilDaoRecordset {
public:
    explicit CCustomers(QuilDaoDatabase& database) : QuilDaoRecordset(database, "Customers") {}
};

// A recordset class the way the wizard writes one: a member of each C++ type it offers,
// read and written by the lines of its fetch table.
class CCustomersRecord : public QuilDaoRecordset {
public:
    // There is one member for each C++ type the fetch table can read into; LoadRecord and
    // SaveRecord map each to its Customers column.
    QuilString m_Name;
    QuilVariant m_Note;
    // Unlike the other members, a raw VARIANT needs VariantInit before first use and VariantClear
    // on destruction, which the constructor and destructor supply.
    VARIANT m_Rating;
    BOOL m_Active;
    BYTE m_Visits;
    short m_Code;
    long m_ID;
    float m_Balance;
    double m_Joined;

    explicit CCustomersRecord(QuilDaoDatabase& database) : QuilDaoRecordset(database, "Customers") {
        VariantInit(&m_Rating);
    }
    ~CCustomersRecord() override { VariantClear(&m_Rating); }

    void LoadRecord() {
        // Reads only while the recordset sits on a row; at either end the members keep their
        // previous values.
        if (!IsEOF() && !IsBOF()) {
            m_Name = GetCollect_String("Name");
            m_Note = GetCollect_Variant("Note");
            GetCollect_VARIANT("Rating", &m_Rating);
            m_Active = GetCollect_BOOL("Active");
            // Integer fields come back as one wide integer and are narrowed to the member's type,
            // so Visits keeps only the low byte of what is stored.
            m_Visits = static_cast<BYTE>(GetCollect_Int("Visits"));
            m_Code = static_cast<short>(GetCollect_Int("Code"));
            m_ID = GetCollect_Int("ID");
            m_Balance = static_cast<float>(GetCollect_Double("Balance"));
            m_Joined = GetCollect_Double("Joined");
        }
    }

    void SaveRecord() {
        // Writes only between Edit or AddNew and Update; outside edit mode SaveRecord does
        // nothing.
        if (GetEditMode() != dbEditNone) {
            // An empty name and an empty variant are skipped, so members that were never set do
            // not overwrite the stored values.
            if (m_Name.length())
                SetCollect_String("Name", m_Name);
            if (m_Note.vt != VT_EMPTY)
                SetCollect_Variant("Note", m_Note);
            SetCollect_VARIANT("Rating", m_Rating);
            SetCollect_BOOL("Active", m_Active);
            SetCollect_Int("Visits", m_Visits);
            SetCollect_Int("Code", m_Code);
            // Field 'ID' can not be set because it is auto-incremental field!
            SetCollect_Double("Balance", m_Balance);
            SetCollect_Double("Joined", m_Joined);
        }
    }
};

TEST_P(DatabaseWrappersTest, AGeneratedRecordsetClassReadsAndWritesItsMembers) {
    QuilDaoDatabase database(source_.c_str());
    CCustomersRecord record(database);
    // The recordset opens on the first Customers row, Ada, whose Note is Null and whose Rating is
    // a double.
    record.LoadRecord();
    EXPECT_EQ(record.m_Name, "Ada");
    EXPECT_EQ(record.m_Note.vt, VT_NULL);
    EXPECT_EQ(record.m_Rating.vt, VT_R8);
    EXPECT_TRUE(record.m_Active);
    EXPECT_EQ(record.m_ID, 1);
    EXPECT_FLOAT_EQ(record.m_Balance, 12.5f);

    ASSERT_TRUE(record.Edit());
    record.m_Name = "Ada Lovelace";
    record.m_Note = QuilVariant::Text(L"first customer");
    record.m_Visits = 9;
    record.m_Balance = 20.25f;
    // SaveRecord writes every member back, including Rating, Joined and Code as they were loaded,
    // so only Name, Note, Visits and Balance actually change.
    record.SaveRecord();
    ASSERT_TRUE(record.Update()) << record.GetErrorText().c_str();

    CCustomersRecord again(database);
    // A second recordset on the same database reads the stored row; Rating still reads 4.5 because
    // it was written back unchanged.
    again.LoadRecord();
    EXPECT_EQ(again.m_Name, "Ada Lovelace");
    ASSERT_EQ(again.m_Note.vt, VT_BSTR);
    EXPECT_STREQ(again.m_Note.bstrVal, L"first customer");
    EXPECT_EQ(again.m_Visits, 9);
    EXPECT_FLOAT_EQ(again.m_Balance, 20.25f);
    EXPECT_DOUBLE_EQ(again.m_Rating.dblVal, 4.5);
    // Any problem during the round trip would have gone through the hook, so an empty list means
    // nothing was reported.
    EXPECT_TRUE(Messages().empty());
}

TEST_P(DatabaseWrappersTest, ReadsEveryFetchTypeAndMovesToBothEnds) {
    QuilDaoDatabase database(source_.c_str());
    CCustomers records(database);
    // GetErrorText is printed only on failure, to show why the table did not open.
    ASSERT_TRUE(records.IsOpen()) << records.GetErrorText().c_str();
    EXPECT_FALSE(records.IsBOF());
    EXPECT_EQ(records.GetCollect_String("Name"), "Ada");
    EXPECT_TRUE(records.GetCollect_BOOL("Active"));
    EXPECT_EQ(records.GetCollect_Int("ID"), 1);
    EXPECT_DOUBLE_EQ(records.GetCollect_Double("Balance"), 12.5);
    const QuilVariant rating = records.GetCollect_Variant("Rating");
    EXPECT_EQ(rating.Type(), VT_R8);
    VARIANT name;
    VariantInit(&name);
    // GetCollect_VARIANT fills a caller-owned VARIANT with its own BSTR, which the caller frees
    // with VariantClear.
    records.GetCollect_VARIANT("Name", &name);
    ASSERT_EQ(name.vt, VT_BSTR);
    EXPECT_STREQ(name.bstrVal, L"Ada");
    VariantClear(&name);
    EXPECT_EQ(records.GetCollect_Variant("Note").Type(), VT_NULL);

    // The fixture has two customers. The second is inactive, and a second MoveNext steps past it
    // to EOF.
    records.MoveNext();
    EXPECT_FALSE(records.GetCollect_BOOL("Active"));
    records.MoveNext();
    EXPECT_TRUE(records.IsEOF());
    records.MoveLast();
    EXPECT_EQ(records.GetCollect_String("Name"), "Brian");
    // From the last of two rows, two steps back pass the first row and land on BOF.
    records.MovePrevious();
    records.MovePrevious();
    EXPECT_TRUE(records.IsBOF());
    EXPECT_TRUE(Messages().empty());
}

TEST_P(DatabaseWrappersTest, EditsAddsAndDeletesThroughTheDaoNames) {
    QuilDaoDatabase database(source_.c_str());
    {
        // Table and field names with brackets and a double quote check that names are quoted
        // correctly for both sources.
        QuilDaoRecordset records(database, "Order [Details]");
        EXPECT_EQ(records.GetEditMode(), dbEditNone);
        ASSERT_TRUE(records.Edit());
        // Edit mode goes from none to in progress, then back to none after a successful Update.
        EXPECT_EQ(records.GetEditMode(), dbEditInProgress);
        records.SetCollect_Double("Unit [Price]", 3.5);
        records.SetCollect_String("Quote\"d", "second");
        EXPECT_TRUE(records.Update());
        EXPECT_EQ(records.GetEditMode(), dbEditNone);

        records.AddNew();
        EXPECT_EQ(records.GetEditMode(), dbEditAdd);
        records.SetCollect_Int("Customer", 2);
        records.SetCollect_Variant("Quote\"d", QuilVariant::Text(L"third"));
        EXPECT_TRUE(records.Update());
        // After Update, the new row's auto-assigned Line ID is readable; 2 follows the fixture's
        // single existing line.
        EXPECT_EQ(records.GetCollect_Int("Line ID"), 2);
    }
    QuilDaoRecordset again(database, "Order [Details]");
    // There are now two rows: the edited first one and the added second one.
    EXPECT_EQ(again.GetRecordCount(), 2);
    EXPECT_DOUBLE_EQ(again.GetCollect_Double("Unit [Price]"), 3.5);
    EXPECT_EQ(again.GetCollect_String("Quote\"d"), "second");
    again.MoveNext();
    EXPECT_EQ(again.GetCollect_String("Quote\"d"), "third");
    // Deletes the current row, the second; one MoveNext then reaches EOF because no row follows
    // it.
    EXPECT_TRUE(again.Delete());
    again.MoveNext();
    EXPECT_TRUE(again.IsEOF());
    // A fresh recordset counts the rows actually stored, which is 1 after the delete.
    EXPECT_EQ(QuilDaoRecordset(database, "Order [Details]").GetRecordCount(), 1);
    EXPECT_TRUE(Messages().empty());
}

TEST_P(DatabaseWrappersTest, ARefusedUpdateIsToldAndTheRecordStaysAsStored) {
    QuilADODatabase database(source_.c_str());
    QuilADORecordset records(database, "Customers");
    ASSERT_TRUE(records.BeginEdit());
    EXPECT_EQ(records.get_EditMode(), adEditInProgress);
    // The empty name breaks the column rule given in the comment, so Update must fail even though
    // the Active change on its own would be valid.
    records.SetFieldVal_String("Name", "");  // NOT NULL, CHECK (length(Name) > 0)
    records.SetFieldVal_BOOL("Active", FALSE);
    EXPECT_FALSE(records.Update());
    // Exactly one message appears: the refusal is reported once through the hook, and the error
    // text stays available on the recordset.
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_FALSE(records.GetErrorText().IsEmpty());
    // After the failed Update the recordset leaves edit mode and shows the stored values again for
    // both fields, not the refused ones.
    EXPECT_EQ(records.get_EditMode(), adEditNone);
    EXPECT_EQ(records.GetFieldVal_String("Name"), "Ada");
    EXPECT_TRUE(records.GetFieldVal_BOOL("Active"));

    // A second recordset confirms that nothing from the refused edit reached the file.
    QuilADORecordset again(database, "Customers");
    EXPECT_EQ(again.GetFieldVal_String("Name"), "Ada");
    EXPECT_TRUE(again.GetFieldVal_BOOL("Active"));
}

TEST_P(DatabaseWrappersTest, ProblemsOfTheProgramAreToldNotThrown) {
    QuilDaoDatabase database(source_.c_str());
    QuilDaoRecordset missing(database, "No Such Table");
    EXPECT_FALSE(missing.IsOpen());
    // An unopened recordset reports both EOF and BOF, so a loop guarded by either never enters.
    // Edit then fails without adding a second message.
    EXPECT_TRUE(missing.IsEOF() && missing.IsBOF());
    EXPECT_FALSE(missing.Edit());
    EXPECT_EQ(Messages().size(), 1u);

    QuilDaoRecordset records(database, "Customers");
    EXPECT_EQ(records.GetCollect_String("No Such Field"), "");
    // The count grows by one per reported problem because Messages is cleared only in SetUp; a
    // missing field reads as empty text and adds the second.
    EXPECT_EQ(Messages().size(), 2u);

    // Opening a recordset on a database whose folder does not exist adds the third message.
    QuilDaoDatabase nowhere("Z:\\no\\such\\folder\\x.db");
    EXPECT_FALSE(QuilDaoRecordset(nowhere, "Customers").IsOpen());
    EXPECT_EQ(Messages().size(), 3u);
}

// Each parameterised test runs once per source, named with a Sqlite or Odbc suffix.
INSTANTIATE_TEST_SUITE_P(Sources, DatabaseWrappersTest, ::testing::Values(Source::Sqlite, Source::Odbc),
                         [](const auto& info) { return info.param == Source::Sqlite ? "Sqlite" : "Odbc"; });

TEST(DatabaseWrappers, TheApplicationDatabaseIsNamedLikeTheProgram) {
    const QuilString source = QuilDaoDatabase::DefaultApplicationSource();
    // Right(7) takes the last seven characters, exactly ".sqlite". Find returns -1 when text is
    // absent, so the program's .exe name is not carried into the source.
    EXPECT_EQ(source.Right(7), ".sqlite");
    EXPECT_EQ(source.Find(".exe"), -1);
    // The ADO and DAO application databases name the same source.
    EXPECT_EQ(QuilADODatabase::Application().GetSource(), QuilDaoDatabase::Application().GetSource());
}

}  // namespace
