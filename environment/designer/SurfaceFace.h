// The design surface and its property sets as add-ins see them (IQuilSurface,
// IQuilPropertySet). The faces hold the form document's lifeline and a control's id: once
// the document has closed, or the control was deleted, their calls answer an error.
#pragma once

#include <memory>

#include "PropertySet.h"
#include "quillonenv.h"

class frmDocForm;

// Each returns a new object holding one reference.
IQuilSurface* CreateSurfaceFace(std::shared_ptr<frmDocForm*> document);
IQuilPropertySet* CreatePropertySetFace(std::shared_ptr<frmDocForm*> document, corvane::ControlId id);
IQuilMenuBar* CreateMenuBarFace(std::shared_ptr<frmDocForm*> document);

// The C++ type of an event parameter passed as this variant type ("long", "long*", "BSTR").
const char* CppTypeOfVariant(int variantType);
