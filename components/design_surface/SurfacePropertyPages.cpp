// An ActiveX control's own property pages, in the system's property frame. The pages
// change the live control; what they leave is then written into the control's block, so
// the change is saved with the form and undone like any other.
#include "SurfaceWindow.h"

#include <ocidl.h>
#include <olectl.h>

#include "quil/QuilActiveXHost.h"

namespace corvane {

namespace {

// Frees the page list the control handed over.
struct PageList {
    CAUUID pages{};
    ~PageList() { CoTaskMemFree(pages.pElems); }
};

HRESULT SystemPropertyFrame(HWND owner, const std::wstring& caption, IUnknown* object, const CAUUID& pages) {
    return OleCreatePropertyFrame(owner, 0, 0, caption.c_str(), 1, &object, pages.cElems, pages.pElems,
                                  GetUserDefaultLCID(), 0, nullptr);
}

std::wstring Widened(std::string_view utf8) {
    const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
    return wide;
}

}  // namespace

PagesShown SurfaceWindow::ShowPropertyPages(ControlId id, HWND owner) {
    QuilActiveXHost* host = live_.ActiveX(id);
    IUnknown* object = host ? host->GetControlUnknown() : nullptr;
    if (!object) return PagesShown::NoPages;
    QuilComPtr<ISpecifyPropertyPages> specify;
    if (FAILED(object->QueryInterface(IID_ISpecifyPropertyPages, specify.PutVoid()))) return PagesShown::NoPages;
    PageList list;
    if (FAILED(specify->GetPages(&list.pages)) || list.pages.cElems == 0) return PagesShown::NoPages;

    const std::wstring caption = Widened(PropertySet(document_, id).GetName());
    const HRESULT shown = propertyFrame ? propertyFrame(owner, caption, object, list.pages)
                                        : SystemPropertyFrame(owner, caption, object, list.pages);
    if (FAILED(shown)) {
        error_ = "the property pages could not be shown";
        return PagesShown::Failed;
    }
    if (!CommitActiveX(id)) return PagesShown::Failed;
    Refresh();
    return PagesShown::Shown;
}

}  // namespace corvane
