/*
 * Builds the toolbox: a flat toolbar of check-group buttons. The first kBuiltInButtons entries are
 * drawn tools, and the rest are ActiveX controls the user chose, kept in the "Toolbox" settings.
 * buttons_ is the model, and Rebuild recreates the toolbar from it, giving button i the command
 * kFirstCommand + i and its image in images_. The pressed button's index is what onSelect receives
 * and what GetCLSID turns into a tag. PresentControlDialog hands the user's choice to
 * SetActiveXButtons, which replaces the ActiveX buttons, rebuilds, returns to the pointer and
 * saves.
 */
#include "designer/clsToolbox.h"

#include <commctrl.h>
#include <shellapi.h>

#include <functional>

#include "base/Settings.h"
#include "base/Utf8.h"
#include "designer/EnumActiveX.h"
#include "designer/frmSelectOCX.h"
#include "quil/QuilOwners.h"

namespace {

// Width and height, in pixels, of each button picture.
constexpr int kSize = 20;
// Command id of button 0. Button i uses kFirstCommand + i, and OnCommand maps back by subtraction.
constexpr UINT kFirstCommand = 0x6000;
constexpr int kActiveXImage = 17;  // the picture of an ActiveX control without one of its own

struct BuiltIn {
    const wchar_t* key;
    const char* tag;
    const wchar_t* tip;
};
// Rows in button order. The pointer's tag is empty.
const BuiltIn kBuiltIns[clsToolbox::kBuiltInButtons] = {
    {L"Pointer", "", L""},
    {L"Line", "Shape!Line", L"Line"},
    {L"Circle", "Shape!Circle", L"Circle"},
    {L"Rectangle", "Shape!Rect", L"Rectangle"},
    {L"Round rectangle", "Shape!RoundRect", L"Round rectangle"},
    {L"Poly line", "Shape!Poly", L"Poly line"},
    {L"Picture", "Control!Image", L"Image"},
    {L"Label", "Control!Label", L"Label"},
    {L"Text", "Control!TextBox", L"Text box"},
    {L"Frame", "Control!Frame", L"Frame"},
    {L"Command", "Control!Button", L"Button"},
    {L"CheckBox", "Control!CheckBox", L"Check box"},
    {L"RadioButton", "Control!RadioButton", L"Radio button"},
    {L"Combo", "Control!ComboBox", L"Combo box"},
    {L"ListBox", "Control!ListBox", L"List box"},
    {L"HScroll", "Control!HScroll", L"Scoll bar horizontal"},
    {L"VScroll", "Control!VScroll", L"Scoll bar vertical"},
    {L"UserWindow", "Control!Generic", L"User-defined child window"},
};

void Frame3D(HDC dc, RECT box) {
    FillRect(dc, &box, GetSysColorBrush(COLOR_WINDOW));
    FrameRect(dc, &box, GetSysColorBrush(COLOR_BTNSHADOW));
}

void Text(HDC dc, int x, int y, const wchar_t* text, int height, COLORREF colour = RGB(0, 0, 0)) {
    // The negative height asks for a character height of that many pixels.
    QuilFont font(CreateFontW(-height, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma"));
    // Declared after the font, so it is destroyed before the font is.
    QuilSelection selected(dc, font.Get());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour);
    TextOutW(dc, x, y, text, static_cast<int>(wcslen(text)));
}

// The pictures of the built-in tools, in button order, then the one of ActiveX controls.
void DrawTool(HDC dc, int index) {
    // Draws with a black pen and no fill unless a case selects its own brush. All coordinates lie
    // inside the kSize by kSize cell.
    QuilPen pen(CreatePen(PS_SOLID, 1, RGB(0, 0, 0)));
    QuilSelection usePen(dc, pen.Get());
    QuilSelection noFill(dc, GetStockObject(NULL_BRUSH));
    switch (index) {
    case 0: {  // pointer
        const POINT arrow[] = {{6, 3}, {6, 16}, {9, 13}, {12, 18}, {14, 17}, {11, 12}, {15, 12}};
        QuilSelection black(dc, GetStockObject(BLACK_BRUSH));
        Polygon(dc, arrow, 7);
        break;
    }
    case 1: MoveToEx(dc, 3, 16, nullptr); LineTo(dc, 17, 3); break;
    case 2: Ellipse(dc, 3, 3, 17, 17); break;
    case 3: Rectangle(dc, 3, 5, 17, 15); break;
    case 4: RoundRect(dc, 3, 5, 17, 15, 6, 6); break;
    case 5: {
        const POINT line[] = {{2, 15}, {7, 5}, {11, 12}, {17, 4}};
        Polyline(dc, line, 4);
        break;
    }
    case 6: {  // picture: sky and a hill
        RECT box{2, 4, 18, 16};
        QuilBrush sky(CreateSolidBrush(RGB(150, 200, 255)));
        FillRect(dc, &box, sky.Get());
        QuilBrush hill(CreateSolidBrush(RGB(60, 160, 60)));
        QuilSelection fill(dc, hill.Get());
        Ellipse(dc, 4, 10, 20, 22);
        FrameRect(dc, &box, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        break;
    }
    case 7: Text(dc, 5, 2, L"A", 15); break;
    case 8: Frame3D(dc, RECT{2, 5, 18, 15}); Text(dc, 3, 5, L"ab", 9); break;
    case 9: Rectangle(dc, 2, 6, 18, 17); Text(dc, 4, 1, L"xy", 9); break;
    case 10: {
        RECT button{2, 5, 18, 15};
        DrawFrameControl(dc, &button, DFC_BUTTON, DFCS_BUTTONPUSH);
        break;
    }
    case 11: {
        RECT check{4, 4, 16, 16};
        DrawFrameControl(dc, &check, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED);
        break;
    }
    case 12: {
        RECT radio{4, 4, 16, 16};
        DrawFrameControl(dc, &radio, DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_CHECKED);
        break;
    }
    case 13: {
        Frame3D(dc, RECT{2, 6, 18, 14});
        RECT arrow{12, 7, 17, 13};
        DrawFrameControl(dc, &arrow, DFC_SCROLL, DFCS_SCROLLDOWN);
        break;
    }
    case 14:
        Frame3D(dc, RECT{3, 2, 17, 18});
        for (int y : {5, 9, 13}) {
            MoveToEx(dc, 5, y, nullptr);
            LineTo(dc, 15, y);
        }
        break;
    case 15: {
        RECT left{1, 7, 7, 13}, right{13, 7, 19, 13};
        DrawFrameControl(dc, &left, DFC_SCROLL, DFCS_SCROLLLEFT);
        DrawFrameControl(dc, &right, DFC_SCROLL, DFCS_SCROLLRIGHT);
        Rectangle(dc, 7, 7, 13, 13);
        break;
    }
    case 16: {
        RECT up{7, 1, 13, 7}, down{7, 13, 13, 19};
        DrawFrameControl(dc, &up, DFC_SCROLL, DFCS_SCROLLUP);
        DrawFrameControl(dc, &down, DFC_SCROLL, DFCS_SCROLLDOWN);
        Rectangle(dc, 7, 7, 13, 13);
        break;
    }
    case 17: {  // user-defined child window, and the picture of ActiveX controls
        Rectangle(dc, 2, 3, 18, 17);
        RECT title{3, 4, 17, 7};
        FillRect(dc, &title, GetSysColorBrush(COLOR_ACTIVECAPTION));
        break;
    }
    default: break;
    }
}

QuilBitmap ToolPicture(int index) {
    QuilWindowDC screen(nullptr);
    // The bitmap is made compatible with the screen, not with the memory DC, which starts out
    // holding a one-pixel monochrome bitmap.
    HDC dc = CreateCompatibleDC(screen.Get());
    QuilBitmap bitmap(CreateCompatibleBitmap(screen.Get(), kSize, kSize));
    {
        // The selection ends in its own block, so the bitmap is out of the DC before the DC is
        // deleted and the bitmap returned.
        QuilSelection selected(dc, bitmap.Get());
        RECT all{0, 0, kSize, kSize};
        FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
        DrawTool(dc, index);
    }
    DeleteDC(dc);
    return bitmap;
}

}  // namespace

clsToolbox::~clsToolbox() {
    // The toolbar goes before the image list it uses.
    if (toolbar_ && IsWindow(toolbar_)) DestroyWindow(toolbar_);
    if (images_) ImageList_Destroy(images_);
}

bool clsToolbox::Init(HWND box) {
    box_ = box;
    // Room for 24 images at first, growing by 8 at a time.
    images_ = ImageList_Create(kSize, kSize, ILC_COLOR24, 24, 8);
    // Built-in pictures are added in order, so image i is built-in tool i, and kActiveXImage
    // reaches the picture drawn by case 17.
    for (int i = 0; i < kBuiltInButtons; ++i) {
        QuilBitmap picture = ToolPicture(i);
        ImageList_Add(images_, picture.Get(), nullptr);
    }
    toolbar_ = CreateWindowExW(0, TOOLBARCLASSNAMEW, nullptr,
                               WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_WRAPABLE | TBSTYLE_TOOLTIPS | CCS_NORESIZE |
                                   CCS_NODIVIDER,
                               0, 0, 0, 0, box, nullptr, nullptr, nullptr);
    if (!toolbar_) return false;
    // The structure size is set before any button is added.
    SendMessageW(toolbar_, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    SendMessageW(toolbar_, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images_));
    // No text rows, so the strings stay off the button faces.
    SendMessageW(toolbar_, TB_SETMAXTEXTROWS, 0, 0);
    for (int i = 0; i < kBuiltInButtons; ++i) buttons_.push_back({kBuiltIns[i].key, kBuiltIns[i].tag, kBuiltIns[i].tip, L"", i});
    // The ActiveX controls chosen in earlier runs.
    const SettingsStore& settings = SettingsStore::Instance();
    // With nothing saved, the count defaults to kBuiltInButtons and the loop below reads no
    // entries.
    const long count = settings.GetLong(L"Toolbox", L"ButtonsCount", kBuiltInButtons);
    // Saved entries are numbered from kBuiltInButtons + 1, as Save writes them. Reading stops at
    // the saved count and below 200, and an entry lacking a tag or tip is skipped.
    for (long i = kBuiltInButtons + 1; i <= count && i < 200; ++i) {
        const std::wstring prefix = L"Button" + std::to_wstring(i);
        Button button;
        button.tag = ToUtf8(settings.GetString(L"Toolbox", prefix + L"_Tag"));
        button.tip = settings.GetString(L"Toolbox", prefix + L"_Tooltip");
        button.picture = settings.GetString(L"Toolbox", prefix + L"_Picture");
        if (button.tag.empty() || button.tip.empty()) continue;
        button.image = ImageFor(button.picture);
        buttons_.push_back(button);
    }
    Rebuild();
    SelectPointer();
    return true;
}

// An empty name gives the ActiveX picture. "ctl.ocx,3" splits at the last comma into file
// "ctl.ocx" and resource 3. The small icon is tried first, then a kSize bitmap resource, and
// kActiveXImage covers every failure.
int clsToolbox::ImageFor(const std::wstring& bitmapFile) {
    if (bitmapFile.empty()) return kActiveXImage;
    // A control's toolbox bitmap: a file, or "file,resource" as the registry names it.
    std::wstring file = bitmapFile;
    int resource = 0;
    if (const size_t comma = file.rfind(L','); comma != std::wstring::npos) {
        resource = _wtoi(file.c_str() + comma + 1);
        file.erase(comma);
    }
    HICON icon = nullptr;
    // Only the small-icon pointer is passed, so at most one small icon comes back. Zero extracted,
    // or no icon, falls through to the bitmap.
    if (ExtractIconExW(file.c_str(), resource, nullptr, &icon, 1) == 0 || !icon) {
        // Loaded as a data file, so the module is mapped for its resources without running its
        // code.
        if (HMODULE module = LoadLibraryExW(file.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE)) {
            HBITMAP bitmap = static_cast<HBITMAP>(LoadImageW(module, MAKEINTRESOURCEW(resource), IMAGE_BITMAP, kSize, kSize, 0));
            FreeLibrary(module);
            if (bitmap) {
                const int image = ImageList_Add(images_, bitmap, nullptr);
                // The image list keeps its own copy, so the bitmap is deleted once added; the icon
                // below is destroyed for the same reason.
                DeleteObject(bitmap);
                if (image >= 0) return image;
            }
        }
        return kActiveXImage;
    }
    const int image = ImageList_AddIcon(images_, icon);
    DestroyIcon(icon);
    return image >= 0 ? image : kActiveXImage;
}

void clsToolbox::Rebuild() {
    while (SendMessageW(toolbar_, TB_BUTTONCOUNT, 0, 0) > 0) SendMessageW(toolbar_, TB_DELETEBUTTON, 0, 0);
    std::vector<TBBUTTON> added;
    for (size_t i = 0; i < buttons_.size(); ++i) {
        TBBUTTON button{};
        button.iBitmap = buttons_[i].image;
        button.idCommand = static_cast<int>(kFirstCommand + i);
        button.fsState = TBSTATE_ENABLED;
        // Check-group buttons: checking one unchecks the others in the group.
        button.fsStyle = BTNS_CHECKGROUP;
        button.iString = reinterpret_cast<INT_PTR>(buttons_[i].tip.c_str());
        added.push_back(button);
    }
    SendMessageW(toolbar_, TB_ADDBUTTONSW, added.size(), reinterpret_cast<LPARAM>(added.data()));
    Layout();
}

void clsToolbox::Layout() {
    if (!box_ || !toolbar_) return;
    RECT area;
    GetClientRect(box_, &area);
    // The toolbar fills the box's client area, and TB_AUTOSIZE lays out the wrapped buttons.
    MoveWindow(toolbar_, 0, 0, area.right, area.bottom, TRUE);
    SendMessageW(toolbar_, TB_AUTOSIZE, 0, 0);
}

void clsToolbox::ResetButtons() {
    // Unchecks every button by its command id.
    for (size_t i = 0; i < buttons_.size(); ++i)
        SendMessageW(toolbar_, TB_CHECKBUTTON, kFirstCommand + i, FALSE);
}

void clsToolbox::SelectPointer() {
    ResetButtons();
    // Command kFirstCommand is button 0, the pointer.
    SendMessageW(toolbar_, TB_CHECKBUTTON, kFirstCommand, TRUE);
}

int clsToolbox::PressedButton() const {
    // Returns the index of the first checked button, or -1 when none is checked.
    for (size_t i = 0; i < buttons_.size(); ++i)
        if (SendMessageW(toolbar_, TB_ISBUTTONCHECKED, kFirstCommand + i, 0)) return static_cast<int>(i);
    return -1;
}

std::string clsToolbox::GetCLSID() const {
    const int pressed = PressedButton();
    // The pointer (0) and no pressed button (-1) both give an empty tag.
    return pressed > 0 ? buttons_[static_cast<size_t>(pressed)].tag : std::string();
}

std::string clsToolbox::BtnClass(int i) const {
    const size_t index = static_cast<size_t>(i) + 5;
    return i >= 1 && index < buttons_.size() ? buttons_[index].tag : std::string();
}

void clsToolbox::ClickButton(int index) {
    // Indexes out of range are ignored. Otherwise the button is checked, onSelect is told, and
    // then focus is handed back.
    if (index < 0 || static_cast<size_t>(index) >= buttons_.size()) return;
    ResetButtons();
    SendMessageW(toolbar_, TB_CHECKBUTTON, kFirstCommand + index, TRUE);
    if (onSelect) onSelect(index);
    if (focusBack) focusBack();
}

bool clsToolbox::OnCommand(WPARAM w) {
    const UINT id = LOWORD(w);
    // Only commands of existing buttons are taken; any other command returns false.
    if (id < kFirstCommand || id >= kFirstCommand + buttons_.size()) return false;
    ClickButton(static_cast<int>(id - kFirstCommand));
    return true;
}

void clsToolbox::SetActiveXButtons(const std::vector<Button>& chosen) {
    // Keeps only the built-in buttons.
    buttons_.resize(kBuiltInButtons);
    // Each button is copied, so its image can be set without touching the caller's list. A button
    // with an empty tag is skipped.
    for (Button button : chosen) {
        if (button.tag.empty()) continue;
        button.image = ImageFor(button.picture);
        buttons_.push_back(button);
    }
    Rebuild();
    SelectPointer();
    Save();
}

void clsToolbox::Save() const {
    const SettingsStore& settings = SettingsStore::Instance();
    for (size_t i = kBuiltInButtons; i < buttons_.size(); ++i) {
        // Button index i is saved under number i + 1, the numbering Init reads back.
        const std::wstring prefix = L"Button" + std::to_wstring(i + 1);
        settings.SaveString(L"Toolbox", prefix + L"_Picture", buttons_[i].picture);
        settings.SaveString(L"Toolbox", prefix + L"_Tag", FromUtf8(buttons_[i].tag));
        settings.SaveString(L"Toolbox", prefix + L"_Tooltip", buttons_[i].tip);
    }
    // The count includes the built-in buttons, the total that bounds Init's loop.
    settings.SaveLong(L"Toolbox", L"ButtonsCount", static_cast<long>(buttons_.size()));
}

void clsToolbox::PresentControlDialog(const clsEnumActiveX& catalogue, HWND owner) {
    frmSelectOCX dialog(catalogue);
    if (!dialog.Create(owner)) return;
    dialog.InitDialog();
    // Controls already on the toolbox are marked in the dialog.
    for (size_t i = kBuiltInButtons; i < buttons_.size(); ++i) dialog.MarkOCX(FromUtf8(buttons_[i].tag));
    // A cancelled dialog, or one without a result, leaves the buttons as they are.
    if (!dialog.ShowModal() || !dialog.result) return;
    std::vector<Button> chosen;
    // Rows are 1-based. Column 0 is the tip, column 1 the tag, and column 3 the picture file.
    for (int row = 1; row <= dialog.m_nSelectedItems; ++row) {
        Button button;
        button.tip = dialog.SelectedItems(0, row);
        button.tag = ToUtf8(dialog.SelectedItems(1, row));
        button.picture = dialog.SelectedItems(3, row);
        chosen.push_back(button);
    }
    SetActiveXButtons(chosen);
}
