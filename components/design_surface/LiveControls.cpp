/*
 * Keeps one LiveControl per document control, built from that control's block. The runtime makes a
 * built-in control from a one-control form text only when asked; ActiveX controls are made at
 * once. Apply compares each control's key (its block without its place, plus the shapes that
 * follow it) with the stored one. From that it chooses to move the picture, make the control
 * again, or rebuild everything when the form's own key changed. Each step that changes what is
 * shown pushes old and new footprints into the caller's dirty list, and Order rebuilds the paint
 * order that HitTest walks backwards.
 */
#include "LiveControls.h"

#include <algorithm>
#include <cstdint>

#include "ActiveXTypeInfo.h"
#include "FormEditing.h"
#include "SurfaceGeometry.h"
#include "quil/QuilActiveXHost.h"
#include "quil/form/ControlKinds.h"

namespace corvane {
namespace {

// Handed to the reader instead of a blob table when the text names no blob or the document's blobs
// cannot be read.
constexpr char kNoBlobs[4] = {0, 0, 0, 0};

// How far a control's picture may reach past its rectangle (an edit field's sunken frame):
// a control this close to an area is made before the area is shown.
constexpr int kPictureReach = 8;

// What the runtime will make of a built-in kind, known before it is made: the running form
// paints windowless controls under windowed ones, so hit-testing needs this from the start.
ControlFamily ExpectedFamily(std::string_view kindKey) {
    // A kind the built-in table does not know is taken as an ActiveX class. A known kind without a
    // runtime class has nothing to make and becomes a placeholder.
    const quil::form::ControlKind* kind = quil::form::FindControlKind(kindKey);
    if (!kind) return ControlFamily::Windowed;  // an ActiveX control, made at once
    if (!kind->runtimeClass) return ControlFamily::Missing;
    const std::string_view runtimeClass = kind->runtimeClass;
    return runtimeClass == "QuilLabel" || runtimeClass == "QuilImage" ? ControlFamily::Windowless
                                                                       : ControlFamily::Windowed;
}

// An ActiveX control's state lives in its object: it is made with the form, not on demand.
bool MadeAtOnce(std::string_view kindKey) { return quil::form::FindControlKind(kindKey) == nullptr; }

// Only (Left) and (Top) count as the place. Other geometry lines stay in the key, so a resize
// makes the picture again while a move does not.
bool IsPlaceLine(const FormLine& line) {
    const Statement statement = SplitStatement(line.text);
    return statement.form == LineForm::Property && (statement.key == "(Left)" || statement.key == "(Top)");
}

// Every line ends in a carriage return. With withoutPlace, the first line is copied, then the
// leading run of geometry properties without the place lines. From the first line that is not a
// geometry property, everything is copied as it is.
void AppendLines(const FormBlock& block, std::string& text, bool withoutPlace) {
    const auto& lines = block.Lines();
    std::size_t i = 0;
    if (withoutPlace && !lines.empty()) {
        text += lines[0].text;
        text += '\r';
        // Only the leading geometry run places the control for the runtime's reader.
        for (i = 1; i < lines.size(); ++i) {
            const Statement statement = SplitStatement(lines[i].text);
            if (statement.form != LineForm::Property || !IsGeometryKey(statement.key)) break;
            if (IsPlaceLine(lines[i])) continue;
            text += lines[i].text;
            text += '\r';
        }
    }
    for (; i < lines.size(); ++i) {
        text += lines[i].text;
        text += '\r';
    }
}

RECT ToRECT(const Rect& rect) { return RECT{rect.left, rect.top, rect.right, rect.bottom}; }

// Fills and frames the control's rectangle in system colours, then writes its name over its kind
// in grey, inset three pixels sideways and two vertically. Text that does not fit is cut with an
// ellipsis, and the previous font is put back.
void DrawPlaceholder(HDC dc, const LiveControl& live) {
    RECT area = ToRECT(live.rect);
    FillRect(dc, &area, GetSysColorBrush(COLOR_BTNFACE));
    FrameRect(dc, &area, GetSysColorBrush(COLOR_BTNSHADOW));
    InflateRect(&area, -3, -2);
    const HGDIOBJ previous = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    const std::string text = live.name + "\n" + live.kind;
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &area, DT_LEFT | DT_TOP | DT_NOPREFIX | DT_END_ELLIPSIS);
    SelectObject(dc, previous);
}

// The controls whose place in the order changed against the others: those outside the
// longest run of controls that kept their order (a brought-to-front control, not the
// thousand behind it that merely moved up one place).
std::vector<std::size_t> Reordered(const std::vector<int>& oldRanks) {
    // Patience sorting: tails[k] is the index ending the best run of length k + 1.
    std::vector<std::size_t> tails, previous(oldRanks.size(), SIZE_MAX);
    // Negative ranks mark new controls and are passed over. Example: ranks 1, 2, 3, 0 build tails
    // 0, 1, 2, then rank 0 replaces tails[0]. The chain back from tails.back() keeps indexes 2, 1
    // and 0, so only index 3 is reported as moved.
    for (std::size_t i = 0; i < oldRanks.size(); ++i) {
        if (oldRanks[i] < 0) continue;
        auto at = std::lower_bound(tails.begin(), tails.end(), oldRanks[i],
                                   [&](std::size_t index, int rank) { return oldRanks[index] < rank; });
        if (at != tails.begin()) previous[i] = *(at - 1);
        if (at == tails.end()) tails.push_back(i);
        else *at = i;
    }
    std::vector<bool> kept(oldRanks.size(), false);
    for (std::size_t i = tails.empty() ? SIZE_MAX : tails.back(); i != SIZE_MAX; i = previous[i]) kept[i] = true;
    std::vector<std::size_t> moved;
    for (std::size_t i = 0; i < oldRanks.size(); ++i)
        if (oldRanks[i] >= 0 && !kept[i]) moved.push_back(i);
    return moved;
}

// The first live control of an ActiveX class tells the form model what the class has, so
// its property sets list every property and event, also before the block writes them.
void DescribeClassOnce(const std::string& kind, QuilControl& runtime) {
    auto* activeX = dynamic_cast<QuilActiveXHost*>(&runtime);
    if (!activeX || ActiveXKindRegistered(kind)) return;
    ActiveXKindInfo info;
    if (DescribeActiveXClass(activeX->GetControlUnknown(), info)) RegisterActiveXKind(kind, std::move(info));
}

}  // namespace

