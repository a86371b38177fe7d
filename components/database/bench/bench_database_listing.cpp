// Listing the tables and fields of a database with 200 tables: the layer's figure beside its
// peer, the same listing done by raw sqlite3 calls in the same run, and their ratio. With an
// ODBC connection string as the argument it also times the layer through ODBC on the same
// file ("Driver=SQLite3;Database=%s", %s replaced by the file's path, or by the second
// argument: under Wine the Linux driver wants the file's Unix path).
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "OpenDatabase.h"

namespace {

using namespace quil::database;
using Clock = std::chrono::steady_clock;

constexpr int kTables = 200;
constexpr int kRounds = 30;

void WriteDatabase(const std::string& path) {
    std::filesystem::remove(path);
    auto database = OpenSqliteDatabase(path, OpenMode::CreateIfMissing);
    database->Execute("BEGIN");
    for (int i = 0; i < kTables; ++i) {
        const std::string name = "\"Table " + std::to_string(i) + "\"";
        database->Execute("CREATE TABLE " + name +
                          " (ID INTEGER PRIMARY KEY, Name VARCHAR(50) NOT NULL, Note MEMO, Price CURRENCY, "
                          "Stamp DATETIME, Active BOOLEAN, Amount DOUBLE, Picture BLOB, Code TEXT CHECK (length(Code) > 0))");
        if (i % 10 == 0)
            database->Execute("CREATE VIEW \"View " + std::to_string(i) + "\" AS SELECT ID, Name FROM " + name);
    }
    database->Execute("COMMIT");
}

// The layer: tables, queries and every field of each, as the wizard asks.
std::size_t ListWithLayer(Database& database) {
    std::size_t fields = 0;
    for (const auto& table : database.Tables()) fields += database.Fields(table.name).size();
    for (const auto& query : database.Queries()) fields += database.Fields(query.name).size();
    return fields;
}

// The peer: the same names and declared types straight from sqlite3, on one connection.
std::size_t ListWithSqlite(sqlite3* connection) {
    std::size_t fields = 0;
    sqlite3_stmt* objects = nullptr;
    sqlite3_prepare_v2(connection, "SELECT name FROM sqlite_schema WHERE type IN ('table','view') AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid", -1, &objects, nullptr);
    sqlite3_stmt* columns = nullptr;
    sqlite3_prepare_v2(connection, "SELECT name, type, \"notnull\", pk FROM pragma_table_xinfo(?)", -1, &columns, nullptr);
    std::vector<std::string> names;
    while (sqlite3_step(objects) == SQLITE_ROW) names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(objects, 0)));
    for (const auto& name : names) {
        sqlite3_bind_text(columns, 1, name.c_str(), -1, SQLITE_STATIC);
        while (sqlite3_step(columns) == SQLITE_ROW) {
            std::string field = reinterpret_cast<const char*>(sqlite3_column_text(columns, 0));
            std::string type = reinterpret_cast<const char*>(sqlite3_column_text(columns, 1));
            fields += !field.empty() + type.size() * 0;
        }
        sqlite3_reset(columns);
    }
    sqlite3_finalize(columns);
    sqlite3_finalize(objects);
    return fields;
}

template <typename Work>
double BestMilliseconds(Work work, std::size_t& result) {
    double best = 1e30;
    for (int round = 0; round < kRounds; ++round) {
        const auto start = Clock::now();
        result = work();
        best = std::min(best, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string path = (std::filesystem::temp_directory_path() / "quil-bench-200-tables.db").string();
    WriteDatabase(path);

    auto database = OpenSqliteDatabase(path, OpenMode::ReadOnly);
    sqlite3* raw = nullptr;
    sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);

    std::size_t layerFields = 0, rawFields = 0;
    const double layer = BestMilliseconds([&] { return ListWithLayer(*database); }, layerFields);
    const double peer = BestMilliseconds([&] { return ListWithSqlite(raw); }, rawFields);
    sqlite3_close(raw);

    std::printf("listing %d tables and %d views (%zu fields), best of %d rounds\n", kTables, kTables / 10, layerFields, kRounds);
    std::printf("  layer, SQLite back end:      %8.2f ms\n", layer);
    std::printf("  peer, raw sqlite3 calls:     %8.2f ms  (%zu fields)\n", peer, rawFields);
    std::printf("  ratio layer / peer:          %8.2f\n", layer / peer);

    if (argc > 1 && OdbcAvailable()) {
        std::string connection = argv[1];
        if (auto at = connection.find("%s"); at != std::string::npos) connection.replace(at, 2, argc > 2 ? argv[2] : path);
        try {
            auto odbc = OpenOdbcDatabase(connection, OpenMode::ReadOnly);
            std::size_t odbcFields = 0;
            const double viaOdbc = BestMilliseconds([&] { return ListWithLayer(*odbc); }, odbcFields);
            std::printf("  layer, ODBC back end:        %8.2f ms  (%zu fields)\n", viaOdbc, odbcFields);
            std::printf("  ratio ODBC / peer:           %8.2f\n", viaOdbc / peer);
        } catch (const DatabaseError& error) {
            std::printf("  ODBC: %s\n", error.what());
        }
    }
    database.reset();
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    return 0;
}
