// The container and in-place frame that the ActiveX controls of one window talk to.
#include <algorithm>
#include <vector>

#include "QuilActiveXSite.h"

namespace {

// One object answers as both the container and the in-place frame; IUnknown is always handed out
// through the IOleContainer base, so the pointer QuilCreateContainerObjects returns is the
// object's identity and is what AsContainer expects.
class Container final : public IOleContainer, public IOleInPlaceFrame {
public:
    explicit Container(QuilWindow* window) : window_(window) {}
    // After Detach, GetWindow no longer reads through window_ and returns E_FAIL; the object
    // itself stays alive until its last Release.
    void Detach() { window_ = nullptr; }
    // Register may add the same pointer twice, and Unregister removes every copy; no reference is
    // taken on a listed control.
    std::vector<IUnknown*> controls;  // registered controls, not owned

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IParseDisplayName) || IsEqualIID(iid, IID_IOleContainer))
            *object = static_cast<IOleContainer*>(this);
        else if (IsEqualIID(iid, IID_IOleWindow) || IsEqualIID(iid, IID_IOleInPlaceUIWindow) ||
                 IsEqualIID(iid, IID_IOleInPlaceFrame))
            *object = static_cast<IOleInPlaceFrame*>(this);
        else {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        // A successful query hands out a counted reference, as COM requires.
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG left = InterlockedDecrement(&references_);
        if (left == 0) delete this;
        return static_cast<ULONG>(left);
    }
    // IOleContainer
    HRESULT STDMETHODCALLTYPE ParseDisplayName(IBindCtx*, LPOLESTR, ULONG*, IMoniker**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumObjects(DWORD, IEnumUnknown**) override { return E_NOTIMPL; }
    // No lock count is kept; the call only reports success.
    HRESULT STDMETHODCALLTYPE LockContainer(BOOL) override { return S_OK; }
    // IOleWindow
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override {
        if (!window) return E_POINTER;
        *window = window_ ? window_->m_hWnd : nullptr;
        return *window ? S_OK : E_FAIL;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    // IOleInPlaceUIWindow
    HRESULT STDMETHODCALLTYPE GetBorder(LPRECT) override { return INPLACE_E_NOTOOLSPACE; }
    // No border space is offered: every toolbar request gets INPLACE_E_NOTOOLSPACE.
    HRESULT STDMETHODCALLTYPE RequestBorderSpace(LPCBORDERWIDTHS) override { return INPLACE_E_NOTOOLSPACE; }
    HRESULT STDMETHODCALLTYPE SetBorderSpace(LPCBORDERWIDTHS) override { return INPLACE_E_NOTOOLSPACE; }
    HRESULT STDMETHODCALLTYPE SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) override { return S_OK; }
    // IOleInPlaceFrame
    HRESULT STDMETHODCALLTYPE InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetMenu(HMENU, HOLEMENU, HWND) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE RemoveMenus(HMENU) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetStatusText(LPCOLESTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE EnableModeless(BOOL) override { return S_OK; }
    // S_FALSE reports that the frame did not translate the keystroke.
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG, WORD) override { return S_FALSE; }

private:
    QuilWindow* window_;
    // Starts at 1: the creator's reference from QuilCreateContainerObjects is already counted, so
    // one Release with no AddRef deletes the object.
    LONG references_ = 1;
};

// Precondition: unknown must be the IOleContainer subobject, as returned by
// QuilCreateContainerObjects or by QueryInterface for IUnknown or IOleContainer; a pointer
// obtained for the frame interfaces sits at the other base and would be cast wrongly.
Container* AsContainer(IUnknown* unknown) { return static_cast<Container*>(static_cast<IOleContainer*>(unknown)); }

}  // namespace

IUnknown* QuilCreateContainerObjects(QuilWindow* window) { return static_cast<IOleContainer*>(new Container(window)); }

void QuilDetachContainerObjects(IUnknown* container) {
    if (container) AsContainer(container)->Detach();
}

void QuilContainerRegister(IUnknown* container, IUnknown* control) {
    if (container && control) AsContainer(container)->controls.push_back(control);
}

void QuilContainerUnregister(IUnknown* container, IUnknown* control) {
    if (!container) return;
    auto& controls = AsContainer(container)->controls;
    // Erase-remove drops every entry equal to control; a control that is not listed leaves the
    // list unchanged.
    controls.erase(std::remove(controls.begin(), controls.end(), control), controls.end());
}
