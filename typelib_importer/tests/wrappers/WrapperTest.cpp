// The wrappers Typeforge wrote for the test library, called as a program calls them.
#include <gtest/gtest.h>

#include "ForgeTestWrappers.h"
#include "ThingServer.h"

namespace typeforge {
namespace {

struct Com {
    Com() { CoInitialize(nullptr); }
    ~Com() { CoUninitialize(); }
};

class Events : public ForgeTest::CDThingEventsSink {
public:
    void Changed(ForgeTest::Shade now) override { seen.push_back(now); }
    std::vector<ForgeTest::Shade> seen;
};

class Wrappers : public ::testing::Test {
protected:
    Com com;
    QuilComPtr<IThing> object{test::CreateThing()};
};

TEST_F(Wrappers, MethodsAndPropertiesAreTypedCalls) {
    ForgeTest::CIThing thing(object.Get());
    ASSERT_NE(thing.m_pDispatch, nullptr);

    EXPECT_EQ(thing.GetColour(), ForgeTest::Light);
    thing.SetColour(ForgeTest::Dark);
    EXPECT_EQ(thing.GetColour(), ForgeTest::Dark);

    long d = 0;
    thing.Mix(1, 2, 3, &d);
    EXPECT_EQ(d, 123);

    // By-reference arguments come back changed; the optional variant may be left out.
    long first = 5;
    QuilBstr second(L"four");
    BSTR text = second.Detach();
    EXPECT_EQ(thing.Swap(&first, &text), 5);
    second = QuilBstr::Adopt(text);
    EXPECT_EQ(first, 4);
    EXPECT_EQ(second.Text(), L"swapped");
    text = second.Detach();
    EXPECT_EQ(thing.Swap(&first, &text, *QuilVariant::Long(10).Get()), 14);
    second = QuilBstr::Adopt(text);

    // Defaults the library declares are the wrapper's defaults.
    thing.Defaults();
    EXPECT_EQ(test::LastDefaultsOf(object.Get()), 700);
    thing.Defaults(3, "ab", 4);
    EXPECT_EQ(test::LastDefaultsOf(object.Get()), 324);

    // An object result is the caller's reference, usable through its own wrapper.
    ForgeTest::CIThing made(thing.Make());
    made.m_pDispatch->Release();  // the wrapper holds its own reference
    EXPECT_EQ(made.GetColour(), ForgeTest::Dark);
}

TEST_F(Wrappers, EventsArriveAtTheSinkWhileItIsConnected) {
    ForgeTest::CIThing thing(object.Get());
    Events events;
    ASSERT_TRUE(events.Connect(object.Get()));
    thing.SetColour(ForgeTest::Dark);
    thing.SetColour(ForgeTest::Light);
    EXPECT_EQ(events.seen, (std::vector<ForgeTest::Shade>{ForgeTest::Dark, ForgeTest::Light}));
    events.Disconnect();
    thing.SetColour(ForgeTest::Dark);
    EXPECT_EQ(events.seen.size(), 2u);
    // A second sink may connect once the first has gone.
    Events again;
    EXPECT_TRUE(again.Connect(object.Get()));
}

// A control's wrapper is the form's host of it; until a form loads the control, its typed
// members reach nothing and say so.
TEST(ControlWrapper, IsAHostWhoseMembersWaitForTheControl) {
    Com com;
    ForgeTest::GadgetControl gadget;
    QuilControl* host = &gadget;
    EXPECT_STREQ(host->GetClassName(), "ACTIVEX");
    EXPECT_EQ(gadget.m_pDispatch, nullptr);
    gadget.Go();
    EXPECT_EQ(gadget.GetLastResult(), E_FAIL);
}

}  // namespace
}  // namespace typeforge
