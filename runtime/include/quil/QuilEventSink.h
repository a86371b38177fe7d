// QuilEventSink: receives the events of an automation object through its connection point
// for one source interface. A program derives from it (generated wrappers do), overrides
// OnEvent to hand each event to a typed handler, and connects it to the object:
//
//   class ClockEvents : public QuilEventSink {
//   public:
//       ClockEvents() : QuilEventSink(DIID_DClockEvents) {}
//   protected:
//       HRESULT OnEvent(DISPID id, DISPPARAMS* params) override {
//           if (id != 1) return DISP_E_MEMBERNOTFOUND;
//           Ticked(Arg<long>(params, 0));
//           return S_OK;
//       }
//   };
//
// The sink lives as long as its owner: it is not deleted by COM, and it disconnects itself
// before it goes away, so the object never calls into freed memory.
#pragma once

#include <windows.h>
#include <ocidl.h>
#include <oleauto.h>

#include <type_traits>
#include <utility>

#include "quil/QuilOwners.h"

class QuilEventSink : public IDispatch {
public:
    explicit QuilEventSink(const IID& sourceInterface) : sourceInterface_(sourceInterface) {}
    virtual ~QuilEventSink() { Disconnect(); }
    QuilEventSink(const QuilEventSink&) = delete;
    QuilEventSink& operator=(const QuilEventSink&) = delete;

    // Connects to the object's connection point for the source interface; a sink already
    // connected is disconnected first. False when the object has no such events.
    bool Connect(IUnknown* object) {
        Disconnect();
        if (!object) return false;
        QuilComPtr<IConnectionPointContainer> container;
        if (FAILED(object->QueryInterface(IID_IConnectionPointContainer, container.PutVoid())) || !container) return false;
        QuilComPtr<IConnectionPoint> point;
        if (FAILED(container->FindConnectionPoint(sourceInterface_, point.Put())) || !point) return false;
        if (FAILED(point->Advise(static_cast<IDispatch*>(this), &cookie_))) {
            cookie_ = 0;
            return false;
        }
        point_ = std::move(point);
        return true;
    }

    void Disconnect() {
        if (!point_) return;
        point_->Unadvise(cookie_);
        point_.Reset();
        cookie_ = 0;
    }

    bool IsConnected() const { return static_cast<bool>(point_); }

    // --- IUnknown and IDispatch: the owner, not COM, decides how long the sink lives ---
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) || IsEqualIID(iid, sourceInterface_)) {
            *object = static_cast<IDispatch*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        if (count) *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                                     UINT*) override {
        DISPPARAMS none = {nullptr, nullptr, 0, 0};
        // A handler's exception must not cross into the object that raised the event.
        try {
            return OnEvent(id, params ? params : &none);
        } catch (...) {
            return E_UNEXPECTED;
        }
    }

protected:
    // One event: DISP_E_MEMBERNOTFOUND for an event the sink does not handle.
    virtual HRESULT OnEvent(DISPID id, DISPPARAMS* params) = 0;

    // Argument number index (from the left) converted to T; T{} when it is missing or does
    // not convert. Text and objects are borrowed for the length of the call.
    template <typename T>
    static T Arg(const DISPPARAMS* params, UINT index) {
        const VARIANT* raw = Raw(params, index);
        if (raw && raw->vt == (VT_BYREF | VT_VARIANT)) raw = raw->pvarVal;
        return raw ? Convert<T>(*raw) : T{};
    }
    // The variant itself: for by-reference arguments a handler may change.
    static VARIANT* ArgRef(DISPPARAMS* params, UINT index) { return const_cast<VARIANT*>(Raw(params, index)); }
    static const VARIANT& ArgVariant(const DISPPARAMS* params, UINT index) {
        static VARIANT empty = {};
        const VARIANT* raw = Raw(params, index);
        return raw ? *raw : empty;
    }

private:
    static const VARIANT* Raw(const DISPPARAMS* params, UINT index) {
        if (!params || index >= params->cArgs) return nullptr;
        return &params->rgvarg[params->cArgs - 1 - index];  // the arguments arrive last first
    }

    template <typename T>
    static T Convert(const VARIANT& value) {
        const bool byReference = (value.vt & VT_BYREF) != 0;
        const VARTYPE type = value.vt & ~VT_BYREF;
        if constexpr (std::is_same_v<T, BSTR>) {
            if (type != VT_BSTR) return nullptr;
            return byReference ? (value.pbstrVal ? *value.pbstrVal : nullptr) : value.bstrVal;
        } else if constexpr (std::is_same_v<T, IDispatch*> || std::is_same_v<T, IUnknown*>) {
            const bool fits = type == VT_DISPATCH || (type == VT_UNKNOWN && std::is_same_v<T, IUnknown*>);
            if (!fits) return nullptr;
            IUnknown* object = byReference ? (value.ppunkVal ? *value.ppunkVal : nullptr) : value.punkVal;
            return static_cast<T>(object);
        } else {
            // Numbers are copied out, so a by-reference source is read through.
            QuilVariant converted;
            T result{};
            if constexpr (std::is_same_v<T, bool>) {
                if (SUCCEEDED(VariantChangeType(converted.Get(), const_cast<VARIANT*>(&value), 0, VT_BOOL)))
                    result = converted.boolVal != VARIANT_FALSE;
            } else if constexpr (std::is_floating_point_v<T>) {
                if (SUCCEEDED(VariantChangeType(converted.Get(), const_cast<VARIANT*>(&value), 0, VT_R8)))
                    result = static_cast<T>(converted.dblVal);
            } else {
                static_assert(std::is_integral_v<T> || std::is_enum_v<T>, "no event argument of this type");
                if (SUCCEEDED(VariantChangeType(converted.Get(), const_cast<VARIANT*>(&value), 0, VT_I4)))
                    result = static_cast<T>(converted.lVal);
            }
            return result;
        }
    }

    IID sourceInterface_;
    QuilComPtr<IConnectionPoint> point_;
    DWORD cookie_ = 0;
};
