#include "CppParser.h"

#include <algorithm>
#include <cstring>

#include "CppStatement.h"

namespace quil::classtree {
namespace {

enum class FrameKind : std::uint8_t { File, Namespace, Class, Block };

// What the statement that opened a class continues with after the closing brace:
// "} X, *PX;" names the class (typedef) or declares variables of its type.
struct Tail {
    bool active = false;
    bool isTypedef = false;
    bool anonymousMember = false;  // a nameless struct/union in a class: its members went to the class
    std::int32_t classIndex = -1;  // the class that closed; -1 for an enum or a nameless member aggregate
    std::string typeText;          // the type its declarators get
    std::uint32_t headColumn = 0;
};

struct Frame {
    FrameKind kind = FrameKind::File;
    std::int32_t classIndex = -1;  // the class that receives members, also inside a Block within a class
    Access access = Access::Public;
    std::uint32_t headColumn = 0;
    bool headAtLineStart = false;
    std::size_t scopeLength = 0;   // scope text to return to when the frame closes
    std::int32_t firstMemberColumn = -1;  // where the first line of the body starts
    Tail tailAfterClose;
};

constexpr std::size_t kMaxFrames = 4096;
constexpr std::size_t kMaxGroupDepth = 512;

bool IsAccessWord(Word w) { return w == Word::Public || w == Word::Protected || w == Word::Private; }

Access AccessOf(Word w) {
    return w == Word::Private ? Access::Private : w == Word::Protected ? Access::Protected : Access::Public;
}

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

bool IsPlaceholderMemberName(std::string_view name) {
    // The Windows headers name their unions and structs DUMMYUNIONNAME and the like where
    // the compiler sees nameless ones.
    return name.substr(0, 14) == "DUMMYUNIONNAME" || name.substr(0, 15) == "DUMMYSTRUCTNAME" ||
           name.substr(0, 16) == "__C89_NAMELESSUN" || name.substr(0, 16) == "__C89_NAMELESSST";
}

void AppendScope(std::string& scope, std::string_view part) {
    if (part.empty()) return;
    if (!scope.empty()) scope += "::";
    scope += part;
}

struct ClassHead {
    int keyIndex = -1;
    int name = -1;       // -1: anonymous
    int nameFirst = -1;  // start of a qualified name
    int baseColon = -1;
    bool isEnum = false;
};

class OutlineBuilder {
public:
    OutlineBuilder(std::string_view text, SourceOutline& out) : tokenizer_(text), out_(out) {}

    void Run() {
        frames_.push_back(Frame{});
        for (;;) {
            const Token t = Next();
            if (t.kind == TokenKind::End) break;
            const Word w = t.IsIdentifier() ? ClassifyWord(t.Text()) : Word::None;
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
                if (t.Is('(') || t.Is('[')) {
                    CollectGroup(t);
                    continue;
                }
                if (t.Is(':') && AccessLabel()) continue;
            } else if (w != Word::None && HandleWord(t, w)) {
                continue;
            }
            Push(t, w);
        }
        if (tail_.active) EndTail();
        else if (!stmt_.Empty()) AnalyzeStatement();
        ClearStatement();
        for (std::size_t i = frames_.size(); i-- > 1;) {
            const Frame& f = frames_[i];
            if (f.kind == FrameKind::Class && !f.tailAfterClose.anonymousMember && f.classIndex >= 0)
                out_.classes[static_cast<std::size_t>(f.classIndex)].endLine = lastLine_;
        }
        out_.IndexBodies();
    }

private:
    // ---- tokens -------------------------------------------------------------------

    Token Next() {
        if (hasPushedBack_) {
            hasPushedBack_ = false;
            return pushedBack_;
        }
        tokenizer_.SetDeclarationOpen(!stmt_.Empty() || tail_.active);
        Token t = tokenizer_.Next();
        if (t.kind != TokenKind::End) {
            previousLine_ = lastLine_;
            lastLine_ = t.line;
        }
        return t;
    }

