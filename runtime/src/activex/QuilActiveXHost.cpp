// QuilActiveXHost: creating, loading, activating, drawing and destroying a hosted control.
#include "quil/QuilActiveXHost.h"

#include <string>
#include <utility>

#include "QuilActiveXSite.h"
#include "TextConversion.h"
#include "quil/QuilDispatchDriver.h"

namespace {

// Ambient flags handed to a quick-activated control: it runs in user mode rather than design mode,
// may rely on the container to clip it, gets reflected messages back, and the container supports
// mnemonics.
constexpr DWORD kAmbientFlags = QACONTAINER_USERMODE | QACONTAINER_AUTOCLIP | QACONTAINER_MESSAGEREFLECT |
                                QACONTAINER_SUPPORTSMNEMONICS;  // 228

// The default source interface: from IProvideClassInfo2, else from the class information.
bool FindDefaultSource(IUnknown* object, IID& events) {
    // The short route first: IProvideClassInfo2 reports the default source interface directly.
    // Only when that interface or that query fails does the code walk the class type information
    // below.
    QuilComPtr<IProvideClassInfo2> info2;
    if (SUCCEEDED(object->QueryInterface(IID_IProvideClassInfo2, info2.PutVoid())) &&
        SUCCEEDED(info2->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &events)))
        return true;
    // The fallback looks through the interfaces the coclass implements for one that is both
    // default and source. When nothing matches, events is left as the caller set it; Load and
    // ConnectEvents pass IID_NULL.
    QuilComPtr<IProvideClassInfo> info;
    if (FAILED(object->QueryInterface(IID_IProvideClassInfo, info.PutVoid()))) return false;
    QuilComPtr<ITypeInfo> classInfo;
    if (FAILED(info->GetClassInfo(classInfo.Put()))) return false;
    TYPEATTR* attributes = nullptr;
    if (FAILED(classInfo->GetTypeAttr(&attributes))) return false;
    bool found = false;
    // The loop stops at the first interface that resolves completely; an entry whose flags cannot
    // be read is skipped rather than ending the search.
    for (UINT i = 0; i < attributes->cImplTypes && !found; ++i) {
        INT flags = 0;
        if (FAILED(classInfo->GetImplTypeFlags(i, &flags))) continue;
        // Both bits are required, so the default incoming interface (default but not source) and
        // non-default event interfaces are passed over.
        if ((flags & (IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE)) != (IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE))
            continue;
        HREFTYPE reference = 0;
        QuilComPtr<ITypeInfo> sourceInfo;
        TYPEATTR* sourceAttributes = nullptr;
        // If any of these three steps fails, found stays false and the search moves on to the next
        // implemented interface.
        if (SUCCEEDED(classInfo->GetRefTypeOfImplType(i, &reference)) &&
            SUCCEEDED(classInfo->GetRefTypeInfo(reference, sourceInfo.Put())) &&
            SUCCEEDED(sourceInfo->GetTypeAttr(&sourceAttributes))) {
            events = sourceAttributes->guid;
            sourceInfo->ReleaseTypeAttr(sourceAttributes);
            found = true;
        }
    }
    // Reached on every path once GetTypeAttr has succeeded, whether or not a source was found, so
    // the class attributes are always released.
    classInfo->ReleaseTypeAttr(attributes);
    return found;
}

// Converts a pixel rectangle's size to HIMETRIC units (2540 per inch), using 96 when a resolution
// is not positive. For example, 200 pixels at 96 per inch gives MulDiv(200, 2540, 96) = 5292,
// since MulDiv rounds to nearest.
SIZEL PixelsToHimetric(const RECT& rect, int ppiX, int ppiY) {
    return SIZEL{MulDiv(rect.right - rect.left, 2540, ppiX > 0 ? ppiX : 96),
                 MulDiv(rect.bottom - rect.top, 2540, ppiY > 0 ? ppiY : 96)};
}

}  // namespace

QuilActiveXHost::QuilActiveXHost() {
    miscStatus_ = 0;
    windowless_ = false;
}

// DestroyControl also handles a host that never loaded a control: it skips the COM calls when
// object_ is null and only resets state.
QuilActiveXHost::~QuilActiveXHost() { DestroyControl(); }

// QueryInterface adds a reference on success, so the caller owns one reference to the result.
// Returns null when no control is loaded or the control has no IDispatch.
IDispatch* QuilActiveXHost::GetControlDispatch() const {
    IDispatch* dispatch = nullptr;
    if (object_) object_->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch));
    return dispatch;
}

