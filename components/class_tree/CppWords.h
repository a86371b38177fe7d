// The words the class-tree parser gives a meaning: C++ keywords it steers by, and the
// macros of the Windows headers that it reads the way the compiler would after
// preprocessing (calling conventions and decorations vanish, MIDL_INTERFACE opens an
// interface, STDMETHOD declares a method).
#pragma once

#include <cstdint>
#include <string_view>

namespace quil::classtree {

enum class Word : std::uint8_t {
    None,
    // class keys
    Class, Struct, Union, Interface, Enum,
    Namespace, Typedef, Using, Template, Typename, Friend, Operator,
    Public, Protected, Private,
    // declaration specifiers
    Virtual, Static, Inline, Explicit, Extern, Constexpr, Mutable, ThreadLocal, Register,
    Const, Volatile,
    // after a parameter list
    Override, Final, Noexcept, Throw,
    StaticAssert,
    BuiltinType,     // void, int, unsigned...: a type, never a function's name
    Keyword,         // any other keyword: return, sizeof, new, decltype...
    // Windows header macros
    Ignorable,       // dropped: calling conventions, DECLSPEC_NOVTABLE, WINBASEAPI...
    IgnorableCall,   // dropped with its parenthesised arguments: __declspec(...), DECLSPEC_UUID(...)
    MidlInterface,   // MIDL_INTERFACE("...") Name : Base { ... }
    DeclareInterface,        // DECLARE_INTERFACE(Name)
    DeclareInterfaceBase,    // DECLARE_INTERFACE_(Name, Base), DECLARE_INTERFACE_IID_(Name, Base, iid)
    DeclareInterfaceIid,     // DECLARE_INTERFACE_IID(Name, iid)
    StdMethod,               // STDMETHOD(Name): virtual HRESULT Name
    StdMethodTyped,          // STDMETHOD_(Type, Name): virtual Type Name
    StdMethodImp,            // STDMETHODIMP, STDAPI: HRESULT
    StdMethodImpTyped,       // STDMETHODIMP_(Type), STDAPI_(Type): Type
    Pure,                    // PURE: = 0
    This,                    // THIS, THIS_: the C form's object parameter, absent in C++
    ExternC,                 // EXTERN_C
    Slots,                   // slots, Q_SLOTS, signals, Q_SIGNALS after an access keyword
};

Word ClassifyWord(std::string_view identifier);

// Words that name a class key (class, struct, union, interface).
inline bool IsClassKey(Word w) {
    return w == Word::Class || w == Word::Struct || w == Word::Union || w == Word::Interface;
}

// Specifiers that may lead a declaration and say nothing about its type.
inline bool IsLeadingSpecifier(Word w) {
    return w == Word::Virtual || w == Word::Static || w == Word::Inline || w == Word::Explicit ||
           w == Word::Extern || w == Word::Constexpr || w == Word::Mutable || w == Word::ThreadLocal ||
           w == Word::Register || w == Word::Typedef || w == Word::Friend || w == Word::Typename;
}

}  // namespace quil::classtree
