#pragma once
// The screensaver builder: a copy of the player program with its head unscrambled (and, in a
// build, the user's icon), then the packed resources, the project as a property set, and the
// 16-byte trailer (BuildTrailer.h):
//   0      S  the player program
//   S      R  packed blobs, each with its first min(size, 256) bytes scrambled: "TextureImage",
//             "PictureFrameData" (when Direct3D is ready and a frame is chosen), the pack list
//   S+R    B  the settings block: the project's keys, the build keys, the resource keys
//   S+R+B 16  the trailer
// Two roads, chosen by IsPreviewMode: the preview writes AppDir/Temp/~tmpview.scr and opens it
// with the desktop; the build asks for a target, writes it there and shows the finish summary.
#include "project/BuildConfig.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

class QFile;
struct AppModel;
namespace platform {
class Prompter;
}

// What the finish dialog shows after a build.
struct FinishSummary {
    QString Name;      // TxtSetting(0)
    int32_t PhotoCount = 0;
    int32_t SongCount = 0;
    int64_t FileSize = 0; // bytes
    QString Path;

    // The five lines of TxtInfo, joined by CR LF.
    QString Text() const;
};

// "3.50" for 3,670,016 bytes: whole hundredths of a megabyte, two decimals.
QString FileSizeInMegabytes(int64_t bytes);

// The editor window's side of a build.
class BuilderHost {
public:
    virtual ~BuilderHost() = default;
    // FrmMain.RequireTwoPhotos: true with at least two photos, else guides the user.
    virtual bool RequireTwoPhotos() = 0;
    // Switches OptBK(index) on (BackGroundSet has been changed to match).
    virtual void ShowBackgroundOption(int index) = 0;
    // Shows ChkEnableTransition cleared (no transition chosen: EnableTransition has been cleared).
    virtual void ShowTransitionsOff() = 0;
    // Shows the finish dialog modally; IsBusy is still held meanwhile.
    virtual void ShowFinish(const FinishSummary& summary) = 0;
    // basPubicSubs.ShowProgress, for appends given a caption.
    virtual void ShowProgress(float percent, const QString& caption) = 0;
};

enum class BuildOutcome {
    NeedsTwoPhotos, // RequireTwoPhotos refused
    PlayerMissing,  // Kovex.bfq or d3dx9_42.dll is not in the program folder; the message was shown
    LibraryBroken,  // the CRC of d3dx9_42.dll differs; the message was shown
    Cancelled,      // the save dialog was cancelled
    NotReplaced,    // the existing target may not or could not be replaced
    Failed,         // a copy or write failed; a file already at the target is kept as it was
    Previewed,      // the preview file was written and opened
    NotStarted,     // the preview file was written, the desktop could not start it; the user was told
    Built,          // the target was written and the finish summary shown
};

struct BuildResult {
    BuildOutcome Outcome = BuildOutcome::Failed;
    QString Target;
    FinishSummary Summary; // Built only
};

// FrmMain.PreviewScreenSaver. expectedCrc is the CRC text d3dx9_42.dll must have.
BuildResult PreviewScreenSaver(AppModel& model, platform::Prompter& prompter, BuilderHost& host,
                               const QString& expectedCrc = BuildConfig::ExpectedD3dxCrc);

// FrmMain.AppendPackedResources: appends the resource area, the PropBag image (PropBag is renewed)
// and the trailer to the existing target. False when anything failed; the target is then cut
// back to the length it had. host (may be null) shows progress when caption is not empty.
bool AppendPackedResources(AppModel& model, const QString& target, const QString& caption, BuilderHost* host);

// FrmMain.PackResourceFromPackage: the gmi.src entry (first case-insensitive match) scrambled and
// written at s + r through handle, its keys recorded, r advanced. True also when there is no such
// entry (nothing is written); false when reading or writing failed.
bool PackResourceFromPackage(AppModel& model, const QString& key, const QString& entry, int64_t s, int64_t& r,
                             QFile& handle);

// FrmMain.PreparePictureForPacking: re-encodes the picture at path when that pays. True: buffer
// holds the new bytes and format the new format. False: buffer is untouched and format is the
// probed format.
bool PreparePictureForPacking(QByteArray& buffer, const QString& path, QString& format);

// FrmMain.TotalSongSeconds: the songs' total time in whole seconds.
int32_t TotalSongSeconds(const AppModel& model);

// FrmMain.ConfirmReplaceFile: true when the path may be written; asks before replacing a file
// that exists, and tells when it cannot be replaced (read-only, in use, or in a folder that does
// not let it be). Nothing is deleted: the writer replaces the file once the new one is whole.
bool ConfirmReplaceFile(const QString& path, platform::Prompter& prompter);

namespace builder {
// The texts the user sees.
QString LibraryBrokenText(const QString& libraryPath);
// Which of the player's files are missing and that they belong in the program folder appDir.
QString PlayerFilesMissingText(const QStringList& missingPaths, const QString& appDir);
QString PreviewNotStartedText(const QString& previewPath);
QString ReplaceQuestionText(const QString& fileName);
QString CannotReplaceText(const QString& fileName);
QString WriteFailedText(const QString& path); // the screensaver file could not be written there
QString IconFailedText();
// The file name the save dialog proposes for a screensaver of this name: "/" and NUL, which a
// file name cannot hold, become "_", and a name of dots only is not taken for a folder.
QString ProposedFileName(const QString& screenSaverName);
} // namespace builder
