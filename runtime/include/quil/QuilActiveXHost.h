// QuilActiveXHost: an ActiveX control on a form. The form creates one for every control
// block whose name no member of the form class has; the block's kind is the control's
// class identifier or programmatic identifier, and the block's lines are the property
// bag the control loads its state from. Windowless controls are drawn and fed messages
// by the form; their events reach the form's event table like those of native controls.
#pragma once

#include <ocidl.h>
#include <olectl.h>

#include "quil/QuilControl.h"

class QuilActiveXSite;
class QuilActiveXEventSink;

class QuilActiveXHost : public QuilControl {
public:
    QuilActiveXHost();
    ~QuilActiveXHost() override;

    BOOL Load(const char* kind, int index, const RECT& rect, QuilFormReader* reader) override;
    void Draw(HDC dc) override;
    int OnMessage(UINT message, WPARAM w, LPARAM l, LRESULT* result) override;
    BOOL CanFocus() override;
    BOOL MatchesMnemonic(const MSG& keyMessage) override;
    void Show(BOOL show) override;
    BOOL IsVisible() override;
    BOOL IsWindowlessVisible() override;
    void DestroyControl() override;
    void Move(int x, int y) override;
    void Resize(int width, int height) override;
    const char* GetClassName() override { return "ACTIVEX"; }
    BOOL WantsSubclass() override { return FALSE; }

    IUnknown* GetControlUnknown() const { return object_.Get(); }
    // The control's own IDispatch (with a reference added), or null.
    IDispatch* GetControlDispatch() const;
    bool IsActive() const { return active_; }
    bool IsWindowlessControl() const { return static_cast<bool>(windowlessObject_); }
    DWORD GetEventCookie() const { return eventCookie_; }

    // For the site objects.
    void SetActive(bool active) { active_ = active; }
    void SetRect(const RECT& rect);
    bool IsShown() const { return visible_; }

private:
    bool ConnectEvents();
    void DisconnectEvents();
    void ApplyRects();

    QuilComPtr<IOleObject> object_;
    QuilComPtr<IOleInPlaceObject> inPlace_;
    QuilComPtr<IOleInPlaceObjectWindowless> windowlessObject_;
    QuilComPtr<IViewObject> view_;
    QuilComPtr<IConnectionPoint> connection_;
    QuilActiveXSite* site_ = nullptr;
    QuilActiveXEventSink* sink_ = nullptr;
    DWORD eventCookie_ = 0;
    bool active_ = false;
    bool clientSiteSet_ = false;
};