// Creates the control, wires up its site and events, loads its persistent state and activates it
// in place. It returns FALSE only for failures up to GetMiscStatus; later failures are ignored and
// the control stays loaded.
BOOL QuilActiveXHost::Load(const char* kind, int index, const RECT& rect, QuilFormReader* reader) {
    // Any control loaded earlier is torn down first, so one host can be loaded again.
    DestroyControl();
    // A parent window must exist, because activation and the site's window queries use
    // parent_->m_hWnd.
    if (!parent_ || !parent_->m_hWnd || !kind) return FALSE;
    rect_ = rect;
    controlId_ = index;

    CLSID clsid{};
    const std::wstring wide = quil::text::Widen(kind);
    // A kind that begins with '{' is parsed as a CLSID string; anything else is looked up as a
    // ProgID.
    if (FAILED(kind[0] == '{' ? CLSIDFromString(wide.c_str(), &clsid) : CLSIDFromProgID(wide.c_str(), &clsid)))
        return FALSE;
    QuilComPtr<IClassFactory> factory;
    if (FAILED(CoGetClassObject(clsid, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, nullptr, IID_IClassFactory,
                                factory.PutVoid())))
        return FALSE;
    // The instance is requested directly as IOleObject; the extra null check covers a factory that
    // succeeds without returning an object.
    if (FAILED(factory->CreateInstance(nullptr, IID_IOleObject, object_.PutVoid())) || !object_) return FALSE;

    DWORD misc = 0;
    // If this fails, only object_ has to be undone, because the site and sink do not exist yet.
    if (FAILED(object_->GetMiscStatus(DVASPECT_CONTENT, &misc))) {
        object_.Reset();
        return FALSE;
    }
    miscStatus_ = misc;

    // The site and sink start with one reference each, owned by the host and given up in
    // DestroyControl.
    site_ = new QuilActiveXSite(this);
    IID events = IID_NULL;
    // The result is ignored. Without a default source the sink keeps IID_NULL and answers only
    // IUnknown and IDispatch.
    FindDefaultSource(object_.Get(), events);
    sink_ = new QuilActiveXEventSink(this, events);

    // Quick activation hands over the client site, event sink and ambient values in one call. The
    // control then connects the sink itself and reports the cookie, which DisconnectEvents later
    // uses.
    QuilComPtr<IQuickActivate> quick;
    if (SUCCEEDED(object_->QueryInterface(IID_IQuickActivate, quick.PutVoid()))) {
        QACONTAINER container{};
        container.cbSize = sizeof container;
        container.pClientSite = static_cast<IOleClientSite*>(site_);
        container.pUnkEventSink = static_cast<IDispatch*>(sink_);
        container.dwAmbientFlags = kAmbientFlags;
        container.colorFore = parent_->GetForeColor();
        container.colorBack = parent_->GetBackColor();
        container.pFont = parent_->GetFont();
        container.lcid = GetThreadLocale();
        container.dwAppearance = 1;
        QACONTROL control{};
        control.cbSize = sizeof control;
        if (SUCCEEDED(quick->QuickActivate(&container, &control))) {
            clientSiteSet_ = true;
            eventCookie_ = control.dwEventCookie;
            // The control's own misc status replaces the one from GetMiscStatus only when it is
            // nonzero.
            if (control.dwMiscStatus) miscStatus_ = control.dwMiscStatus;
        } else {
            // Resetting quick on failure sends the control down the ordinary path below.
            quick.Reset();
        }
    }
    // On the ordinary path, a control marked OLEMISC_SETCLIENTSITEFIRST gets its site before its
    // state is loaded. Any other control gets it after loading, in the step further down.
    if (!quick) {
        if (miscStatus_ & OLEMISC_SETCLIENTSITEFIRST) {
            object_->SetClientSite(static_cast<IOleClientSite*>(site_));
            clientSiteSet_ = true;
        }
        ConnectEvents();
    }

    // A windowless interface is tried when the parent allows windowless controls, and also when
    // the control acts like a label or refuses UI activation, even if the parent does not allow
    // them.
    if (parent_->AllowsWindowlessControls() || (miscStatus_ & (OLEMISC_ACTSLIKELABEL | OLEMISC_NOUIACTIVATE))) {
        // windowless_ is set only when the control really provides the windowless interface;
        // otherwise it stays a windowed control.
        if (SUCCEEDED(object_->QueryInterface(IID_IOleInPlaceObjectWindowless, windowlessObject_.PutVoid()))) {
            windowless_ = true;
            parent_->AddWindowless();
            // IViewObject2 is preferred and IViewObject is the fallback. view_ is fetched only for
            // windowless controls, so Draw does nothing for windowed ones.
            if (FAILED(object_->QueryInterface(IID_IViewObject2, view_.PutVoid())))
                object_->QueryInterface(IID_IViewObject, view_.PutVoid());
        }
    }
    // Paired with QuilContainerUnregister in DestroyControl, both using the parent's
    // IOleContainer.
    QuilComPtr<IUnknown> container;
    if (SUCCEEDED(parent_->GetContainerInterface(IID_IOleContainer, container.PutVoid())))
        QuilContainerRegister(container.Get(), object_.Get());

    // A property bag is preferred: it loads from reader when one is given, otherwise it starts
    // fresh. Controls with only IPersistStreamInit are always started fresh, and the result of
    // Load is not checked.
    QuilComPtr<IPersistPropertyBag> bag;
    if (SUCCEEDED(object_->QueryInterface(IID_IPersistPropertyBag, bag.PutVoid()))) {
        if (reader) bag->Load(reader, nullptr);
        else bag->InitNew();
    } else {
        QuilComPtr<IPersistStreamInit> stream;
        if (SUCCEEDED(object_->QueryInterface(IID_IPersistStreamInit, stream.PutVoid()))) stream->InitNew();
    }

    // Defaults for a control without stored values: no tab index, and visible.
    tabWord_ = kQuilNoTabIndex;
    visible_ = true;
    if (reader) {
        reader->GetText("Tag", m_tag, sizeof m_tag);
        // Controls invisible at run time skip Visible and the tab settings, so they keep visible_
        // true and no tab index.
        if (!(miscStatus_ & OLEMISC_INVISIBLEATRUNTIME)) {
            const char* visible = reader->GetTextPtr("Visible");
            // A missing Visible value, or any text not starting with '0', counts as visible.
            visible_ = !visible || visible[0] != '0';
            int value = 0;
            if (SUCCEEDED(reader->GetInt("TabIndex", &value))) {
                // TabStop, Default and Cancel are read only when TabIndex exists. The index is
                // masked so it cannot spill into the flag bits.
                tabWord_ = static_cast<DWORD>(value) & kQuilTabIndexMask;
                int stop = 0;
                if (SUCCEEDED(reader->GetInt("TabStop", &stop)) && stop) tabWord_ |= kQuilTabStop;
                // Default and Cancel apply only to controls that act like buttons; value is reused
                // for both reads.
                if (miscStatus_ & OLEMISC_ACTSLIKEBUTTON) {
                    if (SUCCEEDED(reader->GetInt("Default", &value)) && value) tabWord_ |= kQuilTabDefault;
                    if (SUCCEEDED(reader->GetInt("Cancel", &value)) && value) tabWord_ |= kQuilTabCancel;
                }
            }
        }
    }
    // Every path reaches this point with the client site set exactly once. This covers quick
    // activation failing and controls that did not ask for the site first.
    if (!clientSiteSet_) {
        object_->SetClientSite(static_cast<IOleClientSite*>(site_));
        clientSiteSet_ = true;
    }

    // The extent in HIMETRIC is derived from rect_ and the parent's resolution. It is set after
    // the pixel rectangles are applied.
    SIZEL extent = PixelsToHimetric(rect_, parent_->PixelsPerInchX(), parent_->PixelsPerInchY());
    // inPlace_ may stay null. ApplyRects and the window lookup below then do nothing for it.
    object_->QueryInterface(IID_IOleInPlaceObject, inPlace_.PutVoid());
    ApplyRects();
    object_->SetExtent(DVASPECT_CONTENT, &extent);

    // Active also while hidden: its window exists for code that reaches it, and showing it
    // later needs no second activation. Hidden after activating, which may show it.
    object_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, static_cast<IOleClientSite*>(site_), 0, parent_->m_hWnd, &rect_);
    // A windowed control's own HWND is adopted as m_hWnd, so base-class window calls reach the
    // control's window.
    if (!windowless_ && inPlace_) {
        HWND window = nullptr;
        if (SUCCEEDED(inPlace_->GetWindow(&window))) m_hWnd = window;
    }
    if (!visible_) {
        object_->DoVerb(OLEIVERB_HIDE, nullptr, static_cast<IOleClientSite*>(site_), 0, parent_->m_hWnd, &rect_);
        if (m_hWnd) ShowWindow(m_hWnd, SW_HIDE);
    }
    // created_ is set only on this full path; DestroyControl clears it.
    created_ = true;
    return TRUE;
}

