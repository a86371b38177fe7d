/*
 * Builds an ActiveX control's property and event lists from its type information.
 * DescribeActiveXClass first finds the coclass, through IProvideClassInfo or else by the control's
 * class identifier in the library of its IDispatch type information. It takes the coclass's
 * default and default source interfaces and turns dual interfaces into their dispinterface halves.
 * ReadProperties pairs property get and put functions by member id, Resolve follows pointers,
 * aliases and references down to a variant type, a name and enumeration entries, and
 * PropertyTypeOf maps the result to a properties-window type. Property names are then respelled as
 * the control's own property-bag save writes them, and ReadEvents lists the source interface's
 * methods with their parameters.
 */
#include "ActiveXTypeInfo.h"

#include <ocidl.h>
#include <oleauto.h>

#include <map>
#include <vector>

#include "FormLine.h"
#include "quil/QuilOwners.h"

namespace corvane {
namespace {

// Converts exactly wcslen characters, so no terminating NUL enters the result. A failed conversion
// gives an empty string.
std::string Narrow(const wchar_t* text) {
    if (!text) return {};
    const int length = static_cast<int>(wcslen(text));
    const int size = WideCharToMultiByte(CP_ACP, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    if (size > 0) WideCharToMultiByte(CP_ACP, 0, text, length, out.data(), size, nullptr, nullptr);
    return out;
}

// MEMBERID_NIL asks for the type's own name. An error gives an empty string.
std::string NameOf(ITypeInfo* info, MEMBERID member) {
    QuilBstr name;
    if (FAILED(info->GetDocumentation(member, name.Put(), nullptr, nullptr, nullptr))) return {};
    return Narrow(name.Get());
}

// A member's name and its parameters' names (as many as it has, at most `most`), owned.
std::vector<QuilBstr> NamesOf(ITypeInfo* info, MEMBERID member, UINT most) {
    // GetNames fills up to most slots and reports how many in named; a failure counts as none.
    // Each filled name is adopted into the result: the member's name first, then its parameters'.
    std::vector<BSTR> names(most, nullptr);
    UINT named = 0;
    if (FAILED(info->GetNames(member, names.data(), most, &named))) named = 0;
    std::vector<QuilBstr> owned;
    owned.reserve(named);
    for (UINT i = 0; i < named; ++i) owned.push_back(QuilBstr::Adopt(names[i]));
    return owned;
}

// Releases a type's attributes, function or variable descriptions with their type information.
struct TypeAttr {
    // Each of these three holders keeps its pointer null when the Get call fails, and callers
    // check it before use. Copying is deleted so each description is released exactly once.
    ITypeInfo* info;
    TYPEATTR* attr = nullptr;
    explicit TypeAttr(ITypeInfo* owner) : info(owner) {
        if (FAILED(info->GetTypeAttr(&attr))) attr = nullptr;
    }
    ~TypeAttr() {
        if (attr) info->ReleaseTypeAttr(attr);
    }
    TypeAttr(const TypeAttr&) = delete;
    TypeAttr& operator=(const TypeAttr&) = delete;
};

struct FuncDesc {
    ITypeInfo* info;
    FUNCDESC* desc = nullptr;
    FuncDesc(ITypeInfo* owner, UINT index) : info(owner) {
        if (FAILED(info->GetFuncDesc(index, &desc))) desc = nullptr;
    }
    ~FuncDesc() {
        if (desc) info->ReleaseFuncDesc(desc);
    }
    FuncDesc(const FuncDesc&) = delete;
    FuncDesc& operator=(const FuncDesc&) = delete;
};

struct VarDesc {
    ITypeInfo* info;
    VARDESC* desc = nullptr;
    VarDesc(ITypeInfo* owner, UINT index) : info(owner) {
        if (FAILED(info->GetVarDesc(index, &desc))) desc = nullptr;
    }
    ~VarDesc() {
        if (desc) info->ReleaseVarDesc(desc);
    }
    VarDesc(const VarDesc&) = delete;
    VarDesc& operator=(const VarDesc&) = delete;
};

// What a type description comes down to once aliases and references are followed.
struct Shape {
    // Stays VT_EMPTY when a reference cannot be resolved, and PropertyTypeOf rejects that.
    int variantType = VT_EMPTY;
    std::string typeName;  // the outermost name the type information gives it
    bool isEnum = false;
    bool byReference = false;
    std::vector<std::string> choices;  // an enumeration's "value - name" entries
};

// Lists only constant members whose value converts to a 32-bit integer, in declaration order. For
// a constant 2 named Center the entry is "2 - Center".
std::vector<std::string> EnumChoices(ITypeInfo* info, const TYPEATTR& attr) {
    std::vector<std::string> choices;
    for (UINT i = 0; i < attr.cVars; ++i) {
        VarDesc var(info, i);
        if (!var.desc || var.desc->varkind != VAR_CONST || !var.desc->lpvarValue) continue;
        VARIANT number;
        VariantInit(&number);
        if (FAILED(VariantChangeType(&number, var.desc->lpvarValue, 0, VT_I4))) continue;
        choices.push_back(std::to_string(number.lVal) + " - " + NameOf(info, var.desc->memid));
    }
    return choices;
}

void Resolve(ITypeInfo* owner, const TYPEDESC& desc, Shape& shape, int depth = 0) {
    if (depth > 8) return;  // a malformed library's alias cycle
    // A pointer to a user-defined type, such as an interface pointer, is not marked as
    // by-reference; a pointer to any other type is. The pointed-to type is resolved in place of
    // the pointer.
    if (desc.vt == VT_PTR && desc.lptdesc) {
        if (desc.lptdesc->vt != VT_USERDEFINED) shape.byReference = true;
        Resolve(owner, *desc.lptdesc, shape, depth + 1);
        return;
    }
    if (desc.vt != VT_USERDEFINED) {
        shape.variantType = desc.vt;
        return;
    }
    QuilComPtr<ITypeInfo> referred;
    if (FAILED(owner->GetRefTypeInfo(desc.hreftype, referred.Put())) || !referred) return;
    // Only the first user-defined name met is kept. An alias such as OLE_COLOR is followed to its
    // underlying type while typeName stays "OLE_COLOR", which PropertyTypeOf matches by name.
    if (shape.typeName.empty()) shape.typeName = NameOf(referred.Get(), MEMBERID_NIL);
    const TypeAttr attr(referred.Get());
    if (!attr.attr) return;
    switch (attr.attr->typekind) {
    case TKIND_ALIAS:
        Resolve(referred.Get(), attr.attr->tdescAlias, shape, depth + 1);
        break;
    case TKIND_ENUM:
        shape.variantType = VT_I4;
        shape.isEnum = true;
        shape.choices = EnumChoices(referred.Get(), *attr.attr);
        break;
    case TKIND_DISPATCH:
    case TKIND_COCLASS:
        shape.variantType = VT_DISPATCH;
        break;
    case TKIND_INTERFACE:
        // A dual interface can be called through IDispatch, so it counts as VT_DISPATCH; a plain
        // interface counts as VT_UNKNOWN.
        shape.variantType = (attr.attr->wTypeFlags & TYPEFLAG_FDUAL) ? VT_DISPATCH : VT_UNKNOWN;
        break;
    default:
        // Records, unions and other kinds become VT_RECORD, which PropertyTypeOf rejects.
        shape.variantType = VT_RECORD;
        break;
    }
}

// Restricted and hidden members are left out of both properties and events.
bool Hidden(WORD flags) { return (flags & (FUNCFLAG_FRESTRICTED | FUNCFLAG_FHIDDEN)) != 0; }

// The dispatch view of an interface: a dual interface's dispinterface half.
QuilComPtr<ITypeInfo> DispatchView(QuilComPtr<ITypeInfo> info) {
    const TypeAttr attr(info.Get());
    // For a dual interface, GetRefTypeOfImplType with index -1 gives the reference to its
    // dispinterface. When that fails, or the type is not dual, the given type information is
    // returned unchanged.
    if (attr.attr && attr.attr->typekind == TKIND_INTERFACE && (attr.attr->wTypeFlags & TYPEFLAG_FDUAL)) {
        HREFTYPE view = 0;
        QuilComPtr<ITypeInfo> dispatch;
        if (SUCCEEDED(info->GetRefTypeOfImplType(static_cast<UINT>(-1), &view)) &&
            SUCCEEDED(info->GetRefTypeInfo(view, dispatch.Put())) && dispatch)
            return dispatch;
    }
    return info;
}

void ReadProperties(ITypeInfo* info, std::vector<ActiveXPropertyInfo>& properties) {
    const TypeAttr attr(info);
    if (!attr.attr) return;
    struct Found {
        std::string name;
        Shape shape;
        bool readable = false, writable = false;
    };
    // order keeps member ids in the order first met, so properties come out in declaration order.
    // found merges the get and put functions that share an id.
    std::vector<MEMBERID> order;
    std::map<MEMBERID, Found> found;
    for (UINT i = 0; i < attr.attr->cFuncs; ++i) {
        FuncDesc func(info, i);
        if (!func.desc || Hidden(func.desc->wFuncFlags)) continue;
        const FUNCDESC& desc = *func.desc;
        // Only a get with no parameters, or a put or putref with exactly one parameter, is
        // counted. Indexed properties and methods are skipped.
        const bool get = desc.invkind == INVOKE_PROPERTYGET && desc.cParams == 0;
        const bool put = (desc.invkind == INVOKE_PROPERTYPUT || desc.invkind == INVOKE_PROPERTYPUTREF) && desc.cParams == 1;
        if (!get && !put) continue;
        if (!found.count(desc.memid)) order.push_back(desc.memid);
        Found& property = found[desc.memid];
        if (property.name.empty()) property.name = NameOf(info, desc.memid);
        if (get) {
            property.readable = true;
            // A get's return type decides the shape and replaces anything a put met earlier set.
            property.shape = Shape{};
            Resolve(info, desc.elemdescFunc.tdesc, property.shape);
        } else {
            property.writable = true;
            // A put's parameter type is used only until a get is seen.
            if (!property.readable) Resolve(info, desc.lprgelemdescParam[0].tdesc, property.shape);
        }
    }
    // Dispatch variables become read-write properties; read-only, restricted and hidden ones are
    // skipped. A variable's name replaces any name already stored for its id.
    for (UINT i = 0; i < attr.attr->cVars; ++i) {
        VarDesc var(info, i);
        if (!var.desc || var.desc->varkind != VAR_DISPATCH) continue;
        if (var.desc->wVarFlags & (VARFLAG_FREADONLY | VARFLAG_FRESTRICTED | VARFLAG_FHIDDEN)) continue;
        if (!found.count(var.desc->memid)) order.push_back(var.desc->memid);
        Found& property = found[var.desc->memid];
        property.name = NameOf(info, var.desc->memid);
        property.readable = property.writable = true;
        Resolve(info, var.desc->elemdescVar.tdesc, property.shape);
    }
    for (const MEMBERID member : order) {
        Found& property = found[member];
        // A property is listed only when it can be both read and written, has a name, and has a
        // type the properties window can edit.
        if (!property.readable || !property.writable || property.name.empty()) continue;
        const int type = PropertyTypeOf(property.shape.variantType, property.shape.typeName, property.shape.isEnum);
        if (type < 0) continue;
        properties.push_back(ActiveXPropertyInfo{property.name, type, std::move(property.shape.choices)});
    }
}

void ReadEvents(ITypeInfo* info, std::vector<ActiveXEventInfo>& events) {
    const TypeAttr attr(info);
    if (!attr.attr) return;
    for (UINT i = 0; i < attr.attr->cFuncs; ++i) {
        FuncDesc func(info, i);
        if (!func.desc || Hidden(func.desc->wFuncFlags) || func.desc->invkind != INVOKE_FUNC) continue;
        const FUNCDESC& desc = *func.desc;
        // Room for the method's name plus one name per parameter.
        const std::vector<QuilBstr> names = NamesOf(info, desc.memid, static_cast<UINT>(desc.cParams) + 1);
        ActiveXEventInfo event{names.empty() ? std::string() : Narrow(names[0].Get()), static_cast<int>(desc.memid), {}};
        for (SHORT p = 0; p < desc.cParams; ++p) {
            const ELEMDESC& element = desc.lprgelemdescParam[p];
            Shape shape;
            Resolve(info, element.tdesc, shape);
            int variantType = shape.variantType;
            // A parameter whose type is a pointer to a non-user-defined type, or that is marked
            // [out], gets VT_BYREF added to its variant type.
            if (shape.byReference || (element.paramdesc.wParamFlags & PARAMFLAG_FOUT)) variantType |= VT_BYREF;
            const std::size_t index = static_cast<std::size_t>(p) + 1;
            std::string name = index < names.size() ? Narrow(names[index].Get()) : "";
            // An unnamed parameter is called p1, p2 and so on, by position.
            if (name.empty()) name = "p" + std::to_string(p + 1);
            event.params.push_back(ActiveXParamInfo{std::move(name), variantType, shape.isEnum ? shape.typeName : ""});
        }
        // An event whose name could not be read is dropped.
        if (!event.name.empty()) events.push_back(std::move(event));
    }
}

// The [default] and [default, source] interfaces a coclass names.
void DefaultInterfaces(ITypeInfo* coclass, QuilComPtr<ITypeInfo>& dispatch, QuilComPtr<ITypeInfo>& source) {
    const TypeAttr attr(coclass);
    if (!attr.attr || attr.attr->typekind != TKIND_COCLASS) return;
    for (UINT i = 0; i < attr.attr->cImplTypes; ++i) {
        INT flags = 0;
        HREFTYPE reference = 0;
        if (FAILED(coclass->GetImplTypeFlags(i, &flags)) || !(flags & IMPLTYPEFLAG_FDEFAULT)) continue;
        if (FAILED(coclass->GetRefTypeOfImplType(i, &reference))) continue;
        // Only interfaces marked default reach here. A source interface goes to source and any
        // other to dispatch, and a slot once filled is kept.
        QuilComPtr<ITypeInfo>& slot = (flags & IMPLTYPEFLAG_FSOURCE) ? source : dispatch;
        if (!slot) coclass->GetRefTypeInfo(reference, slot.Put());
    }
}

// Records the names a control writes when it saves itself. A type library keeps one
// spelling for names that differ only in case ("Value" and a parameter "value"), so the
// type information may not spell a property the way the control reads it back from its
// property bag; what it writes is what it reads.
class NameBag final : public IPropertyBag {
public:
    std::vector<std::string> names;

    // Hands out the bag without counting, since AddRef and Release return fixed values.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        *object = nullptr;
        if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_IPropertyBag)) return E_NOINTERFACE;
        *object = static_cast<IPropertyBag*>(this);
        return S_OK;
    }
    // Lives on the stack for one Save call.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE Read(LPCOLESTR, VARIANT*, IErrorLog*) override { return E_INVALIDARG; }
    // Each name the control writes is appended in order, duplicates included; the values are
    // ignored.
    HRESULT STDMETHODCALLTYPE Write(LPCOLESTR name, VARIANT*) override {
        names.push_back(Narrow(name));
        return S_OK;
    }
};

