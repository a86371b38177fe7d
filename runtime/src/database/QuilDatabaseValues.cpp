/*
 * Converts between the database layer's Value and Windows text and COM VARIANTs. All text passes
 * through UTF-16: Widen decodes bytes from a code page and Narrow encodes them back.
 * CodePageToUtf8 and Utf8ToCodePage chain the two between the ANSI code page and UTF-8.
 * ValueToVariant maps each Value alternative to one VARIANT type. VariantToValue maps the common
 * VARIANT types directly, and sends any other type once more through itself after a type change.
 */
#include "QuilDatabaseValues.h"

#include <climits>
#include <cstring>

namespace quil::runtime {
namespace {

// Calls the API twice: first with no buffer to get the count of wide characters, then again to
// fill a string of exactly that size. The length is passed explicitly, so no terminator is counted
// or added, and zero bytes inside the text are converted too.
std::wstring Widen(UINT codePage, const char* text, int length) {
    // Zero or negative lengths return empty without calling the API.
    if (length <= 0) return {};
    const int wide = MultiByteToWideChar(codePage, 0, text, length, nullptr, 0);
    std::wstring result(static_cast<std::size_t>(wide), L'\0');
    MultiByteToWideChar(codePage, 0, text, length, result.data(), wide);
    return result;
}

// Uses the same two-call pattern as Widen, counting output bytes instead of wide characters; no
// default character is supplied.
std::string Narrow(UINT codePage, const wchar_t* text, int length) {
    if (length <= 0) return {};
    const int bytes = WideCharToMultiByte(codePage, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(codePage, 0, text, length, result.data(), bytes, nullptr, nullptr);
    return result;
}

}  // namespace

// A null pointer gives an empty string. strlen ends the text at its first zero byte. For example,
// where the ANSI code page is 1252, the single byte for "é" becomes two UTF-8 bytes.
std::string CodePageToUtf8(const char* text) {
    if (!text) return {};
    const std::wstring wide = Widen(CP_ACP, text, static_cast<int>(std::strlen(text)));
    return Narrow(CP_UTF8, wide.data(), static_cast<int>(wide.size()));
}

// Empty input reaches Widen's length guard and gives an empty result. Characters that have no form
// in the ANSI code page are replaced by the system's default character.
std::string Utf8ToCodePage(const std::string& text) {
    const std::wstring wide = Widen(CP_UTF8, text.data(), static_cast<int>(text.size()));
    return Narrow(CP_ACP, wide.data(), static_cast<int>(wide.size()));
}

// value is cleared first, so a BSTR or array it held is freed before its fields are overwritten.
void ValueToVariant(const database::Value& from, VARIANT* value) {
    VariantClear(value);
    if (const auto* number = std::get_if<std::int64_t>(&from)) {
        // LONG is 32 bits on Windows. For example, -5 stays VT_I4, while 3000000000 exceeds
        // LONG_MAX (2147483647) and becomes VT_I8.
        if (*number >= LONG_MIN && *number <= LONG_MAX) {
            value->vt = VT_I4;
            value->lVal = static_cast<LONG>(*number);
        } else {
            value->vt = VT_I8;
            value->llVal = *number;
        }
    } else if (const auto* real = std::get_if<double>(&from)) {
        value->vt = VT_R8;
        value->dblVal = *real;
    } else if (const auto* text = std::get_if<std::string>(&from)) {
        const std::wstring wide = Widen(CP_UTF8, text->data(), static_cast<int>(text->size()));
        value->vt = VT_BSTR;
        // The length is given explicitly, so the BSTR keeps every UTF-16 unit, including embedded
        // zeros.
        value->bstrVal = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
    } else if (const auto* bytes = std::get_if<database::Blob>(&from)) {
        // Makes a zero-based, one-dimensional byte array; an empty Blob gives a zero-length array,
        // and the copy below is skipped.
        SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(bytes->size()));
        // If the array can't be made, value is left as the VT_EMPTY that VariantClear produced.
        if (!array) return;
        void* data = nullptr;
        if (SUCCEEDED(SafeArrayAccessData(array, &data))) {
            if (!bytes->empty()) std::memcpy(data, bytes->data(), bytes->size());
            SafeArrayUnaccessData(array);
        }
        value->vt = VT_ARRAY | VT_UI1;
        value->parray = array;
    } else {
        // Null, and any Value alternative not matched above, becomes VT_NULL.
        value->vt = VT_NULL;
    }
}

database::Value VariantToValue(const VARIANT& value) {
    // A by-reference VARIANT is unwrapped one level. Other by-reference types fall through to the
    // type change at the end.
    const VARIANT* inner = value.vt == (VT_BYREF | VT_VARIANT) ? value.pvarVal : &value;
    switch (inner->vt) {
    case VT_EMPTY:
    case VT_NULL:
        return database::Null{};
    case VT_BOOL:
        // Any non-zero boolean, including VARIANT_TRUE (-1), becomes 1.
        return std::int64_t{inner->boolVal != VARIANT_FALSE ? 1 : 0};
    case VT_I1: return std::int64_t{inner->cVal};
    case VT_UI1: return std::int64_t{inner->bVal};
    case VT_I2: return std::int64_t{inner->iVal};
    case VT_UI2: return std::int64_t{inner->uiVal};
    case VT_I4: return std::int64_t{inner->lVal};
    // Even VT_UI4's largest value, 4294967295, fits in int64 without loss.
    case VT_UI4: return std::int64_t{inner->ulVal};
    case VT_INT: return std::int64_t{inner->intVal};
    case VT_UINT: return std::int64_t{inner->uintVal};
    case VT_I8: return std::int64_t{inner->llVal};
    case VT_R4: return double{inner->fltVal};
    case VT_R8: return inner->dblVal;
    case VT_BSTR:
        // A null BSTR is read as length 0 and gives an empty string; SysStringLen counts
        // characters, not bytes.
        return Narrow(CP_UTF8, inner->bstrVal, inner->bstrVal ? static_cast<int>(SysStringLen(inner->bstrVal)) : 0);
    case VT_ARRAY | VT_UI1: {
        database::Blob bytes;
        // The starting bounds make high < low, so if the bound queries fail the Blob stays empty.
        // Only the first dimension is read: bounds 0 and 9 give 10 bytes.
        LONG low = 0, high = -1;
        SafeArrayGetLBound(inner->parray, 1, &low);
        SafeArrayGetUBound(inner->parray, 1, &high);
        void* data = nullptr;
        if (high >= low && SUCCEEDED(SafeArrayAccessData(inner->parray, &data))) {
            const auto* first = static_cast<const unsigned char*>(data);
            bytes.assign(first, first + (high - low + 1));
            SafeArrayUnaccessData(inner->parray);
        }
        return bytes;
    }
    default:
        break;
    }
    // Every other type is changed into a temporary VARIANT, and the recursive call then handles it
    // as VT_R8 or VT_BSTR. A failed change leaves the result Null.
    VARIANT converted;
    VariantInit(&converted);
    // Currency, dates and decimals become doubles, so they keep their number; OLE dates count
    // days, so noon on day 1 gives 1.5. Everything else goes through its text.
    const VARTYPE wanted = (inner->vt == VT_CY || inner->vt == VT_DATE || inner->vt == VT_DECIMAL) ? VT_R8 : VT_BSTR;
    database::Value result = database::Null{};
    // The const_cast is needed only because the API's source parameter is not const.
    if (SUCCEEDED(VariantChangeType(&converted, const_cast<VARIANT*>(inner), 0, wanted)))
        result = VariantToValue(converted);
    // Frees whatever the conversion allocated; the result already holds its own copy of the value.
    VariantClear(&converted);
    return result;
}

}  // namespace quil::runtime
