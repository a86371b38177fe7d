// frmDocForm: loading and saving, the class association, the commands and the surface's
// events.
#include <algorithm>

#include "base/WaitCursor.h"
#include "base/CommandLine.h"
#include "base/MenuModel.h"
#include "base/Prompter.h"
#include "base/Utf8.h"
#include "base/WindowPlumbing.h"
#include "designer/SurfaceFace.h"
#include "designer/frmDocForm.h"
#include "designer/frmSelectClass.h"

namespace {

// Parses a leading integer from property text and gives 0 for any text that stoi rejects or that
// overflows int. For example, "120px" gives 120 and "" gives 0.
int NumberOf(const std::string& text) {
    try {
        return std::stoi(text);
    } catch (...) {
        return 0;
    }
}

}  // namespace

// Wraps the lifeline in a new surface face and returns it as an object variant, ready to be passed
// to add-in events.
QuilVariant frmDocForm::SurfaceObject() {
    QuilComPtr<IQuilSurface> face(CreateSurfaceFace(lifeline_));
    return QuilVariant::Object(face.Get());
}

QuilVariant frmDocForm::MenuList(const corvane::PropertySet* properties) {
    // What the builder fills the menu bar through: the surface, the bar, and the property
    // set whose menu changed.
    std::vector<QuilVariant> items{SurfaceObject()};
    QuilComPtr<IQuilMenuBar> bar(CreateMenuBarFace(lifeline_));
    items.push_back(QuilVariant::Object(bar.Get()));
    // Without a property set the array holds two items; with one it holds three, the set last.
    if (properties) items.push_back(PropertySetObject(*properties));
    QuilVariant list;
    // If the zero-based array cannot be allocated, the returned variant stays empty.
    SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 0, static_cast<ULONG>(items.size()));
    if (!array) return list;
    // SafeArrayPutElement copies each variant into the array, so items can be released when this
    // method returns.
    for (LONG i = 0; i < static_cast<LONG>(items.size()); ++i)
        SafeArrayPutElement(array, &i, items[static_cast<std::size_t>(i)].Get());
    // The array is attached only after it is filled. From then on the returned variant owns it.
    VARIANT* value = list.Put();
    value->vt = VT_ARRAY | VT_VARIANT;
    value->parray = array;
    return list;
}

QuilVariant frmDocForm::PropertySetObject(const corvane::PropertySet& properties) {
    QuilComPtr<IQuilPropertySet> face(CreatePropertySetFace(lifeline_, properties.Id()));
    return QuilVariant::Object(face.Get());
}

bool frmDocForm::LoadForm(const std::wstring& file) {
    // The menu bar is removed and the form marked busy before loading. If the load fails, only
    // busy is cleared again, so fileName_ and the caption keep their earlier values.
    menu_.RemoveMenu();
    busy_ = true;
    active_ = false;
    if (!surface_->Load(file)) {
        busy_ = false;
        return false;
    }
    fileName_ = file;
    RefreshCaption();
    if (PropertiesView* properties = host_.Properties()) properties->ReloadAllControls(*surface_);
    // Add-ins get event 138 with the surface and the bar but no property set. It is raised only
    // after the properties window has reloaded the new controls.
    host_.RaiseAddInEvent(138, MenuList(nullptr));
    corvane::PropertySet form = surface_->FormProperties();
    const int zoom = surface_->Zoom();
    // The container is sized to the form's stored size times the zoom. For example, a width of
    // "320" at zoom 2 gives 640.
    SizeContainer(NumberOf(form.GetPropertyText("(Width)")) * zoom, NumberOf(form.GetPropertyText("(Height)")) * zoom);
    // Dirty is cleared only after the container is sized, so the final RefreshCaption shows no "
    // *" for a freshly loaded form.
    surface_->SetDirty(false);
    busy_ = false;
    // The class-name property is made visible after every successful load, whether or not a class
    // name is stored.
    form.SetPropertyVisible("___CClass", true);
    RefreshCaption();
    return true;
}

void frmDocForm::ShowForm() {
    if (IsWindowVisible(hwnd_)) ShowWindow(hwnd_, SW_SHOW);
    else keeper_.ShowWindow();
    // The MDI client is asked to activate this child, and then asked which child is active.
    SendMessageW(GetParent(hwnd_), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(hwnd_), 0);
    // A document made active as it was created heard of it before it had its window.
    if (reinterpret_cast<HWND>(SendMessageW(GetParent(hwnd_), WM_MDIGETACTIVE, 0, 0)) == hwnd_) OnActivated();
    if (surface_) surface_->SetFocus();
    ShowFormProperties();
}