    void PushBack(const Token& t) {
        pushedBack_ = t;
        hasPushedBack_ = true;
    }

    Frame& Current() { return frames_.back(); }

    ClassEntry& CurrentClass() { return out_.classes[static_cast<std::size_t>(Current().classIndex)]; }

    void ClearStatement() {
        stmt_.Clear();
        openGroups_.clear();
    }

    // Appends a token to the statement, linking brackets to their partners.
    void Push(const Token& t, Word w) {
        if (stmt_.Empty()) {
            if (stmt_.firstLine == 0) stmt_.firstLine = t.line;
            Frame& f = frames_.back();
            if (f.firstMemberColumn < 0 && t.lineStart) f.firstMemberColumn = static_cast<std::int32_t>(t.column);
        }
        StmtToken st;
        static_cast<Token&>(st) = t;
        st.word = w;
        const int index = stmt_.Size();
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

    void PushMade(const char* text, TokenKind kind, const Token& at) {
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

    void PushTokens(std::size_t first, std::size_t end) {
        for (std::size_t i = first; i < end; ++i) {
            const Token& t = macroArgs_[i];
            const Word w = t.IsIdentifier() ? ClassifyWord(t.Text()) : Word::None;
            if (w == Word::Ignorable || w == Word::This) continue;
            Push(t, w);
        }
    }

    // Reads "(...)" after a macro name into macroArgs_ with the top-level comma positions in
    // argBreaks_. False when no "(" follows.
    bool ReadMacroArguments() {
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
        argBreaks_.push_back(macroArgs_.size());
        return true;
    }

    // Drops a "(...)" group that follows, if one does.
    void SkipFollowingGroup() {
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

    // template<...>: the parameter list says nothing the class tree shows.
    void SkipTemplateParameters() {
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

    // Words that stand for something else, as the preprocessor would have made them.
    bool HandleWord(const Token& t, Word w) {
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
                stmt_.isTemplate = true;
                const Token n = Next();
                if (n.Is('<')) SkipTemplateParameters();
                else PushBack(n);
                return true;
            }
            case Word::MidlInterface:
                SkipFollowingGroup();
                PushMade("interface", TokenKind::Identifier, t);
                return true;
            case Word::DeclareInterface:
            case Word::DeclareInterfaceBase:
            case Word::DeclareInterfaceIid:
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
                PushMade("HRESULT", TokenKind::Identifier, t);
                return true;
            case Word::StdMethodImpTyped:
                if (ReadMacroArguments()) PushTokens(0, macroArgs_.size());
                return true;
            case Word::Pure:
                PushMade("=", TokenKind::Punct, t);
                PushMade("0", TokenKind::Number, t);
                return true;
            default:
                return false;
        }
    }

    // Gathers a "(...)" or "[...]" group whole. Gives up on the statement at a ";" or an
    // unmatched "}" (the declaration was broken; what follows is read afresh), and at a
    // line that can only start a new declaration.
    void CollectGroup(const Token& open) {
        const std::size_t base = openGroups_.size();
        Push(open, Word::None);
        while (openGroups_.size() > base) {
            const Token t = Next();
            const Word w = t.IsIdentifier() ? ClassifyWord(t.Text()) : Word::None;
            const bool insideBraces = stmt_[openGroups_.back()].Is('{');
            if (t.kind == TokenKind::End || (t.lineStart && t.column == 0 && StartsTopLevelDeclaration(w)) ||
                (t.Is('}') && !insideBraces) || openGroups_.size() > kMaxGroupDepth) {
                ClearStatement();
                PushBack(t);
                return;
            }
            if (t.Is(';') && !insideBraces) {
                ClearStatement();
                return;
            }
            if (t.Is(')') || t.Is(']')) {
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

    // ---- recovery at line starts -----------------------------------------------------

    void LineStartRecovery(const Token& t, Word w) {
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
        if ((StartsDeclaration(w) && t.column <= stmt_[0].column && lastEndsDeclaration) ||
            (StartsTopLevelDeclaration(w) && t.column == 0 && !(last.IsIdentifier() && last.word != Word::None))) {
            AnalyzeStatement();
            ClearStatement();
        }
    }

    // A class left open (its "};" not typed yet) must not swallow the declarations after it:
    // a named class, namespace or qualified definition that starts in the first column,
    // below a class whose head starts there too and whose body is indented, closes that
    // class. (Indents of tabs and spaces cannot be compared, so only the first column
    // counts; in code written without indents nothing can be told.)
    void CloseClassesAbove(const StmtToken& first, bool always) {
        while (frames_.size() > 1) {
            const Frame& f = frames_.back();
            if (f.kind != FrameKind::Class) break;
            if (!always && !(f.headAtLineStart && f.headColumn == 0 && f.firstMemberColumn > 0 &&
                             !f.tailAfterClose.anonymousMember && first.lineStart && first.column == 0))
                break;
            if (!f.tailAfterClose.anonymousMember && f.classIndex >= 0) {
                ClassEntry& c = out_.classes[static_cast<std::size_t>(f.classIndex)];
                c.endLine = std::max(c.line, first.line - 1);
            }
            scope_.resize(f.scopeLength);
            frames_.pop_back();
        }
    }

    // ---- braces ------------------------------------------------------------------------

    // Skips to the matching "}" and returns its line. A "}" in the first column ends the
    // block even when inner braces are unbalanced, and a first-column line that can only
    // start a declaration, or a function head ("void g() {"), ends it before that line.
    std::int32_t SkipBraces() {
        int depth = 1;
        bool haveHead = false;
        CppTokenizer::Mark head{};
        std::int32_t lineBeforeHead = 0;
        Token previous;
        for (;;) {
            const Token t = Next();
            if (t.kind == TokenKind::End) {
                PushBack(t);
                return lastLine_;
            }
            if (t.lineStart && t.column == 0) {
                if (t.Is('}') && depth > 1) return t.line;
                if (t.IsIdentifier()) {
                    const Word w = ClassifyWord(t.Text());
                    if (StartsTopLevelDeclaration(w)) {
                        PushBack(t);
                        return std::max(previousLine_, 1);
                    }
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
                    tokenizer_.Rewind(head);
                    return std::max(lineBeforeHead, 1);
                }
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

    // An initializer's braces: skipped, with a placeholder pair so the statement goes on.
    void SkipInitializer(const Token& open) {
        SkipBraces();
        Push(open, Word::None);
        Token close = open;
        close.text = "}";
        close.punct = '}';
        close.line = lastLine_;
        Push(close, Word::None);
    }

    void PushFrame(FrameKind kind) {
        if (frames_.size() >= kMaxFrames) {
            SkipBraces();
            return;
        }
        Frame f;
        f.kind = kind;
        f.scopeLength = scope_.size();
        if (kind == FrameKind::Block) {
            f.classIndex = Current().classIndex;
            f.access = Current().access;
        }
        frames_.push_back(std::move(f));
    }

    int FindTopLevelAssign(int first, int end) const {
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

    bool MatchClassHead(int first, int end, ClassHead& head) const {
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
        if (head.name < 0) head.nameFirst = -1;
        return true;
    }

    void ParseBases(int first, int end, ClassKind kind, std::vector<BaseClass>& bases) const {
        int i = first;
        while (i < end) {
            BaseClass base;
            base.access = kind == ClassKind::Class ? Access::Private : Access::Public;
            while (i < end && stmt_[i].IsIdentifier() &&
                   (IsAccessWord(stmt_[i].word) || stmt_[i].word == Word::Virtual)) {
                if (stmt_[i].word == Word::Virtual) base.isVirtual = true;
                else base.access = AccessOf(stmt_[i].word);
                ++i;
            }
            int j = i, angle = 0;
            for (; j < end; ++j) {
                const StmtToken& t = stmt_[j];
                if ((t.Is('(') || t.Is('[')) && t.match > j) j = t.match;
                else if (t.Is('<')) ++angle;
                else if (t.Is('>') && angle > 0) --angle;
                else if (t.Is(',') && angle == 0) break;
            }
            AppendText(base.name, stmt_, i, j, false);
            if (!base.name.empty()) bases.push_back(std::move(base));
            i = j + 1;
        }
    }

    void OpenBrace(const Token& open) {
        if (tail_.active) {
            // "} name {": a missing ";" after a class, or an initializer of a declarator.
            int key = -1;
            for (int i = 0; i < stmt_.Size() && key < 0; ++i)
                if (stmt_[i].IsIdentifier() && (IsClassKey(stmt_[i].word) || stmt_[i].word == Word::Enum ||
                                                 stmt_[i].word == Word::Namespace))
                    key = i;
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
            PushFrame(FrameKind::Block);
            return;
        }
        const Specifiers sp = ReadSpecifiers(stmt_);
        const int first = sp.first;
        if (first < n && stmt_[first].word == Word::Namespace && stmt_[first].IsIdentifier()) {
            OpenNamespace(first + 1);
            return;
        }
        if (sp.isExtern && first >= n) {  // extern "C" {
            PushFrame(FrameKind::Block);
            ClearStatement();
            return;
        }
        const int assign = FindTopLevelAssign(first, n);
        ClassHead head;
        if (assign < 0 && MatchClassHead(first, n, head)) {
            OpenClass(head, sp, open);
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
            if (f.hasCtorInitializer && (IsNameToken(last) || last.Is('>'))) {
                SkipInitializer(open);  // "A() : member{1}": a member's braced initializer
                return;
            }
            DefineFunction(sp, f);
            return;
        }
        const StmtToken& last = stmt_[n - 1];
        if (n - first >= 2 && (IsNameToken(last) || last.Is(']'))) {
            SkipInitializer(open);  // "int x{5}"
            return;
        }
        SkipBraces();  // something unknown with a body
        ClearStatement();
    }

    void OpenNamespace(int first) {
        CloseClassesAbove(stmt_[0], true);
        const std::size_t scopeLength = scope_.size();
        PushFrame(FrameKind::Namespace);
        Current().scopeLength = scopeLength;
        for (int i = first; i < stmt_.Size(); ++i)
            if (IsNameToken(stmt_[i])) AppendScope(scope_, stmt_[i].Text());
        ClearStatement();
    }

    void OpenClass(const ClassHead& head, const Specifiers& sp, const Token& open) {
        const StmtToken firstToken = stmt_[0];
        const std::uint32_t headColumn = firstToken.column;
        if (head.isEnum) {
            SkipBraces();
            tail_ = Tail{};
            tail_.active = true;
            tail_.isTypedef = sp.isTypedef;
            tail_.typeText = head.name >= 0 ? std::string(stmt_[head.name].Text()) : std::string("enum");
            tail_.headColumn = headColumn;
            ClearStatement();
            return;
        }
        (void)open;
        if (frames_.size() >= kMaxFrames) {
            SkipBraces();
            ClearStatement();
            return;
        }
        if (head.name >= 0) CloseClassesAbove(firstToken, false);
        const Word key = stmt_[head.keyIndex].word;
        const ClassKind kind = key == Word::Class       ? ClassKind::Class
                               : key == Word::Union     ? ClassKind::Union
                               : key == Word::Interface ? ClassKind::Interface
                                                        : ClassKind::Struct;
        const std::string keyText(stmt_[head.keyIndex].Text() == "interface" ? "struct"
                                                                               : stmt_[head.keyIndex].Text());
        Frame f;
        f.kind = FrameKind::Class;
        f.headColumn = headColumn;
        f.headAtLineStart = firstToken.lineStart;
        f.scopeLength = scope_.size();
        f.tailAfterClose.active = true;
        f.tailAfterClose.isTypedef = sp.isTypedef;
        f.tailAfterClose.headColumn = headColumn;
        if (head.name < 0 && Current().classIndex >= 0) {
            // A nameless struct or union inside a class: its members are the class's own.
            f.classIndex = Current().classIndex;
            f.access = Current().access;
            f.tailAfterClose.anonymousMember = true;
            f.tailAfterClose.typeText = keyText;
            frames_.push_back(std::move(f));
            ClearStatement();
            return;
        }
        ClassEntry c;
        c.kind = kind;
        c.scope = scope_;
        if (head.name >= 0) {
            c.name = std::string(stmt_[head.name].Text());
            QualifierComponents(stmt_, head.nameFirst, head.name, qualifiers_);
            for (const std::string& q : qualifiers_) AppendScope(c.scope, q);
            c.line = stmt_[head.name].line;
        } else {
            c.line = stmt_[head.keyIndex].line;
        }
        c.endLine = c.line;
        c.isTemplate = stmt_.isTemplate;
        if (head.baseColon >= 0) ParseBases(head.baseColon + 1, stmt_.Size(), kind, c.bases);
        out_.classes.push_back(std::move(c));
        const ClassEntry& added = out_.classes.back();
        f.classIndex = static_cast<std::int32_t>(out_.classes.size() - 1);
        f.access = kind == ClassKind::Class ? Access::Private : Access::Public;
        f.tailAfterClose.classIndex = f.classIndex;
        f.tailAfterClose.typeText = added.name.empty() ? keyText : added.name;
        if (!added.name.empty()) {
            scope_ = added.scope;
            AppendScope(scope_, added.name);
        }
        frames_.push_back(std::move(f));
        ClearStatement();
    }

    void CloseBrace(const Token& close) {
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

    bool AccessLabel() {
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

    // ---- declarations ----------------------------------------------------------------

    FunctionEntry MakeFunction(const Specifiers& sp, const FunctionShape& f) {
        FunctionEntry fe;
        fe.name = FunctionName(stmt_, f);
        fe.detail = GroupText(stmt_, f.params);
        AppendText(fe.returnType, stmt_, f.typeFirst, f.nameFirst, true);
        fe.line = stmt_[f.lastComponent].line;
        fe.access = Current().access;
        std::uint16_t flags = 0;
        if (sp.isVirtual) flags |= kVirtual;
        if (sp.isStatic) flags |= kStatic;
        if (f.isPure) flags |= kPure;
        if (f.isConst) flags |= kConst;
        if (f.isDestructor) flags |= kDestructor;
        if (f.isOperator) flags |= kOperator;
        if (stmt_.isTemplate) flags |= kTemplate;
        fe.flags = flags;
        QualifierComponents(stmt_, f.nameFirst, f.lastComponent, qualifiers_);
        return fe;
    }

    static bool MayLackReturnType(const FunctionEntry& fe) {
        return fe.Has(kConstructor) || fe.Has(kDestructor) || fe.Has(kOperator);
    }

    void DefineFunction(const Specifiers& sp, const FunctionShape& f) {
        FunctionEntry fe = MakeFunction(sp, f);
        const bool qualified = !qualifiers_.empty();
        if (qualified && Current().classIndex >= 0) CloseClassesAbove(stmt_[0], false);
        fe.body.nameLine = fe.line;
        fe.body.firstLine = stmt_.firstLine > 0 ? stmt_.firstLine : stmt_[0].line;
        fe.body.lastLine = SkipBraces();
        if (sp.isFriend) {
            ClearStatement();
            return;
        }
        if (Current().classIndex >= 0) {
            ClassEntry& c = CurrentClass();
            fe.flags |= kInlineBody;
            if (!fe.Has(kOperator) && !fe.Has(kDestructor) && fe.name == c.name) fe.flags |= kConstructor;
            if (!fe.returnType.empty() || MayLackReturnType(fe)) c.functions.push_back(std::move(fe));
        } else if (qualified) {
            AttachFunction(std::move(fe));
        } else {
            out_.freeFunctions.push_back({scope_, std::move(fe)});
        }
        ClearStatement();
    }

    // The class entry in this file that gathers definitions of ClassName::members.
    ClassEntry& ClassForDefinitions(std::int32_t line) {
        const std::string& name = qualifiers_.back();
        std::string scope = scope_;
        for (std::size_t i = 0; i + 1 < qualifiers_.size(); ++i) AppendScope(scope, qualifiers_[i]);
        if (lastDefinitionClass_ >= 0) {
            ClassEntry& c = out_.classes[static_cast<std::size_t>(lastDefinitionClass_)];
            if (c.name == name && c.scope == scope) return c;
        }
        std::int32_t byName = -1;
        for (std::size_t i = 0; i < out_.classes.size(); ++i) {
            const ClassEntry& c = out_.classes[i];
            if (c.name != name) continue;
            if (c.scope == scope) {
                lastDefinitionClass_ = static_cast<std::int32_t>(i);
                return out_.classes[i];
            }
            if (byName < 0) byName = static_cast<std::int32_t>(i);
        }
        if (byName >= 0) {
            // Written without its namespace ("using namespace ns;" above): the class of that
            // name in this file.
            lastDefinitionClass_ = byName;
            return out_.classes[static_cast<std::size_t>(byName)];
        }
        ClassEntry c;
        c.name = name;
        c.scope = scope;
        c.hasBody = false;
        c.line = c.endLine = line;
        out_.classes.push_back(std::move(c));
        lastDefinitionClass_ = static_cast<std::int32_t>(out_.classes.size() - 1);
        return out_.classes.back();
    }

    void AttachFunction(FunctionEntry fe) {
        ClassEntry& c = ClassForDefinitions(fe.line);
        fe.flags |= kOutOfLine;
        if (!fe.Has(kOperator) && !fe.Has(kDestructor) && fe.name == c.name) fe.flags |= kConstructor;
        if (!c.hasBody) {
            c.line = std::min(c.line, fe.line);
            c.endLine = std::max(c.endLine, fe.body.lastLine);
            c.functions.push_back(std::move(fe));
            return;
        }
        // The class is declared above in this same file: the definition completes the
        // member declared there.
        for (FunctionEntry& declared : c.functions) {
            if (declared.name == fe.name && !declared.body.Exists()) {
                declared.body = fe.body;
                declared.flags |= kOutOfLine;
                return;
            }
        }
        c.functions.push_back(std::move(fe));
    }

    void EndStatement() {
        if (tail_.active) EndTail();
        else AnalyzeStatement();
        ClearStatement();
    }

    void AnalyzeStatement() {
        const int n = stmt_.Size();
        if (n == 0) return;
        const Specifiers sp = ReadSpecifiers(stmt_);
        if (sp.isUsing || sp.isStaticAssert || sp.isFriend) return;
        int first = sp.first;
        // Leading source annotations: _Field_size_(n) int* p;
        while (first + 1 < n && IsNameToken(stmt_[first]) && LooksLikeAnnotation(stmt_[first].Text()) &&
               stmt_[first + 1].Is('(') && stmt_[first + 1].match > first + 1)
            first = stmt_[first + 1].match + 1;
        if (first >= n || stmt_[first].word == Word::Namespace) return;
        const bool inClass = Current().classIndex >= 0;
        if (sp.isTypedef) {
            if (!inClass) RecordTypedefAliases(first, n);
            return;
        }
        FunctionShape f;
        PointerDeclarator pointer;
        switch (FindFunctionShape(stmt_, first, n, f, pointer)) {
            case ShapeKind::Function:
                if (inClass) DeclareMemberFunction(sp, f);
                return;  // prototypes outside classes are not kept
            case ShapeKind::FunctionPointer:
                if (inClass) DeclarePointerMember(sp, first, n, pointer);
                return;
            case ShapeKind::None:
                break;
        }
        if (!FindDeclarators(stmt_, first, n, declarators_)) return;
        std::string base;
        AppendText(base, stmt_, first, declarators_[0].pointerFirst, true);
        for (const Declarator& d : declarators_) {
            VariableEntry v;
            v.name = std::string(stmt_[d.name].Text());
            v.type = base;
            AppendDeclaratorPointers(v.type, d);
            v.line = stmt_[d.name].line;
            v.access = Current().access;
            if (sp.isStatic) v.flags |= kStaticVariable;
            if (d.nameFirst < d.name) {
                // "int CFoo::count = 0;": a static member defined here
                if (inClass) continue;
                QualifierComponents(stmt_, d.nameFirst, d.name, qualifiers_);
                if (qualifiers_.empty()) continue;
                ClassEntry& c = ClassForDefinitions(v.line);
                v.flags |= kOutOfLineVariable | kStaticVariable;
                if (!c.hasBody) {
                    c.line = std::min(c.line, v.line);
                    c.endLine = std::max(c.endLine, v.line);
                }
                c.variables.push_back(std::move(v));
            } else if (inClass) {
                CurrentClass().variables.push_back(std::move(v));
            }
        }
    }

    // "int *p" gives "int*": the declarator's own "*" and "&" join the type.
    void AppendDeclaratorPointers(std::string& type, const Declarator& d) const {
        std::string pointers;
        AppendText(pointers, stmt_, d.pointerFirst, d.nameFirst, false);
        if (!pointers.empty() && !type.empty() && type.back() != '*' && type.back() != '&' &&
            (pointers[0] == '*' || pointers[0] == '&'))
            type += pointers;
        else if (!pointers.empty())
            (type.empty() ? type : type += ' ') += pointers;
    }

    void DeclareMemberFunction(const Specifiers& sp, const FunctionShape& f) {
        FunctionEntry fe = MakeFunction(sp, f);
        ClassEntry& c = CurrentClass();
        if (!fe.Has(kOperator) && !fe.Has(kDestructor) && fe.name == c.name) fe.flags |= kConstructor;
        // Without a return type only constructors, destructors and conversions are
        // functions; anything else is a macro such as DECLARE_MESSAGE_MAP().
        if (fe.returnType.empty() && !MayLackReturnType(fe)) return;
        c.functions.push_back(std::move(fe));
    }

    void DeclarePointerMember(const Specifiers& sp, int first, int n, const PointerDeclarator& pointer) {
        VariableEntry v;
        v.name = std::string(stmt_[pointer.name].Text());
        int end = stmt_[pointer.group].match + 1;
        while (end < n && (stmt_[end].Is('(') || stmt_[end].Is('[')) && stmt_[end].match > end)
            end = stmt_[end].match + 1;
        AppendText(v.type, stmt_, first, pointer.name, true);
        AppendText(v.type, stmt_, pointer.name + 1, std::min(end, n), false);
        v.line = stmt_[pointer.name].line;
        v.access = Current().access;
        if (sp.isStatic) v.flags |= kStaticVariable;
        CurrentClass().variables.push_back(std::move(v));
    }

    // "typedef struct tagX X;" below the class: X names it too.
    void RecordTypedefAliases(int first, int n) {
        if (!FindDeclarators(stmt_, first, n, declarators_)) return;
        int typeName = -1;
        for (int i = first; i < declarators_[0].pointerFirst; ++i)
            if (IsNameToken(stmt_[i])) typeName = i;
        if (typeName < 0) return;
        const std::string_view target = stmt_[typeName].Text();
        for (auto it = out_.classes.rbegin(); it != out_.classes.rend(); ++it) {
            if (it->name != target || !it->hasBody) continue;
            for (const Declarator& d : declarators_) {
                if (d.pointerFirst != d.nameFirst || d.nameFirst != d.name) continue;
                const std::string_view alias = stmt_[d.name].Text();
                if (alias != it->name && std::find(it->aliases.begin(), it->aliases.end(), alias) == it->aliases.end())
                    it->aliases.emplace_back(alias);
            }
            return;
        }
    }

    // The statement after a class's closing brace, up to `end`.
    void EndTail(int end = -1) {
        Tail tail = std::move(tail_);
        tail_ = Tail{};
        if (end < 0) end = stmt_.Size();
        if (end == 0 || !FindDeclarators(stmt_, 0, end, declarators_, true)) return;
        for (const Declarator& d : declarators_) {
            if (d.nameFirst != d.name) continue;
            const std::string_view name = stmt_[d.name].Text();
            const bool plain = d.pointerFirst == d.nameFirst;
            if (tail.isTypedef) {
                if (tail.classIndex < 0 || !plain) continue;
                ClassEntry& c = out_.classes[static_cast<std::size_t>(tail.classIndex)];
                if (c.name.empty()) c.name = std::string(name);
                else if (c.name != name && std::find(c.aliases.begin(), c.aliases.end(), name) == c.aliases.end())
                    c.aliases.emplace_back(name);
                continue;
            }
            if (Current().classIndex < 0) continue;  // a variable outside classes
            if (tail.anonymousMember && IsPlaceholderMemberName(name)) continue;
            VariableEntry v;
            v.name = std::string(name);
            v.type = tail.typeText;
            AppendDeclaratorPointers(v.type, d);
            v.line = stmt_[d.name].line;
            v.access = Current().access;
            CurrentClass().variables.push_back(std::move(v));
        }
    }

    CppTokenizer tokenizer_;
    SourceOutline& out_;
    std::vector<Frame> frames_;
    std::string scope_;
    Statement stmt_;
    std::vector<int> openGroups_;
    std::vector<Token> macroArgs_;
    std::vector<std::size_t> argBreaks_;
    std::vector<std::string> qualifiers_;
    std::vector<Declarator> declarators_;
    Tail tail_;
    Token pushedBack_;
    bool hasPushedBack_ = false;
    std::int32_t lastLine_ = 1;
    std::int32_t previousLine_ = 1;
    std::int32_t lastDefinitionClass_ = -1;
};

void AppendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string Utf16ToUtf8(const std::string& bytes, bool bigEndian) {
    std::string out;
    out.reserve(bytes.size() / 2 + 16);
    auto unit = [&](std::size_t i) -> std::uint32_t {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? (a << 8 | b) : (b << 8 | a);
    };
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
        std::uint32_t u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 3 < bytes.size()) {
            const std::uint32_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                u = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            } else {
                u = 0xFFFD;
            }
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            u = 0xFFFD;
        }
        AppendUtf8(out, u);
    }
    return out;
}

}  // namespace

SourceOutline ParseCppSource(std::string_view text) {
    SourceOutline outline;
    OutlineBuilder(text, outline).Run();
    return outline;
}

std::string SourceTextFromBytes(std::string bytes) {
    if (bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xEF &&
        static_cast<unsigned char>(bytes[1]) == 0xBB && static_cast<unsigned char>(bytes[2]) == 0xBF) {
        bytes.erase(0, 3);
        return bytes;
    }
    if (bytes.size() >= 2) {
        const auto a = static_cast<unsigned char>(bytes[0]);
        const auto b = static_cast<unsigned char>(bytes[1]);
        if (a == 0xFF && b == 0xFE) return Utf16ToUtf8(bytes, false);
        if (a == 0xFE && b == 0xFF) return Utf16ToUtf8(bytes, true);
    }
    return bytes;
}

}  // namespace quil::classtree
