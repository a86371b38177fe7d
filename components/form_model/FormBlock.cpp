/*
 * Edits one control block of a form as a list of text lines. Scan sorts every line into a role in
 * one pass, and most queries and edits rescan before they act, so line indexes taken before any
 * insertion or removal go stale. Property and event lookups prefer an exact key and otherwise take
 * the first match ignoring case. Geometry lines are kept in a run right after the Begin line.
 * Other properties go into their section in the kind's property order, and events go into a
 * BeginEvents section that is made when first needed.
 */
#include "FormBlock.h"

#include <array>

namespace corvane {
namespace {

using quil::form::ControlKind;
using quil::form::PropertySection;

// The geometry keys in the order they are written; a key's index is the order GeometryOrder gives.
constexpr std::array<std::string_view, 5> kGeometryKeys = {"(Name)", "(Top)", "(Left)", "(Height)", "(Width)"};

bool IsKeyword(const Statement& statement, std::string_view keyword) {
    return statement.form == LineForm::Keyword && EqualsIgnoringCase(statement.key, keyword);
}

// Font starts and sub-object starts count as properties, since they carry a property's key, but
// the lines inside them do not.
bool IsPropertyRole(LineRole role) {
    return role == LineRole::Property || role == LineRole::FontStart || role == LineRole::ObjectStart;
}

int GeometryOrder(std::string_view key) {
    for (std::size_t i = 0; i < kGeometryKeys.size(); ++i)
        if (key == kGeometryKeys[i]) return static_cast<int>(i);
    return -1;
}

// Without a kind, only geometry keys have an order; any other key gets -1, and InsertInOrder puts
// it at the end of its section.
int OrderOf(const ControlKind* kind, std::string_view key) {
    if (kind) return quil::form::PropertyOrder(*kind, key);
    return GeometryOrder(key);
}

}  // namespace

bool IsGeometryKey(std::string_view key) { return GeometryOrder(key) >= 0; }

FontSpec DefaultFontSpec() {
    // Nonzero flags in the model's default font become true.
    const auto& font = quil::form::kDefaultFont;
    return FontSpec{font.faceName, font.italic != 0, font.underline != 0, font.strikeOut != 0, font.height, font.weight};
}

std::string_view FormBlock::Kind() const {
    // The kind is the value of the Begin line, and empty when there are no lines or the first line
    // is not a keyword.
    if (lines_.empty()) return {};
    const Statement begin = SplitStatement(lines_[0].text);
    return begin.form == LineForm::Keyword ? begin.value : std::string_view{};
}

std::vector<LineInfo> FormBlock::Scan() const {
    std::vector<LineInfo> infos(lines_.size());
    PropertySection section = PropertySection::Main;
    bool inEvents = false;
    bool inFont = false;
    std::string_view objectKey;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        LineInfo& info = infos[i];
        // The section is recorded before the line's own role updates it, so BeginUserProp itself
        // counts as Main and EndUserProp as User.
        info.section = section;
        if (i == 0) {
            info.role = LineRole::Begin;
            continue;
        }
        const Statement statement = SplitStatement(lines_[i].text);
        if (!objectKey.empty()) {
            // Inside a sub-object every line is an ObjectLine until one has the exact same key
            // with IDispatchEnd, so keywords and fonts inside it are not read as such.
            const bool end = statement.form == LineForm::Property && statement.key == objectKey &&
                             statement.value == "IDispatchEnd";
            info.role = end ? LineRole::ObjectEnd : LineRole::ObjectLine;
            if (end) objectKey = {};
            continue;
        }
        if (inFont) {
            if (IsKeyword(statement, "EndFont")) {
                info.role = LineRole::FontEnd;
                inFont = false;
                continue;
            }
            if (statement.form == LineForm::Property) {
                info.role = LineRole::FontField;
                continue;
            }
            inFont = false;  // a font block without EndFont ends at the next keyword
        }
        if (statement.form == LineForm::Keyword) {
            if (IsKeyword(statement, "BeginUserProp")) {
                info.role = LineRole::UserBegin;
                section = PropertySection::User;
            } else if (IsKeyword(statement, "EndUserProp")) {
                info.role = LineRole::UserEnd;
                section = PropertySection::Main;
            } else if (IsKeyword(statement, "BeginEvents")) {
                info.role = LineRole::EventsBegin;
                inEvents = true;
            } else if (IsKeyword(statement, "EndEvents")) {
                info.role = LineRole::EventsEnd;
                inEvents = false;
            } else if (statement.key == "EndControl") {  // exact, as the reader compares it
                info.role = LineRole::End;
            } else {
                info.role = LineRole::Other;
            }
            continue;
        }
        // Inside the events section, every non-keyword line is an event line, even one whose value
        // is BeginFont.
        if (inEvents) {
            info.role = LineRole::Event;
        } else if (statement.value == "BeginFont") {
            info.role = LineRole::FontStart;
            inFont = true;
        } else if (statement.value == "IDispatchStart" && !statement.key.empty()) {
            info.role = LineRole::ObjectStart;
            objectKey = statement.key;
        } else {
            info.role = LineRole::Property;
        }
    }
    return infos;
}

