// Reading 1,000 MP3 files from the page cache with MP3Info, against the floor of opening a file
// and reading its first two 2,048-byte blocks, and against libavformat's open plus stream info.
// The files: plain CBR with an ID3v1 tag, VBR with a 64 kB ID3v2.3 tag, CBR behind a 256 kB
// ID3v2.4 tag with a footer, and streams with junk before the first frame.
#include "audio/MP3Info.h"

#include "tests/audio/Mp3Synth.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}

namespace {

// Times three ways of reading the same synthetic MP3 files and gives the results per file, so that
// runs over 250 and over 1,000 files compare. The corpus is written once, on the first call of
// Files(), and kept for the later benchmarks. Each benchmark picks its paths through OfKind before
// its timed loop, which keeps the building out of the figures, and hands its totals to
// PerFileCounters at the end.
constexpr int kFiles = 1000;

// Kinds of file, a quarter of the corpus each.
enum Kind { PlainWithId3v1, VbrBehind64kTag, Behind256kTag, JunkBeforeTheFrame, AllKinds };

// Owns the files: the directory is deleted with this object, so the paths hold only as long as it
// lives.
struct Corpus {
    QTemporaryDir dir;
    QStringList paths;
};

// A file's kind is its index modulo 4, the order in which Files() fills the list. Kind 1 takes
// indices 1, 5, ... 997, which is 250 paths.
QStringList OfKind(const Corpus& c, int64_t kind)
{
    if (kind == AllKinds)
        return c.paths;
    QStringList out;
    for (int i = int(kind); i < c.paths.size(); i += 4)
        out << c.paths[i];
    return out;
}

const Corpus& Files()
{
    static Corpus corpus = [] {
        Corpus c;
        const mp3synth::Header cbr;
        for (int i = 0; i < kFiles; ++i) {
            QByteArray bytes;
            switch (i % 4) {
            case PlainWithId3v1: bytes = mp3synth::Frames(cbr, 417, 120) + mp3synth::Id3v1(); break;
            case VbrBehind64kTag: {
                QByteArray audio = mp3synth::Frames(cbr, 417, 120);
                // Written before the tag goes in front, while offsets still count from the first
                // frame and the size is the audio's alone.
                mp3synth::PutXing(audio, 36, "Xing", 15, 120, uint32_t(audio.size()));
                bytes = mp3synth::Id3v2(3, 64 * 1024, false, '\x5A') + audio;
                break;
            }
            case Behind256kTag: bytes = mp3synth::Id3v2(4, 256 * 1024, true, '\xFF') + mp3synth::Frames(cbr, 417, 120); break;
            default: // junk 0xFF bytes: every one starts a candidate header
                // Here i runs 3, 7, ... 999, so the junk is 3,003 to 3,999 bytes long and the
                // first frame starts at a different offset in each file.
                bytes = QByteArray(3000 + i, '\xFF') + mp3synth::Frames(cbr, 417, 120); break;
            }
            const QString path = c.dir.filePath(QStringLiteral("song%1.mp3").arg(i, 4, 10, QLatin1Char('0')));
            mp3synth::WriteFile(path, bytes);
            c.paths << path;
        }
        // Into the page cache.
        for (const QString& p : c.paths) {
            QFile f(p);
            if (f.open(QIODevice::ReadOnly))
                benchmark::DoNotOptimize(f.readAll().size());
        }
        return c;
    }();
    return corpus;
}

void PerFileCounters(benchmark::State& state, int64_t files_, int64_t bytes, int64_t seeks)
{
    const double files = double(state.iterations()) * double(files_);
    // Rate and invert together give time per file: 2,500 files in 5 s show as 2 ms.
    state.counters["per_file"] = benchmark::Counter(files, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["bytes_per_file"] = double(bytes) / files;
    // A negative count means seeks were not measured, and the counter is left out rather than
    // shown as zero.
    if (seeks >= 0)
        state.counters["seeks_per_file"] = double(seeks) / files;
    state.SetItemsProcessed(int64_t(files));
}

void BM_ReadMP3Info(benchmark::State& state)
{
    const QStringList paths = OfKind(Files(), state.range(0));
    MP3Info info;
    int64_t bytes = 0, seeks = 0;
    for (auto _ : state) {
        for (const QString& p : paths) {
            benchmark::DoNotOptimize(info.ReadMP3Info(p));
            bytes += info.LastIoStats().BytesRead;
            seeks += info.LastIoStats().Seeks;
        }
    }
    PerFileCounters(state, paths.size(), bytes, seeks);
}
// The range includes AllKinds, so a fifth run covers the whole corpus.
BENCHMARK(BM_ReadMP3Info)->Unit(benchmark::kMillisecond)->DenseRange(PlainWithId3v1, AllKinds);

void BM_OpenAndReadTwoBlocks(benchmark::State& state)
{
    const QStringList paths = OfKind(Files(), AllKinds);
    char block[2048];
    int64_t bytes = 0;
    for (auto _ : state) {
        for (const QString& p : paths) {
            QFile f(p);
            // Unbuffered, since QFile's own buffer could otherwise fetch more than the 2,048 bytes
            // asked for.
            if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
                continue;
            bytes += f.read(block, sizeof block);
            bytes += f.read(block, sizeof block);
            benchmark::DoNotOptimize(block);
        }
    }
    PerFileCounters(state, paths.size(), bytes, -1);
}
BENCHMARK(BM_OpenAndReadTwoBlocks)->Unit(benchmark::kMillisecond);

void BM_AvformatOpenAndStreamInfo(benchmark::State& state)
{
    const QStringList paths = OfKind(Files(), state.range(0));
    av_log_set_level(AV_LOG_QUIET);
    for (auto _ : state) {
        for (const QString& p : paths) {
            AVFormatContext* ctx = nullptr;
            // On failure libavformat frees the context itself, so skipping the file leaks nothing.
            // The "file:" prefix keeps a colon in the path from being read as a protocol.
            if (avformat_open_input(&ctx, ("file:" + QFile::encodeName(p)).constData(), nullptr, nullptr) < 0)
                continue;
            benchmark::DoNotOptimize(avformat_find_stream_info(ctx, nullptr));
            benchmark::DoNotOptimize(ctx->duration);
            avformat_close_input(&ctx);
        }
    }
    // The bytes read are not counted here, so the zero passed only fills the argument and its
    // counter is removed again.
    PerFileCounters(state, paths.size(), 0, -1);
    state.counters.erase("bytes_per_file");
}
// One pass over each single kind, without the run over the whole corpus.
BENCHMARK(BM_AvformatOpenAndStreamInfo)->Unit(benchmark::kMillisecond)->DenseRange(PlainWithId3v1, JunkBeforeTheFrame)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
