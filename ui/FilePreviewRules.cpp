/*
 * Decides what a file preview shows, without touching a widget: path tests, the label texts and
 * the rectangle for the picture. The functions keep no state and are independent of each other,
 * except that the detail texts use the file size text. Only IsPreviewablePath looks at the disk;
 * the two file type tests go by the end of the name.
 */
#include "ui/FilePreviewRules.h"

#include "platform/Rounding.h"

#include <QFileInfo>
#include <algorithm>

namespace basCustomDlg {

QString FileSizeText(int64_t bytes)
{
    // Whole tenths of a kilobyte, truncated; integer arithmetic keeps exact values exact.
    const int64_t tenths = std::max<int64_t>(bytes, 0) * 10 / 1024;
    // The last digit is the remainder of the tenths: 10,300 bytes are 100 tenths, shown as "10.0".
    // A negative size shows as "0.0".
    return QStringLiteral("%1.%2").arg(tenths / 10).arg(tenths % 10);
}

DetailTexts DetailTextsFor(const ProbeResult& probe, int64_t bytes)
{
    // The values follow the field order of DetailTexts: Style, W, H, Color, Length.
    return {QStringLiteral("格式     ") + probe.ProbeFormat, QStringLiteral("长度     ") + QString::number(probe.ProbeWidth),
            QStringLiteral("高度     ") + QString::number(probe.ProbeHeight),
            QStringLiteral("色深     ") + QString::number(probe.ProbeBitDepth) + QStringLiteral(" 位"),
            QStringLiteral("文件大小 ") + FileSizeText(bytes) + QStringLiteral("K")};
}

DetailTexts EmptyDetailTexts()
{
    return {QStringLiteral("格式"), QStringLiteral("长度"), QStringLiteral("高度"), QStringLiteral("色深"), QStringLiteral("文件大小")};
}

QRect FitPreview(QSize picture, const QRect& area)
{
    int64_t w = std::max(picture.width(), 0);
    int64_t h = std::max(picture.height(), 0);
    const int64_t aw = std::max(area.width(), 0);
    const int64_t ah = std::max(area.height(), 0);
    // The longer side decides the scaling. In an area of 200 by 200, a picture of 300 by 400
    // becomes 150 by 200, and one of 400 by 300 becomes 200 by 150, placed 25 pixels down.
    if (w < h && h >= ah) {
        w = platform::RoundHalfEven(static_cast<double>(w) * static_cast<double>(ah) / static_cast<double>(h));
        // Set after the width, whose formula still needs the old height.
        h = ah;
    } else if (w >= h && w >= aw && w > 0) {
        h = platform::RoundHalfEven(static_cast<double>(h) * static_cast<double>(aw) / static_cast<double>(w));
        w = aw;
    }
    w = std::min(w, aw);
    h = std::min(h, ah);
    const int64_t left = area.left() + platform::RoundHalfEven(static_cast<double>(aw - w) / 2.0);
    const int64_t top = area.top() + platform::RoundHalfEven(static_cast<double>(ah - h) / 2.0);
    return QRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(w), static_cast<int>(h));
}

bool IsPreviewablePath(const QString& path)
{
    // Short paths are turned down before the disk is asked.
    if (path.size() <= 7)
        return false;
    const QFileInfo info(path);
    return info.exists() && info.isFile();
}

// The dot is not part of the test, so "n.frame" and "myframe" both count.
bool IsFramePackage(const QString& path) { return path.right(5).toUpper() == QLatin1String("FRAME"); }

bool IsShortcutFile(const QString& path) { return path.right(3).toUpper() == QLatin1String("LNK"); }

} // namespace basCustomDlg
