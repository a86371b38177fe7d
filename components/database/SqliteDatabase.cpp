// The SQLite back end: the engine compiled into the program, one file per database.
#include <sqlite3.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <system_error>
#include <unordered_map>

#include "DeclaredTypes.h"
#include "OpenDatabase.h"
#include "ZeroLengthRule.h"

namespace quil::database {
namespace {

// These deleters let unique_ptr own engine objects, so a throw between opening or preparing and
// returning still releases them. sqlite3_close_v2 defers the real close until the connection's
// statements are finalized.
struct ConnectionCloser {
    void operator()(sqlite3* connection) const { sqlite3_close_v2(connection); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using ConnectionHandle = std::unique_ptr<sqlite3, ConnectionCloser>;
using StatementHandle = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// The message is the caller's text plus the engine's last error on that connection. Without a
// connection there is no engine message to read, so the text falls back to out of memory.
[[noreturn]] void Fail(sqlite3* connection, const std::string& what) {
    throw DatabaseError(what + ": " + (connection ? sqlite3_errmsg(connection) : "out of memory"));
}

void BindAll(sqlite3* connection, sqlite3_stmt* statement, const std::vector<Value>& parameters) {
    // The engine reports its highest parameter index, so a statement that uses ?1 twice takes one
    // value. For example, "SELECT ?1, ?2" given three values throws before anything is bound.
    const int expected = sqlite3_bind_parameter_count(statement);
    if (expected != static_cast<int>(parameters.size()))
        throw DatabaseError("The statement takes " + std::to_string(expected) + " values but was given " +
                            std::to_string(parameters.size()) + ".");
    for (int i = 0; i < expected; ++i) {
        // Vector index i goes to engine index i + 1, because engine parameters count from 1.
        const Value& value = parameters[static_cast<std::size_t>(i)];
        int rc = SQLITE_OK;
        if (IsNull(value)) {
            rc = sqlite3_bind_null(statement, i + 1);
        } else if (auto* number = std::get_if<std::int64_t>(&value)) {
            rc = sqlite3_bind_int64(statement, i + 1, *number);
        } else if (auto* real = std::get_if<double>(&value)) {
            rc = sqlite3_bind_double(statement, i + 1, *real);
        } else if (auto* text = std::get_if<std::string>(&value)) {
            // The explicit byte length keeps embedded NULs. SQLITE_TRANSIENT makes the engine copy
            // the text and blob bytes, so the caller's vector may go away before the statement
            // runs.
            rc = sqlite3_bind_text64(statement, i + 1, text->data(), text->size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        } else if (auto* bytes = std::get_if<Blob>(&value)) {
            rc = sqlite3_bind_blob64(statement, i + 1, bytes->data(), bytes->size(), SQLITE_TRANSIENT);
        }
        if (rc != SQLITE_OK) Fail(connection, "Could not bind value " + std::to_string(i + 1));
    }
}

// The alternative follows the storage class of this row's value, not the declared type, so one
// column can yield an int64 in one row and text in the next. SQL NULL falls to the default branch.
Value ColumnValue(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER: return static_cast<std::int64_t>(sqlite3_column_int64(statement, column));
    case SQLITE_FLOAT: return sqlite3_column_double(statement, column);
    case SQLITE_TEXT: {
        auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        // sqlite3_column_bytes is called after sqlite3_column_text, so it measures the UTF-8 form,
        // and embedded NULs survive.
        return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
    }
    case SQLITE_BLOB: {
        auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(statement, column));
        // A zero-length blob comes back as a null pointer, and adding 0 to it gives an empty
        // range.
        return Blob(bytes, bytes + sqlite3_column_bytes(statement, column));
    }
    default: return Null{};
    }
}

// Owns the statement but only borrows the connection, for error text. Column names are read once,
// and each Next steps one row.
class SqliteReader final : public RecordReader {
public:
    SqliteReader(sqlite3* connection, StatementHandle statement) : connection_(connection), statement_(std::move(statement)) {
        const int count = sqlite3_column_count(statement_.get());
        for (int i = 0; i < count; ++i) {
            const char* name = sqlite3_column_name(statement_.get(), i);
            // An absent name is stored as empty text, so the list keeps one entry per column.
            columns_.emplace_back(name ? name : "");
        }
    }
    const std::vector<std::string>& ColumnNames() const override { return columns_; }
    bool Next(Row& row) override {
        // Once SQLITE_DONE has been seen, the statement is not stepped again, so further calls
        // keep returning false instead of running the query again.
        if (done_) return false;
        const int rc = sqlite3_step(statement_.get());
        if (rc == SQLITE_DONE) {
            done_ = true;
            return false;
        }
        if (rc != SQLITE_ROW) Fail(connection_, "Could not read a record");
        // The caller's row is refilled only on success. At the end or on an error it is left as it
        // was.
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

// A prefix test that is case-sensitive: "sqlite_sequence" matches but "SQLITE_x" does not.
bool IsEngineName(const std::string& name) { return name.rfind("sqlite_", 0) == 0; }

std::string TextColumn(sqlite3_stmt* statement, int column) {
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    // A NULL cell gives empty text rather than a null pointer.
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))) : std::string();
}

// The catalogue look-ups the layer runs again and again, prepared once per connection.
class CatalogueStatements {
public:
    explicit CatalogueStatements(sqlite3* connection) : connection_(connection) {}

