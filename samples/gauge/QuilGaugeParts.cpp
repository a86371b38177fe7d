// QuilGauge: drawing, windowless messages, class information, mnemonics, the connection
// point and the class object.
#include <windowsx.h>

#include <string>

#include "QuilGauge.h"
#include "QuilGaugeConnection.h"

// Looks up a type description by GUID in the type library stored as resource
// kQuilGaugeTypeLibResource of the process's executable.
HRESULT QuilGaugeTypeInfo(REFGUID guid, ITypeInfo** info) {
    if (!info) return E_POINTER;
    *info = nullptr;
    // Loaded once, on the first call; a failed load stays cached as null, so later calls return
    // TYPE_E_CANTLOADLIBRARY without trying again.
    static ITypeLib* library = [] {
        wchar_t path[MAX_PATH + 16] = {};
        GetModuleFileNameW(nullptr, path, MAX_PATH);
        // A backslash and a resource index after a module path tell LoadTypeLibEx which embedded
        // library to load.
        const std::wstring withIndex = std::wstring(path) + L"\\" + std::to_wstring(kQuilGaugeTypeLibResource);
        ITypeLib* loaded = nullptr;
        if (FAILED(LoadTypeLibEx(withIndex.c_str(), REGKIND_NONE, &loaded))) loaded = nullptr;
        return loaded;  // kept for the life of the process
    }();
    return library ? library->GetTypeInfoOfGuid(guid, info) : TYPE_E_CANTLOADLIBRARY;
}

void QuilGauge::Redraw() {
    // The null rectangle invalidates the whole gauge, and FALSE skips erasing because Draw fills
    // the background itself.
    if (windowlessSite_ && inPlaceActive) windowlessSite_->InvalidateRect(nullptr, FALSE);
}

