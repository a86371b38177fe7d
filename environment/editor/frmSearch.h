// frmSearch: the one modeless Search and replace dialog of all code documents. It keeps
// the histories of searched and replacement texts while the program runs.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace tintpad {
class TintpadWindow;
}
class frmDocument;

class frmSearch {
public:
    explicit frmSearch(std::function<void(const std::wstring&)> setStatusText);
    ~frmSearch();

    bool Create(HWND owner);
    HWND Handle() const { return window_; }

    void InitDialog(tintpad::TintpadWindow* editor, frmDocument* document, bool searchOnly);
    void SetTarget(tintpad::TintpadWindow* editor) { editor_ = editor; }
    bool FindFirst(bool replaceNext);

    // The buttons and boxes, as a click or typing reaches them (also used by tests).
    void SetSearchText(const std::wstring& text);
    void SetReplaceText(const std::wstring& text);
    void SetWholeWord(bool on);
    void SetMatchCase(bool on);
    void SetDown(bool down);
    void ClickFind() { FindFirst(false); }
    void ClickReplace();
    void ClickReplaceAll();
    void ClickCancel();

    std::vector<std::wstring> SearchHistory() const;
    std::vector<std::wstring> ReplaceHistory() const;
    bool ReplaceEnabled() const;
    bool IsReplaceMode() const { return replaceMode_; }

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM w, LPARAM l);
    LRESULT Handle(UINT message, WPARAM w, LPARAM l);
    std::wstring Text(HWND combo) const;
    void AddToSearchList(HWND combo);
    void Layout();
    void OnComboEdited();

    std::function<void(const std::wstring&)> setStatusText_;
    HWND window_ = nullptr;
    HWND search_ = nullptr, replace_ = nullptr, replaceLabel_ = nullptr, wholeWord_ = nullptr, matchCase_ = nullptr;
    HWND up_ = nullptr, down_ = nullptr, frame_ = nullptr, find_ = nullptr, cancel_ = nullptr;
    HWND replaceButton_ = nullptr, replaceAll_ = nullptr;
    tintpad::TintpadWindow* editor_ = nullptr;
    frmDocument* document_ = nullptr;
    bool replaceMode_ = false;
};
