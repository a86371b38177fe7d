// What the DAO-shaped and the ADO-shaped database wrappers share: a database opened when it
// is first used, and the records of one table, view or SELECT statement in it. Text goes
// in and out in the program's code page (the runtime's strings are single-byte), the
// database holds UTF-8. Errors are shown to the user through QuilMessageBox with the
// engine's words and kept for GetErrorText (not "GetLastError": a form class derives from
// the recordset and would hide the Win32 function); nothing throws into the generated code.
//
// Link the static library quildb (the wrappers, the database layer and SQLite) beside quilrt.
#pragma once

#include <windows.h>

#include <memory>

#include "quil/QuilOwners.h"
#include "quil/QuilString.h"

namespace quil::database {
class Database;
class EditableRecordset;
}  // namespace quil::database

// A database: a SQLite file (the default) or, for a source that holds an "=", an ODBC
// connection string ("Driver={SQLite3};Database=C:\\data\\shop.db", "DSN=Shop"; a leading
// "ODBC;" as DAO writes it is taken off).
class QuilDatabaseConnection {
public:
    QuilDatabaseConnection();
    explicit QuilDatabaseConnection(const char* source);
    ~QuilDatabaseConnection();
    QuilDatabaseConnection(const QuilDatabaseConnection&) = delete;
    QuilDatabaseConnection& operator=(const QuilDatabaseConnection&) = delete;

    // Opens now (closing what was open); FALSE, after telling the user why, when it can not.
    BOOL Open(const char* source);
    void Close();
    // Opens the source named at construction on first use.
    BOOL IsOpen();
    const QuilString& GetSource() const { return source_; }
    BOOL IsOdbc() const;
    const QuilString& GetErrorText() const { return lastError_; }

    // The open database, or null (reported once) when it can not be opened.
    quil::database::Database* Engine();

    // The source the program's database has unless the program opens another one first:
    // the file named like the program with ".sqlite" in place of ".exe", beside it.
    static QuilString DefaultApplicationSource();

private:
    QuilString source_;
    QuilString lastError_;
    std::unique_ptr<quil::database::Database> database_;
    bool tried_ = false;
};

// The records of a table (editable), or of a view or statement (read only).
class QuilRecordsetBase {
public:
    QuilRecordsetBase(QuilDatabaseConnection& database, const char* source);
    virtual ~QuilRecordsetBase();
    QuilRecordsetBase(const QuilRecordsetBase&) = delete;
    QuilRecordsetBase& operator=(const QuilRecordsetBase&) = delete;

    // The records are read on first use; Requery reads them again.
    BOOL IsOpen();
    BOOL Requery();
    BOOL IsEOF();
    BOOL IsBOF();
    void MoveFirst();
    void MovePrevious();
    void MoveNext();
    void MoveLast();
    long GetRecordCount();
    // The place of the current record (DAO's AbsolutePosition): 0 for the first, -1 without
    // a current record. Setting it leaves an edit not yet written, as every move does.
    long GetAbsolutePosition();
    void SetAbsolutePosition(long position);
    // The fields in the order the source gives them.
    int GetFieldCount();
    QuilString GetFieldName(int index);
    // A field of any record as read, as text, without moving: what a grid shows of the
    // records in view.
    QuilString GetFieldText(long record, int field);
    // FALSE for a view or a statement, and when the records can not be read.
    BOOL IsUpdatable();
    void AddNew();
    // Writes the changed fields; FALSE (told to the user) when the database refuses them,
    // and then the record stays as the database holds it.
    BOOL Update();
    void CancelUpdate();
    BOOL Delete();
    const QuilString& GetSource() const { return source_; }
    const QuilString& GetErrorText() const { return lastError_; }

protected:
    // 0 none, 1 editing, 2 adding: the values of both DAO's and ADO's constants.
    int EditModeValue();
    BOOL StartEdit();

    QuilString ReadString(const char* field);
    QuilVariant ReadVariant(const char* field);
    void ReadVARIANT(const char* field, VARIANT* value);
    BOOL ReadBOOL(const char* field);
    long ReadInt(const char* field);
    double ReadDouble(const char* field);

    // An empty text clears the field (Null): an emptied text box means "no value".
    void WriteString(const char* field, const char* text);
    void WriteVARIANT(const char* field, const VARIANT& value);
    void WriteBOOL(const char* field, BOOL value);
    void WriteInt(const char* field, long value);
    void WriteDouble(const char* field, double value);

private:
    friend struct QuilRecordBinding;
    friend class QuilGridRecords;
    quil::database::EditableRecordset* Records();
    void Report(const char* what);

    QuilDatabaseConnection& database_;
    QuilString source_;
    QuilString lastError_;
    std::unique_ptr<quil::database::EditableRecordset> records_;
    bool tried_ = false;
};
