// The wizard window: its panels and controls, the window procedure and step display.
#include "WizardWindow.h"

#include "Controls.h"
#include "HelpFile.h"
#include "Identifiers.h"
#include "Prompts.h"
#include "Text.h"

namespace quil::tablemaker::win {

namespace {

// The class name registered once in Create and then passed to CreateWindowExW; the two uses must
// match or the window is not created.
constexpr wchar_t kWindowClass[] = L"TablemakerWizard";
// Client-area size; Create grows it to the outer frame, and the button row is placed at
// kClientHeight - 36, that is at y = 384.
constexpr int kClientWidth = 600, kClientHeight = 420;
// Panels sit at (10, 10), so 580 wide leaves a 10-pixel right margin in the 600-wide client, and
// 360 high ends at y = 370, above the button row at 384.
constexpr int kPanelWidth = 580, kPanelHeight = 360;
// A step's position here is its index into panels_: PanelOf(Step::Recordset) finds index 3 and
// returns panels_[3]. The array must list as many steps as panels_ holds, which is seven.
constexpr Step kSteps[] = {Step::WhatToMake, Step::FormKind, Step::Database, Step::Recordset,
                           Step::Members,    Step::Combos,   Step::Names};

// WS_GROUP starts a new radio group, so the four kinds of output and the two library buttons are
// checked independently of each other; only the first button of a group takes a tab stop.
constexpr DWORD kRadioFirst = WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON;
constexpr DWORD kRadio = BS_AUTORADIOBUTTON;
constexpr DWORD kButton = WS_TABSTOP | BS_PUSHBUTTON;

// Panel-wide title, 8 pixels in from each side; its id is -1 because nothing looks it up.
HWND Heading(HWND panel, const wchar_t* text) {
    return MakeControl(panel, WC_STATICW, text, SS_LEFT, 8, 4, kPanelWidth - 16, 20, -1);
}

// Pass an id only when Control() must find the label later, as the Names step does with
// kObjectNameLabel.
HWND Label(HWND panel, const wchar_t* text, int x, int y, int width, int id = -1) {
    return MakeControl(panel, WC_STATICW, text, SS_LEFT, x, y, width, 18, id);
}

}  // namespace

// GetModuleFileNameW(nullptr) gives the running executable's full path, and everything from the
// last backslash is cut, e.g. D:\app\w.exe gives D:\app; with no backslash, find_last_of returns
// npos and the whole path is kept.
std::wstring ProgramFolder() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder = path;
    return folder.substr(0, folder.find_last_of(L'\\'));
}

std::wstring DefaultTemplateFile() { return ProgramFolder() + L"\\" + Wide(kTemplateDataFile); }

// The default help opener reports a file that OpenHelpFile can not open through Ask; window_ is
// read at call time, so the message is owned by the current window.
WizardWindow::WizardWindow() {
    openHelp = [this](const std::wstring& file) {
        if (!OpenHelpFile(window_, file)) Ask(window_, "The help file " + Utf8(file) + " could not be opened.");
    };
}

