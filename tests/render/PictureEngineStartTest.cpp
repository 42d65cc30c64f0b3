// Start and stop of the picture engine.
#include "TestPrinters.h"
#include "project/model/AppEnvironment.h"
#include "render/PictureLoadStartup.h"

#include <gtest/gtest.h>

namespace {

TEST(PictureEngine, StartsWithTheGuiApplicationAndStopsOnce)
{
    AppEnvironment env;
    basGdiPlus::InitGdiPlus(env);
    ASSERT_TRUE(env.IsGdiPlusStarted);
    EXPECT_NE(basGdiPlus::GdiPlusToken(), 0u);
    basGdiPlus::ShutdownGdiPlus(env);
    EXPECT_EQ(basGdiPlus::GdiPlusToken(), 0u);
    EXPECT_TRUE(env.IsGdiPlusStarted); // shutdown leaves the flag as it was
}

TEST(PictureEngine, OtherVersionIsRefusedAndShutdownWithoutStartDoesNothing)
{
    EXPECT_EQ(basGdiPlus::StartupGdiPlus(2), 17);
    AppEnvironment env;
    basGdiPlus::ShutdownGdiPlus(env);
    EXPECT_FALSE(env.IsGdiPlusStarted);
}

} // namespace
