// Corvane's design surface: the window that shows one designed form exactly as the running
// program will show it, and turns the user's gestures into operations on the form document.
// Each form document window of the environment hosts one.
//
// The contract, as the form document uses it:
//
//   auto surface = DesignSurface::Create(container, place, events);
//   surface->Load(L"C:\\app\\frmMain.form");           // the .form with its .dtx
//   surface->SetGridSizeX(8 * zoom); surface->SetZoom(zoom);
//   surface->SetUserPointer(3, "Control!Button");      // a toolbox tool; 0 is the pointer
//   ... the user draws: events.TrackFinished(l, t, r, b) -> Controls().CreateControl(key, "", l, t, r, b)
//   surface->Save();                                     // the loaded file (a backup when asked)
//
// Coordinates handed in and out are form pixels at zoom 1, the model's own. GridSizeX and
// GridSizeY are window pixels, as the form document sets them (the grid setting times the
// zoom): the form's grid is GridSize / Zoom.
//
// Gestures: a tool draws a rubber band (snapped to the grid) and raises TrackFinished (the
// surface makes the control itself, and goes back to the pointer, when no one takes the
// rectangle); click selects, Shift adds, Ctrl toggles, a band on the form selects what it
// touches; dragging moves the selection (snapped), the eight handles size it (snapped);
// arrow keys move to the next grid line (Ctrl: one pixel; Shift: size instead); Delete;
// Ctrl+A, Ctrl+Z, Ctrl+Y (also Ctrl+Shift+Z), Ctrl+X, Ctrl+C, Ctrl+V, Ctrl+D (duplicate);
// Tab and Shift+Tab select the next and previous control in tab order; Escape drops the
// gesture in progress. Every gesture is one step of the undo history.
#pragma once

#include <windows.h>
#include <oaidl.h>
#include <ocidl.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FormDocument.h"
#include "FormEditing.h"
#include "PropertySet.h"
#include "quil/QuilOwners.h"

namespace corvane {

class SurfaceWindow;

// Status bits of NewPropertySetCreated: how the control came to be.
enum NewControlStatus : int {
    kCreatedByCall = 1,   // Controls().CreateControl (a tool's rectangle, or code)
    kCreatedByTool = 2,   // drawn with a tool whose rectangle nobody took
    kCreatedByPaste = 4,
    kCreatedByDuplicate = 8,
};

// Mouse buttons and shift state as MouseUp reports them.
enum SurfaceButton : int { kLeftButton = 1, kRightButton = 2, kMiddleButton = 4 };
enum SurfaceShift : int { kShiftDown = 1, kCtrlDown = 2, kAltDown = 4 };

// The surface's events. Each is optional; none may throw.
struct SurfaceEvents {
    std::function<void()> GotFocus;
    std::function<void(const std::string& text)> SetStatusText;
    std::function<void()> DblClick;
    // After every button release on the surface; x and y in form pixels.
    std::function<void(int button, int shift, int x, int y)> MouseUp;
    // While a control is moved or sized, or a band is drawn: the rectangle it would take.
    std::function<void(int left, int top, int right, int bottom)> RequestPositionChange;
    // A rectangle drawn with a tool (UserPointer not 0): the document makes the control.
    std::function<void(int left, int top, int right, int bottom)> TrackFinished;
    // One control selected (its property set), or none (the form's).
    std::function<void(PropertySet properties)> SelectionChange;
    std::function<void()> MultipleSelection;
    // A property changed through a property set asking to notify, or by a gesture (the
    // first selected control's "(Left)" after a move, "(Width)" after sizing).
    std::function<void(PropertySet properties, const std::string& name, const std::string& value)> PropertyChange;
    std::function<void(int status, PropertySet properties)> NewPropertySetCreated;
    std::function<void(bool dirty)> Dirty;
};

// How ShowPropertyPages went: the control names no pages of its own (a built-in kind has
// its pages in the properties window), or the frame could not be shown or its result kept.
enum class PagesShown { Shown, NoPages, Failed };

// Shows pages for an object, modally, as OleCreatePropertyFrame does.
using PropertyFrame = std::function<HRESULT(HWND owner, const std::wstring& caption, IUnknown* object, const CAUUID& pages)>;

class DesignSurface;

// The form's controls, as the contract names them.
class SurfaceControls {
public:
    explicit SurfaceControls(SurfaceWindow& surface) : surface_(surface) {}
    int count() const;
    int CountSelected() const;
    // By index from 0 in text order, or by name (ignoring case); none when there is none.
    std::optional<PropertySet> Item(int index) const;
    std::optional<PropertySet> Item(std::string_view name) const;
    // A control of a kind key ("Control!Button", "Shape!Rect", a ProgID or "{CLSID}") at a
    // rectangle (corners in any order; a click's empty rectangle gives the kind's default
    // size); the text is not used. An ActiveX control is made in design mode and its state
    // written into its block. None when the kind cannot be made.
    std::optional<PropertySet> CreateControl(std::string_view toolKey, std::string_view text, int left, int top,
                                             int right, int bottom);
    void SelectAllControls(bool select);
    void BringSelectedToFront();
    void SendSelectedToBack();
    // Name and kind of each control in text order; the callback returns false to stop.
    bool EnumControls(const std::function<bool(std::string_view Name, std::string_view szClass)>& callback) const;

private:
    SurfaceWindow& surface_;
};

class DesignSurface {
public:
    // The surface as a child window of parent, at place (the parent's client pixels).
    // Null when the window cannot be made.
    static std::unique_ptr<DesignSurface> Create(HWND parent, const RECT& place, SurfaceEvents events = {});
    ~DesignSurface();
    DesignSurface(const DesignSurface&) = delete;
    DesignSurface& operator=(const DesignSurface&) = delete;

