// The slide-time dialog driven through its real controls: the copy it edits, the average over a
// song, the floor, the main window's selection it mirrors, and what saving and cancelling store.
#include "DialogTestUtil.h"
#include "TestPrinters.h"
#include "project/model/AppModel.h"
#include "project/model/ModelDefaults.h"
#include "ui/FrmSetSlideTime.h"
#include "ui/TextButton.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Real clicks and key presses are sent to a dialog built over a small model, and its box, labels,
// list items and working durations are compared with expected values. A test calls Project first
// to fill model_ and host_, then Open to create dialog_, and after that the helpers that click and
// type, since they use dialog_ without a check. The host fake plays the main window: it answers
// song lengths and the interval text, and records the rows it is told to select. The closing tests
// instead let Run create the dialog and look at the model after it returns.
class FakeHost : public SlideTimeHost {
public:
    std::vector<float> lengths; // song n is lengths[n - 1]
    QString interval = QStringLiteral("10");
    std::vector<int> selected;
    float SongLength(int song) override
    {
        // Song numbers start at 1, so with lengths {62.5} song 1 gives 62.5, while 0, -1 and 2
        // give 0. The size is cast to int to keep the comparison signed, and the range is checked
        // before the index is converted.
        return song >= 1 && song <= static_cast<int>(lengths.size()) ? lengths[static_cast<size_t>(song - 1)] : 0;
    }
    QString IntervalText() override { return interval; }
    void SelectMainPhoto(int row) override { selected.push_back(row); }
};

class SlideTime : public testing::Test {
protected:
    // Photos with the given durations; songs with the given lengths.
    void Project(const std::vector<float>& durations, const std::vector<float>& songs = {})
    {
        // The photo arrays are indexed from 1 but ImgList from 0: for k = 0, NowI becomes 1 and
        // the path goes to ImgNames[1] and ImgList[0]. NowI is advanced before the arrays grow,
        // and the new slot is written only after that.
        PhotoEntry& p = model_.Photos;
        for (size_t k = 0; k < durations.size(); ++k) {
            p.NowI = static_cast<int>(k + 1);
            GrowPhotoArrays(model_);
            p.ImgNames[p.NowI] = QStringLiteral("/photos/p%1.jpg").arg(p.NowI);
            p.ImgList << p.ImgNames[p.NowI];
            p.SlideDuration[p.NowI] = durations[k];
        }
        for (size_t k = 0; k < songs.size(); ++k) {
            model_.Songs.NowM = static_cast<int>(k + 1);
            model_.Songs.MusicList << QStringLiteral("/music/song%1.mp3").arg(k + 1);
            // SongDuration gets room but no values here; the given lengths go to host_, which is
            // where the expected averages come from.
            model_.Songs.SongDuration.ReDimPreserve(model_.Songs.NowM);
        }
        host_.lengths = songs;
    }

    FrmSetSlideTime& Open()
    {
        // A second call replaces the first dialog, so references returned earlier become invalid.
        dialog_ = std::make_unique<FrmSetSlideTime>(model_, host_);
        dialog_->show();
        // EXPECT is used because an ASSERT needs a function that returns void.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog_.get(), 5000));
        return *dialog_;
    }

    // The first click is plain and drops any earlier selection; the later ones hold Ctrl and add
    // to it. Each row may be given once, because a second Ctrl click would deselect it. An empty
    // list clicks nothing and leaves the selection as it was.
    void Select(const std::vector<int>& rows)
    {
        for (size_t k = 0; k < rows.size(); ++k)
            ClickRow(dialog_->ImgList, rows[k], k == 0 ? Qt::KeyboardModifiers{} : Qt::ControlModifier);
    }
    void TypeTime(const QString& text)
    {
        // The old text is selected and erased with Backspace, so the new text arrives as key
        // presses and passes the box's own filtering, which setText would skip. An empty argument
        // just leaves the box empty.
        dialog_->TxtTime->selectAll();
        dialog_->TxtTime->setFocus();
        QTest::keyClick(dialog_->TxtTime, Qt::Key_Backspace);
        QTest::keyClicks(dialog_->TxtTime, text);
    }
    QStringList Items() const { return ItemTexts(dialog_->ImgList); }

