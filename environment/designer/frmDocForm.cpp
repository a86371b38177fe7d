// frmDocForm: the window, its layout (container, menu bar, surface, marks, handles, scroll
// bars) and zoom.
#include "designer/frmDocForm.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>

#include "base/CommandLine.h"
#include "base/Utf8.h"
#include "base/WindowMenu.h"
#include "base/WindowPlumbing.h"
#include "designer/FormToolbarImages.h"

namespace {

// Window class of each form document; Create passes it to the MDI client when it makes the child.
constexpr wchar_t kClassName[] = L"QuillonFormDocument";
constexpr wchar_t kContainerClass[] = L"QuillonFormContainer";
// Side in pixels of each corner mark and drag handle; PlaceMarks and the scroll code also use
// kMark + 1 as the gap between the container and the window's edge.
constexpr int kMark = 6;
// Ids of the document's own child windows; toolbar buttons use commands 1000 and up, so they never
// meet these.
constexpr int kToolbarId = 501, kHScrollId = 502, kVScrollId = 503;

// One toolbar button: tag is the menu command name that WM_COMMAND dispatches on, tip becomes the
// tooltip, and image indexes FormToolbarImages.
struct ToolButton {
    const wchar_t* tag;
    const wchar_t* tip;
    int image;
};
// Entry i becomes command 1000 + i, so "Zoom in" is 1000 and "Preview" is 1013. WM_COMMAND maps
// ids back through this same table, so reordering it only reorders the buttons on screen.
const ToolButton kButtons[] = {
    {L"mnuZoomIn", L"Zoom in", kFormImageZoomIn},
    {L"mnuZoomOut", L"Zoom out", kFormImageZoomOut},
    {L"mnuRefreshPict", L"Refresh picture", kFormImageRefresh},
    {L"mnuAlignLeft", L"Align left", kFormImageAlignLeft},
    {L"mnuAlignRight", L"Align right", kFormImageAlignRight},
    {L"mnuAlignTop", L"Align top", kFormImageAlignTop},
    {L"mnuAlignBottom", L"Align bottom", kFormImageAlignBottom},
    {L"mnuFormatFront", L"Bring to front", kFormImageToFront},
    {L"mnuFormatBack", L"Send to back", kFormImageToBack},
    {L"mnuSizeTall", L"Size to tallest", kFormImageSizeTallest},
    {L"mnuSizeShort", L"Size to shortest", kFormImageSizeShortest},
    {L"mnuSizeWide", L"Size to widest", kFormImageSizeWidest},
    {L"mnuSizeNarrow", L"Size to narrowest", kFormImageSizeNarrowest},
    {L"mnuFormPreview", L"Preview", kFormImagePreview},
};

// The container has no object of its own: it passes its size changes and double-clicks to the
// document as WM_APP + 20 and WM_APP + 21. WM_SIZE stops here, while a double-click still reaches
// DefWindowProcW.
LRESULT CALLBACK ContainerProcedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_SIZE || message == WM_LBUTTONDBLCLK) {
        // The document lays its container out and shows the form's properties on a double-click.
        SendMessageW(GetParent(window), message == WM_SIZE ? WM_APP + 20 : WM_APP + 21, 0, 0);
        if (message == WM_SIZE) return 0;
    }
    return DefWindowProcW(window, message, w, l);
}

// Registers both classes once per process; the static flag is set only when both registrations
// succeed.
bool RegisterClasses() {
    static bool registered = false;
    if (registered) return true;
    WNDCLASSW document{};
    document.lpfnWndProc = &frmDocForm::WindowProcedure;
    document.hInstance = GetModuleHandleW(nullptr);
    document.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    document.lpszClassName = kClassName;
    WNDCLASSW container{};
    // Without CS_DBLCLKS the container never receives WM_LBUTTONDBLCLK, so a double-click could
    // not bring up the properties.
    container.style = CS_DBLCLKS;
    container.lpfnWndProc = ContainerProcedure;
    container.hInstance = GetModuleHandleW(nullptr);
    container.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    container.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    container.lpszClassName = kContainerClass;
    registered = RegisterClassW(&document) && RegisterClassW(&container);
    return registered;
}