void frmDocForm::ShowFormProperties() {
    if (!surface_) return;
    if (PropertiesView* properties = host_.Properties()) properties->SelectControl(*surface_, surface_->FormProperties());
}

// The caption reads "<Caption> (<Name>)", with " *" added while the surface is dirty. For example,
// Caption "Main", name "Form1" and unsaved changes give "Main (Form1) *".
void frmDocForm::RefreshCaption() {
    if (!surface_ || !hwnd_) return;
    corvane::PropertySet form = surface_->FormProperties();
    std::wstring caption = FromUtf8(form.GetPropertyText("Caption")) + L" (" + FromUtf8(form.GetName()) + L")";
    if (surface_->Dirty()) caption += L" *";
    SetWindowTextW(hwnd_, caption.c_str());
}

// Adds ___CClass as a user property, shows it, and writes className into it. The last argument
// here is false, while the command paths in this file pass true.
void frmDocForm::StoreClassName(const std::string& className) {
    corvane::PropertySet form = surface_->FormProperties();
    form.AddUserProperty("___CClass", className);
    form.SetPropertyVisible("___CClass", true);
    form.SetPropertyValue("___CClass", className, false);
}

// Tries candidates in order and takes the first one the host knows as a class: the stored
// ___CClass, then the form's name, then the file name without its last extension. A candidate
// found after the stored one is written back through StoreClassName. When none fits, the user may
// pick a class by hand, and an empty result means no class. For example, a file
// "C:\forms\Main.frm" with no stored or matching name tries "Main".
std::wstring frmDocForm::GetFormClassName() {
    if (!surface_) return L"";
    corvane::PropertySet form = surface_->FormProperties();
    const std::wstring stored = FromUtf8(form.GetPropertyText("___CClass"));
    if (!stored.empty() && host_.ClassExists(stored)) return stored;
    std::wstring tried = FromUtf8(form.GetName());
    if (!tried.empty() && host_.ClassExists(tried)) {
        StoreClassName(ToUtf8(tried));
        return tried;
    }
    std::wstring fromFile = ExtractFilename(fileName_);
    // rfind strips only the last extension, so "a.b.frm" becomes "a.b".
    if (const size_t point = fromFile.rfind(L'.'); point != std::wstring::npos) fromFile.erase(point);
    // tried moves on to the file name only when there is one, so the prompt names the last
    // candidate that was actually tried.
    if (!fromFile.empty()) tried = fromFile;
    if (!fromFile.empty() && host_.ClassExists(fromFile)) {
        StoreClassName(ToUtf8(fromFile));
        return fromFile;
    }
    // While the prompt and the dialog are open, the arrow replaces whatever cursor is up, such as
    // Save's wait cursor. The earlier cursor comes back afterwards.
    const HCURSOR previous = SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    std::wstring chosen;
    if (CurrentPrompter().Message(hwnd_,
                                  L"Can not find class where form '" + tried + L"' is defined!\r\nDo you want to select it manually?",
                                  kProgramTitle, MB_YESNO | MB_ICONERROR) == IDYES) {
        frmSelectClass dialog(host_.ClassNames());
        chosen = dialog.ShowModal(hwnd_);
        if (!chosen.empty()) StoreClassName(ToUtf8(chosen));
    }
    SetCursor(previous);
    return chosen;
}

bool frmDocForm::Save() {
    if (!surface_) return false;
    // The wait cursor lasts for the whole method, including the class prompt that GetFormClassName
    // may show.
    WaitCursor wait;
    host_.SetStatusText(L"Saving form....", 16);
    // The class is resolved before saving, so any class prompt comes before the file is written.
    const std::wstring className = GetFormClassName();
    if (!surface_->Save()) {
        host_.SetStatusText(L"Ready", 0);
        // The wait cursor is still alive at this point, so the arrow is set by hand for the error
        // box.
        SetCursor(LoadCursorW(nullptr, IDC_ARROW));
        CurrentPrompter().Message(hwnd_, L"Can not save " + fileName_ + L"\r\n\r\n" + AsSentence(FromUtf8(surface_->LastError())),
                                  kProgramTitle, MB_OK | MB_ICONERROR);
        RefreshCaption();
        return false;
    }
    // Add-ins get event 21 with the class object and the surface only after a successful save, and
    // only when the class is known to the host.
    if (!className.empty() && host_.ClassExists(className))
        host_.RaiseAddInEvent(21, QuilVariant::Object(host_.ClassObject(className).Get()), SurfaceObject());
    RefreshCaption();
    host_.SetStatusText(L"Ready", 0);
    return true;
}

