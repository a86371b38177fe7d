// frmDocForm: the form document, a child window of the main window in which one form file is
// designed. It hosts the design surface inside a container with the designed menu bar
// above it, a format toolbar, scroll bars, the corner marks and the three sizing handles of
// the form; it loads and saves the form, keeps its class association ("___CClass"), carries
// out the Edit and Format commands, and keeps the properties window in step.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "base/DocumentWindow.h"
#include "base/EnvironmentWindow.h"
#include "components/FormSurface.h"
#include "designer/FormHost.h"
#include "designer/MenuBar.h"
#include "designer/frmFormPosition.h"
#include "docking/DocumentWindowKeeper.h"

class frmDocForm final : public EnvironmentWindow<frmDocForm>, public DocumentWindow {
public:
    static constexpr wchar_t kModuleName[] = L"frmDocForm";

    explicit frmDocForm(FormHost& host);
    ~frmDocForm() override;
    frmDocForm(const frmDocForm&) = delete;
    frmDocForm& operator=(const frmDocForm&) = delete;

    // Creates the (hidden) window; add-in event 20 follows.
    bool Create(int gridX, int gridY, COLORREF background);
    // True when the file was loaded (add-in event 138 follows).
    bool LoadForm(const std::wstring& file);
    // Shows and focuses the document and shows the form's own properties.
    void ShowForm();
    // True when the user cancelled closing.
    bool AskToSave();
    // Finds the form's class (asking the user when it cannot be found); empty when none.
    std::wstring GetFormClassName();

    FormSurface* Surface() { return surface_.get(); }
    HWND Toolbar() const { return toolbar_; }
    MenuBar& Menu() { return menu_; }
    HWND Container() const { return container_; }
    std::shared_ptr<frmDocForm*> Lifeline() const { return lifeline_; }
    // The settings the forms registry applies to every open document.
    void ApplySettings(int gridX, int gridY, COLORREF background, bool backup);
    COLORREF Background() const { return background_; }
    void SetUserPointer(int button);
    // The container's place and size in document pixels; re-laid out from them.
    RECT ContainerRect() const;
    void SizeContainer(int width, int height);
    void ZoomPlus();
    void ZoomMinus();
    int Zoom() const { return surface_ ? surface_->Zoom() : 1; }
    // The caption as "Caption (Name)", with " *" while the form is modified.
    void RefreshCaption();
    // Re-lays the container out (after the builder claimed a band or filled the menu bar).
    void RedrawCaption() { LayoutContainer(); }
    void GetControlHelp(const corvane::PropertySet& properties, const std::string& propertyName);
    // A control of a toolbox kind at a rectangle (form pixels), listed in the properties
    // window; none when the kind cannot be made.
    std::optional<corvane::PropertySet> AddControl(const std::string& kind, int left, int top, int right, int bottom);
    // An ActiveX control's own property pages (true when shown); a built-in control and the
    // form have theirs in the properties window, which comes up instead.
    bool ShowPropertyPages(const corvane::PropertySet& properties);
    // The form popup menu's items, enabled for the surface's selection and clipboard.
    void UpdateFormPopup(MenuModel& popups);

    // The form position dialog's modal run; tests replace it to act for the user.
    std::function<void(frmFormPosition&, HWND owner)> runPositionDialog = [](frmFormPosition& dialog, HWND owner) {
        dialog.ShowModal(owner);
    };

    // DocumentWindow
    void ExecuteMenuCommand(const std::wstring& command) override;
    void UpdateEditMenu(MenuModel& menus) override;
    void UpdateFormatMenu(MenuModel& menus) override;
    bool Save() override;
    std::wstring FileName() const override { return fileName_; }
    bool SaveAs(const std::wstring& name) override;
    void FocusContent(HWND) override;

private:
    friend class QuilBoundWindow<frmDocForm>;
    LRESULT OnMessage(UINT message, WPARAM w, LPARAM l);
    LRESULT DefaultMessage(HWND window, UINT message, WPARAM w, LPARAM l) { return DefMDIChildProcW(window, message, w, l); }
    void OnWindowGone();
    // The document became the active one (the first time: it starts clean, nothing selected).
    void OnActivated();
    void EndSizeStep();
    // The surface, its grid and the frame at a zoom of 1, 2 or 4.
    void SetZoom(int zoom);
    void CreateToolbar();
    void WireSurface();
    void LayoutContainer();
    void LayoutDocument();
    void PlaceMarks();
    void UpdateScrollBars();
    void PaintMarks(HDC dc);
    int HandleAt(POINT point) const;
    int ReservedHeight();
    QuilVariant SurfaceObject();
    QuilVariant PropertySetObject(const corvane::PropertySet& properties);
    // The list events 137 and 138 hand the builder: surface, menu bar (, property set).
    QuilVariant MenuList(const corvane::PropertySet* properties);
    void StoreClassName(const std::string& className);
    void OnTrackFinished(int left, int top, int right, int bottom);
    void OnPropertyChange(const corvane::PropertySet& properties, const std::string& name, const std::string& value);
    void AlignControls(corvane::AlignEdge edge);
    void SizeControls(corvane::SizeRule rule);
    void ShowFormProperties();

    FormHost& host_;
    DocumentWindowKeeper keeper_{L"frmDocForm"};
    std::shared_ptr<frmDocForm*> lifeline_ = std::make_shared<frmDocForm*>(this);
    std::unique_ptr<FormSurface> surface_;
    MenuBar menu_;
    HWND toolbar_ = nullptr;
    HWND container_ = nullptr;
    HWND hScroll_ = nullptr, vScroll_ = nullptr;
    std::wstring fileName_;
    int gridX_ = 8, gridY_ = 8;
    COLORREF background_ = RGB(255, 255, 255);
    bool active_ = false;     // from the first activation on
    bool busy_ = false;       // while created or loaded
    bool moving_ = false;     // while the document itself moves the container
    int dragHandle_ = 0;      // 1 corner, 2 right edge, 3 bottom edge
    POINT dragOffset_{};      // container size minus the cursor at the drag's start
    bool sizeStepOpen_ = false;  // the form's size step, open while a handle is dragged
    RECT marks_[3]{}, handles_[3]{};
};
