#pragma once
// The 16 bytes that end every built screensaver, by which the player finds its parts:
//   0  4  S, length of the player program, u32 big-endian
//   4  4  R, length of the packed resources that follow it, u32 big-endian
//   8  4  B, length of the settings block that follows them, u32 big-endian
//   12 4  tag B1 BB 57 4D
#include <QByteArray>
#include <QString>
#include <cstdint>

namespace basPropertyBag {

inline constexpr char BuildTrailerTag[4] = {'\xB1', '\xBB', '\x57', '\x4D'};
inline constexpr int BuildTrailerSize = 16;

QByteArray BuildTrailerBytes(uint32_t s, uint32_t r, uint32_t b);

// Writes the trailer at offset S + R + B of an existing file without truncating it. False when a
// length does not fit 32 bits or the file cannot be written.
bool WriteBuildTrailer(const QString& path, int64_t s, int64_t r, int64_t b);

} // namespace basPropertyBag
