/*
 * Keeps the open form documents and the form settings. Documents are owned in documents_. When a
 * document's window goes, FormClosed moves it to closing_ so it outlives the call made during its
 * own destruction. Settings live in the "FormSetting" section and are limited to four keys, whose
 * defaults Fallback supplies. DrawGrid turns the grid keys into gridX_ and gridY_, which GetForm
 * and ApplyDefaults pass to documents along with the background colour.
 */
#include "designer/clsForms.h"

#include <algorithm>
#include <cwctype>

#include "base/CommandLine.h"
#include "base/Prompter.h"
#include "base/Settings.h"
#include "base/Utf8.h"
#include "base/WindowPlumbing.h"
#include "designer/clsToolbox.h"
#include "project/DocumentRules.h"
#include "project/clsAddIns.h"
#include "project/clsDocuments.h"
#include "project/clsProject.h"

namespace {

constexpr wchar_t kSection[] = L"FormSetting";

// Keys are compared in upper case, so "backColor" and "BACKCOLOR" read the same entry.
std::wstring Upper(std::wstring text) {
    for (wchar_t& c : text) c = static_cast<wchar_t>(std::towupper(c));
    return text;
}

// Gives the default of each allowed key; null marks a key the registry does not keep.
const wchar_t* Fallback(const std::wstring& key) {
    if (key == L"WIDTH" || key == L"HEIGHT") return L"8";
    if (key == L"BACKCOLOR") return L"&H80000005&";
    if (key == L"AUTOBACKUP") return L"0";
    return nullptr;
}

// After trimming, accepts "&H" or "&h" with at least one hex digit and an optional closing "&", or
// an optional "-" followed by decimal digits. "&H80000005&" and "-12" pass; "&H", "-" and "1.5" do
// not.
bool IsNumber(const std::wstring& text) {
    const std::wstring trimmed = Trim(text);
    if (trimmed.empty()) return false;
    if (trimmed.rfind(L"&H", 0) == 0 || trimmed.rfind(L"&h", 0) == 0) {
        size_t end = 2;
        while (end < trimmed.size() && std::iswxdigit(trimmed[end])) ++end;
        return end > 2 && (end == trimmed.size() || (end + 1 == trimmed.size() && trimmed[end] == L'&'));
    }
    size_t start = trimmed[0] == L'-' ? 1 : 0;
    if (start == trimmed.size()) return false;
    for (size_t i = start; i < trimmed.size(); ++i)
        if (!std::iswdigit(trimmed[i])) return false;
    return true;
}

}  // namespace

// "&H00C0C0C0&" reads 0xC0C0C0, because wcstoul stops at the closing "&", and the mask keeps the
// three colour bytes. "&H80000005&" has the high bit set and gives GetSysColor(5).
COLORREF ColourFromSetting(const std::wstring& raw) {
    const std::wstring text = Trim(raw);
    unsigned long value = 0;
    if (text.rfind(L"&H", 0) == 0 || text.rfind(L"&h", 0) == 0) value = std::wcstoul(text.c_str() + 2, nullptr, 16);
    else value = static_cast<unsigned long>(std::wcstol(text.c_str(), nullptr, 10));
    // The high bit names a system colour by its index.
    if (value & 0x80000000UL) return GetSysColor(static_cast<int>(value & 0xFF));
    return static_cast<COLORREF>(value & 0xFFFFFF);
}

clsForms::clsForms(MainWindowServices& main, clsDocuments& documents, clsAddIns& addIns, clsProject& project)
    : main_(main), documents_host_(documents), addIns_(addIns), project_(project) {
    // Reads the grid settings so gridX_ and gridY_ hold the stored values from the start.
    DrawGrid();
}

clsForms::~clsForms() {
    for (auto& document : documents_)
        if (document->Surface()) document->Surface()->SetDirty(false);  // no questions at the very end
    documents_.clear();
    closing_.clear();
}

std::wstring clsForms::GetSettings(const std::wstring& key) const {
    const std::wstring upper = Upper(key);
    const wchar_t* fallback = Fallback(upper);
    // Unknown keys read empty without touching the store.
    if (!fallback) return L"";
    return SettingsStore::Instance().GetString(kSection, upper, fallback);
}

bool clsForms::SaveSettings(const std::wstring& key, const std::wstring& value) {
    const std::wstring upper = Upper(key);
    // Unknown keys and non-numeric values are refused. The trimmed value is what gets stored.
    if (!Fallback(upper) || !IsNumber(value)) return false;
    return SettingsStore::Instance().SaveString(kSection, upper, Trim(value));
}

void clsForms::DrawGrid() {
    // Text that is not a number reads as 0 and becomes 1; "250" becomes 100.
    gridX_ = std::clamp(static_cast<int>(std::wcstol(GetSettings(L"Width").c_str(), nullptr, 10)), 1, 100);
    gridY_ = std::clamp(static_cast<int>(std::wcstol(GetSettings(L"Height").c_str(), nullptr, 10)), 1, 100);
}

COLORREF clsForms::BackColor() const { return ColourFromSetting(GetSettings(L"BackColor")); }

void clsForms::ApplyDefaults() {
    DrawGrid();
    // Backup is on for any value except exactly "0".
    const bool backup = GetSettings(L"AutoBackup") != L"0";
    for (auto& document : documents_) document->ApplySettings(gridX_, gridY_, BackColor(), backup);
}

