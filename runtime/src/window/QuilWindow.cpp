// QuilWindow: construction, creation from a form description, members and destruction.
#include "quil/QuilWindow.h"

#include <cstring>

#include "quil/QuilActiveXHost.h"
#include "quil/QuilControl.h"
#include "../activex/QuilActiveXSite.h"
#include "quil/form/FormText.h"

namespace {

// Module that forms, menus, icons and strings are loaded from; null means the executable, as
// QuilGetResourceInstance falls back to it.
HINSTANCE g_resourceInstance = nullptr;
// Nonzero once the class is usable: either the atom, or 1 when registration found the class
// already there.
ATOM g_windowClass = 0;
// Module the class was registered with, which CreateFromOpenReader must pass when creating a
// window of that class.
HINSTANCE g_windowClassInstance = nullptr;

// Only the first character is checked, so "12abc" counts as numeric.
bool IsNumericName(const char* value) { return value && *value >= '0' && *value <= '9'; }

// "Menu" and "Icon": a value beginning with a digit names a numbered resource; when that
// gives nothing, the whole value is tried as a resource name.
template <typename Loader>
auto LoadByReference(const char* value, Loader load) -> decltype(load(static_cast<const char*>(nullptr))) {
    if (!value || !*value) return nullptr;
    if (IsNumericName(value)) {
        const int id = quil::form::LeadingInteger(value);
        // Numbered resource IDs are 16-bit, so only 1 to 0xFFFF are tried; "12abc" tries ID 12
        // and, if that loads nothing, the name "12abc".
        if (id > 0 && id <= 0xFFFF)
            if (auto handle = load(MAKEINTRESOURCEA(id))) return handle;
    }
    return load(value);
}

}  // namespace

HINSTANCE QuilGetResourceInstance() { return g_resourceInstance ? g_resourceInstance : GetModuleHandleA(nullptr); }

void QuilSetResourceInstance(HINSTANCE instance) { g_resourceInstance = instance; }

bool QuilRegisterWindowClass() {
    if (g_windowClass) return true;
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = &QuilWindow::WindowProcedure;
    windowClass.cbWndExtra = 30;
    windowClass.hInstance = QuilGetResourceInstance();
    windowClass.hIcon = LoadIconA(windowClass.hInstance, "ApplicationIcon");
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = kQuilWindowClass;
    g_windowClass = RegisterClassExA(&windowClass);
    // An existing class of this name counts as success.
    if (!g_windowClass && GetLastError() == ERROR_CLASS_ALREADY_EXISTS) g_windowClass = 1;
    if (g_windowClass) g_windowClassInstance = windowClass.hInstance;
    return g_windowClass != 0;
}

HINSTANCE QuilWindowClassInstance() { return g_windowClassInstance ? g_windowClassInstance : QuilGetResourceInstance(); }

// Colours default to the system button face and button text. Pixels per inch are read from the
// screen and keep their defaults if no screen DC is available.
QuilWindow::QuilWindow()
    : backColor_(GetSysColor(COLOR_BTNFACE)),
      foreColor_(GetSysColor(COLOR_BTNTEXT)),
      container_(QuilCreateContainerObjects(this)) {
    if (HDC screen = GetDC(nullptr)) {
        pixelsPerInch_.cx = GetDeviceCaps(screen, LOGPIXELSX);
        pixelsPerInch_.cy = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
    }
}

QuilWindow::~QuilWindow() {
    life_.End();
    autoDelete_ = false;  // we are being deleted already
    tearingDown_ = true;
    if (m_hWnd && IsWindow(m_hWnd)) ::DestroyWindow(m_hWnd);
    DestroyControls();
    // A menu still held here was never attached to a window; an attached one is destroyed with its
    // window.
    if (menu_ && !m_hWnd) DestroyMenu(menu_);
    QuilDetachContainerObjects(container_.Get());
}

// Only IOleContainer and IOleInPlaceFrame are handed out, from the container objects made in the
// constructor; any other IID gets E_NOTIMPL with object nulled.
HRESULT QuilWindow::GetContainerInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (!container_ || (!IsEqualIID(iid, IID_IOleContainer) && !IsEqualIID(iid, IID_IOleInPlaceFrame)))
        return E_NOTIMPL;
    return container_->QueryInterface(iid, object);
}

