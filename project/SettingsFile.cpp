#include "project/SettingsFile.h"

#include "project/LegacySettings.h"
#include "project/ProjectFiles.h"
#include "project/ProjectFilesValues.h"
#include "project/PropertyBagFiles.h"
#include "project/model/AppModel.h"

#include <QFileInfo>
#include <cstdio>

QString SettingsFilePath(const AppModel& m) { return m.Env.AppDir + QStringLiteral("Kovex.ini"); }

SettingsFileResult LoadSettingsFile(AppModel& m, ProjectFilesHost& host)
{
    const QString path = SettingsFilePath(m);
    if (!QFileInfo::exists(path))
        return SettingsFileResult::NoFile;

    SettingsFileResult result = SettingsFileResult::Loaded;
    if (basPropertyBag::LoadBagFromFile(m, path)) {
        std::optional<bool> prompt;
        if (const auto v = m.PropBag.Read(QStringLiteral("IsPrompt1")); v && !projectvalues::ToText(*v).isEmpty())
            prompt = projectvalues::ToBool(*v);
        if (LoadProjectFromBag(m)) {
            // Taken with the rest of the set only, so that a refused file changes nothing.
            if (prompt)
                m.Settings.IsPrompt1 = *prompt;
        } else {
            result = SettingsFileResult::Refused;
        }
    } else {
        result = LoadLegacySettingsFile(m, path) == LegacyReadResult::Refused ? SettingsFileResult::Refused
                                                                                : SettingsFileResult::Legacy;
    }
    // The defaults stay without a word: the file is written again only with two photos, so a
    // message would come back at every start.
    if (result == SettingsFileResult::Refused)
        std::fprintf(stderr, "Kovex: %s cannot be read; the default settings are used\n", qPrintable(path));
    ApplySettingsToControls(m, host);
    return result;
}

bool SaveSettingsFile(AppModel& m)
{
    m.Editor.IsClosing = true;
    bool written = false;
    if (m.Photos.NowI > 1) {
        m.PropBag.Write(QStringLiteral("IsPrompt1"), m.Settings.IsPrompt1 ? QStringLiteral("True") : QStringLiteral("False"));
        written = SaveProjectToFile(m, SettingsFilePath(m));
    }
    m.Editor.IsClosing = false;
    return written;
}
