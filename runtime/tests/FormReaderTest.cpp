/*
 * Exercises QuilFormReader, which loads a form's text and blob table from the executable's
 * resources, from memory or from a form file plus a .dtx blob file. It answers typed lookups and
 * IPropertyBag reads on the selected block, where block 0 is the form and 1..GetControlCount() are
 * its controls. Property reads turn BLOB: references into IPicture objects and font blocks into
 * IFont objects, convert text to the requested variant type, and hand nested IDispatchStart
 * sections to an object's IPersistPropertyBag::Load. OLE is initialised once for the whole run by
 * a global test environment.
 */
#include <gtest/gtest.h>

#include <windows.h>
#include <ocidl.h>
#include <olectl.h>

#include <cstdint>
#include <string>
#include <vector>

#include "quil/QuilFormReader.h"
#include "quil/form/FormFont.h"
#include "quil/form/FormSource.h"

namespace {

// Initialises OLE before the first test and uninitialises it after the last one, so every test
// runs inside the same apartment.
class ComApartment : public ::testing::Environment {
public:
    void SetUp() override { OleInitialize(nullptr); }
    void TearDown() override { OleUninitialize(); }
};
// Registration runs during static initialisation, before the tests start, and gtest takes
// ownership of the environment object.
const auto* const kApartment = ::testing::AddGlobalTestEnvironment(new ComApartment);

// Fixtures sit in a fixtures folder beside the test executable; the module file name is cut just
// after its last slash or backslash.
std::wstring FixturePath(const wchar_t* name) {
    wchar_t exe[MAX_PATH];
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring path(exe);
    return path.substr(0, path.find_last_of(L"\\/") + 1) + L"fixtures\\" + name;
}

// Loads the frmSample form resources linked into the test executable and prints the reader's last
// error if that fails.
QuilComPtr<QuilFormReader> OpenSample() {
    QuilComPtr<QuilFormReader> reader = QuilFormReader::Create();
    EXPECT_TRUE(reader->Open(GetModuleHandleA(nullptr), "frmSample")) << reader->GetLastError();
    return reader;
}

// Reads name from the bag with the requested type; the variant is cleared on the way out.
struct BagRead {
    HRESULT hr;
    VARIANT value;
    // Setting the type before Read tells the bag what to convert to; tests then check both hr and
    // the type that came back, which need not match the request.
    BagRead(IPropertyBag* bag, const wchar_t* name, VARTYPE type) {
        VariantInit(&value);
        V_VT(&value) = type;
        hr = bag->Read(name, &value, nullptr);
    }
    ~BagRead() { VariantClear(&value); }
};

// Width and height of a GDI bitmap, or zeros if GetObjectW fails, since info starts zeroed.
SIZE BitmapSize(HBITMAP bitmap) {
    BITMAP info{};
    GetObjectW(bitmap, sizeof info, &info);
    return SIZE{info.bmWidth, info.bmHeight};
}

// An object with a sub-object saved between "IDispatchStart" and "IDispatchEnd": it
// records what its Load could read.
class NestedObject final : public IPersistPropertyBag {
public:
    // Filled by Load from the nested section; inner stays empty and count stays 0 when their reads
    // fail.
    std::wstring inner;
    long count = 0;
    // Result of reading a key placed after IDispatchEnd, which shows whether the nested bag stops
    // at that line.
    HRESULT afterResult = S_OK;
    // Starts at 1 for the stack instance, and Release never deletes, so a test can check that the
    // reader's AddRef and Release calls balanced.
    LONG references = 1;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IPersistPropertyBag) || IsEqualIID(iid, IID_IPersist)) {
            *object = static_cast<IPersistPropertyBag*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++references); }
    ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(--references); }
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* id) override { *id = CLSID_NULL; return S_OK; }
    HRESULT STDMETHODCALLTYPE InitNew() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Save(IPropertyBag*, BOOL, BOOL) override { return E_NOTIMPL; }
    // Reads three keys through the bag it is given and only records failures, so Load reports
    // success either way.
    HRESULT STDMETHODCALLTYPE Load(IPropertyBag* bag, IErrorLog*) override {
        BagRead innerRead(bag, L"Inner", VT_BSTR);
        if (SUCCEEDED(innerRead.hr)) inner = V_BSTR(&innerRead.value);
        BagRead countRead(bag, L"Count", VT_I4);
        if (SUCCEEDED(countRead.hr)) count = V_I4(&countRead.value);
        BagRead afterRead(bag, L"After", VT_BSTR);
        afterResult = afterRead.hr;
        return S_OK;
    }
};

}  // namespace

