#pragma once
// Values the editor shares with the player program and the library shipped beside it. The player
// undoes the scramble streams with the same seed, so changing one here needs a matching player.
#include <QString>
#include <cstdint>

namespace BuildConfig {

// Fixed negative seed of every scramble stream (the player's head and each packed blob).
inline constexpr int32_t ScrambleSeed = -1907351;

// The password that selects ScrambleSeed; the builder always passes it.
inline const QString DefaultScramblePassword = QStringLiteral("Quorbel");

// CRC-32 text (upper-case hex, no leading zeros) of the d3dx9_42.dll shipped with the player.
inline const QString ExpectedD3dxCrc = QStringLiteral("A7AC3D13");

// Bytes of the player's head stored scrambled, and of each packed blob's head.
inline constexpr int64_t StubHeadLength = 5000;
inline constexpr int64_t ResourceHeadLength = 256;

} // namespace BuildConfig
