// FormSurface: a designed form's surface as the environment uses it. A child window that
// shows one form as the running program will show it and turns the user's gestures into
// operations on the form model; the form document, the properties window and the add-ins'
// surface face work through it. The environment reaches the design surface component only
// through this contract and gets one only from CreateFormSurface(), so another surface (or
// a fake in a test) can take its place.
//
// What the surface hands out of the form (property sets, the form document with its
// selection, undo steps and change notices, alignment and sizing rules) is the portable form
// model's own plain data: it belongs to the form, not to the surface that shows it.
//
// Coordinates handed in and out are form pixels at zoom 1. GridSizeX and GridSizeY are
// window pixels (the grid setting times the zoom).
#pragma once

#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "FormDocument.h"
#include "FormEditing.h"
#include "PropertySet.h"

// The surface's events. Each is optional; none may throw.
struct FormSurfaceEvents {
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
    std::function<void(corvane::PropertySet properties)> SelectionChange;
    std::function<void()> MultipleSelection;
    // A property changed through a property set asking to notify, or by a gesture.
    std::function<void(corvane::PropertySet properties, const std::string& name, const std::string& value)>
        PropertyChange;
    // status: how the control came to be (FormSurface::kCreatedBy...).
    std::function<void(int status, corvane::PropertySet properties)> NewPropertySetCreated;
    std::function<void(bool dirty)> Dirty;
};

// The form's controls.
class FormSurfaceControls {
public:
    virtual ~FormSurfaceControls() = default;
    virtual int count() const = 0;
    virtual int CountSelected() const = 0;
    // By index from 0 in text order, or by name (ignoring case); none when there is none.
    virtual std::optional<corvane::PropertySet> Item(int index) const = 0;
    virtual std::optional<corvane::PropertySet> Item(std::string_view name) const = 0;
    // A control of a kind key ("Control!Button", "Shape!Rect", a ProgID or "{CLSID}") at a
    // rectangle (corners in any order; a click's empty rectangle gives the kind's default
    // size); the text is not used. None when the kind cannot be made.
    virtual std::optional<corvane::PropertySet> CreateControl(std::string_view toolKey, std::string_view text, int left,
                                                              int top, int right, int bottom) = 0;
    virtual void SelectAllControls(bool select) = 0;
    virtual void BringSelectedToFront() = 0;
    virtual void SendSelectedToBack() = 0;
    // Name and kind of each control in text order; the callback returns false to stop.
    virtual bool EnumControls(const std::function<bool(std::string_view Name, std::string_view szClass)>& callback) const = 0;
};

class FormSurface {
public:
    // Mouse buttons as MouseUp reports them.
    enum Button : int { kLeftButton = 1, kRightButton = 2, kMiddleButton = 4 };
    // Status bits of NewPropertySetCreated.
    enum NewControlStatus : int { kCreatedByCall = 1, kCreatedByTool = 2, kCreatedByPaste = 4, kCreatedByDuplicate = 8 };
    // How ShowPropertyPages went: the control names no pages of its own (a built-in kind has
    // its pages in the properties window), or the frame could not be shown or its result kept.
    enum class PagesShown { Shown, NoPages, Failed };

    virtual ~FormSurface() = default;

    // --- the window ---
    virtual HWND Window() const = 0;
    virtual void SetEvents(FormSurfaceEvents events) = 0;
    virtual void Refresh() = 0;
    virtual void SetFocus() = 0;
    virtual void Move(int left, int top, int width, int height) = 0;

    // --- the file ---
    // The .form file and the .dtx beside it; false (and the form as it was) when it cannot
    // be read or is no form description.
    virtual bool Load(const std::filesystem::path& file) = 0;
    // Saves safely (a backup first when CreateBackup). An empty path saves to the loaded
    // file; another path becomes the surface's file.
    virtual bool Save(const std::filesystem::path& file = {}) = 0;
    // Why the last Load, Save or Paste failed, or the property pages could not be shown.
    virtual const std::string& LastError() const = 0;
    virtual bool Dirty() const = 0;
    virtual void SetDirty(bool dirty) = 0;
    virtual void SetCreateBackup(bool backup) = 0;

    // --- settings ---
    virtual int GridSizeX() const = 0;
    virtual void SetGridSizeX(int pixels) = 0;
    virtual int GridSizeY() const = 0;
    virtual void SetGridSizeY(int pixels) = 0;
    // The toolbox tool: its button index (0 = pointer) and its kind key.
    virtual int UserPointer() const = 0;
    virtual void SetUserPointer(int index, std::string_view kindKey = {}) = 0;
    virtual int Zoom() const = 0;
    // 1, 2 or 4; false (and no change) for anything else.
    virtual bool SetZoom(int zoom) = 0;

    // --- commands ---
    virtual bool Cut(HWND owner) = 0;
    virtual bool Copy(HWND owner) = 0;
    virtual bool Paste(HWND owner) = 0;
    virtual bool Delete() = 0;
    virtual bool Duplicate() = 0;
    virtual bool CanPaste() const = 0;
    virtual bool Undo() = 0;
    virtual bool Redo() = 0;
    virtual bool CanUndo() const = 0;
    virtual bool CanRedo() const = 0;
    // Over the selection, with the first-selected control as the reference.
    virtual void Align(corvane::AlignEdge edge) = 0;
    virtual void SizeTo(corvane::SizeRule rule) = 0;

    // --- the form ---
    virtual corvane::PropertySet FormProperties() = 0;
    virtual FormSurfaceControls& Controls() = 0;
    // The form model the surface shows: its selection, undo steps and change notices.
    virtual corvane::FormDocument& Document() = 0;
    // The form as the running program will show it, in a modeless window.
    virtual HWND Preview(HWND owner) = 0;
    // The named ActiveX control's own property pages, modal over owner.
    virtual PagesShown ShowPropertyPages(std::string_view name, HWND owner) = 0;

    // For tests: the form's picture at zoom 1 as the surface composed it (0x00RRGGBB).
    virtual std::uint32_t CanvasPixel(int x, int y) = 0;
};

// The one place a surface comes from: the environment's own design surface, as a child
// window of parent at place (the parent's client pixels). Null when the window cannot be made.
std::unique_ptr<FormSurface> CreateFormSurface(HWND parent, const RECT& place, FormSurfaceEvents events = {});