// User data is cleared before DestroyWindow so the messages sent during destruction go through
// Proc to DefWindowProcW and not to this object; nothing is done when WM_DESTROY has already
// cleared window_.
WizardWindow::~WizardWindow() {
    if (window_) {
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
}

// The navigation buttons are direct children of the window and are found first; GetDlgItem does
// not search grandchildren, so each panel is then searched in panels_ order. Returns nullptr
// before Create and after the window is destroyed.
HWND WizardWindow::Control(int id) const {
    if (!window_) return nullptr;
    if (HWND own = GetDlgItem(window_, id)) return own;
    for (HWND panel : panels_)
        if (HWND found = GetDlgItem(panel, id)) return found;
    return nullptr;
}

// Linear search of kSteps; a step not listed there gives nullptr.
HWND WizardWindow::PanelOf(Step step) const {
    for (size_t i = 0; i < std::size(kSteps); ++i)
        if (kSteps[i] == step) return panels_[i];
    return nullptr;
}

// The window is created before the template database is opened; on a DatabaseError the user is
// told in an unowned message box, the window is destroyed (WM_DESTROY resets window_) and false is
// returned.
bool WizardWindow::Create(EnvironmentLink link, const std::wstring& templateFile) {
    // A function-local static runs this once per process: it initialises the common controls and
    // registers the class, and later calls of Create skip it. A failed registration makes
    // CreateWindowExW fail, and Create then returns false.
    static const bool registered = [] {
        INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES};
        InitCommonControlsEx(&controls);
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = &WizardWindow::Proc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.hIcon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1));
        // A system colour index plus one is the Win32 way to give a window class a system-colour
        // background.
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        windowClass.lpszClassName = kWindowClass;
        return RegisterClassExW(&windowClass) != 0;
    }();
    (void)registered;
    link_ = std::move(link);

    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    RECT frame{0, 0, kClientWidth, kClientHeight};
    // Turns the wanted client rectangle into the outer size for this style, so the client area is
    // 600 x 420 whatever the caption and border measures are.
    AdjustWindowRectEx(&frame, style, FALSE, WS_EX_CONTROLPARENT);
    // this travels in lpCreateParams; Proc stores it at WM_NCCREATE and sets window_ there, before
    // CreateWindowExW returns.
    window_ = CreateWindowExW(WS_EX_CONTROLPARENT, kWindowClass, Wide(kWizardTitle).c_str(), style, CW_USEDEFAULT,
                              CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                              GetModuleHandleW(nullptr), this);
    if (!window_) return false;

    try {
        templates_ = std::make_unique<TemplateData>(TemplateData::Open(Utf8(templateFile)));
    } catch (const database::DatabaseError&) {
        Ask(nullptr, "Can not open the template database (" + Utf8(templateFile) +
                         "). Check if it is installed on your computer!");
        DestroyWindow(window_);
        return false;
    }

    // Must come before the SetChecked calls: Control() finds those buttons only once the panels
    // hold them.
    CreatePanels();
    CentreOnScreen(window_);
    SetChecked(Control(kMakeForm), true);
    SetChecked(Control(kUseDao), true);
    SetChecked(Control(kSimpleForm), true);
    SetChecked(Control(kTables), true);
    SetChecked(Control(kQueries), true);
    ShowStep(Step::WhatToMake);

    // With a project open, its folder becomes the current directory, so relative names resolve
    // against it; an empty project path or folder leaves the directory unchanged.
    const std::wstring projectFile = link_.ProjectFile();
    if (!projectFile.empty()) {
        const std::wstring folder = FolderOf(projectFile);
        if (!folder.empty()) SetCurrentDirectoryW(folder.c_str());
    }
    state_.combos.clear();
    ShowWindow(window_, SW_SHOW);
    return true;
}

