// frmPropertiesEx: the properties window. It shows and edits the properties and event
// bindings of what is selected on a form document's design surface: the form, one control,
// or several controls at once (their common properties, set on all of them as one undoable
// step). A drop-down lists the form's controls, two tabs show "Properties" and "Events" in
// the property grid, and one small editor sits over the selected value: a text box, a value
// list, a "..." button, or "..." with a delete button. Handlers are named by the builder
// add-in and shown in their class's source; refused values are explained and change nothing.
//
// It lives in a docking area of the main window, or in the project explorer's "Props" page
// when the setting says so. The form documents drive it; the environment answers through
// PropertiesHost.
#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "PropertySet.h"
#include "base/EnvironmentWindow.h"
#include "base/MainWindowServices.h"
#include "docking/DockingForm.h"
#include "docking/clsForm.h"
#include "properties/PropertiesHost.h"
#include "properties/PropertiesLayout.h"
#include "properties/PropertyEditRules.h"
#include "properties/PropertyTarget.h"
#include "properties/clsGrid.h"
#include "quil/QuilOwners.h"

class FormSurface;

class frmPropertiesEx final : public EnvironmentWindow<frmPropertiesEx> {
public:
    static constexpr wchar_t kModuleName[] = L"frmPropertiesEx";
    enum class Tab { Properties, Events };

    explicit frmPropertiesEx(PropertiesHost& host);
    ~frmPropertiesEx();
    frmPropertiesEx(const frmPropertiesEx&) = delete;
    frmPropertiesEx& operator=(const frmPropertiesEx&) = delete;

    // Creates the window, hidden, as a child of its docking area (its first parent).
    bool Create(HWND dockingArea);

    // ---- what the form documents call ----
    // Shows one property set of the surface (the form's own or a control's). The same one
    // again only updates the values that changed, unless its rows changed.
    void SelectControl(FormSurface& surface, const corvane::PropertySet& properties);
    // Shows what the surface has selected: several controls, one, or (none) the form.
    void SelectMany(FormSurface& surface);
    void SelectControls(FormSurface& surface, std::vector<corvane::PropertySet> sets);
    // The surface's controls changed: the drop-down follows (only for the surface on show).
    void ReloadAllControls(FormSurface& surface);
    // Shows nothing.
    void DontSelectControl();
    // A document is closing: nothing of its surface is kept, nothing is redrawn.
    void StopAllUpdate();
    void ForgetSurface(FormSurface& surface);
    // The property set on show when it belongs to that surface (the first of several).
    std::optional<corvane::PropertySet> GetSelectedProps(FormSurface& surface) const;
    // Shows and focuses the window (a double-click on a surface).
    void SetVisible();
    // Applies "PROPERTIES_WINDOW_AS_TAB": the explorer's page or the docking area.
    void DockablePropChanged();
    // The close box: hidden, nothing active.
    void HideForm();
    bool IsShown() const;
    bool InTab() const { return frame_ == PropertiesFrame::Tab; }
    // From here on the window floats or docks as the user left it, as "PROPERTIES_WINDOW_DOCKABLE"
    // allows (until then it stays in the docking area it was made in).
    void KeepPlace(MainWindowServices& main);
    clsForm* Keeper() { return keeper_.get(); }
    DockingForm& Frame() { return dockFrame_; }

    // ---- what the user does, as the window's controls do it (also for tests) ----
    void SelectTab(Tab tab);
    Tab SelectedTab() const { return tab_; }
    // A press on a row's value (column 2) or name (column 1).
    void ClickRow(int row, int column);
    void DoubleClickRow(int row);
    // Enter in the text box, or a choice in the list.
    bool ApplyEdit();
    void ChooseListEntry(int index);
    // The "..." and delete buttons.
    void PressSelect();
    void PressDelete();
    // Choosing an entry of the controls drop-down.
    void ChooseControlEntry(int index);
    // A key or a typed character on the grid (no editor focused).
    bool GridKeyDown(int keyCode, bool shift);
    void GridCharacter(wchar_t typed);
    // Escape in an editor.
    void CancelEdit();
    // Runs a pending rebuild now.
    void FlushUpdate();
    bool UpdatePending() const { return updatePending_; }

