// One block of a form description: the form's own (from BeginForm) or one control's (from
// BeginControl), as an ordered list of lines. Every line is kept as read; the sections the
// designer edits (properties, the font block, user properties, events, an ActiveX
// control's sub-object sections) are found by scanning, so unknown lines stay where they
// are and an untouched block writes back byte for byte.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FormLine.h"
#include "quil/form/ControlKinds.h"

namespace corvane {

// A stable identity for a block within its document: never reused, so undo steps and
// property sets that name a deleted control stay harmless. The form's block is 0.
using ControlId = std::uint32_t;
inline constexpr ControlId kFormId = 0;
// No block at all (where an id may be left out).
inline constexpr ControlId kNoControl = 0xFFFFFFFFu;

enum class LineRole : std::uint8_t {
    Begin,        // BeginForm / BeginControl (always line 0)
    Property,     // a property line of the block
    FontStart,    // "Font= BeginFont": the font property itself
    FontField,    // a line of the font block
    FontEnd,      // EndFont
    ObjectStart,  // "Key= IDispatchStart": an ActiveX sub-object's saved state begins
    ObjectLine,   // a line of that state
    ObjectEnd,    // "Key= IDispatchEnd"
    UserBegin,    // BeginUserProp
    UserEnd,      // EndUserProp
    EventsBegin,  // BeginEvents
    Event,        // "Event= Handler" inside the events block
    EventsEnd,    // EndEvents
    End,          // EndControl
    Other,        // anything else: kept, never interpreted
};

struct LineInfo {
    LineRole role = LineRole::Other;
    quil::form::PropertySection section = quil::form::PropertySection::Main;
};

struct FontSpec {
    std::string faceName;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int height = 0;  // pixels; negative: character height
    int weight = 400;
    bool operator==(const FontSpec&) const = default;
};
FontSpec DefaultFontSpec();

// How new lines are written: the document's line end ("\r" as in the samples, or "\r\n"
// when the file was read so).
struct LineStyle {
    std::string ending = "\r";
};

class FormBlock {
public:
    FormBlock() = default;
    FormBlock(ControlId id, std::vector<FormLine> lines) : id_(id), lines_(std::move(lines)) {}

    ControlId Id() const { return id_; }
    void SetId(ControlId id) { id_ = id; }
    const std::vector<FormLine>& Lines() const { return lines_; }
    std::vector<FormLine>& MutableLines() { return lines_; }
    bool operator==(const FormBlock& other) const { return id_ == other.id_ && lines_ == other.lines_; }

    // The Begin line's argument: "Form", "Control!Button", a ProgID or a class identifier.
    std::string_view Kind() const;
    std::vector<LineInfo> Scan() const;

    // Property lines (including a font's and a sub-object's first line), matched exactly
    // first and then ignoring case, as the runtime looks them up; -1 when absent.
    int FindProperty(std::string_view key) const;
    std::string_view KeyAt(int line) const;
    std::string_view ValueAt(int line) const;
    // The value of a property, or fallback when the block has no such line.
    std::string_view Value(std::string_view key, std::string_view fallback = {}) const;
    std::int32_t IntegerValue(std::string_view key, std::int32_t fallback) const;
    std::string_view Name() const { return Value("(Name)"); }

    // Rewrites a property line as "Key= value", keeping the key as it was written.
    void SetValueAt(int line, std::string_view value);
    // Sets a property: rewrites its line, or inserts one in the kind's written order within
    // its section (creating the user property section when needed). Geometry lines are
    // kept in the leading run the runtime reads them from. Returns the line.
    int SetProperty(std::string_view key, std::string_view value, quil::form::PropertySection section,
                    const quil::form::ControlKind* kind, const LineStyle& style);
    void RemoveLine(int line);

    // The font block that follows the font property line at fontLine.
    FontSpec ReadFont(int fontLine) const;
    // Rewrites (or inserts, in written order) the font property and its block of six lines.
    void SetFont(std::string_view key, const FontSpec& font, const quil::form::ControlKind* kind, const LineStyle& style);

    // Event bindings in the events block.
    int FindEvent(std::string_view event) const;
    std::string_view Handler(std::string_view event) const;
    // An empty handler unbinds (removes the line); the events block is created when needed.
    void SetHandler(std::string_view event, std::string_view handler, const LineStyle& style);
    // Removes every binding, keeping the events block's brackets.
    void ClearHandlers();

    // Every property line in text order (keys may repeat; the first one counts).
    std::vector<int> PropertyLines() const;
    std::vector<int> EventLines() const;

    // The integers the geometry lines hold.
    std::int32_t Left() const { return IntegerValue("(Left)", 0); }
    std::int32_t Top() const { return IntegerValue("(Top)", 0); }
    std::int32_t Width() const { return IntegerValue("(Width)", 0); }
    std::int32_t Height() const { return IntegerValue("(Height)", 0); }

private:
    int InsertLine(int at, std::string text, const LineStyle& style);
    int EnsureUserSection(const std::vector<LineInfo>& infos, const LineStyle& style);
    int EnsureEventsSection(const LineStyle& style);
    int MainSectionEnd(const std::vector<LineInfo>& infos) const;
    int InsertInOrder(std::string_view key, std::string text, quil::form::PropertySection section,
                      const quil::form::ControlKind* kind, const LineStyle& style);

    ControlId id_ = kFormId;
    std::vector<FormLine> lines_;
};

bool IsGeometryKey(std::string_view key);

}  // namespace corvane
