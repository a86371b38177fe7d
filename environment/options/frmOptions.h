// frmOptions: "Options", the modal dialog behind View > Options. Four pages on a tab strip
// (editor colours and font, form grid and background, quick help, docking); it reads every
// option when it opens and writes them all back on OK or Apply.
#pragma once

#include <windows.h>

#include <array>
#include <functional>
#include <map>

#include "base/EnvironmentWindow.h"
#include "options/OptionsModel.h"
#include "quil/QuilOwners.h"

// What the dialog asks of the environment once options are written.
struct OptionsActions {
    // Open code documents take the editor options again.
    std::function<void()> applyEditorOptions = [] {};
    // Open form documents take the grid, background colour and backup again.
    std::function<void()> applyFormOptions = [] {};
    // The tool windows take the docking options again.
    std::function<void()> dockingOptionsChanged = [] {};
    std::function<void(HWND dialog)> showHelp = [](HWND) {};
};

class frmOptions final : public EnvironmentWindow<frmOptions> {
public:
    static constexpr wchar_t kModuleName[] = L"frmOptions";
    static constexpr wchar_t kCaption[] = L"Options";

    // The controls, for the handlers and for tests.
    enum Control : int {
        kTabs = 200,
        kEditorColors,
        kEditorColor,
        kEditorColorButton,
        kEditorSample,
        kFontButton,
        kBackup,
        kCheckReload,
        kGridWidth,
        kGridHeight,
        kFormBackColor,
        kFormBackColorButton,
        kFormBackup,
        kAutoList,
        kAutoParams,
        kQuickHelpAll,
        kQuickHelpLimited,
        kQuickHelpTime,
        kDockableExplorer,
        kDockableOutput,
        kDockableProperties,
        kPropertiesFloating,
        kPropertiesAsTab,
        kApply = 300,
        kHelp,
    };
    static constexpr int kPages = 4;

    frmOptions(options::OptionsStore& store, OptionsActions actions);
    ~frmOptions();
    frmOptions(const frmOptions&) = delete;
    frmOptions& operator=(const frmOptions&) = delete;

    // Creates the dialog, fills it and shows it modally over owner; returns once it closed.
    void ShowModal(HWND owner);
    // For tests: runs once the dialog is shown, inside its modal loop.
    std::function<void(frmOptions&)> onShown;
    // What the modal loop does with a message before dispatching it (the page keys, then
    // the dialog keys); true when it was taken. Tests run it on their own loops.
    bool PreTranslate(MSG& message);

    // What the buttons and choices run.
    void ClickOK();
    void ClickCancel();
    void ClickApply();
    void ClickHelp();
    void ClickEditorColorButton();
    void ClickFontButton();
    void ClickFormBackColorButton();
    void SelectColourEntry(int index);
    void SelectPage(int page);
    int SelectedPage() const;
    bool FontChosen() const { return fontChosen_; }
    // False once OK, Cancel or Apply (after a new font) has closed it.
    bool IsOpen() const { return running_; }
    HWND Item(Control id) const;
    // The colour the preview shows for the selected entry, and the form background's.
    COLORREF PreviewColour() const;
    COLORREF FormBackColour() const;

private:
    friend class QuilBoundWindow<frmOptions>;
    LRESULT OnMessage(UINT message, WPARAM w, LPARAM l);
    void CreateControls();
    HWND Add(HWND page, DWORD exStyle, const wchar_t* cls, const wchar_t* text, DWORD style, int x, int y, int cx,
             int cy, Control id);
    void InitDialog();
    void SaveAll();
    void Close() { running_ = false; }
    void ShowValues();
    void ShowSampleFont();
    void UpdateQuickHelpBox();
    bool OnCommand(int id, int code);
    // Ctrl+Tab and Ctrl+Shift+Tab turn the pages; true when the message was one of them.
    bool TurnPage(const MSG& message);
    LOGFONTW SampleFont() const;

    options::OptionsStore& store_;
    OptionsActions actions_;
    options::OptionValues values_;
    bool fontChosen_ = false;
    bool running_ = false;
    HWND tabs_ = nullptr;
    std::array<HWND, kPages> pages_{};
    std::map<int, HWND> items_;
    QuilFont sampleFont_;
    QuilBrush previewBrush_, formBrush_;
};
