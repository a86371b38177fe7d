/*
 * Holds a database source text and opens the database only when it is first used. Engine makes one
 * attempt for each Open or Close. A source containing '=' is taken as an ODBC connection string,
 * with any ODBC; prefix removed; anything else is a SQLite file path, converted to UTF-8. A
 * failure is kept in lastError_ and reported, and later calls give null until Open or Close allow
 * another attempt.
 */
#include <cstring>

#include "OpenDatabase.h"
#include "QuilDatabaseValues.h"
#include "QuilDatabaseReport.h"
#include "quil/QuilRecordsetBase.h"

namespace {

constexpr const char kOdbcPrefix[] = "ODBC;";

// An '=' anywhere in the source marks it as ODBC; a null source is not ODBC.
bool NamesOdbc(const char* source) { return source && std::strchr(source, '=') != nullptr; }

}  // namespace

QuilDatabaseConnection::QuilDatabaseConnection() = default;

QuilDatabaseConnection::QuilDatabaseConnection(const char* source) : source_(source) {}

QuilDatabaseConnection::~QuilDatabaseConnection() = default;

BOOL QuilDatabaseConnection::IsOdbc() const { return NamesOdbc(source_); }

BOOL QuilDatabaseConnection::Open(const char* source) {
    // Closing first drops any earlier database and clears the attempt, so that Engine tries the
    // new source.
    Close();
    source_ = source;
    return Engine() != nullptr;
}

void QuilDatabaseConnection::Close() {
    database_.reset();
    tried_ = false;
}

BOOL QuilDatabaseConnection::IsOpen() { return Engine() != nullptr; }

quil::database::Database* QuilDatabaseConnection::Engine() {
    using namespace quil::database;
    // tried_ keeps a failed open from being retried, and reported again, on every call.
    if (database_ || tried_) return database_.get();
    tried_ = true;
    lastError_.Empty();
    try {
        if (IsOdbc()) {
            const char* connection = source_.c_str();
            // The prefix is compared without regard to case; its length leaves out the terminating
            // null.
            if (_strnicmp(connection, kOdbcPrefix, sizeof kOdbcPrefix - 1) == 0) connection += sizeof kOdbcPrefix - 1;
            database_ = OpenDatabase(Backend::Odbc, quil::runtime::CodePageToUtf8(connection));
        } else {
            database_ = OpenDatabase(Backend::Sqlite, quil::runtime::CodePageToUtf8(source_));
        }
    } catch (const DatabaseError& error) {
        // The error text is turned back into the code page before it is kept and shown.
        lastError_ = quil::runtime::Utf8ToCodePage(error.what()).c_str();
        quil::runtime::ReportDatabaseError(lastError_);
    }
    return database_.get();
}

QuilString QuilDatabaseConnection::DefaultApplicationSource() {
    char path[MAX_PATH * 2] = {};
    const DWORD length = GetModuleFileNameA(nullptr, path, static_cast<DWORD>(sizeof path));
    QuilString source(path, static_cast<int>(length));
    const int dot = source.GetLength() - 4;
    // Replaces a final .exe, in any case, with .sqlite: Prog.exe becomes Prog.sqlite. Any other
    // name simply gains .sqlite.
    if (dot > 0 && source.Mid(dot).CompareNoCase(".exe") == 0) source = source.Left(dot);
    source += ".sqlite";
    return source;
}
