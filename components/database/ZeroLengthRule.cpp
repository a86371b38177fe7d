#include "ZeroLengthRule.h"

#include <cctype>
#include <string>
#include <vector>

namespace quil::database {
namespace {

bool IsWordCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Lower case, without identifier quotes, white space kept only as one blank between two
// words, so that spellings of one condition compare equal. String literals keep their quotes.
std::string Normalized(std::string_view text) {
    std::string result;
    bool spaced = false;
    for (char c : text) {
        if (c == '"' || c == '`' || c == '[' || c == ']') continue;
        if (std::isspace(static_cast<unsigned char>(c))) {
            spaced = true;
            continue;
        }
        if (spaced && !result.empty() && IsWordCharacter(result.back()) && IsWordCharacter(c)) result += ' ';
        spaced = false;
        result += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return result;
}

// The text inside the parentheses of every CHECK of the statement.
std::vector<std::string_view> CheckBodies(std::string_view sql) {
    std::vector<std::string_view> bodies;
    for (std::size_t i = 0; i + 5 <= sql.size(); ++i) {
        // Skip string literals and quoted names: a column may be called "check".
        char c = sql[i];
        if (c == '\'' || c == '"' || c == '`' || c == '[') {
            char close = c == '[' ? ']' : c;
            auto end = sql.find(close, i + 1);
            if (end == std::string_view::npos) break;
            i = end;
            continue;
        }
        bool word = true;
        for (std::size_t k = 0; k < 5; ++k)
            if (std::tolower(static_cast<unsigned char>(sql[i + k])) != "check"[k]) word = false;
        if (!word || (i > 0 && IsWordCharacter(sql[i - 1])) || (i + 5 < sql.size() && IsWordCharacter(sql[i + 5])))
            continue;
        auto open = sql.find_first_not_of(" \t\r\n", i + 5);
        if (open == std::string_view::npos || sql[open] != '(') continue;
        int depth = 0;
        for (auto k = open; k < sql.size(); ++k) {
            if (sql[k] == '(') ++depth;
            if (sql[k] == ')' && --depth == 0) {
                bodies.push_back(sql.substr(open + 1, k - open - 1));
                i = k;
                break;
            }
        }
    }
    return bodies;
}

bool ContainsCondition(const std::string& body, const std::string& condition) {
    for (auto at = body.find(condition); at != std::string::npos; at = body.find(condition, at + 1)) {
        // Where the condition starts or ends with a word, it must not run on into another.
        bool startsClean = at == 0 || !IsWordCharacter(condition.front()) || !IsWordCharacter(body[at - 1]);
        auto after = at + condition.size();
        bool endsClean = after == body.size() || !IsWordCharacter(condition.back()) || !IsWordCharacter(body[after]);
        if (startsClean && endsClean) return true;
    }
    return false;
}

}  // namespace

ZeroLengthRule::ZeroLengthRule(std::string_view createStatement) {
    for (auto body : CheckBodies(createStatement)) checks_.push_back(Normalized(body));
}

bool ZeroLengthRule::Forbids(std::string_view column) const {
    if (checks_.empty()) return false;
    const std::string name = Normalized(column);
    const std::string conditions[] = {
        "length(" + name + ")>0", "length(" + name + ")<>0", "length(" + name + ")!=0", "length(" + name + ")>=1",
        name + "<>''",            name + "!=''",             name + ">''",
    };
    for (const auto& check : checks_)
        for (const auto& condition : conditions)
            if (ContainsCondition(check, condition)) return true;
    return false;
}

}  // namespace quil::database
