/*
 * Serves a form's text and binary blobs as a read-only property bag. An instance is opened from
 * resources, files or raw bytes; callers then select a block (0 is the form, 1 to ControlCount its
 * controls) and read keys from it. FindInBlock searches only the selected block's line range. Read
 * hands out text as variants converted to the requested type. It turns "BLOB:" references into
 * pictures, "BeginFont" into font objects, and "IDispatchStart" sections into nested objects that
 * load from this same bag with the block range narrowed.
 */
#include "quil/QuilFormReader.h"

#include <olectl.h>

#include <cstring>
#include <string>

#include "quil/form/FormFont.h"
#include "quil/form/FormSource.h"
#include "quil/form/PictureBlob.h"
#include "TextConversion.h"

using quil::form::KeyMatch;
using quil::form::LineClass;

namespace {

// A value starting with this refers to a blob by the integer after its five characters.
constexpr char kBlobPrefix[] = "BLOB:";

bool IsBlobReference(const char* value) { return std::strncmp(value, kBlobPrefix, 5) == 0; }

// Frees the global memory on scope exit unless handle has been cleared to hand the memory on.
struct GlobalMemory {
    HGLOBAL handle;
    ~GlobalMemory() { if (handle) GlobalFree(handle); }
};

}  // namespace

QuilComPtr<QuilFormReader> QuilFormReader::Create() { return QuilComPtr<QuilFormReader>(new QuilFormReader()); }

bool QuilFormReader::Open(HINSTANCE module, const char* formName) {
    quil::form::FormSourceBytes bytes;
    if (!quil::form::LoadFormResources(module, formName, bytes, error_)) return false;
    return OpenBytes(bytes.text.data(), bytes.text.size(), bytes.blobs.data(), bytes.blobs.size());
}

bool QuilFormReader::OpenFile(const wchar_t* formPath) {
    quil::form::FormSourceBytes bytes;
    if (!quil::form::LoadFormFiles(formPath, bytes, error_)) return false;
    return OpenBytes(bytes.text.data(), bytes.text.size(), bytes.blobs.data(), bytes.blobs.size());
}

// Blobs are parsed first; a failure there returns false and leaves the text unparsed. A null text
// is parsed as empty, and the selection returns to block 0.
bool QuilFormReader::OpenBytes(const char* text, size_t textSize, const void* blobs, size_t blobSize) {
    error_.clear();
    current_ = 0;
    if (!blobs_.Parse(blobs, blobSize, error_)) return false;
    text_.Parse(text, text ? textSize : 0);
    return true;
}

// Valid indexes run from 0 to ControlCount inclusive, since block 0 is the form's own; any output
// pointer may be null.
bool QuilFormReader::GetControlEntry(int index, const char** kind, const char** name, RECT* rect) const {
    if (index < 0 || index > text_.ControlCount()) return false;
    const quil::form::Block& block = text_.BlockAt(index);
    if (kind) *kind = block.kind;
    if (name) *name = block.name;
    if (rect) *rect = RECT{block.rect.left, block.rect.top, block.rect.right, block.rect.bottom};
    return true;
}

bool QuilFormReader::SelectBlock(int index) {
    if (index < 0 || index > text_.ControlCount()) return false;
    current_ = index;
    return true;
}

// Returns a line number within the selected block, with 0 meaning not found, which is how every
// caller here treats it.
int QuilFormReader::FindInBlock(const char* key, KeyMatch match) const {
    const quil::form::Block& block = text_.BlockAt(current_);
    return text_.FindProperty(block.firstLine, block.lastLine, key, match);
}

// Keys match case-insensitively here, unlike Read, which asks for an exact match.
HRESULT QuilFormReader::GetTextPtr(const char* key, const char** value) const {
    const int line = FindInBlock(key, KeyMatch::IgnoreCase);
    *value = line ? text_.LineAt(line).value : nullptr;
    return line ? S_OK : E_INVALIDARG;
}

const char* QuilFormReader::GetTextPtr(const char* key) const {
    const char* value = nullptr;
    GetTextPtr(key, &value);
    return value;
}

