// Probing 1,000 picture files of every supported format (headers only).
#include "render/ImageProbe.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Times the recognition of small files in seven formats. The constructor writes one original per
// format, through Qt or byte by byte, then copies them in rotation and records the paths. The
// benchmark hands each path to GetImageInfo and reports an error unless all come back known. The
// files live in the set's temporary directory, so the paths are good only as long as the set is.
struct ProbeSet {
    QTemporaryDir dir;
    QStringList paths;

    ProbeSet()
    {
        // Each format written once, then copied under 1,000 names.
        QImage img(640, 480, QImage::Format_RGB32);
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                img.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
        QStringList originals;
        for (const char* f : {"png", "jpg", "bmp", "tif"}) {
            const QString p = dir.filePath(QStringLiteral("src.") + QLatin1String(f));
            img.save(p);
            originals << p;
        }
        // Qt writes no GIF: the smallest one, 1 x 1 pixel.
        QFile g(dir.filePath("src.gif"));
        g.open(QIODevice::WriteOnly);
        g.write(QByteArray::fromHex("47494638396101000100800000000000ffffff21f90401000000002c00000000010001000002024401003b"));
        g.close();
        originals << g.fileName();
        // An 18-byte TGA header, uncompressed true colour. Sizes are little-endian: width 0x80 + 2
        // * 256 = 640, height 0xE0 + 1 * 256 = 480.
        QByteArray tga(18, '\0');
        tga[2] = 2;
        tga[12] = char(0x80);
        tga[13] = 2;
        tga[14] = char(0xE0);
        tga[15] = 1;
        tga[16] = 24;
        tga += QByteArray(640 * 480 * 3, '\x40');
        QFile t(dir.filePath("src.tga"));
        t.open(QIODevice::WriteOnly);
        t.write(tga);
        t.close();
        originals << t.fileName();
        QByteArray pcx(128, '\0'); // 8 bits, one plane, 640 x 480, uncompressed
        pcx[0] = 10;
        pcx[1] = 5;
        pcx[3] = 8;
        // Last column and row, inclusive: 0x7F + 2 * 256 = 639 and 0xDF + 1 * 256 = 479.
        pcx[8] = char(0x7F);
        pcx[9] = 2;
        pcx[10] = char(0xDF);
        pcx[11] = 1;
        pcx[65] = 1;
        pcx[66] = char(0x80);
        pcx[67] = 2;
        pcx += QByteArray(640 * 480, '\x40');
        QFile x(dir.filePath("src.pcx"));
        x.open(QIODevice::WriteOnly);
        x.write(pcx);
        x.close();
        originals << x.fileName();
        for (int i = 0; i < 1000; ++i) {
            const QString& src = originals[i % originals.size()];
            // right(3) works because every extension here has three letters; i = 8 gives pic8.jpg.
            const QString p = dir.filePath(QStringLiteral("pic%1.%2").arg(i).arg(src.right(3)));
            QFile::copy(src, p);
            paths << p;
        }
    }
};

void BM_Probe1000Files(benchmark::State& state)
{
    // Static, because the library may call this function several times while it settles the
    // iteration count.
    static ProbeSet set;
    for (auto _ : state) {
        int known = 0;
        for (const QString& p : set.paths)
            known += basGdiPlus::GetImageInfo(p, true).IsKnown() ? 1 : 0;
        benchmark::DoNotOptimize(known);
        if (known != set.paths.size())
            state.SkipWithError("a file was not recognised");
    }
    state.SetItemsProcessed(state.iterations() * set.paths.size());
}
BENCHMARK(BM_Probe1000Files)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
