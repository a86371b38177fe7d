/*
 * Text rules for the parameter tip and for completion, working on single lines without a parser.
 * FindFunction walks back from the end of the text before the cursor to the innermost unclosed "("
 * and takes the word before it. CountParams counts the top-level commas after a named call's "(".
 * CompletionText cuts a member-list entry down to its bare name, and ReplaceCurrentWord splices
 * that name over the word at the cursor.
 */
#include "CallText.h"

#include <algorithm>

#include "QuickHelpIndex.h"
#include "WordAnalysis.h"

namespace quil::quickhelp {

namespace {

std::string_view Trimmed(std::string_view text) {
    auto isSpace = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

std::string FindFunction(std::string_view rawHead) {
    StringsRemoved head = RemoveStrings(Trimmed(rawHead));
    // When the head ends inside a string literal, no call is looked for.
    if (!head.endsOutsideString) return std::string(kInString);
    const std::string& text = head.text;
    int count = 0;
    std::size_t open = std::string::npos;
    // From the end, each ")" lowers count and the first "(" that raises it to 1 is the innermost
    // unclosed one: in "f(a, g(b)" the ")" gives -1, g's "(" gives 0 and f's "(" gives 1.
    for (std::size_t i = text.size(); i > 0; --i) {
        char c = text[i - 1];
        if (c == ')') --count;
        if (c == '(' && ++count == 1) {
            open = i - 1;
            break;
        }
    }
    // With no unclosed "(", count is 0 when the parentheses balance, or negative when ")"
    // outnumber "(", which gives "".
    if (open == std::string::npos) return count == 0 ? std::string(kBalanced) : std::string();
    std::size_t end = open;
    while (end > 0 && text[end - 1] == ' ') --end;
    std::size_t start = end;
    while (start > 0 && !IsBreakCharacter(text[start - 1])) --start;
    return text.substr(start, end - start);
}

int CountParams(std::string_view text, std::string_view functionName) {
    if (functionName.empty()) return -1;
    std::size_t at = text.find(functionName);
    if (at == std::string_view::npos) return -1;
    std::size_t open = text.find('(', at + functionName.size());
    if (open == std::string_view::npos) return -1;
    int depth = 1;
    int commas = 0;
    char quote = 0;
    for (std::size_t i = open + 1; i < text.size() && depth > 0; ++i) {
        char c = text[i];
        // A backslash skips the next character, so an escaped quote neither opens nor closes a
        // literal.
        if (c == '\\') {
            ++i;
        } else if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '(' || c == '[' || c == '{') {
            ++depth;
        } else if (c == ')' || c == ']' || c == '}') {
            --depth;
        } else if (c == ',' && depth == 1) {
            ++commas;
        }
    }
    // A call not yet closed still returns its comma count; only text ending inside quotes gives
    // -1.
    return quote ? -1 : commas;
}

std::string CompletionText(std::string_view entry, std::string_view typed) {
    std::string_view text = entry.substr(0, entry.find('('));
    std::size_t colons = text.rfind("::");
    if (colons != std::string_view::npos) {
        if (typed.empty()) {
            text = text.substr(colons + 2);
        } else {
            std::string upper = UpperCase(text);
            std::size_t typedAt = upper.rfind(UpperCase(typed));
            // With something typed, the entry keeps its text from the last case-insensitive match
            // of typed, provided that match lies after the last "::"; otherwise it keeps the class
            // part. For "bool QuilWindow::Show(int)", typed "Sh" matches at 17, after the "::" at
            // 15, which gives "Show". Typed "Qu" matches at 5 and gives "bool QuilWindow", which
            // the last space then cuts to "QuilWindow".
            text = typedAt != std::string::npos && typedAt > colons ? text.substr(typedAt) : text.substr(0, colons);
        }
    }
    // Trimmed first: "Name " (a list text with a space before its parameters) keeps its name.
    text = Trimmed(text);
    std::size_t space = text.rfind(' ');
    if (space != std::string_view::npos) text = text.substr(space + 1);
    while (!text.empty() && (text.front() == '*' || text.front() == '&')) text.remove_prefix(1);
    return std::string(Trimmed(text));
}

ReplacedLine ReplaceCurrentWord(std::string_view line, int column, std::string_view typed, std::string_view entry) {
    // column is 1-based; values below 1 become 0 and the cursor is clamped to the line length.
    std::size_t cursor = std::min<std::size_t>(column < 1 ? 0 : std::size_t(column - 1), line.size());
    std::size_t start = cursor;
    if (!typed.empty()) {
        std::string upperHead = UpperCase(line.substr(0, cursor));
        // The typed part is the last case-insensitive occurrence of typed before the cursor; when
        // none is found, the insert starts at the cursor.
        std::size_t found = upperHead.rfind(UpperCase(typed));
        if (found != std::string::npos) start = found;
    }
    std::size_t end = cursor + WordRestAfter(line, column).size();
    std::string insert = CompletionText(entry, typed);
    ReplacedLine result;
    result.line = std::string(line.substr(0, start)) + insert + std::string(line.substr(end));
    // Example, with WordRestAfter giving nothing: line "x.sh", column 5, typed "sh", entry "Show"
    // gives start 2 and end 4, so the line becomes "x.Show" with column 2 + 4 + 1 = 7.
    result.column = int(start + insert.size()) + 1;
    return result;
}

}  // namespace quil::quickhelp
