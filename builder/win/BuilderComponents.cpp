// The ActiveX components the project's forms use, for the object viewer's Project menu:
// each control class once, with its server's file and the name it is registered under.
#include <set>

#include "ActiveXEvents.h"
#include "Builder.h"
#include "ComSupport.h"
#include "FormDocument.h"
#include "FormFiles.h"

namespace quil::builder::win {
namespace {

// Reads the default value of HKEY_CLASSES_ROOT\CLSID\{id}, or of its subkey when one is given. A
// missing key, a failed query or a value that is not a string gives an empty text. The buffer
// starts zeroed and size keeps one character free, so the value stays terminated.
std::wstring ClassKeyText(const CLSID& id, const wchar_t* subkey) {
    wchar_t idText[64];
    StringFromGUID2(id, idText, 64);
    std::wstring key = std::wstring(L"CLSID\\") + idText;
    if (subkey) key += std::wstring(L"\\") + subkey;
    QuilRegKey opened;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, opened.Put()) != ERROR_SUCCESS) return L"";
    wchar_t value[1024] = {};
    DWORD size = sizeof value - sizeof(wchar_t);
    DWORD type = 0;
    if (RegQueryValueExW(opened.Get(), nullptr, nullptr, &type, reinterpret_cast<BYTE*>(value), &size) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ))
        return L"";
    return value;
}

bool IsFormFile(const std::filesystem::path& path) {
    std::wstring extension = path.extension().wstring();
    for (wchar_t& c : extension) c = static_cast<wchar_t>(towlower(c));
    return extension == L".form";
}

}  // namespace

// Collects every control kind used by the project's forms, skipping unreadable forms and the
// "Control!" and "Shape!" kinds. The set removes duplicates and sorts the kinds.
QuilVariant Builder::ProjectComponents() const {
    QuilVariant result;
    const std::optional<ProjectSnapshot> project = OpenProject();
    if (!project) return result;
    std::set<std::string> kinds;
    for (const std::filesystem::path& file : project->fullPaths) {
        if (!IsFormFile(file)) continue;
        corvane::FormDocument form;
        std::string reason;
        if (!corvane::LoadFormFile(form, file, reason)) continue;
        for (std::size_t i = 0; i < form.ControlCount(); ++i) {
            const std::string kind(form.ControlAt(i).Kind());
            if (!kind.empty() && kind.rfind("Control!", 0) != 0 && kind.rfind("Shape!", 0) != 0) kinds.insert(kind);
        }
    }
    struct Component {
        std::wstring file, caption;
    };
    std::vector<Component> components;
    for (const std::string& kind : kinds) {
        CLSID id{};
        if (!ClassId(kind, id)) continue;
        // The in-process server is tried before the local one; classes with neither are left out.
        // The caption is the default value of the class key, else the kind itself.
        std::wstring server = ClassKeyText(id, L"InprocServer32");
        if (server.empty()) server = ClassKeyText(id, L"LocalServer32");
        if (server.empty()) continue;
        std::wstring caption = ClassKeyText(id, nullptr);
        if (caption.empty()) caption = Wide(kind);
        components.push_back({server, caption});
    }
    if (components.empty()) return result;
    // Two rows (the file, the caption) and a column per component.
    SAFEARRAYBOUND bounds[2] = {{2, 1}, {static_cast<ULONG>(components.size()), 1}};
    SAFEARRAY* table = SafeArrayCreate(VT_VARIANT, 2, bounds);
    if (!table) return result;
    for (LONG column = 1; column <= static_cast<LONG>(components.size()); ++column) {
        const Component& component = components[static_cast<std::size_t>(column - 1)];
        for (LONG row = 1; row <= 2; ++row) {
            LONG indices[2] = {row, column};
            QuilVariant cell = QuilVariant::Text(row == 1 ? component.file : component.caption);
            SafeArrayPutElement(table, indices, cell.Get());
        }
    }
    result.Get()->vt = VT_ARRAY | VT_VARIANT;
    result.Get()->parray = table;
    return result;
}

}  // namespace quil::builder::win
