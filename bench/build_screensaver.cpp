// Building a screensaver whose packed library is 50 MB, each build paired in the same run with
// copying the same bytes with cp (the floor); "ratio" is the figure to read. While the build
// runs, a zero-interval timer records every turn of the event loop; "max_gap_ms" is the longest
// time the window would have gone without one.
#include "BenchSupport.h"
#include "platform/Prompter.h"
#include "project/Builder.h"
#include "project/Crc32.h"
#include "project/Scramble.h"
#include "project/model/AppModel.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cstring>
#include <random>
#include <thread>

namespace {

// Measures building and previewing a screensaver against a plain file copy. BuildSetup lays out a
// program folder and a filled model once per benchmark, and RunBuild then reuses both for every
// pair, with the prompter and host stubs answering at once. Each pair runs the build first and the
// copy second, and a failure in either skips the benchmark before anything is reported.
constexpr qint64 LibraryBytes = 50 * 1024 * 1024;

// Answers every prompt without waiting, so no dialog time enters the measurement. SaveFile hands
// back target, which must be set before a build asks where to write.
class SilentPrompter : public platform::Prompter {
public:
    platform::MsgResult Message(const QString&, platform::MsgButtons, platform::MsgIcon, const QString&) override
    {
        return platform::MsgResult::Ok;
    }
    QStringList OpenFiles(const platform::FileDialogRequest&) override { return {}; }
    QString SaveFile(const platform::FileDialogRequest&) override { return target; }
    bool OpenWithDesktop(const QString&) override { return true; }
    QString target;
};

// Ignores progress and summaries, so the figures hold no cost of displaying them.
class QuietHost : public BuilderHost {
public:
    bool RequireTwoPhotos() override { return true; }
    void ShowBackgroundOption(int) override {}
    void ShowTransitionsOff() override {}
    void ShowFinish(const FinishSummary&) override {}
    void ShowProgress(float, const QString&) override {}
};

// The fixed seed gives the same bytes on every run. Only whole 8-byte words are filled, so n must
// be a multiple of 8 or the tail stays uninitialized; 20000 gives 2500 words.
QByteArray Noise(qint64 n)
{
    QByteArray b(n, Qt::Uninitialized);
    std::mt19937_64 gen(7);
    for (qint64 i = 0; i + 8 <= n; i += 8) {
        const uint64_t v = gen();
        std::memcpy(b.data() + i, &v, 8);
    }
    return b;
}

// A short write counts as failure too. The parent folder must already exist.
bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// A program folder with a 300 KB player, a small package and the 50 MB library; two photos.
struct BuildSetup {
    QTemporaryDir dir;
    AppModel model;
    QString crc;
    bool ok = false;

    BuildSetup()
    {
        const QString app = dir.path() + "/";
        model.Env.AppDir = app;
        model.Env.D3dxDllPath = app + "d3dx9_42.dll";
        const QByteArray rainbow = Noise(20000);
        // The order matters: the player file must be written before its head is scrambled in
        // place. The first failure stops the chain and leaves ok false.
        ok = WriteFile(app + "Kovex.bfq", Noise(300 * 1024)) &&
             basPubicSubs::ScrambleFileHead(app + "Kovex.bfq", BuildConfig::DefaultScramblePassword) &&
             WriteFile(model.Env.D3dxDllPath, Noise(LibraryBytes)) && WriteFile(app + "gmi.src", rainbow);
        PkgIndex& pkg = model.Pkg;
        pkg.PkgImgCount = 1;
        // These arrays run from 1, so the single entry is index 1. Its size, 20000, is the whole
        // of gmi.src.
        pkg.PkgImgNames.ReDim(1, 1);
        pkg.PkgImgOffSets.ReDim(1, 1);
        pkg.PkgImgSizes.ReDim(1, 1);
        pkg.PkgImgNames[1] = "rainbow.jpg";
        pkg.PkgImgSizes[1] = rainbow.size();
        model.Photos.NowI = 2;
        for (auto* a : {&model.Photos.ImgNames, &model.Photos.ImgCaption, &model.Photos.ImgHeadline})
            a->ReDim(1, 2);
        model.Photos.ImgNames[1] = "/p/1.jpg";
        model.Photos.ImgNames[2] = "/p/2.jpg";
        model.Photos.ImgList = QStringList{"/p/1.jpg", "/p/2.jpg"};
        // Taken after the library is written, and handed to every build as the known checksum.
        crc = basPubicSubs::GetFileCrc32(model.Env.D3dxDllPath);
        // An installed library is older than the settle time of the remembered check.
        std::this_thread::sleep_for(basPubicSubs::FileCrcCheck::SettleTime + std::chrono::milliseconds(100));
    }
};

// The floor: the library's bytes copied by cp.
bool CopyWithCp(const QString& from, const QString& to)
{
    // Arguments go to cp as a list without a shell, so spaces in a path do no harm. The floor
    // includes starting the process, and a copy that takes over 60 seconds counts as failed.
    QProcess cp;
    cp.start("cp", {from, to});
    return cp.waitForFinished(60000) && cp.exitCode() == 0;
}

void RunBuild(benchmark::State& state, bool preview)
{
    BuildSetup setup;
    if (!setup.ok) {
        state.SkipWithError("set-up failed");
        return;
    }
    SilentPrompter prompter;
    prompter.target = setup.dir.path() + "/Output/built.scr";
    const QString copy = setup.dir.path() + "/copy.bin";
    QuietHost host;
    double maxGapMs = 0;
    FloorPairs pairs;
    for (auto _ : state) {
        // Removed outside the timed part, so each build starts without an earlier result.
        QFile::remove(prompter.target);
        EventLoopGapMeter meter;
        BuildOutcome outcome = BuildOutcome::Failed;
        pairs.Work([&] {
            // The meter's timer fires only when the build lets events run. Stop() counts the last
            // stretch as well, so a 400 ms build that never did would show a gap of about 400 ms.
            meter.Start();
            setup.model.Editor.IsPreviewMode = preview;
            outcome = PreviewScreenSaver(setup.model, prompter, host, setup.crc).Outcome;
            meter.Stop();
        });
        if (outcome != (preview ? BuildOutcome::Previewed : BuildOutcome::Built)) {
            state.SkipWithError("build failed");
            return;
        }
        bool copied = false;
        // Likewise untimed, so cp creates its file each time instead of overwriting one.
        QFile::remove(copy);
        pairs.Floor([&] { copied = CopyWithCp(setup.model.Env.D3dxDllPath, copy); });
        if (!copied) {
            state.SkipWithError("cp failed");
            return;
        }
        pairs.EndPair(state);
        maxGapMs = std::max(maxGapMs, meter.MaxGapMs());
    }
    pairs.Report(state);
    // One library per iteration: 9 iterations count 471,859,200 bytes.
    state.SetBytesProcessed(state.iterations() * LibraryBytes);
    state.counters["max_gap_ms"] = maxGapMs;
}

void BM_PreviewScreenSaver(benchmark::State& state) { RunBuild(state, true); }
void BM_BuildScreenSaver(benchmark::State& state) { RunBuild(state, false); }

// Manual time makes the reported time the build's alone, without cp. With nine pairs each median
// is the fifth value in sorted order.
BENCHMARK(BM_PreviewScreenSaver)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(9);
BENCHMARK(BM_BuildScreenSaver)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(9);

} // namespace

int main(int argc, char** argv) { return RunBenchmarks<QCoreApplication>(argc, argv); }
