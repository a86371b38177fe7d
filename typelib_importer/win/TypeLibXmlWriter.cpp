/*
 * Writes a loaded type library out as an XML description. Begin opens the output file and loads
 * the library, and WriteLibraryHeader adds the library's documentation. DumpComplete then writes
 * every type in library order, while DumpOneClass writes one class and every type reached from it.
 * All text collects in out_; End turns line ends into CR LF, writes the file, and releases the
 * file and the library. WriteTypeInfo dispatches by type kind to the part writers, which share
 * WriteFunction, WriteParameter and WriteTypeDescription; in one-class mode each referenced type
 * goes to Record, which queues it on worklist_.
 */
#include "TypeLibXmlWriter.h"

#include "XmlTextRules.h"

namespace typeforge {

namespace {

std::string Utf8(const wchar_t* text, int length = -1) {
    // Null, a length of 0 or an empty terminated string give an empty result without calling the
    // converter.
    if (!text || length == 0 || (length < 0 && !*text)) return std::string();
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string out(n > 0 ? static_cast<size_t>(n) : 0, '\0');
    if (n > 0) WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), n, nullptr, nullptr);
    // With length -1 the converter counts and writes the terminating null, so it is dropped here:
    // L"ab" measures 3 bytes and ends as "ab".
    if (length < 0 && !out.empty()) out.pop_back();
    return out;
}

std::string Utf8(const QuilBstr& text) { return Utf8(text.Get(), text.Get() ? static_cast<int>(SysStringLen(text.Get())) : 0); }

std::string GuidText(const GUID& guid) {
    // StringFromGUID2 writes the braced form, 38 characters plus a null, which fits the
    // 40-character buffer.
    wchar_t text[40] = {};
    StringFromGUID2(guid, text, 40);
    return Utf8(text);
}

// The value as automation converts it to text; empty when it cannot be converted.
std::string VariantText(const VARIANT& value) {
    QuilVariant text;
    // VARIANT_ALPHABOOL turns a boolean into the word True or False instead of a number. A result
    // that is not a string counts as a failure.
    if (FAILED(VariantChangeType(text.Put(), const_cast<VARIANT*>(&value), VARIANT_ALPHABOOL, VT_BSTR)) || text.Type() != VT_BSTR)
        return std::string();
    return Utf8(text.Get()->bstrVal, static_cast<int>(SysStringLen(text.Get()->bstrVal)));
}

// Type attributes, function and variable descriptions, each given back to its type info.
class TypeAttributes {
public:
    // The info pointer is not counted, so the type info must outlive this holder. When GetTypeAttr
    // fails the holder tests false and must not be dereferenced.
    explicit TypeAttributes(ITypeInfo* info) : info_(info) {
        if (FAILED(info->GetTypeAttr(&attributes_))) attributes_ = nullptr;
    }
    ~TypeAttributes() {
        if (attributes_) info_->ReleaseTypeAttr(attributes_);
    }
    TypeAttributes(const TypeAttributes&) = delete;
    TypeAttributes& operator=(const TypeAttributes&) = delete;
    explicit operator bool() const { return attributes_ != nullptr; }
    const TYPEATTR& operator*() const { return *attributes_; }
    const TYPEATTR* operator->() const { return attributes_; }

private:
    ITypeInfo* info_;
    TYPEATTR* attributes_ = nullptr;
};

class FunctionDescription {
public:
    // Same rule as TypeAttributes: the description is given back through the same type info, which
    // must outlive it.
    FunctionDescription(ITypeInfo* info, UINT index) : info_(info) {
        if (FAILED(info->GetFuncDesc(index, &function_))) function_ = nullptr;
    }
    ~FunctionDescription() {
        if (function_) info_->ReleaseFuncDesc(function_);
    }
    FunctionDescription(const FunctionDescription&) = delete;
    FunctionDescription& operator=(const FunctionDescription&) = delete;
    explicit operator bool() const { return function_ != nullptr; }
    const FUNCDESC& operator*() const { return *function_; }

private:
    ITypeInfo* info_;
    FUNCDESC* function_ = nullptr;
};

