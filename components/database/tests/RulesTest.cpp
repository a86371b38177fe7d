// The rules that turn what an engine says into DAO's terms.
#include <gtest/gtest.h>

#include "DeclaredTypes.h"
#include "Utf16.h"
#include "Value.h"
#include "ZeroLengthRule.h"

namespace quil::database {
namespace {

// Names match in any case. A size comes only from the parentheses, with or without a space before
// them, and not for DECIMAL. An empty declaration maps to Text, and COUNTER alone marks
// auto-increment by its name.
TEST(DeclaredTypesTest, NamesAndAffinitiesMapToDaoTypes) {
    struct Case {
        const char* declared;
        DaoFieldType type;
        long size;
        bool autoIncrement;
    };
    const Case cases[] = {
        {"INTEGER", DaoFieldType::Long, 0, false},       {"int", DaoFieldType::Long, 0, false},
        {"COUNTER", DaoFieldType::Long, 0, true},        {"BIGINT", DaoFieldType::BigInt, 0, false},
        {"TINYINT", DaoFieldType::Byte, 0, false},       {"SMALLINT", DaoFieldType::Integer, 0, false},
        {"BOOLEAN", DaoFieldType::Boolean, 0, false},    {"bit", DaoFieldType::Boolean, 0, false},
        {"MONEY", DaoFieldType::Currency, 0, false},     {"CURRENCY", DaoFieldType::Currency, 0, false},
        {"DATETIME", DaoFieldType::Date, 0, false},      {"DATE", DaoFieldType::Date, 0, false},
        {"VARCHAR(40)", DaoFieldType::Text, 40, false},  {"NVARCHAR (12)", DaoFieldType::Text, 12, false},
        {"TEXT", DaoFieldType::Text, 0, false},          {"", DaoFieldType::Text, 0, false},
        {"MEMO", DaoFieldType::Memo, 0, false},          {"CLOB", DaoFieldType::Memo, 0, false},
        {"LONGTEXT", DaoFieldType::Memo, 0, false},      {"BLOB", DaoFieldType::LongBinary, 0, false},
        {"VARBINARY(16)", DaoFieldType::Binary, 16, false}, {"GUID", DaoFieldType::Guid, 0, false},
        {"REAL", DaoFieldType::Double, 0, false},        {"DOUBLE PRECISION", DaoFieldType::Double, 0, false},
        {"SINGLE", DaoFieldType::Single, 0, false},      {"DECIMAL(10,2)", DaoFieldType::Decimal, 0, false},
        {"NUMERIC", DaoFieldType::Decimal, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.declared);
        const auto mapped = DaoTypeOfDeclaredName(c.declared);
        EXPECT_EQ(mapped.type, c.type);
        EXPECT_EQ(mapped.size, c.size);
        EXPECT_EQ(mapped.autoIncrementName, c.autoIncrement);
    }
}

// length(col) > 0 and col <> '' or != '' count in column or table CHECKs and with any quoting,
// even inside another column's CHECK. Another column's rule, a name that merely ends in the
// column's name, NOT NULL alone, or a rule inside a string literal does not count.
TEST(ZeroLengthRuleTest, FindsChecksThatForbidTheEmptyText) {
    struct Case {
        const char* sql;
        const char* column;
        bool forbids;
    };
    const Case cases[] = {
        {"CREATE TABLE t (a TEXT CHECK (length(a) > 0))", "a", true},
        {"CREATE TABLE t (a TEXT, CHECK(a <> ''))", "a", true},
        {"CREATE TABLE t (\"First Name\" TEXT CHECK (LENGTH(\"First Name\")>0))", "First Name", true},
        {"CREATE TABLE t ([x] TEXT, b TEXT CHECK ( [x] != '' AND b > 1))", "x", true},
        {"CREATE TABLE t (a TEXT CHECK (length(a) > 0), b TEXT)", "b", false},
        {"CREATE TABLE t (ba TEXT CHECK (length(ba) > 0), a TEXT)", "a", false},
        {"CREATE TABLE t (a TEXT NOT NULL)", "a", false},
        {"CREATE TABLE t (a TEXT DEFAULT 'check (length(a) > 0)')", "a", false},
    };
    for (const auto& c : cases) EXPECT_EQ(ForbidsZeroLength(c.sql, c.column), c.forbids) << c.sql;
}

// Text converted to UTF-16 and back comes out unchanged. Each of two bytes that are not valid
// UTF-8 becomes one U+FFFD.
TEST(Utf16Test, RoundTripsAndReplacesMalformedInput) {
    const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
    EXPECT_EQ(Utf8ToUtf16(text), (std::u16string{u'a', 0xE9, 0x20AC, 0xD83D, 0xDE00}));
    EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(text)), text);
    EXPECT_EQ(Utf8ToUtf16("\xC0\xAF"), (std::u16string{0xFFFD, 0xFFFD}));
    // An unpaired high surrogate becomes one replacement character, and the letter after it is
    // kept.
    EXPECT_EQ(Utf16ToUtf8(std::u16string{0xD800, u'b'}), "\xEF\xBF\xBD" "b");
}

// Null reads as empty text, and 0.1 prints as the short form "0.1".
TEST(ValueTest, TextOfEveryKind) {
    EXPECT_EQ(ToText(Null{}), "");
    EXPECT_EQ(ToText(std::int64_t{-42}), "-42");
    EXPECT_EQ(ToText(0.1), "0.1");
    EXPECT_EQ(ToText(std::string("x")), "x");
}

}  // namespace
}  // namespace quil::database
