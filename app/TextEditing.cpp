/*
 * Carries edits of captions, headlines, titles and lyric fonts into the AppModel and fits the
 * headline rectangle and text outline to the measured text. Text is measured in screen pixels
 * while Editor.ShapeTextPos is in canvas pixels, so Factor scales between the two. The order
 * matters: a line height has to be measured and stored before the fitting functions read it, and a
 * new text stored before it is fitted. Nothing here draws; the handlers' bool results leave the
 * redraw to the caller.
 */
#include "app/TextEditing.h"

#include "app/CanvasDrag.h"
#include "platform/PathRoutines.h"
#include "platform/Rounding.h"
#include "project/model/AppModel.h"
#include "render/TextMeasure.h"

#include <algorithm>

namespace textediting {

namespace {

// Photo numbers start at 1, so 0 means no photo. Of the photo arrays, just ImgCaption has its
// bounds checked here.
bool HasCurrentPhoto(const AppModel& m)
{
    const int cur = m.Editor.CurrentPhoto;
    return cur >= 1 && cur <= m.Photos.NowI && m.Photos.ImgCaption.InRange(cur);
}

QSize Screen(const AppModel& m) { return QSize(m.Env.ScreenWidthPx, m.Env.ScreenHeightPx); }

// Canvas pixels per screen pixel, as a single.
float Factor(int canvas, int screen) { return screen > 0 ? static_cast<float>(canvas) / static_cast<float>(screen) : 0.0f; }

} // namespace

double FitHeadlineWidth(double measuredWidth, int screenWidthPx, int lineHeight)
{
    double w = measuredWidth + 1.0;
    if (w > screenWidthPx)
        w = screenWidthPx;
    // The floor comes last and wins over the screen limit. With a screen of 1024 and a line of 40,
    // a measured 300 gives 301, 1500 gives 1024 and 10 gives 40.
    if (lineHeight > w)
        w = lineHeight;
    return w;
}

void FitHeadlineRect(AppModel& m, QSize canvas)
{
    if (!HasCurrentPhoto(m))
        return;
    PhotoEntry& p = m.Photos;
    const int cur = m.Editor.CurrentPhoto;
    // An emptied headline keeps its last rectangle and outline.
    if (p.ImgHeadline.Value(cur).isEmpty())
        return;
    // The font name is shared by all photos through the style slot; size and style belong to each
    // photo.
    const QRectF box = basGdiPlus::MeasureText(Screen(m), p.ImgHeadline[cur], m.Styles.fFontName[HeadlineSlot],
                                               p.HeadSize.Value(cur), p.HeadStyle.Value(cur));
    const int line = m.Editor.HeadlineLineHeight;
    const double w = FitHeadlineWidth(box.width(), m.Env.ScreenWidthPx, line);
    p.HeadPosW[cur] = platform::RoundToInt32(w);
    p.HeadPosH[cur] = line;
    PhotoShape& outline = m.Editor.ShapeTextPos;
    // Uses the unrounded width: with a canvas of 512 on a screen of 1024, w = 301.4 stores 301 in
    // HeadPosW but makes the outline 150.7 wide.
    outline.Width = static_cast<float>(Factor(canvas.width(), m.Env.ScreenWidthPx) * w);
    outline.Height = Factor(canvas.height(), m.Env.ScreenHeightPx) * static_cast<float>(line);
}

void FitLyricOutline(AppModel& m, QSize canvas)
{
    const int style = m.Settings.LyricStyle;
    // LyricPosH stays the height of one line; the doubling touches the outline alone. With
    // LyricPosH 40 and a canvas at half the screen's height, the outline is 20 high, or 40 for
    // styles 1 and 3.
    const float lines = style == 1 || style == 3 ? 2.0f : 1.0f;
    m.Editor.ShapeTextPos.Height =
        Factor(canvas.height(), m.Env.ScreenHeightPx) * static_cast<float>(m.Rects.LyricPosH) * lines;
}

void LoadPhotoHeadlineStyle(AppModel& m)
{
    // Without a current photo the slot keeps its values, which MeasureHeadlineLine then falls back
    // on.
    if (!HasCurrentPhoto(m))
        return;
    const PhotoEntry& p = m.Photos;
    const int cur = m.Editor.CurrentPhoto;
    TextStyle& st = m.Styles;
    st.fFontSize[HeadlineSlot] = p.HeadSize.Value(cur);
    st.fFontPattern[HeadlineSlot] = p.HeadPattern.Value(cur);
    st.fBorderWidth[HeadlineSlot] = p.HeadBorder.Value(cur);
    st.fFontStyle[HeadlineSlot] = p.HeadStyle.Value(cur);
    st.FontStartColor[HeadlineSlot] = p.HeadStartColor.Value(cur);
    st.FontEndColor[HeadlineSlot] = p.HeadEndColor.Value(cur);
    st.BorderColor[HeadlineSlot] = p.HeadBorderColor.Value(cur);
}

bool CaptionChanged(AppModel& m, const QString& text)
{
    // The two flags differ: with EnableListClick off the text is dropped, while during IsLoading
    // it is stored and just the redraw is held back.
    if (!m.Editor.EnableListClick || !HasCurrentPhoto(m))
        return false;
    m.Photos.ImgCaption[m.Editor.CurrentPhoto] = text;
    return !m.Editor.IsLoading;
}

bool HeadlineChanged(AppModel& m, const QString& text, QSize canvas)
{
    if (!m.Editor.EnableListClick || !HasCurrentPhoto(m))
        return false;
    // Stored first, because FitHeadlineRect reads the headline from the model and not from the
    // argument.
    m.Photos.ImgHeadline[m.Editor.CurrentPhoto] = text;
    FitHeadlineRect(m, canvas);
    return !m.Editor.IsLoading;
}

bool TitleChanged(AppModel& m, int which, const QString& text)
{
    if (which != 1 && which != 2)
        return false;
    if (!m.Settings.TitleText.InRange(which))
        return false;
    m.Settings.TitleText[which] = text;
    // An emptied title is stored too, but does not switch the preview to a blank title.
    if (text.isEmpty() || !HasCurrentPhoto(m))
        return false;
    m.Editor.TitlePreviewMode = which;
    return true;
}

bool TitleTouched(AppModel& m, int which)
{
    // The number is tested first, so TitleText is asked for entries 1 and 2 only.
    if ((which != 1 && which != 2) || m.Settings.TitleText.Value(which).isEmpty() || !HasCurrentPhoto(m))
        return false;
    m.Editor.TitlePreviewMode = which;
    return true;
}

int MeasureHeadlineLine(const AppModel& m)
{
    const TextStyle& st = m.Styles;
    const PhotoEntry& p = m.Photos;
    const int cur = m.Editor.CurrentPhoto;
    // HeadSize's own range is tested as well because the entries are indexed directly below. Size
    // and style share this one test, so they come from the same source.
    const bool photo = HasCurrentPhoto(m) && p.HeadSize.InRange(cur);
    return basGdiPlus::MeasureLineHeight(Screen(m), st.fFontName[HeadlineSlot],
                                         photo ? p.HeadSize[cur] : st.fFontSize[HeadlineSlot],
                                         photo ? p.HeadStyle[cur] : st.fFontStyle[HeadlineSlot]);
}

void MeasureLyricLine(AppModel& m, QSize canvas)
{
    const TextStyle& st = m.Styles;
    m.Rects.LyricPosH = basGdiPlus::MeasureLineHeight(Screen(m), st.fFontName[LyricSlot], st.fFontSize[LyricSlot],
                                                      st.fFontStyle[LyricSlot]);
    FitLyricOutline(m, canvas);
}

bool HeadlineStyleChanged(AppModel& m, QSize canvas, QString& lastName)
{
    m.Editor.HeadlineLineHeight = MeasureHeadlineLine(m);
    FitHeadlineRect(m, canvas);
    const bool redraw = HasCurrentPhoto(m) && !m.Photos.ImgHeadline.Value(m.Editor.CurrentPhoto).isEmpty();
    const QString& name = m.Styles.fFontName[HeadlineSlot];
    // Size and style changes concern the current photo alone, but a new font name alters the
    // measure of every headline. The caller has to keep lastName between calls; a fresh string
    // makes the next call measure them all again.
    if (name != lastName) {
        lastName = name;
        PhotoEntry& p = m.Photos;
        basGdiPlus::MeasureHeadlineTexts(Screen(m), p.ImgHeadline, name, p.HeadSize, p.HeadStyle, p.HeadPosW,
                                         p.HeadPosH, p.NowI, m.Editor.CurrentPhoto, m.Env.ScreenWidthPx);
    }
    return redraw;
}

bool ApplyCaptionToAll(AppModel& m, const QString& caption, QSize canvas)
{
    PhotoEntry& p = m.Photos;
    if (p.NowI < 1)
        return false;
    const PhotoShape& r = m.Editor.ShapeTextPos;
    const int sw = m.Env.ScreenWidthPx, sh = m.Env.ScreenHeightPx;
    const float cw = static_cast<float>(canvas.width()), ch = static_cast<float>(canvas.height());
    for (int i = 1; i <= p.NowI; ++i) {
        // A skipped photo gets neither caption nor rectangle, and the result is still true.
        if (!p.ImgCaption.InRange(i))
            continue;
        // ImgList counts from 0 and the photo arrays from 1, so photo 3 takes its title from
        // ImgList[2]. Photos beyond the end of the list get the caption.
        p.ImgCaption[i] = m.Settings.FilenameAsCaption && i <= p.ImgList.size()
                              ? basPubicSubs::GetFileTitle(p.ImgList[i - 1])
                              : caption;
        p.CapPosX[i] = CanvasDrag::ToScreen(r.Left, sw, cw);
        p.CapPosY[i] = CanvasDrag::ToScreen(r.Top, sh, ch);
        p.CapPosW[i] = CanvasDrag::ToScreen(r.Width, sw, cw);
        p.CapPosH[i] = CanvasDrag::ToScreen(r.Height, sh, ch);
    }
    return true;
}

} // namespace textediting