// The seven panels are children of the window at the same place, and ShowStep shows one at a time;
// the controls' coordinates are relative to their panel.
void WizardWindow::CreatePanels() {
    for (HWND& panel : panels_) panel = MakePanel(window_, 10, 10, kPanelWidth, kPanelHeight);

    HWND p = PanelOf(Step::WhatToMake);
    Heading(p, L"What do you want to make?");
    MakeControl(p, WC_BUTTONW, L"A &class representing a recordset", kRadioFirst, 24, 36, 400, 22, kMakeClass);
    MakeControl(p, WC_BUTTONW, L"A &form (window)", kRadio, 24, 62, 400, 22, kMakeForm);
    MakeControl(p, WC_BUTTONW, L"A &dialog", kRadio, 24, 88, 400, 22, kMakeDialog);
    MakeControl(p, WC_BUTTONW, L"An &MDI form", kRadio, 24, 114, 400, 22, kMakeMdiForm);
    Label(p, L"Database library the generated code uses:", 8, 160, 500);
    MakeControl(p, WC_BUTTONW, L"&ADO wrapper", kRadioFirst, 24, 184, 400, 22, kUseAdo);
    MakeControl(p, WC_BUTTONW, L"DA&O 3.5 wrapper", kRadio, 24, 210, 400, 22, kUseDao);

    p = PanelOf(Step::FormKind);
    Heading(p, L"Which kind of form?");
    MakeControl(p, WC_BUTTONW, L"&Simple form: a field per control", kRadioFirst, 24, 36, 400, 22, kSimpleForm);
    MakeControl(p, WC_BUTTONW, L"Data &grid: the records in a grid", kRadio, 24, 62, 400, 22, kDataGrid);

    p = PanelOf(Step::Database);
    Heading(p, L"Which database?");
    Label(p, L"&Database file or ODBC source:", 8, 36, 400);
    MakeControl(p, WC_EDITW, L"", WS_TABSTOP | ES_AUTOHSCROLL, 8, 56, 430, 22, kDatabaseFile);
    MakeControl(p, WC_BUTTONW, L"&Browse...", kButton, 446, 55, 126, 24, kBrowse);
    MakeControl(p, WC_BUTTONW, L"O&DBC data source...", kButton, 446, 85, 126, 24, kOdbcSource);
    Label(p, L"List these recordsets:", 8, 124, 400);
    MakeControl(p, WC_BUTTONW, L"&Tables", WS_TABSTOP | BS_AUTOCHECKBOX, 24, 146, 200, 22, kTables);
    MakeControl(p, WC_BUTTONW, L"&Queries", WS_TABSTOP | BS_AUTOCHECKBOX, 24, 172, 200, 22, kQueries);

    p = PanelOf(Step::Recordset);
    Heading(p, L"Which recordset, and which of its fields?");
    Label(p, L"&Recordset:", 8, 30, 200);
    // LBS_NOTIFY makes the list box send LBN_SELCHANGE, which OnCommand turns into
    // ChooseRecordset; LBS_NOINTEGRALHEIGHT keeps the height at exactly 300.
    MakeControl(p, WC_LISTBOXW, L"", WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 8, 50, 200, 300,
                kRecordsets);
    Label(p, L"&Fields (ticked ones are taken, in this order):", 218, 30, 300);
    MakeListView(p, 218, 50, 262, 300, kFields, true, {{L"Field", 150}, {L"Type", 90}});
    MakeControl(p, WC_BUTTONW, L"&Up", kButton, 490, 50, 82, 26, kFieldUp);
    MakeControl(p, WC_BUTTONW, L"Do&wn", kButton, 490, 82, 82, 26, kFieldDown);

    p = PanelOf(Step::Members);
    Heading(p, L"The members: their names and types");
    MakeListView(p, 8, 30, 470, 270, kMembers, false, {{L"Field", 150}, {L"Member", 150}, {L"Type", 150}});
    MakeControl(p, WC_BUTTONW, L"&Change...", kButton, 490, 30, 82, 26, kChangeMember);
    MakeControl(p, WC_STATICW,
                L"Members of type QuilComboBox show values from a recordset: the next step asks which.", SS_LEFT,
                8, 310, 560, 36, kComboTip);

    p = PanelOf(Step::Combos);
    Heading(p, L"How the combo boxes are filled");
    MakeListView(p, 8, 30, 470, 310, kCombos, false,
                 {{L"Combo box", 110}, {L"Filling source", 130}, {L"Bind to", 105}, {L"Display", 105}});
    MakeControl(p, WC_BUTTONW, L"C&hange...", kButton, 490, 30, 82, 26, kChangeCombo);

    p = PanelOf(Step::Names);
    Heading(p, L"The names of what is made");
    Label(p, L"&Form name:", 8, 40, 150, kObjectNameLabel);
    MakeControl(p, WC_EDITW, L"", WS_TABSTOP | ES_AUTOHSCROLL, 160, 38, 300, 22, kObjectName);
    Label(p, L"&Implementation file:", 8, 74, 150);
    MakeControl(p, WC_EDITW, L"", WS_TABSTOP | ES_AUTOHSCROLL, 160, 72, 300, 22, kImplementationFile);
    Label(p, L"D&efinition file:", 8, 108, 150);
    MakeControl(p, WC_EDITW, L"", WS_TABSTOP | ES_AUTOHSCROLL, 160, 106, 300, 22, kDefinitionFile);

    // The navigation row belongs to the window, not to a panel, so it stays visible on every step:
    // 420 - 36 = 384, and the buttons are 26 high, ending at 410.
    const int y = kClientHeight - 36;
    MakeControl(window_, WC_BUTTONW, L"&Help", kButton, 10, y, 86, 26, kHelp);
    MakeControl(window_, WC_BUTTONW, L"Cancel", kButton, 218, y, 86, 26, kCancel);
    MakeControl(window_, WC_BUTTONW, L"< &Prev", kButton, 316, y, 86, 26, kPrev);
    MakeControl(window_, WC_BUTTONW, L"&Next >", kButton | BS_DEFPUSHBUTTON, 408, y, 86, 26, kNext);
    MakeControl(window_, WC_BUTTONW, L"&Finish", kButton, 504, y, 86, 26, kFinish);
}

