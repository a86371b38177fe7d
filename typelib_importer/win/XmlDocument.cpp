/*
 * Drives the system XML parser late-bound through member ids looked up once in Create, so every
 * later call depends on Create having succeeded. Load and LoadText switch async off before
 * loading, so the load call returns only after parsing. Each load, and Transform, succeeds only
 * when both the returned value and the driver's last result say so. Automation exceptions are
 * caught, deleted and reported as false.
 */
#include "XmlDocument.h"

#include "quil/QuilOwners.h"

namespace typeforge {

namespace {

DISPID IdOf(IDispatch* object, const wchar_t* name) {
    DISPID id = DISPID_UNKNOWN;
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    // A failed lookup yields DISPID_UNKNOWN, which Create and the optional members test for.
    if (FAILED(object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id))) return DISPID_UNKNOWN;
    return id;
}

}  // namespace

bool XmlDocument::Create() {
    if (!driver_.CreateObject("Microsoft.XMLDOM.1.0")) return false;
    IDispatch* object = driver_.m_pDispatch;
    async_ = IdOf(object, L"async");
    transformNode_ = IdOf(object, L"transformNode");
    load_ = IdOf(object, L"load");
    firstChild_ = IdOf(object, L"firstChild");
    preserveWhiteSpace_ = IdOf(object, L"preserveWhiteSpace");
    loadXml_ = IdOf(object, L"loadXML");
    // preserveWhiteSpace and loadXML are optional here, because their own methods check the id
    // before using it.
    return async_ != DISPID_UNKNOWN && transformNode_ != DISPID_UNKNOWN && load_ != DISPID_UNKNOWN &&
           firstChild_ != DISPID_UNKNOWN;
}

void XmlDocument::PreserveWhiteSpace() {
    if (preserveWhiteSpace_ == DISPID_UNKNOWN) return;
    try {
        driver_.Put(preserveWhiteSpace_, true);
    } catch (QuilCOMException* error) {
        // The driver throws exceptions by pointer, so each catch deletes the object.
        delete error;
    }
}

bool XmlDocument::Load(const std::wstring& path) {
    const std::wstring url = L"file://" + path;
    try {
        driver_.Put(async_, false);
        QuilBstr text(url);
        const bool loaded = driver_.Call<bool>(load_, text.Get());
        return loaded && SUCCEEDED(driver_.GetLastResult());
    } catch (QuilCOMException* error) {
        delete error;
        return false;
    }
}

bool XmlDocument::LoadText(const std::wstring& text) {
    if (loadXml_ == DISPID_UNKNOWN) return false;
    try {
        driver_.Put(async_, false);
        QuilBstr document(text);
        const bool loaded = driver_.Call<bool>(loadXml_, document.Get());
        return loaded && SUCCEEDED(driver_.GetLastResult());
    } catch (QuilCOMException* error) {
        delete error;
        return false;
    }
}

bool XmlDocument::Transform(XmlDocument& templateDocument, std::wstring& result) {
    try {
        // The template's own dispatch pointer is passed as the transform's argument.
        QuilBstr text = QuilBstr::Adopt(driver_.Call<BSTR>(transformNode_, templateDocument.driver_.m_pDispatch));
        if (FAILED(driver_.GetLastResult())) return false;
        result = text.Text();
        return true;
    } catch (QuilCOMException* error) {
        delete error;
        return false;
    }
}

}  // namespace typeforge
