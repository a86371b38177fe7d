/*
 * Builds and runs the Options dialog: a popup window with a tab strip, four hidden page windows
 * holding the controls, and a row of OK, Cancel, Apply and Help buttons. ShowModal registers the
 * classes and creates the window. CreateControls then lays out every control and records it in
 * items_ by its Control id, and InitDialog loads values_ from the store and shows it. RunModal
 * then loops until Close clears running_. Page windows pass their controls' messages up, so
 * OnMessage and OnCommand handle everything in one place. values_ is the working copy: the colour
 * and font pickers change it directly, and SaveAll copies the other controls into it before
 * writing the whole set.
 */
#include "options/frmOptions.h"

#include <commctrl.h>

#include <algorithm>
#include <cwchar>

#include "base/CommonDialog.h"
#include "base/WindowPlumbing.h"

namespace {

constexpr wchar_t kDialogClass[] = L"QuillonOptions", kPageClass[] = L"QuillonOptionsPage";
// The tab texts are in page order; pages_[i] is the page shown for tab i.
constexpr const wchar_t* kTabTexts[frmOptions::kPages] = {L"Editor", L"Form", L"Quick help", L"Docking"};
constexpr wchar_t kSampleText[] = L"Sub Foo()\r\n{\r\n\r\n}";
// The layout is in pixels. Page controls are positioned relative to their page window, and the
// buttons relative to the dialog.
constexpr int kMargin = 8, kTabWidth = 408, kTabHeight = 250, kButtonWidth = 78, kButtonHeight = 25, kButtonGap = 6;

// Pages hand what their controls tell them to the dialog, as if the controls were its own.
LRESULT CALLBACK PageProcedure(HWND page, UINT message, WPARAM w, LPARAM l) {
    // The controls are children of the page windows, so their notifications arrive at the page.
    // Without this forwarding, button clicks would never reach OnCommand, and the two colour
    // swatches would not get their brushes.
    switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        return SendMessageW(GetParent(page), message, w, l);
    default: return DefWindowProcW(page, message, w, l);
    }
}

// The limit box takes digits only; every other character, Backspace too, is dropped.
LRESULT CALLBACK DigitsOnly(HWND box, UINT message, WPARAM w, LPARAM l, UINT_PTR, DWORD_PTR) {
    if (message == WM_CHAR && !options::QuickHelpBoxAccepts(static_cast<wchar_t>(w))) return 0;
    // The subclass is removed on WM_NCDESTROY, the last message the box receives.
    if (message == WM_NCDESTROY) RemoveWindowSubclass(box, DigitsOnly, 0);
    return DefSubclassProc(box, message, w, l);
}

COLORREF ScreenColour(uint32_t colour) {
    // With the high bit set, the low byte is a system colour index: 0x80000005 gives
    // GetSysColor(5). Otherwise the low 24 bits are already laid out as a COLORREF.
    if (colour & 0x80000000U) return GetSysColor(static_cast<int>(colour & 0xFF));
    return static_cast<COLORREF>(colour & 0xFFFFFF);
}

std::wstring TextOf(HWND window) {
    // One extra character is reserved for the terminator, and the string is then cut to the count
    // actually copied.
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

bool Checked(HWND button) { return SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED; }
void Check(HWND button, bool on) { SendMessageW(button, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0); }

// This is the vertical pixels per inch, used to convert between points and LOGFONT heights.
int ScreenDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi;
}

}  // namespace

frmOptions::frmOptions(options::OptionsStore& store, OptionsActions actions)
    : store_(store), actions_(std::move(actions)) {}

frmOptions::~frmOptions() {
    if (hwnd_) DestroyWindow(hwnd_);
}

