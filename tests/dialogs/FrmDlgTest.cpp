// The open-file dialog's preview panel docked in a real non-native QFileDialog: picture details
// and the fitted preview for files of every format, the check box, the icon list of icon files
// and programs, and what is left behind when the dialog closes.
#include "DialogTestUtil.h"
#include "TestData.h"
#include "TestPrinters.h"
#include "project/model/AppModel.h"
#include "ui/FilePreviewRules.h"
#include "ui/FrmDlg.h"

#include <QAbstractProxyModel>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLayout>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

const QString kData = QStringLiteral(KOVEX_TEST_DATA_DIR "/");

// A file that cannot be opened reads as empty, just like an empty file; tests that need the
// difference ask QFileInfo::exists.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Zero bytes after the end of the picture: readers stop at their own end, the size grows.
void PadTo(const QString& path, qint64 size)
{
    QFile f(path);
    // ReadWrite keeps the contents; WriteOnly alone would truncate the picture before it could be
    // padded.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // A file already longer than the target would make the padding count below negative.
    ASSERT_LE(f.size(), size) << path.toStdString();
    f.seek(f.size());
    f.write(QByteArray(static_cast<int>(size - f.size()), '\0'));
}

// The fill happens in ARGB32 and the conversion comes last, so one QColor serves for each target
// format, greyscale included.
QImage Solid(QSize size, QImage::Format format, QColor colour)
{
    QImage img(size, QImage::Format_ARGB32);
    img.fill(colour);
    return img.convertToFormat(format);
}

// Compares channel by channel and ignores alpha. The tolerance leaves room for JPEG loss and
// scaling: with 12, a red of 40 matches 28 to 52.
bool Near(QRgb a, QColor b, int tolerance = 12)
{
    return std::abs(qRed(a) - b.red()) <= tolerance && std::abs(qGreen(a) - b.green()) <= tolerance &&
           std::abs(qBlue(a) - b.blue()) <= tolerance;
}

// Builds a panel owned by home_ over a temporary folder. Tests call Open to dock it in a dialog,
// then either hand paths straight to OnSelectionChanged or click in the file list. The members are
// declared in the order they depend on each other: home_ comes before panel_ and dialog_, so it
// outlives both.
class FrmDlgTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        model_.Env.AppDir = dir_.path() + "/";
        QDir().mkpath(Folder());
        panel_ = std::make_unique<FrmDlg>(model_, &home_);
    }
    void TearDown() override
    {
        // A test may end with the panel still docked as the dialog's child. Deleting the panel
        // first takes it out of its parent, so the dialog does not meet it again when it deletes
        // its children.
        panel_.reset();
        dialog_.reset();
    }

    QString Folder() const { return dir_.path() + "/pictures"; }
    QString PathOf(const QString& name) const { return Folder() + "/" + name; }
    QString Copy(const QString& fixture, const QString& name)
    {
        const QString to = PathOf(name);
        // QFile::copy does not overwrite, so a name can be used only once within a test.
        EXPECT_TRUE(QFile::copy(kData + fixture, to)) << fixture.toStdString();
        // The copy takes over the fixture's permissions. Without write access PadTo could not open
        // a copy of a read-only fixture.
        QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
        return to;
    }
    QString Save(const QImage& img, const QString& name, const char* format)
    {
        const QString to = PathOf(name);
        EXPECT_TRUE(img.save(to, format)) << name.toStdString();
        return to;
    }

    // A shown dialog in the pictures folder with the panel docked in the given mode.
    void Open(bool iconMode)
    {
        // The options below leave iconMode unset, so the mode reaches the panel through the shared
        // model and has to be there before Attach.
        model_.Editor.IsIconDialog = iconMode;
        basCustomDlg::OpenDialogOptions o;
        o.title = iconMode ? QStringLiteral("加入图标文件") : QStringLiteral("选择图片");
        o.initialDir = Folder();
        dialog_.reset(basCustomDlg::MakeOpenDialog(&home_, o));
        // Taken before Attach adds the panel to the dialog; the docking test derives the panel's
        // expected height from the dialog's own hint.
        hintHeight_ = dialog_->sizeHint().height();
        panel_->Attach(*dialog_);
        dialog_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog_.get(), 5000));
        // Picture tests compare positions with the preview area, so they wait until the layout has
        // given it a width. Icon mode passes at once, as the condition is true for it from the
        // start.
        ASSERT_TRUE(QTest::qWaitFor([&] { return panel_->PreviewArea().width() > 0 || iconMode; }, 5000));
    }

    // The user clicks the file in the dialog's list.
    void ClickFile(QFileDialog& dialog, const QString& path)
    {
        // The views belong to Qt's own dialog and are reached by their object names. Which of the
        // two is on screen depends on the dialog's view mode, and a click on the hidden one would
        // select nothing.
        QAbstractItemView* view = dialog.findChild<QListView*>(QStringLiteral("listView"));
        if (!view->isVisible())
            view = dialog.findChild<QAbstractItemView*>(QStringLiteral("treeView"));
        auto* fs = dialog.findChild<QFileSystemModel*>();
        ASSERT_TRUE(view && fs);
        QModelIndex index;
        // The file system model fills in folders in the background and the view lays its rows out
        // later. The index is therefore looked up afresh on each poll until it is valid and has a
        // rectangle that can be clicked.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                index = fs->index(path);
                // When a proxy sits between model and view, the view understands only the proxy's
                // indexes, so the source index has to be translated.
                if (auto* proxy = qobject_cast<QAbstractProxyModel*>(view->model()))
                    index = proxy->mapFromSource(index);
                return index.isValid() && !view->visualRect(index).isEmpty();
            },
            5000));
        // visualRect is relative to the viewport, so the scrolling must come before the click
        // position is worked out.
        view->scrollTo(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    }

    // The state after clearing, not that of a new panel: a cleared width label reads 长度, while the
    // design text checked at the end of the tests is 宽度.
    void ExpectCleared()
    {
        EXPECT_EQ(panel_->LblStyle->text(), QStringLiteral("格式"));
        EXPECT_EQ(panel_->LblW->text(), QStringLiteral("长度"));
        EXPECT_EQ(panel_->LblH->text(), QStringLiteral("高度"));
        EXPECT_EQ(panel_->LblColor->text(), QStringLiteral("色深"));
        EXPECT_EQ(panel_->LblLength->text(), QStringLiteral("文件大小"));
        EXPECT_FALSE(panel_->PicDlg->isVisible());
        EXPECT_TRUE(panel_->PreviewPicture().isNull());
    }

    QTemporaryDir dir_;
    AppModel model_;
    // Parent of the panel while it is not docked, and parent given to the dialogs.
    QWidget home_;
    std::unique_ptr<FrmDlg> panel_;
    std::unique_ptr<QFileDialog> dialog_;
    // Height the dialog asked for before the panel was docked.
    int hintHeight_ = 0;
};

