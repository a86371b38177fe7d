/*
 * Finds event handlers in a control's entry table and calls them on the form that owns the
 * control. It also writes a line to the debugger output for a handler that was not called.
 */
#include <cstdio>

#include "quil/QuilControl.h"
#include "quil/QuilWindow.h"

const char kQuilHandlerEntry[] = "";

void quil::events::ReportMismatch(const char* what) {
    char text[256];
    std::snprintf(text, sizeof text, "Quillon runtime: event handler not called: %s\n", what);
    OutputDebugStringA(text);
}

const QuilEventEntry* QuilEventSource::Find(DISPID id) const {
    if (!first_) return nullptr;
    // The table ends at an entry with no name or with kind -1, and only entries with a thunk count
    // as handlers.
    for (const QuilEventEntry* entry = first_; entry->name && entry->kind != -1; ++entry)
        if (entry->dispid == id && entry->thunk) return entry;
    return nullptr;
}

bool QuilEventSource::Fire(QuilControl* sender, QuilWindow* form, DISPID id, VARIANTARG* args, int count) const {
    const QuilEventEntry* entry = Find(id);
    bool called = false;
    // No handler runs without a form or while the form is tearing down. The sender is recorded on
    // the form before the call.
    if (entry && form && !form->IsTearingDown()) {
        form->m_pSender = sender;
        if (id == kQuilEventMouseMove) form->NotifyOthers();
        called = entry->thunk(form, args, count);
    }
    // The arguments are cleared whether or not a handler ran.
    for (int i = 0; i < count; ++i) VariantClear(&args[i]);
    return called;
}