class VariableDescription {
public:
    VariableDescription(ITypeInfo* info, UINT index) : info_(info) {
        if (FAILED(info->GetVarDesc(index, &variable_))) variable_ = nullptr;
    }
    ~VariableDescription() {
        if (variable_) info_->ReleaseVarDesc(variable_);
    }
    VariableDescription(const VariableDescription&) = delete;
    VariableDescription& operator=(const VariableDescription&) = delete;
    explicit operator bool() const { return variable_ != nullptr; }
    const VARDESC& operator*() const { return *variable_; }

private:
    ITypeInfo* info_;
    VARDESC* variable_ = nullptr;
};

// Read fills all four fields. For a type, MEMBERID_NIL asks for the type's own documentation; for
// the library, index -1 asks for the library's.
struct Documentation {
    QuilBstr name, description, helpFile;
    DWORD helpContext = 0;

    HRESULT Read(ITypeInfo* info, MEMBERID member) {
        return info->GetDocumentation(member, name.Put(), description.Put(), &helpContext, helpFile.Put());
    }
    HRESULT Read(ITypeLib* library) {
        return library->GetDocumentation(-1, name.Put(), description.Put(), &helpContext, helpFile.Put());
    }
};

// The interface a reference to a component class stands for: its first vtable interface,
// or its first dispatch interface that is not an event source.
QuilComPtr<ITypeInfo> DefaultInterfaceOf(ITypeInfo* coclass, const TYPEATTR& attributes) {
    // Implemented types whose flags, reference or info cannot be read are skipped instead of
    // failing; if nothing matches, an empty pointer comes back.
    for (UINT i = 0; i < attributes.cImplTypes; ++i) {
        HREFTYPE reference = 0;
        int flags = 0;
        QuilComPtr<ITypeInfo> implemented;
        if (FAILED(coclass->GetImplTypeFlags(i, &flags)) || FAILED(coclass->GetRefTypeOfImplType(i, &reference)) ||
            FAILED(coclass->GetRefTypeInfo(reference, implemented.Put())))
            continue;
        TypeAttributes implementedAttributes(implemented.Get());
        if (!implementedAttributes) continue;
        // A vtable interface is accepted whatever its flags; only dispatch interfaces are checked
        // for the source flag.
        if (implementedAttributes->typekind == TKIND_INTERFACE) return implemented;
        if (implementedAttributes->typekind == TKIND_DISPATCH && !(flags & IMPLTYPEFLAG_FSOURCE)) return implemented;
    }
    return {};
}

// Used so that a base equal to IUnknown or IDispatch is never passed to Record.
bool IsBaseOfEveryInterface(const GUID& guid) {
    return IsEqualGUID(guid, IID_IUnknown) || IsEqualGUID(guid, IID_IDispatch);
}

}  // namespace

void TypeLibXmlWriter::Fail(const std::string& message) {
    // Only the first message is kept. A failure deep in WriteUserDefinedType keeps its own reason,
    // and the later "Can't export a function" from WriteFunction is dropped. Begin clears it for
    // each dump.
    if (error_.empty()) error_ = message;
}

std::string TypeLibXmlWriter::TypeName(const std::wstring& name, TYPEKIND kind) const {
    // Only dispatch interfaces get the class prefix: with prefix "C", a dispinterface DThingEvents
    // is named CDThingEvents, while an enum Shade stays Shade.
    return kind == TKIND_DISPATCH ? classPrefix_ + Utf8(name.c_str()) : Utf8(name.c_str());
}

void TypeLibXmlWriter::Record(UINT index) {
    // The linear scan means an index enters the worklist only once, so each queued type is written
    // once, in the order it was first met.
    for (const WorkItem& item : worklist_) {
        if (item.index == index) return;
    }
    worklist_.push_back({index, true});
}

