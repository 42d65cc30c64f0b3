#pragma once
// The indexes of the resource package gmi.src and of the frame packages 1.frame ... 10.frame.
#include "platform/VbArray.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

struct PkgIndex {
    int32_t PkgImgCount = 0;
    VbArray<QString> PkgImgNames;
    VbArray<int32_t> PkgImgOffSets;
    VbArray<int32_t> PkgImgSizes;
    int64_t PkgDataOffset = 0;
    QByteArray RainbowTexture; // bytes of the entry "rainbow.jpg"
};

struct FrameTable {
    VbArray<int64_t> FramePkgBagLen; // 1 to 10
    bool HasFramePackages = false;
    VbArray<int32_t> FramePkgNo;
    VbArray<QString> FrameNamesCN;
    VbArray<int32_t> FrameSizes;
    VbArray<int32_t> FrameOffSets;
    QByteArray FrameFileBytes; // the chosen frame's PNG
    QByteArray FramePngBytes;
    int LastFrameIndex = -1;
};
