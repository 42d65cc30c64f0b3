#pragma once
// The desktop's fonts and colours on every window: one face and size voted from the menu, message
// and small caption fonts, and the text-button colours derived from the system colours.
#include "project/model/AppEnvironment.h"

#include <QString>
#include <cstdint>

class QFont;
class QWidget;

struct SystemFontChoice {
    QString Face;
    int Size = 0; // points
};

struct DesktopFont {
    QString Face;
    int Size = 0; // points; 0 when unknown
};

namespace basPubicSubs {

// The face and the size that at least two of the three fonts share, else the message font's;
// one point less on a large-DPI screen, then kept within 8 to 11 points.
SystemFontChoice ChooseSystemFont(const DesktopFont& menu, const DesktopFont& message, const DesktopFont& smallCaption,
                                  bool isLargeDpi);

// A system colour (top bit set) becomes its current RGB; anything else is returned unchanged.
uint32_t TranslateSysColor(uint32_t colour);

// The desktop's fonts as the vote reads them: menus, message boxes, and the small title font.
DesktopFont DesktopMenuFont();
DesktopFont DesktopMessageFont();
DesktopFont DesktopSmallCaptionFont();
// Whole points of a font, whether it was given in points or in pixels (at the screen's resolution).
int FontPoints(const QFont& font, double dotsPerInch);

// Themes the window and its controls: face and size on it, its labels, boxes and lists; the
// button face behind the window, picture boxes, frames and check boxes; the window background
// behind text boxes, lists and combo boxes. Writes UiFontName and UiFontSize.
void ApplySystemFont(QWidget& form, AppEnvironment& env);

} // namespace basPubicSubs

namespace basGdiPlus {

// The text-button colours from the highlight, button-shadow and button-face colours (0x00BBGGRR).
ButtonColors DeriveButtonColors(uint32_t highlight, uint32_t buttonShadow, uint32_t buttonFace);

// Sets env.Buttons from the current system colours and hands them to the text buttons.
void InitThemeColors(AppEnvironment& env);

} // namespace basGdiPlus

namespace theme {

// The colours the text buttons paint with: the last InitThemeColors, or derived from the current
// palette when it has not run yet.
const ButtonColors& CurrentButtonColors();
void SetCurrentButtonColors(const ButtonColors& colours);

// The system highlight colour as RGB, what LastHighlightColor keeps.
uint32_t HighlightColor();

} // namespace theme