    AppModel model_;
    FakeHost host_;
    // Declared last so that it is destroyed first, while the model and host it was built with
    // still exist.
    std::unique_ptr<FrmSetSlideTime> dialog_;
};

TEST_F(SlideTime, ListsEveryPhotoWithItsTimeAndTheIntervalForNone)
{
    Project({12.5f, 0.0f, 4.25f});
    FrmSetSlideTime& d = Open();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("设置图片的持续/间隔时间"));
    EXPECT_EQ(Items(), (QStringList{"p1.jpg: 12.5 秒", "p2.jpg: 10 秒", "p3.jpg: 4.25 秒"}));
    EXPECT_EQ(d.TxtTime->text(), QStringLiteral("12.5"));
    EXPECT_TRUE(d.OptSame->isChecked());
    EXPECT_FALSE(d.MusicList->isEnabled());
    EXPECT_FALSE(d.LblAverage->isVisible());
    // Row 1 is photo 2, whose duration is 0, so the box shows the interval just as the list does.
    ClickRow(d.ImgList, 1);
    EXPECT_EQ(d.TxtTime->text(), QStringLiteral("10"));
}

TEST_F(SlideTime, WithoutSongsTheAverageCannotBeChosen)
{
    Project({5.0f});
    FrmSetSlideTime& d = Open();
    // An empty project still has one row, the placeholder, so the row count does not tell whether
    // there are songs.
    ASSERT_EQ(d.MusicList->count(), 1);
    EXPECT_EQ(d.MusicList->item(0)->text(), QStringLiteral("无音乐"));
    EXPECT_FALSE(d.OptAverage->isEnabled());
    QTest::mouseClick(d.OptAverage, Qt::LeftButton);
    EXPECT_TRUE(d.OptSame->isChecked());
    EXPECT_FALSE(d.LblAverage->isVisible());
}

TEST_F(SlideTime, SetAppliesTheTimeToTheSelectedPhotosOnly)
{
    Project({6.0f, 7.0f, 8.0f, 9.0f});
    // ImgList[2] is photo 3, which is set below. If the item were rewritten by cutting at its
    // first colon, "x" alone would be left of the name.
    model_.Photos.ImgList[2] = QStringLiteral("/photos/x: y.jpg"); // a colon in the name
    FrmSetSlideTime& d = Open();
    Select({0, 2});
    TypeTime("12.5");
    QTest::mouseClick(d.LblBtn[2], Qt::LeftButton);
    // Data() begins with photo 1, so row 0 is its first element, whereas Durations() itself is
    // indexed from 1.
    EXPECT_EQ(d.Durations().Data(), (std::vector<float>{12.5f, 7.0f, 12.5f, 9.0f}));
    EXPECT_EQ(Items(), (QStringList{"p1.jpg: 12.5 秒", "p2.jpg: 7 秒", "x: y.jpg: 12.5 秒", "p4.jpg: 9 秒"}));
    // The model waits for " 保存 ".
    EXPECT_EQ(model_.Photos.SlideDuration[1], 6.0f);
}

TEST_F(SlideTime, SetRaisesShortTimesToTheFloor)
{
    Project({6.0f, 7.0f});
    FrmSetSlideTime& d = Open();
    Select({0, 1});
    TypeTime("2");
    QTest::mouseClick(d.LblBtn[2], Qt::LeftButton);
    EXPECT_EQ(d.TxtTime->text(), QStringLiteral("3.5"));
    EXPECT_EQ(d.Durations().Data(), (std::vector<float>{3.5f, 3.5f}));
}

