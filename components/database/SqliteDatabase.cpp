// The SQLite back end: the engine compiled into the program, one file per database.
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <system_error>

#include "DeclaredTypes.h"
#include "OpenDatabase.h"
#include "ZeroLengthRule.h"

namespace quil::database {
namespace {

struct ConnectionCloser {
    void operator()(sqlite3* connection) const { sqlite3_close_v2(connection); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using ConnectionHandle = std::unique_ptr<sqlite3, ConnectionCloser>;
using StatementHandle = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

[[noreturn]] void Fail(sqlite3* connection, const std::string& what) {
    throw DatabaseError(what + ": " + (connection ? sqlite3_errmsg(connection) : "out of memory"));
}

void BindAll(sqlite3* connection, sqlite3_stmt* statement, const std::vector<Value>& parameters) {
    const int expected = sqlite3_bind_parameter_count(statement);
    if (expected != static_cast<int>(parameters.size()))
        throw DatabaseError("The statement takes " + std::to_string(expected) + " values but was given " +
                            std::to_string(parameters.size()) + ".");
    for (int i = 0; i < expected; ++i) {
        const Value& value = parameters[static_cast<std::size_t>(i)];
        int rc = SQLITE_OK;
        if (IsNull(value)) {
            rc = sqlite3_bind_null(statement, i + 1);
        } else if (auto* number = std::get_if<std::int64_t>(&value)) {
            rc = sqlite3_bind_int64(statement, i + 1, *number);
        } else if (auto* real = std::get_if<double>(&value)) {
            rc = sqlite3_bind_double(statement, i + 1, *real);
        } else if (auto* text = std::get_if<std::string>(&value)) {
            rc = sqlite3_bind_text64(statement, i + 1, text->data(), text->size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        } else if (auto* bytes = std::get_if<Blob>(&value)) {
            rc = sqlite3_bind_blob64(statement, i + 1, bytes->data(), bytes->size(), SQLITE_TRANSIENT);
        }
        if (rc != SQLITE_OK) Fail(connection, "Could not bind value " + std::to_string(i + 1));
    }
}

Value ColumnValue(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER: return static_cast<std::int64_t>(sqlite3_column_int64(statement, column));
    case SQLITE_FLOAT: return sqlite3_column_double(statement, column);
    case SQLITE_TEXT: {
        auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
    }
    case SQLITE_BLOB: {
        auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(statement, column));
        return Blob(bytes, bytes + sqlite3_column_bytes(statement, column));
    }
    default: return Null{};
    }
}

class SqliteReader final : public RecordReader {
public:
    SqliteReader(sqlite3* connection, StatementHandle statement) : connection_(connection), statement_(std::move(statement)) {
        const int count = sqlite3_column_count(statement_.get());
        for (int i = 0; i < count; ++i) {
            const char* name = sqlite3_column_name(statement_.get(), i);
            columns_.emplace_back(name ? name : "");
        }
    }
    const std::vector<std::string>& ColumnNames() const override { return columns_; }
    bool Next(Row& row) override {
        if (done_) return false;
        const int rc = sqlite3_step(statement_.get());
        if (rc == SQLITE_DONE) {
            done_ = true;
            return false;
        }
        if (rc != SQLITE_ROW) Fail(connection_, "Could not read a record");
        row.clear();
        for (int i = 0; i < static_cast<int>(columns_.size()); ++i) row.push_back(ColumnValue(statement_.get(), i));
        return true;
    }

private:
    sqlite3* connection_;
    StatementHandle statement_;
    std::vector<std::string> columns_;
    bool done_ = false;
};

bool IsEngineName(const std::string& name) { return name.rfind("sqlite_", 0) == 0; }

class SqliteDatabase final : public Database {
public:
    explicit SqliteDatabase(ConnectionHandle connection) : connection_(std::move(connection)) {}

    std::vector<RecordsetInfo> Tables(bool includeSystem) override { return Recordsets("table", includeSystem); }
    std::vector<RecordsetInfo> Queries() override { return Recordsets("view", false); }

    std::vector<FieldInfo> Fields(std::string_view recordset) override {
        const std::string create = SchemaText(recordset);
        // hidden: 0 ordinary, 1 hidden column of a virtual table, 2 and 3 generated columns.
        auto reader = Select("SELECT name, type, \"notnull\", pk, hidden FROM pragma_table_xinfo(?)", {std::string(recordset)});
        std::vector<FieldInfo> fields;
        int keyColumns = 0;
        Row row;
        while (reader->Next(row)) {
            if (std::get<std::int64_t>(row[4]) == 1) continue;
            FieldInfo field;
            field.name = ToText(row[0]);
            field.position = static_cast<int>(fields.size());
            field.declaredType = ToText(row[1]);
            const DeclaredType declared = DaoTypeOfDeclaredName(field.declaredType);
            field.type = declared.type;
            field.size = declared.size;
            field.required = std::get<std::int64_t>(row[2]) != 0;
            field.primaryKey = std::get<std::int64_t>(row[3]) != 0;
            if (field.primaryKey) ++keyColumns;
            const bool text = field.type == DaoFieldType::Text || field.type == DaoFieldType::Memo;
            field.attributes = text || field.type == DaoFieldType::Binary || field.type == DaoFieldType::LongBinary
                                   ? kDaoVariableField
                                   : kDaoFixedField;
            if (std::get<std::int64_t>(row[4]) == 0) field.attributes |= kDaoUpdatableField;
            if (declared.autoIncrementName) field.attributes |= kDaoAutoIncrField;
            field.allowZeroLength = text && !ForbidsZeroLength(create, field.name);
            fields.push_back(std::move(field));
        }
        if (fields.empty()) throw DatabaseError("There is no table or query named '" + std::string(recordset) + "'.");
        // The one INTEGER PRIMARY KEY of a table is its row id: the engine numbers new
        // records itself, as an auto-increment field.
        if (keyColumns == 1)
            for (auto& field : fields)
                if (field.primaryKey && Upper(field.declaredType) == "INTEGER" && !create.empty() && !IsView(recordset))
                    field.attributes |= kDaoAutoIncrField;
        return fields;
    }

