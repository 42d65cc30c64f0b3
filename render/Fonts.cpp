#include "render/Fonts.h"

#include "project/model/AppModel.h"

#include <QFontDatabase>

namespace basGdiPlus {

QStringList InstalledFontFamilies()
{
    QStringList names;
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
    if (fontName.trimmed().isEmpty())
        return false;
    return QFontDatabase::families().contains(fontName, Qt::CaseInsensitive);
}

} // namespace basGdiPlus
