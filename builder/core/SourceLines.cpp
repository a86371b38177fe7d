/*
 * Indexes a borrowed string_view by line start offsets once, at construction, so Start, Text and
 * Indent answer by lookup without copying; the viewed text must outlive the object. The trim
 * helpers narrow string views without allocating.
 */
#include "SourceLines.h"

namespace quil::builder {

SourceLines::SourceLines(std::string_view text) : text_(text) {
    if (text.empty()) return;
    starts_.push_back(0);
    // Each '\n' starts a new line except a final one: "a\nb\n" gives starts {0, 2} and Count 2,
    // and empty text gives Count 0.
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n' && i + 1 < text.size()) starts_.push_back(i + 1);
}

std::size_t SourceLines::Start(int line) const {
    if (line < 1) return 0;
    // Past the last line the text's size is returned, which lets Text measure the last line as
    // Start(n + 1) - Start(n).
    if (line > Count()) return text_.size();
    return starts_[static_cast<std::size_t>(line - 1)];
}

std::string_view SourceLines::Text(int line) const {
    if (line < 1 || line > Count()) return {};
    std::string_view text = text_.substr(Start(line), Start(line + 1) - Start(line));
    if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    return text;
}

std::string_view SourceLines::Indent(int line) const {
    const std::string_view text = Text(line);
    std::size_t n = 0;
    while (n < text.size() && (text[n] == ' ' || text[n] == '\t')) ++n;
    return text.substr(0, n);
}

std::string_view TrimRightBlanks(std::string_view text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

std::string_view TrimBlanks(std::string_view text) {
    text = TrimRightBlanks(text);
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    return text;
}

}  // namespace quil::builder