// GetControlCount counts controls only, so entries run from 0 to 2 with entry 0 the form itself; 3
// and -1 are out of range for both GetControlEntry and SelectBlock.
TEST(FormReader, OpensTheResourcesAndListsTheBlocks) {
    auto reader = OpenSample();
    ASSERT_EQ(reader->GetControlCount(), 2);
    const char* kind = nullptr;
    const char* name = nullptr;
    RECT rect{};
    ASSERT_TRUE(reader->GetControlEntry(0, &kind, &name, &rect));
    EXPECT_STREQ(kind, "Form");
    EXPECT_STREQ(name, "frmSample");
    EXPECT_EQ(rect.right, 420);
    ASSERT_TRUE(reader->GetControlEntry(2, &kind, &name, &rect));
    EXPECT_STREQ(kind, "Sample.Thing");
    EXPECT_STREQ(name, "axThing");
    EXPECT_EQ(rect.left, 60);
    EXPECT_EQ(rect.bottom, 120);
    EXPECT_FALSE(reader->GetControlEntry(3, &kind, &name, &rect));
    EXPECT_FALSE(reader->SelectBlock(3));
    EXPECT_FALSE(reader->SelectBlock(-1));
}

TEST(FormReader, TypedLookupsInTheSelectedBlock) {
    auto reader = OpenSample();
    int value = 0;
    // After Open the form's block is selected, and the key matches although its case differs.
    EXPECT_EQ(reader->GetInt("backcolor", &value), S_OK);
    EXPECT_EQ(value, 12632256);
    EXPECT_EQ(reader->GetInt("Count", &value), E_INVALIDARG);  // a control's key, not the form's
    char buffer[8];
    EXPECT_EQ(reader->GetText("Caption", buffer, sizeof buffer), S_OK);
    EXPECT_STREQ(buffer, "Sample ");  // cut to the buffer, always terminated
    EXPECT_EQ(reader->GetText("Caption", buffer, 0), E_INVALIDARG);
    // Control 2 keeps its Title bytes as stored; they become line breaks only when read through
    // the bag as a string, as TextValuesConvertToTheRequestedType shows.
    ASSERT_TRUE(reader->SelectBlock(2));
    EXPECT_STREQ(reader->GetTextPtr("TITLE"), "Two\xfelines\xfdhere");  // native controls keep the bytes
    EXPECT_EQ(reader->GetTextPtr("Caption"), nullptr);
    // Flag holds "-1 - True": GetInt takes its leading integer, whereas the VT_I4 bag read of the
    // same value fails.
    EXPECT_EQ(reader->GetInt("Flag", &value), S_OK);
    EXPECT_EQ(value, -1);
}

TEST(FormReader, MissingOrCorruptResourcesFailOpen) {
    struct Case { const char* name; const char* reason; };
    const Case cases[] = {
        {"frmNoData", "no FORMDATA resource"},
        {"frmBadData", "blob table claims 5 blobs"},
        {"frmMissing", "no FORM resource"},
    };
    // Each resource set fails Open for a different reason, and the last error must contain that
    // reason.
    for (const Case& c : cases) {
        auto reader = QuilFormReader::Create();
        EXPECT_FALSE(reader->Open(GetModuleHandleA(nullptr), c.name)) << c.name;
        EXPECT_NE(reader->GetLastError().find(c.reason), std::string::npos) << reader->GetLastError();
    }
}