frmDocForm* clsForms::FindDocument(const std::wstring& file) {
    // Compares full file names obtained from the document manager. Only documents that still have
    // a window count as open.
    const std::wstring wanted = documents_host_.GetFullFileName(file);
    for (auto& document : documents_)
        if (document->Handle() && documents_host_.GetFullFileName(document->FileName()) == wanted) return document.get();
    return nullptr;
}

frmDocForm* clsForms::GetForm(const std::wstring& file) {
    if (frmDocForm* open = FindDocument(file)) return open;
    const HCURSOR previous = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    SetStatusText(L"Loading form...", 16);
    // Lets the wait cursor and the status text show before the load starts.
    PumpPendingMessages();
    auto document = std::make_unique<frmDocForm>(*this);
    frmDocForm* made = document.get();
    // The document joins documents_ before its window exists, so FormClosed can find it if that
    // window is destroyed.
    documents_.push_back(std::move(document));
    const bool loaded = made->Create(gridX_, gridY_, BackColor()) && made->LoadForm(file);
    SetStatusText(L"Ready", 0);
    SetCursor(previous);
    if (!loaded) {
        // The surface's error is read before the document may be destroyed.
        const std::string reason = made->Surface() ? made->Surface()->LastError() : std::string();
        // With a window, destroying it leads to FormClosed. Without one, the document is erased
        // here directly.
        if (made->Handle()) DestroyWindow(made->Handle());  // FormClosed forgets it
        else std::erase_if(documents_, [&](auto& held) { return held.get() == made; });
        CurrentPrompter().Message(main_.MainHandle(),
                                  L"Can not load form " + file + (reason.empty() ? L"" : L"\r\n\r\n" + AsSentence(FromUtf8(reason))),
                                  kProgramTitle, MB_OK | MB_ICONERROR);
        return nullptr;
    }
    // A loaded form takes the toolbox's current tool.
    made->SetUserPointer(selectedButton_);
    return made;
}

bool clsForms::SaveAllFiles() {
    bool all = true;
    // Works on copies of the lifelines rather than on documents_. A lifeline that reads null, or a
    // document without a surface, is skipped.
    std::vector<std::shared_ptr<frmDocForm*>> lifelines;
    for (auto& document : documents_) lifelines.push_back(document->Lifeline());
    // Save runs before "&& all", so one failed save does not stop the later ones.
    for (const auto& lifeline : lifelines)
        if (frmDocForm* document = *lifeline; document && document->Surface() && document->Surface()->Dirty())
            all = document->Save() && all;
    return all;
}

bool clsForms::UnloadAll() {
    // Handles are copied first because closing a window reaches FormClosed, which erases from
    // documents_.
    std::vector<HWND> windows;
    for (auto& document : documents_) windows.push_back(document->Handle());
    for (HWND window : windows) {
        if (!window || !IsWindow(window)) continue;
        SendMessageW(window, WM_CLOSE, 0, 0);
        // The first form still open after WM_CLOSE stops the loop, and later forms are not asked.
        if (IsWindow(window)) return false;
    }
    return true;
}

void clsForms::SetSelectedButton(int button) {
    // A negative tool becomes 0, the pointer.
    selectedButton_ = std::max(0, button);
    for (auto& document : documents_) document->SetUserPointer(selectedButton_);
}

std::string clsForms::PressedToolKey() { return toolbox ? toolbox->GetCLSID() : std::string(); }

void clsForms::SelectPointer() {
    if (toolbox) toolbox->SelectPointer();
    SetSelectedButton(0);
}

void clsForms::SetStatusText(const std::wstring& text, int level) { documents_host_.SetStatusText(text, level); }

std::wstring clsForms::EnvironmentSetting(const std::wstring& name) {
    // The document manager's settings ("AutoBackup") and the form settings ("BackColor").
    if (FindSetting(name)) return documents_host_.GetSettings(name);
    return GetSettings(name);
}

QuilVariant clsForms::RaiseAddInEvent(long code, const QuilVariant& p1, const QuilVariant& p2, const QuilVariant& p3) {
    return addIns_.DispatchAddInEvent(code, p1, p2, p3);
}

bool clsForms::ClassExists(const std::wstring& className) {
    // Answers false without an open project or for an empty name. Otherwise the class is looked up
    // in both definition and implementation files.
    if (!project_.IsOpen() || className.empty()) return false;
    const std::string name = ToUtf8(className);
    return project_.Component().FindClass(quil::classtree::FileKind::Definition, name) ||
           project_.Component().FindClass(quil::classtree::FileKind::Implementation, name);
}

void clsForms::FormClosed(frmDocForm& document) {
    auto found = std::find_if(documents_.begin(), documents_.end(), [&](auto& held) { return held.get() == &document; });
    if (found == documents_.end()) return;
    // Called as its window goes: the object is deleted once that call has returned.
    closing_.push_back(std::move(*found));
    documents_.erase(found);
    PostMessageW(main_.MainHandle(), WM_NULL, 0, 0);
    // Frees earlier closed documents whose window is gone, never the one closing now. For example,
    // when A closes it is kept; when B closes later, A is freed and B is kept.
    std::erase_if(closing_, [&](auto& held) { return held.get() != &document && !held->Handle(); });
}
