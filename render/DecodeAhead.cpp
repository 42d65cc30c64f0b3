/*
 * Holds at most one decoded or pending picture in slot, which the requester fills and the drawing
 * later empties. The worker and the taker share the job through a shared_ptr, so it outlives its
 * place in the slot. slotMutex guards the slot; the job's own mutex guards its image and done
 * flag, and the taker waits on that one with slotMutex released.
 */
#include "render/DecodeAhead.h"

#include "render/PictureDraw.h"

#include <QDateTime>
#include <QFileInfo>
#include <QThreadPool>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace render {

namespace {

struct FileStamp {
    qint64 size = -1;
    QDateTime modified;
    bool operator==(const FileStamp&) const = default;
};

FileStamp StampOf(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() ? FileStamp{info.size(), info.lastModified()} : FileStamp{};
}

// path, box, mode and stamp are set before the job is shared and not changed after; dropped is
// atomic because the worker reads it without slotMutex.
struct AheadJob {
    QString path;
    QSize box;
    int32_t mode = 0;
    FileStamp stamp;
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    CodecImage image;
    std::atomic<bool> dropped{false}; // replaced or forgotten: nobody will take it
};

std::mutex slotMutex;
std::shared_ptr<AheadJob> slot;

// One thread of its own: the thumbnail pool may be busy with the very photos being added.
QThreadPool& AheadPool()
{
    static QThreadPool pool;
    static const bool sized = [] {
        pool.setMaxThreadCount(1);
        return true;
    }();
    (void)sized;
    return pool;
}

} // namespace

void DecodeAhead(const QString& path, QSize box, int32_t mode)
{
    auto job = std::make_shared<AheadJob>();
    job->path = path;
    job->box = box;
    job->mode = mode;
    // Taken before decoding starts, so a file changed during the decode also fails the comparison
    // in TakeDecodedAhead.
    job->stamp = StampOf(path);
    {
        std::lock_guard lock(slotMutex);
        if (slot)
            slot->dropped = true;
        slot = job;
    }
    AheadPool().start([job] {
        // Replaced before it began: the drawing waits for the later one, not for this too.
        CodecImage image =
            job->dropped ? CodecImage{} : DecodeCodecFile(job->path, SizeForBox(job->box, job->mode));
        {
            std::lock_guard lock(job->mutex);
            job->image = std::move(image);
            job->done = true;
        }
        job->finished.notify_all();
    });
}

std::optional<CodecImage> TakeDecodedAhead(const QString& path, QSize box, int32_t mode)
{
    std::shared_ptr<AheadJob> job;
    {
        std::lock_guard lock(slotMutex);
        if (!slot || slot->path != path || slot->box != box || slot->mode != mode)
            return std::nullopt;
        // Moving empties the slot, so a second call finds nothing.
        job = std::move(slot);
    }
    std::unique_lock lock(job->mutex);
    job->finished.wait(lock, [&] { return job->done; });
    if (StampOf(path) != job->stamp)
        return std::nullopt;
    return std::move(job->image);
}

void DropDecodedAhead()
{
    {
        std::lock_guard lock(slotMutex);
        if (slot)
            slot->dropped = true;
        slot.reset();
    }
    // clear() discards jobs not yet begun; waitForDone() then waits out one already decoding,
    // which dropped cannot interrupt.
    AheadPool().clear();
    AheadPool().waitForDone();
}

} // namespace render
