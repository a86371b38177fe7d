/*
 * Builds SELECT, INSERT, UPDATE and DELETE statements from table and field names, on top of each
 * engine's own Select, Execute and QuoteIdentifier. Every name passes through QuoteIdentifier, and
 * every value becomes a ? mark with the value appended to a parameter vector. The marks and the
 * parameters must stay in the same order, because the engine binds them by position.
 */
#include "Database.h"

namespace quil::database {
namespace {

// The first pair opens with WHERE and later pairs join with AND. A Null value becomes IS NULL and
// binds nothing, because in SQL "= NULL" is never true. For example, {{a,1},{b,Null}} gives WHERE
// a = ? AND b IS NULL with parameters [1]. An empty where adds nothing, so the statement covers
// every row.
void AppendWhere(const Database& database, const NamedValues& where, std::string& sql, std::vector<Value>& parameters) {
    const char* joiner = " WHERE ";
    for (const auto& [name, value] : where) {
        sql += joiner;
        sql += database.QuoteIdentifier(name);
        if (IsNull(value)) {
            sql += " IS NULL";
        } else {
            sql += " = ?";
            parameters.push_back(value);
        }
        joiner = " AND ";
    }
}

}  // namespace

std::unique_ptr<RecordReader> Database::SelectRecords(std::string_view recordset, const std::vector<std::string>& columns,
                                                      const NamedValues& where) {
    std::string sql = "SELECT ";
    // With no columns, * is used and the loop below adds nothing.
    if (columns.empty()) sql += "*";
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (i) sql += ", ";
        sql += QuoteIdentifier(columns[i]);
    }
    sql += " FROM ";
    sql += QuoteIdentifier(recordset);
    std::vector<Value> parameters;
    AppendWhere(*this, where, sql, parameters);
    return Select(sql, parameters);
}

RecordTable Database::ReadRecords(std::string_view recordset, const std::vector<std::string>& columns,
                                  const NamedValues& where) {
    auto reader = SelectRecords(recordset, columns, where);
    return ReadAll(*reader);
}

void Database::InsertRecord(std::string_view table, const NamedValues& values) {
    // An INSERT with an empty column list is not valid SQL, so the engine is asked to fill every
    // field with its defaults.
    if (values.empty()) {
        Execute("INSERT INTO " + QuoteIdentifier(table) + " DEFAULT VALUES");
        return;
    }
    std::string names, marks;
    std::vector<Value> parameters;
    for (const auto& [name, value] : values) {
        // Each pair pushes exactly one parameter, so an empty parameter vector marks the first
        // pair.
        if (!parameters.empty()) {
            names += ", ";
            marks += ", ";
        }
        names += QuoteIdentifier(name);
        marks += "?";
        parameters.push_back(value);
    }
    Execute("INSERT INTO " + QuoteIdentifier(table) + " (" + names + ") VALUES (" + marks + ")", parameters);
}

std::int64_t Database::UpdateRecords(std::string_view table, const NamedValues& values, const NamedValues& where) {
    // An empty SET would not be valid SQL, so nothing is run and 0 rows are reported.
    if (values.empty()) return 0;
    std::string sql = "UPDATE " + QuoteIdentifier(table) + " SET ";
    std::vector<Value> parameters;
    for (const auto& [name, value] : values) {
        if (!parameters.empty()) sql += ", ";
        sql += QuoteIdentifier(name) + " = ?";
        parameters.push_back(value);
    }
    AppendWhere(*this, where, sql, parameters);
    return Execute(sql, parameters);
}

std::int64_t Database::DeleteRecords(std::string_view table, const NamedValues& where) {
    std::string sql = "DELETE FROM " + QuoteIdentifier(table);
    std::vector<Value> parameters;
    // An empty where deletes every row of the table.
    AppendWhere(*this, where, sql, parameters);
    return Execute(sql, parameters);
}

RecordTable Database::ReadAll(RecordReader& reader) {
    RecordTable table;
    table.columns = reader.ColumnNames();
    Row row;
    while (reader.Next(row)) table.rows.push_back(std::move(row));
    return table;
}

}  // namespace quil::database
