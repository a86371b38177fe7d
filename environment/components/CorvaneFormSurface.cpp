// The form surface contract kept by Corvane's design surface. This file is the only place
// that sees both the environment's contract and the surface's own face, so the surface can
// change inside without the environment noticing.
#include <utility>

#include "DesignSurface.h"
#include "components/FormSurface.h"

namespace {

// The contract's numbers are the surface's own, so its events pass them on unchanged.
constexpr bool Same(int contract, int own) { return contract == own; }
// If the design surface's button numbers ever drift from the contract's, the build fails here, so
// MouseUp can hand the surface's button value straight to listeners; a left release reported as 1
// stays 1.
static_assert(Same(FormSurface::kLeftButton, corvane::kLeftButton) &&
              Same(FormSurface::kRightButton, corvane::kRightButton) &&
              Same(FormSurface::kMiddleButton, corvane::kMiddleButton));
// The creation bits are distinct powers of two (1, 2, 4, 8), and NewPropertySetCreated forwards
// the status untouched, so these must match bit for bit.
static_assert(Same(FormSurface::kCreatedByCall, corvane::kCreatedByCall) &&
              Same(FormSurface::kCreatedByTool, corvane::kCreatedByTool) &&
              Same(FormSurface::kCreatedByPaste, corvane::kCreatedByPaste) &&
              Same(FormSurface::kCreatedByDuplicate, corvane::kCreatedByDuplicate));

// Adapts the design surface's control list to the contract by forwarding each call unchanged; it
// holds only a reference, so it is valid only while the surface that handed that list out is
// alive.
class CorvaneControls final : public FormSurfaceControls {
public:
    explicit CorvaneControls(corvane::SurfaceControls& own) : own_(own) {}
    int count() const override { return own_.count(); }
    int CountSelected() const override { return own_.CountSelected(); }
    std::optional<corvane::PropertySet> Item(int index) const override { return own_.Item(index); }
    std::optional<corvane::PropertySet> Item(std::string_view name) const override { return own_.Item(name); }
    std::optional<corvane::PropertySet> CreateControl(std::string_view toolKey, std::string_view text, int left, int top,
                                                      int right, int bottom) override {
        return own_.CreateControl(toolKey, text, left, top, right, bottom);
    }
    void SelectAllControls(bool select) override { own_.SelectAllControls(select); }
    void BringSelectedToFront() override { own_.BringSelectedToFront(); }
    void SendSelectedToBack() override { own_.SendSelectedToBack(); }
    // The callback is passed through as is, so returning false from it stops the surface's own
    // enumeration.
    bool EnumControls(const std::function<bool(std::string_view Name, std::string_view szClass)>& callback) const override {
        return own_.EnumControls(callback);
    }

private:
    // Bound in Create to surface_->Controls(); the owner declares controls_ after surface_, so
    // this wrapper is destroyed before the surface it refers to.
    corvane::SurfaceControls& own_;
};

// Every contract method dereferences surface_ unchecked, so an instance is usable only after
// Create has returned true; CreateFormSurface is the only path that guarantees this.
class CorvaneFormSurface final : public FormSurface {
public:
    explicit CorvaneFormSurface(FormSurfaceEvents events) : events_(std::move(events)) {}
    // Deleting copying also suppresses the implicit move, so the object never changes address and
    // the `this` captured by the event lambdas stays valid.
    CorvaneFormSurface(const CorvaneFormSurface&) = delete;
    CorvaneFormSurface& operator=(const CorvaneFormSurface&) = delete;

    bool Create(HWND parent, const RECT& place) {
        // The surface's events reach whoever listens to the contract's, set now or later.
        corvane::SurfaceEvents own;
        // Each lambda looks up events_ when the event fires, and Raise drops the call when that
        // handler is empty.
        own.GotFocus = [this] { Raise(events_.GotFocus); };
        own.SetStatusText = [this](const std::string& text) { Raise(events_.SetStatusText, text); };
        own.DblClick = [this] { Raise(events_.DblClick); };
        own.MouseUp = [this](int button, int shift, int x, int y) { Raise(events_.MouseUp, button, shift, x, y); };
        own.RequestPositionChange = [this](int left, int top, int right, int bottom) {
            Raise(events_.RequestPositionChange, left, top, right, bottom);
        };
        own.TrackFinished = [this](int left, int top, int right, int bottom) {
            Raise(events_.TrackFinished, left, top, right, bottom);
        };
        // The property set is taken by value and moved on, so each listener call gets its own copy
        // without an extra one made here.
        own.SelectionChange = [this](corvane::PropertySet properties) {
            Raise(events_.SelectionChange, std::move(properties));
        };
        own.MultipleSelection = [this] { Raise(events_.MultipleSelection); };
        own.PropertyChange = [this](corvane::PropertySet properties, const std::string& name, const std::string& value) {
            Raise(events_.PropertyChange, std::move(properties), name, value);
        };
        own.NewPropertySetCreated = [this](int status, corvane::PropertySet properties) {
            Raise(events_.NewPropertySetCreated, status, std::move(properties));
        };
        own.Dirty = [this](bool dirty) { Raise(events_.Dirty, dirty); };
        // The lambdas are moved into the surface, which calls them back into this object for as
        // long as it lives.
        surface_ = corvane::DesignSurface::Create(parent, place, std::move(own));
        if (!surface_) return false;
        // Filled only after the surface exists; calling Controls() before a successful Create
        // dereferences an empty optional.
        controls_.emplace(surface_->Controls());
        return true;
    }

