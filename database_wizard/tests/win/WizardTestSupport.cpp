/*
 * Builds the SQLite database the wizard tests open, creating the file if it is missing and running
 * each statement in order on one connection.
 */
#include "WizardTestSupport.h"

#include "OpenDatabase.h"

namespace quil::tablemaker::testing {

void WriteShopDatabase(const std::filesystem::path& path) {
    auto db = database::OpenDatabase(database::Backend::Sqlite, win::Utf8(path.wstring()),
                                     database::OpenMode::CreateIfMissing);
    // Broken is defined over Gone before Gone is dropped, so the view stays listed but cannot be
    // queried.
    for (const char* statement : {
             "CREATE TABLE Customers (ID INTEGER PRIMARY KEY, Name TEXT, \"Order Date\" DATETIME, Active BOOLEAN)",
             "CREATE TABLE Cities (Code TEXT PRIMARY KEY, City TEXT)",
             "CREATE TABLE Gone (X TEXT)",
             "CREATE VIEW \"Big Customers\" AS SELECT ID, Name FROM Customers",
             "CREATE VIEW Broken AS SELECT X FROM Gone",
             "DROP TABLE Gone",
         })
        db->Execute(statement);
}

}  // namespace quil::tablemaker::testing
