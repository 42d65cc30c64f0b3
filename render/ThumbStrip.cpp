#include "render/ThumbStrip.h"

#include "project/model/AppModel.h"
#include "render/ColorUtil.h"
#include "render/PictureLoad.h"
#include "render/ReEncode.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QPainter>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <condition_variable>
#ifdef __linux__
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace {

QColor ButtonFace() { return render::QColorFromBgr(render::TranslateColor(render::SysColorButtonFace)); }

QImage EmptyCell(QSize cell, const QColor& back)
{
    QImage image(cell.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(back);
    return image;
}

// Decoding threads give way to the window's thread when the processor is contended, so that
// building thumbnails never makes the window wait for a time slice.
void YieldToTheWindow()
{
#ifdef __linux__
    thread_local bool lowered = false;
    if (!lowered) {
        setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
        lowered = true;
    }
#endif
}

struct ThumbJob {
    int Photo = 0;
    QString Path;
    QString File; // photos beyond the hundredth: the JPEG to write
};

// The decoding threads, kept for the program's life: the window's thread never waits for a
// worker to wind down (at low priority on a busy machine that can take tens of milliseconds).
QThreadPool& ThumbPool()
{
    static QThreadPool pool;
    static const bool sized = [] {
        pool.setMaxThreadCount(std::max(1, QThread::idealThreadCount() - 1)); // one core stays with the window
        return true;
    }();
    (void)sized;
    return pool;
}

// Renders the jobs' thumbnails on the pool; Take hands them out in job order, keeping the calling
// thread's events running while it waits, and also between results that are already finished: a
// run of them (after one slow file) must not hold the window for the whole run.
class ThumbWorkers {
public:
    // The longest the window's thread applies finished thumbnails without an event-loop turn.
    static constexpr qint64 SliceMs = 8;

    ThumbWorkers(const std::vector<ThumbJob>& jobs, QSize cell, uint32_t backColor)
        : shared_(std::make_shared<Shared>())
    {
        shared_->Results.resize(jobs.size());
        shared_->Waker = &waker_;
        sinceTurn_.start();
        for (size_t j = 0; j < jobs.size(); ++j) {
            ThumbPool().start([shared = shared_, j, job = jobs[j], cell, backColor, this] {
                if (shared->Abandoned)
                    return;
                YieldToTheWindow();
                QImage thumb = RenderThumbnail(job.Path, cell, backColor);
                if (!job.File.isEmpty())
                    basGdiPlus::SaveBitmapAsJpeg(thumb, job.File, basGdiPlus::JpegQualityThumbnail);
                std::lock_guard<std::mutex> lock(shared->Mutex);
                shared->Results[j] = std::move(thumb);
                shared->Ready.notify_all();
                // Under the lock: the waker (and with it this object) is gone once it reads null.
                if (shared->Waker)
                    QMetaObject::invokeMethod(shared->Waker, [this] { WakeLoop(); }, Qt::QueuedConnection);
            });
        }
    }
    ~ThumbWorkers()
    {
        std::lock_guard<std::mutex> lock(shared_->Mutex);
        shared_->Waker = nullptr;
        shared_->Abandoned = true; // jobs not started yet are dropped
    }
    ThumbWorkers(const ThumbWorkers&) = delete;
    ThumbWorkers& operator=(const ThumbWorkers&) = delete;

    QImage Take(size_t j)
    {
        const bool pumpEvents =
            QCoreApplication::instance() != nullptr && QThread::currentThread() == QCoreApplication::instance()->thread();
        if (pumpEvents && sinceTurn_.elapsed() >= SliceMs) {
            QCoreApplication::processEvents();
            sinceTurn_.restart();
        }
        std::unique_lock<std::mutex> lock(shared_->Mutex);
        while (!shared_->Results[j]) {
            if (!pumpEvents) {
                shared_->Ready.wait(lock);
                continue;
            }
            // Sleeps in the event loop until a worker posts its wake-up; the result is checked
            // again first, as a wake-up may have been taken by an earlier wait.
            QEventLoop loop;
            loop_ = &loop;
            lock.unlock();
            loop.exec();
            sinceTurn_.restart();
            lock.lock();
            loop_ = nullptr;
        }
        QImage out = std::move(*shared_->Results[j]);
        shared_->Results[j].reset();
        return out;
    }

private:
    // What the workers may still touch after this object is gone.
    struct Shared {
        std::mutex Mutex;
        std::condition_variable Ready;
        std::vector<std::optional<QImage>> Results;
        QObject* Waker = nullptr;
        std::atomic<bool> Abandoned{false};
    };

    void WakeLoop()
    {
        // On the calling thread, as the waker lives there; its queued calls die with it.
        if (loop_)
            loop_->quit();
    }

    std::shared_ptr<Shared> shared_;
    QEventLoop* loop_ = nullptr;
    QElapsedTimer sinceTurn_;
    QObject waker_;
};

} // namespace

void CreateThumbCache(AppModel& model, ThumbSurfaces& surfaces, int cellWidth, int cellHeight)
{
    model.Thumbs.Reset(cellWidth, cellHeight);
    const QColor back = ButtonFace();
    const QSize cell(cellWidth, cellHeight);
    surfaces.PicMemoryDC = EmptyCell(QSize(ThumbCache::GridColumns * cellWidth, (ThumbCache::CellCount / ThumbCache::GridColumns) * cellHeight), back);
    for (QImage& slot : surfaces.PicList)
        slot = EmptyCell(cell, back);
    for (QString& label : surfaces.LblNum)
        label.clear();
    surfaces.SelectionVisible = false;
}

QString ThumbnailFile(const AppModel& model, int n)
{
    return model.Env.AppDir + QStringLiteral("Temp/") + QString::number(n) + QStringLiteral(".jpg");
}

QImage RenderThumbnail(const QString& path, QSize cell, uint32_t backColor)
{
    QImage thumb = EmptyCell(cell, render::QColorFromBgr(backColor));
    render::DrawPictureByExtension(thumb, path, 0, 0, 0);
    return thumb;
}

namespace {

void CopyCellToSlot(const ThumbCache& cache, ThumbSurfaces& surfaces, int photo, int slot)
{
    const QRect cell(cache.ThumbCellX[photo], cache.ThumbCellY[photo], cache.ThumbCellWidth, cache.ThumbCellHeight);
    surfaces.PicList[static_cast<size_t>(slot)] = surfaces.PicMemoryDC.copy(cell);
}

} // namespace

void BuildThumbnails(AppModel& model, ThumbSurfaces& surfaces, const ThumbBuildHooks& hooks)
{
    PhotoEntry& photos = model.Photos;
    const int nowI = std::min<int>(photos.NowI, static_cast<int>(photos.ImgList.size()));
    if (nowI <= 0)
        return;
    BusyLock busy(model.Editor);
    if (nowI > ThumbCache::StripSlots && hooks.SetScrollMax)
        hooks.SetScrollMax(nowI);

    ThumbCache& cache = model.Thumbs;
    const QSize cell(cache.ThumbCellWidth, cache.ThumbCellHeight);
    std::vector<ThumbJob> jobs;
    for (int i = 1; i <= nowI; ++i) {
        if (i <= ThumbCache::CellCount) {
            if (cache.ThumbCellPhoto[i] == 0)
                jobs.push_back(ThumbJob{i, photos.ImgList[i - 1], QString()});
        } else if (const QString file = ThumbnailFile(model, i); !QFileInfo::exists(file)) {
            jobs.push_back(ThumbJob{i, photos.ImgList[i - 1], file});
        }
    }

    const bool started = !jobs.empty();
    if (started) {
        QDir().mkpath(model.Env.AppDir + QStringLiteral("Temp"));
        if (hooks.Started)
            hooks.Started();
    }
    {
        ThumbWorkers workers(jobs, cell, render::TranslateColor(render::SysColorButtonFace));
        const int first = started ? jobs.front().Photo : 0;
        size_t next = 0;
        for (int i = 1; i <= nowI; ++i) {
            if (next < jobs.size() && jobs[next].Photo == i) {
                const QImage thumb = workers.Take(next);
                // Events ran while waiting: apply only to the photo the thumbnail was made from.
                const bool samePhoto = i <= photos.NowI && i <= photos.ImgList.size() && photos.ImgList[i - 1] == jobs[next].Path;
                if (samePhoto && i <= ThumbCache::CellCount) {
                    QPainter p(&surfaces.PicMemoryDC);
                    p.setCompositionMode(QPainter::CompositionMode_Source);
                    p.drawImage(cache.ThumbCellX[i], cache.ThumbCellY[i], thumb);
                    cache.ThumbCellPhoto[i] = i;
                }
                ++next;
                if (hooks.Progress)
                    hooks.Progress(static_cast<double>(next) / (nowI - first + 1) * 100.0);
            }
            if (i <= ThumbCache::StripSlots && cache.StripPhotoMap[static_cast<size_t>(i - 1)] == 0) {
                CopyCellToSlot(cache, surfaces, i, i - 1);
                cache.StripPhotoMap[static_cast<size_t>(i - 1)] = i;
                if (hooks.SlotChanged)
                    hooks.SlotChanged(i - 1);
            }
        }
    }
    if (started && hooks.Finished)
        hooks.Finished();

    const bool selected = hooks.HasListSelection ? hooks.HasListSelection() : model.Editor.CurrentPhoto != 0;
    if (!selected) {
        model.Editor.CurrentPhoto = 1;
        ShowThumbnailSelection(surfaces, 0);
        model.Editor.EnableListClick = true;
        if (hooks.SelectFirstPhoto)
            hooks.SelectFirstPhoto();
    }
}

void RefreshThumbnailStrip(AppModel& model, ThumbSurfaces& surfaces, int scrollValue)
{
    ThumbCache& cache = model.Thumbs;
    const QColor back = ButtonFace();
    const QSize cell(cache.ThumbCellWidth, cache.ThumbCellHeight);
    int currentSlot = -1;
    for (int k = 0; k < ThumbCache::StripSlots; ++k) {
        const int p = scrollValue - 6 + k;
        QImage& slot = surfaces.PicList[static_cast<size_t>(k)];
        int32_t& shown = cache.StripPhotoMap[static_cast<size_t>(k)];
        if (p > ThumbCache::CellCount) {
            slot = EmptyCell(cell, back);
            basPubicSubs::LoadPictureByExtension(ThumbnailFile(model, p), slot);
            shown = p;
        } else if (p >= 1 && cache.ThumbCellPhoto[p] != 0) {
            CopyCellToSlot(cache, surfaces, p, k);
            shown = p;
        } else {
            slot = EmptyCell(cell, back);
            shown = 0;
        }
        surfaces.LblNum[static_cast<size_t>(k)] = QString::number(p);
        if (currentSlot < 0 && shown != 0 && shown == model.Editor.CurrentPhoto)
            currentSlot = k;
    }
    if (model.Photos.NowI > 0 && model.Editor.CurrentPhoto > 0 && currentSlot >= 0) {
        ShowThumbnailSelection(surfaces, currentSlot);
        model.Editor.SelectedStripSlot = currentSlot;
    } else {
        surfaces.SelectionVisible = false;
    }
}

void ShowThumbnailSelection(ThumbSurfaces& surfaces, int slot)
{
    if (slot < 0 || slot >= ThumbCache::StripSlots)
        return;
    const QRect r = surfaces.SlotTwips[static_cast<size_t>(slot)];
    const int L = r.x(), T = r.y(), W = r.width(), H = r.height();
    surfaces.Lnn[0] = {L - 20, L - 20, T - 30, T + H + 10};
    surfaces.Lnn[1] = {L + W + 10, L + W + 10, T - 30, T + H + 10};
    surfaces.Lnn[2] = {L - 30, L + W + 10, T - 20, T - 20};
    surfaces.Lnn[3] = {L - 30, L + W + 10, T + H + 10, T + H + 10};
    surfaces.SelectionVisible = true;
}

PicListKeyAction PicList_KeyDown(const AppModel& model, int keyCode)
{
    const int count = model.Photos.NowI;
    const int current = model.Editor.CurrentPhoto;
    if (count <= 0 || model.Editor.IsBusy || model.Photos.ImgList.isEmpty())
        return {};
    auto select = [](int photo) { return PicListKeyAction{PicListKeyAction::SelectPhoto, photo}; };
    switch (keyCode) {
    case 33: // Page Up
        return current >= 2 ? select(std::max(1, current - 7)) : PicListKeyAction{};
    case 34: // Page Down
        return current < count ? select(std::min(count, current + 7)) : PicListKeyAction{};
    case 35: // End
        return current < count ? select(count) : PicListKeyAction{};
    case 36: // Home
        return current >= 2 ? select(1) : PicListKeyAction{};
    case 37: // Left
    case 38: // Up
        return current >= 2 ? select(current - 1) : PicListKeyAction{};
    case 39: // Right
    case 40: // Down
        return current < count ? select(current + 1) : PicListKeyAction{};
    case 46: // Delete
        return PicListKeyAction{PicListKeyAction::RemoveSelected, 0};
    default:
        return {};
    }
}
