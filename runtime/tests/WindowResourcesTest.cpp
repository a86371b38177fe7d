// What a form takes from its description besides controls: menu and icon references, the
// form picture, and centring.
#include "WindowTestSupport.h"

namespace {

std::string FormText(const std::string& userProps, const std::string& formLines = "") {
    return "BeginForm Form\r\n(Name)= frmText\r\n(Top)= 20\r\n(Left)= 30\r\n(Height)= 120\r\n(Width)= 200\r\n"
           "BackColor= 12632256\r\nCaption= Text\r\n" + formLines + "BeginUserProp\r\n" + userProps +
           "EndUserProp\r\nEndForm\r\n";
}

std::string MenuTitle(HWND window) {
    HMENU menu = GetMenu(window);
    if (!menu) return "";
    char title[64] = {};
    GetMenuStringA(menu, 0, title, sizeof title, MF_BYPOSITION);
    return title;
}

// The colour in the middle of an icon, drawn on white.
COLORREF IconColour(HICON icon) {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 32, 32);
    ReleaseDC(nullptr, screen);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    RECT all{0, 0, 32, 32};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    DrawIconEx(dc, 0, 0, icon, 16, 16, 0, nullptr, DI_NORMAL);
    const COLORREF colour = GetPixel(dc, 8, 8);
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return colour;
}

HICON SmallIcon(HWND window) { return reinterpret_cast<HICON>(SendMessageA(window, WM_GETICON, ICON_SMALL, 0)); }

}  // namespace

// "Menu" and "Icon": a value starting with a digit is a resource number; when no resource
// has that number, the whole value is the resource's name.
TEST(WindowResources, MenuAndIconReferencesTryTheNumberFirstThenTheName) {
    struct Case {
        const char* value;
        const char* menuTitle;  // "" for no menu
        COLORREF icon;          // white for no icon
    };
    const COLORREF green = RGB(0, 255, 0), red = RGB(255, 0, 0), none = RGB(255, 255, 255);
    const Case cases[] = {
        {"5", "&Five", none},       {"7", "", green},          {"5ABC", "&Five", none},  // the number wins
        {"7 - Green", "", green},   {"12ABC", "&Twelve", red}, {"MainMenu", "&Named", none},
        {"RedIcon", "", red},       {"99", "", none},          {"<none>", "", none},
        {"", "", none},
    };
    for (const Case& c : cases) {
        QuilWindow form;
        const std::string value = c.value;
        ASSERT_TRUE(CreateFromText(form, FormText("Menu= " + value + "\r\nIcon= " + value + "\r\n"))) << c.value;
        EXPECT_EQ(MenuTitle(form.m_hWnd), c.menuTitle) << c.value;
        const HICON icon = SmallIcon(form.m_hWnd);
        EXPECT_EQ(icon ? IconColour(icon) : none, c.icon) << c.value;
        form.DestroyWindow();
    }
}

// The menu's shortcut keys reach the form as its menu's commands, from wherever the focus is
// in the form; a form without them lets the keys pass.
TEST(WindowResources, TheMenusShortcutKeysAreItsCommands) {
    struct CommandForm : QuilWindow {
        std::vector<std::string> commands;
        void OnCommand(UINT code, UINT id, HWND control) override {
            commands.push_back(std::to_string(code) + ":" + std::to_string(id) + (control ? " control" : ""));
            QuilWindow::OnCommand(code, id, control);
        }
    };
    auto press = [](HWND target, WPARAM key, bool control) {
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        keys[VK_CONTROL] = control ? 0x80 : 0;
        SetKeyboardState(keys);
        MSG message = KeyMessage(target, WM_KEYDOWN, key);
        const bool taken = QuilPreTranslateKeyboard(&message);
        keys[VK_CONTROL] = 0;
        SetKeyboardState(keys);
        return taken;
    };
    CommandForm form;
    ASSERT_TRUE(CreateFromText(form, FormText("Menu= MainMenu\r\n")));
    EXPECT_TRUE(press(form.m_hWnd, 'N', true));
    EXPECT_TRUE(press(form.m_hWnd, VK_F5, false));
    EXPECT_FALSE(press(form.m_hWnd, 'N', false));  // N alone is typing
    EXPECT_EQ(form.commands, (std::vector<std::string>{"1:1", "1:2"}));
    form.DestroyWindow();

    CommandForm plain;
    ASSERT_TRUE(CreateFromText(plain, FormText("Menu= 5\r\n")));
    EXPECT_FALSE(press(plain.m_hWnd, VK_F5, false));
    EXPECT_TRUE(plain.commands.empty());
    plain.DestroyWindow();
}

