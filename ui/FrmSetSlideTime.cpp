/*
 * Edits the display time of each photo in a private array and copies it to the model only when the
 * dialog is accepted. Selecting photos fills the time box, either with the photo's own time or
 * with an average worked out from a song's length. ApplyTime is the step that moves the box's
 * value into durations_ for the selected rows, and saving hands over that array. List rows count
 * from 0 while photos, songs and durations_ count from 1, so row numbers gain one on the way. The
 * host supplies the default interval and song lengths, and follows the selection.
 */
#include "ui/FrmSetSlideTime.h"

#include "platform/PathRoutines.h"
#include "project/ProjectFilesNumbers.h"
#include "project/model/AppModel.h"
#include "ui/DialogSizing.h"
#include "ui/LeaveCheck.h"
#include "ui/ListRoutines.h"
#include "ui/SystemDialogs.h"
#include "ui/SlideTimeRules.h"
#include "ui/TextButton.h"
#include "ui/Theme.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

namespace {

// Design positions are in twips at 15 twips per pixel.
QRect Px(int left, int top, int width, int height) { return QRect(left / 15, top / 15, width / 15, height / 15); }
QPoint Px(int left, int top) { return QPoint(left / 15, top / 15); }

} // namespace

FrmSetSlideTime::FrmSetSlideTime(AppModel& model, SlideTimeHost& host, QWidget* parent)
    : QDialog(parent), model_(model), host_(host)
{
    setWindowTitle(QStringLiteral("设置图片的持续/间隔时间"));
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);

    ImgList = new QListWidget(this);
    ImgList->setGeometry(Px(345, 270, 3300, 3480));
    ImgList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Label2 = new QLabel(QStringLiteral("按住Shift或Ctrl键可多选"), this);
    Label2->move(Px(330, 3960));
    OptSame = new QRadioButton(QStringLiteral("为选定的图片设置持续/间隔时间"), this);
    OptSame->setGeometry(Px(3840, 270, 5580, 360));
    // Checked before the signals are connected, so OptSame_Click does not run on a half-built
    // dialog.
    OptSame->setChecked(true);
    OptAverage = new QRadioButton(QStringLiteral("根据选定的歌曲为选定的图片计算一个平均时间"), this);
    OptAverage->setGeometry(Px(3840, 735, 5625, 360));
    LblAverage = new QLabel(QStringLiteral("歌曲时间长度：0秒"), this);
    LblAverage->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Right-aligned, it grows to the left from the right edge of the song list.
    LblAverage->setGeometry(QRect(QPoint(3840 / 15, 1500 / 15), QPoint((6660 + 2490) / 15, 1500 / 15 + 18)));
    LblAverage->hide();
    TxtTime = new QLineEdit(QStringLiteral("10"), this);
    TxtTime->setGeometry(Px(4740, 1830, 765, 315));
    MusicList = new QListWidget(this);
    MusicList->setGeometry(Px(6660, 1830, 2490, 1860));
    MusicList->setEnabled(false);
    Label4 = new QLabel(QStringLiteral("注意：最少3.5秒"), this);
    Label4->setAlignment(Qt::AlignCenter);
    Label4->move(Px(4440, 2640));

    // The order fixes the button indexes: 0 saves, 1 cancels and 2 applies the time. The
    // connections below and SetButtonTips rely on it.
    const std::array<const char*, 3> captions{" 保存 ", " 取消 ", " 设置 "};
    const std::array<QPoint, 3> places{Px(7110, 4305), Px(8100, 4305), Px(4845, 2280)};
    for (int i = 0; i < 3; ++i) {
        LblBtn[i] = new TextButton(QString::fromUtf8(captions[i]), this);
        LblBtn[i]->PlaceCaptionAt(places[i]);
    }
    // Saving accepts durations_ as it stands. A time that is typed but not applied is not part of
    // it.
    connect(LblBtn[0], &TextButton::clicked, this, &QDialog::accept);
    connect(LblBtn[1], &TextButton::clicked, this, &QDialog::reject);
    connect(LblBtn[2], &TextButton::clicked, this, [this] { ApplyTime(); });

    new DigitKeyFilter(TxtTime, true);
    new LeaveCheck(TxtTime, [this] { TxtTime_LostFocus(); });
    // A switch between the two options toggles both buttons, so both handlers run. Each returns at
    // once if its own button is not the checked one.
    connect(OptSame, &QRadioButton::toggled, this, [this] { OptSame_Click(); });
    connect(OptAverage, &QRadioButton::toggled, this, [this] { OptAverage_Click(); });
    connect(MusicList, &QListWidget::itemSelectionChanged, this, [this] { UpdateAverageTime(); });
    connect(ImgList, &QListWidget::itemSelectionChanged, this, [this] { ImgList_Click(); });

    // Comes last because it selects the first photo, and that must reach the connected
    // ImgList_Click.
    Form_Load();
}

