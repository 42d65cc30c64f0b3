// kovex_assets <assets folder> <output folder>
// Draws the pictures of the shipped packages from the tables in the assets folder and writes
// them with one manifest per package (gmi.manifest, 1.frame.manifest, ...) for kovex_pack.
#include "tools/ButtonArt.h"
#include "tools/FrameArt.h"
#include "tools/GifWriter.h"
#include "tools/PictureArt.h"
#include "tools/ArtStyle.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageWriter>
#include <QSaveFile>
#include <QTextStream>

#include <cstdio>
#include <map>
#include <optional>
#include <vector>

namespace {

const QColor ButtonFace(0xF0, 0xF0, 0xF0); // the background the GIF pictures are drawn on

// Returns the exit code 1, so that main can report and leave in one statement.
int Fail(const QString& message)
{
    std::fprintf(stderr, "kovex_assets: %s\n", qPrintable(message));
    return 1;
}

// Rows of a tab-separated table; lines that are empty or start with "#" are skipped.
std::optional<std::vector<QStringList>> ReadTable(const QString& path, int columns, QString* error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = "cannot read " + path;
        return std::nullopt;
    }
    std::vector<QStringList> rows;
    int lineNo = 0;
    for (const QByteArray& raw : f.readAll().split('\n')) {
        // Counted before the skip below, so messages give the line number an editor shows.
        ++lineNo;
        // Trimming also removes leading and trailing tabs, so a row whose first or last cell is
        // empty comes out too short and is refused below.
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QStringList cells = line.split('\t');
        if (cells.size() != columns) {
            *error = QString("%1:%2: %3 columns expected").arg(path).arg(lineNo).arg(columns);
            return std::nullopt;
        }
        rows.push_back(cells);
    }
    return rows;
}

// Writes pictures at once but only collects their manifest lines, which WriteManifests puts out at
// the end. Prepare has to run first, because saving doesn't create folders.
class Output {
public:
    explicit Output(const QString& folder) : folder_(folder) {}

    bool Prepare() { return QDir().mkpath(folder_ + "/images"); }

    bool Save(const QString& file, const QByteArray& bytes)
    {
        // QSaveFile writes to a temporary file that replaces the target on commit, so a failed
        // write leaves an earlier file intact.
        QSaveFile f(folder_ + "/images/" + file);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit();
    }
    // Encodes into memory first, so a picture that can't be encoded never reaches the disk. A null
    // image counts as a failure, which is how main learns of an unknown glyph; a negative quality
    // leaves the format's default.
    bool SaveImage(const QString& file, const QImage& img, const char* format, int quality = -1)
    {
        if (img.isNull())
            return false;
        QByteArray bytes;
        QBuffer buf(&bytes);
        buf.open(QIODevice::WriteOnly);
        QImageWriter w(&buf, format);
        if (quality >= 0)
            w.setQuality(quality);
        return w.write(img) && Save(file, bytes);
    }
    void Add(const QString& package, const QString& entry, const QString& file)
    {
        // Indexing creates the list on a package's first entry, so a package without entries gets
        // no manifest.
        manifests_[package] << entry + '\t' + "images/" + file;
    }
    bool WriteManifests()
    {
        for (const auto& [package, lines] : manifests_) {
            QSaveFile f(folder_ + "/" + package + ".manifest");
            // Converted before writing because write counts bytes, and a non-ASCII character takes
            // several.
            const QByteArray text = ("# entry\tfile\n" + lines.join('\n') + '\n').toUtf8();
            if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size() || !f.commit())
                return false;
        }
        return true;
    }

private:
    QString folder_;
    std::map<QString, QStringList> manifests_;
};

} // namespace

