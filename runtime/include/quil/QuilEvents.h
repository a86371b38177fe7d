// Event tables: static data that the generated code of a form class writes, binding the
// events of its controls to member functions:
//
//   static const QuilEventEntry kEvents[] = {
//       BEGIN_CONTROL_EVENTS("cmdFinish")
//           ON_AX_EVENT(frmWizard, When_cmdFinishClick, -600, 0)
//       BEGIN_CONTROL_EVENTS("txtName")
//           ON_AX_EVENT(frmWizard, When_txtNameKeyPress, -603, -2)
//       END_CONTROL_EVENTS()
//   };
//
// Each handler entry carries a thunk instantiated from the handler's own type, so the
// arguments of an event reach the handler as ordinary C++ parameters, converted one by one
// from the event's variants. A handler whose parameters do not fit the event is not called
// (and says so on the debugger output) instead of being handed a frame it cannot read.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <cstddef>
#include <type_traits>
#include <utility>

class QuilWindow;

// Calls the handler of an entry on a form with the event's arguments, given as a
// dispatch call gives them: the last argument first. False when the handler's parameters
// do not match the arguments.
using QuilEventThunk = bool (*)(QuilWindow* form, VARIANTARG* args, int count);

struct QuilEventEntry {
    LONG_PTR dispid;        // word 0: the event's dispatch identifier
    LONG_PTR flag;          // word 1: from the generated code; not interpreted
    QuilEventThunk thunk;   // word 2: the typed call of the handler; null in a group header
    const void* spare[3];   // words 3-5
    const char* name;       // word 6: the control's name in a group header; null ends the table
    LONG_PTR kind;          // word 7: -1 for a group header, 0 for a handler
};
static_assert(sizeof(QuilEventEntry) == 8 * sizeof(void*), "event table entries are eight words");

// Word 6 of a handler entry: never null, so that only the end entry ends the table.
extern const char kQuilHandlerEntry[];

namespace quil::events {

void ReportMismatch(const char* what);

// What one variant gives for one parameter type. Integers accept any integer or boolean
// variant (VT_BOOL arrives as 1 or 0); pointers need the by-reference variant of their
// type; interfaces arrive with a reference added, which the handler then owns.
template <typename T, typename = void>
struct Arg;

template <typename T>
struct Arg<T, std::enable_if_t<std::is_integral_v<T> || std::is_enum_v<T>>> {
    static bool Fits(const VARIANTARG& v) {
        switch (V_VT(&v)) {
        case VT_I1: case VT_UI1: case VT_I2: case VT_UI2: case VT_I4: case VT_UI4: case VT_INT: case VT_UINT:
        case VT_BOOL: case VT_ERROR:
            return true;
        default:
            return false;
        }
    }
    static T Get(const VARIANTARG& v) {
        switch (V_VT(&v)) {
        case VT_I1: return static_cast<T>(V_I1(&v));
        case VT_UI1: return static_cast<T>(V_UI1(&v));
        case VT_I2: return static_cast<T>(V_I2(&v));
        case VT_UI2: return static_cast<T>(V_UI2(&v));
        case VT_BOOL: return static_cast<T>(V_BOOL(&v) ? 1 : 0);
        case VT_ERROR: return static_cast<T>(V_ERROR(&v));
        case VT_UI4: case VT_UINT: return static_cast<T>(V_UI4(&v));
        default: return static_cast<T>(V_I4(&v));
        }
    }
};

template <typename T>
struct Arg<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static bool Fits(const VARIANTARG& v) {
        const VARTYPE t = V_VT(&v);
        return t == VT_R4 || t == VT_R8 || t == VT_DATE || Arg<long>::Fits(v);
    }
    static T Get(const VARIANTARG& v) {
        switch (V_VT(&v)) {
        case VT_R4: return static_cast<T>(V_R4(&v));
        case VT_R8: return static_cast<T>(V_R8(&v));
        case VT_DATE: return static_cast<T>(V_DATE(&v));
        default: return static_cast<T>(Arg<long>::Get(v));
        }
    }
};

template <>
struct Arg<CY> {
    static bool Fits(const VARIANTARG& v) { return V_VT(&v) == VT_CY; }
    static CY Get(const VARIANTARG& v) { return V_CY(&v); }
};

template <>
struct Arg<BSTR> {
    static bool Fits(const VARIANTARG& v) { return V_VT(&v) == VT_BSTR; }
    static BSTR Get(const VARIANTARG& v) { return V_BSTR(&v); }
};

