// QuilGauge: a windowless ActiveX control that draws a value as a bar with a caption. It
// persists its properties through a property bag (a nested "Child" object included),
// raises Clicked and ValueChanged through its default source interface, and reads the
// ambient colours of its container. A container may activate it in one call through
// IQuickActivate. Its colour can be set on the system's colour property page. The
// runtime's tests host it, and so does the welcome sample.
#pragma once

#include <ocidl.h>
#include <olectl.h>

#include <string>

#include "gauge.h"

// The resource number under which a program embeds gauge.tlb.
inline constexpr int kQuilGaugeTypeLibResource = 2;

class QuilGaugeConnection;

class QuilGauge final : public IQuilGauge,
                        public IOleObject,
                        public IOleInPlaceObjectWindowless,
                        public IViewObject2,
                        public IPersistPropertyBag,
                        public IPersistStreamInit,
                        public IProvideClassInfo2,
                        public IConnectionPointContainer,
                        public IOleControl,
                        public IQuickActivate,
                        public ISpecifyPropertyPages {
public:
    // Makes the class creatable in this process (CoCreateInstance finds it without the
    // registry); returns the registration cookie.
    static HRESULT RegisterClassObject(DWORD* cookie);
    static QuilGauge* LastCreated();
    // Whether gauges made from now on answer IQuickActivate (they do unless told
    // otherwise), so that a container can be tried with both ways of activation.
    static void OfferQuickActivation(bool offer);

    QuilGauge();
    ~QuilGauge();

    // What the container told it, for tests and for drawing.
    COLORREF ambientBackColor = 0;
    bool gotAmbientBackColor = false;
    std::wstring caption;
    long value = 0;
    COLORREF color = RGB(0, 128, 255);
    bool enabled = true;
    // Off, the gauge leaves focus messages to its container (answers S_FALSE), as some
    // windowless controls do.
    bool answersFocusMessages = true;
    std::wstring childLabel;
    RECT bounds{};
    int drawCount = 0;
    bool inPlaceActive = false;
    IPicture* picture = nullptr;
    // What quick activation brought, when the container activated it so.
    bool quickActivated = false;
    DWORD quickAmbientFlags = 0;
    COLORREF quickForeColor = 0;
    COLORREF quickBackColor = 0;
    bool quickFont = false;
    LCID quickLocale = 0;
    int EventSinkCount() const;

    void FireClicked(long x, long y);
    void FireValueChanged();

    // IUnknown (one for all interfaces)
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // IDispatch and IQuilGauge
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                     EXCEPINFO* exception, UINT* badArgument) override;
    HRESULT STDMETHODCALLTYPE get_Caption(BSTR* out) override;
    HRESULT STDMETHODCALLTYPE put_Caption(BSTR in) override;
    HRESULT STDMETHODCALLTYPE get_Value(LONG* out) override;
    HRESULT STDMETHODCALLTYPE put_Value(LONG in) override;
    HRESULT STDMETHODCALLTYPE get_Color(LONG* out) override;
    HRESULT STDMETHODCALLTYPE put_Color(LONG in) override;
    HRESULT STDMETHODCALLTYPE get_Enabled(VARIANT_BOOL* out) override;
    HRESULT STDMETHODCALLTYPE put_Enabled(VARIANT_BOOL in) override;
    HRESULT STDMETHODCALLTYPE get_HasPicture(VARIANT_BOOL* out) override;
    HRESULT STDMETHODCALLTYPE get_ChildLabel(BSTR* out) override;
    HRESULT STDMETHODCALLTYPE Bump(LONG amount) override;

    // IOleObject
    HRESULT STDMETHODCALLTYPE SetClientSite(IOleClientSite* site) override;
    HRESULT STDMETHODCALLTYPE GetClientSite(IOleClientSite** site) override;
    HRESULT STDMETHODCALLTYPE SetHostNames(LPCOLESTR, LPCOLESTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Close(DWORD) override;
    HRESULT STDMETHODCALLTYPE SetMoniker(DWORD, IMoniker*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE InitFromData(IDataObject*, BOOL, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetClipboardData(DWORD, IDataObject**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DoVerb(LONG verb, LPMSG, IOleClientSite*, LONG, HWND, LPCRECT rect) override;
    HRESULT STDMETHODCALLTYPE EnumVerbs(IEnumOLEVERB**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Update() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE IsUpToDate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetUserClassID(CLSID* id) override;
    HRESULT STDMETHODCALLTYPE GetUserType(DWORD, LPOLESTR*) override { return OLE_S_USEREG; }
    HRESULT STDMETHODCALLTYPE SetExtent(DWORD aspect, SIZEL* size) override;
    HRESULT STDMETHODCALLTYPE GetExtent(DWORD aspect, SIZEL* size) override;
    HRESULT STDMETHODCALLTYPE Advise(IAdviseSink*, DWORD* cookie) override;
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE EnumAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMiscStatus(DWORD aspect, DWORD* status) override;
    HRESULT STDMETHODCALLTYPE SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }

    // IOleWindow, IOleInPlaceObject, IOleInPlaceObjectWindowless
    HRESULT STDMETHODCALLTYPE GetWindow(HWND*) override { return E_FAIL; }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE InPlaceDeactivate() override;
    HRESULT STDMETHODCALLTYPE UIDeactivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetObjectRects(LPCRECT position, LPCRECT clip) override;
    HRESULT STDMETHODCALLTYPE ReactivateAndUndo() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OnWindowMessage(UINT message, WPARAM w, LPARAM l, LRESULT* result) override;
    HRESULT STDMETHODCALLTYPE GetDropTarget(IDropTarget**) override { return E_NOTIMPL; }

    // IViewObject, IViewObject2
    HRESULT STDMETHODCALLTYPE Draw(DWORD aspect, LONG, void*, DVTARGETDEVICE*, HDC, HDC dc, LPCRECTL bounds,
                                   LPCRECTL, BOOL(STDMETHODCALLTYPE*)(ULONG_PTR), ULONG_PTR) override;
    HRESULT STDMETHODCALLTYPE GetColorSet(DWORD, LONG, void*, DVTARGETDEVICE*, HDC, LOGPALETTE**) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Freeze(DWORD, LONG, void*, DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unfreeze(DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetAdvise(DWORD, DWORD, IAdviseSink*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetAdvise(DWORD*, DWORD*, IAdviseSink**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetExtent(DWORD aspect, LONG, DVTARGETDEVICE*, LPSIZEL size) override {
        return GetExtent(aspect, size);
    }

    // IPersist, IPersistPropertyBag, IPersistStreamInit
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* id) override { return GetUserClassID(id); }
    HRESULT STDMETHODCALLTYPE InitNew() override;
    HRESULT STDMETHODCALLTYPE Load(IPropertyBag* bag, IErrorLog*) override;
    HRESULT STDMETHODCALLTYPE Save(IPropertyBag* bag, BOOL clearDirty, BOOL saveAll) override;
    HRESULT STDMETHODCALLTYPE IsDirty() override { return S_FALSE; }
    HRESULT STDMETHODCALLTYPE Load(IStream*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Save(IStream*, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetSizeMax(ULARGE_INTEGER*) override { return E_NOTIMPL; }

    // IProvideClassInfo, IProvideClassInfo2
    HRESULT STDMETHODCALLTYPE GetClassInfo(ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetGUID(DWORD kind, GUID* guid) override;

    // IConnectionPointContainer
    HRESULT STDMETHODCALLTYPE EnumConnectionPoints(IEnumConnectionPoints**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE FindConnectionPoint(REFIID iid, IConnectionPoint** point) override;

    // IOleControl
    HRESULT STDMETHODCALLTYPE GetControlInfo(CONTROLINFO* info) override;
    HRESULT STDMETHODCALLTYPE OnMnemonic(MSG*) override;
    HRESULT STDMETHODCALLTYPE OnAmbientPropertyChange(DISPID) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE FreezeEvents(BOOL) override { return S_OK; }

    // IQuickActivate
    HRESULT STDMETHODCALLTYPE QuickActivate(QACONTAINER* container, QACONTROL* control) override;
    HRESULT STDMETHODCALLTYPE SetContentExtent(LPSIZEL size) override { return SetExtent(DVASPECT_CONTENT, size); }
    HRESULT STDMETHODCALLTYPE GetContentExtent(LPSIZEL size) override { return GetExtent(DVASPECT_CONTENT, size); }

    // ISpecifyPropertyPages: the system's colour page, for Color.
    HRESULT STDMETHODCALLTYPE GetPages(CAUUID* pages) override;

private:
    void ReadAmbient();
    void Redraw();
    IOleInPlaceSiteWindowless* WindowlessSite();

    LONG references_ = 1;
    IOleClientSite* site_ = nullptr;
    IOleInPlaceSiteWindowless* windowlessSite_ = nullptr;
    QuilGaugeConnection* connection_ = nullptr;
    SIZEL extent_{2540, 635};
    HACCEL mnemonics_ = nullptr;
    bool offersQuickActivation_ = true;
};

// Loads gauge.tlb from where the program embedded it.
HRESULT QuilGaugeTypeInfo(REFGUID guid, ITypeInfo** info);