void SpellAsSaved(IUnknown* control, std::vector<ActiveXPropertyInfo>& properties) {
    QuilComPtr<IPersistPropertyBag> persist;
    if (FAILED(control->QueryInterface(IID_IPersistPropertyBag, persist.PutVoid())) || !persist) return;
    NameBag bag;
    // FALSE leaves the control's dirty flag as it was, and TRUE asks the control to save all of
    // its properties.
    if (FAILED(persist->Save(&bag, FALSE, TRUE))) return;
    // Names are matched ignoring case, and when several saved names match, the last one wins.
    // Example: the type information's "value" becomes the saved "Value".
    for (ActiveXPropertyInfo& property : properties)
        for (const std::string& saved : bag.names)
            if (EqualsIgnoringCase(saved, property.name)) property.name = saved;
}

// The class's coclass when the control does not hand it out: looked up by its class
// identifier in the library its dispatch interface comes from.
QuilComPtr<ITypeInfo> CoclassBeside(IUnknown* control, ITypeInfo* dispatch) {
    QuilComPtr<ITypeInfo> coclass;
    QuilComPtr<IPersist> persist;
    CLSID clsid{};
    QuilComPtr<ITypeLib> library;
    UINT index = 0;
    // Each step must succeed in turn: IPersist, then the class identifier, then the library that
    // contains dispatch. Any failure leaves coclass empty.
    if (dispatch && SUCCEEDED(control->QueryInterface(IID_IPersist, persist.PutVoid())) && persist &&
        SUCCEEDED(persist->GetClassID(&clsid)) && SUCCEEDED(dispatch->GetContainingTypeLib(library.Put(), &index)) &&
        library)
        library->GetTypeInfoOfGuid(clsid, coclass.Put());
    return coclass;
}

}  // namespace