TEST(FormReader, PicturesComeFromTheBlobTable) {
    auto reader = OpenSample();
    {
        // The bag answers Picture with an IPicture built from the blob that its BLOB: value names.
        BagRead read(reader.Get(), L"Picture", VT_DISPATCH);  // the bitmap, blob 1
        ASSERT_EQ(read.hr, S_OK);
        ASSERT_EQ(V_VT(&read.value), VT_DISPATCH);
        QuilComPtr<IPicture> picture;
        ASSERT_EQ(V_DISPATCH(&read.value)->QueryInterface(IID_IPicture, picture.PutVoid()), S_OK);
        SHORT type = 0;
        OLE_HANDLE handle = 0;
        picture->get_Type(&type);
        picture->get_Handle(&handle);
        EXPECT_EQ(type, PICTYPE_BITMAP);
        // OLE_HANDLE is a 32-bit value, so it is widened through UINT_PTR before becoming an
        // HBITMAP.
        const SIZE size = BitmapSize(reinterpret_cast<HBITMAP>(static_cast<UINT_PTR>(handle)));
        EXPECT_EQ(size.cx, 24);
        EXPECT_EQ(size.cy, 16);
    }
    {
        BagRead read(reader.Get(), L"Picture", VT_I4);  // any other type still gets the picture
        EXPECT_EQ(read.hr, S_OK);
        EXPECT_EQ(V_VT(&read.value), VT_DISPATCH);
    }
    ASSERT_TRUE(reader->SelectBlock(1));
    // A VT_UNKNOWN request comes back as VT_UNKNOWN, unlike the VT_I4 request above, which came
    // back as VT_DISPATCH.
    BagRead icon(reader.Get(), L"Picture", VT_UNKNOWN);  // the icon, blob 2
    ASSERT_EQ(icon.hr, S_OK);
    EXPECT_EQ(V_VT(&icon.value), VT_UNKNOWN);
    QuilComPtr<IPicture> picture;
    ASSERT_EQ(V_UNKNOWN(&icon.value)->QueryInterface(IID_IPicture, picture.PutVoid()), S_OK);
    SHORT type = 0;
    OLE_HANDLE handle = 0;
    picture->get_Type(&type);
    picture->get_Handle(&handle);
    EXPECT_EQ(type, PICTYPE_ICON);
    ICONINFO info{};
    // GetIconInfo creates bitmaps that the caller owns, hence the DeleteObject calls below; a
    // monochrome icon has only a mask, so its width is taken from that.
    ASSERT_TRUE(GetIconInfo(reinterpret_cast<HICON>(static_cast<UINT_PTR>(handle)), &info));
    EXPECT_EQ(BitmapSize(info.hbmColor ? info.hbmColor : info.hbmMask).cx, 32);
    if (info.hbmColor) DeleteObject(info.hbmColor);
    if (info.hbmMask) DeleteObject(info.hbmMask);
}

TEST(FormReader, BadBlobReferencesAnswerInvalidArg) {
    // Blob numbers that are zero, beyond the one blob, negative or not numbers at all are each
    // refused with E_INVALIDARG.
    for (const char* value : {"BLOB:0", "BLOB:3", "BLOB:-1", "BLOB:x"}) {
        // Lines end in a bare CR, the separator the form text uses.
        const std::string text = std::string("BeginForm Form\rPicture= ") + value + "\rEndForm\r";
        const char blobs[] = {1, 0, 0, 0, 2, 0, 0, 0, 'B', 'M'};  // one blob that is no picture
        auto reader = QuilFormReader::Create();
        ASSERT_TRUE(reader->OpenBytes(text.data(), text.size(), blobs, sizeof blobs));
        BagRead read(reader.Get(), L"Picture", VT_DISPATCH);
        EXPECT_EQ(read.hr, E_INVALIDARG) << value;
    }
    // A reference to a blob that exists but holds no loadable picture is refused the same way.
    auto reader = QuilFormReader::Create();
    const std::string text = "BeginForm Form\rPicture= BLOB:1\rEndForm\r";
    const char blobs[] = {1, 0, 0, 0, 2, 0, 0, 0, 'B', 'M'};
    ASSERT_TRUE(reader->OpenBytes(text.data(), text.size(), blobs, sizeof blobs));
    BagRead unreadable(reader.Get(), L"Picture", VT_DISPATCH);
    EXPECT_EQ(unreadable.hr, E_INVALIDARG);
}

TEST(FormReader, DamagedPicturesAnswerInvalidArgInsteadOfReachingTheLoader) {
    // An icon directory whose one entry puts its image at 0xFFFFFFFF, and a bitmap whose
    // bits start far beyond its blob: the system's loader would read outside the data.
    std::string icon("\0\0\1\0\1\0" "\x10\x10\0\0\1\0\x20\0" "\x28\0\0\0" "\xFF\xFF\xFF\xFF", 22);
    icon += std::string(40, '\0');
    std::string bitmap("BM\0\0\0\0\0\0\0\0\xFF\xFF\xFF\x7F", 14);
    bitmap += std::string("\x28\0\0\0\x04\0\0\0\x02\0\0\0\x01\0\x18\0", 16) + std::string(24 + 24, '\0');
    for (const std::string& picture : {icon, bitmap}) {
        // Each damaged picture becomes the single blob of a table laid out as in FormBlobsTest:
        // count 1, its size low byte first, then its bytes.
        std::string blobs("\1\0\0\0", 4);
        const auto size = static_cast<std::uint32_t>(picture.size());
        for (int shift = 0; shift < 32; shift += 8) blobs += static_cast<char>((size >> shift) & 0xFF);
        blobs += picture;
        const std::string text = "BeginForm Form\rPicture= BLOB:1\rEndForm\r";
        auto reader = QuilFormReader::Create();
        ASSERT_TRUE(reader->OpenBytes(text.data(), text.size(), blobs.data(), blobs.size()));
        BagRead read(reader.Get(), L"Picture", VT_DISPATCH);
        // The picture's first two bytes label the failing case in the message.
        EXPECT_EQ(read.hr, E_INVALIDARG) << picture.substr(0, 2);
    }
}