// ---- picture mode ----

struct FormatCase {
    // One picture file and what the panel must say about it. The size text follows from padTo, not
    // from the size the image writer happens to produce, so it stays the same whatever the encoder
    // does.
    const char* name;
    // Takes the base fixture because PictureDetails is declared only after this struct; the cases
    // cast down to reach its public helpers.
    std::function<QString(FrmDlgTest&)> make; // writes the file, returns its path
    // Total file size in bytes after padding; it must not be below the size of the picture as
    // written.
    qint64 padTo;
    const char* format;
    int width, height, depth;
    const char* sizeText;
    QColor colour; // the picture's colour, when it is solid
};

class PictureDetails : public FrmDlgTest, public testing::WithParamInterface<FormatCase> {
public:
    // Gives the test body access to the protected helpers of the fixture.
    QString SaveImage(const QImage& img, const QString& name, const char* format) { return Save(img, name, format); }
    QString CopyFixture(const QString& fixture, const QString& name) { return Copy(fixture, name); }
};

const QColor kTeal(40, 160, 150);

TEST_P(PictureDetails, LabelsAndPreviewOfTheFile)
{
    const FormatCase& c = GetParam();
    Open(false);
    // The object really is a PictureDetails, which makes the downcast inside the case's lambda
    // valid.
    const QString path = c.make(static_cast<FrmDlgTest&>(*this));
    // The padding has to be finished before the selection, since the length label shows the size
    // found then.
    PadTo(path, c.padTo);
    // Handing over the path directly keeps the dialog's background listing, and the waiting it
    // needs, out of these cases.
    panel_->OnSelectionChanged(path);

    EXPECT_EQ(panel_->LblStyle->text(), QStringLiteral("格式     ") + c.format);
    EXPECT_EQ(panel_->LblW->text(), QStringLiteral("长度     %1").arg(c.width));
    EXPECT_EQ(panel_->LblH->text(), QStringLiteral("高度     %1").arg(c.height));
    EXPECT_EQ(panel_->LblColor->text(), QStringLiteral("色深     %1 位").arg(c.depth));
    EXPECT_EQ(panel_->LblLength->text(), QStringLiteral("文件大小 %1K").arg(QString::fromLatin1(c.sizeText)));

    // Small pictures keep their size in the middle of the area.
    const QRect area = panel_->PreviewArea();
    ASSERT_TRUE(panel_->PicDlg->isVisible());
    EXPECT_EQ(panel_->PicDlg->size(), QSize(c.width, c.height));
    // An odd margin cannot be split evenly, and QRect::center rounds as well, so the centres may
    // lie one pixel apart.
    EXPECT_LE(std::abs(panel_->PicDlg->geometry().center().x() - area.center().x()), 1);
    EXPECT_LE(std::abs(panel_->PicDlg->geometry().center().y() - area.center().y()), 1);
    ASSERT_EQ(panel_->PreviewPicture().size(), QSize(c.width, c.height));
    // Fixture pictures that are not one solid colour carry an invalid QColor and skip the pixel
    // check.
    if (c.colour.isValid()) {
        EXPECT_TRUE(Near(panel_->PreviewPicture().pixel(c.width / 2, c.height / 2), c.colour));
    }
}

// All pixels use index 7, the one table entry replaced by teal, so the right colour appears only
// if the palette is applied. The entry would otherwise be (7, 248, 3), far outside the tolerance
// of Near.
QImage Indexed8(QSize size)
{
    QImage img(size, QImage::Format_Indexed8);
    QList<QRgb> table;
    for (int i = 0; i < 256; ++i)
        table << qRgb(i, 255 - i, i / 2);
    table[7] = kTeal.rgb();
    img.setColorTable(table);
    img.fill(7);
    return img;
}

