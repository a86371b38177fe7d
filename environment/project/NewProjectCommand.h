// File > New: the New dialog, then a new project through its builder add-in or a new
// empty file (added to the project when asked).
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "project/frmNewProject.h"

class clsAddIns;
class clsDocuments;
class clsProject;
class MainWindowServices;

struct NewProjectContext {
    MainWindowServices& main;
    clsDocuments& documents;
    clsAddIns& addIns;
    clsProject& project;
    // Finds or opens a form document and shows it (the designer answers); may be empty.
    std::function<bool(const std::wstring& path)> openForm;
    // The dialog's modal run; tests replace it to answer for the user.
    std::function<bool(frmNewProject&, HWND owner)> runDialog = [](frmNewProject& dialog, HWND owner) {
        return dialog.ShowModal(owner);
    };
};

void NewProject(NewProjectContext& context);

// An empty file of a project kind: the extension added when the name has none. Asks before
// replacing a file that exists. The path used, or empty when nothing was created.
std::wstring CreateGenericFile(NewProjectContext& context, const std::wstring& path, int projectKind,
                               const std::wstring& extension, bool addToProject);
std::wstring CreateEmptyFormFile(NewProjectContext& context, const std::wstring& path, int projectKind,
                                 const std::wstring& extension, bool addToProject);