void frmOptions::ShowModal(HWND owner) {
    // A second call while the dialog is open returns at once instead of creating another window.
    if (hwnd_) return;
    RegisterDialogClass(kDialogClass, &frmOptions::WindowProcedure);
    RegisterDialogClass(kPageClass, PageProcedure);
    // The 100 by 100 size is temporary; InitDialog sizes and centres the window. this goes in as
    // creation data, and success is judged by hwnd_, not by the returned handle.
    CreateWindowExW(WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT, kDialogClass, kCaption, WS_POPUP | WS_CAPTION | WS_SYSMENU,
                    0, 0, 100, 100, owner, nullptr, GetModuleHandleW(nullptr), this);
    if (!hwnd_) return;
    CreateControls();
    InitDialog();
    // Close clears running_, which ends RunModal's loop.
    running_ = true;
    RunModal(
        hwnd_, running_,
        [this] {
            // Runs once the dialog is shown: focus goes to the colour list first, then the test
            // hook, if any, runs.
            SetFocus(Item(kEditorColors));
            if (onShown) onShown(*this);
        },
        [this](MSG& message) { return PreTranslate(message); });
    // The window is destroyed here, after the loop. hwnd_ is reset so a later ShowModal can open
    // it again and the destructor does not destroy it twice.
    DestroyWindow(hwnd_);
    hwnd_ = nullptr;
}

HWND frmOptions::Add(HWND page, DWORD exStyle, const wchar_t* cls, const wchar_t* text, DWORD style, int x, int y,
                     int cx, int cy, Control id) {
    HWND control = AddChild(page, exStyle, cls, text, style, x, y, cx, cy, id);
    // Labels passed the id none all share key -1, so each replaces the last; nothing looks them
    // up.
    items_[id] = control;
    return control;
}

HWND frmOptions::Item(Control id) const {
    const auto found = items_.find(id);
    return found == items_.end() ? nullptr : found->second;
}

