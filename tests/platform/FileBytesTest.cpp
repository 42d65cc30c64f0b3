/*
 * Checks reading, writing and copying byte ranges of files, and the opening of regular files
 * alone, on real files in a temporary folder. The fixture's hook hears of the transfers the calls
 * make, notes them in a shared list and can refuse one, which lets the tests compare chunk sizes
 * and offsets and provoke a failure midway. The list grows through a whole test, so a test that
 * counts again clears it first. Zero timers show that events run between chunks, and a lock held
 * through a separate descriptor stands for another program.
 */
#include "platform/FileBytes.h"

#include "HangGuard.h"
#include "TestPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>
#include <vector>

using namespace basPubicSubs;

namespace {

// The bytes climb by 7 and the added i / 251 shifts them slowly, so the pattern does not repeat
// every 256 bytes: byte 0 is 0 but byte 256 is 1. A chunk put at the wrong offset then shows up.
QByteArray Pattern(int64_t n)
{
    QByteArray b(static_cast<qsizetype>(n), '\0');
    char* d = b.data();
    for (int64_t i = 0; i < n; ++i)
        d[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return b;
}

QByteArray ToBytes(const VbArray<uint8_t>& a)
{
    return QByteArray(reinterpret_cast<const char*>(a.Data().data()), static_cast<qsizetype>(a.Data().size()));
}

VbArray<uint8_t> FromBytes(const QByteArray& b, int64_t lower = 0)
{
    VbArray<uint8_t> a(lower, lower + b.size() - 1);
    for (qsizetype i = 0; i < b.size(); ++i)
        a[lower + i] = static_cast<uint8_t>(b[i]);
    return a;
}

struct Transfer {
    FileTransfer kind;
    int64_t offset;
    int64_t count;
    bool operator==(const Transfer&) const = default;
};

// Records every transfer; fails the one numbered failAt (1-based) when set.
class FileBytesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        // The transfer is noted before the check, so the list's size is the number of the current
        // one, counted from 1, and a refused transfer is listed too. Returning false refuses it.
        SetFileTransferHook([this](FileTransfer kind, int64_t offset, int64_t count) {
            transfers_.push_back({kind, offset, count});
            return failAt_ == 0 || static_cast<int>(transfers_.size()) != failAt_;
        });
    }
    // The hook captures this fixture, so it must be gone before the fixture is.
    void TearDown() override { SetFileTransferHook({}); }