Rect LiveControl::Placement() const {
    // The image's offsets are measured from the rectangle's corner. A rectangle at left 10 with
    // offsetX -2 and width 104 gives left 8, right 112.
    if (image.Empty()) return rect;
    return Rect{rect.left + image.offsetX, rect.top + image.offsetY, rect.left + image.offsetX + image.width,
                rect.top + image.offsetY + image.height};
}

// A shape is first made at least one pixel wide and high, then widened by 8. Any other control
// covers its rectangle together with where its picture lies.
Rect LiveControl::Footprint() const {
    // Shapes draw their outline around their rectangle; a line of no height still shows.
    if (family == ControlFamily::Shape) return Inflate(Rect{rect.left, rect.top, std::max(rect.right, rect.left + 1),
                                                            std::max(rect.bottom, rect.top + 1)},
                                                       8);
    return Union(rect, Placement());
}

LiveControls::LiveControls(const FormDocument& document) : document_(document) {}

LiveControls::~LiveControls() { Clear(); }

void LiveControls::Clear() {
    // The controls go before the window they live on.
    paintOrder_.clear();
    byId_.clear();
    controls_.clear();
    painter_.reset();
    if (host_.m_hWnd) DestroyWindow(host_.m_hWnd);
}

bool LiveControls::Attach(HWND surface) {
    if (!host_.Create(surface)) return false;
    painter_ = std::make_unique<ControlPainter>(host_.m_hWnd);
    return true;
}

