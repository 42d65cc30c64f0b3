#pragma once
// The Direct3D device's state as the rest of the editor sees it. The effect engine owns it and
// fills in the device, its flags and textures; others only read readiness.
#include <cstdint>

struct D3DState {
    bool IsD3DReady = false; // the device is usable; false until initialisation succeeds
};
