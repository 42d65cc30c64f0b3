#pragma once
// The playback switches that sit on the photo and music panels: photo order and time (FraCT(0)),
// mute and music order (FraCT(1)).
#include "project/ProjectFilesHost.h"
#include "project/model/AppModel.h"

#include <QWidget>
#include <array>

class MainContext;
class QCheckBox;
class QLineEdit;
class QRadioButton;

class PhotoPlaybackControls : public QWidget {
    Q_OBJECT
public:
    PhotoPlaybackControls(AppModel& model, MainContext& context, QWidget* parent = nullptr);

    QCheckBox* ChkPhotoRandom = nullptr;
    QRadioButton* OptSync = nullptr;
    QRadioButton* OptSlideDuration = nullptr;
    QLineEdit* TxtTime = nullptr;

    void ShowSettings(const SettingsControlValues& values);

private:
    AppModel& m_;
};

class MusicPlaybackControls : public QWidget {
    Q_OBJECT
public:
    MusicPlaybackControls(AppModel& model, QWidget* parent = nullptr);

    QCheckBox* ChkMuteSound = nullptr;
    std::array<QRadioButton*, 3> OptMusicOrder{};

    void ShowSettings(const SettingsControlValues& values);

private:
    AppModel& m_;
};

