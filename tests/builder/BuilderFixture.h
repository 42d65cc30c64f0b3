/*
 * Gives builder tests a fresh temporary program folder, a filled model and fakes for the
 * user-facing interfaces, then parses what was built. SetUp writes the input files and points the
 * model at them; a test adjusts the model or the scripted answers and calls Preview or Build,
 * which run the same builder entry point. The fakes record each message, save request, progress
 * step and finish for later checks. BuiltFile::Read then splits the output by its trailer, so the
 * result is judged from its bytes and not from the builder's own state.
 */
#pragma once
// A program folder with a scrambled player, a resource package and a library, a model of two
// photos, a scripted prompter and host, and a reader of built files that knows only the trailer.
#include "BuilderTestUtil.h"
#include "TestPrinters.h"
#include "platform/Prompter.h"
#include "platform/PropertySet.h"
#include "project/Builder.h"
#include "project/Scramble.h"
#include "project/model/AppModel.h"
#include "project/model/ModelDefaults.h"

#include <QDir>
#include <QTemporaryDir>
#include <deque>
#include <gtest/gtest.h>
#include <map>
#include <optional>

namespace buildertest {

struct AskedMessage {
    QString text;
    platform::MsgButtons buttons;
    platform::MsgIcon icon;
};

// Answers are taken from the front of each queue, one per call, and an unused answer stays queued
// for the next call in the same test.
class ScriptedPrompter : public platform::Prompter {
public:
    std::deque<platform::MsgResult> answers; // Ok when the script runs out
    std::deque<QString> saveAnswers;         // "" (cancel) when it runs out
    std::vector<AskedMessage> messages;
    std::vector<platform::FileDialogRequest> saveRequests;
    QStringList opened;
    bool openSucceeds = true; // what the desktop answers

    platform::MsgResult Message(const QString& text, platform::MsgButtons buttons, platform::MsgIcon icon,
                                const QString&) override
    {
        messages.push_back({text, buttons, icon});
        if (answers.empty())
            return platform::MsgResult::Ok;
        const auto a = answers.front();
        answers.pop_front();
        return a;
    }
    // Behaves like a cancelled dialog, and the request is not recorded.
    QStringList OpenFiles(const platform::FileDialogRequest&) override { return {}; }
    QString SaveFile(const platform::FileDialogRequest& request) override
    {
        saveRequests.push_back(request);
        if (saveAnswers.empty())
            return {};
        const QString a = saveAnswers.front();
        saveAnswers.pop_front();
        return a;
    }
    bool OpenWithDesktop(const QString& pathOrUrl) override
    {
        // Recorded before the answer is given, so refused opens are listed too.
        opened << pathOrUrl;
        return openSucceeds;
    }
};

class FakeBuilderHost : public BuilderHost {
public:
    explicit FakeBuilderHost(AppModel& model) : model_(model) {}
    bool twoPhotosAnswer = true;
    std::vector<int> backgroundOptions;
    int transitionsOffShown = 0;
    std::vector<FinishSummary> finishes;
    bool busyDuringFinish = false;
    std::vector<std::pair<float, QString>> progress;

    // Both must hold: the test's switch can refuse despite enough photos, but it cannot admit a
    // model with fewer than two.
    bool RequireTwoPhotos() override { return twoPhotosAnswer && model_.Photos.NowI >= 2; }
    void ShowBackgroundOption(int index) override { backgroundOptions.push_back(index); }
    void ShowTransitionsOff() override { ++transitionsOffShown; }
    void ShowFinish(const FinishSummary& summary) override
    {
        finishes.push_back(summary);
        // Sampled while the builder is still inside the call, since the flag may differ once the
        // build has returned. A later finish overwrites it.
        busyDuringFinish = model_.Editor.IsBusy;
    }
    void ShowProgress(float percent, const QString& caption) override { progress.emplace_back(percent, caption); }

private:
    AppModel& model_;
};

// A built file as the player reads it: the trailer, then everything through the settings keys.
struct BuiltFile {
    QByteArray bytes;
    uint32_t S = 0, R = 0, B = 0;
    platform::PropertySet bag;
    bool ok = false;