void TypeLibXmlWriter::Record(ITypeInfo* info) {
    // Only one-class mode queues types; DumpComplete writes every type anyway.
    if (!oneClass_) return;
    QuilComPtr<ITypeLib> containing;
    UINT index = 0;
    if (FAILED(info->GetContainingTypeLib(containing.Put(), &index))) return;
    // Types of other libraries are not this library's to describe.
    TLIBATTR* mine = nullptr;
    TLIBATTR* theirs = nullptr;
    bool same = false;
    // A type belongs to this library when the GUID and both version numbers match. A type from
    // another library is left out, because its index would point into the wrong library.
    if (SUCCEEDED(library_->GetLibAttr(&mine)) && SUCCEEDED(containing->GetLibAttr(&theirs)))
        same = IsEqualGUID(mine->guid, theirs->guid) && mine->wMajorVerNum == theirs->wMajorVerNum &&
               mine->wMinorVerNum == theirs->wMinorVerNum;
    if (mine) library_->ReleaseTLibAttr(mine);
    if (theirs) containing->ReleaseTLibAttr(theirs);
    if (same) Record(index);
}

bool TypeLibXmlWriter::Begin(const std::wstring& libraryFile, const std::wstring& outputPath,
                             const std::wstring& classPrefix) {
    classPrefix_ = Utf8(classPrefix.c_str());
    error_.clear();
    libraryName_.clear();
    out_.clear();
    // The output is created before the library is loaded; if loading fails the handle is closed
    // and the file stays, empty.
    output_.Reset(CreateFileW(outputPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                              nullptr));
    if (!output_) {
        Fail("Can't open output file");
        return false;
    }
    // REGKIND_NONE loads the library without registering it.
    if (FAILED(LoadTypeLibEx(libraryFile.c_str(), REGKIND_NONE, library_.Put()))) {
        Fail("Can't load typelib");
        output_.Reset();
        return false;
    }
    out_ += "<TYPELIB>\n";
    return true;
}

bool TypeLibXmlWriter::WriteLibraryHeader() {
    Documentation documentation;
    if (FAILED(documentation.Read(library_.Get()))) {
        Fail("Can't get documentation from the typelib");
        return false;
    }
    // Kept in libraryName_ so the name can be read once the dump has finished.
    libraryName_ = Utf8(documentation.name);
    AppendLeaf(out_, "NAME", libraryName_);
    AppendLeaf(out_, "DESCRIPTION", Utf8(documentation.description));
    AppendLeaf(out_, "HELPFILE", Utf8(documentation.helpFile));
    AppendLeaf(out_, "HELPCONTEXT", static_cast<long long>(documentation.helpContext));
    AppendLeaf(out_, "LATE_BINDING", lateBinding_);
    return true;
}

// Called after every successful Begin, even after a failure, so the file handle and library are
// always released. Whatever was built so far is still written, and a failed write turns the result
// false.
bool TypeLibXmlWriter::End(bool succeeded) {
    out_ += "</TYPELIB>\n";
    // The document is written with Windows line ends, as a text file on Windows is.
    std::string text;
    // Reserving a sixteenth more leaves room for the inserted CRs when lines average sixteen bytes
    // or more.
    text.reserve(out_.size() + out_.size() / 16);
    for (char c : out_) {
        if (c == '\n') text += '\r';
        text += c;
    }
    out_.clear();
    DWORD written = 0;
    if (!WriteFile(output_.Get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr) ||
        written != text.size()) {
        Fail("Can't write output file");
        succeeded = false;
    }
    output_.Reset();
    library_.Reset();
    return succeeded;
}

bool TypeLibXmlWriter::DumpComplete(const std::wstring& libraryFile, const std::wstring& outputPath,
                                    const std::wstring& classPrefix) {
    oneClass_ = false;
    worklist_.clear();
    if (!Begin(libraryFile, outputPath, classPrefix)) return false;
    bool succeeded = WriteLibraryHeader();
    if (succeeded) {
        const UINT count = library_->GetTypeInfoCount();
        // Types are written in library order, and the loop stops at the first failure.
        for (UINT i = 0; i < count && succeeded; ++i) {
            QuilComPtr<ITypeInfo> info;
            if (FAILED(library_->GetTypeInfo(i, info.Put()))) {
                Fail("Can't get type info, index=" + std::to_string(i));
                succeeded = false;
            } else {
                succeeded = WriteTypeInfo(info.Get(), "TYPEINFO");
            }
        }
    }
    return End(succeeded);
}

