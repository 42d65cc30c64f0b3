/*
 * Draws a progress bar into an image piece by piece and keeps its percent label up to date.
 * InitProgress paints the empty strip and resets LastPercent. ShowProgress then fills just the
 * columns between LastPercent and the new percent, so a new run must begin with InitProgress.
 * ShowProgressWhileBuilding ties both to a thumbnail build by wrapping its hooks; the hooks keep a
 * reference to the strip, which must outlive them.
 */
#include "ui/ProgressStrip.h"

#include "platform/MessagePump.h"
#include "platform/Rounding.h"
#include "render/ColorUtil.h"
#include "render/ThumbStrip.h"

#include <QPainter>

#include <algorithm>

namespace {

constexpr uint32_t kHighlight = render::SysColorFlag | 13u;     // the bar and the label at first
constexpr uint32_t kHighlightText = render::SysColorFlag | 14u; // the label while it counts
constexpr int kMargin = 2;
constexpr int kCaptionRoom = 60;

QColor Colour(uint32_t colour) { return render::QColorFromBgr(render::TranslateColor(colour)); }

} // namespace

void InitProgress(ProgressStrip& strip)
{
    strip.LastPercent = 0;
    strip.Picture = QImage(ProgressStrip::Width, ProgressStrip::Height, QImage::Format_RGB32);
    strip.Picture.fill(Colour(render::SysColorButtonFace));
    strip.LabelColor = render::TranslateColor(kHighlight);
    strip.LabelVisible = true;
    // A raised edge: white left and top, grey right and bottom.
    const int w = ProgressStrip::Width, h = ProgressStrip::Height;
    QPainter p(&strip.Picture);
    p.fillRect(0, 0, 1, h - 1, QColor(0xFF, 0xFF, 0xFF));
    p.fillRect(0, 0, w - 1, 1, QColor(0xFF, 0xFF, 0xFF));
    p.fillRect(w - 1, 0, 1, h - 1, QColor(0x80, 0x80, 0x80));
    p.fillRect(0, h - 1, w, 1, QColor(0x80, 0x80, 0x80));
}

namespace basPubicSubs {

void ShowProgress(ProgressStrip& strip, float percent, const QString& caption)
{
    int room = 0;
    // The room is kept free only for a caption shown beside the bar. One that is just "..." fails
    // the length test and still gets the room.
    if (!caption.isEmpty() && !(caption.size() > 3 && caption.endsWith(QLatin1String("..."))))
        room = kCaptionRoom;
    strip.LabelColor = render::TranslateColor(kHighlightText);
    const auto p = platform::RoundToInt32(percent);
    const int span = ProgressStrip::Width - room;
    // Without a caption, going from 25 to 50 percent gives start 100 and end 200 of 400 columns.
    // At 100 percent the end of 400 is cut to 397 below, which keeps the right edge visible.
    const auto end = platform::RoundHalfEven(p / 100.0 * span);
    const auto start = platform::RoundHalfEven(static_cast<double>(span) * strip.LastPercent / 100.0);
    // Before InitProgress, or after a build has finished, there is no picture; the label and
    // LastPercent still change.
    if (!strip.Picture.isNull()) {
        // Columns 2 .. span - 3 past the caption room, rows 2 .. height - 3: what the added part covers.
        const int64_t from = std::max<int64_t>(start, kMargin);
        const int64_t to = std::min<int64_t>(end, span - kMargin - 1);
        if (from <= to) {
            QPainter painter(&strip.Picture);
            painter.fillRect(QRect(static_cast<int>(room + from), kMargin, static_cast<int>(to - from + 1),
                                   ProgressStrip::Height - 2 * kMargin),
                             Colour(kHighlight));
        }
    }
    strip.LblProgressBar = caption + QLatin1Char(' ') + QString::number(p) + QLatin1Char('%');
    platform::PumpMessages();
    // This is set even when nothing was drawn: after 50 and then 30, the next step starts at 30
    // and paints over columns already filled.
    strip.LastPercent = p;
}

} // namespace basPubicSubs

void ShowProgressWhileBuilding(ThumbBuildHooks& hooks, ProgressStrip& strip)
{
    // After what the window does itself (pointer, controls), so that the strip comes last and goes first.
    hooks.Started = [started = hooks.Started, &strip] {
        if (started)
            started();
        InitProgress(strip);
    };
    // The old hook is copied into the lambda before the assignment replaces it, so the window's
    // own progress handling still runs, after the strip is updated.
    hooks.Progress = [progress = hooks.Progress, &strip](double percent) {
        basPubicSubs::ShowProgress(strip, static_cast<float>(percent), QString());
        if (progress)
            progress(percent);
    };
    hooks.Finished = [finished = hooks.Finished, &strip] {
        strip.Picture = QImage();
        strip.LabelVisible = false;
        if (finished)
            finished();
    };
}
