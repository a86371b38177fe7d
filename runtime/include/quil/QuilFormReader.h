// QuilFormReader: reads one form description for the window being created, hands each
// control its block of lines, and is the property bag that ActiveX controls load from.
#pragma once

#include <windows.h>
#include <ocidl.h>

#include <string>

#include "quil/QuilOwners.h"
#include "quil/form/FormBlobs.h"
#include "quil/form/FormText.h"

class QuilFormReader final : public IPropertyBag {
public:
    // A new reader with one reference, owned by the returned pointer.
    static QuilComPtr<QuilFormReader> Create();

    // From the "FORM" and "FORMDATA" resources of a module; name may be MAKEINTRESOURCE.
    bool Open(HINSTANCE module, const char* formName);
    // From a ".form" file and the ".dtx" file beside it.
    bool OpenFile(const wchar_t* formPath);
    // From bytes already in memory (the text and the blob table, as stored).
    bool OpenBytes(const char* text, size_t textSize, const void* blobs, size_t blobSize);
    // Why the last Open failed.
    const std::string& GetLastError() const { return error_; }

    int GetControlCount() const { return text_.ControlCount(); }
    // Index 0 is the form itself, 1..GetControlCount() the controls.
    bool GetControlEntry(int index, const char** kind, const char** name, RECT* rect) const;
    bool SelectBlock(int index);
    int GetSelectedBlock() const { return current_; }

    // Look-ups in the selected block; keys compare ignoring case. The text is always
    // NUL-terminated within bufferSize bytes.
    HRESULT GetText(const char* key, char* buffer, int bufferSize) const;
    HRESULT GetInt(const char* key, int* value) const;
    HRESULT GetTextPtr(const char* key, const char** value) const;
    const char* GetTextPtr(const char* key) const;

    const quil::form::FormText& Text() const { return text_; }
    const quil::form::FormBlobs& Blobs() const { return blobs_; }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    // IPropertyBag
    HRESULT STDMETHODCALLTYPE Read(LPCOLESTR name, VARIANT* value, IErrorLog* log) override;
    HRESULT STDMETHODCALLTYPE Write(LPCOLESTR name, VARIANT* value) override;

private:
    QuilFormReader() = default;
    ~QuilFormReader() = default;

    HRESULT ReadObject(int line, const char* value, VARTYPE requested, VARIANT* variant);
    HRESULT ReadPicture(const char* value, VARTYPE requested, VARIANT* variant) const;
    HRESULT ReadNestedObject(int line, VARIANT* variant);
    HRESULT ReadText(const char* value, VARTYPE requested, VARIANT* variant) const;
    int FindInBlock(const char* key, quil::form::KeyMatch match) const;

    LONG references_ = 1;
    quil::form::FormText text_;
    quil::form::FormBlobs blobs_;
    int current_ = 0;
    std::string error_;
};
