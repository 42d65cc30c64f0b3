#pragma once
// The progress strip that long operations (adding photos or songs, building thumbnails) show
// inside the main window: 400 x 24 pixels on the button face with a raised edge, a bar in the
// highlight colour that grows from the left by what each step adds, and a percentage label.
// The strip is drawn into a picture; the window shows it with the label centred over it.
#include <QImage>
#include <QString>
#include <cstdint>

struct ThumbBuildHooks;

struct ProgressStrip {
    static constexpr int Width = 400;
    static constexpr int Height = 24;

    QImage Picture;                            // null until InitProgress
    QString LblProgressBar = QStringLiteral("进度"); // the label's caption
    uint32_t LabelColor = 0;                   // 0x00BBGGRR
    bool LabelVisible = false;
    int32_t LastPercent = 0;                   // the bar is drawn up to here
};

// FrmMain.InitProgress: an empty strip with its raised edge, the label shown, nothing drawn yet.
void InitProgress(ProgressStrip& strip);

namespace basPubicSubs {

// Draws the bar from the last percent up to percent (rounded halves to even; a smaller one draws
// nothing), keeping 2 pixels from every edge and 60 pixels on the left for a caption that does
// not end in "..."; the label becomes caption, a blank, the percent and "%". Then lets the message
// loop run once.
void ShowProgress(ProgressStrip& strip, float percent, const QString& caption);

} // namespace basPubicSubs

// Thumbnail building shows its progress on the strip: started, a step per photo, hidden at the end.
void ShowProgressWhileBuilding(ThumbBuildHooks& hooks, ProgressStrip& strip);
