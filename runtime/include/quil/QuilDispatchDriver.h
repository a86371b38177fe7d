// QuilDispatchDriver: late-bound calls into automation objects. A call names the member
// by dispatch identifier, the call kind, the result type and a compact description of
// the arguments, one code per argument (see QuilArgCode). The arguments are typed C++
// values; a description that does not match them is refused before anything is called.
//
//   QuilDispatchDriver xml;
//   xml.CreateObject("Microsoft.XMLDOM.1.0");
//   long ok = 0;
//   xml.InvokeHelper(dispidLoadXML, DISPATCH_METHOD, VT_BOOL, &ok, "\x08", text);
//
// Generated wrappers use the typed forms, which derive the codes from the C++ types:
//   bool ok = xml.Call<bool>(dispidLoadXML, text);
//   xml.Put(dispidAsync, false);
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <string>
#include <type_traits>

#include "quil/QuilString.h"

// Argument codes of the description text; add kQuilByRef for a pointer to the value.
enum QuilArgCode : unsigned char {
    kQuilArgI2 = 2, kQuilArgI4 = 3, kQuilArgR4 = 4, kQuilArgR8 = 5, kQuilArgCY = 6, kQuilArgDate = 7,
    kQuilArgBSTR = 8, kQuilArgDispatch = 9, kQuilArgError = 10, kQuilArgBool = 11, kQuilArgVariantRef = 12,
    kQuilArgUnknown = 13, kQuilArgUI1 = 17, kQuilArgArray = 27, kQuilArgVariant = 124, kQuilArgVariants = 125,
    kQuilArgText = 127,
};
inline constexpr unsigned char kQuilByRef = 0x80;
inline constexpr char kQuilVariantCount = '~';
// The result type for ANSI text (a QuilString).
inline constexpr VARTYPE kQuilResultText = 127;

// Thrown (by pointer; the catcher deletes it) when an object reports an automation
// exception.
class QuilCOMException {
public:
    QuilString m_strDescription;
    DWORD m_dwHelpContext = 0;
    QuilString m_strHelpFile;
    QuilString m_strSource;
    HRESULT m_scError = S_OK;
};

// One argument of a call, with what kind of C++ value it is.
struct QuilDispatchArg {
    // Bstr: a BSTR (wchar_t*), whose stored length counts, embedded NULs included;
    // WideText: a const wchar_t* or a wide array, measured up to its NUL.
    enum class Kind { Integer, Real, Text, WideText, Bstr, Interface, VariantValue, VariantPointer, Pointer };
    Kind kind;
    union {
        long long integer;
        double real;
        const void* pointer;
    };

    template <typename T>
    QuilDispatchArg(const T& value) {  // NOLINT: implicit on purpose, for argument lists
        using V = std::decay_t<T>;
        if constexpr (std::is_same_v<V, VARIANT>) {
            kind = Kind::VariantValue;
            pointer = &value;
        } else if constexpr (std::is_integral_v<V> || std::is_enum_v<V>) {
            kind = Kind::Integer;
            integer = static_cast<long long>(value);
        } else if constexpr (std::is_floating_point_v<V>) {
            kind = Kind::Real;
            real = static_cast<double>(value);
        } else if constexpr (std::is_same_v<V, const char*> || std::is_same_v<V, char*>) {
            kind = Kind::Text;
            pointer = value;
        } else if constexpr (std::is_same_v<T, BSTR>) {
            kind = Kind::Bstr;
            pointer = value;
        } else if constexpr (std::is_same_v<V, BSTR> || std::is_same_v<V, const wchar_t*>) {
            kind = Kind::WideText;
            pointer = value;
        } else if constexpr (std::is_pointer_v<V> && std::is_base_of_v<IUnknown, std::remove_pointer_t<V>>) {
            kind = Kind::Interface;
            pointer = static_cast<const IUnknown*>(value);
        } else if constexpr (std::is_same_v<V, VARIANT*> || std::is_same_v<V, const VARIANT*>) {
            kind = Kind::VariantPointer;
            pointer = value;
        } else if constexpr (std::is_pointer_v<V>) {
            kind = Kind::Pointer;
            pointer = value;
        } else if constexpr (std::is_same_v<V, std::nullptr_t>) {
            kind = Kind::Interface;
            pointer = nullptr;
        } else {
            static_assert(std::is_pointer_v<V>, "this type cannot be an automation argument");
        }
    }
};

