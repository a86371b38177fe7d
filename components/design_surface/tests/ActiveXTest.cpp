// ActiveX controls in design mode: the sample gauge placed, its state written into its
// block through its property bag, a property changed on the surface, the form saved, and
// the runtime making the form from resources the way an application does.
#include "SurfaceTestSupport.h"

#include <olectl.h>

#include <algorithm>

#include "ActiveXTypeInfo.h"
#include "QuilGauge.h"
#include "quil/QuilActiveXHost.h"
#include "quil/QuilWindow.h"

using namespace corvane;
using namespace corvane::testing;

namespace {

constexpr char kGauge[] = "{6C1E5A10-3B1F-4C2B-9A51-1A0F00C0A004}";

HRESULT Get(IDispatch* object, DISPID id, VARIANT* value) {
    DISPPARAMS none{};
    return object->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, value, nullptr, nullptr);
}

HRESULT Put(IDispatch* object, DISPID id, VARIANT value) {
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params{&value, &named, 1, 1};
    return object->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYPUT, &params, nullptr, nullptr, nullptr);
}

long LongOf(IDispatch* object, DISPID id) {
    QuilVariant value;
    if (FAILED(Get(object, id, value.Put()))) return -12345;
    long number = -12345;
    value.ToLong(&number);
    return number;
}

std::wstring TextOf(IDispatch* object, DISPID id) {
    QuilVariant value;
    if (FAILED(Get(object, id, value.Put()))) return L"?";
    return value.AsText();
}

// A module carrying the saved form as the FORM and FORMDATA resources of the given name,
// as a build makes an application carry its forms.
HMODULE ModuleWithForm(const std::filesystem::path& folder, const wchar_t* name, const std::string& text,
                       const std::string& blobs) {
    const std::filesystem::path module = folder / "formhost.dll";
    if (!CopyFileW((ProgramFolder() / "surface_formhost.dll").c_str(), module.c_str(), FALSE)) return nullptr;
    HANDLE update = BeginUpdateResourceW(module.c_str(), FALSE);
    if (!update) return nullptr;
    const WORD language = MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL);
    std::string resourceText = text + std::string(1, '\0');
    UpdateResourceW(update, L"FORM", name, language, resourceText.data(), static_cast<DWORD>(resourceText.size()));
    std::string table = blobs;
    UpdateResourceW(update, L"FORMDATA", name, language, table.data(), static_cast<DWORD>(table.size()));
    if (!EndUpdateResourceW(update, FALSE)) return nullptr;
    return LoadLibraryW(module.c_str());
}

}  // namespace