    static BuiltFile Read(const QString& path)
    {
        BuiltFile f;
        f.bytes = ReadAll(path);
        const qsizetype n = f.bytes.size();
        // A missing file reads as empty and stops here. The size test must come first, as the
        // reads below index back from the end.
        if (n < 16 || f.bytes.right(4) != QByteArray::fromHex("B1BB574D"))
            return f;
        f.S = U32BE(f.bytes, n - 16);
        f.R = U32BE(f.bytes, n - 12);
        f.B = U32BE(f.bytes, n - 8);
        // Summed in 64 bits, so that large lengths cannot wrap around to a matching size. The
        // lengths must account for the whole file, without gaps or extra bytes.
        if (qint64{f.S} + f.R + f.B + 16 != n)
            return f;
        f.ok = f.bag.SetContents(f.bytes.mid(f.S + f.R, f.B));
        return f;
    }
    std::optional<platform::PropValue> Value(const QString& key) const
    {
        for (const auto& e : bag.Entries())
            if (e.key == key)
                return e.value;
        return std::nullopt;
    }
    // Gives -1 both for a missing key and for a value of another type, so a stored -1 looks the
    // same as either.
    int32_t Long(const QString& key) const
    {
        const auto v = Value(key);
        return v && std::holds_alternative<int32_t>(*v) ? std::get<int32_t>(*v) : -1;
    }
    // The resource under key, found by its offset and size keys and unscrambled.
    std::optional<QByteArray> Resource(const QString& key) const
    {
        const auto off = Value(key + "_OffSet");
        const auto size = Value(key + "_Size");
        if (!off || !size || !std::holds_alternative<int32_t>(*off) || !std::holds_alternative<int32_t>(*size))
            return std::nullopt;
        const int32_t o = std::get<int32_t>(*off), s = std::get<int32_t>(*size);
        // The range must lie within the resource block; the sum is widened to 64 bits so it cannot
        // overflow.
        if (o < 0 || s < 0 || qint64{o} + s > R)
            return std::nullopt;
        // Stored offsets count from the start of the resource block, hence S is added. Only the
        // head is scrambled; bytes past ResourceHeadLength come back as stored.
        return Unscramble(bytes.mid(S + o, s), BuildConfig::ResourceHeadLength);
    }
    QStringList Keys() const
    {
        QStringList k;
        for (const auto& e : bag.Entries())
            k << e.key;
        return k;
    }
};

class BuilderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The trailing slash matters: paths here are made by plain concatenation.
        appDir = dir.path() + "/";
        model.Env.AppDir = appDir;
        model.Env.D3dxDllPath = appDir + "d3dx9_42.dll";
        model.Env.ScreenWidthPx = 1280;
        model.Env.ScreenHeightPx = 800;

        // Kept in plain form for comparisons; only the copy on disk is scrambled below.
        player = ReadAll(PeFixture("player.exe"));
        ASSERT_GT(player.size(), 1000) << "fixture missing";
        ASSERT_TRUE(WriteAll(appDir + "Kovex.bfq", player));
        ASSERT_TRUE(basPubicSubs::ScrambleFileHead(appDir + "Kovex.bfq", BuildConfig::DefaultScramblePassword));

        library = QByteArray("MZ library ") + QByteArray(40000, '\x17') + QByteArray("end");
        ASSERT_TRUE(WriteAll(model.Env.D3dxDllPath, library));
        // Computed by Python to be independent of the code under test. %X gives upper case without
        // leading zeros, the same form GetFileCrc32 returns.
        libraryCrc = RunTool("python3", {"-c", "import sys,zlib; print('%X' % zlib.crc32(open(sys.argv[1],'rb').read()))",
                                         model.Env.D3dxDllPath})
                         .out.trimmed();

