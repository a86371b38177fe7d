// A database as the wizard and the generated programs see it, whatever engine holds it:
// its tables and queries, their fields described in DAO's terms, and records read and
// written. Values always travel as bound parameters, and a table or field name taken from
// a database is always quoted as an identifier, never pasted into a statement as text.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "DaoTypes.h"
#include "DatabaseError.h"
#include "Value.h"

namespace quil::database {

enum class RecordsetKind { Table, Query };

struct RecordsetInfo {
    std::string name;
    RecordsetKind kind = RecordsetKind::Table;
    long attributes = 0;  // kDaoSystemObject for the engine's own tables
};

struct FieldInfo {
    std::string name;
    int position = 0;  // 0-based, in definition order
    DaoFieldType type = DaoFieldType::Text;
    std::string declaredType;  // as the engine or driver names it
    long attributes = 0;       // kDaoAutoIncrField, kDaoFixedField, kDaoVariableField
    bool allowZeroLength = false;
    bool required = false;
    bool primaryKey = false;
    long size = 0;  // characters or bytes where the engine states it, else 0

    bool IsAutoIncrement() const { return (attributes & kDaoAutoIncrField) != 0; }
};

// Rows of a statement, read one at a time.
class RecordReader {
public:
    virtual ~RecordReader() = default;
    virtual const std::vector<std::string>& ColumnNames() const = 0;
    // Reads the next row into row; false after the last.
    virtual bool Next(Row& row) = 0;
};

struct RecordTable {
    std::vector<std::string> columns;
    std::vector<Row> rows;
};

using NamedValues = std::vector<std::pair<std::string, Value>>;

class Database {
public:
    virtual ~Database() = default;

    // Tables in definition order where the engine keeps one; system tables only when asked.
    virtual std::vector<RecordsetInfo> Tables(bool includeSystem = false) = 0;
    // Views (queries) in definition order where the engine keeps one.
    virtual std::vector<RecordsetInfo> Queries() = 0;
    // The fields of a table or query in definition order. Unknown name: DatabaseError.
    virtual std::vector<FieldInfo> Fields(std::string_view recordset) = 0;

    // A statement of the program's own with ? placeholders, each bound to one value.
    virtual std::unique_ptr<RecordReader> Select(std::string_view sql, const std::vector<Value>& parameters = {}) = 0;
    // Runs a statement that returns no rows; the number of rows it changed.
    virtual std::int64_t Execute(std::string_view sql, const std::vector<Value>& parameters = {}) = 0;

    // name as an identifier in this engine's quoting.
    virtual std::string QuoteIdentifier(std::string_view name) const = 0;

    // Statements built from names: the names quoted, the values bound.
    // columns empty: every field. where: field = value pairs joined by AND (Null: IS NULL).
    std::unique_ptr<RecordReader> SelectRecords(std::string_view recordset, const std::vector<std::string>& columns = {},
                                                const NamedValues& where = {});
    RecordTable ReadRecords(std::string_view recordset, const std::vector<std::string>& columns = {},
                            const NamedValues& where = {});
    void InsertRecord(std::string_view table, const NamedValues& values);
    std::int64_t UpdateRecords(std::string_view table, const NamedValues& values, const NamedValues& where);
    std::int64_t DeleteRecords(std::string_view table, const NamedValues& where);

    // Every row of a reader.
    static RecordTable ReadAll(RecordReader& reader);
};

}  // namespace quil::database
