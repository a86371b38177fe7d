// Controls bound to fields: lists filled from a table and set from a field, pictures kept
// in a field as the bytes of a picture file, and the changed-since-read mark.
#include <olectl.h>

#include <cstring>
#include <vector>

#include "quil/QuilADO.h"
#include "quil/QuilControls.h"
#include "quil/QuilDao.h"
#include "quil/QuilWindow.h"

// What the DAO and ADO names share; a friend of the recordset for its field access.
struct QuilRecordBinding {
    // Does nothing for a null or empty name or for kTypedList, so a list typed into the form keeps
    // its items. The list is cleared only after the recordset opens, so a failed open keeps its
    // old items. Each record adds the fillColumn text, with bindColumn's integer as the item data
    // that SetList later matches.
    static void FillList(QuilDatabaseConnection& database, QuilListControl& list, const char* recordset,
                         const char* bindColumn, const char* fillColumn) {
        if (!recordset || !*recordset || std::strcmp(recordset, kTypedList) == 0) return;
        QuilRecordsetBase records(database, recordset);
        if (!records.IsOpen()) return;
        list.Clear();
        for (records.MoveFirst(); !records.IsEOF(); records.MoveNext())
            list.AddItem(records.ReadString(fillColumn), static_cast<LPARAM>(records.ReadInt(bindColumn)));
    }

    // The field is first read as a VARIANT only to tell whether it is Null or empty; either case
    // sets index -1 and clears the selection. Otherwise the field's integer is matched against the
    // item data, and the first match wins. For example, a field value of 7 over items with data 3,
    // 7 and 7 gives index 1.
    static void SetList(QuilRecordsetBase& records, const char* field, QuilListControl& list) {
        QuilVariant value;
        records.ReadVARIANT(field, value.Put());
        int found = -1;
        if (value.vt != VT_NULL && value.vt != VT_EMPTY) {
            const LPARAM wanted = static_cast<LPARAM>(records.ReadInt(field));
            for (int i = 0, count = list.GetCount(); i < count && found < 0; ++i)
                if (list.GetItemData(i) == wanted) found = i;
        }
        list.SetListIndex(found);
    }

    // A field that is not a non-empty byte array, or bytes that don't decode, yield a null
    // picture, which clears the image.
    static void LoadPicture(QuilRecordsetBase& records, const char* field, QuilImage& image) {
        QuilVariant value;
        records.ReadVARIANT(field, value.Put());
        image.SetImage(PictureFromBytes(*value.Get()).Get());
    }

    static void SavePicture(QuilRecordsetBase& records, const char* field, QuilImage& image) {
        // Starts as Null, so the field receives Null when there is no image or its bytes can't be
        // produced.
        QuilVariant bytes = Null();
        if (IPicture* picture = image.GetImage()) BytesOfPicture(picture, bytes.Put());
        records.WriteVARIANT(field, *bytes.Get());
    }

    // Uses the focused windowless control if there is one. Otherwise it takes the first member
    // whose window has the focus or is a parent of the focused window, such as a control's inner
    // edit child. Only that control's first tag character is set to the mark.
    static void MarkChanged(QuilWindow* form) {
        if (!form) return;
        const HWND focus = GetFocus();
        QuilControl* changed = form->GetFocusedWindowless();
        for (int i = 0; i < form->GetMemberCount() && !changed; ++i) {
            QuilControl* control = form->GetControl(i);
            if (control && control->m_hWnd && focus && (control->m_hWnd == focus || IsChild(control->m_hWnd, focus)))
                changed = control;
        }
        if (changed) changed->m_tag[0] = kChangedMark;
    }

private:
    // The fill recordset's word for "the values typed into the form's list".
    static constexpr const char kTypedList[] = "<list>";
    static constexpr char kChangedMark = '*';

    static QuilVariant Null() { return QuilVariant::Null(); }

