#pragma once
// The settings file Kovex.ini beside the program: the last settings (no lists), read at start-up
// and written when the editor closes with at least two photos.
#include <QString>

struct AppModel;
class ProjectFilesHost;

enum class SettingsFileResult {
    NoFile,    // nothing read, the defaults stay
    Loaded,    // a property set was read
    Legacy,    // the older record format was read (perhaps only in part)
    Refused,   // neither reader accepted it: the defaults stay, with a line on stderr only
};

// Start-up: with IsSettingsOnlyLoad raised by the caller, reads AppDir/Kovex.ini when it exists
// and shows the settings in the controls.
SettingsFileResult LoadSettingsFile(AppModel& model, ProjectFilesHost& host);

// Shutdown: with at least two photos writes "IsPrompt1" and the settings to AppDir/Kovex.ini
// (IsClosing raised around it); with fewer the old file stays. Failures are ignored; true when
// the file was written.
bool SaveSettingsFile(AppModel& model);

QString SettingsFilePath(const AppModel& model);
