/*
 * Keeps every code document object for the environment and is the route by which documents are
 * opened, found, loaded hidden for add-ins, saved, released and closed. NewDocument creates each
 * document and wires its search callbacks, and NewDocumentGuard protects it until loading
 * succeeds. A document whose window is being destroyed moves from documents_ to closing_ and is
 * freed on a later close. Open files are matched by full path, resolved against the project folder
 * or the current directory. Text of files the project lists is passed to the project when loaded,
 * saved or typed; settings, icons and status text go through the main window services.
 */
#include "project/clsDocuments.h"

#include <commctrl.h>

#include <algorithm>
#include <climits>

#include "editor/clsIHelp.h"
#include "editor/frmSearch.h"
#include "project/DocumentRules.h"
#include "base/WaitCursor.h"
#include "base/CommandLine.h"
#include "base/CommonDialog.h"
#include "base/ErrorReporter.h"
#include "base/NumberText.h"
#include "base/PrivateIni.h"
#include "base/Prompter.h"
#include "base/Settings.h"
#include "base/WindowPlumbing.h"

namespace {

constexpr wchar_t kOpenFilter[] =
    L"Quillon projects (*.qcp)|*.qcp|Source files (*.cpp;*.h;*.bas;*.cls;*.frm;*.java)|*.cpp;*.h;*.bas;*.cls;*.frm;*.java|"
    L"Text files (*.txt)|*.txt|C, C++ files (*.c;*.cpp)|*.c;*.cpp|Header files (*.h)|*.h|JAVA files (*.java)|*.java|"
    L"Basic files (*.bas;*.cls;*.frm)|*.bas;*.cls;*.frm|All files (*.*)|*.*";

}  // namespace

// The quick help reaches this object through two callbacks that capture this, so they must not run
// after it is gone. quickHelp_ is declared before documents_, so the documents are destroyed
// first.
clsDocuments::clsDocuments(MainWindowServices& main) : main_(main), quickHelp_(std::make_unique<clsIHelp>()) {
    quickHelp_->setStatus = [this](const std::wstring& text, int level) { SetStatusText(text, level); };
    // The time limit is read from the settings on each call, so a change takes effect at once. The
    // text is held to 0 through INT_MAX by WholeNumberIn, with 0 as its fallback.
    quickHelp_->timeLimit = [this] { return static_cast<int>(WholeNumberIn(GetSettings(L"QuickHelpTime"), 0, INT_MAX, 0)); };
}

clsDocuments::~clsDocuments() {
    for (auto& document : documents_)
        if (document->Handle()) document->tBox().SetDirty(false);  // no questions at the very end (UnloadAll has asked)
    // Clearing in the destructor body frees the documents while iconCache_ and quickHelp_ still
    // exist, because members are destroyed only after the body has run.
    documents_.clear();
}

HWND clsDocuments::GetMainWindow() const { return main_.MainHandle(); }

HWND clsDocuments::MdiClient() { return main_.ClientWindow(); }

// The search dialog follows only a window that belongs to one of the kept documents. A null window
// leaves the dialog where it was.
void clsDocuments::SetActiveForm(HWND window) {
    main_.SetActiveForm(window);
    // Search and replace works on the document the user is in.
    if (search && window)
        for (auto& document : documents_)
            if (document->Handle() == window) search->Follow(*document);
}

HICON clsDocuments::Icon(const std::wstring& key) {
    // Each key is asked of the main window once. A null icon is not cached, so the next call for
    // that key tries again. Cached icons live until iconCache_ is destroyed.
    auto cached = iconCache_.icons.find(key);
    if (cached != iconCache_.icons.end()) return cached->second;
    HICON icon = main_.CreateMenuIcon(key);
    if (icon) iconCache_.icons.emplace(key, icon);
    return icon;
}

