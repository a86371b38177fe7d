// Inside the class-tree parser: the scope walker that turns tokens into an outline. It
// keeps a stack of open scopes (file, namespace, class, block), gathers each declaration's
// tokens into a statement, and hands complete statements to the entry builder.
// CppScopeWalker.cpp walks; CppOutlineEntries.cpp turns statements into entries.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ClassModel.h"
#include "CppStatement.h"
#include "CppTokenizer.h"

namespace quil::classtree {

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

struct ClassHead {
    int keyIndex = -1;
    int name = -1;       // -1: anonymous
    int nameFirst = -1;  // start of a qualified name
    int baseColon = -1;
    bool isEnum = false;
};

enum class CloseWhen { Always, LeftOpen };

constexpr std::size_t kMaxFrames = 4096;
constexpr std::size_t kMaxGroupDepth = 512;

inline bool IsAccessWord(Word w) { return w == Word::Public || w == Word::Protected || w == Word::Private; }

inline Access AccessOf(Word w) {
    return w == Word::Private ? Access::Private : w == Word::Protected ? Access::Protected : Access::Public;
}

inline void AppendScope(std::string& scope, std::string_view part) {
    if (part.empty()) return;
    if (!scope.empty()) scope += "::";
    scope += part;
}

class OutlineBuilder {
public:
    OutlineBuilder(std::string_view text, SourceOutline& out) : tokenizer_(text), out_(out) {}
    void Run();

private:
    // ---- walking (CppScopeWalker.cpp) ----
    Token Next();
    void PushBack(const Token& t);
    void ClearStatement();
    // Appends a token to the statement, linking brackets to their partners.
    void Push(const Token& t, Word w);
    void PushMade(const char* text, TokenKind kind, const Token& at);
    void PushTokens(std::size_t first, std::size_t end);
    // Reads "(...)" after a macro name into macroArgs_ with the top-level comma positions in
    // argBreaks_. False when no "(" follows.
    bool ReadMacroArguments();
    // Drops a "(...)" group that follows, if one does.
    void SkipFollowingGroup();
    // template<...>: the parameter list says nothing the class tree shows.
    void SkipTemplateParameters();
    // Words that stand for something else, as the preprocessor would have made them.
    bool HandleWord(const Token& t, Word w);
    // Gathers a "(...)" or "[...]" group whole. Gives up on the statement at a ";" or an
    // unmatched "}" (the declaration was broken; what follows is read afresh), and at a
    // line that can only start a new declaration.
    void CollectGroup(const Token& open);
    // At the first token of a line: ends a statement that lost its ";" or a macro call that
    // needs none, so that the new line is read as the new declaration it starts.
    void LineStartRecovery(const Token& t, Word w);
    // A class left open (its "};" not typed yet) must not swallow the declarations after it:
    // a named class, namespace or qualified definition that starts in the first column,
    // below a class whose head starts there too and whose body is indented, closes that
    // class. (Indents of tabs and spaces cannot be compared, so only the first column
    // counts; in code written without indents nothing can be told.)
    void CloseClassesAbove(const StmtToken& first, CloseWhen when);
    // Skips to the matching "}" and returns its line. A "}" in the first column ends the
    // block even when inner braces are unbalanced, and a first-column line that can only
    // start a declaration, or a function head ("void g() {"), ends it before that line.
    std::int32_t SkipBraces();
    // An initializer's braces: skipped, with a placeholder pair so the statement goes on.
    void SkipInitializer(const Token& open);
    void PushFrame(FrameKind kind);
    int FindTopLevelAssign(int first, int end) const;
    bool MatchClassHead(int first, int end, ClassHead& head) const;
    void OpenBrace(const Token& open);
    void OpenNamespace(int first);
    void CloseBrace(const Token& close);
    bool AccessLabel();
    void EndStatement();

    // ---- entries (CppOutlineEntries.cpp) ----
    void ParseBases(int first, int end, ClassKind kind, std::vector<BaseClass>& bases) const;
    void OpenClass(const ClassHead& head, const Specifiers& sp);
    FunctionEntry MakeFunction(const Specifiers& sp, const FunctionShape& f);
    static bool MayLackReturnType(const FunctionEntry& fe);
    void DefineFunction(const Specifiers& sp, const FunctionShape& f);
    // The class entry in this file that gathers definitions of ClassName::members.
    ClassEntry& ClassForDefinitions(std::int32_t line);
    void AttachFunction(FunctionEntry fe);
    void AnalyzeStatement();
    // "int *p" gives "int*": the declarator's own "*" and "&" join the type.
    void AppendDeclaratorPointers(std::string& type, const Declarator& d) const;
    void DeclareMemberFunction(const Specifiers& sp, const FunctionShape& f);
    void DeclarePointerMember(const Specifiers& sp, int first, int n, const PointerDeclarator& pointer);
    // "typedef struct tagX X;" below the class: X names it too.
    void RecordTypedefAliases(int first, int n);
    // The statement after a class's closing brace, up to `end`.
    void EndTail(int end = -1);

    Frame& Current() { return frames_.back(); }
    ClassEntry& CurrentClass() { return out_.classes[static_cast<std::size_t>(Current().classIndex)]; }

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

}  // namespace quil::classtree
