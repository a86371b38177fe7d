/*
 * Checks names against the identifier rule and a keyword list, and picks free control names. A
 * free name is found by asking the document whether each candidate is taken, counting up from 1.
 */
#include "ControlNames.h"

#include <algorithm>
#include <iterator>

#include "FormDocument.h"

namespace corvane {
namespace {

constexpr std::string_view kKeywords[] = {
    "alignas", "alignof", "and", "and_eq", "asm", "auto", "bitand", "bitor", "bool", "break", "case", "catch",
    "char", "char8_t", "char16_t", "char32_t", "class", "compl", "concept", "const", "consteval", "constexpr",
    "constinit", "const_cast", "continue", "co_await", "co_return", "co_yield", "decltype", "default", "delete",
    "do", "double", "dynamic_cast", "else", "enum", "explicit", "export", "extern", "false", "float", "for",
    "friend", "goto", "if", "inline", "int", "long", "mutable", "namespace", "new", "noexcept", "not", "not_eq",
    "nullptr", "operator", "or", "or_eq", "private", "protected", "public", "register", "reinterpret_cast",
    "requires", "return", "short", "signed", "sizeof", "static", "static_assert", "static_cast", "struct",
    "switch", "template", "this", "thread_local", "throw", "true", "try", "typedef", "typeid", "typename",
    "union", "unsigned", "using", "virtual", "void", "volatile", "wchar_t", "while", "xor", "xor_eq"};

// Only ASCII letters count, and the underscore counts as a letter so it may start a name.
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool IsCppIdentifier(std::string_view name) {
    if (name.empty() || !IsLetter(name[0])) return false;
    if (!std::all_of(name.begin(), name.end(), [](char c) { return IsLetter(c) || IsDigit(c); })) return false;
    const auto isKeyword = [&](std::string_view keyword) { return keyword == name; };
    // The keyword match is exact, so "Class" or "INT" are accepted.
    return std::none_of(std::begin(kKeywords), std::end(kKeywords), isKeyword);
}

std::string UniqueControlName(const FormDocument& document, std::string_view wanted, std::string_view fallbackStem,
                              ControlId except) {
    // except goes to NameTaken for every candidate, including this first one.
    if (IsCppIdentifier(wanted) && !document.NameTaken(wanted, except)) return std::string(wanted);
    std::string_view stem = wanted;
    while (!stem.empty() && IsDigit(stem.back())) stem.remove_suffix(1);
    if (!IsCppIdentifier(stem)) stem = fallbackStem;
    // The loop ends only when NameTaken answers false.
    for (unsigned n = 1;; ++n) {
        std::string name = std::string(stem) + std::to_string(n);
        if (!document.NameTaken(name, except)) return name;
    }
}

std::string NamePrefixForKind(std::string_view kindKey) {
    // A key the control kinds do not know gets "ax".
    if (const quil::form::ControlKind* kind = quil::form::FindControlKind(kindKey)) return kind->prefix;
    return "ax";
}

}  // namespace corvane