void frmOptions::CreateControls() {
    const DWORD tab = WS_TABSTOP, check = WS_TABSTOP | BS_AUTOCHECKBOX, label = SS_LEFT;
    const auto none = static_cast<Control>(-1);
    // The pages are siblings of the tab strip, placed over it. WS_CLIPSIBLINGS stops the strip
    // from painting over them.
    tabs_ = Add(hwnd_, 0, WC_TABCONTROLW, L"", WS_CLIPSIBLINGS | WS_TABSTOP, kMargin, kMargin, kTabWidth, kTabHeight,
                kTabs);
    for (int i = 0; i < kPages; ++i) {
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<wchar_t*>(kTabTexts[i]);
        SendMessageW(tabs_, TCM_INSERTITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    }
    RECT area{0, 0, kTabWidth, kTabHeight};
    // With FALSE, the rectangle shrinks to the strip's display area. The pages are then shifted by
    // kMargin because the strip itself starts at kMargin.
    SendMessageW(tabs_, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
    // The pages are created without WS_VISIBLE; SelectPage shows one at a time.
    for (HWND& page : pages_)
        page = CreateWindowExW(WS_EX_CONTROLPARENT, kPageClass, L"", WS_CHILD, kMargin + area.left, kMargin + area.top,
                               area.right - area.left, area.bottom - area.top, hwnd_, nullptr, GetModuleHandleW(nullptr),
                               nullptr);

    HWND editor = pages_[0];
    HWND colours = Add(editor, WS_EX_CLIENTEDGE, L"LISTBOX", L"", tab | LBS_NOTIFY | WS_VSCROLL | LBS_NOINTEGRALHEIGHT,
                       8, 8, 160, 112, kEditorColors);
    for (const wchar_t* name : options::ColourEntryNames())
        SendMessageW(colours, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    // This empty static is the colour swatch; WM_CTLCOLORSTATIC fills it with previewBrush_.
    Add(editor, WS_EX_CLIENTEDGE, L"STATIC", L"", 0, 180, 8, 80, 22, kEditorColor);
    Add(editor, 0, L"BUTTON", L"...", tab, 266, 8, 30, 22, kEditorColorButton);
    Add(editor, WS_EX_CLIENTEDGE, L"STATIC", kSampleText, label, 180, 38, 200, 82, kEditorSample);
    Add(editor, 0, L"BUTTON", L"&Select...", tab, 180, 126, 90, 24, kFontButton);
    Add(editor, 0, L"BUTTON", L"&Always create backup copy", check, 8, 162, 360, 20, kBackup);
    Add(editor, 0, L"BUTTON", L"Check if files were modified outside IDE", check, 8, 186, 360, 20, kCheckReload);

    HWND form = pages_[1];
    Add(form, 0, L"STATIC", L"&Width:", label, 8, 12, 70, 16, none);
    Add(form, WS_EX_CLIENTEDGE, L"EDIT", L"", tab | ES_AUTOHSCROLL, 84, 8, 60, 22, kGridWidth);
    Add(form, 0, L"STATIC", L"&Height:", label, 8, 42, 70, 16, none);
    Add(form, WS_EX_CLIENTEDGE, L"EDIT", L"", tab | ES_AUTOHSCROLL, 84, 38, 60, 22, kGridHeight);
    Add(form, 0, L"STATIC", L"&Back color:", label, 8, 72, 70, 16, none);
    Add(form, WS_EX_CLIENTEDGE, L"STATIC", L"", 0, 84, 68, 60, 22, kFormBackColor);
    Add(form, 0, L"BUTTON", L"...", tab, 150, 68, 30, 22, kFormBackColorButton);
    Add(form, 0, L"BUTTON", L"&Always create backup copy", check, 8, 104, 360, 20, kFormBackup);

    HWND quickHelp = pages_[2];
    Add(quickHelp, 0, L"BUTTON", L"&List functions while typing", check, 8, 8, 360, 20, kAutoList);
    Add(quickHelp, 0, L"BUTTON", L"&Show tip for function parameters", check, 8, 32, 360, 20, kAutoParams);
    // WS_GROUP starts a radio group, and only its first button is a tab stop. The WS_GROUP on the
    // limit box below ends the group, so the arrow keys move only between the two radios.
    Add(quickHelp, 0, L"BUTTON", L"&Always list all functions", tab | WS_GROUP | BS_AUTORADIOBUTTON, 8, 66, 360, 20,
        kQuickHelpAll);
    Add(quickHelp, 0, L"BUTTON", L"&List functions, but no more than", BS_AUTORADIOBUTTON, 8, 92, 186, 20,
        kQuickHelpLimited);
    HWND limit = Add(quickHelp, WS_EX_CLIENTEDGE, L"EDIT", L"", tab | WS_GROUP | ES_AUTOHSCROLL, 196, 91, 60, 22,
                     kQuickHelpTime);
    // The subclass filters typed characters; see DigitsOnly.
    SetWindowSubclass(limit, DigitsOnly, 0, 0);
    Add(quickHelp, 0, L"STATIC", L"ms", label, 262, 95, 30, 16, none);

    HWND docking = pages_[3];
    Add(docking, 0, L"BUTTON", L"&Project explorer is dockable:", check, 8, 8, 360, 20, kDockableExplorer);
    Add(docking, 0, L"BUTTON", L"&Output window is dockable", check, 8, 32, 360, 20, kDockableOutput);
    Add(docking, 0, L"BUTTON", L"P&roperties window is dockable", check, 8, 56, 360, 20, kDockableProperties);
    // This starts a second radio group, which runs to the end of the page.
    Add(docking, 0, L"BUTTON", L"As a &floating toolbox", tab | WS_GROUP | BS_AUTORADIOBUTTON, 24, 88, 340, 20,
        kPropertiesFloating);
    Add(docking, 0, L"BUTTON", L"As a &tab in project explorer", BS_AUTORADIOBUTTON, 24, 112, 340, 20, kPropertiesAsTab);

    const int buttonsTop = kMargin + kTabHeight + 10;
    // The four buttons end at the strip's right edge: 8 + 408 - 4*78 - 3*6 = 86, so the first
    // button starts at x = 86.
    int x = kMargin + kTabWidth - 4 * kButtonWidth - 3 * kButtonGap;
    const std::pair<const wchar_t*, int> buttons[] = {{L"OK", IDOK}, {L"Cancel", IDCANCEL}, {L"&Apply", kApply}, {L"&Help", kHelp}};
    for (const auto& [text, id] : buttons) {
        // The buttons are made through AddChild, not Add, so Item cannot find them. OK is the
        // default button, so Enter triggers it through IsDialogMessageW.
        AddChild(hwnd_, 0, L"BUTTON", text, tab | (id == IDOK ? BS_DEFPUSHBUTTON : 0), x, buttonsTop, kButtonWidth,
                 kButtonHeight, id);
        x += kButtonWidth + kButtonGap;
    }
}

void frmOptions::InitDialog() {
    values_ = options::ReadOptions(store_);
    ShowValues();
    // Selecting the first entry also creates the first preview brush.
    SelectColourEntry(0);
    SelectPage(0);
    // As wide as the tab strip and as high as the buttons, with the same margin all round.
    RECT frame{0, 0, kMargin + kTabWidth + kMargin, kMargin + kTabHeight + 10 + kButtonHeight + kMargin};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_EXSTYLE)));
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    RECT screen{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &screen, 0);
    // Centred in the work area, so the taskbar is left out of the calculation.
    SetWindowPos(hwnd_, nullptr, screen.left + (screen.right - screen.left - width) / 2,
                 screen.top + (screen.bottom - screen.top - height) / 2, width, height, SWP_NOZORDER);
    // No new font has been picked yet in this session.
    fontChosen_ = false;
}

