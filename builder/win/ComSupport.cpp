/*
 * Converts text between UTF-8 and UTF-16, unwraps the VARIANT arguments the host sends into text,
 * numbers, objects and lists, and makes late-bound IDispatch calls by member name. Every variant
 * reader first goes through Inner, which removes one by-reference level, so a VT_BYREF|VT_VARIANT
 * argument and a plain one give the same result. LateGet, LateCall and LatePut all go through one
 * Invoke helper, which resolves the name with GetIDsOfNames and then invokes with the arguments
 * reversed. ListItems reuses LateGet for collection objects, so lists and calls share one path.
 */
#include "ComSupport.h"

#include <algorithm>

namespace quil::builder::win {

std::wstring Wide(std::string_view utf8) {
    if (utf8.empty()) return {};
    // The first call, with a null buffer and zero size, returns the UTF-16 unit count, and the
    // second fills a string of exactly that length; because an explicit length is passed, no
    // terminator is counted. For example, "héllo" (6 bytes) gives 5 units.
    const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
    return wide;
}

std::string Utf8(std::wstring_view wide) {
    if (wide.empty()) return {};
    // The same two-pass sizing runs in the other direction; a character outside the BMP arrives as
    // a surrogate pair of two units and leaves as four bytes.
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), size, nullptr, nullptr);
    return utf8;
}

std::wstring WideFromToolText(std::string_view bytes) {
    if (bytes.empty()) return {};
    const int count = static_cast<int>(bytes.size());
    // This strict pass returns 0 for any byte sequence that is not valid UTF-8, and that result is
    // what switches the conversion to the ANSI code page.
    int size = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(), count, nullptr, 0);
    UINT page = CP_UTF8;
    DWORD flags = MB_ERR_INVALID_CHARS;
    if (size <= 0) {
        page = CP_ACP;
        flags = 0;
        size = MultiByteToWideChar(page, flags, bytes.data(), count, nullptr, 0);
    }
    // The max covers a failed ANSI sizing too: the result is then an empty string rather than a
    // negative count cast to a huge size.
    std::wstring wide(static_cast<std::size_t>(std::max(size, 0)), L'\0');
    if (size > 0) MultiByteToWideChar(page, flags, bytes.data(), count, wide.data(), size);
    return wide;
}

// SysStringLen gives the stored length, so embedded nulls are kept; a null BSTR gives the empty
// string.
std::wstring BstrText(BSTR text) { return text ? std::wstring(text, SysStringLen(text)) : std::wstring(); }

const VARIANT& Inner(const VARIANT& value) {
    // Only one level is unwrapped, and a by-reference variant whose pointer is null is returned as
    // it stands.
    if (value.vt == (VT_BYREF | VT_VARIANT) && value.pvarVal) return *value.pvarVal;
    return value;
}

std::wstring VariantText(const VARIANT& value) {
    QuilVariant copy;
    // The copy lets the conversion work without touching the caller's variant; VariantCopy adds a
    // reference to any object inside it.
    VariantCopy(copy.Get(), const_cast<VARIANT*>(&Inner(value)));
    // Empty and null are answered here, before AsText is asked.
    if (copy.Type() == VT_EMPTY || copy.Type() == VT_NULL) return L"";
    return copy.AsText();
}

bool VariantLong(const VARIANT& value, long& number) {
    QuilVariant copy;
    VariantCopy(copy.Get(), const_cast<VARIANT*>(&Inner(value)));
    return copy.ToLong(&number);
}

QuilComPtr<IDispatch> VariantObject(const VARIANT& value) {
    const VARIANT& inner = Inner(value);
    IUnknown* object = nullptr;
    // Plain dispatch, plain unknown and by-reference dispatch are the accepted forms; any other
    // type leaves object null and the result empty.
    if (inner.vt == VT_DISPATCH) object = inner.pdispVal;
    else if (inner.vt == VT_UNKNOWN) object = inner.punkVal;
    else if (inner.vt == (VT_BYREF | VT_DISPATCH) && inner.ppdispVal) object = *inner.ppdispVal;
    QuilComPtr<IDispatch> dispatch;
    // QueryInterface both checks for IDispatch and adds the reference the returned pointer owns;
    // an object without IDispatch gives an empty pointer.
    if (object) object->QueryInterface(IID_IDispatch, dispatch.PutVoid());
    return dispatch;
}