// A size property as a number; what is not one (or is out of range) counts as 0.
int FormPixels(const std::string& text) {
    // std::stoi reads a leading number: "300" gives 300, "120px" gives 120, "-5" is clamped to 0,
    // and "abc" or a value too large for int throws and gives 0.
    try {
        return std::max(0, std::stoi(text));
    } catch (...) {
        return 0;
    }
}

}  // namespace

// Only the host is stored here; the window, container and surface come from Create.
frmDocForm::frmDocForm(FormHost& host) : host_(host) {}

// The teardown order matters: an open size step is closed while the surface still exists, add-ins
// are cut off through the lifeline, and the window is detached before the MDI client destroys it.
frmDocForm::~frmDocForm() {
    EndSizeStep();
    *lifeline_ = nullptr;
    if (hwnd_ && IsWindow(hwnd_)) {
        HWND window = hwnd_;
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);  // the object goes first: its window hears nothing more
        hwnd_ = nullptr;
        AttachDocument(window, nullptr);
        // The properties view forgets the surface before the reset on the next line.
        if (PropertiesView* properties = host_.Properties(); properties && surface_) properties->ForgetSurface(*surface_);
        surface_.reset();
        // MDI children are destroyed through their client window with WM_MDIDESTROY;
        // GetParent(window) is that client.
        SendMessageW(GetParent(window), WM_MDIDESTROY, reinterpret_cast<WPARAM>(window), 0);
    }
}

// busy_ stays set while the windows are created, so LayoutContainer does not write the container's
// early sizes back as the form's Width and Height.
bool frmDocForm::Create(int gridX, int gridY, COLORREF background) {
    if (!RegisterClasses()) return false;
    busy_ = true;
    gridX_ = gridX;
    gridY_ = gridY;
    background_ = background;
    MDICREATESTRUCTW create{};
    create.szClass = kClassName;
    create.szTitle = L"";
    create.hOwner = GetModuleHandleW(nullptr);
    create.x = create.y = create.cx = create.cy = CW_USEDEFAULT;
    // The window procedure receives this through the create parameters; hwnd_ is read just after
    // the send, so it is filled in while the window is created.
    create.lParam = reinterpret_cast<LPARAM>(this);
    // WM_MDICREATE answers 0 when the child could not be made.
    if (!SendMessageW(host_.Main().ClientWindow(), WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&create))) return false;
    ShowWindow(hwnd_, SW_HIDE);
    keeper_.Init(hwnd_);
    SetWindowTag(hwnd_, WindowTag::Form);
    SetWindowContextHelpId(hwnd_, 11);  // the help topic "Drawing a form"
    AttachDocument(hwnd_, this);
    CreateToolbar();
    // The starting position and size are rough: LayoutContainer pins the container at (8, toolbar
    // height + 8) and SizeContainer sizes it to the form.
    container_ = CreateWindowExW(0, kContainerClass, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 8, 40, 200, 200,
                                 hwnd_, nullptr, GetModuleHandleW(nullptr), nullptr);
    // Both scroll bars start hidden; UpdateScrollBars shows them once the container nears the
    // window's edges.
    hScroll_ = CreateWindowExW(0, L"SCROLLBAR", nullptr, WS_CHILD | SBS_HORZ, 0, 0, 0, 0, hwnd_,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(kHScrollId)), nullptr, nullptr);
    vScroll_ = CreateWindowExW(0, L"SCROLLBAR", nullptr, WS_CHILD | SBS_VERT, 0, 0, 0, 0, hwnd_,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(kVScrollId)), nullptr, nullptr);
    if (!container_ || !menu_.Create(container_)) return false;
    // A click on the designed form's menu raises add-in event 139 with the surface, the form's
    // class object and the item id, but only when the form has a class name the host knows; the
    // text goes unused.
    menu_.MenuClick = [this](const std::wstring& text, long id) {
        const std::wstring className = GetFormClassName();
        if (!className.empty() && host_.ClassExists(className))
            host_.RaiseAddInEvent(139, SurfaceObject(), QuilVariant::Object(host_.ClassObject(className).Get()),
                                  QuilVariant::Long(id));
        (void)text;
    };
    // The surface starts at 200 by 200; LayoutContainer then puts it under the band and the menu
    // bar, filling the rest of the container.
    RECT place{0, 0, 200, 200};
    surface_ = CreateFormSurface(container_, place);
    if (!surface_) return false;
    // The grid is set unzoomed here; SetZoom and ApplySettings later multiply it by the zoom.
    surface_->SetGridSizeX(gridX_);
    surface_->SetGridSizeY(gridY_);
    // Only a setting of exactly "0" turns backups off.
    surface_->SetCreateBackup(host_.EnvironmentSetting(L"AutoBackup") != L"0");
    WireSurface();
    // Event 20 is raised after the surface is wired, and busy_ is cleared only after that, so
    // layout during creation writes nothing back.
    host_.RaiseAddInEvent(20, SurfaceObject());
    busy_ = false;
    return true;
}

