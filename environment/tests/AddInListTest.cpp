/*
 * Tests how the add-in slot list is read from and written to an ini file: which ProgIDs each file
 * content gives, how Count limits or pads the list, and that writing sets a new count while keys
 * above it stay in the file.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>

#include "project/AddInList.h"

namespace {

// Returns a fresh temp path; an empty text leaves no file there, which stands for a missing add-in
// file.
std::wstring IniWith(const std::string& text) {
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    const std::wstring path = std::wstring(folder) + L"QuilAdds_test.ini";
    DeleteFileW(path.c_str());
    if (!text.empty()) {
        // Binary mode writes the CR LF in the text exactly as given.
        std::ofstream out(std::string(path.begin(), path.end()), std::ios::binary);
        out << text;
    }
    return path;
}

}  // namespace

TEST(AddInList, SlotsFromTheFile) {
    struct Case { std::string file; std::vector<std::wstring> expected; };
    // Section and key names match without regard to case. Without Count, two slots are kept;
    // missing keys below Count become the default add-in; an empty value stays as an empty slot.
    const Case cases[] = {
        {"", {kDefaultAddIn, kWizardAddIn}},  // no file: the builder and the database wizard
        {"[AddIns]\r\nAddin1=Own.AddIn\r\n", {L"Own.AddIn", kWizardAddIn}},  // no count
        {"[AddIns]\r\nCount=1\r\nAddin1=QuilRAravevi.Builder\r\n", {kDefaultAddIn}},  // a file of an earlier version
        {"[AddIns]\r\nCount=3\r\nAddin1=Tablemaker.AddIn\r\n", {L"Tablemaker.AddIn", kDefaultAddIn, kDefaultAddIn}},
        {"[addins]\r\ncount=2\r\nADDIN1=A.One\r\naddin2=\r\nAddin3=Ignored.Above.Count\r\n", {L"A.One", L""}},
        {"[AddIns]\r\nCount=0\r\nAddin1=X\r\n", {}},
    };
    for (const Case& c : cases) {
        const std::wstring path = IniWith(c.file);
        EXPECT_EQ(ReadAddInSlots(PrivateIni(path)), c.expected) << c.file;
        DeleteFileW(path.c_str());
    }
}

TEST(AddInList, TheDialogWritesCountAndSlots) {
    const std::wstring path = IniWith("[AddIns]\r\nCount=4\r\nAddin4=Old.Four\r\n");
    // Writing two slots over a count of 4 sets the count to 2.
    WriteAddInSlots(PrivateIni(path), {L"New.One", L"New.Two"});
    EXPECT_EQ(ReadAddInSlots(PrivateIni(path)), (std::vector<std::wstring>{L"New.One", L"New.Two"}));
    EXPECT_EQ(PrivateIni(path).Get(L"AddIns", L"AddIn4"), L"Old.Four");  // never deleted, only ignored
    DeleteFileW(path.c_str());
}
