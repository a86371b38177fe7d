// The runtime's control objects behind the surface, one per control of the form document,
// kept in step with the document: a control whose block changed is made again from its
// block only when its picture may have changed; a control that only moved keeps its
// object and its picture. The pictures are made as soon as a control is made.
//
// Making a runtime control and printing its picture is by far the dearest part of showing
// a form, so a built-in control gets its object only once some of it is about to be shown
// (MakeWithin), or the surface has time for it (MakeNearest); until then it is known from
// its block alone (kind, name, rectangle), which is all hit-testing, selecting, moving and
// sizing need. ActiveX controls are made at once:
// their live object is their state, which saving and their property pages read.
#pragma once

#include <windows.h>
#include <olectl.h>

#include <chrono>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "ControlImage.h"
#include "FormDocument.h"
#include "Geometry.h"
#include "RuntimeHost.h"
#include "ShapeTable.h"
#include "quil/QuilOwners.h"

class QuilActiveXHost;

namespace corvane {

using DirtyAreas = std::vector<Rect>;

struct LiveControl {
    ControlId id = kNoControl;
    std::string kind;
    std::string name;
    ControlFamily family = ControlFamily::Missing;
    Rect rect;        // the control's rectangle in the model (form pixels)
    std::string key;  // what its picture is made from: its block without its place
    // Whether the runtime object and the picture were made (shapes need neither).
    bool made = false;
    std::unique_ptr<QuilControl> runtime;
    ControlImage image;
    // Where the picture lies on the form (the rectangle for shapes).
    Rect Placement() const;
    // Everything the control may cover on the form, handles aside.
    Rect Footprint() const;
};

class LiveControls {
public:
    explicit LiveControls(const FormDocument& document);
    ~LiveControls();
    LiveControls(const LiveControls&) = delete;
    LiveControls& operator=(const LiveControls&) = delete;

    // Makes the window the controls live on, inside the surface.
    bool Attach(HWND surface);
    HWND HostWindow() const { return host_.m_hWnd; }

    // Every control made again (after a load, or when the form's colours or font changed).
    void Rebuild(DirtyAreas& dirty);
    // Brings the controls in line with a change of the document.
    void Apply(const FormChange& change, DirtyAreas& dirty);
    // Every picture made again from the controls as they are.
    void Repaint(DirtyAreas& dirty);
    // Makes the controls not made yet that may cover part of area (form pixels); their
    // places become dirty. Returns how many were made.
    int MakeWithin(const Rect& area, DirtyAreas& dirty);
    // Makes the controls not made yet that may cover part of within, those nearest to area
    // first, until the time is up (at least one). Returns how many were made.
    int MakeNearest(const Rect& area, const Rect& within, std::chrono::steady_clock::time_point until,
                    DirtyAreas& dirty);
    // Whether a control that may cover part of within is not made yet.
    bool LeftToMake(const Rect& within) const;
    // The control's block is about to take the state its live object has (an ActiveX
    // control saving itself): while the mark lives, the next change to it keeps the
    // object, only its picture is made again.
    class KeptObject {
    public:
        KeptObject(LiveControls& controls, ControlId id) : controls_(controls) { controls_.kept_ = id; }
        ~KeptObject() { controls_.kept_ = kNoControl; }
        KeptObject(const KeptObject&) = delete;
        KeptObject& operator=(const KeptObject&) = delete;

    private:
        LiveControls& controls_;
    };
    [[nodiscard]] KeptObject Keep(ControlId id) { return KeptObject(*this, id); }
    // The controls and their window go (before the surface's window does).
    void Clear();

    // Windowless controls in text order, then windowed ones in text order: the order the
    // running form paints them in.
    const std::vector<LiveControl*>& PaintOrder() const { return paintOrder_; }
    LiveControl* Find(ControlId id) const;
    // The topmost control drawn at a form pixel (controls over shapes), or kNoControl.
    ControlId HitTest(int x, int y) const;

    const ShapeTable& Shapes() const { return shapes_; }
    COLORREF BackColor() const { return backColor_; }
    IPicture* Picture() const { return picture_.Get(); }
    QuilActiveXHost* ActiveX(ControlId id) const;

private:
    std::string FormKey() const;
    std::string KeyOf(std::size_t index) const;
    void ApplyForm();
    // Takes the control's kind, name, place and key from its block; makes its object and
    // picture when it had them, when made is asked for, or when it is an ActiveX control.
    void Make(LiveControl& live, std::size_t index, bool made = false);
    void Realize(LiveControl& live, std::size_t index);
    // The controls not made yet that may cover part of area (indexes in text order).
    std::vector<std::size_t> Unmade(const Rect& area) const;
    // Makes the controls at these indexes in turn until the time is up; returns how many.
    int MakeInTurn(const std::vector<std::size_t>& wanted, std::chrono::steady_clock::time_point until,
                   DirtyAreas& dirty);
    // The runtime object alone, without its picture.
    void LoadRuntime(LiveControl& live, std::size_t index);
    void Render(LiveControl& live);
    std::string TextFor(std::size_t index) const;
    const std::string& BlobsFor(const std::string& text);
    void Order();

    const FormDocument& document_;
    DesignHostForm host_;
    std::unique_ptr<ControlPainter> painter_;
    std::vector<std::unique_ptr<LiveControl>> controls_;  // text order
    std::unordered_map<ControlId, LiveControl*> byId_;
    std::vector<LiveControl*> paintOrder_;
    ShapeTable shapes_;
    std::string formKey_;
    COLORREF backColor_ = 0;
    QuilComPtr<IPicture> picture_;
    std::string blobBytes_;
    int blobCount_ = -1;
    ControlId kept_ = kNoControl;
};

}  // namespace corvane