void frmDocForm::CreateToolbar() {
    toolbar_ = CreateWindowExW(0, TOOLBARCLASSNAMEW, nullptr, WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_TOP,
                               0, 0, 0, 0, hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kToolbarId)), nullptr, nullptr);
    SendMessageW(toolbar_, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    SendMessageW(toolbar_, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(FormToolbarImages()));
    std::vector<TBBUTTON> buttons;
    for (size_t i = 0; i < std::size(kButtons); ++i) {
        TBBUTTON button{};
        button.iBitmap = kButtons[i].image;
        button.idCommand = static_cast<int>(1000 + i);
        button.fsState = TBSTATE_ENABLED;
        button.fsStyle = BTNS_BUTTON;
        // iString holds the text; with TB_SETMAXTEXTROWS at 0 the text is not drawn on the button,
        // and TBSTYLE_TOOLTIPS shows it as the tooltip.
        button.iString = reinterpret_cast<INT_PTR>(kButtons[i].tip);
        buttons.push_back(button);
    }
    SendMessageW(toolbar_, TB_SETMAXTEXTROWS, 0, 0);
    SendMessageW(toolbar_, TB_ADDBUTTONSW, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
    // TB_AUTOSIZE fixes the toolbar's height, which the layout and scroll code read to place the
    // container below it.
    SendMessageW(toolbar_, TB_AUTOSIZE, 0, 0);
}

// Converts both corners of the container's screen rectangle to document client coordinates;
// without a container it gives an empty rectangle.
RECT frmDocForm::ContainerRect() const {
    RECT place{};
    if (!container_) return place;
    GetWindowRect(container_, &place);
    MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&place), 2);
    return place;
}

// Add-in event 136 gets the container, a device context and the surface. Only answers from 1 to
// 1999 count: 24 reserves a 24-pixel band, while 0, a negative number, 2500 or a non-number
// reserve none.
int frmDocForm::ReservedHeight() {
    // The builder may claim a band above the menu bar; a failing answer counts as 0.
    // The add-in may measure text in the container's device context, valid while it answers.
    QuilWindowDC dc(container_);
    QuilVariant answer = host_.RaiseAddInEvent(136, QuilVariant::Long(static_cast<long>(reinterpret_cast<INT_PTR>(container_))),
                                               QuilVariant::Long(static_cast<long>(reinterpret_cast<INT_PTR>(dc.Get()))),
                                               SurfaceObject());
    long height = 0;
    return answer.ToLong(&height) && height > 0 && height < 2000 ? static_cast<int>(height) : 0;
}

// moving_ makes the forwarded WM_SIZE (WM_APP + 20) skip LayoutContainer during the move, which
// then runs once explicitly. For example, a 300 by 200 form at zoom 2 with no band and a 20-pixel
// menu bar gives a 600 by 420 container; each side is at least 8.
void frmDocForm::SizeContainer(int width, int height) {
    // Width and height are the form's at the current zoom; the band and the menu bar come on top.
    const RECT place = ContainerRect();
    moving_ = true;
    MoveWindow(container_, place.left, place.top, std::max(8, width), std::max(8, height) + ReservedHeight() + menu_.MenuHeight(), TRUE);
    moving_ = false;
    LayoutContainer();
}

