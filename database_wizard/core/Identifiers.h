// Names the wizard makes from a database's names: members, the object and its files.
#pragma once

#include <string>
#include <string_view>

namespace quil::tablemaker {

// "[Orders].[Order Date]" with prefix "txt" becomes "txtOrders_Order_Date": "].[" and "."
// become "_", the outer brackets go, spaces become "_"; an empty rest becomes "_".
std::string IdentifierOf(std::string_view databaseName, std::string_view prefix = "");

struct ProposedNames {
    std::string objectName, implementationFile, definitionFile;
};
// "C" + the recordset's identifier, and the same + ".cpp" and ".h".
ProposedNames ProposeNames(std::string_view recordset);

// The Help button's file: the program folder cut one character after the last "QUILLON"
// (any case) + "Help\Tablemaker.chm"; without "QUILLON" the whole folder is kept.
std::string TablemakerHelpFile(std::string_view programFolder);

}  // namespace quil::tablemaker
