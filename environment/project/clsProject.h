// clsProject: what the environment does around the project component: opening a ".qcp"
// with its checks and messages and choosing its builder add-in, saving and closing, adding
// and removing files, the class-view flag, the Project menu's states, and the recent
// lists. The project itself (files, classes, parsing) is the component's
// model (ProjectModel), which this object owns.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "base/MainWindowServices.h"
#include "base/MenuModel.h"
#include "components/ProjectModel.h"
#include "project/clsDocuments.h"

class clsAddIns;

class clsProject final : public ProjectLookup {
public:
    // The model is the project component's unless one is handed in (a test's own).
    clsProject(MainWindowServices& main, clsDocuments& documents, clsAddIns& addIns,
               std::unique_ptr<ProjectModel> model = CreateProjectModel());
    ~clsProject() override;
    clsProject(const clsProject&) = delete;
    clsProject& operator=(const clsProject&) = delete;

    ProjectModel& Component() { return project_; }
    // Points at this object while it lives and at nothing afterwards (for automation faces).
    std::shared_ptr<clsProject*> Lifeline() const { return lifeline_; }
    // Writes a new project file (name, builder id, type, no files yet) and opens it as the
    // Open command does; false when it could not be written or opened.
    bool CreateProject(const std::wstring& path, const std::wstring& name, long builderId, long projectType);
    bool IsOpen() const { return project_.IsOpen(); }
    std::wstring FileName() const;
    std::wstring Folder() const;
    std::wstring ProjectName() const;
    long BuilderId() const { return project_.IsOpen() ? project_.BuilderId() : -1; }
    long ProjectType() const { return project_.ProjectType(); }

    // The open-project sequence; true when a project is open afterwards.
    bool OpenProject__(const std::wstring& path);
    // File > Open project: the dialog with its recent list, then the sequence.
    void OpenProjectCommand();
    // Close project: false when a document the user kept open stopped it.
    bool CloseProjectCommand();
    // Save project (the menu) and Save on the explorer's pop-up (which says when it failed).
    bool SaveProject(bool fromPopup);
    // Save All: every open document, then the project.
    void SaveAll();
    // Project > Add file > ...: existing files of kind 1 to 4.
    void AddFiles(int kind);
    // Adds one file (a new one): true when the project lists it now.
    bool AddFile(const std::wstring& path, int kind);
    void RemoveSelectedFile();
    void TogglePresentInClassView();
    void ShowSelectedFileProperties();
    // Applies the Project menu's states (remove and present follow the selected file).
    void UpdateProjectMenu(MenuModel& menus);

    // The file the explorer has selected, or null.
    std::function<ProjectModelFile*()> selectedFile = [] { return nullptr; };
    // Closes every document (code and form); false when one stays open.
    std::function<bool()> closeAllDocuments;
    // Told when the project was opened, closed or its files or classes changed.
    std::function<void()> changed;
    // Parsing results are waiting: post a message to the user-interface thread, which
    // then calls TakeParseResults. Called on the parser's thread.
    std::function<void()> parseResultsWaiting;
    // Brings in what the parser finished and reports progress in the status bar; true
    // when something changed.
    bool TakeParseResults();

    // ProjectLookup (the document manager asks)
    bool FindProjectFile(const std::wstring& path, int* kind) override;
    long ProjectLanguage() override { return project_.IsOpen() ? project_.ProjectType() : 0; }
    std::wstring ProjectFolder() override { return Folder(); }
    void FileTextChanged(const std::wstring& path, const std::wstring& text) override;
    void ReparseProject() override;

    // The file entry of a path (as FindProjectFile finds it), or null.
    ProjectModelFile* FileEntry(const std::wstring& path);

    // The open-file dialog's recent projects ("recent_files.ini", "ProjectFiles").
    static constexpr wchar_t kRecentSection[] = L"ProjectFiles";

private:
    bool Load(const std::wstring& path);
    void SetStatus(const std::wstring& text, int level);
    bool CloseDocuments();

    MainWindowServices& main_;
    clsDocuments& documents_;
    clsAddIns& addIns_;
    std::unique_ptr<ProjectModel> model_;
    ProjectModel& project_ = *model_;
    bool reportedLoad_ = true;
    std::shared_ptr<clsProject*> lifeline_ = std::make_shared<clsProject*>(this);
};

// The title and filter of the "Add file" dialog of a kind (1 to 4); the implementation
// filter depends on the project type.
std::wstring AddFileTitle(int kind);
std::wstring AddFileFilter(int kind, long projectType);
