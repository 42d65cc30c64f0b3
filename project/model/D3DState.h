#pragma once
// The Direct3D device's state: the device and its objects, its flags and result code, the four
// texture and sprite pairs, and the timing fields of the preview animations. The effect engine
// (effects/basDirect3D.h) owns it; others read readiness and the flags.
#include "platform/SoftD3D.h"

#include <QString>
#include <cstdint>
#include <memory>

class cFuncCall;

// BITMAPINFOHEADER of the in-memory bitmap images that become picture textures.
struct BitmapInfoHeader {
    int32_t biSize = 40;
    int32_t biWidth = 0;
    int32_t biHeight = 0; // positive: bottom-up
    int16_t biPlanes = 1;
    int16_t biBitCount = 24;
    int32_t biCompression = 0;
    int32_t biSizeImage = 0;
    int32_t biXPelsPerMeter = 0;
    int32_t biYPelsPerMeter = 0;
    int32_t biClrUsed = 0;
    int32_t biClrImportant = 0;
};

struct D3DState {
    std::shared_ptr<d3d::Direct3D9> D3DObject;
    std::shared_ptr<d3d::Device> D3DDevice;
    platform::FrameSink* D3DHwnd = nullptr; // the canvas the device draws on and presents to
    int32_t D3DTargetWidth = 0;             // back-buffer size: the canvas at creation or last reset
    int32_t D3DTargetHeight = 0;
    d3d::D3DDISPLAYMODE DisplayMode;
    d3d::D3DCAPS9 DeviceCaps;
    d3d::D3DPRESENT_PARAMETERS PresentParams;

    bool IsD3DReady = false;   // the device is usable; false until initialisation succeeds
    bool IsDeviceLost = false; // no frame is drawn while set
    bool HasD3DError = false;  // a texture, sprite or draw failed; no frame is drawn while set
    int32_t D3DInitState = 0;  // result code of the last initialisation, 0 to 6
    int32_t TextureSizeMode = -2; // -1 power-of-two textures, -2 own size
    QString D3DSystemDir;
    d3d::D3DMATRIX SpriteMatrix;
    d3d::RECT SpriteSrcRect;

    // The D3DX library and its caller.
    QString D3DXDllName;
    std::shared_ptr<cFuncCall> D3DXCaller;

    // The four texture and sprite pairs.
    std::shared_ptr<d3d::Texture> TexPicture1;
    std::shared_ptr<d3d::Sprite> SprPicture1;
    std::shared_ptr<d3d::Texture> TexPicture2;
    std::shared_ptr<d3d::Sprite> SprPicture2;
    std::shared_ptr<d3d::Texture> TexFrame;
    std::shared_ptr<d3d::Sprite> SprFrame;
    std::shared_ptr<d3d::Texture> TexText;
    std::shared_ptr<d3d::Sprite> SprText;
    int32_t TextTextureWidth = 0;
    int32_t TextTextureHeight = 0;
    BitmapInfoHeader PictureBitmapInfo;

    // Strip width and height of the strip transitions, set by the transition driver.
    int32_t TransitionStepX = 2;
    int32_t TransitionStepY = 2;

    // Timing of the animations, in milliseconds of platform::Clock() (64-bit, monotonic).
    int64_t TextEffectStart = 0; // start of the current headline-effect phase
    int32_t TextPrepMs = 0;      // text preparation taken off the first phase's budget
    int64_t TransitionStart = 0; // start of the current transition phase
    int32_t NegativePrepMs = 0;  // the negative transition's preparation time
};
