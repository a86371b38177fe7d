// The grid's records over a recordset of the wrappers: cells as the program's text, and
// changes written as the column's control holds them (text, a list's number, a check).
#pragma once

#include <vector>

#include "GridModel.h"
#include "quil/QuilString.h"

class QuilRecordsetBase;

enum class QuilGridValue { Text, Number, Boolean };

class QuilGridRecords : public quil::grid::GridRecords {
public:
    explicit QuilGridRecords(QuilRecordsetBase& records) : records_(records) {}

    // How column i is written; Text for a column not named.
    void SetValueKind(std::size_t column, QuilGridValue kind);

    QuilString FieldName(std::size_t field);

    std::size_t RecordCount() override;
    std::size_t FieldCount() override;
    bool CanChange() override;
    std::string Text(std::size_t record, std::size_t field) override;
    bool Write(std::size_t record, const quil::grid::RowChanges& changes) override;
    bool Delete(std::size_t record) override;

    // The recordset's current record follows the grid's (none on the new-record row).
    void MakeCurrent(std::size_t record);

private:
    QuilRecordsetBase& records_;
    std::vector<QuilGridValue> kinds_;
};
