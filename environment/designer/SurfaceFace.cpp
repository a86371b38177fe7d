/*
 * Exposes one form document to add-ins through three COM objects: the surface, the property set of
 * one control or of the form, and the menu bar. Each object keeps only a shared lifeline to the
 * document pointer, and PropertySetFace also keeps a control id. Every call goes back through
 * Open, so a document that has closed, or whose surface is gone, answers kFormClosed instead of
 * being touched. A property set is built fresh from the surface's document and the id on each
 * call, so a control deleted between calls answers kNoControl. Text crosses the interface as BSTR
 * and is converted to and from UTF-8 at this edge.
 */
#include "designer/SurfaceFace.h"

#include "base/FaceGuard.h"
#include "base/Utf8.h"
#include "components/FormSurface.h"
#include "designer/MenuBar.h"
#include "designer/frmDocForm.h"
#include "quil/QuilAutomationObject.h"

namespace {

// Codes of the QuillonError thrown inside FaceGuard when the document has closed or the control no
// longer exists.
constexpr long kFormClosed = 8020, kNoControl = 8021;

// A null BSTR reads as empty text. The length comes from SysStringLen, not from a terminator, so
// the whole BSTR is converted.
std::string Utf8(BSTR text) { return ToUtf8(text ? std::wstring_view(text, SysStringLen(text)) : std::wstring_view()); }
// Returns a newly allocated BSTR of exactly the converted length; it is what the interface
// method's caller receives.
BSTR Alloc(const std::string& utf8) {
    const std::wstring text = FromUtf8(utf8);
    return SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}

// Gives back the document, or throws kFormClosed when the lifeline is empty, points to null, or
// the document has no surface.
frmDocForm& Open(const std::shared_ptr<frmDocForm*>& link) {
    frmDocForm* document = link ? *link : nullptr;
    if (!document || !document->Surface()) throw QuillonError(kFormClosed, L"The form document was closed");
    return *document;
}

class PropertySetFace final : public QuilAutomationObject<IQuilPropertySet, &IID_IQuilPropertySet> {
public:
    PropertySetFace(std::shared_ptr<frmDocForm*> link, corvane::ControlId id) : link_(std::move(link)), id_(id) {}

