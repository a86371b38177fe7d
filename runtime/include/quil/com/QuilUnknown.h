// QuilUnknown: IUnknown for a COM object that offers one interface (and the one it derives
// from, when that is asked for too). The object starts with one reference, held by its
// creator, and deletes itself at the last release.
//
//   class Factory final : public QuilUnknown<IClassFactory, &IID_IClassFactory> { ... };
#pragma once

#include <objbase.h>

template <typename Interface, const IID* InterfaceId, const IID* AlsoId = &IID_IUnknown>
class QuilUnknown : public Interface {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, *InterfaceId) || IsEqualIID(iid, *AlsoId)) {
            *object = static_cast<Interface*>(this);
            this->AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG left = InterlockedDecrement(&references_);
        if (left == 0) delete this;
        return static_cast<ULONG>(left);
    }

protected:
    QuilUnknown() = default;
    virtual ~QuilUnknown() = default;

private:
    LONG references_ = 1;
};
