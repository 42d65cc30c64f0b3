#pragma once
// The rules of the open-file dialog's preview panel that need no window: which paths are shown,
// the detail texts and where the fitted picture goes.
#include "render/ImageProbe.h"

#include <QRect>
#include <QSize>
#include <QString>
#include <cstdint>

namespace basCustomDlg {

// Kilobytes truncated to one decimal: "1.5" for 1,536 bytes, "0.9" for 1,000.
QString FileSizeText(int64_t bytes);

// The five detail labels of the picture mode.
struct DetailTexts {
    QString Style, W, H, Color, Length;
    bool operator==(const DetailTexts&) const = default;
};
DetailTexts DetailTextsFor(const ProbeResult& probe, int64_t bytes);
DetailTexts EmptyDetailTexts();

// A picture of the given size fitted into area keeping its aspect ratio and centred there; a
// picture smaller than the area keeps its size.
QRect FitPreview(QSize picture, const QRect& area);

// Paths the panel reacts to: longer than 7 characters and an existing file (not a folder).
bool IsPreviewablePath(const QString& path);
// The frame packages ("...frame", any case) are never previewed.
bool IsFramePackage(const QString& path);
// Shortcut files are not scanned for icons.
bool IsShortcutFile(const QString& path);

} // namespace basCustomDlg