// Pins the container, puts the menu bar under the reserved band and the surface under the menu
// bar, writes a changed size back to the form, then places the marks, sets the scroll bars and
// raises event 135.
void frmDocForm::LayoutContainer() {
    if (!container_ || !surface_) return;
    const int toolbarHeight = toolbar_ ? [&] {
        RECT bar;
        GetWindowRect(toolbar_, &bar);
        return static_cast<int>(bar.bottom - bar.top);
    }() : 0;
    // The container is pinned back to (8, toolbar height + 8) except while moving_ is set.
    if (!moving_) {
        const RECT place = ContainerRect();
        if (place.left != 8 || place.top != toolbarHeight + 8) {
            moving_ = true;
            SetWindowPos(container_, nullptr, 8, toolbarHeight + 8, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
            moving_ = false;
        }
    }
    RECT inner;
    GetClientRect(container_, &inner);
    const int reserved = ReservedHeight();
    const int menuHeight = menu_.MenuHeight();
    MoveWindow(menu_.Handle(), 0, reserved, inner.right, menuHeight, TRUE);
    const int top = reserved + menuHeight;
    RECT surfacePlace;
    GetWindowRect(surface_->Window(), &surfacePlace);
    MapWindowPoints(nullptr, container_, reinterpret_cast<POINT*>(&surfacePlace), 2);
    // The surface keeps at least 1 pixel of height, even when the band and the menu bar fill the
    // container.
    const int height = std::max(1, static_cast<int>(inner.bottom) - top);
    // When the surface already fits, nothing is moved or written back, so repeated layouts do not
    // keep rewriting the form's properties.
    const bool same = surfacePlace.left == 0 && surfacePlace.top == top && surfacePlace.right == inner.right &&
                      surfacePlace.bottom - surfacePlace.top == height;
    if (!same) {
        surface_->Move(0, top, inner.right, height);
        if (!busy_) {
            // The container's size is the form's: written back as the form's size.
            const int zoom = std::max(1, surface_->Zoom());
            corvane::PropertySet form = surface_->FormProperties();
            form.SetPropertyValue("(Width)", std::to_string((inner.right + zoom / 2) / zoom), false);
            form.SetPropertyValue("(Height)", std::to_string((height + zoom / 2) / zoom), false);
            ShowFormProperties();
            RefreshCaption();
        }
    }
    PlaceMarks();
    UpdateScrollBars();
    QuilWindowDC dc(container_);  // the add-in may draw into the reserved band while it answers
    host_.RaiseAddInEvent(135, QuilVariant::Long(static_cast<long>(reinterpret_cast<INT_PTR>(container_))),
                          QuilVariant::Long(static_cast<long>(reinterpret_cast<INT_PTR>(dc.Get()))), SurfaceObject());
}

// Three outlined marks sit just outside the container's top-left, top-right and bottom-left
// corners. Three filled handles sit at the bottom-right corner and at the midpoints of the right
// and bottom edges. For a container at (8, 30) sized 200 by 100, c is 7: marks_[0] starts at (1,
// 23), marks_[1] at x 209, handles_[0] at (209, 131), handles_[1] at y (131 + 23) / 2 = 77, and
// handles_[2] at x (209 + 1) / 2 = 105.
void frmDocForm::PlaceMarks() {
    const RECT box = ContainerRect();
    const int c = kMark + 1;
    const int width = box.right - box.left, height = box.bottom - box.top;
    auto square = [](int x, int y) { return RECT{x, y, x + kMark, y + kMark}; };
    marks_[0] = square(box.left - c, box.top - c);
    marks_[1] = square(box.left + width + kMark + 2 - c, box.top - c);
    marks_[2] = square(box.left - c, box.top + height + kMark + 2 - c);
    handles_[0] = square(box.left + width + kMark + 2 - c, box.top + height + kMark + 2 - c);
    handles_[1] = square(handles_[0].left, (handles_[0].top + marks_[1].top) / 2);
    handles_[2] = square((handles_[0].left + marks_[2].left) / 2, handles_[0].top);
    // The marks are painted in the document's own client area, so the whole window is repainted.
    InvalidateRect(hwnd_, nullptr, TRUE);
}

// The whole client area is filled with the background colour here; this is the only background
// drawn, because WM_ERASEBKGND answers 1.
void frmDocForm::PaintMarks(HDC dc) {
    RECT area;
    GetClientRect(hwnd_, &area);
    QuilBrush back(CreateSolidBrush(background_));
    FillRect(dc, &area, back.Get());
    for (const RECT& mark : marks_) FrameRect(dc, &mark, GetSysColorBrush(COLOR_HIGHLIGHT));
    for (const RECT& handle : handles_) FillRect(dc, &handle, GetSysColorBrush(COLOR_ACTIVECAPTION));
}

// Returns 1 for the corner handle, 2 for the right-edge handle, 3 for the bottom-edge handle and 0
// elsewhere; both the cursor choice and the drag direction use this.
int frmDocForm::HandleAt(POINT point) const {
    for (int i = 0; i < 3; ++i)
        if (PtInRect(&handles_[i], point)) return i + 1;
    return 0;
}

// A bar shows once the container comes within 32 pixels of the window's edge; the vertical test
// also counts the toolbar. With a page of 64, a window 500 wide and a container 600 wide give nMax
// 196, so positions run from 0 to 196 - 64 + 1 = 133.
void frmDocForm::UpdateScrollBars() {
    RECT inner;
    GetClientRect(hwnd_, &inner);
    const RECT box = ContainerRect();
    RECT bar;
    GetWindowRect(toolbar_, &bar);
    const int toolbarHeight = bar.bottom - bar.top;
    const int width = box.right - box.left, height = box.bottom - box.top;
    const bool horizontal = inner.right - 32 <= width;
    const bool vertical = height >= inner.bottom - 32 - toolbarHeight;
    SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE, 0, 0, 64, 0, 0};
    info.nMax = std::max(0, width - static_cast<int>(inner.right) + 32 + 64);
    SetScrollInfo(hScroll_, SB_CTL, &info, TRUE);
    info.nMax = std::max(0, height - static_cast<int>(inner.bottom) + 32 + toolbarHeight + 64);
    SetScrollInfo(vScroll_, SB_CTL, &info, TRUE);
    // SM_CXVSCROLL sets the thickness of both bars.
    const int size = GetSystemMetrics(SM_CXVSCROLL);
    ShowWindow(hScroll_, horizontal ? SW_SHOW : SW_HIDE);
    ShowWindow(vScroll_, vertical ? SW_SHOW : SW_HIDE);
    // When both bars show, each is shortened by the other's thickness, leaving the corner free.
    if (horizontal)
        SetWindowPos(hScroll_, HWND_TOP, 0, inner.bottom - size, inner.right - (vertical ? size : 0), size, 0);
    if (vertical)
        SetWindowPos(vScroll_, HWND_TOP, inner.right - size, toolbarHeight, size,
                     inner.bottom - toolbarHeight - (horizontal ? size : 0), 0);
}

