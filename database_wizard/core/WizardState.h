// What one run of the database form wizard has chosen so far: what to make, from which
// recordset, with which members, combo boxes and names. The windows fill it step by step;
// the generator reads it at Finish.
#pragma once

#include <string>
#include <vector>

#include "Database.h"

namespace quil::tablemaker {

enum class WhatToMake { Class = 0, Form = 1, Dialog = 2, MdiForm = 3 };
enum class FormKind { Simple = 0, Grid = 1, MasterChild = 2 };

// A row of the field list: a field of the chosen recordset, whether it is taken, and its
// place in the recordset (which Up and Down do not change).
struct FieldEntry {
    database::FieldInfo field;
    bool selected = true;
};

// A row of the member list: the field, the member's name and its data type (a C++ type for
// a class, a control class for a form).
struct Member {
    database::FieldInfo field;
    std::string name;
    std::string type;
};

// How a combo box member is filled: the rows of fillRecordset ("<list>": values the user
// typed), showing fillColumn, bound by bindColumn to the form's field sourceColumn.
struct ComboDefinition {
    std::string name;  // the member
    std::string sourceColumn;
    std::string fillRecordset;
    std::string bindColumn;
    std::string fillColumn;
    bool used = false;
};

inline constexpr char kComboValueList[] = "<list>";

struct WizardState {
    WhatToMake what = WhatToMake::Form;
    FormKind kind = FormKind::Simple;
    bool ado = false;  // the ADO wrapper (library suffix "_ADO"), else the DAO one
    std::string databaseFile;
    bool tables = true, queries = true;
    std::string recordset;
    std::vector<FieldEntry> fields;
    std::vector<Member> members;
    std::vector<ComboDefinition> combos;
    std::string objectName, implementationFile, definitionFile;

    bool MakesClass() const { return what == WhatToMake::Class; }
    bool MakesGrid() const { return !MakesClass() && kind == FormKind::Grid; }
    const char* LibrarySuffix() const { return ado ? "_ADO" : ""; }
};

}  // namespace quil::tablemaker
