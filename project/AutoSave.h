#pragma once
// The autosave file AppDir/Project/AutoSave.kvx, a project file written by the timer.
#include <QString>

struct AppModel;

QString AutoSaveFilePath(const AppModel& model);

// Writes the whole project to the autosave file with IsAutoSaving raised around it. Nothing with
// fewer than two photos. True when the file was written (a failed write leaves the old one).
bool WriteAutoSave(AppModel& model);