// Unlike Save, this does no class lookup, sets no status text and raises no add-in event.
// fileName_ changes only after a successful save.
bool frmDocForm::SaveAs(const std::wstring& name) {
    if (!surface_) return false;
    if (!surface_->Save(name)) {
        CurrentPrompter().Message(hwnd_, L"Can not save " + name + L"\r\n\r\n" + AsSentence(FromUtf8(surface_->LastError())),
                                  kProgramTitle, MB_OK | MB_ICONERROR);
        return false;
    }
    fileName_ = name;
    RefreshCaption();
    return true;
}

// Returns true when the close must stop, which happens on Cancel or a failed save. Otherwise the
// properties window forgets this surface and closing goes ahead.
bool frmDocForm::AskToSave() {
    if (!surface_ || !surface_->Dirty()) {
        if (PropertiesView* properties = host_.Properties(); properties && surface_) properties->ForgetSurface(*surface_);
        return false;
    }
    const int answer = CurrentPrompter().Message(hwnd_, L"Do you want to save changes to " + fileName_ + L"?", kProgramTitle,
                                                 MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL) return true;
    if (answer == IDYES && !Save()) return true;  // a failed save keeps the window and the form
    if (PropertiesView* properties = host_.Properties()) properties->ForgetSurface(*surface_);
    return false;
}

void frmDocForm::WireSurface() {
    // Every surface handler is built here and handed over in one move. Each handler captures this,
    // so each is valid only while this form lives.
    FormSurfaceEvents events;
    events.GotFocus = [this] { host_.Main().SetActiveForm(hwnd_); };
    events.SetStatusText = [this](const std::string& text) { host_.SetStatusText(FromUtf8(text), 0); };
    events.DblClick = [this] {
        if (PropertiesView* properties = host_.Properties()) properties->ShowWindow();
    };
    // Only the right button opens the form popup, and it opens at the screen cursor position
    // rather than at the event's coordinates.
    events.MouseUp = [this](int button, int, int, int) {
        if (button != FormSurface::kRightButton) return;
        POINT at;
        GetCursorPos(&at);
        host_.ShowFormPopup(*this, at);
    };
    events.TrackFinished = [this](int left, int top, int right, int bottom) { OnTrackFinished(left, top, right, bottom); };
    // Selection changes reach the properties window only while this form is active.
    events.SelectionChange = [this](corvane::PropertySet properties) {
        if (!active_) return;
        if (PropertiesView* view = host_.Properties()) view->SelectControl(*surface_, properties);
    };
    events.MultipleSelection = [this] {
        if (!active_) return;
        if (PropertiesView* view = host_.Properties()) view->SelectMany(*surface_);
    };
    events.PropertyChange = [this](corvane::PropertySet properties, const std::string& name, const std::string& value) {
        OnPropertyChange(properties, name, value);
    };
    events.NewPropertySetCreated = [this](int status, corvane::PropertySet properties) {
        host_.RaiseAddInEvent(32, QuilVariant::Long(status), PropertySetObject(properties));
    };
    events.Dirty = [this](bool) { RefreshCaption(); };
    surface_->SetEvents(std::move(events));
}

void frmDocForm::OnTrackFinished(int left, int top, int right, int bottom) {
    // A finished drag adds a control only when the surface reports a nonzero user pointer. The
    // pressed tool is read before the toolbox is reset to the pointer.
    if (!surface_ || surface_->UserPointer() == 0) return;
    const std::string key = host_.PressedToolKey();
    host_.SelectPointer();
    std::optional<corvane::PropertySet> created;
    if (!key.empty()) created = AddControl(key, left, top, right, bottom);
    // No pressed tool and a failed creation both end in the same error message.
    if (!created) {
        CurrentPrompter().Message(hwnd_, L"Can not create ActiveX object!", kProgramTitle, MB_OK | MB_ICONERROR);
        return;
    }
    const std::string name = created->GetName();
    // The new control's name becomes its Caption and Text, and then it alone is selected.
    created->SetPropertyValue("Caption", name, true);
    created->SetPropertyValue("Text", name, true);
    surface_->Controls().SelectAllControls(false);
    created->SetSelected(true);
    surface_->Refresh();
}