TEST(WindowResources, TheSmallIconGoesWithItsWindow) {
    QuilWindow form;
    for (int round = 0; round < 2; ++round) {  // created again, the object loads it again
        ASSERT_TRUE(CreateFromText(form, FormText("Icon= RedIcon\r\n")));
        const HICON icon = SmallIcon(form.m_hWnd);
        ASSERT_TRUE(icon);
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(icon, &info));
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        form.DestroyWindow();
        EXPECT_FALSE(GetIconInfo(icon, &info)) << round;  // destroyed, not left behind
    }
}

TEST(WindowResources, TheFormPictureIsStretchedOverTheClientArea) {
    // The 24 x 16 bitmap is red with a blue top-left quarter.
    const COLORREF red = RGB(255, 0, 0), blue = RGB(0, 0, 255), background = RGB(192, 192, 192);
    struct Case {
        const char* name;
        const char* picture;
        COLORREF corners[4];  // top-left, top-right, bottom-left, bottom-right
    };
    const Case cases[] = {
        {"with a picture", "Picture= BLOB:1\r\n", {blue, red, red, red}},
        {"without", "", {background, background, background, background}},
    };
    for (const Case& c : cases) {
        QuilWindow form;
        ASSERT_TRUE(CreateFromText(form, FormText("", c.picture))) << c.name;
        ShowWindow(form.m_hWnd, SW_SHOW);
        UpdateWindow(form.m_hWnd);
        HDC dc = GetDC(form.m_hWnd);
        // Stretched over all 200 x 120 pixels, upright.
        const POINT corners[4] = {{2, 2}, {197, 2}, {2, 117}, {197, 117}};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(GetPixel(dc, corners[i].x, corners[i].y), c.corners[i]) << c.name << " corner " << i;
        ReleaseDC(form.m_hWnd, dc);
        form.DestroyWindow();
    }
}

namespace {

// A form made a child window of another, as a form embedded in a form is.
struct ChildForm : QuilWindow {
    BOOL PreCreateWindow(CREATESTRUCTA& params) override {
        params.style = (params.style & ~(WS_POPUP | WS_CAPTION)) | WS_CHILD;
        params.dwExStyle = 0;
        return QuilWindow::PreCreateWindow(params);
    }
};

POINT CentredOrigin(const RECT& area, const RECT& window) {
    return POINT{area.left + ((area.right - area.left) - (window.right - window.left)) / 2,
                 area.top + ((area.bottom - area.top) - (window.bottom - window.top)) / 2};
}

}  // namespace

TEST(WindowResources, CenterPlacesTheWindowOverTheOtherOrTheDesktopKeepingItsSize) {
    QuilWindow owner;
    ASSERT_TRUE(CreateFromText(owner, FormText("")));
    SetWindowPos(owner.m_hWnd, nullptr, 100, 80, 500, 400, SWP_NOZORDER | SWP_NOACTIVATE);
    RECT ownerRect, workArea;
    GetWindowRect(owner.m_hWnd, &ownerRect);
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &workArea, 0);

    QuilWindow popup;
    ASSERT_TRUE(CreateFromText(popup, FormText(""), owner.m_hWnd));
    ChildForm child;
    ASSERT_TRUE(CreateFromText(child, FormText(""), owner.m_hWnd));
    ASSERT_EQ(GetParent(child.m_hWnd), owner.m_hWnd);

    struct Case {
        const char* name;
        QuilWindow* form;
        HWND relativeTo;
        const RECT* area;
    };
    const Case cases[] = {
        {"pop-up over its owner", &popup, owner.m_hWnd, &ownerRect},
        {"pop-up over the desktop", &popup, nullptr, &workArea},
        {"child over its parent", &child, owner.m_hWnd, &ownerRect},
        {"child over the desktop", &child, nullptr, &workArea},
    };
    for (const Case& c : cases) {
        RECT before, after;
        GetWindowRect(c.form->m_hWnd, &before);
        c.form->Center(c.relativeTo);
        GetWindowRect(c.form->m_hWnd, &after);  // screen coordinates, for pop-ups and children alike
        const POINT expected = CentredOrigin(*c.area, before);
        EXPECT_EQ(after.left, expected.x) << c.name;
        EXPECT_EQ(after.top, expected.y) << c.name;
        EXPECT_EQ(after.right - after.left, before.right - before.left) << c.name;
        EXPECT_EQ(after.bottom - after.top, before.bottom - before.top) << c.name;
    }
    child.DestroyWindow();
    popup.DestroyWindow();
    owner.DestroyWindow();
}
