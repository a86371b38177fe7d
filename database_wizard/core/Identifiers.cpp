/*
 * Derives C++ names from database names and finds the help file beside the program. IdentifierOf
 * does the rewriting, and ProposeNames builds the class name and its two file names on top of it.
 */
#include "Identifiers.h"
#include "TextCase.h"

#include <algorithm>
#include <cctype>

namespace quil::tablemaker {
namespace {

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    // The search resumes past the inserted text, so a replacement that contains from is not
    // rewritten again.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}


}  // namespace

std::string IdentifierOf(std::string_view databaseName, std::string_view prefix) {
    std::string name(databaseName);
    // This is replaced before the lone dot, so a bracketed pair turns into one "_" rather than
    // "]_[".
    ReplaceAll(name, "].[", "_");
    ReplaceAll(name, ".", "_");
    if (!name.empty() && name.front() == '[') name.erase(0, 1);
    if (!name.empty() && name.back() == ']') name.pop_back();
    if (name.empty()) name = "_";
    std::replace(name.begin(), name.end(), ' ', '_');
    return std::string(prefix) + name;
}

ProposedNames ProposeNames(std::string_view recordset) {
    const std::string object = IdentifierOf(recordset, "C");
    return {object, object + ".cpp", object + ".h"};
}

std::string TablemakerHelpFile(std::string_view programFolder) {
    std::string folder(programFolder);
    const size_t at = Upper(folder).rfind("QUILLON");
    if (at != std::string::npos) folder = folder.substr(0, std::min(folder.size(), at + 8));
    if (!folder.empty() && folder.back() == '\\') return folder + "Help\\Tablemaker.chm";
    return folder + "\\Help\\Tablemaker.chm";
}

}  // namespace quil::tablemaker
