// The kind table against what the samples write and what the runtime's controls read.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "FormDocument.h"
#include "TestSupport.h"
#include "quil/form/ControlKinds.h"

using namespace corvane;
using namespace corvane::testing;
using quil::form::ControlKind;
using quil::form::PropertyDef;

namespace {

// The entry a written value stands for: the whole entry, or its number.
const quil::form::PropertyChoice* ChoiceFor(const PropertyDef& def, std::string_view value) {
    // An exact match with an entry's text is tried first.
    for (const auto& choice : def.choices)
        if (value == choice.text) return &choice;
    // Only values starting with '-' or a digit fall back to numbers. Both "0" and "0 - Top" match
    // the entry "0 - Top" by their leading integer 0; other values that match no entry give null.
    if (value.empty() || !(value[0] == '-' || (value[0] >= '0' && value[0] <= '9'))) return nullptr;
    for (const auto& choice : def.choices)
        if (LeadingInteger(choice.text) == LeadingInteger(value)) return &choice;
    return nullptr;
}

}  // namespace

TEST(KindTable, HoldsEveryBuiltInKindWithItsNames) {
    const struct Expected {
        const char* key;
        const char* shortName;
        const char* prefix;
    } expected[] = {
        {"Control!Label", "Label", "lbl"},       {"Control!Image", "Image", "img"},
        {"Control!TextBox", "TextBox", "txt"},   {"Control!Frame", "Frame", "fra"},
        {"Control!Button", "Button", "cmd"},     {"Control!CheckBox", "CheckBox", "chk"},
        {"Control!RadioButton", "RadioButton", "rb"}, {"Control!ComboBox", "ComboBox", "cb"},
        {"Control!ListBox", "ListBox", "lst"},   {"Control!HScroll", "HScroll", "hsb"},
        {"Control!VScroll", "VScroll", "vsb"},   {"Control!Generic", "Generic", "gen"},
        {"Shape!Line", "Line", "lin"},           {"Shape!Circle", "Circle", "cir"},
        {"Shape!Rect", "Rect", "shp"},           {"Shape!RoundRect", "RoundRect", "rrc"},
        {"Shape!Poly", "Poly", "ply"},
    };
    // The kinds come in the same order as the expected table, checked by index.
    const auto kinds = quil::form::BuiltInControlKinds();
    ASSERT_EQ(kinds.size(), std::size(expected));
    std::set<std::string> prefixes;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        SCOPED_TRACE(expected[i].key);
        EXPECT_STREQ(kinds[i].key, expected[i].key);
        EXPECT_STREQ(kinds[i].shortName, expected[i].shortName);
        EXPECT_STREQ(kinds[i].prefix, expected[i].prefix);
        // The lookup returns the very entry in the table, not a copy.
        EXPECT_EQ(quil::form::FindControlKind(expected[i].key), &kinds[i]);
        // Shapes are the kinds IsShapeKey accepts, and exactly the ones with no runtime class.
        EXPECT_EQ(quil::form::IsShapeKey(kinds[i].key), kinds[i].family == quil::form::KindFamily::Shape);
        EXPECT_EQ(kinds[i].runtimeClass == nullptr, kinds[i].family == quil::form::KindFamily::Shape);
        // insert returns false for a prefix already seen.
        EXPECT_TRUE(prefixes.insert(kinds[i].prefix).second) << "prefixes name controls apart";
        EXPECT_GT(kinds[i].defaultWidth, 0);
        EXPECT_GT(kinds[i].defaultHeight, 0);
        // Geometry first, in the order the runtime's geometry scan expects.
        ASSERT_GE(kinds[i].properties.size(), 5u);
        const char* geometry[] = {"(Name)", "(Top)", "(Left)", "(Height)", "(Width)"};
        // The first five properties of every kind are the geometry lines, in this order.
        for (int g = 0; g < 5; ++g) EXPECT_STREQ(kinds[i].properties[static_cast<std::size_t>(g)].name, geometry[g]);
    }
    EXPECT_EQ(quil::form::FindControlKind("Shape!Rectangle"), nullptr);
    // Lookups compare exactly, so a longer name or a different case finds nothing.
    EXPECT_EQ(quil::form::FindControlKind("control!label"), nullptr);  // keys compare exactly
    // The braced key is not built in, although CreateControl accepts it.
    EXPECT_EQ(quil::form::FindControlKind("{6C1E5A10-3B1F-4C2B-9A51-1A0F00C0A004}"), nullptr);
}

