// The two quick-help files this build writes: they load, and they know what programs call
// most (a fault in the header scan shows here as entries gone missing).
#include <gtest/gtest.h>

#include "QuickHelpIndex.h"

using namespace quil::quickhelp;

namespace {

// Counts each item that FillList hands over, so a test can check how many entries a list would
// show without keeping their text.
struct Counting : QuickHelpListSink {
    void AddItem(std::string_view) override { ++count; }
    std::size_t count = 0;
};

// A build that fails is recorded as a non-fatal failure naming the path and LastError. The test
// then goes on with the index as it is, so the checks after it fail too.
QuickHelpIndex LoadedFrom(const char* path) {
    QuickHelpIndex index;
    index.SetFile(path);
    EXPECT_TRUE(index.BuildIndex()) << path << ": " << index.LastError();
    return index;
}

}  // namespace

TEST(ShippedFiles, Win32ApiKnowsFunctionsStructuresAndInterfaces) {
    QuickHelpIndex index = LoadedFrom(QUIL_QUICKHELP_WIN32_FILE);
    // A lower bound: a header scan that drops whole groups of declarations falls below it.
    EXPECT_GT(index.GlobalCount(), 8000u);
    struct Case { const char* key; const char* declaration; };
    const Case functions[] = {
        {"ShowWindow", "WINBOOL ShowWindow(HWND hWnd, int nCmdShow)"},
        {"MessageBox", "int MessageBox(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType)"},
        {"CreateFile", "HANDLE CreateFile(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode, "
                       "LPSECURITY_ATTRIBUTES lpSecurityAttributes, DWORD dwCreationDisposition, "
                       "DWORD dwFlagsAndAttributes, HANDLE hTemplateFile)"},
        {"SelectObject", "HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h)"},
        {"CoCreateInstance", "HRESULT CoCreateInstance(REFCLSID rclsid, LPUNKNOWN pUnkOuter, DWORD dwClsContext, "
                             "REFIID riid, LPVOID *ppv)"},
        {"SysAllocString", "BSTR SysAllocString(const OLECHAR *psz)"},
        {"InitCommonControlsEx", "WINBOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX *picce)"},
        {"IDispatch::GetTypeInfoCount", "HRESULT IDispatch::GetTypeInfoCount(UINT *pctinfo)"},
        {"IDispatch::AddRef", "ULONG IUnknown::AddRef()"},
    };
    for (const Case& c : functions) {
        std::string declaration = index.GetDeclaration(c.key);
        // Parameter names differ between header versions; the start is what matters.
        std::string expected = c.declaration;
        // Only the text before the first '(' is compared, which is the return type and the
        // qualified name. For IDispatch::AddRef the expected start is "ULONG IUnknown::AddRef", so
        // an inherited method is reported under the interface that declares it. A declaration with
        // no '(' makes find return npos, and substr then compares the whole string.
        EXPECT_EQ(declaration.substr(0, declaration.find('(')), expected.substr(0, expected.find('('))) << c.key;
    }
    for (const char* known : {"RECT::", "LPRECT::", "NMHDR::", "LPNMHDR::", "WNDCLASSEX::", "IUnknown::",
                              "IShellFolder::", "IOleObject::", "IPersistStream::", "ITypeInfo::"}) {
        // A "Name::" key must find members for plain structures, their pointer typedefs and COM
        // interfaces alike.
        EXPECT_FALSE(index.Lookup(known).empty()) << known;
    }
    for (const char* names : {"SHBrowseForFolder", "GetOpenFileName", "DragQueryFile", "HtmlHelp", "RegOpenKeyEx"}) {
        Counting list;
        // A plain name must fill the list with at least one entry.
        index.FillList(names, list);
        EXPECT_GE(list.count, 1u) << names;
    }
}

TEST(ShippedFiles, RuntimeKnowsItsClassesAndFreeFunctions) {
    QuickHelpIndex index = LoadedFrom(QUIL_QUICKHELP_RUNTIME_FILE);
    for (const char* cls : {"QuilWindow::", "QuilDialog::", "QuilButton::", "QuilString::", "QuilApp::",
                            "QuilDispatchDriver::", "QuilComPtr::"}) {
        EXPECT_FALSE(index.Lookup(cls).empty()) << cls;
    }
    // A free function must keep its whole declaration, return type included, with no class prefix.
    EXPECT_EQ(index.GetDeclaration("QuilGetApp"), "QuilApp* QuilGetApp()");
    Counting dialog;
    index.FillList("QuilDialog::", dialog);
    Counting window;
    index.FillList("QuilWindow::", window);
    // The dialog's list has more entries than the window's because it also holds the members of
    // the window class.
    EXPECT_GT(dialog.count, window.count) << "a dialog lists its window's members too";
}
