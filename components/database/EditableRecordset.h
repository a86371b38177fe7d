// The records of a table, a view or a SELECT statement, one current at a time, as a form
// moves through them and edits them. The records are read once when the set is opened;
// what is written goes to the database at once and into the set as the database stored it.
//
// A record is found again for Update and Delete by its primary key; a SQLite table without
// one (or whose key the statement does not pick) by its rowid; any other table without a key by every value it was read with, and the
// change is refused when those values do not name exactly one record.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Database.h"
#include "OpenDatabase.h"

namespace quil::database {

enum class EditMode { None, Editing, Adding };

class EditableRecordset {
public:
    // source: a table or view name, or a statement that begins with SELECT (read only unless
// it only picks fields of one table: ParseFieldSelection).
    EditableRecordset(Database& database, Backend backend, std::string source);

    // Reads the records; DatabaseError when the source can not be read.
    void Open();
    bool IsOpen() const { return open_; }
    bool IsReadOnly() const { return table_.empty(); }
    const std::vector<std::string>& FieldNames() const { return fields_; }
    std::size_t RecordCount() const { return rows_.size(); }

    // Before the first record / after the last one. Both in a set without records.
    bool IsBOF() const;
    bool IsEOF() const;
    // Moving leaves an edit not yet written (as DAO does).
    void MoveFirst();
    void MovePrevious();
    void MoveNext();
    void MoveLast();
    // The current record's place, 0 for the first; -1 before the first, after the last and
    // after Delete. MoveTo(RecordCount()) goes after the last.
    std::int64_t AbsolutePosition() const;
    void MoveTo(std::size_t index);

    EditMode GetEditMode() const { return mode_; }
    // A new record in the edit buffer; fields not set get the table's defaults.
    void AddNew();
    // The current record into the edit buffer; false without a current record or for a
    // read-only set. True when already editing.
    bool Edit();
    void CancelUpdate();
    // Writes the changed fields of the buffer. On failure (DatabaseError) the edit is left
    // and the record stays as the database holds it.
    void Update();
    // Deletes the current record; the following one is reached with MoveNext.
    void Delete();

    // The field of the record being edited, else of the current record; Null without one.
    // Names are matched ignoring ASCII case. Unknown name: DatabaseError.
    Value Get(std::string_view field) const;
    // A field of any record as read (not the edit buffer), without moving: what a grid shows
    // of the rows in view. Null past the last record or field.
    Value ValueAt(std::size_t record, std::size_t field) const;
    // Into the edit buffer; DatabaseError when not editing.
    void Set(std::string_view field, Value value);

private:
    std::size_t FieldIndex(std::string_view field) const;
    bool HasCurrent() const;
    NamedValues IdentityOf(const Row& row) const;
    std::optional<Row> ReadOne(const NamedValues& where);

    Database& database_;
    Backend backend_;
    std::string source_;
    std::string table_;             // empty for a view or a statement
    std::vector<std::string> fields_;
    std::vector<std::size_t> keys_;  // the primary key's fields
    bool byRowid_ = false;
    std::vector<Row> rows_;
    std::vector<std::int64_t> rowids_;  // when byRowid_
    bool open_ = false;

    // -1 before the first; rows_.size() after the last.
    std::int64_t position_ = -1;
    // After Delete the position names the record that followed the deleted one.
    bool currentDeleted_ = false;
    EditMode mode_ = EditMode::None;
    Row buffer_;
    std::vector<bool> changed_;
};

// Whether a record source is a statement rather than a table or view name.
bool IsSelectStatement(std::string_view source);

// A statement that only picks fields of one table, as a grid form of some fields reads it:
// "Select [Name],[Visits] from [Customers]" (names in brackets, or plain words). Its
// records are the table's, so they can be changed; any other statement is read only.
struct FieldSelection {
    std::string table;
    std::vector<std::string> fields;
};
std::optional<FieldSelection> ParseFieldSelection(std::string_view source);

}  // namespace quil::database
