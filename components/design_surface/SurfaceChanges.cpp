// The form document changed: the runtime's controls follow, the changed areas are shown
// again, and the form document window hears what it needs to.
#include "SurfaceWindow.h"

namespace corvane {

void SurfaceWindow::OnDocumentChanged(const FormChange& change) {
    DirtyAreas dirty;
    live_.Apply(change, dirty);
    for (const Rect& area : dirty) InvalidateForm(area);
    const FormBlock& form = document_.Form();
    const int width = form.Width(), height = form.Height();
    if (width != formWidth_ || height != formHeight_) {
        formWidth_ = width;
        formHeight_ = height;
        if (live_.Picture()) InvalidateAll();  // the form's picture is stretched over it
    }
    RefreshOverlays();
    // A control made again out of view brings no paint with it (nothing there is shown).
    ScheduleMakeAhead();

    // Told after everything is in step: a listener may act on the surface again.
    if (change.dirty && events.Dirty) events.Dirty(document_.Dirty());
    if (change.selection || change.reloaded) RaiseSelection();
    if (events.PropertyChange)
        for (const PropertyNote& note : change.properties)
            if (document_.Find(note.id)) events.PropertyChange(Properties(note.id), note.name, note.value);
}

void SurfaceWindow::RaiseSelection() {
    const auto& selection = document_.Selection();
    if (selection.size() > 1) {
        if (events.MultipleSelection) events.MultipleSelection();
        return;
    }
    if (events.SelectionChange) events.SelectionChange(Properties(selection.empty() ? kFormId : selection.front()));
}

}  // namespace corvane
