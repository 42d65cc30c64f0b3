#pragma once
// Small helpers shared by the builder tests: files, and running the independent tools.
#include "project/BuildConfig.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>

namespace buildertest {

inline QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

inline bool WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

struct ToolResult {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs a program with arguments (never through a shell), at most 60 s.
inline ToolResult RunTool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    ToolResult r;
    if (!p.waitForStarted(10000) || !p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished(5000);
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

inline QString PeFixture(const char* name)
{
    return QStringLiteral(KOVEX_PE_FIXTURE_DIR "/") + QString::fromLatin1(name);
}

inline uint32_t U32LE(const QByteArray& b, qsizetype at)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<uint8_t>(b.at(at + i));
    return v;
}

inline uint32_t U32BE(const QByteArray& b, qsizetype at)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v = (v << 8) | static_cast<uint8_t>(b.at(at + i));
    return v;
}

inline uint16_t U16LE(const QByteArray& b, qsizetype at)
{
    return static_cast<uint16_t>(static_cast<uint8_t>(b.at(at)) | (static_cast<uint8_t>(b.at(at + 1)) << 8));
}

inline void PutU32LE(QByteArray& b, qsizetype at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

inline void PutU16LE(QByteArray& b, qsizetype at, uint16_t v)
{
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>(v >> 8);
}

// The stream as the player computes it, from the generator's published definition: reseed with
// the seed's single-precision bits, discard one value, then byte i uses the state's top 8 bits.
inline QByteArray ReferenceStream(int n)
{
    const float seed = static_cast<float>(BuildConfig::ScrambleSeed);
    uint32_t b = 0;
    std::memcpy(&b, &seed, 4);
    uint32_t x = (b + (b >> 24)) & 0xFFFFFF;
    auto next = [&] { x = static_cast<uint32_t>((uint64_t{x} * 0x43FD43FD + 0xC39EC3) & 0xFFFFFF); };
    next();
    QByteArray out(n, '\0');
    for (int i = 0; i < n; ++i) {
        next();
        out[i] = static_cast<char>(x >> 16);
    }
    return out;
}

// Undoes the scramble of the first min(size, head) bytes, as the player does.
inline QByteArray Unscramble(QByteArray bytes, int head)
{
    const int n = static_cast<int>(std::min<qsizetype>(bytes.size(), head));
    const QByteArray key = ReferenceStream(n);
    for (int i = 0; i < n; ++i)
        bytes[i] = static_cast<char>(bytes[i] ^ key[i]);
    return bytes;
}

} // namespace buildertest