void clsDocuments::SetStatusText(const std::wstring& text, int level) {
    // Only two levels show anything: 16 puts the text beside the Hourglass icon, and 0 shows it
    // with no icon. Any other level leaves the status bar unchanged.
    if (level == 16) main_.SetStatusText(text, Icon(L"Hourglass"));
    else if (level == 0) main_.SetStatusText(text, nullptr);
}

std::wstring clsDocuments::GetSettings(const std::wstring& name) {
    // Only names in the settings table are known. The value is read by the table's section and
    // key, and the table's fallback is returned when nothing is stored.
    const SettingEntry* entry = FindSetting(name);
    if (!entry) throw QuillonError(8001, L"No such property '" + name + L"'");
    return SettingsStore::Instance().GetString(entry->section, entry->name, entry->fallback);
}

void clsDocuments::SetSettings(const std::wstring& name, const std::wstring& value) {
    const SettingEntry* entry = FindSetting(name);
    if (!entry) throw QuillonError(8001, L"No such property '" + name + L"'");
    std::wstring stored = value;
    // Flags are stored as "1" or "0" after trimming and lower-casing: " TRUE " and "-1" give "1",
    // while "yes" or "2" give "0". Whole numbers go through WholeNumberIn within the range of
    // long, with 0 as its fallback. Other kinds are stored exactly as given.
    if (entry->writes == SettingEntry::Writes::Flag) {
        const std::wstring lower = ToLower(Trim(value));
        stored = (lower == L"true" || lower == L"-1" || lower == L"1") ? L"1" : L"0";
    } else if (entry->writes == SettingEntry::Writes::WholeNumber) {
        stored = std::to_wstring(WholeNumberIn(value, LONG_MIN, LONG_MAX, 0));
    }
    SettingsStore::Instance().SaveString(entry->section, entry->name, stored);
}

std::wstring clsDocuments::GetFullFileName(const std::wstring& path) {
    // Relative paths resolve against the project folder. When there is no project, or its folder
    // is empty, they resolve against the current directory, which the project's Load sets to its
    // folder.
    std::wstring folder = project ? project->ProjectFolder() : L"";
    if (folder.empty()) {
        wchar_t current[MAX_PATH] = {};
        GetCurrentDirectoryW(MAX_PATH, current);
        folder = current;
    }
    return FullUpperPath(path, folder);
}

frmDocument* clsDocuments::FindDocument(const std::wstring& path) {
    // Both sides go through GetFullFileName, so a relative and an absolute spelling of one file
    // match. Documents whose window has already gone are skipped.
    const std::wstring wanted = GetFullFileName(path);
    for (auto& document : documents_)
        if (document->Handle() && GetFullFileName(document->m_FileName) == wanted) return document.get();
    return nullptr;
}

frmDocument* clsDocuments::NewDocument() {
    // Returns null when the window can't be made, and nothing is kept then. Both callbacks capture
    // this and do nothing while no search dialog is set.
    auto document = std::make_unique<frmDocument>(*this);
    if (!document->Create()) return nullptr;
    document->showSearch = [this](frmDocument& target, bool replaceMode) {
        if (search) search->InitDialog(target, !replaceMode);
    };
    document->findNext = [this](frmDocument& target) {
        if (!search) return;
        // Find next aims the dialog at the document that asked, then searches with
        // FindFirst(false).
        search->SetTarget(target);
        search->FindFirst(false);
    };
    documents_.push_back(std::move(document));
    return documents_.back().get();
}

void clsDocuments::Forget(frmDocument* document) {
    // An unknown pointer, including one already moved to closing_, is ignored, so a second call
    // for the same document does nothing.
    auto found = std::find_if(documents_.begin(), documents_.end(), [&](auto& held) { return held.get() == document; });
    if (found == documents_.end()) return;
    // Its window is being destroyed right now: the object goes once that is over.
    closing_.push_back(std::move(*found));
    documents_.erase(found);
    PostMessageW(main_.MainHandle(), WM_NULL, 0, 0);
}