std::string LiveControls::FormKey() const {
    // What the controls take from the form, and what the form's own picture is.
    const FormBlock& form = document_.Form();
    std::string key;
    for (const char* name : {"BackColor", "ForeColor", "Picture"}) {
        key += form.Value(name, "-");
        key += '|';
    }
    const int font = form.FindProperty("Font");
    // Up to eight lines are taken from the Font property's line on, fewer when the form ends
    // sooner.
    if (font >= 0)
        for (std::size_t i = static_cast<std::size_t>(font); i < form.Lines().size() && i < static_cast<std::size_t>(font) + 8; ++i)
            key += form.Lines()[i].text + "|";
    // A value naming a blob depends on the blob table, so the blob count joins the key and a
    // change in count changes it.
    if (key.find("BLOB:") != std::string::npos) key += std::to_string(document_.Blobs().Count());
    return key;
}

// Each shape block following the control, up to the next non-shape block, is part of the key. A
// change to such a shape therefore shows up in the key of the control before it.
std::string LiveControls::KeyOf(std::size_t index) const {
    std::string key;
    AppendLines(document_.ControlAt(index), key, true);
    // A shape after a control is part of the control's block for the runtime's reader.
    for (std::size_t next = index + 1; next < document_.ControlCount(); ++next) {
        const FormBlock& block = document_.ControlAt(next);
        if (!quil::form::IsShapeKey(block.Kind())) break;
        AppendLines(block, key, false);
    }
    return key;
}

// Unlike the key, this text keeps the place lines so the reader can place the control. The one
// control becomes the reader's entry 1 in LoadRuntime.
std::string LiveControls::TextFor(std::size_t index) const {
    std::string text = "BeginForm Form\r";
    AppendLines(document_.ControlAt(index), text, false);
    for (std::size_t next = index + 1; next < document_.ControlCount(); ++next) {
        const FormBlock& block = document_.ControlAt(next);
        if (!quil::form::IsShapeKey(block.Kind())) break;
        AppendLines(block, text, false);
    }
    text += "EndForm\r";
    return text;
}

// The returned reference is to blobBytes_. It is saved again only after Apply or Rebuild resets
// blobCount_ to -1.
const std::string& LiveControls::BlobsFor(const std::string& text) {
    static const std::string none(kNoBlobs, sizeof kNoBlobs);
    if (text.find("BLOB:") == std::string::npos || !document_.Blobs().Readable()) return none;
    // Built once per change: blobs are added and taken away only between changes.
    if (blobCount_ < 0) {
        blobBytes_ = document_.SaveBlobs();
        blobCount_ = document_.Blobs().Count();
    }
    return blobBytes_;
}

// When reading the form block fails, the host gets null. picture_ then stays empty, since it is
// reset before the early return.
void LiveControls::ApplyForm() {
    std::string text = "BeginForm Form\r";
    AppendLines(document_.Form(), text, false);
    text += "EndForm\r";
    const std::string& blobs = BlobsFor(text);
    QuilComPtr<QuilFormReader> reader = QuilFormReader::Create();
    const bool read = reader->OpenBytes(text.data(), text.size(), blobs.data(), blobs.size());
    host_.ApplyForm(read ? reader.Get() : nullptr);
    backColor_ = host_.GetBackColor();
    picture_.Reset();
    if (!read) return;
    // The variant starts as an empty dispatch. A dispatch returned by Read is asked for IPicture,
    // which picture_ then holds.
    QuilVariant picture;
    V_VT(picture.Get()) = VT_DISPATCH;
    V_DISPATCH(picture.Get()) = nullptr;
    if (SUCCEEDED(reader->Read(L"Picture", picture.Get(), nullptr)) && picture.Dispatch())
        picture.Dispatch()->QueryInterface(IID_IPicture, picture_.PutVoid());
}

