// The ODBC back end: any data source by name or connection string. Only the wide-character
// calls are used wherever a call takes text: under Wine the narrow ones are partly missing
// and hand back raw UTF-8.
#ifdef _WIN32
#include <windows.h>
#endif
#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>

#include "DeclaredTypes.h"
#include "OpenDatabase.h"
#include "Utf16.h"

namespace quil::database {
namespace {

using WideText = std::basic_string<SQLWCHAR>;
// Wide and Narrow copy UTF-16 units one for one between char16_t and SQLWCHAR, which is only right
// when both are two bytes, so a build where they differ stops here.
static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "ODBC wide characters are UTF-16 here");

WideText Wide(std::string_view text) {
    const std::u16string utf16 = Utf8ToUtf16(text);
    return WideText(utf16.begin(), utf16.end());
}

// The length counts SQLWCHAR units, not bytes; a caller given a byte count divides it first, as
// InfoText does.
std::string Narrow(const SQLWCHAR* text, std::size_t length) {
    return Utf16ToUtf8(std::u16string(text, text + length));
}

// An ODBC handle and the one call that frees it.
class Handle {
public:
    // A failed allocation does not throw; it leaves the null handle, so every caller compares
    // get() with SQL_NULL_HANDLE and reads the reason from the parent handle.
    Handle(SQLSMALLINT type, SQLHANDLE parent) : type_(type) {
        if (!SQL_SUCCEEDED(SQLAllocHandle(type, parent, &handle_))) handle_ = SQL_NULL_HANDLE;
    }
    // Only an allocated handle is freed, and with the type it was allocated as; copying is deleted
    // so that no handle is freed twice, and owners hold it through unique_ptr to move it.
    ~Handle() {
        if (handle_ != SQL_NULL_HANDLE) SQLFreeHandle(type_, handle_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    SQLHANDLE get() const { return handle_; }
    SQLSMALLINT type() const { return type_; }

private:
    SQLSMALLINT type_;
    SQLHANDLE handle_ = SQL_NULL_HANDLE;
};

// The driver's own words about the last call on a handle, every record of them.
std::string Diagnostics(SQLSMALLINT type, SQLHANDLE handle, std::string* firstState = nullptr) {
    std::string text;
    // Records are numbered from 1, and SQLGetDiagRecW stops succeeding (SQL_NO_DATA) after the
    // last, which ends the loop; each message is joined to the previous one with a space.
    for (SQLSMALLINT record = 1;; ++record) {
        SQLWCHAR state[6] = {};
        SQLINTEGER native = 0;
        SQLWCHAR message[1024];
        SQLSMALLINT length = 0;
        const SQLRETURN rc = SQLGetDiagRecW(type, handle, record, state, &native, message,
                                            static_cast<SQLSMALLINT>(sizeof message / sizeof message[0]), &length);
        if (!SQL_SUCCEEDED(rc)) break;
        // A SQLSTATE is five characters, so state has room for five and the terminator, and only
        // the first record's state is handed back.
        if (firstState && record == 1) *firstState = Narrow(state, 5);
        // length is the full message length even when the driver cut it to fit, so it is clamped
        // to 1023 units, the buffer less its terminator.
        const auto shown = std::min<std::size_t>(static_cast<std::size_t>(length), sizeof message / sizeof message[0] - 1);
        if (!text.empty()) text += " ";
        text += Narrow(message, shown);
    }
    return text.empty() ? "the driver gave no reason" : text;
}

// Only SQL_ERROR and SQL_INVALID_HANDLE throw; SQL_SUCCESS_WITH_INFO and SQL_NO_DATA pass, so a
// caller that must tell the end of data apart tests for SQL_NO_DATA before calling this.
void Check(SQLRETURN rc, const Handle& handle, const std::string& what) {
    if (rc == SQL_ERROR || rc == SQL_INVALID_HANDLE) throw DatabaseError(what + ": " + Diagnostics(handle.type(), handle.get()));
}

// These groups choose how Read fetches a column: integers as 64-bit numbers (a bit column as 0 or
// 1), reals as doubles, binary as bytes, and every other type, DECIMAL and NUMERIC among them, as
// wide text.
bool IsIntegerType(SQLSMALLINT type) {
    return type == SQL_INTEGER || type == SQL_SMALLINT || type == SQL_TINYINT || type == SQL_BIGINT || type == SQL_BIT;
}
bool IsRealType(SQLSMALLINT type) { return type == SQL_REAL || type == SQL_FLOAT || type == SQL_DOUBLE; }
bool IsBinaryType(SQLSMALLINT type) { return type == SQL_BINARY || type == SQL_VARBINARY || type == SQL_LONGVARBINARY; }

// Both the ODBC 3 date codes (SQL_TYPE_DATE...) and the older ones become Date; any type not
// listed, such as SQL_CHAR or SQL_WVARCHAR, becomes Text. Fields uses this only when the declared
// type name is not a known one.
DaoFieldType DaoTypeOfSqlType(SQLSMALLINT type) {
    switch (type) {
    case SQL_BIT: return DaoFieldType::Boolean;
    case SQL_TINYINT: return DaoFieldType::Byte;
    case SQL_SMALLINT: return DaoFieldType::Integer;
    case SQL_INTEGER: return DaoFieldType::Long;
    case SQL_BIGINT: return DaoFieldType::BigInt;
    case SQL_REAL: return DaoFieldType::Single;
    case SQL_FLOAT:
    case SQL_DOUBLE: return DaoFieldType::Double;
    case SQL_DECIMAL:
    case SQL_NUMERIC: return DaoFieldType::Decimal;
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIME:
    case SQL_TYPE_TIMESTAMP:
    case SQL_DATE:
    case SQL_TIME:
    case SQL_TIMESTAMP: return DaoFieldType::Date;
    case SQL_GUID: return DaoFieldType::Guid;
    case SQL_BINARY:
    case SQL_VARBINARY: return DaoFieldType::Binary;
    case SQL_LONGVARBINARY: return DaoFieldType::LongBinary;
    case SQL_LONGVARCHAR:
    case SQL_WLONGVARCHAR: return DaoFieldType::Memo;
    default: return DaoFieldType::Text;
    }
}

// Reads the rows of an executed statement; text comes as UTF-16 and is handed on as UTF-8.
class OdbcReader final : public RecordReader {
public:
    // The reader takes the statement's ownership, so the statement handle is freed with the
    // reader; each column is described once, and the SQL types kept in types_ later choose how
    // Read fetches it.
    explicit OdbcReader(std::unique_ptr<Handle> statement) : statement_(std::move(statement)) {
        SQLSMALLINT count = 0;
        Check(SQLNumResultCols(statement_->get(), &count), *statement_, "Could not describe the result");
        for (SQLUSMALLINT i = 1; i <= static_cast<SQLUSMALLINT>(count); ++i) {
            SQLWCHAR name[256];
            SQLSMALLINT length = 0, type = 0, digits = 0, nullable = 0;
            SQLULEN size = 0;
            Check(SQLDescribeColW(statement_->get(), i, name, 256, &length, &type, &size, &digits, &nullable), *statement_,
                  "Could not describe a column");
            // length is the name's full length even when it did not fit, so it is clamped to the
            // 255 units the buffer holds before its terminator.
            columns_.push_back(Narrow(name, std::min<std::size_t>(static_cast<std::size_t>(length), 255)));
            types_.push_back(type);
        }
    }
    const std::vector<std::string>& ColumnNames() const override { return columns_; }

    // After SQL_NO_DATA, done_ keeps later calls from fetching again and they return false; row is
    // cleared and refilled, so a caller can reuse one Row for every record.
    bool Next(Row& row) override {
        if (done_) return false;
        const SQLRETURN rc = SQLFetch(statement_->get());
        if (rc == SQL_NO_DATA) {
            done_ = true;
            return false;
        }
        Check(rc, *statement_, "Could not read a record");
        row.clear();
        // Fields are read in rising column order, the order in which ODBC drivers let SQLGetData
        // read unbound columns.
        for (std::size_t i = 0; i < columns_.size(); ++i) row.push_back(Read(static_cast<SQLUSMALLINT>(i + 1), types_[i]));
        return true;
    }

private:
    Value Read(SQLUSMALLINT column, SQLSMALLINT type) {
        SQLLEN indicator = 0;
        if (IsIntegerType(type)) {
            SQLBIGINT number = 0;
            Check(SQLGetData(statement_->get(), column, SQL_C_SBIGINT, &number, sizeof number, &indicator), *statement_,
                  "Could not read a field");
            // A Null field is told by the indicator, not by the value, which stays 0.
            if (indicator == SQL_NULL_DATA) return Null{};
            return static_cast<std::int64_t>(number);
        }
        if (IsRealType(type)) {
            double number = 0;
            Check(SQLGetData(statement_->get(), column, SQL_C_DOUBLE, &number, sizeof number, &indicator), *statement_,
                  "Could not read a field");
            if (indicator == SQL_NULL_DATA) return Null{};
            return number;
        }
        if (IsBinaryType(type)) {
            Blob bytes;
            if (!ReadLong(column, SQL_C_BINARY, 1, bytes)) return Null{};
            return bytes;
        }
        Blob bytes;
        if (!ReadLong(column, SQL_C_WCHAR, sizeof(SQLWCHAR), bytes)) return Null{};
        // The field came as bytes; they are taken as UTF-16 units, so an odd last byte would be
        // dropped by the division.
        std::u16string text(bytes.size() / sizeof(char16_t), u'\0');
        if (!text.empty()) std::memcpy(text.data(), bytes.data(), text.size() * sizeof(char16_t));
        return Utf16ToUtf8(text);
    }

    // Reads a field in pieces; false for Null. Text pieces end in a terminator of unitSize
    // bytes that is not part of the value.
    bool ReadLong(SQLUSMALLINT column, SQLSMALLINT cType, std::size_t unitSize, Blob& out) {
        // Each call returns at most 4096 bytes; for text the driver spends the last unit of them
        // on a terminator, so a text piece carries 4094 bytes of value and a binary piece 4096.
        unsigned char piece[4096];
        const std::size_t terminator = cType == SQL_C_BINARY ? 0 : unitSize;
        for (;;) {
            SQLLEN indicator = 0;
            const SQLRETURN rc = SQLGetData(statement_->get(), column, cType, piece, sizeof piece, &indicator);
            // SQL_NO_DATA means the field has no more to give: what was gathered is the value, an
            // empty one when nothing came.
            if (rc == SQL_NO_DATA) return true;
            Check(rc, *statement_, "Could not read a field");
            if (indicator == SQL_NULL_DATA) return false;
            // SQL_SUCCESS_WITH_INFO means the piece was full and more follows; on SQL_SUCCESS the
            // indicator is the length of this last piece. E.g. 5000 UTF-16 units (10000 bytes):
            // 4094, then 4094, then 1812 bytes on SQL_SUCCESS, 10000 in all.
            std::size_t got = sizeof piece - terminator;
            if (rc == SQL_SUCCESS && indicator != SQL_NO_TOTAL && static_cast<std::size_t>(indicator) < got)
                got = static_cast<std::size_t>(indicator);
            // Only whole units are kept, so a text piece never ends half way through a UTF-16
            // unit.
            got -= got % unitSize;
            out.insert(out.end(), piece, piece + got);
            if (rc == SQL_SUCCESS) return true;
        }
    }

    std::unique_ptr<Handle> statement_;
    std::vector<std::string> columns_;
    std::vector<SQLSMALLINT> types_;
    bool done_ = false;
};

// The values of one statement, kept alive from binding until the statement has run.
struct BoundParameters {
    // SQLBindParameter keeps the addresses of these values and lengths and reads them at
    // SQLExecute, so none of them may move before that: Run reserves each vector for every
    // parameter and resizes lengths, so push_back never reallocates.
    std::vector<SQLBIGINT> integers;
    std::vector<double> reals;
    std::vector<WideText> texts;
    std::vector<Blob> blobs;
    std::vector<SQLLEN> lengths;
};

class OdbcDatabase final : public Database {
public:
    // The members are destroyed in reverse order, the connection before the environment; the
    // destructor's body disconnects before either is freed.
    OdbcDatabase(std::unique_ptr<Handle> environment, std::unique_ptr<Handle> connection)
        : environment_(std::move(environment)), connection_(std::move(connection)) {
        quote_ = InfoText(SQL_IDENTIFIER_QUOTE_CHAR);
        // A driver that can not quote names reports a space; an empty quote_ makes QuoteIdentifier
        // accept only plain names. An empty escape_, also what a failed SQLGetInfoW leaves, makes
        // Escaped pass names through unchanged.
        if (quote_ == " ") quote_.clear();
        escape_ = InfoText(SQL_SEARCH_PATTERN_ESCAPE);
    }
    ~OdbcDatabase() override { SQLDisconnect(connection_->get()); }

    std::vector<RecordsetInfo> Tables(bool includeSystem) override {
        auto list = Recordsets(includeSystem ? "TABLE,SYSTEM TABLE" : "TABLE", RecordsetKind::Table);
        // Filtering is still needed when system tables are not asked for, because Recordsets also
        // marks names beginning MSys or sqlite_ that the driver lists as plain tables.
        if (!includeSystem) std::erase_if(list, [](const RecordsetInfo& info) { return info.attributes & kDaoSystemObject; });
        return list;
    }
    std::vector<RecordsetInfo> Queries() override { return Recordsets("VIEW", RecordsetKind::Query); }

    std::vector<FieldInfo> Fields(std::string_view recordset) override {
        auto statement = NewStatement();
        const WideText pattern = Wide(Escaped(recordset));
        // SQLColumnsW's result holds TABLE_NAME, COLUMN_NAME, DATA_TYPE, TYPE_NAME and COLUMN_SIZE
        // as its 3rd to 7th columns and NULLABLE as its 11th, the row[2] to row[6] and row[10]
        // read below.
        Check(SQLColumnsW(statement->get(), nullptr, 0, nullptr, 0, const_cast<SQLWCHAR*>(pattern.c_str()), SQL_NTS, nullptr, 0),
              *statement, "Could not list the fields of '" + std::string(recordset) + "'");
        OdbcReader reader(std::move(statement));
        std::vector<FieldInfo> fields;
        Row row;
        while (reader.Next(row)) {
            // Where the driver gives no escape character, "a_b" would also match a table "axb", so
            // only rows naming the table exactly are kept.
            if (ToText(row[2]) != recordset) continue;  // the name was a pattern
            FieldInfo field;
            field.name = ToText(row[3]);
            field.position = static_cast<int>(fields.size());
            field.declaredType = ToText(row[5]);
            // A DATA_TYPE that did not come as an integer counts as 0, which DaoTypeOfSqlType
            // makes Text.
            const auto sqlType = static_cast<SQLSMALLINT>(std::get_if<std::int64_t>(&row[4]) ? std::get<std::int64_t>(row[4]) : 0);
            const DeclaredType declared = DaoTypeOfDeclaredName(field.declaredType);
            field.type = declared.knownName ? declared.type : DaoTypeOfSqlType(sqlType);
            const bool text = field.type == DaoFieldType::Text || field.type == DaoFieldType::Memo;
            if (text || IsBinaryType(sqlType)) {
                field.size = std::get_if<std::int64_t>(&row[6]) ? static_cast<long>(std::get<std::int64_t>(row[6])) : 0;
                field.attributes = kDaoVariableField | kDaoUpdatableField;
            } else {
                field.attributes = kDaoFixedField | kDaoUpdatableField;
            }
            if (declared.autoIncrementName) field.attributes |= kDaoAutoIncrField;
            // Only SQL_NO_NULLS makes a field required; SQL_NULLABLE_UNKNOWN does not.
            field.required = std::get_if<std::int64_t>(&row[10]) && std::get<std::int64_t>(row[10]) == SQL_NO_NULLS;
            // ODBC has no word for it: text fields take the empty text unless the engine refuses.
            field.allowZeroLength = text;
            fields.push_back(std::move(field));
        }
        // No columns at all means the driver knows no such table or view, and the keys are not
        // looked for.
        if (fields.empty()) throw DatabaseError("There is no table or query named '" + std::string(recordset) + "'.");
        MarkKeysAndCounters(recordset, fields);
        return fields;
    }

    std::unique_ptr<RecordReader> Select(std::string_view sql, const std::vector<Value>& parameters) override {
        auto statement = Run(sql, parameters);
        return std::make_unique<OdbcReader>(std::move(statement));
    }

    std::int64_t Execute(std::string_view sql, const std::vector<Value>& parameters) override {
        auto statement = Run(sql, parameters);
        SQLLEN changed = 0;
        SQLRowCount(statement->get(), &changed);
        // A driver that can not count the rows gives -1, which is reported as 0; the return code
        // of SQLRowCount is not looked at.
        return changed < 0 ? 0 : static_cast<std::int64_t>(changed);
    }

    std::string QuoteIdentifier(std::string_view name) const override {
        if (name.find('\0') != std::string_view::npos) throw DatabaseError("A name holds a NUL character.");
        // Without a quote character only letters, digits and _ pass: "Order Date" throws rather
        // than going into the statement unquoted.
        if (quote_.empty()) {
            for (char c : name)
                if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_'))
                    throw DatabaseError("The data source can not quote names, and '" + std::string(name) +
                                        "' is no plain name.");
            return std::string(name);
        }
        std::string quoted = quote_;
        for (std::size_t i = 0; i < name.size(); ++i) {
            // A quote inside the name is doubled: with quote_ " the name a"b becomes "a""b".
            if (name.compare(i, quote_.size(), quote_) == 0) quoted += quote_;
            quoted += name[i];
        }
        return quoted + quote_;
    }

private:
    std::unique_ptr<Handle> NewStatement() {
        auto statement = std::make_unique<Handle>(SQL_HANDLE_STMT, connection_->get());
        // The statement handle was never made, so the reason is read from the connection.
        if (statement->get() == SQL_NULL_HANDLE)
            throw DatabaseError("Could not start a statement: " + Diagnostics(SQL_HANDLE_DBC, connection_->get()));
        return statement;
    }

    std::string InfoText(SQLUSMALLINT what) {
        SQLWCHAR text[64] = {};
        SQLSMALLINT length = 0;
        // SQLGetInfoW takes and returns lengths in bytes: 128 in, and the byte count out is halved
        // to units and clamped to 63, leaving the terminator.
        if (!SQL_SUCCEEDED(SQLGetInfoW(connection_->get(), what, text, sizeof text, &length))) return {};
        return Narrow(text, std::min<std::size_t>(static_cast<std::size_t>(length) / sizeof(SQLWCHAR), 63));
    }

    // A name as a catalog-function pattern: its own _ and % escaped where the driver can.
    std::string Escaped(std::string_view name) const {
        if (escape_.empty()) return std::string(name);
        std::string pattern;
        for (char c : name) {
            if (c == '_' || c == '%' || escape_ == std::string(1, c)) pattern += escape_;
            pattern += c;
        }
        return pattern;
    }

    std::vector<RecordsetInfo> Recordsets(const char* types, RecordsetKind kind) {
        auto statement = NewStatement();
        const WideText all = Wide("%");
        const WideText typeList = Wide(types);
        // The name pattern % matches every table, and the types go as one comma-separated list;
        // TABLE_NAME and TABLE_TYPE come back as the 3rd and 4th columns.
        Check(SQLTablesW(statement->get(), nullptr, 0, nullptr, 0, const_cast<SQLWCHAR*>(all.c_str()), SQL_NTS,
                         const_cast<SQLWCHAR*>(typeList.c_str()), SQL_NTS),
              *statement, "Could not list the tables and queries");
        OdbcReader reader(std::move(statement));
        std::vector<RecordsetInfo> list;
        Row row;
        while (reader.Next(row)) {
            RecordsetInfo info{ToText(row[2]), kind, 0};
            const std::string type = ToText(row[3]);
            // Jet's own tables are MSys...; SQLite's sqlite_...
            if (type == "SYSTEM TABLE" || info.name.rfind("MSys", 0) == 0 || info.name.rfind("sqlite_", 0) == 0)
                info.attributes = kDaoSystemObject;
            list.push_back(std::move(info));
        }
        return list;
    }

    void MarkKeysAndCounters(std::string_view table, std::vector<FieldInfo>& fields) {
        // A failure while looking for keys, thrown or returned, is passed over and leaves no field
        // marked as a key.
        try {
            auto statement = NewStatement();
            const WideText name = Wide(table);
            if (SQL_SUCCEEDED(SQLPrimaryKeysW(statement->get(), nullptr, 0, nullptr, 0, const_cast<SQLWCHAR*>(name.c_str()),
                                              SQL_NTS))) {
                OdbcReader keys(std::move(statement));
                Row row;
                while (keys.Next(row))
                    for (auto& field : fields)
                        if (field.name == ToText(row[3])) field.primaryKey = true;
            }
        } catch (const DatabaseError&) {
            // Views have no keys, and some drivers say so with an error.
        }
        // The driver knows which columns number themselves; it tells it of a result's columns.
        auto statement = NewStatement();
        // WHERE 1 = 0 yields no records but still describes every column. This part is outside the
        // try, so a name QuoteIdentifier refuses throws out of Fields.
        const WideText sql = Wide("SELECT * FROM " + QuoteIdentifier(table) + " WHERE 1 = 0");
        if (!SQL_SUCCEEDED(SQLExecDirectW(statement->get(), const_cast<SQLWCHAR*>(sql.c_str()), SQL_NTS))) return;
        SQLSMALLINT count = 0;
        SQLNumResultCols(statement->get(), &count);
        // Result columns are taken in the order of the fields list, and the loop stops at the
        // shorter of the two.
        for (SQLSMALLINT i = 1; i <= count && static_cast<std::size_t>(i) <= fields.size(); ++i) {
            SQLLEN autoUnique = SQL_FALSE;
            if (SQL_SUCCEEDED(SQLColAttributeW(statement->get(), static_cast<SQLUSMALLINT>(i), SQL_DESC_AUTO_UNIQUE_VALUE,
                                               nullptr, 0, nullptr, &autoUnique)) &&
                autoUnique == SQL_TRUE)
                fields[static_cast<std::size_t>(i - 1)].attributes |= kDaoAutoIncrField;
        }
    }

    std::unique_ptr<Handle> Run(std::string_view sqlText, const std::vector<Value>& parameters) {
        auto statement = NewStatement();
        const WideText sql = Wide(sqlText);
        Check(SQLPrepareW(statement->get(), const_cast<SQLWCHAR*>(sql.c_str()), SQL_NTS), *statement,
              "Could not prepare the statement");
        SQLSMALLINT expected = 0;
        // When the driver can not count the statement's parameters the check is skipped and
        // binding goes ahead.
        if (SQL_SUCCEEDED(SQLNumParams(statement->get(), &expected)) && expected != static_cast<SQLSMALLINT>(parameters.size()))
            throw DatabaseError("The statement takes " + std::to_string(expected) + " values but was given " +
                                std::to_string(parameters.size()) + ".");
        BoundParameters bound;
        // The reservations are what keep the bound addresses fixed while later values are added;
        // lengths is sized so each parameter's length has its own slot.
        bound.integers.reserve(parameters.size());
        bound.reals.reserve(parameters.size());
        bound.texts.reserve(parameters.size());
        bound.blobs.reserve(parameters.size());
        bound.lengths.resize(parameters.size());
        for (std::size_t i = 0; i < parameters.size(); ++i) Bind(*statement, static_cast<SQLUSMALLINT>(i + 1), parameters[i], bound);
        const SQLRETURN rc = SQLExecute(statement->get());
        // SQL_NO_DATA is not a failure: an UPDATE or DELETE that touched no records may end so.
        if (rc != SQL_NO_DATA) Check(rc, *statement, "Could not run the statement");
        return statement;
    }

    static void Bind(Handle& statement, SQLUSMALLINT number, const Value& value, BoundParameters& bound) {
        // The length lives in bound, not on the stack, because the driver reads it through its
        // address when the statement runs.
        SQLLEN& length = bound.lengths[number - 1];
        SQLRETURN rc;
        if (IsNull(value)) {
            length = SQL_NULL_DATA;
            // A Null is bound as wide text of size 1 with no buffer; the SQL_NULL_DATA length
            // alone says it is Null.
            rc = SQLBindParameter(statement.get(), number, SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR, 1, 0, nullptr, 0, &length);
        } else if (auto* integer = std::get_if<std::int64_t>(&value)) {
            bound.integers.push_back(*integer);
            length = 0;
            rc = SQLBindParameter(statement.get(), number, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0,
                                  &bound.integers.back(), 0, &length);
        } else if (auto* real = std::get_if<double>(&value)) {
            bound.reals.push_back(*real);
            length = 0;
            rc = SQLBindParameter(statement.get(), number, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 15, 0, &bound.reals.back(),
                                  0, &length);
        } else if (auto* text = std::get_if<std::string>(&value)) {
            bound.texts.push_back(Wide(*text));
            WideText& wide = bound.texts.back();
            // The length is in bytes and the column size in characters, at least 1 so that empty
            // text still has a size; beyond 4000 units the text goes as long text.
            length = static_cast<SQLLEN>(wide.size() * sizeof(SQLWCHAR));
            const SQLULEN size = std::max<SQLULEN>(wide.size(), 1);
            rc = SQLBindParameter(statement.get(), number, SQL_PARAM_INPUT, SQL_C_WCHAR,
                                  wide.size() > 4000 ? SQL_WLONGVARCHAR : SQL_WVARCHAR, size, 0, wide.data(), length, &length);
        } else {
            // The blob is copied into bound, so the caller's value is not needed after binding;
            // beyond 8000 bytes it goes as long binary.
            bound.blobs.push_back(std::get<Blob>(value));
            Blob& bytes = bound.blobs.back();
            length = static_cast<SQLLEN>(bytes.size());
            const SQLULEN size = std::max<SQLULEN>(bytes.size(), 1);
            rc = SQLBindParameter(statement.get(), number, SQL_PARAM_INPUT, SQL_C_BINARY,
                                  bytes.size() > 8000 ? SQL_LONGVARBINARY : SQL_VARBINARY, size, 0, bytes.data(), length,
                                  &length);
        }
        // The number named in the message is the parameter's place counted from 1.
        Check(rc, statement, "Could not bind value " + std::to_string(number));
    }

    std::unique_ptr<Handle> environment_;
    std::unique_ptr<Handle> connection_;
    std::string quote_;
    std::string escape_;
};

// A data source name becomes DSN=name; braces keep a name with ; or = whole.
std::string ConnectionString(const std::string& target) {
    // A target holding = is already a connection string and passes unchanged; "Sales" becomes
    // DSN=Sales.
    if (target.find('=') != std::string::npos) return target;
    if (target.find_first_of(";{}") == std::string::npos) return "DSN=" + target;
    // A name holding ; { or } is braced with } doubled: x}y becomes DSN={x}}y}.
    return "DSN=" + OdbcBracedValue(target);
}

}  // namespace

bool OdbcAvailable() { return true; }

std::unique_ptr<Database> OpenOdbcDatabase(const std::string& target, OpenMode mode) {
    auto environment = std::make_unique<Handle>(SQL_HANDLE_ENV, nullptr);
    if (environment->get() == SQL_NULL_HANDLE) throw DatabaseError("Could not start ODBC: no driver manager answered.");
    // The ODBC version must be set on the environment before a connection can be allocated from
    // it.
    Check(SQLSetEnvAttr(environment->get(), SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0),
          *environment, "Could not start ODBC");
    auto connection = std::make_unique<Handle>(SQL_HANDLE_DBC, environment->get());
    if (connection->get() == SQL_NULL_HANDLE)
        throw DatabaseError("Could not start an ODBC connection: " + Diagnostics(SQL_HANDLE_ENV, environment->get()));
    if (mode == OpenMode::ReadOnly)
        SQLSetConnectAttrW(connection->get(), SQL_ATTR_ACCESS_MODE, reinterpret_cast<SQLPOINTER>(SQL_MODE_READ_ONLY), 0);
    WideText in = Wide(ConnectionString(target));
    SQLWCHAR out[1024];
    SQLSMALLINT outLength = 0;
    // SQL_DRIVER_NOPROMPT keeps the driver from showing a dialog; the completed connection string
    // it writes to out is not used.
    const SQLRETURN rc = SQLDriverConnectW(connection->get(), nullptr, in.data(), SQL_NTS, out, 1024, &outLength,
                                           SQL_DRIVER_NOPROMPT);
    if (!SQL_SUCCEEDED(rc))
        throw DatabaseError("Could not connect to the data source '" + target + "': " +
                            Diagnostics(SQL_HANDLE_DBC, connection->get()));
    // Some drivers open any file and fail only when asked for its contents, and some then
    // list no tables rather than report it: ask for the columns of a table that is not there,
    // which makes the driver read its catalogue, so a damaged file is reported at opening.
    {
        Handle probe(SQL_HANDLE_STMT, connection->get());
        const WideText none = Wide("~quillon-probe~");
        if (probe.get() != SQL_NULL_HANDLE) {
            const SQLRETURN probed = SQLColumnsW(probe.get(), nullptr, 0, nullptr, 0, const_cast<SQLWCHAR*>(none.c_str()),
                                                 SQL_NTS, nullptr, 0);
            // Only SQL_ERROR fails the opening; if the probe statement can not be allocated at
            // all, the check is skipped and the probe handle is freed at the end of the block.
            if (probed == SQL_ERROR)
                throw DatabaseError("The data source '" + target + "' could not be read: " +
                                    Diagnostics(SQL_HANDLE_STMT, probe.get()));
        }
    }
    // The handles pass to the database, whose constructor then asks the driver for its quote and
    // escape characters.
    return std::make_unique<OdbcDatabase>(std::move(environment), std::move(connection));
}

}  // namespace quil::database
