#pragma once
// What the caption, headline, title and lyric boxes write into the model, and the fitting of the
// headline rectangle and the text outline to the measured text.
#include <QSize>
#include <QString>

struct AppModel;

namespace textediting {

// The headline rectangle's width for a measured text width: width + 1, at most the screen's
// width, at least one line's height.
double FitHeadlineWidth(double measuredWidth, int screenWidthPx, int lineHeight);

// FrmMain.FitHeadlineRect: with a current photo and a headline, its width and height fitted to
// the text (left and top stay) and the outline resized on a canvas of that size.
void FitHeadlineRect(AppModel& model, QSize canvas);

// The outline's height for one lyric line (two for the two-line styles) on the canvas.
void FitLyricOutline(AppModel& model, QSize canvas);

// The headline style of the current photo into text-style slot 2 (font name and alignment stay).
void LoadPhotoHeadlineStyle(AppModel& model);

// The change handlers. Each answers whether the preview is to be redrawn.
bool CaptionChanged(AppModel& model, const QString& text);
bool HeadlineChanged(AppModel& model, const QString& text, QSize canvas);
// which: 1 opening, 2 ending.
bool TitleChanged(AppModel& model, int which, const QString& text);
// The title box clicked or its switch changed: the preview shows that title.
bool TitleTouched(AppModel& model, int which);

// FrmMain.MeasureHeadlineLine: one headline line's height in screen pixels, in the slot-2 font
// with the current photo's size and style (slot 2's without a current photo).
int MeasureHeadlineLine(const AppModel& model);
// FrmMain.MeasureLyricLine: LyricPosH from the lyric font, and the outline's height.
void MeasureLyricLine(AppModel& model, QSize canvas);
// After the headline style dialog: the line height measured again and the current headline
// refitted; every other photo's headline too when the font name changed since the last time.
// Answers whether the preview is to be redrawn.
bool HeadlineStyleChanged(AppModel& model, QSize canvas, QString& lastHeadlineFontName);

// Tool button 42: the caption (or each photo's file title when file names are captions) and
// the outline's rectangle, in screen pixels, given to every photo. False without photos.
bool ApplyCaptionToAll(AppModel& model, const QString& caption, QSize canvas);

} // namespace textediting