// Clears every reference to a control that is going away. Its slot in members_ stays, so indexes
// and memberCount_ are unchanged.
void QuilWindow::ForgetControl(QuilControl* control) {
    for (int i = 0; i < memberCount_; ++i) {
        Member& member = members_[static_cast<size_t>(i)];
        if (member.control != control) continue;
        member.control = nullptr;
        if (m_hWnd) tearingDown_ = true;
    }
    if (focusedWindowless_ == control) focusedWindowless_ = nullptr;
    if (capturedControl_ == control) capturedControl_ = nullptr;
    if (m_pSender == control) m_pSender = nullptr;
}

// Looks the object up in the window property kQuilPropertyHolder; windows without that property
// give null.
QuilWindow* QuilWindow::FromHandle(HWND window) {
    return window ? static_cast<QuilWindow*>(GetPropA(window, kQuilPropertyHolder)) : nullptr;
}

// Fails once kMaxMembers slots are used. The kind becomes a class ID: text starting with '{' is
// parsed as a CLSID string, anything else as a ProgID. A failed lookup gives CLSID_NULL, and a
// kind too long for the 128-character buffer leaves classId as Member{} set it.
BOOL QuilWindow::AddControl(QuilControl* control, const char* kind, const char* name) {
    if (!control || memberCount_ >= kMaxMembers) return FALSE;
    Member& member = members_[static_cast<size_t>(memberCount_++)];
    member = Member{};
    member.control = control;
    if (kind && *kind) {
        wchar_t wide[128];
        if (MultiByteToWideChar(CP_ACP, 0, kind, -1, wide, 128) > 0) {
            const HRESULT hr = kind[0] == '{' ? CLSIDFromString(wide, &member.classId) : CLSIDFromProgID(wide, &member.classId);
            if (FAILED(hr)) member.classId = CLSID_NULL;
        }
    }
    control->SetParentWindow(this);
    control->SetName(name ? name : "");
    return TRUE;
}

// Matches names regardless of case, whereas CreateControls pairs members with form blocks by exact
// name.
QuilControl* QuilWindow::FindControl(const char* name) const {
    if (!name) return nullptr;
    for (int i = 0; i < memberCount_; ++i)
        if (members_[i].control && quil::form::EqualsNoCase(members_[i].control->GetName(), name))
            return members_[i].control;
    return nullptr;
}

QuilControl* QuilWindow::GetControl(int index) const {
    return index >= 0 && index < memberCount_ ? members_[static_cast<size_t>(index)].control : nullptr;
}

// IDs are the block indexes CreateControls gives each control, starting at 1.
QuilControl* QuilWindow::FindControlById(int id) const {
    for (int i = 0; i < memberCount_; ++i)
        if (members_[i].control && members_[i].control->GetControlId() == id) return members_[i].control;
    return nullptr;
}

// Owned members, which are the hosts CreateControls made itself, are deleted; the others are only
// told to destroy themselves. Picture and font are released too, and fontHandle_ is cleared along
// with font_ because it came from it.
void QuilWindow::DestroyControls() {
    for (int i = 0; i < memberCount_; ++i) {
        Member& member = members_[static_cast<size_t>(i)];
        QuilControl* control = member.control;
        const bool owned = member.owned;
        member = Member{};  // first, so that the control's own goodbye finds nothing to forget
        if (control) {
            control->DestroyControl();
            if (owned) delete control;
        }
    }
    memberCount_ = 0;
    windowlessCount_ = 0;
    focusedWindowless_ = nullptr;
    capturedControl_ = nullptr;
    m_pSender = nullptr;
    picture_.Reset();
    font_.Reset();
    fontHandle_ = nullptr;
}

void QuilWindow::DestroyWindow() {
    if (m_hWnd) ::DestroyWindow(m_hWnd);
}

// Any controls from an earlier creation are destroyed first, then the named form is opened from
// the resource module.
BOOL QuilWindow::CreateFromDescription(HWND parent, const char* formName) {
    DestroyControls();
    tearingDown_ = false;
    if (!QuilRegisterWindowClass()) return FALSE;
    QuilComPtr<QuilFormReader> reader = QuilFormReader::Create();
    if (!reader->Open(QuilGetResourceInstance(), formName)) return FALSE;
    return CreateFromOpenReader(parent, reader.Get(), formName);
}

BOOL QuilWindow::CreateFromReader(HWND parent, QuilFormReader* reader) {
    DestroyControls();
    tearingDown_ = false;
    if (!reader || !QuilRegisterWindowClass()) return FALSE;
    // A reader may arrive with any block selected, and the form's own properties are in block 0.
    reader->SelectBlock(0);
    return CreateFromOpenReader(parent, reader, nullptr);
}

