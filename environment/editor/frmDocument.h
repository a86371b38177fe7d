// frmDocument: the code document, an MDI child holding one source editor. It loads and
// saves its file, keeps the caption's " *" in step with the editor, notices files changed
// on disk, reports the cursor in the status bar and runs the Edit commands routed to it.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "components/SourceEditor.h"
#include "editor/DocumentHost.h"
#include "editor/QuickHelpTip.h"
#include "base/DocumentWindow.h"
#include "base/EnvironmentWindow.h"
#include "docking/DocumentWindowKeeper.h"

class frmDocument final : public EnvironmentWindow<frmDocument>, public DocumentWindow {
public:
    explicit frmDocument(DocumentHost& host);
    ~frmDocument() override;

    static constexpr wchar_t kModuleName[] = L"frmDocument";

    // Creates the (hidden) window, where the last code document was.
    bool Create();
    // Shows the window (the first time in the state the last code document had).
    void Show();
    // True from the moment its window is being destroyed.
    bool Closing() const { return closing_ || !hwnd_; }
    SourceEditor& tBox() { return *editor_; }

    void Init(int language);
    static int TranslateLanguage(int language);
    // False (after telling the user) when the file could not be read or the user chose not
    // to open a file that is not text.
    bool LoadFile(const std::wstring& path);
    // False (after telling the user why) when the save failed: the text stays modified.
    bool SaveFile();
    void ApplyDefault();
    void GotoLine(int line);
    void SetFocus_Later();
    void SetLastFind(const std::wstring& text) { lastFind_ = text; }
    const std::wstring& LastFind() const { return lastFind_; }
    // True to cancel closing.
    bool AskToSave();
    void NewerDocumentExist();
    void SetIcon(HICON icon);

    // DocumentWindow
    void ExecuteMenuCommand(const std::wstring& command) override;
    void UpdateEditMenu(MenuModel& menus) override;
    bool Save() override { return SaveFile(); }
    std::wstring FileName() const override { return m_FileName; }
    bool SaveAs(const std::wstring& name) override;
    void GoBackToCurrentLine() override { GotoLine(editor_->LineNum()); }
    void ShowStatus() override { OnCursor(editor_->ColNum(), editor_->LineNum()); }
    void FocusContent(HWND) override { editor_->SetFocus(); }

    // Quick help's windows: the member list (lstQHelp) and the parameter tip (pctIHelp).
    HWND MemberList() const { return memberList_; }
    QuickHelpTip& Tip() { return tip_; }
    // Escape, leaving the line and losing the focus put both away.
    void CancelQuickHelp();

    std::wstring m_FileName;
    bool FileSynchronized = true;
    // Shared with whoever may outlive the document (an add-in's editor object): it points at
    // the document while the document lives and at nothing afterwards.
    std::shared_ptr<frmDocument*> Lifeline() const { return lifeline_; }
    // Runs the Goto dialog (a seam: tests answer it).
    std::function<bool(int* line)> runGoto;
    // Opens Search and replace (find or replace mode) for this document.
    std::function<void(frmDocument&, bool replaceMode)> showSearch;
    std::function<void(frmDocument&)> findNext;

private:
    std::shared_ptr<frmDocument*> lifeline_ = std::make_shared<frmDocument*>(this);
    friend class QuilBoundWindow<frmDocument>;
    LRESULT OnMessage(UINT message, WPARAM w, LPARAM l);
    LRESULT DefaultMessage(HWND window, UINT message, WPARAM w, LPARAM l) { return DefMDIChildProcW(window, message, w, l); }
    void OnDirty();
    void OnCursor(int column, int line);
    void OnFocusTick();
    void OnKeyDown(int& key, int shift);
    void OnKeyPress();
    void ShowPopup(int x, int y);
    FILETIME CurrentWriteTime() const { return WriteTimeOf(m_FileName); }
    static FILETIME WriteTimeOf(const std::wstring& path);
    void TellSaveFailed(const std::wstring& path);
    std::wstring FormattedTime(const FILETIME& time) const;

    DocumentWindowKeeper keeper_{kModuleName};
    DocumentHost& host_;
    bool closing_ = false;
    std::unique_ptr<SourceEditor> editor_ = CreateSourceEditor();
    HWND memberList_ = nullptr;
    QuickHelpTip tip_;
    FILETIME modifyTime_{};
    int pendingLine_ = 0;
    std::wstring lastFind_;
    bool listMembers_ = true;
    bool parameterTips_ = true;
    bool asking_ = false;
    int lastCursorLine_ = 0;
    HICON icon_ = nullptr;
};
