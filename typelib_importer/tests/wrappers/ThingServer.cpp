/*
 * Serves an in-process Thing for the wrapper tests. ThingObject implements IThing through
 * QuilAutomationObject and embeds one EventPoint, which is both its connection point container and
 * its single connection point for DThingEvents. EventPoint counts references on the owning object,
 * so the two live and die together. Setting Colour stores the value and then calls the one
 * connected sink. The other methods fold their arguments into numbers the tests can check;
 * Defaults leaves its number in lastDefaults_ for LastDefaultsOf.
 */
#include "ThingServer.h"

#include <ocidl.h>
#include <olectl.h>

#include "quil/QuilAutomationObject.h"
#include "quil/QuilOwners.h"

namespace typeforge::test {

namespace {

class ThingObject;

// The object's one connection point, and the container that finds it: part of the object,
// living and counted with it.
class EventPoint final : public IConnectionPointContainer, public IConnectionPoint {
public:
    // owner_ is only stored here, because the owner passes itself in while it is still being
    // constructed.
    explicit EventPoint(IThing* owner) : owner_(owner) {}

    // Only the two connection interfaces are answered here. Every other interface, IUnknown
    // included, is asked of the owner, so the object keeps one identity.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        if (IsEqualIID(iid, IID_IConnectionPointContainer)) {
            *object = static_cast<IConnectionPointContainer*>(this);
        } else if (IsEqualIID(iid, IID_IConnectionPoint)) {
            *object = static_cast<IConnectionPoint*>(this);
        } else {
            return owner_->QueryInterface(iid, object);
        }
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return owner_->AddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return owner_->Release(); }

