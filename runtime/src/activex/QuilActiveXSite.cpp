// The site objects of a hosted ActiveX control.
#include "QuilActiveXSite.h"

#include "TextConversion.h"
#include "quil/com/QuilUnknown.h"

namespace {

// The DISPID that ExtendedControl answers itself with the host's name, as a property get.
constexpr DISPID kStockName = -800;

// The extended control: the control's own IDispatch with the stock Name added.
class ExtendedControl final : public QuilUnknown<IDispatch, &IID_IDispatch> {
public:
    // Holds the host without a reference. GetExtendedControl makes a new one on each call.
    ExtendedControl(QuilActiveXHost* host) : host_(host) {}

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        if (count) *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    // Names are resolved by the control, so only names the control itself knows get DISPIDs.
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override {
        QuilComPtr<IDispatch> control(host_->GetControlDispatch());
        return control ? control->GetIDsOfNames(iid, names, count, locale, ids) : DISP_E_UNKNOWNNAME;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params,
                                     VARIANT* result, EXCEPINFO* exception, UINT* badArgument) override {
        // Only a property get of kStockName is answered here; every other call, including a put of
        // it, goes to the control.
        if (id == kStockName && (flags & DISPATCH_PROPERTYGET)) {
            if (!result) return E_POINTER;
            VariantInit(result);
            V_VT(result) = VT_BSTR;
            // The new BSTR belongs to the caller through the VARIANT.
            V_BSTR(result) = quil::text::AllocString(host_->GetName());
            return S_OK;
        }
        // The dispatch is fetched on every call, so once the control is gone the call returns
        // DISP_E_MEMBERNOTFOUND.
        QuilComPtr<IDispatch> control(host_->GetControlDispatch());
        return control ? control->Invoke(id, iid, locale, flags, params, result, exception, badArgument)
                       : DISP_E_MEMBERNOTFOUND;
    }

private:
    QuilActiveXHost* host_;
};

}  // namespace