// The padded sizes mostly fall between tenths to show the cut: 5000 / 1024 = 4.88 reads 4.8 and
// 1100 / 1024 = 1.07 reads 1.0. RGB32 images are expected as 24 bits because they are written
// without alpha, while the ARGB32 one counts 32.
INSTANTIATE_TEST_SUITE_P(
    Formats, PictureDetails,
    testing::Values(
        FormatCase{"bmp_indexed8", [](FrmDlgTest& t) { return static_cast<PictureDetails&>(t).SaveImage(Indexed8({13, 7}), "a.bmp", "BMP"); },
                   1536, "BMP", 13, 7, 8, "1.5", kTeal},
        FormatCase{"bmp_rgb24",
                   [](FrmDlgTest& t) { return static_cast<PictureDetails&>(t).SaveImage(Solid({13, 7}, QImage::Format_RGB32, kTeal), "b.bmp", "BMP"); },
                   1000, "BMP", 13, 7, 24, "0.9", kTeal},
        FormatCase{"png_rgba32",
                   [](FrmDlgTest& t) { return static_cast<PictureDetails&>(t).SaveImage(Solid({21, 9}, QImage::Format_ARGB32, kTeal), "c.png", "PNG"); },
                   2048, "PNG", 21, 9, 32, "2.0", kTeal},
        FormatCase{"png_grey8",
                   [](FrmDlgTest& t) { return static_cast<PictureDetails&>(t).SaveImage(Solid({21, 9}, QImage::Format_Grayscale8, Qt::gray), "d.png", "PNG"); },
                   1100, "PNG", 21, 9, 8, "1.0", QColor(Qt::gray)},
        FormatCase{"jpg_rgb24",
                   [](FrmDlgTest& t) { return static_cast<PictureDetails&>(t).SaveImage(Solid({17, 11}, QImage::Format_RGB32, kTeal), "e.jpg", "JPG"); },
                   10239, "JPG", 17, 11, 24, "9.9", kTeal},
        FormatCase{"jpg_grey8",
                   [](FrmDlgTest& t) { return static_cast<PictureDetails&>(t).SaveImage(Solid({17, 11}, QImage::Format_Grayscale8, Qt::gray), "f.jpg", "JPG"); },
                   5000, "JPG", 17, 11, 8, "4.8", QColor(Qt::gray)},
        // Made by ImageMagick and netpbm (see the fixtures' scripts).
        FormatCase{"gif_still", [](FrmDlgTest& t) { return static_cast<PictureDetails&>(t).CopyFixture("gif/valid/still.gif", "g.gif"); },
                   3000, "GIF", 19, 8, 8, "2.9", QColor()},
        FormatCase{"tif_rgb", [](FrmDlgTest& t) { return static_cast<PictureDetails&>(t).CopyFixture("tiff/valid/rgb.tif", "h.tif"); },
                   4096, "TIF", 23, 6, 24, "4.0", QColor()},
        FormatCase{"tga_rgb", [](FrmDlgTest& t) { return static_cast<PictureDetails&>(t).CopyFixture("tga/valid/pam_rgb_raw.tga", "i.tga"); },
                   1200, "TGA", 7, 5, 24, "1.1", QColor()},
        FormatCase{"pcx_24bit", [](FrmDlgTest& t) { return static_cast<PictureDetails&>(t).CopyFixture("pcx/valid/ppm_24bit.pcx", "j.pcx"); },
                   2000, "PCX", 11, 5, 24, "1.9", QColor()}),
    [](const testing::TestParamInfo<FormatCase>& i) { return std::string(i.param.name); });

// The two halves tell shrinking from cropping: a crop from the left edge would be red throughout.
QImage HalfRedHalfBlue(QSize size)
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::blue);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width() / 2; ++x)
            img.setPixel(x, y, qRgb(255, 0, 0));
    return img;
}

TEST_F(FrmDlgTest, TypeBoxShowsTheFilterCaptionsAsWritten)
{
    struct Row {
        QString filter;
        QString shown;
    };
    // The first caption has parentheses of its own. Only the last group holds the patterns, and
    // only that group may vanish from the box.
    const Row rows[] = {
        {QStringLiteral("图标文件(*.Ico,*.Exe,*.Dll,*.Icl) (*.Ico *.Exe *.Dll *.Icl)"),
         QStringLiteral("图标文件(*.Ico,*.Exe,*.Dll,*.Icl)")},
        {QStringLiteral("所有支持的格式 (*.Png)"), QStringLiteral("所有支持的格式")},
        {QStringLiteral("所有支持的图片格式 (*.Bmp *.Jpg *.Gif *.Png *.Tga *.Pcx *.Tif)"),
         QStringLiteral("所有支持的图片格式")},
    };
    for (const Row& r : rows) {
        basCustomDlg::OpenDialogOptions o;
        o.filter = r.filter;
        o.initialDir = Folder();
        std::unique_ptr<QFileDialog> dialog(basCustomDlg::MakeOpenDialog(&home_, o));
        auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(types, nullptr);
        ASSERT_EQ(types->count(), 1) << r.filter.toStdString();
        EXPECT_EQ(types->itemText(0), r.shown);
        auto* files = dialog->findChild<QFileSystemModel*>();
        ASSERT_NE(files, nullptr);
        // Takes what follows the last opening parenthesis and drops the closing one, so "(*.Png)"
        // yields "*.Png". Hiding the patterns from the caption must not stop them from filtering
        // the list.
        const QString patterns = r.filter.section('(', -1).chopped(1);
        EXPECT_EQ(files->nameFilters(), patterns.split(' ')) << r.filter.toStdString(); // still filtered
    }
}

