// QuilDispatchDriver: building the argument array from the description, the call, the
// exception and the result.
#include "quil/QuilDispatchDriver.h"

#include <cstring>
#include <memory>
#include <vector>

#include "TextConversion.h"
#include "quil/QuilOwners.h"

namespace {

using Kind = QuilDispatchArg::Kind;

// Measures the ANSI length first, then converts into a buffer of that size; SysStringLen bounds
// both calls, so embedded NULs are kept and a null BSTR gives an empty string.
QuilString Narrow(BSTR text) {
    if (!text) return QuilString();
    const int n = WideCharToMultiByte(CP_ACP, 0, text, static_cast<int>(SysStringLen(text)), nullptr, 0, nullptr, nullptr);
    QuilString out;
    char* buffer = out.GetBuffer(n + 1);
    WideCharToMultiByte(CP_ACP, 0, text, static_cast<int>(SysStringLen(text)), buffer, n, nullptr, nullptr);
    out.ReleaseBuffer(n);
    return out;
}

// The codes whose by-reference form, with kQuilByRef set, Accepts allows; any other code with the
// flag is rejected.
bool IsBaseCode(unsigned code) { return (code >= 2 && code <= 13) || code == 17 || code == 27; }

// Which C++ value a code takes from the argument list.
bool Accepts(unsigned code, Kind kind) {
    if (code == (kQuilArgVariant | kQuilByRef)) return kind == Kind::VariantPointer;
    // A by-reference argument is passed as the caller's own pointer, so any pointer-like kind is
    // accepted.
    if (code & kQuilByRef)
        return IsBaseCode(code & 0x7F) && (kind == Kind::Pointer || kind == Kind::WideText || kind == Kind::Bstr ||
                                           kind == Kind::VariantPointer || kind == Kind::Text);
    switch (code) {
    case kQuilArgI2: case kQuilArgI4: case kQuilArgError: case kQuilArgBool: case kQuilArgUI1:
        return kind == Kind::Integer;
    case kQuilArgR4: case kQuilArgR8: case kQuilArgDate:
        // Integers are allowed here too; RealOf turns them into doubles.
        return kind == Kind::Real || kind == Kind::Integer;
    case kQuilArgCY: return kind == Kind::Pointer;
    case kQuilArgBSTR: return kind == Kind::WideText || kind == Kind::Bstr;
    case kQuilArgDispatch: case kQuilArgUnknown: return kind == Kind::Interface;
    case kQuilArgVariantRef: case kQuilArgVariant: return kind == Kind::VariantValue || kind == Kind::VariantPointer;
    case kQuilArgArray: return kind == Kind::Pointer;
    case kQuilArgVariants: return kind == Kind::VariantPointer;
    case kQuilArgText: return kind == Kind::Text;
    default: return false;
    }
}

// Example: an Integer argument of 3 gives 3.0.
double RealOf(const QuilDispatchArg& arg) {
    return arg.kind == Kind::Real ? arg.real : static_cast<double>(arg.integer);
}

const VARIANT* VariantOf(const QuilDispatchArg& arg) { return static_cast<const VARIANT*>(arg.pointer); }

// The variant type an array travels as: VT_ARRAY with its element type. A null array has
// no elements to misread and goes as an array of variants.
bool ArrayType(const SAFEARRAY* array, VARTYPE* type) {
    VARTYPE element = VT_VARIANT;
    // Example: an array created for VT_I4 travels as VT_ARRAY | VT_I4; the call fails only when
    // the element type cannot be read.
    if (array && FAILED(SafeArrayGetVartype(const_cast<SAFEARRAY*>(array), &element))) return false;
    *type = static_cast<VARTYPE>(VT_ARRAY | element);
    return true;
}

// A copy of the caller's string for the object: a BSTR keeps its stored length (embedded
// NULs included), other wide texts end at their NUL.
BSTR CopyOf(const QuilDispatchArg& arg) {
    const auto* text = static_cast<const OLECHAR*>(arg.pointer);
    if (arg.kind == Kind::Bstr && text) return SysAllocStringLen(text, SysStringLen(const_cast<BSTR>(text)));
    return SysAllocString(text);
}

// The type of result must match type. Numbers are copied; a BSTR or interface in value passes to
// the caller, who must free or release it; an unlisted type leaves result untouched.
void StoreResult(VARIANT& value, VARTYPE type, void* result) {
    switch (type) {
    case VT_I2: *static_cast<short*>(result) = V_I2(&value); break;
    case VT_I4: *static_cast<long*>(result) = V_I4(&value); break;
    case VT_R4: *static_cast<float*>(result) = V_R4(&value); break;
    case VT_BSTR: *static_cast<BSTR*>(result) = V_BSTR(&value); break;
    case VT_DISPATCH: *static_cast<IDispatch**>(result) = V_DISPATCH(&value); break;
    case VT_ERROR: *static_cast<SCODE*>(result) = V_ERROR(&value); break;
    case VT_UNKNOWN: *static_cast<IUnknown**>(result) = V_UNKNOWN(&value); break;
    case VT_R8: *static_cast<double*>(result) = V_R8(&value); break;
    case VT_DATE: *static_cast<DATE*>(result) = V_DATE(&value); break;
    case VT_CY: *static_cast<CY*>(result) = V_CY(&value); break;
    // VARIANT_TRUE is -1; the caller receives 1 or 0.
    case VT_BOOL: *static_cast<int*>(result) = V_BOOL(&value) ? 1 : 0; break;
    case VT_VARIANT:
        // What the caller's variant held before is given back, not overwritten and lost.
        VariantClear(static_cast<VARIANT*>(result));
        *static_cast<VARIANT*>(result) = value;
        break;
    case VT_UI1: *static_cast<BYTE*>(result) = V_UI1(&value); break;
    // The BSTR is narrowed and then freed, since the caller keeps only the narrow copy.
    case kQuilResultText:
        *static_cast<QuilString*>(result) = Narrow(V_BSTR(&value));
        VariantClear(&value);
        break;
    default: break;
    }
}

}  // namespace