// One object serves every site interface. IUnknown always comes through IOleClientSite so its
// identity stays the same. IOleWindow and each in-place site level resolve to
// IOleInPlaceSiteWindowless, which derives from all of them.
HRESULT STDMETHODCALLTYPE QuilActiveXSite::QueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IOleClientSite))
        *object = static_cast<IOleClientSite*>(this);
    else if (IsEqualIID(iid, IID_IOleWindow) || IsEqualIID(iid, IID_IOleInPlaceSite) ||
             IsEqualIID(iid, IID_IOleInPlaceSiteEx) || IsEqualIID(iid, IID_IOleInPlaceSiteWindowless))
        *object = static_cast<IOleInPlaceSiteWindowless*>(this);
    else if (IsEqualIID(iid, IID_IOleControlSite))
        *object = static_cast<IOleControlSite*>(this);
    else if (IsEqualIID(iid, IID_IDispatch))
        *object = static_cast<IDispatch*>(this);
    else {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

// The object deletes itself when the last reference goes; the count starts at 1 in the header.
ULONG STDMETHODCALLTYPE QuilActiveXSite::Release() {
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
}

// The container is the form's, looked up through the host's parent; after Detach this returns
// E_NOINTERFACE.
HRESULT STDMETHODCALLTYPE QuilActiveXSite::GetContainer(IOleContainer** container) {
    if (!container) return E_POINTER;
    *container = nullptr;
    QuilWindow* form = Form();
    return form ? form->GetContainerInterface(IID_IOleContainer, reinterpret_cast<void**>(container)) : E_NOINTERFACE;
}

// The control is told the form's window, never a window of its own.
HRESULT STDMETHODCALLTYPE QuilActiveXSite::GetWindow(HWND* window) {
    if (!window) return E_POINTER;
    *window = FormWindow();
    return *window ? S_OK : E_FAIL;
}

// All three activation notifications simply mark the host active.
HRESULT STDMETHODCALLTYPE QuilActiveXSite::OnInPlaceActivate() {
    if (host_) host_->SetActive(true);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE QuilActiveXSite::OnUIActivate() {
    if (host_) host_->SetActive(true);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE QuilActiveXSite::OnInPlaceActivateEx(BOOL* noRedraw, DWORD) {
    if (noRedraw) *noRedraw = FALSE;
    if (host_) host_->SetActive(true);
    return S_OK;
}

// The frame comes from the form's container and may stay null; there is no document window.
// Position and clip are both the host rectangle, and no accelerators are offered.
HRESULT STDMETHODCALLTYPE QuilActiveXSite::GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document,
                                                            LPRECT position, LPRECT clip, LPOLEINPLACEFRAMEINFO info) {
    if (!frame || !document || !position || !clip || !info) return E_POINTER;
    *frame = nullptr;
    *document = nullptr;
    if (QuilWindow* form = Form()) form->GetContainerInterface(IID_IOleInPlaceFrame, reinterpret_cast<void**>(frame));
    const RECT rect = host_ ? host_->GetRect() : RECT{};
    *position = rect;
    *clip = rect;
    info->fMDIApp = FALSE;
    info->hwndFrame = FormWindow();
    info->haccel = nullptr;
    info->cAccelEntries = 0;
    return S_OK;
}

// Only an active host is marked inactive, and its area on the form is invalidated so the form
// repaints where the control was.
HRESULT STDMETHODCALLTYPE QuilActiveXSite::OnInPlaceDeactivate() {
    if (host_ && host_->IsActive()) {
        host_->SetActive(false);
        if (HWND form = FormWindow()) ::InvalidateRect(form, &host_->GetRect(), TRUE);
    }
    return S_OK;
}

// The control's requested rectangle is accepted as given.
HRESULT STDMETHODCALLTYPE QuilActiveXSite::OnPosRectChange(LPCRECT position) {
    if (!position) return E_POINTER;
    if (host_) host_->SetRect(*position);
    return S_OK;
}

// UI activation is allowed only for a windowless control that is shown.
HRESULT STDMETHODCALLTYPE QuilActiveXSite::RequestUIActivate() {
    return host_ && host_->IsWindowlessControl() && host_->IsShown() ? S_OK : S_FALSE;
}

// Capture belongs to this control only when the form holds the mouse capture and the form recorded
// this host as the capturing control.
HRESULT STDMETHODCALLTYPE QuilActiveXSite::GetCapture() {
    QuilWindow* form = Form();
    return form && ::GetCapture() == form->m_hWnd && form->GetCapturedControl() == host_ ? S_OK : S_FALSE;
}

// Releasing happens only when this host holds the capture, so one control cannot release
// another's.
HRESULT STDMETHODCALLTYPE QuilActiveXSite::SetCapture(BOOL capture) {
    QuilWindow* form = Form();
    if (!form || !form->m_hWnd) return E_FAIL;
    if (capture) {
        ::SetCapture(form->m_hWnd);
        form->SetCapturedControl(host_);
    } else if (form->GetCapturedControl() == host_) {
        form->SetCapturedControl(nullptr);
        ::ReleaseCapture();
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE QuilActiveXSite::GetFocus() {
    QuilWindow* form = Form();
    return form && form->GetFocusedWindowless() == host_ ? S_OK : S_FALSE;
}

// The previous windowless control is sent WM_KILLFOCUS while it is still recorded. Then this host
// is recorded, the form takes the keyboard focus, and WM_SETFOCUS is sent so the form can pass it
// on.
HRESULT STDMETHODCALLTYPE QuilActiveXSite::SetFocus(BOOL focus) {
    QuilWindow* form = Form();
    if (!form || !form->m_hWnd) return E_FAIL;
    if (focus) {
        if (form->GetFocusedWindowless() && form->GetFocusedWindowless() != host_)
            SendMessageA(form->m_hWnd, WM_KILLFOCUS, 0, 0);
        form->SetFocusedWindowless(host_);
        ::SetFocus(form->m_hWnd);
        SendMessageA(form->m_hWnd, WM_SETFOCUS, 0, 0);
    } else {
        form->SetFocusedWindowless(nullptr);
        ::SetFocus(nullptr);
    }
    return S_OK;
}

// Hands out the form's own DC. With OLEDC_PAINTBKGND, the given rectangle, or the host rectangle
// when none is given, is first filled with the form's back color.
HRESULT STDMETHODCALLTYPE QuilActiveXSite::GetDC(LPCRECT rect, DWORD flags, HDC* dc) {
    if (!dc) return E_POINTER;
    *dc = nullptr;
    QuilWindow* form = Form();
    if (!form || !form->m_hWnd) return E_FAIL;
    *dc = ::GetDC(form->m_hWnd);
    if (!*dc) return E_FAIL;
    if (flags & OLEDC_PAINTBKGND) {
        const RECT area = rect ? *rect : host_->GetRect();
        HBRUSH brush = CreateSolidBrush(form->GetBackColor());
        FillRect(*dc, &area, brush);
        DeleteObject(brush);
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE QuilActiveXSite::ReleaseDC(HDC dc) {
    HWND form = FormWindow();
    if (!form) return E_FAIL;
    ::ReleaseDC(form, dc);
    // After drawing through the DC, the host's area is invalidated without erasing.
    if (host_) ::InvalidateRect(form, &host_->GetRect(), FALSE);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE QuilActiveXSite::InvalidateRect(LPCRECT rect, BOOL erase) {
    HWND form = FormWindow();
    if (!form || !host_) return E_FAIL;
    ::InvalidateRect(form, rect ? rect : &host_->GetRect(), erase);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE QuilActiveXSite::InvalidateRgn(HRGN region, BOOL erase) {
    HWND form = FormWindow();
    if (!form || !host_) return E_FAIL;
    if (region) ::InvalidateRgn(form, region, erase);
    else ::InvalidateRect(form, &host_->GetRect(), erase);
    return S_OK;
}

// WM_SETCURSOR, WM_HELP and WM_CONTEXTMENU return S_FALSE with result 0. Every other message goes
// to the form's default window procedure.
HRESULT STDMETHODCALLTYPE QuilActiveXSite::OnDefWindowMessage(UINT message, WPARAM w, LPARAM l, LRESULT* result) {
    if (!result) return E_POINTER;
    *result = 0;
    if (message == WM_SETCURSOR || message == WM_HELP || message == WM_CONTEXTMENU) return S_FALSE;
    QuilWindow* form = Form();
    if (!form || !form->m_hWnd) return S_FALSE;
    *result = form->DefQuilWindowProc(form->m_hWnd, message, w, l);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE QuilActiveXSite::GetExtendedControl(IDispatch** control) {
    if (!control) return E_POINTER;
    *control = host_ ? new ExtendedControl(host_) : nullptr;
    return *control ? S_OK : E_FAIL;
}

// Converts between HIMETRIC and form pixels. For example, 2540 HIMETRIC at 96 per inch gives 96.0.
// Going back, 10 pixels gives 10 * 2540 / 96 = 264.58, truncated to 264. HIMETRICTOCONTAINER is
// checked first, and neither flag gives E_INVALIDARG.
HRESULT STDMETHODCALLTYPE QuilActiveXSite::TransformCoords(POINTL* himetric, POINTF* container, DWORD flags) {
    QuilWindow* form = Form();
    if (!himetric || !container || !form) return E_POINTER;
    const float ppiX = static_cast<float>(form->PixelsPerInchX()), ppiY = static_cast<float>(form->PixelsPerInchY());
    if (flags & XFORMCOORDS_HIMETRICTOCONTAINER) {
        container->x = static_cast<float>(himetric->x) * ppiX / 2540.0f;
        container->y = static_cast<float>(himetric->y) * ppiY / 2540.0f;
        return S_OK;
    }
    if (flags & XFORMCOORDS_CONTAINERTOHIMETRIC) {
        himetric->x = static_cast<LONG>(container->x * 2540.0f / ppiX);
        himetric->y = static_cast<LONG>(container->y * 2540.0f / ppiY);
        return S_OK;
    }
    return E_INVALIDARG;
}

// Records this host as the form's sender on focus gain and on loss alike.
HRESULT STDMETHODCALLTYPE QuilActiveXSite::OnFocus(BOOL) {
    if (QuilWindow* form = Form()) form->m_pSender = host_;
    return S_OK;
}

// Ambient properties: only argument-free property gets are answered. The display name comes from
// the host's name, and everything else is asked of the form.
HRESULT STDMETHODCALLTYPE QuilActiveXSite::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params,
                                                  VARIANT* result, EXCEPINFO*, UINT*) {
    if (!(flags & DISPATCH_PROPERTYGET) || (params && params->cArgs) || !result) return DISP_E_MEMBERNOTFOUND;
    if (id == DISPID_AMBIENT_DISPLAYNAME && host_) {
        VariantInit(result);
        V_VT(result) = VT_BSTR;
        V_BSTR(result) = quil::text::AllocString(host_->GetName());
        return S_OK;
    }
    QuilWindow* form = Form();
    if (form && SUCCEEDED(form->GetAmbientProperty(id, result))) return S_OK;
    return DISP_E_MEMBERNOTFOUND;
}

// Also answers the event interface's own identifier, so a connection point that checks for it
// during Advise succeeds.
HRESULT STDMETHODCALLTYPE QuilActiveXEventSink::QueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) || IsEqualIID(iid, events_)) {
        *object = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE QuilActiveXEventSink::Release() {
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
}

// After Detach, events are accepted and dropped. Exceptions from FireEvent become E_UNEXPECTED so
// they stay on this side of the COM call. DISPPARAMS holds the arguments last-first.
HRESULT STDMETHODCALLTYPE QuilActiveXEventSink::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*,
                                                       EXCEPINFO*, UINT*) {
    if (!host_) return S_OK;
    try {
        host_->FireEvent(id, params ? params->rgvarg : nullptr, params ? static_cast<int>(params->cArgs) : 0);
    } catch (...) {
        return E_UNEXPECTED;
    }
    return S_OK;
}
