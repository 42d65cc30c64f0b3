#pragma once
// The values behind the last composition of background plus photo (or title picture). A cached
// composition is reused only when every one of them is unchanged.
#include <QString>
#include <cstdint>

struct PreviewCacheKey {
    uint32_t BeginColor = 0;
    uint32_t EndColor = 0;
    uint32_t SolidColor = 0;
    int32_t ImgDrawScale = 0;
    int32_t BackgroundGradientMode = 0;
    int32_t BackgroundDrawScale = 0;
    int32_t TitlePreviewMode = 0;
    QString BackGroundPicture;
    QString BackGroundSet;
    QString OpeningImage;
    QString EndingImage;
    bool EnableOpening = false;
    bool EnableEnding = false;
    // Also keyed, so that no change of them can return a stale picture: whether the title picture
    // or the photo is composed, the photo's path and mode-1 position, and the surface's size.
    bool IsTitleMode = false;
    QString PhotoPath;
    int32_t PhotoPosX = 0;
    int32_t PhotoPosY = 0;
    int32_t Width = 0;
    int32_t Height = 0;

    bool operator==(const PreviewCacheKey&) const = default;
};