QuilDispatchDriver::QuilDispatchDriver(IDispatch* dispatch, bool addReference)
    : m_pDispatch(dispatch), m_bAddRef(addReference) {
    // With addReference the driver takes its own reference; otherwise it keeps the one the caller
    // passes.
    if (m_pDispatch && m_bAddRef) m_pDispatch->AddRef();
}

QuilDispatchDriver::~QuilDispatchDriver() { Release(); }

void QuilDispatchDriver::Release() {
    // Only m_bAutoRelease decides whether a reference is released; the pointer is cleared either
    // way, so a second call does nothing.
    if (m_pDispatch && m_bAutoRelease) m_pDispatch->Release();
    m_pDispatch = nullptr;
}

bool QuilDispatchDriver::Attach(IUnknown* object) {
    // A null object detaches the driver and records E_POINTER.
    if (!object) {
        Release();
        m_lastResult = E_POINTER;
        return false;
    }
    // The new pointer is queried before the old one goes: attaching the object held
    // already must not release its last reference first.
    IDispatch* dispatch = nullptr;
    m_lastResult = object->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch));
    if (FAILED(m_lastResult)) dispatch = nullptr;
    // The query took the driver's reference; without m_bAddRef the caller's is the one
    // handed over, so it is given back here (also when the object has no IDispatch).
    if (!m_bAddRef) object->Release();
    Release();
    m_pDispatch = dispatch;
    // True only when the object has IDispatch; otherwise the driver is left empty.
    return m_pDispatch != nullptr;
}

bool QuilDispatchDriver::CreateObject(const char* classText) {
    // The old object goes first, so any failure below leaves the driver empty with the failing
    // HRESULT in m_lastResult.
    Release();
    CLSID clsid{};
    const std::wstring wide = quil::text::Widen(classText);
    // Text starting with '{' is read as a CLSID string, anything else as a ProgID such as
    // "App.Doc".
    m_lastResult = (classText && classText[0] == '{') ? CLSIDFromString(wide.c_str(), &clsid)
                                                       : CLSIDFromProgID(wide.c_str(), &clsid);
    if (FAILED(m_lastResult)) return false;
    QuilComPtr<IClassFactory> factory;
    m_lastResult = CoGetClassObject(clsid, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, nullptr, IID_IClassFactory,
                                    factory.PutVoid());
    if (FAILED(m_lastResult) || !factory) return false;
    m_lastResult = factory->CreateInstance(nullptr, IID_IDispatch, reinterpret_cast<void**>(&m_pDispatch));
    if (FAILED(m_lastResult) || !m_pDispatch) {
        m_pDispatch = nullptr;
        return false;
    }
    // OleRun puts the new object into its running state; if that fails the object is released
    // again.
    m_lastResult = OleRun(m_pDispatch);
    if (FAILED(m_lastResult)) {
        Release();
        return false;
    }
    return true;
}

