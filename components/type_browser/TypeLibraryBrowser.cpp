/*
 * Wraps one loaded ITypeLib and reads it into plain structs of strings and numbers. Each of the
 * three Open calls first drops any library already held, then sets error_ on failure or clears it
 * on success. Library, TypeCount, FindType and Type read whatever library is open. Type walks a
 * type's functions, variables and implemented interfaces, renders each TYPEDESC with the static
 * TypeText and ShapeOf, and releases every descriptor it obtains. The helpers above turn GUIDs,
 * kinds and constant VARIANTs into text, and find a class's library under HKEY_CLASSES_ROOT.
 */
#include "TypeLibraryBrowser.h"

#include <oleauto.h>

namespace typebrowser {
namespace {

// The text of a string the caller now owns.
std::wstring Take(BSTR text) { return QuilBstr::Adopt(text).Text(); }

// StringFromGUID2 writes the braced form, 38 characters plus the terminator, which fits in 64.
// Because the buffer starts zeroed, a failed call yields an empty string.
std::wstring GuidText(const GUID& guid) {
    wchar_t text[64] = {};
    StringFromGUID2(guid, text, 64);
    return text;
}

// Any kind not listed, including TKIND_MAX (the default in TypeDescription), becomes "unknown".
std::wstring KindName(TYPEKIND kind) {
    switch (kind) {
    case TKIND_ENUM: return L"enum";
    case TKIND_RECORD: return L"record";
    case TKIND_MODULE: return L"module";
    case TKIND_INTERFACE: return L"interface";
    case TKIND_DISPATCH: return L"dispinterface";
    case TKIND_COCLASS: return L"coclass";
    case TKIND_ALIAS: return L"alias";
    case TKIND_UNION: return L"union";
    default: return L"unknown";
    }
}

// A BSTR is returned as it is, and a null one becomes empty. Any other type is converted into a
// temporary BSTR, so a VT_I4 holding 42 gives "42"; if the conversion fails the result is "?". The
// const_cast only satisfies the API's non-const source parameter.
std::wstring PlainVariantText(const VARIANT& value) {
    if (V_VT(&value) == VT_BSTR) return V_BSTR(&value) ? V_BSTR(&value) : L"";
    QuilVariant text;
    if (FAILED(VariantChangeType(text.Put(), const_cast<VARIANT*>(&value), 0, VT_BSTR))) return L"?";
    return text.AsText();
}

// Only strings are quoted: a BSTR Hi gives "Hi" with its quotes, while 42 stays 42.
std::wstring VariantText(const VARIANT& value) {
    if (V_VT(&value) == VT_BSTR) return L"\"" + PlainVariantText(value) + L"\"";
    return PlainVariantText(value);
}

// A class's registered library: "CLSID\{...}\TypeLib" and, when given, "Version" ("1.0").
bool RegisteredLibraryOfClass(const std::wstring& classId, std::wstring& libraryId, WORD& major, WORD& minor) {
    // Reads the default value of a subkey. Size is given in bytes. Any failure, including a
    // missing key, gives an empty string, which the caller treats as absent.
    auto read = [](const std::wstring& key) {
        wchar_t value[256] = {};
        LONG size = sizeof value;
        if (RegQueryValueW(HKEY_CLASSES_ROOT, key.c_str(), value, &size) != ERROR_SUCCESS) return std::wstring();
        return std::wstring(value);
    };
    libraryId = read(L"CLSID\\" + classId + L"\\TypeLib");
    // With no TypeLib entry the function fails and leaves major and minor as the caller set them.
    if (libraryId.empty()) return false;
    std::wstring version = read(L"CLSID\\" + classId + L"\\Version");
    if (version.empty()) {
        // The highest version registered for the library.
        QuilRegKey versions;
        // If the library's key cannot be opened the function fails, even though libraryId has
        // already been filled in.
        if (RegOpenKeyExW(HKEY_CLASSES_ROOT, (L"TypeLib\\" + libraryId).c_str(), 0, KEY_READ, versions.Put()) != ERROR_SUCCESS)
            return false;
        wchar_t name[64];
        // Enumerates until the first failure, which ends the list. length is reset on each pass
        // because RegEnumKeyExW overwrites it with the name's length.
        for (DWORD i = 0;; ++i) {
            DWORD length = 64;
            if (RegEnumKeyExW(versions.Get(), i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
            // Versions are compared as decimal numbers, so "2.1" wins over "1.0".
            if (version.empty() || wcstod(name, nullptr) > wcstod(version.c_str(), nullptr)) version = name;
        }
    }
    const size_t dot = version.find(L'.');
    // Both parts are read as hex: "1.a" gives major 1 and minor 10, and "3" with no dot gives 3.0.
    major = static_cast<WORD>(wcstoul(version.c_str(), nullptr, 16));
    minor = dot == std::wstring::npos ? 0 : static_cast<WORD>(wcstoul(version.c_str() + dot + 1, nullptr, 16));
    return true;
}

}  // namespace

TypeLibraryBrowser::~TypeLibraryBrowser() { Close(); }

void TypeLibraryBrowser::Close() {
    library_.Reset();
}

// REGKIND_NONE loads the library without registering it. On failure the library is dropped and
// error_ records the path and the HRESULT.
bool TypeLibraryBrowser::OpenFile(const std::wstring& path) {
    Close();
    const HRESULT hr = LoadTypeLibEx(path.c_str(), REGKIND_NONE, library_.Put());
    if (FAILED(hr)) {
        library_.Reset();
        error_ = L"cannot load the type library " + path + L" (error 0x" + std::to_wstring(static_cast<unsigned long>(hr)) + L")";
        return false;
    }
    error_.clear();
    return true;
}

// A parse failure and a load failure give the same message. LCID 0 is passed to LoadRegTypeLib.
bool TypeLibraryBrowser::OpenRegistered(const std::wstring& libraryId, WORD major, WORD minor) {
    Close();
    GUID guid{};
    if (FAILED(CLSIDFromString(libraryId.c_str(), &guid)) || FAILED(LoadRegTypeLib(guid, major, minor, 0, library_.Put()))) {
        library_.Reset();
        error_ = L"no registered type library " + libraryId;
        return false;
    }
    error_.clear();
    return true;
}

// Closing first means a failed registry lookup also leaves no library open.
bool TypeLibraryBrowser::OpenForClass(const std::wstring& classId) {
    Close();
    std::wstring libraryId;
    WORD major = 0, minor = 0;
    if (!RegisteredLibraryOfClass(classId, libraryId, major, minor)) {
        error_ = L"no registered type library for the class " + classId;
        return false;
    }
    return OpenRegistered(libraryId, major, minor);
}

// Index -1 asks for the library's own documentation. If GetLibAttr fails, the guid stays empty and
// the version stays 0.0.
LibraryInfo TypeLibraryBrowser::Library() const {
    LibraryInfo info;
    if (!library_) return info;
    BSTR name = nullptr, doc = nullptr, help = nullptr;
    library_->GetDocumentation(-1, &name, &doc, &info.helpContext, &help);
    info.name = Take(name);
    info.documentation = Take(doc);
    info.helpFile = Take(help);
    TLIBATTR* attributes = nullptr;
    if (SUCCEEDED(library_->GetLibAttr(&attributes))) {
        info.guid = GuidText(attributes->guid);
        info.major = attributes->wMajorVerNum;
        info.minor = attributes->wMinorVerNum;
        library_->ReleaseTLibAttr(attributes);
    }
    return info;
}

// This is 0 with no library, so loops over types do nothing.
int TypeLibraryBrowser::TypeCount() const { return library_ ? static_cast<int>(library_->GetTypeInfoCount()) : 0; }

// A linear, case-sensitive scan that returns the first exact match.
int TypeLibraryBrowser::FindType(const std::wstring& name) const {
    for (int i = 0; i < TypeCount(); ++i) {
        BSTR found = nullptr;
        library_->GetDocumentation(i, &found, nullptr, nullptr, nullptr);
        if (Take(found) == name) return i;
    }
    return -1;
}

// Recursive, with each pointer level appending "*": a VT_PTR to a VT_PTR to VT_I4 gives "long**".
// A user-defined type without a context, or one whose lookup fails, gives "?". An unlisted vt
// gives its number, e.g. VT_DECIMAL as "VT_14".
std::wstring TypeLibraryBrowser::TypeText(ITypeInfo* context, const TYPEDESC& type) {
    switch (type.vt) {
    case VT_PTR: return TypeText(context, *type.lptdesc) + L"*";
    case VT_SAFEARRAY: return L"SAFEARRAY(" + TypeText(context, *type.lptdesc) + L")";
    case VT_CARRAY: return TypeText(context, type.lpadesc->tdescElem) + L"[]";
    case VT_USERDEFINED: {
        QuilComPtr<ITypeInfo> referenced;
        if (!context || FAILED(context->GetRefTypeInfo(type.hreftype, referenced.Put()))) return L"?";
        QuilBstr name;
        referenced->GetDocumentation(MEMBERID_NIL, name.Put(), nullptr, nullptr, nullptr);
        return name.Text();
    }
    case VT_I1: return L"char";
    case VT_UI1: return L"unsigned char";
    case VT_I2: return L"short";
    case VT_UI2: return L"unsigned short";
    case VT_I4: return L"long";
    case VT_UI4: return L"unsigned long";
    case VT_I8: return L"int64";
    case VT_UI8: return L"uint64";
    case VT_INT: return L"int";
    case VT_UINT: return L"unsigned int";
    case VT_R4: return L"float";
    case VT_R8: return L"double";
    case VT_CY: return L"CURRENCY";
    case VT_DATE: return L"DATE";
    case VT_BSTR: return L"BSTR";
    case VT_DISPATCH: return L"IDispatch*";
    case VT_UNKNOWN: return L"IUnknown*";
    case VT_ERROR: return L"SCODE";
    case VT_BOOL: return L"VARIANT_BOOL";
    case VT_VARIANT: return L"VARIANT";
    case VT_VOID: return L"void";
    case VT_HRESULT: return L"HRESULT";
    case VT_LPSTR: return L"LPSTR";
    case VT_LPWSTR: return L"LPWSTR";
    default: return L"VT_" + std::to_wstring(type.vt);
    }
}

// Follows the same recursion as TypeText but keeps vt numbers. When a user type cannot be
// resolved, userName stays empty and userKind stays TKIND_MAX.
TypeShape TypeLibraryBrowser::ShapeOf(ITypeInfo* context, const TYPEDESC& type) {
    TypeShape shape;
    shape.vt = type.vt;
    switch (type.vt) {
    case VT_PTR:
    case VT_SAFEARRAY:
        shape.element.push_back(ShapeOf(context, *type.lptdesc));
        break;
    case VT_CARRAY:
        shape.element.push_back(ShapeOf(context, type.lpadesc->tdescElem));
        break;
    case VT_USERDEFINED: {
        QuilComPtr<ITypeInfo> referenced;
        if (!context || FAILED(context->GetRefTypeInfo(type.hreftype, referenced.Put()))) break;
        QuilBstr name;
        referenced->GetDocumentation(MEMBERID_NIL, name.Put(), nullptr, nullptr, nullptr);
        shape.userName = name.Text();
        TYPEATTR* attributes = nullptr;
        if (SUCCEEDED(referenced->GetTypeAttr(&attributes))) {
            shape.userKind = attributes->typekind;
            referenced->ReleaseTypeAttr(attributes);
        }
        break;
    }
    default:
        break;
    }
    return shape;
}

TypeDescription TypeLibraryBrowser::Type(int index) const {
    TypeDescription result;
    QuilComPtr<ITypeInfo> owned;
    // The index is cast to UINT, so FindType's -1 becomes out of range, GetTypeInfo fails, and an
    // empty description comes back.
    if (!library_ || FAILED(library_->GetTypeInfo(static_cast<UINT>(index), owned.Put()))) return result;
    ITypeInfo* info = owned.Get();
    BSTR name = nullptr, doc = nullptr, help = nullptr;
    info->GetDocumentation(MEMBERID_NIL, &name, &doc, &result.helpContext, &help);
    result.name = Take(name);
    result.documentation = Take(doc);
    result.helpFile = Take(help);
    TYPEATTR* attributes = nullptr;
    // Without attributes the result carries only the name and documentation, with kind left at
    // TKIND_MAX.
    if (FAILED(info->GetTypeAttr(&attributes))) return result;
    result.kind = attributes->typekind;
    result.kindName = KindName(attributes->typekind);
    result.guid = GuidText(attributes->guid);
    result.flags = attributes->wTypeFlags;
    if (attributes->typekind == TKIND_ALIAS) result.aliasOf = TypeText(info, attributes->tdescAlias);

    for (UINT f = 0; f < attributes->cFuncs; ++f) {
        FUNCDESC* function = nullptr;
        if (FAILED(info->GetFuncDesc(f, &function))) continue;
        FunctionInfo entry;
        entry.id = function->memid;
        entry.invokeKind = function->invkind;
        entry.returnType = TypeText(info, function->elemdescFunc.tdesc);
        entry.returnShape = ShapeOf(info, function->elemdescFunc.tdesc);
        // Slot 0 receives the function's name and slots 1 to cParams its parameter names. Any slot
        // GetNames does not fill stays nullptr.
        std::vector<BSTR> names(static_cast<size_t>(function->cParams) + 1, nullptr);
        UINT got = 0;
        info->GetNames(function->memid, names.data(), static_cast<UINT>(names.size()), &got);
        BSTR memberDoc = nullptr;
        info->GetDocumentation(function->memid, nullptr, &memberDoc, nullptr, nullptr);
        entry.documentation = Take(memberDoc);
        // Every slot is passed to Take. The parameter described by slot n is lprgelemdescParam[n -
        // 1].
        for (UINT n = 0; n < names.size(); ++n) {
            const std::wstring text = Take(names[n]);
            if (n == 0) entry.name = text;
            else if (n - 1 < static_cast<UINT>(function->cParams)) {
                const ELEMDESC& parameter = function->lprgelemdescParam[n - 1];
                ParameterInfo p;
                p.name = text.empty() ? L"value" : text;  // a put's value has no name of its own
                p.type = TypeText(info, parameter.tdesc);
                p.shape = ShapeOf(info, parameter.tdesc);
                // Only a top-level VT_PTR counts as by-reference.
                p.byReference = parameter.tdesc.vt == VT_PTR;
                p.out = (parameter.paramdesc.wParamFlags & PARAMFLAG_FOUT) != 0;
                p.optional = (parameter.paramdesc.wParamFlags & PARAMFLAG_FOPT) != 0;
                entry.parameters.push_back(p);
            }
        }
        result.functions.push_back(entry);
        // Released only after every field has been copied out of the descriptor.
        info->ReleaseFuncDesc(function);
    }
    for (UINT v = 0; v < attributes->cVars; ++v) {
        VARDESC* variable = nullptr;
        if (FAILED(info->GetVarDesc(v, &variable))) continue;
        VariableInfo entry;
        entry.id = variable->memid;
        BSTR varName = nullptr;
        UINT got = 0;
        // Room for a single name, so only the variable's own name is returned.
        info->GetNames(variable->memid, &varName, 1, &got);
        entry.name = Take(varName);
        entry.type = TypeText(info, variable->elemdescVar.tdesc);
        entry.shape = ShapeOf(info, variable->elemdescVar.tdesc);
        entry.varKind = variable->varkind;
        BSTR variableDoc = nullptr;
        info->GetDocumentation(variable->memid, nullptr, &variableDoc, nullptr, nullptr);
        entry.documentation = Take(variableDoc);
        // Only constants that carry a value get value (strings quoted), valueType and valueText
        // (unquoted).
        if (variable->varkind == VAR_CONST && variable->lpvarValue) {
            entry.value = VariantText(*variable->lpvarValue);
            entry.valueType = V_VT(variable->lpvarValue);
            entry.valueText = PlainVariantText(*variable->lpvarValue);
        }
        result.variables.push_back(entry);
        info->ReleaseVarDesc(variable);
    }
    for (UINT i = 0; i < attributes->cImplTypes; ++i) {
        HREFTYPE reference = 0;
        QuilComPtr<ITypeInfo> implemented;
        INT flags = 0;
        // Flags are read before the reference is resolved. An interface that cannot be resolved is
        // skipped entirely, along with its flags.
        info->GetImplTypeFlags(i, &flags);
        if (FAILED(info->GetRefTypeOfImplType(i, &reference)) || FAILED(info->GetRefTypeInfo(reference, implemented.Put())))
            continue;
        BSTR implementedName = nullptr;
        implemented->GetDocumentation(MEMBERID_NIL, &implementedName, nullptr, nullptr, nullptr);
        std::wstring marks;
        if (flags & IMPLTYPEFLAG_FDEFAULT) marks += L"default";
        if (flags & IMPLTYPEFLAG_FSOURCE) marks += marks.empty() ? L"source" : L", source";
        // With both flags set this gives "[default, source] DThingEvents"; with neither it gives
        // the bare name.
        result.implemented.push_back((marks.empty() ? L"" : L"[" + marks + L"] ") + Take(implementedName));
    }
    info->ReleaseTypeAttr(attributes);
    return result;
}

}  // namespace typebrowser
