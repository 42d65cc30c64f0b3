#pragma once
// Byte-range reads and writes of files, the base of every file access of the project files and
// the builder. Long ranges go in fixed chunks with the window's events processed between chunks;
// offsets and sizes are 64-bit; a write never truncates.
//
// Sharing: a file opened here by path carries an advisory lock for the one call, shared while
// reading (other readers may read, our writers are refused) and exclusive while writing (our
// readers are refused). Programs that take no locks are not held back: POSIX has no share modes.
#include <cstddef> // VbArray.h uses size_t without including it

#include "platform/VbArray.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

namespace platform {

// A file from outside, opened for reading only when it is a regular file (links followed): a
// pipe, device, socket or folder is refused at once and never waited on. Reads end at the size
// the file had when it was opened, so one that grows meanwhile is read no further; size()
// answers that size while the file is open. The file is opened by descriptor: fileName() is
// empty while it is open and comes back on close().
class RegularFile : public QFile {
public:
    RegularFile() = default;
    explicit RegularFile(const QString& path) : QFile(path) {}
    ~RegularFile() override { close(); }

    // Read-only modes only; false (and closed) for anything that is not a regular file.
    bool open(OpenMode mode) override;
    using QFile::open;
    void close() override;
    qint64 size() const override;

protected:
    qint64 readData(char* data, qint64 maxlen) override;

private:
    QString path_;
    qint64 seen_ = 0;
};

// Whether the path names a regular file, links followed; never opens it.
bool IsRegularFile(const QString& path);

// The whole of a regular file of at most maxBytes; nullopt for anything else, a larger file or a
// failed read.
std::optional<QByteArray> ReadRegularFile(const QString& path, int64_t maxBytes);

} // namespace platform

namespace basPubicSubs {

// A file the caller opened and keeps (used as it is, never closed here); OpenByPath opens the
// path for the one call.
using FileHandle = QFile*;
inline constexpr FileHandle OpenByPath = nullptr;

inline constexpr int64_t ReadChunkBytes = 0xC00000;  // ranges of this size or more are chunked
inline constexpr int64_t WriteChunkBytes = 0x200000; // buffers of this size or more are chunked

// Reads length bytes (-1: to the end of the file; only when opening by path) at offset into buf.
// A path is opened as a platform::RegularFile. A missing, empty or unopenable file, or a length
// of 0 or less, gives 0 and leaves buf as it was. Otherwise buf is sized to length first: an
// allocated buf keeps its lower bound and, unless it already holds exactly length elements, is
// cleared; an unallocated one becomes 0..length-1. Returns the bytes actually read, less than
// length when the file ends early (the rest of buf keeps its zeros or old contents).
int64_t ReadFileBytes(VbArray<uint8_t>& buf, const QString& path, int64_t offset, int64_t length = -1,
                      FileHandle handle = OpenByPath);
// The same for a 0-based buffer; an empty QByteArray counts as unallocated.
int64_t ReadFileBytes(QByteArray& buf, const QString& path, int64_t offset, int64_t length = -1,
                      FileHandle handle = OpenByPath);

// Writes the whole buffer at offset, creating the file when opening by path finds none; bytes
// beyond the written range keep their contents and a write past the end lengthens the file.
// False when the file cannot be opened or a write fails (a file that cannot be opened is left
// unchanged); callers may ignore the result.
bool WriteFileBytes(const VbArray<uint8_t>& buf, const QString& path, int64_t offset, FileHandle handle = OpenByPath);
bool WriteFileBytes(const QByteArray& buf, const QString& path, int64_t offset, FileHandle handle = OpenByPath);

// Copies length bytes at fromOffset of one open file to toOffset of another (both the caller's,
// kept open), by the kernel where both lie on one file system and the offsets lie at the same
// place of their pages, through a buffer otherwise, in
// pieces of CopyChunkBytes with the window's events processed between them. Bytes beyond the
// range keep their contents. False when the source ends early or a transfer fails.
// The pieces are as large as the writer's chunks, so that a write the kernel holds back keeps the
// window waiting no longer than one of those.
inline constexpr int64_t CopyChunkBytes = 0x200000;
bool CopyFileBytes(QFile& from, int64_t fromOffset, QFile& to, int64_t toOffset, int64_t length);

// Seen before every single read or write the routines make (one per chunk; a copied piece is
// seen as a read and a write); answering false makes that transfer fail as an I/O error would.
// For tests; an empty function removes it.
enum class FileTransfer { Read, Write };
using FileTransferHook = std::function<bool(FileTransfer kind, int64_t offset, int64_t count)>;
void SetFileTransferHook(FileTransferHook hook);

} // namespace basPubicSubs
