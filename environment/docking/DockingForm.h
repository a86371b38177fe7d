// DockingForm: the docking frame a tool window carries. Floating, it is the window's small
// caption bar with a close button; docked, a narrow grip strip. The user drags the tool
// window by it, to float it elsewhere or to drop it into one of the main window's docking
// places, whose outline shows while the window is over it.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "base/EnvironmentWindow.h"
#include "docking/DockingGeometry.h"
#include "docking/DragOutline.h"

class DockingPlace;

class DockingForm final : public EnvironmentWindow<DockingForm> {
public:
    static constexpr wchar_t kModuleName[] = L"DockingForm";

    DockingForm() = default;
    ~DockingForm();
    DockingForm(const DockingForm&) = delete;
    DockingForm& operator=(const DockingForm&) = delete;
    // A child of the tool window it carries.
    bool Create(HWND container, const std::wstring& caption);

    void AddDockingPlace(DockingPlace& place, const std::wstring& name);
    void ClearDockingPlaces();
    bool Docking() const { return docking_; }
    // Switching docking on gives a floating window its sizing frame back.
    void SetDocking(bool docking);
    // Only with docking on and a valid number (from 1, in the order offered).
    void Dock(int number);
    void Undock();
    // The number of the place the window is docked in; 0 while it floats.
    int IsDocked() const { return dockedIn_; }
    DockingPlace* DockedPlace() const;
    FrameLook Look() const { return look_; }
    void SetLook(FrameLook look);
    bool Active() const { return active_; }
    void SetActive(bool active);
    HWND Container() const { return container_; }
    SIZE MinSize() const { return minSize_; }
    void SetMinSize(SIZE least) { minSize_ = least; }
    bool Moveable() const { return moveable_; }
    void SetMoveable(bool moveable) { moveable_ = moveable; }
    bool SizeableFrame() const { return sizeableFrame_; }
    void SetSizeableFrame(bool sizeable) { sizeableFrame_ = sizeable; }

    // Places the frame in the tool window's client area of that size and answers what is
    // left for the window's own contents.
    RECT Place(int width, int height);
    RECT CloseButtonRect() const { return parts_.close; }
    bool CloseButtonShown() const { return parts_.closeShown; }
    // The outline shown while the window is dragged (for the tests: what the user sees).
    const DragOutline& Outline() const { return outline_; }

    // Docked(place name, place number): "" and -1 when the window floats again.
    std::function<void(const std::wstring& name, int number)> docked;
    std::function<void()> closeButton;
    // The size the window takes when it floats (its own while floating).
    std::function<SIZE()> floatingSize;

private:
    friend class QuilBoundWindow<DockingForm>;
    LRESULT OnMessage(UINT message, WPARAM w, LPARAM l);
    void Paint(HDC dc);
    void PaintCloseButton(HDC dc);
    std::vector<DropPlace> DropPlaces() const;
    int TargetAt(POINT cursor) const;
    RECT OutlineAt(POINT cursor) const;
    bool OverOwnPlace(POINT cursor) const;
    void ShowOutlineAt(POINT cursor);
    void EndDrag(bool drop);

    struct Offered {
        DockingPlace* place;
        std::wstring name;
    };
    std::vector<Offered> places_;
    HWND container_ = nullptr;
    std::wstring caption_;
    bool docking_ = false;
    int dockedIn_ = 0;
    FrameLook look_ = FrameLook::Caption;
    bool active_ = false;
    SIZE minSize_{0, 0};
    bool moveable_ = true;
    bool sizeableFrame_ = true;
    FrameParts parts_;
    // The close button while the mouse holds it.
    bool closeHeld_ = false;
    bool closePushed_ = false;
    // The drag of the window.
    bool dragging_ = false;
    POINT grab_{};
    RECT startRect_{};
    HWND focusBeforeDrag_ = nullptr;
    DragOutline outline_;
};
