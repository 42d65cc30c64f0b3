#pragma once
// Replacing a file so that it is never lost: the new contents go to a hidden file beside it,
// ".<name>.<random>.tmp", which is flushed to the disk and renamed over the old file only once it
// is complete. Until the rename the old file stays as it was; a failure removes the new file.
// A link is kept and the file it names is replaced.
#include <QFile>
#include <QString>
#include <chrono>
#include <functional>

namespace platform {

class FileReplacement {
public:
    explicit FileReplacement(const QString& target);
    ~FileReplacement(); // removes the new file unless it was committed
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Creates the new, empty file, open for writing in File(), after removing what killed saves
    // of this target left behind. False when the target is a folder or no file can be made.
    bool Create();
    // Flushes the new file, renames it over the target and makes the rename durable. False, with
    // the new file removed and the old one untouched, when any of that fails.
    bool Commit();

    QFile& File() { return file_; }
    const QString& NewPath() const { return newPath_; }
    const QString& Target() const { return target_; } // the file that is replaced, links followed

private:
    void Discard();

    QString target_;
    QString folder_;
    QString name_;
    QString newPath_;
    QFile file_;
    bool committed_ = false;
};

// Removes the new files of replacements of target that were left by saves killed before their
// rename: those of its own name pattern only, and only when older than maxAge, so that a save
// still running elsewhere keeps its file. Returns how many were removed.
inline constexpr std::chrono::seconds StaleReplacementAge{60};
int RemoveStaleReplacements(const QString& target, std::chrono::seconds maxAge = StaleReplacementAge);

// Seen before each step of a replacement; answering false makes that step fail as the system
// would. For tests; an empty function removes it. Writes into File() fail through the transfer
// hook of the byte routines.
enum class ReplaceStep { Create, Sync, Rename };
using ReplaceStepHook = std::function<bool(ReplaceStep step)>;
void SetReplaceStepHook(ReplaceStepHook hook);

} // namespace platform
