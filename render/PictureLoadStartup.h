#pragma once
// Start and stop of the picture engine (Qt's image codecs and painting) for the life of the program.
#include <cstdint>

struct AppEnvironment;
namespace platform {
class Prompter;
}

namespace basGdiPlus {

// 0 when the engine can run: a version of 1, a GUI application object (fonts, painting) and the
// codecs for JPEG, PNG, GIF, BMP and TIFF. Otherwise a non-zero status (17 other version, 18 no
// application object, 13 a codec missing). Stores the token.
int32_t StartupGdiPlus(int32_t version);
// Sets env.IsGdiPlusStarted when the start-up answers 0. A failure inside shows
// "错误代码：<number>, <description>" through the prompter (when given) and leaves it False.
void InitGdiPlus(AppEnvironment& env, platform::Prompter* prompter = nullptr);
// Does nothing unless env.IsGdiPlusStarted; clears the token. IsGdiPlusStarted stays as it was.
void ShutdownGdiPlus(const AppEnvironment& env);
uint32_t GdiPlusToken();

} // namespace basGdiPlus
