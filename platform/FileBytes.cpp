/*
 * Moves byte ranges between files and memory, or from one file to another. A read or write settles
 * on a file, either the caller's or one opened and locked for the call, then loops over chunks:
 * ask the transfer hook, seek, transfer, and let window events run. Those events may close the
 * caller's file or resize the buffer, so both are checked again before each chunk. Copying works
 * on the descriptors directly, through a buffer where the kernel can't do it.
 */
#include "platform/FileBytes.h"

#include "platform/MessagePump.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <new>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

bool StatIsRegular(const QString& path, struct stat& st)
{
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

bool RegularFile::open(OpenMode mode)
{
    if (isOpen() || (mode & (WriteOnly | Append | Truncate | NewOnly)) || !(mode & ReadOnly))
        return false;
    // Checked before opening, so that no device is opened at all, and again on the open file,
    // as the path may have changed in between; O_NONBLOCK keeps a pipe from holding the open.
    const QString path = fileName();
    struct stat st = {};
    if (!StatIsRegular(path, st))
        return false;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    // The descriptor is ours until QFile::open takes it over, so a failure up to that point closes
    // it here. O_NONBLOCK has served its purpose once the file is known to be regular, and is
    // cleared for the reads.
    const int flags = ::fcntl(fd, F_GETFL);
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 ||
        !QFile::open(fd, mode, AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    // The name is kept for close() to put back. The size comes from fstat on the open file, not
    // from the earlier look at the path.
    path_ = path;
    seen_ = st.st_size;
    return true;
}

void RegularFile::close()
{
    // The name can only be set on a closed file, hence this order. path_ is empty unless open()
    // succeeded, so a second close() leaves the name alone.
    QFile::close();
    if (!path_.isEmpty()) {
        setFileName(path_);
        path_.clear();
    }
}

qint64 RegularFile::size() const { return isOpen() ? seen_ : QFile::size(); }

qint64 RegularFile::readData(char* data, qint64 maxlen)
{
    // The descriptor's own offset: the device's buffering never reads past it unseen.
    const off_t at = ::lseek(handle(), 0, SEEK_CUR);
    if (at < 0)
        return -1;
    if (at >= seen_)
        return 0;
    // With 100 bytes seen at opening and the offset at 90, a request for 64 is cut to 10; at 100
    // or beyond, the file counts as ended.
    return QFile::readData(data, std::min<qint64>(maxlen, seen_ - at));
}

bool IsRegularFile(const QString& path)
{
    struct stat st = {};
    return StatIsRegular(path, st);
}

std::optional<QByteArray> ReadRegularFile(const QString& path, int64_t maxBytes)
{
    RegularFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered) || file.size() > maxBytes)
        return std::nullopt;
    QByteArray bytes;
    try {
        bytes = file.readAll();
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    // A file that shrank since it was opened gives fewer bytes and is refused, not returned in
    // part; an empty file gives an empty array.
    if (bytes.size() != file.size())
        return std::nullopt;
    return bytes;
}

} // namespace platform

