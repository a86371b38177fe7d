// What the object viewer says about a type library, as plain values: type names, function
// declarations, the order of the interface list, the member entries with their texts, and
// the enumeration constants. No window and no COM here, so every rule is tested by tables.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace objviewer {

// Variant type numbers and type kinds the rules name.
inline constexpr int kVtPointer = 26;
inline constexpr int kVtUserDefined = 29;
inline constexpr int kVtString = 8;
inline constexpr int kVtByRef = 0x4000;
inline constexpr int kKindEnumeration = 0;
inline constexpr int kKindDispatch = 4;
inline constexpr int kKindCoclass = 5;
inline constexpr int kKindAlias = 6;

// A type: its variant type number (with kVtByRef for a by-reference type); a pointer holds
// what it points to, a user-defined type the name and kind of its type description.
struct TypeSpec {
    int varType = 0;
    std::vector<TypeSpec> pointee;
    std::wstring userName;
    int userKind = -1;
};

struct ParameterSpec {
    std::wstring name;
    TypeSpec type;
};

// Invocation kinds of a function.
inline constexpr int kInvokeMethod = 1, kInvokeGet = 2, kInvokePut = 4, kInvokePutRef = 8;

struct FunctionSpec {
    std::wstring name, documentation;
    TypeSpec result;
    std::vector<ParameterSpec> parameters;
    int32_t memberId = 0;
    int invokeKind = kInvokeMethod;
};

struct PropertySpec {
    std::wstring name, documentation;
    TypeSpec type;
    int32_t memberId = 0;
};

// An element of an enumeration; kind 2 is a constant.
inline constexpr int kElementConstant = 2;
struct ElementSpec {
    std::wstring name;
    int kind = kElementConstant;
    std::wstring value;  // as text, without quotes
    int valueType = 3;
};

// One type description of a library as the viewer reads it.
struct TypeEntry {
    std::wstring name, documentation, guid;
    int kind = -1;
    std::wstring helpFile;
    long helpContext = 0;
    std::vector<FunctionSpec> functions;
    std::vector<PropertySpec> properties;  // a dispatch interface's properties
    std::vector<ElementSpec> elements;     // an enumeration's elements
    std::vector<std::wstring> implemented; // a class's interfaces, "[default] IThing"
};

// A row of the interface list.
struct InterfaceRow {
    std::wstring name, documentation, guid;
    int kind = kKindDispatch;
    std::wstring helpFile;
    long helpContext = 0;
};

std::wstring GetVTUserType(const std::wstring& typeName, int typeKind);
std::wstring GetVTType(const TypeSpec& type);
// "Result Name (Type a, Type b)"; without parameters "Result Name ()".
std::wstring GetFunctionDeclaration(const FunctionSpec& function);

// Which kinds get a row: dispatch interfaces and enumerations, and classes when asked.
enum class ClassRows { Left, Listed };
// The rows of a library's types in library order.
std::vector<InterfaceRow> RowsOfTypes(const std::vector<TypeEntry>& types, ClassRows classes);
// Dispatch interfaces, then enumerations (then classes); each group by name, comparing
// character codes.
void SortInterfaces(std::vector<InterfaceRow>& rows);
// The type description of a row: the first with the row's GUID, unless its name differs,
// then the first with the row's name and kind; -1 when none.
int FindTypeOfRow(const std::vector<TypeEntry>& types, const InterfaceRow& row);

enum class MemberPicture { Method, Property, Constant, Interface };
struct MemberEntry {
    std::wstring text;
    std::wstring tag;  // shown in the text box when the entry is chosen
    MemberPicture picture = MemberPicture::Method;
};

inline constexpr size_t kMaximumMembers = 4095;
// "0x" + the identifier in upper-case hexadecimal (as an unsigned 32-bit number).
std::wstring DispIdText(int32_t memberId);
// Methods (without the IUnknown and IDispatch ones), then properties. progress(done, total)
// follows the functions.
std::vector<MemberEntry> DispatchMembers(const TypeEntry& type,
                                         const std::function<void(size_t done, size_t total)>& progress = {});
// "Name = 3", "Name = \"text\"" for constants, leading underscores removed.
std::vector<MemberEntry> EnumerationMembers(const TypeEntry& type);
// A class's interfaces.
std::vector<MemberEntry> ClassMembers(const TypeEntry& type);

// A name with its leading underscores removed while more than one character remains.
std::wstring WithoutLeadingUnderscores(const std::wstring& name);

}  // namespace objviewer
