// What the member list holds for one analysis of the word at the cursor: the found project
// class's members, or the local names and the index's entries for a word, or the index's
// members of a library class. The editor supplies the project's side (the found class's
// members, the local names) and shows the result.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "QuickHelpIndex.h"
#include "WordAnalysis.h"

namespace quil::quickhelp {

struct ProjectMember {
    std::string name;
    std::string detail;  // a function's parameter list in parentheses, or a variable's type
};

struct ProjectClassMembers {
    std::string className;
    std::vector<ProjectMember> functions;  // class order
    std::vector<ProjectMember> variables;
};

// A list is wanted when the analysis found something and, without a class, at least two
// characters were typed.
bool WantsMemberList(const WordInfo& info);

struct MemberListFill {
    std::vector<std::string> entries;
    bool cut = false;  // the index's time limit stopped its part
};

// Entries in list order. With a found project class: its functions whose names start with
// the filter (case-insensitively) as "Class::Name (parameters)", then its variables so
// filtered as "type Class::name". Without one, for a word: the local names, then the index's
// entries for the typed part; for a library class: the index's members for the typed part.
// index may be null (no quick-help file).
MemberListFill FillMemberList(const WordInfo& info, const ProjectClassMembers* foundClass,
                              const std::vector<std::string>& localNames, const QuickHelpIndex* index);

// The entry to select: the remembered one when the entry at its index still has its text,
// else the first; -1 for an empty list.
int ChooseSelection(const std::vector<std::string>& entries, int rememberedIndex, std::string_view rememberedText);

}  // namespace quil::quickhelp
