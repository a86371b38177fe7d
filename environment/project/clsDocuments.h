// clsDocuments: the one object through which the environment (and, later, its add-ins)
// opens, finds, saves and releases code documents, and reaches the settings and the status
// bar. It keeps the document objects; the windows it finds by their tags.
#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/MainWindowServices.h"
#include "editor/DocumentHost.h"
#include "editor/frmDocument.h"
#include "base/OutputLog.h"

class frmSearch;

// What the document manager asks of the open project (the project answers).
class ProjectLookup {
public:
    virtual ~ProjectLookup() = default;
    // The project's file for a path (as listed, as a full path, or by its name alone when
    // only one project file has it): its kind (1 to 4). False when the project has none.
    virtual bool FindProjectFile(const std::wstring& path, int* kind) = 0;
    // The language of the project's sources (the editor's keyword set).
    virtual long ProjectLanguage() = 0;
    // The folder relative paths resolve against; empty without a project.
    virtual std::wstring ProjectFolder() = 0;
    // The text stands for the file now (loaded unmodified, or saved): the class tree reads it.
    virtual void FileTextChanged(const std::wstring& path, const std::wstring& text) = 0;
    // A file the project does not list was saved: its sources may include it, so all of
    // them are read again.
    virtual void ReparseProject() = 0;
};

class clsDocuments final : public DocumentHost {
public:
    explicit clsDocuments(MainWindowServices& main);
    ~clsDocuments() override;

    // --- the public operations (add-in interface), in their order ---
    void ToggleOutputWindow() { output.Toggle(); }
    void ShowOutputWindow() { output.Show(true); }
    void HideOutputWindow() { output.Show(false); }
    void ClearOutputWindow() { output.Clear(); }
    void PrintOutput(const std::wstring& text) { output.Print(text); }
    HWND GetMainWindow() const;
    void SetStatusText(const std::wstring& text, int level) override;
    std::wstring GetSettings(const std::wstring& name) override;
    frmDocument* GetOpenFile(const std::wstring& file);
    SourceEditor* GetFile(const std::wstring& file);
    SourceEditor* GetFile_Saved(const std::wstring& file);
    void PresentToUser(const std::wstring& file, long line);
    void SaveAllFiles();
    void ReleaseForm(const std::wstring& file);
    void UnloadInvisibleDocs();

    // --- used inside the environment ---
    frmDocument* OpenExternalFile(const std::wstring& path);
    frmDocument* GetDoc(const std::wstring& path, bool show);
    frmDocument* FindDocument(const std::wstring& path);
    // The code document that holds the editor, or null.
    frmDocument* DocumentOf(const SourceEditor* editor) const;
    // Closes every code document; false when one stays open (the user cancelled its save
    // question, or its save failed), and then the documents after it stay open too.
    bool UnloadAll();
    void ApplyDefaults();
    void CheckToReloadFiles();
    void SetFocusOnForm(HWND window);
    // Raises QuillonError 8001 for a name outside the settings table.
    void SetSettings(const std::wstring& name, const std::wstring& value);
    std::wstring GetFullFileName(const std::wstring& path);
    const std::vector<std::unique_ptr<frmDocument>>& Documents() const { return documents_; }

    // What the output window shows.
    OutputLog output;
    // Opens ".qcp" files (the project component takes this over).
    std::function<void(const std::wstring&)> openProject;
    // The Search and replace dialog the documents open.
    frmSearch* search = nullptr;
    // The open project (none: every file counts as an implementation file of a C++ project).
    ProjectLookup* project = nullptr;
    // A ".form" file opens as a form document (the designer answers); Save All saves the
    // form documents first (false when one could not be saved).
    std::function<bool(const std::wstring& path)> openForm;
    std::function<bool()> saveForms;

    // DocumentHost
    HWND MdiClient() override;
    void SetActiveForm(HWND window) override;
    void DocumentClosed(frmDocument& document) override;
    void DocumentSaved(frmDocument& document) override;
    void TypingPaused(frmDocument& document) override;
    HICON Icon(const std::wstring& key) override;
    clsIHelp* QuickHelp() override { return quickHelp_.get(); }

private:
    frmDocument* NewDocument();
    void Forget(frmDocument* document);

    // Icons taken from the main image list, one per key; windows and the status bar only
    // borrow them, so they live until the documents have gone.
    struct IconCache {
        std::map<std::wstring, HICON> icons;
        ~IconCache() {
            for (auto& entry : icons) DestroyIcon(entry.second);
        }
    };

    MainWindowServices& main_;
    IconCache iconCache_;
    // Before the documents: they use it until they have gone.
    std::unique_ptr<clsIHelp> quickHelp_;
    std::vector<std::unique_ptr<frmDocument>> documents_;
    std::vector<std::unique_ptr<frmDocument>> closing_;  // destroyed after their window has gone
};