namespace basPubicSubs {

namespace {

FileTransferHook& Hook()
{
    static FileTransferHook hook;
    return hook;
}

bool Allowed(FileTransfer kind, int64_t offset, int64_t count)
{
    const FileTransferHook& hook = Hook();
    return !hook || hook(kind, offset, count);
}

// An advisory lock over the whole file, held until the descriptor closes. Only a conflicting
// lock refuses; file systems without lock support do not.
bool LockWholeFile(int fd, short type)
{
    // The zeroed start and length cover the file however far it grows. The lock belongs to this
    // open file, not to the process, so two opens within the program can conflict too, and
    // F_OFD_SETLK answers at once instead of waiting.
    struct flock lock = {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    if (::fcntl(fd, F_OFD_SETLK, &lock) == 0)
        return true;
    return errno != EAGAIN && errno != EACCES;
}

// Either the caller's open file or one opened here for the call (closed with this object).
struct OpenFile {
    std::unique_ptr<QFile> owned;
    QFile* file = nullptr;
};

bool OpenForRead(const QString& path, int64_t offset, int64_t& length, FileHandle handle, OpenFile& out)
{
    if (offset < 0)
        return false;
    if (handle) {
        if (length <= 0 || !handle->isOpen() || !handle->isReadable())
            return false;
        out.file = handle;
        return true;
    }
    auto file = std::make_unique<platform::RegularFile>(path);
    if (!file->open(QIODevice::ReadOnly | QIODevice::Unbuffered) || file->size() <= 0 ||
        !LockWholeFile(file->handle(), F_RDLCK))
        return false;
    // For a file of 1000 bytes, offset 600 gives 400 and offset 1000 gives 0, refused below. An
    // explicit length is not cut to the file: 400 at offset 900 still sizes the buffer to 400 and
    // then reads 100.
    if (length == -1)
        length = file->size() - offset;
    if (length <= 0)
        return false;
    out.owned = std::move(file);
    out.file = out.owned.get();
    return true;
}

bool OpenForWrite(const QString& path, FileHandle handle, OpenFile& out)
{
    if (handle) {
        if (!handle->isOpen() || !handle->isWritable())
            return false;
        out.file = handle;
        return true;
    }
    if (path.isEmpty() || QFileInfo(path).isDir())
        return false;
    // Opened ourselves: QFile's write-only mode would truncate.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    auto file = std::make_unique<QFile>();
    if (!LockWholeFile(fd, F_WRLCK) ||
        !file->open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    out.owned = std::move(file);
    out.file = out.owned.get();
    return true;
}

int64_t ReadFully(QFile& file, char* dest, int64_t count)
{
    int64_t got = 0;
    while (got < count) {
        const qint64 n = file.read(dest + got, count - got);
        if (n <= 0)
            break;
        got += n;
    }
    return got;
}

// Reads length bytes at offset; at(done) gives where byte `done` goes, or nullptr once the buffer
// no longer has the size it was given (a handler run between chunks changed it).
template <typename At>
int64_t ReadRange(QFile& file, int64_t offset, int64_t length, At at)
{
    // A range of 0x1000000 goes as 0xC00000 and then 0x400000, with events processed after each,
    // the last included; anything shorter than 0xC00000 goes in one piece without events.
    const bool chunked = length >= ReadChunkBytes;
    int64_t done = 0;
    while (done < length) {
        const int64_t n = chunked ? std::min(ReadChunkBytes, length - done) : length;
        char* dest = at(done);
        if (!dest || !file.isOpen() || !Allowed(FileTransfer::Read, offset + done, n) || !file.seek(offset + done))
            break;
        const int64_t got = ReadFully(file, dest, n);
        done += got;
        if (got < n)
            break;
        if (chunked)
            platform::PumpMessages();
    }
    return done;
}

template <typename At>
bool WriteRange(QFile& file, int64_t offset, int64_t count, At at)
{
    const bool chunked = count >= WriteChunkBytes;
    int64_t done = 0;
    while (done < count) {
        const int64_t n = chunked ? std::min(WriteChunkBytes, count - done) : count;
        const char* src = at(done);
        if (!src || !file.isOpen() || !Allowed(FileTransfer::Write, offset + done, n) || !file.seek(offset + done))
            return false;
        if (file.write(src, n) != n)
            return false;
        done += n;
        if (chunked)
            platform::PumpMessages();
    }
    // Events after the last chunk may have closed the file, so it is checked once more. flush()
    // pushes out what a caller's buffered file still holds. An empty buffer comes straight here,
    // with no hook call.
    return file.isOpen() && file.flush();
}

} // namespace

int64_t ReadFileBytes(VbArray<uint8_t>& buf, const QString& path, int64_t offset, int64_t length, FileHandle handle)
{
    OpenFile f;
    if (!OpenForRead(path, offset, length, handle, f))
        return 0;
    const int64_t lower = buf.IsAllocated() ? buf.Lower() : 0;
    // The upper bound is lower + length - 1, and this test keeps that sum from overflowing. With a
    // lower bound of 1 and 400 bytes, the array becomes 1..400.
    if (lower > std::numeric_limits<int64_t>::max() - length)
        return 0;
    try {
        if (!buf.IsAllocated() || buf.Count() != length)
            buf.ReDim(lower, lower + length - 1);
    } catch (const std::bad_alloc&) {
        return 0;
    } catch (const std::length_error&) {
        return 0;
    }
    return ReadRange(*f.file, offset, length, [&](int64_t done) -> char* {
        if (!buf.IsAllocated() || buf.Lower() != lower || buf.Count() != length)
            return nullptr;
        return reinterpret_cast<char*>(buf.Data().data()) + done;
    });
}

int64_t ReadFileBytes(QByteArray& buf, const QString& path, int64_t offset, int64_t length, FileHandle handle)
{
    OpenFile f;
    if (!OpenForRead(path, offset, length, handle, f))
        return 0;
    try {
        if (buf.size() != length)
            buf = QByteArray(static_cast<qsizetype>(length), '\0');
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return ReadRange(*f.file, offset, length, [&](int64_t done) -> char* {
        return buf.size() == length ? buf.data() + done : nullptr;
    });
}

bool WriteFileBytes(const VbArray<uint8_t>& buf, const QString& path, int64_t offset, FileHandle handle)
{
    OpenFile f;
    // A negative offset is refused before opening, which could create the file.
    if (offset < 0 || !OpenForWrite(path, handle, f))
        return false;
    const int64_t count = buf.Count();
    return WriteRange(*f.file, offset, count, [&](int64_t done) -> const char* {
        return buf.Count() == count ? reinterpret_cast<const char*>(buf.Data().data()) + done : nullptr;
    });
}

bool WriteFileBytes(const QByteArray& buf, const QString& path, int64_t offset, FileHandle handle)
{
    OpenFile f;
    if (offset < 0 || !OpenForWrite(path, handle, f))
        return false;
    const int64_t count = buf.size();
    return WriteRange(*f.file, offset, count, [&](int64_t done) -> const char* {
        return buf.size() == count ? buf.constData() + done : nullptr;
    });
}

namespace {

// Offsets 4196 and 100 both lie 100 bytes into a page and may go through the kernel; 4196 and 0 do
// not match and take the buffer.
constexpr int64_t PagePhase = 4096;

// Runs op(done, remaining) until n bytes are done; op answers how many it did, <= 0 on failure.
template <typename Op>
bool TransferFully(int64_t n, Op op)
{
    for (int64_t done = 0; done < n;) {
        const ssize_t r = op(done, n - done);
        // errno only counts for a negative answer, and an interrupted call is repeated. Zero is a
        // failure: for a read, the source ended early.
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return false;
        done += r;
    }
    return true;
}

// Through a buffer, for file systems the kernel cannot copy between.
bool CopyPieceThroughBuffer(int from, int64_t fromOffset, int to, int64_t toOffset, int64_t n, std::vector<char>& buffer)
{
    buffer.resize(static_cast<size_t>(n));
    // The piece is read completely before any of it is written, so a source that ends early leaves
    // this part of the target untouched. pread and pwrite take explicit offsets and don't move the
    // files' positions.
    return TransferFully(n, [&](int64_t done, int64_t left) {
               return ::pread(from, buffer.data() + done, static_cast<size_t>(left), fromOffset + done);
           }) &&
           TransferFully(n, [&](int64_t done, int64_t left) {
               return ::pwrite(to, buffer.data() + done, static_cast<size_t>(left), toOffset + done);
           });
}

} // namespace

bool CopyFileBytes(QFile& from, int64_t fromOffset, QFile& to, int64_t toOffset, int64_t length)
{
    // Data still in the target's QFile buffer must go out first, as the copy writes to the
    // descriptor behind that buffer and a later flush could overwrite it.
    if (length < 0 || fromOffset < 0 || toOffset < 0 || !from.isOpen() || !to.isOpen() || !to.flush())
        return false;
    // The kernel copies page by page: with the two offsets in different places of their pages
    // it is slower than a buffer (measured on ext4 and tmpfs alike).
    bool kernel = fromOffset % PagePhase == toOffset % PagePhase;
    std::vector<char> buffer;
    for (int64_t done = 0; done < length;) {
        const int64_t n = std::min(CopyChunkBytes, length - done);
        if (!Allowed(FileTransfer::Read, fromOffset + done, n) || !Allowed(FileTransfer::Write, toOffset + done, n))
            return false;
        int64_t copied = 0;
        while (kernel && copied < n) {
            off64_t in = fromOffset + done + copied;
            off64_t out = toOffset + done + copied;
            const ssize_t c =
                ::copy_file_range(from.handle(), &in, to.handle(), &out, static_cast<size_t>(n - copied), 0);
            if (c < 0 && errno == EINTR)
                continue;
            if (c > 0) {
                copied += c;
            } else if (c == 0) {
                return false; // the source ended early
            } else if (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP || errno == EBADF) {
                kernel = false; // not between these files: the rest goes through a buffer
            } else {
                return false;
            }
        }
        // If the kernel copies 0x80000 of a 0x200000 piece and then declines, the buffer takes the
        // remaining 0x180000, and later pieces go straight to the buffer.
        if (copied < n &&
            !CopyPieceThroughBuffer(from.handle(), fromOffset + done + copied, to.handle(), toOffset + done + copied,
                                    n - copied, buffer))
            return false;
        done += n;
        // Events run only between pieces here, and a handler may close either file, whose
        // descriptor must then not be used.
        if (done < length)
            platform::PumpMessages();
        if (!from.isOpen() || !to.isOpen())
            return false;
    }
    return true;
}

void SetFileTransferHook(FileTransferHook hook)
{
    // Takes effect from the next transfer, even within a call already under way.
    Hook() = std::move(hook);
}

} // namespace basPubicSubs