// Connects the sink through the default source's connection point. Load uses it only when quick
// activation did not run.
bool QuilActiveXHost::ConnectEvents() {
    IID events = IID_NULL;
    if (!FindDefaultSource(object_.Get(), events)) return false;
    // The sink learns the interface identifier so that QueryInterface for it succeeds during
    // Advise.
    sink_->SetEventInterface(events);
    QuilComPtr<IConnectionPointContainer> points;
    if (FAILED(object_->QueryInterface(IID_IConnectionPointContainer, points.PutVoid()))) return false;
    // connection_ is kept so DisconnectEvents can Unadvise without looking the point up again.
    if (FAILED(points->FindConnectionPoint(events, connection_.Put()))) return false;
    if (FAILED(connection_->Advise(static_cast<IDispatch*>(sink_), &eventCookie_))) {
        connection_.Reset();
        return false;
    }
    return true;
}

// A zero cookie means nothing is connected.
void QuilActiveXHost::DisconnectEvents() {
    if (!eventCookie_ || !object_) return;
    if (!connection_) {
        // Quick activation connected the sink: find the point to leave it again.
        IID events = IID_NULL;
        QuilComPtr<IConnectionPointContainer> points;
        if (FindDefaultSource(object_.Get(), events) &&
            SUCCEEDED(object_->QueryInterface(IID_IConnectionPointContainer, points.PutVoid())))
            points->FindConnectionPoint(events, connection_.Put());
    }
    // If the point cannot be found, the cookie is still cleared without an Unadvise.
    if (connection_) connection_->Unadvise(eventCookie_);
    connection_.Reset();
    eventCookie_ = 0;
}