int FormBlock::FindProperty(std::string_view key) const {
    const std::vector<LineInfo> infos = Scan();
    int caseless = -1;
    for (std::size_t i = 0; i < infos.size(); ++i) {
        if (!IsPropertyRole(infos[i].role)) continue;
        const std::string_view found = SplitStatement(lines_[i].text).key;
        if (found == key) return static_cast<int>(i);
        if (caseless < 0 && EqualsIgnoringCase(found, key)) caseless = static_cast<int>(i);
    }
    return caseless;
}

// KeyAt and ValueAt do not check the index.
std::string_view FormBlock::KeyAt(int line) const {
    return SplitStatement(lines_[static_cast<std::size_t>(line)].text).key;
}

std::string_view FormBlock::ValueAt(int line) const {
    return SplitStatement(lines_[static_cast<std::size_t>(line)].text).value;
}

std::string_view FormBlock::Value(std::string_view key, std::string_view fallback) const {
    const int line = FindProperty(key);
    return line < 0 ? fallback : ValueAt(line);
}

std::int32_t FormBlock::IntegerValue(std::string_view key, std::int32_t fallback) const {
    const int line = FindProperty(key);
    return line < 0 ? fallback : LeadingInteger(ValueAt(line));
}

void FormBlock::SetValueAt(int line, std::string_view value) {
    // Only the text changes; the line's indent and ending stay.
    FormLine& target = lines_[static_cast<std::size_t>(line)];
    // The key may point into the text being replaced.
    const std::string key(SplitStatement(target.text).key);
    target.text = PropertyText(key, value);
}

// The indent comes from the line before at, except when inserting at 0 or 1, where it comes from
// the line now at that position so that the Begin line's indent is not copied. Returns at.
int FormBlock::InsertLine(int at, std::string text, const LineStyle& style) {
    FormLine line;
    line.text = std::move(text);
    line.ending = style.ending;
    // Follow the block's indentation, if it has any.
    if (at > 1 && static_cast<std::size_t>(at - 1) < lines_.size()) line.indent = lines_[static_cast<std::size_t>(at - 1)].indent;
    else if (static_cast<std::size_t>(at) < lines_.size() && at > 0) line.indent = lines_[static_cast<std::size_t>(at)].indent;
    lines_.insert(lines_.begin() + at, std::move(line));
    return at;
}

void FormBlock::RemoveLine(int line) { lines_.erase(lines_.begin() + line); }

// The main section ends at the first BeginUserProp, BeginEvents or EndControl after the Begin
// line, or at the block's end.
int FormBlock::MainSectionEnd(const std::vector<LineInfo>& infos) const {
    for (std::size_t i = 1; i < infos.size(); ++i) {
        const LineRole role = infos[i].role;
        if (role == LineRole::UserBegin || role == LineRole::EventsBegin || role == LineRole::End)
            return static_cast<int>(i);
    }
    return static_cast<int>(infos.size());
}

// Adds an empty pair at the main section's end when the block has none, and returns the
// BeginUserProp index; infos is stale after this.
int FormBlock::EnsureUserSection(const std::vector<LineInfo>& infos, const LineStyle& style) {
    for (std::size_t i = 0; i < infos.size(); ++i)
        if (infos[i].role == LineRole::UserBegin) return static_cast<int>(i);
    const int at = MainSectionEnd(infos);
    InsertLine(at, "BeginUserProp", style);
    InsertLine(at + 1, "EndUserProp", style);
    return at;
}

int FormBlock::EnsureEventsSection(const LineStyle& style) {
    const std::vector<LineInfo> infos = Scan();
    int afterUser = -1;
    for (std::size_t i = 0; i < infos.size(); ++i) {
        if (infos[i].role == LineRole::EventsBegin) return static_cast<int>(i);
        if (infos[i].role == LineRole::UserEnd && afterUser < 0) afterUser = static_cast<int>(i) + 1;
    }
    // Events go right after the first EndUserProp when there is one, otherwise at the main
    // section's end.
    int at = afterUser >= 0 ? afterUser : MainSectionEnd(infos);
    // Never after EndControl.
    for (int i = 1; i < at; ++i)
        if (infos[static_cast<std::size_t>(i)].role == LineRole::End) at = i;
    InsertLine(at, "BeginEvents", style);
    InsertLine(at + 1, "EndEvents", style);
    return at;
}

