#pragma once
// The number rule of the time boxes (TxtTime, TxtOpeningTime, TxtEndingTime and the slide-time
// dialog) on their texts, so that code without widgets applies it as the boxes do.
#include <QString>

namespace basPubicSubs {

// An empty text, one ending in "-" or beginning with "0" or ".", or one that is not a number
// gives `defaultText`; the number is then kept to at most three decimals (halves to even) and
// written in the shortest form of a single-precision number.
QString ValidateNumberText(const QString& text, const QString& defaultText);

// A single-precision number as the runtime shows it: up to 7 significant digits.
QString SingleToText(float value);

} // namespace basPubicSubs
