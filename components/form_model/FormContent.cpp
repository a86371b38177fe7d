#include "FormContent.h"

namespace corvane {
namespace {

bool IsKeywordLine(const FormLine& line, std::string_view keyword) {
    const Statement statement = SplitStatement(line.text);
    return statement.form == LineForm::Keyword && EqualsIgnoringCase(statement.key, keyword);
}

void Append(std::string& out, const FormLine& line, bool isLast, std::string_view newLineEnding) {
    out += line.indent;
    out += line.text;
    if (!line.ending.empty()) out += line.ending;
    else if (!isLast) out += newLineEnding;
}

}  // namespace

std::vector<FormLine> SplitLines(std::string_view bytes) {
    std::vector<FormLine> lines;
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
        if (next == bytes.size()) lastBreak = next - 1;
        line.ending = std::string(bytes.substr(cr, lastBreak + 1 - cr));
        indent = bytes.substr(lastBreak + 1, next - lastBreak - 1);
        lines.push_back(std::move(line));
        start = next;
    }
    return lines;
}

std::string DominantLineEnding(const std::vector<FormLine>& lines) {
    if (!lines.empty() && lines.front().ending.compare(0, 2, "\r\n") == 0) return "\r\n";
    return "\r";
}

FormContent ParseFormContent(std::string_view bytes) {
    FormContent content;
    std::vector<FormLine> lines = SplitLines(bytes);
    std::size_t i = 0;
    while (i < lines.size() && !IsKeywordLine(lines[i], "BeginForm")) content.head.push_back(std::move(lines[i++]));
    if (i == lines.size()) return content;
    content.hasForm = true;
    std::vector<FormLine> current{std::move(lines[i++])};
    ControlId nextId = 1;
    bool inForm = true;
    auto closeBlock = [&] {
        if (inForm) content.form = FormBlock(kFormId, std::move(current));
        else content.controls.emplace_back(nextId++, std::move(current));
        current.clear();
    };
    for (; i < lines.size(); ++i) {
        if (IsKeywordLine(lines[i], "EndForm")) break;
        if (IsKeywordLine(lines[i], "BeginControl")) {
            closeBlock();
            inForm = false;
        }
        current.push_back(std::move(lines[i]));
    }
    closeBlock();
    for (; i < lines.size(); ++i) content.tail.push_back(std::move(lines[i]));
    return content;
}

std::string WriteFormContent(const FormContent& content, std::string_view newLineEnding) {
    std::size_t total = 0, size = 0;
    auto measure = [&](const std::vector<FormLine>& lines) {
        total += lines.size();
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
