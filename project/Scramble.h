#pragma once
// The scramble stream of built files: the runtime's generator reseeded with a fixed seed, each
// byte XORed with the whole part of the next value times 256. Running it twice restores the bytes.
#include <QByteArray>
#include <QString>
#include <cstdint>

namespace basPubicSubs {

// XORs n bytes with a fresh stream from the shared generator.
void ScrambleBytes(char* data, int64_t n);

// The first min(size, 256) bytes of buffer, in place; every call starts the stream afresh.
void ScrambleBufferHead(QByteArray& buffer);

// The first min(length, 5000) bytes of the file, written back at offset 0. The password selects
// the seed; only the default password has one, so any other leaves the file untouched. False
// when the password is unknown, the file is empty or cannot be read or written.
bool ScrambleFileHead(const QString& path, const QString& password);

} // namespace basPubicSubs