// The range searched is the main section, or the lines between BeginUserProp and the next
// EndUserProp, BeginEvents or EndControl.
int FormBlock::InsertInOrder(std::string_view key, std::string text, PropertySection section, const ControlKind* kind,
                             const LineStyle& style) {
    std::vector<LineInfo> infos = Scan();
    int begin = 1;
    int end = MainSectionEnd(infos);
    if (section == PropertySection::User) {
        const int userBegin = EnsureUserSection(infos, style);
        // EnsureUserSection may have inserted two lines.
        infos = Scan();
        begin = userBegin + 1;
        end = begin;
        while (static_cast<std::size_t>(end) < infos.size()) {
            const LineRole role = infos[static_cast<std::size_t>(end)].role;
            if (role == LineRole::UserEnd || role == LineRole::EventsBegin || role == LineRole::End) break;
            ++end;
        }
    }
    const int order = OrderOf(kind, key);
    // The new line goes before the first property line of the same section that has a higher
    // order. For example, order 3 among lines of order 1, 2 and 4 goes before the 4. Lines of
    // order -1 are never higher and are passed over, and a key with no order goes to the end.
    if (order >= 0) {
        for (int i = begin; i < end; ++i) {
            const LineInfo& info = infos[static_cast<std::size_t>(i)];
            if (!IsPropertyRole(info.role) || info.section != section) continue;
            if (OrderOf(kind, KeyAt(i)) > order) return InsertLine(i, std::move(text), style);
        }
    }
    return InsertLine(end, std::move(text), style);
}

// Returns the line written, or -1 when the key belongs to a font or a sub-object.
int FormBlock::SetProperty(std::string_view key, std::string_view value, PropertySection section, const ControlKind* kind,
                           const LineStyle& style) {
    int line = FindProperty(key);
    if (line >= 0) {
        const LineRole role = Scan()[static_cast<std::size_t>(line)].role;
        if (role != LineRole::Property) return -1;  // a font or a sub-object is no plain value
    }
    if (IsGeometryKey(key)) {
        // The runtime takes geometry only from the run of geometry lines right after the
        // Begin line; a line found elsewhere moves into that run.
        int runEnd = 1;
        while (static_cast<std::size_t>(runEnd) < lines_.size()) {
            const Statement statement = SplitStatement(lines_[static_cast<std::size_t>(runEnd)].text);
            if (statement.form != LineForm::Property || !IsGeometryKey(statement.key)) break;
            ++runEnd;
        }
        // A line found in the run is rewritten in place only if its key matches exactly; a
        // caseless match is removed and written again with the given spelling.
        if (line >= 1 && line < runEnd && KeyAt(line) == key) {
            SetValueAt(line, value);
            return line;
        }
        if (line >= 0) {
            RemoveLine(line);
            // Removing a line from inside the run shortens the run.
            if (line < runEnd) --runEnd;
        }
        const int order = GeometryOrder(key);
        // With a run of (Name), (Top) and (Width), setting (Height) (order 3) goes before (Width)
        // (order 4).
        for (int i = 1; i < runEnd; ++i)
            if (GeometryOrder(KeyAt(i)) > order) return InsertLine(i, PropertyText(key, value), style);
        return InsertLine(runEnd, PropertyText(key, value), style);
    }
    if (line >= 0) {
        SetValueAt(line, value);
        return line;
    }
    return InsertInOrder(key, PropertyText(key, value), section, kind, style);
}

FontSpec FormBlock::ReadFont(int fontLine) const {
    // Fields that are missing stay empty, zero or false rather than taking the default font, and
    // unknown field names are ignored.
    FontSpec font{"", false, false, false, 0, 0};
    const std::vector<LineInfo> infos = Scan();
    // Only the FontField lines right after fontLine are read.
    for (std::size_t i = static_cast<std::size_t>(fontLine) + 1; i < infos.size() && infos[i].role == LineRole::FontField;
         ++i) {
        const Statement field = SplitStatement(lines_[i].text);
        if (field.key == "FaceName") font.faceName = std::string(field.value);
        else if (field.key == "Italic") font.italic = LeadingInteger(field.value) != 0;
        else if (field.key == "Underline") font.underline = LeadingInteger(field.value) != 0;
        else if (field.key == "StrikeOut") font.strikeOut = LeadingInteger(field.value) != 0;
        else if (field.key == "Height") font.height = LeadingInteger(field.value);
        else if (field.key == "Weight") font.weight = LeadingInteger(field.value);
    }
    return font;
}

