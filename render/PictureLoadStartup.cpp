/*
 * Checks that Qt can do the picture work and records the outcome in a token and in the
 * environment's flag. InitGdiPlus runs StartupGdiPlus and stores whether it answered 0;
 * ShutdownGdiPlus looks at that flag before it clears the token.
 */
#include "render/PictureLoadStartup.h"

#include "platform/Prompter.h"
#include "project/model/AppEnvironment.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>
#include <exception>
#include <new>

namespace basGdiPlus {

namespace {
uint32_t Token = 0;
uint32_t NextToken = 0;

constexpr int32_t StatusOk = 0;
constexpr int32_t StatusUnknownImageFormat = 13;
constexpr int32_t StatusUnsupportedVersion = 17;
constexpr int32_t StatusNotInitialized = 18;
} // namespace

int32_t StartupGdiPlus(int32_t version)
{
    if (version != 1)
        return StatusUnsupportedVersion;
    // Painting text and reading the palette need the GUI application object.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return StatusNotInitialized;
    const QList<QByteArray> readable = QImageReader::supportedImageFormats();
    for (const char* f : {"bmp", "jpeg", "gif", "png", "tiff"}) {
        if (!readable.contains(QByteArray(f)))
            return StatusUnknownImageFormat;
    }
    const QList<QByteArray> writable = QImageWriter::supportedImageFormats();
    if (!writable.contains("jpeg") || !writable.contains("png"))
        return StatusUnknownImageFormat;
    // Counting up before storing makes the first token 1, so 0 can stand for not started.
    // NextToken survives a shutdown: start, stop, start gives 1, 0, 2.
    Token = ++NextToken;
    return StatusOk;
}

void InitGdiPlus(AppEnvironment& env, platform::Prompter* prompter)
{
    try {
        // A non-zero status only leaves the flag false, without a message; the prompter is used
        // for exceptions alone.
        env.IsGdiPlusStarted = StartupGdiPlus(1) == StatusOk;
    } catch (const std::exception& e) {
        // The runtime's error numbers: 7 out of memory, 5 any other failure.
        const int number = dynamic_cast<const std::bad_alloc*>(&e) != nullptr ? 7 : 5;
        if (prompter != nullptr)
            prompter->Message(QStringLiteral("错误代码：%1, %2").arg(number).arg(QString::fromLocal8Bit(e.what())),
                              platform::MsgButtons::Ok, platform::MsgIcon::Information, QString());
        env.IsGdiPlusStarted = false;
    }
}

void ShutdownGdiPlus(const AppEnvironment& env)
{
    // env is const here, so the flag stays set and a second call merely clears the token again.
    if (!env.IsGdiPlusStarted)
        return;
    Token = 0;
}

uint32_t GdiPlusToken() { return Token; }

} // namespace basGdiPlus
