/*
 * Gives the back-end tests a scratch folder per test, the fixture database written into it, and
 * the forms of a path that the layer and the ODBC driver each take. A TemporaryFolder makes a
 * uniquely named folder under the system temp directory and removes it with all its contents when
 * destroyed. WriteFixture creates the file through the SQLite back end and runs the schema and
 * data statements one at a time. DriverSidePath turns the path into the Unix form when it can, and
 * otherwise gives the same UTF-8 string as Utf8.
 */
#include "Fixture.h"

#include <atomic>
#include <chrono>

#ifdef _WIN32
#include <windows.h>
#endif

#include "OpenDatabase.h"

namespace quil::database::testing {

TemporaryFolder::TemporaryFolder() {
    // The counter is shared by every folder in the process, so two folders made at the same clock
    // tick still get different names.
    static std::atomic<int> counter{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    path_ = std::filesystem::temp_directory_path() /
            ("quil-db-" + std::to_string(stamp) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(path_);
}

TemporaryFolder::~TemporaryFolder() {
    // The error_code overload keeps the destructor from throwing; a folder that cannot be removed
    // is left behind.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string Utf8(const std::filesystem::path& path) {
    // The bytes of the C++20 u8string are copied unchanged into a plain std::string.
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

void WriteFixture(const std::filesystem::path& path) {
    auto database = OpenSqliteDatabase(Utf8(path), OpenMode::CreateIfMissing);
    const char* statements[] = {
        "CREATE TABLE Customers (ID INTEGER PRIMARY KEY, Name TEXT NOT NULL CHECK (length(Name) > 0), Note MEMO, "
        "Active BOOLEAN, Balance CURRENCY, Joined DATETIME, Photo BLOB, Rating REAL, Code VARCHAR(8), Visits SMALLINT)",
        "CREATE TABLE \"Order [Details]\" (\"Line ID\" INTEGER PRIMARY KEY AUTOINCREMENT, "
        "Customer INTEGER REFERENCES Customers(ID), \"Unit [Price]\" DOUBLE, \"Quote\"\"d\" TEXT)",
        "CREATE VIEW \"Active Customers\" AS SELECT ID, Name FROM Customers WHERE Active",
        "CREATE TABLE Log (Entry TEXT, CHECK (Entry <> ''))",
        "INSERT INTO Customers (Name, Active, Balance, Rating) VALUES ('Ada', 1, 12.5, 4.5), ('Brian', 0, 0, NULL)",
        "INSERT INTO \"Order [Details]\" (Customer, \"Unit [Price]\", \"Quote\"\"d\") VALUES (1, 2.25, 'first')",
        "ANALYZE",
    };
    // Each statement goes to Execute on its own, because Execute refuses more than one statement
    // per call.
    for (const char* sql : statements) database->Execute(sql);
}

std::string DriverSidePath(const std::filesystem::path& path) {
#ifdef _WIN32
    using UnixName = char*(__cdecl*)(const wchar_t*);
    // The lookup succeeds only where kernel32 exports this function by name; elsewhere it gives
    // null and the UTF-8 path is used.
    auto toUnix = reinterpret_cast<UnixName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (toUnix) {
        char* unixName = toUnix(path.wstring().c_str());
        if (unixName) {
            std::string result = unixName;
            // The returned name lives on the process heap and is freed there once it has been
            // copied.
            HeapFree(GetProcessHeap(), 0, unixName);
            return result;
        }
    }
#endif
    return Utf8(path);
}

}  // namespace quil::database::testing
