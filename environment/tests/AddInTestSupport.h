// The environment with its add-in host, as the add-in tests build it: a real main window,
// the document manager, the menu handler and the automation faces, with the two test
// add-ins registered for the run of the test program.
#pragma once

#include "ShellTestSupport.h"

#include <memory>
#include <string>
#include <vector>

#include "automation/EnvironmentFaces.h"
#include "project/clsAddIns.h"
#include "project/clsDocuments.h"
#include "project/clsMenus.h"
#include "shell/frmMain.h"

inline constexpr wchar_t kInProcAddIn[] = L"QuilTestAddIns.InProc";
inline constexpr wchar_t kLocalAddIn[] = L"QuilTestAddIns.Local";

// The project explorer's help list as the host fills it.
class RecordingHelpList final : public HelpListTarget {
public:
    struct Entry {
        std::wstring text;
        int picture;
        std::wstring tag;
        bool selected;
    };
    std::vector<Entry> entries;
    void AddHelpEntry(const std::wstring& text, int picture, const std::wstring& tag, bool select) override {
        entries.push_back({text, picture, tag, select});
    }
    void ClearHelpList() override { entries.clear(); }
};

class AddInTest : public ShellTest {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Writes the add-in file: Count and the given Addin<n> values.
    void WriteAddInFile(const std::wstring& count, const std::vector<std::wstring>& progIds);
    void Load();
    // Asks a loaded add-in (1-based slot) to act; its answer.
    std::wstring Run(int slot, const std::wstring& action);
    std::wstring Events(int slot);
    static std::wstring Events(IDispatch* addIn);
    std::string LogText() const;

    std::unique_ptr<frmMain> main;
    std::unique_ptr<clsDocuments> documents;
    std::unique_ptr<clsAddIns> host;
    std::unique_ptr<clsMenus> menus;
    IQuilDocuments* face = nullptr;
    RecordingHelpList helpList;
    std::wstring addInFile, logFile;
};