class QuilDispatchDriver {
public:
    QuilDispatchDriver() = default;
    // Attaches to dispatch with m_bAddRef set to addReference (see there).
    explicit QuilDispatchDriver(IDispatch* dispatch, bool addReference = true);
    ~QuilDispatchDriver();
    QuilDispatchDriver(const QuilDispatchDriver&) = delete;
    QuilDispatchDriver& operator=(const QuilDispatchDriver&) = delete;

    // From "{...}" or a ProgID, in-process or local server, put into the running state.
    bool CreateObject(const char* classText);
    // Queries the object for IDispatch; what was held before is released first. With
    // m_bAddRef set the driver takes a reference of its own and the caller keeps its own;
    // with it clear the driver takes over the caller's reference to object.
    bool Attach(IUnknown* object);
    void Release();

    // The call itself. Arguments follow the description; with a leading "~" the first
    // argument is the count of the variant array that code 125 passes. A description that
    // does not match the arguments sets E_INVALIDARG and calls nothing. A safe array
    // (code 27, by value or by reference) travels as an array of its own element type; one
    // whose element type cannot be told is refused the same way. A VT_VARIANT result
    // replaces the caller's variant, which is cleared first (so it must be initialised).
    void InvokeObjectV(DISPID id, WORD kind, VARTYPE resultType, void* result, const char* description,
                       const QuilDispatchArg* args, int count);

    template <typename... A>
    void InvokeHelper(DISPID id, WORD kind, VARTYPE resultType, void* result, const char* description,
                      const A&... args) {
        if constexpr (sizeof...(A) == 0) {
            InvokeObjectV(id, kind, resultType, result, description, nullptr, 0);
        } else {
            const QuilDispatchArg list[] = {QuilDispatchArg(args)...};
            InvokeObjectV(id, kind, resultType, result, description, list, static_cast<int>(sizeof...(A)));
        }
    }

    void GetProperty(DISPID id, VARTYPE resultType, void* result) {
        InvokeObjectV(id, DISPATCH_PROPERTYGET, resultType, result, "", nullptr, 0);
    }

    // Typed calls: the argument codes come from the C++ types of the arguments and the
    // result type from R.
    template <typename R = void, typename... A>
    R Call(DISPID id, const A&... args) {
        return Typed<R>(id, DISPATCH_METHOD, args...);
    }
    template <typename R>
    R Get(DISPID id) {
        return Typed<R>(id, DISPATCH_PROPERTYGET);
    }
    template <typename T>
    void Put(DISPID id, const T& value) {
        Typed<void>(id, DISPATCH_PROPERTYPUT, value);
    }

    HRESULT GetLastResult() const { return m_lastResult; }

