// After a project or the settings file has been read: dropping what is gone, checking the fonts
// and showing the settings in the controls.
#include "project/ProjectFiles.h"

#include "platform/MessagePump.h"
#include "platform/Prompter.h"
#include "project/ProjectFilesNumbers.h"
#include "project/model/AppModel.h"

#include <QDir>
#include <QFileInfo>

namespace {

// A picture path counts as chosen only when it is longer than this: 7 characters are too few, 8
// are enough.
constexpr int SetPathLength = 7;

// What a normal directory listing of the path finds: a file, not a folder.
bool FileExists(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

// Gives 0-based positions in ascending order, the form in which the host's remove calls take them.
// The list itself is not changed here.
QList<int> MissingItems(const QStringList& items)
{
    QList<int> missing;
    for (int k = 0; k < items.size(); ++k)
        if (!FileExists(items[k]))
            missing.append(k);
    return missing;
}

} // namespace

namespace projectfiles {

QString RefusedFileText()
{
    return QStringLiteral("无法读取这个屏幕保护配置文件：文件已损坏，或者不是本程序保存的配置文件。");
}
QString AutoSaveNameText() { return QStringLiteral("请选择另一个文件名来保存设置。"); }
QString MissingFilesText()
{
    return QStringLiteral("找不到屏幕保护配置中的某些文件，程序将自动将这些文件从列表中清除。") + QChar(13) +
           QStringLiteral("这可能是因为你已经把这些文件删除或移动到其他目录。");
}
QString FileFilter() { return QStringLiteral("屏幕保护配置文件(*.kvx)"); }
QString SaveFailedText(const QString& path)
{
    return QStringLiteral("无法保存屏幕保护配置文件：") + QChar(13) + QDir::toNativeSeparators(path) + QChar(13) +
           QStringLiteral("请检查磁盘空间和写入权限，或者另选一个位置保存。");
}

} // namespace projectfiles

// Photos and songs go through the host, because their lists are also shown in controls. Lyric
// files and picture paths are corrected in the model directly and without a message, so the user
// sees at most two messages, one for photos and one for songs.
void RemoveMissingFiles(AppModel& m, platform::Prompter& prompter, ProjectFilesHost& host)
{
    const QString title = m.Env.ProductTitle;

    const QList<int> photos = MissingItems(m.Photos.ImgList);
    platform::PumpMessages();
    if (!photos.isEmpty()) {
        prompter.Message(projectfiles::MissingFilesText(), platform::MsgButtons::Ok, platform::MsgIcon::Information, title);
        host.RemovePhotos(photos);
    }

    const QList<int> songs = MissingItems(m.Songs.MusicList);
    platform::PumpMessages();
    if (!songs.isEmpty()) {
        prompter.Message(projectfiles::MissingFilesText(), platform::MsgButtons::Ok, platform::MsgIcon::Information, title);
        host.RemoveSongs(songs);
    }

    SongEntry& s = m.Songs;
    if (!s.ListLyricFile.isEmpty() && s.LyricFilesCount > 0) {
        // Runs backwards because removeAt moves the later items down; going forwards, the item
        // after a removed one would be skipped.
        for (qsizetype k = s.ListLyricFile.size() - 1; k >= 0; --k)
            if (!FileExists(s.ListLyricFile[k]))
                s.ListLyricFile.removeAt(k);
        s.LyricFilesCount = static_cast<int32_t>(s.ListLyricFile.size());
        if (s.LyricFilesCount > 0) {
            // LyricFiles is the copy counted from 1 of a list counted from 0, so it is rebuilt
            // after the removals. If the second of three files is gone, slots 1 and 2 now hold the
            // first and the third.
            s.LyricFiles.ReDim(1, s.LyricFilesCount);
            for (int32_t i = 1; i <= s.LyricFilesCount; ++i)
                s.LyricFiles[i] = s.ListLyricFile[i - 1];
        } else {
            s.LyricFiles.Erase();
        }
    }

    ProjectSettings& p = m.Settings;
    // Only kind "3" depends on a picture file, so without a usable one it falls back to "1". A
    // path that is too short stays as it is; one whose file is gone is cleared.
    if (p.BackGroundSet == QLatin1String("3")) {
        if (p.BackGroundPicture.size() <= SetPathLength) {
            p.BackGroundSet = QStringLiteral("1");
        } else if (!FileExists(p.BackGroundPicture)) {
            p.BackGroundPicture.clear();
            p.BackGroundSet = QStringLiteral("1");
        }
    }
    // A title is kept while it has a picture or a text; the loaded text counts, not what the box
    // showed before the load.
    auto checkTitle = [](bool& enabled, QString& image, const QString& text) {
        // A title that is off is left alone, image path included, even when that file is gone.
        if (!enabled)
            return;
        if (image.size() <= SetPathLength && text.isEmpty())
            enabled = false;
        else if (!image.isEmpty() && !FileExists(image))
            image.clear();
    };
    checkTitle(p.EnableOpening, p.OpeningImage, p.TitleText[1]);
    checkTitle(p.EnableEnding, p.EndingImage, p.TitleText[2]);
    if (p.LogoImage.size() > SetPathLength && !FileExists(p.LogoImage))
        p.LogoImage.clear();
}

void ValidateFontSlots(AppModel& m)
{
    for (int slot = 1; slot <= TextStyle::SlotCount; ++slot) {
        const QString name = m.Styles.fFontName[slot];
        bool installed = false;
        for (const QString& font : m.Env.InstalledFonts) {
            if (font.toUpper() == name.toUpper()) {
                installed = true;
                break;
            }
        }
        // CurFontName is not checked against the installed fonts itself. With an empty
        // InstalledFonts list every slot ends up with it.
        if (!installed)
            m.Styles.fFontName[slot] = m.Styles.CurFontName;
    }
}

// Works out the values without changing the model or a control, so ApplySettingsToControls can use
// one result for both.
SettingsControlValues SettingsToControlValues(const AppModel& m)
{
    const ProjectSettings& s = m.Settings;
    SettingsControlValues c;
    c.ChkPhotoRandom = s.PlayPhotoInRamdomOrder;
    c.ChkIgnoreMouseMove = s.IgnoreMouseMove;
    // This box shows ShowCursor, despite its name; IgnoreMouseMove belongs to the box above.
    c.ChkIgnoreMouseEvents = s.ShowCursor;
    c.ChkMuteSound = s.MuteSound;
    c.ChkEnableFontEffect = s.EnableHeadlineEffect;
    c.ChkFilenameAsCaption = s.FilenameAsCaption;
    c.ChkEnableCaption = s.EnableCaption;
    c.ChkExport = s.EnableExport;
    c.ChkEnableLyric = s.EnableLyric;
    c.ComboPhotoScale = s.ImgDrawScale;
    c.CboBackgroundGradient = s.BackgroundGradientMode;
    // The stored scale goes up by two for each list item: 2 gives item 0, 4 gives item 1 and 6
    // gives item 2. A stored 0 gives -1.
    c.CboBackgroundPictureMode = s.BackgroundDrawScale / 2 - 1;
    c.TxtTitleOpening = s.TitleText.Value(1);
    c.TxtTitleEnding = s.TitleText.Value(2);
    c.TxtTime = basPubicSubs::SingleToText(s.TimeInterval);
    c.TxtOpeningTime = basPubicSubs::SingleToText(s.OpeningDurationTime);
    c.TxtEndingTime = basPubicSubs::SingleToText(s.EndingDurationTime);
    // Fixed at option 0 whatever EnableFloating holds; ApplySettingsToControls sets that field to
    // false to match.
    c.OptPhotoState = 0;
    c.ChkEnableOpening = s.EnableOpening;
    c.ChkEnableEnding = s.EnableEnding;
    c.OptSync = s.EnableSync;
    c.TxtTimeEnabled = !s.EnableSync;
    c.LblLyricFolder = m.Songs.LyricFolder.isEmpty() ? QStringLiteral("指定歌词目录：") : m.Songs.LyricFolder;
    c.ListLyricStyle = s.LyricStyle;
    c.LyricStyleExtrasVisible = s.LyricStyle != 0 && s.LyricStyle != 1;
    c.ListTitleStyle = s.TitleStyle;
    // The stored text counts from 1 and the options from 0, so "3" turns on option 2. Text that is
    // not a number converts to 0 and gives -1.
    c.OptBK = s.BackGroundSet.toInt() - 1;
    c.LblSolidColor = s.SolidColor;
    c.LblBeginColor = s.BeginColor;
    c.LblEndColor = s.EndColor;
    c.OptMusicOrder = s.PlayMusicOrder;
    c.mnuTooltips = s.IsShowTip;
    return c;
}

void ApplySettingsToControls(AppModel& m, ProjectFilesHost& host)
{
    LoadingGuard loading(m.Editor); // a load inside another keeps the outer flag
    // Taken once, before any field changes, so that the mirrors and the boxes get the same texts.
    const SettingsControlValues values = SettingsToControlValues(m);
    // The model's mirrors of the boxes take what the boxes now show.
    m.Settings.TxtTime = values.TxtTime;
    m.Settings.TxtOpeningTime = values.TxtOpeningTime;
    m.Settings.TxtEndingTime = values.TxtEndingTime;
    m.Settings.EnableFloating = false; // OptPhotoState(0) on
    host.ShowSettings(values);

    ValidateFontSlots(m);

    const ProjectSettings& s = m.Settings;
    bool customFrame = false;
    // While IsD3DReady is off the frame is just cleared; the custom-frame controls and
    // LastFrameIndex keep their state.
    if (!m.D3D.IsD3DReady) {
        host.ClearPhotoFrame();
    } else {
        // Only frame number -1 asks for a picture of the user's own. It also takes a current
        // photo, a full load rather than a settings-only one, and a file that exists. When a
        // condition fails or the host rejects the picture, customFrame stays false, and the
        // clearing below is what removes the frame shown before.
        if (s.PictureFrameNum == -1 && s.PictureFrameImage.size() > SetPathLength && m.Photos.NowI >= 1 &&
            !m.Editor.IsSettingsOnlyLoad && FileExists(s.PictureFrameImage))
            customFrame = host.LoadCustomFrame(s.PictureFrameImage);
        // A loaded project never restores a package frame or the test frame.
        if (!customFrame)
            host.ClearPhotoFrame();
        host.ShowCustomFrameControls(customFrame);
        m.Frames.LastFrameIndex = -2;
    }
}