TEST_F(FrmDlgTest, WidePictureIsShrunkToTheAreaWidthAndCentredVertically)
{
    Open(false);
    const QString path = Save(HalfRedHalfBlue({1000, 500}), "wide.png", "PNG");
    panel_->OnSelectionChanged(path);
    const QRect area = panel_->PreviewArea();
    ASSERT_GT(area.width(), 20);
    EXPECT_EQ(area.width(), area.height()); // a square
    const QRect shown = panel_->PicDlg->geometry();
    EXPECT_EQ(shown.width(), area.width());
    EXPECT_EQ(shown.height(), area.width() / 2);
    EXPECT_EQ(shown.left(), area.left());
    // A 2:1 picture fills half of the square's height, leaving a quarter above and below: in a
    // 200-pixel area it is 100 high and starts 50 down.
    EXPECT_LE(std::abs(shown.top() - (area.top() + area.height() / 4)), 1);
    // The whole picture is drawn into the shrunk box.
    const QImage& pic = panel_->PreviewPicture();
    ASSERT_EQ(pic.size(), shown.size());
    // The samples sit in the middle of each half, away from the seam where smoothing may mix the
    // colours.
    EXPECT_TRUE(Near(pic.pixel(pic.width() / 4, pic.height() / 2), Qt::red));
    EXPECT_TRUE(Near(pic.pixel(3 * pic.width() / 4, pic.height() / 2), Qt::blue));
}

TEST_F(FrmDlgTest, FoldersShortMissingAndUnknownFilesClearThePreview)
{
    Open(false);
    const QString picture = Save(Solid({8, 8}, QImage::Format_RGB32, kTeal), "p.png", "PNG");
    QFile text(PathOf("notes.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("no picture here");
    text.close();
    QDir().mkpath(PathOf("sub"));
    for (const QString& path : {PathOf("sub"), QStringLiteral("/a.png"), PathOf("missing.png"), PathOf("notes.txt")}) {
        // The picture is shown again before each path, so each one has to do the clearing itself
        // and cannot profit from the path before it.
        panel_->OnSelectionChanged(picture);
        ASSERT_TRUE(panel_->PicDlg->isVisible());
        panel_->OnSelectionChanged(path);
        SCOPED_TRACE(path.toStdString());
        ExpectCleared();
    }
}

TEST_F(FrmDlgTest, FramePackagesChangeNothing)
{
    Open(false);
    const QString first = Save(Solid({8, 6}, QImage::Format_RGB32, kTeal), "first.png", "PNG");
    panel_->OnSelectionChanged(first);
    const QString before = panel_->LblW->text();
    // A picture by content, but named as a frame package, in either case.
    for (const char* name : {"1.frame", "2.FRAME"}) {
        // Saved with an ordinary extension and then renamed, which also frees x.png for the next
        // round. Were the file shown, the width would change from 8 to 30 and the colour from teal
        // to red.
        const QString frame = Save(Solid({30, 20}, QImage::Format_RGB32, Qt::red), "x.png", "PNG");
        QFile::rename(frame, PathOf(name));
        panel_->OnSelectionChanged(PathOf(name));
        EXPECT_EQ(panel_->LblW->text(), before) << name;
        EXPECT_EQ(panel_->PicDlg->size(), QSize(8, 6)) << name;
        EXPECT_TRUE(Near(panel_->PreviewPicture().pixel(4, 3), kTeal)) << name;
    }
}

TEST_F(FrmDlgTest, UncheckingClearsAtOnceAndCheckingShowsTheCurrentFile)
{
    Open(false);
    const QString a = Save(Solid({8, 6}, QImage::Format_RGB32, kTeal), "a.png", "PNG");
    const QString b = Save(Solid({9, 7}, QImage::Format_RGB32, Qt::red), "b.png", "PNG");
    panel_->OnSelectionChanged(a);
    QTest::mouseClick(panel_->ChkDlg, Qt::LeftButton);
    EXPECT_FALSE(panel_->ChkDlg->isChecked());
    ExpectCleared();
    panel_->OnSelectionChanged(b); // unchecked: nothing shown
    ExpectCleared();
    QTest::mouseClick(panel_->ChkDlg, Qt::LeftButton);
    ASSERT_TRUE(panel_->PicDlg->isVisible());
    // The size is that of b, which was selected while the box was off: the panel goes on noting
    // the current file even when it shows nothing.
    EXPECT_EQ(panel_->PicDlg->size(), QSize(9, 7));
    EXPECT_EQ(panel_->LblW->text(), QStringLiteral("长度     9"));
}

TEST_F(FrmDlgTest, PanelIsDockedBelowTheDialogsControls)
{
    Open(false);
    EXPECT_EQ(panel_->parentWidget(), dialog_.get());
    // The share is taken from the hint before docking and rounded to a whole pixel: a hint of 400
    // gives 232.
    EXPECT_EQ(panel_->height(), static_cast<int>(std::nearbyint(0.58 * hintHeight_)));
    // Lets pending layout work run, so that the positions read below are settled.
    QApplication::processEvents();
    // Only visible widgets that the dialog's layout manages are compared; indexOf gives -1 for
    // children placed outside it.
    for (QWidget* w : dialog_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w != panel_.get() && w->isVisible() && dialog_->layout()->indexOf(w) >= 0) {
            // QRect::bottom is the last row inside the rectangle, so a panel directly below a
            // control starts one past it.
            EXPECT_GE(panel_->y(), w->geometry().bottom()) << w->objectName().toStdString();
        }
    EXPECT_LE(panel_->geometry().bottom(), dialog_->height());
    // Resizing the dialog keeps the panel's height; the file list takes the change.
    const int before = panel_->height();
    // Each step adds to the size reached before, so the dialog grows by 120 in all and the last
    // round repeats a resize to the same size.
    for (int extra : {40, 80, 0}) {
        dialog_->resize(dialog_->width() + extra, dialog_->height() + extra);
        QApplication::processEvents();
        EXPECT_EQ(panel_->height(), before);
        EXPECT_LE(panel_->geometry().bottom(), dialog_->height());
    }
}

TEST_F(FrmDlgTest, ClickingAFileInTheDialogShowsItAndEnteringAFolderClears)
{
    // The file and the folder exist before the dialog opens, so its first listing can already
    // contain them.
    const QString path = Save(Solid({12, 10}, QImage::Format_RGB32, kTeal), "clicked.png", "PNG");
    QDir().mkpath(PathOf("inner"));
    Open(false);
    ClickFile(*dialog_, path);
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel_->PicDlg->isVisible(); }, 5000));
    EXPECT_EQ(panel_->CurrentPath(), path);
    EXPECT_EQ(panel_->LblW->text(), QStringLiteral("长度     12"));
    // Changing the folder selects no file, yet the panel must not go on showing one from the
    // folder left behind.
    dialog_->setDirectory(PathOf("inner"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel_->PicDlg->isVisible(); }, 5000));
    ExpectCleared();
}