HRESULT QuilFormReader::GetText(const char* key, char* buffer, int bufferSize) const {
    const char* value = GetTextPtr(key);
    if (!value || !buffer || bufferSize <= 0) return E_INVALIDARG;
    // Copies at most bufferSize - 1 characters and always terminates: bufferSize 4 with "Hello"
    // gives "Hel".
    const size_t room = static_cast<size_t>(bufferSize) - 1;
    const size_t length = strnlen(value, room);
    std::memcpy(buffer, value, length);
    buffer[length] = '\0';
    return S_OK;
}

HRESULT QuilFormReader::GetInt(const char* key, int* value) const {
    const char* text = GetTextPtr(key);
    if (!text || !value) return E_INVALIDARG;
    *value = quil::form::LeadingInteger(text);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE QuilFormReader::QueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    // Only IUnknown and IPropertyBag are answered, and each success adds a reference for the
    // caller.
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IPropertyBag)) {
        *object = static_cast<IPropertyBag*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE QuilFormReader::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&references_)); }

ULONG STDMETHODCALLTYPE QuilFormReader::Release() {
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
}

// The bag is read-only.
HRESULT STDMETHODCALLTYPE QuilFormReader::Write(LPCOLESTR, VARIANT*) { return E_NOTIMPL; }

HRESULT STDMETHODCALLTYPE QuilFormReader::Read(LPCOLESTR name, VARIANT* value, IErrorLog*) {
    if (!name || !value) return E_POINTER;
    // Narrow and the std::string copies may throw; any exception becomes E_OUTOFMEMORY rather than
    // crossing the COM boundary.
    try {
        const std::string key = quil::text::Narrow(name);
        const int line = FindInBlock(key.c_str(), KeyMatch::Exact);
        if (!line) return E_INVALIDARG;
        const char* text = text_.LineAt(line).value;
        const VARTYPE requested = V_VT(value);
        // The caller's requested type decides first: an object type goes to ReadObject. Otherwise
        // blob and font values still come back as IDispatch objects, and everything else as text.
        if (requested == VT_UNKNOWN || requested == VT_DISPATCH) return ReadObject(line, text, requested, value);
        if (IsBlobReference(text)) return ReadPicture(text, VT_DISPATCH, value);
        if (std::strcmp(text, "BeginFont") == 0) return ReadObject(line, text, VT_DISPATCH, value);
        return ReadText(text, requested, value);
    } catch (...) {
        return E_OUTOFMEMORY;
    }
}

HRESULT QuilFormReader::ReadObject(int line, const char* value, VARTYPE requested, VARIANT* variant) {
    if (IsBlobReference(value)) return ReadPicture(value, requested, variant);
    if (std::strcmp(value, "BeginFont") == 0) {
        const IID& iid = requested == VT_UNKNOWN ? IID_IUnknown : IID_IDispatch;
        void* font = nullptr;
        const HRESULT hr = quil::form::CreateFontObject(quil::form::ReadFontBlock(text_, line), iid, &font);
        if (FAILED(hr)) return hr;
        V_VT(variant) = requested;
        V_UNKNOWN(variant) = static_cast<IUnknown*>(font);
        return S_OK;
    }
    // A nested object requires the variant to already hold the object to be loaded, which
    // ReadNestedObject checks.
    if (std::strcmp(value, "IDispatchStart") == 0) return ReadNestedObject(line, variant);
    return E_INVALIDARG;
}

