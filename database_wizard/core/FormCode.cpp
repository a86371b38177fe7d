/*
 * Builds the text Tablemaker puts into a generated form: the form description with its control
 * layout, and the C++ blocks for declarations, loading and saving records, AddControl calls,
 * events, grid attachment, combo filling, updates and refresh. Each generator walks state.members
 * in order and emits CR LF lines through Lines. Per-control pieces come from TemplateData, with
 * %name% placeholders filled by Substitute. Label_n, %i% and grid column numbers all come from a
 * member's position, so the blocks agree only when built from the same WizardState. In grid mode
 * the description, declarations and AddControl code drop caption labels and label members.
 */
#include "FormCode.h"
#include "TextCase.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace quil::tablemaker {
namespace {

using database::DaoFieldType;

bool IsLabel(const Member& member) { return member.type == "QuilLabel"; }


// Lines of a fragment, each ending with CR LF.
class Lines {
public:
    void Add(std::string_view indent, std::string_view text) {
        text_ += indent;
        text_ += text;
        text_ += kCrLf;
    }
    // Moves the text out; each generator calls it once, at its end.
    std::string Take() { return std::move(text_); }

private:
    std::string text_;
};

// The literal "field", ready to stand between the parentheses of a call.
std::string Quoted(const std::string& name) { return "\"" + CLiteral(name) + "\""; }

// Returns the middle of an AddControl call, comma, quoted kind and the opening quote of the name,
// which AddControlCode closes with the name and "\");". Types whose Upper form holds TEXTBOX, and
// unknown types, become TextBox.
std::string ControlKind(const std::string& type) {
    if (Upper(type).find("TEXTBOX") != std::string::npos) return ",\"TextBox\",\"";
    if (type == "QuilLabel") return ",\"Label\",\"";
    if (type == "QuilComboBox") return ",\"ComboBox\",\"";
    if (type == "QuilImage") return ",\"Image\",\"";
    if (type == "QuilCheckBox") return ",\"CheckBox\",\"";
    return ",\"TextBox\",\"";
}

// The first combo whose name equals the member's name, or null when none does.
const ComboDefinition* ComboOf(const WizardState& state, const Member& member) {
    for (const auto& combo : state.combos)
        if (combo.name == member.name) return &combo;
    return nullptr;
}

// Placeholders are replaced in list order. A value inserted earlier can still be matched by a
// later placeholder, but never by its own or an earlier one.
std::string Filled(std::string text, std::initializer_list<std::pair<std::string_view, std::string>> values) {
    for (const auto& [placeholder, value] : values) text = Substitute(std::move(text), placeholder, value);
    return text;
}

}  // namespace

// Escapes backslash, double quote, LF and CR; any other character, tab included, is copied as it
// is. a"b becomes a\"b.
std::string CLiteral(std::string_view name) {
    std::string literal;
    for (char c : name) {
        switch (c) {
        case '\\': literal += "\\\\"; break;
        case '"': literal += "\\\""; break;
        case '\n': literal += "\\n"; break;
        case '\r': literal += "\\r"; break;
        default: literal += c;
        }
    }
    return literal;
}

std::string Substitute(std::string text, std::string_view placeholder, std::string_view value) {
    // An empty placeholder would match at every position, so the text is returned unchanged.
    if (placeholder.empty()) return text;
    // The search resumes after the inserted value, so a value holding the placeholder is not
    // replaced again: "%i%,%i%" with "%i%1" gives "%i%1,%i%1".
    for (size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + value.size()))
        text.replace(at, placeholder.size(), value);
    return text;
}

int RowsPerColumn(int screenHeight) {
    // The rows per column are 80% of the screen height over a 24-pixel row, held to 1 to 10. 768
    // gives 614 / 24 = 25, capped at 10; 200 gives 160 / 24 = 6; 0 gives 1.
    const long usable = std::lround(screenHeight * 0.8);
    return static_cast<int>(std::clamp(usable / 24, 1L, 10L));
}

