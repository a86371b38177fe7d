// frmSearch: the one modeless Search and replace dialog of all code documents. It keeps
// the histories of searched and replacement texts while the program runs.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/EnvironmentWindow.h"

class SourceEditor;
class frmDocument;

// A document as the dialog holds it: through its lifeline, so a closed document is seen
// as gone instead of being touched.
class DocumentLink {
public:
    DocumentLink() = default;
    explicit DocumentLink(const frmDocument& document);
    // The document while its window is open; null once it is closing or gone.
    frmDocument* Get() const;

private:
    std::shared_ptr<frmDocument*> lifeline_;
};

class frmSearch : public EnvironmentWindow<frmSearch> {
public:
    explicit frmSearch(std::function<void(const std::wstring&)> setStatusText);
    ~frmSearch();

    bool Create(HWND owner);
    static constexpr wchar_t kModuleName[] = L"frmSearch";

    // Targets the document's editor and the document itself, lays the dialog out for the
    // mode, and brings it forward with the focus in the search box.
    void InitDialog(frmDocument& document, bool searchOnly);
    // Searches another document's editor; the target document stays.
    void SetTarget(frmDocument& document) { editor_ = DocumentLink(document); }
    // The active code document changed: the dialog searches it from now on.
    void Follow(frmDocument& document);
    bool FindFirst(bool replaceNext);
    // The editor searched, or null when its document has closed.
    SourceEditor* Editor() const;
    frmDocument* TargetDocument() const { return document_.Get(); }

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
    friend class QuilBoundWindow<frmSearch>;
    LRESULT OnMessage(UINT message, WPARAM w, LPARAM l);
    std::wstring Text(HWND combo) const;
    void Activate();
    void EnableReplaceAll();
    void AddToSearchList(HWND combo);
    void Layout();
    void OnComboEdited();

    std::function<void(const std::wstring&)> setStatusText_;
    HWND search_ = nullptr, replace_ = nullptr, replaceLabel_ = nullptr, wholeWord_ = nullptr, matchCase_ = nullptr;
    HWND up_ = nullptr, down_ = nullptr, frame_ = nullptr, find_ = nullptr, cancel_ = nullptr;
    HWND replaceButton_ = nullptr, replaceAll_ = nullptr;
    DocumentLink editor_;    // whose editor is searched
    DocumentLink document_;  // receives the last find text
    bool replaceMode_ = false;
};