    // Runs sql with the texts bound to ?1, ?2...; calls row(statement) for each row.
    template <typename OnRow>
    void ForEachRow(const char* sql, std::initializer_list<std::string_view> texts, OnRow row) {
        // Resetter's destructor also runs when row() or Fail throws, so the cached statement is
        // reset and unbound before its next use. The SQLITE_STATIC bindings point into the
        // caller's string_views, which outlive the stepping because the call is synchronous.
        sqlite3_stmt* statement = Prepared(sql);
        struct Resetter {
            sqlite3_stmt* statement;
            ~Resetter() {
                sqlite3_reset(statement);
                sqlite3_clear_bindings(statement);
            }
        } resetter{statement};
        int number = 1;
        for (auto text : texts)
            sqlite3_bind_text64(statement, number++, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
        int rc;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) row(statement);
        if (rc != SQLITE_DONE) Fail(connection_, "Could not read the database's catalogue");
    }

private:
    // One literal at one call site always has one address, so each catalogue query is prepared
    // once per connection. If preparation fails, the slot stays null and the next call tries
    // again.
    sqlite3_stmt* Prepared(const char* sql) {
        auto& slot = statements_[sql];
        if (!slot) {
            sqlite3_stmt* raw = nullptr;
            if (sqlite3_prepare_v3(connection_, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) != SQLITE_OK)
                Fail(connection_, "Could not read the database's catalogue");
            slot.reset(raw);
        }
        return slot.get();
    }

    sqlite3* connection_;
    std::map<const char*, StatementHandle> statements_;  // keyed by the literal's address
};

// Wraps one connection. It keeps catalogue statements, table and view definitions reloaded when
// the schema version changes, and mapped declared types, all of which persist between calls.
class SqliteDatabase final : public Database {
public:
    explicit SqliteDatabase(ConnectionHandle connection)
        : connection_(std::move(connection)), catalogue_(connection_.get()) {}

    std::vector<RecordsetInfo> Tables(bool includeSystem) override { return Recordsets("table", includeSystem); }
    std::vector<RecordsetInfo> Queries() override { return Recordsets("view", false); }

    std::vector<FieldInfo> Fields(std::string_view recordset) override {
        const SchemaEntry* entry = FindInSchema(recordset);
        const bool view = entry && entry->view;
        const ZeroLengthRule zeroLength(entry ? entry->sql : std::string());
        std::vector<FieldInfo> fields;
        int keyColumns = 0;
        // hidden: 0 ordinary, 1 hidden column of a virtual table, 2 and 3 generated columns.
        catalogue_.ForEachRow(
            "SELECT name, type, \"notnull\", pk, hidden FROM pragma_table_xinfo(?1)", {recordset}, [&](sqlite3_stmt* row) {
                const int hidden = sqlite3_column_int(row, 4);
                if (hidden == 1) return;
                FieldInfo field;
                field.name = TextColumn(row, 0);
                // Position counts only listed columns, so skipping a hidden column leaves
                // positions 0, 1, 2 with no gap.
                field.position = static_cast<int>(fields.size());
                field.declaredType = TextColumn(row, 1);
                const DeclaredType declared = MappedType(field.declaredType);
                field.type = declared.type;
                field.size = declared.size;
                field.required = sqlite3_column_int(row, 2) != 0;
                field.primaryKey = sqlite3_column_int(row, 3) != 0;
                if (field.primaryKey) ++keyColumns;
                const bool text = field.type == DaoFieldType::Text || field.type == DaoFieldType::Memo;
                const bool variable = text || field.type == DaoFieldType::Binary || field.type == DaoFieldType::LongBinary;
                field.attributes = variable ? kDaoVariableField : kDaoFixedField;
                // Generated columns (hidden 2 or 3) are listed without the updatable flag.
                if (hidden == 0) field.attributes |= kDaoUpdatableField;
                if (declared.autoIncrementName) field.attributes |= kDaoAutoIncrField;
                // This is false for every type that is not text, whatever the CHECK constraints
                // say.
                field.allowZeroLength = text && !zeroLength.Forbids(field.name);
                fields.push_back(std::move(field));
            });
        if (fields.empty()) throw DatabaseError("There is no table or query named '" + std::string(recordset) + "'.");
        // The one INTEGER PRIMARY KEY of a table is its row id: the engine numbers new
        // records itself, as an auto-increment field.
        if (keyColumns == 1 && !view)
            for (auto& field : fields)
                if (field.primaryKey && Upper(field.declaredType) == "INTEGER") field.attributes |= kDaoAutoIncrField;
        return fields;
    }

