// frmNewProject: the New dialog. Its file page makes a new empty file of a chosen type
// (and can add it to the open project); its project page asks a project-builder add-in
// for a new project of a chosen type.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

#include "base/EnvironmentWindow.h"

class frmNewProject : public EnvironmentWindow<frmNewProject> {
public:
    static constexpr wchar_t kModuleName[] = L"frmNewProject";

    struct ProjectType {
        std::wstring name;
        HBITMAP picture = nullptr;  // borrowed; drawn into the dialog's own list
        long id = 0;
    };
    struct Setup {
        std::wstring fileLocation;     // the project's folder, or the current folder
        std::wstring projectLocation;  // one level above the last project created
        bool canAddToProject = false;  // a project is open with a builder id of 0 or more
        bool projectOpen = false;
        std::vector<ProjectType> projectTypes;
    };

    explicit frmNewProject(Setup setup);
    ~frmNewProject();

    // Shows the dialog modally; true after OK.
    bool ShowModal(HWND owner);
    // A hook run once the dialog is shown (tests answer it).
    std::function<void(frmNewProject&)> onShown;

    // The dialog's state and what its controls do (a click or typing reaches them).
    int SelectionType() const { return selectionType_; }  // 1 a file, 2 a project
    void SelectPage(int selectionType);
    void SetFileName(const std::wstring& name);
    void SetProjectName(const std::wstring& name);
    void SetLocation(const std::wstring& location);  // of the page shown
    void SelectFileType(int index);                    // in the list's order; -1 none
    void SelectProjectType(int index);
    void SetAddToProject(bool on);
    bool OkEnabled() const;
    void PressOK();
    void PressCancel();

    std::wstring FileName() const;
    std::wstring ProjectName() const;
    std::wstring FileLocation() const;
    std::wstring ProjectLocation() const;
    int FileKind() const;          // the selected file type's kind, 0 for none
    long ProjectTypeId() const;    // the selected project type's add-in id, 0 for none
    bool AddToProject() const;
    bool AddToProjectEnabled() const;

private:
    friend class QuilBoundWindow<frmNewProject>;
    LRESULT OnMessage(UINT message, WPARAM w, LPARAM l);
    void EnableOK();
    void OnProjectNameTyped();
    void Browse(HWND box, HWND focusAfter);
    static std::wstring TextOf(HWND window);

    Setup setup_;
    HWND tabs_ = nullptr, ok_ = nullptr, cancel_ = nullptr;
    HWND fileTypes_ = nullptr, fileName_ = nullptr, fileLocation_ = nullptr, fileBrowse_ = nullptr, addToProject_ = nullptr;
    HWND projectTypes_ = nullptr, projectName_ = nullptr, projectLocation_ = nullptr, projectBrowse_ = nullptr;
    std::vector<HWND> filePage_, projectPage_;
    HIMAGELIST projectPictures_ = nullptr;
    int selectionType_ = 1;
    std::wstring previousName_;
    bool result_ = false;
    bool running_ = false;
    bool filling_ = false;
};