void FrmSetSlideTime::Form_Load()
{
    basPubicSubs::ApplySystemFont(*this, model_.Env);
    SetButtonTips();
    basPubicSubs::SetFormIconFromFile(*this);

    const PhotoEntry& p = model_.Photos;
    // Without photos the array is left without bounds, and the loops below do not run.
    if (p.NowI >= 1)
        durations_.ReDim(1, p.NowI);
    for (int i = 1; i <= p.NowI; ++i)
        durations_[i] = p.SlideDuration.Value(i);

    for (int i = 1; i <= p.NowI; ++i) {
        // The bare names are kept in row order, so ApplyTime can rebuild an item's text without
        // taking the old one apart.
        names_ << basPubicSubs::GetFileName(p.ImgList.value(i - 1));
        ImgList->addItem(slidetime::ItemText(names_.back(), durations_[i], host_.IntervalText()));
    }

    // Also guards against the placeholder row added below, which must not be taken for a song.
    hasSongs_ = model_.Songs.NowM > 0 && !model_.Songs.MusicList.isEmpty();
    if (!hasSongs_) {
        MusicList->addItem(QStringLiteral("无音乐"));
        OptAverage->setEnabled(false);
    } else {
        for (const QString& song : model_.Songs.MusicList)
            MusicList->addItem(basPubicSubs::GetFileName(song));
        basPubicSubs::SetListHorizontalExtent(*MusicList);
    }
    basPubicSubs::SetListHorizontalExtent(*ImgList);
    if (ImgList->count() > 0)
        ImgList->setCurrentRow(0); // runs the click handling
    // Gives 634 by 302 pixels: 9510 / 15, and 4980 / 15 less 30.
    FixDialogSize(*this, QSize(9510 / 15, 4980 / 15 - 30)); // the design's outer size less its title bar
}

void FrmSetSlideTime::SetButtonTips()
{
    if (model_.Settings.IsShowTip)
        LblBtn[2]->setToolTip(QStringLiteral("将时间应用到已选择的图片"));
}

// Takes a photo number from 1. A duration of zero or less means the photo has no time of its own,
// and the host's interval is shown instead.
QString FrmSetSlideTime::TimeTextOf(int photo) const
{
    const float d = durations_.Value(photo);
    return d > 0 ? basPubicSubs::SingleToText(d) : host_.IntervalText();
}

void FrmSetSlideTime::OptSame_Click()
{
    if (!OptSame->isChecked())
        return;
    LblAverage->hide();
    MusicList->setEnabled(false);
    // With no photo selected, the time box keeps its text.
    const int i = basPubicSubs::GetListSelectedIndex(*ImgList);
    if (i >= 0)
        TxtTime->setText(TimeTextOf(i + 1));
}

void FrmSetSlideTime::OptAverage_Click()
{
    if (!hasSongs_ || !OptAverage->isChecked())
        return;
    LblAverage->show();
    MusicList->setEnabled(true);
    // An average needs a song, so the first is chosen if none is selected.
    if (MusicList->selectedItems().isEmpty())
        MusicList->setCurrentRow(0);
    // Needed even though a new selection triggers the same update: if a song was already selected,
    // no signal is sent.
    UpdateAverageTime();
}

void FrmSetSlideTime::ImgList_Click()
{
    const int i = basPubicSubs::GetListSelectedIndex(*ImgList);
    if (OptSame->isChecked()) {
        if (i >= 0)
            TxtTime->setText(TimeTextOf(i + 1));
    } else {
        UpdateAverageTime();
    }
    // Extending a selection can leave the index unchanged, and the host is then not called again.
    // The index is recorded before the call, so a selection change caused by the host does not
    // repeat it.
    if (i >= 0 && i != lastMirrored_) {
        lastMirrored_ = i;
        host_.SelectMainPhoto(i);
    }
}

void FrmSetSlideTime::UpdateAverageTime()
{
    float length = 0;
    if (hasSongs_) {
        const QList<QListWidgetItem*> songs = MusicList->selectedItems();
        // Only the first selected song counts, and its row becomes a song number: row 2 asks for
        // song 3. Without songs the length stays 0.
        if (!songs.isEmpty())
            length = host_.SongLength(MusicList->row(songs.first()) + 1);
    }
    QList<int> rows;
    int n = 0;
    basPubicSubs::GetListSelectedIndices(*ImgList, rows, n);
    const std::optional<slidetime::Average> a = slidetime::AverageTime(length, n);
    // With no average to show, the box and label keep their previous text.
    if (!a)
        return;
    TxtTime->setText(a->TimeText);
    LblAverage->setText(a->Label);
}

void FrmSetSlideTime::TxtTime_LostFocus()
{
    const QString t = slidetime::ValidatedTime(TxtTime->text(), host_.IntervalText());
    // Written only when validation changed something, so valid input keeps its cursor position.
    if (t != TxtTime->text())
        TxtTime->setText(t);
}

void FrmSetSlideTime::ApplyTime()
{
    // Validated here too, so the number read next does not depend on the box having lost focus
    // first.
    TxtTime->setText(slidetime::ValidatedTime(TxtTime->text(), host_.IntervalText()));
    const float seconds = TxtTime->text().toFloat();
    QList<int> rows;
    int n = 0;
    basPubicSubs::GetListSelectedIndices(*ImgList, rows, n);
    for (int j = 0; j < n; ++j) {
        const int row = rows[j];
        // Row 4 writes durations_[5]. A row beyond the array is skipped, and its text stays as it
        // was.
        if (!durations_.InRange(row + 1))
            continue;
        durations_[row + 1] = seconds;
        // Rebuilt from the name, which may itself hold a colon.
        ImgList->item(row)->setText(slidetime::ItemText(names_.value(row), seconds, host_.IntervalText()));
    }
    // The new texts may be wider or narrower, so the scroll range is measured again.
    basPubicSubs::SetListHorizontalExtent(*ImgList);
}

bool FrmSetSlideTime::Run(AppModel& model, SlideTimeHost& host, QWidget* parent)
{
    // Declared outside the block so that the times survive the dialog. Cancelling returns before
    // the model's durations are touched.
    VbArray<float> chosen;
    {
        FrmSetSlideTime dialog(model, host, parent);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        chosen = dialog.Durations();
    }
    // The dialog is gone; only now does the model change.
    for (int i = 1; i <= model.Photos.NowI; ++i)
        if (chosen.InRange(i) && model.Photos.SlideDuration.InRange(i))
            model.Photos.SlideDuration[i] = chosen[i];
    // True means the dialog was accepted, even if no time differs from before.
    return true;
}