// The toolbar is sized first, so LayoutContainer reads its new height.
void frmDocForm::LayoutDocument() {
    if (toolbar_) SendMessageW(toolbar_, TB_AUTOSIZE, 0, 0);
    LayoutContainer();
}

// The zoom doubles from 1 to 2 to 4 and then stops, because 4 is greater than 3; ZoomMinus halves
// it back down to 1.
void frmDocForm::ZoomPlus() {
    if (!surface_ || surface_->Zoom() > 3) return;
    SetZoom(surface_->Zoom() * 2);
}

void frmDocForm::ZoomMinus() {
    if (!surface_ || surface_->Zoom() <= 1) return;
    SetZoom(std::max(1, surface_->Zoom() / 2));
}

// The container is sized from the unzoomed Width and Height times the zoom. For example, "320" at
// zoom 2 gives 640, and LayoutContainer writes back (640 + 1) / 2 = 320, so the stored value
// survives the round trip.
void frmDocForm::SetZoom(int zoom) {
    surface_->SetGridSizeX(gridX_ * zoom);
    surface_->SetGridSizeY(gridY_ * zoom);
    surface_->SetZoom(zoom);
    corvane::PropertySet form = surface_->FormProperties();
    SizeContainer(FormPixels(form.GetPropertyText("(Width)")) * zoom, FormPixels(form.GetPropertyText("(Height)")) * zoom);
    InvalidateRect(container_, nullptr, TRUE);
}

// The unzoomed values are kept for later zoom changes; the surface gets the grid scaled by its
// current zoom.
void frmDocForm::ApplySettings(int gridX, int gridY, COLORREF background, bool backup) {
    gridX_ = gridX;
    gridY_ = gridY;
    background_ = background;
    if (!surface_) return;
    surface_->SetGridSizeX(gridX * surface_->Zoom());
    surface_->SetGridSizeY(gridY * surface_->Zoom());
    surface_->SetCreateBackup(backup);
    surface_->Refresh();
    InvalidateRect(hwnd_, nullptr, TRUE);
}

