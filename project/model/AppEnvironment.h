#pragma once
// Where the program runs: its folders, the screen, fonts and the theme colours.
#include <QString>
#include <QStringList>
#include <cstdint>

struct ButtonColors {
    uint32_t BtnHoverFillColor = 0;   // ARGB
    uint32_t BtnActivePenColor = 0;   // ARGB
    uint32_t BtnNormalFillColor = 0;  // ARGB
    uint32_t BtnNormalPenColor = 0;   // ARGB
    uint32_t BtnPressedFillColor = 0; // ARGB
    uint32_t BtnPressedTextColor = 0; // 0x00BBGGRR
};

struct AppEnvironment {
    QString AppDir;        // program folder, with a trailing separator
    QString SystemDir;     // folder of the system's shared libraries, with a trailing separator
    QString ProgramFile;   // full path of the running executable
    QString D3dxDllPath;   // AppDir + "d3dx9_42.dll"
    bool IsWow64 = false;

    int ScreenWidthPx = 1024;
    int ScreenHeightPx = 768;
    int TwipsPerPixelX = 15;
    int TwipsPerPixelY = 15;
    bool IsLargeDpi = false;
    bool IsStandardDpi = true;
    int WindowChromeHeight = 0;
    int WindowBorderWidth = 0;

    QString UiFontName;
    int UiFontSize = 9;
    QStringList InstalledFonts;
    bool IsGdiPlusStarted = false;
    ButtonColors Buttons;
    uint32_t LastHighlightColor = 0;

    QString PictureDialogFolder;
    QString MusicDialogFolder;
    QString FolderBrowserStart;

    QString ProductTitle;
    QString AppVersion;
};
