// The runtime library reference as the help file shows it: from each public header, its
// classes with their bases and public members (as the quick-help scan reads them) and the
// comments written above them. Portable: text in, text out.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quil::helpgen {

struct ReferenceMember {
    std::string name;
    std::string declaration;  // "BOOL Load(const char* kind, int index)" or "int m_left"
    std::string comment;      // the comment lines above it, joined by spaces
};

struct ReferenceClass {
    std::string name;
    std::string kind;   // "class", "struct", "union", "interface", "namespace"
    std::string bases;  // comma-separated
    std::string header;
    std::string comment;
    std::vector<ReferenceMember> members;
};

// The classes of one header (name as included, "QuilControl.h") in the header's order;
// free functions of a namespace are listed as that namespace's members.
std::vector<ReferenceClass> ReadReference(std::string_view headerName, std::string_view text);

// The comment lines ("// ...") right above the first line from `from` on whose code holds
// `name` as a whole word followed by `follow` (one of its characters); empty when none.
std::string CommentAbove(std::string_view text, std::string_view name, std::string_view follow, std::size_t from = 0);

}  // namespace quil::helpgen