    std::unique_ptr<RecordReader> Select(std::string_view sql, const std::vector<Value>& parameters) override {
        // Preparation and binding errors are thrown here. Errors while stepping come later, from
        // Next.
        auto statement = Prepare(sql);
        BindAll(connection_.get(), statement.get(), parameters);
        return std::make_unique<SqliteReader>(connection_.get(), std::move(statement));
    }

    std::int64_t Execute(std::string_view sql, const std::vector<Value>& parameters) override {
        auto statement = Prepare(sql);
        BindAll(connection_.get(), statement.get(), parameters);
        int rc;
        // Rows are read and thrown away so the statement runs to completion, including any
        // RETURNING clause.
        while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE) Fail(connection_.get(), "Could not run the statement");
        // sqlite3_changes64 counts rows from the most recent INSERT, UPDATE or DELETE on this
        // connection, so a CREATE or BEGIN reports the earlier count, not zero.
        return sqlite3_changes64(connection_.get());
    }

    std::string QuoteIdentifier(std::string_view name) const override {
        if (name.find('\0') != std::string_view::npos) throw DatabaseError("A name holds a NUL character.");
        std::string quoted = "\"";
        for (char c : name) {
            // Each embedded double quote is doubled: My "X" becomes "My ""X""".
            if (c == '"') quoted += '"';
            quoted += c;
        }
        return quoted + "\"";
    }

private:
    // Only ASCII letters are changed. At the row-id test, "integer" therefore counts as INTEGER,
    // while "INT" does not.
    static std::string Upper(std::string text) {
        for (char& c : text)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        return text;
    }

    StatementHandle Prepare(std::string_view sql) {
        sqlite3_stmt* raw = nullptr;
        const char* tail = nullptr;
        // tail points just past the first statement, within the given length.
        if (sqlite3_prepare_v2(connection_.get(), sql.data(), static_cast<int>(sql.size()), &raw, &tail) != SQLITE_OK)
            Fail(connection_.get(), "Could not prepare the statement");
        StatementHandle statement(raw);
        // Text holding no statement, such as blanks only, prepares to a null statement without an
        // error.
        if (!statement) throw DatabaseError("The statement is empty.");
        // One statement per call: text after it is refused, not silently left unrun.
        for (const char* rest = tail; rest && rest < sql.data() + sql.size(); ++rest)
            if (!std::isspace(static_cast<unsigned char>(*rest)) && *rest != ';')
                throw DatabaseError("Only one statement can be run at a time.");
        return statement;
    }

    std::vector<RecordsetInfo> Recordsets(std::string_view type, bool includeSystem) {
        // sqlite_schema holds its rows in the order the objects were made.
        std::vector<RecordsetInfo> list;
        bool virtualTables = false;
        // The second column is 1 when the CREATE text begins with CREATE VIRTUAL; LIKE ignores
        // ASCII case.
        catalogue_.ForEachRow("SELECT name, sql LIKE 'CREATE VIRTUAL%' FROM sqlite_schema WHERE type = ?1 ORDER BY rowid",
                              {type}, [&](sqlite3_stmt* row) {
                                  RecordsetInfo info;
                                  info.name = TextColumn(row, 0);
                                  info.kind = type == "view" ? RecordsetKind::Query : RecordsetKind::Table;
                                  // Other recordsets keep the default attributes.
                                  if (IsEngineName(info.name)) info.attributes = kDaoSystemObject;
                                  virtualTables = virtualTables || sqlite3_column_int(row, 1) != 0;
                                  list.push_back(std::move(info));
                              });
        // The shadow tables that keep a virtual table's data are the engine's own as well.
        if (virtualTables) {
            std::set<std::string> shadows;
            catalogue_.ForEachRow("SELECT name FROM pragma_table_list WHERE schema = 'main' AND type = 'shadow'", {},
                                  [&](sqlite3_stmt* row) { shadows.insert(TextColumn(row, 0)); });
            for (auto& info : list)
                if (shadows.count(info.name)) info.attributes = kDaoSystemObject;
        }
        if (!includeSystem)
            std::erase_if(list, [](const RecordsetInfo& info) { return (info.attributes & kDaoSystemObject) != 0; });
        return list;
    }