bool TypeLibXmlWriter::DumpOneClass(const std::wstring& libraryFile, const std::wstring& outputPath,
                                    const std::wstring& classPrefix, const CLSID& classId) {
    oneClass_ = true;
    worklist_.clear();
    if (!Begin(libraryFile, outputPath, classPrefix)) return false;
    bool succeeded = WriteLibraryHeader();
    if (succeeded) {
        QuilComPtr<ITypeInfo> coclass;
        // The class is found in this library by its CLSID, and Record queues it first, so it leads
        // the worklist.
        if (FAILED(library_->GetTypeInfoOfGuid(classId, coclass.Put()))) {
            Fail("Can't find the class " + GuidText(classId) + " in the typelib");
            succeeded = false;
        } else {
            Record(coclass.Get());
        }
    }
    // Every enum of the library is queued, whether or not the class uses it.
    const UINT count = succeeded ? library_->GetTypeInfoCount() : 0;
    for (UINT i = 0; i < count && succeeded; ++i) {
        QuilComPtr<ITypeInfo> info;
        if (FAILED(library_->GetTypeInfo(i, info.Put()))) {
            Fail("Can't get type info, index=" + std::to_string(i));
            succeeded = false;
            break;
        }
        TypeAttributes attributes(info.Get());
        if (!attributes) {
            Fail("Can't get type attribute of type info, index=" + std::to_string(i));
            succeeded = false;
        } else if (attributes->typekind == TKIND_ENUM) {
            Record(i);
        }
    }
    // Writing a type records the types it refers to; the list grows while it is walked.
    for (size_t i = 0; i < worklist_.size() && succeeded; ++i) {
        if (!worklist_[i].pending) continue;
        // The flag is cleared before writing. Since Record never adds an index twice, each queued
        // type is visited once as i moves past it.
        worklist_[i].pending = false;
        QuilComPtr<ITypeInfo> info;
        if (FAILED(library_->GetTypeInfo(worklist_[i].index, info.Put()))) {
            Fail("Can't get type info, index=" + std::to_string(worklist_[i].index));
            succeeded = false;
        } else {
            succeeded = WriteTypeInfo(info.Get(), "TYPEINFO");
        }
    }
    return End(succeeded);
}

bool TypeLibXmlWriter::WriteTypeInfo(ITypeInfo* info, const char* element) {
    TypeAttributes attributes(info);
    if (!attributes) {
        Fail("Can not get type attributes of type info");
        return false;
    }
    // The opening tag goes out before the documentation is read; on any later failure, false is
    // returned without the closing tag.
    out_ += '<';
    out_ += element;
    out_ += ">\n";
    Documentation documentation;
    if (FAILED(documentation.Read(info, MEMBERID_NIL))) {
        Fail("Can not get documentation of type info");
        return false;
    }
    const TYPEKIND kind = attributes->typekind;
    AppendLeaf(out_, "NAME", TypeName(documentation.name.Text(), kind));
    AppendLeaf(out_, "DESCRIPTION", Utf8(documentation.description));
    AppendLeaf(out_, "HELPFILE", Utf8(documentation.helpFile));
    AppendLeaf(out_, "HELPCONTEXT", static_cast<long long>(documentation.helpContext));
    AppendLeaf(out_, "GUID", GuidText(attributes->guid));
    AppendLeaf(out_, "TYPE", TypeKindWord(kind));
    bool succeeded = true;
    // After the common leaves, the kind decides the rest. Enums list their constants; interfaces
    // their bases and functions; dispatch interfaces their functions and variables; classes their
    // implemented types; aliases the aliased type. Other kinds get only the common leaves.
    switch (kind) {
    case TKIND_ENUM: succeeded = WriteVariables(info, *attributes); break;
    case TKIND_INTERFACE: succeeded = WriteInterfacePart(info, *attributes); break;
    case TKIND_DISPATCH: succeeded = WriteDispatchPart(info, *attributes); break;
    case TKIND_COCLASS: succeeded = WriteClassPart(info, *attributes); break;
    case TKIND_ALIAS:
        out_ += "<ALIAS_TYPE>\n";
        succeeded = WriteTypeDescription(info, attributes->tdescAlias);
        out_ += "</ALIAS_TYPE>\n";
        break;
    default: break;
    }
    if (!succeeded) return false;
    out_ += "</";
    out_ += element;
    out_ += ">\n";
    return true;
}

