// Where the surface's controls live: the runtime's own control objects, made from each
// control's block exactly as a running program makes them, on a form window of the
// runtime's window class that belongs to the surface. The window is a visible child of
// the surface with no size: the controls are real, shown windows (some of the system's
// controls only draw when shown), yet nothing of them reaches the screen; the surface
// draws their pictures itself (see ControlImage.h).
//
// ActiveX controls on it are in design mode: the form answers the ambient UserMode
// property with false.
#pragma once

#include <windows.h>

#include <memory>
#include <string_view>

#include "quil/QuilControl.h"
#include "quil/QuilWindow.h"

namespace corvane {

class DesignHostForm final : public QuilWindow {
public:
    DesignHostForm() = default;
    // The window, a child of the surface; false when it cannot be made.
    bool Create(HWND surface);
    // The form's own colours and font (block 0 of the reader), which the controls take
    // when they have none of their own.
    void ApplyForm(QuilFormReader* reader);

    HRESULT GetAmbientProperty(DISPID id, VARIANT* value) override;
};

// How the surface shows a control of a kind.
enum class ControlFamily {
    Shape,       // drawn by the form from its shape table
    Windowless,  // drawn by the form: labels, images, windowless ActiveX controls
    Windowed,    // a child window of its own
    Missing,     // the runtime cannot make it (a generic control without its class, an ActiveX
                 // control that is not installed): the surface shows a placeholder
};

// The runtime's control object for a kind key: the built-in kinds by the class the kind
// table names, anything else as an ActiveX control; null for shapes.
std::unique_ptr<QuilControl> NewRuntimeControl(std::string_view kindKey);

}  // namespace corvane
