// frmOutput: the output window along the main window's bottom edge. It shows the output
// log (compiler output, find in files, add-ins' lines) in a list that appends line by line;
// a double-clicked line opens a found file at its line or goes to the builder add-in.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "base/EnvironmentWindow.h"
#include "base/MainWindowServices.h"
#include "base/OutputLog.h"
#include "docking/DockingForm.h"
#include "docking/clsForm.h"

class frmOutput final : public EnvironmentWindow<frmOutput> {
public:
    static constexpr wchar_t kModuleName[] = L"frmOutput";

    frmOutput(MainWindowServices& main, OutputLog& log);
    ~frmOutput();
    frmOutput(const frmOutput&) = delete;
    frmOutput& operator=(const frmOutput&) = delete;

    bool Create(HWND dockingArea);
    void ShowForm();
    void HideForm();
    bool IsShown() const { return keeper_.IsShown(); }
    // Its place, docking and frame.
    clsForm& Keeper() { return keeper_; }
    // The docking option ("OUTPUT_WINDOW_DOCKABLE") changed.
    void DockablePropChanged(bool dockable) { keeper_.SetDockable(dockable); }
    DockingForm& Frame() { return frame_; }
    HWND List() const { return list_; }
    int SelectedLine() const;
    void SelectLine(int index);

    // What a double-click (or Enter) on the selected line does, and the pop-up's commands.
    void OpenSelectedLine();
    void CopyLine();
    void CopyAll();

    // A found-in-files line opens its file at the line; any other goes to the builder (132).
    std::function<void(const std::wstring& file, int line)> openFileAtLine;
    std::function<void(const std::wstring& text)> lineToBuilder;
    // The focus goes back to the active document.
    std::function<void()> focusBack;
    // The check mark of View > Output follows the window.
    std::function<void(bool shown)> onShown;

private:
    friend class QuilBoundWindow<frmOutput>;
    LRESULT OnMessage(UINT message, WPARAM w, LPARAM l);
    void OnLogChanged(OutputLog::Change change);
    void Layout();
    void ShowPopup(int x, int y);
    void PutOnClipboard(const std::wstring& text);

    MainWindowServices& main_;
    OutputLog& log_;
    DockingForm frame_;
    clsForm keeper_;
    HWND list_ = nullptr;
    HFONT font_ = nullptr;
    std::wstring shownText_;  // the text handed to the list for the item it asked last
};
