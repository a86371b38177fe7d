/*
 * Builds the lists behind the wizard's middle steps from the user's database and the template
 * data. BuildMemberList turns the selected fields into members, and MemberTypeChoices gives the
 * alternatives for one member. PrepareCombos then brings state.combos in line with the members
 * typed QuilComboBox, and IncompleteCombo checks those definitions.
 */
#include "Members.h"

#include <algorithm>

#include "Identifiers.h"

namespace quil::tablemaker {
namespace {

constexpr char kDefaultClassType[] = "QuilVariant";
constexpr char kDefaultControlClass[] = "QuilTextBox";

// Grid forms refuse both QuilCheckBox and QuilImage; a class or a simple form refuses nothing.
bool GridRefuses(const WizardState& state, const std::string& type) {
    return state.MakesGrid() && (type == "QuilCheckBox" || type == "QuilImage");
}

}  // namespace

std::vector<std::string> RecordsetList(database::Database& db, bool tables, bool queries) {
    std::vector<std::string> names;
    if (tables) {
        for (const auto& table : db.Tables(true))
            if ((table.attributes & database::kDaoSystemObject) == 0) names.push_back(table.name);
    }
    if (queries) {
        for (const auto& query : db.Queries()) names.push_back(query.name);
    }
    return names;
}

std::vector<Member> BuildMemberList(TemplateData& templates, const WizardState& state) {
    const bool forClass = state.MakesClass();
    std::vector<Member> members;
    for (const auto& entry : state.fields) {
        if (!entry.selected) continue;
        Member member;
        member.field = entry.field;
        member.name = IdentifierOf(entry.field.name, forClass ? "m_" : "txt");
        const auto rows = templates.DataTypes(static_cast<int>(entry.field.type));
        // The proposed type is the row whose choice is 0, which need not be the first row.
        const auto proposed =
            std::find_if(rows.begin(), rows.end(), [](const DataTypeChoice& row) { return row.choice == 0; });
        if (proposed != rows.end()) member.type = forClass ? proposed->cName : proposed->controlClass;
        // A grid edits in its cells, where neither a check box nor a picture has a place.
        if (!forClass && GridRefuses(state, member.type)) member.type.clear();
        // A refused or missing type falls back to QuilVariant for a class and QuilTextBox for a
        // form.
        if (member.type.empty()) member.type = forClass ? kDefaultClassType : kDefaultControlClass;
        members.push_back(std::move(member));
    }
    return members;
}

std::vector<std::string> MemberTypeChoices(TemplateData& templates, int fieldType, const WizardState& state) {
    const bool forClass = state.MakesClass();
    std::vector<std::string> choices;
    for (const auto& row : templates.DataTypes(fieldType)) {
        const std::string& type = forClass ? row.cName : row.controlClass;
        if (type.empty() || GridRefuses(state, type)) continue;
        // Duplicates are dropped while the first-seen order is kept.
        if (std::find(choices.begin(), choices.end(), type) == choices.end()) choices.push_back(type);
    }
    // A field type the template data does not know still gets a type that compiles: a
    // variant member, or a text box on a form.
    if (choices.empty()) choices.push_back(forClass ? kDefaultClassType : kDefaultControlClass);
    return choices;
}

std::string DatabaseTypeText(TemplateData& templates, int fieldType) {
    const auto rows = templates.DataTypes(fieldType);
    // Unlike BuildMemberList, this reads the first row whatever its choice is.
    if (rows.empty() || rows.front().daoName.empty()) return "";
    return "(" + rows.front().daoName + ")";
}

bool HasComboMembers(const WizardState& state) {
    // A class never has combo members, whatever its member types say.
    return !state.MakesClass() && std::any_of(state.members.begin(), state.members.end(),
                                              [](const Member& member) { return member.type == "QuilComboBox"; });
}

void PrepareCombos(WizardState& state) {
    // Every definition is unmarked, each QuilComboBox member marks the definition with its name or
    // appends a new one seeded with the field name, and the unmarked rest are erased, so settings
    // survive for members that stay combos.
    for (auto& combo : state.combos) combo.used = false;
    for (const auto& member : state.members) {
        if (member.type != "QuilComboBox") continue;
        auto found = std::find_if(state.combos.begin(), state.combos.end(),
                                  [&](const ComboDefinition& combo) { return combo.name == member.name; });
        if (found == state.combos.end()) {
            state.combos.push_back({member.name, member.field.name, "", "", "", false});
            found = std::prev(state.combos.end());
        }
        found->used = true;
    }
    state.combos.erase(std::remove_if(state.combos.begin(), state.combos.end(),
                                      [](const ComboDefinition& combo) { return !combo.used; }),
                       state.combos.end());
}

std::optional<std::string> IncompleteCombo(const WizardState& state) {
    for (const auto& combo : state.combos) {
        // Only the first incomplete definition is reported, by its member name; nullopt comes back
        // when all are complete or there are none.
        if (combo.fillRecordset.empty() || combo.bindColumn.empty() || combo.fillColumn.empty()) return combo.name;
    }
    return std::nullopt;
}

}  // namespace quil::tablemaker
