// The keeper of a document window (a form or code document inside the main window's
// documents area): it opens the window where the last document of its kind was, in the same
// state, remembers the place when the window loses the activation or is asked to close, and
// keeps a shown window inside the documents area. Settings section "PosSettings", keys named
// after the kind of window, as the tool windows' keepers do.
#pragma once

#include <windows.h>

#include <string>

class DocumentWindowKeeper {
public:
    explicit DocumentWindowKeeper(std::wstring name) : name_(std::move(name)) {}
    ~DocumentWindowKeeper();
    DocumentWindowKeeper(const DocumentWindowKeeper&) = delete;
    DocumentWindowKeeper& operator=(const DocumentWindowKeeper&) = delete;

    // Takes the (still hidden) document window and moves it to the stored place; a window
    // of a kind never stored keeps the place the documents area gave it.
    void Init(HWND window);
    // Shows the window in its stored state (maximised or normal), inside the documents area.
    void ShowWindow();
    void SaveFormPosition() const;

private:
    static LRESULT CALLBACK WindowSubclass(HWND window, UINT message, WPARAM w, LPARAM l, UINT_PTR, DWORD_PTR self);
    std::wstring Key(const wchar_t* suffix) const { return name_ + suffix; }
    void KeepInsideParent();

    std::wstring name_;
    HWND window_ = nullptr;
    bool maximise_ = false;
};
