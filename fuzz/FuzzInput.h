#pragma once
// What the fuzz targets share: the input as bytes or as a file in a folder of the process's own,
// and a check that stops the run (so that libFuzzer keeps the input) where the sanitizers see
// nothing wrong but a reader broke its promise.
#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QtGlobal>
#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace fuzz {

// Qt's warnings about odd paths would fill the log millions of times over.
inline const bool QuietQt = (qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {}), true);

inline QByteArray Bytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

inline const QTemporaryDir& Folder()
{
    static const QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        std::abort();
    }
    return dir;
}

inline QString PathOf(const QString& name) { return Folder().filePath(name); }

// Writes bytes to name in the folder and gives the path.
inline QString WriteFile(const QString& name, const QByteArray& bytes)
{
    const QString path = PathOf(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::abort();
    }
    return path;
}

// Some readers use Qt's plugins and code-page tables, which want an application object.
inline void EnsureApplication()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)app;
}

} // namespace fuzz

#define FUZZ_CHECK(cond)                                                                     \
    do {                                                                                     \
        if (!(cond)) {                                                                       \
            std::fprintf(stderr, "%s:%d: broken promise: %s\n", __FILE__, __LINE__, #cond); \
            std::abort();                                                                    \
        }                                                                                    \
    } while (0)
