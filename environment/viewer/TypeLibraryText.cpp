/*
 * Turns the type descriptions of an open library into the text and lists the viewer shows.
 * RowsOfTypes picks the rows of the interface list, SortInterfaces orders them, and FindTypeOfRow
 * maps a row back to its type. DispatchMembers, EnumerationMembers and ClassMembers then build
 * that type's member entries. GetVTType, GetVTUserType and GetFunctionDeclaration name types and
 * write declarations for the entries' texts.
 */
#include "viewer/TypeLibraryText.h"

#include <algorithm>
#include <array>

namespace objviewer {
namespace {

// Indexed by the variant type number; numbers with an empty name here, or past the end of the
// table, give an empty type name in GetVTType.
constexpr std::array<const wchar_t*, 32> kVariantTypeNames = {
    L"Empty",   L"Null",          L"Short",          L"Long",          L"Single",        L"Double",
    L"Currency", L"Date",         L"String",         L"Object",        L"Error",         L"Boolean",
    L"Variant", L"IUnknown",      L"",               L"",              L"Byte",          L"unsigned Byte",
    L"unsigned Short", L"unsigned Long", L"extra Long", L"unsigned extra Long", L"Short", L"unsigned Short",
    L"Void",    L"HRESULT",       L"",               L"",              L"",              L"",
    L"String (ANSI)", L"String (UNICODE)"};

// The methods every dispatch interface inherits from IUnknown and IDispatch, which are left out of
// method lists.
const wchar_t* const kHiddenMethods[] = {L"AddRef",   L"Release",      L"QueryInterface", L"Invoke",
                                         L"GetIDsOfNames", L"GetTypeInfo", L"GetTypeInfoCount"};

bool IsHiddenMethod(const std::wstring& name) {
    for (const wchar_t* hidden : kHiddenMethods)
        if (name == hidden) return true;
    return false;
}

// Dispatch interfaces sort first, enumerations second, everything else last.
int GroupOf(int kind) {
    switch (kind) {
    case kKindDispatch: return 0;
    case kKindEnumeration: return 1;
    default: return 2;
    }
}

}  // namespace

// Known OLE type names become short names; other user-defined dispatch types become "Object", and
// any other name is returned unchanged.
std::wstring GetVTUserType(const std::wstring& typeName, int typeKind) {
    if (typeName == L"OLE_COLOR") return L"Color";
    if (typeName == L"IFontDisp" || typeName == L"Font") return L"Font";
    if (typeName == L"IPictureDisp" || typeName == L"Picture") return L"Picture";
    static const wchar_t* const kShorts[] = {L"OLE_XPOS_HIMETRIC",  L"OLE_YPOS_HIMETRIC",  L"OLE_XPOS_PIXELS",
                                             L"OLE_YPOS_PIXELS",    L"OLE_XSIZE_HIMETRIC", L"OLE_YSIZE_HIMETRIC",
                                             L"OLE_XSIZE_PIXELS",   L"OLE_YSIZE_PIXELS"};
    for (const wchar_t* name : kShorts)
        if (typeName == name) return L"Short";
    if (typeName == L"OLE_HANDLE") return L"Handle";
    if (typeKind == kKindDispatch) return L"Object";
    return typeName;
}

std::wstring GetVTType(const TypeSpec& type) {
    // The by-reference flag is masked off to choose the name and only adds " (ByRef)" at the end.
    const int number = type.varType & ~kVtByRef;
    std::wstring name;
    if (number == kVtPointer) {
        // A pointer without a pointed-to type still says what it is.
        name = (type.pointee.empty() ? std::wstring() : GetVTType(type.pointee.front())) + L" (pointer)";
    } else if (number == kVtUserDefined) {
        name = GetVTUserType(type.userName, type.userKind);
    } else if (number >= 0 && static_cast<size_t>(number) < kVariantTypeNames.size()) {
        name = kVariantTypeNames[static_cast<size_t>(number)];
    }
    if (!name.empty() && (type.varType & kVtByRef)) name += L" (ByRef)";
    // A pointer to an object is an object, however deep the pointers and references go.
    const size_t object = name.find(L"Object (pointer)");
    // Cuts everything after "Object". Example: a by-reference pointer to a dispatch type gives
    // "Object (pointer) (ByRef)", which becomes "Object", and a pointer to that stays "Object".
    if (object != std::wstring::npos) name.erase(object + 6);
    return name;
}

std::wstring GetFunctionDeclaration(const FunctionSpec& function) {
    // Example: a Long result "Count" with no parameters gives "Long Count ()"; with parameters,
    // the trailing ", " after the last one is erased.
    std::wstring text = GetVTType(function.result) + L" " + function.name + L" (";
    for (const ParameterSpec& parameter : function.parameters) text += GetVTType(parameter.type) + L" " + parameter.name + L", ";
    if (!function.parameters.empty()) text.erase(text.size() - 2);
    return text + L")";
}

std::vector<InterfaceRow> RowsOfTypes(const std::vector<TypeEntry>& types, ClassRows classes) {
    std::vector<InterfaceRow> rows;
    for (const TypeEntry& type : types) {
        const bool listed = type.kind == kKindDispatch || type.kind == kKindEnumeration ||
                            (classes == ClassRows::Listed && type.kind == kKindCoclass);
        if (listed) rows.push_back({type.name, type.documentation, type.guid, type.kind, type.helpFile, type.helpContext});
    }
    return rows;
}

void SortInterfaces(std::vector<InterfaceRow>& rows) {
    // A stable sort keeps the library's order among equal keys; names compare by character code,
    // so "Zoom" sorts before "app".
    std::stable_sort(rows.begin(), rows.end(), [](const InterfaceRow& a, const InterfaceRow& b) {
        const int groupA = GroupOf(a.kind), groupB = GroupOf(b.kind);
        if (groupA != groupB) return groupA < groupB;
        return a.name < b.name;  // character codes: upper case before lower case
    });
}

int FindTypeOfRow(const std::vector<TypeEntry>& types, const InterfaceRow& row) {
    // The first type with the row's guid settles the first pass: if its name also matches, it is
    // the result, and if not, the search falls back to the first type with the same name and kind.
    for (size_t i = 0; i < types.size(); ++i) {
        if (types[i].guid != row.guid) continue;
        if (types[i].name == row.name) return static_cast<int>(i);
        break;
    }
    for (size_t i = 0; i < types.size(); ++i)
        if (types[i].name == row.name && types[i].kind == row.kind) return static_cast<int>(i);
    return -1;
}

std::wstring DispIdText(int32_t memberId) {
    static constexpr wchar_t kDigits[] = L"0123456789ABCDEF";
    // The id is read as unsigned, so -4 gives "0xFFFFFFFC" and 255 gives "0xFF"; the do-while loop
    // writes "0x0" for 0.
    auto value = static_cast<uint32_t>(memberId);
    std::wstring digits;
    do {
        digits.insert(digits.begin(), kDigits[value % 16]);
        value /= 16;
    } while (value);
    return L"0x" + digits;
}

std::vector<MemberEntry> DispatchMembers(const TypeEntry& type, const std::function<void(size_t, size_t)>& progress) {
    struct Recorded {
        std::wstring name;
        int32_t memberId;
        std::wstring text;
    };
    std::vector<Recorded> methods, properties;
    auto documentationOr = [](const std::wstring& documentation) {
        return documentation.empty() ? std::wstring(L"no doc available") : documentation;
    };
    size_t done = 0;
    for (const FunctionSpec& function : type.functions) {
        // Progress counts every function, the skipped ones too.
        if (progress) progress(++done, type.functions.size());
        if (function.invokeKind == kInvokeMethod) {
            // The hidden methods are skipped, and each of the two lists stops growing at
            // kMaximumMembers.
            if (IsHiddenMethod(function.name) || methods.size() >= kMaximumMembers) continue;
            methods.push_back({function.name, function.memberId,
                               GetFunctionDeclaration(function) + L"\r\n" + documentationOr(function.documentation)});
        } else if (function.invokeKind == kInvokeGet) {
            if (properties.size() >= kMaximumMembers) continue;
            std::wstring text = GetFunctionDeclaration(function);
            // A get is read only unless some put or putref function shares its member id.
            const bool writable = std::any_of(type.functions.begin(), type.functions.end(), [&](const FunctionSpec& other) {
                return (other.invokeKind == kInvokePut || other.invokeKind == kInvokePutRef) &&
                       other.memberId == function.memberId;
            });
            if (!writable) text += L" (read only)";
            properties.push_back({function.name, function.memberId, text + L"\r\n" + documentationOr(function.documentation)});
        }
    }
    // Variable properties follow the get functions under the same cap and, unlike functions, get
    // no "no doc available" default.
    for (const PropertySpec& property : type.properties) {
        if (properties.size() >= kMaximumMembers) break;
        properties.push_back(
            {property.name, property.memberId, GetVTType(property.type) + L" " + property.name + L"\r\n" + property.documentation});
    }
    std::vector<MemberEntry> entries;
    // All methods come first and then all properties, each entry's text ending with its DISP_ID
    // line.
    for (const Recorded& method : methods)
        entries.push_back({method.name, method.text + L"\r\nDISP_ID = " + DispIdText(method.memberId), MemberPicture::Method});
    for (const Recorded& property : properties)
        entries.push_back(
            {property.name, property.text + L"\r\nDISP_ID = " + DispIdText(property.memberId), MemberPicture::Property});
    return entries;
}

std::wstring WithoutLeadingUnderscores(const std::wstring& name) {
    size_t start = 0;
    while (name.size() - start > 1 && name[start] == L'_') ++start;
    return name.substr(start);
}

std::vector<MemberEntry> EnumerationMembers(const TypeEntry& type) {
    std::vector<MemberEntry> entries;
    for (const ElementSpec& element : type.elements) {
        if (element.kind != kElementConstant) continue;
        // String constants are shown in quotes; the entry's tag stays empty.
        const std::wstring value = element.valueType == kVtString ? L"\"" + element.value + L"\"" : element.value;
        entries.push_back({WithoutLeadingUnderscores(element.name) + L" = " + value, L"", MemberPicture::Constant});
    }
    return entries;
}

std::vector<MemberEntry> ClassMembers(const TypeEntry& type) {
    std::vector<MemberEntry> entries;
    // One entry per implemented interface name, in the order the type lists them.
    for (const std::wstring& name : type.implemented) entries.push_back({name, L"", MemberPicture::Interface});
    return entries;
}

}  // namespace objviewer
