/*
 * Runs File > New. It builds the dialog's setup from the project state, a saved setting and the
 * add-ins' pictures, shows the dialog through the context's runDialog, and then takes one of two
 * paths. Selection type 2 closes the current project, prepares the project folder and asks the
 * chosen builder add-in to generate the project. Any other selection writes a new file, either
 * empty or as an empty form, which may be added to the project, and opens it. CreateGenericFile
 * and CreateEmptyFormFile keep the same order: default extension, replace prompt, write, then add
 * and open.
 */
#include "project/NewProjectCommand.h"

#include <olectl.h>

#include <vector>

#include "base/CommandLine.h"
#include "base/MainWindowServices.h"
#include "base/Prompter.h"
#include "base/Settings.h"
#include "base/WindowPlumbing.h"
#include "project/AddInCall.h"
#include "project/NewFiles.h"
#include "project/clsAddIns.h"
#include "project/clsDocuments.h"
#include "project/clsProject.h"
#include "quil/QuilOwners.h"

namespace {

std::wstring CurrentFolder() {
    wchar_t folder[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, folder);
    return folder;
}

// Folders do not count, so a folder with the new file's name is not offered for replacement.
bool FileExists(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The add-in's picture for the project types list, drawn at 32 by 32; null when it has none.
QuilBitmap PresentationPicture(IDispatch* addIn) {
    ComVariant result;
    // The add-in is called with both the method and the property-get flags, so a member of either
    // form answers. A failed call means no picture and the add-in is not listed.
    if (!CallByName(addIn, L"GetPresentationPicture", DISPATCH_METHOD | DISPATCH_PROPERTYGET, {}, &result, nullptr))
        return {};
    QuilComPtr<IPicture> picture;
    // An answer that is no IPicture still yields a bitmap, filled with the window colour only.
    if (IDispatch* object = result.Dispatch()) object->QueryInterface(IID_IPicture, picture.PutVoid());
    OLE_XSIZE_HIMETRIC width = 0;
    OLE_YSIZE_HIMETRIC height = 0;
    QuilBitmap bitmap;
    QuilWindowDC screen(nullptr);
    // The memory DC is compatible with the screen so that the screen-compatible bitmap can be
    // selected into it.
    HDC dc = CreateCompatibleDC(screen.Get());
    bitmap.Reset(CreateCompatibleBitmap(screen.Get(), 32, 32));
    {
        // The bitmap is selected only inside this block, which closes before the DC is deleted.
        QuilSelection selected(dc, bitmap.Get());
        RECT all{0, 0, 32, 32};
        FillRect(dc, &all, GetSysColorBrush(COLOR_WINDOW));
        if (picture && SUCCEEDED(picture->get_Width(&width)) && SUCCEEDED(picture->get_Height(&height)))
            picture->Render(dc, 0, 0, 32, 32, 0, height, width, -height, nullptr);
    }
    DeleteDC(dc);
    return bitmap;
}

// A new file's place: the name typed, asking before an existing file is replaced.
bool MayCreate(NewProjectContext& context, const std::wstring& path) {
    if (!FileExists(path)) return true;
    // Any answer other than Yes keeps the existing file and stops creation.
    return CurrentPrompter().Message(context.main.MainHandle(), L"The file '" + path + L"' already exists. Replace it?",
                                     kProgramTitle, MB_YESNO | MB_ICONWARNING) == IDYES;
}

bool WriteWhole(const std::wstring& path, const std::string& bytes) {
    // CREATE_ALWAYS truncates an existing file, which MayCreate has already confirmed; share mode
    // 0 keeps other openers out while writing.
    QuilKernelHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    DWORD written = 0;
    // Empty content succeeds once the file exists. Otherwise the whole buffer must be written in
    // this one call.
    return bytes.empty() || (WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                             written == bytes.size());
}

void AddNewFileToProject(NewProjectContext& context, const std::wstring& path, int projectKind) {
    // The project is saved only when the file was actually added; a refused add leaves the project
    // file as it was.
    if (!context.project.AddFile(path, projectKind)) return;
    context.project.SaveProject(false);
}

}  // namespace

std::wstring CreateGenericFile(NewProjectContext& context, const std::wstring& requested, int projectKind,
                               const std::wstring& extension, bool addToProject) {
    const std::wstring path = WithDefaultExtension(requested, extension);
    // A refused replacement or a failed write returns empty, so nothing is added or opened.
    if (!MayCreate(context, path) || !WriteWhole(path, "")) return L"";
    if (addToProject) {
        AddNewFileToProject(context, path, projectKind);
        // Added files open here; NewProject opens the ones that were not added, so each created
        // file is opened once.
        context.documents.OpenExternalFile(path);
    }
    return path;
}

std::wstring CreateEmptyFormFile(NewProjectContext& context, const std::wstring& requested, int projectKind,
                                 const std::wstring& extension, bool addToProject) {
    const std::wstring path = WithDefaultExtension(requested, extension);
    if (!MayCreate(context, path) || !WriteWhole(path, EmptyFormText(path))) return L"";
    if (addToProject) {
        AddNewFileToProject(context, path, projectKind);
        // openForm may be empty, in which case the form is written and added but not shown.
        if (context.openForm) context.openForm(path);
    }
    return path;
}

void NewProject(NewProjectContext& context) {
    frmNewProject::Setup setup;
    setup.projectOpen = context.project.IsOpen();
    // With a project open, new files default to its folder; otherwise they default to the
    // process's current folder.
    setup.fileLocation = setup.projectOpen ? context.project.Folder() : CurrentFolder();
    // The parent of the last created project's folder is offered, with the current folder used
    // when nothing was stored.
    setup.projectLocation =
        OneLevelUp__(SettingsStore::Instance().GetString(L"Dirs", L"LastCreatedProject", CurrentFolder()));
    // Files can be offered for adding only when the project's builder id is 0 or more.
    setup.canAddToProject = context.project.BuilderId() >= 0;
    std::vector<QuilBitmap> pictures;
    for (const clsAddIns::Slot& slot : context.addIns.Slots()) {
        QuilBitmap picture = PresentationPicture(slot.object.Get());
        if (!picture) continue;
        setup.projectTypes.push_back({slot.longName, picture.Get(), slot.id});
        // The bitmaps are held here so the handles given to the dialog stay alive until NewProject
        // returns.
        pictures.push_back(std::move(picture));
    }
    frmNewProject dialog(setup);
    // A cancelled dialog creates nothing.
    if (!context.runDialog(dialog, context.main.MainHandle())) return;

    if (dialog.SelectionType() == 2) {
        // If closing the current project is refused, nothing is created.
        if (!context.project.CloseProjectCommand()) return;
        std::wstring location = dialog.ProjectLocation();
        // Missing folders are created first, then the location becomes the current directory.
        MakePathAux(location);
        if (!SetCurrentDirectoryW(location.c_str()))
            CurrentPrompter().Message(context.main.MainHandle(),
                                      L"Unable to create/change directorory '" + location + L"'. Can not generate project!",
                                      kProgramTitle, MB_OK | MB_ICONERROR);
        // Avoids a doubled backslash: both "C:\p" and "C:\p\" give "C:\p\*.*".
        const std::wstring pattern = location + (location.empty() || location.back() != L'\\' ? L"\\*.*" : L"*.*");
        WIN32_FIND_DATAW found{};
        HANDLE search = FindFirstFileW(pattern.c_str(), &found);
        std::vector<std::wstring> existing;
        if (search != INVALID_HANDLE_VALUE) {
            do {
                // Only files are collected, so subfolders are never deleted.
                if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) existing.push_back(ExtractPath(pattern) + found.cFileName);
            } while (FindNextFileW(search, &found));
            FindClose(search);
        }
        if (!existing.empty()) {
            const int answer = CurrentPrompter().Message(
                context.main.MainHandle(),
                L"Directory '" + location + L"' is not empty. Do you want to delete files before creating the project?",
                kProgramTitle, MB_YESNOCANCEL | MB_ICONQUESTION);
            // Cancel stops creation, No keeps the files, and Yes deletes each listed file without
            // checking individual results.
            if (answer == IDCANCEL) return;
            if (answer == IDYES)
                for (const std::wstring& file : existing) DeleteFileW(file.c_str());
        }
        const std::wstring name = dialog.ProjectName();
        const long builder = dialog.ProjectTypeId();
        PumpPendingMessages();
        IDispatch* addIn = context.addIns.GetAddinById(builder);
        // An id with no add-in behind it ends quietly.
        if (!addIn) return;
        const std::wstring created =
            context.addIns.DispatchAddInEvent_ToAddin(addIn, 1, ComVariant::Text(location), ComVariant::Text(name),
                                                      ComVariant::Text(L""))
                .AsText();
        if (created.empty() || created == L"0") return;
        context.main.AddRecentProject(created);
        // The caption uses the project name read after the add-in has run.
        context.main.SetMainCaption(context.project.ProjectName() + L" - " + kProgramTitle);
        return;
    }
    std::wstring location = dialog.FileLocation();
    const std::wstring fileName = dialog.FileName();
    const NewFileType* type = NewFileTypeOfKind(dialog.FileKind());
    const bool add = dialog.AddToProject();
    PumpPendingMessages();
    if (!type) return;
    // A trailing backslash makes the typed name a child of the location: "C:\p" and "main" give
    // "C:\p\main", which becomes "main.CPP" for the C++ kind.
    if (location.empty() || location.back() != L'\\') location += L'\\';
    const std::wstring full = location + fileName;
    const std::wstring created = type->form ? CreateEmptyFormFile(context, full, type->projectKind, type->extension, add)
                                            : CreateGenericFile(context, full, type->projectKind, type->extension, add);
    // The new file opens, under the name it was given (with its extension).
    if (!created.empty() && !add) {
        if (!type->form) context.documents.OpenExternalFile(created);
        else if (context.openForm) context.openForm(created);
    }
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    // The dialog had the focus: back to the document in front.
    if (HWND active = context.main.GetActiveForm()) context.main.SetActiveForm(active);
}