// Every property the samples write for a built-in kind is in the table, in the table's
// order, in the same section; and the style bits they carry are the ones the table derives.
TEST(KindTable, AgreesWithEveryFormInTheRepository) {
    // Counts the blocks checked, so a loop that skipped everything would fail at the end.
    int checkedBlocks = 0;
    for (const FormFile& form : RepositoryForms()) {
        SCOPED_TRACE(form.name);
        FormDocument document;
        LoadOrFail(document, form.text, form.blobs, form.hasBlobs);
        std::vector<ControlId> ids = document.ControlIds();
        // The form's own block goes first, so the form's kind is checked too.
        ids.insert(ids.begin(), kFormId);
        for (const ControlId id : ids) {
            const FormBlock& block = *document.Find(id);
            const ControlKind* kind = document.KindOf(id);
            // Blocks of kinds outside the table are not checked.
            if (!kind) continue;
            SCOPED_TRACE(std::string(block.Name()));
            ++checkedBlocks;
            // Scan gives one entry per line, indexed by line number, holding the section the line
            // sits in.
            const std::vector<LineInfo> infos = block.Scan();
            int lastOrder = -1;
            quil::form::PropertySection lastSection = quil::form::PropertySection::Main;
            for (const int line : block.PropertyLines()) {
                const std::string key(block.KeyAt(line));
                const PropertyDef* def = quil::form::FindPropertyDef(*kind, key);
                ASSERT_NE(def, nullptr) << key << " is not in the table of " << kind->key;
                EXPECT_EQ(def->section, infos[static_cast<std::size_t>(line)].section) << key;
                const int order = quil::form::PropertyOrder(*kind, key);
                // The order is only compared within a section; each new section starts the
                // comparison again.
                if (def->section == lastSection) {
                    EXPECT_GT(order, lastOrder) << key << " out of the table's order";
                }
                lastOrder = order;
                lastSection = def->section;
                // A value of a list is one of its entries (a boolean is any integer).
                const std::string value(block.ValueAt(line));
                const auto* choice = ChoiceFor(*def, value);
                // Booleans are left out, since any integer is a valid boolean.
                if (!def->choices.empty() && def->type != quil::form::kTypeBoolean) {
                    EXPECT_NE(choice, nullptr) << key << "= " << value;
                }
                // The style bits are checked only when the block writes MiscBits1.
                if ((def->styleMask || def->exStyleMask) && block.FindProperty("MiscBits1") >= 0) {
                    const auto style = static_cast<std::uint32_t>(block.IntegerValue("MiscBits1", 0));
                    const auto exStyle = static_cast<std::uint32_t>(block.IntegerValue("MiscBits2", 0));
                    if (def->choices.empty()) {
                        // A property without a list sets its textStyle bits when its value is not
                        // empty, and none when it is.
                        EXPECT_EQ(style & def->styleMask, value.empty() ? 0u : def->textStyle) << key;
                    } else if (choice) {
                        EXPECT_EQ(style & def->styleMask, choice->style) << key;
                        // The extended bits are checked only when MiscBits2 is written.
                        if (block.FindProperty("MiscBits2") >= 0) {
                            EXPECT_EQ(exStyle & def->exStyleMask, choice->exStyle) << key;
                        }
                    }
                }
            }
        }
    }
    EXPECT_GT(checkedBlocks, 40);
}

// A new control's style bits are those its default values stand for.
TEST(KindTable, DefaultStyleBitsMatchTheDefaultValues) {
    // The form's kind is checked with the built-in ones.
    std::vector<const ControlKind*> kinds{&quil::form::FormKind()};
    for (const ControlKind& kind : quil::form::BuiltInControlKinds()) kinds.push_back(&kind);
    for (const ControlKind* kind : kinds) {
        SCOPED_TRACE(kind->key);
        const PropertyDef* misc1 = quil::form::FindPropertyDef(*kind, "MiscBits1");
        const PropertyDef* misc2 = quil::form::FindPropertyDef(*kind, "MiscBits2");
        // A kind without a MiscBits property counts as having no bits set.
        const auto style = misc1 ? static_cast<std::uint32_t>(LeadingInteger(misc1->defaultValue)) : 0u;
        const auto exStyle = misc2 ? static_cast<std::uint32_t>(LeadingInteger(misc2->defaultValue)) : 0u;
        for (const PropertyDef& def : kind->properties) {
            SCOPED_TRACE(def.name);
            // Every default of a list is one of its entries, written whole or as its number.
            if (!def.choices.empty()) {
                EXPECT_NE(ChoiceFor(def, def.defaultValue), nullptr);
            }
            if (!def.styleMask && !def.exStyleMask) continue;
            // Any property that carries style bits needs a MiscBits1 in its kind to hold them.
            ASSERT_NE(misc1, nullptr);
            if (def.choices.empty()) {
                // A non-empty default string stands for textStyle, and an empty one for no bits.
                EXPECT_EQ(style & def.styleMask, *def.defaultValue ? def.textStyle : 0u);
                continue;
            }
            const auto* choice = ChoiceFor(def, def.defaultValue);
            EXPECT_EQ(style & def.styleMask, choice->style);
            EXPECT_EQ(exStyle & def.exStyleMask, choice->exStyle);
        }
    }
}