void QuilDispatchDriver::InvokeObjectV(DISPID id, WORD kind, VARTYPE resultType, void* result,
                                       const char* description, const QuilDispatchArg* args, int count) {
    // Without an object the call records E_FAIL and only prints a debug warning; nothing is
    // thrown.
    if (!m_pDispatch) {
        m_lastResult = E_FAIL;
        OutputDebugStringA("Warning: attempt to call InvokeObjectV with NULL m_pDispatch!\n");
        return;
    }
    // The description holds one code byte per argument; a null description means no arguments.
    const unsigned char* codes = reinterpret_cast<const unsigned char*>(description ? description : "");
    const size_t codeCount = std::strlen(reinterpret_cast<const char*>(codes));
    int next = 0;  // the next argument to take
    long variantCount = 0;
    if (codeCount && codes[0] == static_cast<unsigned char>(kQuilVariantCount)) {
        // A leading kQuilVariantCount code takes args[0] as the number of variants for
        // kQuilArgVariants; it must be an Integer from 0 to 0xFFFF.
        if (count < 1 || args[0].kind != Kind::Integer || args[0].integer < 0 || args[0].integer > 0xFFFF) {
            m_lastResult = E_INVALIDARG;
            return;
        }
        variantCount = static_cast<long>(args[0].integer);
        ++codes;
        next = 1;
    }
    const size_t described = std::strlen(reinterpret_cast<const char*>(codes));
    // The remaining codes must match the remaining arguments one to one; example: the count code
    // plus two codes needs three arguments.
    if (static_cast<int>(described) != count - next) {
        m_lastResult = E_INVALIDARG;
        return;
    }
    // Every argument is checked before anything is built, so a bad one returns E_INVALIDARG
    // without calling the object.
    for (size_t i = 0; i < described; ++i) {
        const QuilDispatchArg& arg = args[next + static_cast<int>(i)];
        VARTYPE arrayType = VT_EMPTY;
        const bool badArray =
            (codes[i] == kQuilArgArray && !ArrayType(static_cast<const SAFEARRAY*>(arg.pointer), &arrayType)) ||
            (codes[i] == (kQuilArgArray | kQuilByRef) && arg.pointer &&
             !ArrayType(*static_cast<SAFEARRAY* const*>(arg.pointer), &arrayType));
        // A variant passed by reference must be there: the object writes through it.
        const bool missingVariant = !arg.pointer && (codes[i] == kQuilArgVariantRef ||
                                                     (codes[i] == kQuilArgVariants && variantCount > 0));
        if (!Accepts(codes[i], arg.kind) || badArray || missingVariant) {
            m_lastResult = E_INVALIDARG;
            return;
        }
    }

    // One slot per code, 125 taking as many as its count; filled from the last slot back.
    size_t slots = 0;
    for (size_t i = 0; i < described; ++i) slots += codes[i] == kQuilArgVariants ? static_cast<size_t>(variantCount) : 1;
    std::vector<VARIANTARG> values(slots);
    for (VARIANTARG& value : values) VariantInit(&value);
    std::vector<QuilBstr> madeStrings;  // the copies given to the object, freed after the call
    std::vector<short*> booleans;
    // Example: codes kQuilArgI4, kQuilArgVariants with a count of 3, then kQuilArgBSTR give 5
    // slots; the I4 fills slot 4, the variants slots 3 to 1 and the BSTR slot 0, so rgvarg holds
    // the arguments last first as IDispatch expects.
    size_t slot = slots;
    for (size_t i = 0; i < described; ++i) {
        const QuilDispatchArg& arg = args[next + static_cast<int>(i)];
        const unsigned code = codes[i];
        if (code == kQuilArgVariants) {
            VARIANT* array = const_cast<VARIANT*>(VariantOf(arg));
            for (long element = 0; element < variantCount; ++element) {
                VARIANTARG& value = values[--slot];
                V_VT(&value) = VT_BYREF | VT_VARIANT;
                V_VARIANTREF(&value) = array ? &array[element] : nullptr;
            }
            continue;
        }
        VARIANTARG& value = values[--slot];
        // By reference, the caller's pointer itself goes into the variant, so the object writes
        // straight into the caller's storage.
        if (code & kQuilByRef) {
            const VARTYPE base = static_cast<VARTYPE>(code & 0x7F);
            VARTYPE type = base;
            if (base == kQuilArgVariantRef || base == kQuilArgVariant) type = VT_VARIANT;
            else if (base == kQuilArgArray) ArrayType(arg.pointer ? *static_cast<SAFEARRAY* const*>(arg.pointer) : nullptr, &type);
            V_VT(&value) = static_cast<VARTYPE>(VT_BYREF | type);
            V_BYREF(&value) = const_cast<void*>(arg.pointer);
            // A by-reference bool becomes VARIANT_TRUE or VARIANT_FALSE for the call and 1 or 0
            // afterwards; example: 5 becomes -1 here and, if the object leaves it, 1 after the
            // call.
            if (base == kQuilArgBool && arg.pointer) {
                auto* flag = static_cast<short*>(const_cast<void*>(arg.pointer));
                *flag = *flag ? VARIANT_TRUE : VARIANT_FALSE;
                booleans.push_back(flag);
            }
            continue;
        }
        switch (code) {
        case kQuilArgI2: V_VT(&value) = VT_I2; V_I2(&value) = static_cast<short>(arg.integer); break;
        case kQuilArgI4: V_VT(&value) = VT_I4; V_I4(&value) = static_cast<LONG>(arg.integer); break;
        // Both float and double codes are sent as VT_R8.
        case kQuilArgR4: case kQuilArgR8: V_VT(&value) = VT_R8; V_R8(&value) = RealOf(arg); break;
        case kQuilArgDate: V_VT(&value) = VT_DATE; V_DATE(&value) = RealOf(arg); break;
        case kQuilArgCY:
            V_VT(&value) = VT_CY;
            // A null pointer leaves the currency at zero, since the vector's slots start
            // value-initialised.
            if (arg.pointer) V_CY(&value) = *static_cast<const CY*>(arg.pointer);
            break;
        case kQuilArgBSTR: {
            // The caller keeps its string; the object gets a copy that is freed after the call.
            madeStrings.push_back(QuilBstr::Adopt(CopyOf(arg)));
            V_VT(&value) = VT_BSTR;
            V_BSTR(&value) = madeStrings.back().Get();
            break;
        }
        case kQuilArgDispatch:
            V_VT(&value) = VT_DISPATCH;
            // The interface goes in as the caller's pointer; no reference is added here.
            V_DISPATCH(&value) = static_cast<IDispatch*>(const_cast<IUnknown*>(static_cast<const IUnknown*>(arg.pointer)));
            break;
        case kQuilArgError: V_VT(&value) = VT_ERROR; V_ERROR(&value) = static_cast<SCODE>(arg.integer); break;
        case kQuilArgBool: V_VT(&value) = VT_BOOL; V_BOOL(&value) = arg.integer ? VARIANT_TRUE : VARIANT_FALSE; break;
        case kQuilArgVariantRef:
            V_VT(&value) = VT_BYREF | VT_VARIANT;
            V_VARIANTREF(&value) = const_cast<VARIANT*>(VariantOf(arg));
            break;
        case kQuilArgUnknown:
            V_VT(&value) = VT_UNKNOWN;
            V_UNKNOWN(&value) = const_cast<IUnknown*>(static_cast<const IUnknown*>(arg.pointer));
            break;
        case kQuilArgUI1: V_VT(&value) = VT_UI1; V_UI1(&value) = static_cast<BYTE>(arg.integer); break;
        case kQuilArgArray: {
            VARTYPE type = VT_ARRAY | VT_VARIANT;
            ArrayType(static_cast<const SAFEARRAY*>(arg.pointer), &type);
            V_VT(&value) = type;
            V_ARRAY(&value) = static_cast<SAFEARRAY*>(const_cast<void*>(arg.pointer));
            break;
        }
        case kQuilArgVariant:
            // A null pointer leaves the slot VT_EMPTY.
            if (const VARIANT* source = VariantOf(arg)) value = *source;  // shallow: the caller owns it
            break;
        case kQuilArgText: {
            // Narrow text is widened into a BSTR held until the call returns.
            madeStrings.push_back(QuilBstr(quil::text::Widen(static_cast<const char*>(arg.pointer))));
            V_VT(&value) = VT_BSTR;
            V_BSTR(&value) = madeStrings.back().Get();
            break;
        }
        default: break;
        }
    }

    // For a property put, IDispatch requires the new value to be named DISPID_PROPERTYPUT; since
    // slot 0 holds the last described argument, that argument is the value.
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params{values.data(), nullptr, static_cast<UINT>(values.size()), 0};
    if (kind & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
        params.rgdispidNamedArgs = &named;
        params.cNamedArgs = 1;
    }
    VARIANT returned;
    VariantInit(&returned);
    EXCEPINFO exception{};
    UINT badArgument = 0;
    // A return variant is asked for only when resultType is non-zero.
    m_lastResult = m_pDispatch->Invoke(id, IID_NULL, 0, kind, &params, resultType ? &returned : nullptr, &exception,
                                       &badArgument);
    // The temporary strings are freed right after the call, so the object must not keep them; the
    // caller's bools go back to 1 or 0.
    madeStrings.clear();
    for (short* flag : booleans) *flag = *flag ? 1 : 0;

    // A failure other than DISP_E_EXCEPTION only records the HRESULT; the cleared return value
    // then goes through the steps below like any other.
    if (FAILED(m_lastResult)) {
        VariantClear(&returned);
        if (m_lastResult == DISP_E_EXCEPTION) {
            // The deferred fill-in completes the EXCEPINFO fields before they are read.
            if (exception.pfnDeferredFillIn) exception.pfnDeferredFillIn(&exception);
            // The three EXCEPINFO strings are taken over so they are freed when this block is left
            // by the throw.
            const QuilBstr description = QuilBstr::Adopt(exception.bstrDescription);
            const QuilBstr helpFile = QuilBstr::Adopt(exception.bstrHelpFile);
            const QuilBstr source = QuilBstr::Adopt(exception.bstrSource);
            auto error = std::make_unique<QuilCOMException>();
            error->m_strDescription = Narrow(description.Get());
            error->m_strHelpFile = Narrow(helpFile.Get());
            error->m_strSource = Narrow(source.Get());
            error->m_dwHelpContext = exception.dwHelpContext;
            // scode is preferred; when it is 0 the wCode is used, e.g. wCode 1000 gives m_scError
            // 1000.
            error->m_scError = exception.scode ? exception.scode : static_cast<HRESULT>(exception.wCode);
            // The unique_ptr guards the object while it is filled; the thrown raw pointer then
            // belongs to whoever catches it.
            throw error.release();
        }
    }
    if (!resultType) return;
    // VT_VARIANT results are passed on as returned; kQuilResultText asks for a BSTR, which
    // StoreResult narrows.
    if (resultType != VT_VARIANT) {
        const VARTYPE target = resultType == kQuilResultText ? static_cast<VARTYPE>(VT_BSTR) : resultType;
        // Coercion happens in place, and only when the returned type differs from the target.
        if (V_VT(&returned) != target && FAILED(VariantChangeType(&returned, &returned, 0, target))) {
            OutputDebugStringA("Warning: automation return value coercion failed.\n");
            VariantClear(&returned);
            // A cleared result is stored as zero of the requested type.
            V_VT(&returned) = target;
            V_CY(&returned).int64 = 0;
        }
    }
    // Without a result pointer the returned value is freed here instead.
    if (result) StoreResult(returned, resultType, result);
    else VariantClear(&returned);
}