void WizardWindow::ShowStep(Step step) {
    for (HWND panel : panels_) ShowWindow(panel, SW_HIDE);
    ShowWindow(PanelOf(step), SW_SHOW);
    step_ = step;
    // Next is disabled on the last step, Finish is enabled only there, and Prev is disabled on the
    // first step.
    EnableWindow(Control(kNext), step != Step::Names);
    EnableWindow(Control(kFinish), step == Step::Names);
    EnableWindow(Control(kPrev), step != Step::WhatToMake);
    SendMessageW(window_, DM_SETDEFID, step == Step::Names ? kFinish : kNext, 0);
    // Typing goes to the step's first field, not to a button whose mnemonic it would press.
    for (HWND child = GetWindow(PanelOf(step), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        // The style bits are read directly; a step without an enabled, visible tab stop leaves the
        // focus where it was.
        const LONG_PTR style = GetWindowLongPtrW(child, GWL_STYLE);
        if ((style & WS_TABSTOP) && (style & WS_VISIBLE) && !(style & WS_DISABLED)) {
            SetFocus(child);
            break;
        }
    }
}

// Messages sent before WM_NCCREATE find no user data and go to DefWindowProcW; from WM_NCCREATE
// on, the object passed to CreateWindowExW receives them.
LRESULT CALLBACK WizardWindow::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* created = static_cast<WizardWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
        created->window_ = window;
    }
    auto* self = reinterpret_cast<WizardWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    return self ? self->HandleMessage(window, message, wParam, lParam) : DefWindowProcW(window, message, wParam, lParam);
}

// Handled messages return 0, except WM_DESTROY, which clears window_ and still falls through to
// DefWindowProcW.
LRESULT WizardWindow::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        // The low word is the control or command id and the high word is the notification code,
        // e.g. LBN_SELCHANGE from the recordset list.
        OnCommand(LOWORD(wParam), HIWORD(wParam));
        return 0;
    case WM_NOTIFY:
        if (lParam) OnNotify(*reinterpret_cast<const NMHDR*>(lParam));
        return 0;
    case WM_CLOSE:
        // The caption's close box takes the same path as the Cancel button.
        Cancel();
        return 0;
    case WM_DESTROY:
        // The wizard is unloaded: the loop that waits for it ends.
        window_ = nullptr;
        break;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void WizardWindow::OnCommand(int id, int code) {
    switch (id) {
    case kNext: Next(); break;
    case kPrev: Prev(); break;
    case kFinish: Finish(); break;
    case kCancel:
    case IDCANCEL: Cancel(); break;
    // IDOK runs Finish on the last step and Next elsewhere, which matches the one of the two
    // buttons that is enabled.
    case IDOK:
        if (step_ == Step::Names) Finish();
        else Next();
        break;
    case kHelp: Help(); break;
    case kBrowse: Browse(); break;
    case kOdbcSource: UseOdbcSource(); break;
    case kFieldUp: MoveField(-1); break;
    case kFieldDown: MoveField(+1); break;
    // The row is read from the list's selection when the button is pressed.
    case kChangeMember: ChangeMember(SelectedRow(Control(kMembers))); break;
    case kChangeCombo: ChangeCombo(SelectedRow(Control(kCombos))); break;
    case kRecordsets:
        if (code == LBN_SELCHANGE) ChooseRecordset(SelectedItem(Control(kRecordsets), false));
        break;
    default: break;
    }
}

// Only double-clicks count; for a list view, NM_DBLCLK carries an NMITEMACTIVATE whose iItem is -1
// when the click hits no row, hence the row >= 0 checks.
void WizardWindow::OnNotify(const NMHDR& header) {
    if (header.code != NM_DBLCLK) return;
    const int row = reinterpret_cast<const NMITEMACTIVATE&>(header).iItem;
    if (header.idFrom == kMembers && row >= 0) ChangeMember(row);
    else if (header.idFrom == kCombos && row >= 0) ChangeCombo(row);
}

// Destroying the window makes WM_DESTROY clear window_, which Unloaded() reports; a second call
// finds window_ null and does nothing.
void WizardWindow::Cancel() {
    if (window_) DestroyWindow(window_);
}

// The help file name is derived from the program folder and opened through the openHelp seam, so a
// failure is reported as the constructor's default does.
void WizardWindow::Help() { openHelp(Wide(TablemakerHelpFile(Utf8(ProgramFolder())))); }

}  // namespace quil::tablemaker::win
