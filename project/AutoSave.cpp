/*
 * Saves the project to a fixed path below AppDir; IsAutoSaving is up only while SaveProjectToFile
 * runs and comes down whether or not it succeeds.
 */
#include "project/AutoSave.h"

#include "project/ProjectFiles.h"
#include "project/model/AppModel.h"

QString AutoSaveFilePath(const AppModel& m) { return m.Env.AppDir + QStringLiteral("Project/AutoSave.kvx"); }

bool WriteAutoSave(AppModel& m)
{
    if (m.Photos.NowI < 2)
        return false;
    m.Editor.IsAutoSaving = true;
    const bool written = SaveProjectToFile(m, AutoSaveFilePath(m));
    m.Editor.IsAutoSaving = false;
    return written;
}