// Builds the window from the form's block 0, then in this order: adds subclass members
// (OnLoadControls), loads every control, sets the small icon, binds events and calls LoadWindow.
// Events come after controls because BindEvents finds controls by name.
BOOL QuilWindow::CreateFromOpenReader(HWND parent, QuilFormReader* reader, const char* formName) {
    deleteWhenGone_ = false;
    const HINSTANCE instance = QuilGetResourceInstance();
    CREATESTRUCTA params{};
    params.dwExStyle = parent ? WS_EX_WINDOWEDGE : (WS_EX_APPWINDOW | WS_EX_WINDOWEDGE);
    params.lpszClass = kQuilWindowClass;

    char title[1024] = {};
    // With no Caption and a numeric form name, the string resource with that number becomes the
    // title.
    if (FAILED(reader->GetText("Caption", title, sizeof title)) && formName && IS_INTRESOURCE(formName))
        LoadStringA(instance, static_cast<UINT>(reinterpret_cast<ULONG_PTR>(formName)), title, sizeof title);
    params.lpszName = title;

    params.style = WS_CLIPSIBLINGS | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    if (parent) params.style |= WS_POPUP;

    int value = 0;
    // Each missing position or size becomes CW_USEDEFAULT; the frame adjustment below only runs
    // when both sizes are given.
    params.y = SUCCEEDED(reader->GetInt("(Top)", &value)) ? value : CW_USEDEFAULT;
    params.x = SUCCEEDED(reader->GetInt("(Left)", &value)) ? value : CW_USEDEFAULT;
    params.cy = SUCCEEDED(reader->GetInt("(Height)", &value)) ? value : CW_USEDEFAULT;
    params.cx = SUCCEEDED(reader->GetInt("(Width)", &value)) ? value : CW_USEDEFAULT;
    if (SUCCEEDED(reader->GetInt("BackColor", &value))) backColor_ = static_cast<COLORREF>(value);
    if (SUCCEEDED(reader->GetInt("ForeColor", &value))) foreColor_ = static_cast<COLORREF>(value);

    // A menu loaded by an earlier call but never attached to a window is freed here.
    if (menu_ && !m_hWnd) DestroyMenu(menu_);
    menu_ = LoadByReference(reader->GetTextPtr("Menu"), [&](const char* name) { return LoadMenuA(instance, name); });
    // The accelerator table is looked up under the same reference as the menu, and only when a
    // menu was loaded.
    accelerators_ = menu_ ? LoadByReference(reader->GetTextPtr("Menu"),
                                            [&](const char* name) { return LoadAcceleratorsA(instance, name); })
                          : nullptr;
    // Loaded at the small icon's size (not shared), so it is this window's to destroy.
    icon_.Reset(LoadByReference(reader->GetTextPtr("Icon"), [&](const char* name) {
        return static_cast<HICON>(LoadImageA(instance, name, IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                             GetSystemMetrics(SM_CYSMICON), 0));
    }));
    params.hMenu = menu_;
    params.hwndParent = parent;
    params.hInstance = instance;
    params.lpCreateParams = this;
    // Subclasses may change the parameters here or veto creation; QuilDialog uses this to set its
    // frame styles.
    if (!PreCreateWindow(params)) return FALSE;
    // A class is found by the module it was registered with, not by where the forms are.
    if (params.lpszClass && !IS_INTRESOURCE(params.lpszClass) && std::strcmp(params.lpszClass, kQuilWindowClass) == 0)
        params.hInstance = QuilWindowClassInstance();

    // The form gives its client area; the window is that plus its frame, caption and menu.
    if (params.cx != CW_USEDEFAULT && params.cy != CW_USEDEFAULT) {
        // For example, a 300 by 200 client area grows by the frame, the caption and, when hMenu is
        // set, a menu bar.
        RECT rect{0, 0, params.cx, params.cy};
        AdjustWindowRectEx(&rect, params.style, params.hMenu != nullptr, params.dwExStyle);
        params.cx = rect.right - rect.left;
        params.cy = rect.bottom - rect.top;
    }
    if (!CreateHandle(params)) return FALSE;
    // menu_ is cleared after creation because a window destroys its menu along with itself.
    if (params.hMenu) menu_ = nullptr;  // the window owns it now

    if (!OnLoadControls(reader)) return FALSE;
    if (!CreateControls(reader)) return FALSE;
    if (icon_) SendMessageA(m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon_.Get()));
    BindEvents();
    LoadWindow();
    return TRUE;
}