TEST_F(FrmDlgTest, ClosingTheDialogHidesThePanelOffScreenUnderItsOwner)
{
    Open(false);
    panel_->OnSelectionChanged(Save(Solid({8, 8}, QImage::Format_RGB32, kTeal), "p.png", "PNG"));
    dialog_->reject();
    // The checks follow reject directly, without running the event loop, so undocking has to be
    // complete by the time reject returns.
    EXPECT_FALSE(panel_->IsAttached());
    EXPECT_FALSE(panel_->isVisible());
    EXPECT_EQ(panel_->parentWidget(), &home_);
    // The same parking place a newly built panel has.
    EXPECT_EQ(panel_->geometry(), QRect(-10000, -10000, 100, 100));
    ExpectCleared();
    // Deleting the dialog afterwards leaves the panel alive.
    dialog_.reset();
    EXPECT_EQ(panel_->parentWidget(), &home_);
}

TEST_F(FrmDlgTest, DeletingAnOpenDialogLeavesThePanelWithItsOwner)
{
    Open(false);
    panel_->OnSelectionChanged(Save(Solid({8, 8}, QImage::Format_RGB32, kTeal), "p.png", "PNG"));
    // The dialog is deleted without being closed first. A QWidget deletes its children, so the
    // panel must be back under its owner before that happens, or panel_ would point to a dead
    // object.
    dialog_.reset();
    EXPECT_FALSE(panel_->IsAttached());
    EXPECT_EQ(panel_->parentWidget(), &home_);
    ExpectCleared();
    Open(false); // and it serves the next dialog
    EXPECT_EQ(panel_->parentWidget(), dialog_.get());
}

TEST_F(FrmDlgTest, ClosingGivesTheOwnerTheFocus)
{
    home_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&home_, 5000));
    Open(false);
    dialog_->activateWindow();
    // Activation goes through the window system and arrives later. Without this wait the owner
    // might be active already, and the check after closing would prove nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog_.get(), 5000));
    dialog_->reject();
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &home_; }, 5000));
}

// The modal road the main window takes: the chosen file comes back, cancel gives nothing, and the
// check box keeps its state from one opening to the next.
TEST_F(FrmDlgTest, RunOpenDialogReturnsTheChoiceAndKeepsTheCheckBox)
{
    const QString path = Save(Solid({8, 8}, QImage::Format_RGB32, kTeal), "chosen.png", "PNG");
    basCustomDlg::OpenDialogOptions o;
    o.title = QStringLiteral("选择图片");
    o.filter = QStringLiteral("所有支持的图片格式 (*.bmp *.jpg *.gif *.png *.tga *.pcx *.tif)");
    o.initialDir = Folder();

    // A failed ASSERT leaves only the lambda, so this flag tells the test outside whether the
    // steps ran to the end.
    bool driven = false;
    // Queued before the blocking call below; it fires once the dialog's own event loop is running.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(d);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("选择图片"));
        ClickFile(*d, path);
        EXPECT_TRUE(QTest::qWaitFor([&] { return panel_->PicDlg->isVisible(); }, 5000));
        QTest::mouseClick(panel_->ChkDlg, Qt::LeftButton); // switch the preview off
        driven = true;
        // accept is protected in QFileDialog but public in QDialog. The call through the base is
        // virtual, so the file dialog's own version still runs.
        static_cast<QDialog*>(d)->accept();
    });
    EXPECT_EQ(basCustomDlg::RunOpenDialog(*panel_, &home_, o), QStringList{path});
    EXPECT_TRUE(driven);
    EXPECT_FALSE(panel_->isVisible());

    bool stillUnchecked = false;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(d);
        // Read while the dialog is open, because isVisible would be false once the panel is hidden
        // again.
        stillUnchecked = !panel_->ChkDlg->isChecked() && panel_->ChkDlg->isVisible();
        d->reject();
    });
    EXPECT_TRUE(basCustomDlg::RunOpenDialog(*panel_, &home_, o).isEmpty());
    EXPECT_TRUE(stillUnchecked);
    // The run without iconMode must leave the shared flag in picture mode.
    EXPECT_FALSE(model_.Editor.IsIconDialog);
}

