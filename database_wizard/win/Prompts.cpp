#include "Prompts.h"

#include <commdlg.h>

#include "Text.h"
#include "quil/QuilPrompt.h"

namespace quil::tablemaker::win {

namespace {

DatabaseChooser& Chooser() {
    static DatabaseChooser chooser;
    return chooser;
}

// The filter pairs: SQLite first, the default back end; Access files through DAO or the
// Access ODBC driver.
constexpr wchar_t kDatabaseFilter[] =
    L"SQLite databases (*.sqlite;*.db;*.sqlite3)\0*.sqlite;*.db;*.sqlite3\0"
    L"Access databases (*.mdb;*.accdb)\0*.mdb;*.accdb\0"
    L"All files (*.*)\0*.*\0";

}  // namespace

int Ask(HWND owner, const std::string& text, UINT flags) {
    // The runtime's seam passes text to the ANSI message box; the wizard's texts are UTF-8
    // (names from databases, paths), so without a hook the wide message box shows them.
    const QuilMessageBoxHook hook = QuilSetMessageBoxHook(nullptr);
    QuilSetMessageBoxHook(hook);
    if (hook) return QuilMessageBox(owner, text.c_str(), kWizardTitle, flags);
    return MessageBoxW(owner, Wide(text).c_str(), Wide(kWizardTitle).c_str(), flags);
}

std::wstring ChooseDatabaseFile(HWND owner, const std::wstring& current) {
    if (Chooser()) return Chooser()(owner, current);
    wchar_t buffer[MAX_PATH * 4] = {};
    if (current.size() < std::size(buffer)) current.copy(buffer, current.size());
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = kDatabaseFilter;
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = buffer;
    dialog.nMaxFile = static_cast<DWORD>(std::size(buffer));
    dialog.lpstrTitle = L"Select database";
    dialog.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    if (!GetOpenFileNameW(&dialog)) return L"";
    return buffer;
}

void SetDatabaseChooser(DatabaseChooser chooser) { Chooser() = std::move(chooser); }

}  // namespace quil::tablemaker::win
