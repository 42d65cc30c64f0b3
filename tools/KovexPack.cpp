// kovex_pack image|frame <manifest> <package>
// Writes a resource package (gmi.src) or a frame package (n.frame) from a manifest: UTF-8 lines
// "entry name<TAB>file", the file relative to the manifest; "#" starts a comment line. Entries
// are stored in manifest order.
#include "tools/PackageWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdio>

namespace {

// Prints the message under the tool's name and returns 1, so that main can report an error and end
// with a failing exit code in one return statement.
int Fail(const QString& message)
{
    std::fprintf(stderr, "kovex_pack: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The program's own name counts as the first argument, so three real arguments make a size of
    // 4. The size is tested first, which keeps args[1] in range.
    if (args.size() != 4 || (args[1] != "image" && args[1] != "frame"))
        return Fail("usage: kovex_pack image|frame <manifest> <package>");
    const packwriter::PackageKeys& keys = args[1] == "image" ? packwriter::ImagePackageKeys : packwriter::FramePackageKeys;

    QFile manifest(args[2]);
    if (!manifest.open(QIODevice::ReadOnly))
        return Fail("cannot read " + args[2]);
    // Taken from the manifest's absolute path, so its file names resolve the same way from
    // whatever directory the tool is run.
    const QDir base = QFileInfo(args[2]).absoluteDir();
    std::vector<packwriter::Entry> entries;
    int lineNo = 0;
    for (const QByteArray& raw : manifest.readAll().split('\n')) {
        ++lineNo;
        // Trimming also takes off the carriage return of a CRLF line. A line with a name and a
        // trailing tab loses the tab too, and is then refused below for having one cell.
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QStringList cells = line.split('\t');
        if (cells.size() != 2 || cells[0].isEmpty() || cells[1].isEmpty())
            return Fail(QString("%1:%2: \"name<TAB>file\" expected").arg(args[2]).arg(lineNo));
        QFile f(base.filePath(cells[1]));
        if (!f.open(QIODevice::ReadOnly))
            return Fail("cannot read " + f.fileName());
        entries.push_back({cells[0], f.readAll()});
    }
    if (entries.empty())
        return Fail(args[2] + " names no files");

    const std::optional<QByteArray> package = packwriter::BuildPackage(keys, entries);
    if (!package)
        return Fail("the files do not fit a package (2 GB at most)");
    QSaveFile out(args[3]);
    // QSaveFile writes to a temporary file and puts it in place at commit, so a failed or short
    // write leaves an existing package as it was.
    if (!out.open(QIODevice::WriteOnly) || out.write(*package) != package->size() || !out.commit())
        return Fail("cannot write " + args[3]);
    return 0;
}