// Times beyond every integer's milliseconds keep the box's rule: a single is kept, a number no
// single holds becomes the main window's interval, one below the floor the floor.
TEST_F(SlideTime, SetTakesTimesBeyondTheIntegerRangesByTheBoxRule)
{
    // Twenty nines round to the single 1e20. The next two are 2^63 and 2^31, each one more than
    // the largest signed integer of 64 and 32 bits. Forty nines are about 1e40, above the largest
    // single of about 3.4e38, so the interval "10" is taken.
    const struct {
        QString typed;
        const char* shown;
        float stored;
    } rows[] = {{QString(20, QLatin1Char('9')), "1E+20", 1e20f},
                {QStringLiteral("9223372036854775808"), "9.223372E+18", 9.223372e18f},
                {QStringLiteral("2147483648"), "2.147484E+09", 2147483648.0f},
                {QString(40, QLatin1Char('9')), "10", 10.0f}};
    Project({6.0f, 7.0f});
    FrmSetSlideTime& d = Open();
    Select({0});
    for (const auto& r : rows) {
        SCOPED_TRACE(r.typed.toStdString());
        TypeTime(r.typed);
        QTest::mouseClick(d.LblBtn[2], Qt::LeftButton);
        EXPECT_EQ(d.TxtTime->text(), QString::fromLatin1(r.shown));
        EXPECT_FLOAT_EQ(d.Durations()[1], r.stored);
    }
}

TEST_F(SlideTime, TimeBoxTakesDigitsAndPointAndIsCheckedWhenLeft)
{
    Project({6.0f, 7.0f});
    FrmSetSlideTime& d = Open();
    // Focus events reach widgets of the active window only; without this wait, leaving the box
    // might trigger no check.
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d, 5000));
    // The letters are dropped as they are typed, leaving "1.2". The floor is not applied until the
    // focus leaves, so a value below it can stand while the user is typing.
    TypeTime("a1.b2x");
    EXPECT_EQ(d.TxtTime->text(), QStringLiteral("1.2"));
    d.ImgList->setFocus(); // the box loses the focus
    EXPECT_EQ(d.TxtTime->text(), QStringLiteral("3.5"));
    TypeTime("");
    d.ImgList->setFocus();
    EXPECT_EQ(d.TxtTime->text(), QStringLiteral("10")); // the main window's interval
    // A pasted number the check reads as 0 is raised to the floor, by one check only.
    QApplication::clipboard()->setText(QStringLiteral("1e-50"));
    // Pasting does not pass the key filter that dropped the letters above, so "e" and "-" do
    // arrive in the box. 1e-50 is too small for a single and reads as 0.
    TypeTime("");
    QTest::keyClick(d.TxtTime, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(d.TxtTime->text(), QStringLiteral("1e-50"));
    d.ImgList->setFocus();
    EXPECT_EQ(d.TxtTime->text(), QStringLiteral("3.5"));
}

// The song and photo rows count from 0, while the host's song numbers count from 1. The name
// becomes part of the test's name, so it must be unique and hold just letters, digits and
// underscores.
struct AverageRow {
    const char* name;
    std::vector<float> songs;
    int song;               // row chosen in the song list
    std::vector<int> photos; // rows selected
    const char* box;
    const char* label;
};

// WithParamInterface is added instead of deriving from TestWithParam because SlideTime already
// brings testing::Test as a base.
class SlideTimeAverage : public SlideTime, public testing::WithParamInterface<AverageRow> {};

TEST_P(SlideTimeAverage, BoxAndLabelFollowTheSongAndTheSelection)
{
    const AverageRow& r = GetParam();
    // Every photo lasts 5 seconds, a value no row expects, so a box still showing a photo's own
    // time would fail.
    Project({5, 5, 5, 5, 5}, r.songs);
    FrmSetSlideTime& d = Open();
    QTest::mouseClick(d.OptAverage, Qt::LeftButton);
    ASSERT_TRUE(d.OptAverage->isChecked());
    EXPECT_TRUE(d.MusicList->isEnabled());
    EXPECT_TRUE(d.LblAverage->isVisible());
    EXPECT_EQ(d.MusicList->currentRow(), 0); // the first song is taken when none was
    ClickRow(d.MusicList, r.song);
    Select(r.photos);
    EXPECT_EQ(d.TxtTime->text(), QString::fromLatin1(r.box));
    EXPECT_EQ(d.LblAverage->text(), QString::fromUtf8(r.label));
}

