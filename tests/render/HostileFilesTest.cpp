// Every fixture cut short at many lengths and with bytes flipped: the probe, the drawing by
// extension and the re-encoder must neither crash nor read past the data (run under the
// sanitizers), and a file the probe rejects must draw nothing.
#include "TestData.h"
#include "TestPrinters.h"
#include "render/ImageProbe.h"
#include "render/PictureLoad.h"
#include "render/ReEncode.h"

#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Feeds damaged copies of the stored fixtures to the probe, the drawing and the re-encoder, which
// pass by returning. Each copy is damaged in memory, written over one temporary file and handed to
// Exercise, whose results are not compared with anything. A second test draws the files kept under
// an invalid folder and looks for a changed pixel.
QStringList Fixtures()
{
    QStringList out;
    for (const char* folder : {"bmp", "png", "jpeg", "gif", "tiff", "tga", "pcx"}) {
        QDirIterator it(QStringLiteral(KOVEX_TEST_DATA_DIR "/") + QLatin1String(folder), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString f = it.next();
            if (!f.endsWith(QLatin1String(".ppm")) && !f.endsWith(QLatin1String(".pgm")) && !f.endsWith(QLatin1String(".sh")))
                out << f;
        }
    }
    // Directory iteration has no fixed order, and the random bytes are dealt out in file order, so
    // sorting keeps a failure repeatable.
    out.sort();
    return out;
}

// Probes, draws in every mode and re-encodes one file.
void Exercise(const QString& path)
{
    const ProbeResult p = basGdiPlus::GetImageInfo(path, true);
    QImage box(24, 16, QImage::Format_RGB32);
    for (int mode = 0; mode <= 4; ++mode)
        render::DrawPictureByExtension(box, path, mode, 0, 0);
    if (p.IsKnown()) {
        QByteArray bytes;
        basGdiPlus::ConvertImageToBytes(path, bytes, p.ProbeFormat, QStringLiteral("PNG"), p.ProbeWidth, p.ProbeHeight, 94);
    }
}

TEST(HostileFiles, TruncatedAndCorruptedFixtures)
{
    const QStringList files = Fixtures();
    ASSERT_GT(files.size(), 60);
    QTemporaryDir dir;
    uint32_t seed = 12345;
    auto next = [&seed]() { return seed = seed * 1103515245u + 12345u; };
    int cases = 0;
    for (const QString& file : files) {
        QFile in(file);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        const QByteArray whole = in.readAll();
        // The extension decides the loader, so keep it.
        const QString target = dir.filePath(QStringLiteral("cut.") + file.right(3));
        auto run = [&](const QByteArray& bytes) {
            QFile out(target);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(bytes);
            out.close();
            Exercise(target);
            ++cases;
        };
        // 18 and 128 bytes are the full TGA and PCX headers; 17 and 127 stop one byte short.
        // Lengths a file does not reach are skipped: a 100-byte file is cut to 0, 1, 17, 18, 30,
        // 50 and 99 bytes.
        for (qsizetype n : {qsizetype(0), qsizetype(1), qsizetype(17), qsizetype(18), qsizetype(30), qsizetype(127),
                            qsizetype(128), whole.size() / 2, whole.size() - 1})
            if (n >= 0 && n < whole.size())
                run(whole.left(n));
        for (int k = 0; k < 6; ++k) {
            QByteArray flipped = whole;
            for (int j = 0; j < 3; ++j) {
                // Damage stays in the first 160 bytes, where the headers lie, or anywhere in a
                // shorter file.
                const qsizetype at = qsizetype(next() % uint32_t(std::min<qsizetype>(flipped.size(), 160)));
                // Takes bits 16 to 23, because the lowest bits of this kind of generator repeat
                // after a few steps.
                flipped[at] = char(next() >> 16);
            }
            run(flipped);
        }
    }
    EXPECT_GT(cases, 600);
}

TEST(HostileFiles, RejectedTgaAndPcxDrawNothing)
{
    for (const QString& file : Fixtures()) {
        if (!file.contains(QLatin1String("/invalid/")))
            continue;
        QImage box(24, 16, QImage::Format_RGB32);
        box.fill(Qt::magenta);
        // The box is not refilled between modes, so one look afterwards shows a draw over the
        // centre by any of the five.
        for (int mode = 0; mode <= 4; ++mode)
            render::DrawPictureByExtension(box, file, mode, 0, 0);
        EXPECT_EQ(box.pixel(12, 8), QColor(Qt::magenta).rgb()) << file.toStdString();
    }
}

} // namespace
