/*
 * Turns a column's declared type text into a DAO type. The text is upper-cased, then split into a
 * base name and the digits after the first parenthesis. It is matched first against exact names
 * and substrings, then against SQLite-style affinity rules. The order of the tests matters,
 * because substrings overlap: LONGTEXT contains TEXT, and BIGINT contains INT.
 */
#include "DeclaredTypes.h"

#include <cctype>
#include <string>

namespace quil::database {
namespace {

std::string Upper(std::string_view text) {
    std::string upper(text);
    // The cast to unsigned char keeps toupper defined for bytes above 127.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

// Reads only the digits that come directly after the first '(': "DECIMAL(10,2)" gives 10, and
// "CHAR( 5)" gives 0 because a space comes first. No parenthesis gives 0. A value past
// 1,000,000,000 also gives 0, which keeps the long from overflowing.
long SizeInParentheses(const std::string& declared) {
    auto open = declared.find('(');
    if (open == std::string::npos) return 0;
    long size = 0;
    for (auto i = open + 1; i < declared.size() && std::isdigit(static_cast<unsigned char>(declared[i])); ++i) {
        size = size * 10 + (declared[i] - '0');
        if (size > 1'000'000'000L) return 0;
    }
    return size;
}

// The type's name without its size or precision: "VARCHAR(40)" -> "VARCHAR".
std::string BaseName(const std::string& declared) {
    // Leading and trailing whitespace is trimmed, so "  VARCHAR (40)" becomes "VARCHAR".
    auto end = declared.find('(');
    std::string base = declared.substr(0, end);
    while (!base.empty() && std::isspace(static_cast<unsigned char>(base.back()))) base.pop_back();
    auto start = base.find_first_not_of(" \t\r\n");
    return start == std::string::npos ? std::string() : base.substr(start);
}

}  // namespace

DeclaredType DaoTypeOfDeclaredName(std::string_view declaredText) {
    const std::string declared = Upper(declaredText);
    const std::string base = BaseName(declared);
    const long size = SizeInParentheses(declared);
    // has searches the whole upper-cased text, including the part in parentheses. is compares the
    // base name exactly.
    auto has = [&](const char* word) { return declared.find(word) != std::string::npos; };
    auto is = [&](std::initializer_list<const char*> names) {
        for (const char* name : names)
            if (base == name) return true;
        return false;
    };

    // Auto-increment names map to Long, or to BigInt for BIGSERIAL, with autoIncrementName set.
    // Results with three values keep knownName true.
    if (is({"COUNTER", "AUTOINCREMENT", "SERIAL", "IDENTITY"})) return {DaoFieldType::Long, 0, true};
    if (is({"BIGSERIAL"})) return {DaoFieldType::BigInt, 0, true};
    // This must come before the INT rule, and the BOOL substring also catches BOOLEAN.
    if (has("BOOL") || is({"BIT", "YESNO", "LOGICAL"})) return {DaoFieldType::Boolean, 0, false};
    if (is({"TINYINT", "BYTE", "UNSIGNED TINYINT"})) return {DaoFieldType::Byte, 0, false};
    if (is({"SMALLINT", "INT2", "SHORT"})) return {DaoFieldType::Integer, 0, false};
    if (is({"BIGINT", "INT8", "UNSIGNED BIG INT", "LONGLONG"})) return {DaoFieldType::BigInt, 0, false};
    // A substring match, so SMALLMONEY becomes Currency too.
    if (has("CURRENCY") || has("MONEY")) return {DaoFieldType::Currency, 0, false};
    if (has("GUID") || has("UUID") || is({"UNIQUEIDENTIFIER"})) return {DaoFieldType::Guid, 0, false};
    if (is({"TIMESTAMP", "DATETIME", "DATE", "TIME", "SMALLDATETIME", "DATETIME2"})) return {DaoFieldType::Date, 0, false};
    // This comes before the CHAR/TEXT rule, so LONGTEXT and LONG VARCHAR become Memo, not Text.
    if (has("MEMO") || has("CLOB") || is({"LONGTEXT", "MEDIUMTEXT", "NTEXT", "LONGCHAR", "LONG VARCHAR", "NOTE"}))
        return {DaoFieldType::Memo, 0, false};
    // Binary and the CHAR/TEXT rule are the only results that keep the size. Decimal drops its
    // precision.
    if (is({"BINARY", "VARBINARY"})) return {DaoFieldType::Binary, size, false};
    if (has("BLOB") || is({"IMAGE", "LONGBINARY", "OLEOBJECT", "GENERAL", "LONG VARBINARY", "BYTEA"}))
        return {DaoFieldType::LongBinary, 0, false};
    if (is({"DECIMAL", "NUMERIC", "DEC"})) return {DaoFieldType::Decimal, 0, false};
    if (is({"SINGLE", "REAL4", "FLOAT4"})) return {DaoFieldType::Single, 0, false};

    // SQLite's affinity rules, in its order.
    if (has("INT")) return {DaoFieldType::Long, 0, false, false};
    // "VARCHAR(40)" becomes Text with size 40.
    if (has("CHAR") || has("TEXT")) return {DaoFieldType::Text, size, false, false};
    if (declared.empty()) return {DaoFieldType::Text, 0, false, false};
    if (has("REAL") || has("FLOA") || has("DOUB")) return {DaoFieldType::Double, 0, false, false};
    // Anything left over, such as "NUMBER(8)", becomes Double.
    return {DaoFieldType::Double, 0, false, false};
}

}  // namespace quil::database
