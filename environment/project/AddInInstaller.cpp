/*
 * Decides whether a server file holds a Quillon add-in, and builds the dialog line for one.
 * FindInstallableAddIn walks the classes of the file's type library in order, makes each one
 * through createObject, and takes the first that survives the probe event and gives a long name.
 * AddInLine and ProgIdOfLine build and take apart the dialog text.
 */
#include "project/AddInInstaller.h"

#include "TypeLibraryBrowser.h"
#include "base/ComVariant.h"
#include "project/AddInCall.h"
#include "project/clsAddIns.h"
#include "quil/QuilOwners.h"

InstallOutcome FindInstallableAddIn(const std::wstring& serverPath,
                                    const std::function<IDispatch*(const std::wstring&)>& createObject,
                                    InstallCandidate* found) {
    typebrowser::TypeLibraryBrowser browser;
    if (!browser.OpenFile(serverPath)) return InstallOutcome::NoTypeLibrary;
    const std::wstring library = browser.Library().name;
    if (library.empty()) return InstallOutcome::NoTypeLibrary;
    for (int i = 0; i < browser.TypeCount(); ++i) {
        const typebrowser::TypeDescription type = browser.Type(i);
        if (type.kind != TKIND_COCLASS) continue;
        const std::wstring progId = library + L"." + type.name;
        QuilComPtr<IDispatch> candidate(createObject ? createObject(progId) : nullptr);
        // A class that cannot be made, or a missing createObject, moves on to the next class; the
        // candidate is released when the loop moves on or returns.
        if (!candidate) continue;
        // The probe: an add-in takes event -1 with three empty object references without failing.
        const ComVariant nothing = ComVariant::Object(nullptr);
        const ComVariant probe = ComVariant::Long(-1);
        if (!CallByName(candidate.Get(), L"OnEvent", DISPATCH_METHOD,
                        {*probe.Get(), *nothing.Get(), *nothing.Get(), *nothing.Get()}, nullptr, nullptr))
            continue;
        const std::wstring longName = clsAddIns::LongNameOf(candidate.Get());
        if (longName.empty()) continue;
        if (found) *found = {progId, longName};
        return InstallOutcome::Found;
    }
    return InstallOutcome::NotAnAddIn;
}

std::wstring AddInLine(const std::wstring& longName, const std::wstring& progId) {
    return longName.empty() ? L"(" + progId + L")" : longName + L" (" + progId + L")";
}

// For "Tool (beta) (Lib.Cls)" the last "(" gives "Lib.Cls"; a line without the closing bracket
// keeps everything after "(", and a line with no "(" at all gives empty.
std::wstring ProgIdOfLine(const std::wstring& line) {
    const size_t open = line.rfind(L'(');
    if (open == std::wstring::npos) return L"";
    size_t end = line.size();
    if (end > open + 1 && line[end - 1] == L')') --end;
    return line.substr(open + 1, end - open - 1);
}