TEST(KindTable, EventsAreTheOnesTheRuntimeFires) {
    // The dispatch ids the runtime fires; a control's events must use only these.
    const std::set<int> fired = {-600, -601, -602, -603, -604, -605, -606, -607, -700, -1, -2, -3};
    for (const ControlKind& kind : quil::form::BuiltInControlKinds()) {
        SCOPED_TRACE(kind.key);
        // Shapes have no events.
        if (kind.family == quil::form::KindFamily::Shape) {
            EXPECT_TRUE(kind.events.empty());
            continue;
        }
        for (const auto& event : kind.events) {
            EXPECT_TRUE(fired.count(event.dispId)) << event.name;
            EXPECT_STREQ(event.returnType, "void");
            // Control events name no member, unlike the form's events below.
            EXPECT_EQ(event.member, nullptr);
        }
        // Every control sees the mouse.
        EXPECT_NE(quil::form::FindEventDef(kind, "MouseDown"), nullptr);
    }
    const auto& button = *quil::form::FindControlKind("Control!Button");
    const auto* click = quil::form::FindEventDef(button, "Click");
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(click->dispId, -600);
    EXPECT_TRUE(click->params.empty());
    const auto* mouseDown = quil::form::FindEventDef(button, "MouseDown");
    ASSERT_EQ(mouseDown->params.size(), 4u);
    EXPECT_STREQ(mouseDown->params[0].name, "Button");
    EXPECT_STREQ(mouseDown->params[3].cppType, "long");
    const auto* keyDown = quil::form::FindEventDef(button, "KeyDown");
    ASSERT_EQ(keyDown->params.size(), 2u);
    EXPECT_EQ(keyDown->dispId, -602);
    EXPECT_STREQ(keyDown->params[0].cppType, "long*");
    EXPECT_EQ(keyDown->params[1].variantType, 0x4003);  // VT_BYREF | VT_I4
    // A button has no Change event; the text box has one, with id -700.
    EXPECT_EQ(quil::form::FindEventDef(button, "Change"), nullptr);
    const auto& textBox = *quil::form::FindControlKind("Control!TextBox");
    EXPECT_EQ(quil::form::FindEventDef(textBox, "Change")->dispId, -700);
    EXPECT_EQ(quil::form::FindEventDef(textBox, "GotFocus")->dispId, -1);
    EXPECT_EQ(quil::form::FindEventDef(textBox, "LostFocus")->dispId, -2);
    // Labels and images have no window: no focus, no keys.
    const auto& label = *quil::form::FindControlKind("Control!Label");
    EXPECT_EQ(quil::form::FindEventDef(label, "GotFocus"), nullptr);
    EXPECT_EQ(quil::form::FindEventDef(label, "KeyPress"), nullptr);
    EXPECT_EQ(quil::form::FindEventDef(label, "MouseElsewhere")->dispId, -3);
}

TEST(KindTable, TheFormsOwnPropertiesAndEvents) {
    const ControlKind& form = quil::form::FormKind();
    // All seven belong to the form's user section.
    const char* userProperties[] = {"BorderStyle", "ControlButton", "MaxButton", "MinButton", "Icon", "Menu", "___CClass"};
    for (const char* name : userProperties) {
        const PropertyDef* def = quil::form::FindPropertyDef(form, name);
        ASSERT_NE(def, nullptr) << name;
        EXPECT_EQ(def->section, quil::form::PropertySection::User) << name;
    }
    // Menu is the one of them with the builder type.
    EXPECT_EQ(quil::form::FindPropertyDef(form, "Menu")->type, quil::form::kTypeBuilder);
    const struct {
        const char* event;
        const char* member;
        std::size_t params;
    } events[] = {{"LoadWindow", "LoadWindow", 0}, {"PreCreateWindow", "PreCreateWindow", 1},
                  {"WM_PAINT", "OnPaint", 6},       {"OtherEvent", "DefQuilWindowProc", 4}};
    for (std::size_t i = 0; i < std::size(events); ++i) {
        const auto& event = form.events[i];  // the four the form description names come first
        EXPECT_STREQ(event.name, events[i].event);
        EXPECT_STREQ(event.member, events[i].member);
        EXPECT_EQ(event.params.size(), events[i].params);
    }
    // The paint handler's first parameter is an HDC.
    EXPECT_STREQ(quil::form::FindEventDef(form, "WM_PAINT")->params[0].cppType, "HDC");
}
