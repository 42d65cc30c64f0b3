/*
 * Computes a file's CRC-32 in chunks and caches successful comparisons. Matches looks up the
 * file's stat identity first and calls the reader only when no remembered entry fits. It then
 * takes the identity again, so a result is kept only for a file that held still during the read.
 * The mutex guards the map alone and is free while reading, so two threads may read the same file
 * at once.
 */
#include "project/Crc32.h"

#include "platform/FileBytes.h"
#include "platform/MessagePump.h"

#include <QFile>
#include <algorithm>
#include <libdeflate.h>
#include <optional>
#include <sys/stat.h>

namespace basPubicSubs {

namespace {
// Small enough that the window gets its events every few milliseconds on large files.
constexpr qint64 ChunkSize = 4 * 1024 * 1024;
} // namespace

QString GetFileCrc32(const QString& path)
{
    platform::RegularFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const qint64 length = file.size();
    if (length <= 0)
        return {};
    QByteArray chunk(static_cast<qsizetype>(std::min(length, ChunkSize)), Qt::Uninitialized);
    uint32_t crc = 0;
    qint64 done = 0;
    // A 10 MiB file is read as 4, 4 and 2 MiB, with events pumped after the first two. The length
    // is fixed at the start, so a file that shrinks meanwhile gives a short read and no checksum.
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

namespace {

std::chrono::nanoseconds Nanoseconds(const timespec& t)
{
    return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}

std::optional<FileIdentity> IdentityOf(const QString& path)
{
    struct stat st = {};
    // stat follows symbolic links, so the identity is that of the link's target.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return FileIdentity{{st.st_dev, st.st_ino}, st.st_size, Nanoseconds(st.st_mtim), Nanoseconds(st.st_ctim)};
}

} // namespace

FileCrcCheck::FileCrcCheck(Clock clock, Reader reader)
    : clock_(clock ? std::move(clock)
                   : Clock([] { return std::chrono::duration_cast<std::chrono::nanoseconds>(
                                    std::chrono::system_clock::now().time_since_epoch()); })),
      reader_(reader ? std::move(reader) : Reader(GetFileCrc32))
{
}

bool FileCrcCheck::Matches(const QString& path, const QString& expectedCrc)
{
    const std::optional<FileIdentity> before = IdentityOf(path);
    if (before) {
        const std::lock_guard lock(mutex_);
        const auto it = known_.find(before->file);
        if (it != known_.end() && it->second.identity == *before && it->second.crc == expectedCrc)
            return true;
    }
    const QString crc = reader_(path);
    const bool match = crc == expectedCrc;
    // Remembered only when the file stayed the same while it was read and has settled since.
    const bool steady = before && IdentityOf(path) == before;
    const std::lock_guard lock(mutex_);
    // The old entry goes even on a mismatch, so stale results do not outlive a new read.
    if (before)
        known_.erase(before->file);
    // With a ctime of 10.0 s, a check ending at 11.5 s is not remembered, but one at 12.0 s is.
    // The clock must share ctime's epoch for this to hold.
    if (match && !crc.isEmpty() && steady && clock_() - before->ctime >= SettleTime)
        known_[before->file] = Remembered{*before, crc};
    return match;
}

FileCrcCheck& LibraryCrcCheck()
{
    static FileCrcCheck check;
    return check;
}

} // namespace basPubicSubs
