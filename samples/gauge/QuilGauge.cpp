// QuilGauge: identity, properties, persistence, activation and events.
#include "QuilGauge.h"

#include <algorithm>

#include "QuilGaugeConnection.h"
#include "quil/com/QuilUnknown.h"

namespace {
// Set by each constructor and cleared by the destructor only if it still points at the dying
// gauge, so LastCreated returns null once the newest gauge is gone, even if older ones live.
QuilGauge* g_lastCreated = nullptr;
// Each gauge copies this in its constructor, so OfferQuickActivation affects only gauges made
// after the call.
bool g_offerQuickActivation = true;
}

QuilGauge* QuilGauge::LastCreated() { return g_lastCreated; }

void QuilGauge::OfferQuickActivation(bool offer) { g_offerQuickActivation = offer; }

// The connection point is given a back pointer to this gauge; the destructor detaches it before
// dropping the gauge's reference to it.
QuilGauge::QuilGauge() : connection_(new QuilGaugeConnection(this)), offersQuickActivation_(g_offerQuickActivation) {
    g_lastCreated = this;
}

int QuilGauge::EventSinkCount() const { return connection_->SinkCount(); }

// Detach comes before Release, since others holding the connection point may keep it alive after
// the gauge is gone.
QuilGauge::~QuilGauge() {
    if (g_lastCreated == this) g_lastCreated = nullptr;
    connection_->Detach();
    connection_->Release();
    if (picture) picture->Release();
    if (site_) site_->Release();
    if (windowlessSite_) windowlessSite_->Release();
    if (mnemonics_) DestroyAcceleratorTable(mnemonics_);
}

// One object answers for every interface: each returned pointer is a static_cast of this, and the
// single AddRef below counts against the shared references_.
HRESULT STDMETHODCALLTYPE QuilGauge::QueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    // IUnknown and IDispatch both map to IQuilGauge, so every query for IUnknown yields the same
    // pointer; IOleWindow and IOleInPlaceObject map to IOleInPlaceObjectWindowless, which derives
    // from them.
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) || IsEqualIID(iid, IID_IQuilGauge))
        *object = static_cast<IQuilGauge*>(this);
    else if (IsEqualIID(iid, IID_IOleObject))
        *object = static_cast<IOleObject*>(this);
    else if (IsEqualIID(iid, IID_IOleWindow) || IsEqualIID(iid, IID_IOleInPlaceObject) ||
             IsEqualIID(iid, IID_IOleInPlaceObjectWindowless))
        *object = static_cast<IOleInPlaceObjectWindowless*>(this);
    else if (IsEqualIID(iid, IID_IViewObject) || IsEqualIID(iid, IID_IViewObject2))
        *object = static_cast<IViewObject2*>(this);
    else if (IsEqualIID(iid, IID_IPersist) || IsEqualIID(iid, IID_IPersistPropertyBag))
        *object = static_cast<IPersistPropertyBag*>(this);
    else if (IsEqualIID(iid, IID_IPersistStreamInit))
        *object = static_cast<IPersistStreamInit*>(this);
    else if (IsEqualIID(iid, IID_IProvideClassInfo) || IsEqualIID(iid, IID_IProvideClassInfo2))
        *object = static_cast<IProvideClassInfo2*>(this);
    else if (IsEqualIID(iid, IID_IConnectionPointContainer))
        *object = static_cast<IConnectionPointContainer*>(this);
    else if (IsEqualIID(iid, IID_IOleControl))
        *object = static_cast<IOleControl*>(this);
    else if (IsEqualIID(iid, IID_IQuickActivate) && offersQuickActivation_)
        *object = static_cast<IQuickActivate*>(this);
    else if (IsEqualIID(iid, IID_ISpecifyPropertyPages))
        *object = static_cast<ISpecifyPropertyPages*>(this);
    else {
        *object = nullptr;
        // Unknown IIDs end here, and so does IQuickActivate when offersQuickActivation_ is false,
        // with the out pointer set to null.
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

// references_ starts at 1, so the creator owns a new gauge without calling AddRef.
ULONG STDMETHODCALLTYPE QuilGauge::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&references_)); }