// The position rectangle and the clip rectangle are both rect_. The windowless interface is used
// when present, since it also serves as the in-place object.
void QuilActiveXHost::ApplyRects() {
    if (windowlessObject_) windowlessObject_->SetObjectRects(&rect_, &rect_);
    else if (inPlace_) inPlace_->SetObjectRects(&rect_, &rect_);
}

// Also reached from the site's OnPosRectChange. It leaves the control's HIMETRIC extent unchanged.
void QuilActiveXHost::SetRect(const RECT& rect) {
    rect_ = rect;
    ApplyRects();
}

// Redraws before and after so both the old and the new area on the parent are repainted; the size
// is kept. For example, {10,10,110,60} moved to (30,40) becomes {30,40,130,90}.
void QuilActiveXHost::Move(int x, int y) {
    RedrawOnParent();
    const int width = rect_.right - rect_.left, height = rect_.bottom - rect_.top;
    SetRect(RECT{x, y, x + width, y + height});
    RedrawOnParent();
}

// Keeps the top-left corner and, unlike Move, also sends the new HIMETRIC extent to the control.
void QuilActiveXHost::Resize(int width, int height) {
    RedrawOnParent();
    SetRect(RECT{rect_.left, rect_.top, rect_.left + width, rect_.top + height});
    if (object_ && parent_) {
        SIZEL extent = PixelsToHimetric(rect_, parent_->PixelsPerInchX(), parent_->PixelsPerInchY());
        object_->SetExtent(DVASPECT_CONTENT, &extent);
    }
    RedrawOnParent();
}

// Only windowless controls have view_. They paint straight onto the parent's DC at rect_, with
// lindex -1 for the whole content.
void QuilActiveXHost::Draw(HDC dc) {
    if (!view_ || !visible_) return;
    const RECTL bounds{rect_.left, rect_.top, rect_.right, rect_.bottom};
    view_->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, dc, &bounds, nullptr, nullptr, 0);
}

// A windowless control sees the message first. S_OK means it handled the message: its result is
// stored and 0 is returned. Any other result returns -1 and result is not touched. Windowed
// controls use the base class.
int QuilActiveXHost::OnMessage(UINT message, WPARAM w, LPARAM l, LRESULT* result) {
    if (windowlessObject_) {
        LRESULT handled = 0;
        if (windowlessObject_->OnWindowMessage(message, w, l, &handled) == S_OK) {
            *result = handled;
            return 0;
        }
        return -1;
    }
    return QuilControl::OnMessage(message, w, l, result);
}

BOOL QuilActiveXHost::CanFocus() {
    if (!object_ || !visible_) return FALSE;
    QuilDispatchDriver control;
    // When the driver cannot attach, the control is treated as focusable.
    if (!control.Attach(object_.Get())) return TRUE;
    int enabled = 1;
    try {
        control.GetProperty(DISPID_ENABLED, VT_BOOL, &enabled);
    } catch (QuilCOMException* error) {
        delete error;  // a control that cannot say counts as enabled
        return TRUE;
    }
    // Only a successful read that returns false gives FALSE. A failed read, or any nonzero VT_BOOL
    // such as VARIANT_TRUE (-1), counts as enabled.
    return FAILED(control.GetLastResult()) || enabled != 0;
}

