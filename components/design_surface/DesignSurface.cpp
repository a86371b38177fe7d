// The public face of the surface: the contract's names, handed to the window behind it.
#include "DesignSurface.h"

#include "FormPreview.h"
#include "SurfaceClipboard.h"
#include "SurfaceWindow.h"
#include "quil/QuilActiveXHost.h"

namespace corvane {

// ---- Controls ----

int SurfaceControls::count() const { return static_cast<int>(surface_.Document().ControlCount()); }

// Counts the document's selection entries rather than asking the window.
int SurfaceControls::CountSelected() const { return static_cast<int>(surface_.Document().Selection().size()); }

std::optional<PropertySet> SurfaceControls::Item(int index) const {
    FormDocument& document = surface_.Document();
    // Out-of-range indexes give none rather than failing: with three controls, Item(-1) and
    // Item(3) both return nullopt.
    if (index < 0 || static_cast<std::size_t>(index) >= document.ControlCount()) return std::nullopt;
    // The property set is built from the control's Id, not from the index, so it still names the
    // same control when the text order later changes.
    return PropertySet(document, document.ControlAt(static_cast<std::size_t>(index)).Id());
}

std::optional<PropertySet> SurfaceControls::Item(std::string_view name) const {
    FormDocument& document = surface_.Document();
    // FindByName yields none for an unknown name, and that none is passed straight on.
    const std::optional<ControlId> id = document.FindByName(name);
    if (!id) return std::nullopt;
    return PropertySet(document, *id);
}

std::optional<PropertySet> SurfaceControls::CreateControl(std::string_view toolKey, std::string_view, int left, int top,
                                                          int right, int bottom) {
    // The text argument is unnamed and never read; each control made here is reported with
    // kCreatedByCall, and the four coordinates go into the Rect as given.
    return surface_.CreateControlAt(toolKey, Rect{left, top, right, bottom}, kCreatedByCall);
}

void SurfaceControls::SelectAllControls(bool select) { surface_.SelectAll(select); }

void SurfaceControls::BringSelectedToFront() { surface_.BringToFront(); }

void SurfaceControls::SendSelectedToBack() { surface_.SendToBack(); }

bool SurfaceControls::EnumControls(
    const std::function<bool(std::string_view Name, std::string_view szClass)>& callback) const {
    // Returns whatever the document's enumeration returns, so the callback's false reaches the
    // caller unchanged.
    return surface_.Document().EnumerateControls(callback);
}

// ---- the surface ----

std::unique_ptr<DesignSurface> DesignSurface::Create(HWND parent, const RECT& place, SurfaceEvents events) {
    // The window is made first; when it cannot be, no DesignSurface is built at all.
    std::unique_ptr<SurfaceWindow> window = SurfaceWindow::Create(parent, place);
    if (!window) return nullptr;
    // The constructor is private, so the object is made with new inside this static member rather
    // than with make_unique.
    std::unique_ptr<DesignSurface> surface(new DesignSurface());
    window->events = std::move(events);
    // SurfaceControls keeps a reference to the SurfaceWindow object. Moving the unique_ptr on the
    // next line moves only the pointer, so the reference stays valid. The dereference must come
    // before that move, because window is null afterwards.
    surface->controls_ = std::make_unique<SurfaceControls>(*window);
    surface->window_ = std::move(window);
    return surface;
}

// Defined here, where SurfaceWindow is a complete type, so the unique_ptr members can delete it.
DesignSurface::~DesignSurface() = default;

HWND DesignSurface::Window() const { return window_->Window(); }
void DesignSurface::SetEvents(SurfaceEvents events) { window_->events = std::move(events); }

bool DesignSurface::Load(const std::filesystem::path& file) { return window_->Load(file); }
bool DesignSurface::Save(const std::filesystem::path& file) { return window_->Save(file); }
const std::filesystem::path& DesignSurface::FileName() const { return window_->FileName(); }
const std::string& DesignSurface::LastError() const { return window_->LastError(); }
bool DesignSurface::Dirty() const { return window_->Document().Dirty(); }
void DesignSurface::SetDirty(bool dirty) { window_->Document().SetDirty(dirty); }
bool DesignSurface::CreateBackup() const { return window_->createBackup; }
void DesignSurface::SetCreateBackup(bool backup) { window_->createBackup = backup; }

int DesignSurface::GridSizeX() const { return window_->GridSizeX(); }
// SetGrid takes both steps, so each setter passes along the current value of the other axis
// unchanged.
void DesignSurface::SetGridSizeX(int pixels) { window_->SetGrid(pixels, window_->GridSizeY()); }
int DesignSurface::GridSizeY() const { return window_->GridSizeY(); }
void DesignSurface::SetGridSizeY(int pixels) { window_->SetGrid(window_->GridSizeX(), pixels); }
bool DesignSurface::ShowGrid() const { return window_->ShowGrid(); }
void DesignSurface::SetShowGrid(bool show) { window_->SetShowGrid(show); }
int DesignSurface::UserPointer() const { return window_->Tool(); }
void DesignSurface::SetUserPointer(int index, std::string_view kindKey) {
    // The view is copied into a std::string before it reaches the window.
    window_->SetTool(index, std::string(kindKey));
}
int DesignSurface::Zoom() const { return window_->Zoom(); }
bool DesignSurface::SetZoom(int zoom) { return window_->SetZoom(zoom); }

bool DesignSurface::Cut(HWND owner) { return window_->Cut(owner); }
bool DesignSurface::Copy(HWND owner) { return window_->Copy(owner); }
bool DesignSurface::Paste(HWND owner) { return window_->Paste(owner); }
bool DesignSurface::Delete() { return window_->Delete(); }
bool DesignSurface::Duplicate() { return window_->Duplicate(); }
// Answered from the clipboard's contents alone, without the window.
bool DesignSurface::CanPaste() const { return ClipboardHasControls(); }
bool DesignSurface::Undo() { return window_->Undo(); }
bool DesignSurface::Redo() { return window_->Redo(); }
bool DesignSurface::CanUndo() const { return window_->Document().CanUndo(); }
bool DesignSurface::CanRedo() const { return window_->Document().CanRedo(); }
void DesignSurface::Align(AlignEdge edge) { window_->Align(edge); }
void DesignSurface::SizeTo(SizeRule rule) { window_->SizeTo(rule); }

std::vector<std::string> DesignSurface::TabOrder() const {
    std::vector<std::string> names;
    const FormDocument& document = window_->Document();
    // Each id in tab order is turned into its control's current name.
    for (const ControlId id : corvane::TabOrder(document)) names.emplace_back(document.Find(id)->Name());
    return names;
}

void DesignSurface::SetTabOrder(const std::vector<std::string>& names) {
    FormDocument& document = window_->Document();
    std::vector<ControlId> order;
    // Names with no control are dropped without notice: ["cmdOk", "nope", "txtName"] gives an
    // order of two ids.
    for (const std::string& name : names)
        if (const std::optional<ControlId> id = document.FindByName(name)) order.push_back(*id);
    corvane::SetTabOrder(document, order);
}

void DesignSurface::Refresh() { window_->Refresh(); }
void DesignSurface::SetFocus() {
    // Focus and moves are only asked for while the window handle is non-null.
    if (window_->Window()) ::SetFocus(window_->Window());
}
void DesignSurface::Move(int left, int top, int width, int height) {
    // The final TRUE makes the system repaint the surface at its new place.
    if (window_->Window()) MoveWindow(window_->Window(), left, top, width, height, TRUE);
}

// The form's own properties are reached through the reserved kFormId rather than a control's id.
PropertySet DesignSurface::FormProperties() { return PropertySet(window_->Document(), kFormId); }
SurfaceControls& DesignSurface::Controls() { return *controls_; }

HWND DesignSurface::Preview(HWND owner) { return ShowFormPreview(window_->Document(), owner); }

QuilComPtr<IDispatch> DesignSurface::ActiveXObject(std::string_view name) const {
    const std::optional<ControlId> id = window_->Document().FindByName(name);
    // An unknown name, or a control with no ActiveX host (another kind), yields a null dispatch.
    QuilActiveXHost* host = id ? window_->Live().ActiveX(*id) : nullptr;
    return QuilComPtr<IDispatch>(host ? host->GetControlDispatch() : nullptr);
}

bool DesignSurface::CommitActiveXState(std::string_view name) {
    const std::optional<ControlId> id = window_->Document().FindByName(name);
    // An unknown name gives false without calling CommitActiveX.
    return id && window_->CommitActiveX(*id);
}

PagesShown DesignSurface::ShowPropertyPages(std::string_view name, HWND owner) {
    const std::optional<ControlId> id = window_->Document().FindByName(name);
    // An unknown name reports NoPages, the same as a control that names no pages.
    return id ? window_->ShowPropertyPages(*id, owner) : PagesShown::NoPages;
}

void DesignSurface::SetPropertyFrame(PropertyFrame frame) { window_->propertyFrame = std::move(frame); }

FormDocument& DesignSurface::Document() { return window_->Document(); }
std::uint32_t DesignSurface::CanvasPixel(int x, int y) { return window_->CanvasPixel(x, y); }

}  // namespace corvane