TEST(FormReader, FontsComeFromTheFontBlock) {
    auto reader = OpenSample();
    BagRead read(reader.Get(), L"Font", VT_BSTR);  // a text request still yields the font
    ASSERT_EQ(read.hr, S_OK);
    ASSERT_EQ(V_VT(&read.value), VT_DISPATCH);
    QuilComPtr<IFont> font;
    ASSERT_EQ(V_DISPATCH(&read.value)->QueryInterface(IID_IFont, font.PutVoid()), S_OK);
    // The name the font was asked for; get_Name may answer the face the system matched.
    HFONT handle = nullptr;
    ASSERT_EQ(font->get_hFont(&handle), S_OK);
    LOGFONTW logFont{};
    // The LOGFONTW of the created GDI font holds the face name that was requested.
    GetObjectW(handle, sizeof logFont, &logFont);
    EXPECT_STREQ(logFont.lfFaceName, L"Tahoma");
    CY size{};
    font->get_Size(&size);
    // Size is a CY in ten-thousandths of a point; -16 pixels are converted with the screen's
    // vertical DPI, so the expectation follows the machine's setting.
    EXPECT_EQ(size.int64, quil::form::PixelHeightToFontSize(-16, quil::form::ScreenPixelsPerInchY()));
    SHORT weight = 0;
    // underline starts TRUE, so the check proves that get_Underline wrote FALSE.
    BOOL italic = FALSE, underline = TRUE;
    font->get_Weight(&weight);
    font->get_Italic(&italic);
    font->get_Underline(&underline);
    EXPECT_EQ(weight, 700);
    EXPECT_TRUE(italic);
    EXPECT_FALSE(underline);
    // At 96 DPI, 11 pixels are 11 × 72 / 96 points, stored times 10000 as 82500.
    EXPECT_EQ(quil::form::PixelHeightToFontSize(-11, 96), 82500);  // 8.25 points
}

TEST(FormReader, FontBlockReadsOnlySevenLines) {
    const std::string text =
        "BeginForm Form\rFont= BeginFont\rFaceName= Courier\rExtra= line\rMore= lines\rItalic= 1\rUnderline= 1\r"
        "StrikeOut= 1\rHeight= -12\rWeight= 700\rEndFont\rEndForm\r";
    quil::form::FormText form;
    form.Parse(text.data(), text.size());
    const quil::form::FontBlock font = quil::form::ReadFontBlock(form, 2);
    EXPECT_EQ(font.faceName, "Courier");
    EXPECT_TRUE(font.strikeOut);
    EXPECT_EQ(font.height, -12);
    EXPECT_EQ(font.weight, 0);  // two extra lines push it out of the seven
    const std::string longFace = "BeginForm Form\rFont= BeginFont\rFaceName= " + std::string(40, 'F') + "\rEndFont\r";
    form.Parse(longFace.data(), longFace.size());
    // A 40-character face name is cut to 31 characters.
    EXPECT_EQ(quil::form::ReadFontBlock(form, 2).faceName.size(), 31u);
}

TEST(FormReader, TextValuesConvertToTheRequestedType) {
    auto reader = OpenSample();
    ASSERT_TRUE(reader->SelectBlock(2));
    {
        // A BSTR read converts the stored separator bytes into CR and LF, unlike GetTextPtr.
        BagRead read(reader.Get(), L"Title", VT_BSTR);
        ASSERT_EQ(read.hr, S_OK);
        EXPECT_STREQ(V_BSTR(&read.value), L"Two\rlines\nhere");
    }
    {
        // The bag converts the text "42" to the requested VT_I2.
        BagRead read(reader.Get(), L"Count", VT_I2);
        ASSERT_EQ(read.hr, S_OK);
        EXPECT_EQ(V_VT(&read.value), VT_I2);
        EXPECT_EQ(V_I2(&read.value), 42);
    }
    {
        // VT_EMPTY requests no conversion, and the stored text comes back as a BSTR.
        BagRead read(reader.Get(), L"Count", VT_EMPTY);
        EXPECT_EQ(V_VT(&read.value), VT_BSTR);
    }
    {
        BagRead read(reader.Get(), L"Flag", VT_I4);  // "-1 - True" is no number to the conversion
        EXPECT_TRUE(FAILED(read.hr));
        EXPECT_EQ(V_VT(&read.value), VT_EMPTY);
    }
    BagRead wrongCase(reader.Get(), L"count", VT_I4);  // the bag compares names exactly
    EXPECT_EQ(wrongCase.hr, E_INVALIDARG);
    VARIANT unused;
    VariantInit(&unused);
    // The bag is read-only: Write is not implemented.
    EXPECT_EQ(reader->Write(L"Count", &unused), E_NOTIMPL);
}