void FormBlock::SetFont(std::string_view key, const FontSpec& font, const ControlKind* kind, const LineStyle& style) {
    // An existing line becomes a BeginFont line, and its old fields and EndFont are removed before
    // a full new set is written; otherwise the start line is inserted in the main section in the
    // kind's order.
    int line = FindProperty(key);
    if (line >= 0) {
        const std::vector<LineInfo> infos = Scan();
        if (infos[static_cast<std::size_t>(line)].role != LineRole::FontStart) SetValueAt(line, "BeginFont");
        std::size_t end = static_cast<std::size_t>(line) + 1;
        while (end < infos.size() && infos[end].role == LineRole::FontField) ++end;
        // An EndFont is removed only when it follows the fields; a font without one still gets a
        // new EndFont below.
        if (end < infos.size() && infos[end].role == LineRole::FontEnd) ++end;
        lines_.erase(lines_.begin() + line + 1, lines_.begin() + static_cast<std::ptrdiff_t>(end));
    } else {
        line = InsertInOrder(key, PropertyText(key, "BeginFont"), quil::form::PropertySection::Main, kind, style);
    }
    // All six fields are always written in this order, so a font read in another order comes out
    // in this one.
    const std::string fields[] = {
        PropertyText("FaceName", font.faceName),
        PropertyText("Italic", font.italic ? "1" : "0"),
        PropertyText("Underline", font.underline ? "1" : "0"),
        PropertyText("StrikeOut", font.strikeOut ? "1" : "0"),
        PropertyText("Height", std::to_string(font.height)),
        PropertyText("Weight", std::to_string(font.weight)),
        "EndFont",
    };
    int at = line + 1;
    for (const std::string& field : fields) InsertLine(at++, field, style);
}

// Follows the same exact-before-caseless rule as FindProperty, but looks only at event lines.
int FormBlock::FindEvent(std::string_view event) const {
    const std::vector<LineInfo> infos = Scan();
    int caseless = -1;
    for (std::size_t i = 0; i < infos.size(); ++i) {
        if (infos[i].role != LineRole::Event) continue;
        const std::string_view found = SplitStatement(lines_[i].text).key;
        if (found == event) return static_cast<int>(i);
        if (caseless < 0 && EqualsIgnoringCase(found, event)) caseless = static_cast<int>(i);
    }
    return caseless;
}

std::string_view FormBlock::Handler(std::string_view event) const {
    const int line = FindEvent(event);
    return line < 0 ? std::string_view{} : ValueAt(line);
}

void FormBlock::SetHandler(std::string_view event, std::string_view handler, const LineStyle& style) {
    const int line = FindEvent(event);
    // An empty handler removes the event's line and leaves the section in place.
    if (handler.empty()) {
        if (line >= 0) RemoveLine(line);
        return;
    }
    if (line >= 0) {
        SetValueAt(line, handler);
        return;
    }
    // EnsureEventsSection may have inserted lines, so the block is scanned again; the new event
    // goes after the last event line of the section.
    const int begin = EnsureEventsSection(style);
    const std::vector<LineInfo> infos = Scan();
    std::size_t at = static_cast<std::size_t>(begin) + 1;
    while (at < infos.size() && infos[at].role == LineRole::Event) ++at;
    InsertLine(static_cast<int>(at), PropertyText(event, handler), style);
}

void FormBlock::ClearHandlers() {
    const std::vector<LineInfo> infos = Scan();
    // Walking backwards means each erase leaves the indexes still to visit unchanged; BeginEvents
    // and EndEvents stay.
    for (std::size_t i = infos.size(); i-- > 0;)
        if (infos[i].role == LineRole::Event) lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i));
}

// Font and sub-object starts are included but their inner lines are not; the indexes hold only
// until the next edit.
std::vector<int> FormBlock::PropertyLines() const {
    const std::vector<LineInfo> infos = Scan();
    std::vector<int> result;
    for (std::size_t i = 0; i < infos.size(); ++i)
        if (IsPropertyRole(infos[i].role)) result.push_back(static_cast<int>(i));
    return result;
}

std::vector<int> FormBlock::EventLines() const {
    const std::vector<LineInfo> infos = Scan();
    std::vector<int> result;
    for (std::size_t i = 0; i < infos.size(); ++i)
        if (infos[i].role == LineRole::Event) result.push_back(static_cast<int>(i));
    return result;
}

}  // namespace corvane