FormDescription BuildFormDescription(TemplateData& templates, const WizardState& state, const LayoutMetrics& metrics) {
    const bool grid = state.MakesGrid();
    const auto& members = state.members;
    const int rows = RowsPerColumn(metrics.screenHeight);
    const size_t count = members.size();
    auto widthOf = [&](const std::string& text) {
        // Without a measuring function, text is taken as 6 pixels per character.
        return metrics.textWidth ? metrics.textWidth(text) : static_cast<int>(text.size()) * 6;
    };
    const std::optional<std::string> labelPiece = grid ? std::nullopt : templates.ControlText("QuilLabel_Caption");

    std::string controls;
    int x = 44, largestY = 12;
    // Members fill columns of rows entries, left to right. Each column starts 24 + 12 - 12, that
    // is at y = 12.
    for (size_t first = 0; first < count; first += static_cast<size_t>(rows)) {
        const size_t last = std::min(count, first + static_cast<size_t>(rows));
        int d = 0;
        // d is the widest "name: " caption in this column; every control in the column starts 4
        // pixels to its right.
        for (size_t at = first; at < last; ++at) d = std::max(d, widthOf(members[at].field.name + ": "));
        int y = 12;
        for (size_t k = first; k < last; ++k, y += 24) {
            const Member& member = members[k];
            // %i% counts from 1, matching Label_n, while %j% counts from 0.
            const std::string i = std::to_string(k + 1);
            auto fill = [&](const std::string& piece, int left) {
                // Names last: a name holding "%x%" stays as it is.
                return Filled(piece, {{"%i%", i},
                                      {"%x%", std::to_string(left)},
                                      {"%y%", std::to_string(y)},
                                      {"%width%", std::to_string(d)},
                                      {"%j%", std::to_string(k)},
                                      {"%fieldname%", member.field.name},
                                      {"%ctrlname%", member.name}});
            };
            if (labelPiece) controls += fill(*labelPiece, x) + kCrLf;
            if (grid && IsLabel(member)) continue;
            // A control class the template data has no piece for is left off the form;
            // its member and code stay, so the user sees what to add.
            if (auto piece = templates.ControlText(grid ? member.type + " for Grid" : member.type))
                controls += fill(*piece, x + d + 4) + kCrLf;
        }
        // y is already one row past the last control, so largestY is the bottom of the tallest
        // column.
        largestY = std::max(largestY, y);
        // The next column starts d + 196 to the right. One column with d = 60 and 3 members ends
        // with x = 300 and y = 84, giving a form 300 wide and 104 high.
        x += d + 196;
    }

    // The head is picked by grid or not, and by MDI form or not.
    const char* headName = grid ? (state.what == WhatToMake::MdiForm ? "GridMDIForm" : "GridForm")
                                : (state.what == WhatToMake::MdiForm ? "MDIWindow" : "Form");
    FormDescription form;
    const auto head = templates.ControlText(headName);
    // A missing head sets error but still returns text, with an empty header.
    if (!head) form.error = "The template database has no form head '" + std::string(headName) + "'.";
    // With no members the form is 44 wide and 32 high.
    const std::string header = Filled(head.value_or(""), {{"%formwidth%", std::to_string(x)},
                                                         {"%formheight%", std::to_string(largestY + 20)},
                                                         {"%objname%", state.objectName},
                                                         {"%recordname%", state.recordset}});
    form.text = header + kCrLf + controls + "EndForm";
    return form;
}

// Declares every member, labels included, one per line after a tab.
std::string MemberVariables(const WizardState& state) {
    Lines lines;
    for (const auto& member : state.members) lines.Add("\t", member.type + " " + member.name + ";");
    return lines.Take();
}

// Members whose type has no tblFetch row get no line.
std::string LoadRecordBlock(TemplateData& templates, const WizardState& state) {
    Lines lines;
    for (const auto& member : state.members) {
        const auto fetch = templates.Fetch(member.type);
        if (!fetch) continue;
        lines.Add("\t\t", Filled(fetch->howToGet, {{"%var%", member.name}, {"%field%", Quoted(member.field.name)}}));
    }
    return lines.Take();
}

std::string SaveRecordBlock(TemplateData& templates, const WizardState& state) {
    Lines lines;
    for (const auto& member : state.members) {
        const auto fetch = templates.Fetch(member.type);
        if (!fetch) continue;
        const auto& field = member.field;
        // An auto-increment field gets a comment line instead of a set call.
        if (field.IsAutoIncrement()) {
            lines.Add("\t\t", "// Field '" + CLiteral(field.name) + "' can not be set because it is auto-incremental field!");
            continue;
        }
        const std::string set = Filled(fetch->howToSet, {{"%var%", member.name}, {"%field%", Quoted(field.name)}});
        const bool textField = field.type == DaoFieldType::Text || field.type == DaoFieldType::Memo;
        std::string guard;
        // A text or memo field that refuses a zero-length value is only set when a QuilString
        // member is non-empty, or a QuilVariant or VARIANT member is not VT_EMPTY. Other member
        // types go unguarded.
        if (textField && !field.allowZeroLength) {
            if (member.type == "QuilString") guard = "if (" + member.name + ".length())";
            if (member.type == "QuilVariant" || member.type == "VARIANT") guard = "if (" + member.name + ".vt != VT_EMPTY)";
        }
        // A guarded set becomes two lines: the if, then the set indented one tab deeper.
        lines.Add("\t\t", guard.empty() ? set : guard + kCrLf + "\t\t\t" + set);
    }
    return lines.Take();
}

