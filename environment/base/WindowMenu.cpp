/*
 * Builds the Window menu from the tagged document windows and answers which window an entry names.
 * Windows are read through a WindowSource and ordered by their place in the MDI client's stacking
 * order, and the first nine fill the numbered mnuWindowEl items. listed_ records their handles in
 * item order, so later lookups go by handle and are rechecked against the windows still open. A
 * window's tag lives in a window property holding the enum value. GetActiveForm treats the first
 * entry as the active document and rebuilds the menu once when that entry has gone stale.
 */
#include "base/WindowMenu.h"

#include <algorithm>

#include "base/DocumentWindow.h"

namespace {

std::wstring TextOf(HWND window) {
    wchar_t text[512] = {};
    // Captions longer than 511 characters are cut.
    GetWindowTextW(window, text, 512);
    return text;
}

constexpr wchar_t kTagProperty[] = L"QuillonTag";

}  // namespace

std::wstring TagText(WindowTag tag) {
    switch (tag) {
    case WindowTag::Code: return L"doc";
    case WindowTag::Form: return L"form";
    case WindowTag::Project: return L"prj";
    default: return L"";
    }
}

void SetWindowTag(HWND window, WindowTag tag) {
    // The enum value itself is stored as the property handle; None removes the property, so a
    // later GetPropW returns 0, which reads back as None.
    if (tag != WindowTag::None) SetPropW(window, kTagProperty, reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(tag)));
    else RemovePropW(window, kTagProperty);
}

WindowTag GetWindowTag(HWND window) {
    if (!window) return WindowTag::None;
    const auto code = reinterpret_cast<ULONG_PTR>(GetPropW(window, kTagProperty));
    // Any stored value above Project reads as None.
    return code <= static_cast<ULONG_PTR>(WindowTag::Project) ? static_cast<WindowTag>(code) : WindowTag::None;
}

void mdlWindowMenu::CreateWindowMenu(bool show) {
    // A call made while a build is running returns at once instead of rebuilding recursively.
    if (building_) return;
    building_ = true;
    struct Entry {
        DocWindow window;
        int stacking;
    };
    std::vector<Entry> entries;
    for (const DocWindow& window : windows_.TaggedWindows()) {
        // Stops at 101 entries, the same limit the source applies.
        if (entries.size() >= 101) break;
        entries.push_back({window, 0});
    }
    // With zero or one entry there is no order to establish.
    if (entries.size() > 1) {
        int position = 0;
        for (HWND stacked : windows_.StackingWindows()) {
            // Positions count from 1 for the topmost window, so 0 means the window is not in the
            // stacking list.
            ++position;
            for (Entry& entry : entries)
                if (entry.window.window == stacked) {
                    entry.stacking = position;
                    break;
                }
        }
        // For example, with stacking A=2, B=0, C=1 the order becomes C, A, B; stable_sort keeps
        // enumeration order among unlisted windows that all rank 1000.
        std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
            // Windows the MDI client does not list (docked tool windows) go last.
            const int left = a.stacking ? a.stacking : 1000, right = b.stacking ? b.stacking : 1000;
            return left < right;
        });
    }
    if (show) menus_.SetVisible(L"mnuWindowSep", !entries.empty());
    // At most nine windows are listed, numbered &1 to &9 for keyboard access.
    const size_t shown = std::min<size_t>(entries.size(), 9);
    listed_.clear();
    for (size_t i = 0; i < shown; ++i) {
        listed_.push_back(entries[i].window.window);
        // The handle is recorded even when its item is missing, so listed_ indices still match
        // item indices.
        MenuItem* item = menus_.Find(L"mnuWindowEl", static_cast<int>(i));
        if (!item) continue;
        const std::wstring caption = L"&" + std::to_wstring(i + 1) + L" " + entries[i].window.caption;
        // Captions and tags are assigned only when they differ.
        if (item->caption != caption) item->caption = caption;
        const std::wstring tag = TagText(entries[i].window.tag);
        if (item->tag != tag) item->tag = tag;
        if (show) item->visible = true;
    }
    // Hides the leftover items from index shown through 9, ten items in all.
    if (show)
        for (int i = static_cast<int>(shown); i < 10; ++i) menus_.SetVisible(L"mnuWindowEl", false, i);
    if (!show && shown == 0) {
        // Nothing open: the first entry must not name a window that has gone.
        if (MenuItem* first = menus_.Find(L"mnuWindowEl", 0)) first->caption.clear();
    }
    building_ = false;
}

