// The lists of the wizard's middle steps: recordsets of the user's database, the member
// list made from the chosen fields, the types a member may take, and the combo definitions.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Database.h"
#include "TemplateData.h"
#include "WizardState.h"

namespace quil::tablemaker {

// Tables without the system bits, in definition order, then queries, as the boxes ask.
// Throws database::DatabaseError.
std::vector<std::string> RecordsetList(database::Database& db, bool tables, bool queries);

// A member per selected field in list order: "m_"/"txt" + identifier, the type from the
// field type's first data-type row ("QuilVariant"/"QuilTextBox" when there is none; a grid
// never gets "QuilCheckBox"). Throws database::DatabaseError.
std::vector<Member> BuildMemberList(TemplateData& templates, const WizardState& state);

// The types offered for a member of fieldType in the field properties dialog.
std::vector<std::string> MemberTypeChoices(TemplateData& templates, int fieldType, const WizardState& state);
// "(" + DAO name + ")" of the type's first row, or "" without one.
std::string DatabaseTypeText(TemplateData& templates, int fieldType);

// Step 4 to 5: a definition per QuilComboBox member (kept when it was there), the others
// removed.
void PrepareCombos(WizardState& state);
bool HasComboMembers(const WizardState& state);
// The first definition that lacks its filling source, bound column or display column.
std::optional<std::string> IncompleteCombo(const WizardState& state);

}  // namespace quil::tablemaker