ULONG STDMETHODCALLTYPE QuilGauge::Release() {
    const LONG left = InterlockedDecrement(&references_);
    // Returns the decremented local copy, since the member is gone once the count reaches zero and
    // the object is deleted.
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
}

// --- IDispatch through the type library ---

HRESULT STDMETHODCALLTYPE QuilGauge::GetTypeInfoCount(UINT* count) {
    if (!count) return E_POINTER;
    *count = 1;
    return S_OK;
}

// Only index 0 is valid, matching the count of 1 from GetTypeInfoCount.
HRESULT STDMETHODCALLTYPE QuilGauge::GetTypeInfo(UINT index, LCID, ITypeInfo** info) {
    if (index != 0) return DISP_E_BADINDEX;
    return QuilGaugeTypeInfo(IID_IQuilGauge, info);
}

// The type info is fetched on every call and released afterwards; names resolve against
// IQuilGauge's type information.
HRESULT STDMETHODCALLTYPE QuilGauge::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
    ITypeInfo* info = nullptr;
    HRESULT hr = QuilGaugeTypeInfo(IID_IQuilGauge, &info);
    if (FAILED(hr)) return hr;
    hr = DispGetIDsOfNames(info, names, count, ids);
    info->Release();
    return hr;
}

// DispInvoke calls the IQuilGauge vtable methods through the type info, so a late-bound set of
// Value runs put_Value with its clamping and event.
HRESULT STDMETHODCALLTYPE QuilGauge::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                            EXCEPINFO* exception, UINT* badArgument) {
    ITypeInfo* info = nullptr;
    HRESULT hr = QuilGaugeTypeInfo(IID_IQuilGauge, &info);
    if (FAILED(hr)) return hr;
    hr = DispInvoke(static_cast<IQuilGauge*>(this), info, id, flags, params, result, exception, badArgument);
    info->Release();
    return hr;
}

// Passing the length copies the whole wstring into a new BSTR that the caller frees.
HRESULT STDMETHODCALLTYPE QuilGauge::get_Caption(BSTR* out) {
    if (!out) return E_POINTER;
    *out = SysAllocStringLen(caption.data(), static_cast<UINT>(caption.size()));
    return S_OK;
}

