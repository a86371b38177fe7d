/*
 * Turns the designer's commands into document edits: creating and deleting controls, moving,
 * sizing and aligning them, setting a property on several, and changing z-order and tab order.
 * Each command opens an EditStep, so it becomes one undo entry of its own, or joins a gesture step
 * the caller holds open. Id lists are first filtered by Existing so that ids of the form, of
 * removed controls or repeated ones never reach the document. Geometry is read through ControlRect
 * and written through SetControlRect, which writes only the values that differ.
 */
#include "FormEditing.h"

#include <algorithm>
#include <limits>

#include "ControlNames.h"
#include "NewBlocks.h"
#include "PropertySet.h"

namespace corvane {
namespace {

using quil::form::PropertySection;

// Built-in kinds are always accepted; any other key is written as the control's kind, so it must
// be non-empty, must not start with "Control!" and must not be a shape key.
bool IsUsableKindKey(std::string_view key) {
    if (quil::form::FindControlKind(key)) return true;
    if (key.empty() || key.substr(0, 8) == "Control!" || quil::form::IsShapeKey(key)) return false;
    // The kind is the argument of a keyword line: a blank would split it, "=" would make
    // the line a property line.
    return std::none_of(key.begin(), key.end(), [](char c) { return IsBlankByte(c) || c == '='; });
}

// One past the highest TabIndex present, or 0 when no control has one; values 0 and 3 give 4.
int NextTabIndex(const FormDocument& document) {
    int next = 0;
    for (std::size_t i = 0; i < document.ControlCount(); ++i) {
        const FormBlock& block = document.ControlAt(i);
        if (block.FindProperty("TabIndex") >= 0) next = std::max(next, block.IntegerValue("TabIndex", 0) + 1);
    }
    return next;
}

// Keeps the callers' order, dropping the form, removed controls and repeats.
std::vector<ControlId> Existing(const FormDocument& document, const std::vector<ControlId>& ids) {
    std::vector<ControlId> existing;
    for (const ControlId id : ids)
        if (id != kFormId && document.IndexOf(id) >= 0 &&
            std::find(existing.begin(), existing.end(), id) == existing.end())
            existing.push_back(id);
    return existing;
}

std::vector<ControlId> InTextOrder(const FormDocument& document, std::vector<ControlId> ids) {
    ids = Existing(document, ids);
    // Sorted by place in text order, back of the z-order first.
    std::sort(ids.begin(), ids.end(),
              [&](ControlId a, ControlId b) { return document.IndexOf(a) < document.IndexOf(b); });
    return ids;
}

void WriteGeometry(FormDocument& document, ControlId id, std::string_view key, int value) {
    const FormBlock& block = *document.Find(id);
    // An equal value already present is left alone, so the control is not touched and observers
    // hear nothing about it.
    if (block.FindProperty(key) >= 0 && block.IntegerValue(key, 0) == value) return;
    document.Edit(id).SetProperty(key, std::to_string(value), PropertySection::Main, document.KindOf(id),
                                  document.Style());
}

}  // namespace

Rect ControlRect(const FormBlock& block) {
    // Right and bottom are left plus width and top plus height.
    return Rect{block.Left(), block.Top(), block.Left() + block.Width(), block.Top() + block.Height()};
}

ControlId CreateControl(FormDocument& document, std::string_view kindKey, const Rect& rect) {
    // An unusable key returns 0 before any step is opened, so nothing is recorded.
    if (!IsUsableKindKey(kindKey)) return 0;
    Rect bounds = RectFromCorners(rect.left, rect.top, rect.right, rect.bottom);
    // A rectangle without width or height, as from a click without a drag, gets the kind's default
    // size, or 100 by 50 when the kind is not built in.
    if (bounds.Width() == 0 || bounds.Height() == 0) {
        const quil::form::ControlKind* kind = quil::form::FindControlKind(kindKey);
        bounds.right = bounds.left + (kind ? kind->defaultWidth : 100);
        bounds.bottom = bounds.top + (kind ? kind->defaultHeight : 50);
    }
    const std::string name = UniqueControlName(document, "", NamePrefixForKind(kindKey));
    FormBlock block = NewControlBlock(kindKey, name, bounds, NextTabIndex(document), document.Style());
    EditStep step(document, "Create");
    // Appended at the end, which puts the new control in front of all others.
    const ControlId id = document.AddControl(std::move(block), document.ControlCount());
    // The selection is set inside the step, so undoing the creation brings back the previous
    // selection.
    document.SetSelection({id});
    return id;
}

int DeleteControls(FormDocument& document, const std::vector<ControlId>& ids) {
    const std::vector<ControlId> existing = Existing(document, ids);
    // Returns the number removed; nothing at all is recorded when none exists.
    if (existing.empty()) return 0;
    EditStep step(document, "Delete");
    for (const ControlId id : existing) document.RemoveControl(id);
    return static_cast<int>(existing.size());
}

int DeleteSelection(FormDocument& document) { return DeleteControls(document, document.Selection()); }

bool SetControlRect(FormDocument& document, ControlId id, const Rect& rect) {
    // A zero width or height is accepted; negative extents, the form and missing controls return
    // false.
    if (id == kFormId || !document.Find(id) || rect.Width() < 0 || rect.Height() < 0) return false;
    EditStep step(document, "Move");
    WriteGeometry(document, id, "(Top)", rect.top);
    WriteGeometry(document, id, "(Left)", rect.left);
    WriteGeometry(document, id, "(Height)", rect.Height());
    WriteGeometry(document, id, "(Width)", rect.Width());
    return true;
}

void MoveControls(FormDocument& document, const std::vector<ControlId>& ids, int dx, int dy) {
    // A zero offset opens no step.
    if (dx == 0 && dy == 0) return;
    EditStep step(document, "Move");
    for (const ControlId id : Existing(document, ids))
        SetControlRect(document, id, OffsetRect(ControlRect(*document.Find(id)), dx, dy));
}

void ResizeControls(FormDocument& document, const std::vector<ControlId>& ids, unsigned edges, int dx, int dy) {
    // The step is opened even when no id exists; a step that changed nothing adds no history
    // entry.
    EditStep step(document, "Size");
    for (const ControlId id : Existing(document, ids))
        SetControlRect(document, id, SnapResize(ControlRect(*document.Find(id)), edges, dx, dy, 1, 1));
}

int SetPropertyOnControls(FormDocument& document, const std::vector<ControlId>& ids, std::string_view name,
                          std::string_view value, bool notify) {
    const std::vector<ControlId> existing = Existing(document, ids);
    if (existing.empty()) return kSetNoControl;
    // Two controls cannot take one name.
    if (existing.size() > 1 && EqualsIgnoringCase(name, "(Name)")) return kSetNameTaken;
    // Every control is checked before any is changed, so one bad value leaves all of them as they
    // were and returns its negative status.
    for (const ControlId id : existing)
        if (const int status = PropertySet(document, id).CheckPropertyValue(name, value); status < 0) return status;
    EditStep step(document, "Set " + std::string(name));
    for (const ControlId id : existing) PropertySet(document, id).SetPropertyValue(name, value, notify);
    return kSetOk;
}

void BringToFront(FormDocument& document, const std::vector<ControlId>& ids) {
    const std::vector<ControlId> ordered = InTextOrder(document, ids);
    if (ordered.empty()) return;
    EditStep step(document, "Bring to front");
    // Controls go to the end one at a time in text order, which keeps their relative order: from A
    // B C D, bringing A and B gives B C D A and then C D A B.
    for (const ControlId id : ordered) document.MoveControl(id, document.ControlCount() - 1);
}

void SendToBack(FormDocument& document, const std::vector<ControlId>& ids) {
    const std::vector<ControlId> ordered = InTextOrder(document, ids);
    if (ordered.empty()) return;
    EditStep step(document, "Send to back");
    // The i-th control in text order goes to place i: from A B C D, sending C and D gives C A B D
    // and then C D A B.
    for (std::size_t i = 0; i < ordered.size(); ++i) document.MoveControl(ordered[i], i);
}

std::vector<ControlId> TabOrder(const FormDocument& document) {
    std::vector<ControlId> order;
    for (std::size_t i = 0; i < document.ControlCount(); ++i)
        if (document.ControlAt(i).FindProperty("TabIndex") >= 0) order.push_back(document.ControlAt(i).Id());
    // Only controls having a TabIndex are listed; the stable sort keeps text order among equal
    // values.
    std::stable_sort(order.begin(), order.end(), [&](ControlId a, ControlId b) {
        return document.Find(a)->IntegerValue("TabIndex", 0) < document.Find(b)->IntegerValue("TabIndex", 0);
    });
    return order;
}

void SetTabOrder(FormDocument& document, const std::vector<ControlId>& order) {
    // The given controls come first, then every other control with a TabIndex in its current tab
    // order; the list is renumbered 0, 1, ...
    std::vector<ControlId> full;
    for (const ControlId id : Existing(document, order))
        if (document.Find(id)->FindProperty("TabIndex") >= 0) full.push_back(id);
    for (const ControlId id : TabOrder(document))
        if (std::find(full.begin(), full.end(), id) == full.end()) full.push_back(id);
    EditStep step(document, "Tab order");
    for (std::size_t i = 0; i < full.size(); ++i) {
        const FormBlock& block = *document.Find(full[i]);
        // A control that already has the right number is skipped and stays untouched.
        if (block.IntegerValue("TabIndex", -1) == static_cast<int>(i)) continue;
        document.Edit(full[i]).SetProperty("TabIndex", std::to_string(i), PropertySection::User,
                                           document.KindOf(full[i]), document.Style());
    }
}

void MoveInTabOrder(FormDocument& document, ControlId id, std::size_t position) {
    std::vector<ControlId> order = TabOrder(document);
    const auto at = std::find(order.begin(), order.end(), id);
    if (at == order.end()) return;
    order.erase(at);
    // The position is clamped: moving A to 5 in A B C gives B C and then B C A.
    order.insert(order.begin() + static_cast<std::ptrdiff_t>(std::min(position, order.size())), id);
    SetTabOrder(document, order);
}

void AlignControls(FormDocument& document, AlignEdge edge, AlignReference reference) {
    const std::vector<ControlId> selected = Existing(document, document.Selection());
    if (selected.size() < 2) return;
    // The first selected control is the reference; with Extremes, the box around all selected
    // controls is used instead, so aligning left edges 40 (selected first) and 10 gives 40 in the
    // first case and 10 in the second.
    Rect target = ControlRect(*document.Find(selected.front()));
    if (reference == AlignReference::Extremes) {
        for (const ControlId id : selected) {
            const Rect rect = ControlRect(*document.Find(id));
            target.left = std::min(target.left, rect.left);
            target.top = std::min(target.top, rect.top);
            target.right = std::max(target.right, rect.right);
            target.bottom = std::max(target.bottom, rect.bottom);
        }
    }
    static constexpr const char* kLabels[] = {"Align left", "Align top", "Align right", "Align bottom"};
    EditStep step(document, kLabels[static_cast<int>(edge)]);
    for (const ControlId id : selected) {
        const Rect rect = ControlRect(*document.Find(id));
        int dx = 0, dy = 0;
        switch (edge) {
        case AlignEdge::Left: dx = target.left - rect.left; break;
        case AlignEdge::Top: dy = target.top - rect.top; break;
        case AlignEdge::Right: dx = target.right - rect.right; break;
        case AlignEdge::Bottom: dy = target.bottom - rect.bottom; break;
        }
        SetControlRect(document, id, OffsetRect(rect, dx, dy));
    }
}

void SizeControls(FormDocument& document, SizeRule rule) {
    const std::vector<ControlId> selected = Existing(document, document.Selection());
    if (selected.size() < 2) return;
    const bool heights = rule == SizeRule::Tallest || rule == SizeRule::Shortest;
    const bool largest = rule == SizeRule::Tallest || rule == SizeRule::Widest;
    // Starting from the opposite limit makes the first extent win: widths 30 and 50 give 50 for
    // Widest and 30 for Narrowest.
    int size = largest ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
    for (const ControlId id : selected) {
        const Rect rect = ControlRect(*document.Find(id));
        const int extent = heights ? rect.Height() : rect.Width();
        size = largest ? std::max(size, extent) : std::min(size, extent);
    }
    static constexpr const char* kLabels[] = {"Size to tallest", "Size to shortest", "Size to widest",
                                              "Size to narrowest"};
    EditStep step(document, kLabels[static_cast<int>(rule)]);
    for (const ControlId id : selected) {
        Rect rect = ControlRect(*document.Find(id));
        // Only the bottom or right edge moves; the top-left corner stays in place.
        if (heights) rect.bottom = rect.top + size;
        else rect.right = rect.left + size;
        SetControlRect(document, id, rect);
    }
}

}  // namespace corvane