namespace {

bool Invoke(IDispatch* object, const wchar_t* name, WORD kind, std::vector<VARIANT> arguments, VARIANT* result) {
    if (!object) return false;
    LPOLESTR member = const_cast<LPOLESTR>(name);
    DISPID id = 0;
    if (FAILED(object->GetIDsOfNames(IID_NULL, &member, 1, LOCALE_USER_DEFAULT, &id))) return false;
    std::reverse(arguments.begin(), arguments.end());  // automation passes the last argument first
    DISPPARAMS parameters{};
    parameters.rgvarg = arguments.empty() ? nullptr : arguments.data();
    parameters.cArgs = static_cast<UINT>(arguments.size());
    // Automation requires a property put to name its single argument DISPID_PROPERTYPUT; named
    // lives in this frame so that it outlives the Invoke call.
    DISPID named = DISPID_PROPERTYPUT;
    if (kind == DISPATCH_PROPERTYPUT) {
        parameters.rgdispidNamedArgs = &named;
        parameters.cNamedArgs = 1;
    }
    // The caller learns only whether the call worked, so no exception details are asked
    // for (Invoke takes a null EXCEPINFO) and none are made only to be freed.
    return SUCCEEDED(object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, kind, &parameters, result, nullptr, nullptr));
}

}  // namespace

bool LateGet(IDispatch* object, const wchar_t* name, QuilVariant& result, std::vector<VARIANT> arguments) {
    // Both flags are passed so that the name resolves whether the object exposes it as a property
    // or as a method.
    return Invoke(object, name, DISPATCH_PROPERTYGET | DISPATCH_METHOD, std::move(arguments), result.Put());
}

bool LateCall(IDispatch* object, const wchar_t* name, std::vector<VARIANT> arguments, QuilVariant* result) {
    QuilVariant ignored;
    // Invoke always gets a result variant: a local one when the caller wants none.
    return Invoke(object, name, DISPATCH_METHOD, std::move(arguments), result ? result->Put() : ignored.Put());
}

bool LatePut(IDispatch* object, const wchar_t* name, const VARIANT& value) {
    QuilVariant ignored;
    return Invoke(object, name, DISPATCH_PROPERTYPUT, {value}, ignored.Put());
}

std::vector<QuilVariant> ListItems(const VARIANT& list) {
    std::vector<QuilVariant> items;
    const VARIANT& inner = Inner(list);
    // A SAFEARRAY is read directly; any other variant is tried as a collection object below.
    if (inner.vt & VT_ARRAY) {
        SAFEARRAY* array = (inner.vt & VT_BYREF) ? (inner.pparray ? *inner.pparray : nullptr) : inner.parray;
        // Only one-dimensional arrays are read; any other shape gives an empty list.
        if (!array || SafeArrayGetDim(array) != 1) return items;
        // upper starts below lower, so if the bound calls fail the loop runs zero times.
        LONG lower = 0, upper = -1;
        SafeArrayGetLBound(array, 1, &lower);
        SafeArrayGetUBound(array, 1, &upper);
        // The element type comes from the variant, e.g. VT_ARRAY|VT_VARIANT gives VT_VARIANT.
        // Element types other than variant or dispatch still push one empty item per index, so
        // positions are kept.
        const VARTYPE element = static_cast<VARTYPE>(inner.vt & VT_TYPEMASK);
        for (LONG i = lower; i <= upper; ++i) {
            QuilVariant item;
            if (element == VT_VARIANT) {
                SafeArrayGetElement(array, &i, item.Get());
            } else if (element == VT_DISPATCH) {
                IDispatch* object = nullptr;
                if (SUCCEEDED(SafeArrayGetElement(array, &i, &object))) {
                    item.Get()->vt = VT_DISPATCH;
                    item.Get()->pdispVal = object;  // the element's reference, now the variant's
                }
            }
            items.push_back(item);
        }
        return items;
    }
    QuilComPtr<IDispatch> collection = VariantObject(inner);
    if (!collection) return items;
    QuilVariant count;
    long n = 0;
    // The count is asked for under the name count, and items are asked for by 1-based index up to
    // that count but never beyond 64. The first failing Item ends the list, keeping the items read
    // so far.
    if (!LateGet(collection.Get(), L"count", count) || !count.ToLong(&n)) return items;
    for (long i = 1; i <= n && i <= 64; ++i) {
        QuilVariant item;
        if (!LateGet(collection.Get(), L"Item", item, {*QuilVariant::Long(i).Get()})) break;
        items.push_back(item);
    }
    return items;
}

QuilVariant BoolVariant(bool value) {
    QuilVariant result;
    result.Get()->vt = VT_BOOL;
    result.Get()->boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    return result;
}

}  // namespace quil::builder::win
