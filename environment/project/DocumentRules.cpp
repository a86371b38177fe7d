/*
 * Stateless rules used by the document manager: which language, icon key and syntax colouring a
 * file gets, and a case-blind lookup in the fixed editor settings table. Also here are colours
 * packed into one decimal number, and conversions between relative paths and full upper-cased
 * ones. Only the settings table is kept between calls, and it is built once on first use.
 */
#include "project/DocumentRules.h"

#include <cwctype>
#include <vector>

namespace {

std::wstring Upper(std::wstring text) {
    for (wchar_t& c : text) c = static_cast<wchar_t>(std::towupper(c));
    return text;
}

}  // namespace

// The name is cut at the last slash first, so a point in a folder name is ignored; "x.tar.Cpp"
// gives CPP, and a name with no point gives FILE_OTHER without colouring.
DocumentKind KindForFile(const std::wstring& path) {
    const size_t slash = path.find_last_of(L"\\/");
    const std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind(L'.');
    const std::wstring extension = dot == std::wstring::npos ? L"" : Upper(name.substr(dot + 1));
    if (extension == L"C" || extension == L"CPP") return {0, L"FILE_IMPLEMENT", true};
    if (extension == L"H" || extension == L"HPP" || extension == L"HXX") return {0, L"FILE_DEF", true};
    if (extension == L"JAVA") return {1, L"FILE_IMPLEMENT", true};
    if (extension == L"BAS" || extension == L"FRM" || extension == L"CLS") return {2, L"FILE_IMPLEMENT", true};
    return {0, L"FILE_OTHER", false};
}

DocumentKind KindForProjectFile(int fileKind, int projectLanguage) {
    if (fileKind == 1) return {projectLanguage, L"FILE_IMPLEMENT", true};
    if (fileKind == 2) return {projectLanguage, L"FILE_DEF", true};
    return {projectLanguage, L"FILE_OTHER", false};
}

// For example (0, 0, 128) gives 8388608 and (255, 255, 255) gives 16777215.
std::wstring ColourText(int r, int g, int b) { return std::to_wstring(r + 256 * g + 65536 * b); }

const SettingEntry* FindSetting(const std::wstring& name) {
    using W = SettingEntry::Writes;
    // A function-local static, built once on the first call; each lookup then walks it in order.
    static const std::vector<SettingEntry> table = {
        {L"AUTORELOAD", L"EditorSetting", L"1", W::Unchanged},
        {L"BACKGROUND COLOR", L"EditorSetting", ColourText(255, 255, 255), W::Unchanged},
        {L"NORMAL TEXT", L"EditorSetting", ColourText(0, 0, 0), W::Unchanged},
        {L"SELECTION BACKGROUND", L"EditorSetting", ColourText(0, 0, 128), W::Unchanged},
        {L"SELECTION FOREGROUND", L"EditorSetting", ColourText(255, 255, 255), W::Unchanged},
        {L"KEYWORDS", L"EditorSetting", ColourText(0, 0, 128), W::Unchanged},
        {L"COMMENT", L"EditorSetting", ColourText(0, 128, 0), W::Unchanged},
        {L"STRINGS", L"EditorSetting", ColourText(255, 0, 0), W::Unchanged},
        {L"FONTNAME", L"EditorSetting", L"Courier New", W::Unchanged},
        {L"FONTSIZE", L"EditorSetting", L"10", W::Unchanged},
        {L"FONTUNDERLINE", L"EditorSetting", L"0", W::Unchanged},
        {L"FONTBOLD", L"EditorSetting", L"0", W::Unchanged},
        {L"FONTITALIC", L"EditorSetting", L"0", W::Unchanged},
        {L"AUTOBACKUP", L"EditorSetting", L"0", W::Flag},
        {L"LISTMEMBERS", L"ListMembers", L"1", W::Flag},
        {L"AUTOPARAMS", L"AutoParams", L"1", W::Flag},
        {L"QUICKHELPTIME", L"QuickHelpTime", L"0", W::WholeNumber},
        {L"PROJECT_EXPLORER_DOCKABLE", L"Docking", L"1", W::Flag},
        {L"OUTPUT_WINDOW_DOCKABLE", L"Docking", L"1", W::Flag},
        {L"PROPERTIES_WINDOW_DOCKABLE", L"Docking", L"0", W::Flag},
        {L"PROPERTIES_WINDOW_AS_TAB", L"Docking", L"0", W::Flag},
    };
    const std::wstring upper = Upper(name);
    for (const SettingEntry& entry : table)
        if (upper == entry.name) return &entry;
    return nullptr;
}

std::wstring RelativePath(const std::wstring& target, const std::wstring& base) {
    // Paths that do not start with the same two characters, as with different drives, come back
    // unchanged.
    if (target.size() < 2 || base.size() < 2 || Upper(target.substr(0, 2)) != Upper(base.substr(0, 2))) return target;
    size_t differ = 0;
    while (differ < target.size() && differ < base.size() && std::towupper(target[differ]) == std::towupper(base[differ]))
        ++differ;
    // Back to the last backslash both share before the difference.
    const size_t shared = target.rfind(L'\\', differ - 1);
    if (shared == std::wstring::npos) return target;
    std::wstring result;
    // Each backslash of base past the shared part is one step up, so a base without a closing
    // backslash counts its last part as a file, not a folder.
    for (size_t i = shared + 1; i < base.size(); ++i)
        if (base[i] == L'\\') result += L"..\\";
    return result + target.substr(shared + 1);
}

std::wstring FullUpperPath(const std::wstring& path, const std::wstring& folder) {
    // Drive-letter and UNC paths are already full and are only upper-cased.
    if ((path.size() > 2 && path[1] == L':') || path.rfind(L"\\\\", 0) == 0) return Upper(path);
    std::wstring joined = folder;
    if (!joined.empty() && joined.back() != L'\\') joined += L'\\';
    joined += path;
    wchar_t full[MAX_PATH + 1] = {};
    const DWORD length = GetFullPathNameW(joined.c_str(), MAX_PATH, full, nullptr);
    // When GetFullPathNameW fails or would need more than MAX_PATH characters, the joined text is
    // used as it is.
    return Upper(length && length <= MAX_PATH ? std::wstring(full) : joined);
}
