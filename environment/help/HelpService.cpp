/*
 * Routes help requests to the viewer: WinHelp files go to ShowWinHelp, everything else to
 * ShowHtmlHelp. CallHelpByID reads the configuration file for the help file's location and its
 * context-to-topic map. It lets the user find a missing file and stores the choice, then hands the
 * topic address to PresentTopic. PresentTopic keeps offering a search for the file while compiled
 * help does not open and the file is missing.
 */
#include "help/HelpService.h"

#include <htmlhelp.h>

#include "base/CommonDialog.h"
#include "base/ErrorReporter.h"
#include "base/PrivateIni.h"
#include "base/Prompter.h"
#include "base/WaitCursor.h"
#include "help/HelpPaths.h"
#include "help/HelpViewer.h"

namespace {

bool FileExists(const std::wstring& path) {
    if (path.empty()) return false;
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

std::wstring HelpService::ConfigurationFile() const {
    // When set, the programFolder hook replaces ProgramFolder().
    return (programFolder ? programFolder() : ProgramFolder()) + L"\\Galery\\iHelp\\QuillonHelp.cfg";
}

void HelpService::PresentTopic(const std::wstring& file, long topic) {
    std::wstring current = file;
    for (;;) {
        {
            WaitCursor hourglass;
            if (help::IsWinHelpFile(current)) {
                viewer_->ShowWinHelp(mainWindow(), current, topic ? HELP_CONTEXT : HELP_CONTENTS, L"",
                                static_cast<ULONG_PTR>(topic));
                return;
            }
            const HWND shown = topic ? viewer_->ShowHtmlHelp(current, HH_HELP_CONTEXT, L"", static_cast<DWORD_PTR>(topic))
                                     : viewer_->ShowHtmlHelp(current, HH_DISPLAY_TOPIC, L"", 0);
            // A file that is there but will not open (or lacks the topic) is the viewer's
            // to explain; only a missing one is worth looking for.
            if (shown || FileExists(help::FileOfAddress(current))) return;
        }
        const int answer = CurrentPrompter().Message(
            mainWindow(), L"Can't open help file '" + current + L"'\r\nDo you want to find it yourself?", kProgramTitle,
            MB_YESNO | MB_ICONSTOP);
        if (answer != IDYES) return;
        const std::wstring chosen = mdlCommonDialog::OpenDialog(L"CHM files (*.chm)|*.chm|All files (*.*)|*.*",
                                                                L"Select a help file", L"", L"", true);
        if (chosen.empty()) return;
        // The chosen plain path is tried again from the top. FileOfAddress leaves a path without a
        // scheme unchanged, so the existence check applies to it directly.
        current = chosen;
    }
}

void HelpService::IndexOnWords(const std::wstring& file, const std::wstring& words) {
    WaitCursor hourglass;
    if (help::IsWinHelpFile(file)) {
        viewer_->ShowWinHelp(mainWindow(), file, HELP_PARTIALKEY, words, 0);
        return;
    }
    // Keyword lookup runs only when there are words. When it finds nothing, the index opens
    // instead, showing the words as its keyword.
    if (!words.empty() && viewer_->ShowHtmlHelp(file, HH_KEYWORD_LOOKUP, words, 0)) return;
    viewer_->ShowHtmlHelp(file, HH_DISPLAY_INDEX, words, 0);
}

void HelpService::SearchForWords(const std::wstring& file) {
    WaitCursor hourglass;
    if (help::IsWinHelpFile(file)) {
        viewer_->ShowWinHelp(mainWindow(), file, HELP_PARTIALKEY, L"", 0);
        return;
    }
    // The search page is requested only after the file itself has opened.
    if (viewer_->ShowHtmlHelp(file, HH_DISPLAY_TOPIC, L"", 0)) viewer_->ShowHtmlHelp(file, HH_DISPLAY_SEARCH, L"", 0);
}

void HelpService::CallHelp(HWND window, const std::wstring& content) {
    // Without a window the context is 0, which leads to the help's start page.
    const long context = window ? static_cast<long>(GetWindowContextHelpId(window)) : 0;
    CallHelpByID(context, content);
}

void HelpService::CallHelpByID(long context, const std::wstring&) {
    const std::wstring configuration = ConfigurationFile();
    // Without the configuration file there is no help to show, and no message is given.
    if (!FileExists(configuration)) return;
    const PrivateIni ini(configuration);
    const std::wstring folder = programFolder ? programFolder() : ProgramFolder();
    std::wstring file = help::ResolveLocation(ini.Get(L"Help File", L"Location"), folder);
    if (!FileExists(file)) {
        const int answer = CurrentPrompter().Message(
            mainWindow(), L"Can not find file \"QuillonHelp.chm\". Do you want to find the file yourself?", kProgramTitle,
            MB_YESNO | MB_ICONQUESTION);
        if (answer != IDYES) return;
        file = mdlCommonDialog::OpenDialog(L"Help files (*.chm)|*.chm|All files (*.*)|*.*", L"Select help file", L"",
                                           L"QuillonHelp.chm", true);
        if (file.empty()) return;
        // Profile sections ignore letter case: this is the section read above.
        ini.Set(L"Help file", L"Location", file);
    }
    std::wstring topic;
    // The map is keyed by the number without its sign, so -12 and 12 read the same entry; widening
    // to long long keeps LONG_MIN from overflowing when negated. A missing entry leaves the topic
    // empty, so the address names only the file.
    if (context != 0) topic = ini.Get(L"Map", std::to_wstring(context < 0 ? -static_cast<long long>(context) : context));
    PresentTopic(help::TopicAddress(file, topic), 0);
}