std::string ControlsDeclaration(const WizardState& state) {
    const bool grid = state.MakesGrid();
    Lines lines;
    int i = 0;
    for (const auto& member : state.members) {
        ++i;
        // i counts every member, so Label_n keeps the member's position even where the member
        // itself is skipped.
        if (!grid) lines.Add("\t", "QuilLabel Label_" + std::to_string(i) + ";");
        if (grid && IsLabel(member)) continue;
        lines.Add("\t", member.type + " " + member.name + ";");
    }
    return lines.Take();
}

std::string AddControlCode(const WizardState& state) {
    const bool grid = state.MakesGrid();
    Lines lines;
    int i = 0;
    for (const auto& member : state.members) {
        const std::string label = "Label_" + std::to_string(++i);
        if (!grid) lines.Add("\t", "AddControl(" + label + ",\"Label\",\"" + label + "\");");
        if (grid && IsLabel(member)) continue;
        // A QuilTextBox member txtA gives AddControl(txtA,"TextBox","txtA");.
        lines.Add("\t", "AddControl(" + member.name + ControlKind(member.type) + member.name + "\");");
    }
    return lines.Take();
}

std::string ControlEventsCode(const WizardState& state) {
    Lines lines;
    for (const auto& member : state.members) {
        // Labels and images get no event block.
        if (IsLabel(member) || member.type == "QuilImage") continue;
        lines.Add("\t", "BEGIN_CONTROL_EVENTS(\"" + member.name + "\")");
        std::vector<std::string> macros;
        if (state.MakesGrid()) {
            // %objname% stays in the text; this function does not fill it.
            macros.push_back("ON_AX_EVENT(%objname%,When_ControlContentChange,-700/*Change*/,0)");
            if (member.type == "QuilComboBox")
                macros.push_back("ON_AX_EVENT(%objname%,When_ControlContentChange,-600/*Click*/,0)");
            macros.push_back("ON_AX_EVENT(%objname%,When_ControlKeyDown,-602/*KeyDown*/,-2)");
        } else if (member.type == "QuilComboBox") {
            macros = {"ON_AX_EVENT(%objname%,When_TextBoxChange,-700/*Change*/,0)",
                      "ON_AX_EVENT(%objname%,When_TextBoxChange,-600 /*Click*/,0)"};
        } else if (member.type == "QuilCheckBox") {
            macros = {"ON_AX_EVENT(%objname%,When_TextBoxChange,-600 /*Click*/,0)"};
        } else {
            macros = {"ON_AX_EVENT(%objname%,When_TextBoxChange,-700/*Change*/,0)",
                      "ON_AX_EVENT(%objname%,When_TextBoxGotFocus,-1 /*GotFocus*/,-2)"};
        }
        for (const auto& macro : macros) lines.Add("\t\t", macro);
    }
    return lines.Take();
}

std::string AttachCode(const WizardState& state) {
    Lines lines;
    lines.Add("\t", "if(m_dbGrid) {");
    int i = 0;
    for (const auto& member : state.members) {
        // The column is the member's position among all members, so skipping labels and
        // QuilPicture members leaves later columns in place.
        const int column = i++;
        if (IsLabel(member) || member.type == "QuilPicture") continue;
        lines.Add("\t\t", "m_dbGrid->AddControlForCol(" + std::to_string(column) + ",&" + member.name +
                              (member.type == "QuilComboBox" ? ", TRUE);" : ");"));
    }
    lines.Add("\t", "}");
    return lines.Take();
}

std::string FillCombosCode(const WizardState& state) {
    // No combos give an empty text, without even the comment line.
    if (state.combos.empty()) return "";
    Lines lines;
    lines.Add("", "//Combo boxes will be filled with possible values here!");
    // Each combo gets one fill call naming its recordset, bind column and fill column.
    const std::string call = state.ado ? "QuilADOFillBoundList(m_database, " : "QuilDaoFillBoundList(m_database, ";
    for (const auto& combo : state.combos)
        lines.Add("\t", call + combo.name + "," + Quoted(combo.fillRecordset) + "," + Quoted(combo.bindColumn) + "," +
                            Quoted(combo.fillColumn) + ");");
    return lines.Take();
}

