/*
 * Finds an ActiveX control's event by name from the control's type information. ClassId turns the
 * kind key into a CLSID. ClassTypeInfo reads the class's type library id from the registry and
 * tries each registered version until one holds the class. DefaultSource picks the class's default
 * source interface. ActiveXEvent then scans that interface's functions for a name match and turns
 * the parameters into C++ type names with CppType. A failure at any step gives std::nullopt.
 */
#include "ActiveXEvents.h"

#include <windows.h>
#include <oleauto.h>

#include <vector>

#include "ComSupport.h"
#include "quil/QuilOwners.h"

namespace quil::builder::win {
namespace {

// Follows one level of VT_PTR. A pointer to a listed simple type becomes that type plus "*":
// VT_PTR to VT_I4 gives "long*", and VT_PTR to VT_BSTR gives "BSTR*". Any other referenced type,
// and any type not listed below, becomes "VARIANT*".
std::string CppType(const TYPEDESC& type) {
    if (type.vt == VT_PTR && type.lptdesc) {
        // By reference: the runtime hands these on as pointers the handler may write through.
        switch (type.lptdesc->vt) {
        case VT_I2: case VT_I4: case VT_INT: case VT_R4: case VT_R8: case VT_DATE: case VT_BSTR: case VT_BOOL:
            return CppType(*type.lptdesc) + "*";
        default:
            return "VARIANT*";
        }
    }
    switch (type.vt) {
    case VT_I1: return "char";
    case VT_UI1: return "unsigned char";
    case VT_I2: return "short";
    case VT_UI2: return "unsigned short";
    case VT_I4: case VT_INT: case VT_HRESULT: case VT_ERROR: return "long";
    case VT_UI4: case VT_UINT: return "unsigned long";
    case VT_BOOL: return "VARIANT_BOOL";
    case VT_R4: return "float";
    // An OLE date is a double, so VT_DATE maps to the same C++ type as VT_R8.
    case VT_R8: case VT_DATE: return "double";
    case VT_CY: return "CY";
    case VT_BSTR: return "BSTR";
    case VT_DISPATCH: return "IDispatch*";
    case VT_UNKNOWN: return "IUnknown*";
    case VT_USERDEFINED: return "long";  // enumerations arrive as integers
    default: return "VARIANT*";
    }
}

// A member's name and its parameters' names, owned.
std::vector<QuilBstr> MemberNames(ITypeInfo* info, MEMBERID member) {
    // GetNames puts the member's own name first and then its parameters' names, up to 64 entries.
    // Parameters past that limit get generated names in ActiveXEvent.
    BSTR names[64] = {};
    UINT count = 0;
    // On failure the count is reset, so the result is empty and no array slot is read.
    if (FAILED(info->GetNames(member, names, 64, &count))) count = 0;
    std::vector<QuilBstr> owned;
    owned.reserve(count);
    // Adopt takes ownership, so each BSTR is freed together with the vector.
    for (UINT n = 0; n < count; ++n) owned.push_back(QuilBstr::Adopt(names[n]));
    return owned;
}

// Reads the key's default (unnamed) value. Failing to open the key or to read the value gives an
// empty string.
std::wstring RegistryText(HKEY root, const std::wstring& key) {
    QuilRegKey opened;
    if (RegOpenKeyExW(root, key.c_str(), 0, KEY_READ, opened.Put()) != ERROR_SUCCESS) return L"";
    wchar_t value[260] = {};
    // One wchar_t of the zeroed buffer is held back, so a terminator remains even when the stored
    // value has none.
    DWORD size = sizeof value - sizeof(wchar_t);
    DWORD type = 0;
    if (RegQueryValueExW(opened.Get(), nullptr, nullptr, &type, reinterpret_cast<BYTE*>(value), &size) != ERROR_SUCCESS)
        return L"";
    return value;
}

}  // namespace

bool ClassId(std::string_view key, CLSID& id) {
    const std::wstring text = Wide(key);
    // A key that starts with '{' is parsed as a CLSID string; any other key is looked up as a
    // ProgID.
    return SUCCEEDED(key.substr(0, 1) == "{" ? CLSIDFromString(text.c_str(), &id) : CLSIDFromProgID(text.c_str(), &id));
}

QuilComPtr<ITypeInfo> ClassTypeInfo(const CLSID& id) {
    wchar_t idText[64];
    // The braced GUID text takes 39 characters with its terminator, so 64 is enough.
    StringFromGUID2(id, idText, 64);
    const std::wstring library = RegistryText(HKEY_CLASSES_ROOT, std::wstring(L"CLSID\\") + idText + L"\\TypeLib");
    GUID libraryId{};
    QuilComPtr<ITypeInfo> info;
    if (library.empty() || FAILED(CLSIDFromString(library.c_str(), &libraryId))) return info;
    QuilRegKey versions;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, (L"TypeLib\\" + library).c_str(), 0, KEY_READ, versions.Put()) != ERROR_SUCCESS)
        return info;
    wchar_t version[64];
    // Type library version keys are hexadecimal "major.minor", so "1.a" loads version 1.10. A
    // version that fails to load is skipped, and the first library that knows the class wins. If
    // none does, the returned pointer is empty.
    for (DWORD i = 0; RegEnumKeyW(versions.Get(), i, version, 64) == ERROR_SUCCESS; ++i) {
        wchar_t* minor = nullptr;
        const unsigned long major = wcstoul(version, &minor, 16);
        // A version key without a '.' is treated as minor version 0.
        const unsigned long minorNumber = minor && *minor == L'.' ? wcstoul(minor + 1, nullptr, 16) : 0;
        QuilComPtr<ITypeLib> loaded;
        if (FAILED(LoadRegTypeLib(libraryId, static_cast<WORD>(major), static_cast<WORD>(minorNumber), 0, loaded.Put())))
            continue;
        if (SUCCEEDED(loaded->GetTypeInfoOfGuid(id, info.Put()))) return info;
    }
    return info;
}

