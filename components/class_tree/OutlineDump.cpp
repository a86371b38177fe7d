/*
 * Walks a SourceOutline and appends one tab-separated line for each class, member function,
 * variable and free function, all written through the Line helper. Each class line is followed by
 * its functions and then its variables, and free functions come after every class. A member
 * function whose body is written elsewhere also gets a second "body" line.
 */
#include "OutlineDump.h"

namespace quil::classtree {
namespace {

// Writes one record. When file is empty, the file column and its tab are left out. An empty name
// prints as "<anonymous>". A null detail drops the last column and its tab too, so lines without
// detail have no trailing tab.
void Line(std::string& out, std::string_view file, std::int32_t line, std::string_view kind, std::string_view scope,
          std::string_view name, const std::string* detail) {
    if (!file.empty()) {
        out += file;
        out += '\t';
    }
    out += std::to_string(line);
    out += '\t';
    out += kind;
    out += '\t';
    out += scope;
    out += '\t';
    out += name.empty() ? std::string_view("<anonymous>") : name;
    if (detail) {
        out += '\t';
        out += *detail;
    }
    out += '\n';
}

}  // namespace

void AppendOutlineDump(std::string& out, std::string_view file, const SourceOutline& outline, DumpDetail detail) {
    const bool withDetail = detail == DumpDetail::With;
    for (const ClassEntry& c : outline.classes) {
        std::string about;
        // Bases come first, then aliases, joined by ", ". For example, bases A and B with alias T
        // give "A, B, typedef T". Without detail, about stays empty and a null pointer is passed
        // instead.
        if (withDetail) {
            for (const BaseClass& b : c.bases) {
                if (!about.empty()) about += ", ";
                about += b.name;
            }
            for (const std::string& alias : c.aliases) {
                if (!about.empty()) about += ", ";
                about += "typedef " + alias;
            }
        }
        // A class entry without a body only gathers out-of-line definitions, so its kind column
        // reads "definitions" instead of the class kind.
        Line(out, file, c.line, c.hasBody ? ClassKindName(c.kind) : std::string_view("definitions"), c.scope, c.name,
             withDetail ? &about : nullptr);
        // Members are scoped by the class's qualified name, not by the class's own scope column.
        const std::string owner = c.QualifiedName();
        for (const FunctionEntry& f : c.functions) {
            Line(out, file, f.line, "function", owner, f.name, withDetail ? &f.detail : nullptr);
            // The extra "body" line is written only when the body lies on a different line from
            // the declaration, so an inline definition produces a single line.
            if (f.body.Exists() && f.body.nameLine != f.line)
                Line(out, file, f.body.nameLine, "body", owner, f.name, withDetail ? &f.detail : nullptr);
        }
        for (const VariableEntry& v : c.variables)
            Line(out, file, v.line, "variable", owner, v.name, withDetail ? &v.type : nullptr);
    }
    for (const FreeFunction& f : outline.freeFunctions)
        Line(out, file, f.function.line, "function", f.scope, f.function.name,
             withDetail ? &f.function.detail : nullptr);
}

}  // namespace quil::classtree
