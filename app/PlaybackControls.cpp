/*
 * Builds the playback switches of the photo and music panels and ties them to the model's
 * Settings. Each constructor creates its widgets, gives the radio buttons their first state from
 * Settings and connects their handlers after that, so start-up writes nothing back through them.
 * ShowSettings runs the other way, from a set of control values to the widgets, but by then the
 * handlers are live: a radio button that changes there also writes its choice into Settings.
 */
#include "app/PlaybackControls.h"

#include "app/PanelBindings.h"
#include "app/MainContext.h"
#include "app/PanelRules.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

PhotoPlaybackControls::PhotoPlaybackControls(AppModel& model, MainContext& context, QWidget* parent)
    : QWidget(parent), m_(model)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ChkPhotoRandom = new QCheckBox(QStringLiteral("随机不重复地循环显示图片"), this);
    ChkPhotoRandom->setObjectName("ChkPhotoRandom");
    OptSync = new QRadioButton(QStringLiteral("图片播放时间和音乐同步(约10 - 15秒)"), this);
    OptSync->setObjectName("OptSync");
    OptSlideDuration = new QRadioButton(QStringLiteral("指定图片播放的间隔时间(秒)"), this);
    OptSlideDuration->setObjectName("OptSlideDuration");
    TxtTime = new QLineEdit(this);
    TxtTime->setObjectName("TxtTime");
    layout->addWidget(ChkPhotoRandom);
    layout->addWidget(OptSync);
    auto* row = new QHBoxLayout;
    row->addWidget(OptSlideDuration);
    row->addWidget(TxtTime);
    layout->addLayout(row);

    ProjectSettings& s = m_.Settings;
    panelbind::BindCheck(ChkPhotoRandom, s.PlayPhotoInRamdomOrder);
    (s.EnableSync ? OptSync : OptSlideDuration)->setChecked(true);
    TxtTime->setEnabled(!s.EnableSync);
    // Watching OptSync alone is enough: both radio buttons have this widget as parent and exclude
    // each other, so choosing OptSlideDuration switches OptSync off and the handler runs with
    // false.
    connect(OptSync, &QRadioButton::toggled, this, [this](bool on) {
        m_.Settings.EnableSync = on;
        TxtTime->setEnabled(!on);
    });
    panelbind::BindNumberBox(TxtTime, s.TxtTime, panelrules::PhotoTimeText);
    // The handler keeps a reference to context, which must therefore outlive this button.
    panelbind::OnMouseMove(OptSync, [&context] {
        context.ArmTip(QStringLiteral("程序将根据所有歌曲的总长度和图片的总数量自动计算出一个平均值，作为两张图片的间隔时间，歌曲超过20首时此选项无效"));
    });
}

void PhotoPlaybackControls::ShowSettings(const SettingsControlValues& v)
{
    panelbind::SetChecked(ChkPhotoRandom, v.ChkPhotoRandom);
    (v.OptSync ? OptSync : OptSlideDuration)->setChecked(true);
    // Comes after the radio buttons, whose handler may just have set the enabled state itself;
    // v.TxtTimeEnabled has the last word.
    TxtTime->setEnabled(v.TxtTimeEnabled);
    TxtTime->setText(v.TxtTime);
}

MusicPlaybackControls::MusicPlaybackControls(AppModel& model, QWidget* parent) : QWidget(parent), m_(model)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ChkMuteSound = new QCheckBox(QStringLiteral("静音(禁止播放音乐)"), this);
    ChkMuteSound->setObjectName("ChkMuteSound");
    layout->addWidget(ChkMuteSound);
    auto* order = new QGroupBox(QStringLiteral("播放顺序"), this);
    auto* orderLayout = new QVBoxLayout(order);
    // The position here is the number stored in PlayMusicOrder, so a new order of these texts
    // would change the meaning of stored settings.
    const char* const items[3] = {"按顺序播放音乐文件", "随机播放音乐文件", "在列表中随机选择一首歌曲播放"};
    for (int i = 0; i < 3; ++i) {
        OptMusicOrder[i] = new QRadioButton(QString::fromUtf8(items[i]), order);
        OptMusicOrder[i]->setObjectName(QStringLiteral("OptMusicOrder%1").arg(i));
        orderLayout->addWidget(OptMusicOrder[i]);
    }
    layout->addWidget(order);
    ProjectSettings& s = m_.Settings;
    panelbind::BindCheck(ChkMuteSound, s.MuteSound);
    // An out-of-range setting picks the nearest button (-1 gives 0, 7 gives 2). As no handler is
    // connected yet, the number in Settings stays as it was.
    OptMusicOrder[qBound(0, s.PlayMusicOrder, 2)]->setChecked(true);
    for (int i = 0; i < 3; ++i)
        connect(OptMusicOrder[i], &QRadioButton::toggled, this, [this, i](bool on) {
            // A change of choice toggles two buttons, one off and one on; the one switched off
            // must not write its index.
            if (on)
                m_.Settings.PlayMusicOrder = i;
        });
}

void MusicPlaybackControls::ShowSettings(const SettingsControlValues& v)
{
    panelbind::SetChecked(ChkMuteSound, v.ChkMuteSound);
    OptMusicOrder[qBound(0, v.OptMusicOrder, 2)]->setChecked(true);
}