HWND mdlWindowMenu::ListedWindow(size_t index) {
    // An index past the last build gives null.
    if (index >= listed_.size()) return nullptr;
    const HWND window = listed_[index];
    // A handle whose window has closed since the last build gives null.
    for (const DocWindow& open : windows_.TaggedWindows())
        if (open.window == window) return window;
    return nullptr;
}

HWND mdlWindowMenu::FindFormFromWindowMenu(int index) {
    // Only indices 0 to 9 name items.
    if (index < 0 || index >= 10) return nullptr;
    MenuItem* item = menus_.Find(L"mnuWindowEl", index);
    // A hidden item gives null even if listed_ still holds a handle at that index.
    if (!item || !item->visible) return nullptr;
    return ListedWindow(static_cast<size_t>(index));
}

void mdlWindowMenu::WhenClickOnWindowMenu(int index) {
    if (HWND window = FindFormFromWindowMenu(index)) {
        windows_.BringToTop(window);
        // A code document puts its cursor back on its line.
        if (DocumentWindow* document = DocumentOf(window)) document->GoBackToCurrentLine();
    }
    // Rebuilding after the click moves the chosen window to the first entry.
    CreateWindowMenu(true);
}

HWND mdlWindowMenu::GetActiveForm() {
    // If the first listed window has gone, the menu is rebuilt once without changing item
    // visibility, and the lookup is retried; a second miss gives null.
    for (int attempt = 0; attempt < 2; ++attempt) {
        MenuItem* first = menus_.Find(L"mnuWindowEl", 0);
        // An empty first caption means no window is open, as CreateWindowMenu clears it in that
        // case.
        if (!first || !first->visible || first->caption.empty()) return nullptr;
        if (HWND window = ListedWindow(0)) return window;
        if (attempt == 0) CreateWindowMenu(false);
    }
    return nullptr;
}

// Scans in menu order, so the topmost window with that tag wins.
HWND mdlWindowMenu::FindFirstForm(WindowTag tag) {
    for (int i = 0; i < 10; ++i) {
        MenuItem* item = menus_.Find(L"mnuWindowEl", i);
        if (!item || !item->visible) continue;
        HWND window = ListedWindow(static_cast<size_t>(i));
        if (!window) continue;
        for (const DocWindow& open : windows_.TaggedWindows())
            if (open.window == window && open.tag == tag) return window;
    }
    return nullptr;
}

namespace {

// EnumChildWindows visits all descendants, not only direct children; returning FALSE stops the
// walk once 101 windows are collected.
BOOL CALLBACK CollectTagged(HWND window, LPARAM data) {
    auto* list = reinterpret_cast<std::vector<DocWindow>*>(data);
    const WindowTag tag = GetWindowTag(window);
    if (tag != WindowTag::None && IsWindowVisible(window)) list->push_back({window, TextOf(window), tag});
    return list->size() < 101;
}

}  // namespace

std::vector<DocWindow> MainWindowSource::TaggedWindows() {
    std::vector<DocWindow> found;
    EnumChildWindows(main_, CollectTagged, reinterpret_cast<LPARAM>(&found));
    return found;
}

std::vector<HWND> MainWindowSource::StackingWindows() {
    std::vector<HWND> windows;
    // Without an MDI client the list is empty, and every entry then ranks last, keeping
    // enumeration order.
    HWND client = FindWindowExW(main_, nullptr, L"MDIClient", nullptr);
    if (!client) return windows;
    // GW_CHILD gives the topmost child, and GW_HWNDNEXT steps down the stacking order, up to 100
    // windows.
    for (HWND child = GetWindow(client, GW_CHILD); child && windows.size() < 100; child = GetWindow(child, GW_HWNDNEXT))
        windows.push_back(child);
    return windows;
}

void MainWindowSource::BringToTop(HWND window) {
    HWND client = GetParent(window);
    // An MDI child is activated through its client; any other window is raised directly.
    if (client && (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_MDICHILD))
        SendMessageW(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(window), 0);
    else
        BringWindowToTop(window);
}
