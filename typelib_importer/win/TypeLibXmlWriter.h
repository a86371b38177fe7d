// Writes the description of a type library as the XML document the templates read: every
// type of the library, or one component class and what it uses. One writer per import.
#pragma once

#include <windows.h>
#include <oaidl.h>

#include <string>
#include <vector>

#include "quil/QuilOwners.h"

namespace typeforge {

class TypeLibXmlWriter {
public:
    TypeLibXmlWriter() = default;
    TypeLibXmlWriter(const TypeLibXmlWriter&) = delete;
    TypeLibXmlWriter& operator=(const TypeLibXmlWriter&) = delete;

    void SetImportDualInterfaces(bool on) { dual_ = on; }
    // Written into the document as it was set (-1 from automation), 0 when off.
    void SetLateBinding(int value) { lateBinding_ = value; }

    // The library's types in library order. False on failure; the file written so far
    // stays for the caller to delete.
    bool DumpComplete(const std::wstring& libraryFile, const std::wstring& outputPath, const std::wstring& classPrefix);
    // The class, every type it or the types written after it refer to, and every
    // enumeration of the library.
    bool DumpOneClass(const std::wstring& libraryFile, const std::wstring& outputPath, const std::wstring& classPrefix,
                      const CLSID& classId);

    const std::string& ErrorText() const { return error_; }
    // The library's name (UTF-8), once its documentation was read.
    const std::string& LibraryName() const { return libraryName_; }

    // The name of the library in the file, empty when it cannot be loaded.
    static std::wstring ReadLibraryName(const std::wstring& libraryFile);

private:
    struct WorkItem {
        UINT index;  // in the loaded library
        bool pending;
    };

    bool Begin(const std::wstring& libraryFile, const std::wstring& outputPath, const std::wstring& classPrefix);
    bool End(bool succeeded);
    bool WriteLibraryHeader();
    bool WriteTypeInfo(ITypeInfo* info, const char* element);
    bool WriteInterfacePart(ITypeInfo* info, const TYPEATTR& attributes);
    bool WriteDispatchPart(ITypeInfo* info, const TYPEATTR& attributes);
    bool WriteClassPart(ITypeInfo* info, const TYPEATTR& attributes);
    bool WriteFunctions(ITypeInfo* info, const TYPEATTR& attributes);
    bool WriteFunction(ITypeInfo* info, const FUNCDESC& function, UINT index);
    bool WriteVariables(ITypeInfo* info, const TYPEATTR& attributes);
    bool WriteParameter(ITypeInfo* info, const std::string& name, const ELEMDESC& element);
    bool WriteTypeDescription(ITypeInfo* info, const TYPEDESC& type);
    bool WriteUserDefinedType(ITypeInfo* info, HREFTYPE reference);
    // The name as the document writes it: dispatch interfaces carry the class prefix.
    std::string TypeName(const std::wstring& name, TYPEKIND kind) const;
    void Fail(const std::string& message);
    // One-class mode: remembers a type of this library to be written.
    void Record(ITypeInfo* info);
    void Record(UINT index);

    std::string error_;
    std::string libraryName_;
    std::string classPrefix_;
    bool dual_ = true;
    int lateBinding_ = 0;
    std::string out_;
    QuilKernelHandle output_;
    QuilComPtr<ITypeLib> library_;
    bool oneClass_ = false;
    std::vector<WorkItem> worklist_;
};

}  // namespace typeforge
