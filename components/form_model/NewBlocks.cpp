/*
 * Builds the lines of a new form or control block from the kind table. BlockWriter collects
 * FormLines in the given line style. WriteBlock walks a kind's property definitions once per
 * section: main lines first, then a BeginUserProp/EndUserProp group when the kind has user
 * properties, then an empty events block unless the kind is a shape. ValueFor supplies the name,
 * geometry, caption or text and tab index, and takes every other value from the definition's
 * default. A key with no entry in the kind table gets a fixed set of lines instead.
 */
#include "NewBlocks.h"

#include <string>
#include <vector>

namespace corvane {
namespace {

using quil::form::ControlKind;
using quil::form::PropertyDef;
using quil::form::PropertySection;

class BlockWriter {
public:
    // Keeps a reference to the style, so the writer must not outlive the LineStyle passed in.
    explicit BlockWriter(const LineStyle& style) : style_(style) {}
    // New lines have no indent and each ends with the style's line ending.
    void Line(std::string text) { lines_.push_back(FormLine{"", std::move(text), style_.ending}); }
    void Property(std::string_view key, std::string_view value) { Line(PropertyText(key, value)); }
    // The font block always holds the built-in default font, whatever the definition's default
    // value says; the key line opens it and EndFont closes it.
    void Font(std::string_view key) {
        const auto& font = quil::form::kDefaultFont;
        Property(key, "BeginFont");
        Property("FaceName", font.faceName);
        Property("Italic", std::to_string(font.italic));
        Property("Underline", std::to_string(font.underline));
        Property("StrikeOut", std::to_string(font.strikeOut));
        Property("Height", std::to_string(font.height));
        Property("Weight", std::to_string(font.weight));
        Line("EndFont");
    }
    // Moves the collected lines out, which ends the writer's use.
    std::vector<FormLine> Take() { return std::move(lines_); }

private:
    const LineStyle& style_;
    std::vector<FormLine> lines_;
};

struct NewValues {
    std::string_view name;
    Rect rect;
    int tabIndex = 0;
};

// Names are matched exactly and with case. For example, a rect of 16,24 to 91,47 writes "(Width)=
// 75" and "(Height)= 23".
std::string ValueFor(const PropertyDef& def, const NewValues& values) {
    const std::string_view key = def.name;
    if (key == "(Name)") return std::string(values.name);
    if (key == "(Left)") return std::to_string(values.rect.left);
    if (key == "(Top)") return std::to_string(values.rect.top);
    if (key == "(Width)") return std::to_string(values.rect.Width());
    if (key == "(Height)") return std::to_string(values.rect.Height());
    if (key == "Caption" || key == "Text") return std::string(values.name);
    if (key == "TabIndex") return std::to_string(values.tabIndex);
    return def.defaultValue;
}

void WriteSection(BlockWriter& writer, const ControlKind& kind, PropertySection section, const NewValues& values) {
    for (const PropertyDef& def : kind.properties) {
        // Only flagged definitions are written, in the kind table's order.
        if (def.section != section || !def.writtenForNew) continue;
        if (def.type == quil::form::kTypeFont) writer.Font(def.name);
        else writer.Property(def.name, ValueFor(def, values));
    }
}

bool HasUserProperties(const ControlKind& kind) {
    for (const PropertyDef& def : kind.properties)
        if (def.section == PropertySection::User) return true;
    return false;
}

void WriteBlock(BlockWriter& writer, const ControlKind& kind, const NewValues& values) {
    WriteSection(writer, kind, PropertySection::Main, values);
    // Tests every definition of the User section, flagged or not, so a kind whose user properties
    // are all unflagged still gets an empty BeginUserProp/EndUserProp pair.
    if (HasUserProperties(kind)) {
        writer.Line("BeginUserProp");
        WriteSection(writer, kind, PropertySection::User, values);
        writer.Line("EndUserProp");
    }
    // Shape kinds get no events block.
    if (kind.family != quil::form::KindFamily::Shape) {
        writer.Line("BeginEvents");
        writer.Line("EndEvents");
    }
}

}  // namespace

FormBlock NewFormBlock(std::string_view name, const LineStyle& style) {
    BlockWriter writer(style);
    writer.Line("BeginForm Form");
    const ControlKind& kind = quil::form::FormKind();
    // The form's own block takes the form kind's default size at the origin and tab index 0.
    NewValues values{name, Rect{0, 0, kind.defaultWidth, kind.defaultHeight}, 0};
    WriteBlock(writer, kind, values);
    return FormBlock(kFormId, writer.Take());
}

FormBlock NewControlBlock(std::string_view kindKey, std::string_view name, const Rect& rect, int tabIndex,
                          const LineStyle& style) {
    BlockWriter writer(style);
    // The key is written verbatim as the argument, so built-in kinds, ProgIDs and class
    // identifiers all go through this one line.
    writer.Line("BeginControl " + std::string(kindKey));
    const NewValues values{name, rect, tabIndex};
    // A key not found in the kind table is taken to be an ActiveX control.
    if (const ControlKind* kind = quil::form::FindControlKind(kindKey)) {
        WriteBlock(writer, *kind, values);
    } else {
        // An ActiveX control keeps its own properties in its property bag; the designer
        // writes the geometry and what the runtime's host reads for every control.
        writer.Property("(Name)", name);
        writer.Property("(Top)", std::to_string(rect.top));
        writer.Property("(Left)", std::to_string(rect.left));
        writer.Property("(Height)", std::to_string(rect.Height()));
        writer.Property("(Width)", std::to_string(rect.Width()));
        writer.Line("BeginUserProp");
        // Tag is written empty, giving "Tag= "; TabStop and Visible are written as the numbered
        // text of the true choice.
        writer.Property("Tag", "");
        writer.Property("TabIndex", std::to_string(tabIndex));
        writer.Property("TabStop", "-1 - True");
        writer.Property("Visible", "-1 - True");
        writer.Line("EndUserProp");
        writer.Line("BeginEvents");
        writer.Line("EndEvents");
    }
    writer.Line("EndControl");
    return FormBlock(kFormId, writer.Take());
}

}  // namespace corvane