// Names are checked before the variant type, so a colour, font or picture type is recognised
// whatever it resolves to. OLE_COLOR resolving to VT_UI4, for example, is a colour, not an
// integer.
int PropertyTypeOf(int variantType, std::string_view typeName, bool isEnum) {
    if (EqualsIgnoringCase(typeName, "OLE_COLOR")) return quil::form::kTypeColour;
    for (const char* font : {"Font", "IFontDisp", "IFont", "StdFont"})
        if (EqualsIgnoringCase(typeName, font)) return quil::form::kTypeFont;
    for (const char* picture : {"Picture", "IPictureDisp", "IPicture", "StdPicture"})
        if (EqualsIgnoringCase(typeName, picture)) return quil::form::kTypePicture;
    if (isEnum) return quil::form::kTypeValueList;
    switch (variantType) {
    case VT_BOOL:
        return quil::form::kTypeBoolean;
    case VT_I1: case VT_I2: case VT_I4: case VT_INT:
    case VT_UI1: case VT_UI2: case VT_UI4: case VT_UINT:
        return quil::form::kTypeInteger;
    case VT_R4: case VT_R8: case VT_CY: case VT_DATE: case VT_BSTR: case VT_VARIANT:
        return variantType;  // text the control converts itself
    case VT_I8: case VT_UI8: case VT_DECIMAL:
        return quil::form::kTypeText;
    // Everything else gives -1, including VT_DISPATCH, VT_UNKNOWN, VT_RECORD and VT_EMPTY.
    default:
        return -1;
    }
}

