// The automation objects through which add-ins reach the environment. Each one is a thin
// face over an environment object; the faces make no decisions of their own.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "quil/QuilOwners.h"
#include "quillonenv.h"

class clsAddIns;
class clsDocuments;
class clsEnumActiveX;
class clsMenus;
class frmDocument;
class MainWindowServices;
class clsProject;
class ProjectModelFile;

// What the project explorer has selected, as the project face hands it out.
struct ProjectSelection {
    std::function<ProjectModelFile*()> file;
    std::function<std::wstring()> className;
};

// Everything the document manager's face hands out. Pointers may be null while the
// environment is only partly built (in tests); what they would give is then "none".
struct AutomationContext {
    clsDocuments* documents = nullptr;
    MainWindowServices* main = nullptr;
    clsEnumActiveX* catalogue = nullptr;
    clsMenus* menus = nullptr;
    clsAddIns* addIns = nullptr;
    clsProject* project = nullptr;
    // The environment's help topic for a context number (PresentHelpFile).
    std::function<void(long context, const std::wstring& content)> presentHelpFile = nullptr;
};

// Each returns a new object holding one reference.
IQuilDocuments* CreateDocumentsFace(const AutomationContext& context);
IQuilMenuHandler* CreateMenuHandlerFace(clsMenus& menus);
IQuilActiveXList* CreateActiveXListFace(const clsEnumActiveX& catalogue);
IQuilMainWindow* CreateMainWindowFace(HWND window);
// The editor and window of a code document; null for no document.
IQuilEditor* CreateEditorFace(frmDocument* document);
IQuilDocumentWindow* CreateDocumentWindowFace(frmDocument* document);

// The project component, and one of its files (none when the project does not list it).
IQuilProject* CreateProjectFace(clsProject& project, ProjectSelection selection);
IDispatch* CreateProjectFileFace(clsProject& project, const std::wstring& path);
// The full path of a file face an add-in passes back; empty for anything else.
std::wstring ProjectFileFacePath(IDispatch* file);
// A drop-down list's entries as add-ins fill them; once the list's window has gone, calls
// answer an error.
IQuilValueList* CreateValueListFace(HWND list);

// The class face of a class the project declares (header first, then source); none when no
// file holds it.
QuilComPtr<IDispatch> FindClassObject(IQuilProject* project, const std::wstring& className);

// Registers the environment's type library (the program's resource 1) for the current user,
// so that add-ins in other processes can call the faces.
HRESULT RegisterEnvironmentTypeLibrary();