// Button 0 is the pointer and carries an empty key; any other button takes the host's pressed tool
// key.
void frmDocForm::SetUserPointer(int button) {
    if (surface_) surface_->SetUserPointer(button, button ? host_.PressedToolKey() : std::string());
}

void frmDocForm::FocusContent(HWND) {
    if (surface_) surface_->SetFocus();
}

// The flag lets both button-up and capture loss call this, while the undo step opened by a handle
// drag is ended only once.
void frmDocForm::EndSizeStep() {
    if (!sizeStepOpen_) return;
    sizeStepOpen_ = false;
    if (surface_) surface_->Document().EndStep();
}

// Clearing the dirty flag and the control selection happens on first activation only; every
// activation tells the main window which form is active.
void frmDocForm::OnActivated() {
    if (!active_) {
        active_ = true;
        if (surface_) surface_->SetDirty(false);  // loading and laying out may have set it
        if (PropertiesView* properties = host_.Properties()) properties->DontSelectControl();
    }
    host_.Main().SetActiveForm(hwnd_);
}

void frmDocForm::OnWindowGone() {
    *lifeline_ = nullptr;  // add-ins that kept a face hear the form is gone from now on
    host_.FormClosed(*this);  // may delete this object: nothing after it
}

LRESULT frmDocForm::OnMessage(UINT message, WPARAM w, LPARAM l) {
    switch (message) {
    case WM_SIZE: {
        // Default MDI handling runs first, so the layout reads the client size that handling
        // leaves.
        const LRESULT result = DefMDIChildProcW(hwnd_, message, w, l);
        LayoutDocument();
        return result;
    }
    // This is the container's forwarded WM_SIZE; it is ignored while this code is moving the
    // container itself.
    case WM_APP + 20:
        if (!moving_) LayoutContainer();
        return 0;
    case WM_APP + 21:
        if (PropertiesView* properties = host_.Properties()) properties->ShowWindow();
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(hwnd_, &paint);
        PaintMarks(dc);
        EndPaint(hwnd_, &paint);
        return 0;
    }
    // Answering 1 leaves all background painting to PaintMarks.
    case WM_ERASEBKGND:
        return 1;
    case WM_LBUTTONDOWN: {
        const POINT point{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
        // A drag begins only on a handle; a press elsewhere deselects the controls.
        dragHandle_ = HandleAt(point);
        if (dragHandle_) {
            const RECT box = ContainerRect();
            // The offset is the container's size minus the mouse position, so during the drag size
            // = offset + mouse. For example, width 200 and a click at x 210 give -10, and moving
            // to x 260 makes the width 250.
            dragOffset_ = POINT{(box.right - box.left) - point.x, (box.bottom - box.top) - point.y};
            // However many moves the drag takes, undo takes it back in one step.
            if (surface_ && !sizeStepOpen_) {
                surface_->Document().BeginStep("size form");
                sizeStepOpen_ = true;
            }
            // Capture keeps mouse moves arriving when the pointer leaves the window mid-drag.
            SetCapture(hwnd_);
            return 0;
        }
        // A click beside the form: nothing selected, the form's own properties.
        host_.Main().SetActiveForm(hwnd_);
        if (surface_) {
            surface_->Controls().SelectAllControls(false);
            surface_->Refresh();
        }
        if (PropertiesView* properties = host_.Properties()) properties->DontSelectControl();
        return 0;
    }
    // Handle 3 changes only the height, handle 2 only the width, and handle 1 both, each at least
    // 16 pixels. The LayoutContainer that follows writes the new size into the form's properties
    // as the drag goes.
    case WM_MOUSEMOVE:
        if (dragHandle_ && GetCapture() == hwnd_) {
            const POINT point{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
            const RECT box = ContainerRect();
            int width = box.right - box.left, height = box.bottom - box.top;
            if (dragHandle_ != 3) width = dragOffset_.x + point.x;
            if (dragHandle_ != 2) height = dragOffset_.y + point.y;
            moving_ = true;
            MoveWindow(container_, box.left, box.top, std::max(16, width), std::max(16, height), TRUE);
            moving_ = false;
            LayoutContainer();
        } else {
            const int over = HandleAt(POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)});
            // The sizing cursor is set only while the pointer is over a handle.
            if (over) SetCursor(LoadCursorW(nullptr, over == 1 ? IDC_SIZENWSE : over == 2 ? IDC_SIZEWE : IDC_SIZENS));
        }
        return 0;
    case WM_LBUTTONUP:
        if (dragHandle_) {
            dragHandle_ = 0;
            ReleaseCapture();
            PlaceMarks();
        }
        // This runs on every button-up and does nothing when no size step is open.
        EndSizeStep();
        return 0;
    // When capture goes to another window the drag ends without the button-up; the message still
    // reaches default processing.
    case WM_CAPTURECHANGED:
        if (dragHandle_ && reinterpret_cast<HWND>(l) != hwnd_) {
            dragHandle_ = 0;
            PlaceMarks();
        }
        EndSizeStep();
        break;
    // A line moves 8 pixels, a page 64, and the thumb sets the tracked position.
    case WM_HSCROLL:
    case WM_VSCROLL: {
        HWND bar = reinterpret_cast<HWND>(l);
        SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
        GetScrollInfo(bar, SB_CTL, &info);
        int position = info.nPos;
        switch (LOWORD(w)) {
        case SB_LINEUP: position -= 8; break;
        case SB_LINEDOWN: position += 8; break;
        case SB_PAGEUP: position -= 64; break;
        case SB_PAGEDOWN: position += 64; break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: position = info.nTrackPos; break;
        default: break;
        }
        // The position is clamped to nMax - nPage + 1, the last one UpdateScrollBars' range
        // allows, for example 133 in its worked case.
        position = std::clamp(position, info.nMin, std::max(info.nMin, info.nMax - static_cast<int>(info.nPage) + 1));
        SetScrollPos(bar, SB_CTL, position, TRUE);
        RECT toolbar;
        GetWindowRect(toolbar_, &toolbar);
        const RECT box = ContainerRect();
        moving_ = true;
        // The container's left becomes kMark + 1 - position, never more than kMark + 1; position
        // 40 puts it at -33. Vertical scrolling does the same, offset by the toolbar's height.
        if (message == WM_HSCROLL) SetWindowPos(container_, nullptr, std::min(kMark + 1, kMark + 1 - position), box.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        else SetWindowPos(container_, nullptr, box.left, std::min<int>(kMark + 1 + toolbar.bottom - toolbar.top, kMark + 1 + toolbar.bottom - toolbar.top - position), 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        moving_ = false;
        PlaceMarks();
        return 0;
    }
    case WM_COMMAND:
        // Only toolbar clicks are handled here; any other command goes on to default processing.
        if (HIWORD(w) == BN_CLICKED && LOWORD(w) >= 1000 && LOWORD(w) < 1000 + std::size(kButtons)) {
            const std::wstring tag = kButtons[LOWORD(w) - 1000].tag;
            if (tag == L"mnuZoomIn") ZoomPlus();
            else if (tag == L"mnuZoomOut") ZoomMinus();
            else if (tag == L"mnuRefreshPict") InvalidateRect(container_, nullptr, TRUE);
            // The form as the built program will show it, without building; it stays over
            // the environment until the user closes it.
            else if (tag == L"mnuFormPreview") {
                if (surface_) surface_->Preview(GetAncestor(hwnd_, GA_ROOT));
            }
            else ExecuteMenuCommand(tag);
            return 0;
        }
        break;
    // lParam names the child being activated, so deactivation does nothing here; the message still
    // reaches default MDI processing.
    case WM_MDIACTIVATE:
        if (reinterpret_cast<HWND>(l) == hwnd_) OnActivated();
        break;
    // Focus is passed on to the surface so keystrokes reach the designer.
    case WM_SETFOCUS:
        if (surface_) surface_->SetFocus();
        return 0;
    case WM_CLOSE:
        // When AskToSave answers true, returning here keeps the close from reaching default
        // processing.
        if (AskToSave()) return 0;
        break;
    // The properties view drops the surface and the form's selection, and the main window is told
    // no form is active; the surface object itself is freed only with this object.
    case WM_DESTROY:
        if (PropertiesView* properties = host_.Properties()) {
            if (surface_) properties->ForgetSurface(*surface_);
            properties->DontSelectControl();
        }
        AttachDocument(hwnd_, nullptr);
        host_.Main().SetActiveForm(nullptr);
        host_.SetStatusText(L"", 0);
        break;
    default:
        break;
    }
    return DefaultMessage(hwnd_, message, w, l);
}
