/*
 * Tests clsEnumActiveX against a registry tree of its own under HKEY_CURRENT_USER that holds four
 * classes, passing the open root handle to BuildControlList. They check which classes become
 * listed controls, the index lookups, and FindDataAboutClass, then the frmSelectOCX dialog built
 * on the same list and the automation face that add-ins reach through CallByName. The fixture
 * builds the same four classes before each test and deletes the whole tree after it. A test that
 * adds classes with AddClass must call BuildControlList again to see them.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include "automation/EnvironmentFaces.h"
#include "designer/EnumActiveX.h"
#include "project/AddInCall.h"
#include "quil/QuilOwners.h"

namespace {

// A classes root of our own under HKEY_CURRENT_USER, with a few classes in it.
class Catalogue : public ::testing::Test {
protected:
    // SetUp deletes any tree left over from an earlier run before creating the root, so classes
    // from a crashed run cannot change the counts.
    void SetUp() override {
        RegDeleteTreeW(HKEY_CURRENT_USER, kRoot);
        RegCreateKeyExW(HKEY_CURRENT_USER, kRoot, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &root, nullptr);
        // The four classes differ in one respect each. A has every key, and B has only the older
        // ToolboxBitmap. C passes an empty server, so AddClass writes no InprocServer32 key for
        // it. D is written without the Control subkey.
        AddClass(L"{00000000-0000-0000-0000-00000000000A}", L"Grid control", true, L"Grid.Control", L"grid.ocx, 1", L"",
                 L"C:\\ocx\\grid.ocx");
        AddClass(L"{00000000-0000-0000-0000-00000000000B}", L"Old control", true, L"Old.Control", L"", L"old.ocx, 2",
                 L"C:\\ocx\\old.ocx");
        AddClass(L"{00000000-0000-0000-0000-00000000000C}", L"Remote control", true, L"Remote.Control", L"r.exe, 1", L"", L"");
        AddClass(L"{00000000-0000-0000-0000-00000000000D}", L"Not a control", false, L"Plain.Thing", L"p.dll, 1", L"",
                 L"C:\\p.dll");
    }
    void TearDown() override {
        // The root handle is closed before the tree under it is deleted.
        RegCloseKey(root);
        RegDeleteTreeW(HKEY_CURRENT_USER, kRoot);
    }
    // Set opens the subkey or creates it, then writes its default value as REG_SZ. The byte size
    // includes the terminating null: "Grid control" has 12 characters, so (12 + 1) * 2 = 26 bytes.
    void Set(const std::wstring& key, const std::wstring& value) {
        HKEY handle = nullptr;
        RegCreateKeyExW(root, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &handle, nullptr);
        RegSetValueExW(handle, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(handle);
    }
    // Each class goes under CLSID\{clsid}, with the name as its default value. An empty string for
    // a bitmap or the server skips that subkey entirely rather than writing an empty value, and
    // control false leaves out the Control marker key.
    void AddClass(const std::wstring& clsid, const std::wstring& name, bool control, const std::wstring& progId,
                  const std::wstring& bitmap32, const std::wstring& bitmap, const std::wstring& server) {
        const std::wstring key = L"CLSID\\" + clsid;
        Set(key, name);
        if (control) Set(key + L"\\Control", L"");
        Set(key + L"\\ProgID", progId);
        if (!bitmap32.empty()) Set(key + L"\\ToolboxBitmap32", bitmap32);
        if (!bitmap.empty()) Set(key + L"\\ToolboxBitmap", bitmap);
        if (!server.empty()) Set(key + L"\\InprocServer32", server);
    }
    // kRoot is relative to HKEY_CURRENT_USER. root stays open from SetUp to TearDown and is the
    // handle every test passes to BuildControlList.
    static constexpr wchar_t kRoot[] = L"Software\\QuillonTestClasses";
    HKEY root = nullptr;
};

}  // namespace

// Of the four classes only A and B pass: C has no InprocServer32 key and D has no Control key. The
// assertions also expect A at index 1 and B at index 2.
TEST_F(Catalogue, ListsControlsWithAProgIDABitmapAndAnInProcessServer) {
    clsEnumActiveX catalogue;
    catalogue.BuildControlList(root);
    ASSERT_EQ(catalogue.count(), 2);  // the local-server control and the non-control are left out
    EXPECT_EQ(catalogue.Name(1), L"Grid control");
    EXPECT_EQ(catalogue.ProgID(1), L"Grid.Control");
    EXPECT_EQ(catalogue.ClsId(1), L"{00000000-0000-0000-0000-00000000000A}");
    EXPECT_EQ(catalogue.Bitmap(1), L"grid.ocx, 1");
    EXPECT_EQ(catalogue.ServerPath(1), L"C:\\ocx\\grid.ocx");
    EXPECT_EQ(catalogue.Bitmap(2), L"old.ocx, 2");  // ToolboxBitmap when there is no ToolboxBitmap32
    // The list is indexed from 1, so with a count of 2 both index 0 and index 3 give an empty
    // string instead of failing.
    EXPECT_EQ(catalogue.Name(0), L"");
    EXPECT_EQ(catalogue.Name(3), L"");

    // name and path start as "stale" to show that a lookup overwrites them. Both a ProgID and a
    // CLSID find a class, and a miss returns false with name and path cleared.
    std::wstring name = L"stale", path = L"stale", clsid;
    EXPECT_TRUE(catalogue.FindDataAboutClass(L"Old.Control", name, path, clsid));
    EXPECT_EQ(name, L"Old control");
    EXPECT_EQ(clsid, L"{00000000-0000-0000-0000-00000000000B}");
    EXPECT_TRUE(catalogue.FindDataAboutClass(L"{00000000-0000-0000-0000-00000000000A}", name, path, clsid));
    EXPECT_EQ(path, L"C:\\ocx\\grid.ocx");
    EXPECT_FALSE(catalogue.FindDataAboutClass(L"No.Such", name, path, clsid));
    EXPECT_EQ(name, L"");
    EXPECT_EQ(path, L"");
}

#include "designer/frmSelectOCX.h"

// Class E gets an InprocServer32 key that is then overwritten with an empty value, so the key
// exists with nothing in it. Such a class is still listed, and the dialog marks its path as not
// correctly registered. Calling BuildControlList twice yields 3 rather than 5, so a rebuild
// replaces the earlier list.
TEST_F(Catalogue, TheDialogTicksFiltersAndChooses) {
    clsEnumActiveX catalogue;
    catalogue.BuildControlList(root);
    AddClass(L"{00000000-0000-0000-0000-00000000000E}", L"Broken control", true, L"Broken.Control", L"b.ocx, 1", L"",
             L"placeholder");
    Set(L"CLSID\\{00000000-0000-0000-0000-00000000000E}\\InprocServer32", L"");
    catalogue.BuildControlList(root);
    ASSERT_EQ(catalogue.count(), 3);
    // The dialog is created without an owner. InitDialog fills and sorts the rows, giving Broken
    // control, Grid control and Old control at rows 0 to 2.
    frmSelectOCX dialog(catalogue);
    ASSERT_TRUE(dialog.Create(nullptr));
    dialog.InitDialog();
    ASSERT_EQ(dialog.RowCount(), 3);
    EXPECT_EQ(dialog.RowText(0), L"Broken control");  // sorted by name
    EXPECT_EQ(dialog.PathText(), L"??? not correctly registered ???");  // the first row, selected on opening
    EXPECT_EQ(dialog.PathToolTip(), L"PROGID: Broken.Control");
    dialog.ClickRow(1);
    EXPECT_EQ(dialog.PathText(), L"C:\\ocx\\grid.ocx");

    // Present(true) keeps only ticked rows and Present(false) refills all of them. MarkOCX ticks
    // by ProgID, and the tick on Old control, which is row 2 in sorted order, survives the refill.
    dialog.Present(true);  // nothing ticked: the list empties
    EXPECT_EQ(dialog.RowCount(), 0);
    dialog.Present(false);
    EXPECT_EQ(dialog.RowCount(), 3);
    dialog.MarkOCX(L"Old.Control");
    dialog.Present(true);
    ASSERT_EQ(dialog.RowCount(), 1);
    EXPECT_EQ(dialog.RowText(0), L"Old control");
    dialog.Present(false);
    EXPECT_EQ(dialog.RowCount(), 3);
    EXPECT_TRUE(dialog.IsTicked(2));  // ticked again after the refill

    // After PressOK, m_nSelectedItems counts the ticked rows. SelectedItems takes a field first
    // and a 1-based item second: fields 0, 1 and 3 give the name, ProgID and bitmap, and item 2 is
    // past the single selection, so it gives an empty string.
    dialog.PressOK();
    EXPECT_TRUE(dialog.result);
    ASSERT_EQ(dialog.m_nSelectedItems, 1);
    EXPECT_EQ(dialog.SelectedItems(0, 1), L"Old control");
    EXPECT_EQ(dialog.SelectedItems(1, 1), L"Old.Control");
    EXPECT_EQ(dialog.SelectedItems(2, 1), L"");
    EXPECT_EQ(dialog.SelectedItems(3, 1), L"old.ocx, 2");
    EXPECT_EQ(dialog.SelectedItems(0, 2), L"");
}

TEST_F(Catalogue, AddInsReachItByNameThroughItsAutomationFace) {
    // COM is initialised before the face is made, and the face is released with Reset before
    // OleUninitialize, so its last reference goes while COM is still up.
    OleInitialize(nullptr);
    clsEnumActiveX catalogue;
    catalogue.BuildControlList(root);
    QuilComPtr<IDispatch> face(CreateActiveXListFace(catalogue));
    ComVariant count, name, outside;
    ASSERT_TRUE(CallByName(face.Get(), L"count", DISPATCH_PROPERTYGET, {}, &count, nullptr));
    EXPECT_EQ(count.AsText(), L"2");
    ASSERT_TRUE(CallByName(face.Get(), L"Name", DISPATCH_PROPERTYGET, {*ComVariant::Long(2).Get()}, &name, nullptr));
    EXPECT_EQ(name.AsText(), L"Old control");
    ASSERT_TRUE(CallByName(face.Get(), L"Name", DISPATCH_PROPERTYGET, {*ComVariant::Long(3).Get()}, &outside, nullptr));
    EXPECT_EQ(outside.AsText(), L"");

    // The out texts come back through by-reference arguments.
    BSTR texts[3] = {nullptr, nullptr, nullptr};
    // arguments[0] carries the ProgID, and the other three are VT_BYREF | VT_BSTR pointing into
    // texts, where the face writes the name, server path and CLSID. texts starts null, and the
    // caller frees each string afterwards.
    std::vector<VARIANT> arguments(4);
    arguments[0] = *ComVariant::Text(L"Grid.Control").Get();
    for (int i = 0; i < 3; ++i) {
        arguments[static_cast<size_t>(i) + 1].vt = VT_BYREF | VT_BSTR;
        arguments[static_cast<size_t>(i) + 1].pbstrVal = &texts[i];
    }
    ComVariant found;
    ASSERT_TRUE(CallByName(face.Get(), L"FindDataAboutClass", DISPATCH_METHOD, arguments, &found, nullptr));
    EXPECT_TRUE(found.IsTrue());
    EXPECT_STREQ(texts[0], L"Grid control");
    EXPECT_STREQ(texts[1], L"C:\\ocx\\grid.ocx");
    EXPECT_STREQ(texts[2], L"{00000000-0000-0000-0000-00000000000A}");
    for (BSTR text : texts) SysFreeString(text);
    face.Reset();
    OleUninitialize();
}