std::optional<corvane::PropertySet> frmDocForm::AddControl(const std::string& kind, int left, int top, int right,
                                                           int bottom) {
    if (!surface_) return std::nullopt;
    // The control is created with an empty name. The properties window reloads only on success.
    std::optional<corvane::PropertySet> created = surface_->Controls().CreateControl(kind, "", left, top, right, bottom);
    if (!created) return std::nullopt;
    if (PropertiesView* properties = host_.Properties()) properties->ReloadAllControls(*surface_);
    surface_->Refresh();
    return created;
}

void frmDocForm::OnPropertyChange(const corvane::PropertySet& properties, const std::string& name, const std::string&) {
    // Changes on an inactive form are ignored entirely, including the add-in event below.
    if (!active_) return;
    if (PropertiesView* view = host_.Properties()) view->SelectControl(*surface_, properties);
    const int type = properties.GetPropertyType(name);
    if (properties.IsForm()) {
        if (name == "(Name)" || name == "Caption") RefreshCaption();
        // A change of width or height resizes the container by the zoom and skips LayoutContainer.
        // A change of name, caption or a type-262 property on the form lays the container out
        // again.
        if (name == "(Width)" || name == "(Height)") {
            const int zoom = surface_->Zoom();
            SizeContainer(NumberOf(properties.GetPropertyText("(Width)")) * zoom,
                          NumberOf(properties.GetPropertyText("(Height)")) * zoom);
        } else if (name == "(Name)" || name == "Caption" || type == 262) {
            LayoutContainer();
        }
    }
    // Any type-262 property, on the form or on a control, is sent to add-ins as event 137 with its
    // name and text. A true answer lays out and repaints both the container and the menu bar.
    if (type == 262) {
        QuilVariant answer = host_.RaiseAddInEvent(137, MenuList(&properties), QuilVariant::Text(FromUtf8(name)),
                                                   QuilVariant::Text(FromUtf8(properties.GetPropertyText(name))));
        if (answer.IsTrue()) {
            LayoutContainer();
            InvalidateRect(container_, nullptr, TRUE);
            InvalidateRect(menu_.Handle(), nullptr, TRUE);
        }
    }
}

void frmDocForm::AlignControls(corvane::AlignEdge edge) {
    // After aligning or sizing, the properties window returns to the form itself rather than to
    // the controls that moved.
    surface_->Align(edge);
    ShowFormProperties();
}

void frmDocForm::SizeControls(corvane::SizeRule rule) {
    surface_->SizeTo(rule);
    ShowFormProperties();
}

