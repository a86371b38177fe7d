// The two help viewers as the help service calls them: WinHelp for ".HLP" files and the
// compiled HTML help viewer for the rest. The system one calls the real viewers; tests put
// one in its place that records what would be shown and answers as a viewer would.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

class HelpViewer {
public:
    virtual ~HelpViewer() = default;
    // WinHelp with a command (HELP_CONTEXT, HELP_CONTENTS, HELP_PARTIALKEY), its key text
    // (HELP_PARTIALKEY) and its number (HELP_CONTEXT); false when it did not start.
    virtual bool ShowWinHelp(HWND owner, const std::wstring& file, UINT command, const std::wstring& key, ULONG_PTR number) = 0;
    // HTML Help with a command: HH_DISPLAY_TOPIC, HH_HELP_CONTEXT (number), HH_KEYWORD_LOOKUP
    // (text: the keywords), HH_DISPLAY_INDEX (text: the keyword to show), HH_DISPLAY_SEARCH
    // (text: the query, run at once). The viewer window comes to the front; null when it
    // did not open or the lookup found nothing.
    virtual HWND ShowHtmlHelp(const std::wstring& file, UINT command, const std::wstring& text, DWORD_PTR number) = 0;
};

// The real viewers: WinHelp, and HtmlHelpW from hhctrl.ocx, loaded when first asked for.
std::unique_ptr<HelpViewer> CreateSystemHelpViewer();