    // --- the window ---
    HWND Window() const override { return surface_->Window(); }
    // The whole set is replaced, so a handler left empty in the new set is no longer raised, even
    // if the old set had one.
    void SetEvents(FormSurfaceEvents events) override { events_ = std::move(events); }
    void Refresh() override { surface_->Refresh(); }
    void SetFocus() override { surface_->SetFocus(); }
    void Move(int left, int top, int width, int height) override { surface_->Move(left, top, width, height); }

    // --- the file ---
    bool Load(const std::filesystem::path& file) override { return surface_->Load(file); }
    bool Save(const std::filesystem::path& file) override { return surface_->Save(file); }
    const std::string& LastError() const override { return surface_->LastError(); }
    bool Dirty() const override { return surface_->Dirty(); }
    void SetDirty(bool dirty) override { surface_->SetDirty(dirty); }
    void SetCreateBackup(bool backup) override { surface_->SetCreateBackup(backup); }

    // --- settings ---
    int GridSizeX() const override { return surface_->GridSizeX(); }
    void SetGridSizeX(int pixels) override { surface_->SetGridSizeX(pixels); }
    int GridSizeY() const override { return surface_->GridSizeY(); }
    void SetGridSizeY(int pixels) override { surface_->SetGridSizeY(pixels); }
    int UserPointer() const override { return surface_->UserPointer(); }
    void SetUserPointer(int index, std::string_view kindKey) override { surface_->SetUserPointer(index, kindKey); }
    int Zoom() const override { return surface_->Zoom(); }
    bool SetZoom(int zoom) override { return surface_->SetZoom(zoom); }

    // --- commands ---
    bool Cut(HWND owner) override { return surface_->Cut(owner); }
    bool Copy(HWND owner) override { return surface_->Copy(owner); }
    bool Paste(HWND owner) override { return surface_->Paste(owner); }
    bool Delete() override { return surface_->Delete(); }
    bool Duplicate() override { return surface_->Duplicate(); }
    bool CanPaste() const override { return surface_->CanPaste(); }
    bool Undo() override { return surface_->Undo(); }
    bool Redo() override { return surface_->Redo(); }
    bool CanUndo() const override { return surface_->CanUndo(); }
    bool CanRedo() const override { return surface_->CanRedo(); }
    void Align(corvane::AlignEdge edge) override { surface_->Align(edge); }
    void SizeTo(corvane::SizeRule rule) override { surface_->SizeTo(rule); }

    // --- the form ---
    corvane::PropertySet FormProperties() override { return surface_->FormProperties(); }
    // Returns the same wrapper on every call, so a reference kept by the caller stays valid for
    // the surface's lifetime.
    FormSurfaceControls& Controls() override { return *controls_; }
    corvane::FormDocument& Document() override { return surface_->Document(); }
    HWND Preview(HWND owner) override { return surface_->Preview(owner); }
    // Translates the surface's result into the contract's enum; Failed and any value not listed in
    // the switch end up as Failed.
    PagesShown ShowPropertyPages(std::string_view name, HWND owner) override {
        switch (surface_->ShowPropertyPages(name, owner)) {
        case corvane::PagesShown::Shown: return PagesShown::Shown;
        case corvane::PagesShown::NoPages: return PagesShown::NoPages;
        case corvane::PagesShown::Failed: break;
        }
        return PagesShown::Failed;
    }

    std::uint32_t CanvasPixel(int x, int y) override { return surface_->CanvasPixel(x, y); }

private:
    // Calling an empty std::function would throw std::bad_function_call, so the check lets
    // optional events stay unset.
    template <typename Event, typename... Args>
    static void Raise(const Event& event, Args&&... args) {
        if (event) event(std::forward<Args>(args)...);
    }

    // Declared before surface_, so it is destroyed after it; events the surface raises while being
    // torn down still find events_ intact.
    FormSurfaceEvents events_;
    std::unique_ptr<corvane::DesignSurface> surface_;
    std::optional<CorvaneControls> controls_;
};

}  // namespace

std::unique_ptr<FormSurface> CreateFormSurface(HWND parent, const RECT& place, FormSurfaceEvents events) {
    auto surface = std::make_unique<CorvaneFormSurface>(std::move(events));
    // On failure the unique_ptr deletes the partly built object, and the caller gets null as the
    // header promises.
    if (!surface->Create(parent, place)) return nullptr;
    return surface;
}