// Block 0 supplies the form's own Picture and Font. Each control block is then paired with a
// member of exactly the same name, or failing that is given a new owned QuilActiveXHost. The block
// is selected before Load so the control reads its own properties, and block 0 is selected again
// at the end.
bool QuilWindow::CreateControls(QuilFormReader* reader) {
    reader->SelectBlock(0);
    VARIANT value;
    VariantInit(&value);
    V_VT(&value) = VT_DISPATCH;  // the type asked for; a failed read leaves the variant as it is,
    V_DISPATCH(&value) = nullptr;  // so clearing it afterwards must find no pointer
    if (SUCCEEDED(reader->Read(L"Picture", &value, nullptr)) && V_VT(&value) == VT_DISPATCH && V_DISPATCH(&value))
        V_DISPATCH(&value)->QueryInterface(IID_IPicture, picture_.PutVoid());
    VariantClear(&value);
    V_VT(&value) = VT_DISPATCH;  // the type asked for; a failed read leaves the variant as it is,
    V_DISPATCH(&value) = nullptr;  // so clearing it afterwards must find no pointer
    if (SUCCEEDED(reader->Read(L"Font", &value, nullptr)) && V_VT(&value) == VT_DISPATCH && V_DISPATCH(&value)) {
        if (SUCCEEDED(V_DISPATCH(&value)->QueryInterface(IID_IFont, font_.PutVoid())))
            font_->get_hFont(&fontHandle_);
    }
    VariantClear(&value);

    // Blocks are numbered 1 to GetControlCount; block 0 is the form itself.
    for (int index = 1; index <= reader->GetControlCount(); ++index) {
        const char* kind = nullptr;
        const char* name = nullptr;
        RECT rect{};
        reader->GetControlEntry(index, &kind, &name, &rect);
        QuilControl* control = nullptr;
        for (int i = 0; i < memberCount_ && !control; ++i) {
            QuilControl* candidate = members_[static_cast<size_t>(i)].control;
            const char* memberName = candidate ? candidate->GetName() : "";
            if (*memberName && name && std::strcmp(memberName, name) == 0) control = candidate;
        }
        if (control) {
            control->SetParentWindow(this);
        } else {
            // A block without a member is an ActiveX control the form hosts itself.
            control = new QuilActiveXHost;
            // When all kMaxMembers slots are taken, the block is skipped and its host freed.
            if (memberCount_ >= kMaxMembers) {
                delete control;
                continue;
            }
            Member& member = members_[static_cast<size_t>(memberCount_++)];
            member = Member{control, CLSID_NULL, true};
            control->SetParentWindow(this);
            control->SetName(name ? name : "");
        }
        reader->SelectBlock(index);
        // The block index becomes the control's ID, which is what FindControlById searches by.
        control->SetControlId(index);
        control->Load(kind, index, rect, reader);
        control->SetKind(kind);
    }
    reader->SelectBlock(0);
    return true;
}

// The table ends at an entry with a null name. An entry of kind -1 names a control, and the
// entries after it are passed to that control's BindEvents. Names that match no control are
// skipped.
void QuilWindow::BindEvents() {
    if (!eventTable_) return;
    QuilControl* current = nullptr;
    for (const QuilEventEntry* entry = eventTable_; entry->name; ++entry) {
        if (entry->kind == -1) {
            current = FindControl(entry->name);
            if (current) current->BindEvents(entry + 1);
        }
    }
}

void QuilWindow::Center(HWND relativeTo) {
    if (!m_hWnd) return;
    RECT window{}, area{};
    GetWindowRect(m_hWnd, &window);
    if (relativeTo) GetWindowRect(relativeTo, &area);
    else SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    // Example: an 800-pixel-wide window on a work area from 0 to 1920 is placed at x = (1920 -
    // 800) / 2 = 560.
    POINT origin{area.left + ((area.right - area.left) - (window.right - window.left)) / 2,
                 area.top + ((area.bottom - area.top) - (window.bottom - window.top)) / 2};
    const LONG style = GetWindowLongA(m_hWnd, GWL_STYLE);
    // Child windows are positioned in their parent's client coordinates, so the screen point is
    // converted first.
    if ((style & WS_CHILD) && GetParent(m_hWnd)) ScreenToClient(GetParent(m_hWnd), &origin);
    SetWindowPos(m_hWnd, nullptr, origin.x, origin.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
