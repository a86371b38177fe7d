// The environment as the builder sees it, for the add-in's tests: a document manager that
// records what the builder prints, shows and adds to the menus; a project component over a
// folder (files listed in memory, classes found by the real class parser); and the objects
// the designer hands over (class, property set, surface, menu bar) as plain IDispatch.
#pragma once

#include <windows.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "quil/QuilAutomationObject.h"
#include "quil/QuilOwners.h"
#include "quillonenv.h"

namespace quil::builder::testing {

// One menu as the builder passed it: the same caption, type and add-in id that AddMenu and
// DeleteMenu take.
struct MenuEntry {
    std::wstring caption;
    short type;
    long addInId;
};

// Implements IQuilMenuHandler through QuilAutomationObject. Its public members are there for tests
// to read after the builder has called in.
class FakeMenus final : public QuilAutomationObject<IQuilMenuHandler, &IID_IQuilMenuHandler> {
public:
    std::vector<MenuEntry> menus;
    std::vector<std::wstring> buttons;
    std::map<std::wstring, std::wstring> helpTexts;

    HRESULT STDMETHODCALLTYPE RemoveToolbarButton(BSTR name) override;
    HRESULT STDMETHODCALLTYPE AddToolbarButton(BSTR name, IPictureDisp* picture, BSTR text, VARIANT_BOOL* added) override;
    HRESULT STDMETHODCALLTYPE AddMenu(BSTR name, short type, long addInId) override;
    HRESULT STDMETHODCALLTYPE DeleteMenu(BSTR name, short type, long addInId) override;
    HRESULT STDMETHODCALLTYPE SetMenuHelpText(BSTR caption, BSTR text) override;
};

// Implements IQuilDocuments. The output-window toggles, UnloadInvisibleDocs and PresentHelpFile
// are defined inline to return S_OK and change nothing, so they leave no trace for a test to
// check.
class FakeDocuments final : public QuilAutomationObject<IQuilDocuments, &IID_IQuilDocuments> {
public:
    FakeDocuments();
    ~FakeDocuments() override;

    std::vector<std::wstring> output;
    // Each entry pairs a file with a line, in the order PresentToUser takes them.
    std::vector<std::pair<std::wstring, long>> presented;  // file, line
    std::vector<std::wstring> statusTexts;
    // A plain counter that starts at zero, for tests that count calls rather than inspect them.
    int savedAll = 0;
    // A raw pointer marked as owned by this object, so a test must not release it or keep it past
    // the documents object.
    FakeMenus* menus;  // owned

    // Declared const, so reading the output leaves the recorded vectors unchanged.
    std::wstring OutputText() const;

    HRESULT STDMETHODCALLTYPE GetCurrentForm(IDispatch** surface) override;
    HRESULT STDMETHODCALLTYPE ToggleOutputWindow() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ShowOutputWindow() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE HideOutputWindow() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ClearOutputWindow() override;
    HRESULT STDMETHODCALLTYPE PrintOutput(BSTR text) override;
    HRESULT STDMETHODCALLTYPE GetActiveXList(IQuilActiveXList** list) override;
    HRESULT STDMETHODCALLTYPE GetMenuHandler(IQuilMenuHandler** handler) override;
    HRESULT STDMETHODCALLTYPE GetMainWindow(long* window) override;
    HRESULT STDMETHODCALLTYPE SetStatusText(BSTR text, short level) override;
    HRESULT STDMETHODCALLTYPE GetSettings(BSTR name, BSTR* value) override;
    HRESULT STDMETHODCALLTYPE OpenFile(IDispatch* file, IQuilEditor** editor) override;
    HRESULT STDMETHODCALLTYPE GetOpenFile(BSTR file, IQuilDocumentWindow** document) override;
    HRESULT STDMETHODCALLTYPE GetFile(BSTR file, IQuilEditor** editor) override;
    HRESULT STDMETHODCALLTYPE GetFile_Saved(BSTR file, IQuilEditor** editor) override;
    HRESULT STDMETHODCALLTYPE PresentToUser(BSTR file, long line) override;
    HRESULT STDMETHODCALLTYPE SaveAllFiles() override;
    HRESULT STDMETHODCALLTYPE ReleaseForm(BSTR file) override;
    HRESULT STDMETHODCALLTYPE UnloadInvisibleDocs() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE get_AddInCount(long* count) override;
    HRESULT STDMETHODCALLTYPE get_AddIn(long index, IDispatch** addIn) override;
    HRESULT STDMETHODCALLTYPE GetTopFile(IDispatch** file) override;
    HRESULT STDMETHODCALLTYPE PresentHelpFile(long, BSTR) override { return S_OK; }
};

// Implements IQuilProject over a project file path: the folder is derived from that path, and the
// files are kept in memory.
class FakeProject final : public QuilAutomationObject<IQuilProject, &IID_IQuilProject> {
public:
    struct File {
        // Stored as a full path, not relative to the project folder.
        std::filesystem::path path;  // full
        long kind;
    };
    std::filesystem::path projectFile;
    std::wstring name;
    std::vector<File> files;
    int saves = 0;