void frmOptions::ShowValues() {
    ShowSampleFont();
    Check(Item(kBackup), values_.editorBackup);
    Check(Item(kCheckReload), values_.checkReload);
    SetWindowTextW(Item(kGridWidth), values_.gridWidth.c_str());
    SetWindowTextW(Item(kGridHeight), values_.gridHeight.c_str());
    // The form swatch brush is rebuilt from the loaded colour. The editor swatch is handled by
    // SelectColourEntry instead.
    formBrush_.Reset(CreateSolidBrush(ScreenColour(values_.formBackColour)));
    Check(Item(kFormBackup), values_.formBackup);
    Check(Item(kAutoList), values_.listMembers);
    Check(Item(kAutoParams), values_.autoParams);
    Check(Item(kQuickHelpAll), !values_.quickHelpLimited);
    Check(Item(kQuickHelpLimited), values_.quickHelpLimited);
    SetWindowTextW(Item(kQuickHelpTime), values_.quickHelpTime.c_str());
    // This runs after the radios are set, so the box is enabled only when the limited radio is
    // checked.
    UpdateQuickHelpBox();
    Check(Item(kDockableExplorer), values_.dockable[0]);
    Check(Item(kDockableOutput), values_.dockable[1]);
    Check(Item(kDockableProperties), values_.dockable[2]);
    Check(Item(kPropertiesFloating), !values_.propertiesAsTab);
    Check(Item(kPropertiesAsTab), values_.propertiesAsTab);
}

LOGFONTW frmOptions::SampleFont() const {
    LOGFONTW font{};
    // Points become a negative character height: 10 points at 96 dpi gives -MulDiv(10, 96, 72) =
    // -13.
    font.lfHeight = -MulDiv(values_.fontSize, ScreenDpi(), 72);
    font.lfWeight = values_.fontBold ? FW_BOLD : FW_NORMAL;
    font.lfItalic = values_.fontItalic;
    font.lfUnderline = values_.fontUnderline;
    font.lfCharSet = DEFAULT_CHARSET;
    // font was zero-filled and at most LF_FACESIZE-1 characters are copied, so the face name
    // always keeps its terminator.
    wcsncpy(font.lfFaceName, values_.fontName.c_str(), LF_FACESIZE - 1);
    return font;
}

void frmOptions::ShowSampleFont() {
    const LOGFONTW font = SampleFont();
    QuilFont made(CreateFontIndirectW(&font));
    SendMessageW(Item(kEditorSample), WM_SETFONT, reinterpret_cast<WPARAM>(made.Get()), TRUE);
    sampleFont_ = std::move(made);  // the old font goes once the sample no longer uses it
}

void frmOptions::UpdateQuickHelpBox() { EnableWindow(Item(kQuickHelpTime), Checked(Item(kQuickHelpLimited))); }

// The colours and font are not read from controls here; the pickers have already stored them in
// values_.
void frmOptions::SaveAll() {
    values_.editorBackup = Checked(Item(kBackup));
    values_.checkReload = Checked(Item(kCheckReload));
    values_.gridWidth = TextOf(Item(kGridWidth));
    values_.gridHeight = TextOf(Item(kGridHeight));
    values_.formBackup = Checked(Item(kFormBackup));
    values_.listMembers = Checked(Item(kAutoList));
    values_.autoParams = Checked(Item(kAutoParams));
    values_.quickHelpLimited = Checked(Item(kQuickHelpLimited));
    values_.quickHelpTime = TextOf(Item(kQuickHelpTime));
    values_.dockable = {Checked(Item(kDockableExplorer)), Checked(Item(kDockableOutput)), Checked(Item(kDockableProperties))};
    values_.propertiesAsTab = Checked(Item(kPropertiesAsTab));
    options::WriteOptions(store_, values_);
    fontChosen_ = false;
}