// ---- icon mode ----

class FrmDlgIcons : public FrmDlgTest {
protected:
    // File that holds the image currently picked. The tests recognise that nothing is picked by
    // this file not existing.
    QString Picked() const { return panel_->PickedIconFile(); }
    QStringList Items() const
    {
        QStringList items;
        for (int i = 0; i < panel_->ListIcon->count(); ++i)
            items << panel_->ListIcon->item(i)->text();
        return items;
    }
    // Both the rectangle and the click are in viewport coordinates, so the event goes to the
    // viewport and not to the list itself.
    void ClickItem(int row)
    {
        QListWidgetItem* item = panel_->ListIcon->item(row);
        ASSERT_TRUE(item);
        QTest::mouseClick(panel_->ListIcon->viewport(), Qt::LeftButton, {}, panel_->ListIcon->visualItemRect(item).center());
    }
};

// The fixture pictures: blue ground, yellow disc in the middle, red square in the top left corner.
const QColor kYellow(0xf0, 0xc0, 0x20);
const QColor kRed(0xc0, 0x20, 0x20);

TEST_F(FrmDlgIcons, IconFileListsItsImagesAndDrawsTheClickedOne)
{
    Open(true);
    EXPECT_TRUE(panel_->ListIcon->isVisible());
    EXPECT_FALSE(panel_->ChkDlg->isVisible());
    const QString ico = Copy("icons/valid/two_images.ico", "two.ico");
    panel_->OnSelectionChanged(ico);
    EXPECT_EQ(Items(), (QStringList{"图标 - 001  32*32   8位", "图标 - 002  48*48   32位"}));
    // The first image is picked at once.
    EXPECT_EQ(panel_->ListIcon->currentRow(), 0);
    ASSERT_TRUE(QFileInfo::exists(Picked()));
    // An icon file starts with a 6-byte header followed by 16-byte directory entries whose first
    // byte is the width, so byte 6 is the width of the picked image.
    EXPECT_EQ(static_cast<uint8_t>(ReadAll(Picked())[6]), 32);
    EXPECT_TRUE(Near(panel_->IconPicture().pixel(16, 16), kYellow));
    EXPECT_TRUE(Near(panel_->IconPicture().pixel(5, 5), kRed));

    ClickItem(1);
    EXPECT_EQ(static_cast<uint8_t>(ReadAll(Picked())[6]), 48);
    // The picked file holds one image: 6 + 16 bytes of header and entry, then the data. For 48x48
    // at 32 bits that is a 40-byte bitmap header, 9216 bytes of colour and a mask of 48 rows of 8
    // bytes, 9640 together.
    EXPECT_EQ(ReadAll(Picked()).size(), 22 + 9640);
    EXPECT_TRUE(Near(panel_->IconPicture().pixel(24, 24), kYellow));
    EXPECT_TRUE(Near(panel_->IconPicture().pixel(8, 8), kRed));
}

TEST_F(FrmDlgIcons, SameFileIsScannedOnceAndShortcutsNotAtAll)
{
    Open(true);
    const QString ico = Copy("icons/valid/two_images.ico", "two.ico");
    panel_->OnSelectionChanged(ico);
    ClickItem(1);
    // A second scan would pick the first image again.
    panel_->OnSelectionChanged(ico);
    EXPECT_EQ(panel_->ListIcon->currentRow(), 1);
    EXPECT_EQ(static_cast<uint8_t>(ReadAll(Picked())[6]), 48);
    // A shortcut holding icon images is not scanned.
    const QString lnk = Copy("icons/valid/icons.exe", "program.lnk");
    panel_->OnSelectionChanged(lnk);
    // The copied program holds three images, so a scan would have raised the count to 3 and moved
    // the selection back to the first row.
    EXPECT_EQ(Items().size(), 2);
    EXPECT_EQ(panel_->ListIcon->currentRow(), 1);
}

TEST_F(FrmDlgIcons, ProgramFileListsItsIconResources)
{
    Open(true);
    panel_->OnSelectionChanged(Copy("icons/valid/icons.exe", "icons.exe"));
    EXPECT_EQ(Items(), (QStringList{"图标 - 001  32*32   8位", "图标 - 002  48*48   24位", "图标 - 003  32*32   32位"}));
    ClickItem(1);
    // Skipping the 22 bytes of header and directory entry leaves the image data, which must equal
    // the second resource byte for byte.
    EXPECT_EQ(ReadAll(Picked()).mid(22), ReadAll(kData + "icons/truth/icons_exe_2.bin"));
    EXPECT_TRUE(Near(panel_->IconPicture().pixel(24, 24), kYellow));
    EXPECT_TRUE(Near(panel_->IconPicture().pixel(8, 8), kRed));
}