bool TypeLibXmlWriter::WriteInterfacePart(ITypeInfo* info, const TYPEATTR& attributes) {
    AppendLeaf(out_, "TYPEFLAGS", attributes.wTypeFlags);
    AppendLeaf(out_, "VTABLE_SIZE", attributes.cbSizeVft);
    AppendLeaf(out_, "VTABLE_ALIGNMENT", attributes.cbAlignment);
    // Each base interface is named in BASED_ON, and the result of reading its name is not checked.
    // In one-class mode, bases other than IUnknown and IDispatch are queued.
    for (UINT i = 0; i < attributes.cImplTypes; ++i) {
        HREFTYPE reference = 0;
        if (FAILED(info->GetRefTypeOfImplType(i, &reference))) {
            Fail("Can't get HREF of base interface");
            return false;
        }
        QuilComPtr<ITypeInfo> base;
        if (FAILED(info->GetRefTypeInfo(reference, base.Put()))) {
            Fail("Can't get base interface");
            return false;
        }
        Documentation documentation;
        base->GetDocumentation(MEMBERID_NIL, documentation.name.Put(), nullptr, nullptr, nullptr);
        AppendLeaf(out_, "BASED_ON", Utf8(documentation.name));
        TypeAttributes baseAttributes(base.Get());
        if (baseAttributes && !IsBaseOfEveryInterface(baseAttributes->guid)) Record(base.Get());
    }
    return WriteFunctions(info, attributes);
}

bool TypeLibXmlWriter::WriteDispatchPart(ITypeInfo* info, const TYPEATTR& attributes) {
    AppendLeaf(out_, "TYPEFLAGS", attributes.wTypeFlags);
    // When dual import is on, a dual interface's vtable interface, found at implemented-type index
    // -1, is written in full inside this element as IMPLEMENTED_INTERFACE. It comes before the
    // dispatch view's own functions and variables.
    if ((attributes.wTypeFlags & TYPEFLAG_FDUAL) && dual_) {
        AppendLeaf(out_, "VTABLE_SIZE", attributes.cbSizeVft);
        AppendLeaf(out_, "VTABLE_ALIGNMENT", attributes.cbAlignment);
        HREFTYPE reference = 0;
        QuilComPtr<ITypeInfo> vtableInterface;
        if (FAILED(info->GetRefTypeOfImplType(static_cast<UINT>(-1), &reference)) ||
            FAILED(info->GetRefTypeInfo(reference, vtableInterface.Put()))) {
            Fail("Can't get the vtable interface of a dual interface");
            return false;
        }
        if (!WriteTypeInfo(vtableInterface.Get(), "IMPLEMENTED_INTERFACE")) return false;
    }
    return WriteFunctions(info, attributes) && WriteVariables(info, attributes);
}

bool TypeLibXmlWriter::WriteClassPart(ITypeInfo* info, const TYPEATTR& attributes) {
    AppendLeaf(out_, "TYPEFLAGS", attributes.wTypeFlags);
    // Each implemented type becomes an element named after its kind, holding its name (prefixed as
    // TypeName does) and its IMPLFLAGS. Each one is queued, so a one-class dump also writes it.
    for (UINT i = 0; i < attributes.cImplTypes; ++i) {
        int flags = 0;
        if (FAILED(info->GetImplTypeFlags(i, &flags))) {
            Fail("Can't get implementation typeflags in coclass");
            return false;
        }
        HREFTYPE reference = 0;
        if (FAILED(info->GetRefTypeOfImplType(i, &reference))) {
            Fail("Can't get info about coclass");
            return false;
        }
        QuilComPtr<ITypeInfo> implemented;
        if (FAILED(info->GetRefTypeInfo(reference, implemented.Put()))) {
            Fail("Can't get typeinfo from coclass");
            return false;
        }
        TypeAttributes implementedAttributes(implemented.Get());
        if (!implementedAttributes) {
            Fail("Can't get attributes of typeinfo");
            return false;
        }
        Documentation documentation;
        implemented->GetDocumentation(MEMBERID_NIL, documentation.name.Put(), nullptr, nullptr, nullptr);
        Record(implemented.Get());
        const char* word = TypeKindWord(implementedAttributes->typekind);
        out_ += '<';
        out_ += word;
        out_ += ">\n";
        AppendLeaf(out_, "NAME", TypeName(documentation.name.Text(), implementedAttributes->typekind));
        AppendLeaf(out_, "IMPLFLAGS", flags);
        out_ += "</";
        out_ += word;
        out_ += ">\n";
    }
    return true;
}

