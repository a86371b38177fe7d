/*
 * Shows a database error in an exclamation message box owned by the active window, with the
 * database caption.
 */
#include "QuilDatabaseReport.h"

#include "quil/QuilPrompt.h"

namespace quil::runtime {

void ReportDatabaseError(const char* text) {
    QuilMessageBox(GetActiveWindow(), text, kDatabaseErrorCaption, MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace quil::runtime
