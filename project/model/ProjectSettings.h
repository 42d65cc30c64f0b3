#pragma once
// The scalar settings of a project, in the order the settings writer stores them, followed by
// the texts and selections of controls that the writer reads and the reader fills (the window
// binds its controls to these fields).
#include <cstddef> // VbArray.h uses size_t without including it

#include "platform/VbArray.h"

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

struct ProjectSettings {
    static constexpr int StyleListCount = 23;   // transitions offered by StyleList
    static constexpr int StyleSelectLength = 128;

    // Picture paths; a path counts as set only when it is longer than 7 characters.
    QString BackGroundPicture;
    QString OpeningImage;
    QString EndingImage;
    QString LogoImage;

    // Opening and ending titles, 1..2; mirrored by TxtTitleOpening and TxtTitleEnding (whose
    // design texts these are).
    VbArray<QString> TitleText = DesignTitleTexts();

    bool PlayPhotoInRamdomOrder = false;
    bool IgnoreMouseMove = false;
    bool ShowCursor = false;
    bool EnableFloating = false; // floating photos are not available
    bool MuteSound = false;
    bool EnableTransition = true;
    bool EnableHeadlineEffect = true;
    bool EnableOpening = false;
    bool EnableEnding = false;
    bool FilenameAsCaption = false;
    bool IsPackage = false;
    bool EnableCaption = true;
    bool EnableExport = false;
    int32_t ImgDrawScale = 3;           // ImageFitMode of the photos
    int32_t BackgroundDrawScale = 2;    // 2 tiled, 4 stretched
    int32_t BackgroundGradientMode = 1; // 0 horizontal, 1 vertical, 2 and 3 diagonal
    bool EnableLyric = true;
    int32_t TitleStyle = 1;             // ListTitleStyle index
    bool EnableSync = false;
    int32_t PlayMusicOrder = 0;         // OptMusicOrder index
    QString BackGroundSet = QStringLiteral("1"); // "1" solid, "2" gradient, "3" picture
    uint32_t SolidColor = 0x00000000;
    uint32_t BeginColor = 0x0080FFFF;
    uint32_t EndColor = 0x000000FF;
    bool IsShowTip = true;
    bool EnableOpenFolder = true;
    int32_t PictureFrameNum = 0;        // 0 none, -1 custom PNG, -2 test frame, n package frame
    QString PictureFrameImage;
    int32_t LyricStyle = 1;             // ListLyricStyle index
    float TimeInterval = 10.0f;         // seconds
    float OpeningDurationTime = 8.0f;
    float EndingDurationTime = 8.0f;
    // 128 characters; character k + 1 is "1" when transition k is chosen.
    QString StyleSelect = StyleSelectFrom(std::vector<bool>(StyleListCount, true));

    // The new-version notice's do-not-show-again flag (settings file only).
    bool IsPrompt1 = false;

    // Control texts and selections read when saving (design values as defaults).
    QString TxtTime = QStringLiteral("10");
    QString TxtOpeningTime = QStringLiteral("8");
    QString TxtEndingTime = QStringLiteral("8");
    std::array<QString, 6> TxtSetting{QStringLiteral("我的屏幕保护")}; // name, author, e-mail, web, description, rights
    QString TxtExportPW;
    std::vector<bool> StyleListSelected = std::vector<bool>(StyleListCount, true); // item k of StyleList
    int32_t FontListIndex = 0; // FontList.ListIndex: the headline effect a new photo gets

    bool operator==(const ProjectSettings&) const = default;

    static VbArray<QString> DesignTitleTexts()
    {
        VbArray<QString> t(1, 2);
        t[1] = QStringLiteral("屏幕保护\r\n");
        t[2] = QStringLiteral("完\r\n");
        return t;
    }
    // 128 blanks with "1" at character k + 1 for every selected item k.
    static QString StyleSelectFrom(const std::vector<bool>& selected)
    {
        QString s(StyleSelectLength, QLatin1Char(' '));
        for (size_t k = 0; k < selected.size() && k < static_cast<size_t>(StyleSelectLength); ++k)
            if (selected[k])
                s[static_cast<qsizetype>(k)] = QLatin1Char('1');
        return s;
    }
};
