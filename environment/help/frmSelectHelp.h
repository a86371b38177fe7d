// frmSelectHelp: "Select help file:" lets the user pick one of the help files the current
// add-in lists. With one file there is nothing to ask; with none there is nothing to offer.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "base/EnvironmentWindow.h"
#include "project/HelpTable.h"

class clsAddIns;

class frmSelectHelp final : public EnvironmentWindow<frmSelectHelp> {
public:
    static constexpr wchar_t kModuleName[] = L"frmSelectHelp";

    explicit frmSelectHelp(clsAddIns& addIns) : addIns_(addIns) {}
    ~frmSelectHelp();
    frmSelectHelp(const frmSelectHelp&) = delete;
    frmSelectHelp& operator=(const frmSelectHelp&) = delete;

    // Asks the current add-in for its help files and returns how many it listed: with one,
    // that file is the choice at once; with several, the dialog is made (hidden, centred
    // on the screen) with one list entry each, the first selected.
    int InitDialog(HWND owner);
    // Shows the dialog made by InitDialog until a file is chosen or the dialog is closed.
    void ShowModal();
    // The help file chosen; empty when none was (or the dialog was closed).
    const std::wstring& Choice() const { return choice_; }

    // What the user does: select a row (from 0), choose the selected one (Enter or a
    // double-click), close the dialog.
    void SelectRow(int row);
    void ChooseSelected();
    void CloseDialog();
    int SelectedRow() const;
    std::wstring RowText(int row) const;
    int RowCount() const;
    // Run once the dialog is shown (tests act for the user there).
    std::function<void(frmSelectHelp&)> onShown;

private:
    friend class QuilBoundWindow<frmSelectHelp>;
    LRESULT OnMessage(UINT message, WPARAM w, LPARAM l);

    clsAddIns& addIns_;
    std::vector<HelpTableRow> rows_;
    HWND list_ = nullptr;
    std::wstring choice_;
    bool running_ = false;
};

// The whole choice: the current add-in's help file the user picks, or its only one; empty
// when it lists none or the user closed the dialog.
std::wstring SelectHelpFile(clsAddIns& addIns, HWND owner, const std::function<void(frmSelectHelp&)>& onShown = {});
