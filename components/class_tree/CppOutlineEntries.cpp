// Statements to entries: classes and their bases, member functions and variables,
// out-of-line definitions, typedef names.
#include <algorithm>

#include "CppOutlineBuilder.h"

namespace quil::classtree {
namespace {

// Compared by prefix, so numbered names such as DUMMYUNIONNAME2 match too; substr on a shorter
// name returns the whole name, which cannot equal the longer literal.
bool IsPlaceholderMemberName(std::string_view name) {
    // The Windows headers name their unions and structs DUMMYUNIONNAME and the like where
    // the compiler sees nameless ones.
    return name.substr(0, 14) == "DUMMYUNIONNAME" || name.substr(0, 15) == "DUMMYSTRUCTNAME" ||
           name.substr(0, 16) == "__C89_NAMELESSUN" || name.substr(0, 16) == "__C89_NAMELESSST";
}

}  // namespace

// Splits the base clause between first and end at top-level commas. For "class X : public virtual
// A<B, C>, D" it yields A<B, C> (public, virtual) and D (private, the class key's default; other
// keys default to public).
void OutlineBuilder::ParseBases(int first, int end, ClassKind kind, std::vector<BaseClass>& bases) const {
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
            // Parenthesized and bracketed groups are jumped whole through their linked partner, so
            // their commas never split a base; angle brackets are not linked, so they are counted
            // instead.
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

void OutlineBuilder::OpenClass(const ClassHead& head, const Specifiers& sp) {
    const StmtToken firstToken = stmt_[0];
    const std::uint32_t headColumn = firstToken.column;
    // An enum opens no frame: its body is skipped and only a tail is kept, so the declarators
    // after "}" become variables of the enum's type or typedef names; a nameless enum is typed
    // "enum".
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
    // Past kMaxFrames the body is skipped and yields no entries, which bounds the frame stack on
    // deeply nested input.
    if (frames_.size() >= kMaxFrames) {
        SkipBraces();
        ClearStatement();
        return;
    }
    if (head.name >= 0) CloseClassesAbove(firstToken, CloseWhen::LeftOpen);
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
    // The frame reuses the enclosing class index and access, and its anonymousMember tail lets
    // EndTail drop the placeholder names the Windows headers give such members.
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
        // Qualifiers in the head extend the scope: "struct ns::Foo" inside scope "a" gives scope
        // "a::ns" and name Foo.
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
    // Members before any access label get the key's default: private for class, public otherwise.
    f.access = kind == ClassKind::Class ? Access::Private : Access::Public;
    f.tailAfterClose.classIndex = f.classIndex;
    f.tailAfterClose.typeText = added.name.empty() ? keyText : added.name;
    // Nested classes and definitions inside a named class see its full name as their scope, e.g.
    // "a::Foo"; a nameless class leaves the scope unchanged.
    if (!added.name.empty()) {
        scope_ = added.scope;
        AppendScope(scope_, added.name);
    }
    frames_.push_back(std::move(f));
    ClearStatement();
}

// Builds name, parameter text, return type (tokens from typeFirst to nameFirst), line and flags,
// and leaves the name's qualifiers in qualifiers_ for DefineFunction and ClassForDefinitions to
// read next.
FunctionEntry OutlineBuilder::MakeFunction(const Specifiers& sp, const FunctionShape& f) {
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

// Constructors, destructors and operators (a conversion operator names its type instead of
// returning one) are the only functions kept without a return type.
bool OutlineBuilder::MayLackReturnType(const FunctionEntry& fe) {
    return fe.Has(kConstructor) || fe.Has(kDestructor) || fe.Has(kOperator);
}

void OutlineBuilder::DefineFunction(const Specifiers& sp, const FunctionShape& f) {
    FunctionEntry fe = MakeFunction(sp, f);
    const bool qualified = !qualifiers_.empty();
    // Runs before the frame test below, so a "void CFoo::Bar() {" that ends a class left open
    // above is attached out of line instead of being taken as an inline member of that class.
    if (qualified && Current().classIndex >= 0) CloseClassesAbove(stmt_[0], CloseWhen::LeftOpen);
    fe.body.nameLine = fe.line;
    fe.body.firstLine = stmt_.firstLine > 0 ? stmt_.firstLine : stmt_[0].line;
    // SkipBraces consumes the body, so the walker resumes after its "}"; a friend definition's
    // body is consumed the same way but yields no entry.
    fe.body.lastLine = SkipBraces();
    if (sp.isFriend) {
        ClearStatement();
        return;
    }
    if (Current().classIndex >= 0) {
        ClassEntry& c = CurrentClass();
        fe.flags |= kInlineBody;
        // A name equal to the class's own, when not an operator or destructor, marks a
        // constructor.
        if (!fe.Has(kOperator) && !fe.Has(kDestructor) && fe.name == c.name) fe.flags |= kConstructor;
        // As in DeclareMemberFunction, a body without return type that is no constructor,
        // destructor or operator is taken for a macro and dropped.
        if (!fe.returnType.empty() || MayLackReturnType(fe)) c.functions.push_back(std::move(fe));
    } else if (qualified) {
        AttachFunction(std::move(fe));
    } else {
        out_.freeFunctions.push_back({scope_, std::move(fe)});
    }
    ClearStatement();
}

// The last qualifier is the class name and the others extend the current scope: "void A::B::f()"
// in scope "ns" looks for B in "ns::A". Callers ensure qualifiers_ is not empty.
ClassEntry& OutlineBuilder::ClassForDefinitions(std::int32_t line) {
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
    // No class of that name here: a bodiless entry gathers the definitions, its range starting at
    // this line.
    ClassEntry c;
    c.name = name;
    c.scope = scope;
    c.hasBody = false;
    c.line = c.endLine = line;
    out_.classes.push_back(std::move(c));
    lastDefinitionClass_ = static_cast<std::int32_t>(out_.classes.size() - 1);
    return out_.classes.back();
}

void OutlineBuilder::AttachFunction(FunctionEntry fe) {
    ClassEntry& c = ClassForDefinitions(fe.line);
    fe.flags |= kOutOfLine;
    if (!fe.Has(kOperator) && !fe.Has(kDestructor) && fe.name == c.name) fe.flags |= kConstructor;
    // A bodiless class grows its line range to span every definition attached to it, from the
    // earliest name line to the latest body end.
    if (!c.hasBody) {
        c.line = std::min(c.line, fe.line);
        c.endLine = std::max(c.endLine, fe.body.lastLine);
        c.functions.push_back(std::move(fe));
        return;
    }
    // The class is declared above in this same file: the definition completes the
    // member declared there.
    for (FunctionEntry& declared : c.functions) {
        // Matched by name only: the first declared member of that name still lacking a body takes
        // it, so overloads pair in the order they appear; with none left the definition becomes
        // its own entry.
        if (declared.name == fe.name && !declared.body.Exists()) {
            declared.body = fe.body;
            declared.flags |= kOutOfLine;
            return;
        }
    }
    c.functions.push_back(std::move(fe));
}

// Turns one finished statement into entries: members of the current class, out-of-line static
// member definitions, and typedef names outside classes. Using declarations, static_asserts and
// friend declarations add nothing.
void OutlineBuilder::AnalyzeStatement() {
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
    // Typedefs add names only outside classes, and only as aliases of classes already seen.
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
    // All declarators share the type before the first one's pointers and add their own: "int *p,
    // q" gives p "int*" and q "int".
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

// The pointer text is glued on when the type ends in neither '*' nor '&' and the text starts with
// one ("int" and "*" give "int*"), otherwise joined with a space; an empty type takes the text
// alone.
void OutlineBuilder::AppendDeclaratorPointers(std::string& type, const Declarator& d) const {
    std::string pointers;
    AppendText(pointers, stmt_, d.pointerFirst, d.nameFirst, false);
    if (!pointers.empty() && !type.empty() && type.back() != '*' && type.back() != '&' &&
        (pointers[0] == '*' || pointers[0] == '&'))
        type += pointers;
    else if (!pointers.empty())
        (type.empty() ? type : type += ' ') += pointers;
}

void OutlineBuilder::DeclareMemberFunction(const Specifiers& sp, const FunctionShape& f) {
    FunctionEntry fe = MakeFunction(sp, f);
    ClassEntry& c = CurrentClass();
    if (!fe.Has(kOperator) && !fe.Has(kDestructor) && fe.name == c.name) fe.flags |= kConstructor;
    // Without a return type only constructors, destructors and conversions are
    // functions; anything else is a macro such as DECLARE_MESSAGE_MAP().
    if (fe.returnType.empty() && !MayLackReturnType(fe)) return;
    c.functions.push_back(std::move(fe));
}

// The type is the declaration with the name cut out: the tokens before it, then the rest through
// the group holding it and any "(...)" or "[...]" groups right after, so "void (*cb)(int)" gives
// cb "void (*" plus ")(int)".
void OutlineBuilder::DeclarePointerMember(const Specifiers& sp, int first, int n, const PointerDeclarator& pointer) {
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

// The last name token before the first declarator's pointers is the target: "typedef struct tagX
// X, *PX;" targets tagX. The newest such class with a body gains each plain, new alias, so X is
// added and PX is not.
void OutlineBuilder::RecordTypedefAliases(int first, int n) {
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

// tail_ is moved out and reset first, so it is clear on every return. A typedef tail names a
// nameless class with its first plain name and adds the rest as aliases; otherwise each name
// becomes a variable of the tail's type.
void OutlineBuilder::EndTail(int end) {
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
        // Current() is now the frame around the closed class; at namespace or file level nothing
        // is kept.
        if (Current().classIndex < 0) continue;  // a variable outside classes
        if (tail.anonymousMember && IsPlaceholderMemberName(name)) continue;
        VariableEntry v;
        v.name = std::string(name);
        // "struct { int a; } s, *ps;" in a class gives s type "struct" and ps "struct*".
        v.type = tail.typeText;
        AppendDeclaratorPointers(v.type, d);
        v.line = stmt_[d.name].line;
        v.access = Current().access;
        CurrentClass().variables.push_back(std::move(v));
    }
}

}  // namespace quil::classtree