// The icon file is what OK accepts: it must always come from the file last scanned.
TEST_F(FrmDlgIcons, NoIconIsLeftFromAnotherFileOrAnEarlierDialog)
{
    Open(true);
    panel_->OnSelectionChanged(Copy("icons/valid/two_images.ico", "two.ico"));
    ASSERT_TRUE(QFileInfo::exists(Picked()));

    // A file without icon images.
    QFile data(PathOf("data.bin"));
    ASSERT_TRUE(data.open(QIODevice::WriteOnly));
    // Long enough to be scanned, unlike the tiny file further down, so the empty list is the
    // result of a scan that found nothing.
    data.write(QByteArray(6000, '\x11'));
    data.close();
    panel_->OnSelectionChanged(PathOf("data.bin"));
    EXPECT_TRUE(Items().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(Picked()));
    EXPECT_TRUE(panel_->IconPicture().isNull());

    // A file too short to scan keeps the list, but nothing is picked.
    panel_->OnSelectionChanged(PathOf("two.ico"));
    ASSERT_TRUE(QFileInfo::exists(Picked()));
    QFile tiny(PathOf("tiny.ico"));
    ASSERT_TRUE(tiny.open(QIODevice::WriteOnly));
    // 20 bytes are fewer than the 22 that the header and a single directory entry of an icon file
    // take up.
    tiny.write(QByteArray(20, '\0'));
    tiny.close();
    panel_->OnSelectionChanged(PathOf("tiny.ico"));
    EXPECT_EQ(Items().size(), 2);
    // The old rows stay visible, but a row left selected would suggest an image that OK no longer
    // delivers.
    EXPECT_EQ(panel_->ListIcon->currentRow(), -1);
    EXPECT_FALSE(QFileInfo::exists(Picked()));

    // The next dialog starts without the last dialog's icon.
    panel_->OnSelectionChanged(PathOf("two.ico"));
    ASSERT_TRUE(QFileInfo::exists(Picked()));
    // done is protected in QFileDialog as accept is, hence the call through QDialog.
    static_cast<QDialog*>(dialog_.get())->done(QDialog::Accepted);
    EXPECT_TRUE(QFileInfo::exists(Picked())); // the caller takes it after the dialog
    Open(true);
    EXPECT_FALSE(QFileInfo::exists(Picked()));
    EXPECT_TRUE(Items().isEmpty());
}

TEST_F(FrmDlgIcons, ClosingReleasesTheScan)
{
    Open(true);
    panel_->OnSelectionChanged(Copy("icons/valid/icons.exe", "icons.exe"));
    // Makes sure there is something to release; otherwise the check after closing would pass for
    // nothing.
    ASSERT_FALSE(panel_->IconScan().ScannedBytes.isEmpty());
    static_cast<QDialog*>(dialog_.get())->done(QDialog::Accepted);
    EXPECT_TRUE(panel_->IconScan().ScannedBytes.isEmpty());
    EXPECT_FALSE(panel_->isVisible());
    // Reopened on the same file, it is scanned again.
    Open(true);
    panel_->OnSelectionChanged(PathOf("icons.exe"));
    // Three rows also show that closing forgot the last path, since a file still remembered as
    // scanned would have been skipped.
    EXPECT_EQ(Items().size(), 3);
}

} // namespace

namespace {

// The icon chooser's road: a program clicked in the fixed-size dialog lists its images, and after
// OK the image picked waits in the working folder for the caller.
TEST_F(FrmDlgIcons, RunOpenDialogInIconModeLeavesThePickedImage)
{
    const QString exe = Copy("icons/valid/icons.exe", "icons.exe");
    basCustomDlg::OpenDialogOptions o;
    o.title = QStringLiteral("加入图标文件");
    o.filter = QStringLiteral("图标文件(*.Ico,*.Exe,*.Dll,*.Icl) (*.ico *.exe *.dll *.icl)");
    o.initialDir = Folder();
    o.iconMode = true;
    o.sizable = false;
    QStringList listed;
    QSize fixed;
    // Has to be set up before RunOpenDialog, which does not return until the lambda has closed the
    // dialog.
    WhenModal<QFileDialog>([&](QFileDialog& d) {
        // Equal minimum and maximum sizes are what makes a window fixed. Otherwise an invalid size
        // is kept, which the isEmpty check below reports.
        fixed = d.minimumSize() == d.maximumSize() ? d.size() : QSize();
        ClickFile(d, exe);
        EXPECT_TRUE(QTest::qWaitFor([&] { return panel_->ListIcon->count() == 3; }, 5000));
        ClickItem(2);
        // Copied while the dialog is still open, because closing it releases the scan.
        listed = Items();
        static_cast<QDialog&>(d).accept();
    });
    EXPECT_EQ(basCustomDlg::RunOpenDialog(*panel_, &home_, o), QStringList{exe});
    EXPECT_TRUE(model_.Editor.IsIconDialog);
    EXPECT_FALSE(fixed.isEmpty()); // not sizable
    EXPECT_EQ(listed.size(), 3);
    // The third row was clicked, so the third resource is expected, not the first one that the
    // scan picks by itself.
    EXPECT_EQ(ReadAll(Picked()).mid(22), ReadAll(kData + "icons/truth/icons_exe_3.bin"));
}

} // namespace