    std::unique_ptr<RecordReader> Select(std::string_view sql, const std::vector<Value>& parameters) override {
        auto statement = Prepare(sql);
        BindAll(connection_.get(), statement.get(), parameters);
        return std::make_unique<SqliteReader>(connection_.get(), std::move(statement));
    }

    std::int64_t Execute(std::string_view sql, const std::vector<Value>& parameters) override {
        auto statement = Prepare(sql);
        BindAll(connection_.get(), statement.get(), parameters);
        int rc;
        while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE) Fail(connection_.get(), "Could not run the statement");
        return sqlite3_changes64(connection_.get());
    }

    std::string QuoteIdentifier(std::string_view name) const override {
        if (name.find('\0') != std::string_view::npos) throw DatabaseError("A name holds a NUL character.");
        std::string quoted = "\"";
        for (char c : name) {
            if (c == '"') quoted += '"';
            quoted += c;
        }
        return quoted + "\"";
    }

private:
    static std::string Upper(std::string text) {
        for (char& c : text)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        return text;
    }

    StatementHandle Prepare(std::string_view sql) {
        sqlite3_stmt* raw = nullptr;
        const char* tail = nullptr;
        if (sqlite3_prepare_v2(connection_.get(), sql.data(), static_cast<int>(sql.size()), &raw, &tail) != SQLITE_OK)
            Fail(connection_.get(), "Could not prepare the statement");
        StatementHandle statement(raw);
        if (!statement) throw DatabaseError("The statement is empty.");
        return statement;
    }

    std::string SchemaText(std::string_view name) {
        auto reader = Select("SELECT sql FROM sqlite_schema WHERE name = ? COLLATE NOCASE", {std::string(name)});
        Row row;
        return reader->Next(row) ? ToText(row[0]) : std::string();
    }

    bool IsView(std::string_view name) {
        auto reader = Select("SELECT 1 FROM sqlite_schema WHERE type = 'view' AND name = ? COLLATE NOCASE", {std::string(name)});
        Row row;
        return reader->Next(row);
    }

    std::vector<RecordsetInfo> Recordsets(const char* type, bool includeSystem) {
        // sqlite_schema holds its rows in the order the objects were made; the shadow
        // tables of virtual tables are the engine's own, like the sqlite_ tables.
        auto reader = Select(
            "SELECT s.name, coalesce(t.type, s.type) FROM sqlite_schema AS s "
            "LEFT JOIN pragma_table_list AS t ON t.schema = 'main' AND t.name = s.name "
            "WHERE s.type = ? ORDER BY s.rowid",
            {std::string(type)});
        std::vector<RecordsetInfo> list;
        Row row;
        while (reader->Next(row)) {
            RecordsetInfo info;
            info.name = ToText(row[0]);
            info.kind = std::string(type) == "view" ? RecordsetKind::Query : RecordsetKind::Table;
            if (IsEngineName(info.name) || ToText(row[1]) == "shadow") info.attributes = kDaoSystemObject;
            if (info.attributes & kDaoSystemObject && !includeSystem) continue;
            list.push_back(std::move(info));
        }
        return list;
    }

    ConnectionHandle connection_;
};

std::string FileProblem(const std::string& path) {
    std::error_code error;
    const auto status = std::filesystem::status(std::filesystem::path(std::u8string(path.begin(), path.end())), error);
    if (!std::filesystem::exists(status)) return "The database file '" + path + "' does not exist.";
    if (std::filesystem::is_directory(status)) return "'" + path + "' is a folder, not a database file.";
    return {};
}

}  // namespace

std::unique_ptr<Database> OpenSqliteDatabase(const std::string& path, OpenMode mode) {
    if (mode != OpenMode::CreateIfMissing) {
        if (auto problem = FileProblem(path); !problem.empty()) throw DatabaseError(problem);
    }
    int flags = SQLITE_OPEN_EXRESCODE;
    switch (mode) {
    case OpenMode::ReadOnly: flags |= SQLITE_OPEN_READONLY; break;
    case OpenMode::ReadWrite: flags |= SQLITE_OPEN_READWRITE; break;
    case OpenMode::CreateIfMissing: flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE; break;
    }
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
    ConnectionHandle connection(raw);
    if (rc != SQLITE_OK)
        throw DatabaseError("Could not open the database file '" + path + "': " +
                            (raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc)));
    sqlite3_extended_result_codes(connection.get(), 1);
    // The file is read only when asked for something: read its schema now, so that a file
    // that is no database is reported at opening, not at the first list.
    char* message = nullptr;
    const int check = sqlite3_exec(connection.get(), "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, &message);
    std::unique_ptr<char, decltype(&sqlite3_free)> messageOwner(message, &sqlite3_free);
    if (check != SQLITE_OK) {
        const int primary = check & 0xff;
        if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT)
            throw DatabaseError("The file '" + path + "' is not a database or is damaged (" +
                                (message ? message : sqlite3_errstr(check)) + ").");
        throw DatabaseError("Could not read the database file '" + path + "': " + (message ? message : sqlite3_errstr(check)));
    }
    sqlite3_busy_timeout(connection.get(), 5000);
    return std::make_unique<SqliteDatabase>(std::move(connection));
}

}  // namespace quil::database
