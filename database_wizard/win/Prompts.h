// Every message box of the wizard goes through the runtime's message seam (QuilMessageBox),
// titled with the wizard's name, so that tests read the texts and give the answers; the
// choice of a database file goes through a seam of its own for the same reason.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace quil::tablemaker::win {

inline constexpr char kWizardTitle[] = "Quillon Database Wizard";

int Ask(HWND owner, const std::string& text, UINT flags = MB_OK | MB_ICONERROR);

// Asks for a database file starting at `current`; empty when the user cancelled.
using DatabaseChooser = std::function<std::wstring(HWND owner, const std::wstring& current)>;
std::wstring ChooseDatabaseFile(HWND owner, const std::wstring& current);
// Replaces the file dialog (null restores it); returns nothing, tests set and clear it.
void SetDatabaseChooser(DatabaseChooser chooser);

}  // namespace quil::tablemaker::win
