// frmMain: creation, layout, placement, menus and command routing.
#include "shell/frmMain.h"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <set>

#include "base/CommandLine.h"
#include "base/CommonDialog.h"
#include "base/DocumentWindow.h"
#include "base/ErrorReporter.h"
#include "base/MessageNumbers.h"
#include "shell/MainMenuTree.h"
#include "base/Prompter.h"
#include "base/Settings.h"
#include "base/ShortcutKeys.h"
#include "base/WindowPlace.h"
#include "base/WindowPlumbing.h"
#include "docking/DockingPlace.h"

namespace {

constexpr wchar_t kClassName[] = L"QuillonMainWindow";
// Window placement is stored in twips at a fixed 15 per pixel, so 100 pixels are saved as 1500.
constexpr int kTwipsPerPixel = 15;
// This value is passed to the MDI client as idFirstChild, above both toolbar command ranges.
constexpr UINT kFirstChildId = 0xFF00;

// One standard toolbar button. image is a standard strip index, which matches the menu image list
// only when the strip was copied. A null command leaves the button without an action.
struct ToolButton {
    const wchar_t* key;
    int image;
    const wchar_t* tip;
    const wchar_t* command;
};

// Button i gets command kToolButtonBase + i, so the order of this table fixes the IDs; for
// example, Open is 0x7001.
const ToolButton kToolButtons[] = {
    {L"New", STD_FILENEW, L"New", L"mnuFileNew"},
    {L"Open", STD_FILEOPEN, L"Open", L"mnuFileOpen"},
    {L"Save", STD_FILESAVE, L"Save", L"mnuFileSave"},
    {L"SaveAll", STD_FILESAVE, L"Save all windows", L"mnuFileSaveAll"},
    {L"Print", STD_PRINT, L"Print", nullptr},
    {L"Cut", STD_CUT, L"Cut", L"mnuEditCut"},
    {L"Copy", STD_COPY, L"Copy", L"mnuEditCopy"},
    {L"Paste", STD_PASTE, L"Paste", L"mnuEditPaste"},
    {L"Properties", STD_PROPERTIES, L"Show properties", L"mnuFileProperties"},
};
constexpr UINT kToolButtonBase = 0x7000;
// Add-in buttons take commands from 0x7200 to 0x7FFF, which is 3584 numbers. They are never reused
// during the window's life.
constexpr UINT kAddInButtonBase = 0x7200;
constexpr UINT kAddInButtonLast = 0x7FFF;

// These commands are passed on to the active code or form window through ExecMenu__.
const std::set<std::wstring>& EditCommands() {
    static const std::set<std::wstring> names = {
        L"mnuEditUndo", L"mnuEditRedo", L"mnuEditCut", L"mnuEditCopy", L"mnuEditPaste", L"mnuEditDuplicate", L"mnuEditSelectAll",
        L"mnuEditDelete", L"mnuEditFind", L"mnuEditFindNext", L"mnuEditReplace", L"mnuEditGoto", L"mnuZoom1",
        L"mnuZoom2", L"mnuZoom4", L"mnuAlignLeft", L"mnuAlignTop", L"mnuAlignRight", L"mnuAlignBottom",
        L"mnuSizeTall", L"mnuSizeShort", L"mnuSizeWide", L"mnuSizeNarrow", L"mnuFormatFront", L"mnuFormatBack",
        L"mnuFormatCenter"};
    return names;
}

bool RegisterClasses(HINSTANCE instance) {
    // The class is registered once per process; a failed registration is tried again on the next
    // call.
    static bool registered = false;
    if (registered) return true;
    WNDCLASSEXW frame{};
    frame.cbSize = sizeof frame;
    frame.lpfnWndProc = &frmMain::WindowProcedure;
    frame.hInstance = instance;
    frame.hIcon = LoadIconW(instance, L"ApplicationIcon");
    if (!frame.hIcon) frame.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
    frame.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // The face colour shows through the flat toolbar; the MDI client paints its own.
    frame.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    frame.lpszClassName = kClassName;
    registered = RegisterClassExW(&frame) != 0;
    return registered;
}


struct OwnedToolWindows {
    HWND owner;
    std::vector<HWND> windows;
};

// Collects the visible, non-topmost tool windows owned by the main window; returning TRUE keeps
// the enumeration going.
BOOL CALLBACK CollectOwnedToolWindow(HWND window, LPARAM l) {
    auto* found = reinterpret_cast<OwnedToolWindows*>(l);
    const LONG_PTR ex = GetWindowLongPtrW(window, GWL_EXSTYLE);
    if (GetWindow(window, GW_OWNER) == found->owner && IsWindowVisible(window) && (ex & WS_EX_TOOLWINDOW) &&
        !(ex & WS_EX_TOPMOST))
        found->windows.push_back(window);
    return TRUE;
}

// The windows are raised without activation or owner reordering, so focus and the main window's
// position in the stack stay put.
void RaiseOwnedToolWindows(HWND owner) {
    OwnedToolWindows found{owner, {}};
    EnumThreadWindows(GetCurrentThreadId(), CollectOwnedToolWindow, reinterpret_cast<LPARAM>(&found));
    for (HWND window : found.windows)
        SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

}  // namespace

// The address comes from string resource 1001; it is empty when the resource is absent.
std::wstring ProductWebAddress() {
    wchar_t text[512] = {};
    LoadStringW(GetModuleHandleW(nullptr), 1001, text, 512);
    return text;
}

// Menus are built and commands registered before any window exists. The image source lets menu
// items fetch bitmaps by name from images_, which caches and owns them.
frmMain::frmMain() {
    BuildMainMenuTree(menus_);
    BuildPopupMenus(popups_);
    RegisterOwnCommands();
    menus_.SetImageSource([this](const std::wstring& name) { return images_.MenuBitmap(name); });
}

frmMain::~frmMain() {
    if (hwnd_ && IsWindow(hwnd_)) DestroyWindow(hwnd_);
    if (accelerators_) DestroyAcceleratorTable(accelerators_);
}

// Order matters here. The window must exist before OnCreate builds its children, and the placement
// is restored before the recent-file list and accelerators are set up. The menu bar is built last,
// from the finished menu model.
bool frmMain::Load(HINSTANCE instance) {
    instance_ = instance;
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    if (!RegisterClasses(instance)) return false;
    // this is passed as creation data so that the window procedure can reach the object.
    if (!CreateWindowExW(WS_EX_APPWINDOW, kClassName, kProgramTitle, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                         CW_USEDEFAULT, CW_USEDEFAULT, 640, 480, nullptr, nullptr, instance, this))
        return false;
    OnCreate();

    // The load handler.
    dockingArranged_ = false;
    RestorePlacement();
    SetActiveForm(nullptr);
    mru_.Init(9, &menus_);
    mru_.Load();
    // Accelerators are built from the shortcut texts of the menu items.
    std::vector<ACCEL> accelerators = MenuAccelerators(menus_);
    accelerators_ = CreateAcceleratorTableW(accelerators.data(), static_cast<int>(accelerators.size()));
    RebuildMenuBar();
    return true;
}

void frmMain::OnCreate() {
    windowSource_.SetMainWindow(hwnd_);
    CLIENTCREATESTRUCT client{};
    client.idFirstChild = kFirstChildId;
    // The MDI client is a child of the frame that fills whatever space Layout leaves between the
    // bars and docking places.
    client_ = CreateWindowExW(WS_EX_CLIENTEDGE, L"MDICLIENT", nullptr,
                              WS_CHILD | WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL | WS_VISIBLE, 0, 0, 0, 0, hwnd_,
                              nullptr, instance_, &client);

    toolbar_ = CreateWindowExW(0, TOOLBARCLASSNAMEW, nullptr,
                               WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_TOP, 0, 0, 0, 0, hwnd_,
                               nullptr, instance_, nullptr);
    SendMessageW(toolbar_, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    // The menu image list starts with the system's standard strip, so the standard buttons'
    // pictures keep their numbers, and add-in pictures join it.
    SendMessageW(toolbar_, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images_.Handle()));
    std::vector<TBBUTTON> buttons;
    for (size_t i = 0; i < std::size(kToolButtons); ++i) {
        TBBUTTON button{};
        button.iBitmap = kToolButtons[i].image;
        button.idCommand = static_cast<int>(kToolButtonBase + i);
        button.fsState = TBSTATE_ENABLED;
        button.fsStyle = BTNS_BUTTON;
        button.iString = reinterpret_cast<INT_PTR>(kToolButtons[i].tip);
        buttons.push_back(button);
    }
    TBBUTTON separator{};
    separator.fsStyle = BTNS_SEP;
    separator.idCommand = static_cast<int>(kToolButtonBase + 0xFF);  // "usrSep"
    buttons.push_back(separator);
    SendMessageW(toolbar_, TB_SETMAXTEXTROWS, 0, 0);  // the texts are tool tips
    SendMessageW(toolbar_, TB_ADDBUTTONSW, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
    // The bar is sized to its buttons before Layout reads its height.
    SendMessageW(toolbar_, TB_AUTOSIZE, 0, 0);

    status_ = CreateWindowExW(0, STATUSCLASSNAMEW, L"Ready", WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP, 0, 0, 0, 0, hwnd_,
                              nullptr, instance_, nullptr);
    // Left, right, bottom and top; what a place may take of the main window: three quarters.
    for (size_t i = 0; i < docking_.size(); ++i) {
        // Each place gets a default size: 250 for sides sized by width, 140 for sides sized by
        // height.
        const DockSide side = SideOfPlace(static_cast<int>(i));
        docking_[i] = std::make_unique<DockingPlace>(side, SizedByWidth(side) ? 250 : 140);
        DockingPlace& place = *docking_[i];
        place.SetMaxSizeRatio(0.75);
        place.Create(hwnd_);
        // When a place resizes, the whole frame is laid out again. The landing-zone callback lets
        // a hidden place report where it would appear.
        place.resized = [this] { Relayout(); };
        // i is captured by value, so each callback keeps its own place index.
        place.hiddenLandingZone = [this, i] { return HiddenLandingZone(static_cast<int>(i)); };
    }
    // Left (0) and top (3) start hidden; right (1) and bottom (2) until the first activation.
    ShowWindow(DockingArea(1), SW_SHOW);
    ShowWindow(DockingArea(2), SW_SHOW);
    Layout();
}

void frmMain::Layout() {
    // WM_SIZE can arrive before the client exists; Layout does nothing until then.
    if (!hwnd_ || !client_) return;
    RECT area;
    GetClientRect(hwnd_, &area);
    // The client area is divided in order: the toolbar and status bar first, then the top and
    // bottom places across the full width, then the left and right places between them.
    int top = 0, bottom = area.bottom;
    if (toolbar_ && IsWindowVisible(toolbar_)) {
        // The toolbar is fitted to the new width before its height is read.
        SendMessageW(toolbar_, TB_AUTOSIZE, 0, 0);
        RECT bar;
        GetWindowRect(toolbar_, &bar);
        top += bar.bottom - bar.top;
    }
    if (status_ && IsWindowVisible(status_)) {
        RECT bar;
        GetWindowRect(status_, &bar);
        const int height = bar.bottom - bar.top;
        // Placed and repainted whole: the bar's own resize keeps its size grip where it
        // was when the window is maximised.
        MoveWindow(status_, 0, area.bottom - height, area.right, height, TRUE);
        InvalidateRect(status_, nullptr, TRUE);
        bottom -= height;
    }
    int left = 0, right = area.right;
    const auto shown = [this](int index) { return IsWindowVisible(DockingArea(index)) != FALSE; };
    const auto size = [this](int index) { return docking_[static_cast<size_t>(index)]->Size(); };
    if (shown(3)) {
        // For example, with a 28-pixel toolbar and a top place of 140, the left place and the
        // documents start at y 168.
        MoveWindow(DockingArea(3), 0, top, area.right, size(3), TRUE);
        top += size(3);
    }
    if (shown(2)) {
        MoveWindow(DockingArea(2), 0, bottom - size(2), area.right, size(2), TRUE);
        bottom -= size(2);
    }
    if (shown(0)) {
        // The side places span only what the top and bottom places leave.
        MoveWindow(DockingArea(0), 0, top, size(0), bottom - top, TRUE);
        left += size(0);
    }
    if (shown(1)) {
        MoveWindow(DockingArea(1), right - size(1), top, size(1), bottom - top, TRUE);
        right -= size(1);
    }
    // Drawn anew, not copied: a docking window may already be drawn where the client was.
    SetWindowPos(client_, nullptr, left, top, right - left, bottom - top, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
}

bool frmMain::TranslateShortcut(MSG& message) {
    // MDI system keys such as Ctrl+F4 are tried first. A key that the focused window edits with is
    // then left to that window instead of becoming a menu command.
    if (client_ && TranslateMDISysAccel(client_, &message)) return true;
    if (FocusUsesKey(message)) return false;
    return accelerators_ && TranslateAcceleratorW(hwnd_, accelerators_, &message);
}

void frmMain::RestorePlacement() {
    const SettingsStore& settings = SettingsStore::Instance();
    // This rectangle is used if SystemParametersInfoW cannot supply the work area.
    RECT work{0, 0, 1024, 768};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const RECT fallback = FirstStartPlace(work);
    // A saved placement counts only when MainWidth is non-empty; otherwise the first-start place
    // is used.
    const bool stored = !settings.GetString(L"Settings", L"MainWidth").empty();
    RECT place = fallback;
    if (stored) {
        // Stored twips are divided down to pixels; for example, 15000 twips give 1000 pixels.
        const long left = settings.GetLong(L"Settings", L"MainLeft", 1000, -kLargestPlaceTwips, kLargestPlaceTwips) / kTwipsPerPixel;
        const long top = settings.GetLong(L"Settings", L"MainTop", 1000, -kLargestPlaceTwips, kLargestPlaceTwips) / kTwipsPerPixel;
        const long width = settings.GetLong(L"Settings", L"MainWidth", 6500, -kLargestPlaceTwips, kLargestPlaceTwips) / kTwipsPerPixel;
        const long height = settings.GetLong(L"Settings", L"MainHeight", 6500, -kLargestPlaceTwips, kLargestPlaceTwips) / kTwipsPerPixel;
        place = RECT{left, top, left + width, top + height};
    }
    place = ReachablePlace(place, work, fallback);
    MoveWindow(hwnd_, place.left, place.top, place.right - place.left, place.bottom - place.top, TRUE);
}

void frmMain::SavePlacement() {
    // A minimised window's rectangle is not its normal place, so nothing is saved then.
    if (!hwnd_ || IsIconic(hwnd_)) return;
    RECT place;
    GetWindowRect(hwnd_, &place);
    const SettingsStore& settings = SettingsStore::Instance();
    settings.SaveLong(L"Settings", L"MainLeft", place.left * kTwipsPerPixel);
    settings.SaveLong(L"Settings", L"MainTop", place.top * kTwipsPerPixel);
    settings.SaveLong(L"Settings", L"MainWidth", (place.right - place.left) * kTwipsPerPixel);
    settings.SaveLong(L"Settings", L"MainHeight", (place.bottom - place.top) * kTwipsPerPixel);
}

void frmMain::OnFirstActivation() {
    // This runs only once; before it, the right and bottom places stay shown as they were created.
    if (dockingArranged_) return;
    dockingArranged_ = true;
    ArrangeDockingAreas();
    Layout();
}

void frmMain::Relayout() {
    // Before the first activation the right and bottom areas stay as they start.
    const bool changed = dockingArranged_ && ArrangeDockingAreas();
    Layout();
    // Everything moved: the documents are drawn again whole, not only where they grew.
    if (changed) RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

HWND frmMain::DockingArea(int index) const {
    // An index outside 0..3, or a place not yet created, yields null.
    return index >= 0 && index < 4 && docking_[static_cast<size_t>(index)] ? docking_[static_cast<size_t>(index)]->Handle()
                                                                           : nullptr;
}

DockingPlace* frmMain::Place(int index) const {
    return index >= 0 && index < 4 ? docking_[static_cast<size_t>(index)].get() : nullptr;
}

RECT frmMain::HiddenLandingZone(int index) const {
    // The band along the documents' edge that the place would take, no more than half of them.
    RECT zone{};
    if (!client_) return zone;
    GetWindowRect(client_, &zone);
    const DockSide side = SideOfPlace(index);
    const LONG width = zone.right - zone.left, height = zone.bottom - zone.top;
    // For example, a right place of size 250 beside a 400-wide document area gets a 200-wide band.
    const LONG size = std::min<LONG>(docking_[static_cast<size_t>(index)]->Size(), SizedByWidth(side) ? width / 2 : height / 2);
    switch (side) {
    case DockSide::Left: zone.right = zone.left + size; break;
    case DockSide::Right: zone.left = zone.right - size; break;
    case DockSide::Bottom: zone.top = zone.bottom - size; break;
    case DockSide::Top: zone.bottom = zone.top + size; break;
    case DockSide::None: break;
    }
    return zone;
}

bool frmMain::ArrangeDockingAreas() {
    bool changed = false;
    for (const auto& place : docking_) {
        HWND area = place->Handle();
        // The window's own flag: a hidden area makes every child read as hidden.
        bool shown = false;
        // An area is shown when any of its docked children has its own visible flag set.
        for (HWND child = GetWindow(area, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            shown = shown || (GetWindowLongPtrW(child, GWL_STYLE) & WS_VISIBLE) != 0;
        // changed records whether any area's own visible flag is about to flip.
        changed = changed || shown != ((GetWindowLongPtrW(area, GWL_STYLE) & WS_VISIBLE) != 0);
        // SW_SHOWNA shows the area without taking activation from the window that has it.
        ShowWindow(area, shown ? SW_SHOWNA : SW_HIDE);
    }
    return changed;
}

void frmMain::RebuildMenuBar() {
    HMENU old = GetMenu(hwnd_);
    // The new bar is attached before the old one is destroyed, so the window never holds a
    // destroyed menu.
    SetMenu(hwnd_, menus_.BuildBar());
    if (old) DestroyMenu(old);
    DrawMenuBar(hwnd_);
}

void frmMain::SetStatusText(const std::wstring& text, HICON picture) {
    if (!status_) return;
    SendMessageW(status_, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(text.c_str()));
    // A null picture removes any icon from the first part.
    SendMessageW(status_, SB_SETICON, 0, reinterpret_cast<LPARAM>(picture));
    // The bar repaints at once, so the text appears even during long work with no message loop
    // running.
    UpdateWindow(status_);
}

std::wstring frmMain::StatusText() const {
    wchar_t text[512] = {};
    if (status_) SendMessageW(status_, SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(text));
    return text;
}

HWND frmMain::GetActiveForm() { return windowMenu_.GetActiveForm(); }

void frmMain::SetMenuOpeningHandler(const std::wstring& owner, std::function<void(const std::wstring&)> handler) {
    // An empty handler removes the owner's entry.
    if (handler) menuOpening_[owner] = std::move(handler);
    else menuOpening_.erase(owner);
}

void frmMain::SetMainCaption(const std::wstring& caption) {
    if (hwnd_) SetWindowTextW(hwnd_, caption.c_str());
}

HICON frmMain::CreateMenuIcon(const std::wstring& key) {
    const int index = images_.Index(key);
    // The caller owns the returned icon and must destroy it.
    return index < 0 ? nullptr : ImageList_GetIcon(images_.Handle(), index, ILD_NORMAL);
}

HWND frmMain::FindFirstForm(WindowTag tag) { return windowMenu_.FindFirstForm(tag); }

void frmMain::ExecMenu__(const std::wstring& command) {
    HWND active = GetActiveForm();
    if (!active) return;
    const WindowTag tag = GetWindowTag(active);
    // Only code and form windows take these commands; any other window ignores them.
    if (tag != WindowTag::Code && tag != WindowTag::Form) return;
    if (DocumentWindow* document = DocumentOf(active)) document->ExecuteMenuCommand(command);
}

void frmMain::SetActiveForm(HWND window) {
    const WindowTag tag = GetWindowTag(window);
    const bool code = tag == WindowTag::Code;
    // Clipboard and search items are enabled only for a code window. For a form window they are
    // left to the document's own edit-menu update.
    if (code || !window)
        for (const wchar_t* name : {L"mnuEditCut", L"mnuEditCopy", L"mnuEditPaste", L"mnuEditFind", L"mnuEditFindNext",
                                    L"mnuEditReplace", L"mnuEditGoto"})
            menus_.SetEnabled(name, code);
    const bool formVisible = tag == WindowTag::Form;
    // The bar is rebuilt only when the Format menu's visibility flips, because SetMenu replaces
    // the whole bar.
    const bool changed = menus_.Find(L"mnuFormat")->visible != formVisible;
    menus_.SetVisible(L"mnuFormat", formVisible);
    windowMenu_.CreateWindowMenu(true);
    ApplyMenuRules(L"mnuEdit");
    if (changed && hwnd_) RebuildMenuBar();
    // A nested call stops here, after the menu state is updated but before focus is moved again.
    if (settingActive_) return;
    settingActive_ = true;
    // With a null window, focus goes to whatever form the window menu reports as active.
    HWND target = window ? window : GetActiveForm();
    if (target) {
        if (DocumentWindow* document = DocumentOf(target)) {
            document->ShowStatus();
            document->FocusContent(target);
        } else {
            SetFocus(target);
        }
    }
    PumpPendingMessages();
    settingActive_ = false;
    // Focusing a document can bring the main window forward without activating it anew (a
    // screen without a window manager restacks it over its floating tool windows).
    if (hwnd_) PostMessageW(hwnd_, kRaiseToolWindowsMessage, 0, 0);
}

void frmMain::ApplyMenuRules(const std::wstring& topMenu) {
    HWND active = GetActiveForm();
    const WindowTag tag = GetWindowTag(active);
    DocumentWindow* document = DocumentOf(active);
    // isProjectOpen is optional; without it, no project counts as open.
    const bool projectOpen = isProjectOpen && isProjectOpen();
    if (topMenu == L"mnuFile") {
        // The print items are always disabled in this menu.
        for (const wchar_t* name : {L"mnuFilePrint", L"mnuFilePrintPreview", L"mnuFilePageSetup"}) menus_.SetEnabled(name, false);
        if (!active) {
            menus_.SetEnabled(L"mnuFileSave", false);
            menus_.SetEnabled(L"mnuFileSaveAs", false);
        } else if (tag == WindowTag::Code || tag == WindowTag::Form) {
            menus_.SetEnabled(L"mnuFileSave", true);
            menus_.SetEnabled(L"mnuFileSaveAs", true);
        } else if (tag == WindowTag::Project) {
            menus_.SetEnabled(L"mnuFileSave", projectOpen);
            menus_.SetEnabled(L"mnuFileSaveAs", false);
        } else {
            menus_.SetEnabled(L"mnuFileSave", true);
            menus_.SetEnabled(L"mnuFileSaveAs", false);
        }
        menus_.SetEnabled(L"mnuFileCloseProject", projectOpen);
        menus_.SetEnabled(L"mnuFileSaveProject", projectOpen);
        // Save All is enabled while a project is open or any form is active.
        menus_.SetEnabled(L"mnuFileSaveAll", projectOpen || active);
    } else if (topMenu == L"mnuEdit") {
        static const wchar_t* const kEditItems[] = {L"mnuEditCut", L"mnuEditCopy", L"mnuEditPaste", L"mnuEditFind",
                                                    L"mnuEditFindNext", L"mnuEditReplace", L"mnuEditGoto",
                                                    L"mnuEditSelectAll", L"mnuEditDelete", L"mnuEditZoom",
                                                    L"mnuEditDuplicate"};
        // With no active form, every edit item is disabled, including Zoom and Duplicate.
        if (!active || tag == WindowTag::None) {
            for (const wchar_t* name : kEditItems) menus_.SetEnabled(name, false);
        } else if (tag == WindowTag::Code) {
            menus_.SetEnabled(L"mnuEditGoto", true);
            menus_.SetEnabled(L"mnuEditZoom", false);
            if (document) document->UpdateEditMenu(menus_);
        } else if (tag == WindowTag::Form) {
            menus_.SetEnabled(L"mnuEditGoto", false);
            menus_.SetEnabled(L"mnuEditZoom", true);
            if (document) document->UpdateEditMenu(menus_);
        } else {
            menus_.SetEnabled(L"mnuEditGoto", false);
            menus_.SetEnabled(L"mnuEditZoom", false);
            if (document) document->UpdateEditMenu(menus_);
        }
    } else if (topMenu == L"mnuFormat") {
        if (tag == WindowTag::Form && document) {
            document->UpdateFormatMenu(menus_);
        } else {
            for (const wchar_t* name : {L"mnuAlign", L"mnuSize", L"mnuFormatFront", L"mnuFormatBack", L"mnuFormatForm",
                                        L"mnuFormatFullScreen", L"mnuFormatCenter"})
                menus_.SetEnabled(name, false);
        }
    } else if (topMenu == L"mnuWindow") {
        // The window list is refreshed before Close, Close All and Next are enabled according to
        // whether its first entry is visible.
        windowMenu_.CreateWindowMenu(false);
        MenuItem* first = menus_.Find(L"mnuWindowEl", 0);
        const bool any = first && first->visible;
        for (const wchar_t* name : {L"mnuWindowClose", L"mnuWindowCloseAll", L"mnuWindowNext"}) menus_.SetEnabled(name, any);
    }
    const auto listeners = menuOpening_;  // a listener may remove itself
    for (const auto& [owner, listener] : listeners)
        if (listener) listener(topMenu);
    // An item whose command nobody has registered stays disabled.
    std::function<void(MenuItem&)> disableUnregistered = [&](MenuItem& item) {
        // Leaves are walked through every submenu, and this runs after the listeners. An
        // unregistered command therefore stays disabled even when a listener has enabled it.
        if (item.children.empty() && !item.separator && !commands_.Has(item.name)) item.enabled = false;
        for (auto& child : item.children) disableUnregistered(*child);
    };
    if (MenuItem* top = menus_.Find(topMenu)) disableUnregistered(*top);
}

void frmMain::ToggleBar(HWND bar, const wchar_t* item) {
    // The bar's visibility flips from its current state, and the menu check mark follows it.
    const bool show = !IsWindowVisible(bar);
    ShowWindow(bar, show ? SW_SHOW : SW_HIDE);
    menus_.SetChecked(item, show);
    Layout();
}

void frmMain::HelpWeb() {
    const std::wstring address = ProductWebAddress();
    // ShellExecuteW results of 32 or below are errors; a beep is then the only feedback.
    if (address.empty() ||
        reinterpret_cast<INT_PTR>(ShellExecuteW(hwnd_, L"open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL)) <= 32)
        CurrentPrompter().Beep();
}

void frmMain::HelpWhatsNew() {
    const std::wstring page = ProgramFolder() + L"\\whatsnew.htm";
    if (GetFileAttributesW(page.c_str()) != INVALID_FILE_ATTRIBUTES) {
        ShellExecuteW(hwnd_, L"open", page.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
        return;
    }
    CurrentPrompter().Message(hwnd_,
                              L"There is not file WhatsNew.HTM in your installation directory. Go to\r\n" +
                                  ProductWebAddress() + L"\r\nto get more information",
                              kProgramTitle, MB_OK | MB_ICONINFORMATION);
}

void frmMain::RunCommand(const std::wstring& name, int index) { commands_.Run(name, index); }

void frmMain::RegisterOwnCommands() {
    for (const std::wstring& name : EditCommands())
        commands_.Register(name, [this, name](int) { ExecMenu__(name); });
    // The command name is shorter than the item's name.
    commands_.Register(L"mnuFormatFullScreen", [this](int) { ExecMenu__(L"mnuFormatFull"); });
    commands_.Register(L"mnuFileSave", [this](int) { SaveActive(); });
    commands_.Register(L"mnuFileSaveAs", [this](int) { SaveAs(); });
    // Exit posts WM_CLOSE, so it follows the same path as the caption's close button, including
    // the unload check.
    commands_.Register(L"mnuFileExit", [this](int) { PostMessageW(hwnd_, WM_CLOSE, 0, 0); });
    commands_.Register(L"mnuViewToolbar", [this](int) { ToggleBar(toolbar_, L"mnuViewToolbar"); });
    commands_.Register(L"mnuViewStatusBar", [this](int) { ToggleBar(status_, L"mnuViewStatusBar"); });
    commands_.Register(L"mnuWindowClose", [this](int) {
        if (HWND window = windowMenu_.FindFormFromWindowMenu(0)) SendMessageW(window, WM_CLOSE, 0, 0);
    });
    commands_.Register(L"mnuWindowNext", [this](int) { windowMenu_.WhenClickOnWindowMenu(1); });
    // All window-list items share one name and differ by index, which RunCommand passes through.
    commands_.Register(L"mnuWindowEl", [this](int index) { windowMenu_.WhenClickOnWindowMenu(index); });
    commands_.Register(L"mnuWindowCascade", [this](int) { SendMessageW(client_, WM_MDICASCADE, 0, 0); });
    commands_.Register(L"mnuWindowTileHorizontal", [this](int) { SendMessageW(client_, WM_MDITILE, MDITILE_HORIZONTAL, 0); });
    commands_.Register(L"mnuWindowTileVertical", [this](int) { SendMessageW(client_, WM_MDITILE, MDITILE_VERTICAL, 0); });
    commands_.Register(L"mnuWindowArrangeIcons", [this](int) { SendMessageW(client_, WM_MDIICONARRANGE, 0, 0); });
    commands_.Register(L"mnuHelpWeb", [this](int) { HelpWeb(); });
    commands_.Register(L"mnuHelpWhatsNew", [this](int) { HelpWhatsNew(); });
    commands_.Register(L"mnuHelpAbout", [this](int) {
        CurrentPrompter().Message(hwnd_, L"Quillon\r\nA visual development system for C++ programs on Windows.",
                                  L"About Quillon", MB_OK | MB_ICONINFORMATION);
    });
}

void frmMain::SaveActive() {
    HWND active = GetActiveForm();
    DocumentWindow* document = DocumentOf(active);
    const WindowTag tag = GetWindowTag(active);
    // The wait cursor shows during the save and the previous cursor is restored afterwards.
    HCURSOR previous = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    if (document && (tag == WindowTag::Code || tag == WindowTag::Form)) document->Save();
    SetCursor(previous);
}

void frmMain::SaveAs() {
    HWND active = GetActiveForm();
    const WindowTag tag = GetWindowTag(active);
    DocumentWindow* document = DocumentOf(active);
    if (!document || (tag != WindowTag::Code && tag != WindowTag::Form)) return;
    HCURSOR previous = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    wchar_t folder[MAX_PATH] = {};
    // The save dialog opens in the process's current directory.
    GetCurrentDirectoryW(MAX_PATH, folder);
    const std::wstring name =
        mdlCommonDialog::SaveDialog(L"All files (*.*)|*.*", L"Save file as...", folder, document->FileName(), active);
    // The document renames itself only when the save worked.
    if (!name.empty()) document->SaveAs(name);
    SetCursor(previous);
}

void frmMain::OnClose() {
    // closing_ ignores a second WM_CLOSE while onUnload is still asking.
    if (closing_) return;
    closing_ = true;
    // The placement is saved even when the close is then cancelled.
    SavePlacement();
    if (onUnload && !onUnload()) {
        closing_ = false;  // a document stays open: so does the program
        return;
    }
    if (hwnd_ && IsWindow(hwnd_)) DestroyWindow(hwnd_);
}

LRESULT frmMain::OnMessage(UINT message, WPARAM w, LPARAM l) {
    switch (message) {
    case WM_SIZE:
        Layout();
        return 0;
    case WM_ACTIVATE:
        // Every activation re-raises the tool windows, not only the first. Posting the message
        // defers the raise until activation has finished.
        if (LOWORD(w) != WA_INACTIVE) {
            OnFirstActivation();
            PostMessageW(hwnd_, kRaiseToolWindowsMessage, 0, 0);
        }
        break;
    case WM_WINDOWPOSCHANGED:
        // Owned windows stay above their owner; a screen that stacks windows itself may have
        // put the main window over its floating tool windows.
        if (!(reinterpret_cast<const WINDOWPOS*>(l)->flags & SWP_NOZORDER)) PostMessageW(hwnd_, kRaiseToolWindowsMessage, 0, 0);
        break;
    case kRaiseToolWindowsMessage:
        RaiseOwnedToolWindows(hwnd_);
        return 0;
    case WM_MENUSELECT:
        OnMenuSelect(LOWORD(w), HIWORD(w), reinterpret_cast<HMENU>(l));
        break;
    case WM_INITMENUPOPUP: {
        HMENU popup = reinterpret_cast<HMENU>(w);
        if (MenuItem* item = menus_.ItemForPopup(popup)) {
            // Only menus whose names start with mnu get rules. The popup is then filled from the
            // model, so changes made by the rules and listeners appear before it shows.
            if (item->name.rfind(L"mnu", 0) == 0) ApplyMenuRules(item->name);
            menus_.FillPopup(popup, *item);
        }
        return 0;
    }
    case WM_COMMAND: {
        const UINT id = LOWORD(w);
        // Toolbar IDs map back into kToolButtons by offset; for example, 0x7005 is Cut.
        if (id >= kToolButtonBase && id < kToolButtonBase + std::size(kToolButtons)) {
            // Print has a null command, so its button runs nothing.
            if (const wchar_t* command = kToolButtons[id - kToolButtonBase].command) RunCommand(command);
            return 0;
        }
        if (id >= kAddInButtonBase && id <= kAddInButtonLast) {
            // Add-in button clicks go to onAddInButton with the button's tag.
            for (const AddInButton& button : addInButtons_)
                if (button.command == id) {
                    ClickAddInButton(button.tag);
                    break;
                }
            return 0;
        }
        if (MenuItem* item = menus_.FindById(id)) {
            // A disabled item's command is consumed without running.
            if (item->enabled) RunCommand(item->name, item->index);
            return 0;
        }
        break;
    }
    case WM_NOTIFY: {
        if (!l) break;
        auto* header = reinterpret_cast<NMHDR*>(l);
        if (header->code == TTN_GETDISPINFOW) {
            auto* info = reinterpret_cast<NMTTDISPINFOW*>(l);
            const UINT id = static_cast<UINT>(header->idFrom);
            // Standard buttons take their tip from the table and add-in buttons from their stored
            // tip. Both strings outlive this message, as the tooltip requires.
            if (id >= kToolButtonBase && id < kToolButtonBase + std::size(kToolButtons))
                info->lpszText = const_cast<LPWSTR>(kToolButtons[id - kToolButtonBase].tip);
            for (const AddInButton& button : addInButtons_)
                if (button.command == id) info->lpszText = const_cast<LPWSTR>(button.tip.c_str());
            return 0;
        }
        break;
    }
    case WM_CLOSE:
        OnClose();
        return 0;
    case WM_DESTROY:
        return 0;
    default:
        break;
    }
    return DefaultMessage(hwnd_, message, w, l);
}

void frmMain::OnMenuSelect(UINT id, UINT flags, HMENU menu) {
    std::wstring help;
    // flags 0xFFFF with a null menu means the menu closed. Popup entries carry a handle rather
    // than an ID, so neither case looks up an item.
    if (!(flags == 0xFFFF && !menu) && !(flags & MF_POPUP)) {
        const MenuItem* item = menus_.FindById(id);
        // Only numbered entries from 1 up under mnuUserProject or mnuTools get help, asked for
        // with group 2 or 3 respectively.
        if (item && item->index >= 1 && addInMenuHelp) {
            if (item->name == L"mnuUserProject") help = addInMenuHelp(2, item->index);
            if (item->name == L"mnuTools") help = addInMenuHelp(3, item->index);
        }
    }
    if (!help.empty()) {
        // The status text in place before the first help text is saved only once, then restored
        // when help ends.
        if (!showingMenuHelp_) statusBeforeMenuHelp_ = StatusText();
        showingMenuHelp_ = true;
        SetStatusText(help);
    } else if (showingMenuHelp_) {
        showingMenuHelp_ = false;
        SetStatusText(statusBeforeMenuHelp_);
    }
}

// --- the toolbar's add-in buttons ---

std::vector<std::wstring> frmMain::AddInButtonTags() const {
    std::vector<std::wstring> tags;
    for (const AddInButton& button : addInButtons_) tags.push_back(button.tag);
    return tags;
}

std::wstring frmMain::AddInButtonTip(const std::wstring& tag) const {
    for (const AddInButton& button : addInButtons_)
        if (button.tag == tag) return button.tip;
    return L"";
}

int frmMain::AddInButtonImage(const std::wstring& tag) const {
    for (const AddInButton& button : addInButtons_)
        if (button.tag == tag) return button.image;
    return -1;
}

void frmMain::ClickAddInButton(const std::wstring& tag) {
    // An empty tag, or no handler, does nothing.
    if (!tag.empty() && onAddInButton) onAddInButton(tag);
}

bool frmMain::HasAddInButton(const std::wstring& tag) {
    for (const AddInButton& button : addInButtons_)
        if (button.tag == tag) return true;
    return false;
}

int frmMain::FindPicture(IUnknown* identity) {
    // Pictures are matched by the identity pointer they were added with.
    for (const auto& [picture, image] : addInPictures_)
        if (picture.Get() == identity) return image;
    return -1;
}

int frmMain::AddPicture(IUnknown* identity, IPicture* picture) {
    OLE_XSIZE_HIMETRIC width = 0;
    OLE_YSIZE_HIMETRIC height = 0;
    // Width and height are in HIMETRIC units and must both be readable before drawing.
    if (!picture || FAILED(picture->get_Width(&width)) || FAILED(picture->get_Height(&height))) return -1;
    // Drawn at the list's size on the toolbar's face colour, whatever kind of picture it is.
    HRESULT drawn = E_FAIL;
    HBITMAP bitmap = MenuImages::Paint(GetSysColorBrush(COLOR_BTNFACE), [&](HDC dc) {
        // Render takes its source in HIMETRIC, starting at height with a negated height, so the
        // picture is drawn upright and scaled to kSize.
        drawn = picture->Render(dc, 0, 0, MenuImages::kSize, MenuImages::kSize, 0, height, width, -height, nullptr);
    });
    int image = -1;
    if (SUCCEEDED(drawn)) {
        image = ImageList_Add(images_.Handle(), bitmap, nullptr);
        // The identity is stored with its list index for FindPicture.
        if (image >= 0) addInPictures_.emplace_back(QuilComPtr<IUnknown>::Share(identity), image);
    }
    // The list has copied the pixels, so the bitmap is freed whether or not the add worked.
    DeleteObject(bitmap);
    return image;
}

void frmMain::AddButton(const std::wstring& tag, int image, const std::wstring& tip) {
    // Once the commands run past kAddInButtonLast, further buttons are silently not added.
    if (kAddInButtonBase + nextAddInCommand_ > kAddInButtonLast) return;
    // The button is recorded even without a toolbar, so the tag queries still find it.
    AddInButton button{tag, tip, image, kAddInButtonBase + nextAddInCommand_++};
    addInButtons_.push_back(button);
    if (!toolbar_) return;
    TBBUTTON added{};
    // A negative image shows the button with no picture.
    added.iBitmap = image >= 0 ? image : I_IMAGENONE;
    added.idCommand = static_cast<int>(button.command);
    added.fsState = TBSTATE_ENABLED;
    added.fsStyle = BTNS_BUTTON;
    // -1 gives no button text; the tip arrives through TTN_GETDISPINFOW instead.
    added.iString = -1;
    SendMessageW(toolbar_, TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&added));
    Layout();
}

bool frmMain::RemoveButton(const std::wstring& tag, int* image) {
    auto found = std::find_if(addInButtons_.begin(), addInButtons_.end(),
                              [&](const AddInButton& button) { return button.tag == tag; });
    if (found == addInButtons_.end()) return false;
    if (image) *image = found->image;
    if (toolbar_) {
        // The button's position is looked up from its command, because positions shift as buttons
        // come and go.
        const LRESULT position = SendMessageW(toolbar_, TB_COMMANDTOINDEX, found->command, 0);
        if (position >= 0) SendMessageW(toolbar_, TB_DELETEBUTTON, static_cast<WPARAM>(position), 0);
    }
    addInButtons_.erase(found);
    Layout();
    return true;
}

bool frmMain::ImageInUse(int image) {
    // Only add-in buttons are checked, not menu keys or the standard buttons.
    return std::any_of(addInButtons_.begin(), addInButtons_.end(), [&](const AddInButton& button) { return button.image == image; });
}

void frmMain::RemovePicture(int image) {
    // The image list, addInPictures_ and each button's image index all move down by one above the
    // removed picture. For example, removing 20 turns 21 into 20.
    if (!images_.Remove(image)) return;
    std::erase_if(addInPictures_, [&](const auto& entry) { return entry.second == image; });
    for (auto& entry : addInPictures_)
        if (entry.second > image) --entry.second;
    // Later pictures moved up one place: their buttons follow.
    for (AddInButton& button : addInButtons_) {
        if (button.image <= image) continue;
        --button.image;
        // TB_CHANGEBITMAP tells the toolbar each moved button's new index, so it keeps drawing the
        // same picture.
        if (toolbar_) SendMessageW(toolbar_, TB_CHANGEBITMAP, button.command, button.image);
    }
}
