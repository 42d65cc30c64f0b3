#pragma once
// The program's own version information (shown in the caption as ProductTitle & AppVersion).
#include <QString>

namespace AppInfo {

inline QString ProductTitle() { return QStringLiteral("Kovex照片屏保制作 "); }
// Major, ".", minor, and the revision appended without a separator (1, 4, 7 give "1.47").
inline QString VersionText(int major, int minor, int revision)
{
    return QString::number(major) + "." + QString::number(minor) + QString::number(revision);
}

} // namespace AppInfo
