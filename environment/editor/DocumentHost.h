// What a code document needs from the environment around it (the document manager
// provides it).
#pragma once

#include <windows.h>

#include <string>

class frmDocument;
class clsIHelp;

class DocumentHost {
public:
    virtual ~DocumentHost() = default;
    virtual HWND MdiClient() = 0;
    virtual void SetStatusText(const std::wstring& text, int level) = 0;
    virtual std::wstring GetSettings(const std::wstring& name) = 0;
    virtual void SetActiveForm(HWND window) = 0;
    virtual void DocumentClosed(frmDocument& document) = 0;
    // The document was saved: its file's new text is the one to read (UpdateTheFile).
    virtual void DocumentSaved(frmDocument&) {}
    // Typing paused in a changed document: its text as it stands is the one to read.
    virtual void TypingPaused(frmDocument&) {}
    virtual HICON Icon(const std::wstring& key) = 0;
    // Quick help for code documents, or null when there is none.
    virtual clsIHelp* QuickHelp() { return nullptr; }
};
