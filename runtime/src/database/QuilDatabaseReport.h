// How the wrappers tell the user that the database refused something.
#pragma once

namespace quil::runtime {

inline constexpr const char kDatabaseErrorCaption[] = "Database";

// Through QuilMessageBox, so that tests and programs can see the text.
void ReportDatabaseError(const char* text);

}  // namespace quil::runtime
