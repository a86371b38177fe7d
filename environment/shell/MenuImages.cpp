/*
 * Builds and keeps a keyed image list of 16-pixel pictures for menus and toolbars. The constructor
 * first tries to copy the system's standard small toolbar strip, so that the STD_ picture numbers
 * index the list directly, then appends drawn glyphs for the keys the strip has no picture for.
 * Index maps a key to its position and Add appends a picture under a key. Remove deletes a
 * position and moves every later key down one, so keys_ stays in step with the list. MenuBitmap
 * renders a key's picture once onto the menu colour and caches it in menuBitmaps_; Remove and the
 * destructor free those cached bitmaps.
 */
#include "shell/MenuImages.h"

namespace {

// The pictures the system's standard toolbar strip has, by key.
struct StandardImage {
    const wchar_t* key;
    int image;
};

// Some keys share one picture, such as mnuFileSave with mnuFileSaveAll, and the three find keys.
// Their indices repeat in keys_, and Remove drops every key that sits at the removed index.
const StandardImage kStandard[] = {
    {L"mnuFileOpen", STD_FILEOPEN},   {L"mnuFileNew", STD_FILENEW},     {L"mnuFileSave", STD_FILESAVE},
    {L"mnuEditCopy", STD_COPY},       {L"mnuEditCut", STD_CUT},         {L"mnuEditDelete", STD_DELETE},
    {L"mnuHelpContents", STD_HELP},   {L"mnuEditPaste", STD_PASTE},     {L"mnuFileFind", STD_FIND},
    {L"mnuFilePrint", STD_PRINT},     {L"mnuFileProperties", STD_PROPERTIES}, {L"mnuFileSaveAll", STD_FILESAVE},
    {L"mnuEditUndo", STD_UNDO},       {L"mnuEditFind", STD_FIND},       {L"mnuHelpSearch", STD_FIND},
};

void DrawGlyphOn(HDC dc, const std::wstring& key);

// A copy of the standard small toolbar pictures; null when they cannot be had at the list's
// size.
HIMAGELIST StandardStrip() {
    // Loading the standard pictures needs a toolbar window, so the bar classes are registered
    // first.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    // A hidden, unparented toolbar of zero size serves only as a loader and is destroyed before
    // returning.
    HWND bar = CreateWindowExW(0, TOOLBARCLASSNAMEW, nullptr, WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    if (!bar) return nullptr;
    SendMessageW(bar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    // TB_LOADIMAGES puts the common controls' small colour standard pictures into the bar's own
    // image list.
    SendMessageW(bar, TB_LOADIMAGES, IDB_STD_SMALL_COLOR, reinterpret_cast<LPARAM>(HINST_COMMCTRL));
    auto loaded = reinterpret_cast<HIMAGELIST>(SendMessageW(bar, TB_GETIMAGELIST, 0, 0));
    int cx = 0, cy = 0;
    // The list is copied only when its icons are exactly kSize square, because every other entry
    // is drawn at kSize. The duplicate is a separate list, so destroying the bar afterwards leaves
    // it intact.
    HIMAGELIST copy = loaded && ImageList_GetIconSize(loaded, &cx, &cy) && cx == MenuImages::kSize && cy == MenuImages::kSize
                          ? ImageList_Duplicate(loaded)
                          : nullptr;
    DestroyWindow(bar);
    return copy;
}

// Draws a small glyph for the keys the standard strip has no picture for.
HBITMAP DrawGlyph(const std::wstring& key) {
    // The glyph is painted on white into a new bitmap that the caller must delete.
    return MenuImages::Paint(static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)), [&](HDC dc) { DrawGlyphOn(dc, key); });
}

void DrawGlyphOn(HDC dc, const std::wstring& key) {
    // box fills a rectangle with a temporary solid brush and frames it with the stock black brush.
    // The temporary brush is deleted on each call; the stock brush is never deleted.
    auto box = [&](int l, int t, int r, int b, COLORREF fill) {
        HBRUSH brush = CreateSolidBrush(fill);
        RECT area{l, t, r, b};
        FillRect(dc, &area, brush);
        FrameRect(dc, &area, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        DeleteObject(brush);
    };
    if (key == L"FILE_IMPLEMENT" || key == L"FILE_DEF" || key == L"FILE_OTHER") {
        box(3, 1, 13, 15, RGB(255, 255, 255));
        // The three document keys share one page outline and differ only in the colour of their
        // text lines.
        const COLORREF mark = key == L"FILE_IMPLEMENT" ? RGB(0, 90, 200) : key == L"FILE_DEF" ? RGB(200, 60, 0) : RGB(120, 120, 120);
        // y takes the values 4, 7 and 10, giving three bars inside the page, each one pixel high
        // and six wide.
        for (int y = 4; y < 13; y += 3) box(5, y, 11, y + 1, mark);
    } else if (key == L"Hourglass") {
        for (int y = 2; y < 14; ++y) {
            // half shrinks from 7 at y 2 to 2 at y 7, then grows from 1 at y 8 to 6 at y 13. The
            // result is two stacked triangles that meet in the middle.
            const int half = y < 8 ? 7 - (y - 2) : (y - 8) + 1;
            box(8 - half, y, 8 + half, y + 1, RGB(230, 200, 80));
        }
    } else if (key == L"mnuWindowCascade") {
        box(1, 1, 11, 9, RGB(180, 200, 240));
        box(5, 6, 15, 14, RGB(180, 200, 240));
    } else if (key == L"mnuWindowTileHorizontal") {
        box(1, 1, 15, 7, RGB(180, 200, 240));
        box(1, 9, 15, 15, RGB(180, 200, 240));
    } else if (key == L"mnuWindowTileVertical") {
        box(1, 1, 7, 15, RGB(180, 200, 240));
        box(9, 1, 15, 15, RGB(180, 200, 240));
    } else if (key == L"mnuViewToolbox") {
        box(1, 4, 15, 14, RGB(200, 120, 40));
    } else if (key == L"mnuViewProjectExplorer") {
        box(1, 1, 7, 6, RGB(240, 220, 120));
        box(5, 8, 11, 13, RGB(240, 220, 120));
    } else {  // mnuFileExit and anything else
        // Every key not matched above, including standard keys, gets a plain grey page.
        box(3, 2, 13, 14, RGB(220, 220, 220));
    }
}

}  // namespace

MenuImages::MenuImages() {
    // The system's standard small pictures, the way a toolbar loads them, come first, so
    // that their numbers are the standard ones.
    list_ = StandardStrip();
    // first is the offset of the standard pictures: 0 when the strip was copied and -1 when it was
    // not. With -1, no standard key is mapped here and an empty list of 24-bit masked kSize images
    // is created instead.
    int first = list_ ? 0 : -1;
    if (!list_) list_ = ImageList_Create(kSize, kSize, ILC_COLOR24 | ILC_MASK, 32, 8);
    for (const StandardImage& image : kStandard)
        if (first >= 0) keys_[image.key] = first + image.image;
    // These glyphs are appended after the strip, so their indices follow its last picture.
    for (const wchar_t* key : {L"mnuFileExit", L"mnuWindowCascade", L"mnuWindowTileVertical", L"mnuViewToolbox",
                               L"mnuWindowTileHorizontal", L"FILE_IMPLEMENT", L"FILE_DEF", L"FILE_OTHER",
                               L"mnuViewProjectExplorer", L"Hourglass"}) {
        HBITMAP glyph = DrawGlyph(key);
        Add(key, glyph);
        // ImageList_Add copies the pixels into the list, so the glyph bitmap can be deleted at
        // once.
        DeleteObject(glyph);
    }
    // Keys whose picture failed to load from the strip still get one.
    for (const StandardImage& image : kStandard)
        if (!keys_.count(image.key)) {
            // This is reached only when the strip was not copied; each standard key then gets
            // DrawGlyphOn's default grey page.
            HBITMAP glyph = DrawGlyph(image.key);
            Add(image.key, glyph);
            DeleteObject(glyph);
        }
}

MenuImages::~MenuImages() {
    // Cached menu bitmaps belong to this object; callers of MenuBitmap must not delete them.
    for (auto& [key, bitmap] : menuBitmaps_) DeleteObject(bitmap);
    if (list_) ImageList_Destroy(list_);
}

int MenuImages::Index(const std::wstring& key) const {
    const auto found = keys_.find(key);
    return found == keys_.end() ? -1 : found->second;
}

int MenuImages::Add(const std::wstring& key, HBITMAP bitmap) {
    // No mask is given, so the picture is stored opaque. A failed add returns -1 and leaves keys_
    // unchanged.
    const int index = ImageList_Add(list_, bitmap, nullptr);
    if (index >= 0) keys_[key] = index;
    return index;
}

HBITMAP MenuImages::MenuBitmap(const std::wstring& key) {
    const auto cached = menuBitmaps_.find(key);
    // The cache is keyed by name, so each key is rendered only once.
    if (cached != menuBitmaps_.end()) return cached->second;
    const int index = Index(key);
    if (index < 0) return nullptr;
    // The picture is drawn over the menu colour so that its transparent parts match the menu. A
    // null result for an unknown key is not cached, so a key added later can still get a bitmap.
    HBITMAP bitmap = Paint(GetSysColorBrush(COLOR_MENU),
                           [&](HDC dc) { ImageList_Draw(list_, index, dc, 0, 0, ILD_TRANSPARENT); });
    menuBitmaps_[key] = bitmap;
    return bitmap;
}

bool MenuImages::Remove(int index) {
    // Count() is 0 when there is no list, so every index is rejected then.
    if (index < 0 || index >= Count() || !ImageList_Remove(list_, index)) return false;
    // Each key at the removed index is dropped along with its cached bitmap. Keys above it move
    // down one to follow the list; for example, removing 5 turns 6 into 5 and 7 into 6.
    for (auto entry = keys_.begin(); entry != keys_.end();) {
        if (entry->second == index) {
            const auto bitmap = menuBitmaps_.find(entry->first);
            if (bitmap != menuBitmaps_.end()) {
                DeleteObject(bitmap->second);
                menuBitmaps_.erase(bitmap);
            }
            entry = keys_.erase(entry);
            continue;
        }
        // The cached bitmaps of shifted keys still show the same picture, so they are kept.
        if (entry->second > index) --entry->second;
        ++entry;
    }
    return true;
}

HBITMAP MenuImages::Paint(HBRUSH background, const std::function<void(HDC)>& paint) {
    // The bitmap is made compatible with the screen, not with the memory DC, which would give a
    // monochrome bitmap.
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, kSize, kSize);
    ReleaseDC(nullptr, screen);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    RECT all{0, 0, kSize, kSize};
    FillRect(dc, &all, background);
    paint(dc);
    // The bitmap is deselected before the DC is deleted, so the caller can select it elsewhere or
    // add it to an image list.
    SelectObject(dc, previous);
    DeleteDC(dc);
    return bitmap;
}