    // The parent of the project file: "C:\work\demo\demo.qpj" gives "C:\work\demo". A bare file
    // name such as "demo.qpj" gives an empty path.
    std::filesystem::path Folder() const { return projectFile.parent_path(); }

    HRESULT STDMETHODCALLTYPE get_filename(BSTR* value) override;
    HRESULT STDMETHODCALLTYPE get_ProjectName(BSTR* value) override;
    HRESULT STDMETHODCALLTYPE get_BuilderId(long* value) override;
    HRESULT STDMETHODCALLTYPE get_ProjectType(long* value) override;
    HRESULT STDMETHODCALLTYPE get_Files(IQuilProjectFiles** files) override;
    HRESULT STDMETHODCALLTYPE get_SelectedFile(IQuilProjectFile** file) override;
    HRESULT STDMETHODCALLTYPE get_CurrentClass(IQuilClass** found) override;
    HRESULT STDMETHODCALLTYPE LoadProject(BSTR path, VARIANT_BOOL* loaded) override;
    HRESULT STDMETHODCALLTYPE Save(VARIANT_BOOL* saved) override;
    HRESULT STDMETHODCALLTYPE CloseProject() override;
    HRESULT STDMETHODCALLTYPE FindFileWithClass(long kind, BSTR className, IQuilProjectFile** file) override;
    HRESULT STDMETHODCALLTYPE get_Folder(BSTR* value) override;
    HRESULT STDMETHODCALLTYPE CreateProject(BSTR path, BSTR name, long builderId, long projectType,
                                            VARIANT_BOOL* created) override;
};

// An object answering late-bound calls by name (property gets and methods alike).
class NamedObject final : public IDispatch {
public:
    using Member = std::function<QuilVariant(const std::vector<VARIANT>& arguments)>;
    // Members are taken by value and moved in. references_ starts at 1, so whoever constructs the
    // object holds the first reference.
    explicit NamedObject(std::map<std::wstring, Member> members) : members_(std::move(members)) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    // InterlockedIncrement keeps the count atomic when several threads add references.
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    // There is no type information, so callers can bind only by name through GetIDsOfNames.
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                     EXCEPINFO*, UINT*) override;

private:
    // Each Member receives the call's arguments as a vector of VARIANTs and returns one
    // QuilVariant as its result.
    std::map<std::wstring, Member> members_;
    std::vector<std::wstring> order_;
    // A LONG, because the Interlocked functions work on LONG.
    LONG references_ = 1;
};

// Wraps the members in a NamedObject and returns it as IDispatch behind a QuilComPtr.
QuilComPtr<IDispatch> MakeObject(std::map<std::wstring, NamedObject::Member> members);
QuilComPtr<IDispatch> ClassObject(const std::wstring& name);  // answers Name

}  // namespace quil::builder::testing
