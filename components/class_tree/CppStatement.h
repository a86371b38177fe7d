// Inside the class-tree parser: the tokens of one declaration as the scope walker gathers
// them, and the questions asked of them (is it a function, what is its name, what are the
// declared variables, what type text do they have). Bracket groups are gathered whole and
// linked to their partner, so "depth 0" is a walk that jumps over groups.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "CppTokenizer.h"
#include "CppWords.h"

namespace quil::classtree {

struct StmtToken : Token {
    std::int32_t match = -1;  // for ( [ { and ) ] }: the index of the partner in the statement
    Word word = Word::None;   // for identifiers
};

struct Statement {
    std::vector<StmtToken> tokens;
    bool isTemplate = false;
    std::int32_t firstLine = 0;  // of the first token, or of the "template" before it

    bool Empty() const { return tokens.empty(); }
    int Size() const { return static_cast<int>(tokens.size()); }
    const StmtToken& operator[](int i) const { return tokens[static_cast<std::size_t>(i)]; }
    void Clear() {
        tokens.clear();
        isTemplate = false;
        firstLine = 0;
    }
};

// The declaration specifiers that lead a statement.
struct Specifiers {
    int first = 0;  // index of the first token after them
    bool isTypedef = false, isFriend = false, isStatic = false, isVirtual = false, isInline = false,
         isExplicit = false, isExtern = false, isUsing = false, isStaticAssert = false;
};
Specifiers ReadSpecifiers(const Statement& s);

// A function declarator found in [first, end).
struct FunctionShape {
    int nameFirst = -1;         // the whole, possibly qualified name: "A :: B :: ~ B", "operator =="
    int nameLast = -1;          // inclusive
    int lastComponent = -1;     // where the unqualified name starts
    int params = -1;            // the parameter list's "("
    int typeFirst = 0;          // the return type: [typeFirst, nameFirst), less specifiers
    bool isOperator = false, isDestructor = false, isConst = false, isPure = false, hasCtorInitializer = false;
};

// A declarator "(* name)(...)" or "(& name)[...]": a variable, not a function.
struct PointerDeclarator {
    int group = -1;  // its "(" ... ")"
    int name = -1;
};

enum class ShapeKind { None, Function, FunctionPointer };
ShapeKind FindFunctionShape(const Statement& s, int first, int end, FunctionShape& function,
                            PointerDeclarator& pointer);

// The unqualified name of a function ("~CFoo", "operator==", "operator const char*") and
// the qualifier components before it ("ns", "CFoo"; template arguments dropped).
std::string FunctionName(const Statement& s, const FunctionShape& f);
void QualifierComponents(const Statement& s, int nameFirst, int lastComponent, std::vector<std::string>& out);

struct Declarator {
    int name = -1;         // the declared name's token
    int nameFirst = -1;    // start of a qualified name ("CFoo :: count"), else name
    int pointerFirst = -1; // the "*", "&" before the name that belong to this declarator
};
// Splits a variable declaration into its declarators; the base type is [first, the first
// declarator's pointerFirst). Returns false when it does not look like one.
// With typeGiven (the declarators after a class body: "} X, *PX;") no base type is needed.
bool FindDeclarators(const Statement& s, int first, int end, std::vector<Declarator>& out, bool typeGiven = false);

// Token text joined as written, with runs of white space and comments made one space.
void AppendText(std::string& out, const Statement& s, int first, int end, bool skipSpecifiers);
std::string GroupText(const Statement& s, int open);  // "(int a, int b)"

bool IsSpecifierToken(const StmtToken& t);
bool IsNameToken(const StmtToken& t);  // an identifier that can name something

// True for an identifier made like a source-annotation macro: _In_, _Success_, _Out_writes_.
bool LooksLikeAnnotation(std::string_view name);

}  // namespace quil::classtree
