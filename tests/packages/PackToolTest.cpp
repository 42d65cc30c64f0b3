// The package tool as the build runs it.
#include "PackageTestUtil.h"
#include "TestPrinters.h"
#include "project/PackValues.h"
#include "project/PropertyBagFiles.h"

#include <QFileInfo>
#include <QProcess>

using namespace packagetest;

namespace {

// Runs the built tool as a separate process and reads its output back through the program's own
// loaders, so writer and reader must agree on the format.
class PackToolTest : public ProgramFolder {
protected:
    // Gives the tool's exit code, or -1 when it does not start, crashes or runs longer than a
    // minute. An exit code means something only after a normal exit.
    int Run(const QStringList& args)
    {
        QProcess p;
        p.start(KOVEX_PACK_TOOL, args);
        if (!p.waitForFinished(60000)) {
            p.kill();
            // Waits for the killed process to end before the QProcess object is destroyed.
            p.waitForFinished(5000);
            return -1;
        }
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
};

TEST_F(PackToolTest, WritesFramePackagesInManifestOrder)
{
    Put("a.png", "first frame");
    Put("b.png", "second frame");
    // Each entry is a name, a tab and a file. The comment line and the blank line must not use up
    // an entry number.
    Put("list.manifest", QString("# entry\tfile\n金色边框\ta.png\n\n木质相框\tb.png\n").toUtf8());
    ASSERT_EQ(Run({"frame", Path("list.manifest"), Path("4.frame")}), 0);
    ASSERT_TRUE(basPropertyBag::LoadFramePackages(model_));
    ASSERT_EQ(model_.Frames.FrameSizes.Upper(), 2);
    // The package number comes from the file name, 4.frame.
    EXPECT_EQ(model_.Frames.FramePkgNo[1], 4);
    EXPECT_EQ(model_.Frames.FrameNamesCN[1], QStringLiteral("金色边框"));
    EXPECT_EQ(model_.Frames.FrameNamesCN[2], QStringLiteral("木质相框"));
    // Frames are read by number, counted from 1, whereas image entries below are read by name.
    EXPECT_EQ(basPubicSubs::ReadFramePackageEntry(model_, 2), QByteArray("second frame"));

    ASSERT_EQ(Run({"image", Path("list.manifest"), Path("gmi.src")}), 0);
    ASSERT_TRUE(basPropertyBag::LoadImagePackage(model_));
    EXPECT_EQ(basPubicSubs::ReadPackageEntry(model_, QStringLiteral("木质相框")), QByteArray("second frame"));
}

TEST_F(PackToolTest, BadManifestsWriteNothing)
{
    Put("a.png", "x");
    struct Row {
        const char* name;
        QByteArray manifest;
    };
    // a.png exists, so the rows without a tab or a name fail because of the manifest's form and
    // not for lack of a file.
    const Row rows[] = {
        {"missing file", "a\tnone.png\n"},
        {"no tab", "a a.png\n"},
        {"empty name", "\ta.png\n"},
        {"no entries", "# nothing\n"},
    };
    for (const Row& r : rows) {
        Put("bad.manifest", r.manifest);
        EXPECT_NE(Run({"image", Path("bad.manifest"), Path("out.src")}), 0) << r.name;
        // A refused manifest must not leave even a partly written package behind.
        EXPECT_FALSE(QFileInfo::exists(Path("out.src"))) << r.name;
    }
    EXPECT_NE(Run({"other", Path("bad.manifest"), Path("out.src")}), 0);
    EXPECT_NE(Run({"image", Path("none.manifest"), Path("out.src")}), 0);
}

} // namespace
