// The device drawing a scene's rows in bands on several threads: the back buffer read within the
// scene shows what was drawn so far, and a band that fails ends the scene all the same, so the
// device still takes a reset and draws the next frame.
#include "platform/SoftD3D.h"

#include "TestPrinters.h"

#include <gtest/gtest.h>
#include <new>

namespace {

class ThreadedDraw : public ::testing::Test {
protected:
    void SetUp() override
    {
        adapter->RuntimeFiles = {};
        adapter->RasterThreads = 4;
        adapter->RasterSerialPixels = 0;
        d3d::D3DPRESENT_PARAMETERS params;
        params.Windowed = true;
        params.hDeviceWindow = &sink;
        const auto object = d3d::Direct3DCreate9(d3d::D3D_SDK_VERSION);
        ASSERT_TRUE(object);
        ASSERT_EQ(object->CreateDevice(d3d::D3DADAPTER_DEFAULT, d3d::D3DDEVTYPE_HAL, &sink,
                                       d3d::D3DCREATE_HARDWARE_VERTEXPROCESSING, &params, &device),
                  d3d::D3D_OK);
    }
    void Fill(int top, int bottom, d3d::D3DCOLOR colour)
    {
        const d3d::RECT r{0, top, sink.CanvasSize().width(), bottom};
        ASSERT_EQ(device->Clear(1, &r, d3d::D3DCLEAR_TARGET, colour, 1, 0), d3d::D3D_OK);
    }
    d3d::ScopedAdapter adapter;
    platform::RecordingSink sink{QSize(40, 64)};
    std::shared_ptr<d3d::Device> device;
};

TEST_F(ThreadedDraw, TheBackBufferReadWithinASceneShowsTheDrawsSoFar)
{
    ASSERT_EQ(device->BeginScene(), d3d::D3D_OK);
    Fill(0, 64, 0x0000FF);
    Fill(10, 50, 0x00FF00);
    const QImage& back = std::as_const(*device).BackBuffer();
    EXPECT_EQ(back.pixel(5, 5), 0xFF0000FFu);
    EXPECT_EQ(back.pixel(5, 30), 0xFF00FF00u);
    Fill(20, 30, 0xFF0000);
    ASSERT_EQ(device->EndScene(), d3d::D3D_OK);
    EXPECT_EQ(device->BackBuffer().pixel(39, 25), 0xFFFF0000u);
    EXPECT_EQ(device->BackBuffer().pixel(39, 45), 0xFF00FF00u);
}

TEST_F(ThreadedDraw, AFailingBandEndsTheSceneAndTheDeviceGoesOn)
{
    ASSERT_EQ(device->BeginScene(), d3d::D3D_OK);
    Fill(0, 64, 0x0000FF);
    adapter->FailRasterBand = true;
    EXPECT_THROW(device->EndScene(), std::bad_alloc);
    adapter->FailRasterBand = false;
    EXPECT_FALSE(device->InScene());
    d3d::D3DPRESENT_PARAMETERS params = device->PresentParameters();
    EXPECT_EQ(device->Reset(params), d3d::D3D_OK);
    ASSERT_EQ(device->BeginScene(), d3d::D3D_OK);
    Fill(0, 64, 0x00FF00);
    ASSERT_EQ(device->EndScene(), d3d::D3D_OK);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), d3d::D3D_OK);
    EXPECT_EQ(sink.LastFrame().pixel(20, 63), 0xFF00FF00u);
}

} // namespace
