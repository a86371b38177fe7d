/*
 * Support code shared by the Windows tests. It locates the type libraries embedded in the test
 * program and gives each fixture a scratch folder that is removed on destruction. It reads and
 * writes files as raw bytes, and queries generated XML through the system parser with XPath. A
 * global object initialises COM on the main thread for the whole run.
 * CreateLibraryWithUnnamedParameters builds, at run time, a library whose parameters lack names.
 */
#include "TypeforgeTestSupport.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace typeforge::test {

namespace {

// mingw-w64 has no import library that defines the parser's interface identifiers.
const IID kDocument2 = {0x2933bf95, 0x7b36, 0x11d2, {0xb2, 0x0e, 0x00, 0xc0, 0x4f, 0x98, 0x3e, 0x60}};

std::wstring ThisProgram() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return path;
}

// Deletes files and subfolders depth first, so each folder is empty when RemoveDirectoryW reaches
// it. The "." and ".." entries are skipped to avoid recursing into itself or its parent. A missing
// folder simply makes every call fail.
void RemoveTree(const std::wstring& folder) {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            if (name == L"." || name == L"..") continue;
            const std::wstring path = folder + L"\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(path);
            else
                DeleteFileW(path.c_str());
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    RemoveDirectoryW(folder.c_str());
}

}  // namespace

// A path ending in a number makes LoadTypeLib read that type library resource from the module: 1
// is the test library and 2 the empty one.
std::wstring ForgeTestLibrary() { return ThisProgram() + L"\\1"; }
std::wstring EmptyLibrary() { return ThisProgram() + L"\\2"; }

// Turns forward slashes into backslashes and prefixes the drive Z:.
std::wstring WindowsPath(std::string unixPath) {
    for (char& c : unixPath)
        if (c == '/') c = '\\';
    return L"Z:" + std::wstring(unixPath.begin(), unixPath.end());
}

ScratchFolder::ScratchFolder() {
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    static int counter = 0;
    // The process id and a counter that rises with each folder keep the names of concurrent runs
    // and fixtures apart. Any leftover folder with the same name is removed first.
    path_ = std::wstring(temp) + L"typeforge-test-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
            std::to_wstring(++counter);
    RemoveTree(path_);
    CreateDirectoryW(path_.c_str(), nullptr);
}

ScratchFolder::~ScratchFolder() { RemoveTree(path_); }

std::string ReadFileBytes(const std::wstring& path) {
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    // An unopened file yields an empty string.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::wstring& path, const std::string& bytes) {
    std::ofstream out(std::filesystem::path(path), std::ios::binary);
    out << bytes;
}

bool FileExists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

bool XmlQuery::Load(const std::wstring& path) {
    error_.clear();
    CLSID clsid{};
    // A new parser document is created on every Load.
    if (FAILED(CLSIDFromProgID(L"Microsoft.XMLDOM.1.0", &clsid)) ||
        FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, kDocument2,
                                document_.PutVoid()))) {
        error_ = L"no XML parser";
        return false;
    }
    // Synchronous loading makes load return only once the document is parsed. Setting
    // SelectionLanguage makes selectNodes read the queries as XPath, including predicates like
    // [NAME='x'] and positions like [1].
    document_->put_async(VARIANT_FALSE);
    QuilBstr language(L"SelectionLanguage");
    QuilVariant xpath = QuilVariant::Text(L"XPath");
    document_->setProperty(language.Get(), *xpath.Get());
    QuilVariant file = QuilVariant::Text(path);
    VARIANT_BOOL loaded = VARIANT_FALSE;
    if (FAILED(document_->load(*file.Get(), &loaded)) || !loaded) {
        QuilComPtr<IXMLDOMParseError> parseError;
        QuilBstr reason;
        // The parse error's reason is added when the parser offers one. Otherwise the message is
        // just "not loaded: ".
        if (SUCCEEDED(document_->get_parseError(parseError.Put())) && parseError)
            parseError->get_reason(reason.Put());
        error_ = L"not loaded: " + reason.Text();
        return false;
    }
    return true;
}

// Returns the text of every matching node in document order. The list is empty when nothing is
// loaded, the query fails or nothing matches. A node whose text cannot be read is left out.
std::vector<std::wstring> XmlQuery::Texts(const std::wstring& xpath) const {
    std::vector<std::wstring> texts;
    if (!document_) return texts;
    QuilComPtr<IXMLDOMNodeList> nodes;
    QuilBstr query(xpath);
    if (FAILED(document_->selectNodes(query.Get(), nodes.Put())) || !nodes) return texts;
    long count = 0;
    nodes->get_length(&count);
    for (long i = 0; i < count; ++i) {
        QuilComPtr<IXMLDOMNode> node;
        QuilBstr text;
        if (SUCCEEDED(nodes->get_item(i, node.Put())) && node && SUCCEEDED(node->get_text(text.Put())))
            texts.push_back(text.Text());
    }
    return texts;
}

