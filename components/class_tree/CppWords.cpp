/*
 * Maps an identifier to the Word the class-tree parser steers by. It uses a fixed list of keywords
 * and Windows header macros, plus a few prefix families. kWords pairs each spelling with its Word,
 * and several spellings can share one Word, as the inline and STDMETHOD variants do. The first
 * call to Words() builds an open-addressing hash table of pointers into kWords, and ClassifyWord
 * probes that table. A spelling that is not in the table falls through to prefix checks for
 * families of decoration macros; anything else comes back as Word::None.
 */
#include "CppWords.h"

#include <cstring>

namespace quil::classtree {
namespace {

// One spelling and its meaning; text is a null-terminated literal with static storage, so the
// table's pointers to entries stay valid for the whole run.
struct Entry {
    const char* text;
    Word word;
};

// Order here only matters if a spelling were listed twice: a lookup stops at the first match along
// its probe chain, which is the entry inserted first. Adding a word needs only a new pair, since
// the table is built from this array alone.
constexpr Entry kWords[] = {
    {"class", Word::Class}, {"struct", Word::Struct}, {"union", Word::Union}, {"interface", Word::Interface},
    {"__interface", Word::Interface}, {"enum", Word::Enum}, {"namespace", Word::Namespace},
    {"typedef", Word::Typedef}, {"using", Word::Using}, {"template", Word::Template},
    {"typename", Word::Typename}, {"friend", Word::Friend}, {"operator", Word::Operator},
    {"public", Word::Public}, {"protected", Word::Protected}, {"private", Word::Private},
    {"virtual", Word::Virtual}, {"static", Word::Static}, {"inline", Word::Inline}, {"__inline", Word::Inline},
    {"__inline__", Word::Inline}, {"__forceinline", Word::Inline}, {"FORCEINLINE", Word::Inline},
    {"explicit", Word::Explicit}, {"extern", Word::Extern}, {"constexpr", Word::Constexpr},
    {"consteval", Word::Constexpr}, {"constinit", Word::Constexpr}, {"mutable", Word::Mutable},
    {"thread_local", Word::ThreadLocal}, {"register", Word::Register}, {"const", Word::Const},
    {"volatile", Word::Volatile}, {"override", Word::Override}, {"final", Word::Final},
    {"sealed", Word::Final}, {"noexcept", Word::Noexcept}, {"throw", Word::Throw},
    {"static_assert", Word::StaticAssert}, {"_Static_assert", Word::StaticAssert},

    {"void", Word::BuiltinType}, {"bool", Word::BuiltinType}, {"char", Word::BuiltinType},
    {"wchar_t", Word::BuiltinType}, {"char8_t", Word::BuiltinType}, {"char16_t", Word::BuiltinType},
    {"char32_t", Word::BuiltinType}, {"short", Word::BuiltinType}, {"int", Word::BuiltinType},
    {"long", Word::BuiltinType}, {"float", Word::BuiltinType}, {"double", Word::BuiltinType},
    {"signed", Word::BuiltinType}, {"unsigned", Word::BuiltinType}, {"auto", Word::BuiltinType},
    {"__int8", Word::BuiltinType}, {"__int16", Word::BuiltinType}, {"__int32", Word::BuiltinType},
    {"__int64", Word::BuiltinType}, {"_Bool", Word::BuiltinType},

    {"return", Word::Keyword}, {"if", Word::Keyword}, {"else", Word::Keyword}, {"while", Word::Keyword},
    {"for", Word::Keyword}, {"do", Word::Keyword}, {"switch", Word::Keyword}, {"case", Word::Keyword},
    {"default", Word::Keyword}, {"break", Word::Keyword}, {"continue", Word::Keyword}, {"goto", Word::Keyword},
    {"sizeof", Word::Keyword}, {"alignof", Word::Keyword}, {"__alignof__", Word::Keyword},
    {"decltype", Word::Keyword}, {"typeof", Word::Keyword}, {"__typeof__", Word::Keyword},
    {"new", Word::Keyword}, {"delete", Word::Keyword}, {"this", Word::Keyword}, {"co_return", Word::Keyword},
    {"co_await", Word::Keyword}, {"co_yield", Word::Keyword}, {"requires", Word::Keyword},
    {"static_cast", Word::Keyword}, {"dynamic_cast", Word::Keyword}, {"const_cast", Word::Keyword},
    {"reinterpret_cast", Word::Keyword}, {"typeid", Word::Keyword}, {"__uuidof", Word::Keyword},
    {"try", Word::Keyword}, {"catch", Word::Keyword}, {"asm", Word::Keyword}, {"__asm__", Word::Keyword},

    // Calling conventions and decorations: they change nothing the class tree shows.
    {"__cdecl", Word::Ignorable}, {"_cdecl", Word::Ignorable}, {"__stdcall", Word::Ignorable},
    {"_stdcall", Word::Ignorable}, {"__fastcall", Word::Ignorable}, {"_fastcall", Word::Ignorable},
    {"__thiscall", Word::Ignorable}, {"__vectorcall", Word::Ignorable}, {"__clrcall", Word::Ignorable},
    {"__pascal", Word::Ignorable}, {"PASCAL", Word::Ignorable}, {"WINAPI", Word::Ignorable},
    {"WINAPIV", Word::Ignorable}, {"APIENTRY", Word::Ignorable}, {"APIPRIVATE", Word::Ignorable},
    {"CALLBACK", Word::Ignorable}, {"STDMETHODCALLTYPE", Word::Ignorable},
    {"STDMETHODVCALLTYPE", Word::Ignorable}, {"STDAPICALLTYPE", Word::Ignorable},
    {"STDAPIVCALLTYPE", Word::Ignorable}, {"NTAPI", Word::Ignorable}, {"RPC_ENTRY", Word::Ignorable},
    {"__RPC_API", Word::Ignorable}, {"__RPC_USER", Word::Ignorable}, {"__RPC_STUB", Word::Ignorable},
    {"__RPC_FAR", Word::Ignorable}, {"FAR", Word::Ignorable}, {"NEAR", Word::Ignorable},
    {"far", Word::Ignorable}, {"near", Word::Ignorable}, {"__far", Word::Ignorable}, {"__near", Word::Ignorable},
    {"CONST_VTBL", Word::Ignorable}, {"BEGIN_INTERFACE", Word::Ignorable}, {"END_INTERFACE", Word::Ignorable},
    {"WINBASEAPI", Word::Ignorable}, {"WINADVAPI", Word::Ignorable}, {"WINUSERAPI", Word::Ignorable},
    {"WINGDIAPI", Word::Ignorable}, {"WINSHELLAPI", Word::Ignorable},
    {"WINMMAPI", Word::Ignorable}, {"WINCOMMCTRLAPI", Word::Ignorable}, {"WINSOCK_API_LINKAGE", Word::Ignorable},
    {"WINIMPM", Word::Ignorable}, {"NTSYSAPI", Word::Ignorable}, {"NTSYSCALLAPI", Word::Ignorable},
    {"_CRTIMP", Word::Ignorable}, {"__MINGW_NOTHROW", Word::Ignorable}, {"__MINGW_IMPORT", Word::Ignorable},
    {"__CRT_INLINE", Word::Inline}, {"__mingw_ovr", Word::Inline}, {"__MINGW_INTRIN_INLINE", Word::Inline},
    {"__extension__", Word::Ignorable}, {"__MINGW_EXTENSION", Word::Ignorable}, {"__GNU_EXTENSION", Word::Ignorable},
    {"__C89_NAMELESS", Word::Ignorable}, {"_ANONYMOUS_UNION", Word::Ignorable},
    {"_ANONYMOUS_STRUCT", Word::Ignorable}, {"__unaligned", Word::Ignorable}, {"UNALIGNED", Word::Ignorable},
    {"__ptr32", Word::Ignorable}, {"__ptr64", Word::Ignorable}, {"__restrict", Word::Ignorable},
    {"__restrict__", Word::Ignorable}, {"__w64", Word::Ignorable}, {"WINAPI_INLINE", Word::Inline},

    {"__declspec", Word::IgnorableCall}, {"__attribute__", Word::IgnorableCall},
    {"__attribute", Word::IgnorableCall}, {"alignas", Word::IgnorableCall}, {"_Alignas", Word::IgnorableCall},
    {"__pragma", Word::IgnorableCall}, {"_Pragma", Word::IgnorableCall}, {"__CRT_ALIGN", Word::IgnorableCall},
    {"__CRT_UUID_DECL", Word::IgnorableCall},

    {"MIDL_INTERFACE", Word::MidlInterface}, {"DECLARE_INTERFACE", Word::DeclareInterface},
    {"DECLARE_INTERFACE_", Word::DeclareInterfaceBase}, {"DECLARE_INTERFACE_IID_", Word::DeclareInterfaceBase},
    {"DECLARE_INTERFACE_IID", Word::DeclareInterfaceIid}, {"STDMETHOD", Word::StdMethod},
    {"STDMETHODV", Word::StdMethod}, {"STDMETHOD_", Word::StdMethodTyped}, {"STDMETHODV_", Word::StdMethodTyped},
    {"STDMETHODIMP", Word::StdMethodImp}, {"STDMETHODIMPV", Word::StdMethodImp}, {"STDAPI", Word::StdMethodImp},
    {"STDAPIV", Word::StdMethodImp}, {"STDMETHODIMP_", Word::StdMethodImpTyped},
    {"STDMETHODIMPV_", Word::StdMethodImpTyped}, {"STDAPI_", Word::StdMethodImpTyped},
    {"STDAPIV_", Word::StdMethodImpTyped}, {"WINOLEAPI", Word::StdMethodImp},
    {"WINOLEAPI_", Word::StdMethodImpTyped}, {"WINOLEAUTAPI", Word::StdMethodImp},
    {"WINOLEAUTAPI_", Word::StdMethodImpTyped}, {"SHSTDAPI", Word::StdMethodImp}, {"SHSTDAPI_", Word::StdMethodImpTyped},
    {"PURE", Word::Pure}, {"THIS", Word::This}, {"THIS_", Word::This},
    {"EXTERN_C", Word::ExternC},
    // Macros that open and close a block in pairs: both dropped, the braces stay balanced.
    {"EXTERN_C_START", Word::Ignorable}, {"EXTERN_C_END", Word::Ignorable}, {"__BEGIN_DECLS", Word::Ignorable},
    {"__END_DECLS", Word::Ignorable}, {"_STD_BEGIN", Word::Ignorable}, {"_STD_END", Word::Ignorable}, {"slots", Word::Slots}, {"Q_SLOTS", Word::Slots}, {"signals", Word::Slots},
    {"Q_SIGNALS", Word::Slots},
};

// Masking with kTableSize - 1 works as a modulo only because the size is a power of two. Keeping
// the table sparse keeps probe chains short and guarantees an empty slot, which is what ends every
// failed lookup.
constexpr std::uint32_t kTableSize = 1024;  // a power of two, well above twice the word count

// Xors in each byte, read as unsigned so that bytes above 127 hash alike on every platform, then
// multiplies by an odd constant; overflow wraps, which is defined for unsigned arithmetic.
std::uint32_t Hash(std::string_view s) {
    std::uint32_t h = 2166136261u;
    for (char c : s) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}

// Open addressing with linear probing: each entry takes its hash slot or the next free one after
// it, wrapping past the end. Slots hold pointers into kWords, so no text is copied.
struct Table {
    const Entry* slots[kTableSize] = {};
    Table() {
        for (const Entry& e : kWords) {
            std::uint32_t i = Hash(e.text) & (kTableSize - 1);
            while (slots[i]) i = (i + 1) & (kTableSize - 1);
            slots[i] = &e;
        }
    }
};

// A function-local static, so C++ builds it once, on first use, even with concurrent callers;
// every later call only reads it.
const Table& Words() {
    static const Table table;
    return table;
}

// The size test comes first so memcmp never reads past the end of s; an empty prefix matches
// anything.
bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && std::memcmp(s.data(), prefix.data(), prefix.size()) == 0;
}

}  // namespace