TEST_F(SurfaceTest, PlacesTheGaugeInDesignModeAndTheRuntimeShowsWhatWasChanged) {
    LoadForm(FormText("", 300, 120));
    const std::optional<PropertySet> placed = surface->Controls().CreateControl(kGauge, "", 20, 20, 170, 40);
    ASSERT_TRUE(placed);
    const std::string name = placed->GetName();
    EXPECT_EQ(name, "ax1");
    // Its state, saved through its property bag, is in its block, and listed.
    EXPECT_EQ(placed->GetPropertyValue("Caption"), "Gauge");
    EXPECT_EQ(placed->GetPropertyValue("Value"), "0");
    EXPECT_EQ(placed->GetPropertyValue("Enabled"), "-1 - True");
    EXPECT_EQ(placed->GetPropertyValue("Child"), "(Object)");
    EXPECT_EQ(log.back(), "NewPropertySetCreated 1 ax1");
    // Placing it, state included, is one step.
    ASSERT_TRUE(surface->Undo());
    EXPECT_EQ(surface->Controls().count(), 0);
    ASSERT_TRUE(surface->Redo());
    ASSERT_EQ(surface->Controls().count(), 1);

    // The control is in design mode: its site answers UserMode with false.
    QuilComPtr<IDispatch> gauge = surface->ActiveXObject(name);
    ASSERT_TRUE(gauge);
    QuilComPtr<IOleObject> object;
    ASSERT_EQ(gauge->QueryInterface(IID_IOleObject, object.PutVoid()), S_OK);
    QuilComPtr<IOleClientSite> site;
    ASSERT_EQ(object->GetClientSite(site.Put()), S_OK);
    QuilComPtr<IDispatch> ambient;
    ASSERT_EQ(site->QueryInterface(IID_IDispatch, ambient.PutVoid()), S_OK);
    QuilVariant userMode;
    ASSERT_EQ(Get(ambient.Get(), DISPID_AMBIENT_USERMODE, userMode.Put()), S_OK);
    EXPECT_EQ(userMode.Type(), VT_BOOL);
    EXPECT_FALSE(userMode.IsTrue());

    // A property changed in the properties window (the block) reaches the live control and
    // its picture.
    surface->SetShowGrid(false);
    const std::uint32_t before = surface->CanvasPixel(100, 30);
    ASSERT_EQ(surface->Controls().Item(name)->SetPropertyValue("Value", "70", true), 0);
    gauge = surface->ActiveXObject(name);
    EXPECT_EQ(LongOf(gauge.Get(), 2), 70);
    EXPECT_NE(surface->CanvasPixel(100, 30), before);  // the bar reaches past the middle now
    // A property changed on the control itself (its property pages do that) is written back
    // into the block when committed, as one step.
    QuilVariant caption = QuilVariant::Text(L"Speed");
    ASSERT_EQ(Put(gauge.Get(), 1, *caption.Get()), S_OK);
    ASSERT_TRUE(surface->CommitActiveXState(name)) << surface->LastError();
    EXPECT_EQ(surface->Controls().Item(name)->GetPropertyValue("Caption"), "Speed");
    EXPECT_EQ(surface->Controls().Item(name)->GetPropertyValue("Value"), "70");
    ASSERT_TRUE(surface->Undo());
    EXPECT_EQ(surface->Controls().Item(name)->GetPropertyValue("Caption"), "Gauge");
    ASSERT_TRUE(surface->Redo());

    const std::filesystem::path saved = TestFolder() / "frmGauge.form";
    ASSERT_TRUE(surface->Save(saved)) << surface->LastError();
    const std::string text = ReadFile(saved);
    EXPECT_NE(text.find("\rCaption= Speed\rValue= 70\r"), std::string::npos) << text;

    // The runtime makes the form from resources, as an application does.
    const HMODULE module = ModuleWithForm(TestFolder(), L"FRMGAUGE", text, ReadFile(TestFolder() / "frmGauge.dtx"));
    ASSERT_TRUE(module);
    QuilSetResourceInstance(module);
    {
        QuilWindow form;
        const BOOL created = form.CreateFromDescription(nullptr, "frmGauge");
        QuilSetResourceInstance(nullptr);
        ASSERT_TRUE(created);
        auto* host = dynamic_cast<QuilActiveXHost*>(form.GetControl(0));
        ASSERT_TRUE(host);
        QuilComPtr<IDispatch> running(host->GetControlDispatch());
        ASSERT_TRUE(running);
        EXPECT_EQ(LongOf(running.Get(), 2), 70);
        EXPECT_EQ(TextOf(running.Get(), 1), L"Speed");
        form.DestroyWindow();
    }
    FreeLibrary(module);
}