namespace {

// Only the count of implemented types is needed, so the attributes are released before the loop.
// The first implemented type flagged both FSOURCE and FDEFAULT is taken; if there is none, the
// result is empty.
QuilComPtr<ITypeInfo> DefaultSource(ITypeInfo* coclass) {
    QuilComPtr<ITypeInfo> source;
    TYPEATTR* attributes = nullptr;
    if (FAILED(coclass->GetTypeAttr(&attributes))) return source;
    const WORD count = attributes->cImplTypes;
    coclass->ReleaseTypeAttr(attributes);
    for (UINT i = 0; i < count; ++i) {
        INT flags = 0;
        HREFTYPE reference = 0;
        if (FAILED(coclass->GetImplTypeFlags(i, &flags)) || !(flags & IMPLTYPEFLAG_FSOURCE) ||
            !(flags & IMPLTYPEFLAG_FDEFAULT) || FAILED(coclass->GetRefTypeOfImplType(i, &reference)))
            continue;
        coclass->GetRefTypeInfo(reference, source.Put());
        break;
    }
    return source;
}

}  // namespace

std::optional<EventSignature> ActiveXEvent(std::string_view kindKey, std::string_view eventName) {
    CLSID id{};
    if (!ClassId(kindKey, id)) return std::nullopt;
    QuilComPtr<ITypeInfo> coclass = ClassTypeInfo(id);
    if (!coclass) return std::nullopt;
    QuilComPtr<ITypeInfo> source = DefaultSource(coclass.Get());
    if (!source) return std::nullopt;
    TYPEATTR* attributes = nullptr;
    if (FAILED(source->GetTypeAttr(&attributes))) return std::nullopt;
    // cFuncs is copied out before ReleaseTypeAttr, because the attributes must not be read after
    // release.
    const WORD functions = attributes->cFuncs;
    source->ReleaseTypeAttr(attributes);
    const std::wstring wanted = Wide(eventName);
    for (UINT i = 0; i < functions; ++i) {
        FUNCDESC* function = nullptr;
        if (FAILED(source->GetFuncDesc(i, &function))) continue;
        const std::vector<QuilBstr> names = MemberNames(source.Get(), function->memid);
        std::optional<EventSignature> found;
        // The match ignores case, so "click" finds "Click". names[0] is the function's own name.
        if (!names.empty() && names[0].Get() && _wcsicmp(names[0].Get(), wanted.c_str()) == 0) {
            EventSignature signature;
            signature.dispId = static_cast<int>(function->memid);
            for (SHORT p = 0; p < function->cParams; ++p) {
                // Parameter p's name is names[p + 1]. A parameter with no name is numbered from 1,
                // so an unnamed third parameter becomes "p3".
                const std::size_t index = static_cast<std::size_t>(p) + 1;
                const std::wstring name = index < names.size() && names[index].Get() ? names[index].Text()
                                                                                      : L"p" + std::to_wstring(p + 1);
                signature.params.push_back({Utf8(name), CppType(function->lprgelemdescParam[p].tdesc)});
            }
            found = signature;
        }
        // Each FUNCDESC is released before returning or moving on, so a match does not leak the
        // description it came from.
        source->ReleaseFuncDesc(function);
        if (found) return found;
    }
    return std::nullopt;
}

}  // namespace quil::builder::win