    // Copies the array's bytes into movable global memory, wraps that memory in a stream, and
    // decodes a picture from it. The size comes from the bounds: 0 and 1023 give 1024 bytes.
    static QuilComPtr<IPicture> PictureFromBytes(const VARIANT& value) {
        QuilComPtr<IPicture> picture;
        if (value.vt != (VT_ARRAY | VT_UI1) || !value.parray) return picture;
        LONG low = 0, high = -1;
        SafeArrayGetLBound(value.parray, 1, &low);
        SafeArrayGetUBound(value.parray, 1, &high);
        const SIZE_T size = high >= low ? static_cast<SIZE_T>(high - low + 1) : 0;
        if (size == 0) return picture;
        HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
        void* target = memory ? GlobalLock(memory) : nullptr;
        void* source = nullptr;
        // The stream doesn't exist yet, so the global memory is still owned here and must be freed
        // on this path.
        if (!target || FAILED(SafeArrayAccessData(value.parray, &source))) {
            if (memory) GlobalFree(memory);
            return picture;
        }
        std::memcpy(target, source, size);
        SafeArrayUnaccessData(value.parray);
        // The memory is unlocked before the stream takes it over.
        GlobalUnlock(memory);
        QuilComPtr<IStream> stream;
        // With TRUE, the stream frees the memory when it is released; only a failed creation
        // leaves it to be freed here.
        if (FAILED(CreateStreamOnHGlobal(memory, TRUE, stream.Put()))) {
            GlobalFree(memory);
            return picture;
        }
        // A failed decode resets the pointer, so callers get a null picture rather than a partial
        // one.
        if (FAILED(OleLoadPicture(stream.Get(), static_cast<LONG>(size), FALSE, IID_IPicture, picture.PutVoid())))
            picture.Reset();
        return picture;
    }

    // The picture as the file it was read from; a bitmap made in the program (which Wine
    // saves as nothing) as a 24-bit BMP file.
    static std::vector<unsigned char> FileBytesOf(IPicture* picture) {
        // Writes the picture into a growing memory stream. After the write, the stream's position
        // is its size. That size must be above 0 and below 0x7fffffff before the bytes are copied
        // out of the stream's global memory.
        std::vector<unsigned char> bytes;
        QuilComPtr<IStream> stream;
        LONG ignored = 0;  // Wine answers S_OK and leaves it 0: the stream tells the size
        ULARGE_INTEGER end{};
        HGLOBAL memory = nullptr;
        if (SUCCEEDED(CreateStreamOnHGlobal(nullptr, TRUE, stream.Put())) &&
            SUCCEEDED(picture->SaveAsFile(stream.Get(), TRUE, &ignored)) &&
            SUCCEEDED(stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_CUR, &end)) && end.QuadPart > 0 &&
            end.QuadPart < 0x7fffffff && SUCCEEDED(GetHGlobalFromStream(stream.Get(), &memory))) {
            if (const auto* source = static_cast<const unsigned char*>(GlobalLock(memory))) {
                bytes.assign(source, source + end.QuadPart);
                GlobalUnlock(memory);
            }
        }
        // The fallback runs only when saving produced nothing, and only for bitmap pictures, whose
        // handle is the HBITMAP.
        SHORT type = PICTYPE_NONE;
        OLE_HANDLE handle = 0;
        if (bytes.empty() && SUCCEEDED(picture->get_Type(&type)) && type == PICTYPE_BITMAP &&
            SUCCEEDED(picture->get_Handle(&handle)))
            bytes = BitmapFileBytes(reinterpret_cast<HBITMAP>(static_cast<UINT_PTR>(handle)));
        return bytes;
    }

    // Builds a bottom-up 24-bit BMP file: the file header, then the info header, then the pixel
    // rows. Each row is rounded up to 4 bytes. For example, width 10 gives 30, rounded to 32 bytes
    // per row; height 5 then gives 160 pixel bytes, plus 54 header bytes, for 214 in all.
    static std::vector<unsigned char> BitmapFileBytes(HBITMAP bitmap) {
        BITMAP shape{};
        if (!bitmap || !GetObject(bitmap, sizeof shape, &shape) || shape.bmWidth <= 0 || shape.bmHeight <= 0) return {};
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = shape.bmWidth;
        info.bmiHeader.biHeight = shape.bmHeight;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 24;
        info.bmiHeader.biCompression = BI_RGB;
        const size_t stride = (static_cast<size_t>(shape.bmWidth) * 3 + 3) & ~size_t{3};
        const size_t imageSize = stride * static_cast<size_t>(shape.bmHeight);
        const size_t headers = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
        std::vector<unsigned char> bytes(headers + imageSize);
        // The screen DC serves only for GetDIBits' conversion; pixels land directly after the two
        // headers.
        HDC screen = GetDC(nullptr);
        const int lines = GetDIBits(screen, bitmap, 0, static_cast<UINT>(shape.bmHeight), bytes.data() + headers, &info,
                                    DIB_RGB_COLORS);
        ReleaseDC(nullptr, screen);
        // If fewer lines were converted than the bitmap has, there is no file, and SavePicture
        // writes Null.
        if (lines != shape.bmHeight) return {};
        BITMAPFILEHEADER file{};
        file.bfType = 0x4D42;  // "BM"
        file.bfSize = static_cast<DWORD>(bytes.size());
        file.bfOffBits = static_cast<DWORD>(headers);
        // Set after GetDIBits, because the info header is copied into the file only below.
        info.bmiHeader.biSizeImage = static_cast<DWORD>(imageSize);
        std::memcpy(bytes.data(), &file, sizeof file);
        std::memcpy(bytes.data() + sizeof file, &info.bmiHeader, sizeof info.bmiHeader);
        return bytes;
    }

    // value keeps its old contents (Null from SavePicture) when there are no bytes or the array
    // can't be filled; it is cleared and replaced only once the array is complete.
    static void BytesOfPicture(IPicture* picture, VARIANT* value) {
        const std::vector<unsigned char> bytes = FileBytesOf(picture);
        if (bytes.empty()) return;
        SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(bytes.size()));
        void* target = nullptr;
        if (!array) return;
        if (FAILED(SafeArrayAccessData(array, &target))) {
            SafeArrayDestroy(array);
            return;
        }
        std::memcpy(target, bytes.data(), bytes.size());
        SafeArrayUnaccessData(array);
        VariantClear(value);
        value->vt = VT_ARRAY | VT_UI1;
        value->parray = array;
    }
};

