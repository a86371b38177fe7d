/*
 * Runs the "New" dialog, which has a File tab for choosing a new file's kind, name, location and
 * whether to add it to the project, and a Project tab for choosing a project type, name and
 * location. ShowModal builds every control once, puts each one in the list of the page it belongs
 * to, and SelectPage shows one list and hides the other. Each edit or selection change calls
 * EnableOK. While filling_ is set, EnableOK does nothing and the project name's change handler is
 * skipped, so programmatic text changes do not trigger them. When the dialog has closed, callers
 * read the results through the getters, because the window is only hidden and the controls still
 * exist.
 */
#include "project/frmNewProject.h"

#include <commctrl.h>

#include "base/CommonDialog.h"
#include "base/Settings.h"
#include "base/WindowPlumbing.h"
#include "project/NewFiles.h"
#include "project/ProjectTreeImages.h"

namespace {

constexpr wchar_t kClassName[] = L"QuillonNewProject";
constexpr int kTabs = 300, kFileTypes = 301, kFileName = 302, kFileLocation = 303, kFileBrowse = 304, kAddTo = 305,
              kProjectTypes = 306, kProjectName = 307, kProjectLocation = 308, kProjectBrowse = 309;
constexpr int kWidth = 470, kHeight = 360;

// Picture 2 maps to the definition image, 3 to the form image and 4 to the other image. Any other
// value, including 1 and 0, maps to the implementation image.
int FileTypePicture(int picture) {
    switch (picture) {
    case 2: return kImageDefinition;
    case 3: return kImageForm;
    case 4: return kImageOther;
    default: return kImageImplementation;
    }
}

// Returns -1 when nothing in the list is selected.
int SelectedIndex(HWND list) { return ListView_GetNextItem(list, -1, LVNI_SELECTED); }

}  // namespace

frmNewProject::frmNewProject(Setup setup) : setup_(std::move(setup)) {}

frmNewProject::~frmNewProject() {
    if (hwnd_ && IsWindow(hwnd_)) DestroyWindow(hwnd_);
    // The project-type list uses LVS_SHAREIMAGELISTS, so it does not free its image list, and the
    // dialog frees it here.
    if (projectPictures_) ImageList_Destroy(projectPictures_);
}