    HWND Window() const;
    void SetEvents(SurfaceEvents events);

    // ---- files ----
    // The .form file and the .dtx beside it; false (and the form as it was) when it cannot
    // be read or is no form description.
    bool Load(const std::filesystem::path& file);
    // Saves safely (a temporary file, then one replace; a backup first when CreateBackup).
    // An empty path saves to the loaded file; another path becomes the surface's file.
    bool Save(const std::filesystem::path& file = {});
    const std::filesystem::path& FileName() const;
    // Why the last Load, Save, Paste or CommitActiveXState failed.
    const std::string& LastError() const;
    bool Dirty() const;
    void SetDirty(bool dirty);
    bool CreateBackup() const;
    void SetCreateBackup(bool backup);

    // ---- settings ----
    int GridSizeX() const;
    void SetGridSizeX(int pixels);
    int GridSizeY() const;
    void SetGridSizeY(int pixels);
    bool ShowGrid() const;
    void SetShowGrid(bool show);
    // The toolbox tool: its button index (0 = pointer) and its kind key.
    int UserPointer() const;
    void SetUserPointer(int index, std::string_view kindKey = {});
    int Zoom() const;
    // 1, 2 or 4; false (and no change) for anything else.
    bool SetZoom(int zoom);

    // ---- commands ----
    bool Cut(HWND owner);
    bool Copy(HWND owner);
    bool Paste(HWND owner);
    bool Delete();
    bool Duplicate();
    bool CanPaste() const;
    bool Undo();
    bool Redo();
    bool CanUndo() const;
    bool CanRedo() const;
    // Over the selection, with the first-selected control as the reference.
    void Align(AlignEdge edge);
    void SizeTo(SizeRule rule);
    // Control names in tab order; SetTabOrder numbers the named ones first, in that order.
    std::vector<std::string> TabOrder() const;
    void SetTabOrder(const std::vector<std::string>& names);

    void Refresh();
    void SetFocus();
    void Move(int left, int top, int width, int height);

    PropertySet FormProperties();
    SurfaceControls& Controls();

    // The form as the running program will show it, in a modeless window of the runtime.
    HWND Preview(HWND owner);

    // ---- ActiveX controls in design mode ----
    // The control's own object (for its properties and property pages); null for another kind.
    QuilComPtr<IDispatch> ActiveXObject(std::string_view name) const;
    // Writes the control's current state into its block (one undoable step).
    bool CommitActiveXState(std::string_view name);
    // The control's own property pages, modal over owner; what they change is written into
    // its block afterwards.
    PagesShown ShowPropertyPages(std::string_view name, HWND owner);
    // Tests show the pages through their own frame.
    void SetPropertyFrame(PropertyFrame frame);

    // ---- for the environment's tests and tools ----
    FormDocument& Document();
    // The form's picture at zoom 1 as the surface composed it (0x00RRGGBB), after painting.
    std::uint32_t CanvasPixel(int x, int y);

private:
    DesignSurface() = default;
    std::unique_ptr<SurfaceWindow> window_;
    std::unique_ptr<SurfaceControls> controls_;
};

}  // namespace corvane
