// What the class tree knows of one source file: its classes (with their member functions,
// member variables and base classes) and its free functions, each with the lines where
// they stand. A tree view is filled from it directly: classes in `classes` order (the
// order of their lines in the file), and under each class its functions and then its
// variables, each list in source order.
//
// Lines are 1-based. Every entry is a plain value; a SourceOutline is rebuilt whole when
// its file is parsed again, so keep names rather than pointers across a reparse.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quil::classtree {

enum class ClassKind : std::uint8_t { Class, Struct, Union, Interface };
enum class Access : std::uint8_t { Public, Protected, Private };

std::string_view ClassKindName(ClassKind kind);  // "class", "struct", "union", "interface"
std::string_view AccessName(Access access);      // "public", "protected", "private"

// Where a function's definition (the one in this file) stands.
struct FunctionBody {
    std::int32_t nameLine = 0;   // line of the function's name at the definition
    std::int32_t firstLine = 0;  // first line of the definition (return type, template line)
    std::int32_t lastLine = 0;   // line of the closing brace; 0 when this file has no body

    bool Exists() const { return lastLine > 0; }
    bool Contains(std::int32_t line) const { return Exists() && line >= firstLine && line <= lastLine; }
};

enum FunctionFlags : std::uint16_t {
    kVirtual = 1 << 0,
    kStatic = 1 << 1,
    kPure = 1 << 2,          // "= 0" or PURE
    kConst = 1 << 3,         // const member function
    kInlineBody = 1 << 4,    // defined inside the class body
    kOutOfLine = 1 << 5,     // defined here as Class::Name, outside the class body
    kConstructor = 1 << 6,
    kDestructor = 1 << 7,
    kOperator = 1 << 8,
    kTemplate = 1 << 9,
};

struct FunctionEntry {
    std::string name;        // "Draw", "CWelcome", "~CWelcome", "operator==", "operator const char*"
    std::string detail;      // the parameter list in parentheses, as written: "(int x, int y)"
    std::string returnType;  // "void", "HRESULT"; empty for constructors and destructors
    std::int32_t line = 0;   // where the name stands: the declaration in the class, or the definition
                             // when the function only appears here out of line
    FunctionBody body;       // the definition in this file, if any
    Access access = Access::Public;
    std::uint16_t flags = 0;

    bool Has(FunctionFlags f) const { return (flags & f) != 0; }
    // The line a tip or "go to" wants: the definition's name line when there is one.
    std::int32_t HeadLine() const { return body.Exists() ? body.nameLine : line; }
};

enum VariableFlags : std::uint16_t {
    kStaticVariable = 1 << 0,
    kOutOfLineVariable = 1 << 1,  // "int CFoo::count = 0;": a static member defined here
};

struct VariableEntry {
    std::string name;
    std::string type;  // the declared type without the name: "int", "const char*", "std::vector<int>"
    std::int32_t line = 0;
    Access access = Access::Public;
    std::uint16_t flags = 0;
};

struct BaseClass {
    std::string name;  // as written: "IUnknown", "ns::Base<T>"
    Access access = Access::Public;
    bool isVirtual = false;
};

struct ClassEntry {
    ClassKind kind = ClassKind::Class;
    std::string name;                  // empty for an anonymous class that no typedef names
    std::string scope;                 // enclosing namespaces and classes: "ns::Outer"; empty at file scope
    std::vector<std::string> aliases;  // typedef names: typedef struct tagX {...} X -> "X"
    std::int32_t line = 0;             // line of the name (of the class key when anonymous)
    std::int32_t endLine = 0;          // line of the closing brace
    // False when this file holds no body of the class, only members defined out of line
    // ("void CWelcome::OnClick() {...}" in the implementation file); such an entry spans
    // from its first to its last definition.
    bool hasBody = true;
    bool isTemplate = false;
    std::vector<BaseClass> bases;
    std::vector<FunctionEntry> functions;  // source order
    std::vector<VariableEntry> variables;  // source order

    std::string QualifiedName() const;  // scope + "::" + name
    bool IsNamed(std::string_view className) const;  // its name or one of its aliases
    const FunctionEntry* FindFunction(std::string_view functionName) const;  // first of that name
    const VariableEntry* FindVariable(std::string_view variableName) const;
};

struct FreeFunction {
    std::string scope;  // enclosing namespaces
    FunctionEntry function;
};

// The function whose body holds a line: its class (none for a free function) and entry.
struct FunctionAtLine {
    const ClassEntry* owner = nullptr;
    const FunctionEntry* function = nullptr;
    explicit operator bool() const { return function != nullptr; }
};

class SourceOutline {
public:
    std::vector<ClassEntry> classes;           // in the order of their lines
    std::vector<FreeFunction> freeFunctions;   // functions defined (with a body) outside classes

    // The first class of that name (or typedef alias), or none. A qualified name
    // ("ns::Outer::Inner") must match the class's scope too.
    const ClassEntry* FindClass(std::string_view className) const;

    // The innermost function whose definition (from its first line to its closing brace)
    // holds the line, or none. Needs IndexBodies() after the entries last changed; the
    // parser does that.
    FunctionAtLine FunctionContaining(std::int32_t line) const;
    void IndexBodies();

private:
    struct BodySpan {
        std::int32_t first, last;
        std::int32_t parent;      // enclosing span, -1 for none
        std::int32_t classIndex;  // -1 for a free function
        std::int32_t functionIndex;
    };
    std::vector<BodySpan> spans_;  // sorted by first line, enclosing spans before the ones they hold
};

}  // namespace quil::classtree