// The table comes first, then the prefix families. DECLSPEC_NOVTABLE is not in kWords, so it
// reaches the DECLSPEC_ check and returns IgnorableCall. STDMETHOD_ is found in the table and
// never reaches the prefixes.
Word ClassifyWord(std::string_view identifier) {
    // No spelling in kWords is longer than 24 characters, so a longer name skips the probe and
    // goes straight to the prefix checks.
    if (identifier.size() > 24) {
        // Only decoration families are this long.
    } else {
        const Table& table = Words();
        std::uint32_t i = Hash(identifier) & (kTableSize - 1);
        // The loop ends at the first empty slot, which the sparse table always has, so an absent
        // name costs one probe plus any collisions in its chain.
        while (const Entry* e = table.slots[i]) {
            // Compares the whole text, so a name that merely shares a hash or a slot with an entry
            // is never taken for it.
            if (identifier == e->text) return e->word;
            i = (i + 1) & (kTableSize - 1);
        }
    }
    // Families of decoration macros; each may carry arguments.
    const char first = identifier.empty() ? '\0' : identifier.front();
    // Testing the first character before StartsWith spares most identifiers any memcmp; an empty
    // identifier yields '\0' and passes every test.
    if (first == 'D' && StartsWith(identifier, "DECLSPEC_")) return Word::IgnorableCall;
    if (first == '_' && (StartsWith(identifier, "__MINGW_ATTRIB_") || StartsWith(identifier, "_CRT_DEPRECATE") ||
                         StartsWith(identifier, "_CRT_INSECURE_DEPRECATE") || StartsWith(identifier, "__drv_") ||
                         StartsWith(identifier, "_CRT_OBSOLETE") || StartsWith(identifier, "__MINGW_DEPRECATED")))
        return Word::IgnorableCall;
    // Everything else ends here, including an empty identifier and any name that only resembles a
    // listed word.
    return Word::None;
}

}  // namespace quil::classtree
