// The document manager as add-ins see it: the first object every add-in is handed.
#include "base/ComVariant.h"
#include "quil/QuilOwners.h"
#include "automation/EnvironmentFaces.h"
#include "base/FaceGuard.h"
#include "project/clsAddIns.h"
#include "project/clsDocuments.h"
#include "quil/QuilAutomationObject.h"
#include "base/DocumentWindow.h"
#include "base/MainWindowServices.h"

namespace {

// A file entry's "FileName", asked by name (the project component's entries are late bound).
std::wstring EntryFileName(IDispatch* entry) {
    // A null entry, a failed name lookup or a failed property read all give an empty string, which
    // callers treat as having no name.
    if (!entry) return L"";
    LPOLESTR name = const_cast<LPOLESTR>(L"FileName");
    DISPID id = 0;
    // The DISPID is looked up on every call, because entries are reached only by name.
    if (FAILED(entry->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id))) return L"";
    DISPPARAMS none{};
    ComVariant result;
    if (FAILED(entry->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, result.Get(), nullptr,
                             nullptr)))
        return L"";
    return result.AsText();
}

// Each method checks its out pointer first and nulls it, then does its work inside OnDocuments or
// FaceGuard. The context is copied when the face is built, so the objects it points to must
// outlive the face.
class DocumentsFace final : public QuilAutomationObject<IQuilDocuments, &IID_IQuilDocuments> {
public:
    explicit DocumentsFace(const AutomationContext& context) : context_(context) {}