bool TypeLibXmlWriter::WriteFunctions(ITypeInfo* info, const TYPEATTR& attributes) {
    for (UINT i = 0; i < attributes.cFuncs; ++i) {
        FunctionDescription function(info, i);
        if (!function) {
            Fail("Can't get function description");
            return false;
        }
        if (!WriteFunction(info, *function, i)) return false;
    }
    return true;
}

bool TypeLibXmlWriter::WriteFunction(ITypeInfo* info, const FUNCDESC& function, UINT index) {
    Documentation documentation;
    if (FAILED(documentation.Read(info, function.memid))) {
        Fail("Can not get documentation of function, index=" + std::to_string(index));
        return false;
    }
    const std::string name = Utf8(documentation.name);
    // A member that IsSkippedMember names is left out entirely, with no FUNCTION element.
    if (IsSkippedMember(name)) return true;

    // GetNames gives the member's name first and then its parameters' names, so there is room for
    // cParams + 1. Every slot is adopted, so all the strings are freed with the vector.
    std::vector<QuilBstr> names(static_cast<size_t>(function.cParams) + 1);
    std::vector<BSTR> raw(names.size(), nullptr);
    UINT nameCount = 0;
    if (FAILED(info->GetNames(function.memid, raw.data(), static_cast<UINT>(raw.size()), &nameCount))) {
        Fail("Can't get names of parameters");
        return false;
    }
    for (size_t i = 0; i < raw.size(); ++i) names[i] = QuilBstr::Adopt(raw[i]);

    out_ += "<FUNCTION>\n";
    AppendLeaf(out_, "NAME", name);
    AppendLeaf(out_, "DESCRIPTION", Utf8(documentation.description));
    AppendLeaf(out_, "HELPFILE", Utf8(documentation.helpFile));
    AppendLeaf(out_, "HELPCONTEXT", static_cast<long long>(documentation.helpContext));
    AppendLeaf(out_, "MEMBER_ID", static_cast<long long>(function.memid));
    AppendLeaf(out_, "VTABLE_OFFSET", VtableOffsetText(function.oVft));
    AppendLeaf(out_, "FUNCFLAGS", function.wFuncFlags);
    switch (function.invkind) {
    case INVOKE_FUNC: AppendLeaf(out_, "INVOKE", "INVOKE_FUNC"); break;
    case INVOKE_PROPERTYGET: AppendLeaf(out_, "INVOKE", "INVOKE_PROPERTYGET"); break;
    case INVOKE_PROPERTYPUT: AppendLeaf(out_, "INVOKE", "INVOKE_PROPERTYPUT"); break;
    case INVOKE_PROPERTYPUTREF: AppendLeaf(out_, "INVOKE", "INVOKE_PROPERTYPUTREF"); break;
    default: break;
    }
    out_ += "<RET_TYPE>\n";
    // The return type is written as a parameter with an empty name.
    if (!WriteParameter(info, std::string(), function.elemdescFunc)) {
        Fail("Can't export a function");
        return false;
    }
    out_ += "</RET_TYPE>\n";
    AppendLeaf(out_, "OPTIONAL_PARAMS", function.cParamsOpt);
    const bool propertyPut = function.invkind == INVOKE_PROPERTYPUT || function.invkind == INVOKE_PROPERTYPUTREF;
    for (SHORT p = 0; p < function.cParams; ++p) {
        const ELEMDESC& parameter = function.lprgelemdescParam[p];
        const size_t nameIndex = static_cast<size_t>(p) + 1;
        // Parameter p's name is at p + 1. A missing or empty name comes from UnnamedParameterName,
        // given the position and the put, out and retval flags. For Mix(a, ?, ?, [out] ?),
        // GetNames returns Mix and a, so nameCount is 2 and parameters 1 to 3 are named there, the
        // last with out set.
        std::string parameterName = nameIndex < nameCount ? Utf8(names[nameIndex]) : std::string();
        if (parameterName.empty()) {
            const USHORT flags = parameter.paramdesc.wParamFlags;
            parameterName = UnnamedParameterName(p, propertyPut, (flags & PARAMFLAG_FOUT) != 0,
                                                 (flags & PARAMFLAG_FRETVAL) != 0);
        }
        if (!WriteParameter(info, parameterName, parameter)) {
            Fail("Can't export a function");
            return false;
        }
    }
    out_ += "</FUNCTION>\n";
    return true;
}

