// The effect lists of the window driven headless: a transition click ends on the new picture's
// still, a headline-effect click chooses the photo's effect, the lyric styles show their controls.
#include "TestPrinters.h"
#include "app/FrmMain.h"
#include "app/PicBtn.h"
#include "app/PreviewCanvas.h"
#include "app/ProgramFolder.h"
#include "app/ToolBar.h"
#include "app/panels/PanelHeadline.h"
#include "app/panels/PanelLyric.h"
#include "app/panels/PanelTransition.h"
#include "effects/TransitionTable.h"
#include "platform/FrameClock.h"

#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QTest>

namespace {

// Runs the real window with two photos, a red one (photo 1) and a green one (photo 2), so the
// middle pixel of the canvas tells which is showing. Effects play on a manual clock and finish
// inside the click that starts them, so a test can check the result on the next line and look into
// the middle of a play through OnPump.
class EffectLists : public ProgramFolder {
protected:
    void SetUp() override
    {
        ProgramFolder::SetUp();
        w_ = Start();
        // The effects draw their frames with the device, so without it the later checks would mean
        // nothing.
        ASSERT_TRUE(w_->Model().D3D.IsD3DReady) << w_->Model().D3D.D3DInitState;
        const QString folder = root_ + "pics/";
        QDir().mkpath(folder);
        for (int i = 0; i < 2; ++i) {
            const QString colour = i == 0 ? "rgb(220,20,20)" : "rgb(20,220,20)";
            // Needs the ImageMagick convert program on the path; a program that cannot start gives
            // a non-zero result and stops the set-up here. PNG keeps the colours exact, so the
            // tests can compare with 220 without a tolerance.
            ASSERT_EQ(QProcess::execute("convert", {"-size", "80x60", "xc:" + colour, folder + QStringLiteral("p%1.png").arg(i)}), 0);
        }
        // Replaces the folder dialog before button 19 is clicked, because a real one would wait
        // for a user.
        w_->Dialogs().BrowseForFolder = [folder](const QString&, const QString&) { return folder; };
        QTest::mouseClick(w_->Tools().Button(19), Qt::LeftButton);
        ASSERT_EQ(w_->Model().Photos.NowI, 2);
    }
    QRgb CanvasMiddle() const
    {
        const QImage shown = w_->PicDst->Shown();
        // The mask drops the alpha byte, so two readings compare by colour alone.
        return shown.pixel(shown.width() / 2, shown.height() / 2) & 0xFFFFFF;
    }
    void ClickRow(QListWidget* list, int row)
    {
        // The row's rectangle is in viewport coordinates, so the row must be scrolled into view
        // before its centre can be clicked.
        list->scrollToItem(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    }

    // The order matters: the clock is installed before SetUp creates the window, and the window,
    // declared last, is destroyed while the clock is still in place.
    platform::ManualFrameClock clock_;
    platform::ScopedFrameClock useClock_{clock_};
    std::unique_ptr<FrmMain> w_;
};

TEST_F(EffectLists, TransitionClickEndsOnTheNewPicture)
{
    QListWidget* list = w_->Panels().Transition->StyleList;
    ClickRow(list, 15);
    EXPECT_FALSE(w_->Model().Editor.IsBusy);
    EXPECT_FALSE(w_->PicDst->IsShowingFrame());
    EXPECT_EQ(qGreen(CanvasMiddle()), 220) << "photo 2's still";
    // The same row is already current, so this play cannot depend on a change of row; from photo 2
    // of two the transition wraps round to photo 1.
    ClickRow(list, 15);
    EXPECT_EQ(qRed(CanvasMiddle()), 220) << "and back to photo 1";
}

TEST_F(EffectLists, TypingDuringATransitionLeavesTheFramesShowing)
{
    int pumps = 0;
    bool framesAfterRedraw = false;
    clock_.OnPump = [&] {
        if (++pumps == 10) { // the slide preview redrawn mid-way, as a typed character does
            w_->DrawCurrentPreview();
            framesAfterRedraw = w_->PicDst->IsShowingFrame();
        }
    };
    ClickRow(w_->Panels().Transition->StyleList, 15);
    // The callback holds references to locals of this test, while clock_ and the window outlive
    // them.
    clock_.OnPump = nullptr;
    // With fewer pumps the redraw would never have happened and the flag below would say nothing.
    ASSERT_GE(pumps, 10) << "the transition pumps events per frame";
    EXPECT_TRUE(framesAfterRedraw);
    EXPECT_FALSE(w_->PicDst->IsShowingFrame()) << "the still shows at the end";
    EXPECT_EQ(qGreen(CanvasMiddle()), 220);
}

TEST_F(EffectLists, HeadlineEffectClickChoosesThePhotosEffect)
{
    AppModel& m = w_->Model();
    ASSERT_EQ(m.Editor.CurrentPhoto, 1);
    m.Photos.ImgHeadline[1] = QStringLiteral("标题");
    const QRgb before = CanvasMiddle();
    int pumps = 0;
    bool framesMidway = false;
    clock_.OnPump = [&] {
        if (++pumps == 10)
            framesMidway = w_->PicDst->IsShowingFrame();
    };
    // Manual clock time, so the 900 ms checked below are exact and do not depend on the machine's
    // speed.
    const int64_t start = clock_.NowMs();
    ClickRow(w_->Panels().Headline->FontList, 3);
    clock_.OnPump = nullptr;
    EXPECT_EQ(m.Photos.HeadDynamicStyle[1], 3);
    EXPECT_EQ(clock_.NowMs() - start, 900) << "the shake played on the animation clock";
    EXPECT_TRUE(framesMidway) << "the device's frames show while the effect plays";
    EXPECT_FALSE(m.Editor.IsBusy);
    EXPECT_FALSE(w_->PicDst->IsShowingFrame());
    EXPECT_EQ(CanvasMiddle(), before) << "and the slide preview again after it";
}

// A row made current without a press on it (keys, or the photo's own effect shown by code) is
// still played by a later click on it.
TEST_F(EffectLists, ClickOnTheCurrentRowPlaysAfterAnyWayOfGettingThere)
{
    // QListWidget reports no row change when the current row is clicked, so the play has to come
    // from the click itself. Each way leaves the list on a row other than 0.
    AppModel& m = w_->Model();
    m.Photos.ImgHeadline[1] = QStringLiteral("标题");
    QListWidget* list = w_->Panels().Headline->FontList;
    const std::function<void()> ways[] = {
        [&] {
            list->setFocus();
            QTest::keyClick(list, Qt::Key_Down); // plays row 1 once
        },
        [&] {
            LoadingGuard loading(m.Editor); // as a change of the current photo shows its effect
            list->setCurrentRow(4);
        },
    };
    for (const auto& getThere : ways) {
        getThere();
        const int row = list->currentRow();
        // Clears what the way itself may have stored, so the row found afterwards was written by
        // the click. The start time is taken after the way for the same reason: the key's own play
        // does not count.
        m.Photos.HeadDynamicStyle[1] = 0;
        const int64_t start = clock_.NowMs();
        ClickRow(list, row);
        EXPECT_EQ(m.Photos.HeadDynamicStyle[1], row);
        EXPECT_GT(clock_.NowMs() - start, 0) << "row " << row << " played";
    }
}

TEST_F(EffectLists, TransitionListRowsAreTheTablesRows)
{
    QListWidget* list = w_->Panels().Transition->StyleList;
    const auto rows = TransitionTable();
    // Stops on a different count, which keeps rows[k] in range below.
    ASSERT_EQ(list->count(), static_cast<int>(rows.size()));
    for (int k = 0; k < list->count(); ++k)
        EXPECT_EQ(list->item(k)->text(), QString::fromUtf16(rows[static_cast<size_t>(k)].Item)) << k;
}

TEST_F(EffectLists, DynamicLyricStylesShowTheHighlightButton)
{
    // Row 2 is a dynamic style and row 0 is not; going there and back checks that the controls are
    // hidden again as well as shown. isHidden() asks for the widget's own flag, so the answer does
    // not depend on whether the panel around it is visible.
    QListWidget* list = w_->Panels().Lyric->ListLyricStyle;
    ClickRow(list, 2);
    EXPECT_EQ(w_->Model().Settings.LyricStyle, 2);
    EXPECT_FALSE(w_->Tools().Button(35)->isHidden());
    EXPECT_FALSE(w_->Panels().Lyric->Label1_7->isHidden());
    EXPECT_EQ(w_->Panels().Lyric->Label1_7->text(), QStringLiteral("动态字体设置："));
    EXPECT_TRUE(list->isEnabled());
    ClickRow(list, 0);
    EXPECT_EQ(w_->Model().Settings.LyricStyle, 0);
    EXPECT_TRUE(w_->Tools().Button(35)->isHidden());
    EXPECT_TRUE(w_->Panels().Lyric->Label1_7->isHidden());
}

} // namespace