// 62.5 / 3 is shown as 20.833, and 10 / 4 as 2.5 although that is below the floor, because the
// average is not raised while it is shown. 3.4e38 lies just under the largest single, so a
// thousand times that, its length in milliseconds, would not fit in one.
INSTANTIATE_TEST_SUITE_P(
    Rows, SlideTimeAverage,
    testing::Values(AverageRow{"three_photos", {62.5f}, 0, {0, 1, 2}, "20.833", "图片 3 张 * 平均时间: 20.833秒 = 歌曲长度: 62.5秒"},
                    AverageRow{"second_song", {62.5f, 10.0f}, 1, {0, 1, 2, 3}, "2.5", "图片 4 张 * 平均时间: 2.5秒 = 歌曲长度: 10秒"},
                    AverageRow{"one_photo_whole_song", {30.0f, 47.25f}, 1, {4}, "47.25", "图片 1 张 * 平均时间: 47.25秒 = 歌曲长度: 47.25秒"},
                    AverageRow{"song_of_unknown_length", {0.0f}, 0, {0, 1}, "0", "图片 2 张 * 平均时间: 0秒 = 歌曲长度: 0秒"},
                    // Lengths a project file may hold: milliseconds beyond every integer.
                    AverageRow{"song_of_1e10_s", {1e10f}, 0, {0, 1, 2, 3}, "2.5E+09", "图片 4 张 * 平均时间: 2.5E+09秒 = 歌曲长度: 1E+10秒"},
                    AverageRow{"song_of_1e30_s", {1e30f}, 0, {0}, "1E+30", "图片 1 张 * 平均时间: 1E+30秒 = 歌曲长度: 1E+30秒"},
                    AverageRow{"song_of_3_4e38_s", {3.4e38f}, 0, {0, 1}, "1.7E+38", "图片 2 张 * 平均时间: 1.7E+38秒 = 歌曲长度: 3.4E+38秒"}),
    [](const testing::TestParamInfo<AverageRow>& i) { return std::string(i.param.name); });

// 10 / 4 gives 2.5 in the box, and the press of the set button raises it to 3.5. Photo 5 is not
// selected and keeps its 5 seconds.
TEST_F(SlideTime, AverageBelowTheFloorIsStoredAsTheFloor)
{
    Project({5, 5, 5, 5, 5}, {10.0f});
    FrmSetSlideTime& d = Open();
    QTest::mouseClick(d.OptAverage, Qt::LeftButton);
    Select({0, 1, 2, 3});
    ASSERT_EQ(d.TxtTime->text(), QStringLiteral("2.5"));
    QTest::mouseClick(d.LblBtn[2], Qt::LeftButton);
    EXPECT_EQ(d.Durations().Data(), (std::vector<float>{3.5f, 3.5f, 3.5f, 3.5f, 5.0f}));
}

// The box holds the text "1E+30", so storing it depends on the exponent form being read back to
// the same single.
TEST_F(SlideTime, AverageOfAHugeSongIsStoredAsIt)
{
    Project({5, 5}, {1e30f});
    FrmSetSlideTime& d = Open();
    QTest::mouseClick(d.OptAverage, Qt::LeftButton);
    Select({0});
    ASSERT_EQ(d.TxtTime->text(), QStringLiteral("1E+30"));
    QTest::mouseClick(d.LblBtn[2], Qt::LeftButton);
    EXPECT_EQ(d.Durations().Data(), (std::vector<float>{1e30f, 5.0f}));
}