    HRESULT STDMETHODCALLTYPE GetName(BSTR* name) override {
        return With(name, [&](corvane::PropertySet& set) { *name = Alloc(set.GetName()); });
    }
    HRESULT STDMETHODCALLTYPE GetClass(BSTR* kind) override {
        return With(kind, [&](corvane::PropertySet& set) { *kind = Alloc(set.GetClass()); });
    }
    HRESULT STDMETHODCALLTYPE get_IsForm(VARIANT_BOOL* value) override {
        return With(value, [&](corvane::PropertySet& set) { *value = set.IsForm() ? VARIANT_TRUE : VARIANT_FALSE; });
    }
    HRESULT STDMETHODCALLTYPE GetPropertyValue(BSTR name, BSTR* value) override {
        return With(value, [&](corvane::PropertySet& set) { *value = Alloc(set.GetPropertyValue(Utf8(name))); });
    }
    HRESULT STDMETHODCALLTYPE GetPropertyText(BSTR name, BSTR* value) override {
        return With(value, [&](corvane::PropertySet& set) { *value = Alloc(set.GetPropertyText(Utf8(name))); });
    }
    HRESULT STDMETHODCALLTYPE SetPropertyValue(BSTR name, BSTR value, VARIANT_BOOL notify, long* status) override {
        return With(status, [&](corvane::PropertySet& set) {
            *status = set.SetPropertyValue(Utf8(name), Utf8(value), notify != VARIANT_FALSE);
        });
    }
    HRESULT STDMETHODCALLTYPE GetPropertyType(BSTR name, long* type) override {
        return With(type, [&](corvane::PropertySet& set) { *type = set.GetPropertyType(Utf8(name)); });
    }
    HRESULT STDMETHODCALLTYPE AddUserProperty(BSTR name, BSTR value, long* status) override {
        return With(status, [&](corvane::PropertySet& set) { *status = set.AddUserProperty(Utf8(name), Utf8(value)); });
    }
    HRESULT STDMETHODCALLTYPE get_PropertyCount(long* count) override {
        return With(count, [&](corvane::PropertySet& set) { *count = set.PropertyCount(); });
    }
    // The index is 1-based, so i = 1 gives all[0]. An index of 0, a negative one, or one past the
    // count leaves a null BSTR and the call still succeeds.
    HRESULT STDMETHODCALLTYPE get_PropertyName(long i, BSTR* name) override {
        return With(name, [&](corvane::PropertySet& set) {
            const auto all = set.Properties();
            *name = i >= 1 && static_cast<size_t>(i) <= all.size() ? Alloc(all[static_cast<size_t>(i - 1)].name) : nullptr;
        });
    }
    HRESULT STDMETHODCALLTYPE get_EventCount(long* count) override {
        return With(count, [&](corvane::PropertySet& set) { *count = set.EventCount(); });
    }
    HRESULT STDMETHODCALLTYPE get_EventName(long i, BSTR* name) override {
        return With(name, [&](corvane::PropertySet& set) {
            const auto all = set.Events();
            *name = i >= 1 && static_cast<size_t>(i) <= all.size() ? Alloc(all[static_cast<size_t>(i - 1)].name) : nullptr;
        });
    }
    // An index out of range answers dispatch id 0, not an error.
    HRESULT STDMETHODCALLTYPE get_EventDispId(long i, long* id) override {
        return With(id, [&](corvane::PropertySet& set) {
            const auto all = set.Events();
            *id = i >= 1 && static_cast<size_t>(i) <= all.size() ? all[static_cast<size_t>(i - 1)].dispId : 0;
        });
    }
    // Builds "type name" pairs joined by ", ". For example, a long parameter x and a by-reference
    // BSTR s give "long x, BSTR* s". An event without parameters gives an empty string.
    HRESULT STDMETHODCALLTYPE EventParameters(BSTR event, BSTR* parameters) override {
        return With(parameters, [&](corvane::PropertySet& set) {
            std::string list;
            set.EnumerateEventParams(Utf8(event), [&](int, std::string_view name, int type, std::string_view) {
                if (!list.empty()) list += ", ";
                list += std::string(CppTypeOfVariant(type)) + " " + std::string(name);
                return true;
            });
            *parameters = Alloc(list);
        });
    }
    HRESULT STDMETHODCALLTYPE GetEventHandler(BSTR event, BSTR* handler) override {
        return With(handler, [&](corvane::PropertySet& set) { *handler = Alloc(set.GetEventHandler(Utf8(event))); });
    }
    // The handler comes first and the event second, the same order the set's SetEventHandler
    // takes.
    HRESULT STDMETHODCALLTYPE SetEventHandler(BSTR handler, BSTR event, long* status) override {
        return With(status, [&](corvane::PropertySet& set) { *status = set.SetEventHandler(Utf8(handler), Utf8(event)); });
    }
    HRESULT STDMETHODCALLTYPE get_PropertyVisible(BSTR name, VARIANT_BOOL* visible) override {
        return With(visible, [&](corvane::PropertySet& set) {
            *visible = set.PropertyVisible(Utf8(name)) ? VARIANT_TRUE : VARIANT_FALSE;
        });
    }
    // The address of the by-value argument satisfies With's null check, so that check can never
    // fail here.
    HRESULT STDMETHODCALLTYPE put_PropertyVisible(BSTR name, VARIANT_BOOL visible) override {
        return With(&visible, [&](corvane::PropertySet& set) { set.SetPropertyVisible(Utf8(name), visible != VARIANT_FALSE); });
    }
    HRESULT STDMETHODCALLTYPE GetHelpString(BSTR name, BSTR* help) override {
        return With(help, [&](corvane::PropertySet& set) { *help = Alloc(set.GetHelpString(Utf8(name))); });
    }
    // The document's ShowPropertyPages decides the answer for this control's set. It reopens the
    // document through Open inside the body.
    HRESULT STDMETHODCALLTYPE ShowPropertyPages(VARIANT_BOOL* shown) override {
        return With(shown, [&](corvane::PropertySet& set) {
            *shown = Open(link_).ShowPropertyPages(set) ? VARIANT_TRUE : VARIANT_FALSE;
        });
    }

private:
    // Shared path of every method with an out value. A null out pointer answers E_POINTER before
    // anything runs. Otherwise the set is rebuilt from the live document and checked to exist
    // before body writes the result, and any QuillonError on the way is left to FaceGuard.
    template <typename Out, typename Body>
    HRESULT With(Out* out, Body&& body) {
        if (!out) return E_POINTER;
        return FaceGuard([&] {
            corvane::PropertySet set(Open(link_).Surface()->Document(), id_);
            if (!set.Exists()) throw QuillonError(kNoControl, L"The control was deleted");
            body(set);
            return S_OK;
        });
    }
    std::shared_ptr<frmDocForm*> link_;
    corvane::ControlId id_;
};

class SurfaceFace final : public QuilAutomationObject<IQuilSurface, &IID_IQuilSurface> {
public:
    explicit SurfaceFace(std::shared_ptr<frmDocForm*> link) : link_(std::move(link)) {}

