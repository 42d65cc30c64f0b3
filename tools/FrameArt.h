#pragma once
// Photo frames of the frame packages: transparent PNG pictures laid over every photo.
#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>

namespace art {

QStringList FrameStyles();

// A width x height frame of the named style in two colours (main, accent); its middle is
// transparent. A null image for an unknown style.
QImage DrawFrame(const QString& style, QColor main, QColor accent, int width, int height);

} // namespace art
