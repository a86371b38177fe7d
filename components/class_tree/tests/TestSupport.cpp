#include "TestSupport.h"

#include <fstream>
#include <sstream>

#include "CppParser.h"

namespace quil::classtree::test {

std::string FixturePath(const std::string& name) { return std::string(CLASSTREE_FIXTURES) + "/" + name; }

std::string Fixture(const std::string& name) {
    std::ifstream in(FixturePath(name), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> Entries(const SourceOutline& outline) {
    std::vector<std::string> lines;
    for (const ClassEntry& c : outline.classes) {
        std::string line = std::to_string(c.line) + " " +
                           std::string(c.hasBody ? ClassKindName(c.kind) : std::string_view("definitions")) + " " +
                           (c.name.empty() ? std::string("<anonymous>") : c.QualifiedName());
        for (std::size_t i = 0; i < c.bases.size(); ++i) line += (i ? ", " : " : ") + c.bases[i].name;
        for (std::size_t i = 0; i < c.aliases.size(); ++i) line += (i ? ", " : " = ") + c.aliases[i];
        lines.push_back(line);
        const std::string owner = c.QualifiedName() + "::";
        for (const FunctionEntry& f : c.functions) {
            lines.push_back(std::to_string(f.line) + " function " + owner + f.name + " " + f.detail);
            if (f.body.Exists() && f.body.nameLine != f.line)
                lines.push_back(std::to_string(f.body.nameLine) + " body " + owner + f.name);
        }
        for (const VariableEntry& v : c.variables)
            lines.push_back(std::to_string(v.line) + " variable " + owner + v.name + " " + v.type);
    }
    for (const FreeFunction& f : outline.freeFunctions)
        lines.push_back(std::to_string(f.function.line) + " function " + (f.scope.empty() ? "" : f.scope + "::") +
                        f.function.name + " " + f.function.detail);
    return lines;
}

std::vector<std::string> Entries(const std::string& source) { return Entries(ParseCppSource(source)); }

std::vector<std::string> ClassNames(const SourceOutline& outline) {
    std::vector<std::string> names;
    for (const ClassEntry& c : outline.classes) names.push_back(c.QualifiedName());
    return names;
}

}  // namespace quil::classtree::test