void frmDocForm::ExecuteMenuCommand(const std::wstring& command) {
    // Dispatches on the menu item's name, and an unknown name does nothing. Commands that change
    // the set of controls call reload, which also returns the properties window to the form.
    if (!surface_) return;
    auto reload = [this] {
        if (PropertiesView* properties = host_.Properties()) properties->ReloadAllControls(*surface_);
        ShowFormProperties();
    };
    const HWND owner = host_.Main().MainHandle();
    if (command == L"mnuEditCut") {
        WaitCursor wait;
        PumpPendingMessages();
        surface_->Cut(owner);
        reload();
        surface_->Refresh();
    } else if (command == L"mnuEditCopy") {
        WaitCursor wait;
        PumpPendingMessages();
        surface_->Copy(owner);
    } else if (command == L"mnuEditPaste") {
        WaitCursor wait;
        PumpPendingMessages();
        surface_->Paste(owner);
        surface_->Refresh();
        reload();
    } else if (command == L"mnuEditDuplicate") {
        WaitCursor wait;
        PumpPendingMessages();
        surface_->Duplicate();
        surface_->Refresh();
        reload();
    } else if (command == L"mnuEditSelectAll") {
        surface_->Controls().SelectAllControls(true);
        surface_->Refresh();
    } else if (command == L"mnuEditDelete") {
        WaitCursor wait;
        PumpPendingMessages();
        surface_->Delete();
        reload();
        surface_->Refresh();
    } else if (command == L"mnuEditUndo") {
        // A refused undo or redo only beeps; the properties window reloads either way.
        if (!surface_->Undo()) CurrentPrompter().Beep();
        reload();
    } else if (command == L"mnuEditRedo") {
        if (!surface_->Redo()) CurrentPrompter().Beep();
        reload();
    } else if (command == L"mnuAlignLeft") {
        AlignControls(corvane::AlignEdge::Left);
    } else if (command == L"mnuAlignTop") {
        AlignControls(corvane::AlignEdge::Top);
    } else if (command == L"mnuAlignRight") {
        AlignControls(corvane::AlignEdge::Right);
    } else if (command == L"mnuAlignBottom") {
        AlignControls(corvane::AlignEdge::Bottom);
    } else if (command == L"mnuSizeTall") {
        SizeControls(corvane::SizeRule::Tallest);
    } else if (command == L"mnuSizeShort") {
        SizeControls(corvane::SizeRule::Shortest);
    } else if (command == L"mnuSizeWide") {
        SizeControls(corvane::SizeRule::Widest);
    } else if (command == L"mnuSizeNarrow") {
        SizeControls(corvane::SizeRule::Narrowest);
    } else if (command == L"mnuFormatFront") {
        surface_->Controls().BringSelectedToFront();
        surface_->Refresh();
    } else if (command == L"mnuFormatBack") {
        surface_->Controls().SendSelectedToBack();
        surface_->Refresh();
    } else if (command == L"mnuZoom1") {
        while (surface_->Zoom() >= 2) ZoomMinus();
    } else if (command == L"mnuZoom2") {
        // Zoom2 steps at most once toward 2. Zoom1 loops until the zoom is below 2, and Zoom4
        // loops until it is above 3.
        if (surface_->Zoom() > 2) ZoomMinus();
        else if (surface_->Zoom() < 2) ZoomPlus();
    } else if (command == L"mnuZoom4") {
        while (surface_->Zoom() <= 3) ZoomPlus();
    } else if (command == L"mnuFormatFull" || command == L"mnuFormatCenter") {
        // Full sets the form to the screen size. Center places the form using its current size: a
        // 640-wide form on a 1920-wide screen gets a Left of 640.
        corvane::PropertySet form = surface_->FormProperties();
        const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
        if (command == L"mnuFormatFull") {
            form.SetPropertyValue("(Width)", std::to_string(screenWidth), true);
            form.SetPropertyValue("(Height)", std::to_string(screenHeight), true);
        } else {
            form.SetPropertyValue("(Left)", std::to_string((screenWidth - NumberOf(form.GetPropertyText("(Width)"))) / 2), true);
            form.SetPropertyValue("(Top)", std::to_string((screenHeight - NumberOf(form.GetPropertyText("(Height)"))) / 2), true);
        }
    } else if (command == L"mnuFormatForm") {
        frmFormPosition dialog;
        dialog.InitDialog(*surface_);
        // The dialog reports moves through formMoved, which sends the properties window back to
        // the form.
        dialog.formMoved = [this] { ShowFormProperties(); };
        runPositionDialog(dialog, owner);
    } else if (command == L"mnuFormPopupObjectProps") {
        // The pages of what the properties window shows; without it, of the one selected control.
        std::optional<corvane::PropertySet> shown;
        if (PropertiesView* view = host_.Properties()) shown = view->Shown(*surface_);
        // The fallback scans for a selected control only when exactly one is selected, and stops
        // at the first match.
        if (!shown && surface_->Controls().CountSelected() == 1)
            for (int i = 0; i < surface_->Controls().count() && !shown; ++i)
                if (auto control = surface_->Controls().Item(i); control && control->Selected()) shown = control;
        if (shown) ShowPropertyPages(*shown);
    } else if (command == L"mnuHelp") {
        // Help opens for each selected control in turn; with nothing selected, it opens for the
        // form.
        bool any = false;
        for (int i = 0; i < surface_->Controls().count(); ++i)
            if (auto control = surface_->Controls().Item(i); control && control->Selected()) {
                GetControlHelp(*control, "");
                any = true;
            }
        if (!any) GetControlHelp(surface_->FormProperties(), "");
    }
}

// The help string is a file name, optionally followed by ".." and a topic number. For example,
// "app.hlp..42" opens topic 42 and "app.hlp" opens topic 0. An empty string or "<unknown>" only
// warns.
void frmDocForm::GetControlHelp(const corvane::PropertySet& properties, const std::string& propertyName) {
    const std::wstring help = FromUtf8(properties.GetHelpString(propertyName));
    if (help == L"<unknown>" || help.empty()) {
        CurrentPrompter().Message(hwnd_, L"No help file associated with the control!", kProgramTitle, MB_OK | MB_ICONWARNING);
        return;
    }
    const size_t split = help.find(L"..");
    const std::wstring file = split == std::wstring::npos ? help : help.substr(0, split);
    const long topic = split == std::wstring::npos ? 0 : _wtol(help.c_str() + split + 2);
    if (!file.empty()) host_.PresentTopic(file, topic);
}