TEST_F(SlideTime, DeselectingEveryPhotoKeepsBoxAndLabel)
{
    Project({5, 5, 5}, {62.5f});
    FrmSetSlideTime& d = Open();
    QTest::mouseClick(d.OptAverage, Qt::LeftButton);
    Select({0, 1, 2});
    ClickRow(d.ImgList, 0, Qt::ControlModifier);
    ClickRow(d.ImgList, 1, Qt::ControlModifier);
    const QString box = d.TxtTime->text(), label = d.LblAverage->text();
    ASSERT_EQ(box, QStringLiteral("62.5")); // one photo left
    // With one photo left the average was 62.5 / 1. This click leaves none to divide by, so the
    // last box and label must stand.
    ClickRow(d.ImgList, 2, Qt::ControlModifier);
    ASSERT_TRUE(d.ImgList->selectedItems().isEmpty());
    EXPECT_EQ(d.TxtTime->text(), box);
    EXPECT_EQ(d.LblAverage->text(), label);
    // Back to one time: the label goes, the song list is locked again.
    QTest::mouseClick(d.OptSame, Qt::LeftButton);
    EXPECT_FALSE(d.LblAverage->isVisible());
    EXPECT_FALSE(d.MusicList->isEnabled());
}

// Clicking row 2 reports 2. The Shift click selects rows 2 and 3 and the Ctrl click adds row 0, so
// neither reports anything. The plain click on row 0 leaves one photo selected and reports 0.
TEST_F(SlideTime, SelectingOnePhotoMakesItCurrentInTheMainWindowSeveralDoNot)
{
    Project({5, 5, 5, 5});
    FrmSetSlideTime& d = Open();
    // The first photo is chosen as the dialog opens, which leaves the main window alone.
    EXPECT_TRUE(host_.selected.empty());
    ClickRow(d.ImgList, 2);
    ClickRow(d.ImgList, 3, Qt::ShiftModifier);
    ClickRow(d.ImgList, 0, Qt::ControlModifier);
    EXPECT_EQ(host_.selected, (std::vector<int>{2}));
    ClickRow(d.ImgList, 0);
    EXPECT_EQ(host_.selected, (std::vector<int>{2, 0}));
}

TEST_F(SlideTime, ToolTipOfTheSetButtonFollowsTheTipSetting)
{
    Project({5});
    EXPECT_EQ(Open().LblBtn[2]->toolTip(), QStringLiteral("将时间应用到已选择的图片"));
    // Changed before the second Open, which builds a new dialog; the first one is not expected to
    // follow the setting.
    model_.Settings.IsShowTip = false;
    EXPECT_TRUE(Open().LblBtn[2]->toolTip().isEmpty());
}

// The modal road: " 取消 " after several changes stores nothing, " 保存 " stores every change,
// and a photo of duration 0 keeps 0 unless it was set.
struct CloseCase {
    const char* name;
    int button; // LblBtn index, -1 for the close box
    bool stored;
};

class SlideTimeClose : public SlideTime, public testing::WithParamInterface<CloseCase> {};

TEST_P(SlideTimeClose, OnlySaveStores)
{
    Project({6.0f, 0.0f, 8.0f});
    bool ran = false;
    // Registered before Run, because Run does not return until the dialog is closed; the steps are
    // carried out while it is open.
    WhenModal<FrmSetSlideTime>([&](FrmSetSlideTime& dd) {
        FrmSetSlideTime* d = &dd;
        dialog_.reset(d); // borrowed for the helpers; released below
        ClickRow(d->ImgList, 0);
        TypeTime("12");
        QTest::mouseClick(d->LblBtn[2], Qt::LeftButton);
        ClickRow(d->ImgList, 2);
        TypeTime("20");
        QTest::mouseClick(d->LblBtn[2], Qt::LeftButton);
        // Gives up the pointer without deleting the dialog, which dialog_ does not own. It must
        // come before the closing click, or the fixture would later delete the dialog a second
        // time.
        dialog_.release();
        ran = true;
        if (GetParam().button >= 0)
            QTest::mouseClick(d->LblBtn[GetParam().button], Qt::LeftButton);
        else
            d->close();
    });
    EXPECT_EQ(FrmSetSlideTime::Run(model_, host_), GetParam().stored);
    // Guards the comparison below: had the script not run, an unchanged model would look like a
    // correct cancel.
    ASSERT_TRUE(ran);
    const std::vector<float> expected = GetParam().stored ? std::vector<float>{12.0f, 0.0f, 20.0f} : std::vector<float>{6.0f, 0.0f, 8.0f};
    EXPECT_EQ(model_.Photos.SlideDuration.Data(), expected);
}

