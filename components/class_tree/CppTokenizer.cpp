/*
 * Splits C and C++ source into identifier, number, literal and punctuation tokens, each carrying
 * its line, byte column and line-start flag; white space, comments and line continuations are
 * skipped. Directive lines are consumed as they appear at a line's start. Plainly false #if and
 * #elif groups are skipped. At #else or #elif, the next branch is skipped when the part already
 * read changed the brace depth or left a declaration open. Braces are counted as they are
 * produced, and MarkBefore with Rewind lets the caller read a stretch again with that count and
 * the conditional stack restored.
 */
#include "CppTokenizer.h"

#include <cstring>

namespace quil::classtree {
namespace {

enum : std::uint8_t { kIdentStart = 1, kIdentPart = 2, kDigit = 4 };

struct CharTable {
    std::uint8_t flags[256] = {};
    constexpr CharTable() {
        for (int c = 'a'; c <= 'z'; ++c) flags[c] = kIdentStart | kIdentPart;
        for (int c = 'A'; c <= 'Z'; ++c) flags[c] = kIdentStart | kIdentPart;
        for (int c = '0'; c <= '9'; ++c) flags[c] = kIdentPart | kDigit;
        flags[static_cast<unsigned char>('_')] = kIdentStart | kIdentPart;
        flags[static_cast<unsigned char>('$')] = kIdentStart | kIdentPart;
        // Bytes of UTF-8 sequences: identifiers may hold letters of any script.
        for (int c = 0x80; c <= 0xFF; ++c) flags[c] = kIdentStart | kIdentPart;
    }
};
constexpr CharTable kChars;

inline bool IsIdentStart(unsigned char c) { return kChars.flags[c] & kIdentStart; }
inline bool IsIdentPart(unsigned char c) { return kChars.flags[c] & kIdentPart; }
inline bool IsDigit(unsigned char c) { return kChars.flags[c] & kDigit; }

// Checked only when a quote directly follows a word of at most three characters.
bool IsLiteralPrefix(std::string_view word) {
    return word == "L" || word == "u" || word == "U" || word == "u8";
}

bool IsRawPrefix(std::string_view word) {
    return word == "R" || word == "LR" || word == "uR" || word == "UR" || word == "u8R";
}

}  // namespace

bool IsPlainlyFalseCondition(std::string_view condition) {
    // Outer parentheses are stripped by their ends only, and the text arrives without blanks from
    // ReadDirectiveRest. So "( 0 )" is plainly false, while "0 && x" is not.
    while (condition.size() >= 2 && condition.front() == '(' && condition.back() == ')')
        condition = condition.substr(1, condition.size() - 2);
    return condition == "0" || condition == "false";
}

CppTokenizer::CppTokenizer(std::string_view source)
    : begin_(source.data()), p_(source.data()), end_(source.data() + source.size()), lineBegin_(source.data()) {}

// Any newline, including one inside a comment or literal, goes through here, so line_ and
// line-start tracking stay right.
void CppTokenizer::NewLine(const char* newlineAt) {
    ++line_;
    lineBegin_ = newlineAt + 1;
    atLineStart_ = true;
}

// A backslash before the line break (a carriage return may sit between) continues the line.
static bool ContinuesLine(const char* begin, const char* newlineAt) {
    const char* q = newlineAt;
    if (q > begin && q[-1] == '\r') --q;
    return q > begin && q[-1] == '\\';
}

// A // comment continues onto the next line when its line ends in a backslash. The loop runs once
// per continued line and counts each one.
void CppTokenizer::SkipLineComment() {
    for (;;) {
        const void* found = std::memchr(p_, '\n', static_cast<std::size_t>(end_ - p_));
        if (!found) {
            p_ = end_;
            return;
        }
        const char* newline = static_cast<const char*>(found);
        NewLine(newline);
        p_ = newline + 1;
        if (!ContinuesLine(begin_, newline)) return;
    }
}

void CppTokenizer::SkipBlockComment() {
    const char* q = p_ + 2;
    while (q + 1 < end_) {
        const char c = *q;
        if (c == '*' && q[1] == '/') {
            p_ = q + 2;
            return;
        }
        if (c == '\n') NewLine(q);
        ++q;
    }
    if (q < end_ && *q == '\n') NewLine(q);
    p_ = end_;
}

// Consumes the rest of a directive's logical line (continuations, comments that run on)
// and the line break that ends it. With a buffer, keeps the line's non-blank characters
// outside comments, as far as they fit.
std::string_view CppTokenizer::ReadDirectiveRest(char* buffer, std::size_t capacity) {
    std::size_t kept = 0;
    while (p_ < end_) {
        const char c = *p_;
        if (c == '\n') {
            const bool continued = ContinuesLine(begin_, p_);
            NewLine(p_);
            ++p_;
            if (!continued) break;
            continue;
        }
        // A block comment may run past the line break, which SkipBlockComment consumes, so that
        // break does not end the directive.
        if (c == '/' && p_ + 1 < end_ && p_[1] == '*') {
            SkipBlockComment();
            continue;
        }
        if (c == '/' && p_ + 1 < end_ && p_[1] == '/') {
            const void* found = std::memchr(p_, '\n', static_cast<std::size_t>(end_ - p_));
            p_ = found ? static_cast<const char*>(found) : end_;
            // The newline after a // comment is left for the loop, which checks it for a
            // continuation.
            continue;
        }
        if (c == '"' || c == '\'') {
            // Quotes within the line only: "#error don't" must not swallow what follows.
            ++p_;
            while (p_ < end_ && *p_ != c && *p_ != '\n') p_ += (*p_ == '\\' && p_ + 1 < end_ && p_[1] != '\n') ? 2 : 1;
            if (p_ < end_ && *p_ == c) ++p_;
            continue;
        }
        // Blanks and backslashes are dropped, so "#if ( 0 )" keeps "(0)". With no buffer nothing
        // is stored.
        if (buffer && kept < capacity && static_cast<unsigned char>(c) > ' ' && c != '\\') buffer[kept++] = c;
        ++p_;
    }
    return {buffer, kept};
}

void CppTokenizer::SkipRestOfDirective() { ReadDirectiveRest(nullptr, 0); }

// Reads only lowercase letters after optional blanks, so "# if" gives "if". An unknown or empty
// name falls to the default branch.
static std::string_view ReadDirectiveName(const char*& p, const char* end) {
    while (p < end && (*p == ' ' || *p == '\t')) ++p;
    const char* start = p;
    while (p < end && *p >= 'a' && *p <= 'z') ++p;
    return {start, static_cast<std::size_t>(p - start)};
}

// Skips the lines of a left-out group, counting nested #if lines so their #else and #endif are
// passed over. It stops at the first #else, #elif or #endif at nesting zero.
CppTokenizer::GroupEnd CppTokenizer::SkipConditionalGroup(char* condition, std::size_t capacity,
                                                          std::string_view& elifCondition) {
    int nesting = 0;
    while (p_ < end_) {
        while (p_ < end_ && (*p_ == ' ' || *p_ == '\t' || *p_ == '\r' || *p_ == '\f' || *p_ == '\v')) ++p_;
        if (p_ < end_ && *p_ == '#') {
            ++p_;
            const std::string_view name = ReadDirectiveName(p_, end_);
            if (name == "if" || name == "ifdef" || name == "ifndef") {
                ++nesting;
            } else if (name == "endif") {
                if (nesting == 0) {
                    SkipRestOfDirective();
                    return GroupEnd::Endif;
                }
                --nesting;
            } else if (nesting == 0 && name == "else") {
                SkipRestOfDirective();
                return GroupEnd::Else;
            } else if (nesting == 0 && (name == "elif" || name == "elifdef" || name == "elifndef")) {
                if (name == "elif") {
                    elifCondition = ReadDirectiveRest(condition, capacity);
                } else {
                    SkipRestOfDirective();
                    // An empty condition is never plainly false, so the caller reads an #elifdef
                    // or #elifndef branch.
                    elifCondition = {};
                }
                return GroupEnd::Elif;
            }
        }
        // An ordinary line, or the rest of a directive line: the same rules end it.
        SkipRestOfDirective();
    }
    return GroupEnd::EndOfText;
}

// Records the brace depth at the #if, so a later #else can tell whether the branch read so far
// opened or closed braces.
void CppTokenizer::OpenConditional() {
    // Bounded: a file of nothing but #if lines must not grow this without end.
    if (braceDepthAtIf_.size() < 100000) braceDepthAtIf_.push_back(braceDepth_);
}

// Called after a false #if. It skips groups until an #else or an #elif that is not plainly false
// begins a branch to read, which is then recorded like any #if. Reaching #endif or the end of text
// leaves nothing open.
void CppTokenizer::SkipFalseBranches() {
    char condition[32];
    for (;;) {
        std::string_view elif;
        switch (SkipConditionalGroup(condition, sizeof condition, elif)) {
            case GroupEnd::Else:
                OpenConditional();
                return;
            case GroupEnd::Elif:
                if (IsPlainlyFalseCondition(elif)) continue;
                OpenConditional();
                return;
            case GroupEnd::Endif:
            case GroupEnd::EndOfText:
                return;
        }
    }
}

// Skips every remaining group up to #endif. The small buffer is enough because no condition is
// tested here.
void CppTokenizer::SkipUntilEndif() {
    char condition[8];
    for (;;) {
        std::string_view elif;
        const GroupEnd end = SkipConditionalGroup(condition, sizeof condition, elif);
        if (end == GroupEnd::Endif || end == GroupEnd::EndOfText) return;
    }
}

void CppTokenizer::HandleDirective() {
    ++p_;  // '#'
    const std::string_view name = ReadDirectiveName(p_, end_);
    if (name == "if") {
        char condition[32];
        // A plainly false #if skips to the first branch that may be true; any other #if is read
        // and recorded.
        if (IsPlainlyFalseCondition(ReadDirectiveRest(condition, sizeof condition)))
            SkipFalseBranches();
        else
            OpenConditional();
    } else if (name == "ifdef" || name == "ifndef") {
        SkipRestOfDirective();
        OpenConditional();
    } else if (name == "else" || name == "elif" || name == "elifdef" || name == "elifndef") {
        char condition[32];
        const std::string_view elif = ReadDirectiveRest(condition, sizeof condition);
        if (braceDepthAtIf_.empty()) return;  // an #else without its #if (a fragment): read on
        if (braceDepth_ != braceDepthAtIf_.back() || declarationOpen_) {
            // The branch read so far left braces open or closed, or stopped inside a
            // declaration: the next one is an alternative to it, not more of the same.
            SkipUntilEndif();
            // The rest of the construct has been skipped through its #endif, so its record is
            // removed.
            braceDepthAtIf_.pop_back();
            return;
        }
        // Otherwise the branch before it left the brace depth as it found it, so reading goes on
        // into this branch; only a plainly false #elif is skipped.
        if (name != "elif" || !IsPlainlyFalseCondition(elif)) return;
        for (std::string_view next;;) {  // "#elif 0": skip that group only
            const GroupEnd end = SkipConditionalGroup(condition, sizeof condition, next);
            if (end == GroupEnd::Elif && IsPlainlyFalseCondition(next)) continue;
            // Skipping that runs to #endif closes the construct. Stopping at #else or a true #elif
            // leaves it open for the branch now being read.
            if (end == GroupEnd::Endif || end == GroupEnd::EndOfText) braceDepthAtIf_.pop_back();
            return;
        }
    } else if (name == "endif") {
        SkipRestOfDirective();
        // An #endif with no recorded #if is passed over.
        if (!braceDepthAtIf_.empty()) braceDepthAtIf_.pop_back();
    } else {
        SkipRestOfDirective();
    }
}

// The brace count already includes the marked token, so a '{' is taken off and a '}' added back. A
// '{' read at depth 3 is therefore marked at depth 2, and the line start comes from text minus
// column.
CppTokenizer::Mark CppTokenizer::MarkBefore(const Token& t) const {
    return {t.text, t.text - t.column, t.line, t.lineStart, braceDepth_ - (t.Is('{') ? 1 : t.Is('}') ? -1 : 0),
            braceDepthAtIf_.size()};
}

void CppTokenizer::Rewind(const Mark& m) {
    p_ = m.at;
    lineBegin_ = m.lineBegin;
    line_ = m.line;
    atLineStart_ = m.atLineStart;
    braceDepth_ = m.braceDepth;
    // Conditionals opened since are opened again when their lines are read again; ones
    // closed since cannot be restored exactly, their depth is taken as the present one.
    if (braceDepthAtIf_.size() > m.openConditionals) braceDepthAtIf_.resize(m.openConditionals);
    while (braceDepthAtIf_.size() < m.openConditionals) braceDepthAtIf_.push_back(braceDepth_);
}

// A backslash skips the next character and counts a newline it escapes. Its step of two can pass
// end_ after a trailing backslash, which the check after the loop pulls back.
void CppTokenizer::ReadQuoted(char quote) {
    ++p_;
    while (p_ < end_) {
        const char c = *p_;
        if (c == '\\') {
            if (p_ + 1 < end_ && p_[1] == '\n') NewLine(p_ + 1);
            p_ += 2;
            continue;
        }
        if (c == quote) {
            ++p_;
            return;
        }
        if (c == '\n') return;  // unterminated: the literal ends with its line
        ++p_;
    }
    if (p_ > end_) p_ = end_;
}

// p_ is at the opening quote of R"delimiter( ... )delimiter".
bool CppTokenizer::ReadRawString() {
    const char* q = p_ + 1;
    const char* delimiter = q;
    while (q < end_ && *q != '(' && q - delimiter <= 16 && *q != '"' && *q != '\n' && *q != ' ' && *q != ')' &&
           *q != '\\')
        ++q;
    if (q >= end_ || *q != '(') return false;
    const std::size_t delimiterLength = static_cast<std::size_t>(q - delimiter);
    for (++q; q < end_; ++q) {
        if (*q == '\n') {
            NewLine(q);
        } else if (*q == ')' && static_cast<std::size_t>(end_ - q) > delimiterLength + 1 &&
                   std::memcmp(q + 1, delimiter, delimiterLength) == 0 && q[1 + delimiterLength] == '"') {
            p_ = q + delimiterLength + 2;
            return true;
        }
    }
    p_ = end_;
    return true;
}

Token CppTokenizer::Next() {
    sawSpace_ = false;
    for (;;) {
        if (p_ >= end_) {
            Token end;
            end.text = end_;
            end.line = line_;
            // The End token reports a line start, so line-start recovery in the walker can still
            // run on it.
            end.lineStart = true;
            end.spaceBefore = true;
            return end;
        }
        const unsigned char c = static_cast<unsigned char>(*p_);
        if (c == '\n') {
            NewLine(p_);
            ++p_;
            sawSpace_ = true;
            continue;
        }
        // Control bytes and DEL count as blanks.
        if (c <= ' ' || c == 0x7F) {
            ++p_;
            sawSpace_ = true;
            continue;
        }
        if (c == '/' && p_ + 1 < end_) {
            if (p_[1] == '/') {
                SkipLineComment();
                sawSpace_ = true;
                continue;
            }
            if (p_[1] == '*') {
                SkipBlockComment();
                sawSpace_ = true;
                continue;
            }
        }
        // A backslash-newline between tokens is a line continuation and counts the line.
        if (c == '\\') {
            const char* q = p_ + 1;
            if (q < end_ && *q == '\r') ++q;
            if (q < end_ && *q == '\n') {
                NewLine(q);
                p_ = q + 1;
                sawSpace_ = true;
                continue;
            }
        }
        // '#' begins a directive only as the first token of a line. The whole directive is
        // consumed here and never reaches the caller.
        if (c == '#' && atLineStart_) {
            HandleDirective();
            sawSpace_ = true;
            continue;
        }
        break;
    }

    Token t;
    t.text = p_;
    t.line = line_;
    // The column is a byte offset from the line's start; a tab counts as one.
    t.column = static_cast<std::uint32_t>(p_ - lineBegin_);
    t.spaceBefore = sawSpace_;
    t.lineStart = atLineStart_;
    atLineStart_ = false;

    const unsigned char c = static_cast<unsigned char>(*p_);
    if (IsIdentStart(c)) {
        const char* q = p_ + 1;
        while (q < end_ && IsIdentPart(static_cast<unsigned char>(*q))) ++q;
        const std::string_view word(p_, static_cast<std::size_t>(q - p_));
        // Example: u8"x" is read as one literal and R"(...)" as a raw string, but a word longer
        // than three characters before a quote stays an identifier.
        if (q < end_ && (*q == '"' || *q == '\'') && word.size() <= 3) {
            if (*q == '"' && IsRawPrefix(word)) {
                p_ = q;
                if (!ReadRawString()) ReadQuoted('"');
                t.kind = TokenKind::Literal;
                t.length = static_cast<std::uint32_t>(p_ - t.text);
                return t;
            }
            if (IsLiteralPrefix(word)) {
                p_ = q;
                ReadQuoted(*q);
                t.kind = TokenKind::Literal;
                t.length = static_cast<std::uint32_t>(p_ - t.text);
                return t;
            }
        }
        p_ = q;
        t.kind = TokenKind::Identifier;
        t.length = static_cast<std::uint32_t>(word.size());
        return t;
    }
    // Letters, digits, dots, signs after an exponent letter and digit separators are all taken in,
    // so 1.5e-3, 0x1p+4 and 1'000 each stay one token.
    if (IsDigit(c) || (c == '.' && p_ + 1 < end_ && IsDigit(static_cast<unsigned char>(p_[1])))) {
        const char* q = p_ + 1;
        while (q < end_) {
            const unsigned char d = static_cast<unsigned char>(*q);
            if (IsIdentPart(d) || d == '.') {
                ++q;
            } else if ((d == '+' || d == '-') && (q[-1] == 'e' || q[-1] == 'E' || q[-1] == 'p' || q[-1] == 'P')) {
                ++q;
            } else if (d == '\'' && q + 1 < end_ && IsIdentPart(static_cast<unsigned char>(q[1]))) {
                q += 2;  // digit separator
            } else {
                break;
            }
        }
        p_ = q;
        t.kind = TokenKind::Number;
        t.length = static_cast<std::uint32_t>(q - t.text);
        return t;
    }
    if (c == '"' || c == '\'') {
        ReadQuoted(static_cast<char>(c));
        t.kind = TokenKind::Literal;
        t.length = static_cast<std::uint32_t>(p_ - t.text);
        return t;
    }

    t.kind = TokenKind::Punct;
    t.punct = c;
    t.length = 1;
    // Every '{' and '}' produced updates the count, and HandleDirective compares that count at
    // #else.
    if (c == '{') ++braceDepth_;
    else if (c == '}') --braceDepth_;
    if (p_ + 1 < end_) {
        const char n = p_[1];
        // Only '::', '->' and '...' are joined. Every other operator is one character per token,
        // so '==' and '>>' arrive as two tokens.
        if (c == ':' && n == ':') {
            t.punct = kScope;
            t.length = 2;
        } else if (c == '-' && n == '>') {
            t.punct = kArrow;
            t.length = 2;
        } else if (c == '.' && n == '.' && p_ + 2 < end_ && p_[2] == '.') {
            t.punct = kEllipsis;
            t.length = 3;
        }
    }
    p_ += t.length;
    return t;
}

}  // namespace quil::classtree