HRESULT QuilFormReader::ReadPicture(const char* value, VARTYPE requested, VARIANT* variant) const {
    const std::uint8_t* bytes = nullptr;
    size_t size = 0;
    if (!blobs_.Get(quil::form::LeadingInteger(value + 5), &bytes, &size) || size == 0) return E_INVALIDARG;
    // The system's loader trusts the sizes inside a picture; a damaged one must not get there.
    if (!quil::form::IsLoadablePicture(bytes, size)) return E_INVALIDARG;

    // OleLoadPicture reads from a stream, and CreateStreamOnHGlobal needs movable global memory,
    // so the blob is copied there.
    GlobalMemory memory{GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size)};
    void* target = memory.handle ? GlobalLock(memory.handle) : nullptr;
    if (!target) return E_INVALIDARG;
    std::memcpy(target, bytes, size);
    GlobalUnlock(memory.handle);

    QuilComPtr<IStream> stream;
    // With TRUE the stream frees the memory on its final release, which is why the guard's handle
    // is cleared next.
    if (FAILED(CreateStreamOnHGlobal(memory.handle, TRUE, stream.Put()))) return E_INVALIDARG;
    memory.handle = nullptr;  // the stream frees it now

    const IID& iid = requested == VT_UNKNOWN ? IID_IUnknown : IID_IDispatch;
    void* picture = nullptr;
    if (FAILED(OleLoadPicture(stream.Get(), static_cast<LONG>(size), FALSE, iid, &picture)) || !picture)
        return E_INVALIDARG;
    V_VT(variant) = requested;
    V_UNKNOWN(variant) = static_cast<IUnknown*>(picture);
    return S_OK;
}

// Loads an object the caller already holds from the lines between key = IDispatchStart and the
// next line with the same key and IDispatchEnd. The selected block is narrowed to those lines and
// this bag is passed to the object's Load, so its Read calls see only its own properties; a
// section nested inside goes through the same save, narrow and restore. Without an end line the
// range runs to the block's end.
HRESULT QuilFormReader::ReadNestedObject(int startLine, VARIANT* variant) {
    if ((V_VT(variant) != VT_UNKNOWN && V_VT(variant) != VT_DISPATCH) || !V_UNKNOWN(variant)) return E_INVALIDARG;
    QuilComPtr<IPersistPropertyBag> persist;
    if (FAILED(V_UNKNOWN(variant)->QueryInterface(IID_IPersistPropertyBag, persist.PutVoid())) || !persist)
        return E_INVALIDARG;

    quil::form::Block& block = text_.MutableBlock(current_);
    const int savedFirst = block.firstLine, savedLast = block.lastLine;
    const char* name = text_.LineAt(startLine).key;
    int endLine = 0;
    for (int number = startLine + 1; number < savedLast; ++number) {
        const quil::form::Line& line = text_.LineAt(number);
        if (line.kind == LineClass::Property && std::strcmp(line.key, name) == 0 &&
            std::strcmp(line.value, "IDispatchEnd") == 0) {
            endLine = number;
            break;
        }
    }
    block.firstLine = startLine + 1;
    if (endLine) block.lastLine = endLine;
    persist->Load(this, nullptr);
    if (endLine)
        for (int number = startLine; number <= endLine; ++number) text_.HideLine(number);
    // The nested load may have selected another block; ours is the one to restore.
    quil::form::Block& restored = text_.MutableBlock(current_);
    restored.firstLine = savedFirst;
    restored.lastLine = savedLast;
    return S_OK;
}

HRESULT QuilFormReader::ReadText(const char* value, VARTYPE requested, VARIANT* variant) const {
    // ActiveX controls keep line breaks in single-line values as 0xFE (CR) and 0xFD (LF).
    std::string text(value);
    for (char& c : text) {
        if (c == '\xFE') c = '\r';
        else if (c == '\xFD') c = '\n';
    }
    const std::wstring wide = quil::text::Widen(text.c_str());
    BSTR string = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
    if (!string) return E_OUTOFMEMORY;
    V_VT(variant) = VT_BSTR;
    V_BSTR(variant) = string;
    // VT_EMPTY asks for whatever type the bag holds, which here is text.
    if (requested == VT_BSTR || requested == VT_EMPTY) return S_OK;
    // The BSTR is converted in place; on failure it is cleared so it does not leak, and the
    // variant is left empty.
    const HRESULT hr = VariantChangeType(variant, variant, 0, requested);
    if (FAILED(hr)) VariantClear(variant);
    return hr;
}
