/*
 * Implements HelpViewer on the real viewers. WinHelp is called directly, while HtmlHelpW is taken
 * from hhctrl.ocx on the first HTML request. The library is kept until the viewer is destroyed,
 * and at that point all HTML help windows are closed before it is unloaded.
 */
#include "help/HelpViewer.h"

#include <htmlhelp.h>

namespace {

using HtmlHelpFunction = HWND(WINAPI*)(HWND, LPCWSTR, UINT, DWORD_PTR);

class SystemHelpViewer final : public HelpViewer {
public:
    ~SystemHelpViewer() override {
        if (library_) {
            if (htmlHelp_) htmlHelp_(nullptr, nullptr, HH_CLOSE_ALL, 0);
            FreeLibrary(library_);
        }
    }

    bool ShowWinHelp(HWND owner, const std::wstring& file, UINT command, const std::wstring& key, ULONG_PTR number) override {
        // For HELP_PARTIALKEY, WinHelp takes a pointer to the key text; other commands take the
        // number.
        const ULONG_PTR data = command == HELP_PARTIALKEY ? reinterpret_cast<ULONG_PTR>(key.c_str()) : number;
        return WinHelpW(owner, file.c_str(), command, data) != FALSE;
    }

    HWND ShowHtmlHelp(const std::wstring& file, UINT command, const std::wstring& text, DWORD_PTR number) override {
        HtmlHelpFunction call = Function();
        if (!call) return nullptr;
        // Owned by the desktop: the viewer stays when the window that asked goes.
        HWND desktop = GetDesktopWindow();
        HWND viewer = nullptr;
        // The lookup and search commands take a pointer to a filled structure, which lives on the
        // stack for the length of the call. The index command takes the keyword text, or 0 for
        // none.
        if (command == HH_KEYWORD_LOOKUP) {
            HH_AKLINK link{};
            link.cbStruct = sizeof link;
            link.pszKeywords = text.c_str();
            link.fIndexOnFail = FALSE;  // the service decides what a failed lookup shows
            viewer = call(desktop, file.c_str(), command, reinterpret_cast<DWORD_PTR>(&link));
        } else if (command == HH_DISPLAY_SEARCH) {
            HH_FTS_QUERY query{};
            query.cbStruct = sizeof query;
            query.pszSearchQuery = text.c_str();
            query.fExecute = TRUE;
            viewer = call(desktop, file.c_str(), command, reinterpret_cast<DWORD_PTR>(&query));
        } else if (command == HH_DISPLAY_INDEX) {
            viewer = call(desktop, file.c_str(), command, text.empty() ? 0 : reinterpret_cast<DWORD_PTR>(text.c_str()));
        } else {
            viewer = call(desktop, file.c_str(), command, number);
        }
        // A null window means the file did not open or the lookup found nothing; it is returned as
        // is.
        if (viewer) {
            ShowWindow(viewer, SW_SHOWNORMAL);
            SetForegroundWindow(viewer);
        }
        return viewer;
    }

private:
    HtmlHelpFunction Function() {
        // Loading is tried only once. After a failure, triedLoading_ keeps it from being retried
        // and the function stays null, so every later HTML request returns null.
        if (!library_ && !triedLoading_) {
            triedLoading_ = true;
            library_ = LoadLibraryW(L"hhctrl.ocx");
            if (library_)
                htmlHelp_ = reinterpret_cast<HtmlHelpFunction>(
                    reinterpret_cast<void*>(GetProcAddress(library_, "HtmlHelpW")));
        }
        return htmlHelp_;
    }

    HMODULE library_ = nullptr;
    HtmlHelpFunction htmlHelp_ = nullptr;
    bool triedLoading_ = false;
};

}  // namespace

std::unique_ptr<HelpViewer> CreateSystemHelpViewer() { return std::make_unique<SystemHelpViewer>(); }
