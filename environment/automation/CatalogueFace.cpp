// The ActiveX catalogue as add-ins see it.
#include "automation/EnvironmentFaces.h"
#include "quil/QuilOwners.h"
#include "base/FaceGuard.h"
#include "designer/EnumActiveX.h"
#include "quil/QuilAutomationObject.h"

namespace {

// Every getter reads the catalogue live, by index, so add-ins see its current entries. The face
// holds only a reference, so the catalogue must outlive every add-in's hold on this object.
// Checking whether an index is in range is left to the catalogue.
class ActiveXListFace final : public QuilAutomationObject<IQuilActiveXList, &IID_IQuilActiveXList> {
public:
    explicit ActiveXListFace(const clsEnumActiveX& catalogue) : catalogue_(catalogue) {}

    HRESULT STDMETHODCALLTYPE get_count(long* value) override {
        if (!value) return E_POINTER;
        *value = catalogue_.count();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Name(long i, BSTR* value) override { return Field(value, catalogue_.Name(i)); }
    HRESULT STDMETHODCALLTYPE get_ProgID(long i, BSTR* value) override { return Field(value, catalogue_.ProgID(i)); }
    HRESULT STDMETHODCALLTYPE get_ClsId(long i, BSTR* value) override { return Field(value, catalogue_.ClsId(i)); }
    HRESULT STDMETHODCALLTYPE get_Bitmap(long i, BSTR* value) override { return Field(value, catalogue_.Bitmap(i)); }
    HRESULT STDMETHODCALLTYPE get_ServerPath(long i, BSTR* value) override {
        return Field(value, catalogue_.ServerPath(i));
    }
    HRESULT STDMETHODCALLTYPE FindDataAboutClass(BSTR text, BSTR* name, BSTR* serverPath, BSTR* classId,
                                                 VARIANT_BOOL* found) override {
        // All four out pointers are required before anything is looked up or freed.
        if (!name || !serverPath || !classId || !found) return E_POINTER;
        return FaceGuard([&] {
            std::wstring foundName, foundPath, foundClass;
            const bool any = catalogue_.FindDataAboutClass(FromBstr(text), foundName, foundPath, foundClass);
            // By reference: whatever the caller passed in is ours to free.
            QuilBstr::Adopt(*name);
            QuilBstr::Adopt(*serverPath);
            QuilBstr::Adopt(*classId);
            *name = AllocText(foundName);
            *serverPath = AllocText(foundPath);
            *classId = AllocText(foundClass);
            *found = ToVariantBool(any);
            return S_OK;
        });
    }

private:
    // Shared by the five text getters: a null out pointer gives E_POINTER, and otherwise a newly
    // allocated copy of the text is returned.
    static HRESULT Field(BSTR* value, const std::wstring& text) {
        if (!value) return E_POINTER;
        *value = AllocText(text);
        return S_OK;
    }
    const clsEnumActiveX& catalogue_;
};

class MainWindowFace final : public QuilAutomationObject<IQuilMainWindow, &IID_IQuilMainWindow> {
public:
    explicit MainWindowFace(HWND window) : window_(window) {}

    HRESULT STDMETHODCALLTYPE get_hWnd(long* value) override {
        if (!value) return E_POINTER;
        *value = IsWindow(window_) ? static_cast<long>(reinterpret_cast<LONG_PTR>(window_)) : 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Caption(BSTR* value) override {
        if (!value) return E_POINTER;
        // Captions longer than the 512-character buffer are cut short; a destroyed window leaves
        // the buffer empty, and an empty BSTR is returned.
        wchar_t text[512] = {};
        if (IsWindow(window_)) GetWindowTextW(window_, text, 512);
        *value = SysAllocString(text);
        return S_OK;
    }

private:
    HWND window_;
};

}  // namespace

// Each call makes a new face around the same catalogue.
IQuilActiveXList* CreateActiveXListFace(const clsEnumActiveX& catalogue) { return new ActiveXListFace(catalogue); }

IQuilMainWindow* CreateMainWindowFace(HWND window) { return new MainWindowFace(window); }
