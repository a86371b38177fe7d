// DockingPlace: an area the main window keeps along one of its edges. A tool window docked
// into it becomes its child and fills it beside the slider, by which the user makes the
// place wider or narrower (taller or lower). At most one window is docked at a time.
#pragma once

#include <windows.h>

#include <functional>

#include "base/EnvironmentWindow.h"
#include "docking/DockingGeometry.h"
#include "docking/DragOutline.h"

class DockingPlace final : public EnvironmentWindow<DockingPlace> {
public:
    static constexpr wchar_t kModuleName[] = L"DockingPlace";

    // A place along the edge of that side; size: its width (left and right) or height.
    DockingPlace(DockSide side, int size);
    ~DockingPlace();
    DockingPlace(const DockingPlace&) = delete;
    DockingPlace& operator=(const DockingPlace&) = delete;
    bool Create(HWND mainWindow);

    // Nothing when a window is docked already. The window becomes a borderless child here.
    void Dock(HWND window);
    // Gives the docked window back its own style and parent, at the same place on the screen.
    void Undock();
    bool IsDocked() const { return docked_ != nullptr; }
    HWND DockedWindow() const { return docked_; }
    DockSide Side() const { return side_; }
    // The width (left and right places) or height the main window gives the place.
    int Size() const { return size_; }
    // A size the place may take (see SizeAccepted); true when it took it.
    bool SetSize(int size);
    int SliderSize() const { return slider_; }
    double MaxSizeRatio() const { return maxSizeRatio_; }
    void SetMaxSizeRatio(double ratio) { maxSizeRatio_ = ratio; }
    // While windows are loading no layout happens.
    bool InLoading() const { return inLoading_; }
    void SetInLoading(bool loading);
    void ResizeDocked();
    // The slider's bar while it is dragged (for the tests: what the user sees).
    const DragOutline& SliderOutline() const { return bar_; }

    // Where a tool window dropped here lands, on the screen: the place itself while it is
    // shown, else the band along the edge that it will take.
    RECT LandingZone() const;
    std::function<RECT()> hiddenLandingZone;

    std::function<void(HWND)> docked;
    std::function<void(HWND)> undocked;
    // The user dragged the slider to a new size: the main window lays itself out again.
    std::function<void()> resized;

private:
    friend class QuilBoundWindow<DockingPlace>;
    LRESULT OnMessage(UINT message, WPARAM w, LPARAM l);
    void Paint(HDC dc);
    bool OnSlider(POINT client) const;
    int MainExtent() const;
    void EndDrag(bool apply);

    DockSide side_;
    int size_;
    int slider_ = 10;  // 150 twips
    double maxSizeRatio_ = 0;
    bool inLoading_ = false;
    HWND docked_ = nullptr;
    LONG_PTR formerStyle_ = 0;
    HWND formerOwner_ = nullptr;
    // The slider drag.
    bool dragging_ = false;
    POINT dragStart_{};
    int sizeAtStart_ = 0;
    DragOutline bar_;
};