std::wstring frmNewProject::TextOf(HWND window) {
    // Allocates room for the terminating null as well. The string is then cut to the number of
    // characters actually copied, so an empty box gives an empty string.
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

bool frmNewProject::ShowModal(HWND owner) {
    RegisterDialogClass(kClassName, &frmNewProject::WindowProcedure);
    const int left = (GetSystemMetrics(SM_CXSCREEN) - kWidth) / 2, top = (GetSystemMetrics(SM_CYSCREEN) - kHeight) / 2;
    if (!CreateWindowExW(WS_EX_DLGMODALFRAME, kClassName, L"New", WS_POPUP | WS_CAPTION | WS_SYSMENU, left, top, kWidth,
                         kHeight, owner, nullptr, GetModuleHandleW(nullptr), this))
        return false;
    // Blocks EnableOK while the controls are being built, because some of the controls it reads do
    // not exist yet.
    filling_ = true;
    tabs_ = AddChild(hwnd_, 0, WC_TABCONTROLW, L"", WS_CLIPSIBLINGS, 8, 8, kWidth - 24, kHeight - 80, kTabs);
    for (const wchar_t* caption : {L"File...", L"Project..."}) {
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<LPWSTR>(caption);
        TabCtrl_InsertItem(tabs_, TabCtrl_GetItemCount(tabs_), &item);
    }
    auto page = [&](std::vector<HWND>& list, HWND control) {
        list.push_back(control);
        // Raises each page control above the tab control, which was created first and clips its
        // siblings, so the page controls are drawn on top of it.
        SetWindowPos(control, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        return control;
    };
    // The file page. Both lists leave their pictures to their owners: the file kinds' are the
    // project explorer's, for as long as the program runs, and the project kinds' this dialog's.
    constexpr DWORD kListStyle = WS_TABSTOP | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_SHAREIMAGELISTS;
    fileTypes_ = page(filePage_, AddChild(hwnd_, WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"", kListStyle | LVS_SMALLICON, 20, 40,
                                          420, 130, kFileTypes));
    ListView_SetImageList(fileTypes_, ProjectTreeImages(), LVSIL_SMALL);
    int row = 0;
    for (const NewFileType& type : NewFileTypes()) {
        LVITEMW item{};
        item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
        item.iItem = row++;
        item.pszText = const_cast<LPWSTR>(type.text);
        item.iImage = FileTypePicture(type.picture);
        item.lParam = type.kind;
        ListView_InsertItem(fileTypes_, &item);
    }
    page(filePage_, AddChild(hwnd_, 0, L"STATIC", L"File &name:", 0, 20, 182, 80, 18, 0));
    fileName_ = page(filePage_, AddChild(hwnd_, WS_EX_CLIENTEDGE, L"EDIT", L"", WS_TABSTOP | ES_AUTOHSCROLL, 110, 180, 330, 22, kFileName));
    page(filePage_, AddChild(hwnd_, 0, L"STATIC", L"&Location:", 0, 20, 212, 80, 18, 0));
    fileLocation_ = page(filePage_, AddChild(hwnd_, WS_EX_CLIENTEDGE, L"EDIT", setup_.fileLocation.c_str(),
                                             WS_TABSTOP | ES_AUTOHSCROLL, 110, 210, 296, 22, kFileLocation));
    fileBrowse_ = page(filePage_, AddChild(hwnd_, 0, L"BUTTON", L"...", WS_TABSTOP, 410, 210, 30, 22, kFileBrowse));
    addToProject_ = page(filePage_, AddChild(hwnd_, 0, L"BUTTON", L"&Add to project", WS_TABSTOP | BS_AUTOCHECKBOX, 110,
                                             240, 200, 20, kAddTo));
    EnableWindow(addToProject_, setup_.canAddToProject);
    SendMessageW(addToProject_, BM_SETCHECK, setup_.canAddToProject ? BST_CHECKED : BST_UNCHECKED, 0);
    // The project page.
    projectTypes_ = page(projectPage_, AddChild(hwnd_, WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
                                                kListStyle | LVS_ICON | LVS_AUTOARRANGE, 20, 40, 420, 130, kProjectTypes));
    // Uses 32×32 pictures with 24-bit colour and a mask. The list starts with room for 4 pictures
    // and grows by 4.
    projectPictures_ = ImageList_Create(32, 32, ILC_COLOR24 | ILC_MASK, 4, 4);
    ListView_SetImageList(projectTypes_, projectPictures_, LVSIL_NORMAL);
    row = 0;
    for (const ProjectType& type : setup_.projectTypes) {
        // A type without a picture gets image -1, which is also the result when ImageList_Add
        // fails. Either way the item is shown without an icon.
        const int image = type.picture ? ImageList_Add(projectPictures_, type.picture, nullptr) : -1;
        LVITEMW item{};
        item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
        item.iItem = row++;
        item.pszText = const_cast<LPWSTR>(type.name.c_str());
        item.iImage = image;
        // The lParam stores the type id that ProjectTypeId returns.
        item.lParam = type.id;
        ListView_InsertItem(projectTypes_, &item);
    }
    page(projectPage_, AddChild(hwnd_, 0, L"STATIC", L"Project &name:", 0, 20, 182, 86, 18, 0));
    projectName_ = page(projectPage_, AddChild(hwnd_, WS_EX_CLIENTEDGE, L"EDIT", L"", WS_TABSTOP | ES_AUTOHSCROLL, 110, 180, 330, 22, kProjectName));
    page(projectPage_, AddChild(hwnd_, 0, L"STATIC", L"&Location:", 0, 20, 212, 80, 18, 0));
    projectLocation_ = page(projectPage_, AddChild(hwnd_, WS_EX_CLIENTEDGE, L"EDIT", setup_.projectLocation.c_str(),
                                                   WS_TABSTOP | ES_AUTOHSCROLL, 110, 210, 296, 22, kProjectLocation));
    projectBrowse_ = page(projectPage_, AddChild(hwnd_, 0, L"BUTTON", L"...", WS_TABSTOP, 410, 210, 30, 22, kProjectBrowse));
    ok_ = AddChild(hwnd_, 0, L"BUTTON", L"OK", WS_TABSTOP | BS_DEFPUSHBUTTON, kWidth - 200, kHeight - 64, 86, 26, IDOK);
    cancel_ = AddChild(hwnd_, 0, L"BUTTON", L"Cancel", WS_TABSTOP, kWidth - 104, kHeight - 64, 86, 26, IDCANCEL);
    filling_ = false;
    // SelectPage below calls EnableOK, which now runs because filling_ is clear.
    result_ = false;
    // A project open: a new file is what is likely wanted; otherwise a new project.
    SelectPage(setup_.projectOpen ? 1 : 2);
    running_ = true;
    // With an onShown hook, the window is shown first and the hook is called. If the hook ends the
    // dialog, for example by pressing OK or Cancel, the modal loop is skipped.
    if (onShown) {
        ShowWindow(hwnd_, SW_SHOW);
        onShown(*this);
    }
    if (running_) RunModal(hwnd_, running_);
    ShowWindow(hwnd_, SW_HIDE);
    // Re-enables the owner after the loop so that it can take focus again.
    if (owner) EnableWindow(owner, TRUE);
    return result_;
}

void frmNewProject::SelectPage(int selectionType) {
    // Any value other than 2 selects the File page (1). The tab index is one less than the page
    // number.
    selectionType_ = selectionType == 2 ? 2 : 1;
    TabCtrl_SetCurSel(tabs_, selectionType_ - 1);
    for (HWND control : filePage_) ShowWindow(control, selectionType_ == 1 ? SW_SHOW : SW_HIDE);
    for (HWND control : projectPage_) ShowWindow(control, selectionType_ == 2 ? SW_SHOW : SW_HIDE);
    if (selectionType_ == 2) {
        SetFocus(projectName_);
        // The Project page starts with the first project type selected, or with no selection when
        // there are no types.
        SelectProjectType(ListView_GetItemCount(projectTypes_) > 0 ? 0 : -1);
    } else {
        SetFocus(fileName_);
        SelectFileType(0);
    }
    EnableOK();
}

void frmNewProject::SelectFileType(int index) {
    // Index -1 applies the change to every item, so all items are deselected first and at most one
    // item ends up selected.
    ListView_SetItemState(fileTypes_, -1, 0, LVIS_SELECTED);
    if (index >= 0) ListView_SetItemState(fileTypes_, index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    EnableOK();
}

void frmNewProject::SelectProjectType(int index) {
    ListView_SetItemState(projectTypes_, -1, 0, LVIS_SELECTED);
    if (index >= 0) ListView_SetItemState(projectTypes_, index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    EnableOK();
}

void frmNewProject::SetFileName(const std::wstring& name) { SetWindowTextW(fileName_, name.c_str()); }
void frmNewProject::SetProjectName(const std::wstring& name) { SetWindowTextW(projectName_, name.c_str()); }
// Writes to the location box of whichever page is showing.
void frmNewProject::SetLocation(const std::wstring& location) {
    SetWindowTextW(selectionType_ == 2 ? projectLocation_ : fileLocation_, location.c_str());
}
void frmNewProject::SetAddToProject(bool on) {
    // Does nothing while the check box is disabled, so the box stays cleared when the setup does
    // not allow adding to a project.
    if (IsWindowEnabled(addToProject_)) SendMessageW(addToProject_, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
}

std::wstring frmNewProject::FileName() const { return TextOf(fileName_); }
std::wstring frmNewProject::ProjectName() const { return TextOf(projectName_); }
std::wstring frmNewProject::FileLocation() const { return TextOf(fileLocation_); }
std::wstring frmNewProject::ProjectLocation() const { return TextOf(projectLocation_); }
bool frmNewProject::AddToProject() const { return SendMessageW(addToProject_, BM_GETCHECK, 0, 0) == BST_CHECKED; }
bool frmNewProject::AddToProjectEnabled() const { return IsWindowEnabled(addToProject_) != FALSE; }
bool frmNewProject::OkEnabled() const { return IsWindowEnabled(ok_) != FALSE; }

int frmNewProject::FileKind() const {
    const int index = SelectedIndex(fileTypes_);
    // Returns 0 when no file type is selected; otherwise returns the kind stored in the item's
    // lParam.
    if (index < 0) return 0;
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = index;
    ListView_GetItem(fileTypes_, &item);
    return static_cast<int>(item.lParam);
}

long frmNewProject::ProjectTypeId() const {
    const int index = SelectedIndex(projectTypes_);
    if (index < 0) return 0;
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = index;
    ListView_GetItem(projectTypes_, &item);
    return static_cast<long>(item.lParam);
}

void frmNewProject::EnableOK() {
    // Returns early while the dialog is being filled and before the OK button exists.
    if (filling_ || !ok_) return;
    bool enabled = false;
    // The Project page needs a legal folder, a selected type and a legal name. The File page needs
    // only a selected type and a non-empty name, and its location is not checked here.
    if (selectionType_ == 2)
        enabled = IsLegalFolderPath(ProjectLocation()) && SelectedIndex(projectTypes_) >= 0 && IsLegalName(ProjectName(), true);
    else
        enabled = SelectedIndex(fileTypes_) >= 0 && !FileName().empty();
    EnableWindow(ok_, enabled);
}

void frmNewProject::OnProjectNameTyped() {
    const std::wstring name = ProjectName();
    const std::wstring location = LocationFollowingName(ProjectLocation(), previousName_, name);
    // An empty result leaves the location box as it is and also leaves previousName_ unchanged.
    if (location.empty()) return;
    // filling_ stops the location box's change notice from calling EnableOK partway through;
    // EnableOK is called once at the end instead.
    filling_ = true;
    SetWindowTextW(projectLocation_, location.c_str());
    filling_ = false;
    previousName_ = name;
    EnableOK();
}

void frmNewProject::Browse(HWND box, HWND focusAfter) {
    const std::wstring chosen = mdlCommonDialog::GetFolder(TextOf(box), hwnd_);
    // An empty result means the folder dialog was cancelled, so the box keeps its text.
    if (chosen.empty()) return;
    SetWindowTextW(box, chosen.c_str());
    SetFocus(focusAfter);
}

void frmNewProject::PressOK() {
    // Returns without doing anything while OK is disabled, even though IDOK can still arrive, for
    // example through WM_COMMAND.
    if (!OkEnabled()) return;
    // The Project page's location is stored under "Dirs"/"LastCreatedProject", whichever page is
    // showing.
    SettingsStore::Instance().SaveString(L"Dirs", L"LastCreatedProject", ProjectLocation());
    result_ = true;
    running_ = false;
}

void frmNewProject::PressCancel() {
    result_ = false;
    running_ = false;
}

LRESULT frmNewProject::OnMessage(UINT message, WPARAM w, LPARAM l) {
    switch (message) {
    case WM_COMMAND:
        switch (LOWORD(w)) {
        case IDOK: PressOK(); return 0;
        case IDCANCEL: PressCancel(); return 0;
        case kFileBrowse: Browse(fileLocation_, fileName_); return 0;
        case kProjectBrowse: Browse(projectLocation_, projectName_); return 0;
        case kProjectName:
            // Changes made while filling_ is set, such as SetWindowTextW on the name, do not move
            // the location.
            if (HIWORD(w) == EN_CHANGE && !filling_) OnProjectNameTyped();
            return 0;
        case kFileName:
        case kFileLocation:
        case kProjectLocation:
            if (HIWORD(w) == EN_CHANGE) EnableOK();
            return 0;
        default: break;
        }
        break;
    case WM_NOTIFY: {
        if (!l) return 0;
        auto* header = reinterpret_cast<NMHDR*>(l);
        // The tab control's index starts at 0, so adding 1 gives the page number SelectPage
        // expects.
        if (header->idFrom == kTabs && header->code == TCN_SELCHANGE) SelectPage(TabCtrl_GetCurSel(tabs_) + 1);
        else if ((header->idFrom == kFileTypes || header->idFrom == kProjectTypes) && header->code == LVN_ITEMCHANGED)
            EnableOK();
        return 0;
    }
    case WM_ACTIVATE:
        // Whenever the window is activated again, focus returns to the name box of the page that
        // is showing.
        if (LOWORD(w) != WA_INACTIVE) SetFocus(selectionType_ == 2 ? projectName_ : fileName_);
        return 0;
    case WM_CLOSE:
        // Closing the window with its close box counts as Cancel.
        PressCancel();
        return 0;
    default:
        break;
    }
    return DefWindowProcW(hwnd_, message, w, l);
}
