/*
 * Colours one line by scanning it left to right into spans for comments, preprocessor lines,
 * strings, characters, numbers and keywords; text with no span is plain. ColourLine and
 * EndsInComment both run the same Scan template, and EndsInComment compiles out span building and
 * keyword lookup. Keyword sets are chosen by the language held in language_. Basic words are
 * lower-cased before lookup, and Basic has no block comments. Resize keeps startState_ lined up
 * with the text when lines are inserted or removed, ahead of the header's recomputation of
 * line-start states.
 */
#include "SyntaxColorizer.h"

#include <algorithm>
#include <cwctype>
#include <functional>
#include <iterator>
#include <string_view>
#include <unordered_set>

namespace tintpad {
namespace {

// Lets the keyword sets be searched with a view of the line, without copying each word.
struct WordHash {
    using is_transparent = void;
    // Hashing the view lets find and count take a std::wstring_view against std::wstring keys.
    // Together with std::equal_to<>, this gives the C++20 heterogeneous lookup.
    size_t operator()(std::wstring_view word) const { return std::hash<std::wstring_view>{}(word); }
};
using KeywordSet = std::unordered_set<std::wstring, WordHash, std::equal_to<>>;

// The sets are built once, on first use. Any language other than Java or Basic gets the C++ set,
// and the Basic set is all lower case to match IsKeyword.
const KeywordSet& Keywords(Language language) {
    static const KeywordSet cpp = {
        L"alignas", L"alignof", L"asm", L"auto", L"bool", L"break", L"case", L"catch", L"char", L"char8_t",
        L"char16_t", L"char32_t", L"class", L"co_await", L"co_return", L"co_yield", L"concept", L"const",
        L"consteval", L"constexpr", L"constinit", L"const_cast", L"continue", L"decltype", L"default", L"delete",
        L"do", L"double", L"dynamic_cast", L"else", L"enum", L"explicit", L"export", L"extern", L"false", L"float",
        L"for", L"friend", L"goto", L"if", L"inline", L"int", L"long", L"mutable", L"namespace", L"new",
        L"noexcept", L"nullptr", L"operator", L"private", L"protected", L"public", L"register",
        L"reinterpret_cast", L"requires", L"return", L"short", L"signed", L"sizeof", L"static", L"static_assert",
        L"static_cast", L"struct", L"switch", L"template", L"this", L"thread_local", L"throw", L"true", L"try",
        L"typedef", L"typeid", L"typename", L"union", L"unsigned", L"using", L"virtual", L"void", L"volatile",
        L"wchar_t", L"while", L"override", L"final"};
    static const KeywordSet java = {
        L"abstract", L"assert", L"boolean", L"break", L"byte", L"case", L"catch", L"char", L"class", L"const",
        L"continue", L"default", L"do", L"double", L"else", L"enum", L"extends", L"final", L"finally", L"float",
        L"for", L"goto", L"if", L"implements", L"import", L"instanceof", L"int", L"interface", L"long", L"native",
        L"new", L"package", L"private", L"protected", L"public", L"return", L"short", L"static", L"strictfp",
        L"super", L"switch", L"synchronized", L"this", L"throw", L"throws", L"transient", L"try", L"void",
        L"volatile", L"while", L"true", L"false", L"null"};
    static const KeywordSet basic = {
        L"and", L"as", L"boolean", L"byref", L"byval", L"call", L"case", L"const", L"dim", L"do", L"double",
        L"each", L"else", L"elseif", L"end", L"exit", L"false", L"for", L"function", L"get", L"global", L"gosub",
        L"goto", L"if", L"in", L"integer", L"is", L"let", L"long", L"loop", L"me", L"mod", L"new", L"next", L"not",
        L"nothing", L"on", L"option", L"optional", L"or", L"private", L"property", L"public", L"redim", L"resume",
        L"return", L"select", L"set", L"single", L"static", L"step", L"string", L"sub", L"then", L"to", L"true",
        L"type", L"until", L"variant", L"wend", L"while", L"with", L"xor"};
    switch (language) {
    case Language::Java: return java;
    case Language::Basic: return basic;
    default: return cpp;
    }
}

bool IsWordStart(wchar_t c) { return std::iswalpha(c) || c == L'_'; }
bool IsWordChar(wchar_t c) { return std::iswalnum(c) || c == L'_'; }

}  // namespace

void SyntaxColorizer::SetLanguage(Language language) { language_ = language; }

bool SyntaxColorizer::IsKeyword(std::wstring_view word) const {
    if (language_ == Language::Basic) {
        // Basic keywords are any case; none is longer than the buffer.
        wchar_t lower[16];
        // A longer word returns before any copy, so the buffer is never overrun.
        if (word.size() > std::size(lower)) return false;
        for (size_t i = 0; i < word.size(); ++i) lower[i] = static_cast<wchar_t>(std::towlower(word[i]));
        return Keywords(language_).count(std::wstring_view(lower, word.size())) != 0;
    }
    return Keywords(language_).count(word) != 0;
}

bool SyntaxColorizer::ColourLine(std::wstring_view line, bool startsInComment, std::vector<Span>& spans) const {
    spans.clear();
    return Scan<true>(line, startsInComment, &spans);
}

bool SyntaxColorizer::EndsInComment(std::wstring_view line, bool startsInComment) const {
    // Only an opening "/*" that stays open ends a line inside a comment it did not start in.
    if (!startsInComment && line.find(L"/*") == std::wstring_view::npos) return false;
    return Scan<false>(line, startsInComment, nullptr);
}

template <bool kSpans>
bool SyntaxColorizer::Scan(std::wstring_view line, bool startsInComment, std::vector<Span>* spans) const {
    const int length = static_cast<int>(line.size());
    const bool basic = language_ == Language::Basic;
    auto add = [&](int start, int end, TokenKind kind) {
        if constexpr (kSpans) {
            if (end > start) spans->push_back(Span{start, end - start, kind});
        }
    };
    int i = 0;
    // Basic has no block comments, so an incoming comment state is ignored there.
    if (startsInComment && !basic) {
        const size_t close = line.find(L"*/");
        if (close == std::wstring_view::npos) {
            add(0, length, TokenKind::Comment);
            return true;
        }
        i = static_cast<int>(close) + 2;
        add(0, i, TokenKind::Comment);
    }
    // A preprocessor line: '#' first (after blanks), to the end or a comment.
    if (!basic && language_ == Language::Cpp && i == 0) {
        int first = 0;
        while (first < length && (line[first] == L' ' || line[first] == L'\t')) ++first;
        if (first < length && line[first] == L'#') {
            int end = first;
            while (end < length && !(line[end] == L'/' && end + 1 < length && (line[end + 1] == L'/' || line[end + 1] == L'*')))
                ++end;
            add(first, end, TokenKind::Preprocessor);
            i = end;
        }
    }
    while (i < length) {
        const wchar_t c = line[i];
        if (!basic && c == L'/' && i + 1 < length && line[i + 1] == L'/') {
            add(i, length, TokenKind::Comment);
            return false;
        }
        if (basic && c == L'\'') {
            add(i, length, TokenKind::Comment);
            return false;
        }
        if (!basic && c == L'/' && i + 1 < length && line[i + 1] == L'*') {
            const size_t close = line.find(L"*/", static_cast<size_t>(i) + 2);
            if (close == std::wstring_view::npos) {
                add(i, length, TokenKind::Comment);
                return true;
            }
            add(i, static_cast<int>(close) + 2, TokenKind::Comment);
            i = static_cast<int>(close) + 2;
            continue;
        }
        if (c == L'"' || (c == L'\'' && !basic)) {
            int end = i + 1;
            // Outside Basic a backslash skips the next character. For "a\"b" the loop passes the
            // escaped quote and stops at index 5, and end becomes 6 to include the closing quote.
            // For an unclosed string, min clamps end to the line length.
            while (end < length && line[end] != c) {
                if (line[end] == L'\\' && !basic) ++end;
                ++end;
            }
            end = std::min(end + 1, length);
            add(i, end, c == L'"' ? TokenKind::String : TokenKind::Character);
            i = end;
            continue;
        }
        // A '.' starts a number only when a digit follows it. The span goes on over letters, dots
        // and apostrophes, so 0x1F and 1'000.5f each form one span.
        if (std::iswdigit(c) || (c == L'.' && i + 1 < length && std::iswdigit(line[i + 1]))) {
            int end = i + 1;
            while (end < length && (IsWordChar(line[end]) || line[end] == L'.' || line[end] == L'\'')) ++end;
            add(i, end, TokenKind::Number);
            i = end;
            continue;
        }
        if (IsWordStart(c)) {
            int end = i + 1;
            while (end < length && IsWordChar(line[end])) ++end;
            const std::wstring_view word = line.substr(static_cast<size_t>(i), static_cast<size_t>(end - i));
            // Only these three spellings of REM start a comment, and the rest of the line is
            // taken.
            if (basic && (word == L"REM" || word == L"Rem" || word == L"rem")) {
                add(i, length, TokenKind::Comment);
                return false;
            }
            // Without spans, a word is only stepped over, since the result does not depend on
            // keywords.
            if constexpr (kSpans) {
                if (IsKeyword(word)) add(i, end, TokenKind::Keyword);
            }
            i = end;
            continue;
        }
        // Any other character is left plain and gets no span.
        ++i;
    }
    return false;
}

void SyntaxColorizer::Resize(size_t first, size_t count) {
    // Rows are inserted or erased just after line first. With 10 states, first 3 and count 12, two
    // zero states are inserted at index 4. With count 8, indices 4 and 5 are erased.
    const size_t at = std::min(first + 1, startState_.size());
    if (startState_.size() < count)
        startState_.insert(startState_.begin() + static_cast<std::ptrdiff_t>(at), count - startState_.size(), 0);
    else if (startState_.size() > count)
        startState_.erase(startState_.begin() + static_cast<std::ptrdiff_t>(at),
                          startState_.begin() + static_cast<std::ptrdiff_t>(at + (startState_.size() - count)));
    if (first == 0) startState_[0] = 0;
}

}  // namespace tintpad
