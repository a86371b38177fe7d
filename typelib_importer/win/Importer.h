// The class "Typeforge.Importer": a type library described as XML, then run through up to
// sixteen templates, each result written to the output file of its slot.
#pragma once

#include <windows.h>

#include <array>
#include <optional>
#include <string>

#include "quil/QuilAutomationObject.h"
#include "typeforge.h"

namespace typeforge {

class XmlDocument;

inline constexpr size_t kTemplateSlots = 16;
using PathSlots = std::array<std::wstring, kTemplateSlots>;

// Clears the slots and fills them from an array of paths (strings, or variants that
// convert to text) from its lower bound up; the number taken, 0 for anything else.
long TakePaths(const VARIANT& list, PathSlots& slots);

class Importer final : public QuilAutomationObject<IImporter, &IID_IImporter> {
public:
    Importer() = default;

    HRESULT STDMETHODCALLTYPE get_LastError(BSTR* value) override;
    HRESULT STDMETHODCALLTYPE get_LibName(BSTR* value) override;
    HRESULT STDMETHODCALLTYPE SetTransformFiles(VARIANT files, long* taken) override;
    HRESULT STDMETHODCALLTYPE SetOutputFiles(VARIANT files, long* taken) override;
    HRESULT STDMETHODCALLTYPE ImportCompleteServer(BSTR serverFile, BSTR classPrefix, VARIANT_BOOL* succeeded) override;
    HRESULT STDMETHODCALLTYPE ImportOnlyOneServer(BSTR serverFile, BSTR classPrefix, BSTR classId,
                                                  VARIANT_BOOL* succeeded) override;
    HRESULT STDMETHODCALLTYPE GetLibraryName(BSTR serverFile, BSTR* name) override;
    HRESULT STDMETHODCALLTYPE get_ImportDualInterfaces(VARIANT_BOOL* value) override;
    HRESULT STDMETHODCALLTYPE put_ImportDualInterfaces(VARIANT_BOOL value) override;
    HRESULT STDMETHODCALLTYPE get_LateBinding(VARIANT_BOOL* value) override;
    HRESULT STDMETHODCALLTYPE put_LateBinding(VARIANT_BOOL value) override;

private:
    bool Import(const std::wstring& serverFile, const std::wstring& classPrefix, const std::optional<CLSID>& classId);
    bool TransformInto(const std::wstring& descriptionFile, XmlDocument& description,
                       XmlDocument& templateDocument);

    std::wstring lastError_;
    std::wstring libraryName_;
    PathSlots templates_;
    PathSlots outputs_;
    bool dual_ = true;
    VARIANT_BOOL lateBinding_ = VARIANT_FALSE;
};

}  // namespace typeforge
