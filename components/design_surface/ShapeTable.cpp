/*
 * Turns the document's shape blocks into the runtime's shape records and paints them. Build walks
 * the controls in order and fills a record for each shape block through ShapeRecord. It stores
 * each record's name string and point list in deques, so the pointers in the records stay valid as
 * more entries are added. Records ends with a null-name record. Paint gives the runtime painter
 * only the records whose Extent meets the area being redrawn.
 */
#include "ShapeTable.h"

#include <algorithm>
#include <cstdlib>

#include "FormEditing.h"
#include "SurfaceGeometry.h"
#include "quil/form/ControlKinds.h"

namespace corvane {
namespace {

// A property's value is the block's own value when the block has the key, else the kind's declared
// default read as a leading integer, else 0 when the kind declares no such property.
std::int32_t ValueOr(const FormBlock& block, const quil::form::ControlKind& kind, const char* key) {
    const quil::form::PropertyDef* def = quil::form::FindPropertyDef(kind, key);
    const std::int32_t fallback = def ? LeadingInteger(def->defaultValue) : 0;
    return block.FindProperty(key) >= 0 ? block.IntegerValue(key, fallback) : fallback;
}

// "x,y,f;x,y,f;...": each triple a point relative to the shape's corner; the list ends with
// a point of negative x, as the table wants.
void ReadPoints(std::string_view text, std::vector<QuilShapePoint>& points) {
    // The list always ends with the terminator pushed after the loop, so empty text gives a list
    // holding only {-1,0,0}.
    points.clear();
    while (!text.empty()) {
        // With no ';' left, the rest of the text is the last triple; removing end+1 capped at the
        // size empties the text, so a trailing ';' adds no extra point.
        const std::size_t end = std::min(text.find(';'), text.size());
        std::string_view triple = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        LONG values[3] = {0, 0, 0};
        for (LONG& value : values) {
            const std::size_t comma = std::min(triple.find(','), triple.size());
            value = LeadingInteger(triple.substr(0, comma));
            triple.remove_prefix(std::min(comma + 1, triple.size()));
        }
        // A negative x in the text ends reading early, because the runtime treats it as the end
        // marker anyway. Example: "0,0,1;10,5,0" gives {0,0,1}, {10,5,0}, {-1,0,0}.
        if (values[0] < 0) break;
        points.push_back(QuilShapePoint{values[0], values[1], values[2]});
    }
    points.push_back(QuilShapePoint{-1, 0, 0});
}

}  // namespace

QuilShape ShapeRecord(const FormBlock& block, const char* name, std::vector<QuilShapePoint>& points) {
    QuilShape shape{};
    const quil::form::ControlKind* kind = quil::form::FindControlKind(block.Kind());
    // Non-shape blocks give a zeroed record whose name is null; Build drops such records.
    if (!kind || kind->family != quil::form::KindFamily::Shape) return shape;
    const Rect rect = ControlRect(block);
    shape.name = name;
    shape.kind = kind->shapeKind;
    shape.left = rect.left;
    shape.top = rect.top;
    shape.right = rect.right;
    shape.bottom = rect.bottom;
    shape.borderColor = static_cast<COLORREF>(ValueOr(block, *kind, "BorderColor"));
    shape.fillColor = static_cast<COLORREF>(ValueOr(block, *kind, "FillColor"));
    shape.borderWidth = ValueOr(block, *kind, "BorderWidth");
    // Only lines carry a direction, taken from LineStyle; other shapes keep 0.
    shape.direction = shape.kind == kQuilShapeLine ? ValueOr(block, *kind, "LineStyle") : 0;
    if (shape.kind == kQuilShapePoly) {
        const quil::form::PropertyDef* def = quil::form::FindPropertyDef(*kind, "Points");
        ReadPoints(block.Value("Points", def ? def->defaultValue : ""), points);
        // The record points into the caller's vector, so that vector must outlive the record and
        // must not be reallocated.
        shape.points = points.data();
    }
    return shape;
}

void ShapeTable::Build(const FormDocument& document) {
    // All three containers are cleared together because records point into names_ and points_.
    records_.clear();
    names_.clear();
    points_.clear();
    for (std::size_t i = 0; i < document.ControlCount(); ++i) {
        const FormBlock& block = document.ControlAt(i);
        if (!quil::form::IsShapeKey(block.Kind())) continue;
        // Deques keep earlier strings and point vectors at the same address when new ones are
        // appended, so the pointers given to earlier records stay valid.
        names_.emplace_back(block.Name());
        if (names_.back().empty()) names_.back() = "shape";  // a null name would end the table
        points_.emplace_back();
        const QuilShape shape = ShapeRecord(block, names_.back().c_str(), points_.back());
        // A block that gives no record still leaves its name and point entries behind, which does
        // no harm.
        if (shape.name) records_.push_back(shape);
    }
    // The closing record with a null name ends the table for the runtime.
    records_.push_back(QuilShape{});
}

Rect ShapeTable::Extent(const QuilShape& shape) {
    // The outline grows the area by at least one pixel even for zero or negative border widths.
    const int outline = std::max<int>(1, std::abs(static_cast<int>(shape.borderWidth)));
    Rect extent{std::min(shape.left, shape.right), std::min(shape.top, shape.bottom), std::max(shape.left, shape.right),
                std::max(shape.top, shape.bottom)};
    if (shape.kind == kQuilShapePoly && shape.points)
        for (const QuilShapePoint* point = shape.points; point->x >= 0; ++point)
            extent = Union(extent, Rect{shape.left + point->x, shape.top + point->y, shape.left + point->x + 1,
                                        shape.top + point->y + 1});
    // Example: a shape {10,10,20,20} with border width 3 gives {7,7,24,24}; the extra +1 on the
    // right and bottom covers pen pixels drawn on those edges.
    return Rect{extent.left - outline, extent.top - outline, extent.right + outline + 1, extent.bottom + outline + 1};
}

void ShapeTable::Paint(HDC dc, const Rect& area) const {
    std::vector<QuilShape> reaching;
    // The loop stops before the last record, the terminator.
    for (std::size_t i = 0; i + 1 < records_.size(); ++i)
        if (Intersects(Extent(records_[i]), area)) reaching.push_back(records_[i]);
    if (reaching.empty()) return;
    // The painter needs its own terminator on the filtered list.
    reaching.push_back(QuilShape{});
    QuilPaintShapes(dc, reaching.data());
}

}  // namespace corvane
