#pragma once
// The photo list as parallel arrays over 1..NowI; they grow, shrink and move together with the
// photo list (ImgList, 0-based: item i - 1 is photo i).
#include "platform/VbArray.h"

#include <QString>
#include <QStringList>
#include <cstdint>

struct PhotoEntry {
    int32_t NowI = 0;            // photo count
    QStringList ImgList;         // the photo list's items: paths in list order
    VbArray<QString> ImgNames;   // path of photo i
    VbArray<float> SlideDuration; // seconds, 0 = use TimeInterval
    VbArray<int32_t> ImgPosX;
    VbArray<int32_t> ImgPosY;
    VbArray<QString> ImgCaption;
    VbArray<int32_t> CapPosX, CapPosY, CapPosW, CapPosH;
    VbArray<QString> ImgHeadline;
    VbArray<int32_t> HeadPosX, HeadPosY, HeadPosW, HeadPosH;
    VbArray<int32_t> HeadDynamicStyle; // text effect 0..8
    VbArray<int32_t> HeadSize;
    VbArray<int32_t> HeadPattern;
    VbArray<int32_t> HeadBorder;
    VbArray<int32_t> HeadStyle;
    VbArray<uint32_t> HeadStartColor, HeadEndColor, HeadBorderColor;
};