void clsDocuments::DocumentClosed(frmDocument& document) {
    Forget(&document);
    // Objects of windows that have finished closing can go now.
    std::erase_if(closing_, [&](auto& held) { return held.get() != &document && !held->Handle(); });
}

namespace {

// A document being made: unless it is kept, its window goes (also when loading throws), so
// no hidden half-loaded document stays behind.
class NewDocumentGuard {
public:
    explicit NewDocumentGuard(frmDocument* document) : document_(document) {}
    ~NewDocumentGuard() {
        // Only a guard that still holds its document destroys anything, and only when that
        // document's window still exists.
        if (document_ && document_->Handle()) DestroyWindow(document_->Handle());
    }
    NewDocumentGuard(const NewDocumentGuard&) = delete;
    NewDocumentGuard& operator=(const NewDocumentGuard&) = delete;
    // Hands the document back and disarms the guard. Callers use it only after LoadFile has
    // succeeded.
    frmDocument* Keep() {
        frmDocument* kept = document_;
        document_ = nullptr;
        return kept;
    }

private:
    frmDocument* document_;
};

}  // namespace

frmDocument* clsDocuments::OpenExternalFile(const std::wstring& rawPath) {
    std::wstring path = rawPath;
    // An empty path asks the user. Cancelling returns null; a chosen file enters the recent list
    // before it is opened.
    if (path.empty()) {
        // The dialog starts where the most recently opened file was, and remembers this one.
        RecentFileList recent(PrivateIni::InProgramFolder(L"recent_files.ini"), L"UserFiles");
        const std::vector<std::wstring> files = recent.Files();
        const std::wstring folder = files.empty() ? L"" : ExtractPath(files.front());
        // The dialog shows the source files first: a project has its own Open command.
        path = mdlCommonDialog::OpenDialog(kOpenFilter, L"Open a file", folder, L"", false, main_.MainHandle(), 2);
        if (path.empty()) return nullptr;
        recent.Add(path);
    }
    std::wstring upper = path;
    // Extensions are matched on an upper-cased copy, so "a.Qcp" and "A.QCP" both go to
    // openProject, while the path passed on keeps its case. A project file returns null even when
    // openProject is unset. A ".form" file goes elsewhere only when openForm is set; otherwise it
    // opens as text.
    for (wchar_t& c : upper) c = static_cast<wchar_t>(towupper(c));
    if (upper.size() >= 4 && upper.compare(upper.size() - 4, 4, L".QCP") == 0) {
        if (openProject) openProject(path);
        return nullptr;
    }
    if (upper.size() >= 5 && upper.compare(upper.size() - 5, 5, L".FORM") == 0 && openForm) {
        openForm(path);
        return nullptr;
    }
    WaitCursor wait;
    PumpPendingMessages();
    // A file already open is brought forward and activated, not reloaded.
    if (frmDocument* open = FindDocument(path)) {
        SetFocusOnForm(open->Handle());
        return open;
    }
    frmDocument* document = NewDocument();
    if (!document) return nullptr;
    NewDocumentGuard guard(document);
    // The document's language, syntax colouring and icon come from the file's name through
    // KindForFile.
    const DocumentKind kind = KindForFile(path);
    document->Init(kind.language);
    if (!kind.colourSyntax) document->tBox().SetColorSyntax(false);
    document->SetIcon(Icon(kind.icon));
    // A failed load returns null, and the guard then destroys the new window.
    if (!document->LoadFile(path)) return nullptr;
    guard.Keep();
    document->Show();
    SendMessageW(MdiClient(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(document->Handle()), 0);
    document->SetFocus_Later();
    document->GotoLine(1);
    PumpPendingMessages();
    return document;
}

frmDocument* clsDocuments::GetDoc(const std::wstring& path, bool show) {
    // A file the project does not list counts as an implementation file and its text is
    // not handed to the class tree.
    int fileKind = 1;
    // Without a project, fileKind stays 1 and language 0 is passed to KindForProjectFile.
    const bool listed = project && project->FindProjectFile(path, &fileKind);
    const DocumentKind kind = KindForProjectFile(fileKind, project ? static_cast<int>(project->ProjectLanguage()) : 0);
    frmDocument* document = FindDocument(path);
    if (!document) {
        WaitCursor wait;
        document = NewDocument();
        if (!document) return nullptr;
        NewDocumentGuard guard(document);
        // A document loaded for showing gets its language, colouring and icon now. One loaded
        // without showing is only held, and gets its kind when first shown.
        if (show) {
            document->Init(kind.language);
            if (!kind.colourSyntax) document->tBox().SetColorSyntax(false);
            document->SetIcon(Icon(kind.icon));
        } else {
            document->tBox().SetHeld(true);
        }
        if (!document->LoadFile(path)) return nullptr;
        guard.Keep();
        PumpPendingMessages();
        // The project reads the text once per document, and only while it still matches the file:
        // the file is listed, unchanged in the editor, and not yet synchronized.
        if (listed && !document->tBox().Dirty() && !document->FileSynchronized) {
            project->FileTextChanged(path, document->tBox().Text());
            document->FileSynchronized = true;
        }
    } else if (show && !IsWindowVisible(document->Handle())) {
        document->Init(kind.language);
        if (!kind.colourSyntax) document->tBox().SetColorSyntax(false);
        document->SetIcon(Icon(kind.icon));
    }
    if (show) {
        document->Show();
        SendMessageW(MdiClient(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(document->Handle()), 0);
        document->SetFocus_Later();
        document->GotoLine(1);
    }
    return document;
}

void clsDocuments::TypingPaused(frmDocument& document) {
    // The class view follows what is being typed, not only what was saved.
    int kind = 0;
    // Only files the project lists are passed on; typing in an unlisted file changes nothing here.
    if (project && project->FindProjectFile(document.m_FileName, &kind))
        project->FileTextChanged(document.m_FileName, document.tBox().Text());
}

void clsDocuments::DocumentSaved(frmDocument& document) {
    // Without a project, a save changes nothing here.
    if (!project) return;
    int kind = 0;
    if (project->FindProjectFile(document.m_FileName, &kind))
        project->FileTextChanged(document.m_FileName, document.tBox().Text());
    else
        project->ReparseProject();
}

frmDocument* clsDocuments::DocumentOf(const SourceEditor* editor) const {
    for (const auto& document : documents_)
        if (editor && &document->tBox() == editor) return document.get();
    return nullptr;
}

// Unlike GetFile, this never loads, so null means the file isn't open.
frmDocument* clsDocuments::GetOpenFile(const std::wstring& file) { return FindDocument(file); }

SourceEditor* clsDocuments::GetFile(const std::wstring& file) {
    // A file that isn't open is loaded hidden and held for the caller. An open one is returned as
    // it is.
    frmDocument* document = GetDoc(file, false);
    return document ? &document->tBox() : nullptr;
}

SourceEditor* clsDocuments::GetFile_Saved(const std::wstring& file) {
    // An open document with unsaved changes is saved only after the user answers yes, and No
    // returns null. In every path that returns an editor, the editor is held first.
    if (frmDocument* open = FindDocument(file)) {
        if (open->tBox().Dirty()) {
            if (CurrentPrompter().Message(main_.MainHandle(), L"Must save file before proceeding\r\nSave " + file + L" ?",
                                          kProgramTitle, MB_YESNO | MB_ICONQUESTION) == IDNO)
                return nullptr;
            // The add-in is promised a saved file: a save that failed gives it none.
            if (!open->SaveFile()) return nullptr;
        }
        open->tBox().SetHeld(true);
        return &open->tBox();
    }
    // A file that isn't open is loaded into a hidden, held document. It matches the file, so it
    // needs no save question.
    WaitCursor wait;
    PumpPendingMessages();
    frmDocument* document = NewDocument();
    if (!document) return nullptr;
    NewDocumentGuard guard(document);
    document->tBox().SetHeld(true);
    if (!document->LoadFile(file)) return nullptr;
    guard.Keep();
    PumpPendingMessages();
    return &document->tBox();
}

void clsDocuments::ReleaseForm(const std::wstring& file) {
    frmDocument* document = FindDocument(file);
    if (!document) return;
    // A hidden document is saved and then destroyed. A visible one stays open; it is only released
    // and repainted.
    if (!IsWindowVisible(document->Handle())) {
        if (!document->SaveFile()) {
            // The add-in's changes could not be saved: they go to the user instead of away.
            document->tBox().SetHeld(false);
            document->Show();
            SendMessageW(MdiClient(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(document->Handle()), 0);
            return;
        }
        DestroyWindow(document->Handle());
        PumpPendingMessages();
        return;
    }
    document->tBox().SetHeld(false);
    InvalidateRect(document->Handle(), nullptr, TRUE);
}

void clsDocuments::PresentToUser(const std::wstring& file, long line) {
    // If GetDoc gives nothing, FindDocument and then OpenExternalFile are tried; when all fail,
    // the call does nothing. The line is narrowed to int.
    frmDocument* document = GetDoc(file, true);
    if (!document) document = FindDocument(file);
    if (!document) {
        OpenExternalFile(file);
        document = FindDocument(file);
    }
    if (!document) return;
    PumpPendingMessages();
    document->GotoLine(static_cast<int>(line));
    InvalidateRect(document->tBox().hWnd(), nullptr, FALSE);
    document->SetFocus_Later();
}

void clsDocuments::SaveAllFiles() {
    // Form documents go first through saveForms. Its result is not checked, so the code documents
    // are saved whatever it returns.
    if (saveForms) saveForms();
    // Lifelines are taken before any save, since saving may change documents_. A document whose
    // lifeline reads null by its turn is skipped, and only dirty ones are saved.
    std::vector<std::shared_ptr<frmDocument*>> lifelines;
    for (auto& document : documents_) lifelines.push_back(document->Lifeline());
    for (const auto& lifeline : lifelines)
        if (frmDocument* document = *lifeline; document && document->tBox().Dirty()) document->SaveFile();
}

bool clsDocuments::UnloadAll() {
    std::vector<HWND> windows;
    // Handles are gathered first because closing a window can change documents_ while the loop
    // runs. Windows already gone are skipped.
    for (auto& document : documents_) windows.push_back(document->Handle());
    for (HWND window : windows) {
        if (!IsWindow(window)) continue;
        SendMessageW(window, WM_CLOSE, 0, 0);
        // Cancel, or a save that failed, keeps the window: everything after it stays too.
        if (IsWindow(window)) return false;
    }
    return true;
}

void clsDocuments::UnloadInvisibleDocs() {
    // A destroy may change documents_, so the scan starts over after each one. It ends when a full
    // pass finds no hidden window.
    for (bool again = true; again;) {
        again = false;
        for (auto& document : documents_) {
            if (document->Handle() && !IsWindowVisible(document->Handle())) {
                DestroyWindow(document->Handle());
                again = true;
                break;
            }
        }
    }
}

void clsDocuments::ApplyDefaults() {
    // Every document, visible or hidden, gets the current defaults and then RefreshComplete.
    for (auto& document : documents_) {
        document->ApplyDefault();
        document->tBox().RefreshComplete();
    }
}

void clsDocuments::CheckToReloadFiles() {
    for (auto& document : documents_)
        if (document->Handle() && IsWindowVisible(document->Handle())) document->NewerDocumentExist();
}

void clsDocuments::SetFocusOnForm(HWND window) {
    // The window is shown before it is activated, so a hidden document comes into view.
    ShowWindow(window, SW_SHOW);
    SendMessageW(MdiClient(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(window), 0);
}