// The DAO and ADO entry points share one implementation; a null recordset pointer makes each of
// them do nothing.
void QuilDaoFillBoundList(QuilDaoDatabase& database, QuilListControl& list, const char* recordset,
                          const char* bindColumn, const char* fillColumn) {
    QuilRecordBinding::FillList(database, list, recordset, bindColumn, fillColumn);
}
void QuilDaoSetBoundList(QuilDaoRecordset* records, const char* field, QuilListControl& list) {
    if (records) QuilRecordBinding::SetList(*records, field, list);
}
void QuilDaoLoadPicture(QuilDaoRecordset* records, const char* field, QuilImage& image) {
    if (records) QuilRecordBinding::LoadPicture(*records, field, image);
}
void QuilDaoSavePicture(QuilDaoRecordset* records, const char* field, QuilImage& image) {
    if (records) QuilRecordBinding::SavePicture(*records, field, image);
}
void QuilDaoMarkChanged(QuilWindow* form) { QuilRecordBinding::MarkChanged(form); }

void QuilADOFillBoundList(QuilADODatabase& database, QuilListControl& list, const char* recordset,
                          const char* bindColumn, const char* fillColumn) {
    QuilRecordBinding::FillList(database, list, recordset, bindColumn, fillColumn);
}
void QuilADOSetBoundList(QuilADORecordset* records, const char* field, QuilListControl& list) {
    if (records) QuilRecordBinding::SetList(*records, field, list);
}
void QuilADOLoadPicture(QuilADORecordset* records, const char* field, QuilImage& image) {
    if (records) QuilRecordBinding::LoadPicture(*records, field, image);
}
void QuilADOSavePicture(QuilADORecordset* records, const char* field, QuilImage& image) {
    if (records) QuilRecordBinding::SavePicture(*records, field, image);
}
void QuilADOMarkChanged(QuilWindow* form) { QuilRecordBinding::MarkChanged(form); }
