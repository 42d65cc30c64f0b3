/*
 * Turns the open project into a screensaver file, either as a preview or as a build at a path the
 * user picks. Both roads check the inputs, make a copy of the player with its head unscrambled,
 * fill the settings block, append the resources to the new file and only then commit it over the
 * target. The copy helpers report which side failed, and one failure path turns that into cleanup
 * and an outcome. model.Pack and model.PropBag carry state between the steps, so the pack list is
 * reset first and the settings are stored before the append.
 */
#include "project/Builder.h"

#include "platform/FileBytes.h"
#include "platform/FileReplace.h"
#include "platform/MessagePump.h"
#include "platform/PathRoutines.h"
#include "platform/Prompter.h"
#include "project/BuilderKeys.h"
#include "project/Crc32.h"
#include "project/PackValues.h"
#include "project/ProjectFiles.h"
#include "project/ReplaceIcon.h"
#include "project/Scramble.h"
#include "project/model/AppModel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <new>
#include <optional>
#include <sys/stat.h>

QString FileSizeInMegabytes(int64_t bytes)
{
    // Whole megabytes and the remainder are scaled apart, so the full byte count is never
    // multiplied by 100. The result is cut, not rounded: 1,600,000 bytes give 100 + 52 = 152
    // hundredths, shown as "1.52".
    const int64_t hundredths = bytes / 1048576 * 100 + bytes % 1048576 * 100 / 1048576;
    return QStringLiteral("%1.%2").arg(hundredths / 100).arg(hundredths % 100, 2, 10, QLatin1Char('0'));
}

QString FinishSummary::Text() const
{
    return QStringList{QStringLiteral("屏保名称： ") + Name, QStringLiteral("图片总数： %1").arg(PhotoCount),
                       QStringLiteral("音乐总数： %1").arg(SongCount),
                       QStringLiteral("文件大小： ") + FileSizeInMegabytes(FileSize) + QStringLiteral(" MB"),
                       QStringLiteral("保存路径： ") + Path}
        .join(QStringLiteral("\r\n"));
}