        rainbow = RunTool("convert", {"-size", "64x16", "gradient:red-blue", "jpg:-"}).out;
        ASSERT_GT(rainbow.size(), 100);
        // Two names differ only in case but hold different bytes, so a test can tell which entry
        // was used.
        WritePackage({{"1.png", QByteArray(300, 'p')}, {"Rainbow.JPG", rainbow}, {"rainbow.jpg", "second"}});

        AddPhotos(2);
    }

    void WritePackage(const std::vector<std::pair<QString, QByteArray>>& entries)
    {
        const int64_t dataOffset = 64;
        // Filler ahead of the data, so a reader that ignores PkgDataOffset gets these bytes
        // instead of an entry.
        QByteArray file(dataOffset, '\x93');
        PkgIndex& pkg = model.Pkg;
        pkg.PkgImgCount = static_cast<int32_t>(entries.size());
        pkg.PkgImgNames.ReDim(1, pkg.PkgImgCount);
        pkg.PkgImgOffSets.ReDim(1, pkg.PkgImgCount);
        pkg.PkgImgSizes.ReDim(1, pkg.PkgImgCount);
        pkg.PkgDataOffset = dataOffset;
        for (int i = 1; i <= pkg.PkgImgCount; ++i) {
            pkg.PkgImgNames[i] = entries[i - 1].first;
            // Relative to the data start and taken before appending. In the default package the
            // first entry has offset 0 and the second 300, which is byte 364 of the file.
            pkg.PkgImgOffSets[i] = static_cast<int32_t>(file.size() - dataOffset);
            pkg.PkgImgSizes[i] = static_cast<int32_t>(entries[i - 1].second.size());
            file += entries[i - 1].second;
        }
        ASSERT_TRUE(WriteAll(appDir + "gmi.src", file));
    }

    // Replaces the photo list rather than extending it. ImgNames counts from 1 while ImgList
    // counts from 0; the paths are only names, no image files are created.
    void AddPhotos(int n)
    {
        PhotoEntry& p = model.Photos;
        p.NowI = n;
        ResizePhotoArrays(p, n);
        p.ImgList.clear();
        for (int i = 1; i <= n; ++i) {
            p.ImgNames[i] = QStringLiteral("/photos/p%1.jpg").arg(i);
            p.ImgList << p.ImgNames[i];
        }
    }

    void SetSongs(const std::vector<float>& durations)
    {
        SongEntry& s = model.Songs;
        s.NowM = static_cast<int32_t>(durations.size());
        s.MusicList.clear();
        // Erased first, so that an empty list leaves no durations behind and never reaches ReDim
        // with an upper bound of 0.
        s.SongDuration.Erase();
        if (durations.empty())
            return;
        s.SongDuration.ReDim(1, s.NowM);
        for (int i = 1; i <= s.NowM; ++i) {
            s.MusicList << QStringLiteral("/music/song%1.mp3").arg(i);
            s.SongDuration[i] = durations[i - 1];
        }
    }

    BuildResult Preview()
    {
        model.Editor.IsPreviewMode = true;
        return PreviewScreenSaver(model, prompter, host, libraryCrc);
    }
    BuildResult Build(const QString& target)
    {
        model.Editor.IsPreviewMode = false;
        // Queued before the call, as the builder asks for the target path while it runs.
        prompter.saveAnswers.push_back(target);
        return PreviewScreenSaver(model, prompter, host, libraryCrc);
    }
    QString PreviewPath() const { return appDir + "Temp/~tmpview.scr"; }

    // Declaration order matters: host binds to model, so model must come first, and dir, destroyed
    // last, keeps the folder until the other members are gone.
    QTemporaryDir dir;
    QString appDir;
    AppModel model;
    ScriptedPrompter prompter;
    FakeBuilderHost host{model};
    QByteArray player, library, rainbow;
    QString libraryCrc;
};

} // namespace buildertest
