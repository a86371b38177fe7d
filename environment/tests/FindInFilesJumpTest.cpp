// A line that find in files wrote to the output window, double-clicked: its file opens in a
// code document with the cursor on the found line.
#include "DocumentTestSupport.h"
#include "RealInput.h"

#include <commctrl.h>

#include "docking/frmOutput.h"
#include "findinfiles/FileSearch.h"
#include "findinfiles/NamePatterns.h"

TEST_F(Documents, ADoubleClickOnAFoundLineOpensItsFileAtThatLine) {
    const std::wstring folder = TempPath(L"quillon-fif-jump\\");
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring path = File(L"quillon-fif-jump\\found.cpp", "int a;\r\nint b;\r\n\r\nint wanted = 1;\r\nint c;\r\n");

    frmOutput output(*main, documents->output);
    ASSERT_TRUE(output.Create(main->DockingArea(2)));
    output.openFileAtLine = [&](const std::wstring& file, int line) { documents->PresentToUser(file, line); };
    documents->ClearOutputWindow();
    documents->ShowOutputWindow();
    findinfiles::SearchRequest request;
    request.what = L"wanted";
    request.patterns = findinfiles::SplitPatternList(L"*.cpp");
    request.folder = folder;
    std::atomic<bool> cancel{false};
    findinfiles::SearchProgress progress;
    progress.found = [&](std::wstring line) { documents->PrintOutput(line); };
    findinfiles::SearchFiles(request, cancel, progress);
    ASSERT_EQ(documents->output.Lines().size(), 1u);
    EXPECT_EQ(documents->output.Lines()[0], L"Found in " + path + L" line 4 : int wanted = 1;");
    real_input::Pump();

    RECT item{};
    ASSERT_TRUE(ListView_GetItemRect(output.List(), 0, &item, LVIR_LABEL));
    const int x = item.left + 20, y = (item.top + item.bottom) / 2;
    real_input::Click(output.List(), x, y);
    real_input::Click(output.List(), x, y);

    // The document moves its cursor once it is shown (on its own timer): messages run until then.
    frmDocument* document = nullptr;
    for (int round = 0; round < 100; ++round) {
        real_input::Pump(1);
        document = documents->FindDocument(path);
        if (document && document->tBox().LineNum() == 4) break;
    }
    ASSERT_TRUE(document);
    EXPECT_EQ(document->tBox().LineNum(), 4);
    documents->UnloadAll();
    DeleteFileW(path.c_str());
    RemoveDirectoryW(folder.c_str());
}
