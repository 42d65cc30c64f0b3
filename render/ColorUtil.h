#pragma once
// Colour conversions: 0x00BBGGRR colours (system colours have the top bit set) to ARGB and QColor.
#include <QColor>
#include <cstdint>

namespace basGdiPlus {

// Alpha in bits 24-31, red 16-23, green 8-15, blue 0-7; each argument is taken modulo 256.
uint32_t MakeArgb(uint32_t a, uint32_t r, uint32_t g, uint32_t b);
// A 0x00BBGGRR colour with the given alpha; system colours are not translated here.
uint32_t ColorToArgb(uint32_t colour, uint32_t alpha);

} // namespace basGdiPlus

namespace render {

constexpr uint32_t SysColorFlag = 0x80000000u;
constexpr uint32_t SysColorButtonFace = SysColorFlag | 15u; // the picture boxes' back colour

// The current RGB (0x00BBGGRR) of a system colour index (COLOR_BTNFACE = 15, ...), from the
// application palette.
uint32_t SystemColor(int index);
// A system colour (top bit set) becomes its current RGB; any other value is returned unchanged.
uint32_t TranslateColor(uint32_t colour);

inline QColor QColorFromBgr(uint32_t bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }
inline QColor QColorFromArgb(uint32_t argb) { return QColor::fromRgba(argb); }
inline uint32_t BgrFromQColor(const QColor& c)
{
    return static_cast<uint32_t>(c.red()) | (static_cast<uint32_t>(c.green()) << 8) | (static_cast<uint32_t>(c.blue()) << 16);
}

} // namespace render
