/*
 * Reads C and C++ declarations from one tokenized statement, working on token indices rather than
 * text. ReadSpecifiers finds where the declaration proper begins. FindFunctionShape then decides
 * whether the rest is a function, choosing among several name(...) groups, or a function pointer;
 * FindDeclarators otherwise splits it into comma-separated variable declarators. FunctionName,
 * QualifierComponents, AppendText and GroupText turn the indices they return into names, scope
 * parts and display text. The helpers jump over bracket groups through each bracket token's match
 * index, while template angle brackets are paired by counting.
 */
#include "CppStatement.h"

#include <algorithm>
#include <string_view>

namespace quil::classtree {

// Specifiers that may stand before a type and add nothing to it; AppendText drops these when
// asked. using and static_assert are not among them, although ReadSpecifiers consumes them.
bool IsSpecifierToken(const StmtToken& t) {
    if (!t.IsIdentifier()) return false;
    switch (t.word) {
        case Word::Typedef:
        case Word::Friend:
        case Word::Static:
        case Word::Virtual:
        case Word::Inline:
        case Word::Explicit:
        case Word::Extern:
        case Word::Constexpr:
        case Word::Mutable:
        case Word::ThreadLocal:
        case Word::Register:
        case Word::Typename:
            return true;
        default:
            return false;
    }
}

// A plain identifier that can be part of a name: any word the lexer left unclassified, plus Slots.
// A keyword such as const or operator never counts as a name.
bool IsNameToken(const StmtToken& t) {
    return t.IsIdentifier() && (t.word == Word::None || t.word == Word::Slots);
}

// Recognizes annotation macros that stand as name(...) before a function. One form is an
// underscore, a capital, anything, then a trailing underscore, at least three characters long, so
// _In_ qualifies. The other is a name beginning with one of the older double-underscore prefixes,
// matched by prefix only.
bool LooksLikeAnnotation(std::string_view name) {
    if (name.size() >= 3 && name[0] == '_' && name[1] >= 'A' && name[1] <= 'Z' && name.back() == '_') return true;
    static constexpr std::string_view kOlderAnnotations[] = {"__in",   "__out",    "__inout", "__deref",
                                                             "__range", "__success", "__checkReturn",
                                                             "__reserved", "__bcount", "__ecount"};
    for (std::string_view prefix : kOlderAnnotations)
        if (name.substr(0, prefix.size()) == prefix) return true;
    return false;
}

Specifiers ReadSpecifiers(const Statement& s) {
    Specifiers sp;
    int i = 0;
    const int n = s.Size();
    // Consumes leading specifier words and stops at the first token that is not one. sp.first is
    // where the type or name starts: static inline int f() gives first = 2.
    for (; i < n; ++i) {
        const StmtToken& t = s[i];
        if (!t.IsIdentifier()) break;
        bool more = true;
        switch (t.word) {
            case Word::Typedef: sp.isTypedef = true; break;
            case Word::Friend: sp.isFriend = true; break;
            case Word::Static: sp.isStatic = true; break;
            case Word::Virtual: sp.isVirtual = true; break;
            case Word::Inline: sp.isInline = true; break;
            case Word::Explicit: sp.isExplicit = true; break;
            // using and static_assert only set their flags, and the scan goes on past them.
            case Word::Using: sp.isUsing = true; break;
            case Word::StaticAssert: sp.isStaticAssert = true; break;
            case Word::Extern:
                sp.isExtern = true;
                // extern "C": the string literal belongs to the specifier, so it is skipped too.
                if (i + 1 < n && s[i + 1].kind == TokenKind::Literal) ++i;
                break;
            case Word::Constexpr:
            case Word::Mutable:
            case Word::ThreadLocal:
            case Word::Register:
            case Word::Typename:
                break;
            default:
                more = false;
                break;
        }
        if (!more) break;
    }
    sp.first = i;
    return sp;
}

namespace {

// From a ">" back to its "<", jumping over bracket groups; -1 when there is none.
int MatchingAngleBack(const Statement& s, int first, int close) {
    // Walking backwards, a '>' opens and a '<' closes. Closing brackets jump straight to their
    // opening partner, so the '>' inside a<(b>c)> is not counted. Only matches lying in [first, j)
    // are followed.
    int depth = 0;
    for (int j = close; j >= first; --j) {
        const StmtToken& t = s[j];
        if ((t.Is(')') || t.Is(']') || t.Is('}')) && t.match >= first && t.match < j) {
            j = t.match;
            continue;
        }
        if (t.Is('>')) {
            ++depth;
        } else if (t.Is('<')) {
            if (--depth == 0) return j;
        }
    }
    return -1;
}

// The forward twin: opening brackets jump to their match, and a ';' ends the search, so a '<' that
// is a less-than yields -1 instead of running on.
int MatchingAngleForward(const Statement& s, int open, int end) {
    int depth = 0;
    for (int j = open; j < end; ++j) {
        const StmtToken& t = s[j];
        if ((t.Is('(') || t.Is('[') || t.Is('{')) && t.match > j) {
            j = t.match;
            continue;
        }
        if (t.Is('<')) {
            ++depth;
        } else if (t.Is('>')) {
            if (--depth == 0) return j;
        } else if (t.Is(';')) {
            break;
        }
    }
    return -1;
}

// Walks back from a name component over "Qualifier ::" pairs (template arguments allowed).
int QualifiedStart(const Statement& s, int first, int component) {
    // Example: for ns :: Outer < T > :: Inner with component at Inner, the walk steps over
    // Outer<T> and then ns, and returns the index of ns. For :: Foo it returns the index of the
    // leading ::.
    int start = component;
    while (start - 1 >= first && s[start - 1].IsPunct(kScope)) {
        int q = start - 2;
        if (q >= first && s[q].Is('>')) {
            const int lt = MatchingAngleBack(s, first, q);
            q = lt < 0 ? -1 : lt - 1;
        }
        if (q >= first && IsNameToken(s[q])) {
            start = q;
        } else {
            start = start - 1;  // a leading "::"
            break;
        }
    }
    return start;
}

// Indices of one name(...) group. nameFirst starts the qualified name. lastComponent is its last
// part, which is the '~' of a destructor or the operator keyword. nameLast is the token just
// before params, and params is the opening parenthesis.
struct Candidate {
    int nameFirst, lastComponent, nameLast, params;
    bool isOperator, isDestructor;
};

// Fails unless the token before the parenthesis is a name, optionally followed by template
// arguments; a '(' after ')' or after a symbol gives no candidate.
bool NameBefore(const Statement& s, int first, int paren, Candidate& c) {
    int k = paren - 1;
    if (k < first) return false;
    c.nameLast = k;
    if (s[k].Is('>')) {
        const int lt = MatchingAngleBack(s, first, k);
        if (lt < 0) return false;
        k = lt - 1;
        if (k < first) return false;
    }
    if (!IsNameToken(s[k])) return false;
    c.isOperator = false;
    c.isDestructor = false;
    c.lastComponent = k;
    if (k - 1 >= first && s[k - 1].Is('~')) {
        c.isDestructor = true;
        // For a destructor lastComponent is the '~', and FunctionName reads the name one token
        // later.
        c.lastComponent = --k;
    }
    c.nameFirst = QualifiedStart(s, first, k);
    c.params = paren;
    return true;
}

// "( [Convention] * name )", "(& name)", "(Class::* name)": returns the name's index or -1.
int PointerDeclaratorName(const Statement& s, int open, int close) {
    // Skips a calling convention or Class:: qualifier first. The group qualifies only when a '*',
    // '&' or '^' follows and everything after is pointer signs, const, volatile, array groups or
    // names; the last name is returned.
    int i = open + 1;
    while (i < close && (IsNameToken(s[i]) || s[i].IsPunct(kScope))) ++i;
    if (i >= close || !(s[i].Is('*') || s[i].Is('&') || s[i].Is('^'))) return -1;
    int name = -1;
    for (; i < close; ++i) {
        const StmtToken& t = s[i];
        if (t.Is('[') && t.match > i) {
            i = t.match;
            continue;
        }
        if (IsNameToken(t)) name = i;
        else if (!(t.Is('*') || t.Is('&') || t.Is('^') || t.word == Word::Const || t.word == Word::Volatile))
            return -1;
    }
    return name;
}

bool TypeLikeBefore(const Statement& s, int first, int index) {
    if (index - 1 < first) return false;
    const StmtToken& t = s[index - 1];
    if (t.IsIdentifier()) return t.word == Word::None || t.word == Word::BuiltinType;
    return t.Is('*') || t.Is('&') || t.Is('>') || t.Is(']');
}

}  // namespace

// Returns Function with the chosen group's indices, FunctionPointer with the pointer group and its
// name, or None. Only [first, end) is read, and a '(' whose match lies outside that range is taken
// to run to end.
ShapeKind FindFunctionShape(const Statement& s, int first, int end, FunctionShape& function,
                            PointerDeclarator& pointer) {
    // Only the first eight name(...) groups are kept; later ones are ignored.
    constexpr int kMaxCandidates = 8;
    Candidate candidates[kMaxCandidates];
    int count = 0;
    // angle counts template-argument depth. A '<' counts only after an identifier or '>', so a < b
    // in an expression opens nothing. Parentheses inside template arguments never become
    // candidates.
    int angle = 0;
    for (int i = first; i < end;) {
        const StmtToken& t = s[i];
        if (t.Is('(')) {
            const int close = (t.match > i && t.match < end) ? t.match : end - 1;
            if (angle == 0) {
                const int pointerName = PointerDeclaratorName(s, i, close);
                // A pointer group directly followed by a parameter list or array bound is a
                // function pointer, as in int (__stdcall *fn)(int). Once a candidate exists, it
                // also needs a type before its '('.
                if (pointerName >= 0 && close + 1 < end && (s[close + 1].Is('(') || s[close + 1].Is('[')) &&
                    (count == 0 || TypeLikeBefore(s, first, i))) {
                    pointer.group = i;
                    pointer.name = pointerName;
                    return ShapeKind::FunctionPointer;
                }
                Candidate c;
                if (count < kMaxCandidates && NameBefore(s, first, i, c)) candidates[count++] = c;
            }
            i = close + 1;
            continue;
        }
        if ((t.Is('[') || t.Is('{')) && t.match > i) {
            i = t.match + 1;
            continue;
        }
        // operator() needs its own case because its first parenthesis pair is part of the name.
        // For other operators, everything up to the next '(' is the name, as in operator new[] or
        // operator const char*.
        if (t.IsIdentifier() && t.word == Word::Operator) {
            int j = i + 1;
            if (j + 1 < end && s[j].Is('(') && s[j].match == j + 1) {
                j += 2;  // operator()
            } else {
                while (j < end && !s[j].Is('(')) {
                    if (s[j].Is('[') && s[j].match > j) j = s[j].match;
                    ++j;
                }
            }
            if (j >= end || !s[j].Is('(')) break;
            if (count < kMaxCandidates)
                candidates[count++] = {QualifiedStart(s, first, i), i, j - 1, j, true, false};
            i = (s[j].match > j && s[j].match < end) ? s[j].match + 1 : end;
            continue;
        }
        // At top level, '=', ':' or ';' ends the search. An initializer, constructor initializer
        // list or bit-field width cannot hold the function's name.
        if (angle == 0 && (t.Is('=') || t.Is(':') || t.Is(';'))) break;
        if (t.Is('<')) {
            if (i > first && (s[i - 1].IsIdentifier() || s[i - 1].Is('>'))) ++angle;
        } else if (t.Is('>')) {
            if (angle > 0) --angle;
        }
        ++i;
    }
    if (count == 0) return ShapeKind::None;

    // Of several "name(...)" groups the function is the last one that a type precedes:
    // decorations such as _Success_(...) stand before it, throw(...) and other trailing
    // macros right after a ")".
    int chosen = -1;
    // Example: for _Success_(x) BOOL Load(int n) MACRO(y), _Success_ is skipped as an annotation.
    // Load is chosen because BOOL precedes it, and MACRO loses because a ')' precedes it. When no
    // candidate has a type before it, as with a constructor, the first non-annotation candidate
    // stands.
    for (int k = 0; k < count; ++k) {
        const Candidate& c = candidates[k];
        if (!c.isOperator && LooksLikeAnnotation(s[c.lastComponent].Text())) continue;
        if (chosen < 0 || TypeLikeBefore(s, first, c.nameFirst)) chosen = k;
    }
    if (chosen < 0) return ShapeKind::None;
    const Candidate& c = candidates[chosen];
    function = FunctionShape{};
    function.nameFirst = c.nameFirst;
    function.nameLast = c.nameLast;
    function.lastComponent = c.lastComponent;
    function.params = c.params;
    function.isOperator = c.isOperator;
    function.isDestructor = c.isDestructor;
    function.typeFirst = first;
    // The return type starts after the last earlier group that closes before the chosen name, so
    // _Success_(x) is not part of it.
    for (int k = 0; k < chosen; ++k) {
        const int close = s[candidates[k].params].match;
        if (close >= 0 && close < c.nameFirst) function.typeFirst = std::max(function.typeFirst, close + 1);
    }
    const int paramsClose = s[c.params].match > c.params ? s[c.params].match : end - 1;
    // Scans what follows the parameter list. const outside any bracket group marks a const member
    // function, = 0 a pure one, and ':' a constructor initializer list. '=' followed by anything
    // else ends the scan unflagged.
    for (int i = paramsClose + 1; i < end; ++i) {
        const StmtToken& t = s[i];
        if ((t.Is('(') || t.Is('[') || t.Is('{')) && t.match > i) {
            i = t.match;
            continue;
        }
        if (t.word == Word::Const && t.IsIdentifier()) {
            function.isConst = true;
        } else if (t.Is('=')) {
            if (i + 1 < end && s[i + 1].kind == TokenKind::Number && s[i + 1].Text() == "0") function.isPure = true;
            break;
        } else if (t.Is(':')) {
            function.hasCtorInitializer = true;
            break;
        }
    }
    return ShapeKind::Function;
}

std::string FunctionName(const Statement& s, const FunctionShape& f) {
    std::string name;
    if (f.isOperator) {
        // "operator==", "operator()", "operator new[]", "operator const char*"
        name = "operator";
        for (int i = f.lastComponent + 1; i <= f.nameLast; ++i) {
            const StmtToken& t = s[i];
            const char last = name.back();
            const bool lastIsWordChar = (last >= 'a' && last <= 'z') || (last >= 'A' && last <= 'Z') ||
                                        (last >= '0' && last <= '9') || last == '_';
            // A space goes in only between two word characters: operator const char* keeps its
            // spaces, while operator== and operator new[] stay joined where symbols meet.
            if (t.IsIdentifier() && lastIsWordChar) name += ' ';
            name.append(t.text, t.length);
        }
        return name;
    }
    int i = f.lastComponent;
    if (f.isDestructor) {
        name = "~";
        ++i;
    }
    name.append(s[i].text, s[i].length);
    return name;
}

// Collects the qualifier names before the last component and skips their template arguments:
// ns::Outer<T>::Draw gives ns and Outer. An unmatched '<' ends the list early.
void QualifierComponents(const Statement& s, int nameFirst, int lastComponent, std::vector<std::string>& out) {
    out.clear();
    for (int i = nameFirst; i < lastComponent; ++i) {
        const StmtToken& t = s[i];
        if (IsNameToken(t)) {
            out.emplace_back(t.text, t.length);
        } else if (t.Is('<')) {
            const int gt = MatchingAngleForward(s, i, lastComponent);
            if (gt < 0) break;
            i = gt;
        }
    }
}

// Splits the rest at top-level commas; commas inside brackets or template arguments do not count.
// In each piece the name is the last name token before an initializer, which '=', ':' or a
// top-level bracket group starts, so int a[3] = {1}, b yields a and b. When typeGiven is false,
// the first piece must also hold a type besides specifiers and class keys.
bool FindDeclarators(const Statement& s, int first, int end, std::vector<Declarator>& out, bool typeGiven) {
    out.clear();
    int i = first;
    bool isFirst = true;
    while (i < end) {
        int angle = 0;
        bool inInitializer = false;
        int name = -1;
        int j = i;
        for (; j < end; ++j) {
            const StmtToken& t = s[j];
            if ((t.Is('(') || t.Is('[') || t.Is('{')) && t.match > j) {
                // [[attribute]] groups are jumped over without starting an initializer.
                const bool attribute = t.Is('[') && j + 1 < end && s[j + 1].Is('[');
                if (!attribute && angle == 0 && !inInitializer) inInitializer = true;  // array bound or initializer
                j = std::min(t.match, end - 1);
                continue;
            }
            if (inInitializer) {
                if (t.Is(',')) break;
                continue;
            }
            if (t.Is('<')) {
                if (j > i && (s[j - 1].IsIdentifier() || s[j - 1].Is('>'))) ++angle;
                continue;
            }
            if (t.Is('>')) {
                if (angle > 0) --angle;
                continue;
            }
            if (angle > 0) continue;
            if (t.Is(',')) break;
            if (t.Is('=') || t.Is(':')) {
                inInitializer = true;
                continue;
            }
            if (IsNameToken(t)) name = j;
        }
        if (name >= 0) {
            Declarator d;
            d.name = name;
            d.nameFirst = QualifiedStart(s, i, name);
            int p = d.nameFirst;
            // Only the first declarator takes its pointer signs out of the shared prefix. For
            // const char* const p, the walk passes const and '*' and stops at char. A later
            // declarator's pointerFirst is simply the token after its comma.
            if (isFirst) {
                while (p - 1 >= i) {
                    const StmtToken& t = s[p - 1];
                    if (t.Is('*') || t.Is('&') || t.Is('^')) {
                        --p;
                    } else if ((t.word == Word::Const || t.word == Word::Volatile) && p - 2 >= i &&
                               (s[p - 2].Is('*') || s[p - 2].Is('&'))) {
                        --p;
                    } else {
                        break;
                    }
                }
            } else {
                p = i;
            }
            d.pointerFirst = p;
            if (isFirst && !typeGiven) {
                // The base type must name something besides specifiers and a class key:
                // "struct X;" declares no variable.
                bool typed = false;
                for (int k = first; k < p && !typed; ++k) {
                    const StmtToken& t = s[k];
                    if (IsSpecifierToken(t)) continue;
                    if (t.IsIdentifier() && (IsClassKey(t.word) || t.word == Word::Enum)) continue;
                    typed = true;
                }
                if (!typed) return false;
            }
            out.push_back(d);
        } else if (isFirst) {
            return false;
        }
        isFirst = false;
        i = j + 1;
    }
    return !out.empty();
}

// Rebuilds source text with one space only where the source had space, never after '(' or '[' or
// before ')', ']' or ','. So ( int x , int y ) becomes (int x, int y). [[attributes]] are always
// dropped; specifiers, with extern's literal, are dropped only when skipSpecifiers is set.
void AppendText(std::string& out, const Statement& s, int first, int end, bool skipSpecifiers) {
    for (int i = first; i < end; ++i) {
        const StmtToken& t = s[i];
        if (skipSpecifiers && IsSpecifierToken(t)) {
            if (t.word == Word::Extern && i + 1 < end && s[i + 1].kind == TokenKind::Literal) ++i;
            continue;
        }
        if (t.Is('[') && i + 1 < end && s[i + 1].Is('[') && t.match > i) {
            i = std::min(t.match, end - 1);  // [[attribute]]
            continue;
        }
        if (!out.empty() && t.spaceBefore) {
            const char last = out.back();
            if (last != ' ' && last != '(' && last != '[' && !t.Is(')') && !t.Is(']') && !t.Is(',')) out += ' ';
        }
        out.append(t.text, t.length);
    }
}

// Text of a bracket group including both brackets; an unmatched group runs to the end of the
// statement.
std::string GroupText(const Statement& s, int open) {
    std::string text;
    const int close = s[open].match > open ? s[open].match : s.Size() - 1;
    AppendText(text, s, open, close + 1, false);
    return text;
}

}  // namespace quil::classtree