    HRESULT STDMETHODCALLTYPE get_FileName(BSTR* path) override {
        return With(path, [&](frmDocForm& document) {
            const std::wstring name = document.FileName();
            *path = SysAllocStringLen(name.data(), static_cast<UINT>(name.size()));
        });
    }
    // The new face copies this face's lifeline, so it also goes dead when the document closes.
    HRESULT STDMETHODCALLTYPE get_FormProperties(IQuilPropertySet** form) override {
        return With(form, [&](frmDocForm&) { *form = new PropertySetFace(link_, corvane::kFormId); });
    }
    HRESULT STDMETHODCALLTYPE get_ControlCount(long* count) override {
        return With(count, [&](frmDocForm& document) { *count = document.Surface()->Controls().count(); });
    }
    // A BSTR names the control. Any other variant is converted to a 1-based number, so 1 asks for
    // Item(0). A failed conversion or an unknown control gives a null pointer with S_OK.
    HRESULT STDMETHODCALLTYPE get_Control(VARIANT which, IQuilPropertySet** control) override {
        return With(control, [&](frmDocForm& document) {
            std::optional<corvane::PropertySet> found;
            if (V_VT(&which) == VT_BSTR) {
                found = document.Surface()->Controls().Item(Utf8(V_BSTR(&which)));
            } else {
                QuilVariant number;
                if (SUCCEEDED(VariantChangeType(number.Put(), &which, 0, VT_I4)))
                    found = document.Surface()->Controls().Item(static_cast<int>(number.Get()->lVal) - 1);
            }
            *control = found ? new PropertySetFace(link_, found->Id()) : nullptr;
        });
    }
    HRESULT STDMETHODCALLTYPE get_Dirty(VARIANT_BOOL* value) override {
        return With(value, [&](frmDocForm& document) { *value = document.Surface()->Dirty() ? VARIANT_TRUE : VARIANT_FALSE; });
    }
    HRESULT STDMETHODCALLTYPE Save(VARIANT_BOOL* saved) override {
        return With(saved, [&](frmDocForm& document) { *saved = document.Save() ? VARIANT_TRUE : VARIANT_FALSE; });
    }
    // There is no out value here, so FaceGuard is used directly and only the document check
    // applies.
    HRESULT STDMETHODCALLTYPE Refresh() override {
        return FaceGuard([&] {
            Open(link_).Surface()->Refresh();
            return S_OK;
        });
    }
    // The out pointer is nulled first, so when AddControl makes nothing the caller gets null with
    // S_OK.
    HRESULT STDMETHODCALLTYPE CreateControl(BSTR kind, long left, long top, long right, long bottom,
                                            IQuilPropertySet** control) override {
        return With(control, [&](frmDocForm& document) {
            *control = nullptr;
            const auto made = document.AddControl(Utf8(kind), left, top, right, bottom);
            if (made) *control = new PropertySetFace(link_, made->Id());
        });
    }

private:
    // Works like PropertySetFace's With without the control check: a null out pointer answers
    // E_POINTER, otherwise body runs with the open document.
    template <typename Out, typename Body>
    HRESULT With(Out* out, Body&& body) {
        if (!out) return E_POINTER;
        return FaceGuard([&] {
            body(Open(link_));
            return S_OK;
        });
    }
    std::shared_ptr<frmDocForm*> link_;
};

class MenuBarFace final : public QuilAutomationObject<IQuilMenuBar, &IID_IQuilMenuBar> {
public:
    explicit MenuBarFace(std::shared_ptr<frmDocForm*> link) : link_(std::move(link)) {}

