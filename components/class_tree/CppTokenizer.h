// Splits C++ source text into tokens for the class-tree parser: identifiers, numbers,
// literals and punctuation, with their line and column. Comments vanish, and so do
// preprocessor directives. Conditionals are read the way a reader of the source would:
// "#if 0" groups are skipped; otherwise every branch is read, so a member that exists only
// under #else still shows, except that a later branch is skipped when reading it would
// unbalance the braces or run into an unfinished declaration ("#if X { #else { #endif",
// or two versions of one function head). The parser says when a declaration is open.
// Tokens point into the text; nothing is allocated per token.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace quil::classtree {

enum class TokenKind : std::uint8_t { End, Identifier, Number, Literal, Punct };

// Punctuators the parser asks about by code: single characters use their own character,
// these three are the multi-character ones it needs to tell apart.
enum : std::uint8_t { kScope = 1 /* :: */, kArrow = 2 /* -> */, kEllipsis = 3 /* ... */ };

struct Token {
    const char* text = nullptr;  // into the source, or a static text for tokens the parser makes up
    std::uint32_t length = 0;
    std::int32_t line = 0;       // 1-based
    std::uint32_t column = 0;    // 0-based byte offset in its line
    TokenKind kind = TokenKind::End;
    std::uint8_t punct = 0;      // for Punct: the character, or kScope/kArrow/kEllipsis
    bool spaceBefore = false;    // white space or a comment separates it from the previous token
    bool lineStart = false;      // first token on its line

    std::string_view Text() const { return {text, length}; }
    bool Is(char c) const { return kind == TokenKind::Punct && punct == static_cast<std::uint8_t>(c); }
    bool IsPunct(std::uint8_t code) const { return kind == TokenKind::Punct && punct == code; }
    bool IsIdentifier() const { return kind == TokenKind::Identifier; }
    bool IsWord(std::string_view word) const { return kind == TokenKind::Identifier && Text() == word; }
};

class CppTokenizer {
public:
    explicit CppTokenizer(std::string_view source);

    Token Next();
    std::int32_t Line() const { return line_; }

    // Whether the parser is in the middle of a declaration; an #else or #elif met then is
    // skipped, since its tokens would be appended to that declaration.
    void SetDeclarationOpen(bool open) { declarationOpen_ = open; }

    // A place to read again from: just before a token this tokenizer returned.
    struct Mark {
        const char* at;
        const char* lineBegin;
        std::int32_t line;
        bool atLineStart;
        int braceDepth;
        std::size_t openConditionals;
    };
    Mark MarkBefore(const Token& t) const;
    void Rewind(const Mark& m);

private:
    void SkipLineComment();
    void SkipBlockComment();
    void HandleDirective();
    std::string_view ReadDirectiveRest(char* buffer, std::size_t capacity);
    void SkipRestOfDirective();
    enum class GroupEnd { Else, Elif, Endif, EndOfText };
    GroupEnd SkipConditionalGroup(char* condition, std::size_t capacity, std::string_view& elifCondition);
    void SkipFalseBranches();
    void SkipUntilEndif();
    void OpenConditional();
    void ReadQuoted(char quote);
    bool ReadRawString();
    void NewLine(const char* newlineAt);

    const char* begin_;
    const char* p_;
    const char* end_;
    const char* lineBegin_;
    std::int32_t line_ = 1;
    bool atLineStart_ = true;
    bool sawSpace_ = false;
    bool declarationOpen_ = false;
    int braceDepth_ = 0;                // "{" minus "}" handed out so far
    std::vector<int> braceDepthAtIf_;   // per open #if chain: the brace depth where it began
};

// True when the text of an #if or #elif condition is plainly false ("0", "(0)", "false").
bool IsPlainlyFalseCondition(std::string_view condition);

}  // namespace quil::classtree