bool DescribeActiveXClass(IUnknown* control, ActiveXKindInfo& info) {
    if (!control) return false;
    QuilComPtr<ITypeInfo> dispatch, source;
    QuilComPtr<IProvideClassInfo> classInfo;
    QuilComPtr<ITypeInfo> coclass;
    if (SUCCEEDED(control->QueryInterface(IID_IProvideClassInfo, classInfo.PutVoid())) && classInfo)
        classInfo->GetClassInfo(coclass.Put());
    // Without a coclass from IProvideClassInfo, the first type information IDispatch gives is
    // taken and used to look up the coclass.
    if (!coclass) {
        QuilComPtr<IDispatch> object;
        UINT count = 0;
        if (SUCCEEDED(control->QueryInterface(IID_IDispatch, object.PutVoid())) && object &&
            SUCCEEDED(object->GetTypeInfoCount(&count)) && count > 0)
            object->GetTypeInfo(0, LOCALE_USER_DEFAULT, dispatch.Put());
        coclass = CoclassBeside(control, dispatch.Get());
    }
    // A coclass's default interface replaces whatever IDispatch reported. Without one, the
    // IDispatch type information is kept.
    if (coclass) {
        QuilComPtr<ITypeInfo> declared;
        DefaultInterfaces(coclass.Get(), declared, source);
        if (declared) dispatch = std::move(declared);
    }
    // Fails only when neither interface was found; a control with only events, or only properties,
    // is still described.
    if (!dispatch && !source) return false;
    if (dispatch) {
        ReadProperties(DispatchView(std::move(dispatch)).Get(), info.properties);
        // Respelling runs after reading, so it renames only properties that were already listed.
        SpellAsSaved(control, info.properties);
    }
    if (source) ReadEvents(DispatchView(std::move(source)).Get(), info.events);
    return true;
}

}  // namespace corvane