bool TypeLibXmlWriter::WriteVariables(ITypeInfo* info, const TYPEATTR& attributes) {
    for (UINT i = 0; i < attributes.cVars; ++i) {
        VariableDescription variable(info, i);
        if (!variable) {
            Fail("Can't get variable description");
            return false;
        }
        Documentation documentation;
        if (FAILED(documentation.Read(info, (*variable).memid))) {
            Fail("Can not get documentation of variable, index=" + std::to_string(i));
            return false;
        }
        const VARDESC& v = *variable;
        out_ += "<VARIABLE>\n";
        AppendLeaf(out_, "NAME", Utf8(documentation.name));
        AppendLeaf(out_, "DESCRIPTION", Utf8(documentation.description));
        AppendLeaf(out_, "HELPFILE", Utf8(documentation.helpFile));
        AppendLeaf(out_, "HELPCONTEXT", static_cast<long long>(documentation.helpContext));
        AppendLeaf(out_, "MEMBER_ID", static_cast<long long>(v.memid));
        AppendLeaf(out_, "VARKIND", VariableKindWord(v.varkind));
        AppendLeaf(out_, "VARFLAGS", v.wVarFlags);
        // Constants such as enum members carry a value, written as its VARTYPE number and its
        // text. Every other variable gets its type, preceded by its instance offset when it is
        // per-instance.
        if (v.varkind == VAR_CONST && v.lpvarValue) {
            out_ += "<CONST>\n";
            AppendLeaf(out_, "TYPE", v.lpvarValue->vt);
            AppendLeaf(out_, "VALUE", VariantText(*v.lpvarValue));
            out_ += "</CONST>\n";
        } else {
            out_ += "<VAR_TYPE>\n";
            if (v.varkind == VAR_PERINSTANCE) AppendLeaf(out_, "OFFSET", static_cast<long long>(v.oInst));
            if (!WriteParameter(info, std::string(), v.elemdescVar)) return false;
            out_ += "</VAR_TYPE>\n";
        }
        out_ += "</VARIABLE>\n";
    }
    return true;
}

bool TypeLibXmlWriter::WriteParameter(ITypeInfo* info, const std::string& name, const ELEMDESC& element) {
    out_ += "<PARAM NAME=\"";
    // The name is escaped because it lands inside an attribute value.
    out_ += EscapeXmlText(name);
    out_ += "\">\n";
    const USHORT flags = element.paramdesc.wParamFlags;
    AppendLeaf(out_, "IDLDESC", flags);
    if (!WriteTypeDescription(info, element.tdesc)) return false;
    // Only optional parameters get a DEFAULT: the declared default converted to text when there is
    // one, otherwise MissingDefaultText for the type.
    if (flags & PARAMFLAG_FOPT) {
        if ((flags & PARAMFLAG_FHASDEFAULT) && element.paramdesc.pparamdescex)
            AppendLeaf(out_, "DEFAULT", VariantText(element.paramdesc.pparamdescex->varDefaultValue));
        else
            AppendLeaf(out_, "DEFAULT", MissingDefaultText(element.tdesc.vt));
    }
    out_ += "</PARAM>\n";
    return true;
}