void LiveControls::Rebuild(DirtyAreas& dirty) {
    blobCount_ = -1;
    // Old footprints are pushed before the objects go. The very large rectangle at the end makes
    // the whole form dirty as well.
    for (const auto& live : controls_) dirty.push_back(live->Footprint());
    paintOrder_.clear();
    byId_.clear();
    controls_.clear();
    formKey_ = FormKey();
    ApplyForm();
    controls_.reserve(document_.ControlCount());
    for (std::size_t i = 0; i < document_.ControlCount(); ++i) {
        auto live = std::make_unique<LiveControl>();
        live->id = document_.ControlAt(i).Id();
        // Make is called without made, so here only ActiveX controls get an object and a picture.
        Make(*live, i);
        byId_[live->id] = live.get();
        controls_.push_back(std::move(live));
    }
    shapes_.Build(document_);
    Order();
    dirty.push_back(Rect{-1000000, -1000000, 1000000, 1000000});
}

void LiveControls::Apply(const FormChange& change, DirtyAreas& dirty) {
    blobCount_ = -1;
    // A reload rebuilds everything. So does a form change that alters the form's key, since the
    // controls take colours and font from the form. A form change that leaves the key alone is
    // skipped in the loop below.
    if (change.reloaded) {
        Rebuild(dirty);
        return;
    }
    const bool formChanged = std::find(change.changed.begin(), change.changed.end(), kFormId) != change.changed.end();
    if (formChanged && FormKey() != formKey_) {
        Rebuild(dirty);
        return;
    }
    bool shapesChanged = false;
    std::vector<ControlId> remake;
    if (change.structure) {
        std::vector<std::unique_ptr<LiveControl>> ordered;
        ordered.reserve(document_.ControlCount());
        std::unordered_map<ControlId, std::unique_ptr<LiveControl>> old;
        std::unordered_map<ControlId, int> oldRank;
        for (auto& live : controls_) {
            oldRank.emplace(live->id, static_cast<int>(oldRank.size()));
            old.emplace(live->id, std::move(live));
        }
        std::vector<int> ranks;
        controls_.clear();
        byId_.clear();
        for (std::size_t i = 0; i < document_.ControlCount(); ++i) {
            const ControlId id = document_.ControlAt(i).Id();
            auto found = old.find(id);
            std::unique_ptr<LiveControl> live;
            // A control found by id keeps its object and picture. An unknown id gets an empty
            // LiveControl and is made below.
            if (found != old.end()) {
                live = std::move(found->second);
                old.erase(found);
                // Another neighbour may have become part of its block: look again.
                if (live->family != ControlFamily::Shape && KeyOf(i) != live->key) remake.push_back(id);
            } else {
                live = std::make_unique<LiveControl>();
                live->id = id;
                remake.push_back(id);
            }
            byId_[id] = live.get();
            ordered.push_back(std::move(live));
            const auto rank = oldRank.find(id);
            ranks.push_back(rank == oldRank.end() ? -1 : rank->second);
        }
        controls_ = std::move(ordered);
        // Footprints are dirtied for controls outside the longest run of kept order and for every
        // removed control. The removed ones are destroyed when old goes out of scope.
        for (const std::size_t index : Reordered(ranks)) dirty.push_back(controls_[index]->Footprint());
        for (auto& [id, live] : old) {
            dirty.push_back(live->Footprint());
            shapesChanged |= live->family == ControlFamily::Shape;
        }
        shapesChanged = true;  // the order of the shapes, at least, may have changed
    }
    for (const ControlId id : change.changed) {
        if (id == kFormId) continue;
        const int index = document_.IndexOf(id);
        LiveControl* live = Find(id);
        if (index < 0 || !live) continue;
        const FormBlock& block = document_.ControlAt(static_cast<std::size_t>(index));
        // A shape has no object. Its old and new footprints are dirty, its key is cleared, and the
        // shape table is built again after the loop.
        if (quil::form::IsShapeKey(block.Kind())) {
            shapesChanged = true;
            dirty.push_back(live->Footprint());
            live->rect = ControlRect(block);
            live->key.clear();
            dirty.push_back(live->Footprint());
            // The control before it reads the shape's lines as its own.
            for (int before = index - 1; before >= 0; --before) {
                const FormBlock& previous = document_.ControlAt(static_cast<std::size_t>(before));
                if (quil::form::IsShapeKey(previous.Kind())) continue;
                if (LiveControl* owner = Find(previous.Id()); owner && KeyOf(static_cast<std::size_t>(before)) != owner->key)
                    remake.push_back(previous.Id());
                break;
            }
            continue;
        }
        if (std::string key = KeyOf(static_cast<std::size_t>(index)); key != live->key) {
            // While a KeptObject mark names this control and it has an object, the new text
            // becomes its key and only the picture is made again.
            if (id == kept_ && live->runtime) {
                // The block took the object's own state: the object stays.
                dirty.push_back(live->Footprint());
                live->key = std::move(key);
                live->rect = ControlRect(block);
                Render(*live);
                dirty.push_back(live->Footprint());
                continue;
            }
            remake.push_back(id);
            continue;
        }
        // With an unchanged key only the place can differ. The picture moves with it, and both
        // footprints become dirty.
        const Rect rect = ControlRect(block);
        if (rect == live->rect) continue;
        dirty.push_back(live->Footprint());
        live->rect = rect;
        dirty.push_back(live->Footprint());
    }
    // An id may be pushed twice, as a changed control and as the owner of a changed shape. Sorting
    // and unique leave each id once.
    std::sort(remake.begin(), remake.end());
    remake.erase(std::unique(remake.begin(), remake.end()), remake.end());
    for (const ControlId id : remake) {
        LiveControl* live = Find(id);
        const int index = document_.IndexOf(id);
        if (!live || index < 0) continue;
        // A control that never had a key, object or picture adds no old footprint. Make receives
        // live->made as a copy, read before Make clears the flag.
        if (!live->key.empty() || live->runtime || !live->image.Empty()) dirty.push_back(live->Footprint());
        // One shown keeps being shown; one never shown waits until it is.
        Make(*live, static_cast<std::size_t>(index), live->made);
        dirty.push_back(live->Footprint());
    }
    if (shapesChanged) shapes_.Build(document_);
    if (change.structure || !remake.empty()) Order();
}

