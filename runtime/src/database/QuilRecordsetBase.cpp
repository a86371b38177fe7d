/*
 * Puts a code-page, BOOL, long and VARIANT interface over an EditableRecordset opened from the
 * connection's engine and the source text. Each member first calls Records(), which opens the set
 * on first use and remembers a failure. A set that failed to open therefore behaves as empty, with
 * EOF and BOF true and reads giving defaults, until Requery clears it. Text is converted between
 * the program's code page and UTF-8 in both directions. DatabaseError exceptions are caught here
 * and passed to Report, which stores the message in lastError_ and forwards it to the runtime's
 * error report.
 */
#include "quil/QuilRecordsetBase.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "EditableRecordset.h"
#include "OpenDatabase.h"
#include "QuilDatabaseReport.h"
#include "QuilDatabaseValues.h"

using quil::database::DatabaseError;
using quil::database::EditableRecordset;
using quil::database::Value;

namespace {

// Whole numbers, reals and texts that read as numbers; Null and other texts as 0.
double AsNumber(const Value& value) {
    if (const auto* number = std::get_if<std::int64_t>(&value)) return static_cast<double>(*number);
    if (const auto* real = std::get_if<double>(&value)) return *real;
    // strtod reads the leading number, so "12abc" gives 12 and "abc" gives 0.
    if (const auto* text = std::get_if<std::string>(&value)) return std::strtod(text->c_str(), nullptr);
    return 0;
}

}  // namespace

QuilRecordsetBase::QuilRecordsetBase(QuilDatabaseConnection& database, const char* source)
    : database_(database), source_(source) {}

QuilRecordsetBase::~QuilRecordsetBase() = default;

void QuilRecordsetBase::Report(const char* what) {
    lastError_ = quil::runtime::Utf8ToCodePage(what).c_str();
    quil::runtime::ReportDatabaseError(lastError_);
}

EditableRecordset* QuilRecordsetBase::Records() {
    // tried_ stops a failed open from being retried on every call. Only Requery resets it.
    if (records_ || tried_) return records_.get();
    tried_ = true;
    auto* engine = database_.Engine();
    if (!engine) {
        // A missing engine takes its message from the connection and is not passed to the
        // runtime's error report.
        lastError_ = database_.GetErrorText();
        return nullptr;
    }
    const auto backend = database_.IsOdbc() ? quil::database::Backend::Odbc : quil::database::Backend::Sqlite;
    auto records = std::make_unique<EditableRecordset>(*engine, backend, quil::runtime::CodePageToUtf8(source_));
    try {
        records->Open();
        // records_ is set only after Open succeeds, so it stays null when Open throws.
        records_ = std::move(records);
    } catch (const DatabaseError& error) {
        Report(error.what());
    }
    return records_.get();
}

BOOL QuilRecordsetBase::IsOpen() { return Records() != nullptr; }

BOOL QuilRecordsetBase::Requery() {
    records_.reset();
    tried_ = false;
    return IsOpen();
}

BOOL QuilRecordsetBase::IsEOF() {
    auto* records = Records();
    // An unopened set reports EOF, so a read loop ends at once.
    return !records || records->IsEOF();
}

BOOL QuilRecordsetBase::IsBOF() {
    auto* records = Records();
    return !records || records->IsBOF();
}

void QuilRecordsetBase::MoveFirst() {
    if (auto* records = Records()) records->MoveFirst();
}

void QuilRecordsetBase::MovePrevious() {
    if (auto* records = Records()) records->MovePrevious();
}

void QuilRecordsetBase::MoveNext() {
    if (auto* records = Records()) records->MoveNext();
}

void QuilRecordsetBase::MoveLast() {
    if (auto* records = Records()) records->MoveLast();
}

long QuilRecordsetBase::GetRecordCount() {
    auto* records = Records();
    return records ? static_cast<long>(records->RecordCount()) : 0;
}

long QuilRecordsetBase::GetAbsolutePosition() {
    auto* records = Records();
    return records ? static_cast<long>(records->AbsolutePosition()) : -1;
}

void QuilRecordsetBase::SetAbsolutePosition(long position) {
    // A negative position moves to RecordCount(), one past the last record.
    if (auto* records = Records()) records->MoveTo(position < 0 ? records->RecordCount() : static_cast<std::size_t>(position));
}

int QuilRecordsetBase::GetFieldCount() {
    auto* records = Records();
    return records ? static_cast<int>(records->FieldNames().size()) : 0;
}

QuilString QuilRecordsetBase::GetFieldName(int index) {
    auto* records = Records();
    if (!records || index < 0 || static_cast<std::size_t>(index) >= records->FieldNames().size()) return QuilString();
    return QuilString(quil::runtime::Utf8ToCodePage(records->FieldNames()[static_cast<std::size_t>(index)]).c_str());
}

