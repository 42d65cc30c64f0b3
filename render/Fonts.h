#pragma once
// The installed font families (needs a QGuiApplication).
#include <QStringList>

struct AppModel;

namespace basGdiPlus {

// Fills Env.InstalledFonts with the system's font families, names whole.
void LoadInstalledFonts(AppModel& model);
QStringList InstalledFontFamilies();
// Whether a family of that name is installed (names compare case-insensitively); text in a family
// that is not installed is neither drawn nor measured.
bool IsFontInstalled(const QString& fontName);

} // namespace basGdiPlus
