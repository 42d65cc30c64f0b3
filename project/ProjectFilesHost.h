#pragma once
// The editor window's side of opening, saving and applying a project: everything that touches
// its controls, its thumbnail cache or its guides. The main window implements it; the project
// files only decide when each step runs.
#include <QList>
#include <QString>
#include <cstdint>

// The values the settings controls take when a project or the settings file has been read
// (each named after its control).
struct SettingsControlValues {
    bool ChkPhotoRandom = false;
    bool ChkIgnoreMouseMove = false;
    bool ChkIgnoreMouseEvents = false;
    bool ChkMuteSound = false;
    bool ChkEnableFontEffect = false;
    bool ChkFilenameAsCaption = false;
    bool ChkEnableCaption = false;
    bool ChkExport = false;
    bool ChkEnableLyric = false;
    int ComboPhotoScale = 0;          // list item
    int CboBackgroundGradient = 0;
    int CboBackgroundPictureMode = 0;
    QString TxtTitleOpening;
    QString TxtTitleEnding;
    QString TxtTime;
    QString TxtOpeningTime;
    QString TxtEndingTime;
    int OptPhotoState = 0;            // the option that is on
    bool ChkEnableOpening = false;
    bool ChkEnableEnding = false;
    bool OptSync = false;             // on; OptSlideDuration is on otherwise
    bool TxtTimeEnabled = true;
    QString LblLyricFolder;           // caption
    int ListLyricStyle = 0;           // selected item
    bool LyricStyleExtrasVisible = false; // Label1(7) and PicBtn(35)
    int ListTitleStyle = 0;
    int OptBK = 0;                    // the option that is on
    uint32_t LblSolidColor = 0;       // back colours, 0x00BBGGRR
    uint32_t LblBeginColor = 0;
    uint32_t LblEndColor = 0;
    int OptMusicOrder = 0;
    bool mnuTooltips = false;         // checked
};

class ProjectFilesHost {
public:
    virtual ~ProjectFilesHost() = default;

    // FrmMain.RequireTwoPhotos: true with at least two photos, else guides the user.
    virtual bool RequireTwoPhotos() = 0;
    // FrmMain.ConfirmReplaceFile: true when the path may be written (asks before replacing).
    virtual bool ConfirmReplaceFile(const QString& path) = 0;
    // FrmMain.ClearPhotos and FrmMain.ClearMusic, called with IsSilentClear raised.
    virtual void ClearPhotos() = 0;
    virtual void ClearMusic() = 0;
    // Selects exactly these items of ImgList (0-based) and runs FrmMain.RemoveSelectedPhotos.
    virtual void RemovePhotos(const QList<int>& listIndices) = 0;
    // The same for MusicList and FrmMain.RemoveSelectedSongs.
    virtual void RemoveSongs(const QList<int>& listIndices) = 0;
    // FrmMain.BuildThumbnails.
    virtual void BuildThumbnails() = 0;

    // Shows the settings in their controls; the lists (ImgList, MusicList, ListLyricFile,
    // StyleList) are taken from the model, their first items selected.
    virtual void ShowSettings(const SettingsControlValues& values) = 0;
    // FrmMain.ClearPhotoFrame: no frame, item "无" selected.
    virtual void ClearPhotoFrame() = 0;
    // Selects the custom-frame item and loads `path` as the frame (probe, packing bytes into
    // FrameFileBytes, frame image); false when it does not probe as PNG (nothing changed).
    virtual bool LoadCustomFrame(const QString& path) = 0;
    // LblPicFrame and PicBtn(44) visible exactly when the custom-frame item is selected.
    virtual void ShowCustomFrameControls(bool visible) = 0;
};