INSTANTIATE_TEST_SUITE_P(Buttons, SlideTimeClose,
                         testing::Values(CloseCase{"save", 0, true}, CloseCase{"cancel", 1, false}, CloseCase{"close_box", -1, false}),
                         [](const testing::TestParamInfo<CloseCase>& i) { return std::string(i.param.name); });

} // namespace

namespace {

TEST_F(SlideTime, EveryControlLiesInsideTheDialog)
{
    Project({5, 5, 5}, {62.5f});
    FrmSetSlideTime& d = Open();
    QTest::mouseClick(d.OptAverage, Qt::LeftButton);
    Select({0, 1, 2});
    // The longest label of the average is shown whole.
    ASSERT_EQ(d.LblAverage->text(), QStringLiteral("图片 3 张 * 平均时间: 20.833秒 = 歌曲长度: 62.5秒"));
    // The size hint is the width the text needs, so a hint wider than the label would mean cut-off
    // text.
    EXPECT_LE(d.LblAverage->sizeHint().width(), d.LblAverage->width());
    // geometry() is relative to a widget's parent, so only direct children can be compared with
    // the dialog's own rectangle.
    for (QWidget* w : d.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        EXPECT_TRUE(d.rect().contains(w->geometry())) << w->metaObject()->className();
    // Equal limits mean a fixed size, so the positions checked above cannot change by resizing.
    EXPECT_EQ(d.minimumSize(), d.maximumSize());
}

} // namespace

namespace {

TEST_F(SlideTime, TextsOfTheControls)
{
    Project({5});
    FrmSetSlideTime& d = Open();
    EXPECT_EQ(d.Label2->text(), QStringLiteral("按住Shift或Ctrl键可多选"));
    EXPECT_EQ(d.OptSame->text(), QStringLiteral("为选定的图片设置持续/间隔时间"));
    EXPECT_EQ(d.OptAverage->text(), QStringLiteral("根据选定的歌曲为选定的图片计算一个平均时间"));
    // The label has this starting text even while it is hidden, before an average has been chosen.
    EXPECT_EQ(d.LblAverage->text(), QStringLiteral("歌曲时间长度：0秒"));
    EXPECT_EQ(d.Label4->text(), QStringLiteral("注意：最少3.5秒"));
    // The spaces around the captions are part of the text and are compared too.
    EXPECT_EQ(d.LblBtn[0]->Caption(), QStringLiteral(" 保存 "));
    EXPECT_EQ(d.LblBtn[1]->Caption(), QStringLiteral(" 取消 "));
    EXPECT_EQ(d.LblBtn[2]->Caption(), QStringLiteral(" 设置 "));
}

// Back from the average with one photo selected, the box shows that photo's own time again (the
// interval for a photo without one); with several selected it keeps the average.
struct BackCase {
    const char* name;
    std::vector<int> photos;
    const char* box;
};

class SlideTimeBackToSame : public SlideTime, public testing::WithParamInterface<BackCase> {};

// The average is chosen before the photos, so for row 2 alone the box first holds 62.5, and going
// back must load 4.25 again. With three photos 62.5 / 3 stays as 20.833.
TEST_P(SlideTimeBackToSame, BoxFollowsTheSelection)
{
    Project({12.5f, 0.0f, 4.25f}, {62.5f});
    FrmSetSlideTime& d = Open();
    QTest::mouseClick(d.OptAverage, Qt::LeftButton);
    Select(GetParam().photos);
    QTest::mouseClick(d.OptSame, Qt::LeftButton);
    ASSERT_TRUE(d.OptSame->isChecked());
    EXPECT_EQ(d.TxtTime->text(), QString::fromLatin1(GetParam().box));
}

INSTANTIATE_TEST_SUITE_P(Rows, SlideTimeBackToSame,
                         testing::Values(BackCase{"own_time", {2}, "4.25"}, BackCase{"interval_for_none", {1}, "10"},
                                         BackCase{"several_keep_the_average", {0, 1, 2}, "20.833"}),
                         [](const testing::TestParamInfo<BackCase>& i) { return std::string(i.param.name); });

} // namespace