QuilString QuilRecordsetBase::GetFieldText(long record, int field) {
    auto* records = Records();
    // Only negative indexes are rejected here; upper bounds are left to ValueAt.
    if (!records || record < 0 || field < 0) return QuilString();
    const Value value = records->ValueAt(static_cast<std::size_t>(record), static_cast<std::size_t>(field));
    return QuilString(quil::runtime::Utf8ToCodePage(quil::database::ToText(value)).c_str());
}

BOOL QuilRecordsetBase::IsUpdatable() {
    auto* records = Records();
    return records && !records->IsReadOnly();
}

void QuilRecordsetBase::AddNew() {
    auto* records = Records();
    if (!records) return;
    try {
        records->AddNew();
    } catch (const DatabaseError& error) {
        Report(error.what());
    }
}

BOOL QuilRecordsetBase::StartEdit() {
    auto* records = Records();
    return records && records->Edit();
}

BOOL QuilRecordsetBase::Update() {
    auto* records = Records();
    if (!records) return FALSE;
    try {
        records->Update();
        return TRUE;
    } catch (const DatabaseError& error) {
        Report(error.what());
        return FALSE;
    }
}

void QuilRecordsetBase::CancelUpdate() {
    if (auto* records = Records()) records->CancelUpdate();
}

BOOL QuilRecordsetBase::Delete() {
    auto* records = Records();
    if (!records) return FALSE;
    try {
        records->Delete();
        return TRUE;
    } catch (const DatabaseError& error) {
        Report(error.what());
        return FALSE;
    }
}

int QuilRecordsetBase::EditModeValue() {
    auto* records = Records();
    // 0 when the set is not open.
    return records ? static_cast<int>(records->GetEditMode()) : 0;
}

// An unknown field is told once per read or write: the program names it, so it is a
// mistake of the program's, not of the user.
#define QUIL_RECORD_FIELD(statement, fallback)       \
    auto* records = Records();                       \
    if (!records) return fallback;                   \
    try {                                            \
        statement;                                   \
    } catch (const DatabaseError& error) {           \
        Report(error.what());                        \
        return fallback;                             \
    }

QuilString QuilRecordsetBase::ReadString(const char* field) {
    // The whole return runs inside the macro's try, so a failed Get gives an empty string.
    QUIL_RECORD_FIELD(return QuilString(quil::runtime::Utf8ToCodePage(quil::database::ToText(records->Get(field))).c_str()),
                      QuilString())
}

QuilVariant QuilRecordsetBase::ReadVariant(const char* field) {
    QuilVariant value;
    ReadVARIANT(field, value.Put());
    return value;
}

void QuilRecordsetBase::ReadVARIANT(const char* field, VARIANT* value) {
    // The VARIANT is set to Null first, so a failed read leaves Null instead of an old value.
    VariantClear(value);
    value->vt = VT_NULL;
    QUIL_RECORD_FIELD(quil::runtime::ValueToVariant(records->Get(field), value), )
}

BOOL QuilRecordsetBase::ReadBOOL(const char* field) {
    // "TRUE" and "Yes" match in any case, numeric text counts when non-zero ("2.5" is true, "no"
    // is false), and Null is false.
    QUIL_RECORD_FIELD(
        const Value value = records->Get(field);
        if (const auto* text = std::get_if<std::string>(&value))
            return _stricmp(text->c_str(), "true") == 0 || _stricmp(text->c_str(), "yes") == 0 || AsNumber(value) != 0;
        return AsNumber(value) != 0,
        FALSE)
}

long QuilRecordsetBase::ReadInt(const char* field) {
    QUIL_RECORD_FIELD(
        const Value value = records->Get(field);
        if (const auto* number = std::get_if<std::int64_t>(&value)) return static_cast<long>(*number);
        return std::lround(AsNumber(value)),
        0)
}

double QuilRecordsetBase::ReadDouble(const char* field) {
    QUIL_RECORD_FIELD(return AsNumber(records->Get(field)), 0.0)
}

void QuilRecordsetBase::WriteString(const char* field, const char* text) {
    Value value = quil::database::Null{};
    // A null or empty text is stored as Null, not as an empty string.
    if (text && *text) value = quil::runtime::CodePageToUtf8(text);
    QUIL_RECORD_FIELD(records->Set(field, std::move(value)), )
}

void QuilRecordsetBase::WriteVARIANT(const char* field, const VARIANT& value) {
    QUIL_RECORD_FIELD(records->Set(field, quil::runtime::VariantToValue(value)), )
}

void QuilRecordsetBase::WriteBOOL(const char* field, BOOL value) {
    // Any non-zero BOOL is stored as 1.
    QUIL_RECORD_FIELD(records->Set(field, std::int64_t{value ? 1 : 0}), )
}

void QuilRecordsetBase::WriteInt(const char* field, long value) {
    QUIL_RECORD_FIELD(records->Set(field, std::int64_t{value}), )
}

void QuilRecordsetBase::WriteDouble(const char* field, double value) {
    QUIL_RECORD_FIELD(records->Set(field, value), )
}
