// The database wrappers in DAO's shape that generated recordset classes and forms call:
// the program's database, and the records of one of its tables or queries.
// Link quildb beside quilrt.
#pragma once

#include "quil/QuilRecordGrid.h"
#include "quil/QuilRecordsetBase.h"

class QuilWindow;
class QuilListControl;
class QuilImage;

enum QuilDaoEditMode { dbEditNone = 0, dbEditInProgress = 1, dbEditAdd = 2 };

class QuilDaoDatabase : public QuilDatabaseConnection {
public:
    using QuilDatabaseConnection::QuilDatabaseConnection;
    // The program's database: opened on first use from what the program gave Open before,
    // else from DefaultApplicationSource().
    static QuilDaoDatabase& Application();
};

class QuilDaoRecordset : public QuilRecordsetBase {
public:
    QuilDaoRecordset(QuilDaoDatabase& database, const char* source) : QuilRecordsetBase(database, source) {}

    // TRUE when editing may go on (also when already editing or adding).
    BOOL Edit() { return StartEdit(); }
    int GetEditMode() { return EditModeValue(); }

    QuilString GetCollect_String(const char* field) { return ReadString(field); }
    QuilVariant GetCollect_Variant(const char* field) { return ReadVariant(field); }
    void GetCollect_VARIANT(const char* field, VARIANT* value) { ReadVARIANT(field, value); }
    BOOL GetCollect_BOOL(const char* field) { return ReadBOOL(field); }
    long GetCollect_Int(const char* field) { return ReadInt(field); }
    double GetCollect_Double(const char* field) { return ReadDouble(field); }

    void SetCollect_String(const char* field, const char* text) { WriteString(field, text); }
    void SetCollect_Variant(const char* field, const QuilVariant& value) { WriteVARIANT(field, *value.Get()); }
    void SetCollect_VARIANT(const char* field, const VARIANT& value) { WriteVARIANT(field, value); }
    void SetCollect_BOOL(const char* field, BOOL value) { WriteBOOL(field, value); }
    void SetCollect_Int(const char* field, long value) { WriteInt(field, value); }
    void SetCollect_Double(const char* field, double value) { WriteDouble(field, value); }
};

// Controls bound to fields, as generated forms call them.
// The list filled from a table: the fill column's text, the bind column's number as item
// data. A recordset of "<list>" leaves the items typed into the form.
void QuilDaoFillBoundList(QuilDaoDatabase& database, QuilListControl& list, const char* recordset, const char* bindColumn,
                          const char* fillColumn);
// The item whose data is the field's number; none for Null or a number not in the list.
void QuilDaoSetBoundList(QuilDaoRecordset* records, const char* field, QuilListControl& list);
// A field holding the bytes of a picture file (BMP, GIF, JPEG, ICO, WMF) into the image;
// Null or bytes that are no picture leave it empty.
void QuilDaoLoadPicture(QuilDaoRecordset* records, const char* field, QuilImage& image);
void QuilDaoSavePicture(QuilDaoRecordset* records, const char* field, QuilImage& image);
// Marks the form's control with the focus as changed: its m_tag[0] leaves TAG_CLEAR.
void QuilDaoMarkChanged(QuilWindow* form);

// The data grid of a generated grid form (see QuilRecordGrid.h): created over the form's
// client area showing the records, it belongs to the form's window, which deletes it.
class QuilDaoGrid : public QuilRecordGrid {
    friend QuilDaoGrid* QuilDaoCreateGrid(QuilWindow* window, QuilDaoRecordset& records);
    QuilDaoGrid(QuilWindow* form, QuilDaoRecordset& records) : QuilRecordGrid(form, records) {}
};
// Null when the form has no window yet.
QuilDaoGrid* QuilDaoCreateGrid(QuilWindow* window, QuilDaoRecordset& records);
