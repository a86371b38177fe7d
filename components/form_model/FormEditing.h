// The designer's editing operations on a form document. Each is one undoable step, or
// joins the step the caller keeps open for a whole gesture:
//
//   document.BeginStep("Move");            // mouse down on a selected control
//   MoveControls(document, ids, dx, dy);   // every mouse move (the window repaints)
//   document.EndStep();                    // mouse up: one entry in the history
//
// Controls are named by id; operations skip ids whose controls are gone. Coordinates are
// form pixels; snap them with the Geometry.h helpers before passing them in.
#pragma once

#include <string_view>
#include <vector>

#include "FormDocument.h"
#include "Geometry.h"

namespace corvane {

Rect ControlRect(const FormBlock& block);

// A control of a built-in kind ("Control!Button") or an ActiveX control (its ProgID or
// "{class identifier}") at rect; an empty rect (a click) gives the kind's default size at
// its top-left corner. The control is named from its kind's prefix ("cmd1", "cmd2"...),
// gets the next tab index, its caption (or text) is its name, and it becomes the
// selection. 0 when the key cannot be a kind (empty, blanks, "=", an unknown "Control!"
// or "Shape!" kind).
ControlId CreateControl(FormDocument& document, std::string_view kindKey, const Rect& rect);

int DeleteControls(FormDocument& document, const std::vector<ControlId>& ids);
int DeleteSelection(FormDocument& document);

// Writes the geometry lines that differ; false for an unknown control or a negative size.
bool SetControlRect(FormDocument& document, ControlId id, const Rect& rect);
void MoveControls(FormDocument& document, const std::vector<ControlId>& ids, int dx, int dy);
// Moves the given edges (SizeEdge bits) of every control by (dx, dy); a control keeps at
// least one pixel.
void ResizeControls(FormDocument& document, const std::vector<ControlId>& ids, unsigned edges, int dx, int dy);

// One property on several controls at once, as one step: either every control takes the
// value or none does (the first refusal is answered).
int SetPropertyOnControls(FormDocument& document, const std::vector<ControlId>& ids, std::string_view name,
                          std::string_view value, bool notify);

// Z-order: the controls keep their order among themselves.
void BringToFront(FormDocument& document, const std::vector<ControlId>& ids);
void SendToBack(FormDocument& document, const std::vector<ControlId>& ids);

// The controls that have a tab index, in tab order (ties in text order).
std::vector<ControlId> TabOrder(const FormDocument& document);
// The listed controls take tab indexes 0, 1, ... in that order; the other controls with
// a tab index follow in their current order.
void SetTabOrder(FormDocument& document, const std::vector<ControlId>& order);
// Moves one control to a position of the tab order and renumbers them all.
void MoveInTabOrder(FormDocument& document, ControlId id, std::size_t position);

enum class AlignEdge { Left, Top, Right, Bottom };
enum class AlignReference {
    FirstSelected,  // the control selected first stays; the others line up with it
    Extremes,       // the smallest left or top, the largest right or bottom
};
// Aligns the selected controls; with fewer than two nothing changes.
void AlignControls(FormDocument& document, AlignEdge edge, AlignReference reference = AlignReference::FirstSelected);

enum class SizeRule { Tallest, Shortest, Widest, Narrowest };
// Gives the selected controls the height (or width) of the tallest, shortest, widest or
// narrowest among them.
void SizeControls(FormDocument& document, SizeRule rule);

}  // namespace corvane