TEST(FormReader, NestedObjectLoadsItsOwnLines) {
    auto reader = OpenSample();
    ASSERT_TRUE(reader->SelectBlock(2));
    // A stack object whose Load the reader calls with a bag limited to the lines between Sub's
    // IDispatchStart and IDispatchEnd.
    NestedObject nested;
    {
        VARIANT v;
        V_VT(&v) = VT_UNKNOWN;
        V_UNKNOWN(&v) = static_cast<IPersistPropertyBag*>(&nested);
        // v is not cleared afterwards, so the stack object's count is changed only by the reader.
        EXPECT_EQ(reader->Read(L"Sub", &v, nullptr), S_OK);
    }
    EXPECT_EQ(nested.inner, L"inner value");
    EXPECT_EQ(nested.count, 7);                      // its own Count, not the control's 42
    EXPECT_EQ(nested.afterResult, E_INVALIDARG);     // lines after IDispatchEnd are not its
    EXPECT_EQ(nested.references, 1);                 // the reader released what it took
    // The control no longer sees the sub-object's lines, and still sees its own.
    EXPECT_EQ(reader->GetTextPtr("Inner"), nullptr);
    EXPECT_STREQ(reader->GetTextPtr("After"), "yes");
    int count = 0;
    EXPECT_EQ(reader->GetInt("Count", &count), S_OK);
    EXPECT_EQ(count, 42);
}

TEST(FormReader, NestedLoadNeedsAPersistableObject) {
    // The nested section sits under Sub, and the four zero bytes form an empty blob table, as in
    // FormBlobsTest.
    const std::string text = "BeginForm Form\rSub= IDispatchStart\rX= 1\rSub= IDispatchEnd\rEndForm\r";
    const char blobs[4] = {};
    auto reader = QuilFormReader::Create();
    ASSERT_TRUE(reader->OpenBytes(text.data(), text.size(), blobs, sizeof blobs));
    BagRead empty(reader.Get(), L"Sub", VT_UNKNOWN);  // no object in the variant
    EXPECT_EQ(empty.hr, E_INVALIDARG);
    auto other = QuilFormReader::Create();            // an object without IPersistPropertyBag
    VARIANT v;
    V_VT(&v) = VT_UNKNOWN;
    // The reader's own IPropertyBag object has no IPersistPropertyBag, so Read refuses it.
    V_UNKNOWN(&v) = static_cast<IPropertyBag*>(other.Get());
    EXPECT_EQ(reader->Read(L"Sub", &v, nullptr), E_INVALIDARG);
    EXPECT_STREQ(reader->GetTextPtr("X"), "1");       // nothing was hidden
}

TEST(FormReader, OpensFormFilesFromDisk) {
    auto reader = QuilFormReader::Create();
    // OpenFile reads sample.form together with the blob file beside it, named by appending .dtx.
    ASSERT_TRUE(reader->OpenFile(FixturePath(L"sample.form").c_str())) << reader->GetLastError();
    EXPECT_EQ(reader->GetControlCount(), 2);
    EXPECT_EQ(reader->Blobs().Count(), 2);

    // A form without a blob file has no pictures; a missing form file is an error.
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    // A copy of the form in the temp folder, with any stale .dtx deleted first, opens with an
    // empty blob table.
    const std::wstring lonely = std::wstring(temp) + L"quil_lonely.form";
    CopyFileW(FixturePath(L"sample.form").c_str(), lonely.c_str(), FALSE);
    DeleteFileW((std::wstring(temp) + L"quil_lonely.dtx").c_str());
    ASSERT_TRUE(reader->OpenFile(lonely.c_str())) << reader->GetLastError();
    EXPECT_EQ(reader->Blobs().Count(), 0);
    // Once the copy is deleted, OpenFile fails and the error says it cannot open the file.
    DeleteFileW(lonely.c_str());
    EXPECT_FALSE(reader->OpenFile(lonely.c_str()));
    EXPECT_NE(reader->GetLastError().find("cannot open"), std::string::npos);
    // .dtx is appended to the whole path, so the dot in the folder name is left alone.
    EXPECT_EQ(quil::form::BlobFilePathFor(L"C:\\a.b\\form"), L"C:\\a.b\\form.dtx");
}
