#include "render/Fonts.h"

#include "project/model/AppModel.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QGuiApplication>

namespace basGdiPlus {

namespace {

// The font database needs the GUI application; without one there are no fonts.
bool HasFontDatabase() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

} // namespace

QStringList InstalledFontFamilies()
{
    QStringList names;
    if (!HasFontDatabase())
        return names;
    for (const QString& family : QFontDatabase::families()) {
        if (!QFontDatabase::isPrivateFamily(family))
            names.append(family);
    }
    return names;
}

void LoadInstalledFonts(AppModel& model)
{
    model.Env.InstalledFonts = InstalledFontFamilies();
}

bool IsFontInstalled(const QString& fontName)
{
    // Not QFontDatabase::hasFamily: it resolves aliases ("sans-serif"), which are no family.
    if (fontName.trimmed().isEmpty() || !HasFontDatabase())
        return false;
    return QFontDatabase::families().contains(fontName, Qt::CaseInsensitive);
}

} // namespace basGdiPlus