std::string UpdateCode(const WizardState& state) {
    const std::string set = state.ado ? "SetFieldVal" : "SetCollect";
    const std::string savePicture = state.ado ? "QuilADOSavePicture(this," : "QuilDaoSavePicture(this,";
    Lines lines;
    for (const auto& member : state.members) {
        if (IsLabel(member)) continue;
        const std::string& name = member.name;
        const std::string field = Quoted(member.field.name);
        // Only members whose m_tag[0] is not TAG_CLEAR are written back.
        lines.Add("\t\t", "if(" + name + ".m_tag[0] != TAG_CLEAR) {");
        if (member.type == "QuilCheckBox" || member.type == "QuilRadioButton") {
            lines.Add("\t\t\t", set + "_BOOL(" + field + "," + name + ".GetCheck());");
        } else if (member.type == "QuilComboBox") {
            // A combo writes the item data of its selected entry as an integer.
            lines.Add("\t\t\t", set + "_Int(" + field + "," + name + ".GetItemData(" + name + ".GetListIndex()));");
        } else if (member.type == "QuilImage") {
            lines.Add("\t\t\t", savePicture + field + "," + name + ");");
        } else {
            // Other types read their text into val, which the surrounding generated code has to
            // declare.
            lines.Add("\t\t\t", name + ".GetText(val);");
            lines.Add("\t\t\t", set + "_String(" + field + ",val);");
        }
        lines.Add("\t\t", "}");
    }
    return lines.Take();
}

std::string RefreshFormCode(const WizardState& state) {
    const std::string get = state.ado ? "GetFieldVal" : "GetCollect";
    const std::string prefix = state.ado ? "QuilADO" : "QuilDao";
    Lines lines;
    lines.Add("\t\t", state.ado ? "if (get_EditMode() == adEditNone) {" : "if (GetEditMode() == dbEditNone) {");
    // The first pass reads the record inside the not-editing branch; the second clears every
    // control in the else branch.
    for (const bool reading : {true, false}) {
        for (const auto& member : state.members) {
            const std::string& name = member.name;
            const std::string field = Quoted(member.field.name);
            const std::string& type = member.type;
            if (type == "QuilCheckBox" || type == "QuilRadioButton") {
                lines.Add("\t\t\t", reading ? name + ".SetCheck(" + get + "_BOOL(" + field + "));" : name + ".SetCheck(FALSE);");
            } else if (type == "QuilLabel") {
                lines.Add("\t\t\t", reading ? name + ".SetCaption(" + get + "_String(" + field + "));"
                                            : name + ".SetCaption(\"\");");
            } else if (type == "QuilImage") {
                lines.Add("\t\t\t", reading ? prefix + "LoadPicture(this," + field + "," + name + ");" : name + ".SetImage(NULL);");
            } else if (type == "QuilComboBox") {
                if (!reading) {
                    lines.Add("\t\t\t", name + ".SetListIndex(-1);");
                } else if (const ComboDefinition* combo = ComboOf(state, member)) {
                    lines.Add("\t\t\t", prefix + "SetBoundList(this," + Quoted(combo->sourceColumn) + "," + combo->name + ");");
                }
            } else {
                lines.Add("\t\t\t", reading ? name + ".SetText(" + get + "_String(" + field + "));" : name + ".SetText(\"\");");
            }
            // Each control is marked TAG_CLEAR after it is filled or cleared, so only later
            // changes count for UpdateCode.
            lines.Add("\t\t\t", name + ".m_tag[0] = TAG_CLEAR;");
        }
        const bool editing = !reading;
        // The reading pass shows icoRead, disables cmdUpdate and enables cmdDelete; the clearing
        // pass does the reverse.
        lines.Add("\t\t\t", std::string("icoWrite.SetVisible(") + (editing ? "TRUE" : "FALSE") + ");");
        lines.Add("\t\t\t", std::string("icoRead.SetVisible(") + (editing ? "FALSE" : "TRUE") + ");");
        lines.Add("\t\t\t", std::string("EnableWindow(cmdUpdate.m_hWnd, ") + (editing ? "TRUE" : "FALSE") + ");");
        lines.Add("\t\t\t", std::string("EnableWindow(cmdDelete.m_hWnd, ") + (editing ? "FALSE" : "TRUE") + ");");
        lines.Add("\t\t", reading ? "} else {" : "}");
    }
    return lines.Take();
}

}  // namespace quil::tablemaker
