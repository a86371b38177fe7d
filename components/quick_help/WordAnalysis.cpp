/*
 * Holds the text rules for quick help. A table of break characters splits words, RemoveStrings
 * drops quoted text, ClassifyHead finds the operator before the cursor, and AnalyseWord combines
 * these with ResolveClass to decide what to list and with which filter.
 */
#include "WordAnalysis.h"

#include <array>

#include "ClassResolution.h"

namespace quil::quickhelp {

namespace {

constexpr std::array<bool, 256> MakeBreakTable() {
    std::array<bool, 256> table{};
    // Marks each listed character once in a 256-entry table, indexed by the byte as unsigned so
    // that bytes above 127 are valid indexes.
    for (char c : std::string_view(" ,+=-*/\\.&!?:{}[];()><|#%^")) table[static_cast<unsigned char>(c)] = true;
    return table;
}

constexpr std::array<bool, 256> kBreakTable = MakeBreakTable();

std::string_view Trimmed(std::string_view text) {
    auto isSpace = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

// The word that ends where text ends: everything after its last break character.
std::string_view LastWord(std::string_view text) {
    return text.substr(LastBreak(text));
}

}  // namespace

bool IsBreakCharacter(char c) {
    return kBreakTable[static_cast<unsigned char>(c)];
}

std::size_t LastBreak(std::string_view text) {
    // Returns the position just after the break, so a return of 0 can mean no break and the result
    // can serve directly as the word's start.
    for (std::size_t i = text.size(); i > 0; --i)
        if (IsBreakCharacter(text[i - 1])) return i;
    return 0;
}

StringsRemoved RemoveStrings(std::string_view text) {
    StringsRemoved result;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\\') {
            if (!inString) result.text += c;
            // Skipping here also keeps an escaped quote from toggling inString.
            ++i;  // the escaped character is neither kept nor looked at
        } else if (c == '"' || c == '\'') {
            // Either quote kind opens or closes, so "a'b" counts as a closed string.
            inString = !inString;
        } else if (!inString) {
            result.text += c;
        }
    }
    result.endsOutsideString = !inString;
    return result;
}

HeadShape ClassifyHead(std::string_view head) {
    HeadShape shape;
    // "." is tested before "->" and "::". These endings never overlap, so the order does not
    // change the result.
    for (std::string_view op : {std::string_view("."), std::string_view("->"), std::string_view("::")}) {
        if (head.size() >= op.size() && head.substr(head.size() - op.size()) == op) {
            shape.mode = WordMode::Members;
            shape.object = LastWord(head.substr(0, head.size() - op.size()));
            return shape;
        }
    }
    std::size_t d = LastBreak(head);
    shape.word = head.substr(d);
    // The word follows an operator only if the characters just before its start are ".", "->" or
    // "::". Otherwise it stands alone.
    if (d > 0 && head[d - 1] == '.') {
        shape.mode = WordMode::MemberWord;
        shape.object = LastWord(head.substr(0, d - 1));
    } else if (d > 1 && (head.substr(d - 2, 2) == "->" || head.substr(d - 2, 2) == "::")) {
        shape.mode = WordMode::MemberWord;
        shape.object = LastWord(head.substr(0, d - 2));
    } else {
        shape.mode = WordMode::Word;
    }
    return shape;
}

std::string WordRestAfter(std::string_view line, int column) {
    if (column < 1) column = 1;
    std::size_t start = std::min<std::size_t>(std::size_t(column - 1), line.size());
    std::size_t end = start;
    while (end < line.size() && !IsBreakCharacter(line[end])) ++end;
    return std::string(line.substr(start, end - start));
}

WordInfo AnalyseWord(std::string_view line, int column, ClassSources& sources) {
    WordInfo info;
    if (column < 1) return info;
    std::string_view rawHead = line.substr(0, std::min<std::size_t>(std::size_t(column - 1), line.size()));
    if (rawHead.empty()) return info;
    StringsRemoved head = RemoveStrings(rawHead);
    // A cursor inside an unclosed string gets no analysis.
    if (!head.endsOutsideString) return info;
    HeadShape shape = ClassifyHead(head.text);
    std::string className;
    switch (shape.mode) {
    case WordMode::Word:
        info.typed = shape.word;
        // In Word mode the whole trimmed head is tried as a class. When it resolves, no filter is
        // set and the class's members are asked for.
        className = ResolveClass(Trimmed(head.text), sources);
        if (className.empty()) info.filter = shape.word;
        break;
    case WordMode::MemberWord:
        info.typed = shape.word;
        info.filter = shape.word;
        className = ResolveClass(shape.object, sources);
        // A word after an operator whose object names no known class gives empty info, not a
        // global list.
        if (className.empty()) return WordInfo{};
        break;
    case WordMode::Members:
        className = ResolveClass(shape.object, sources);
        break;
    case WordMode::None:
        return info;
    }
    if (info.filter.empty() && className.empty()) return WordInfo{};
    // The list is filtered by the whole word the cursor stands in, not only its typed part.
    if (!info.filter.empty()) info.filter += WordRestAfter(line, column);
    info.className = std::move(className);
    info.mode = shape.mode;
    return info;
}

}  // namespace quil::quickhelp
