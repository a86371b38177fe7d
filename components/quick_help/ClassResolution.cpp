/*
 * Works out which class a name in the editor refers to, and scans the current function's lines for
 * locals. ResolveClass asks a ClassSources implementation whether the name is itself a known
 * library or project class, or else whether a variable of that name has a known class as its type.
 * The line scans read a clock before each line and stop once it passes the deadline.
 */
#include "ClassResolution.h"

#include <algorithm>

#include "QuickHelpIndex.h"
#include "WordAnalysis.h"

namespace quil::quickhelp {

namespace {

bool SameLetters(std::string_view a, std::string_view b) {
    // Comparing the sizes first avoids making the two uppercase copies when the lengths differ.
    return a.size() == b.size() && UpperCase(a) == UpperCase(b);
}

// name occurs in line as a whole word at the returned index (npos when it does not).
std::size_t WholeWordAt(std::string_view line, std::string_view name) {
    // A hit inside a longer word is passed over, and the search goes on from the next position.
    for (std::size_t at = line.find(name); at != std::string_view::npos; at = line.find(name, at + 1)) {
        bool startOk = at == 0 || IsBreakCharacter(line[at - 1]);
        std::size_t end = at + name.size();
        bool endOk = end == line.size() || IsBreakCharacter(line[end]);
        if (startOk && endOk) return at;
    }
    return std::string_view::npos;
}

}  // namespace

std::string ResolveClass(std::string_view name, ClassSources& sources) {
    if (name.empty()) return {};
    auto known = [&](std::string_view candidate) {
        // The || short-circuits, so FindProjectClass, which may record the class it finds, is
        // asked only when the library does not know the name.
        return sources.LibraryHasClass(candidate) || sources.FindProjectClass(candidate);
    };
    if (known(name)) return std::string(name);
    std::string type = sources.VariableType(name);
    // A type equal to the name itself was already checked above and is not looked up again.
    if (!type.empty() && type != name && known(type)) return type;
    return {};
}

std::string ClassOfDeclaredType(std::string_view type) {
    while (!type.empty() && (type.back() == '*' || type.back() == ' ')) type.remove_suffix(1);
    // LastBreak picks the start of the last word, so qualifiers such as "const" before the class
    // name fall away.
    return std::string(type.substr(LastBreak(type)));
}

std::string TypeOfLocalVariable(const std::vector<std::string_view>& lines, std::string_view name,
                                const std::function<std::int64_t()>& clock, std::int64_t deadline) {
    if (name.empty()) return {};
    for (std::string_view line : lines) {
        // The clock is read once per line, so a line that has been started is scanned to its end
        // even past the deadline.
        if (clock() > deadline) return {};
        std::size_t at = WholeWordAt(line, name);
        if (at == std::string_view::npos) continue;
        while (at > 0 && IsBreakCharacter(line[at - 1])) --at;
        std::size_t end = at;
        while (at > 0 && !IsBreakCharacter(line[at - 1])) --at;
        return std::string(line.substr(at, end - at));
    }
    return {};
}

std::vector<std::string> LocalNames(const std::vector<std::string_view>& lines, std::string_view prefix,
                                    const std::function<std::int64_t()>& clock, std::int64_t deadline) {
    std::vector<std::string> names;
    std::string upperPrefix = UpperCase(prefix);
    for (std::string_view rawLine : lines) {
        if (clock() > deadline) break;
        while (!rawLine.empty() && (rawLine.front() == ' ' || rawLine.front() == '\t')) rawLine.remove_prefix(1);
        while (!rawLine.empty() && (rawLine.back() == ' ' || rawLine.back() == '\t')) rawLine.remove_suffix(1);
        StringsRemoved line = RemoveStrings(rawLine);
        if (!line.endsOutsideString) continue;
        std::string upperLine = UpperCase(line.text);
        // The search starts at 1 so that line.text[at - 1] always exists; a word at the very start
        // of a line is never taken.
        for (std::size_t at = upperLine.find(upperPrefix, 1); at != std::string::npos;
             at = upperLine.find(upperPrefix, at + 1)) {
            if (!IsBreakCharacter(line.text[at - 1])) continue;
            std::size_t end = at;
            while (end < line.text.size() && !IsBreakCharacter(line.text[end])) ++end;
            std::string word = line.text.substr(at, end - at);
            if (word.size() >= 2 &&
                std::none_of(names.begin(), names.end(), [&](const std::string& n) { return SameLetters(n, word); }))
                names.push_back(std::move(word));
            // After the first word that starts right after a break character, the line is done,
            // whether that word was kept or dropped as too short or a duplicate.
            break;  // one word a line
        }
    }
    return names;
}

}  // namespace quil::quickhelp
