// What a drag shows on the screen while it lasts: the bar of a dragged slider, or the outline
// of where a dragged tool window would land. A topmost window of its own, cut to a ring by
// its region, so it shows above every window whatever the screen does with drawing on it.
#pragma once

#include <windows.h>

#include "quil/QuilOwners.h"

class DragOutline {
public:
    DragOutline() = default;
    DragOutline(const DragOutline&) = delete;
    DragOutline& operator=(const DragOutline&) = delete;

    // A ring of that thickness around the rectangle (screen coordinates); 0 fills it.
    void Show(const RECT& place, int thickness);
    void Hide();
    bool Shown() const { return window_ && IsWindowVisible(window_.Get()); }
    RECT Place() const { return place_; }

private:
    QuilWindowOwner window_;
    RECT place_{};
    int thickness_ = -1;
};
