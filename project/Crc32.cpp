#include "project/Crc32.h"

#include "platform/MessagePump.h"

#include <QFile>
#include <algorithm>
#include <libdeflate.h>

namespace basPubicSubs {

namespace {
// Small enough that the window gets its events every few milliseconds on large files.
constexpr qint64 ChunkSize = 4 * 1024 * 1024;
} // namespace

QString GetFileCrc32(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const qint64 length = file.size();
    if (length <= 0)
        return {};
    QByteArray chunk(static_cast<qsizetype>(std::min(length, ChunkSize)), Qt::Uninitialized);
    uint32_t crc = 0;
    qint64 done = 0;
    while (done < length) {
        const qint64 want = std::min(length - done, ChunkSize);
        const qint64 got = file.read(chunk.data(), want);
        if (got != want)
            return {};
        crc = libdeflate_crc32(crc, chunk.constData(), static_cast<size_t>(got));
        done += got;
        if (done < length)
            platform::PumpMessages();
    }
    return QString::number(crc, 16).toUpper();
}

} // namespace basPubicSubs
