// The commands of the form document window: files, clipboard, undo, z-order, aligning,
// making controls, and writing back an ActiveX control's state.
#include <algorithm>

#include "ActiveXState.h"
#include "FormClipboard.h"
#include "FormContent.h"
#include "FormFiles.h"
#include "SurfaceClipboard.h"
#include "SurfaceWindow.h"
#include "quil/QuilActiveXHost.h"
#include "quil/form/ControlKinds.h"

namespace corvane {
namespace {

// How far pasted controls move so that they do not land exactly on controls of the form:
// one grid step at a time, for a copy pasted into its own form.
void PasteOffset(const FormDocument& document, const ClipboardPayload& payload, int gridX, int gridY, int& dx,
                 int& dy) {
    // The offsets start at zero, so a paste that overlaps nothing lands where it was copied.
    dx = dy = 0;
    // The clipboard text holds only control blocks, so it is wrapped in a form so that the parser
    // accepts it.
    const FormContent pasted = ParseFormContent("BeginForm Form\r" + payload.text + "\rEndForm\r");
    std::vector<Rect> existing;
    for (std::size_t i = 0; i < document.ControlCount(); ++i) existing.push_back(ControlRect(document.ControlAt(i)));
    // A paste "lands" only when some pasted control's rectangle equals an existing one exactly.
    // Example: a copy pasted into its own form with grid 8 moves to 8,8, then to 16,16 if that
    // spot is taken too. After 50 steps the last offset is kept unchecked.
    for (int attempt = 0; attempt < 50; ++attempt) {
        const bool lands = std::any_of(pasted.controls.begin(), pasted.controls.end(), [&](const FormBlock& block) {
            const Rect moved = OffsetRect(ControlRect(block), dx, dy);
            return std::find(existing.begin(), existing.end(), moved) != existing.end();
        });
        if (!lands) return;
        dx += gridX;
        dy += gridY;
    }
}

}  // namespace

bool SurfaceWindow::Load(const std::filesystem::path& file) {
    // A drag or other gesture in progress is dropped before the document is replaced.
    gestures_.Cancel();
    std::string error;
    if (!LoadFormFile(document_, file, error)) {
        error_ = error;
        return false;
    }
    file_ = file;
    error_.clear();
    return true;
}

bool SurfaceWindow::Save(const std::filesystem::path& file) {
    // An empty argument means saving to the form's current file; a form never loaded or saved has
    // none.
    const std::filesystem::path target = file.empty() ? file_ : file;
    if (target.empty()) {
        error_ = "the form has no file yet";
        return false;
    }
    std::string error;
    if (!SaveFormFile(document_, target, createBackup, error)) {
        error_ = error;
        return false;
    }
    file_ = target;
    error_.clear();
    return true;
}

bool SurfaceWindow::Copy(HWND owner) {
    if (document_.Selection().empty()) return false;
    // Only the clipboard step can fail here, so its failure is reported as the clipboard not
    // opening.
    if (!PutControlsOnClipboard(owner, CopySelection(document_))) {
        error_ = "the clipboard could not be opened";
        return false;
    }
    return true;
}

bool SurfaceWindow::Cut(HWND owner) {
    // Deleted only once the clipboard holds them.
    if (!Copy(owner)) return false;
    // Copy has already put the selection on the clipboard when this runs.
    CutSelection(document_);
    return true;
}

bool SurfaceWindow::Paste(HWND owner) {
    const std::optional<ClipboardPayload> payload = ControlsFromClipboard(owner);
    if (!payload) {
        error_ = "the clipboard holds no controls";
        return false;
    }
    int dx = 0, dy = 0;
    // The grid is in window pixels and the offset in form pixels, so each step is divided by the
    // zoom and kept at least 1. Example: grid 8 at zoom 2 gives steps of 4.
    PasteOffset(document_, *payload, std::max(1, gridX_ / zoom_), std::max(1, gridY_ / zoom_), dx, dy);
    const std::vector<ControlId> pasted = corvane::Paste(document_, *payload, dx, dy);
    if (pasted.empty()) {
        error_ = "the clipboard's controls cannot be pasted";
        return false;
    }
    // Each pasted control is announced as a new property set with the paste status.
    if (events.NewPropertySetCreated)
        for (const ControlId id : pasted) events.NewPropertySetCreated(kCreatedByPaste, Properties(id));
    return true;
}

bool SurfaceWindow::Delete() { return DeleteSelection(document_) > 0; }

bool SurfaceWindow::Duplicate() {
    const std::vector<ControlId> copies =
        DuplicateSelection(document_, std::max(1, gridX_ / zoom_), std::max(1, gridY_ / zoom_));
    if (events.NewPropertySetCreated)
        for (const ControlId id : copies) events.NewPropertySetCreated(kCreatedByDuplicate, Properties(id));
    return !copies.empty();
}

bool SurfaceWindow::Undo() {
    gestures_.Cancel();
    // Undo and redo can change the form's size without a property note, so they run through
    // TellFormSizeAfter.
    return TellFormSizeAfter([&] { return document_.Undo(); });
}

bool SurfaceWindow::Redo() {
    gestures_.Cancel();
    return TellFormSizeAfter([&] { return document_.Redo(); });
}

bool SurfaceWindow::TellFormSizeAfter(const std::function<bool()>& step) {
    // The size is taken before the step so that a change can be detected after it.
    const int width = document_.Form().Width(), height = document_.Form().Height();
    const bool done = step();
    // The form document's frame follows the form's size; undo changes it without a note.
    if (done && events.PropertyChange && (document_.Form().Width() != width || document_.Form().Height() != height)) {
        const PropertySet form = Properties(kFormId);
        events.PropertyChange(form, "(Width)", form.GetPropertyValue("(Width)"));
    }
    return done;
}

void SurfaceWindow::Align(AlignEdge edge) { AlignControls(document_, edge, AlignReference::FirstSelected); }

void SurfaceWindow::SizeTo(SizeRule rule) { SizeControls(document_, rule); }

void SurfaceWindow::BringToFront() { corvane::BringToFront(document_, document_.Selection()); }

void SurfaceWindow::SendToBack() { corvane::SendToBack(document_, document_.Selection()); }

void SurfaceWindow::SelectAll(bool select) { document_.SelectAll(select); }

std::optional<PropertySet> SurfaceWindow::CreateControlAt(std::string_view kindKey, const Rect& rect, int status) {
    // When a caller already has a step open, this joins it instead of opening its own.
    const bool ownStep = !document_.InStep();
    // One step for the control and the state an ActiveX control writes into it.
    document_.BeginStep("Create");
    const ControlId id = CreateControl(document_, kindKey, rect);
    bool made = id != 0;
    // A key the kind table does not know is an ActiveX control; it counts as made only when its
    // live object exists, is not a placeholder, and has an IUnknown.
    if (made && !quil::form::FindControlKind(kindKey)) {
        const LiveControl* live = live_.Find(id);
        QuilActiveXHost* host = live_.ActiveX(id);
        made = live && live->family != ControlFamily::Missing && host && host->GetControlUnknown();
        if (made) {
            std::string error;
            // The object returned by Keep lives until the end of this block, across the state
            // save.
            const LiveControls::KeptObject kept = live_.Keep(id);
            SaveActiveXState(document_, id, host->GetControlUnknown(), error);  // a control that cannot save keeps its block
        }
    }
    // A control made in the document but not by the runtime is taken back out.
    if (!made && id != 0) {
        if (ownStep) {
            // With its own step, cancelling drops the new control; EndStep is not reached on this
            // path.
            document_.CancelStep();
            return std::nullopt;
        }
        // Inside a caller's step the control is deleted as part of that step.
        DeleteControls(document_, {id});
    }
    document_.EndStep();
    // Listeners hear about the control only after the step has ended.
    if (!made) return std::nullopt;
    PropertySet properties = Properties(id);
    if (events.NewPropertySetCreated) events.NewPropertySetCreated(status, properties);
    return properties;
}

bool SurfaceWindow::CommitActiveX(ControlId id) {
    QuilActiveXHost* host = live_.ActiveX(id);
    // Only a live ActiveX host with a control object can write its state into the document.
    if (!host || !host->GetControlUnknown()) {
        error_ = "no ActiveX control of that name";
        return false;
    }
    std::string error;
    // The object returned by Keep is held for the whole save, as in CreateControlAt.
    const LiveControls::KeptObject kept = live_.Keep(id);
    const bool saved = SaveActiveXState(document_, id, host->GetControlUnknown(), error);
    if (!saved) error_ = error;
    return saved;
}

void SurfaceWindow::Refresh() {
    DirtyAreas dirty;
    // The live controls repaint first so that the invalidated surface shows their new pictures.
    live_.Repaint(dirty);
    InvalidateAll();
    // UpdateWindow paints at once instead of waiting for the next paint message.
    if (window_) UpdateWindow(window_);
}

}  // namespace corvane