    QString Path(const QString& name) const { return dir_.filePath(name); }
    // WriteOnly empties a file that is already there, so a test can call this again with the same
    // name to start afresh.
    QString Make(const QString& name, const QByteArray& content) const
    {
        QFile f(Path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        EXPECT_EQ(f.write(content), content.size());
        return Path(name);
    }
    // The marker keeps a file that cannot be opened apart from an empty one.
    static QByteArray Content(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir dir_;
    std::vector<Transfer> transfers_;
    int failAt_ = 0;
};

TEST_F(FileBytesTest, NothingToReadLeavesTheBufferAsItWas)
{
    const QString empty = Make("empty.bin", {});
    const QString ten = Make("ten.bin", Pattern(10));
    QDir(dir_.path()).mkdir("folder");
    // Opening a pipe for reading normally waits until a writer comes, and none does here.
    ASSERT_EQ(::mkfifo(QFile::encodeName(Path("pipe.bin")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link("/dev/zero", Path("zero.bin")));
    ASSERT_TRUE(QFile::link(Path("pipe.bin"), Path("to-pipe.bin")));
    HangGuard guard("reading pipes and devices");
    struct Row {
        const char* name;
        QString path;
        int64_t offset;
        int64_t length;
    };
    // A length of -1 means up to the end of the file, so at offset 10 of ten bytes nothing is
    // left; a length of -5 has no such meaning and reads nothing.
    const Row rows[] = {
        {"missing file", Path("none.bin"), 0, -1},
        {"empty file", empty, 0, -1},
        {"folder", Path("folder"), 0, -1},
        {"named pipe", Path("pipe.bin"), 0, -1},
        {"named pipe with a length", Path("pipe.bin"), 0, 4},
        {"link to a named pipe", Path("to-pipe.bin"), 0, 4},
        {"link to an endless device", Path("zero.bin"), 0, -1},
        {"endless device with a length", Path("zero.bin"), 0, 4},
        {"empty path", QString(), 0, -1},
        {"length zero", ten, 0, 0},
        {"length below -1", ten, 0, -5},
        {"offset at the end with -1", ten, 10, -1},
        {"negative offset", ten, -1, 4},
    };
    for (const Row& r : rows) {
        VbArray<uint8_t> buf = FromBytes("abc", 1);
        QByteArray bytes("abc");
        EXPECT_EQ(ReadFileBytes(buf, r.path, r.offset, r.length), 0) << r.name;
        EXPECT_EQ(ReadFileBytes(bytes, r.path, r.offset, r.length), 0) << r.name;
        EXPECT_EQ(buf, FromBytes("abc", 1)) << r.name;
        EXPECT_EQ(bytes, QByteArray("abc")) << r.name;
    }
    EXPECT_TRUE(transfers_.empty());
}

TEST_F(FileBytesTest, OnlyRegularFilesOpenAndNeverWait)
{
    const QString ten = Make("ten.bin", Pattern(10));
    ASSERT_TRUE(QFile::link(ten, Path("to-ten.bin")));
    QDir(dir_.path()).mkdir("folder");
    ASSERT_EQ(::mkfifo(QFile::encodeName(Path("pipe.bin")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(Path("pipe.bin"), Path("to-pipe.bin")));
    ASSERT_TRUE(QFile::link("/dev/zero", Path("zero.bin")));
    ASSERT_TRUE(QFile::link(Path("none.bin"), Path("dangling.bin")));
    // The columns regular and opens differ in one row: a regular file asked for with ReadWrite is
    // still refused.
    const struct {
        const char* name;
        QString path;
        QIODevice::OpenMode mode;
        bool regular;
        bool opens;
    } cases[] = {
        {"regular file", ten, QIODevice::ReadOnly, true, true},
        {"unbuffered", ten, QIODevice::ReadOnly | QIODevice::Unbuffered, true, true},
        {"link to a regular file", Path("to-ten.bin"), QIODevice::ReadOnly, true, true},
        {"for writing", ten, QIODevice::ReadWrite, true, false},
        {"folder", Path("folder"), QIODevice::ReadOnly, false, false},
        {"named pipe", Path("pipe.bin"), QIODevice::ReadOnly, false, false},
        {"link to a named pipe", Path("to-pipe.bin"), QIODevice::ReadOnly, false, false},
        {"link to an endless device", Path("zero.bin"), QIODevice::ReadOnly, false, false},
        {"the device itself", "/dev/zero", QIODevice::ReadOnly, false, false},
        {"dangling link", Path("dangling.bin"), QIODevice::ReadOnly, false, false},
        {"missing", Path("none.bin"), QIODevice::ReadOnly, false, false},
        {"empty path", QString(), QIODevice::ReadOnly, false, false},
    };
    HangGuard guard("opening pipes and devices");
    for (const auto& c : cases) {
        platform::RegularFile file(c.path);
        EXPECT_EQ(file.open(c.mode), c.opens) << c.name;
        EXPECT_EQ(file.isOpen(), c.opens) << c.name;
        EXPECT_EQ(platform::IsRegularFile(c.path), c.regular) << c.name;
        if (c.opens) {
            EXPECT_EQ(file.readAll(), Pattern(10)) << c.name;
        }
        file.close();
        EXPECT_EQ(file.fileName(), c.path) << c.name << ": the name comes back on close";
        EXPECT_EQ(platform::ReadRegularFile(c.path, 100).has_value(), c.regular) << c.name;
    }
    // The limit is inclusive: ten bytes fit a limit of 10, while 9 gives no value instead of the
    // first nine bytes.
    EXPECT_EQ(platform::ReadRegularFile(ten, 10), Pattern(10));
    EXPECT_EQ(platform::ReadRegularFile(ten, 9), std::nullopt) << "larger than allowed";
}

TEST_F(FileBytesTest, AFileThatGrowsIsReadOnlyToTheSizeItHadWhenOpened)
{
    const QString path = Make("growing.bin", Pattern(100));
    for (const QIODevice::OpenMode mode : {QIODevice::OpenMode(QIODevice::ReadOnly), QIODevice::ReadOnly | QIODevice::Unbuffered}) {
        platform::RegularFile file(path);
        ASSERT_TRUE(file.open(mode));
        QFile writer(path);
        ASSERT_TRUE(writer.open(QIODevice::Append));
        // The file on disk now has 5100 bytes, but the open reader must go on as if it had 100.
        ASSERT_EQ(writer.write(Pattern(5000)), 5000);
        writer.close();
        EXPECT_EQ(file.size(), 100);
        EXPECT_EQ(file.read(30), Pattern(30));
        EXPECT_EQ(file.readAll(), Pattern(100).mid(30));
        // Seeking past the size seen is allowed; it is the read there that gives nothing.
        EXPECT_TRUE(file.seek(4000));
        EXPECT_TRUE(file.read(10).isEmpty()) << "beyond the size seen";
        EXPECT_TRUE(file.seek(90));
        EXPECT_EQ(file.read(50), Pattern(100).mid(90));

        // The byte-range reader opens the same way: to the end means the size seen.
        QByteArray bytes;
        EXPECT_EQ(ReadFileBytes(bytes, QString(), 0, 200, &file), 100);
        // The buffer is sized for the 200 bytes asked, so only its first 100 are compared.
        EXPECT_EQ(bytes.left(100), Pattern(100));
        // Back to 100 bytes, so that the second open mode starts from the same file.
        ASSERT_TRUE(QFile::resize(path, 100));
    }
}

TEST_F(FileBytesTest, BufferSizingKeepsTheLowerBound)
{
    const QString path = Make("data.bin", Pattern(100));
    const QByteArray want = Pattern(100).mid(10, 5);

    // An array without bounds gets lower bound 0; the two below keep their 1 while the upper bound
    // moves to fit.
    VbArray<uint8_t> unallocated;
    EXPECT_EQ(ReadFileBytes(unallocated, path, 10, 5), 5);
    EXPECT_EQ(unallocated.Lower(), 0);
    EXPECT_EQ(ToBytes(unallocated), want);

    VbArray<uint8_t> oneBased = FromBytes("xy", 1);
    EXPECT_EQ(ReadFileBytes(oneBased, path, 10, 5), 5);
    EXPECT_EQ(oneBased.Lower(), 1);
    EXPECT_EQ(oneBased.Upper(), 5);
    EXPECT_EQ(ToBytes(oneBased), want);

    VbArray<uint8_t> toEnd(1, 1);
    EXPECT_EQ(ReadFileBytes(toEnd, path, 90, -1), 10);
    EXPECT_EQ(toEnd.Lower(), 1);
    EXPECT_EQ(ToBytes(toEnd), Pattern(100).mid(90));
}

TEST_F(FileBytesTest, ShortReadReportsWhatWasReadAndKeepsTheRest)
{
    const QString path = Make("short.bin", "12345");
    // A buffer of exactly the asked length stays in place: its tail keeps the old bytes.
    VbArray<uint8_t> same = FromBytes("abcdefgh", 1);
    EXPECT_EQ(ReadFileBytes(same, path, 2, 8), 3);
    EXPECT_EQ(ToBytes(same), QByteArray("345defgh"));
    // Any other size is cleared first, so the tail is zeros.
    VbArray<uint8_t> other = FromBytes("abc", 1);
    EXPECT_EQ(ReadFileBytes(other, path, 2, 8), 3);
    // The length is given because the literal holds zero bytes, at which a plain conversion would
    // stop.
    EXPECT_EQ(ToBytes(other), QByteArray("345\0\0\0\0\0", 8));
    QByteArray bytes("abcdefgh");
    EXPECT_EQ(ReadFileBytes(bytes, path, 2, 8), 3);
    EXPECT_EQ(bytes, QByteArray("345defgh"));
    QByteArray bytesOther("ab");
    EXPECT_EQ(ReadFileBytes(bytesOther, path, 2, 8), 3);
    EXPECT_EQ(bytesOther, QByteArray("345\0\0\0\0\0", 8));
}

TEST_F(FileBytesTest, GivenHandleIsUsedAndKeptOpen)
{
    const QString path = Make("h.bin", Pattern(64));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray buf;
    EXPECT_EQ(ReadFileBytes(buf, QString(), 0, -1, &f), 0) << "-1 is no length with a handle";
    EXPECT_EQ(ReadFileBytes(buf, QString(), 0, 0, &f), 0);
    EXPECT_TRUE(buf.isEmpty());
    // The handle decides which file is read, and the path beside it is not looked at.
    EXPECT_EQ(ReadFileBytes(buf, QStringLiteral("ignored"), 60, 4, &f), 4);
    EXPECT_EQ(buf, Pattern(64).mid(60));
    EXPECT_TRUE(f.isOpen());

    // It names an existing file, yet a handle that is not open is not opened for the caller.
    QFile closed(path);
    EXPECT_EQ(ReadFileBytes(buf, QString(), 0, 4, &closed), 0);
}

TEST_F(FileBytesTest, LongRangeIsReadInChunksWithEventsBetween)
{
    // With chunks of 12,582,912 bytes the range splits into two whole chunks and 30,000,000 -
    // 25,165,824 = 4,834,176 bytes. Starting at 3 shows that the offset is carried into every
    // chunk.
    const int64_t size = 30'000'000;
    const QByteArray content = Pattern(size + 3);
    const QString path = Make("big.bin", content);
    bool timerRan = false;
    // Nothing here runs an event loop, so this timer can fire only if the read itself processes
    // events.
    QTimer::singleShot(0, [&] { timerRan = true; });

    VbArray<uint8_t> buf(1, 1);
    EXPECT_EQ(ReadFileBytes(buf, path, 3, size), size);
    const std::vector<Transfer> want = {
        {FileTransfer::Read, 3, 12'582'912},
        {FileTransfer::Read, 3 + 12'582'912, 12'582'912},
        {FileTransfer::Read, 3 + 25'165'824, 4'834'176},
    };
    EXPECT_EQ(transfers_, want);
    EXPECT_TRUE(timerRan) << "events are processed between chunks";
    EXPECT_EQ(buf.Lower(), 1);
    // Compared inside EXPECT_TRUE so that a difference does not print 30 million bytes.
    EXPECT_TRUE(ToBytes(buf) == content.mid(3)) << "contents differ";
}

// A handler run between chunks may replace the buffer; the read stops instead of writing into
// memory the buffer no longer owns.
TEST_F(FileBytesTest, BufferChangedBetweenChunksStopsTheRead)
{
    // Two chunks leave a pause in which the timers below can fire. The count returned covers the
    // first chunk, read before the buffer changed, and the handler's new content must survive.
    const QString path = Make("r.bin", Pattern(ReadChunkBytes * 2));
    QByteArray bytes;
    QTimer::singleShot(0, [&] { bytes = QByteArray("replaced"); });
    EXPECT_EQ(ReadFileBytes(bytes, path, 0, -1), ReadChunkBytes);
    EXPECT_EQ(bytes, QByteArray("replaced"));

    VbArray<uint8_t> arr;
    QTimer::singleShot(0, [&] { arr.Erase(); });
    EXPECT_EQ(ReadFileBytes(arr, path, 0, -1), ReadChunkBytes);
    EXPECT_FALSE(arr.IsAllocated());
}

TEST_F(FileBytesTest, ChunkThresholds)
{
    const QString path = Make("t.bin", Pattern(ReadChunkBytes + 1));
    struct Row {
        int64_t length;
        size_t transfers;
    };
    // A range of exactly one chunk takes a single transfer, with no empty one after it; one byte
    // more takes two.
    const Row rows[] = {{ReadChunkBytes - 1, 1}, {ReadChunkBytes, 1}, {ReadChunkBytes + 1, 2}};
    for (const Row& r : rows) {
        transfers_.clear();
        QByteArray buf;
        EXPECT_EQ(ReadFileBytes(buf, path, 0, r.length), r.length);
        EXPECT_EQ(transfers_.size(), r.transfers) << r.length;
    }
}

TEST_F(FileBytesTest, FailedChunkStopsTheRead)
{
    const QString path = Make("f.bin", Pattern(ReadChunkBytes * 2));
    failAt_ = 2;
    QByteArray buf;
    EXPECT_EQ(ReadFileBytes(buf, path, 0, -1), ReadChunkBytes);
    // The buffer has the full size of the range even though the second chunk failed, so callers
    // must go by the returned count, here one chunk.
    EXPECT_EQ(buf.size(), ReadChunkBytes * 2);
}

TEST_F(FileBytesTest, WriteAtOffsetNeverTruncates)
{
    struct Row {
        const char* name;
        int64_t offset;
        QByteArray want;
    };
    // Past the end, positions 10 and 11, which nobody wrote, read as zeros, giving 10 + 2 + 5 = 17
    // bytes.
    const Row rows[] = {
        {"inside", 2, QByteArray("01ABCDE789")},
        {"at the end", 10, QByteArray("0123456789ABCDE")},
        {"past the end", 12, QByteArray("0123456789\0\0ABCDE", 17)},
    };
    for (const Row& r : rows) {
        const QString path = Make("w.bin", "0123456789");
        EXPECT_TRUE(WriteFileBytes(FromBytes("ABCDE", 1), path, r.offset)) << r.name;
        EXPECT_EQ(Content(path), r.want) << r.name;
    }
    EXPECT_TRUE(WriteFileBytes(QByteArray("new"), Path("created.bin"), 0));
    EXPECT_EQ(Content(Path("created.bin")), QByteArray("new"));
}

TEST_F(FileBytesTest, WriteThroughAGivenHandleKeepsItOpen)
{
    const QString path = Make("h.bin", "0123456789");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    EXPECT_TRUE(WriteFileBytes(QByteArray("xy"), QString(), 4, &f));
    EXPECT_TRUE(f.isOpen());
    // Content opens the file a second time while f is still open, so the bytes must have left f's
    // own buffer by then.
    EXPECT_EQ(Content(path), QByteArray("0123xy6789"));

    QFile readOnly(path);
    ASSERT_TRUE(readOnly.open(QIODevice::ReadOnly));
    EXPECT_FALSE(WriteFileBytes(QByteArray("zz"), QString(), 0, &readOnly));
    EXPECT_EQ(Content(path), QByteArray("0123xy6789"));
}

TEST_F(FileBytesTest, LargeBufferIsWrittenInChunks)
{
    // Writes go in pieces of 2,097,152 bytes: 5,000,000 is two of them and 805,696 more.
    const QByteArray content = Pattern(5'000'000);
    const QString path = Path("big.bin");
    bool timerRan = false;
    QTimer::singleShot(0, [&] { timerRan = true; });
    EXPECT_TRUE(WriteFileBytes(content, path, 1));
    const std::vector<Transfer> want = {
        {FileTransfer::Write, 1, 2'097'152},
        {FileTransfer::Write, 1 + 2'097'152, 2'097'152},
        {FileTransfer::Write, 1 + 4'194'304, 805'696},
    };
    EXPECT_EQ(transfers_, want);
    EXPECT_TRUE(timerRan);
    EXPECT_TRUE(Content(path) == QByteArray(1, '\0') + content);

    transfers_.clear();
    EXPECT_TRUE(WriteFileBytes(Pattern(WriteChunkBytes - 1), path, 0));
    EXPECT_EQ(transfers_.size(), 1u);
}

TEST_F(FileBytesTest, WriteFailuresAreReported)
{
    QDir(dir_.path()).mkdir("folder");
    EXPECT_FALSE(WriteFileBytes(QByteArray("x"), Path("folder"), 0));
    EXPECT_FALSE(WriteFileBytes(QByteArray("x"), Path("no/such/folder/f.bin"), 0));
    EXPECT_FALSE(WriteFileBytes(QByteArray("x"), QString(), 0));
    const QString path = Make("w.bin", "0123456789");
    EXPECT_FALSE(WriteFileBytes(QByteArray("x"), path, -1));
    // The hook measures failAt_ against the list's length, so entries from the writes above would
    // shift the numbering.
    transfers_.clear();
    failAt_ = 2;
    EXPECT_FALSE(WriteFileBytes(Pattern(WriteChunkBytes * 2), path, 0));
}

// Locks as another program taking them would hold them.
class ForeignLock {
public:
    // A shared lock needs a descriptor open for reading, an exclusive one a descriptor open for
    // writing. If the opening or the lock fails, held_ is false, so tests must check Held before
    // relying on the lock.
    ForeignLock(const QString& path, short type)
    {
        fd_ = ::open(QFile::encodeName(path).constData(), type == F_RDLCK ? O_RDONLY : O_RDWR);
        // Start and length zero cover the whole file, however it grows, and open file description
        // locks require l_pid to be zero.
        struct flock lock = {};
        lock.l_type = type;
        lock.l_whence = SEEK_SET;
        // Such a lock belongs to the open file description and not to the process, so it also
        // stands against files this same test process opens; a classic record lock would not.
        // F_OFD_SETLK does not wait for a lock held elsewhere.
        held_ = fd_ >= 0 && ::fcntl(fd_, F_OFD_SETLK, &lock) == 0;
    }
    // Closing the descriptor drops the lock, so the lock lasts as long as the object's scope.
    ~ForeignLock()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool Held() const { return held_; }

private:
    int fd_ = -1;
    bool held_ = false;
};

TEST_F(FileBytesTest, ReadersShareWritersAreRefused)
{
    const QString path = Make("s.bin", "0123456789");
    {
        ForeignLock reader(path, F_RDLCK);
        ASSERT_TRUE(reader.Held());
        QByteArray buf;
        EXPECT_EQ(ReadFileBytes(buf, path, 0, -1), 10) << "others may read while we read";
        EXPECT_FALSE(WriteFileBytes(QByteArray("x"), path, 0));
        // QFile takes no notice of these locks, so the content can be checked while the lock is
        // held.
        EXPECT_EQ(Content(path), QByteArray("0123456789"));
    }
    {
        ForeignLock writer(path, F_WRLCK);
        ASSERT_TRUE(writer.Held());
        QByteArray buf("keep");
        EXPECT_EQ(ReadFileBytes(buf, path, 0, -1), 0);
        EXPECT_EQ(buf, QByteArray("keep"));
    }
    EXPECT_TRUE(WriteFileBytes(QByteArray("x"), path, 0));
}

} // namespace

// Copies between open files: within one file system and from another one, with the offsets at
// the same place of their pages (the kernel's copy) or not (a buffer), the range lands at its
// offset, the bytes around it stay, and the window gets its events between pieces.
TEST_F(FileBytesTest, CopyPutsTheRangeAtItsOffsetOnAnyFileSystem)
{
    const int64_t size = 2 * CopyChunkBytes + 5;
    const QByteArray content = Pattern(size + 11);
    // /dev/shm is normally a file system in memory, apart from the temporary folder's. Where it
    // cannot be used, only the first source is tested.
    QTemporaryDir shm(QStringLiteral("/dev/shm/kovex-copy-XXXXXX"));
    struct Source {
        const char* name;
        QString path;
    };
    std::vector<Source> sources = {{"same file system", Make("src.bin", content)}};
    if (shm.isValid()) {
        const QString other = shm.filePath("src.bin");
        QFile f(other);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(content), content.size());
        sources.push_back({"another file system", other});
    }
    for (const Source& s : sources) {
        // Offset 50 sits elsewhere in its page than the source's 11, while 4107 has the same
        // remainder, 11, in pages of 4096. Also, 50 lies inside the target's 100 bytes and 4107
        // leaves a gap after them.
        for (const int64_t to : {int64_t{50}, int64_t{11 + 4096}}) {
            const std::string name = std::string(s.name) + ", to " + std::to_string(to);
            transfers_.clear();
            const QString target = Make("dst.bin", QByteArray(100, 'x'));
            QFile from(s.path);
            QFile dst(target);
            ASSERT_TRUE(from.open(QIODevice::ReadOnly) && dst.open(QIODevice::ReadWrite)) << name;
            ASSERT_EQ(dst.write("head"), 4); // still in the file's buffer: flushed before the copy
            bool timerRan = false;
            QTimer::singleShot(0, [&] { timerRan = true; });
            EXPECT_TRUE(CopyFileBytes(from, 11, dst, to, size)) << name;
            dst.close();
            const QByteArray got = Content(target);
            // What the target must hold up to the range: "head", 96 old bytes and then zeros. For
            // 50 the cut falls within the old bytes; for 4107 it takes in 4007 zeros of the gap.
            const QByteArray before = QByteArray("head") + QByteArray(96, 'x') + QByteArray(to, '\0');
            EXPECT_TRUE(got.left(to) == before.left(to)) << name << ": bytes before the range changed";
            EXPECT_TRUE(got.mid(to) == content.mid(11)) << name << ": copied bytes differ";
            // Each piece is announced as a read and then a write, so in a copy of one piece
            // transfer 1 is the read and transfer 2 the write.
            const std::vector<Transfer> want = {
                {FileTransfer::Read, 11, CopyChunkBytes},
                {FileTransfer::Write, to, CopyChunkBytes},
                {FileTransfer::Read, 11 + CopyChunkBytes, CopyChunkBytes},
                {FileTransfer::Write, to + CopyChunkBytes, CopyChunkBytes},
                {FileTransfer::Read, 11 + 2 * CopyChunkBytes, 5},
                {FileTransfer::Write, to + 2 * CopyChunkBytes, 5},
            };
            EXPECT_EQ(transfers_, want) << name;
            EXPECT_TRUE(timerRan) << name << ": events are processed between pieces";
        }
    }
}

TEST_F(FileBytesTest, CopyFailuresAreReported)
{
    const QString source = Make("src.bin", Pattern(1000));
    // Ending early means 500 + 501 = 1001 bytes wanted of 1000. Copying nothing counts as success,
    // a negative length does not.
    const struct {
        const char* name;
        int64_t offset;
        int64_t length;
        int failAt;
        bool copied;
    } cases[] = {
        {"nothing to copy", 0, 0, 0, true},
        {"whole file", 0, 1000, 0, true},
        {"source ends early", 500, 501, 0, false},
        {"negative length", 0, -1, 0, false},
        {"refused read", 0, 1000, 1, false},
        {"refused write", 0, 1000, 2, false},
    };
    for (const auto& c : cases) {
        transfers_.clear();
        failAt_ = c.failAt;
        QFile from(source);
        QFile to(Make("dst.bin", QByteArray()));
        ASSERT_TRUE(from.open(QIODevice::ReadOnly) && to.open(QIODevice::ReadWrite)) << c.name;
        EXPECT_EQ(CopyFileBytes(from, c.offset, to, 0, c.length), c.copied) << c.name;
    }
    // The last row left this at 2; it is cleared so that the closed target alone can be the reason
    // for failing.
    failAt_ = 0;
    QFile from(source);
    QFile closed(Path("dst.bin"));
    ASSERT_TRUE(from.open(QIODevice::ReadOnly));
    EXPECT_FALSE(CopyFileBytes(from, 0, closed, 0, 10)) << "a closed target";
}