int main(int argc, char** argv)
{
    // Has to exist before fonts are queried; it also takes Qt's own options out of argc, so the
    // count below sees just the tool's arguments.
    QGuiApplication app(argc, argv);
    if (argc != 3)
        return Fail("usage: kovex_assets <assets folder> <output folder>");
    const QString assets = QString::fromLocal8Bit(argv[1]);
    Output out(QString::fromLocal8Bit(argv[2]));
    if (!art::FontAvailable())
        return Fail("the font WenQuanYi Micro Hei is not installed (fonts-wqy-microhei)");
    if (!out.Prepare())
        return Fail("cannot create the output folder");

    QString error;
    const auto buttons = ReadTable(assets + "/buttons.tsv", 5, &error);
    if (!buttons)
        return Fail(error);
    for (const QStringList& row : *buttons) {
        bool okIndex = false, okSize = false;
        const int index = row[0].toInt(&okIndex);
        const int size = row[1].toInt(&okSize);
        const QColor colour(row[3]);
        if (!okIndex || !okSize || index < 0 || !colour.isValid())
            return Fail("bad button row: " + row.join(' '));
        // Table indexes start at 0 and file names at 1: index 0 becomes 1.png.
        const QString file = QString::number(index + 1) + ".png";
        if (!out.SaveImage(file, art::DrawButtonFace(row[2], colour, size), "png"))
            return Fail("cannot draw button " + row[0] + " (glyph " + row[2] + ")");
        out.Add("gmi", file, file);
    }

    const QString product = QStringLiteral("Kovex");
    const QVector<QRgb> tinted = {qRgb(255, 255, 255)};
    struct Gif {
        const char* name;
        QImage image;
        QVector<QRgb> keep;
    };
    // The three images are drawn while the array is built; encoding and saving follow one by one.
    const Gif gifs[] = {
        {"Copyright.gif", art::DrawBanner(product, QStringLiteral("照片屏保制作")), tinted},
        {"Logo.gif", art::DrawLogo(product), {}},
        {"coffie.gif", art::DrawCoffee(), {}},
    };
    for (const Gif& g : gifs) {
        const QByteArray bytes = gifwriter::EncodeImage(g.image, ButtonFace, g.keep);
        if (bytes.isEmpty() || !out.Save(g.name, bytes))
            return Fail(QString("cannot write ") + g.name);
        out.Add("gmi", g.name, g.name);
    }
    if (!out.SaveImage("rainbow.jpg", art::DrawRainbow(256, 256), "jpeg", 92))
        return Fail("cannot write rainbow.jpg");
    out.Add("gmi", "rainbow.jpg", "rainbow.jpg");
    if (!out.SaveImage("TESTFRAME.PNG", art::DrawTestFrame(800, 600, QStringLiteral("测试用相框")), "png"))
        return Fail("cannot write TESTFRAME.PNG");
    out.Add("gmi", "TESTFRAME.PNG", "TESTFRAME.PNG");

    const auto frames = ReadTable(assets + "/frames.tsv", 5, &error);
    if (!frames)
        return Fail(error);
    // Counts frames per package: rows for packages 1, 2, 1 become frame-1-1.png, frame-2-1.png and
    // frame-1-2.png.
    std::map<int, int> perPackage;
    for (const QStringList& row : *frames) {
        bool ok = false;
        const int package = row[0].toInt(&ok);
        const QColor main(row[3]), accent(row[4]);
        if (!ok || package < 1 || package > 10 || row[1].isEmpty() || !main.isValid() || !accent.isValid())
            return Fail("bad frame row: " + row.join(' '));
        const int k = ++perPackage[package];
        // Numbered names keep the free text of row[1] out of the file system; it goes into the
        // manifest instead.
        const QString file = QString("frame-%1-%2.png").arg(package).arg(k);
        if (!out.SaveImage(file, art::DrawFrame(row[2], main, accent, 1024, 768), "png"))
            return Fail("cannot draw frame " + row[1] + " (style " + row[2] + ")");
        // Package 3 collects under 3.frame, which WriteManifests turns into 3.frame.manifest.
        out.Add(QString::number(package) + ".frame", row[1], file);
    }
    // Comes last, so a run that fails above leaves no new manifest behind.
    if (!out.WriteManifests())
        return Fail("cannot write the manifests");
    return 0;
}
