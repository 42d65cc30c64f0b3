#pragma once
// Small pieces the window tests share: counting the pixels two canvases differ in, and a short
// WAV song to add.
#include <QByteArray>
#include <QDataStream>
#include <QFile>
#include <QImage>
#include <QString>

// Pixels that differ; every pixel when the sizes differ.
inline int DifferentPixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return a.width() * a.height();
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

// A mono 16-bit WAV of the given seconds (a quiet tone). False when it could not be written.
inline bool WriteToneWav(const QString& path, int seconds)
{
    const int rate = 8000;
    QByteArray file;
    QDataStream h(&file, QIODevice::WriteOnly);
    h.setByteOrder(QDataStream::LittleEndian);
    const quint32 bytes = static_cast<quint32>(rate * seconds * 2);
    h.writeRawData("RIFF", 4);
    h << static_cast<quint32>(36 + bytes);
    h.writeRawData("WAVEfmt ", 8);
    h << quint32(16) << quint16(1) << quint16(1) << quint32(rate) << quint32(rate * 2) << quint16(2) << quint16(16);
    h.writeRawData("data", 4);
    h << bytes;
    for (int i = 0; i < rate * seconds; ++i)
        h << static_cast<qint16>((i % 40) * 100 - 2000);
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(file) == file.size();
}
