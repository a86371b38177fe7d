#include "designer/MenuBar.h"

#include <windowsx.h>

#include <functional>

namespace {

constexpr wchar_t kClassName[] = L"QuillonDesignedMenuBar";

int TextHeight(HDC dc) {
    SIZE size{};
    GetTextExtentPoint32W(dc, L"j8g", 3, &size);
    return size.cy;
}

// A Windows menu of the designed items: it drops down and tracks as the running program's.
HMENU BuildPopup(const std::vector<std::unique_ptr<DesignedMenuItem>>& items) {
    HMENU menu = CreatePopupMenu();
    for (const auto& item : items) {
        if (item->text == L"-") {
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        UINT flags = MF_STRING | (item->grayed ? MF_GRAYED : 0) | (item->checked ? MF_CHECKED : 0);
        if (!item->subItems.empty()) {
            AppendMenuW(menu, flags | MF_POPUP, reinterpret_cast<UINT_PTR>(BuildPopup(item->subItems)), item->text.c_str());
        } else {
            // Identifiers of 0 cannot be told apart from "nothing chosen": they travel shifted.
            AppendMenuW(menu, flags, static_cast<UINT_PTR>(item->id) + 1, item->text.c_str());
        }
    }
    return menu;
}

const DesignedMenuItem* FindById(const std::vector<std::unique_ptr<DesignedMenuItem>>& items, long id) {
    for (const auto& item : items) {
        if (item->id == id && item->subItems.empty()) return item.get();
        if (const DesignedMenuItem* found = FindById(item->subItems, id)) return found;
    }
    return nullptr;
}

}  // namespace

MenuBar::~MenuBar() {
    if (hwnd_ && IsWindow(hwnd_)) DestroyWindow(hwnd_);
}

bool MenuBar::Create(HWND parent) {
    static bool registered = false;
    if (!registered) {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &MenuBar::WindowProcedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.lpszClassName = kClassName;
        registered = RegisterClassW(&windowClass) != 0;
    }
    return CreateWindowExW(0, kClassName, nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, parent, nullptr,
                           GetModuleHandleW(nullptr), this) != nullptr;
}

DesignedMenuItem* MenuBar::Find(std::vector<std::unique_ptr<DesignedMenuItem>>& items, long id) {
    for (auto& item : items) {
        if (item->id == id) return item.get();
        if (DesignedMenuItem* found = Find(item->subItems, id)) return found;
    }
    return nullptr;
}

void MenuBar::AddItem(long parentId, const std::wstring& text, long id, long flags) {
    auto item = std::make_unique<DesignedMenuItem>();
    item->text = text;
    item->id = id;
    item->grayed = (flags & 2) != 0;
    item->checked = (flags & 1) != 0;
    if (DesignedMenuItem* parent = Find(root_, parentId)) parent->subItems.push_back(std::move(item));
    else root_.push_back(std::move(item));
    if (hwnd_) InvalidateRect(hwnd_, nullptr, TRUE);
}

void MenuBar::RemoveMenu() {
    root_.clear();
    extents_.clear();
    selected_ = -1;
    if (hwnd_) InvalidateRect(hwnd_, nullptr, TRUE);
}

int MenuBar::MenuHeight() const {
    if (root_.empty()) return 0;
    HDC dc = GetDC(hwnd_);
    HGDIOBJ previous = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    const int height = TextHeight(dc) + 5;
    SelectObject(dc, previous);
    ReleaseDC(hwnd_, dc);
    return height;
}

int MenuBar::HitItem(int x) const {
    for (size_t i = 0; i < extents_.size(); ++i)
        if (x >= extents_[i].first && x <= extents_[i].second + 10) return static_cast<int>(i);
    return -1;
}

void MenuBar::Paint(HDC dc) {
    RECT area;
    GetClientRect(hwnd_, &area);
    FillRect(dc, &area, GetSysColorBrush(COLOR_MENU));
    HGDIOBJ previous = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    const int height = TextHeight(dc);
    extents_.clear();
    int x = 5;
    for (size_t i = 0; i < root_.size(); ++i) {
        const std::wstring& text = root_[i]->text;
        RECT measure{0, 0, 0, 0};
        DrawTextW(dc, text.c_str(), -1, &measure, DT_CALCRECT | DT_SINGLELINE);
        const bool selected = static_cast<int>(i) == selected_;
        RECT band{x - 5, 1, x + 5 + measure.right, height + 4};
        if (selected) FillRect(dc, &band, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : (root_[i]->grayed ? COLOR_GRAYTEXT : COLOR_MENUTEXT)));
        RECT place{x, 2, x + measure.right, height + 2};
        DrawTextW(dc, text.c_str(), -1, &place, DT_SINGLELINE);  // "&" underlines as in a menu
        extents_.emplace_back(x, x + measure.right);
        x += measure.right + 10;
    }
    SelectObject(dc, previous);
}

void MenuBar::ClickAt(int x) {
    if (extents_.empty() && !root_.empty()) {
        HDC dc = GetDC(hwnd_);
        Paint(dc);
        ReleaseDC(hwnd_, dc);
    }
    const int hit = HitItem(x);
    if (hit < 0) return;
    DesignedMenuItem& item = *root_[static_cast<size_t>(hit)];
    if (item.text == L"-") return;
    if (item.subItems.empty()) {
        if (MenuClick) MenuClick(item.text, item.id);
        return;
    }
    selected_ = hit;
    InvalidateRect(hwnd_, nullptr, TRUE);
    UpdateWindow(hwnd_);
    HMENU popup = BuildPopup(item.subItems);
    POINT at{extents_[static_cast<size_t>(hit)].first - 5, MenuHeight()};
    ClientToScreen(hwnd_, &at);
    const UINT chosen = static_cast<UINT>(TrackPopupMenu(popup, TPM_RETURNCMD | TPM_LEFTBUTTON, at.x, at.y, 0, hwnd_, nullptr));
    DestroyMenu(popup);
    selected_ = -1;
    InvalidateRect(hwnd_, nullptr, TRUE);
    if (!chosen) return;
    if (const DesignedMenuItem* clicked = FindById(item.subItems, static_cast<long>(chosen) - 1); clicked && MenuClick)
        MenuClick(clicked->text, clicked->id);
}

LRESULT MenuBar::OnMessage(UINT message, WPARAM w, LPARAM l) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(hwnd_, &paint);
        Paint(dc);
        EndPaint(hwnd_, &paint);
        return 0;
    }
    case WM_LBUTTONDOWN:
        ClickAt(GET_X_LPARAM(l));
        return 0;
    default:
        break;
    }
    return DefWindowProcW(hwnd_, message, w, l);
}
