// The surface's window and everything behind it: the form document, the runtime's
// controls, the composed picture, the gestures. DesignSurface is its public face.
#pragma once

#include <windows.h>

#include <functional>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DesignSurface.h"
#include "FormCanvas.h"
#include "FormDocument.h"
#include "LiveControls.h"
#include "SurfaceGestures.h"

namespace corvane {

class SurfaceWindow final : private GestureListener {
public:
    static std::unique_ptr<SurfaceWindow> Create(HWND parent, const RECT& place);
    ~SurfaceWindow() override;
    SurfaceWindow(const SurfaceWindow&) = delete;
    SurfaceWindow& operator=(const SurfaceWindow&) = delete;

    HWND Window() const { return window_; }
    FormDocument& Document() { return document_; }
    const FormDocument& Document() const { return document_; }
    LiveControls& Live() { return live_; }
    SurfaceEvents events;

    // ---- files (SurfaceCommands.cpp) ----
    bool Load(const std::filesystem::path& file);
    bool Save(const std::filesystem::path& file);
    const std::filesystem::path& FileName() const { return file_; }
    const std::string& LastError() const { return error_; }
    bool createBackup = false;

    // ---- settings ----
    int GridSizeX() const { return gridX_; }
    int GridSizeY() const { return gridY_; }
    void SetGrid(int x, int y);
    bool ShowGrid() const { return showGrid_; }
    void SetShowGrid(bool show);
    int Zoom() const { return zoom_; }
    bool SetZoom(int zoom);
    int Tool() const { return gestures_.Tool(); }
    void SetTool(int index, std::string kindKey);

    // ---- commands (SurfaceCommands.cpp) ----
    bool Cut(HWND owner);
    bool Copy(HWND owner);
    bool Paste(HWND owner);
    bool Delete();
    bool Duplicate();
    bool Undo();
    bool Redo();
    void Align(AlignEdge edge);
    void SizeTo(SizeRule rule);
    void BringToFront();
    void SendToBack();
    void SelectAll(bool select);
    // A control made at a rectangle; ActiveX controls save their first state into their block.
    std::optional<PropertySet> CreateControlAt(std::string_view kindKey, const Rect& rect, int status);
    bool CommitActiveX(ControlId id);
    // (SurfacePropertyPages.cpp)
    PagesShown ShowPropertyPages(ControlId id, HWND owner);
    PropertyFrame propertyFrame;  // none: the system's frame
    void Refresh();

    // The composed form picture (composing what is pending first).
    std::uint32_t CanvasPixel(int x, int y);

private:
    // Runs an undo or redo; when the form's size changed, says so as a change of "(Width)".
    bool TellFormSizeAfter(const std::function<bool()>& step);
    SurfaceWindow();
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM w, LPARAM l);
    LRESULT HandleMessage(UINT message, WPARAM w, LPARAM l);

    // ---- input (SurfaceInput.cpp) ----
    void OnButtonDown(int button, WPARAM keys, int x, int y, bool doubleClick);
    void OnMouseMove(int x, int y);
    void OnButtonUp(int button, WPARAM keys, int x, int y);
    bool OnKeyDown(WPARAM key);
    bool OnSetCursor();
    GestureHit HitAt(int x, int y) const;
    void SelectInTabOrder(int direction);
    void StatusFor(const Rect& rect);

    // ---- painting (SurfacePaint.cpp) ----
    void OnPaint();
    // Paints area (window pixels) with the controls near ready (window pixels) made first.
    void PaintArea(HDC target, const RECT& area, const Rect& ready);
    void DrawOverlays(HDC dc, const RECT& area);
    bool EnsureBackBuffer(int width, int height);
    // The part of the client area its ancestors let show (window pixels).
    Rect ShownArea() const;
    // Makes the runtime's controls that lie in an area (window pixels) or within margin
    // form pixels of it; painting is the area (window pixels) being painted, if any.
    void MakeControlsNear(const Rect& windowArea, int margin = 0, const Rect& painting = {});
    // Once a paint is on the screen, the controls not made yet are made while the thread
    // has nothing else to do: a chunk of a few milliseconds at a time, nearest to the view
    // first, the next chunk posted when nothing waits and left to a timer when input or a
    // paint does, so neither waits longer than one chunk.
    void ScheduleMakeAhead();
    void MakeAhead();
    // What making ahead may make (form pixels): everything, or only what is near the view.
    Rect MakeAheadLimit(const Rect& formView) const;
    Rect FormArea(const Rect& windowArea) const;
    // Controls made: where they lie is composed again, and shown again where it can be seen
    // outside the area being painted (window pixels), if any.
    void ShowMade(const DirtyAreas& dirty, const Rect& painting);
    static constexpr UINT kMakeAheadMessage = WM_APP + 1;
    static constexpr UINT_PTR kMakeAheadTimer = 1;
    // Composes what is pending within a form area.
    void ComposeCanvas(const Rect& formArea);
    void ResizeCanvas();
    // A form area changed: its picture is composed again and shown.
    void InvalidateForm(const Rect& area);
    void InvalidateAll();
    // Handles and the band: what was drawn goes, what is to be drawn comes.
    void RefreshOverlays();
    std::vector<Rect> OverlayAreas() const;

    // ---- the document's changes (SurfaceChanges.cpp) ----
    void OnDocumentChanged(const FormChange& change);
    void RaiseSelection();
    PropertySet Properties(ControlId id) { return PropertySet(document_, id); }

    // GestureListener
    bool TrackFinished(const Rect& rect) override;
    void PositionChanging(const Rect& rect) override;
    void GestureDone(GestureKind kind, ControlId primary) override;
    void CreateWithTool(const std::string& kindKey, const Rect& rect) override;

    HWND window_ = nullptr;
    FormDocument document_;
    LiveControls live_;
    FormCanvas canvas_;
    SurfaceGestures gestures_;
    int observer_ = 0;
    std::filesystem::path file_;
    std::string error_;

    int gridX_ = 8, gridY_ = 8;  // window pixels
    bool showGrid_ = true;
    int zoom_ = 1;
    int formWidth_ = 0, formHeight_ = 0;

    HDC backDc_ = nullptr;
    HBITMAP backBitmap_ = nullptr;
    HGDIOBJ backPrevious_ = nullptr;
    int backWidth_ = 0, backHeight_ = 0;
    std::vector<Rect> overlays_;  // window pixels of the handles and band drawn last
    bool makeAheadScheduled_ = false;
    bool painted_ = false;  // making ahead waits for the first picture to be on the screen
};

// Whether controls far out of view are made while the thread is idle (on; the tests of what
// scrolling itself makes turn it off). Controls just out of view are made after each paint
// either way.
inline bool makeControlsWhenIdle = true;

}  // namespace corvane
