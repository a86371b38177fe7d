// HelpService: the help topics of the environment. It opens topics, the index and the
// search page of help files (WinHelp ".HLP" files through WinHelp, owned by the main
// window; compiled HTML help through its viewer), and the environment's own help through
// the map in "Galery\iHelp\QuillonHelp.cfg". Messages go through the prompter, file
// choices through the common dialogs.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

class HelpViewer;

class HelpService {
public:
    explicit HelpService(HelpViewer& viewer) : viewer_(&viewer) {}
    // Another viewer from now on (tests record what would be shown).
    void UseViewer(HelpViewer& viewer) { viewer_ = &viewer; }

    // A topic by its context number, or the contents for 0. A compiled help file that
    // cannot be opened because it is not there can be looked for by the user.
    void PresentTopic(const std::wstring& file, long topic);
    // Keyword lookup of the words, falling back to the index; the index for no words.
    void IndexOnWords(const std::wstring& file, const std::wstring& words);
    // The full-text search page.
    void SearchForWords(const std::wstring& file);
    // The environment's help for the window's help context number (0 for none or no window).
    void CallHelp(HWND window, const std::wstring& content = L"");
    // The environment's help topic mapped to the context number (its start page for 0 or a
    // number the map does not list). The content is not used.
    void CallHelpByID(long context, const std::wstring& content = L"");

    // The configuration file of the environment's own help.
    std::wstring ConfigurationFile() const;

    // The window that owns WinHelp (the main window).
    std::function<HWND()> mainWindow = [] { return HWND(nullptr); };
    // The folder the configuration file is found under (the program's folder).
    std::function<std::wstring()> programFolder;

private:
    HelpViewer* viewer_;
};
