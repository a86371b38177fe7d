// clsIHelp: quick help in code documents — the member list under the cursor, completion from
// it, the parameter tip of the call being typed, and help for the word at the cursor. One
// object serves every code document; the list and the tip are the document's windows.
//
// Its sources: the quick-help index of the file the builder add-in names, the project's
// class model, and the text of the current function. The index is built on a worker
// thread: until it is ready quick help answers as if there were no quick-help file, so
// typing never waits for it.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BackgroundIndexLoader.h"
#include "QuickHelpIndex.h"
#include "WordAnalysis.h"
#include "base/EnvironmentWindow.h"

class ProjectModel;
class ProjectModelFile;
namespace quil::classtree {
struct ClassEntry;
}  // namespace quil::classtree

class frmDocument;

class clsIHelp final : public EnvironmentWindow<clsIHelp> {
public:
    static constexpr wchar_t kModuleName[] = L"clsIHelp";

    clsIHelp();
    ~clsIHelp();

    // --- what quick help asks of the environment (wired by the application, or a test) ---
    // The quick-help file the builder add-in names (event 163): empty or "0" for none.
    std::function<std::wstring()> quickHelpFile;
    // The help file for a class or word (event 164), empty for none.
    std::function<std::wstring(const std::wstring& classOrWord)> helpFileFor;
    // The open project (null when none) and the project's entry of a file (null when it
    // does not list the file).
    std::function<ProjectModel*()> project;
    std::function<ProjectModelFile*(const std::wstring& path)> fileEntry;
    std::function<void(const std::wstring& text, int level)> setStatus;
    // The option QuickHelpTime: milliseconds for filling a list from the index, 0 = all.
    std::function<int()> timeLimit;
    // Help topics: a keyword look-up in a help file, and the environment's help for a window.
    std::function<void(const std::wstring& file, const std::wstring& words)> indexOnWords;
    std::function<void(HWND window)> callHelp;

    // --- operations on a code document ---
    // Rebuilds the member list and shows or hides it; with complete also puts the selected
    // entry into the text.
    void GetFunctionHelp(frmDocument& document, bool complete);
    void ReplaceFunctionWithHelp(frmDocument& document) { GetFunctionHelp(document, true); }
    // Shows, updates or hides the parameter tip.
    void GetParameterHelp(frmDocument& document);
    // Moves the list's selection by one, never past the ends.
    void GoLineUp(frmDocument& document) { MoveSelection(document, -1); }
    void GoLineDown(frmDocument& document) { MoveSelection(document, 1); }
    // Help for the word at the cursor.
    void PresentHelp(frmDocument& document);
    // The document is going: nothing of it is kept.
    void Forget(const frmDocument& document);

    // True when the index of the file the builder names is ready; otherwise starts building
    // it (once per name) and answers false until it is.
    bool LoadIndexFile();
    // The index of the named file is loaded (false while it is still being built).
    bool IndexReady() const { return index_.has_value(); }
    const quil::quickhelp::QuickHelpIndex* Index() const { return index_ ? &*index_ : nullptr; }

private:
    friend class QuilBoundWindow<clsIHelp>;
    LRESULT OnMessage(UINT message, WPARAM w, LPARAM l);
    class Sources;

    void OnIndexBuilt();
    quil::quickhelp::WordInfo AnalyseWord(frmDocument& document);
    std::vector<std::string> LocalNames(frmDocument& document, const std::string& prefix);
    // The function's lines from its first line up to (not including) `upTo`, 1-based;
    // empty when the cursor is in no function of the document's file.
    bool FunctionLines(frmDocument& document, int cursorLine, std::vector<std::string>& lines);
    std::string VariableType(frmDocument& document, const std::string& name);
    void MoveSelection(frmDocument& document, int by);
    void InsertSelection(frmDocument& document, const std::string& typed);
    void PlaceList(frmDocument& document);
    void FitListWidth(frmDocument& document, const std::vector<std::string>& entries);
    void HideTip(frmDocument& document);
    void DrawTip(frmDocument& document, bool newTip);
    std::int64_t Now() const;

    std::optional<quil::quickhelp::QuickHelpIndex> index_;
    std::unique_ptr<quil::quickhelp::BackgroundIndexLoader> loader_;
    std::wstring failedFile_;  // told once; not tried again until the name changes
    const quil::classtree::ClassEntry* foundClass_ = nullptr;

    // The parameter tip's state.
    struct TipState {
        const frmDocument* document = nullptr;
        std::string function;  // empty: none
        int line = 0;
        std::string lineText;
        int column = 1;
        int parameter = 1;
        std::string declaration;
        std::string laidOut;  // the tip text at the last layout
        std::vector<std::string> lines;
        int x = 0;
    } tip_;
    LARGE_INTEGER frequency_{};
};
