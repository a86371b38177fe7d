/*
 * Fakes of the host's document manager, menu handler, project and project file list, plus a
 * late-bound object built from a table of named callbacks. The fakes record what the builder calls
 * so that tests can inspect it: output lines, status texts, menus, buttons, presented locations,
 * save counts. FakeProject holds the list of files, and each call to get_Files or get_Item makes
 * new FakeFiles or FakeFile objects that read that list live. FakeFiles keeps a plain reference to
 * the project, so the project must outlive it. FindFileWithClass parses each candidate file from
 * disk with the class-tree parser.
 */
#include "FakeEnvironment.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "CppParser.h"

namespace quil::builder::testing {
namespace {

// A null BSTR gives an empty string; SysStringLen keeps any embedded nulls.
std::wstring Text(BSTR text) { return text ? std::wstring(text, SysStringLen(text)) : std::wstring(); }

// A null out pointer gives E_POINTER; otherwise the caller owns the new BSTR.
HRESULT Out(BSTR* value, const std::wstring& text) {
    if (!value) return E_POINTER;
    *value = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return S_OK;
}

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class FakeFile final : public QuilAutomationObject<IQuilProjectFile, &IID_IQuilProjectFile> {
public:
    FakeFile(std::filesystem::path path, std::filesystem::path folder, long kind)
        : path_(std::move(path)), folder_(std::move(folder)), kind_(kind) {}
    HRESULT STDMETHODCALLTYPE get_FileName(BSTR* value) override {
        return Out(value, path_.lexically_relative(folder_).wstring());
    }
    HRESULT STDMETHODCALLTYPE get_FullPath(BSTR* value) override { return Out(value, path_.wstring()); }
    HRESULT STDMETHODCALLTYPE get_Kind(long* value) override {
        *value = kind_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_PresentInClassView(VARIANT_BOOL* value) override {
        *value = VARIANT_TRUE;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_PresentInClassView(VARIANT_BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE get_ClassCount(long* value) override {
        *value = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Class(long, IQuilClass** found) override {
        *found = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE FindClass(BSTR, IQuilClass** found) override {
        *found = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE FunctionContaining(long, IQuilMember** member) override {
        *member = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Reparse(BSTR) override { return S_OK; }

private:
    std::filesystem::path path_, folder_;
    long kind_;
};

class FakeFiles final : public QuilAutomationObject<IQuilProjectFiles, &IID_IQuilProjectFiles> {
public:
    explicit FakeFiles(FakeProject& project) : project_(project) {}
    HRESULT STDMETHODCALLTYPE get_count(long* value) override {
        *value = static_cast<long>(project_.files.size());
        return S_OK;
    }
    // The index is 1-based, so 1 is the first file. Both 0 and count+1 give E_INVALIDARG with a
    // null file.
    HRESULT STDMETHODCALLTYPE get_Item(long i, IQuilProjectFile** file) override {
        *file = nullptr;
        if (i < 1 || i > static_cast<long>(project_.files.size())) return E_INVALIDARG;
        const FakeProject::File& entry = project_.files[static_cast<std::size_t>(i - 1)];
        *file = new FakeFile(entry.path, project_.Folder(), entry.kind);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Add(BSTR path, long kind, IQuilProjectFile** file) override {
        *file = nullptr;
        std::filesystem::path full(Text(path));
        // A relative path is taken against the project folder before it is compared.
        if (full.is_relative()) full = project_.Folder() / full;
        for (const FakeProject::File& entry : project_.files)
            if (entry.path == full) return S_OK;
        project_.files.push_back({full, kind});
        *file = new FakeFile(full, project_.Folder(), kind);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Remove(BSTR, VARIANT_BOOL* removed) override {
        *removed = VARIANT_FALSE;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Find(BSTR path, IQuilProjectFile** file) override {
        *file = nullptr;
        for (const FakeProject::File& entry : project_.files)
            if (entry.path == std::filesystem::path(Text(path))) *file = new FakeFile(entry.path, project_.Folder(), entry.kind);
        return S_OK;
    }

private:
    FakeProject& project_;
};

}  // namespace

// ---- menus ----

HRESULT STDMETHODCALLTYPE FakeMenus::RemoveToolbarButton(BSTR name) {
    // Removes every entry equal to the exact recorded text. A button recorded with the " (no
    // picture)" suffix does not match its bare name.
    buttons.erase(std::remove(buttons.begin(), buttons.end(), Text(name)), buttons.end());
    return S_OK;
}
HRESULT STDMETHODCALLTYPE FakeMenus::AddToolbarButton(BSTR name, IPictureDisp* picture, BSTR, VARIANT_BOOL* added) {
    // The suffix lets tests see that a button was added without a picture.
    buttons.push_back(Text(name) + (picture ? L"" : L" (no picture)"));
    *added = VARIANT_TRUE;
    return S_OK;
}
HRESULT STDMETHODCALLTYPE FakeMenus::AddMenu(BSTR name, short type, long addInId) {
    menus.push_back({Text(name), type, addInId});
    return S_OK;
}
HRESULT STDMETHODCALLTYPE FakeMenus::DeleteMenu(BSTR name, short, long) {
    // Removes every menu with this caption whatever its type and add-in id.
    menus.erase(std::remove_if(menus.begin(), menus.end(), [&](const MenuEntry& entry) { return entry.caption == Text(name); }),
                menus.end());
    return S_OK;
}
HRESULT STDMETHODCALLTYPE FakeMenus::SetMenuHelpText(BSTR caption, BSTR text) {
    // A later call for the same caption replaces the earlier text.
    helpTexts[Text(caption)] = Text(text);
    return S_OK;
}

// ---- documents ----

FakeDocuments::FakeDocuments() : menus(new FakeMenus) {}
// Drops the reference to menus that the constructor's new created; handlers given out by
// GetMenuHandler hold their own reference.
FakeDocuments::~FakeDocuments() { menus->Release(); }

std::wstring FakeDocuments::OutputText() const {
    std::wstring all;
    // Each line is followed by "\n", so two lines give "a\nb\n" and no output gives an empty
    // string.
    for (const std::wstring& line : output) all += line + L"\n";
    return all;
}

HRESULT STDMETHODCALLTYPE FakeDocuments::GetCurrentForm(IDispatch** surface) {
    *surface = nullptr;
    return S_OK;
}
HRESULT STDMETHODCALLTYPE FakeDocuments::ClearOutputWindow() {
    output.clear();
    return S_OK;
}
HRESULT STDMETHODCALLTYPE FakeDocuments::PrintOutput(BSTR text) {
    output.push_back(Text(text));
    return S_OK;
}
HRESULT STDMETHODCALLTYPE FakeDocuments::GetActiveXList(IQuilActiveXList** list) {
    *list = nullptr;
    return E_NOTIMPL;
}
HRESULT STDMETHODCALLTYPE FakeDocuments::GetMenuHandler(IQuilMenuHandler** handler) {
    // The caller gets its own reference to the single shared menus object.
    menus->AddRef();
    *handler = menus;
    return S_OK;
}
HRESULT STDMETHODCALLTYPE FakeDocuments::GetMainWindow(long* window) {
    *window = 0;
    return S_OK;
}
HRESULT STDMETHODCALLTYPE FakeDocuments::SetStatusText(BSTR text, short) {
    statusTexts.push_back(Text(text));
    return S_OK;
}
HRESULT STDMETHODCALLTYPE FakeDocuments::GetSettings(BSTR, BSTR* value) { return Out(value, L""); }
HRESULT STDMETHODCALLTYPE FakeDocuments::OpenFile(IDispatch*, IQuilEditor** editor) {
    *editor = nullptr;
    return E_NOTIMPL;
}
HRESULT STDMETHODCALLTYPE FakeDocuments::GetOpenFile(BSTR, IQuilDocumentWindow** document) {
    *document = nullptr;  // nothing is open: the builder works on the files
    return S_OK;
}
HRESULT STDMETHODCALLTYPE FakeDocuments::GetFile(BSTR, IQuilEditor** editor) {
    *editor = nullptr;
    return S_OK;
}
HRESULT STDMETHODCALLTYPE FakeDocuments::GetFile_Saved(BSTR, IQuilEditor** editor) {
    *editor = nullptr;
    return S_OK;
}
HRESULT STDMETHODCALLTYPE FakeDocuments::PresentToUser(BSTR file, long line) {
    presented.emplace_back(Text(file), line);
    return S_OK;
}
HRESULT STDMETHODCALLTYPE FakeDocuments::SaveAllFiles() {
    // Only counts the calls; no file is written.
    ++savedAll;
    return S_OK;
}
HRESULT STDMETHODCALLTYPE FakeDocuments::ReleaseForm(BSTR) { return S_OK; }
HRESULT STDMETHODCALLTYPE FakeDocuments::get_AddInCount(long* count) {
    *count = 0;
    return S_OK;
}
HRESULT STDMETHODCALLTYPE FakeDocuments::get_AddIn(long, IDispatch** addIn) {
    *addIn = nullptr;
    return S_OK;
}
HRESULT STDMETHODCALLTYPE FakeDocuments::GetTopFile(IDispatch** file) {
    *file = nullptr;
    return S_OK;
}

// ---- project ----

HRESULT STDMETHODCALLTYPE FakeProject::get_filename(BSTR* value) { return Out(value, projectFile.wstring()); }
HRESULT STDMETHODCALLTYPE FakeProject::get_ProjectName(BSTR* value) { return Out(value, name); }
HRESULT STDMETHODCALLTYPE FakeProject::get_BuilderId(long* value) {
    *value = 0;
    return S_OK;
}
HRESULT STDMETHODCALLTYPE FakeProject::get_ProjectType(long* value) {
    *value = 0;
    return S_OK;
}
HRESULT STDMETHODCALLTYPE FakeProject::get_Files(IQuilProjectFiles** result) {
    *result = new FakeFiles(*this);
    return S_OK;
}
HRESULT STDMETHODCALLTYPE FakeProject::get_SelectedFile(IQuilProjectFile** file) {
    *file = nullptr;
    return S_OK;
}
HRESULT STDMETHODCALLTYPE FakeProject::get_CurrentClass(IQuilClass** found) {
    *found = nullptr;
    return S_OK;
}
HRESULT STDMETHODCALLTYPE FakeProject::LoadProject(BSTR, VARIANT_BOOL* loaded) {
    *loaded = VARIANT_FALSE;
    return S_OK;
}
HRESULT STDMETHODCALLTYPE FakeProject::Save(VARIANT_BOOL* saved) {
    ++saves;
    *saved = VARIANT_TRUE;
    return S_OK;
}
HRESULT STDMETHODCALLTYPE FakeProject::CloseProject() {
    projectFile.clear();
    files.clear();
    return S_OK;
}
HRESULT STDMETHODCALLTYPE FakeProject::FindFileWithClass(long kind, BSTR className, IQuilProjectFile** file) {
    *file = nullptr;
    // The narrow name takes each wide character as it is; this is only faithful for characters
    // below 256.
    std::wstring wide = Text(className);
    const std::string wanted(wide.begin(), wide.end());
    for (const File& entry : files) {
        if (entry.kind != kind) continue;
        // The file is read and parsed anew on each call, so edits made on disk since the last call
        // are seen.
        const classtree::SourceOutline outline = classtree::ParseCppSource(ReadAll(entry.path));
        const classtree::ClassEntry* found = outline.FindClass(wanted);
        // For kind 1 any matching class found by the parser is enough; other kinds require
        // found->hasBody. The first file in list order that qualifies wins.
        if (found && (kind == 1 || found->hasBody)) {
            *file = new FakeFile(entry.path, Folder(), entry.kind);
            return S_OK;
        }
    }
    return S_OK;
}
HRESULT STDMETHODCALLTYPE FakeProject::get_Folder(BSTR* value) { return Out(value, Folder().wstring()); }
HRESULT STDMETHODCALLTYPE FakeProject::CreateProject(BSTR path, BSTR projectName, long, long, VARIANT_BOOL* created) {
    projectFile = Text(path);
    name = Text(projectName);
    files.clear();
    // Writes a minimal project file at the given path, replacing any file that is already there.
    std::ofstream(projectFile, std::ios::binary) << "[Project]\r\nBuilderId=0\r\n";
    *created = VARIANT_TRUE;
    return S_OK;
}

// ---- late-bound objects ----

HRESULT STDMETHODCALLTYPE NamedObject::QueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch)) {
        *object = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

// Deletes the object when the count reaches zero; the returned value comes from the local copy,
// not from the freed member.
ULONG STDMETHODCALLTYPE NamedObject::Release() {
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
}

HRESULT STDMETHODCALLTYPE NamedObject::GetTypeInfoCount(UINT* count) {
    *count = 0;
    return S_OK;
}

// Names are matched case-insensitively, and a lookup naming more than one name (named arguments)
// is refused. Ids are handed out in the order names are first asked for, from 1: asking "Name" and
// then "Value" gives 1 and 2.
HRESULT STDMETHODCALLTYPE NamedObject::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
    if (count != 1) return DISP_E_UNKNOWNNAME;
    for (const auto& [name, member] : members_)
        if (_wcsicmp(name.c_str(), names[0]) == 0) {
            auto at = std::find(order_.begin(), order_.end(), name);
            if (at == order_.end()) at = order_.insert(order_.end(), name);
            ids[0] = static_cast<DISPID>(at - order_.begin()) + 1;
            return S_OK;
        }
    ids[0] = DISPID_UNKNOWN;
    return DISP_E_UNKNOWNNAME;
}

HRESULT STDMETHODCALLTYPE NamedObject::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result,
                                              EXCEPINFO*, UINT*) {
    // Only ids already handed out by GetIDsOfNames are accepted; the invoke flags are not looked
    // at.
    if (id < 1 || id > static_cast<DISPID>(order_.size())) return DISP_E_MEMBERNOTFOUND;
    std::vector<VARIANT> arguments;
    // rgvarg holds the arguments last first, so walking it backwards gives them in call order.
    for (UINT i = params ? params->cArgs : 0; i > 0; --i) arguments.push_back(params->rgvarg[i - 1]);
    QuilVariant answer = members_.at(order_[static_cast<std::size_t>(id - 1)])(arguments);
    // Copies the answer into the caller's VARIANT; with no result pointer the answer is dropped.
    if (result) VariantCopy(result, answer.Get());
    return S_OK;
}

QuilComPtr<IDispatch> MakeObject(std::map<std::wstring, NamedObject::Member> members) {
    return QuilComPtr<IDispatch>(new NamedObject(std::move(members)));
}

QuilComPtr<IDispatch> ClassObject(const std::wstring& name) {
    // The single member, Name, returns the given text whatever arguments it gets.
    return MakeObject({{L"Name", [name](const std::vector<VARIANT>&) { return QuilVariant::Text(name); }}});
}

}  // namespace quil::builder::testing
