// Which step Next and Prev lead to, once a step's own checks have passed. Portable: the
// window asks, the rule does not look at any window.
#pragma once

#include "WizardState.h"

namespace quil::tablemaker::win {

// The wizard's panels, by their numbers.
enum class Step { WhatToMake = 0, FormKind = 1, Database = 2, Recordset = 3, Members = 4, Combos = 5, Names = 10 };

// withCombos: the form has members of type QuilComboBox (step 5 is on the way).
inline Step NextStep(Step step, const WizardState& state, bool withCombos) {
    switch (step) {
    case Step::WhatToMake: return state.MakesClass() ? Step::Database : Step::FormKind;
    case Step::FormKind: return Step::Database;
    case Step::Database: return Step::Recordset;
    case Step::Recordset: return Step::Members;
    case Step::Members: return !state.MakesClass() && withCombos ? Step::Combos : Step::Names;
    case Step::Combos: return Step::Names;
    case Step::Names: return Step::Names;
    }
    return step;
}

inline Step PrevStep(Step step, const WizardState& state, bool withCombos) {
    switch (step) {
    case Step::WhatToMake: return Step::WhatToMake;
    case Step::FormKind: return Step::WhatToMake;
    case Step::Database: return state.MakesClass() ? Step::WhatToMake : Step::FormKind;
    case Step::Recordset: return Step::Database;
    case Step::Members: return Step::Recordset;
    case Step::Combos: return Step::Members;
    case Step::Names: return !state.MakesClass() && withCombos ? Step::Combos : Step::Members;
    }
    return step;
}

}  // namespace quil::tablemaker::win
