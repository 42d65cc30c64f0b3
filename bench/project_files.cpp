// Saving (10,000 and 50,000 photos) and opening (10,000) a project, each photo with a caption and a
// headline, each beside its floor in the same run: reading the file's bytes for opening, writing
// them with fsync and rename for saving. "ratio" is the figure to read; the times alone depend on the machine's load.
#include "BenchSupport.h"
#include "project/ProjectFiles.h"
#include "project/PropertyBagFiles.h"
#include "project/model/AppModel.h"
#include "project/model/ModelDefaults.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

namespace {

// Builds a large project in memory, stores it to a property bag and times the trip to disk and
// back, alternating with plain file work on the same number of bytes. Saving goes from model to
// bag to file; opening goes from file to bag to a fresh model, whose photo count is then checked.
// Opening also measures, once and before the timed loop, how far the process's memory rises. A
// failed step in either direction marks the run as an error.
constexpr int kPhotos = 10000;

AppModel BigProject(const QString& appDir, int photos = kPhotos)
{
    AppModel m;
    m.Env.AppDir = appDir;
    m.Editor.IsSettingsOnlyLoad = false;
    for (int i = 1; i <= photos; ++i) {
        // The count goes up first, so that the arrays have a slot i when it is filled below. The
        // arrays are used from 1, while ImgList is appended to from 0: photo i is ImgList[i - 1].
        ++m.Photos.NowI;
        GrowPhotoArrays(m);
        // Padded to five digits, so photo 42 is IMG_00042.jpg and all paths have the same length
        // up to 50,000 photos.
        const QString path = QString("/home/user/图片/旅行/2024/IMG_%1.jpg").arg(i, 5, 10, QChar('0'));
        m.Photos.ImgNames[i] = path;
        m.Photos.ImgList.append(path);
        m.Photos.ImgCaption[i] = QString("第%1张：海边的日落，和朋友们一起").arg(i);
        m.Photos.ImgHeadline[i] = QString("美好时光 %1").arg(i);
        m.Photos.SlideDuration[i] = 5.5f;
        m.Photos.ImgPosX[i] = i % 300;
    }
    for (int i = 1; i <= 20; ++i) {
        ++m.Songs.NowM;
        m.Songs.SongDuration.ReDimPreserve(m.Songs.NowM, 1);
        m.Songs.SongDuration[i] = 200.0f;
        m.Songs.MusicList.append(QString("/home/user/音乐/%1.mp3").arg(i));
    }
    return m;
}

// A "Vm...:" figure of /proc/self/status in megabytes.
double StatusMegabytes(const char* field)
{
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f)
        return 0;
    char line[256];
    double kb = 0;
    const size_t n = std::strlen(field);
    // The number follows the field's name and one separator; atof skips the blanks and stops at
    // the unit. "VmRSS:   20480 kB" gives 20480, returned as 20.
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, field, n) == 0)
            kb = std::atof(line + n + 1);
    std::fclose(f);
    return kb / 1024.0;
}

// How far the resident size rose above where it stood while run() ran.
template <typename F>
double PeakRiseMegabytes(F run)
{
    // Gives freed heap pages back to the system first. Otherwise run() could reuse them without
    // raising the resident size, and the rise would read too low.
    malloc_trim(0);
    FILE* f = std::fopen("/proc/self/clear_refs", "w");
    if (f) {
        std::fputs("5", f); // restarts the peak at the present size
        std::fclose(f);
    }
    const double before = StatusMegabytes("VmRSS:");
    run();
    return StatusMegabytes("VmHWM:") - before;
}

// The steps run in order and stop at the first failure. The count must equal kPhotos, so this only
// accepts a project built with the default size.
bool OpenInto(AppModel& t, const QString& path)
{
    t.Editor.IsSettingsOnlyLoad = false;
    return basPropertyBag::LoadBagFromFile(t, path) && LoadProjectFromBag(t) && t.Photos.NowI == kPhotos;
}

// The floor of saving: the bytes written to a new file, made durable and renamed over the old.
bool WriteSyncRename(const QByteArray& bytes, const QString& path)
{
    const QByteArray tmp = QFile::encodeName(path + ".tmp");
    const int fd = ::open(tmp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    // A short write counts as a failure, and fsync runs only after a full one.
    const bool ok = ::write(fd, bytes.constData(), static_cast<size_t>(bytes.size())) == bytes.size() && ::fsync(fd) == 0;
    ::close(fd);
    // The rename comes after the sync, so the old name never points at data that is not yet on
    // disk.
    return ok && ::rename(tmp.constData(), QFile::encodeName(path).constData()) == 0;
}

void BM_SaveProject(benchmark::State& state)
{
    QTemporaryDir dir;
    AppModel m = BigProject(dir.path() + "/", static_cast<int>(state.range(0)));
    const QString path = dir.filePath("big.kvx");
    const QString floorPath = dir.filePath("floor.kvx");
    // Stored once untimed to get the bytes the floor writes, so both sides write the same content.
    // The timed work stores the model again, so its time includes building the bag.
    StoreProjectToBag(m);
    const QByteArray bytes = m.PropBag.Contents();
    m.PropBag.Clear();
    FloorPairs pairs;
    for (auto _ : state) {
        bool ok = true;
        pairs.Work([&] {
            StoreProjectToBag(m);
            ok = basPropertyBag::SaveBagToFile(m, path);
        });
        // The floor stands before "&& ok" so that it runs even when the save failed.
        pairs.Floor([&] { ok = WriteSyncRename(bytes, floorPath) && ok; });
        if (!ok)
            state.SkipWithError("the project was not saved");
        pairs.EndPair(state);
    }
    pairs.Report(state);
    state.counters["file_MB"] = static_cast<double>(QFileInfo(path).size()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_SaveProject)->Arg(kPhotos)->Arg(50000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(9);

void BM_OpenProject(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("big.kvx");
    {
        // The source model lives in its own block, so it is gone before the memory measurement
        // starts.
        AppModel m = BigProject(dir.path() + "/");
        StoreProjectToBag(m);
        basPropertyBag::SaveBagToFile(m, path);
    }
    const double fileMegabytes = static_cast<double>(QFileInfo(path).size()) / (1024.0 * 1024.0);
    const double rise = PeakRiseMegabytes([&] {
        AppModel t;
        OpenInto(t, path);
    });
    FloorPairs pairs;
    for (auto _ : state) {
        bool ok = true;
        pairs.Work([&] {
            // Declared inside the timed work, so building and destroying the model count towards
            // opening.
            AppModel t;
            ok = OpenInto(t, path);
            benchmark::DoNotOptimize(t.Photos.NowI);
        });
        pairs.Floor([&] {
            QFile f(path);
            const QByteArray bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
            benchmark::DoNotOptimize(bytes.constData());
            ok = ok && bytes.size() > 0;
        });
        if (!ok)
            state.SkipWithError("the project did not load");
        pairs.EndPair(state);
    }
    pairs.Report(state);
    state.counters["file_MB"] = fileMegabytes;
    state.counters["peak_rise_MB"] = rise;
    state.counters["peak_per_file"] = rise / fileMegabytes;
}
BENCHMARK(BM_OpenProject)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(9);

} // namespace

int main(int argc, char** argv) { return RunBenchmarks<QCoreApplication>(argc, argv); }
