// frmFormPosition: "Form position" places the designed form on a miniature of the screen.
// The form's rectangle is dragged with the mouse; where it is dropped becomes the form's
// (Left) and (Top). The form's size is not changed here.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "base/EnvironmentWindow.h"
#include "components/FormSurface.h"
#include "designer/FormPlacement.h"

class frmFormPosition final : public EnvironmentWindow<frmFormPosition> {
public:
    static constexpr wchar_t kModuleName[] = L"frmFormPosition";

    frmFormPosition() = default;
    ~frmFormPosition();

    // The surface whose form is placed; it outlives the dialog.
    void InitDialog(FormSurface& surface);
    // Makes the (hidden) window over owner; ShowModal's first step, and a test's way in.
    bool Create(HWND owner);
    // Shows the dialog modally until the user closes it.
    void ShowModal(HWND owner);
    void Close();

    // Runs after a drop wrote the form's place (the document shows the form's properties).
    std::function<void()> formMoved;

    // In the dialog's client pixels.
    RECT Picture() const { return ToRect(picture_); }
    RECT Rectangle() const { return ToRect(rectangle_); }
    bool Dragging() const { return dragging_; }

private:
    friend class QuilBoundWindow<frmFormPosition>;
    LRESULT OnMessage(UINT message, WPARAM w, LPARAM l);
    static RECT ToRect(const PlacementRect& place) {
        return {place.left, place.top, place.left + place.width, place.top + place.height};
    }
    void LayOut();
    void Paint(HDC dc);
    void Drop();

    FormSurface* surface_ = nullptr;
    std::wstring name_;
    PlacementRect picture_{}, rectangle_{};
    bool dragging_ = false;
    POINT grab_{};
    bool running_ = false;
};
