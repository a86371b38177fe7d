// The add-in as the host sees it: registered from its DLL for the test program's run,
// created by its ProgID, connected to a fake environment, driven through OnEvent.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <initializer_list>
#include <string>

#include "FakeEnvironment.h"
#include "quil/QuilOwners.h"
#include "quilbuilder.h"

namespace quil::builder::testing {

// A folder of its own under the temporary folder, empty.
std::filesystem::path FreshFolder(const std::wstring& name);
std::string ReadText(const std::filesystem::path& path);
void WriteText(const std::filesystem::path& path, const std::string& text);
bool Contains(const std::string& text, const std::string& part);
bool Contains(const std::wstring& text, const std::wstring& part);

// A built program as the user meets it: its first visible top-level window (waiting up to
// timeout ms), its texts, and real mouse and keyboard input.
HWND MainWindowOf(DWORD process, DWORD timeout);
std::wstring TextOf(HWND window);
void ClickAt(POINT point);
void ClickOn(HWND window);
// Keys pressed and released in turn, with Shift held around the keys after a VK_SHIFT.
void PressKeys(std::initializer_list<WORD> keys);
void TypeText(const std::wstring& text);

class BuilderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Hands the builder the fake document manager and project (250), as the host does.
    void Connect();
    QuilVariant Event(long code, const QuilVariant& p1 = QuilVariant::Text(L""),
                      const QuilVariant& p2 = QuilVariant::Text(L""), const QuilVariant& p3 = QuilVariant::Text(L""));
    void Answer(const std::wstring& dialog, const std::wstring& answer);
    std::wstring Output();
    // A new project of a kind through event 1, open in the fake project component.
    std::filesystem::path NewProject(const std::wstring& kind, const std::wstring& name = L"Hello");
    // Starts a build of a project file and waits for it; the summary fields.
    std::vector<std::wstring> BuildAndWait(const std::filesystem::path& projectFile, long mode, DWORD timeout = 600000);

    QuilComPtr<IQuilBuilder> builder;
    IDispatch* dispatch = nullptr;  // the same object, late bound
    FakeDocuments* documents = nullptr;
    FakeProject* project = nullptr;
    std::filesystem::path folder;
};

}  // namespace quil::builder::testing
