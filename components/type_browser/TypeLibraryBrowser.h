// The type-library browse server: what the object viewer and the add-in installer ask of a
// type library, read through the system's ITypeLib and ITypeInfo.
#pragma once

#include <windows.h>
#include <oaidl.h>

#include <string>
#include <vector>

#include "quil/QuilOwners.h"

namespace typebrowser {

struct LibraryInfo {
    std::wstring name, documentation, helpFile, guid;
    DWORD helpContext = 0;
    WORD major = 0, minor = 0;
};

// A type as variant type numbers, for readers that name types their own way: a pointer,
// array or safe array (VT_PTR, VT_CARRAY, VT_SAFEARRAY) holds what it is made of, a
// user-defined type (VT_USERDEFINED) the name and kind of the type it refers to.
struct TypeShape {
    VARTYPE vt = VT_EMPTY;
    std::vector<TypeShape> element;  // one for VT_PTR, VT_CARRAY and VT_SAFEARRAY
    std::wstring userName;
    TYPEKIND userKind = TKIND_MAX;
};

struct ParameterInfo {
    std::wstring name;
    std::wstring type;  // e.g. "long", "BSTR*", "IFontDisp*"
    TypeShape shape;
    bool byReference = false;
    bool out = false;
    bool optional = false;
};

struct FunctionInfo {
    std::wstring name, documentation;
    MEMBERID id = 0;
    INVOKEKIND invokeKind = INVOKE_FUNC;
    std::wstring returnType;
    TypeShape returnShape;
    std::vector<ParameterInfo> parameters;
};

struct VariableInfo {
    std::wstring name, type, value;  // value: constants only, as text
    MEMBERID id = 0;
    std::wstring documentation;
    TypeShape shape;
    VARKIND varKind = VAR_PERINSTANCE;
    VARTYPE valueType = VT_EMPTY;  // a constant's value as it is stored
    std::wstring valueText;        // the same, as text without quotes
};

struct TypeDescription {
    std::wstring name, documentation, guid;
    std::wstring helpFile;
    DWORD helpContext = 0;
    TYPEKIND kind = TKIND_MAX;
    std::wstring kindName;  // "enum", "record", "module", "interface", "dispinterface", "coclass", "alias", "union"
    WORD flags = 0;          // TYPEFLAG_ bits (FCANCREATE for creatable classes)
    std::vector<FunctionInfo> functions;
    std::vector<VariableInfo> variables;
    std::vector<std::wstring> implemented;  // a coclass's interfaces, "[default, source] name" style
    std::wstring aliasOf;
};

class TypeLibraryBrowser {
public:
    TypeLibraryBrowser() = default;
    ~TypeLibraryBrowser();
    TypeLibraryBrowser(const TypeLibraryBrowser&) = delete;
    TypeLibraryBrowser& operator=(const TypeLibraryBrowser&) = delete;

    // A library file (or a module with one as a resource, "path\\2" for resource 2).
    bool OpenFile(const std::wstring& path);
    // A registered library by its identifier text "{...}" and version.
    bool OpenRegistered(const std::wstring& libraryId, WORD major, WORD minor);
    // The registered library of a class, by the class identifier "{...}" (its "TypeLib"
    // and "Version" keys).
    bool OpenForClass(const std::wstring& classId);
    const std::wstring& LastError() const { return error_; }

    LibraryInfo Library() const;
    int TypeCount() const;
    TypeDescription Type(int index) const;
    // The index of the type of that name, or -1.
    int FindType(const std::wstring& name) const;

    // A type description as text, following pointers and user-defined types.
    static std::wstring TypeText(ITypeInfo* context, const TYPEDESC& type);
    static TypeShape ShapeOf(ITypeInfo* context, const TYPEDESC& type);

private:
    void Close();
    QuilComPtr<ITypeLib> library_;
    std::wstring error_;
};

}  // namespace typebrowser
