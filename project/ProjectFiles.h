#pragma once
// Project files (*.kvx), the autosave and the settings file are one property set written by one
// writer in one fixed key order, and read back by one reader.
#include "project/ProjectFilesHost.h"

#include <QString>

struct AppModel;
namespace platform {
class Prompter;
}

// Writes the picture paths, the settings and (unless IsClosing) the lists into PropBag; nothing
// when the project has no photos. Copies the editor's texts into the model on the way (titles,
// times, the transition choice) and resets PictureFrameNum when no frame bytes are loaded.
void StoreProjectToBag(AppModel& model);
// The settings part of StoreProjectToBag.
void WriteSettingsKeys(AppModel& model);

// Reads PropBag into the model. False: a required key is missing or does not convert, the set is
// refused as a whole and nothing changed. PropBag is emptied either way.
bool LoadProjectFromBag(AppModel& model);

// Drops photos, songs and lyric files whose files are gone and clears missing picture paths.
void RemoveMissingFiles(AppModel& model, platform::Prompter& prompter, ProjectFilesHost& host);
// Puts the default text font in slots 1-4 whose font is not installed (any letter case).
void ValidateFontSlots(AppModel& model);
// The values the settings controls show for the model.
SettingsControlValues SettingsToControlValues(const AppModel& model);
// Shows the settings in the controls (model mirrors included), checks the fonts and sets up the
// photo frame.
void ApplySettingsToControls(AppModel& model, ProjectFilesHost& host);

// Asks for a path and saves the project there.
void SaveProject(AppModel& model, platform::Prompter& prompter, ProjectFilesHost& host);
// Asks for a project file and loads it.
void OpenProject(AppModel& model, platform::Prompter& prompter, ProjectFilesHost& host);
// Saves the project to CurrentProjectFile without a question when that is set, at any length
// (and, with onlyIfExists, still exists). False when nothing was written; PropBag is empty
// afterwards either way.
bool ResaveProject(AppModel& model, bool onlyIfExists);
// The same for a re-save the user asked for: a file that could not be written is reported, and
// only then is the result false.
bool ResaveProject(AppModel& model, platform::Prompter& prompter, bool onlyIfExists);
// The re-save before the open project is given up (closed, cleared, replaced by another): when
// it fails the user is told and the project then counts as never saved, so the save prompt asks
// (under title): Yes saves through the dialog. True when the caller may go on (No, or saved).
bool ResaveBeforeLeaving(AppModel& model, platform::Prompter& prompter, ProjectFilesHost& host, bool onlyIfExists,
                         const QString& title);

// Stores the project and writes it to path (the old file stays whole when that fails).
bool SaveProjectToFile(AppModel& model, const QString& path);

// The texts the user sees.
namespace projectfiles {
QString RefusedFileText();     // a file neither reader accepts
QString AutoSaveNameText();    // saving over the autosave file
QString MissingFilesText();    // files of a loaded project are gone
QString SaveFailedText(const QString& path); // the project could not be written there
QString FileFilter();
} // namespace projectfiles
