// The database wrappers in ADO's shape: the same records and the same behaviour as the DAO
// ones (QuilDao.h) under ADO's names. Link quildb beside quilrt.
#pragma once

#include "quil/QuilRecordGrid.h"
#include "quil/QuilRecordsetBase.h"

class QuilWindow;
class QuilListControl;
class QuilImage;

enum QuilADOEditMode { adEditNone = 0, adEditInProgress = 1, adEditAdd = 2 };

class QuilADODatabase : public QuilDatabaseConnection {
public:
    using QuilDatabaseConnection::QuilDatabaseConnection;
    // The program's database in ADO's shape; by default the same source as the DAO one.
    static QuilADODatabase& Application();
};

class QuilADORecordset : public QuilRecordsetBase {
public:
    QuilADORecordset(QuilADODatabase& database, const char* source) : QuilRecordsetBase(database, source) {}

    BOOL BeginEdit() { return StartEdit(); }
    int get_EditMode() { return EditModeValue(); }

    QuilString GetFieldVal_String(const char* field) { return ReadString(field); }
    QuilVariant GetFieldVal_Variant(const char* field) { return ReadVariant(field); }
    void GetFieldVal_VARIANT(const char* field, VARIANT* value) { ReadVARIANT(field, value); }
    BOOL GetFieldVal_BOOL(const char* field) { return ReadBOOL(field); }
    long GetFieldVal_Int(const char* field) { return ReadInt(field); }
    double GetFieldVal_Double(const char* field) { return ReadDouble(field); }

    void SetFieldVal_String(const char* field, const char* text) { WriteString(field, text); }
    void SetFieldVal_Variant(const char* field, const QuilVariant& value) { WriteVARIANT(field, *value.Get()); }
    void SetFieldVal_VARIANT(const char* field, const VARIANT& value) { WriteVARIANT(field, value); }
    void SetFieldVal_BOOL(const char* field, BOOL value) { WriteBOOL(field, value); }
    void SetFieldVal_Int(const char* field, long value) { WriteInt(field, value); }
    void SetFieldVal_Double(const char* field, double value) { WriteDouble(field, value); }
};

// Controls bound to fields, as generated forms call them.
// The list filled from a table: the fill column's text, the bind column's number as item
// data. A recordset of "<list>" leaves the items typed into the form.
void QuilADOFillBoundList(QuilADODatabase& database, QuilListControl& list, const char* recordset, const char* bindColumn,
                          const char* fillColumn);
// The item whose data is the field's number; none for Null or a number not in the list.
void QuilADOSetBoundList(QuilADORecordset* records, const char* field, QuilListControl& list);
// A field holding the bytes of a picture file (BMP, GIF, JPEG, ICO, WMF) into the image;
// Null or bytes that are no picture leave it empty.
void QuilADOLoadPicture(QuilADORecordset* records, const char* field, QuilImage& image);
void QuilADOSavePicture(QuilADORecordset* records, const char* field, QuilImage& image);
// Marks the form's control with the focus as changed: its m_tag[0] leaves TAG_CLEAR.
void QuilADOMarkChanged(QuilWindow* form);

// The data grid of a generated grid form (see QuilRecordGrid.h): created over the form's
// client area showing the records, it belongs to the form's window, which deletes it.
class QuilADOGrid : public QuilRecordGrid {
    friend QuilADOGrid* QuilADOCreateGrid(QuilWindow* window, QuilADORecordset& records);
    QuilADOGrid(QuilWindow* form, QuilADORecordset& records) : QuilRecordGrid(form, records) {}
};
// Null when the form has no window yet.
QuilADOGrid* QuilADOCreateGrid(QuilWindow* window, QuilADORecordset& records);
