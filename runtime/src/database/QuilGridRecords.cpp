/*
 * Adapts a QuilRecordsetBase to the grid's GridRecords interface. Grid indices arrive as size_t
 * and are cast to the recordset's long and int. Cells are read as field text. Writes convert each
 * changed cell according to the column's kind in kinds_. Write positions the recordset, or adds a
 * record, before StartEdit and Update.
 */
#include "QuilGridRecords.h"

#include <cstdlib>

#include "quil/QuilRecordsetBase.h"

void QuilGridRecords::SetValueKind(std::size_t column, QuilGridValue kind) {
    // Columns that are skipped get the Text kind; setting column 3 on an empty list gives Text,
    // Text, Text, kind.
    if (kinds_.size() <= column) kinds_.resize(column + 1, QuilGridValue::Text);
    kinds_[column] = kind;
}

QuilString QuilGridRecords::FieldName(std::size_t field) { return records_.GetFieldName(static_cast<int>(field)); }

std::size_t QuilGridRecords::RecordCount() { return static_cast<std::size_t>(records_.GetRecordCount()); }

std::size_t QuilGridRecords::FieldCount() { return static_cast<std::size_t>(records_.GetFieldCount()); }

bool QuilGridRecords::CanChange() { return records_.IsUpdatable() != FALSE; }

std::string QuilGridRecords::Text(std::size_t record, std::size_t field) {
    return records_.GetFieldText(static_cast<long>(record), static_cast<int>(field)).c_str();
}

bool QuilGridRecords::Write(std::size_t record, const quil::grid::RowChanges& changes) {
    // An index at or past the record count is the grid's new-record row, so a record is added.
    if (record >= RecordCount()) {
        records_.AddNew();
    } else {
        records_.SetAbsolutePosition(static_cast<long>(record));
    }
    // If the edit can't start, nothing is written.
    if (!records_.StartEdit()) return false;
    for (const auto& [field, text] : changes) {
        const QuilString name = records_.GetFieldName(static_cast<int>(field));
        const QuilGridValue kind = field < kinds_.size() ? kinds_[field] : QuilGridValue::Text;
        // Empty text goes to WriteString whatever the kind. strtol takes the leading digits, so
        // "12abc" writes 12 and "True" writes 0. A Boolean column treats any non-zero number, such
        // as "-1", as true.
        if (text.empty() || kind == QuilGridValue::Text)
            records_.WriteString(name, text.c_str());  // empty: Null
        else if (kind == QuilGridValue::Number)
            records_.WriteInt(name, std::strtol(text.c_str(), nullptr, 10));
        else
            records_.WriteBOOL(name, std::strtol(text.c_str(), nullptr, 10) != 0);
    }
    return records_.Update() != FALSE;
}

// Positions the recordset without checking the range, then deletes the current record.
bool QuilGridRecords::Delete(std::size_t record) {
    records_.SetAbsolutePosition(static_cast<long>(record));
    return records_.Delete() != FALSE;
}

void QuilGridRecords::MakeCurrent(std::size_t record) {
    // Repositions only when the index differs from the current one.
    if (static_cast<long>(record) != records_.GetAbsolutePosition()) records_.SetAbsolutePosition(static_cast<long>(record));
}