// Unmade controls are skipped. Each made one dirties its footprint before and after, since its
// picture may change size.
void LiveControls::Repaint(DirtyAreas& dirty) {
    for (const auto& live : controls_) {
        if (!live->made) continue;
        dirty.push_back(live->Footprint());
        Render(*live);
        dirty.push_back(live->Footprint());
    }
}

// Shapes are never listed. A rectangle is made at least one pixel wide and high, then widened by
// kPictureReach, so thin controls and reaching frames are caught.
std::vector<std::size_t> LiveControls::Unmade(const Rect& area) const {
    std::vector<std::size_t> unmade;
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        const LiveControl& live = *controls_[i];
        if (live.made || live.family == ControlFamily::Shape) continue;
        if (Intersects(Inflate(Rect{live.rect.left, live.rect.top, std::max(live.rect.right, live.rect.left + 1),
                                    std::max(live.rect.bottom, live.rect.top + 1)},
                               kPictureReach),
                       area))
            unmade.push_back(i);
    }
    return unmade;
}

bool LiveControls::LeftToMake(const Rect& within) const { return !Unmade(within).empty(); }

int LiveControls::MakeWithin(const Rect& area, DirtyAreas& dirty) {
    return MakeInTurn(Unmade(area), std::chrono::steady_clock::time_point::max(), dirty);
}

int LiveControls::MakeNearest(const Rect& area, const Rect& within, std::chrono::steady_clock::time_point until,
                              DirtyAreas& dirty) {
    std::vector<std::size_t> wanted = Unmade(within);
    // This is the squared distance between the rectangles, zero where they overlap. Area
    // 0,0,100,100 and a control at 130,40,150,60 give dx 30, dy 0, so 900. The stable sort keeps
    // text order among equal distances.
    const auto distance = [&](std::size_t index) {
        const Rect& r = controls_[index]->rect;
        const std::int64_t dx = std::max({0, area.left - r.right, r.left - area.right});
        const std::int64_t dy = std::max({0, area.top - r.bottom, r.top - area.bottom});
        return dx * dx + dy * dy;
    };
    std::stable_sort(wanted.begin(), wanted.end(),
                     [&](std::size_t a, std::size_t b) { return distance(a) < distance(b); });
    return MakeInTurn(wanted, until, dirty);
}