namespace {

// A name typed into the dialog's name box is accepted without being scanned: the image picked
// from the file clicked before must not become the icon of the file accepted; the typed file
// gives its first image, a typed file without images none.
struct TypedCase {
    const char* name;
    const char* fixture; // copied to sub/, typed as sub/<name>
    const char* target;
    const char* truth;   // the image expected afterwards, "" for none
};

// Runs each case through the real modal dialog: click one file, pick its second image, then type
// the name of another file and accept.
class TypedName : public FrmDlgIcons, public testing::WithParamInterface<TypedCase> {};

TEST_P(TypedName, NeverTakesTheIconOfTheFileClickedBefore)
{
    const TypedCase& c = GetParam();
    const QString ico = Copy("icons/valid/two_images.ico", "two.ico");
    QDir().mkpath(PathOf("sub"));
    const QString typed = c.fixture[0] ? Copy(c.fixture, QStringLiteral("sub/") + c.target) : PathOf(QStringLiteral("sub/") + c.target);
    if (!c.fixture[0]) {
        // The inner scope closes the file, which flushes it to disk before the dialog looks at it.
        QFile f(typed);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(6000, '\x11'));
    }
    basCustomDlg::OpenDialogOptions o;
    o.title = QStringLiteral("加入图标文件");
    // The typed name is relative, so it resolves against this folder: sub/icons.exe becomes the
    // absolute path held in typed.
    o.initialDir = Folder();
    o.iconMode = true;
    o.sizable = false;
    WhenModal<QFileDialog>([&](QFileDialog& d) {
        ClickFile(d, ico);
        EXPECT_TRUE(QTest::qWaitFor([&] { return panel_->ListIcon->count() == 2; }, 5000));
        ClickItem(1); // an image no other fixture holds
        // Confirms that the second image, with its 9640 bytes of data, is in place before the
        // other name is typed; only then can a leftover be noticed.
        EXPECT_EQ(ReadAll(Picked()).size(), 22 + 9640);
        auto* name = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_TRUE(name);
        name->setFocus();
        // Clicking a file puts its name into the box, so the old text is selected for the typing
        // to replace it.
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("sub/") + c.target);
        static_cast<QDialog&>(d).accept();
    });
    ASSERT_EQ(basCustomDlg::RunOpenDialog(*panel_, &home_, o), QStringList{typed});
    if (c.truth[0]) {
        // No image of the typed file was clicked, so its first one is expected, the same that a
        // scan would pick.
        EXPECT_EQ(ReadAll(Picked()).mid(22), ReadAll(kData + c.truth));
    } else {
        EXPECT_FALSE(QFileInfo::exists(Picked()));
    }
}

// The first two cases have different images as their truth, so an icon left from the clicked file
// fails in both. The third expects no icon file at all.
INSTANTIATE_TEST_SUITE_P(Files, TypedName,
                         testing::Values(TypedCase{"program", "icons/valid/icons.exe", "icons.exe", "icons/truth/icons_exe_1.bin"},
                                         TypedCase{"library", "icons/valid/icons.dll", "icons.dll", "icons/truth/icons_dll_1.bin"},
                                         TypedCase{"no_images", "", "data.exe", ""}),
                         [](const testing::TestParamInfo<TypedCase>& i) { return std::string(i.param.name); });

// Clicked and accepted, the image the user chose stays.
TEST_F(FrmDlgIcons, AcceptingTheScannedFileKeepsTheChosenImage)
{
    const QString ico = Copy("icons/valid/two_images.ico", "two.ico");
    basCustomDlg::OpenDialogOptions o;
    o.initialDir = Folder();
    o.iconMode = true;
    WhenModal<QFileDialog>([&](QFileDialog& d) {
        ClickFile(d, ico);
        EXPECT_TRUE(QTest::qWaitFor([&] { return panel_->ListIcon->count() == 2; }, 5000));
        ClickItem(1);
        static_cast<QDialog&>(d).accept();
    });
    ASSERT_EQ(basCustomDlg::RunOpenDialog(*panel_, &home_, o), QStringList{ico});
    // This is the size of the second image. If accepting scanned the same file again, the choice
    // would fall back to the first, 32 pixels wide.
    EXPECT_EQ(ReadAll(Picked()).size(), 22 + 9640);
}

} // namespace

namespace {

// Open is not called here, so these are the texts and the place the constructor gives, before any
// dialog or clearing has touched the panel.
TEST_F(FrmDlgTest, PanelStartsWithItsDesignTextsAndThePreviewOn)
{
    EXPECT_EQ(panel_->ChkDlg->text(), QStringLiteral("预览"));
    EXPECT_TRUE(panel_->ChkDlg->isChecked());
    EXPECT_EQ(panel_->LblStyle->text(), QStringLiteral("格式"));
    EXPECT_EQ(panel_->LblW->text(), QStringLiteral("宽度"));
    EXPECT_EQ(panel_->LblH->text(), QStringLiteral("高度"));
    EXPECT_EQ(panel_->LblColor->text(), QStringLiteral("色深"));
    EXPECT_EQ(panel_->LblLength->text(), QStringLiteral("文件大小"));
    EXPECT_FALSE(panel_->isVisible());
    EXPECT_EQ(panel_->geometry(), QRect(-10000, -10000, 100, 100));
}

} // namespace
