/*
 * Splits a form file's bytes into lines that keep their indent and exact line ending, groups them
 * into a head, the form's block, one block per control and a tail, and joins them back.
 * ParseFormContent relies on SplitLines and assigns control ids 1 to n in text order with the form
 * as 0. WriteFormContent writes each line's own ending and uses the given ending only for lines
 * that have none, such as newly inserted ones, so untouched content round-trips byte for byte.
 */
#include "FormContent.h"

#include <iterator>

namespace corvane {
namespace {

bool IsKeywordLine(const FormLine& line, std::string_view keyword) {
    const Statement statement = SplitStatement(line.text);
    return statement.form == LineForm::Keyword && EqualsIgnoringCase(statement.key, keyword);
}

// Lines with no ending get newLineEnding unless they are the last line of the whole output, so a
// file that did not end in a line break still does not.
void Append(std::string& out, const FormLine& line, bool isLast, std::string_view newLineEnding) {
    out += line.indent;
    out += line.text;
    if (!line.ending.empty()) out += line.ending;
    else if (!isLast) out += newLineEnding;
}

}  // namespace

std::vector<FormLine> SplitLines(std::string_view bytes) {
    std::vector<FormLine> lines;
    // One allocation for the line table: a form has about as many lines as carriage returns.
    std::size_t returns = 0;
    for (std::size_t at = bytes.find('\r'); at != std::string_view::npos; at = bytes.find('\r', at + 1)) ++returns;
    lines.reserve(returns + 1);
    std::size_t start = 0;
    std::string_view indent;
    while (start < bytes.size()) {
        FormLine line;
        line.indent = std::string(indent);
        const std::size_t cr = bytes.find('\r', start);
        if (cr == std::string_view::npos) {
            line.text = std::string(bytes.substr(start));
            lines.push_back(std::move(line));
            break;
        }
        line.text = std::string(bytes.substr(start, cr - start));
        // The reader skips every byte of 0x20 or less after a carriage return. Up to the
        // last line break in that run it belongs to this line's end; the rest indents the
        // next line.
        std::size_t next = cr + 1;
        std::size_t lastBreak = cr;
        while (next < bytes.size() && IsBlankByte(bytes[next])) {
            if (bytes[next] == '\r' || bytes[next] == '\n') lastBreak = next;
            ++next;
        }
        // When the blank run reaches the end of the bytes, all of it stays in this line's ending:
        // "A\r  " gives "A" with ending "\r  " and no indent left over.
        if (next == bytes.size()) lastBreak = next - 1;
        line.ending = std::string(bytes.substr(cr, lastBreak + 1 - cr));
        indent = bytes.substr(lastBreak + 1, next - lastBreak - 1);
        lines.push_back(std::move(line));
        start = next;
    }
    return lines;
}

std::string DominantLineEnding(const std::vector<FormLine>& lines) {
    // Decided by the first line alone; no lines, or a first line without CR LF, gives "\r".
    if (!lines.empty() && lines.front().ending.compare(0, 2, "\r\n") == 0) return "\r\n";
    return "\r";
}

FormContent ParseFormContent(std::string_view bytes) {
    FormContent content;
    std::vector<FormLine> lines = SplitLines(bytes);
    auto range = [&](std::size_t from, std::size_t to) {
        return std::vector<FormLine>(std::make_move_iterator(lines.begin() + static_cast<std::ptrdiff_t>(from)),
                                     std::make_move_iterator(lines.begin() + static_cast<std::ptrdiff_t>(to)));
    };
    std::size_t form = 0;
    while (form < lines.size() && !IsKeywordLine(lines[form], "BeginForm")) ++form;
    content.head = range(0, form);
    // Without a BeginForm every line goes to head and hasForm stays false.
    if (form == lines.size()) return content;
    content.hasForm = true;
    // The blocks start at BeginForm and at every BeginControl up to EndForm.
    std::vector<std::size_t> starts{form};
    std::size_t end = form + 1;
    for (; end < lines.size(); ++end) {
        if (IsKeywordLine(lines[end], "EndForm")) break;
        if (IsKeywordLine(lines[end], "BeginControl")) starts.push_back(end);
    }
    // The last start is EndForm's line, or the line count when there is none; tail then begins at
    // EndForm and keeps it, or is empty.
    starts.push_back(end);
    content.form = FormBlock(kFormId, range(starts[0], starts[1]));
    // starts holds at least the form's start and the end, so this cannot go below zero.
    content.controls.reserve(starts.size() - 2);
    for (std::size_t i = 1; i + 1 < starts.size(); ++i)
        content.controls.emplace_back(static_cast<ControlId>(i), range(starts[i], starts[i + 1]));
    content.tail = range(end, lines.size());
    return content;
}

std::string WriteFormContent(const FormContent& content, std::string_view newLineEnding) {
    std::size_t total = 0, size = 0;
    auto measure = [&](const std::vector<FormLine>& lines) {
        total += lines.size();
        // The extra two bytes per line leave room for a CR LF that Append may add.
        for (const FormLine& line : lines) size += line.indent.size() + line.text.size() + line.ending.size() + 2;
    };
    measure(content.head);
    measure(content.form.Lines());
    for (const FormBlock& control : content.controls) measure(control.Lines());
    measure(content.tail);
    std::string out;
    out.reserve(size);
    std::size_t written = 0;
    auto write = [&](const std::vector<FormLine>& lines) {
        for (const FormLine& line : lines) Append(out, line, ++written == total, newLineEnding);
    };
    write(content.head);
    write(content.form.Lines());
    for (const FormBlock& control : content.controls) write(control.Lines());
    write(content.tail);
    return out;
}

}  // namespace corvane
