// A source text seen as numbered lines (from 1) without copying it: where each line starts,
// its text without the line end, and inserting new lines before one of them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quil::builder {

class SourceLines {
public:
    explicit SourceLines(std::string_view text);

    int Count() const { return static_cast<int>(starts_.size()); }
    // Offset of line n's first byte; Count() + 1 gives the text's size.
    std::size_t Start(int line) const;
    // Line n without its line end; empty outside 1..Count().
    std::string_view Text(int line) const;
    // Its leading blanks.
    std::string_view Indent(int line) const;
    bool EndsWithLineBreak() const { return !text_.empty() && text_.back() == '\n'; }

private:
    std::string_view text_;
    std::vector<std::size_t> starts_;
};

// Trailing blanks (and a carriage return) removed.
std::string_view TrimRightBlanks(std::string_view text);
std::string_view TrimBlanks(std::string_view text);

}  // namespace quil::builder