    HRESULT m_lastResult = S_OK;
    IDispatch* m_pDispatch = nullptr;
    // When set, attaching takes an extra reference, so the caller's own stays the caller's;
    // when clear, attaching adopts the reference the caller hands over (for an object a
    // call just returned). Either way the driver gives back one reference when it lets go,
    // unless m_bAutoRelease is cleared. CreateObject's object is always the driver's.
    bool m_bAddRef = true;
    bool m_bAutoRelease = true;

private:
    template <typename T>
    static constexpr unsigned char CodeOf() {
        using V = std::decay_t<T>;
        if constexpr (std::is_same_v<V, bool>) return kQuilArgBool;
        else if constexpr (std::is_same_v<V, short>) return kQuilArgI2;
        else if constexpr (std::is_same_v<V, unsigned char>) return kQuilArgUI1;
        else if constexpr (std::is_integral_v<V> || std::is_enum_v<V>) return kQuilArgI4;
        else if constexpr (std::is_same_v<V, float>) return kQuilArgR4;
        else if constexpr (std::is_same_v<V, double>) return kQuilArgR8;
        else if constexpr (std::is_same_v<V, const char*> || std::is_same_v<V, char*>) return kQuilArgText;
        else if constexpr (std::is_same_v<V, BSTR> || std::is_same_v<V, const wchar_t*>) return kQuilArgBSTR;
        else if constexpr (std::is_same_v<V, IDispatch*>) return kQuilArgDispatch;
        else if constexpr (std::is_pointer_v<V> && std::is_base_of_v<IUnknown, std::remove_pointer_t<V>>)
            return kQuilArgUnknown;
        else if constexpr (std::is_same_v<V, VARIANT>) return kQuilArgVariant;
        else if constexpr (std::is_same_v<V, CY*>) return kQuilArgCY;
        else if constexpr (std::is_same_v<V, SAFEARRAY*>) return kQuilArgArray;
        else if constexpr (std::is_same_v<V, SAFEARRAY**>) return kQuilArgArray | kQuilByRef;
        else if constexpr (std::is_same_v<V, short*>) return kQuilArgI2 | kQuilByRef;
        else if constexpr (std::is_same_v<V, long*> || std::is_same_v<V, int*>) return kQuilArgI4 | kQuilByRef;
        else if constexpr (std::is_same_v<V, double*>) return kQuilArgR8 | kQuilByRef;
        else if constexpr (std::is_same_v<V, BSTR*>) return kQuilArgBSTR | kQuilByRef;
        else if constexpr (std::is_same_v<V, VARIANT*>) return kQuilArgVariant | kQuilByRef;
        else static_assert(!sizeof(V), "no automation argument code for this type");
    }

    template <typename R>
    static constexpr VARTYPE ResultTypeOf() {
        if constexpr (std::is_void_v<R>) return VT_EMPTY;
        else if constexpr (std::is_same_v<R, bool>) return VT_BOOL;
        else if constexpr (std::is_same_v<R, short>) return VT_I2;
        else if constexpr (std::is_same_v<R, unsigned char>) return VT_UI1;
        else if constexpr (std::is_same_v<R, long> || std::is_same_v<R, int>) return VT_I4;
        else if constexpr (std::is_same_v<R, float>) return VT_R4;
        else if constexpr (std::is_same_v<R, double>) return VT_R8;
        else if constexpr (std::is_same_v<R, QuilString>) return kQuilResultText;
        else if constexpr (std::is_same_v<R, BSTR>) return VT_BSTR;
        else if constexpr (std::is_same_v<R, IDispatch*>) return VT_DISPATCH;
        else if constexpr (std::is_same_v<R, IUnknown*>) return VT_UNKNOWN;
        else if constexpr (std::is_same_v<R, VARIANT>) return VT_VARIANT;
        else if constexpr (std::is_same_v<R, CY>) return VT_CY;
        else static_assert(!sizeof(R), "no automation result type for this type");
    }

    template <typename R, typename... A>
    R Typed(DISPID id, WORD kind, const A&... args) {
        const char description[] = {static_cast<char>(CodeOf<A>())..., '\0'};
        if constexpr (std::is_void_v<R>) {
            InvokeHelper(id, kind, VT_EMPTY, nullptr, description, args...);
        } else if constexpr (std::is_same_v<R, bool>) {
            int value = 0;  // VT_BOOL results are stored as an integer 1 or 0
            InvokeHelper(id, kind, VT_BOOL, &value, description, args...);
            return value != 0;
        } else if constexpr (std::is_same_v<R, int>) {
            long value = 0;
            InvokeHelper(id, kind, VT_I4, &value, description, args...);
            return static_cast<int>(value);
        } else if constexpr (std::is_same_v<R, VARIANT>) {
            VARIANT value;
            VariantInit(&value);
            InvokeHelper(id, kind, VT_VARIANT, &value, description, args...);
            return value;
        } else {
            R value{};
            InvokeHelper(id, kind, ResultTypeOf<R>(), &value, description, args...);
            return value;
        }
    }
};
