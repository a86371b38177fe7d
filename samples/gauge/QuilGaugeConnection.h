// The gauge's one connection point: the sinks of its event interface.
#pragma once

#include <ocidl.h>

#include <vector>

#include "quil/com/QuilUnknown.h"

class QuilGauge;

class QuilGaugeConnection final : public QuilUnknown<IConnectionPoint, &IID_IConnectionPoint> {
public:
    explicit QuilGaugeConnection(QuilGauge* owner) : owner_(owner) {}
    void Detach();
    // Calls every sink's Invoke with the arguments, last argument first.
    void Fire(DISPID id, VARIANTARG* args, UINT count);
    int SinkCount() const;

    HRESULT STDMETHODCALLTYPE GetConnectionInterface(IID* iid) override;
    HRESULT STDMETHODCALLTYPE GetConnectionPointContainer(IConnectionPointContainer** container) override;
    HRESULT STDMETHODCALLTYPE Advise(IUnknown* sink, DWORD* cookie) override;
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD cookie) override;
    HRESULT STDMETHODCALLTYPE EnumConnections(IEnumConnections**) override { return E_NOTIMPL; }

private:
    QuilGauge* owner_;
    std::vector<IDispatch*> sinks_;  // index + 1 is the cookie; null for a freed slot
};
