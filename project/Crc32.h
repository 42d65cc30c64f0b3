#pragma once
// CRC-32 of whole files (the checksum of ZIP and PNG), used to verify the Direct3D library.
#include <QString>

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <sys/types.h>
#include <utility>

namespace basPubicSubs {

// Upper-case hexadecimal text without leading zeros; "" when the file is missing, empty or
// cannot be read to its end.
QString GetFileCrc32(const QString& path);

// What stat tells of a file: which file it is and when it last changed.
struct FileIdentity {
    std::pair<dev_t, ino_t> file;
    off_t size = 0;
    std::chrono::nanoseconds mtime{}, ctime{};
    bool operator==(const FileIdentity&) const = default;
};

// Compares a file's CRC with the one it must have, remembering each match by the file's identity
// (device, inode, size, mtime and ctime to the nanosecond) so that an unchanged library is not
// read again before every build. Any change made through the file system moves ctime, so a
// changed or replaced file is read again; a mismatch is never remembered. A file whose ctime is
// closer to now than SettleTime is not remembered either: a second change within the same
// timestamp tick (2 s on FAT) would leave its identity unchanged.
class FileCrcCheck {
public:
    using Clock = std::function<std::chrono::nanoseconds()>; // wall clock since the epoch
    using Reader = std::function<QString(const QString&)>;
    static constexpr std::chrono::seconds SettleTime{2};

    explicit FileCrcCheck(Clock clock = {}, Reader reader = {});
    bool Matches(const QString& path, const QString& expectedCrc);

private:
    struct Remembered {
        FileIdentity identity;
        QString crc;
    };
    Clock clock_;
    Reader reader_;
    std::mutex mutex_;
    std::map<std::pair<dev_t, ino_t>, Remembered> known_;
};

// The running program's check, shared by every build.
FileCrcCheck& LibraryCrcCheck();

} // namespace basPubicSubs
