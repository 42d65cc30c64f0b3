#pragma once
// The slide-time dialog "设置图片的持续/间隔时间": one time for the selected photos, or the
// average that lets them fill a chosen song. It edits a private copy of the photos' durations;
// the caller stores the copy when the user saved (Run does both).
#include "platform/VbArray.h"

#include <QDialog>
#include <array>

class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class TextButton;
struct AppModel;

// What the dialog needs from the main window.
class SlideTimeHost {
public:
    virtual ~SlideTimeHost() = default;
    // Seconds of song n (1-based), 0 when unknown.
    virtual float SongLength(int song) = 0;
    // The text of the main window's interval box: the time of photos without their own.
    virtual QString IntervalText() = 0;
    // Makes photo list row `row` the only selected and the current photo of the main window
    // (through the photo list's own click handling).
    virtual void SelectMainPhoto(int row) = 0;
};

class FrmSetSlideTime : public QDialog {
    Q_OBJECT
public:
    FrmSetSlideTime(AppModel& model, SlideTimeHost& host, QWidget* parent = nullptr);

    // Runs the dialog modally; on " 保存 " the copied durations become the photos' SlideDuration.
    // True when they were stored.
    static bool Run(AppModel& model, SlideTimeHost& host, QWidget* parent = nullptr);

    const VbArray<float>& Durations() const { return durations_; }

    QListWidget* ImgList = nullptr;
    QLabel* Label2 = nullptr;
    QRadioButton* OptSame = nullptr;
    QRadioButton* OptAverage = nullptr;
    QLabel* LblAverage = nullptr;
    QLineEdit* TxtTime = nullptr;
    QListWidget* MusicList = nullptr;
    QLabel* Label4 = nullptr;
    std::array<TextButton*, 3> LblBtn{}; // 0 " 保存 ", 1 " 取消 ", 2 " 设置 "

    void UpdateAverageTime();

private:
    void Form_Load();
    void SetButtonTips();
    void OptSame_Click();
    void OptAverage_Click();
    void ImgList_Click();
    void TxtTime_LostFocus();
    void ApplyTime();
    QString TimeTextOf(int photo) const;

    AppModel& model_;
    SlideTimeHost& host_;
    VbArray<float> durations_;
    QStringList names_; // file names of the photos, list order
    int lastMirrored_ = 0; // the first photo, selected as the dialog opens, is not mirrored
    bool hasSongs_ = false;
};