namespace {

// Every road that raised IsBusy ends with IsPreviewMode raised again.
struct PreviewModeAtEnd {
    EditorState& state;
    ~PreviewModeAtEnd() { state.IsPreviewMode = true; }
};

void ResetPackList(PackList& pack)
{
    // The lists are 1-based and start with one blank slot, so PackCount, not the arrays' bounds,
    // tells how many entries are in use.
    pack.PackPaths.ReDim(1, 1);
    pack.PackKeys.ReDim(1, 1);
    pack.PackSizes.ReDim(1, 1);
    pack.PackCount = 0;
}

bool RemoveIfThere(const QString& path)
{
    // A file that is not there counts as removed; false means it exists and could not be deleted.
    return !QFileInfo::exists(path) || QFile::remove(path);
}

// The two failures are kept apart because the user is shown a message only for WriteFailed.
enum class CopyResult { Copied, SourceUnreadable, WriteFailed };

// Copies a whole file into target (open for writing, empty) with the source's permissions.
// Without QFile::copy's sync to the disk: on ext4 that sync also writes out the previous build's
// output still being written back, which kept the window waiting up to ~70 ms.
CopyResult CopyInto(const QString& from, QFile& target)
{
    platform::RegularFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return CopyResult::SourceUnreadable;
    const QByteArray bytes = source.readAll();
    // readAll gives back what it got even when reading breaks off, so a short result is caught by
    // comparing it with the file's size.
    if (bytes.size() != source.size())
        return CopyResult::SourceUnreadable;
    struct stat st = {};
    // The flush makes write errors show here and puts the bytes in the file before anyone reads it
    // by path. The target stays open; closing it is left to the caller.
    const bool ok = target.write(bytes) == bytes.size() && target.flush() && ::fstat(source.handle(), &st) == 0 &&
                    ::fchmod(target.handle(), st.st_mode & 07777) == 0;
    return ok ? CopyResult::Copied : CopyResult::WriteFailed;
}

// The same into a new file at to; nothing is left there on failure.
CopyResult CopyToNewFile(const QString& from, const QString& to)
{
    QFile target(to);
    // Tested before the target is opened, so a missing source leaves no empty file behind.
    if (!QFileInfo(from).isFile())
        return CopyResult::SourceUnreadable;
    // NewOnly refuses a path that already exists. Returning here, before the remove below, keeps
    // such a file untouched.
    if (!target.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return CopyResult::WriteFailed;
    const CopyResult copied = CopyInto(from, target);
    target.close();
    // Closing can still report an error, so a copy counts only when the file is clear of errors
    // afterwards; otherwise the result becomes WriteFailed, while an unreadable source keeps its
    // own result.
    if (copied == CopyResult::Copied && target.error() == QFileDevice::NoError)
        return copied;
    target.remove();
    return copied == CopyResult::Copied ? CopyResult::WriteFailed : copied;
}

// After the player was copied to path: its head unscrambled.
CopyResult Unscrambled(CopyResult copied, const QString& path)
{
    // An earlier failure passes through unchanged, so the caller still learns which side failed.
    if (copied != CopyResult::Copied)
        return copied;
    return basPubicSubs::ScrambleFileHead(path, BuildConfig::DefaultScramblePassword) ? CopyResult::Copied
                                                                                      : CopyResult::WriteFailed;
}

bool AnyTransitionChosen(const ProjectSettings& settings)
{
    // An empty list counts as no transition chosen.
    return std::find(settings.StyleListSelected.begin(), settings.StyleListSelected.end(), true) !=
           settings.StyleListSelected.end();
}

// The settings block: the project, the screen it was made on, and the build keys; the library
// joins the pack list. False when the library is gone.
bool StoreBuildSettings(AppModel& model, bool preview)
{
    // A preview stores the project as if IsPackage were on. The user's own value is put back right
    // after the project is stored, so the preview does not change the setting.
    const bool isPackage = model.Settings.IsPackage;
    if (preview)
        model.Settings.IsPackage = true;
    StoreProjectToBag(model);
    model.PropBag.Write(QStringLiteral("OrigScreenWidth"), static_cast<int32_t>(model.Env.ScreenWidthPx));
    model.PropBag.Write(QStringLiteral("OrigScreenHeight"), static_cast<int32_t>(model.Env.ScreenHeightPx));
    if (preview)
        model.Settings.IsPackage = isPackage;
    WriteBuildKeys(model);
    return basPubicSubs::PutPackValue(model, QStringLiteral("d3DFile"), model.Env.D3dxDllPath, 1);
}

} // namespace

namespace {

bool SameFile(const QString& a, const QString& b)
{
    // Canonical paths see through links and relative parts. They are empty for a file that does
    // not exist, so without the test two missing files would count as the same one.
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

bool IsProgramInput(const AppModel& model, const QString& target)
{
    for (const QString& input : {model.Env.AppDir + QStringLiteral("Kovex.bfq"), model.Env.D3dxDllPath, model.Env.ProgramFile})
        if (!input.isEmpty() && SameFile(target, input))
            return true;
    return false;
}

} // namespace

// The checks up to the library's CRC return before IsBusy is raised or a folder is made. From then
// on each return lets the two guards run, and errors in copying, storing or appending leave
// through the failure lambda.
BuildResult PreviewScreenSaver(AppModel& model, platform::Prompter& prompter, BuilderHost& host,
                               const QString& expectedCrc)
{
    BuildResult result;
    if (!host.RequireTwoPhotos()) {
        result.Outcome = BuildOutcome::NeedsTwoPhotos;
        return result;
    }
    ProjectSettings& settings = model.Settings;
    // A picture background without a picture falls back to "1", which goes with option index 0 in
    // the window.
    if (settings.BackGroundSet == QLatin1String("3") && settings.BackGroundPicture.isEmpty()) {
        settings.BackGroundSet = QStringLiteral("1");
        host.ShowBackgroundOption(0);
    }
    // The player's files are not ours to ship: say which one is missing, and where it goes,
    // before asking for a file name.
    QStringList missing;
    for (const QString& path : {model.Env.AppDir + QStringLiteral("Kovex.bfq"), model.Env.D3dxDllPath})
        if (!QFileInfo(path).isFile())
            missing << path;
    if (!missing.isEmpty()) {
        prompter.Message(builder::PlayerFilesMissingText(missing, model.Env.AppDir), platform::MsgButtons::Ok,
                         platform::MsgIcon::Exclamation, QString());
        result.Outcome = BuildOutcome::PlayerMissing;
        return result;
    }
    // Comes after the test for missing files, so an absent library gets the message that says
    // where it belongs and not the one for a broken library.
    if (!basPubicSubs::LibraryCrcCheck().Matches(model.Env.D3dxDllPath, expectedCrc)) {
        prompter.Message(builder::LibraryBrokenText(model.Env.D3dxDllPath), platform::MsgButtons::Ok,
                         platform::MsgIcon::None, QString());
        result.Outcome = BuildOutcome::LibraryBroken;
        return result;
    }

    // Guards are destroyed in reverse order, so IsPreviewMode is raised again while the busy lock
    // is still held.
    BusyLock busy(model.Editor);
    PreviewModeAtEnd previewModeAtEnd{model.Editor};
    // Read once, so the road stays the same even if something handled during PumpMessages changes
    // the flag.
    const bool preview = model.Editor.IsPreviewMode;
    const QString appDir = model.Env.AppDir;
    const QString tempFolder = appDir + QStringLiteral("Temp/");
    const QString outputFolder = appDir + QStringLiteral("Output/");
    const QString workCopy = tempFolder + QStringLiteral("Kovex.bfq.Tmp");
    const QString backupCopy = workCopy + QStringLiteral("2");
    ResetPackList(model.Pack);
    QDir().mkpath(outputFolder);
    QDir().mkpath(tempFolder);

    QString target;
    // The new file is made beside the target and replaces it only once it is whole.
    std::optional<platform::FileReplacement> replacement;
    // A file that could not be written is named to the user; a player that cannot be read is not.
    auto failure = [&](CopyResult why = CopyResult::WriteFailed) {
        replacement.reset();
        RemoveIfThere(workCopy);
        RemoveIfThere(backupCopy);
        model.PropBag = platform::PropertySet();
        if (why == CopyResult::WriteFailed)
            prompter.Message(builder::WriteFailedText(target), platform::MsgButtons::Ok, platform::MsgIcon::Exclamation,
                             QString());
        result.Outcome = BuildOutcome::Failed;
        result.Target = target;
        return result;
    };
    auto startReplacement = [&] {
        replacement.emplace(target);
        return replacement->Create();
    };

    try {
        if (preview) {
            target = tempFolder + QStringLiteral("~tmpview.scr");
            if (!startReplacement())
                return failure();
            // The preview never takes the user's icon, so the player goes straight into the
            // replacement file without a work copy.
            const CopyResult copied = Unscrambled(CopyInto(appDir + QStringLiteral("Kovex.bfq"), replacement->File()),
                                                  replacement->NewPath());
            if (copied != CopyResult::Copied)
                return failure(copied);
        } else {
            platform::FileDialogRequest request;
            request.title = QStringLiteral("选择保存屏幕保护的位置");
            request.filter = QStringLiteral("屏幕保护和屏保(*.exe,*.scr) (*.exe *.scr)");
            request.initialDir = outputFolder;
            request.fileName = builder::ProposedFileName(settings.TxtSetting[0]);
            request.defaultSuffix = QStringLiteral("exe");
            const QString chosen = prompter.SaveFile(request);
            platform::PumpMessages();
            // Keeps the text before the first NUL. Without one, indexOf gives -1 and left(-1)
            // returns the whole string, so an ordinary path passes unchanged; a cancelled dialog
            // ends up as an empty target.
            target = chosen.left(chosen.indexOf(QChar(0)));
            if (target.isEmpty()) {
                result.Outcome = BuildOutcome::Cancelled;
                return result;
            }
            // Set before the refusals below so that their results name the file too; a cancelled
            // dialog leaves it empty.
            result.Target = target;
            // The player, the library and the editor itself are inputs of every build: replacing
            // one would destroy the installation.
            if (IsProgramInput(model, target)) {
                prompter.Message(builder::CannotReplaceText(basPubicSubs::GetFileName(target)), platform::MsgButtons::Ok,
                                 platform::MsgIcon::Exclamation, QString());
                result.Outcome = BuildOutcome::NotReplaced;
                return result;
            }
            if (!ConfirmReplaceFile(target, prompter)) {
                result.Outcome = BuildOutcome::NotReplaced;
                return result;
            }
            // CopyToNewFile refuses an existing file, so a work copy left from an earlier run has
            // to go first.
            if (!RemoveIfThere(workCopy))
                return failure();
            const CopyResult copied =
                Unscrambled(CopyToNewFile(appDir + QStringLiteral("Kovex.bfq"), workCopy), workCopy);
            if (copied != CopyResult::Copied)
                return failure(copied);
            platform::PumpMessages();
            if (!RemoveIfThere(backupCopy))
                return failure();
            const QString icon = tempFolder + QStringLiteral("icofinal.ico");
            if (model.Editor.UseCustomIcon && QFileInfo::exists(icon)) {
                // The icon is replaced inside the work copy itself, so an untouched copy is put
                // aside first to return to if that fails.
                if (CopyToNewFile(workCopy, backupCopy) != CopyResult::Copied)
                    return failure();
                if (basReplaceIcon::ReplaceExeIcon(icon, workCopy)) {
                    QFile::remove(backupCopy);
                } else {
                    // QFile::rename does not overwrite, so the work copy is deleted before the
                    // backup takes its name. The build then goes on with the player's own icon,
                    // after telling the user.
                    if (!QFile::remove(workCopy) || !QFile::rename(backupCopy, workCopy))
                        return failure();
                    prompter.Message(builder::IconFailedText(), platform::MsgButtons::Ok, platform::MsgIcon::Critical,
                                     QString());
                }
            }
            // The target's replacement is begun only now, when the player and its icon are
            // finished.
            if (!startReplacement() || CopyInto(workCopy, replacement->File()) != CopyResult::Copied)
                return failure();
            QFile::remove(workCopy);
        }

        platform::PumpMessages();
        // Done before the settings are stored, so that the built file and the window agree that
        // transitions are off.
        if (!AnyTransitionChosen(settings) && settings.EnableTransition) {
            settings.EnableTransition = false;
            host.ShowTransitionsOff();
        }
        if (!StoreBuildSettings(model, preview))
            return failure(CopyResult::SourceUnreadable); // the library is gone
        // The append works on the new file, and Commit runs only if it succeeded, so an earlier
        // file at the target is not replaced by a partial one. The empty caption means no progress
        // is shown.
        if (!AppendPackedResources(model, replacement->NewPath(), QString(), &host) || !replacement->Commit())
            return failure();
        replacement.reset();
    } catch (const std::bad_alloc&) {
        return failure();
    }

    result.Target = target;
    if (preview) {
        if (prompter.OpenWithDesktop(target)) {
            result.Outcome = BuildOutcome::Previewed;
        } else {
            prompter.Message(builder::PreviewNotStartedText(target), platform::MsgButtons::Ok,
                             platform::MsgIcon::Exclamation, QString());
            result.Outcome = BuildOutcome::NotStarted;
        }
    } else {
        model.Editor.OutputFile = target;
        // The size is read from the committed file, so it includes the resources, the settings
        // block and the trailer.
        result.Summary = {settings.TxtSetting[0], model.Photos.NowI, model.Songs.NowM, QFileInfo(target).size(), target};
        result.Outcome = BuildOutcome::Built;
        host.ShowFinish(result.Summary);
    }
    // Reached after a preview that did not start as well; ResetPackList allocates the lists again
    // for the next run.
    model.Pack.PackPaths.Erase();
    model.Pack.PackSizes.Erase();
    return result;
}
