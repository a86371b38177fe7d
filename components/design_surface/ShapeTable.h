// The form's shapes as the runtime paints them: records of its shape table, built from the
// shape blocks of the description the way the form's generated code declares them.
#pragma once

#include <windows.h>

#include <deque>
#include <string>
#include <vector>

#include "FormDocument.h"
#include "Geometry.h"
#include "quil/QuilShapes.h"

namespace corvane {

class ShapeTable {
public:
    // Every shape block of the document, in text order.
    void Build(const FormDocument& document);
    // The records, ended by one with a null name: what QuilPaintShapes and the runtime's
    // SetShapeTable take. Valid until the next Build.
    const QuilShape* Records() const { return records_.data(); }
    std::size_t Count() const { return records_.size() - 1; }
    // Paints the shapes that reach into area (form pixels) onto dc.
    void Paint(HDC dc, const Rect& area) const;
    // The area a shape may paint (its rectangle and its outline).
    static Rect Extent(const QuilShape& shape);

private:
    std::vector<QuilShape> records_{QuilShape{}};
    std::deque<std::string> names_;
    std::deque<std::vector<QuilShapePoint>> points_;
};

// A shape block's record (its points, when a polyline, go into points).
QuilShape ShapeRecord(const FormBlock& block, const char* name, std::vector<QuilShapePoint>& points);

}  // namespace corvane
