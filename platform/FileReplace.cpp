#include "platform/FileReplace.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

ReplaceStepHook& StepHook()
{
    static ReplaceStepHook hook;
    return hook;
}

bool StepAllowed(ReplaceStep step)
{
    const ReplaceStepHook& hook = StepHook();
    if (hook && !hook(step)) {
        errno = EIO;
        return false;
    }
    return true;
}

QByteArray Native(const QString& path) { return QFile::encodeName(path); }

// The folder's entry for the new name is made durable too, so that a crash after the rename
// cannot bring back the old file.
void SyncFolder(const QString& folder)
{
    const int fd = ::open(Native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

constexpr size_t MaxDigits = 7; // a 32-bit number in base 36
constexpr char Suffix[] = ".tmp";
constexpr size_t SuffixLength = sizeof(Suffix) - 1;

// ".<name>." as the new files of name begin. A name too long to leave room for the rest within
// the file system's limit is cut, at a character boundary, so that such a file can be saved too.
QByteArray ReplacementPrefix(const QString& name)
{
    QByteArray native = Native(name);
    constexpr qsizetype room = NAME_MAX - 2 - qsizetype(MaxDigits) - qsizetype(SuffixLength);
    if (native.size() > room) {
        qsizetype cut = room;
        while (cut > 0 && (uchar(native[cut]) & 0xC0) == 0x80)
            --cut;
        native.truncate(cut);
    }
    return "." + native + ".";
}

// "<prefix><base-36 digits>.tmp", as Create makes them; nothing else is ever removed.
bool IsReplacementOf(const char* entry, const QByteArray& prefix)
{
    const size_t length = ::strlen(entry);
    if (length <= size_t(prefix.size()) + SuffixLength || length > size_t(prefix.size()) + MaxDigits + SuffixLength ||
        ::strncmp(entry, prefix.constData(), prefix.size()) != 0 ||
        ::strcmp(entry + length - SuffixLength, Suffix) != 0)
        return false;
    for (const char* c = entry + prefix.size(); c < entry + length - SuffixLength; ++c)
        if (!((*c >= '0' && *c <= '9') || (*c >= 'a' && *c <= 'z')))
            return false;
    return true;
}

} // namespace

void SetReplaceStepHook(ReplaceStepHook hook) { StepHook() = std::move(hook); }

int RemoveStaleReplacements(const QString& target, std::chrono::seconds maxAge)
{
    const QFileInfo info(target);
    const QByteArray prefix = ReplacementPrefix(info.fileName());
    DIR* dir = ::opendir(Native(info.absolutePath()).constData());
    if (!dir)
        return 0;
    const std::time_t now = std::time(nullptr);
    int removed = 0;
    while (const dirent* e = ::readdir(dir)) {
        if (!IsReplacementOf(e->d_name, prefix))
            continue;
        struct stat st = {};
        if (::fstatat(::dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
            now - st.st_mtime <= maxAge.count())
            continue;
        if (::unlinkat(::dirfd(dir), e->d_name, 0) == 0)
            ++removed;
    }
    ::closedir(dir);
    return removed;
}

FileReplacement::FileReplacement(const QString& target)
{
    if (target.isEmpty())
        return;
    QFileInfo info(target);
    // A link to a link is followed to the end; a loop is left as the system would find it.
    for (int hop = 0; hop < 40 && info.isSymLink(); ++hop)
        info = QFileInfo(info.symLinkTarget());
    target_ = info.absoluteFilePath();
    folder_ = info.absolutePath();
    name_ = info.fileName();
}

FileReplacement::~FileReplacement() { Discard(); }

void FileReplacement::Discard()
{
    file_.close();
    if (!committed_ && !newPath_.isEmpty())
        ::unlink(Native(newPath_).constData());
    newPath_.clear();
}

bool FileReplacement::Create()
{
    Discard();
    committed_ = false;
    if (target_.isEmpty() || QFileInfo(target_).isDir())
        return false;
    RemoveStaleReplacements(target_);
    if (!StepAllowed(ReplaceStep::Create))
        return false;
    const QByteArray prefix = ReplacementPrefix(name_);
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        newPath_ = folder_ + "/" + QFile::decodeName(prefix) +
                   QString::number(QRandomGenerator::global()->generate(), 36) + QLatin1String(Suffix);
        fd = ::open(Native(newPath_).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        newPath_.clear();
        return false;
    }
    struct stat st = {};
    if (::stat(Native(target_).constData(), &st) == 0)
        ::fchmod(fd, st.st_mode & 07777); // the new version keeps the old one's permissions
    if (!file_.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        Discard();
        return false;
    }
    return true;
}

bool FileReplacement::Commit()
{
    if (!file_.isOpen() || newPath_.isEmpty())
        return false;
    const bool synced = StepAllowed(ReplaceStep::Sync) && ::fsync(file_.handle()) == 0;
    file_.close();
    if (!synced || !StepAllowed(ReplaceStep::Rename) ||
        ::rename(Native(newPath_).constData(), Native(target_).constData()) != 0) {
        Discard();
        return false;
    }
    committed_ = true;
    newPath_.clear();
    SyncFolder(folder_);
    return true;
}

} // namespace platform