// A null BSTR stores an empty caption; like put_Color and put_Enabled, it redraws even when the
// value does not change.
HRESULT STDMETHODCALLTYPE QuilGauge::put_Caption(BSTR in) {
    caption = in ? in : L"";
    Redraw();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE QuilGauge::get_Value(LONG* out) {
    if (!out) return E_POINTER;
    *out = value;
    return S_OK;
}

// Clamps to 0..100 before comparing: from 40, put_Value(150) stores 100, redraws and fires
// ValueChanged; a later put_Value(120) clamps to 100, equals the stored value and returns with no
// redraw or event.
HRESULT STDMETHODCALLTYPE QuilGauge::put_Value(LONG in) {
    const LONG clamped = std::clamp<LONG>(in, 0, 100);
    if (clamped == value) return S_OK;
    value = clamped;
    Redraw();
    FireValueChanged();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE QuilGauge::get_Color(LONG* out) {
    if (!out) return E_POINTER;
    *out = static_cast<LONG>(color);
    return S_OK;
}

// There is no range check; the LONG's bits are taken as a COLORREF.
HRESULT STDMETHODCALLTYPE QuilGauge::put_Color(LONG in) {
    color = static_cast<COLORREF>(in);
    Redraw();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE QuilGauge::get_Enabled(VARIANT_BOOL* out) {
    if (!out) return E_POINTER;
    *out = enabled ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

// Any value other than VARIANT_FALSE counts as enabled.
HRESULT STDMETHODCALLTYPE QuilGauge::put_Enabled(VARIANT_BOOL in) {
    enabled = in != VARIANT_FALSE;
    Redraw();
    return S_OK;
}

// True only when Load obtained an IPicture from the bag.
HRESULT STDMETHODCALLTYPE QuilGauge::get_HasPicture(VARIANT_BOOL* out) {
    if (!out) return E_POINTER;
    *out = picture ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE QuilGauge::get_ChildLabel(BSTR* out) {
    if (!out) return E_POINTER;
    *out = SysAllocStringLen(childLabel.data(), static_cast<UINT>(childLabel.size()));
    return S_OK;
}

// Zero fails with E_INVALIDARG and error info; any other amount goes through put_Value, so
// clamping and the change rule hold: from 95, Bump(10) gives 100 and Bump(-200) gives 0.
HRESULT STDMETHODCALLTYPE QuilGauge::Bump(LONG amount) {
    if (amount == 0) {
        // A way to see automation exceptions reach the caller.
        ICreateErrorInfo* create = nullptr;
        if (SUCCEEDED(CreateErrorInfo(&create))) {
            create->SetDescription(const_cast<LPOLESTR>(L"A bump of zero does nothing."));
            create->SetSource(const_cast<LPOLESTR>(L"QuilGauge"));
            create->SetGUID(IID_IQuilGauge);
            IErrorInfo* info = nullptr;
            // Error info is set only if the IErrorInfo interface was obtained; the thread holds
            // its own reference, so the local one is released.
            if (SUCCEEDED(create->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info)))) {
                SetErrorInfo(0, info);
                info->Release();
            }
            create->Release();
        }
        return E_INVALIDARG;
    }
    return put_Value(value + amount);
}

// --- events ---

void QuilGauge::FireClicked(long x, long y) {
    // DISPPARAMS holds arguments in reverse, so args[0] carries y and args[1] carries x, and the
    // sink receives (x, y).
    VARIANTARG args[2];
    V_VT(&args[0]) = VT_I4;  // the last argument first
    V_I4(&args[0]) = y;
    V_VT(&args[1]) = VT_I4;
    V_I4(&args[1]) = x;
    connection_->Fire(1, args, 2);
}

// The sink receives (value, flag), with the flag true only at the top: value 100 gives (100,
// VARIANT_TRUE) and 99 gives (99, VARIANT_FALSE).
void QuilGauge::FireValueChanged() {
    VARIANTARG args[2];
    V_VT(&args[0]) = VT_BOOL;
    V_BOOL(&args[0]) = value >= 100 ? VARIANT_TRUE : VARIANT_FALSE;
    V_VT(&args[1]) = VT_I4;
    V_I4(&args[1]) = value;
    connection_->Fire(2, args, 2);
}

// Only the default event interface DIID__DQuilGaugeEvents is offered; the out pointer is nulled
// first, so a refused IID leaves it null.
HRESULT STDMETHODCALLTYPE QuilGauge::FindConnectionPoint(REFIID iid, IConnectionPoint** point) {
    if (!point) return E_POINTER;
    *point = nullptr;
    if (!IsEqualIID(iid, DIID__DQuilGaugeEvents)) return CONNECT_E_NOCONNECTION;
    *point = connection_;
    connection_->AddRef();
    return S_OK;
}

// --- OLE object ---

HRESULT STDMETHODCALLTYPE QuilGauge::SetClientSite(IOleClientSite* site) {
    // Both the old site and its windowless interface are released before the new site is taken, so
    // a null site clears both.
    if (site_) site_->Release();
    if (windowlessSite_) windowlessSite_->Release();
    windowlessSite_ = nullptr;
    site_ = site;
    if (site_) {
        site_->AddRef();
        // The windowless interface is optional: without it windowlessSite_ stays null and DoVerb
        // skips in-place activation.
        site_->QueryInterface(IID_IOleInPlaceSiteWindowless, reinterpret_cast<void**>(&windowlessSite_));
        // Ambient properties are read again for each new non-null site.
        ReadAmbient();
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE QuilGauge::GetClientSite(IOleClientSite** site) {
    if (!site) return E_POINTER;
    *site = site_;
    if (site_) site_->AddRef();
    return S_OK;
}

// Asks the site's IDispatch for the ambient back colour and converts it to VT_I4 in place; if
// there is no IDispatch, the call fails or the conversion fails, the previous ambient colour and
// flag are kept.
void QuilGauge::ReadAmbient() {
    IDispatch* ambient = nullptr;
    if (!site_ || FAILED(site_->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&ambient)))) return;
    DISPPARAMS none{};
    VARIANT result;
    VariantInit(&result);
    if (SUCCEEDED(ambient->Invoke(DISPID_AMBIENT_BACKCOLOR, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result, nullptr,
                                  nullptr)) &&
        SUCCEEDED(VariantChangeType(&result, &result, 0, VT_I4))) {
        ambientBackColor = static_cast<COLORREF>(V_I4(&result));
        gotAmbientBackColor = true;
    }
    VariantClear(&result);
    ambient->Release();
}

// Site, ambients and event sink in one call, instead of the container asking one by one.
HRESULT STDMETHODCALLTYPE QuilGauge::QuickActivate(QACONTAINER* container, QACONTROL* control) {
    // Both structures must be present; a cbSize smaller than this build's structure is refused
    // with E_INVALIDARG.
    if (!container || !control) return E_POINTER;
    if (container->cbSize < sizeof(QACONTAINER) || control->cbSize < sizeof(QACONTROL)) return E_INVALIDARG;
    quickActivated = true;
    quickAmbientFlags = container->dwAmbientFlags;
    quickForeColor = container->colorFore;
    quickBackColor = container->colorBack;
    quickFont = container->pFont != nullptr;
    quickLocale = container->lcid;
    // SetClientSite may read an ambient back colour through IDispatch, but the next two lines
    // overwrite it, so the container's colorBack wins.
    SetClientSite(container->pClientSite);
    ambientBackColor = container->colorBack;
    gotAmbientBackColor = true;
    // Only the misc status is reported, taken from GetMiscStatus for the content aspect; view
    // status, cookies and pointer policy go back as zero.
    control->dwMiscStatus = 0;
    GetMiscStatus(DVASPECT_CONTENT, &control->dwMiscStatus);
    control->dwViewStatus = 0;
    control->dwEventCookie = 0;
    control->dwPropNotifyCookie = 0;
    control->dwPointerActivationPolicy = 0;
    // A sink is advised only when the container passes one; if Advise fails, that HRESULT is
    // returned even though the site and ambients are already set.
    if (container->pUnkEventSink) {
        const HRESULT hr = connection_->Advise(container->pUnkEventSink, &control->dwEventCookie);
        if (FAILED(hr)) return hr;
    }
    return S_OK;
}

// The save option is ignored; closing only leaves in-place activation.
HRESULT STDMETHODCALLTYPE QuilGauge::Close(DWORD) {
    InPlaceDeactivate();
    return S_OK;
}

// A different site passed here replaces the stored one, and a rect updates bounds even for
// OLEIVERB_HIDE, which returns before any activation.
HRESULT STDMETHODCALLTYPE QuilGauge::DoVerb(LONG verb, LPMSG, IOleClientSite* site, LONG, HWND, LPCRECT rect) {
    if (site && site != site_) SetClientSite(site);
    if (rect) bounds = *rect;
    if (verb == OLEIVERB_HIDE) return S_OK;
    // Activates once, and only with a windowless site; a site that refuses windowless activation
    // fails the verb with E_FAIL, while a gauge without such a site is left inactive but still
    // redrawn.
    if (!inPlaceActive && windowlessSite_) {
        if (windowlessSite_->CanWindowlessActivate() != S_OK) return E_FAIL;
        BOOL noRedraw = FALSE;
        windowlessSite_->OnInPlaceActivateEx(&noRedraw, ACTIVATE_WINDOWLESS);
        inPlaceActive = true;
    }
    Redraw();
    return S_OK;
}

// Repeated calls return S_OK without notifying the site again.
HRESULT STDMETHODCALLTYPE QuilGauge::InPlaceDeactivate() {
    if (!inPlaceActive) return S_OK;
    inPlaceActive = false;
    if (windowlessSite_) windowlessSite_->OnInPlaceDeactivateEx(TRUE);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE QuilGauge::GetUserClassID(CLSID* id) {
    if (!id) return E_POINTER;
    *id = CLSID_QuilGauge;
    return S_OK;
}

// Only DVASPECT_CONTENT is accepted; the content-extent methods of IQuickActivate and IViewObject2
// route here.
HRESULT STDMETHODCALLTYPE QuilGauge::SetExtent(DWORD aspect, SIZEL* size) {
    if (aspect != DVASPECT_CONTENT || !size) return E_INVALIDARG;
    extent_ = *size;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE QuilGauge::GetExtent(DWORD aspect, SIZEL* size) {
    if (aspect != DVASPECT_CONTENT || !size) return E_INVALIDARG;
    *size = extent_;
    return S_OK;
}

// The sink is ignored and cookie 1 is returned each time; Unadvise accepts any cookie.
HRESULT STDMETHODCALLTYPE QuilGauge::Advise(IAdviseSink*, DWORD* cookie) {
    if (cookie) *cookie = 1;
    return S_OK;
}

// Only the content aspect reports flags, OLEMISC_SETCLIENTSITEFIRST among them; any other aspect
// gets 0 with S_OK.
HRESULT STDMETHODCALLTYPE QuilGauge::GetMiscStatus(DWORD aspect, DWORD* status) {
    if (!status) return E_POINTER;
    *status = aspect == DVASPECT_CONTENT
                  ? OLEMISC_RECOMPOSEONRESIZE | OLEMISC_CANTLINKINSIDE | OLEMISC_INSIDEOUT |
                        OLEMISC_ACTIVATEWHENVISIBLE | OLEMISC_SETCLIENTSITEFIRST
                  : 0;
    return S_OK;
}

// Only the position rectangle is kept; the clip rectangle is ignored.
HRESULT STDMETHODCALLTYPE QuilGauge::SetObjectRects(LPCRECT position, LPCRECT) {
    if (!position) return E_POINTER;
    bounds = *position;
    return S_OK;
}

// --- persistence ---

HRESULT STDMETHODCALLTYPE QuilGauge::InitNew() {
    // Resets caption and value only; color, enabled, picture and childLabel keep their current
    // values.
    caption = L"Gauge";
    value = 0;
    return S_OK;
}

namespace {

// The sub-object saved between "Child= IDispatchStart" and "Child= IDispatchEnd".
class GaugeChild final : public QuilUnknown<IPersistPropertyBag, &IID_IPersistPropertyBag, &IID_IPersist> {
public:
    std::wstring label;
    // Reports CLSID_NULL.
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* id) override {
        *id = CLSID_NULL;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE InitNew() override { return S_OK; }
    // Writes Label as a BSTR copy, which VariantClear frees after the write.
    HRESULT STDMETHODCALLTYPE Save(IPropertyBag* bag, BOOL, BOOL) override {
        if (!bag) return E_POINTER;
        VARIANT text;
        VariantInit(&text);
        V_VT(&text) = VT_BSTR;
        V_BSTR(&text) = SysAllocStringLen(label.data(), static_cast<UINT>(label.size()));
        const HRESULT hr = bag->Write(L"Label", &text);
        VariantClear(&text);
        return hr;
    }
    // A missing or non-string Label leaves label unchanged, and the load still reports S_OK.
    HRESULT STDMETHODCALLTYPE Load(IPropertyBag* bag, IErrorLog*) override {
        VARIANT text;
        VariantInit(&text);
        V_VT(&text) = VT_BSTR;
        if (SUCCEEDED(bag->Read(L"Label", &text, nullptr)) && V_VT(&text) == VT_BSTR) label = V_BSTR(&text);
        VariantClear(&text);
        return S_OK;
    }

private:
};

}  // namespace

// Starts from the InitNew defaults so entries missing from the bag fall back: a bag holding only
// Value=150 leaves caption "Gauge" and value 100.
HRESULT STDMETHODCALLTYPE QuilGauge::Load(IPropertyBag* bag, IErrorLog*) {
    if (!bag) return E_POINTER;
    InitNew();
    VARIANT v;
    VariantInit(&v);
    // Presetting the type tells the bag which type to return for each property.
    V_VT(&v) = VT_BSTR;
    if (SUCCEEDED(bag->Read(L"Caption", &v, nullptr)) && V_VT(&v) == VT_BSTR) caption = V_BSTR(&v);
    VariantClear(&v);
    V_VT(&v) = VT_I4;
    // Loaded values are clamped like put_Value, but no redraw or ValueChanged event follows.
    if (SUCCEEDED(bag->Read(L"Value", &v, nullptr))) value = std::clamp<LONG>(V_I4(&v), 0, 100);
    VariantClear(&v);
    V_VT(&v) = VT_I4;
    if (SUCCEEDED(bag->Read(L"Color", &v, nullptr))) color = static_cast<COLORREF>(V_I4(&v));
    VariantClear(&v);
    V_VT(&v) = VT_BOOL;
    if (SUCCEEDED(bag->Read(L"Enabled", &v, nullptr))) enabled = V_BOOL(&v) != VARIANT_FALSE;
    VariantClear(&v);
    V_VT(&v) = VT_DISPATCH;
    V_DISPATCH(&v) = nullptr;
    // The old picture is replaced only when the bag returns a non-null dispatch; if that object
    // has no IPicture, picture ends up null.
    if (SUCCEEDED(bag->Read(L"Picture", &v, nullptr)) && V_VT(&v) == VT_DISPATCH && V_DISPATCH(&v)) {
        if (picture) picture->Release();
        picture = nullptr;
        V_DISPATCH(&v)->QueryInterface(IID_IPicture, reinterpret_cast<void**>(&picture));
    }
    VariantClear(&v);
    // The bag loads into the object passed as VT_UNKNOWN, and childLabel is updated only if that
    // read succeeds; the Release afterwards pairs with new.
    auto* child = new GaugeChild;
    V_VT(&v) = VT_UNKNOWN;
    V_UNKNOWN(&v) = static_cast<IPersistPropertyBag*>(child);
    if (SUCCEEDED(bag->Read(L"Child", &v, nullptr))) childLabel = child->label;
    child->Release();
    return S_OK;
}

// What Load reads, in the same order: a designer saves the control's state through this.
HRESULT STDMETHODCALLTYPE QuilGauge::Save(IPropertyBag* bag, BOOL, BOOL) {
    if (!bag) return E_POINTER;
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_BSTR;
    V_BSTR(&v) = SysAllocStringLen(caption.data(), static_cast<UINT>(caption.size()));
    // Each write's result is checked before the next one, so the first failure stops the save and
    // is returned.
    HRESULT hr = bag->Write(L"Caption", &v);
    VariantClear(&v);
    // Value and Color go out as VT_I4, Value first, matching the order Load reads them.
    const struct {
        const wchar_t* name;
        LONG value;
    } numbers[] = {{L"Value", value}, {L"Color", static_cast<LONG>(color)}};
    for (const auto& number : numbers) {
        if (FAILED(hr)) return hr;
        V_VT(&v) = VT_I4;
        V_I4(&v) = number.value;
        hr = bag->Write(number.name, &v);
    }
    if (FAILED(hr)) return hr;
    V_VT(&v) = VT_BOOL;
    V_BOOL(&v) = enabled ? VARIANT_TRUE : VARIANT_FALSE;
    hr = bag->Write(L"Enabled", &v);
    // Picture is written only when present and its IDispatch is obtained; otherwise hr is still
    // the result of writing Enabled.
    if (SUCCEEDED(hr) && picture) {
        V_VT(&v) = VT_DISPATCH;
        V_DISPATCH(&v) = nullptr;
        if (SUCCEEDED(picture->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&V_DISPATCH(&v))))) {
            hr = bag->Write(L"Picture", &v);
            // Clearing the variant releases the IDispatch reference that QueryInterface added.
            VariantClear(&v);
        }
    }
    if (FAILED(hr)) return hr;
    // The child is written last: a new GaugeChild carrying childLabel, which the bag saves through
    // its IPersistPropertyBag.
    auto* child = new GaugeChild;
    child->label = childLabel;
    V_VT(&v) = VT_UNKNOWN;
    V_UNKNOWN(&v) = static_cast<IPersistPropertyBag*>(child);
    hr = bag->Write(L"Child", &v);
    child->Release();
    return hr;
}
