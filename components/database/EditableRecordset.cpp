/*
 * Holds an in-memory copy of the rows of a table, a view or a SELECT, with a cursor over them.
 * Changes are staged in buffer_ and changed_ between AddNew or Edit and Update. Update writes the
 * changed fields back through Database, identifying a record by its primary key, by SQLite's
 * rowid, or by all of its values. Open must run first. Every move and every Delete drops a staged
 * change. rows_ and rowids_ run in parallel and must be inserted into and erased from together.
 */
#include "EditableRecordset.h"

#include <algorithm>
#include <cctype>

namespace quil::database {
namespace {

// Compares byte by byte, folding case per byte, so the two lengths must be equal.
bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Asks the engine for its query list on every call, and matches names ignoring case.
bool IsView(Database& database, std::string_view name) {
    const auto queries = database.Queries();
    return std::any_of(queries.begin(), queries.end(),
                       [&](const RecordsetInfo& query) { return SameNameIgnoringCase(query.name, name); });
}

// SQLite's name for the rowid; double-quoted it still means the rowid while no column is
// called so.
constexpr const char* kRowid = "rowid";

}  // namespace

// True when "select" starts the text after leading whitespace and is followed by a space, *, [, "
// or (. "selected" is false, and so is a bare "select" with nothing after it.
bool IsSelectStatement(std::string_view source) {
    std::size_t start = 0;
    while (start < source.size() && std::isspace(static_cast<unsigned char>(source[start]))) ++start;
    const std::string_view word = "select";
    // Using <= also guarantees that a character follows the word, which the read below needs.
    if (source.size() - start <= word.size()) return false;
    if (!SameNameIgnoringCase(source.substr(start, word.size()), word)) return false;
    const unsigned char after = static_cast<unsigned char>(source[start + word.size()]);
    return std::isspace(after) || after == '*' || after == '[' || after == '"' || after == '(';
}

namespace {

void SkipSpaces(std::string_view& text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
}

// The word must end at whitespace, at '[' or at the end of the text. Leading spaces are consumed
// even when the word does not match.
bool TakeWord(std::string_view& text, std::string_view word) {
    SkipSpaces(text);
    if (text.size() < word.size() || !SameNameIgnoringCase(text.substr(0, word.size()), word)) return false;
    const std::string_view rest = text.substr(word.size());
    if (!rest.empty() && !std::isspace(static_cast<unsigned char>(rest.front())) && rest.front() != '[') return false;
    text = rest;
    return true;
}

// "[a name]" (without brackets inside) or a plain word of letters, digits and underscores.
std::optional<std::string> TakeName(std::string_view& text) {
    SkipSpaces(text);
    // Rejects an unclosed bracket, an empty "[]" (end == 1) and a '[' inside the brackets.
    if (!text.empty() && text.front() == '[') {
        const std::size_t end = text.find(']');
        if (end == std::string_view::npos || end == 1 || text.substr(1, end - 1).find('[') != std::string_view::npos)
            return std::nullopt;
        std::string name(text.substr(1, end - 1));
        text.remove_prefix(end + 1);
        return name;
    }
    std::size_t length = 0;
    while (length < text.size() && (std::isalnum(static_cast<unsigned char>(text[length])) || text[length] == '_')) ++length;
    if (length == 0) return std::nullopt;
    std::string name(text.substr(0, length));
    text.remove_prefix(length);
    return name;
}

}  // namespace

// Accepts only "SELECT f1, f2 FROM t" with an optional trailing semicolon. For example, "select
// [First Name], Age from People;" gives the fields First Name and Age and the table People. A *, a
// WHERE clause, an alias or an expression gives nullopt.
std::optional<FieldSelection> ParseFieldSelection(std::string_view source) {
    std::string_view text = source;
    if (!TakeWord(text, "select")) return std::nullopt;
    FieldSelection selection;
    for (;;) {
        auto field = TakeName(text);
        // A field named from is refused even in brackets, since the check runs on the name itself.
        if (!field || SameNameIgnoringCase(*field, "from")) return std::nullopt;
        selection.fields.push_back(std::move(*field));
        SkipSpaces(text);
        if (text.empty() || text.front() != ',') break;
        text.remove_prefix(1);
    }
    if (!TakeWord(text, "from")) return std::nullopt;
    auto table = TakeName(text);
    if (!table) return std::nullopt;
    SkipSpaces(text);
    if (!text.empty() && text.front() == ';') text.remove_prefix(1);
    SkipSpaces(text);
    if (!text.empty()) return std::nullopt;
    selection.table = std::move(*table);
    return selection;
}

// Nothing is read until Open.
EditableRecordset::EditableRecordset(Database& database, Backend backend, std::string source)
    : database_(database), backend_(backend), source_(std::move(source)) {}

// Every piece of state is reset first, because Open is also called again from Update.
void EditableRecordset::Open() {
    open_ = false;
    rows_.clear();
    rowids_.clear();
    keys_.clear();
    table_.clear();
    byRowid_ = false;
    mode_ = EditMode::None;
    currentDeleted_ = false;

    RecordTable read;
    const std::optional<FieldSelection> selection = ParseFieldSelection(source_);
    // A SELECT too complex to parse is run as written: the fields come from the result columns,
    // and table_ and keys_ stay empty.
    if (IsSelectStatement(source_) && !selection) {
        auto reader = database_.Select(source_);
        read = Database::ReadAll(*reader);
        fields_ = read.columns;
    } else {
        // Otherwise the source is either a simple field selection (this uses its table) or a bare
        // table or view name.
        const std::string name = selection ? selection->table : source_;
        fields_.clear();
        const auto infos = database_.Fields(name);
        bool keyLeftOut = false;
        if (!selection) {
            for (const auto& info : infos) {
                if (info.primaryKey) keys_.push_back(fields_.size());
                fields_.push_back(info.name);
            }
        } else {
            for (const auto& wanted : selection->fields) {
                const auto info = std::find_if(infos.begin(), infos.end(),
                                               [&](const FieldInfo& field) { return SameNameIgnoringCase(field.name, wanted); });
                // Fields match ignoring case but are stored in the table's own spelling.
                if (info == infos.end()) throw DatabaseError("'" + name + "' has no field '" + wanted + "'.");
                if (info->primaryKey) keys_.push_back(fields_.size());
                fields_.push_back(info->name);
            }
            // A key the statement does not pick can not name its records.
            const auto keyParts = std::count_if(infos.begin(), infos.end(), [](const FieldInfo& field) { return field.primaryKey; });
            // For example, with key (a, b) and only a selected, there are 2 key parts but keys_
            // has 1 entry. The key is then dropped, and records are told apart by rowid or by all
            // of their values.
            keyLeftOut = keyParts != static_cast<std::ptrdiff_t>(keys_.size());
            if (keyLeftOut) keys_.clear();
        }
        // A view gets no table_, so there is no table to write back to.
        if (!IsView(database_, name)) table_ = name;
        byRowid_ = !table_.empty() && keys_.empty() && backend_ == Backend::Sqlite;
        if (byRowid_) {
            // The rowid comes first as column 0 and is then cut from each row into rowids_, so
            // rowids_[i] belongs to rows_[i]. std::get throws if the rowid is not an int64.
            std::string sql = "SELECT " + database_.QuoteIdentifier(kRowid);
            for (const auto& field : fields_) sql += ", " + database_.QuoteIdentifier(field);
            sql += " FROM " + database_.QuoteIdentifier(table_);
            auto reader = database_.Select(sql);
            read = Database::ReadAll(*reader);
            for (auto& row : read.rows) {
                rowids_.push_back(std::get<std::int64_t>(row.front()));
                row.erase(row.begin());
            }
        } else {
            read = database_.ReadRecords(name, fields_);
        }
    }
    rows_ = std::move(read.rows);
    position_ = rows_.empty() ? -1 : 0;
    open_ = true;
}

// Position -1 is BOF and position size() is EOF. An empty set is both.
bool EditableRecordset::IsBOF() const { return rows_.empty() || position_ < 0; }

bool EditableRecordset::IsEOF() const {
    return rows_.empty() || position_ >= static_cast<std::int64_t>(rows_.size());
}

// After Delete, position_ already indexes the following row, but there is no current record until
// the next move.
bool EditableRecordset::HasCurrent() const { return !currentDeleted_ && !IsBOF() && !IsEOF(); }

void EditableRecordset::MoveFirst() {
    CancelUpdate();
    currentDeleted_ = false;
    position_ = rows_.empty() ? -1 : 0;
}

// Stops at -1, which is BOF.
void EditableRecordset::MovePrevious() {
    CancelUpdate();
    currentDeleted_ = false;
    position_ = std::max<std::int64_t>(position_ - 1, -1);
}

// After Delete the next row has already slid into position_, so only the flag is cleared. For
// example, with A, B, C at position 1, deleting B leaves C at 1, and MoveNext lands on C. The
// result is clamped to size(), which is EOF.
void EditableRecordset::MoveNext() {
    CancelUpdate();
    const auto end = static_cast<std::int64_t>(rows_.size());
    if (currentDeleted_)
        currentDeleted_ = false;
    else
        ++position_;
    position_ = std::min(position_, end);
}

void EditableRecordset::MoveLast() {
    CancelUpdate();
    currentDeleted_ = false;
    position_ = static_cast<std::int64_t>(rows_.size()) - 1;
}

std::int64_t EditableRecordset::AbsolutePosition() const { return HasCurrent() ? position_ : -1; }

// An index past the end gives EOF.
void EditableRecordset::MoveTo(std::size_t index) {
    CancelUpdate();
    currentDeleted_ = false;
    position_ = static_cast<std::int64_t>(std::min(index, rows_.size()));
}

// Ignores both the cursor and any staged change. An index out of range gives Null instead of
// throwing.
Value EditableRecordset::ValueAt(std::size_t record, std::size_t field) const {
    if (record >= rows_.size() || field >= fields_.size()) return Null{};
    return rows_[record][field];
}

// The buffer starts all Null with nothing marked as changed. Update appends the new record and
// makes it current.
void EditableRecordset::AddNew() {
    if (IsReadOnly()) throw DatabaseError("The records of '" + source_ + "' can not be changed.");
    buffer_.assign(fields_.size(), Null{});
    changed_.assign(fields_.size(), false);
    mode_ = EditMode::Adding;
}

// Returns true while an edit or add is already open, keeping its buffer. Returns false with no
// current record.
bool EditableRecordset::Edit() {
    if (mode_ != EditMode::None) return true;
    if (IsReadOnly() || !HasCurrent()) return false;
    buffer_ = rows_[static_cast<std::size_t>(position_)];
    changed_.assign(fields_.size(), false);
    mode_ = EditMode::Editing;
    return true;
}

// Clearing the buffer here is why every move discards values that were Set but not saved.
void EditableRecordset::CancelUpdate() {
    mode_ = EditMode::None;
    buffer_.clear();
    changed_.clear();
}

// Without a key, every field's value is used. Two identical records would then match the same
// where, which is why Update and Delete count the matches first.
NamedValues EditableRecordset::IdentityOf(const Row& row) const {
    NamedValues where;
    if (!keys_.empty()) {
        for (auto key : keys_) where.emplace_back(fields_[key], row[key]);
    } else {
        for (std::size_t i = 0; i < fields_.size(); ++i) where.emplace_back(fields_[i], row[i]);
    }
    return where;
}

// Anything but exactly one match gives nullopt.
std::optional<Row> EditableRecordset::ReadOne(const NamedValues& where) {
    auto found = database_.ReadRecords(table_, fields_, where);
    if (found.rows.size() != 1) return std::nullopt;
    return std::move(found.rows.front());
}

// Only the fields passed to Set are written.
void EditableRecordset::Update() {
    if (mode_ == EditMode::None) throw DatabaseError("Update without AddNew or Edit on '" + source_ + "'.");
    NamedValues changes;
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (changed_[i]) changes.emplace_back(fields_[i], buffer_[i]);

    const auto index = static_cast<std::size_t>(position_);
    const EditMode mode = mode_;
    // A copy is kept, because CancelUpdate clears buffer_.
    const Row written = buffer_;
    // Whatever happens below, the edit is over: on failure the set keeps the record as read.
    CancelUpdate();

    if (mode == EditMode::Editing) {
        // An Edit with no Set writes nothing and does not throw.
        if (changes.empty()) return;
        NamedValues where = byRowid_ ? NamedValues{{kRowid, rowids_[index]}} : IdentityOf(rows_[index]);
        // Reading only the first field is enough to count how many records match all the old
        // values.
        if (!byRowid_ && keys_.empty() && database_.ReadRecords(table_, {fields_.front()}, where).rows.size() != 1)
            throw DatabaseError("The record of '" + table_ +
                                "' can not be changed: without a primary key it is not told apart from another one.");
        // A count other than 1 means the old identity no longer matches one record. rows_ still
        // holds the record as it was read.
        if (database_.UpdateRecords(table_, changes, where) != 1)
            throw DatabaseError("The record of '" + table_ + "' was changed or deleted by someone else.");
        // Changed fields may be key fields, or every field when there is no key, so the identity
        // is rebuilt from the written values. A rowid does not change.
        if (!byRowid_) where = IdentityOf(written);
        // Reading the record again picks up values the engine filled in. The written buffer is
        // used if it cannot be found.
        rows_[index] = ReadOne(where).value_or(written);
        return;
    }

    // An AddNew with no Set inserts DEFAULT VALUES.
    database_.InsertRecord(table_, changes);
    // The record as stored: found by the key it was given, else by SQLite's rowid, else (a
    // counter through ODBC) as the one with the largest key.
    std::optional<Row> stored;
    // The key counts as given only if every key field was Set to a non-Null value.
    const bool keyGiven = !keys_.empty() && std::all_of(keys_.begin(), keys_.end(),
                                                        [&](std::size_t key) { return !IsNull(written[key]); });
    if (keyGiven) {
        stored = ReadOne(IdentityOf(written));
    } else if (backend_ == Backend::Sqlite) {
        auto reader = database_.Select("SELECT last_insert_rowid()");
        Row id;
        if (reader->Next(id) && std::holds_alternative<std::int64_t>(id.front())) {
            const auto rowid = std::get<std::int64_t>(id.front());
            stored = ReadOne({{kRowid, rowid}});
            if (byRowid_) rowids_.push_back(rowid);
        }
        // Here rowids_ should be exactly one longer than rows_. Otherwise the rowid was not
        // learnt, and the parallel order of the two can only be restored by reading the set again.
        if (byRowid_ && rowids_.size() != rows_.size() + 1) {
            Open();  // the rowid was not learnt: read the set again, the new record last
            MoveLast();
            return;
        }
    } else if (!keys_.empty()) {
        // Reads the whole table and keeps the row whose first key field compares greatest.
        auto all = database_.ReadRecords(table_, fields_);
        for (auto& row : all.rows)
            if (!stored || row[keys_.front()] > (*stored)[keys_.front()]) stored = std::move(row);
    }
    // The new record goes at the end, whatever order the source has, and becomes the current
    // record.
    rows_.push_back(stored.value_or(written));
    position_ = static_cast<std::int64_t>(rows_.size()) - 1;
    currentDeleted_ = false;
}

void EditableRecordset::Delete() {
    // Any staged change is dropped first, even when a check below then throws.
    CancelUpdate();
    if (IsReadOnly()) throw DatabaseError("The records of '" + source_ + "' can not be changed.");
    if (!HasCurrent()) throw DatabaseError("There is no current record to delete in '" + source_ + "'.");
    const auto index = static_cast<std::size_t>(position_);
    const NamedValues where = byRowid_ ? NamedValues{{kRowid, rowids_[index]}} : IdentityOf(rows_[index]);
    if (!byRowid_ && keys_.empty() && database_.ReadRecords(table_, {fields_.front()}, where).rows.size() != 1)
        throw DatabaseError("The record of '" + table_ +
                            "' can not be deleted: without a primary key it is not told apart from another one.");
    // The affected-row count is not checked, and the local copy is removed either way.
    database_.DeleteRecords(table_, where);
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(index));
    if (byRowid_) rowids_.erase(rowids_.begin() + static_cast<std::ptrdiff_t>(index));
    // position_ is left alone. It now indexes the following row, which stays hidden until a move.
    currentDeleted_ = true;
}

// Matches ignoring case and returns the first match. An unknown name throws.
std::size_t EditableRecordset::FieldIndex(std::string_view field) const {
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (SameNameIgnoringCase(fields_[i], field)) return i;
    throw DatabaseError("'" + source_ + "' has no field '" + std::string(field) + "'.");
}

Value EditableRecordset::Get(std::string_view field) const {
    const auto index = FieldIndex(field);
    // While an edit or add is open, Get reads the buffer, including values that were Set but not
    // saved.
    if (mode_ != EditMode::None) return buffer_[index];
    if (!HasCurrent()) return Null{};
    return rows_[static_cast<std::size_t>(position_)][index];
}

// Only stages the value and marks it changed. Nothing reaches the database until Update.
void EditableRecordset::Set(std::string_view field, Value value) {
    const auto index = FieldIndex(field);
    if (mode_ == EditMode::None)
        throw DatabaseError("A field of '" + source_ + "' is set before Edit or AddNew.");
    buffer_[index] = std::move(value);
    changed_[index] = true;
}

}  // namespace quil::database
