// Saving and opening projects through the user's dialogs, and the silent re-save.
#include "project/ProjectFiles.h"

#include "platform/Prompter.h"
#include "project/AutoSave.h"
#include "project/LegacySettings.h"
#include "project/PropertyBagFiles.h"
#include "project/model/AppModel.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr int SetPathLength = 7;

platform::FileDialogRequest ProjectDialog(const AppModel& m, const QString& title)
{
    platform::FileDialogRequest r;
    r.title = title;
    r.filter = projectfiles::FileFilter();
    r.initialDir = m.Env.AppDir + QStringLiteral("Project");
    r.defaultSuffix = QStringLiteral("kvx");
    return r;
}

void TellSaveFailed(const AppModel& m, platform::Prompter& prompter, const QString& path)
{
    prompter.Message(projectfiles::SaveFailedText(path), platform::MsgButtons::Ok, platform::MsgIcon::Exclamation,
                     m.Env.ProductTitle);
}

} // namespace

bool SaveProjectToFile(AppModel& m, const QString& path)
{
    StoreProjectToBag(m);
    return basPropertyBag::SaveBagToFile(m, path);
}

// Any path that names a file counts here, however short ("/a.kvx"); the open command has its
// own length test before it calls this.
bool ResaveProject(AppModel& m, bool onlyIfExists)
{
    const QString path = m.Editor.CurrentProjectFile;
    if (path.isEmpty() || (onlyIfExists && !QFileInfo(path).isFile())) {
        m.PropBag.Clear();
        return false;
    }
    return SaveProjectToFile(m, path);
}

bool ResaveProject(AppModel& m, platform::Prompter& prompter, bool onlyIfExists)
{
    const QString path = m.Editor.CurrentProjectFile;
    if (path.isEmpty() || (onlyIfExists && !QFileInfo(path).isFile())) {
        m.PropBag.Clear();
        return true; // nothing to re-save
    }
    if (SaveProjectToFile(m, path))
        return true;
    TellSaveFailed(m, prompter, path);
    return false;
}

bool ResaveBeforeLeaving(AppModel& m, platform::Prompter& prompter, ProjectFilesHost& host, bool onlyIfExists,
                         const QString& title)
{
    if (ResaveProject(m, prompter, onlyIfExists) || m.Photos.NowI < 2)
        return true;
    const platform::MsgResult answer = prompter.Message(m.Editor.SavePromptText, platform::MsgButtons::YesNoCancel,
                                                        platform::MsgIcon::Information, title);
    if (answer == platform::MsgResult::Yes)
        SaveProject(m, prompter, host);
    return answer == platform::MsgResult::No;
}

void SaveProject(AppModel& m, platform::Prompter& prompter, ProjectFilesHost& host)
{
    if (!host.RequireTwoPhotos())
        return;
    platform::FileDialogRequest request = ProjectDialog(m, QStringLiteral("保存屏幕保护设置为……"));
    request.fileName = m.Settings.TxtSetting[0];
    QString path = prompter.SaveFile(request);
    if (const qsizetype nul = path.indexOf(QChar(0)); nul >= 0)
        path.truncate(nul);
    if (path.isEmpty())
        return;
    // The autosave file is the timer's; any spelling of its name is refused.
    if (QDir::cleanPath(path).toUpper() == QDir::cleanPath(AutoSaveFilePath(m)).toUpper()) {
        prompter.Message(projectfiles::AutoSaveNameText(), platform::MsgButtons::Ok, platform::MsgIcon::Information,
                         m.Env.ProductTitle);
        return;
    }
    if (!host.ConfirmReplaceFile(path))
        return;
    const QString previous = m.Editor.CurrentProjectFile;
    if (!m.Editor.IsAutoSaving && !m.Editor.IsClosing)
        m.Editor.CurrentProjectFile = path;
    if (!SaveProjectToFile(m, path)) {
        // The project is not in that file: it must not count as saved, or closing would not ask.
        m.Editor.CurrentProjectFile = previous;
        TellSaveFailed(m, prompter, path);
    }
}

void OpenProject(AppModel& m, platform::Prompter& prompter, ProjectFilesHost& host)
{
    if (m.Editor.CurrentProjectFile.isEmpty() && m.Photos.NowI >= 2) {
        const platform::MsgResult answer = prompter.Message(m.Editor.SavePromptText, platform::MsgButtons::YesNoCancel,
                                                            platform::MsgIcon::Information, m.Env.ProductTitle);
        if (answer == platform::MsgResult::Yes) {
            SaveProject(m, prompter, host);
            return;
        }
        if (answer != platform::MsgResult::No)
            return;
    }
    if (m.Editor.CurrentProjectFile.size() > SetPathLength &&
        !ResaveBeforeLeaving(m, prompter, host, false, m.Env.ProductTitle))
        return;

    const QStringList chosen = prompter.OpenFiles(ProjectDialog(m, QStringLiteral("打开屏幕保护配置文件")));
    if (chosen.isEmpty() || chosen.first().isEmpty())
        return;
    const QString path = chosen.first();

    // Held until the thumbnails are built; nested loads never clear them.
    LoadingGuard loading(m.Editor);
    ListClickPause pause(m.Editor);
    m.Editor.IsSilentClear = true;
    host.ClearPhotos();
    host.ClearMusic();
    m.Editor.IsSilentClear = false;
    // Cleared with the photos; made sure of here, because a refused file must never become the
    // target of a re-save (it would be overwritten by the empty project).
    m.Editor.CurrentProjectFile.clear();

    bool refused = false;
    if (basPropertyBag::LoadBagFromFile(m, path)) {
        if (LoadProjectFromBag(m))
            m.Editor.CurrentProjectFile = path;
        else
            refused = true;
    } else {
        refused = LoadLegacySettingsFile(m, path) == LegacyReadResult::Refused;
    }
    if (refused)
        prompter.Message(projectfiles::RefusedFileText(), platform::MsgButtons::Ok, platform::MsgIcon::Exclamation,
                         m.Env.ProductTitle);

    if (!m.Editor.IsSettingsOnlyLoad)
        RemoveMissingFiles(m, prompter, host);
    ApplySettingsToControls(m, host);
    host.BuildThumbnails();
}
