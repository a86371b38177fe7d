// What every test of the surface needs once: COM for ActiveX controls and pictures, and the
// sample gauge control made creatable in this process.
#include <gtest/gtest.h>

#include <objbase.h>

#include "QuilGauge.h"

namespace {

class SurfaceEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
        ASSERT_EQ(QuilGauge::RegisterClassObject(&cookie_), S_OK);
    }
    void TearDown() override {
        if (cookie_) CoRevokeClassObject(cookie_);
        OleUninitialize();
    }

private:
    DWORD cookie_ = 0;
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new SurfaceEnvironment);

}  // namespace
