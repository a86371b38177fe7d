// The field-type and attribute codes of DAO. Templates and generated code are keyed by
// them, so every back end reports its fields in these terms whatever the engine.
#pragma once

namespace quil::database {

enum class DaoFieldType : int {
    Boolean = 1,
    Byte = 2,
    Integer = 3,
    Long = 4,
    Currency = 5,
    Single = 6,
    Double = 7,
    Date = 8,
    Binary = 9,
    Text = 10,
    LongBinary = 11,
    Memo = 12,
    Guid = 15,
    BigInt = 16,
    VarBinary = 17,
    Char = 18,
    Numeric = 19,
    Decimal = 20,
    Float = 21,
    Time = 22,
    TimeStamp = 23,
};

// Field attributes (Field.Attributes).
inline constexpr long kDaoFixedField = 0x1;
inline constexpr long kDaoVariableField = 0x2;
inline constexpr long kDaoAutoIncrField = 0x10;
inline constexpr long kDaoUpdatableField = 0x20;

// Table attributes (TableDef.Attributes): the bits that mark an engine's own objects.
inline constexpr long kDaoSystemObject = static_cast<long>(0x80000002UL);

// The DAO name of a type as the wizard shows it ("Text", "Long", ...).
const char* DaoTypeName(DaoFieldType type);

}  // namespace quil::database