TEST_F(SurfaceTest, AnActiveXControlsPictureGoesIntoTheBlobTable) {
    const std::string gauge = std::string("BeginControl ") + kGauge +
                              "\r(Name)= axPicture\r(Top)= 10\r(Left)= 10\r(Height)= 30\r(Width)= 150\r"
                              "Caption= Pictured\rValue= 10\rPicture= BLOB:1\rBeginUserProp\rTabIndex= 0\r"
                              "EndUserProp\rEndControl\r";
    LoadForm(FormText(gauge), ReadFile(ProgramFolder() / "fixtures" / "welcome.dtx"));
    QuilComPtr<IDispatch> object = surface->ActiveXObject("axPicture");
    ASSERT_TRUE(object);
    EXPECT_EQ(LongOf(object.Get(), 4), -1);  // HasPicture: the block's picture reached it
    const int blobsBefore = surface->Document().Blobs().Count();
    ASSERT_TRUE(surface->CommitActiveXState("axPicture")) << surface->LastError();
    const PropertySet set = *surface->Controls().Item("axPicture");
    const std::string picture = set.GetPropertyText("Picture");
    ASSERT_EQ(picture.rfind("BLOB:", 0), 0u) << picture;
    const int index = std::stoi(picture.substr(5));
    EXPECT_GE(index, 1);
    EXPECT_LE(index, surface->Document().Blobs().Count());
    EXPECT_LE(surface->Document().Blobs().Count(), blobsBefore + 1);
    // The saved picture loads again: the control made again from the block has one.
    ASSERT_EQ(set.GetPropertyText("Caption"), "Pictured");
    ASSERT_EQ(surface->Controls().Item("axPicture")->SetPropertyValue("Caption", "Again", true), 0);
    object = surface->ActiveXObject("axPicture");
    EXPECT_EQ(LongOf(object.Get(), 4), -1);
    EXPECT_EQ(TextOf(object.Get(), 1), L"Again");
}