    HRESULT STDMETHODCALLTYPE EnumConnectionPoints(IEnumConnectionPoints**) override { return E_NOTIMPL; }
    // Only DThingEvents has a point here; for any other interface the output is set to null and
    // CONNECT_E_NOCONNECTION is returned.
    HRESULT STDMETHODCALLTYPE FindConnectionPoint(REFIID iid, IConnectionPoint** point) override {
        if (!point) return E_POINTER;
        *point = nullptr;
        if (!IsEqualIID(iid, DIID_DThingEvents)) return CONNECT_E_NOCONNECTION;
        *point = static_cast<IConnectionPoint*>(this);
        AddRef();
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE GetConnectionInterface(IID* iid) override {
        if (!iid) return E_POINTER;
        *iid = DIID_DThingEvents;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetConnectionPointContainer(IConnectionPointContainer** container) override {
        if (!container) return E_POINTER;
        *container = this;
        AddRef();
        return S_OK;
    }
    // One sink at a time: a second Advise fails with CONNECT_E_ADVISELIMIT until Unadvise clears
    // the first. The sink is kept as IDispatch because events are sent through Invoke, and the
    // cookie is always 1.
    HRESULT STDMETHODCALLTYPE Advise(IUnknown* sink, DWORD* cookie) override {
        if (!sink || !cookie) return E_POINTER;
        if (sink_) return CONNECT_E_ADVISELIMIT;
        if (FAILED(sink->QueryInterface(IID_IDispatch, sink_.PutVoid()))) return CONNECT_E_CANNOTCONNECT;
        *cookie = 1;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD cookie) override {
        if (cookie != 1 || !sink_) return CONNECT_E_NOCONNECTION;
        sink_.Reset();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE EnumConnections(IEnumConnections**) override { return E_NOTIMPL; }

    // Sends Changed as dispatch member 1, with the shade as a single VT_I4 argument. With no sink
    // connected it does nothing, and the sink's result is not looked at.
    void RaiseChanged(Shade now) {
        if (!sink_) return;
        VARIANT argument;
        VariantInit(&argument);
        argument.vt = VT_I4;
        argument.lVal = now;
        DISPPARAMS parameters = {&argument, nullptr, 1, 0};
        sink_->Invoke(1, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &parameters, nullptr, nullptr, nullptr);
    }

private:
    IThing* owner_;
    QuilComPtr<IDispatch> sink_;
};

class ThingObject final : public QuilAutomationObject<IThing, &IID_IThing> {
public:
    ThingObject() : events_(this) {}

    // The base does not know the container, so it is answered here; IConnectionPoint itself is
    // reached through FindConnectionPoint.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (object && IsEqualIID(iid, IID_IConnectionPointContainer)) {
            *object = static_cast<IConnectionPointContainer*>(&events_);
            AddRef();
            return S_OK;
        }
        return QuilAutomationObject::QueryInterface(iid, object);
    }

    HRESULT STDMETHODCALLTYPE get_Colour(Shade* value) override {
        if (!value) return E_POINTER;
        *value = colour_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_Colour(Shade value) override {
        // The colour is stored before the event, so a sink that reads Colour during Changed sees
        // the new value.
        colour_ = value;
        events_.RaiseChanged(value);
        return S_OK;
    }
    // The first becomes the length of the second, the second becomes "swapped"; the result
    // is the old first plus the third when there is one.
    HRESULT STDMETHODCALLTYPE Swap(LONG* first, BSTR* second, VARIANT third, LONG* result) override {
        if (!first || !second || !result) return E_POINTER;
        LONG extra = 0;
        // A left-out optional arrives as VT_ERROR with DISP_E_PARAMNOTFOUND and adds nothing. With
        // first 5, second "four" and no third, the result is 5, first becomes 4 and second becomes
        // "swapped". Called again with third 10, the result is 4 + 10 = 14.
        if (!(third.vt == VT_ERROR && third.scode == DISP_E_PARAMNOTFOUND)) {
            VARIANT number;
            VariantInit(&number);
            // A third that will not convert to a long fails before any output has been changed.
            if (FAILED(VariantChangeType(&number, &third, 0, VT_I4))) return DISP_E_TYPEMISMATCH;
            extra = number.lVal;
        }
        *result = *first + extra;
        *first = static_cast<LONG>(SysStringLen(*second));
        SysFreeString(*second);
        *second = SysAllocString(L"swapped");
        return S_OK;
    }
    // The arguments become digits by position: 1, 2, 3 give 123.
    HRESULT STDMETHODCALLTYPE Mix(LONG a, LONG b, LONG c, LONG* d) override {
        if (!d) return E_POINTER;
        *d = a * 100 + b * 10 + c;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Helper(IHelper** helper) override {
        if (!helper) return E_POINTER;
        *helper = nullptr;
        return S_OK;
    }
    // What arrived, as one number: count, the label's length, n, and 1000 for a pointer.
    HRESULT STDMETHODCALLTYPE Defaults(LONG count, BSTR label, LONG n, VARIANT* pointer) override {
        // Example: count 3, label "ab", n 4 and no pointer give 300 + 20 + 4 = 324.
        lastDefaults_ = count * 100 + static_cast<LONG>(SysStringLen(label)) * 10 + n + (pointer ? 1000 : 0);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Place(Point*, SAFEARRAY*, Handle32) override { return E_NOTIMPL; }
    // The class's default interface stands for the class.
    HRESULT STDMETHODCALLTYPE Make(Thing** made) override {
        // Hands back this same object with one more reference, which the caller then owns.
        if (!made) return E_POINTER;
        *made = reinterpret_cast<Thing*>(static_cast<IThing*>(this));
        AddRef();
        return S_OK;
    }

    // Public so that LastDefaultsOf can read it.
    LONG lastDefaults_ = 0;

private:
    EventPoint events_;
    Shade colour_ = Light;
};

}  // namespace

IThing* CreateThing() { return new ThingObject(); }

// The pointer must have come from CreateThing, because it is cast straight to ThingObject.
LONG LastDefaultsOf(IThing* thing) { return static_cast<ThingObject*>(thing)->lastDefaults_; }

}  // namespace typeforge::test
