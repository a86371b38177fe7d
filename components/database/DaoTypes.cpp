/*
 * Maps each DAO field type to the name the wizard shows for it, so every back end labels its
 * fields the same way. The switch names every enumerator of DaoFieldType, but an int cast to the
 * enum that matches none of them (13 and 14 are skipped) reaches the fallback.
 */
#include "DaoTypes.h"

namespace quil::database {

const char* DaoTypeName(DaoFieldType type) {
    switch (type) {
    case DaoFieldType::Boolean: return "Boolean";
    case DaoFieldType::Byte: return "Byte";
    case DaoFieldType::Integer: return "Integer";
    case DaoFieldType::Long: return "Long";
    case DaoFieldType::Currency: return "Currency";
    case DaoFieldType::Single: return "Single";
    case DaoFieldType::Double: return "Double";
    case DaoFieldType::Date: return "Date/Time";
    case DaoFieldType::Binary: return "Binary";
    case DaoFieldType::Text: return "Text";
    case DaoFieldType::LongBinary: return "Long Binary";
    case DaoFieldType::Memo: return "Memo";
    case DaoFieldType::Guid: return "GUID";
    case DaoFieldType::BigInt: return "Big Integer";
    case DaoFieldType::VarBinary: return "VarBinary";
    case DaoFieldType::Char: return "Char";
    case DaoFieldType::Numeric: return "Numeric";
    case DaoFieldType::Decimal: return "Decimal";
    case DaoFieldType::Float: return "Float";
    case DaoFieldType::Time: return "Time";
    case DaoFieldType::TimeStamp: return "Time Stamp";
    }
    // Reached only by a value outside the declared enumerators; it returns a fixed text rather
    // than failing.
    return "Unknown";
}

}  // namespace quil::database