// Tests a key message against the mnemonic accelerator table the control reports through
// IOleControl::GetControlInfo.
BOOL QuilActiveXHost::MatchesMnemonic(const MSG& keyMessage) {
    QuilComPtr<IOleControl> control;
    if (!object_ || FAILED(object_->QueryInterface(IID_IOleControl, control.PutVoid()))) return FALSE;
    CONTROLINFO info{};
    info.cb = sizeof info;
    if (FAILED(control->GetControlInfo(&info)) || !info.hAccel || info.cAccel == 0) return FALSE;
    // At most 64 entries are copied; entries beyond that are never compared.
    ACCEL entries[64];
    const int count = CopyAcceleratorTableA(info.hAccel, entries, info.cAccel < 64 ? info.cAccel : 64);
    // Alt counts as pressed for system key messages or when the Alt key is held down. An entry
    // matches only when its FALT flag agrees with this.
    const bool alt = keyMessage.message == WM_SYSCHAR || keyMessage.message == WM_SYSKEYDOWN || GetKeyState(VK_MENU) < 0;
    for (int i = 0; i < count; ++i) {
        const bool entryAlt = (entries[i].fVirt & FALT) != 0;
        if (entryAlt != alt) continue;
        const WPARAM key = keyMessage.wParam;
        if (entries[i].fVirt & FVIRTKEY) {
            // A virtual-key entry matches either the low byte of VkKeyScanA for the character or
            // the raw wParam.
            if (static_cast<WPARAM>(entries[i].key) == static_cast<WPARAM>(VkKeyScanA(static_cast<char>(key)) & 0xFF) ||
                static_cast<WPARAM>(entries[i].key) == key)
                return TRUE;
        } else if (CharUpperA(reinterpret_cast<LPSTR>(static_cast<ULONG_PTR>(entries[i].key))) ==
                   CharUpperA(reinterpret_cast<LPSTR>(key & 0xFF))) {
            // A character entry is compared without regard to case. CharUpperA, given a value
            // whose high word is zero, converts that single character instead of reading a string.
            return TRUE;
        }
    }
    return FALSE;
}

// visible_ is updated first, so Draw and IsVisible reflect the change during the redraw at the
// end.
void QuilActiveXHost::Show(BOOL show) {
    visible_ = show != FALSE;
    if (object_ && parent_ && parent_->m_hWnd)
        object_->DoVerb(show ? OLEIVERB_SHOW : OLEIVERB_HIDE, nullptr, static_cast<IOleClientSite*>(site_), 0,
                        parent_->m_hWnd, &rect_);
    if (m_hWnd) ShowWindow(m_hWnd, show ? SW_SHOW : SW_HIDE);
    RedrawOnParent();
}

// A windowless control has no window of its own, so its visibility is the flag; a windowed control
// asks its window.
BOOL QuilActiveXHost::IsVisible() { return windowless_ ? visible_ : QuilControl::IsVisible(); }

BOOL QuilActiveXHost::IsWindowlessVisible() { return windowless_ && visible_; }

// The order matters. The control is deactivated and its events disconnected while object_ is still
// held, then it is unregistered, closed without saving and given a null site. Only after that are
// the held interfaces released.
void QuilActiveXHost::DestroyControl() {
    if (object_) {
        if (inPlace_) inPlace_->InPlaceDeactivate();
        DisconnectEvents();
        if (parent_) {
            QuilComPtr<IUnknown> container;
            if (SUCCEEDED(parent_->GetContainerInterface(IID_IOleContainer, container.PutVoid())))
                QuilContainerUnregister(container.Get(), object_.Get());
        }
        object_->Close(OLECLOSE_NOSAVE);
        object_->SetClientSite(nullptr);
    }
    view_.Reset();
    windowlessObject_.Reset();
    inPlace_.Reset();
    connection_.Reset();
    object_.Reset();
    // site_ and sink_ are cleared before Detach. Detach leaves their host_ null, so a control that
    // still holds the site or sink gets defaults instead of reaching this host.
    if (QuilComPtr<QuilActiveXSite> site{std::exchange(site_, nullptr)}) site->Detach();
    if (QuilComPtr<QuilActiveXEventSink> sink{std::exchange(sink_, nullptr)}) sink->Detach();
    m_hWnd = nullptr;  // a windowed control's window belongs to the control
    active_ = false;
    clientSiteSet_ = false;
    // Clearing these lets Load run again on the same host.
    created_ = false;
}
