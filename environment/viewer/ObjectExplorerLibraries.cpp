// frmObjectExplorer: opening libraries, the interface and member lists, the toolbar's
// menus, help, the search and the wrapper.
#include "viewer/frmObjectExplorer.h"

#include <commctrl.h>
#include <oleauto.h>

#include <algorithm>

#include "base/CommandLine.h"
#include "base/CommonDialog.h"
#include "base/ErrorReporter.h"
#include "base/PrivateIni.h"
#include "base/Prompter.h"
#include "base/WaitCursor.h"
#include "viewer/ViewerPictures.h"

namespace {

// Pairs of caption and pattern separated by '|', handed to the open dialog.
constexpr wchar_t kOpenFilter[] =
    L"TypeLib (*.tlb)|*.tlb|ActiveX DLL (*.dll;*.ocx)|*.dll;*.ocx|EXE files (*.exe)|*.exe|All files (*.*)|*.*";
// Popup entries are found by name, and each item of the popup by this item name plus its index.
constexpr wchar_t kPopupName[] = L"mnuObjView";
constexpr wchar_t kPopupItem[] = L"mnuObjViewItem";
// Command numbers of the context menu; trackPopup returning 0 means nothing was chosen, so neither
// of these may be 0.
constexpr UINT kMenuWrapper = 1, kMenuCloseLibrary = 2;

// Ordinal comparison that ignores case; an empty first path never matches, so two libraries that
// both lack a path or a class identifier are not taken for the same one.
bool SamePath(const std::wstring& a, const std::wstring& b) {
    return !a.empty() && CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
}

// Any kind other than dispatch or enumeration, coclasses included, gets the class picture.
int PictureOfKind(int kind) {
    switch (kind) {
    case objviewer::kKindDispatch: return objviewer::kPictureDispatch;
    case objviewer::kKindEnumeration: return objviewer::kPictureEnumeration;
    default: return objviewer::kPictureClass;
    }
}

int PictureOfMember(objviewer::MemberPicture picture) {
    switch (picture) {
    case objviewer::MemberPicture::Method: return objviewer::kPictureMethod;
    case objviewer::MemberPicture::Property: return objviewer::kPictureProperty;
    case objviewer::MemberPicture::Constant: return objviewer::kPictureConstant;
    default: return objviewer::kPictureInterface;
    }
}

// The tag stores the item's index in the vector the list was filled from (rows_, memberEntries_ or
// hits_), and ItemTag reads it back to reach the model entry.
void InsertItem(HWND list, int index, const std::wstring& text, int picture, LPARAM tag) {
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    item.iItem = index;
    item.pszText = const_cast<LPWSTR>(text.c_str());
    item.iImage = picture;
    item.lParam = tag;
    ListView_InsertItem(list, &item);
}

// Clears selection and focus on every item (index -1) first, so a negative index leaves nothing
// selected.
void SelectItem(HWND list, int index) {
    ListView_SetItemState(list, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    if (index < 0) return;
    ListView_SetItemState(list, index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ListView_EnsureVisible(list, index, FALSE);
}

// Returns -1 when the item cannot be read, which every caller treats as "no entry".
LPARAM ItemTag(HWND list, int index) {
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = index;
    return ListView_GetItem(list, &item) ? item.lParam : -1;
}

// A cell of the builder's table (row, column), as text.
std::wstring TableCell(SAFEARRAY* table, VARTYPE elementType, LONG row, LONG column) {
    // Dimension 1 is the row and dimension 2 the column; only VARIANT and BSTR tables are read,
    // and any other element type, or a failed read, yields the text of an empty variant.
    LONG indices[2] = {row, column};
    QuilVariant value;
    if (elementType == VT_VARIANT) {
        SafeArrayGetElement(table, indices, value.Put());
    } else if (elementType == VT_BSTR) {
        QuilBstr text;
        if (SUCCEEDED(SafeArrayGetElement(table, indices, text.Put()))) value = QuilVariant::Text(text.Text());
    }
    return value.AsText();
}

}  // namespace

// Null when no library is shown (-1) or the index is past the end of libraries_.
objviewer::OpenLibrary* frmObjectExplorer::Shown() const {
    return shownLibrary_ >= 0 && static_cast<size_t>(shownLibrary_) < libraries_.size()
               ? libraries_[static_cast<size_t>(shownLibrary_)].get()
               : nullptr;
}

std::wstring frmObjectExplorer::Text() const {
    if (!text_) return L"";
    // The buffer has room for the terminator GetWindowTextW writes, and is then cut back to the
    // real length.
    const int length = GetWindowTextLengthW(text_);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    GetWindowTextW(text_, text.data(), length + 1);
    text.resize(static_cast<size_t>(length));
    return text;
}

void frmObjectExplorer::SetText(const std::wstring& text) {
    if (text_) SetWindowTextW(text_, text.c_str());
}

// Keys other than these five are ignored; Toolbox and Project beep instead of opening an empty
// menu.
void frmObjectExplorer::ClickToolButton(const std::wstring& key) {
    if (key == L"Open") {
        shownRow_ = -1;
        OpenTypeLib(L"", L"");
    } else if (key == L"Toolbox") {
        if (FillMenuWithControls()) ShowPopupMenu(L"Controls");
        else CurrentPrompter().Beep();
    } else if (key == L"Project") {
        if (FillWithProjectClasses()) ShowPopupMenu(L"Servers");
        else CurrentPrompter().Beep();
    } else if (key == L"Help") {
        PresentHelp();
    } else if (key == L"Wrapper") {
        // The class chosen on the left, or else the whole library.
        std::wstring classId;
        // Only a selected coclass row supplies a class identifier; otherwise the empty identifier
        // makes the wrapper cover the whole library.
        const int selected = interfaces_ ? ListView_GetNextItem(interfaces_, -1, LVNI_SELECTED) : -1;
        const LPARAM row = selected >= 0 ? ItemTag(interfaces_, selected) : -1;
        if (row >= 0 && static_cast<size_t>(row) < rows_.size() && rows_[static_cast<size_t>(row)].kind == objviewer::kKindCoclass)
            classId = rows_[static_cast<size_t>(row)].guid;
        GenerateWrapper(classId);
    }
}

void frmObjectExplorer::OpenTypeLib(const std::wstring& rawPath, const std::wstring& identifier) {
    // The browse server is created on first use and then kept until ReleaseAll; if creation fails
    // nothing else happens.
    if (!server_) {
        server_ = createBrowseServer ? createBrowseServer() : nullptr;
        if (!server_) {
            CurrentPrompter().Message(hwnd_, L"Unable to create BROWSER server (BROWSEH.DLL). Please reinstall application!",
                                      kProgramTitle, MB_OK | MB_ICONSTOP);
            return;
        }
    }
    shownRow_ = -1;
    std::wstring path = rawPath;
    // With neither a path nor an identifier, the user picks a file; the dialog starts in the
    // folder of the first recent file, and a cancelled dialog ends the open.
    if (path.empty() && identifier.empty()) {
        RecentFileList recent(PrivateIni::InProgramFolder(L"recent_files.ini"), L"TypeLib");
        const std::vector<std::wstring> files = recent.Files();
        const std::wstring folder = files.empty() ? L"" : ExtractPath(files.front());
        path = mdlCommonDialog::OpenDialog(kOpenFilter, L"Open type library", folder, L"", false, hwnd_);
        if (path.empty()) return;
        recent.Add(path);
    }
    std::unique_ptr<objviewer::OpenLibrary> library;
    {
        WaitCursor wait;
        // An identifier is tried first and the path is the fallback, so a failed open by
        // identifier still tries the given path, even an empty one.
        if (!identifier.empty()) library = server_->OpenByIdentifier(identifier);
        if (!library) library = server_->OpenByPath(path);
    }
    if (!library) {
        CurrentPrompter().Message(hwnd_, L"Can not browse library in file " + path, kProgramTitle, MB_OK);
        return;
    }
    // A library opened by identifier has no path of its own, so it takes the requested path, which
    // may be empty.
    if (library->path.empty()) library->path = path;
    AddLibrary(std::move(library));
}

void frmObjectExplorer::AddLibrary(std::unique_ptr<objviewer::OpenLibrary> library) {
    WaitCursor wait;
    // The same library opened again takes the place of the one open.
    for (size_t i = 0; i < libraries_.size(); ++i) {
        const objviewer::OpenLibrary& open = *libraries_[i];
        if (SamePath(open.path, library->path) || (!library->classId.empty() && SamePath(open.classId, library->classId))) {
            index_.RemoveLibrary(i);
            libraries_.erase(libraries_.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    // The reference stays valid after the move because moving a unique_ptr keeps the same object.
    const objviewer::OpenLibrary& added = *library;
    libraries_.push_back(std::move(library));
    // Unsorted rows are enough here, since the index needs only the types and which ones are
    // listed; the new library's number is its place at the end of libraries_.
    std::vector<objviewer::InterfaceRow> rows = objviewer::RowsOfTypes(added.types, objviewer::ClassRows::Listed);
    index_.AddLibrary(libraries_.size() - 1, added.types, rows);
    FillLibraryBox();
    ShowLibrary(static_cast<int>(libraries_.size()) - 1);
    // A search under way takes the new library in.
    if (search_ && GetWindowTextLengthW(search_) > 0) {
        wchar_t text[256] = {};
        GetWindowTextW(search_, text, 256);
        Search(text);
    }
}

void frmObjectExplorer::FillLibraryBox() {
    if (!libraryBox_) return;
    // filling_ is true only while the box is rebuilt.
    filling_ = true;
    SendMessageW(libraryBox_, CB_RESETCONTENT, 0, 0);
    for (const auto& library : libraries_) {
        const std::wstring caption = library->name.empty() ? library->path : library->name;
        SendMessageW(libraryBox_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(caption.c_str()));
    }
    // With no library shown, -1 becomes the all-ones WPARAM, which leaves the box without a
    // selection.
    SendMessageW(libraryBox_, CB_SETCURSEL, static_cast<WPARAM>(shownLibrary_), 0);
    filling_ = false;
}

void frmObjectExplorer::ShowLibrary(int index) {
    if (index < 0 || static_cast<size_t>(index) >= libraries_.size()) return;
    shownLibrary_ = index;
    // Resetting the shown row makes the next ChooseInterface rebuild the member list, even for the
    // same row number in the new library.
    shownRow_ = -1;
    filling_ = true;
    if (libraryBox_) SendMessageW(libraryBox_, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    filling_ = false;
    const objviewer::OpenLibrary& library = *libraries_[static_cast<size_t>(index)];
    SetText(library.documentation);
    FillInterfaceList();
}

void frmObjectExplorer::FillInterfaceList() {
    // The model is cleared even when there is no interface list, so rows_ and memberEntries_ never
    // outlive the library that was shown.
    rows_.clear();
    memberEntries_.clear();
    if (!interfaces_) return;
    filling_ = true;
    ListView_DeleteAllItems(interfaces_);
    ListView_DeleteAllItems(members_);
    if (const objviewer::OpenLibrary* library = Shown()) {
        // Rows are sorted into dispatch interfaces, enumerations, then the rest, each group by
        // name; the tag of each item is its sorted place, and the first row is selected.
        rows_ = objviewer::RowsOfTypes(library->types, objviewer::ClassRows::Listed);
        objviewer::SortInterfaces(rows_);
        for (size_t row = 0; row < rows_.size(); ++row)
            InsertItem(interfaces_, static_cast<int>(row), rows_[row].name, PictureOfKind(rows_[row].kind), static_cast<LPARAM>(row));
        if (!rows_.empty()) SelectItem(interfaces_, 0);
    }
    filling_ = false;
}

void frmObjectExplorer::ChooseInterface(int listIndex) {
    const objviewer::OpenLibrary* library = Shown();
    const LPARAM tag = ItemTag(interfaces_, listIndex);
    if (!library || tag < 0 || static_cast<size_t>(tag) >= rows_.size()) return;
    const objviewer::InterfaceRow& row = rows_[static_cast<size_t>(tag)];
    // The documentation is shown on every choice, but the member list is rebuilt only when the row
    // differs from the one shown; memberListBuilds_ counts the rebuilds.
    SetText(row.documentation);
    if (static_cast<int>(tag) == shownRow_) return;
    shownRow_ = static_cast<int>(tag);
    ++memberListBuilds_;
    ListView_DeleteAllItems(members_);
    memberEntries_.clear();
    const int found = objviewer::FindTypeOfRow(library->types, row);
    // A row whose type cannot be found leaves the member list empty.
    if (found < 0) return;
    const objviewer::TypeEntry& type = library->types[static_cast<size_t>(found)];
    if (row.kind == objviewer::kKindDispatch) DoOneDispatchInterface(type);
    else if (row.kind == objviewer::kKindEnumeration) FillMembers(objviewer::EnumerationMembers(type));
    else FillMembers(objviewer::ClassMembers(type));
}

void frmObjectExplorer::DoOneDispatchInterface(const objviewer::TypeEntry& type) {
    WaitCursor wait;
    // The bar runs to one more than the number of functions; if the callback ever reports more,
    // the range grows to that count before the position is set.
    int maximum = static_cast<int>(type.functions.size()) + 1;
    SendMessageW(progress_, PBM_SETRANGE32, 0, maximum);
    SendMessageW(progress_, PBM_SETPOS, 0, 0);
    ShowWindow(progress_, SW_SHOW);
    const std::vector<objviewer::MemberEntry> entries = objviewer::DispatchMembers(type, [&](size_t done, size_t) {
        if (static_cast<int>(done) > maximum) {
            maximum = static_cast<int>(done);
            SendMessageW(progress_, PBM_SETRANGE32, 0, maximum);
        }
        SendMessageW(progress_, PBM_SETPOS, done, 0);
    });
    FillMembers(entries);
    ShowWindow(progress_, SW_HIDE);
}

void frmObjectExplorer::FillMembers(const std::vector<objviewer::MemberEntry>& entries) {
    // The entries are kept because each list item's tag indexes them; redrawing is off during the
    // inserts and the list is repainted once at the end.
    memberEntries_ = entries;
    SendMessageW(members_, WM_SETREDRAW, FALSE, 0);
    ListView_DeleteAllItems(members_);
    for (size_t i = 0; i < memberEntries_.size(); ++i)
        InsertItem(members_, static_cast<int>(i), memberEntries_[i].text, PictureOfMember(memberEntries_[i].picture),
                   static_cast<LPARAM>(i));
    SendMessageW(members_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(members_, nullptr, TRUE);
}

void frmObjectExplorer::ChooseMember(int listIndex) {
    const LPARAM tag = ItemTag(members_, listIndex);
    if (tag < 0 || static_cast<size_t>(tag) >= memberEntries_.size()) return;
    // Shows the entry's tag text; enumeration and class entries carry an empty tag, so choosing
    // them clears the text box.
    SetText(memberEntries_[static_cast<size_t>(tag)].tag);
}

void frmObjectExplorer::PresentHelp() {
    std::wstring file;
    long context = 0;
    const int selected = interfaces_ ? ListView_GetNextItem(interfaces_, -1, LVNI_SELECTED) : -1;
    const LPARAM row = selected >= 0 ? ItemTag(interfaces_, selected) : -1;
    // The help file and context of the selected row come first; the library's own are used only
    // when the row has no file.
    if (row >= 0 && static_cast<size_t>(row) < rows_.size()) {
        file = rows_[static_cast<size_t>(row)].helpFile;
        context = rows_[static_cast<size_t>(row)].helpContext;
    }
    if (file.empty()) {
        if (const objviewer::OpenLibrary* library = Shown()) {
            file = library->helpFile;
            context = library->helpContext;
        }
    }
    if (file.empty()) {
        CurrentPrompter().Message(hwnd_, L"No help file is associated with this tyle library", kProgramTitle,
                                  MB_OK | MB_ICONINFORMATION);
        return;
    }
    // When no presentTopic callback is set, nothing is shown even though a file was found.
    if (presentTopic) presentTopic(file, context);
}

bool frmObjectExplorer::FillMenuWithControls() {
    std::vector<MenuEntry> entries;
    // Classes for which findDataAboutClass fails or gives an empty name are left out; menuTable_
    // is replaced only when at least one entry remains, so a failed fill keeps the previous table.
    for (const std::wstring& cls : toolboxClasses ? toolboxClasses() : std::vector<std::wstring>{}) {
        std::wstring name, serverPath, classId;
        if (findDataAboutClass && findDataAboutClass(cls, name, serverPath, classId) && !name.empty())
            entries.push_back({name, serverPath, classId});
    }
    if (entries.empty()) return false;
    menuTable_ = std::move(entries);
    return true;
}

bool frmObjectExplorer::FillWithProjectClasses() {
    QuilVariant answer = projectComponents ? projectComponents() : QuilVariant();
    if (!(answer.Type() & VT_ARRAY)) return false;
    // The array may arrive by reference or directly in the variant; it must have two dimensions
    // and at least two rows.
    SAFEARRAY* table = (answer.Type() & VT_BYREF) ? *answer.Get()->pparray : answer.Get()->parray;
    if (!table || SafeArrayGetDim(table) != 2) return false;
    LONG firstRow = 0, lastRow = 0, firstColumn = 0, lastColumn = 0;
    if (FAILED(SafeArrayGetLBound(table, 1, &firstRow)) || FAILED(SafeArrayGetUBound(table, 1, &lastRow)) ||
        FAILED(SafeArrayGetLBound(table, 2, &firstColumn)) || FAILED(SafeArrayGetUBound(table, 2, &lastColumn)) ||
        lastRow < firstRow + 1)
        return false;
    // The element type is the variant's type with the array and by-reference flags masked off.
    const auto elementType = static_cast<VARTYPE>(answer.Type() & VT_TYPEMASK);
    std::vector<MenuEntry> entries;
    // Each column becomes one menu entry: the second row gives its caption, the first row its
    // path, and the identifier stays empty.
    for (LONG column = firstColumn; column <= lastColumn; ++column)
        entries.push_back({TableCell(table, elementType, firstRow + 1, column), TableCell(table, elementType, firstRow, column), L""});
    if (entries.empty()) return false;
    menuTable_ = std::move(entries);
    return true;
}

void frmObjectExplorer::ShowPopupMenu(const std::wstring& menuTag) {
    MenuItem* popup = popups_.Find(kPopupName);
    if (!popup) return;
    popup->tag = menuTag;
    // Existing items are reused by index and missing ones are created from the popup; each tag is
    // the entry's 1-based number. Example: a menu of 5 followed by one of 3 rewrites items 0 to 2
    // and removes 3 and 4 below.
    for (size_t i = 0; i < menuTable_.size(); ++i) {
        MenuItem* item = popups_.Find(kPopupItem, static_cast<int>(i));
        if (!item) item = &popups_.Add(*popup, kPopupItem, L"", L"", static_cast<int>(i));
        item->caption = menuTable_[i].caption;
        item->tag = std::to_wstring(i + 1);
        item->visible = true;
    }
    // Items left from a longer menu before go.
    for (int i = static_cast<int>(menuTable_.size()); popups_.Find(kPopupItem, i); ++i) popups_.Remove(kPopupItem, i);
    POINT at{0, 0};
    RECT button{};
    // The tag chooses which of two toolbar commands gives the menu's position at its rectangle's
    // lower left; if the toolbar reports no rectangle, the menu opens at the screen origin.
    if (SendMessageW(toolbar_, TB_GETRECT, menuTag == L"Controls" ? 712 : 713, reinterpret_cast<LPARAM>(&button))) {
        at = POINT{button.left, button.bottom};
        ClientToScreen(toolbar_, &at);
    }
    // The Windows menu exists only while it is tracked; a 0 result, or an id with no item, does
    // nothing.
    HMENU menu = popups_.BuildPopup(*popup);
    const UINT chosen = trackPopup ? trackPopup(menu, at, hwnd_) : 0;
    DestroyMenu(menu);
    if (MenuItem* item = chosen ? popups_.FindById(chosen) : nullptr) ClickOnMenu(item->index, item->caption, item->tag);
}

void frmObjectExplorer::ClickOnMenu(int, const std::wstring&, const std::wstring& tag) {
    // Only tags of decimal digits naming an entry from 1 to the table size are acted on; 0, an
    // empty tag or any other text is ignored.
    if (tag.empty() || tag.find_first_not_of(L"0123456789") != std::wstring::npos) return;
    const size_t number = std::wcstoul(tag.c_str(), nullptr, 10);
    if (number < 1 || number > menuTable_.size()) return;
    const MenuEntry entry = menuTable_[number - 1];
    shownRow_ = -1;
    OpenTypeLib(entry.path, entry.identifier);
}

void frmObjectExplorer::CloseShownLibrary() {
    if (!Shown()) return;
    // The index entry and the library are removed at the same place; the shown place stays, or
    // falls back to the new last one. Example: with 3 open, closing place 2 shows place 1, while
    // closing place 0 shows the former place 1 at place 0.
    index_.RemoveLibrary(static_cast<size_t>(shownLibrary_));
    libraries_.erase(libraries_.begin() + shownLibrary_);
    shownLibrary_ = libraries_.empty() ? -1 : std::min(shownLibrary_, static_cast<int>(libraries_.size()) - 1);
    FillLibraryBox();
    if (shownLibrary_ >= 0) {
        ShowLibrary(shownLibrary_);
    } else {
        // With no libraries left, the interface list is emptied and the text box cleared.
        FillInterfaceList();
        SetText(L"");
    }
    wchar_t text[256] = {};
    if (search_) GetWindowTextW(search_, text, 256);
    // Rerunning the search drops hits of the closed library and picks up the new numbers; an empty
    // search box gives an empty text, which hides the hit list.
    Search(text);
}

void frmObjectExplorer::ReleaseAll() {
    // Hits and index entries go before the libraries they number, and the libraries are destroyed
    // before the browse server.
    index_.Clear();
    hits_.clear();
    libraries_.clear();
    server_.reset();
    shownLibrary_ = -1;
    shownRow_ = -1;
    rows_.clear();
    memberEntries_.clear();
    if (interfaces_) ListView_DeleteAllItems(interfaces_);
    if (members_) ListView_DeleteAllItems(members_);
    if (hitList_) ListView_DeleteAllItems(hitList_);
    if (libraryBox_) SendMessageW(libraryBox_, CB_RESETCONTENT, 0, 0);
}

void frmObjectExplorer::Search(const std::wstring& text) {
    // Hits are computed even without a hit list; empty text gives no hits and brings the interface
    // list back in place of the hit list.
    hits_ = index_.Find(text);
    if (!hitList_) return;
    const bool searching = !text.empty();
    ShowHits();
    ShowWindow(hitList_, searching ? SW_SHOW : SW_HIDE);
    ShowWindow(interfaces_, searching ? SW_HIDE : SW_SHOW);
}

void frmObjectExplorer::ShowHits() {
    filling_ = true;
    SendMessageW(hitList_, WM_SETREDRAW, FALSE, 0);
    ListView_DeleteAllItems(hitList_);
    // Column 0 shows the member, 1 its type and 2 its library's name; enumeration hits get the
    // constant picture and all others the method picture.
    for (size_t i = 0; i < hits_.size(); ++i) {
        const objviewer::MemberHit& hit = hits_[i];
        InsertItem(hitList_, static_cast<int>(i), hit.member,
                   hit.typeKind == objviewer::kKindEnumeration ? objviewer::kPictureConstant : objviewer::kPictureMethod,
                   static_cast<LPARAM>(i));
        ListView_SetItemText(hitList_, static_cast<int>(i), 1, const_cast<LPWSTR>(hit.typeName.c_str()));
        const std::wstring& library = libraries_[hit.library]->name;
        ListView_SetItemText(hitList_, static_cast<int>(i), 2, const_cast<LPWSTR>(library.c_str()));
    }
    SendMessageW(hitList_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(hitList_, nullptr, TRUE);
    filling_ = false;
}

void frmObjectExplorer::ChooseHit(int index) {
    const LPARAM tag = ItemTag(hitList_, index);
    if (tag < 0 || static_cast<size_t>(tag) >= hits_.size()) return;
    const objviewer::MemberHit hit = hits_[static_cast<size_t>(tag)];
    // Switching libraries rebuilds rows_, so the row search below runs over the hit's own library.
    if (static_cast<int>(hit.library) != shownLibrary_) ShowLibrary(static_cast<int>(hit.library));
    for (size_t row = 0; row < rows_.size(); ++row) {
        if (rows_[row].name != hit.typeName || rows_[row].kind != hit.typeKind) continue;
        // The list shows rows in their order: the entry of a row is at the row's place.
        filling_ = true;
        SelectItem(interfaces_, static_cast<int>(row));
        filling_ = false;
        // Selecting with filling_ set and then calling ChooseInterface loads the members of the
        // row directly.
        ChooseInterface(static_cast<int>(row));
        break;
    }
    for (size_t i = 0; i < memberEntries_.size(); ++i) {
        const std::wstring& text = memberEntries_[i].text;
        // Constants are listed as "name = value" while hits hold just the name, so a prefix of the
        // name plus " = " also matches.
        if (text == hit.member || text.rfind(hit.member + L" = ", 0) == 0) {
            filling_ = true;
            SelectItem(members_, static_cast<int>(i));
            filling_ = false;
            ChooseMember(static_cast<int>(i));
            break;
        }
    }
}

void frmObjectExplorer::ShowContextMenu(POINT screen, int listIndex) {
    // A listIndex below 0 means no item was under the click, and no class is passed on; both menu
    // items are greyed when no library is shown.
    const LPARAM row = listIndex >= 0 ? ItemTag(interfaces_, listIndex) : -1;
    std::wstring classId;
    if (row >= 0 && static_cast<size_t>(row) < rows_.size() && rows_[static_cast<size_t>(row)].kind == objviewer::kKindCoclass)
        classId = rows_[static_cast<size_t>(row)].guid;
    QuilMenu menu(CreatePopupMenu());
    AppendMenuW(menu.Get(), MF_STRING | (Shown() ? 0 : MF_GRAYED), kMenuWrapper, L"Generate C++ wrapper\x2026");
    AppendMenuW(menu.Get(), MF_STRING | (Shown() ? 0 : MF_GRAYED), kMenuCloseLibrary, L"Close library");
    const UINT chosen = trackPopup ? trackPopup(menu.Get(), screen, hwnd_) : 0;
    if (chosen == kMenuWrapper) GenerateWrapper(classId);
    else if (chosen == kMenuCloseLibrary) CloseShownLibrary();
}

void frmObjectExplorer::GenerateWrapper(const std::wstring& classId) {
    const objviewer::OpenLibrary* library = Shown();
    // With no library shown the request only beeps.
    if (!library) {
        CurrentPrompter().Beep();
        return;
    }
    objviewer::WrapperRequest request;
    request.libraryFile = library->FileForGenerator();
    request.classId = classId;
    // Without a templateFolder callback, the templates are read from the program folder.
    const std::wstring folder = templateFolder ? templateFolder() : ProgramFolder() + L"\\Templates\\Typeforge";
    request.templateFile = folder + L"\\" + objviewer::kWrapperTemplate;
    const std::wstring header = objviewer::WrapperFileName(library->name);
    const std::wstring project = projectFolder ? projectFolder() : L"";
    if (!project.empty()) {
        // With a project folder, the header goes there, adding a backslash only when the folder
        // lacks one; otherwise the user chooses the file, and cancelling ends the request.
        request.outputFile = project + (project.back() == L'\\' ? L"" : L"\\") + header;
    } else {
        request.outputFile = mdlCommonDialog::SaveDialog(L"C++ header (*.h)|*.h|All files (*.*)|*.*", L"Save C++ wrapper", L"",
                                                         header, hwnd_);
        if (request.outputFile.empty()) return;
    }
    std::wstring error;
    bool written = false;
    {
        WaitCursor wait;
        written = generator.Generate(request, error);
    }
    // A failed generation shows the error text from the generator and stops before any report.
    if (!written) {
        CurrentPrompter().Message(hwnd_, error, kProgramTitle, MB_OK | MB_ICONERROR);
        return;
    }
    // The file is added to the project only when a project folder was used and addToProject exists
    // and succeeds.
    const bool added = !project.empty() && addToProject && addToProject(request.outputFile);
    std::wstring subject = library->name;
    // The subject is the name of a row whose identifier matches the class, or else the library's
    // name.
    for (const objviewer::InterfaceRow& row : rows_)
        if (!classId.empty() && row.guid == classId) subject = row.name;
    const std::wstring line = L"C++ wrapper of " + subject + L" written to " + request.outputFile +
                              (added ? L" and added to the project" : L"");
    if (report) report(line);
    main_.SetStatusText(line, nullptr);
}