    struct SchemaEntry {
        bool view = false;
        std::string sql;
    };

    // ASCII folding, so "Orders" and "ORDERS" find one entry while other letters must match
    // exactly.
    static std::string FoldedName(std::string_view name) {
        std::string folded(name);
        for (char& c : folded)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return folded;
    }

    // The definitions of the tables and views, read again only when the schema changed
    // (names compare without regard to ASCII case, as the engine compares them).
    const SchemaEntry* FindInSchema(std::string_view name) {
        std::int64_t version = -1;
        catalogue_.ForEachRow("PRAGMA schema_version", {}, [&](sqlite3_stmt* row) { version = sqlite3_column_int64(row, 0); });
        if (version != schemaVersion_) {
            schema_.clear();
            catalogue_.ForEachRow("SELECT name, type, sql FROM sqlite_schema WHERE type IN ('table', 'view')", {},
                                  [&](sqlite3_stmt* row) {
                                      // Assignment, so of two names that fold alike, the later row
                                      // wins.
                                      schema_[FoldedName(TextColumn(row, 0))] = {TextColumn(row, 1) == "view", TextColumn(row, 2)};
                                  });
            schemaVersion_ = version;
        }
        auto found = schema_.find(FoldedName(name));
        // The pointer stays valid only until a later call rebuilds the map.
        return found == schema_.end() ? nullptr : &found->second;
    }

    // Tables repeat their few declared types: each is mapped once.
    const DeclaredType& MappedType(const std::string& declared) {
        // Keys are the exact declared text, so "integer" and "INTEGER" are cached apart.
        // References into an unordered_map survive later insertions.
        auto found = mappedTypes_.find(declared);
        if (found == mappedTypes_.end()) found = mappedTypes_.emplace(declared, DaoTypeOfDeclaredName(declared)).first;
        return found->second;
    }

    // connection_ is declared before catalogue_ and is destroyed after it, so the cached
    // statements are finalized before the connection closes.
    ConnectionHandle connection_;
    CatalogueStatements catalogue_;
    std::int64_t schemaVersion_ = -1;
    std::unordered_map<std::string, SchemaEntry> schema_;
    std::unordered_map<std::string, DeclaredType> mappedTypes_;
};

std::string FileProblem(const std::string& path) {
    std::error_code error;
    // Building the path from UTF-8 bytes keeps non-ASCII names intact wherever the narrow encoding
    // differs.
    const auto status = std::filesystem::status(std::filesystem::path(std::u8string(path.begin(), path.end())), error);
    if (!std::filesystem::exists(status)) return "The database file '" + path + "' does not exist.";
    if (std::filesystem::is_directory(status)) return "'" + path + "' is a folder, not a database file.";
    // Empty text means the file exists and is not a folder.
    return {};
}

}  // namespace

std::unique_ptr<Database> OpenSqliteDatabase(const std::string& path, OpenMode mode) {
    // Opening for read or write refuses a missing file here, with a plainer message than the
    // engine's.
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
    // The handle is made before rc is checked, because a failed open can still return a connection
    // that must be closed. A null one means no message exists, so sqlite3_errstr is used.
    ConnectionHandle connection(raw);
    if (rc != SQLITE_OK)
        throw DatabaseError("Could not open the database file '" + path + "': " +
                            (raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc)));
    sqlite3_extended_result_codes(connection.get(), 1);
    // The file is read only when asked for something: read its schema now, so that a file
    // that is no database is reported at opening, not at the first list.
    char* message = nullptr;
    const int check = sqlite3_exec(connection.get(), "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, &message);
    // The engine allocates the message, and this owner frees it on every path, including the
    // throws.
    std::unique_ptr<char, decltype(&sqlite3_free)> messageOwner(message, &sqlite3_free);
    if (check != SQLITE_OK) {
        // Extended codes carry the primary code in the low byte: SQLITE_CORRUPT_INDEX, 779, gives
        // 11, SQLITE_CORRUPT.
        const int primary = check & 0xff;
        if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT)
            throw DatabaseError("The file '" + path + "' is not a database or is damaged (" +
                                (message ? message : sqlite3_errstr(check)) + ").");
        throw DatabaseError("Could not read the database file '" + path + "': " + (message ? message : sqlite3_errstr(check)));
    }
    // A locked file is retried for up to 5000 ms before SQLITE_BUSY. The timeout is set after the
    // probe, so the probe does not wait.
    sqlite3_busy_timeout(connection.get(), 5000);
    return std::make_unique<SqliteDatabase>(std::move(connection));
}

}  // namespace quil::database