int LiveControls::MakeInTurn(const std::vector<std::size_t>& wanted, std::chrono::steady_clock::time_point until,
                             DirtyAreas& dirty) {
    if (wanted.empty()) return 0;
    bool familyChanged = false;
    std::size_t made = 0;
    {
        // On a hidden form the runtime creates a control shown at once; on a shown one it
        // creates it hidden and shows it afterwards, which costs as much again.
        const bool shown = host_.m_hWnd && IsWindowVisible(host_.m_hWnd);
        if (shown) ShowWindow(host_.m_hWnd, SW_HIDE);
        while (made < wanted.size()) {
            LiveControl& live = *controls_[wanted[made]];
            const ControlFamily expected = live.family;
            LoadRuntime(live, wanted[made]);
            familyChanged |= live.family != expected;
            ++made;
            // The clock is checked after each control is made, so at least one is made even when
            // until has already passed.
            if (std::chrono::steady_clock::now() >= until) break;
        }
        if (shown) ShowWindow(host_.m_hWnd, SW_SHOWNA);
    }
    // Some of the system's controls draw only while they are shown.
    for (std::size_t i = 0; i < made; ++i) {
        LiveControl& live = *controls_[wanted[i]];
        Render(live);
        // Each footprint is pushed after its picture is made, so the dirty area covers the picture
        // where it now lies.
        dirty.push_back(live.Footprint());
    }
    // A control the runtime could not make is drawn as a placeholder among the windowed ones.
    if (familyChanged) Order();
    return static_cast<int>(made);
}

// Everything from a previous making is dropped first. A shape keeps only its kind, name, rectangle
// and key.
void LiveControls::Make(LiveControl& live, std::size_t index, bool made) {
    live.runtime.reset();
    live.image = ControlImage{};
    live.made = false;
    const FormBlock& block = document_.ControlAt(index);
    live.kind = std::string(block.Kind());
    live.name = std::string(block.Name());
    live.rect = ControlRect(block);
    live.key = KeyOf(index);
    if (quil::form::IsShapeKey(live.kind)) {
        live.family = ControlFamily::Shape;
        return;
    }
    live.family = ExpectedFamily(live.kind);
    if (made || MadeAtOnce(live.kind)) Realize(live, index);
}

void LiveControls::Realize(LiveControl& live, std::size_t index) {
    LoadRuntime(live, index);
    Render(live);
}

// made is set before anything can fail, so a control the runtime cannot make is not asked for
// again. Its family stays Missing, and Render draws a placeholder for it.
void LiveControls::LoadRuntime(LiveControl& live, std::size_t index) {
    live.made = true;
    live.family = ControlFamily::Missing;
    const std::string text = TextFor(index);
    const std::string& blobs = BlobsFor(text);
    QuilComPtr<QuilFormReader> reader = QuilFormReader::Create();
    std::unique_ptr<QuilControl> runtime = NewRuntimeControl(live.kind);
    if (runtime && painter_ && reader->OpenBytes(text.data(), text.size(), blobs.data(), blobs.size()) &&
        reader->GetControlCount() >= 1) {
        const char* kind = nullptr;
        const char* name = nullptr;
        RECT rect{};
        reader->GetControlEntry(1, &kind, &name, &rect);
        reader->SelectBlock(1);
        runtime->SetParentWindow(&host_);
        runtime->SetName(name ? name : "");
        // Only a successful load stores the object and sets the family from what the runtime
        // actually made.
        if (runtime->Load(kind, static_cast<int>(live.id), rect, reader.Get())) {
            runtime->SetKind(kind);
            // The designer shows every control, also those the running form hides.
            if (runtime->m_hWnd) {
                // A windowed control whose style lacks WS_VISIBLE is shown without activation. A
                // windowless one is shown through the runtime when neither visibility test holds.
                if (!(GetWindowLongPtrA(runtime->m_hWnd, GWL_STYLE) & WS_VISIBLE))
                    ShowWindow(runtime->m_hWnd, SW_SHOWNOACTIVATE);
            } else if (!runtime->IsVisible() && !runtime->IsWindowlessVisible()) {
                runtime->Show(TRUE);
            }
            live.family = runtime->IsWindowless() ? ControlFamily::Windowless : ControlFamily::Windowed;
            DescribeClassOnce(live.kind, *runtime);
            live.runtime = std::move(runtime);
        }
    }
}