    // ---- what it shows ----
    clsGrid& Grid() { return grid_; }
    EditorKind ShownEditor() const { return editorKind_; }
    HWND TextEditor() const { return lblText_; }
    HWND ListEditor() const { return lblCombo_; }
    HWND SelectButton() const { return cmdSelect_; }
    HWND DeleteButton() const { return cmdDelete_; }
    HWND FocusHolder() const { return txtFocus_; }
    HWND ControlsList() const { return cmdAllControls_; }
    HWND Tabs() const { return tTab_; }
    std::vector<std::wstring> ListEntries() const;
    std::wstring ControlsText() const;
    // Full rebuilds of the grid so far (an in-place update is none).
    int RebuildCount() const { return rebuilds_; }
    const PropertyTarget* Target() const { return target_ ? &*target_ : nullptr; }

private:
    friend class QuilBoundWindow<frmPropertiesEx>;
    LRESULT OnMessage(UINT message, WPARAM w, LPARAM l);
    static LRESULT CALLBACK EditorProcedure(HWND window, UINT message, WPARAM w, LPARAM l, UINT_PTR id, DWORD_PTR self);
    static LRESULT CALLBACK PageProcedure(HWND window, UINT message, WPARAM w, LPARAM l, UINT_PTR id, DWORD_PTR self);
    LRESULT OnEditorMessage(HWND window, UINT message, WPARAM w, LPARAM l);
    void CreateEditors();
    void Layout();
    void FillArea();
    bool KeptPlace() const;

    // selection (PropertiesSelection.cpp)
    bool SurfaceAlive() const;
    void TakeSurface(FormSurface* surface);
    void DropReferences();
    void StartUpdate();
    void OnUpdateTimer();
    bool UpdateInPlace();
    // Values changed under the grid: updated in place, or the rows rebuilt gently.
    void RefreshValues();
    std::vector<std::pair<std::wstring, std::wstring>> CurrentRows() const;
    void SelectShownControlEntry();
    void OnDocumentChanged(bool touchesShown, bool controlsChanged);
    void SyncControlsList();

    // editors (PropertiesEditors.cpp)
    void ShowEditor();
    void PlaceEditor();
    void HideEditor();
    void FocusGrid();
    int ResolvedType(const std::wstring& name, bool* byBuilder);
    void FillList(const std::wstring& name, const std::wstring& value, int type, bool byBuilder);
    bool CommitOnLeave(int nextRow);
    bool EditorKeyDown(HWND editor, int keyCode);
    void ShowHelp();
    int Message(const std::wstring& text, UINT flags);

    // buttons (PropertiesButtons.cpp)
    void EditColour(const std::wstring& name, const std::wstring& value);
    void EditPicture(const std::wstring& name);
    void EditFont(const std::wstring& name);
    void BindEvent(const std::wstring& event);
    void UnbindEvent(const std::wstring& event);
    std::wstring ClassOfBoundHandler();
    void ReportSetStatus(int status, bool cannotSet);

    PropertiesHost& host_;
    // What is on show: the surface (with its window, to learn that it went) and the target.
    FormSurface* surface_ = nullptr;
    HWND surfaceWindow_ = nullptr;
    int observer_ = 0;
    std::optional<PropertyTarget> target_;

    EditorKind editorKind_ = EditorKind::None;
    int editRow_ = 0;             // the row the editor was opened on
    int buttonTag_ = 0;           // the type the "..." and delete buttons act for; 0 on events
    bool listByBuilder_ = false;  // the list's entries are applied unchanged (type 262)
    int listChosenAtOpen_ = -1;
    bool editDirty_ = false;      // the text box holds text the user typed
    bool applying_ = false;
    int rowToRestore_ = -1;
    bool gentle_ = false;
    bool filling_ = false;
    bool updatePending_ = false;
    bool listStale_ = false;      // the form's controls changed since the drop-down was filled
    int rebuilds_ = 0;
    Tab tab_ = Tab::Properties;

    PropertiesFrame frame_ = PropertiesFrame::Top;
    HWND firstParent_ = nullptr;
    HWND page_ = nullptr;  // the explorer's page while in tab mode

    clsGrid grid_;
    HWND cmdAllControls_ = nullptr;
    HWND tTab_ = nullptr;
    DockingForm dockFrame_;
    std::unique_ptr<clsForm> keeper_;
    HWND lblText_ = nullptr;
    HWND lblCombo_ = nullptr;
    HWND cmdSelect_ = nullptr;
    HWND cmdDelete_ = nullptr;
    HWND txtFocus_ = nullptr;
    QuilFont font_;
};