std::wstring XmlQuery::Text(const std::wstring& xpath) const {
    std::vector<std::wstring> texts = Texts(xpath);
    return texts.empty() ? std::wstring() : texts.front();
}

}  // namespace typeforge::test

namespace {
// The tests talk to COM from the main thread, as a program using Typeforge does.
struct ComForTests {
    ComForTests() { CoInitialize(nullptr); }
    ~ComForTests() { CoUninitialize(); }
} g_com;
}  // namespace

namespace typeforge::test {

bool CreateLibraryWithUnnamedParameters(const std::wstring& path) {
    // The library's SYSKIND must match the pointer size, so that vtable offsets match the running
    // program.
    const SYSKIND system = sizeof(void*) == 8 ? SYS_WIN64 : SYS_WIN32;
    QuilComPtr<ICreateTypeLib2> library;
    if (FAILED(CreateTypeLib2(system, path.c_str(), library.Put()))) return false;
    const GUID libraryId = {0x7c1d2e30, 0x5a61, 0x4b7e, {0x9c, 0x11, 0x0a, 0x2b, 0x3c, 0x4d, 0x60, 0x01}};
    const GUID interfaceId = {0x7c1d2e30, 0x5a61, 0x4b7e, {0x9c, 0x11, 0x0a, 0x2b, 0x3c, 0x4d, 0x60, 0x02}};
    library->SetName(const_cast<LPOLESTR>(L"Unnamed"));
    library->SetGuid(libraryId);
    library->SetVersion(1, 0);
    library->SetLcid(0);

    QuilComPtr<ICreateTypeInfo> info;
    if (FAILED(library->CreateTypeInfo(const_cast<LPOLESTR>(L"IBare"), TKIND_INTERFACE, info.Put()))) return false;
    info->SetGuid(interfaceId);
    QuilComPtr<ITypeLib> standard;
    QuilComPtr<ITypeInfo> unknown;
    HREFTYPE base = 0;
    // IBare derives from IUnknown, taken from stdole2, so its own functions follow the three
    // inherited ones.
    if (FAILED(LoadTypeLib(L"stdole2.tlb", standard.Put())) ||
        FAILED(standard->GetTypeInfoOfGuid(IID_IUnknown, unknown.Put())) ||
        FAILED(info->AddRefTypeInfo(unknown.Get(), &base)) || FAILED(info->AddImplType(0, base)))
        return false;

    struct Function {
        const wchar_t* name;
        INVOKEKIND kind;
        std::vector<USHORT> flags;  // one per parameter; out parameters are pointers
        std::vector<const wchar_t*> names;
    };
    // In each names list the first entry names the function and the rest name its parameters. A
    // null entry or a missing one leaves that parameter unnamed, so Value's only parameter, Mix's
    // last two and Give's return value have no names.
    const Function functions[] = {
        {L"Value", INVOKE_PROPERTYPUT, {PARAMFLAG_FIN}, {L"Value"}},
        {L"Mix", INVOKE_FUNC, {PARAMFLAG_FIN, PARAMFLAG_FIN, PARAMFLAG_FIN, PARAMFLAG_FOUT}, {L"Mix", L"a", nullptr, nullptr}},
        {L"Give", INVOKE_FUNC, {PARAMFLAG_FOUT | PARAMFLAG_FRETVAL}, {L"Give", nullptr}},
    };
    // Every out parameter points at this shared VT_I4 description. It lives until the library is
    // saved.
    TYPEDESC longType = {};
    longType.vt = VT_I4;
    UINT index = 0;
    for (const Function& function : functions) {
        std::vector<ELEMDESC> parameters(function.flags.size());
        for (size_t p = 0; p < parameters.size(); ++p) {
            parameters[p] = {};
            parameters[p].paramdesc.wParamFlags = function.flags[p];
            if (function.flags[p] & PARAMFLAG_FOUT) {
                parameters[p].tdesc.vt = VT_PTR;
                parameters[p].tdesc.lptdesc = &longType;
            } else {
                parameters[p].tdesc.vt = VT_I4;
            }
        }
        FUNCDESC description = {};
        // Member ids start at 1, in table order.
        description.memid = static_cast<MEMBERID>(index + 1);
        description.funckind = FUNC_PUREVIRTUAL;
        description.invkind = function.kind;
        description.callconv = CC_STDCALL;
        description.cParams = static_cast<SHORT>(parameters.size());
        description.lprgelemdescParam = parameters.data();
        description.elemdescFunc.tdesc.vt = VT_HRESULT;
        if (FAILED(info->AddFuncDesc(index, &description))) return false;
        std::vector<LPOLESTR> names;
        for (const wchar_t* name : function.names) names.push_back(const_cast<LPOLESTR>(name));
        if (FAILED(info->SetFuncAndParamNames(index, names.data(), static_cast<UINT>(names.size())))) return false;
        ++index;
    }
    // LayOut must succeed before SaveAllChanges writes the file.
    return SUCCEEDED(info->LayOut()) && SUCCEEDED(library->SaveAllChanges());
}

}  // namespace typeforge::test
