// The free-function half of the header scan: comments and preprocessor lines are blanked,
// then statements are read at file scope and inside namespaces and extern "C" blocks;
// every other brace block (structures, bodies, initialisers) is skipped whole.
#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <string>

#include "HeaderScanner.h"

namespace quil::quickhelp {

namespace {

// Statement text that grows past this many characters without a ";" is dropped by the scan loop.
constexpr std::size_t kMaxStatement = 16384;

// The cast to unsigned char keeps std::isalnum defined for bytes above 127.
bool IsIdentChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Returns the index just past the closing quote. It stops at a line end, so an unclosed literal
// cannot swallow the file. A backslash skips two characters, and the result is clamped because a
// trailing backslash can step past the end.
std::size_t SkipLiteral(std::string_view text, std::size_t i) {
    char quote = text[i++];
    while (i < text.size() && text[i] != quote && text[i] != '\n') i += text[i] == '\\' ? 2 : 1;
    return std::min(i + 1, text.size());
}

// Generic names mapped to the A or W variant of the character set. They are filled from #define
// lines and __MINGW_TYPEDEF macros and turned into alias records at the end of ScanFreeFunctions.
struct Defines {
    std::map<std::string, std::string, std::less<>> genericNames;  // "MessageBox" -> "MessageBoxA"
};

// "#define MessageBox __MINGW_NAME_AW(MessageBox)" and "#define MessageBox MessageBoxA".
void NoteDefine(std::string_view directive, CharacterSet set, Defines& defines) {
    // directive is the line after its "#", so "define" is searched for and p then skips its six
    // letters.
    std::size_t p = directive.find("define");
    if (p == std::string_view::npos) return;
    p += 6;
    auto word = [&](std::size_t& at) {
        while (at < directive.size() && (directive[at] == ' ' || directive[at] == '\t')) ++at;
        std::size_t start = at;
        while (at < directive.size() && IsIdentChar(directive[at])) ++at;
        return directive.substr(start, at - start);
    };
    std::string_view name = word(p);
    // A "(" right after the name marks a function-like macro, which is ignored.
    if (name.empty() || (p < directive.size() && directive[p] == '(')) return;
    std::string_view value = word(p);
    // Example: name "MessageBox" with the Wide set gives "MessageBoxW". The name is noted when the
    // value is one of the MinGW AW macros or exactly that variant, so "#define MessageBox
    // MessageBoxA" counts only for the narrow set.
    std::string chosen = std::string(name) + (set == CharacterSet::Wide ? "W" : "A");
    if (value == "__MINGW_NAME_AW" || value == "__MINGW_NAME_UAW") {
        defines.genericNames[std::string(name)] = chosen;
    } else if (value == chosen) {
        defines.genericNames[std::string(name)] = chosen;
    }
}

// Comments and preprocessor lines become spaces (line breaks stay), literals stay.
std::string CleanText(std::string_view text, CharacterSet set, Defines& defines) {
    std::string out(text);
    // lineStart stays true until the first non-blank character of a line, so "#" starts a
    // directive only as that first character.
    bool lineStart = true;
    for (std::size_t i = 0; i < out.size();) {
        char c = out[i];
        if (c == '\n') {
            lineStart = true;
            ++i;
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f') {
            ++i;
        } else if (c == '#' && lineStart) {
            std::size_t start = i;
            while (i < out.size() && out[i] != '\n') {
                // A backslash before a newline continues the directive, so the continued text is
                // blanked too and passed to NoteDefine as one directive.
                if (out[i] == '\\' && i + 1 < out.size() && out[i + 1] == '\n') ++i;
                ++i;
            }
            NoteDefine(std::string_view(out).substr(start + 1, i - start - 1), set, defines);
            for (std::size_t k = start; k < i; ++k)
                if (out[k] != '\n') out[k] = ' ';
        } else if (c == '/' && i + 1 < out.size() && out[i + 1] == '/') {
            while (i < out.size() && out[i] != '\n') out[i++] = ' ';
        } else if (c == '/' && i + 1 < out.size() && out[i + 1] == '*') {
            std::size_t end = out.find("*/", i + 2);
            // An unclosed block comment blanks everything to the end of the text.
            end = end == std::string::npos ? out.size() : end + 2;
            for (; i < end; ++i)
                if (out[i] != '\n') out[i] = ' ';
        } else if (c == '"' || c == '\'') {
            i = SkipLiteral(out, i);
            lineStart = false;
        } else {
            lineStart = false;
            ++i;
        }
    }
    return out;
}

// Every run of whitespace becomes one space, with none at either end: " a \n b " gives "a b".
std::string CollapseSpaces(std::string_view text) {
    std::string out;
    for (char c : text) {
        bool space = std::isspace(static_cast<unsigned char>(c)) != 0;
        if (space) {
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            out += c;
        }
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// From the "(" at open to just after its ")", or npos when unbalanced.
std::size_t AfterParentheses(std::string_view text, std::size_t open) {
    // depth counts from the "(" at open; parentheses inside literals do not count.
    int depth = 0;
    for (std::size_t i = open; i < text.size(); ++i) {
        if (text[i] == '"' || text[i] == '\'') {
            i = SkipLiteral(text, i) - 1;
        } else if (text[i] == '(') {
            ++depth;
        } else if (text[i] == ')' && --depth == 0) {
            return i + 1;
        }
    }
    return std::string_view::npos;
}

// Capitals, digits and underscores only, such as "DECLSPEC_IMPORT"; a single lower-case letter
// fails it.
bool IsUpperMacro(std::string_view word) {
    return !word.empty() && std::all_of(word.begin(), word.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

// STDAPI and its kin stand for "HRESULT" and a calling convention.
bool IsHresultMacro(std::string_view word) {
    return word == "STDAPI" || word == "WINOLEAPI" || word == "WINOLEAUTAPI" || word == "STDMETHODIMP";
}

bool IsDecoration(std::string_view word) {
    static constexpr std::string_view kWords[] = {
        "extern", "\"C\"", "static", "inline", "__inline", "__inline__", "__forceinline", "WINAPI", "WINAPIV",
        "APIENTRY", "CALLBACK", "__stdcall", "__cdecl", "_cdecl", "__fastcall", "STDAPICALLTYPE",
        "STDMETHODCALLTYPE", "STDAPIVCALLTYPE", "NTAPI", "EXTERN_C", "DECLSPEC_IMPORT", "DECLSPEC_NORETURN",
        "_CRTIMP", "__MINGW_NOTHROW", "__CRT_INLINE", "FORCEINLINE", "__MINGW_EXTENSION", "PASCAL", "FAR",
        "_Check_return_", "__checkReturn", "constexpr", "[[nodiscard]]"};
    if (std::find(std::begin(kWords), std::end(kWords), word) != std::end(kWords)) return true;
    if (word.starts_with("__MINGW_ATTRIB") || word.starts_with("DECLSPEC_")) return true;
    // Other all-capital words longer than three characters that end in "API", such as
    // "WINUSERAPI", are export macros and are dropped; the HRESULT macros are kept so they can be
    // replaced.
    return IsUpperMacro(word) && word.size() > 3 && word.ends_with("API") && !IsHresultMacro(word);
}

// Drops "__declspec(...)", "__attribute__((...))" and the like, turns "XXXAPI_(type)" into
// type and STDAPI into HRESULT, and the decoration words into nothing.
std::string WithoutDecorations(std::string_view text) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        // Spaces and punctuation are copied as they are; only identifiers, string literals and
        // "[[" attributes are looked at as words.
        if (!IsIdentChar(text[i]) && text[i] != '"' && text[i] != '[') {
            out += text[i++];
            continue;
        }
        std::size_t start = i;
        if (text[i] == '"') {
            i = SkipLiteral(text, i);
        } else if (text[i] == '[' && text.substr(i).starts_with("[[")) {
            std::size_t end = text.find("]]", i);
            i = end == std::string_view::npos ? text.size() : end + 2;
        } else if (text[i] == '[') {
            out += text[i++];
            continue;
        } else {
            while (i < text.size() && IsIdentChar(text[i])) ++i;
        }
        std::string_view word = text.substr(start, i - start);
        std::size_t next = i;
        while (next < text.size() && text[next] == ' ') ++next;
        bool called = next < text.size() && text[next] == '(';
        // A called word starting with "__" or "DECLSPEC_" is dropped together with its argument
        // list; when that list is unbalanced, the rest of the text goes.
        if (called && (word.starts_with("__") || word.starts_with("DECLSPEC_"))) {
            std::size_t end = AfterParentheses(text, next);
            i = end == std::string_view::npos ? text.size() : end;
        } else if (called && IsUpperMacro(word) && word.ends_with("API_")) {
            std::size_t end = AfterParentheses(text, next);
            // An unbalanced "XXXAPI_(" gives an empty result, which FunctionFromStatement rejects
            // because it finds no "(".
            if (end == std::string_view::npos) return {};
            out += ' ';
            out += text.substr(next + 1, end - next - 2);
            out += ' ';
            i = end;
        } else if (IsHresultMacro(word)) {
            out += " HRESULT ";
        } else if (!IsDecoration(word) && !(word.starts_with("[[") && word.ends_with("]]"))) {
            out += word;
        }
    }
    // The dropped words leave runs of spaces behind, which collapse here.
    return CollapseSpaces(out);
}

// Spaces after "(" or another space, and before ")" or ",", are dropped, and a space follows each
// comma: "( int a ,int b )" becomes "(int a, int b)".
std::string NormalParameters(std::string_view params) {
    std::string collapsed = CollapseSpaces(params);
    std::string out;
    for (std::size_t i = 0; i < collapsed.size(); ++i) {
        char c = collapsed[i];
        if (c == ' ' && (out.empty() || out.back() == '(' || out.back() == ' ')) continue;
        if (c == ' ' && i + 1 < collapsed.size() && (collapsed[i + 1] == ')' || collapsed[i + 1] == ',')) continue;
        out += c;
        if (c == ',' && i + 1 < collapsed.size() && collapsed[i + 1] != ' ') out += ' ';
    }
    return out;
}

// Words that start statements other than a function declaration; "operator" and the control-flow
// words are here because their parentheses look like a call.
bool IsStatementKeyword(std::string_view word) {
    static constexpr std::string_view kWords[] = {"typedef", "using", "template", "friend", "static_assert",
                                                  "return", "class", "struct", "union", "enum", "namespace",
                                                  "if", "while", "for", "switch", "sizeof", "operator", "goto",
                                                  "delete", "new", "throw", "case", "decltype", "alignas"};
    return std::find(std::begin(kWords), std::end(kWords), word) != std::end(kWords);
}

// "WINUSERAPI WINBOOL WINAPI ShowWindow(HWND hWnd,int nCmdShow)" -> a function record, or
// nothing when the statement is something else (a variable, a macro call, a typedef).
std::optional<QuickHelpRecord> FunctionFromStatement(std::string_view statement, const std::string& scope) {
    // Example: "WINUSERAPI WINBOOL WINAPI ShowWindow(HWND hWnd,int nCmdShow)" loses WINUSERAPI as
    // an "API" macro and WINAPI as a listed word. That leaves "WINBOOL ShowWindow(HWND hWnd,int
    // nCmdShow)", which gives the type "WINBOOL", the name "ShowWindow" and the parameters "(HWND
    // hWnd, int nCmdShow)".
    std::string text = WithoutDecorations(CollapseSpaces(statement));
    std::size_t open = text.find('(');
    if (open == std::string::npos || open == 0) return std::nullopt;
    std::size_t nameEnd = open;
    while (nameEnd > 0 && text[nameEnd - 1] == ' ') --nameEnd;
    std::size_t nameStart = nameEnd;
    while (nameStart > 0 && IsIdentChar(text[nameStart - 1])) --nameStart;
    // The name is the identifier before the first "(", with spaces allowed between them; an empty
    // name or one starting with a digit is rejected.
    if (nameStart == nameEnd || std::isdigit(static_cast<unsigned char>(text[nameStart]))) return std::nullopt;
    // A name after ":", as in "A::f", or after "~", as in a destructor, is not a free function.
    if (nameStart > 0 && (text[nameStart - 1] == ':' || text[nameStart - 1] == '~')) return std::nullopt;
    std::string name = text.substr(nameStart, nameEnd - nameStart);
    std::string returnType = CollapseSpaces(text.substr(0, nameStart));
    // A function needs a return type before its name, so a bare macro call "FOO(x);" is rejected.
    if (returnType.empty() || IsStatementKeyword(name)) return std::nullopt;
    // Other punctuation in the return type marks something other than a declaration, unless "::"
    // appears, as in "std::string f()".
    if (returnType.find_first_of("=(){}[],;:\"") != std::string::npos &&
        returnType.find("::") == std::string::npos)
        return std::nullopt;
    std::size_t firstWordEnd = 0;
    while (firstWordEnd < returnType.size() && IsIdentChar(returnType[firstWordEnd])) ++firstWordEnd;
    // Only the first word is checked, so "typedef BOOL f(int)" and "return g(x)" are rejected.
    if (IsStatementKeyword(returnType.substr(0, firstWordEnd))) return std::nullopt;
    std::size_t close = AfterParentheses(text, open);
    if (close == std::string::npos) return std::nullopt;
    // After the parameter list only const, noexcept, throw(...) or "= delete" may follow; anything
    // else, such as "= 0" or a second "(", is rejected.
    std::string rest = CollapseSpaces(text.substr(close));
    if (!rest.empty() && rest != "const" && rest != "noexcept" && !rest.starts_with("noexcept(") &&
        !rest.starts_with("throw(") && rest != "= delete")
        return std::nullopt;
    QuickHelpRecord record;
    record.kind = RecordKind::Function;
    record.scope = scope;
    record.name = std::move(name);
    record.type = std::move(returnType);
    record.detail = NormalParameters(text.substr(open, close - open));
    if (record.detail == "(void)") record.detail = "()";
    return record;
}

// "typedef struct tagRECT {} RECT, *LPRECT" -> LPRECT and RECT stand for tagRECT;
// "typedef CREATESTRUCTA *LPCREATESTRUCTA" -> LPCREATESTRUCTA stands for CREATESTRUCTA. Only
// names of one word are taken; the index drops those that name no class it knows.
std::vector<QuickHelpRecord> TypedefAliases(std::string_view statement) {
    std::vector<QuickHelpRecord> aliases;
    std::string text = CollapseSpaces(statement);
    // Typedefs holding a "(", such as function-pointer types, give no aliases.
    if (!text.starts_with("typedef ") || text.find('(') != std::string::npos) return aliases;
    text = text.substr(8);
    // The prefixes are tried once each in this order, so "const struct X" loses both words but
    // "struct const X" loses only "struct".
    for (std::string_view key : {"const ", "struct ", "union ", "class ", "interface "})
        if (text.starts_with(key)) text = text.substr(key.size());
    std::size_t targetEnd = 0;
    while (targetEnd < text.size() && IsIdentChar(text[targetEnd])) ++targetEnd;
    std::string target = text.substr(0, targetEnd);
    if (target.empty()) return aliases;
    std::string_view rest = std::string_view(text).substr(targetEnd);
    // A skipped body appears as " {}" after the tag name, since the scan loop appends " {} " in
    // its place.
    if (rest.starts_with(" {}")) rest.remove_prefix(3);
    while (!rest.empty()) {
        std::size_t comma = rest.find(',');
        std::string_view declarator = rest.substr(0, comma);
        // Each declarator's last identifier is the alias: " *LPRECT" gives "LPRECT". Declarators
        // with arrays, initialisers or angle brackets are skipped.
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        std::size_t end = declarator.size();
        while (end > 0 && declarator[end - 1] == ' ') --end;
        std::size_t start = end;
        while (start > 0 && IsIdentChar(declarator[start - 1])) --start;
        if (start == end || declarator.find_first_of("[]{}=<>") != std::string_view::npos) continue;
        std::string name(declarator.substr(start, end - start));
        // "typedef struct X X" yields no alias, because the name equals the target.
        if (name != target) aliases.push_back(QuickHelpRecord{RecordKind::Alias, target, name, {}, {}});
    }
    return aliases;
}

// "__MINGW_TYPEDEF_AW(WNDCLASSEX)": a generic structure name, written without a ";".
void NoteGenericTypedefs(std::string_view text, CharacterSet set, Defines& defines) {
    for (std::string_view macro : {std::string_view("__MINGW_TYPEDEF_AW("), std::string_view("__MINGW_TYPEDEF_UAW(")}) {
        for (std::size_t at = text.find(macro); at != std::string_view::npos; at = text.find(macro, at + 1)) {
            std::size_t start = at + macro.size();
            std::size_t end = start;
            while (end < text.size() && IsIdentChar(text[end])) ++end;
            // Only a plain identifier directly followed by ")" is taken; any other argument is
            // passed over.
            if (end == start || end >= text.size() || text[end] != ')') continue;
            std::string name(text.substr(start, end - start));
            defines.genericNames[name] = name + (set == CharacterSet::Wide ? "W" : "A");
        }
    }
}

// Returns the index past the "}" matching the "{" at open, or the text's end when it is
// unbalanced; braces inside literals do not count.
std::size_t SkipBlock(std::string_view text, std::size_t open) {
    int depth = 0;
    for (std::size_t i = open; i < text.size(); ++i) {
        char c = text[i];
        if (c == '"' || c == '\'') {
            i = SkipLiteral(text, i) - 1;
        } else if (c == '{') {
            ++depth;
        } else if (c == '}' && --depth == 0) {
            return i + 1;
        }
    }
    return text.size();
}

// A body follows a parameter list, maybe with a qualifier; anything else before "{" is a
// structure or an initialiser (and checking that first keeps the scan linear).
bool LooksLikeFunctionHead(std::string_view statement) {
    while (!statement.empty() && std::isspace(static_cast<unsigned char>(statement.back()))) statement.remove_suffix(1);
    // A head ending in ")" that is not a function, such as a macro call before a block, is still
    // rejected by FunctionFromStatement and then treated as a structure.
    return statement.ends_with(")") || statement.ends_with(" const") || statement.ends_with(" noexcept");
}

// "namespace quil" -> "quil"; "extern \"C\"" -> "" (transparent); otherwise no block to enter.
std::optional<std::string> OpenedScope(std::string_view statement) {
    if (statement.size() > 256) return std::nullopt;  // no namespace head is this long
    std::string text = CollapseSpaces(statement);
    // extern "C" and extern "C++" blocks, and anonymous namespaces, open a scope with an empty
    // name; scopeName skips that name, but the matching "}" still pops it.
    if (text == "extern \"C\"" || text == "extern \"C++\"") return std::string();
    if (text == "namespace") return std::string();
    if (text.starts_with("namespace ")) {
        std::string name = text.substr(10);
        // Nested names such as "a::b" are accepted; any other namespace head gives nothing, so its
        // block is skipped whole.
        if (std::all_of(name.begin(), name.end(), [](char c) { return IsIdentChar(c) || c == ':'; })) return name;
    }
    return std::nullopt;
}

}  // namespace

std::vector<QuickHelpRecord> ScanFreeFunctions(std::string_view source, CharacterSet set) {
    Defines defines;
    // Directives are noted while they are blanked, and NoteGenericTypedefs then reads the cleaned
    // text, so macros inside comments do not count.
    std::string text = CleanText(source, set, defines);
    NoteGenericTypedefs(text, set, defines);
    std::vector<QuickHelpRecord> records;
    std::vector<std::string> scopes;  // one per open namespace or extern "C" block
    // Joins the non-empty open scopes with "::": {"quil", "", "detail"} gives "quil::detail".
    auto scopeName = [&] {
        std::string name;
        for (const std::string& s : scopes) {
            if (s.empty()) continue;
            if (!name.empty()) name += "::";
            name += s;
        }
        return name;
    };
    std::string statement;
    for (std::size_t i = 0; i < text.size();) {
        char c = text[i];
        if (c == '"' || c == '\'') {
            std::size_t end = SkipLiteral(text, i);
            // Literals are copied whole, so a ";" or a brace inside them neither ends the
            // statement nor opens a block.
            statement.append(text, i, end - i);
            i = end;
        } else if (c == '{') {
            // A namespace or extern "C" head opens a scope whose contents are read like file
            // scope.
            if (auto scope = OpenedScope(statement)) {
                scopes.push_back(*scope);
                statement.clear();
                ++i;
                continue;
            }
            // Every other block is skipped, leaving i just past its "}".
            i = SkipBlock(text, i);
            if (auto f = LooksLikeFunctionHead(statement) ? FunctionFromStatement(statement, scopeName())
                                                           : std::nullopt) {
                records.push_back(std::move(*f));  // an inline definition: its body is skipped
                statement.clear();
            } else {
                statement += " {} ";  // a structure or initialiser: the statement goes on to its ";"
            }
        } else if (c == '}') {
            // Since every other block was skipped whole, a "}" here closes a scope; a stray one at
            // file scope only clears the statement.
            if (!scopes.empty()) scopes.pop_back();
            statement.clear();
            ++i;
        } else if (c == ';') {
            // At ";" the statement is tried first as a function declaration and then as typedef
            // aliases.
            if (auto f = FunctionFromStatement(statement, scopeName())) {
                records.push_back(std::move(*f));
            } else {
                std::vector<QuickHelpRecord> aliases = TypedefAliases(statement);
                records.insert(records.end(), aliases.begin(), aliases.end());
            }
            statement.clear();
            ++i;
        } else {
            // A statement begins with its first word: the blanked comments and directives
            // before it would make a namespace head look too long to be one.
            if (!statement.empty() || !std::isspace(static_cast<unsigned char>(c))) statement += c;
            ++i;
        }
        // Text without ";" for this long is no declaration; dropping it keeps the scan linear.
        if (statement.size() > kMaxStatement) statement.clear();
    }
    // The generic names go to a list of their own: byName looks into records' names.
    std::map<std::string_view, std::size_t> byName;
    // emplace keeps the first record for a name that occurs more than once. The keys view strings
    // inside records, which stays unchanged while byName is in use.
    for (std::size_t k = 0; k < records.size(); ++k) byName.emplace(records[k].name, k);
    std::vector<QuickHelpRecord> generic;
    for (const auto& [name, variant] : defines.genericNames) {
        // A define that names a function variant ("MessageBox" to "MessageBoxW") copies that
        // function's record under the generic name, keeping its type and parameters.
        if (auto found = byName.find(variant); found != byName.end()) {
            QuickHelpRecord alias = records[found->second];
            alias.name = name;
            generic.push_back(std::move(alias));
        } else {
            // A structure's generic name ("WNDCLASSEX"); the index drops it when no class
            // of the variant's name is known.
            generic.push_back(QuickHelpRecord{RecordKind::Alias, variant, name, {}, {}});
        }
    }
    // The generic records are appended only after the loop, because growing records earlier could
    // move the strings that byName's keys point into.
    records.insert(records.end(), std::make_move_iterator(generic.begin()), std::make_move_iterator(generic.end()));
    return records;
}

}  // namespace quil::quickhelp