    HRESULT STDMETHODCALLTYPE GetCurrentForm(IDispatch** surface) override {
        if (!surface) return E_POINTER;
        *surface = nullptr;  // form documents have no design surface object yet
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ToggleOutputWindow() override {
        return OnDocuments([](clsDocuments& documents) { documents.ToggleOutputWindow(); });
    }
    HRESULT STDMETHODCALLTYPE ShowOutputWindow() override {
        return OnDocuments([](clsDocuments& documents) { documents.ShowOutputWindow(); });
    }
    HRESULT STDMETHODCALLTYPE HideOutputWindow() override {
        return OnDocuments([](clsDocuments& documents) { documents.HideOutputWindow(); });
    }
    HRESULT STDMETHODCALLTYPE ClearOutputWindow() override {
        return OnDocuments([](clsDocuments& documents) { documents.ClearOutputWindow(); });
    }
    HRESULT STDMETHODCALLTYPE PrintOutput(BSTR szString) override {
        return OnDocuments([&](clsDocuments& documents) { documents.PrintOutput(FromBstr(szString)); });
    }
    HRESULT STDMETHODCALLTYPE GetActiveXList(IQuilActiveXList** list) override {
        if (!list) return E_POINTER;
        *list = context_.catalogue ? CreateActiveXListFace(*context_.catalogue) : nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetMenuHandler(IQuilMenuHandler** handler) override {
        if (!handler) return E_POINTER;
        *handler = context_.menus ? CreateMenuHandlerFace(*context_.menus) : nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetMainWindow(long* window) override {
        if (!window) return E_POINTER;
        // Gives 0 when there is no main window object or its handle is no longer a window.
        HWND main = context_.main ? context_.main->MainHandle() : nullptr;
        *window = IsWindow(main) ? static_cast<long>(reinterpret_cast<LONG_PTR>(main)) : 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetStatusText(BSTR StatusText, short Level) override {
        return OnDocuments([&](clsDocuments& documents) { documents.SetStatusText(FromBstr(StatusText), Level); });
    }
    HRESULT STDMETHODCALLTYPE GetSettings(BSTR SettingName, BSTR* value) override {
        if (!value) return E_POINTER;
        *value = nullptr;
        // value is nulled beforehand, so a failure inside leaves no stray pointer for the caller.
        return OnDocuments([&](clsDocuments& documents) { *value = AllocText(documents.GetSettings(FromBstr(SettingName))); });
    }
    HRESULT STDMETHODCALLTYPE OpenFile(IDispatch* file, IQuilEditor** editor) override {
        if (!editor) return E_POINTER;
        *editor = nullptr;
        return OnDocuments([&](clsDocuments& documents) {
            // One of the project's file faces, or any object that offers a "FileName".
            std::wstring name = ProjectFileFacePath(file);
            if (name.empty()) name = EntryFileName(file);
            if (!name.empty()) *editor = CreateEditorFace(documents.GetDoc(name, true));
        });
    }
    HRESULT STDMETHODCALLTYPE GetOpenFile(BSTR sFile, IQuilDocumentWindow** document) override {
        if (!document) return E_POINTER;
        *document = nullptr;
        return OnDocuments(
            [&](clsDocuments& documents) { *document = CreateDocumentWindowFace(documents.GetOpenFile(FromBstr(sFile))); });
    }
    HRESULT STDMETHODCALLTYPE GetFile(BSTR sFile, IQuilEditor** editor) override {
        if (!editor) return E_POINTER;
        *editor = nullptr;
        return OnDocuments([&](clsDocuments& documents) {
            *editor = CreateEditorFace(documents.DocumentOf(documents.GetFile(FromBstr(sFile))));
        });
    }
    HRESULT STDMETHODCALLTYPE GetFile_Saved(BSTR sFile, IQuilEditor** editor) override {
        if (!editor) return E_POINTER;
        *editor = nullptr;
        return OnDocuments([&](clsDocuments& documents) {
            *editor = CreateEditorFace(documents.DocumentOf(documents.GetFile_Saved(FromBstr(sFile))));
        });
    }
    HRESULT STDMETHODCALLTYPE PresentToUser(BSTR FileName, long Line) override {
        return OnDocuments([&](clsDocuments& documents) { documents.PresentToUser(FromBstr(FileName), Line); });
    }
    HRESULT STDMETHODCALLTYPE SaveAllFiles() override {
        return OnDocuments([](clsDocuments& documents) { documents.SaveAllFiles(); });
    }
    HRESULT STDMETHODCALLTYPE ReleaseForm(BSTR FileName) override {
        return OnDocuments([&](clsDocuments& documents) { documents.ReleaseForm(FromBstr(FileName)); });
    }
    HRESULT STDMETHODCALLTYPE UnloadInvisibleDocs() override {
        return OnDocuments([](clsDocuments& documents) { documents.UnloadInvisibleDocs(); });
    }
    HRESULT STDMETHODCALLTYPE get_AddInCount(long* count) override {
        if (!count) return E_POINTER;
        *count = context_.addIns ? context_.addIns->count() : 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_AddIn(long Index, IDispatch** addIn) override {
        if (!addIn) return E_POINTER;
        *addIn = context_.addIns ? context_.addIns->GetAddinByIndex(Index) : nullptr;
        // A reference is added for the caller before it is handed out; a null result is returned
        // as it is.
        if (*addIn) (*addIn)->AddRef();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTopFile(IDispatch** file) override {
        if (!file) return E_POINTER;
        *file = nullptr;
        return OnDocuments([&](clsDocuments&) {
            // Without a project or main window, the call succeeds and file stays null.
            if (!context_.project || !context_.main) return;
            HWND active = context_.main->GetActiveForm();
            DocumentWindow* document = DocumentOf(active);
            // The active form is mapped to its document; no document, or a document with no file
            // name, leaves file null.
            if (document && !document->FileName().empty())
                *file = CreateProjectFileFace(*context_.project, document->FileName());
        });
    }
    HRESULT STDMETHODCALLTYPE PresentHelpFile(long nContent, BSTR sContent) override {
        return FaceGuard([&] {
            // Without a help callback, the request is dropped and S_OK is still returned.
            if (context_.presentHelpFile) context_.presentHelpFile(nContent, FromBstr(sContent));
            return S_OK;
        });
    }

private:
    // Every call on the document manager goes through here: a missing manager raises automation
    // error 91 instead of being dereferenced, and the body runs inside FaceGuard.
    template <typename Body>
    HRESULT OnDocuments(Body&& body) {
        return FaceGuard([&] {
            if (!context_.documents) return RaiseAutomationError(91, L"The document manager is not available");
            body(*context_.documents);
            return S_OK;
        });
    }

    AutomationContext context_;
};

}  // namespace

IQuilDocuments* CreateDocumentsFace(const AutomationContext& context) { return new DocumentsFace(context); }

// Registers the type library that is embedded in the running executable, found through its own
// module path.
HRESULT RegisterEnvironmentTypeLibrary() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    QuilComPtr<ITypeLib> library;
    // REGKIND_NONE only loads the library, so the per-user or machine-wide choice below decides
    // where it is registered.
    HRESULT hr = LoadTypeLibEx(path, REGKIND_NONE, library.Put());
    if (FAILED(hr)) return hr;
    // Per user where the system offers it, so that no administrator is needed.
    using ForUser = HRESULT(WINAPI*)(ITypeLib*, OLECHAR*, OLECHAR*);
    // The per-user function is looked up at run time; when oleaut32 does not export it, the
    // machine-wide RegisterTypeLib is used instead.
    auto forUser = reinterpret_cast<ForUser>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"oleaut32.dll"), "RegisterTypeLibForUser")));
    return forUser ? forUser(library.Get(), path, nullptr) : RegisterTypeLib(library.Get(), path, nullptr);
}