// Clearing first means a shape, or a missing painter, leaves the control with no picture.
void LiveControls::Render(LiveControl& live) {
    live.image = ControlImage{};
    if (!painter_ || live.family == ControlFamily::Shape) return;
    const RECT model = ToRECT(live.rect);
    if (live.family == ControlFamily::Missing || !live.runtime) {
        live.image = painter_->PaintDrawn(model, [&](HDC dc) { DrawPlaceholder(dc, live); });
        return;
    }
    QuilControl& runtime = *live.runtime;
    const RECT own = runtime.GetRect();
    auto* activeX = dynamic_cast<QuilActiveXHost*>(&runtime);
    QuilComPtr<IViewObject> view;
    // An ActiveX control offering IViewObject is drawn through it. Other windowed controls are
    // captured from their window.
    if (activeX && activeX->GetControlUnknown())
        activeX->GetControlUnknown()->QueryInterface(IID_IViewObject, view.PutVoid());
    if (live.family == ControlFamily::Windowless) {
        live.image = painter_->PaintDrawn(own, [&](HDC dc) { runtime.Draw(dc); });
    } else if (view) {
        live.image = painter_->PaintDrawn(own, [&](HDC dc) {
            const RECTL bounds{own.left, own.top, own.right, own.bottom};
            // lindex -1 asks for the whole object, drawn into the object's own rectangle.
            view->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, dc, &bounds, nullptr, nullptr, 0);
        });
    } else {
        // The capture is placed at the model rectangle, so its offsets stay zero from the reset
        // above.
        live.image = painter_->PaintWindow(runtime.m_hWnd, model);
        return;
    }
    // The other pictures are drawn at the object's own rectangle. An object at left 8 for a model
    // rectangle at left 10 gives offsetX -2.
    live.image.offsetX = own.left - model.left;
    live.image.offsetY = own.top - model.top;
}

// Shapes are left out, and HitTest checks them separately. Missing controls go with the windowed
// ones, as placeholders.
void LiveControls::Order() {
    paintOrder_.clear();
    for (const auto& live : controls_)
        if (live->family == ControlFamily::Windowless) paintOrder_.push_back(live.get());
    for (const auto& live : controls_)
        if (live->family == ControlFamily::Windowed || live->family == ControlFamily::Missing)
            paintOrder_.push_back(live.get());
}

LiveControl* LiveControls::Find(ControlId id) const {
    const auto found = byId_.find(id);
    return found == byId_.end() ? nullptr : found->second;
}

ControlId LiveControls::HitTest(int x, int y) const {
    // Walking from the end finds the control painted last, the topmost, first.
    for (auto it = paintOrder_.rbegin(); it != paintOrder_.rend(); ++it)
        if (Contains((*it)->rect, x, y)) return (*it)->id;
    // Shapes lie under every control; thin lines are caught within a few pixels.
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
        const LiveControl& live = **it;
        if (live.family != ControlFamily::Shape) continue;
        const Rect& r = live.rect;
        // Each shape is made at least one pixel wide and high, then widened by two. Later shapes
        // in text order are tested first.
        if (Contains(Inflate(Rect{r.left, r.top, std::max(r.right, r.left + 1), std::max(r.bottom, r.top + 1)}, 2), x, y))
            return live.id;
    }
    return kNoControl;
}

QuilActiveXHost* LiveControls::ActiveX(ControlId id) const {
    LiveControl* live = Find(id);
    // Null when the id is unknown, the control has no object, or the object is not an ActiveX
    // host.
    return live && live->runtime ? dynamic_cast<QuilActiveXHost*>(live->runtime.get()) : nullptr;
}

}  // namespace corvane