bool TypeLibXmlWriter::WriteTypeDescription(ITypeInfo* info, const TYPEDESC& type) {
    // A reference type is wrapped in an extra PTR, and VT_PTR recurses once per level: a parameter
    // of type IThing** becomes PTR, PTR, then the IThing reference.
    const bool byReference = (type.vt & VT_BYREF) != 0;
    if (byReference) out_ += "<PTR>";
    const VARTYPE base = type.vt & ~(VT_BYREF | VT_ARRAY);
    bool succeeded = true;
    // An array flag writes VT_SAFEARRAY alone, without the element type.
    if (type.vt & VT_ARRAY) {
        AppendLeaf(out_, "TYPE", VT_SAFEARRAY);
    } else if (base == VT_PTR && type.lptdesc) {
        out_ += "<PTR>\n";
        succeeded = WriteTypeDescription(info, *type.lptdesc);
        out_ += "</PTR>\n";
    } else if (base == VT_USERDEFINED) {
        succeeded = WriteUserDefinedType(info, type.hreftype);
    } else {
        AppendLeaf(out_, "TYPE", base);
    }
    if (byReference) out_ += "</PTR>\n";
    return succeeded;
}

bool TypeLibXmlWriter::WriteUserDefinedType(ITypeInfo* info, HREFTYPE reference) {
    QuilComPtr<ITypeInfo> referenced;
    if (FAILED(info->GetRefTypeInfo(reference, referenced.Put()))) {
        Fail("Can't get type info of a parameter");
        return false;
    }
    Documentation documentation;
    if (FAILED(documentation.Read(referenced.Get(), MEMBERID_NIL))) {
        Fail("Can't get documentation of the type info of a parameter");
        return false;
    }
    TypeAttributes attributes(referenced.Get());
    if (!attributes) {
        Fail("Can't get type attribute of a type info");
        return false;
    }
    // In one-class mode, this is how parameter, return and variable types join the dump.
    Record(referenced.Get());
    AppendLeaf(out_, "TYPE", VT_USERDEFINED);
    const TYPEKIND kind = attributes->typekind;
    const std::wstring name = documentation.name.Text();
    switch (kind) {
    case TKIND_INTERFACE:
        AppendLeaf(out_, "NAME", TypeName(name, kind));
        AppendLeaf(out_, "TYPENAME", TypeKindWord(kind));
        AppendLeaf(out_, "SUBTYPE", VT_UNKNOWN);
        break;
    case TKIND_DISPATCH:
        AppendLeaf(out_, "NAME", TypeName(name, kind));
        AppendLeaf(out_, "TYPENAME", TypeKindWord(kind));
        AppendLeaf(out_, "SUBTYPE", VT_DISPATCH);
        break;
    // A class reference is written as its default interface, found by DefaultInterfaceOf and named
    // and typed as that interface; when there is none, only TYPENAME is written.
    case TKIND_COCLASS: {
        AppendLeaf(out_, "TYPENAME", TypeKindWord(kind));
        QuilComPtr<ITypeInfo> defaultInterface = DefaultInterfaceOf(referenced.Get(), *attributes);
        if (defaultInterface) {
            TypeAttributes defaultAttributes(defaultInterface.Get());
            Documentation defaultDocumentation;
            defaultInterface->GetDocumentation(MEMBERID_NIL, defaultDocumentation.name.Put(), nullptr, nullptr,
                                               nullptr);
            // If the default interface's attributes cannot be read, it is treated as a vtable
            // interface, so it gets no prefix and VT_UNKNOWN.
            const TYPEKIND defaultKind = defaultAttributes ? defaultAttributes->typekind : TKIND_INTERFACE;
            AppendLeaf(out_, "NAME", TypeName(defaultDocumentation.name.Text(), defaultKind));
            AppendLeaf(out_, "SUBTYPE", defaultKind == TKIND_DISPATCH ? VT_DISPATCH : VT_UNKNOWN);
        }
        break;
    }
    // Every other kind gets its name and kind word but no SUBTYPE.
    default:
        AppendLeaf(out_, "NAME", TypeName(name, kind));
        AppendLeaf(out_, "TYPENAME", TypeKindWord(kind));
        break;
    }
    return true;
}

// Loads the library only for its name, uses nothing of the writer's state, and gives empty text on
// any failure.
std::wstring TypeLibXmlWriter::ReadLibraryName(const std::wstring& libraryFile) {
    QuilComPtr<ITypeLib> library;
    if (FAILED(LoadTypeLibEx(libraryFile.c_str(), REGKIND_NONE, library.Put()))) return std::wstring();
    QuilBstr name;
    if (FAILED(library->GetDocumentation(-1, name.Put(), nullptr, nullptr, nullptr))) return std::wstring();
    return name.Text();
}

}  // namespace typeforge