    HRESULT STDMETHODCALLTYPE RemoveMenu() override {
        return FaceGuard([&] {
            Open(link_).Menu().RemoveMenu();
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE AddItem(long parentId, BSTR text, long id, long flags) override {
        return FaceGuard([&] {
            // The caption stays wide, with no UTF-8 step. A null BSTR adds an item with an empty
            // caption.
            Open(link_).Menu().AddItem(parentId, text ? std::wstring(text, SysStringLen(text)) : std::wstring(), id, flags);
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE get_MenuCount(long* count) override {
        // This method checks its out pointer itself, since the menu bar face has no With.
        if (!count) return E_POINTER;
        return FaceGuard([&] {
            *count = Open(link_).Menu().MenuCount();
            return S_OK;
        });
    }

private:
    std::shared_ptr<frmDocForm*> link_;
};

}  // namespace

// Strips VT_BYREF to choose the base type, then adds one pointer level for it. VT_I4 gives "long",
// VT_I4 | VT_BYREF gives "long*", and VT_DISPATCH | VT_BYREF gives "IDispatch**". Any type not
// listed falls back to "VARIANT" or "VARIANT*".
const char* CppTypeOfVariant(int variantType) {
    const bool byReference = (variantType & VT_BYREF) != 0;
    switch (variantType & ~VT_BYREF) {
    case VT_I2: return byReference ? "short*" : "short";
    case VT_I4: return byReference ? "long*" : "long";
    case VT_R4: return byReference ? "float*" : "float";
    case VT_R8: return byReference ? "double*" : "double";
    case VT_BOOL: return byReference ? "VARIANT_BOOL*" : "VARIANT_BOOL";
    case VT_BSTR: return byReference ? "BSTR*" : "BSTR";
    case VT_DISPATCH: return byReference ? "IDispatch**" : "IDispatch*";
    case VT_UNKNOWN: return byReference ? "IUnknown**" : "IUnknown*";
    case VT_UI1: return byReference ? "unsigned char*" : "unsigned char";
    case VT_CY: return byReference ? "CY*" : "CY";
    case VT_DATE: return byReference ? "DATE*" : "DATE";
    default: return byReference ? "VARIANT*" : "VARIANT";
    }
}

// Each factory moves the lifeline it is given into the new face.
IQuilSurface* CreateSurfaceFace(std::shared_ptr<frmDocForm*> document) { return new SurfaceFace(std::move(document)); }

IQuilMenuBar* CreateMenuBarFace(std::shared_ptr<frmDocForm*> document) { return new MenuBarFace(std::move(document)); }

IQuilPropertySet* CreatePropertySetFace(std::shared_ptr<frmDocForm*> document, corvane::ControlId id) {
    return new PropertySetFace(std::move(document), id);
}
