// The lyric lookup with any song paths and lyric folder: lines of the input are the folder, then
// the songs; half of them get a lyric file beside them. The list keeps no duplicate and loses
// at most one entry for each removed song.
#include "FuzzInput.h"
#include "audio/LyricFiles.h"
#include "project/model/AppModel.h"

#include <QDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString root = fuzz::Folder().path() + QStringLiteral("/lyrics");
    QDir(root).removeRecursively();
    QDir().mkpath(root);
    QStringList lines = QString::fromUtf8(fuzz::Bytes(data, size)).split(QLatin1Char('\n'));
    if (lines.size() > 32)
        lines = lines.mid(0, 32);
    AppModel model;
    model.Songs.LyricFolder = lines.takeFirst();
    for (int i = 0; i < lines.size(); ++i) {
        // Relative songs live under the test folder, so that no file lands elsewhere.
        QString song = lines[i];
        if (!QDir::isAbsolutePath(song))
            song = root + QLatin1Char('/') + song;
        model.Songs.MusicList << song;
        if (i % 2 == 0 && song.size() > 3 && song.startsWith(root) && !song.contains(QLatin1String(".."))) {
            QFile f(song.left(song.size() - 3) + QStringLiteral("lrc"));
            if (f.open(QIODevice::WriteOnly))
                f.write("[00:00.00]x\n");
        }
    }
    model.Songs.NowM = static_cast<int32_t>(model.Songs.MusicList.size());
    for (const QString& song : model.Songs.MusicList)
        (void)FindLyricFile(model, song);
    RescanLyricFiles(model);
    QStringList& list = model.Songs.ListLyricFile;
    FUZZ_CHECK(model.Songs.LyricFilesCount == list.size());
    for (qsizetype i = 0; i < list.size(); ++i)
        for (qsizetype j = i + 1; j < list.size(); ++j)
            FUZZ_CHECK(list[i].compare(list[j], Qt::CaseInsensitive) != 0);
    for (const QString& song : model.Songs.MusicList) {
        const qsizetype before = list.size();
        RemoveLyricOfSong(model, song);
        FUZZ_CHECK(list.size() >= before - 1);
    }
    return 0;
}