TEST(ActiveXTypeMapping, GivesEachValueTypeTheRowThatEditsIt) {
    struct Case {
        int variantType;
        const char* typeName;
        bool isEnum;
        int propertyType;
    } cases[] = {
        {VT_BSTR, "", false, 8},         {VT_I4, "", false, 3},          {VT_I2, "", false, 3},
        {VT_UI1, "", false, 3},          {VT_R8, "", false, 5},          {VT_VARIANT, "", false, 12},
        {VT_BOOL, "", false, 11},        {VT_UI4, "OLE_COLOR", false, 512}, {VT_DISPATCH, "IFontDisp", false, 513},
        {VT_DISPATCH, "Font", false, 513}, {VT_DISPATCH, "IPictureDisp", false, 516},
        {VT_DISPATCH, "Picture", false, 516}, {VT_I4, "AlignmentConstants", true, 518},
        {VT_DISPATCH, "IOther", false, -1}, {VT_UNKNOWN, "", false, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PropertyTypeOf(c.variantType, c.typeName, c.isEnum), c.propertyType)
            << c.variantType << " " << c.typeName;
}

TEST_F(SurfaceTest, TheGaugeListsWhatItsTypeInformationDeclaresAndTakesUnwrittenProperties) {
    // A gauge whose block writes nothing but its place: its class's own properties and
    // events are listed all the same.
    const std::string gauge = std::string("BeginControl ") + kGauge +
                              "\r(Name)= axBare\r(Top)= 10\r(Left)= 10\r(Height)= 30\r(Width)= 150\rEndControl\r";
    LoadForm(FormText(gauge, 300, 120));
    const PropertySet set = *surface->Controls().Item("axBare");

    std::vector<std::string> events;
    set.EnumerateEvents([&](std::string_view name, std::string_view, int dispId) {
        events.push_back(std::string(name) + " " + std::to_string(dispId));
        return true;
    });
    EXPECT_EQ(events, (std::vector<std::string>{"Clicked 1", "ValueChanged 2"}));
    std::vector<std::string> params;
    ASSERT_TRUE(set.EnumerateEventParams(
        "ValueChanged", [&](int sequence, std::string_view name, int variantType, std::string_view enumName) {
            params.push_back(std::to_string(sequence) + " " + std::string(name) + " " + std::to_string(variantType) +
                             " " + std::string(enumName));
            return true;
        }));
    EXPECT_EQ(params, (std::vector<std::string>{"0 value 3 ", "1 atMaximum 11 "}));

    std::vector<std::string> listed;
    set.EnumerateProperties([&](std::string_view name, std::string_view) {
        listed.emplace_back(name);
        return true;
    });
    // Read-only ones (HasPicture, ChildLabel) are no rows.
    const std::pair<const char*, int> types[] = {{"Caption", 8}, {"Value", 3}, {"Color", 3}, {"Enabled", 11}};
    for (const auto& [name, type] : types) {
        EXPECT_NE(std::find(listed.begin(), listed.end(), name), listed.end()) << name;
        EXPECT_EQ(set.GetPropertyType(name), type) << name;
    }
    EXPECT_EQ(set.GetPropertyType("HasPicture"), -1);

    // Set through the property set, they reach the live control and survive a save and a load.
    ASSERT_EQ(surface->Controls().Item("axBare")->SetPropertyValue("Value", "70", true), 0);
    ASSERT_EQ(surface->Controls().Item("axBare")->SetPropertyValue("Enabled", "False", true), 0);
    QuilComPtr<IDispatch> object = surface->ActiveXObject("axBare");
    EXPECT_EQ(LongOf(object.Get(), 2), 70);
    EXPECT_EQ(LongOf(object.Get(), DISPID_ENABLED), 0);
    const std::filesystem::path saved = TestFolder() / "frmBare.form";
    ASSERT_TRUE(surface->Save(saved)) << surface->LastError();
    ASSERT_TRUE(surface->Load(saved)) << surface->LastError();
    EXPECT_EQ(surface->Controls().Item("axBare")->GetPropertyValue("Enabled"), "0 - False");
    object = surface->ActiveXObject("axBare");
    EXPECT_EQ(LongOf(object.Get(), 2), 70);
    EXPECT_EQ(LongOf(object.Get(), DISPID_ENABLED), 0);
}

TEST_F(SurfaceTest, TheGaugesPropertyPagesChangeItsBlockAsOneStep) {
    LoadForm(FormText("", 300, 120));
    ASSERT_TRUE(surface->Controls().CreateControl(kGauge, "", 20, 20, 170, 40));
    ASSERT_TRUE(surface->Controls().CreateControl("Control!Button", "", 20, 60, 100, 85));
    const std::string colourBefore = surface->Controls().Item("ax1")->GetPropertyText("Color");
    // The frame does what a user does on the gauge's colour page.
    std::wstring caption;
    std::vector<CLSID> pages;
    surface->SetPropertyFrame([&](HWND, const std::wstring& title, IUnknown* object, const CAUUID& named) {
        caption = title;
        pages.assign(named.pElems, named.pElems + named.cElems);
        QuilComPtr<IDispatch> control;
        if (FAILED(object->QueryInterface(IID_IDispatch, control.PutVoid()))) return E_NOINTERFACE;
        return Put(control.Get(), 3, *QuilVariant::Long(255).Get());
    });
    EXPECT_EQ(surface->ShowPropertyPages("ax1", nullptr), PagesShown::Shown) << surface->LastError();
    EXPECT_EQ(caption, L"ax1");
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(surface->Controls().Item("ax1")->GetPropertyText("Color"), "255");
    EXPECT_TRUE(surface->Dirty());
    ASSERT_TRUE(surface->Undo());
    EXPECT_EQ(surface->Controls().Item("ax1")->GetPropertyText("Color"), colourBefore);

    // A frame that cannot be shown changes nothing; a built-in control has its pages in the
    // properties window; a name that is no control has none.
    surface->SetPropertyFrame([](HWND, const std::wstring&, IUnknown*, const CAUUID&) { return E_FAIL; });
    EXPECT_EQ(surface->ShowPropertyPages("ax1", nullptr), PagesShown::Failed);
    EXPECT_EQ(surface->Controls().Item("ax1")->GetPropertyText("Color"), colourBefore);
    EXPECT_EQ(surface->ShowPropertyPages("cmd1", nullptr), PagesShown::NoPages);
    EXPECT_EQ(surface->ShowPropertyPages("nothing", nullptr), PagesShown::NoPages);
}