// Returns true only when the pages were shown. When the control has no pages, the properties
// window is shown instead.
bool frmDocForm::ShowPropertyPages(const corvane::PropertySet& properties) {
    if (!surface_ || !properties.Exists()) return false;
    switch (surface_->ShowPropertyPages(properties.GetName(), host_.Main().MainHandle())) {
    case FormSurface::PagesShown::Shown:
        // The rows show what the pages changed.
        if (PropertiesView* view = host_.Properties(); view && active_) view->SelectControl(*surface_, properties);
        return true;
    case FormSurface::PagesShown::Failed:
        CurrentPrompter().Message(hwnd_, L"The property pages could not be shown: " + FromUtf8(surface_->LastError()),
                                  kProgramTitle, MB_OK | MB_ICONWARNING);
        return false;
    case FormSurface::PagesShown::NoPages:
        break;
    }
    if (PropertiesView* view = host_.Properties()) view->ShowWindow();
    return false;
}

void frmDocForm::UpdateFormPopup(MenuModel& popups) {
    // With no surface, selected is 0, so every item that depends on the selection is disabled.
    const int selected = surface_ ? surface_->Controls().CountSelected() : 0;
    popups.SetEnabled(L"mnuFormPopupCut", selected > 0);
    popups.SetEnabled(L"mnuFormPopupCopy", selected > 0);
    popups.SetEnabled(L"mnuFormPopupDelete", selected > 0);
    popups.SetEnabled(L"mnuFormPopupPaste", surface_ && surface_->CanPaste());
    popups.SetEnabled(L"mnuFormPopupSelectAll", surface_ && surface_->Controls().count() > 0);
    popups.SetEnabled(L"mnuFormPopupObjectProps", selected == 1);
}

void frmDocForm::UpdateEditMenu(MenuModel& menus) {
    const int selected = surface_ ? surface_->Controls().CountSelected() : 0;
    menus.SetEnabled(L"mnuEditCut", selected > 0);
    menus.SetEnabled(L"mnuEditCopy", selected > 0);
    menus.SetEnabled(L"mnuEditDelete", selected > 0);
    menus.SetEnabled(L"mnuEditDuplicate", selected > 0);
    menus.SetEnabled(L"mnuEditPaste", surface_ && surface_->CanPaste());
    menus.SetEnabled(L"mnuEditSelectAll", surface_ && surface_->Controls().count() > 0);
    menus.SetEnabled(L"mnuEditUndo", surface_ && surface_->CanUndo());
    menus.SetEnabled(L"mnuEditRedo", surface_ && surface_->CanRedo());
    // Find, replace and goto are always disabled for forms.
    for (const wchar_t* name : {L"mnuEditFind", L"mnuEditFindNext", L"mnuEditReplace", L"mnuEditGoto"})
        menus.SetEnabled(name, false);
    menus.SetEnabled(L"mnuEditZoom", true);
    // Only zoom levels 1, 2 and 4 get a check, so any other level leaves all three unchecked.
    // Without a surface, zoom counts as 1.
    const int zoom = surface_ ? surface_->Zoom() : 1;
    menus.SetChecked(L"mnuZoom1", zoom == 1);
    menus.SetChecked(L"mnuZoom2", zoom == 2);
    menus.SetChecked(L"mnuZoom4", zoom == 4);
}

void frmDocForm::UpdateFormatMenu(MenuModel& menus) {
    const int selected = surface_ ? surface_->Controls().CountSelected() : 0;
    // Align and size need at least two selected controls, while front and back need exactly one.
    menus.SetEnabled(L"mnuAlign", selected > 1);
    menus.SetEnabled(L"mnuSize", selected > 1);
    menus.SetEnabled(L"mnuFormatFront", selected == 1);
    menus.SetEnabled(L"mnuFormatBack", selected == 1);
    for (const wchar_t* name : {L"mnuFormatFullScreen", L"mnuFormatCenter", L"mnuFormatForm"}) menus.SetEnabled(name, true);
}
