/*
 * Checks and writes back the lines an ActiveX control's property bag produced. ReplaceObjectState
 * finds the run of lines after the block's first line and its geometry, ending before the user
 * properties, the events, the block's end or any line outside the main section. It compares that
 * run with the new statements by text. Only when they differ does it open an edit step and swap
 * the run, so saving an unchanged control adds nothing to the history.
 */
#include "ObjectState.h"

#include <algorithm>

namespace corvane {

bool ValidStateStatement(const std::string& statement) {
    // A leading blank would be read back as indent, and a line break or NUL would split or cut the
    // line, so none of them can be stored.
    if (statement.empty() || IsBlankByte(statement.front())) return false;
    if (std::any_of(statement.begin(), statement.end(), [](char c) { return c == '\r' || c == '\n' || c == '\0'; }))
        return false;
    const Statement split = SplitStatement(statement);
    // Keyword lines are refused unless the keyword is EndFont: "BeginFont" alone is refused, while
    // "Font= BeginFont" passes as a property line.
    if (split.form == LineForm::Keyword) return split.key == "EndFont";
    // "= 5" has an empty key and is refused.
    return !split.key.empty();
}

bool ReplaceObjectState(FormDocument& document, ControlId id, const std::vector<std::string>& statements) {
    // A non-null KindOf marks a built-in kind, which has no saved object state to replace.
    if (id == kFormId || document.IndexOf(id) < 0 || document.KindOf(id)) return false;
    if (!std::all_of(statements.begin(), statements.end(), ValidStateStatement)) return false;
    const FormBlock& current = *document.Find(id);
    const std::vector<LineInfo> infos = current.Scan();
    // Starts after the block's first line and skips the geometry property lines directly after it,
    // which stay untouched.
    std::size_t first = 1;
    while (first < infos.size() && infos[first].role == LineRole::Property &&
           IsGeometryKey(SplitStatement(current.Lines()[first].text).key))
        ++first;
    std::size_t last = first;
    // Font blocks and sub-object sections still inside the main section fall within the run and
    // are replaced with it.
    while (last < infos.size() && infos[last].section == quil::form::PropertySection::Main &&
           infos[last].role != LineRole::UserBegin && infos[last].role != LineRole::EventsBegin &&
           infos[last].role != LineRole::End)
        ++last;

    std::vector<FormLine> replacement;
    replacement.reserve(statements.size());
    for (const std::string& statement : statements)
        replacement.push_back(FormLine{"", statement, document.Style().ending});
    const auto& lines = current.Lines();
    // Only the texts are compared, so a different indent or line ending does not count as a
    // change.
    if (std::equal(lines.begin() + static_cast<std::ptrdiff_t>(first), lines.begin() + static_cast<std::ptrdiff_t>(last),
                   replacement.begin(), replacement.end(),
                   [](const FormLine& a, const FormLine& b) { return a.text == b.text; }))
        return true;  // the control saved what the block holds already

    // The step opens only after every check has passed and a difference was found, so refusals and
    // unchanged saves leave no history entry.
    EditStep step(document, "Properties");
    std::vector<FormLine>& edited = document.Edit(id).MutableLines();
    // A block that ended without a line end (the last line of a text) keeps its lines
    // apart from the new ones.
    if (first > 0 && edited[first - 1].ending.empty()) edited[first - 1].ending = document.Style().ending;
    edited.erase(edited.begin() + static_cast<std::ptrdiff_t>(first), edited.begin() + static_cast<std::ptrdiff_t>(last));
    edited.insert(edited.begin() + static_cast<std::ptrdiff_t>(first), replacement.begin(), replacement.end());
    return true;
}

}  // namespace corvane