template <typename I>
struct Arg<I*, std::enable_if_t<std::is_base_of_v<IUnknown, I>>> {
    static bool Fits(const VARIANTARG& v) { return V_VT(&v) == VT_DISPATCH || V_VT(&v) == VT_UNKNOWN; }
    static I* Get(const VARIANTARG& v) {
        IUnknown* object = V_VT(&v) == VT_DISPATCH ? V_DISPATCH(&v) : V_UNKNOWN(&v);
        if (!object) return nullptr;
        if constexpr (std::is_same_v<I, IUnknown>) {
            object->AddRef();
            return object;
        } else if constexpr (std::is_same_v<I, IDispatch>) {
            if (V_VT(&v) == VT_DISPATCH) {
                object->AddRef();
                return static_cast<IDispatch*>(object);
            }
            void* out = nullptr;
            object->QueryInterface(IID_IDispatch, &out);
            return static_cast<I*>(out);
        } else {
            void* out = nullptr;
            object->QueryInterface(__uuidof(I), &out);
            return static_cast<I*>(out);
        }
    }
};

template <>
struct Arg<VARIANT*> {
    static bool Fits(const VARIANTARG&) { return true; }
    static VARIANT* Get(VARIANTARG& v) {
        return V_VT(&v) == (VT_BYREF | VT_VARIANT) ? V_VARIANTREF(&v) : &v;
    }
};

// By-reference scalars: the pointer the event passed, so a handler can change the value.
template <typename T>
struct ByRef;
template <> struct ByRef<short> { static bool Matches(VARTYPE t) { return t == VT_I2 || t == VT_BOOL; } };
template <> struct ByRef<long> { static bool Matches(VARTYPE t) { return t == VT_I4; } };
template <> struct ByRef<int> { static bool Matches(VARTYPE t) { return t == VT_I4 || t == VT_INT; } };
template <> struct ByRef<float> { static bool Matches(VARTYPE t) { return t == VT_R4; } };
template <> struct ByRef<double> { static bool Matches(VARTYPE t) { return t == VT_R8 || t == VT_DATE; } };
template <> struct ByRef<BSTR> { static bool Matches(VARTYPE t) { return t == VT_BSTR; } };

template <typename T>
struct Arg<T*, std::enable_if_t<!std::is_base_of_v<IUnknown, T> && !std::is_same_v<T, VARIANT>>> {
    static bool Fits(const VARIANTARG& v) {
        return (V_VT(&v) & VT_BYREF) && ByRef<std::remove_cv_t<T>>::Matches(V_VT(&v) & ~VT_BYREF) && V_BYREF(&v);
    }
    static T* Get(const VARIANTARG& v) { return static_cast<T*>(V_BYREF(&v)); }
};

template <typename Method>
struct Handler;

template <typename Form, typename Result, typename... Params>
struct Handler<Result (Form::*)(Params...)> {
    using FormType = Form;

    template <Result (Form::*Method)(Params...)>
    static bool Call(QuilWindow* window, VARIANTARG* args, int count) {
        static_assert(std::is_base_of_v<QuilWindow, Form>, "event handlers are members of a form class");
        if (count != static_cast<int>(sizeof...(Params))) {
            ReportMismatch("the handler takes a different number of arguments than the event passes");
            return false;
        }
        return CallWith<Method>(static_cast<Form*>(window), args, count, std::index_sequence_for<Params...>{});
    }

private:
    template <Result (Form::*Method)(Params...), std::size_t... I>
    static bool CallWith(Form* form, VARIANTARG* args, int count, std::index_sequence<I...>) {
        // args[count - 1] is the first argument.
        if (!(true && ... && Arg<std::decay_t<Params>>::Fits(args[count - 1 - static_cast<int>(I)]))) {
            ReportMismatch("an argument of the event does not fit the handler's parameter type");
            return false;
        }
        (form->*Method)(Arg<std::decay_t<Params>>::Get(args[count - 1 - static_cast<int>(I)])...);
        return true;
    }
};

template <typename Method, Method M>
bool Thunk(QuilWindow* window, VARIANTARG* args, int count) {
    return Handler<Method>::template Call<M>(window, args, count);
}

}  // namespace quil::events

#define BEGIN_CONTROL_EVENTS(name) \
    {0, 0, nullptr, {nullptr, nullptr, reinterpret_cast<const void*>(-1)}, name, -1},

#define ON_AX_EVENT(form, handler, dispid, flag)                                                       \
    {dispid, flag, &::quil::events::Thunk<decltype(&form::handler), &form::handler>, {nullptr, nullptr, nullptr}, \
     kQuilHandlerEntry, 0},

#define END_CONTROL_EVENTS() {0, 0, nullptr, {nullptr, nullptr, nullptr}, nullptr, 0}
