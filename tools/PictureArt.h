#pragma once
// The other pictures of gmi.src: the banner, the About logo, the finish dialog's picture, the
// rainbow text texture and the test frame.
#include <QImage>
#include <QString>

namespace art {

// The main window's banner. Its pure white parts (the sparkle and the swoosh) are the ones the
// window tints with the highlight colour; no other pixel is pure white.
QImage DrawBanner(const QString& product, const QString& tagline);
QImage DrawLogo(const QString& product);
QImage DrawCoffee();
// A horizontal sweep through the hues that tiles seamlessly both ways.
QImage DrawRainbow(int width, int height);
// The frame offered when no frame package is present.
QImage DrawTestFrame(int width, int height, const QString& caption);

} // namespace art
