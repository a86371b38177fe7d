// The database form wizard's window: the step panels 0, 1, 2, 3, 4, 5 and 10, the
// navigation buttons, and the handlers each user action runs. The decisions are the
// portable core's (names, member lists, combos, the generated files); the window gathers
// the answers into the wizard state and shows what the core made of them.
#pragma once

#include <windows.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ComboDialog.h"
#include "Database.h"
#include "EnvironmentLink.h"
#include "FieldPropertiesDialog.h"
#include "StepFlow.h"
#include "TemplateData.h"
#include "WizardState.h"

namespace quil::tablemaker::win {

// The controls, by identifier (tests reach them through Control()).
enum ControlId : int {
    kHelp = 10, kCancel, kPrev, kNext, kFinish,
    kMakeClass = 20, kMakeForm, kMakeDialog, kMakeMdiForm, kUseAdo, kUseDao,
    kSimpleForm = 30, kDataGrid,
    kDatabaseFile = 40, kBrowse, kOdbcSource, kTables, kQueries,
    kRecordsets = 50, kFields, kFieldUp, kFieldDown,
    kMembers = 60, kChangeMember, kComboTip,
    kCombos = 70, kChangeCombo,
    kObjectNameLabel = 80, kObjectName, kImplementationFile, kDefinitionFile,
};

class WizardWindow {
public:
    WizardWindow();
    ~WizardWindow();
    WizardWindow(const WizardWindow&) = delete;
    WizardWindow& operator=(const WizardWindow&) = delete;

    // Creates the window and initialises it: the template database (a failure is said and
    // nothing is shown), centred, step 0; with a project open, its folder becomes the
    // current directory. False when the wizard can not run.
    bool Create(EnvironmentLink link, const std::wstring& templateFile);
    HWND Handle() const { return window_; }
    // Finish or Cancel unloaded the window (or it was never made).
    bool Unloaded() const { return window_ == nullptr; }
    HWND Control(int id) const;

    // --- what the user's actions run ---
    void Next();
    void Prev();
    // True when every file was written (the wizard then closes); false keeps it open.
    bool Finish();
    void Cancel();
    void Help();
    void Browse();
    void UseOdbcSource();
    void ChooseRecordset(int index);
    // Moves the selected field one place up (-1) or down (+1).
    void MoveField(int delta);
    void ChangeMember(int row);
    void ChangeCombo(int row);

    Step CurrentStep() const { return step_; }
    const WizardState& State() const { return state_; }

    // Seams: how the dialogs run (modally, unless a test fills them) and how a help file
    // is opened.
    std::function<bool(FieldPropertiesDialog&)> runFieldDialog = [](FieldPropertiesDialog& d) { return d.RunModal(); };
    std::function<bool(ComboDialog&)> runComboDialog = [](ComboDialog& d) { return d.RunModal(); };
    std::function<void(const std::wstring&)> openHelp;

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void OnCommand(int id, int code);
    void OnNotify(const NMHDR& header);

    void CreatePanels();
    void ShowStep(Step step);
    HWND PanelOf(Step step) const;

    // The answers of the current step into the state.
    void ReadChoices();
    void ReadFieldSelection();
    void ReadNames();

    bool LeaveDatabaseStep();
    bool LeaveRecordsetStep();
    void LeaveMembersStep();
    void FillFields();
    void FillMembers();
    void FillCombos();
    bool WriteFiles();

    HWND window_ = nullptr;
    std::array<HWND, 7> panels_{};
    Step step_ = Step::WhatToMake;
    EnvironmentLink link_;
    std::unique_ptr<TemplateData> templates_;
    std::unique_ptr<database::Database> userDatabase_;
    std::vector<std::string> recordsets_;
    WizardState state_;
};

// The wizard's template database, beside the program.
std::wstring DefaultTemplateFile();
std::wstring ProgramFolder();

}  // namespace quil::tablemaker::win
