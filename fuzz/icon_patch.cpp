// The icon patcher on a program file: a 32x32 32-bit icon put into whatever the bytes are. A
// refused file is left as it was; a patched one keeps its length and holds the new picture.
#include "FuzzInput.h"
#include "project/ReplaceIcon.h"

#include <QFile>

namespace {

QByteArray LittleEndian(uint32_t v, int bytes)
{
    QByteArray out;
    for (int i = 0; i < bytes; ++i)
        out += char((v >> (8 * i)) & 0xFF);
    return out;
}

// One image: 32x32, 32 bits a pixel, its AND mask; an opaque red square.
QByteArray IconFile()
{
    const int w = 32;
    QByteArray image = LittleEndian(40, 4) + LittleEndian(w, 4) + LittleEndian(2 * w, 4) + LittleEndian(1, 2)
                       + LittleEndian(32, 2) + QByteArray(24, '\0');
    for (int i = 0; i < w * w; ++i)
        image += LittleEndian(0xFFFF0000u, 4);
    image += QByteArray(w * w / 8, '\0');
    const QByteArray dir = LittleEndian(0, 2) + LittleEndian(1, 2) + LittleEndian(1, 2);
    const QByteArray entry = QByteArray(1, char(w)) + QByteArray(1, char(w)) + QByteArray(2, '\0') + LittleEndian(1, 2)
                             + LittleEndian(32, 2) + LittleEndian(uint32_t(image.size()), 4) + LittleEndian(22, 4);
    return dir + entry + image;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QByteArray iconBytes = IconFile();
    static const QByteArray picture = iconBytes.mid(22);
    static const QString icon = fuzz::WriteFile(QStringLiteral("new.ico"), iconBytes);
    const QByteArray bytes = fuzz::Bytes(data, size);
    const QString program = fuzz::WriteFile(QStringLiteral("program.exe"), bytes);
    const bool patched = basReplaceIcon::ReplaceExeIcon(icon, program);
    QFile f(program);
    FUZZ_CHECK(f.open(QIODevice::ReadOnly));
    const QByteArray after = f.readAll();
    if (!patched) {
        FUZZ_CHECK(after == bytes);
    } else {
        // Same length, and the new picture is in it.
        FUZZ_CHECK(after.size() == bytes.size());
        FUZZ_CHECK(after.contains(picture));
    }
    return 0;
}
