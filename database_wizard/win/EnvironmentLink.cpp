/*
 * Calls the environment's document manager and project component by member name through
 * CallMember, and turns their answers into objects, window handles or text. AddToProject relies on
 * ProjectFile twice: to check that a project is open and to supply the folder that completes a
 * bare file name. After the project's Files list has taken the file, each add-in counted by
 * AddInCount is sent event 16 with the path and kind. The project is saved whether or not Add
 * produced anything.
 */
#include "EnvironmentLink.h"

#include "Automation.h"

namespace quil::tablemaker::win {

// The cut keeps the separator itself, so a file name can be appended at once; a forward slash
// counts as well as a backslash.
std::wstring FolderOf(const std::wstring& path) {
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

QuilComPtr<IDispatch> EnvironmentLink::MenuHandler() const {
    QuilVariant handler;
    // A failed call, for instance with no document manager, gives an empty pointer rather than an
    // error.
    if (!CallMember(documents_.Get(), L"GetMenuHandler", {}, &handler)) return {};
    return VariantObject(handler);
}

HWND EnvironmentLink::MainWindow() const {
    QuilVariant window;
    long number = 0;
    // A failed call and a result that ToLong can't read both give a null handle.
    if (!CallMember(documents_.Get(), L"GetMainWindow", {}, &window) || !window.ToLong(&number)) return nullptr;
    // Window handles are 32-bit values on every Windows, also in a 64-bit process.
    return reinterpret_cast<HWND>(static_cast<LONG_PTR>(number));
}

std::wstring EnvironmentLink::ProjectFile() const {
    QuilVariant name;
    if (!CallMember(project_.Get(), L"filename", {}, &name)) return L"";
    return VariantText(name);
}

bool EnvironmentLink::AddToProject(std::wstring path, long kind) const {
    const std::wstring projectFile = ProjectFile();
    if (projectFile.empty()) return false;
    // Only a backslash marks a path, so "sub/x.cpp" is left as it is; with project "C:\a\b.qcp",
    // "Form.cpp" becomes "C:\a\Form.cpp".
    if (path.find(L'\\') == std::wstring::npos) path = FolderOf(projectFile) + path;
    QuilVariant files;
    if (!CallMember(project_.Get(), L"Files", {}, &files)) return false;
    const QuilComPtr<IDispatch> list = VariantObject(files);
    const QuilVariant pathArgument = QuilVariant::Text(path);
    const QuilVariant kindArgument = QuilVariant::Long(kind);
    QuilVariant added;
    // Add's own success is not checked; whether the project took the file is judged only by
    // whether `added` holds an object.
    CallMember(list.Get(), L"Add", {*pathArgument.Get(), *kindArgument.Get()}, &added);
    if (VariantObject(added) && documents_) {
        QuilVariant count;
        long addIns = 0;
        // If AddInCount fails, addIns stays 0 and no add-in is told of the file.
        if (CallMember(documents_.Get(), L"AddInCount", {}, &count)) count.ToLong(&addIns);
        const QuilVariant event = QuilVariant::Long(16);
        const QuilVariant empty = QuilVariant::Text(L"");
        // Add-ins are numbered from 1 up to and including the count.
        for (long i = 1; i <= addIns; ++i) {
            const QuilVariant index = QuilVariant::Long(i);
            QuilVariant addIn;
            if (!CallMember(documents_.Get(), L"AddIn", {*index.Get()}, &addIn)) continue;
            const QuilComPtr<IDispatch> object = VariantObject(addIn);
            CallMember(object.Get(), L"OnEvent", {*event.Get(), *pathArgument.Get(), *kindArgument.Get(), *empty.Get()});
        }
    }
    // Save runs even when Add gave nothing back; true only means that a project was open.
    CallMember(project_.Get(), L"Save", {});
    return true;
}

}  // namespace quil::tablemaker::win