HRESULT STDMETHODCALLTYPE QuilGauge::Draw(DWORD aspect, LONG, void*, DVTARGETDEVICE*, HDC, HDC dc, LPCRECTL where,
                                          LPCRECTL, BOOL(STDMETHODCALLTYPE*)(ULONG_PTR), ULONG_PTR) {
    // Only the content aspect is drawn, and it is drawn on the second device context; the first
    // one only describes the target.
    if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
    if (!dc) return E_INVALIDARG;
    const RECT area = where ? RECT{where->left, where->top, where->right, where->bottom} : bounds;
    ++drawCount;
    HBRUSH back = CreateSolidBrush(gotAmbientBackColor ? ambientBackColor : RGB(255, 255, 255));
    FillRect(dc, &area, back);
    DeleteObject(back);
    RECT bar = area;
    // Multiplying before dividing keeps integer precision: a 200-pixel area at value 30 gives a
    // 60-pixel bar.
    bar.right = area.left + (area.right - area.left) * value / 100;
    HBRUSH fill = CreateSolidBrush(enabled ? color : GetSysColor(COLOR_GRAYTEXT));
    FillRect(dc, &bar, fill);
    DeleteObject(fill);
    FrameRect(dc, &area, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    if (picture) {
        OLE_XSIZE_HIMETRIC width = 0;
        OLE_YSIZE_HIMETRIC height = 0;
        picture->get_Width(&width);
        picture->get_Height(&height);
        // The picture fills a square inset 2 pixels. The source starts at height and runs -height
        // because the HIMETRIC y axis points up, which keeps the image upright.
        const int side = area.bottom - area.top - 4;
        picture->Render(dc, area.left + 2, area.top + 2, side, side, 0, height, width, -height, nullptr);
    }
    RECT text = area;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE QuilGauge::OnWindowMessage(UINT message, WPARAM w, LPARAM l, LRESULT* result) {
    if (result) *result = 0;
    switch (message) {
    case WM_LBUTTONDOWN:
        if (windowlessSite_) windowlessSite_->SetFocus(TRUE);
        // Windowless messages carry container coordinates, so subtracting the bounds' corner makes
        // the click position relative to the gauge.
        FireClicked(GET_X_LPARAM(l) - bounds.left, GET_Y_LPARAM(l) - bounds.top);
        return S_OK;
    case WM_KEYDOWN:
        // Arrow keys step the value by 10 through put_Value; S_FALSE for any other key lets the
        // container handle it.
        if (w == VK_UP || w == VK_RIGHT) return put_Value(value + 10);
        if (w == VK_DOWN || w == VK_LEFT) return put_Value(value - 10);
        return S_FALSE;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        if (!answersFocusMessages) return S_FALSE;
        Redraw();
        return S_OK;
    default:
        return S_FALSE;
    }
}

HRESULT STDMETHODCALLTYPE QuilGauge::GetClassInfo(ITypeInfo** info) { return QuilGaugeTypeInfo(CLSID_QuilGauge, info); }

HRESULT STDMETHODCALLTYPE QuilGauge::GetGUID(DWORD kind, GUID* guid) {
    if (!guid) return E_POINTER;
    if (kind != GUIDKIND_DEFAULT_SOURCE_DISP_IID) return E_INVALIDARG;
    *guid = DIID__DQuilGaugeEvents;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE QuilGauge::GetControlInfo(CONTROLINFO* info) {
    if (!info) return E_POINTER;
    // The caption's "&" letter, with Alt, is the gauge's mnemonic.
    if (mnemonics_) DestroyAcceleratorTable(mnemonics_);
    mnemonics_ = nullptr;
    const size_t amp = caption.find(L'&');
    info->hAccel = nullptr;
    info->cAccel = 0;
    info->dwFlags = 0;
    // Only the first "&" counts, and a trailing one gives no mnemonic; "&Zoom" yields Alt+Z.
    if (amp != std::wstring::npos && amp + 1 < caption.size()) {
        // Given a pointer-sized value whose high word is zero, CharUpperW uppercases that single
        // character, so "&zoom" gives the same key.
        const wchar_t letter = static_cast<wchar_t>(
            reinterpret_cast<ULONG_PTR>(CharUpperW(reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(caption[amp + 1])))));
        ACCEL entry{FALT, static_cast<WORD>(letter), 1};
        mnemonics_ = CreateAcceleratorTableW(&entry, 1);
        info->hAccel = mnemonics_;
        info->cAccel = 1;
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE QuilGauge::OnMnemonic(MSG*) {
    if (windowlessSite_) windowlessSite_->SetFocus(TRUE);
    return S_OK;
}

// --- property pages ---

HRESULT STDMETHODCALLTYPE QuilGauge::GetPages(CAUUID* pages) {
    // The page array is CoTaskMemAlloc memory that the caller frees; on failure the count is set
    // to 0.
    if (!pages) return E_POINTER;
    // The system's stock colour page.
    static const CLSID kStockColorPage = {0x0BE35201, 0x8F91, 0x11CE, {0x9D, 0xE3, 0x00, 0xAA, 0x00, 0x4B, 0xB8, 0x51}};
    pages->pElems = static_cast<GUID*>(CoTaskMemAlloc(sizeof(GUID)));
    if (!pages->pElems) {
        pages->cElems = 0;
        return E_OUTOFMEMORY;
    }
    pages->pElems[0] = kStockColorPage;
    pages->cElems = 1;
    return S_OK;
}

// --- the connection point ---

void QuilGaugeConnection::Detach() {
    // After Detach, Fire reaches no sink and GetConnectionPointContainer fails with E_UNEXPECTED.
    for (IDispatch*& sink : sinks_)
        if (sink) {
            sink->Release();
            sink = nullptr;
        }
    owner_ = nullptr;
}

void QuilGaugeConnection::Fire(DISPID id, VARIANTARG* args, UINT count) {
    // Indexing, rather than iterators, keeps the loop valid if a sink calls Advise from its
    // Invoke.
    for (size_t i = 0; i < sinks_.size(); ++i) {
        IDispatch* sink = sinks_[i];
        if (!sink) continue;
        // The extra reference keeps the sink alive if it unadvises itself during Invoke.
        sink->AddRef();
        DISPPARAMS params{args, nullptr, count, 0};
        sink->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
        sink->Release();
    }
}

int QuilGaugeConnection::SinkCount() const {
    int count = 0;
    for (IDispatch* sink : sinks_) count += sink ? 1 : 0;
    return count;
}

HRESULT STDMETHODCALLTYPE QuilGaugeConnection::GetConnectionInterface(IID* iid) {
    if (!iid) return E_POINTER;
    *iid = DIID__DQuilGaugeEvents;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE QuilGaugeConnection::GetConnectionPointContainer(IConnectionPointContainer** container) {
    // The out pointer is set before the check, so after Detach it comes back null.
    if (!container) return E_POINTER;
    *container = owner_;
    if (!owner_) return E_UNEXPECTED;
    owner_->AddRef();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE QuilGaugeConnection::Advise(IUnknown* sink, DWORD* cookie) {
    if (!sink || !cookie) return E_POINTER;
    IDispatch* dispatch = nullptr;
    // The event dispinterface is tried first and plain IDispatch second; the reference from
    // QueryInterface is the one the vector keeps.
    if (FAILED(sink->QueryInterface(DIID__DQuilGaugeEvents, reinterpret_cast<void**>(&dispatch))) &&
        FAILED(sink->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch))))
        return CONNECT_E_CANNOTCONNECT;
    sinks_.push_back(dispatch);
    *cookie = static_cast<DWORD>(sinks_.size());
    return S_OK;
}

HRESULT STDMETHODCALLTYPE QuilGaugeConnection::Unadvise(DWORD cookie) {
    // Rejects 0, cookies past the end and freed slots, so each cookie unadvises only once.
    if (cookie == 0 || cookie > sinks_.size() || !sinks_[cookie - 1]) return CONNECT_E_NOCONNECTION;
    sinks_[cookie - 1]->Release();
    sinks_[cookie - 1] = nullptr;
    return S_OK;
}

// --- the class object ---

namespace {

class GaugeFactory final : public IClassFactory {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IClassFactory)) {
            *object = static_cast<IClassFactory*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // There is one static factory: counting is a no-op and Release never deletes it.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }  // a static object
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        *object = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        auto* gauge = new QuilGauge;
        const HRESULT hr = gauge->QueryInterface(iid, object);
        // This Release gives up the reference held from creation, which leaves the caller's
        // reference from QueryInterface to keep the gauge alive.
        gauge->Release();
        return hr;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
};

GaugeFactory g_factory;

}  // namespace

HRESULT QuilGauge::RegisterClassObject(DWORD* cookie) {
    // One multiple-use registration serves every creation request in the process; the cookie is
    // later passed to CoRevokeClassObject.
    return CoRegisterClassObject(CLSID_QuilGauge, &g_factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, cookie);
}
