// The scope walker: tokens to statements, scopes opened and closed, recovery from broken
// and half-typed code.
#include <algorithm>
#include <cstring>

#include "CppOutlineBuilder.h"

namespace quil::classtree {
namespace {

// Words that begin a declaration when they start a line at the statement's own indent.
bool StartsDeclaration(Word w) {
    switch (w) {
        case Word::Class: case Word::Struct: case Word::Union: case Word::Interface: case Word::Enum:
        case Word::Typedef: case Word::Template: case Word::Virtual: case Word::Static: case Word::Namespace:
        case Word::Using: case Word::Friend: case Word::Public: case Word::Protected: case Word::Private:
        case Word::Inline: case Word::Explicit: case Word::Extern: case Word::BuiltinType: case Word::Constexpr:
        case Word::MidlInterface: case Word::DeclareInterface: case Word::DeclareInterfaceBase:
        case Word::DeclareInterfaceIid: case Word::StdMethod: case Word::StdMethodTyped: case Word::StdMethodImp:
        case Word::StdMethodImpTyped: case Word::StaticAssert:
            return true;
        default:
            return false;
    }
}

// Words that in the first column can only begin a new top-level declaration, never
// continue a function body or a parameter list.
bool StartsTopLevelDeclaration(Word w) {
    switch (w) {
        case Word::Class: case Word::Struct: case Word::Union: case Word::Interface: case Word::Namespace:
        case Word::Template: case Word::Typedef: case Word::MidlInterface: case Word::DeclareInterface:
        case Word::DeclareInterfaceBase: case Word::DeclareInterfaceIid:
            return true;
        default:
            return false;
    }
}

// After "MACRO(args)" at the end of a line: does the next line go on with the same
// declaration?
bool ContinuesDeclaration(const Token& t, Word w) {
    if (t.kind == TokenKind::Punct) return !t.Is('~');
    switch (w) {
        case Word::Const: case Word::Volatile: case Word::Noexcept: case Word::Throw: case Word::Override:
        case Word::Final: case Word::Pure: case Word::Ignorable: case Word::IgnorableCall: case Word::Keyword:
            return true;
        default:
            return false;
    }
}

}  // namespace

// The root frame pushed here stands for file scope and is never popped, because CloseBrace and
// CloseClassesAbove both stop at one frame. The loop sends each token to brace, semicolon, group
// or word handling, and pushes anything left onto the pending statement.
void OutlineBuilder::Run() {
    frames_.push_back(Frame{});
    for (;;) {
        const Token t = Next();
        if (t.kind == TokenKind::End) break;
        const Word w = t.IsIdentifier() ? ClassifyWord(t.Text()) : Word::None;
        // Recovery runs before the token is handled. A statement that lacks its semicolon can then
        // be ended and analyzed before the new line's first token joins it.
        if (t.lineStart && (!stmt_.Empty() || tail_.active)) LineStartRecovery(t, w);
        if (t.kind == TokenKind::Punct) {
            if (t.Is('{')) {
                OpenBrace(t);
                continue;
            }
            if (t.Is('}')) {
                CloseBrace(t);
                continue;
            }
            if (t.Is(';')) {
                EndStatement();
                continue;
            }
            // A parenthesis or bracket pulls in its whole group at once. Punctuation inside the
            // group therefore never reaches the ';' and brace handling above.
            if (t.Is('(') || t.Is('[')) {
                CollectGroup(t);
                continue;
            }
            // Only a ':' that ends an access word or a slots label is consumed here, setting the
            // access and dropping the statement. Any other colon is pushed as an ordinary token.
            if (t.Is(':') && AccessLabel()) continue;
        } else if (w != Word::None && HandleWord(t, w)) {
            continue;
        }
        Push(t, w);
    }
    // At end of text the pending statement is finished the way a ';' would finish it. Then every
    // class frame still open gets the last token's line as its end line.
    if (tail_.active) EndTail();
    else if (!stmt_.Empty()) AnalyzeStatement();
    ClearStatement();
    // Counts down from the innermost frame to index 1, skipping the root frame. As in CloseBrace,
    // frames marked anonymousMember and frames without a class entry record no end line.
    for (std::size_t i = frames_.size(); i-- > 1;) {
        const Frame& f = frames_[i];
        if (f.kind == FrameKind::Class && !f.tailAfterClose.anonymousMember && f.classIndex >= 0)
            out_.classes[static_cast<std::size_t>(f.classIndex)].endLine = lastLine_;
    }
    out_.IndexBodies();
}

// Only one pushed-back token is held. A second PushBack before the first is read would replace it.
Token OutlineBuilder::Next() {
    if (hasPushedBack_) {
        hasPushedBack_ = false;
        return pushedBack_;
    }
    // Tells the tokenizer whether a declaration is in progress. Its #else handling uses this to
    // skip an alternative branch that follows a half-read declaration.
    tokenizer_.SetDeclarationOpen(!stmt_.Empty() || tail_.active);
    Token t = tokenizer_.Next();
    // The End token leaves lastLine_ and previousLine_ alone, so lastLine_ keeps the line of the
    // last real token.
    if (t.kind != TokenKind::End) {
        previousLine_ = lastLine_;
        lastLine_ = t.line;
    }
    return t;
}

void OutlineBuilder::PushBack(const Token& t) {
    pushedBack_ = t;
    hasPushedBack_ = true;
}

void OutlineBuilder::ClearStatement() {
    stmt_.Clear();
    // openGroups_ holds indices into stmt_.tokens, so it must be emptied along with the tokens.
    openGroups_.clear();
}

void OutlineBuilder::Push(const Token& t, Word w) {
    if (stmt_.Empty()) {
        // firstLine is kept if it is already set, because HandleWord records a leading "template"
        // line before any token is pushed.
        if (stmt_.firstLine == 0) stmt_.firstLine = t.line;
        Frame& f = frames_.back();
        // The first statement in a frame that starts a line fixes the frame's member column.
        // CloseClassesAbove uses that column to judge whether a class was left unclosed.
        if (f.firstMemberColumn < 0 && t.lineStart) f.firstMemberColumn = static_cast<std::int32_t>(t.column);
    }
    StmtToken st;
    static_cast<Token&>(st) = t;
    st.word = w;
    const int index = stmt_.Size();
    // Openers are stacked by index. A closer links to the innermost opener only when they are the
    // same kind, so in "( ]" neither is linked and the '(' stays open. Example: pushing "f ( a )"
    // links '(' at index 1 and ')' at index 3 to each other.
    if (t.kind == TokenKind::Punct) {
        if (t.Is('(') || t.Is('[') || t.Is('{')) {
            openGroups_.push_back(index);
        } else if ((t.Is(')') || t.Is(']') || t.Is('}')) && !openGroups_.empty()) {
            const int open = openGroups_.back();
            const char want = t.Is(')') ? '(' : t.Is(']') ? '[' : '{';
            if (stmt_[open].Is(want)) {
                openGroups_.pop_back();
                st.match = open;
                stmt_.tokens[static_cast<std::size_t>(open)].match = index;
            }
        }
    }
    stmt_.tokens.push_back(st);
}

// Makes a token at the position of the macro word it replaces; every caller here passes a string
// literal. punct is taken from the first character, so only single-character punctuation such as
// "=" or ":" can be made this way.
void OutlineBuilder::PushMade(const char* text, TokenKind kind, const Token& at) {
    Token t;
    t.text = text;
    t.length = static_cast<std::uint32_t>(std::strlen(text));
    t.line = at.line;
    t.column = at.column;
    t.lineStart = at.lineStart;
    t.spaceBefore = true;
    t.kind = kind;
    t.punct = kind == TokenKind::Punct ? static_cast<std::uint8_t>(text[0]) : 0;
    Push(t, kind == TokenKind::Identifier ? ClassifyWord(t.Text()) : Word::None);
}

// Replays macro arguments [first, end) into the statement, dropping the same ignorable words the
// main loop drops. Group linking happens in Push as usual.
void OutlineBuilder::PushTokens(std::size_t first, std::size_t end) {
    for (std::size_t i = first; i < end; ++i) {
        const Token& t = macroArgs_[i];
        const Word w = t.IsIdentifier() ? ClassifyWord(t.Text()) : Word::None;
        if (w == Word::Ignorable || w == Word::This) continue;
        Push(t, w);
    }
}

// Reads "( ... )" into macroArgs_ with the depth-1 commas removed. argBreaks_ holds each
// argument's end index, so argument i spans from the previous break (or 0) to argBreaks_[i].
// Example: "(IFoo, IBase)" gives macroArgs_ {IFoo, IBase} and argBreaks_ {1, 2}. If no '('
// follows, the token is pushed back and false is returned.
bool OutlineBuilder::ReadMacroArguments() {
    macroArgs_.clear();
    argBreaks_.clear();
    const Token open = Next();
    if (!open.Is('(')) {
        PushBack(open);
        return false;
    }
    int depth = 1;
    for (;;) {
        const Token t = Next();
        // Stopping at ';' or a brace keeps a missing ')' from swallowing the rest of the file.
        if (t.kind == TokenKind::End || t.Is(';') || t.Is('{') || t.Is('}')) {
            PushBack(t);  // unbalanced: leave the rest to the statement
            break;
        }
        if (t.Is('(')) {
            ++depth;
        } else if (t.Is(')')) {
            if (--depth == 0) break;
        } else if (t.Is(',') && depth == 1) {
            argBreaks_.push_back(macroArgs_.size());
            continue;
        }
        macroArgs_.push_back(t);
    }
    // The last argument's end is always recorded, so argBreaks_[0] exists whenever true is
    // returned, even for "()".
    argBreaks_.push_back(macroArgs_.size());
    return true;
}

// Discards a balanced parenthesized group if one follows. Like ReadMacroArguments, it stops before
// ';' or a brace and leaves that token for the caller.
void OutlineBuilder::SkipFollowingGroup() {
    const Token open = Next();
    if (!open.Is('(')) {
        PushBack(open);
        return;
    }
    int depth = 1;
    for (;;) {
        const Token t = Next();
        if (t.kind == TokenKind::End || t.Is(';') || t.Is('{') || t.Is('}')) {
            PushBack(t);
            return;
        }
        if (t.Is('(')) ++depth;
        else if (t.Is(')') && --depth == 0) return;
    }
}

// Called with the opening '<' already read, so angle starts at zero, and the first '>' that brings
// it to zero or below ends the skip. Example: "int N>" returns at '>' with angle -1. '<' and '>'
// inside parentheses are not counted.
void OutlineBuilder::SkipTemplateParameters() {
    int angle = 0, paren = 0;
    for (;;) {
        const Token t = Next();
        if (t.kind == TokenKind::End || t.Is(';') || t.Is('{') || t.Is('}')) {
            PushBack(t);
            return;
        }
        if (t.Is('(')) ++paren;
        else if (t.Is(')') && paren > 0) --paren;
        else if (paren == 0 && t.Is('<')) ++angle;
        else if (paren == 0 && t.Is('>') && --angle <= 0) return;
    }
}

// Returns true when the word has been dealt with here and must not be pushed. The interface and
// method macros are rewritten into plain tokens, so later analysis sees ordinary class and
// function declarations.
bool OutlineBuilder::HandleWord(const Token& t, Word w) {
    switch (w) {
        case Word::Ignorable:
        case Word::This:
        case Word::ExternC:
            return true;
        case Word::IgnorableCall:
            SkipFollowingGroup();
            return true;
        case Word::Template: {
            if (!stmt_.Empty()) return false;  // "T::template X<...>" inside a type
            if (stmt_.firstLine == 0) stmt_.firstLine = t.line;
            // The template head is not kept as tokens; only isTemplate and firstLine record it.
            stmt_.isTemplate = true;
            const Token n = Next();
            if (n.Is('<')) SkipTemplateParameters();
            else PushBack(n);
            return true;
        }
        case Word::MidlInterface:
            // The parenthesized group after the word is dropped, and the word itself becomes
            // "interface".
            SkipFollowingGroup();
            PushMade("interface", TokenKind::Identifier, t);
            return true;
        case Word::DeclareInterface:
        case Word::DeclareInterfaceBase:
        case Word::DeclareInterfaceIid:
            // "MACRO(Name, Base, ...)" becomes "interface Name". For the base form with at least
            // two arguments, ": public Base" is added, so IFoo and IBase give "interface IFoo :
            // public IBase".
            if (ReadMacroArguments()) {
                PushMade("interface", TokenKind::Identifier, t);
                PushTokens(0, argBreaks_[0]);
                if (w == Word::DeclareInterfaceBase && argBreaks_.size() >= 2) {
                    PushMade(":", TokenKind::Punct, t);
                    PushMade("public", TokenKind::Identifier, t);
                    PushTokens(argBreaks_[0], argBreaks_[1]);
                }
            }
            return true;
        case Word::StdMethod:
            // "MACRO(Name)" becomes "virtual HRESULT Name". The parameter list after it is read by
            // the main loop.
            if (ReadMacroArguments()) {
                PushMade("virtual", TokenKind::Identifier, t);
                PushMade("HRESULT", TokenKind::Identifier, t);
                PushTokens(0, argBreaks_[0]);
            }
            return true;
        case Word::StdMethodTyped:
            if (ReadMacroArguments()) {
                PushMade("virtual", TokenKind::Identifier, t);
                // The type may hold commas of its own; the name is the last argument.
                const std::size_t nameStart = argBreaks_.size() >= 2 ? argBreaks_[argBreaks_.size() - 2] : 0;
                PushTokens(0, nameStart);
                PushTokens(nameStart, macroArgs_.size());
            }
            return true;
        case Word::StdMethodImp:
            // Only a return type is supplied; nothing after the word is read here.
            PushMade("HRESULT", TokenKind::Identifier, t);
            return true;
        case Word::StdMethodImpTyped:
            // All arguments are pushed in order, but without the commas that separated them.
            if (ReadMacroArguments()) PushTokens(0, macroArgs_.size());
            return true;
        case Word::Pure:
            // Rewritten as "= 0", so it reads like a pure specifier to the function analysis.
            PushMade("=", TokenKind::Punct, t);
            PushMade("0", TokenKind::Number, t);
            return true;
        default:
            return false;
    }
}

// Reads until the opener pushed here is matched. base is the group-stack height before the opener,
// so the loop ends exactly when this group closes, with nested groups linked through Push.
void OutlineBuilder::CollectGroup(const Token& open) {
    const std::size_t base = openGroups_.size();
    Push(open, Word::None);
    while (openGroups_.size() > base) {
        const Token t = Next();
        const Word w = t.IsIdentifier() ? ClassifyWord(t.Text()) : Word::None;
        const bool insideBraces = stmt_[openGroups_.back()].Is('{');
        // On end of text, a column-0 top-level keyword, a '}' outside braces, or too deep nesting,
        // the statement is dropped and the stopper pushed back. An unclosed '(' in half-typed code
        // therefore ends at the next class or namespace line.
        if (t.kind == TokenKind::End || (t.lineStart && t.column == 0 && StartsTopLevelDeclaration(w)) ||
            (t.Is('}') && !insideBraces) || openGroups_.size() > kMaxGroupDepth) {
            ClearStatement();
            PushBack(t);
            return;
        }
        // A ';' outside braces ends the broken statement, so it is consumed. Inside a braced part
        // of the group it is kept as a token.
        if (t.Is(';') && !insideBraces) {
            ClearStatement();
            return;
        }
        if (t.Is(')') || t.Is(']')) {
            // A closer that does not match the innermost opener is dropped, so in "( a ] )" the
            // group still closes at ')'.
            if (!stmt_[openGroups_.back()].Is(t.Is(')') ? '(' : '[')) continue;  // a stray closer
        } else if (w == Word::Ignorable || w == Word::This || w == Word::ExternC) {
            continue;
        } else if (w == Word::IgnorableCall) {
            SkipFollowingGroup();
            continue;
        }
        Push(t, w);
    }
}

// Called only for a line's first token while a statement or tail is pending.
void OutlineBuilder::LineStartRecovery(const Token& t, Word w) {
    if (tail_.active) {
        const bool afterComma = !stmt_.Empty() && stmt_.tokens.back().Is(',');
        // "}\n  NAME, *PNAME;" is common; a second line of names without a comma is not.
        if (StartsDeclaration(w) || (t.IsIdentifier() && w == Word::None && !stmt_.Empty() && !afterComma &&
                                     t.column <= tail_.headColumn)) {
            EndTail();
            ClearStatement();
        }
        return;
    }
    const int n = stmt_.Size();
    // "MACRO(args)" alone on its line, the next line not going on with it: a macro
    // invocation that needs no semicolon (DECLARE_MESSAGE_MAP(), IMPLEMENT_DYNCREATE(...)).
    if (n >= 3 && IsNameToken(stmt_[0]) && stmt_[1].Is('(') && stmt_[1].match == n - 1 &&
        !ContinuesDeclaration(t, w)) {
        ClearStatement();
        return;
    }
    // A declaration keyword at the statement's own indent after something that could end
    // a declaration: the previous one lacks its semicolon. In the first column a class
    // or namespace keyword ends whatever came before, unless a specifier leads up to it
    // ("typedef" on a line of its own).
    const StmtToken& last = stmt_.tokens.back();
    const bool lastEndsDeclaration = IsNameToken(last) || last.Is(')') || last.Is(']') || last.Is('}') ||
                                     last.kind == TokenKind::Literal || last.kind == TokenKind::Number;
    // Example: after "int a", a next line "static int b" at the same column finds 'a' to be a
    // name, so "int a" is analyzed on its own. A classified last word such as typedef keeps
    // "typedef\nstruct X" together.
    if ((StartsDeclaration(w) && t.column <= stmt_[0].column && lastEndsDeclaration) ||
        (StartsTopLevelDeclaration(w) && t.column == 0 && !(last.IsIdentifier() && last.word != Word::None))) {
        AnalyzeStatement();
        ClearStatement();
    }
}

// Pops class frames from the innermost outward, stopping at a non-class frame or at the root. With
// LeftOpen, a class is closed only if its head was at column 0, its members were indented, and the
// new statement starts at column 0. Its end line becomes the line before that statement, but never
// earlier than the class's own line.
void OutlineBuilder::CloseClassesAbove(const StmtToken& first, CloseWhen when) {
    while (frames_.size() > 1) {
        const Frame& f = frames_.back();
        if (f.kind != FrameKind::Class) break;
        if (when == CloseWhen::LeftOpen && !(f.headAtLineStart && f.headColumn == 0 && f.firstMemberColumn > 0 &&
                         !f.tailAfterClose.anonymousMember && first.lineStart && first.column == 0))
            break;
        if (!f.tailAfterClose.anonymousMember && f.classIndex >= 0) {
            ClassEntry& c = out_.classes[static_cast<std::size_t>(f.classIndex)];
            c.endLine = std::max(c.line, first.line - 1);
        }
        // scope_ is cut back to its length when the frame opened, dropping any names the frame
        // added.
        scope_.resize(f.scopeLength);
        frames_.pop_back();
    }
}

// Skips a body whose '{' was already read and returns the line where it ends. Besides the matching
// '}', it stops at column-0 signs that the body was never closed, and then leaves the walker to
// read on from there.
std::int32_t OutlineBuilder::SkipBraces() {
    int depth = 1;
    bool haveHead = false;
    CppTokenizer::Mark head{};
    std::int32_t lineBeforeHead = 0;
    Token previous;
    for (;;) {
        const Token t = Next();
        if (t.kind == TokenKind::End) {
            // The End token is pushed back so the main loop still sees it and stops.
            PushBack(t);
            return lastLine_;
        }
        if (t.lineStart && t.column == 0) {
            // A column-0 '}' while inner braces are open is taken as this body's own close.
            if (t.Is('}') && depth > 1) return t.line;
            if (t.IsIdentifier()) {
                const Word w = ClassifyWord(t.Text());
                if (StartsTopLevelDeclaration(w)) {
                    PushBack(t);
                    // At this point previousLine_ is the line of the token before the keyword. The
                    // max with 1 keeps the result at least 1.
                    return std::max(previousLine_, 1);
                }
                // A column-0 line starting with a plain name, a builtin type or one of these
                // specifiers may begin a function definition. The mark is taken before that line
                // so it can be read again.
                haveHead = w == Word::None || w == Word::BuiltinType || w == Word::Ignorable ||
                           w == Word::Static || w == Word::Inline || w == Word::Virtual;
                if (haveHead) {
                    head = tokenizer_.MarkBefore(t);
                    lineBeforeHead = previousLine_;
                }
            }
        }
        if (t.Is('{')) {
            const bool afterHead = previous.Is(')') ||
                                   (previous.IsIdentifier() && (previous.IsWord("const") ||
                                                                previous.IsWord("override") ||
                                                                previous.IsWord("noexcept") ||
                                                                previous.IsWord("final")));
            if (haveHead && afterHead) {
                // Rewinding only moves the tokenizer back to the head. The walker's lastLine_
                // keeps counting forward, which is why the line before the head was saved
                // separately.
                tokenizer_.Rewind(head);
                return std::max(lineBeforeHead, 1);
            }
            // haveHead is cleared at any brace or ';', so a head counts only when its own text
            // leads straight to the '{'.
            haveHead = false;
            ++depth;
        } else if (t.Is('}')) {
            haveHead = false;
            if (--depth == 0) return t.line;
        } else if (t.Is(';')) {
            haveHead = false;
        }
        previous = t;
    }
}

// The body is skipped, and the statement gets an empty "{ }" pair in its place. The made '}'
// carries the last line read, and Push links the pair.
void OutlineBuilder::SkipInitializer(const Token& open) {
    SkipBraces();
    Push(open, Word::None);
    Token close = open;
    close.text = "}";
    close.punct = '}';
    close.line = lastLine_;
    Push(close, Word::None);
}

void OutlineBuilder::PushFrame(FrameKind kind) {
    // Past kMaxFrames the body is skipped instead, so the frame stack stays bounded on deeply
    // nested input.
    if (frames_.size() >= kMaxFrames) {
        SkipBraces();
        return;
    }
    Frame f;
    f.kind = kind;
    f.scopeLength = scope_.size();
    if (kind == FrameKind::Block) {
        // A plain block inside a class keeps the class index and access, so AccessLabel and member
        // handling still apply inside it.
        f.classIndex = Current().classIndex;
        f.access = Current().access;
    }
    frames_.push_back(std::move(f));
}

// Linked groups are skipped whole, so only an '=' outside brackets counts. An '=' after the word
// operator belongs to the operator's name. Example: "int a[2] =" gives the index of '=', while
// "bool operator==(" gives -1. Unlinked openers are not skipped.
int OutlineBuilder::FindTopLevelAssign(int first, int end) const {
    bool inOperatorName = false;
    for (int i = first; i < end; ++i) {
        const StmtToken& t = stmt_[i];
        if ((t.Is('(') || t.Is('[') || t.Is('{')) && t.match > i) {
            inOperatorName = false;
            i = t.match;
            continue;
        }
        if (t.IsIdentifier() && t.word == Word::Operator) inOperatorName = true;
        else if (t.Is('=') && !inOperatorName) return i;
    }
    return -1;
}

// Recognizes a class, struct, union, interface or enum head up to the end or the base colon,
// filling keyIndex, name, nameFirst and baseColon. Any other token after the key, such as '*' or a
// function's parentheses, means this is not a class head.
bool OutlineBuilder::MatchClassHead(int first, int end, ClassHead& head) const {
    // Before the class key only qualifiers and unknown decoration macros can stand
    // with their arguments (__GNU_EXTENSION union {...}, ALIGNED(8) struct X {...}).
    int k = first;
    while (k < end) {
        const StmtToken& t = stmt_[k];
        if (t.word == Word::Const || t.word == Word::Volatile || IsNameToken(t)) ++k;
        else if (t.Is('(') && k > first && IsNameToken(stmt_[k - 1]) && t.match > k) k = t.match + 1;
        else break;
    }
    if (k >= end || !stmt_[k].IsIdentifier()) return false;
    const Word key = stmt_[k].word;
    if (!IsClassKey(key) && key != Word::Enum) return false;
    head.keyIndex = k;
    head.isEnum = key == Word::Enum;
    int j = k + 1;
    // For "enum class" or "enum struct", the second key is skipped.
    if (head.isEnum && j < end && (stmt_[j].word == Word::Class || stmt_[j].word == Word::Struct)) ++j;
    for (; j < end;) {
        const StmtToken& t = stmt_[j];
        if (t.Is('[') && t.match > j) {
            j = t.match + 1;
            continue;
        }
        if (t.Is('(') && t.match > j) {
            // "class EXPORT_MACRO(x) Name {": a decoration's arguments, a name follows.
            if (t.match + 1 < end && IsNameToken(stmt_[t.match + 1])) {
                head.name = head.nameFirst = -1;
                j = t.match + 1;
                continue;
            }
            return false;
        }
        if (IsNameToken(t)) {
            // After '::', name moves to the last component while nameFirst stays put. A name not
            // after '::' restarts both, so in "class DLL_EXPORT Foo", Foo replaces DLL_EXPORT.
            if (j > k + 1 && stmt_[j - 1].IsPunct(kScope) && head.name >= 0) {
                head.name = j;  // qualified: "struct Outer::Inner {"
            } else {
                head.name = head.nameFirst = j;  // an earlier word was a decoration
            }
            ++j;
            continue;
        }
        if (t.IsPunct(kScope)) {
            ++j;
            continue;
        }
        if (t.Is('<') && head.name >= 0) {
            // template arguments of a specialisation or of a qualifier
            int depth = 0, m = j;
            for (; m < end; ++m) {
                if ((stmt_[m].Is('(') || stmt_[m].Is('[')) && stmt_[m].match > m) m = stmt_[m].match;
                else if (stmt_[m].Is('<')) ++depth;
                else if (stmt_[m].Is('>') && --depth == 0) break;
            }
            if (m >= end) return false;
            j = m + 1;
            continue;
        }
        if (t.IsIdentifier() && t.word == Word::Final) {
            ++j;
            continue;
        }
        if (t.Is(':')) {
            head.baseColon = j;
            break;
        }
        return false;  // "struct X* Make() {": an elaborated return type, not a class
    }
    // An anonymous class gets -1 for nameFirst as well.
    if (head.name < 0) head.nameFirst = -1;
    return true;
}

// The cases are tried in order: namespace, extern linkage block, class head (only without a
// top-level '='), initializer, function definition, braced variable initializer, and finally an
// unknown body skipped whole.
void OutlineBuilder::OpenBrace(const Token& open) {
    if (tail_.active) {
        // "} name {": a missing ";" after a class, or an initializer of a declarator.
        int key = -1;
        for (int i = 0; i < stmt_.Size() && key < 0; ++i)
            if (stmt_[i].IsIdentifier() && (IsClassKey(stmt_[i].word) || stmt_[i].word == Word::Enum ||
                                             stmt_[i].word == Word::Namespace))
                key = i;
        // With no class, enum or namespace key after "}", the brace is an initializer for a
        // declarator. With a key, the tail is ended at key and the tokens before it are removed.
        // Match indices then shift down by key, so "a struct B" with key 1 becomes "struct B".
        if (key < 0) {
            SkipInitializer(open);
            return;
        }
        EndTail(key);
        stmt_.tokens.erase(stmt_.tokens.begin(), stmt_.tokens.begin() + key);
        for (StmtToken& t : stmt_.tokens)
            if (t.match >= 0) t.match -= key;
        stmt_.firstLine = stmt_.Empty() ? 0 : stmt_[0].line;
    }
    const int n = stmt_.Size();
    if (n == 0) {
        // A '{' with no statement before it opens a plain block frame.
        PushFrame(FrameKind::Block);
        return;
    }
    const Specifiers sp = ReadSpecifiers(stmt_);
    const int first = sp.first;
    if (first < n && stmt_[first].word == Word::Namespace && stmt_[first].IsIdentifier()) {
        OpenNamespace(first + 1);
        return;
    }
    // Nothing but specifiers, extern among them, means a linkage block. It opens a block frame and
    // leaves the scope unchanged.
    if (sp.isExtern && first >= n) {  // extern "C" {
        PushFrame(FrameKind::Block);
        ClearStatement();
        return;
    }
    const int assign = FindTopLevelAssign(first, n);
    ClassHead head;
    if (assign < 0 && MatchClassHead(first, n, head)) {
        OpenClass(head, sp);
        return;
    }
    if (assign >= 0) {
        SkipInitializer(open);
        return;
    }
    FunctionShape f;
    PointerDeclarator pointer;
    if (FindFunctionShape(stmt_, first, n, f, pointer) == ShapeKind::Function) {
        const StmtToken& last = stmt_[n - 1];
        // Example: "A() : m(1)" ends in ')', so the brace opens the body; "A() : m" ends in a
        // name, so it does not.
        if (f.hasCtorInitializer && (IsNameToken(last) || last.Is('>'))) {
            SkipInitializer(open);  // "A() : member{1}": a member's braced initializer
            return;
        }
        DefineFunction(sp, f);
        return;
    }
    const StmtToken& last = stmt_[n - 1];
    // Two or more tokens ending in a name or ']', such as "int a[]" before '{', are taken as a
    // declarator with a braced initializer.
    if (n - first >= 2 && (IsNameToken(last) || last.Is(']'))) {
        SkipInitializer(open);  // "int x{5}"
        return;
    }
    SkipBraces();  // something unknown with a body
    ClearStatement();
}

void OutlineBuilder::OpenNamespace(int first) {
    // Any class frames above are closed first, so the namespace opens at the nearest non-class
    // frame.
    CloseClassesAbove(stmt_[0], CloseWhen::Always);
    const std::size_t scopeLength = scope_.size();
    PushFrame(FrameKind::Namespace);
    Current().scopeLength = scopeLength;
    // Every name token after the keyword is appended, so "namespace a::b {" adds a and b as two
    // components and an unnamed namespace adds none.
    for (int i = first; i < stmt_.Size(); ++i)
        if (IsNameToken(stmt_[i])) AppendScope(scope_, stmt_[i].Text());
    ClearStatement();
}

// Finishes the pending statement, then pops the innermost frame. A class frame's tail settings
// move into tail_, so the declarators after '}' are read in tail mode until a ';', a brace or
// recovery ends them.
void OutlineBuilder::CloseBrace(const Token& close) {
    if (tail_.active) EndTail();
    else if (!stmt_.Empty()) AnalyzeStatement();
    ClearStatement();
    if (frames_.size() == 1) return;  // a stray brace at file scope
    Frame f = std::move(frames_.back());
    frames_.pop_back();
    scope_.resize(f.scopeLength);
    if (f.kind == FrameKind::Class) {
        if (!f.tailAfterClose.anonymousMember && f.classIndex >= 0)
            out_.classes[static_cast<std::size_t>(f.classIndex)].endLine = close.line;
        tail_ = std::move(f.tailAfterClose);
        tail_.active = true;
    }
}

// Works only at class scope, outside a tail, with the label word as the statement's last token.
// "slots" takes the access word before it, or public when there is none, so "private slots" sets
// private.
bool OutlineBuilder::AccessLabel() {
    if (tail_.active || Current().classIndex < 0 || stmt_.Empty()) return false;
    const int n = stmt_.Size();
    const StmtToken& last = stmt_[n - 1];
    if (!last.IsIdentifier()) return false;
    Access access;
    if (IsAccessWord(last.word)) {
        access = AccessOf(last.word);
    } else if (last.word == Word::Slots) {
        access = n >= 2 && IsAccessWord(stmt_[n - 2].word) ? AccessOf(stmt_[n - 2].word) : Access::Public;
    } else {
        return false;
    }
    Current().access = access;
    ClearStatement();
    return true;
}

void OutlineBuilder::EndStatement() {
    if (tail_.active) EndTail();
    else AnalyzeStatement();
    ClearStatement();
}

}  // namespace quil::classtree