void frmOptions::ClickOK() {
    SaveAll();
    // OK saves first, then tells the tool windows, then ends the modal loop.
    actions_.dockingOptionsChanged();
    Close();
}

void frmOptions::ClickCancel() { Close(); }

void frmOptions::ClickApply() {
    // A new font is not taken by the open editors on the fly: the dialog closes instead.
    if (fontChosen_) {
        SaveAll();
        Close();
    } else {
        SaveAll();
        actions_.applyEditorOptions();
    }
    // Form and docking options are applied in both branches, even when the dialog has just closed.
    actions_.applyFormOptions();
    actions_.dockingOptionsChanged();
}

void frmOptions::ClickHelp() { actions_.showHelp(hwnd_); }

void frmOptions::SelectColourEntry(int index) {
    // An index of -1 clears the selection, and PreviewColour then falls back to the button face
    // colour.
    SendMessageW(Item(kEditorColors), LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    previewBrush_.Reset(CreateSolidBrush(PreviewColour()));
    // Invalidating the swatch makes it ask for its brush again through WM_CTLCOLORSTATIC.
    InvalidateRect(Item(kEditorColor), nullptr, TRUE);
}

COLORREF frmOptions::PreviewColour() const {
    const LRESULT index = SendMessageW(Item(kEditorColors), LB_GETCURSEL, 0, 0);
    // With no selection, LB_GETCURSEL returns -1, so the swatch shows the button face colour.
    if (index < 0 || index >= options::kColourEntries) return GetSysColor(COLOR_BTNFACE);
    return ScreenColour(values_.editorColours[static_cast<size_t>(index)]);
}

COLORREF frmOptions::FormBackColour() const { return ScreenColour(values_.formBackColour); }

void frmOptions::ClickEditorColorButton() {
    const LRESULT index = SendMessageW(Item(kEditorColors), LB_GETCURSEL, 0, 0);
    // Without a selected entry there is nothing to recolour.
    if (index < 0 || index >= options::kColourEntries) return;
    COLORREF colour = PreviewColour();
    if (!mdlCommonDialog::ColorDialog(colour, Item(kEditorColorButton))) return;
    // The result is masked to 24 bits, so an entry that held a system colour becomes a plain RGB
    // colour once it is picked.
    values_.editorColours[static_cast<size_t>(index)] = colour & 0xFFFFFF;
    SelectColourEntry(static_cast<int>(index));
}

void frmOptions::ClickFormBackColorButton() {
    COLORREF colour = FormBackColour();
    if (!mdlCommonDialog::ColorDialog(colour, Item(kFormBackColorButton))) return;
    values_.formBackColour = colour & 0xFFFFFF;
    // The swatch gets a new brush and is repainted, as SelectColourEntry does for the editor
    // swatch.
    formBrush_.Reset(CreateSolidBrush(FormBackColour()));
    InvalidateRect(Item(kFormBackColor), nullptr, TRUE);
}

void frmOptions::ClickFontButton() {
    LOGFONTW font = SampleFont();
    if (!mdlCommonDialog::FontDialog(font, Item(kFontButton))) return;
    values_.fontName = font.lfFaceName;
    // The height is turned back into points: -13 at 96 dpi gives MulDiv(13, 72, 96) = 10, matching
    // SampleFont. Small results are raised to at least 1.
    const int points = MulDiv(std::abs(static_cast<int>(font.lfHeight)), 72, ScreenDpi());
    values_.fontSize = std::max(points, 1);
    // Any weight from FW_BOLD upward counts as bold; lighter weights are stored as not bold.
    values_.fontBold = font.lfWeight >= FW_BOLD;
    values_.fontItalic = font.lfItalic != 0;
    values_.fontUnderline = font.lfUnderline != 0;
    ShowSampleFont();
    // This makes Apply save and close instead of applying the font to open editors.
    fontChosen_ = true;
}

void frmOptions::SelectPage(int page) {
    // Out-of-range pages are clamped, for example 7 becomes 3.
    page = std::clamp(page, 0, kPages - 1);
    SendMessageW(tabs_, TCM_SETCURSEL, static_cast<WPARAM>(page), 0);
    for (int i = 0; i < kPages; ++i) ShowWindow(pages_[static_cast<size_t>(i)], i == page ? SW_SHOW : SW_HIDE);
}

int frmOptions::SelectedPage() const { return static_cast<int>(SendMessageW(tabs_, TCM_GETCURSEL, 0, 0)); }

bool frmOptions::PreTranslate(MSG& message) {
    // TurnPage runs first, so Ctrl+Tab turns the page before IsDialogMessageW can treat the Tab as
    // a focus move. Before creation or after destruction nothing is taken.
    return hwnd_ && (TurnPage(message) || IsDialogMessageW(hwnd_, &message));
}

bool frmOptions::TurnPage(const MSG& message) {
    // GetKeyState is negative while a key is down, so this returns false unless Ctrl is held with
    // Tab.
    if (message.message != WM_KEYDOWN || message.wParam != VK_TAB || GetKeyState(VK_CONTROL) >= 0) return false;
    // Only keys aimed at the dialog or any window inside it turn its pages.
    if (message.hwnd != hwnd_ && !IsChild(hwnd_, message.hwnd)) return false;
    // Shift steps by kPages-1, which is one page back modulo 4: page 0 goes to (0+3)%4 = 3, and
    // the sum never goes negative.
    const int step = GetKeyState(VK_SHIFT) < 0 ? kPages - 1 : 1;
    SelectPage((SelectedPage() + step) % kPages);
    return true;
}

bool frmOptions::OnCommand(int id, int code) {
    switch (id) {
    case IDOK: ClickOK(); return true;
    case IDCANCEL: ClickCancel(); return true;
    case kApply: ClickApply(); return true;
    case kHelp: ClickHelp(); return true;
    case kEditorColorButton: ClickEditorColorButton(); return true;
    case kFormBackColorButton: ClickFormBackColorButton(); return true;
    case kFontButton: ClickFontButton(); return true;
    case kEditorColors:
        // Other list notifications are taken without acting on them.
        if (code == LBN_SELCHANGE)
            SelectColourEntry(static_cast<int>(SendMessageW(Item(kEditorColors), LB_GETCURSEL, 0, 0)));
        return true;
    case kQuickHelpAll:
    // Clicking either radio re-evaluates whether the limit box is enabled.
    case kQuickHelpLimited: UpdateQuickHelpBox(); return true;
    case kGridWidth:
    case kGridHeight:
    case kQuickHelpTime:
        // On focus the whole text is selected, so typing replaces it.
        if (code == EN_SETFOCUS) SendMessageW(Item(static_cast<Control>(id)), EM_SETSEL, 0, -1);
        return true;
    default: return false;
    }
}

LRESULT frmOptions::OnMessage(UINT message, WPARAM w, LPARAM l) {
    switch (message) {
    case WM_COMMAND:
        // Only commands that OnCommand took skip DefWindowProcW.
        if (OnCommand(LOWORD(w), HIWORD(w))) return 0;
        break;
    case WM_NOTIFY:
        // When the user picks a tab, the strip has already moved its selection; this shows the
        // matching page.
        if (l && reinterpret_cast<const NMHDR*>(l)->hwndFrom == tabs_ && reinterpret_cast<const NMHDR*>(l)->code == TCN_SELCHANGE) {
            SelectPage(SelectedPage());
            return 0;
        }
        break;
    case WM_CTLCOLORSTATIC: {
        const HWND control = reinterpret_cast<HWND>(l);
        // These two returned brushes paint the swatches. Every other static, and a swatch without
        // a brush, gets the default handling.
        if (control == Item(kEditorColor) && previewBrush_) return reinterpret_cast<LRESULT>(previewBrush_.Get());
        if (control == Item(kFormBackColor) && formBrush_) return reinterpret_cast<LRESULT>(formBrush_.Get());
        break;
    }
    // WM_CLOSE is taken here so DefWindowProcW does not destroy the window inside the loop. Cancel
    // ends the loop, and ShowModal then destroys the window.
    case WM_CLOSE: ClickCancel(); return 0;
    default: break;
    }
    return DefWindowProcW(hwnd_, message, w, l);
}
