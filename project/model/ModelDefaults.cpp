/*
 * Turns the screen size and font list into pixel rectangles and a default font, and keeps the
 * parallel photo arrays at one length. Growing resizes every array first, then fills the last
 * element, with the headline part taken from the shared text styles.
 */
#include "project/model/ModelDefaults.h"

#include "platform/Rounding.h"
#include "project/model/AppModel.h"

// Env still holds its initial values here, so this first pass works with 1024 x 768 and no
// installed fonts, which leaves Arial.
AppModel::AppModel() { ApplyModelDefaults(*this); }

int ScreenFraction(double fraction, int pixels)
{
    // For example, 0.45 of 1024 is 460.8 and gives 461.
    return platform::RoundToInt32(fraction * pixels);
}

void ApplyModelDefaults(AppModel& m)
{
    const int w = m.Env.ScreenWidthPx;
    const int h = m.Env.ScreenHeightPx;

    m.Styles.FontDialogSlot = 1;
    m.Styles.CurFontName = QStringLiteral("Arial");
    for (const QString& name : m.Env.InstalledFonts) {
        if (!m.Env.UiFontName.isEmpty() && name.compare(m.Env.UiFontName, Qt::CaseInsensitive) == 0) {
            m.Styles.CurFontName = m.Env.UiFontName;
            break;
        }
    }
    // Overwrites the font name of every slot, so a run after the user has chosen fonts would lose
    // them.
    for (int i = 1; i <= TextStyle::SlotCount; ++i)
        m.Styles.fFontName[i] = m.Styles.CurFontName;

    m.Rects.LyricPosX = ScreenFraction(0.05, w);
    m.Rects.LyricPosY = ScreenFraction(0.75, h);
    m.Rects.LyricPosW = ScreenFraction(0.9, w);
    m.Rects.TitlePosX = ScreenFraction(0.1, w);
    m.Rects.TitlePosY = ScreenFraction(0.2, h);
    m.Rects.TitlePosW = ScreenFraction(0.8, w);
    m.Rects.TitlePosH = ScreenFraction(0.6, h);
}

void ResizePhotoArrays(PhotoEntry& p, int64_t count)
{
    ForEachPhotoArray(p, [count](auto& arr) {
        if (count >= 1)
            arr.ReDimPreserve(count, 1);
        else
            arr.ReDim(1, 1);
    });
}

void GrowPhotoArrays(AppModel& m)
{
    GrowPhotoArrays(m.Photos, m.Env, m.Styles, m.Settings.FontListIndex);
}

void GrowPhotoArrays(PhotoEntry& p, const AppEnvironment& env, const TextStyle& s, int32_t fontListIndex)
{
    // The caller raises NowI beforehand; otherwise the last existing photo would be overwritten
    // with defaults.
    const int64_t n = p.NowI;
    if (n < 1)
        return;
    ResizePhotoArrays(p, n);

    const int w = env.ScreenWidthPx;
    const int h = env.ScreenHeightPx;
    p.ImgNames[n].clear();
    p.ImgPosX[n] = 0;
    p.ImgPosY[n] = 0;
    p.SlideDuration[n] = 0.0f;
    p.ImgCaption[n].clear();
    p.CapPosX[n] = ScreenFraction(0.05, w);
    p.CapPosY[n] = ScreenFraction(0.05, h);
    p.CapPosW[n] = ScreenFraction(0.9, w);
    p.CapPosH[n] = ScreenFraction(0.9, h);
    p.ImgHeadline[n].clear();
    SetNewHeadlineDefaults(p, n, env, s, fontListIndex);
}

void SetNewHeadlineDefaults(PhotoEntry& p, int64_t i, const AppEnvironment& env, const TextStyle& s,
                            int32_t fontListIndex)
{
    // Starting at 45% with a 10% extent centres the rectangle: at width 1024, 461 + 102 / 2 = 512.
    p.HeadPosX[i] = ScreenFraction(0.45, env.ScreenWidthPx);
    p.HeadPosY[i] = ScreenFraction(0.45, env.ScreenHeightPx);
    p.HeadPosW[i] = ScreenFraction(0.1, env.ScreenWidthPx);
    p.HeadPosH[i] = ScreenFraction(0.1, env.ScreenHeightPx);
    p.HeadDynamicStyle[i] = fontListIndex;
    CopyHeadlineSlotStyle(p, i, s);
}

void CopyHeadlineSlotStyle(PhotoEntry& p, int64_t i, const TextStyle& s)
{
    // These are copies, so later changes to the slot leave photo i alone until this runs again.
    p.HeadSize[i] = s.fFontSize[HeadlineSlot];
    p.HeadPattern[i] = s.fFontPattern[HeadlineSlot];
    p.HeadBorder[i] = s.fBorderWidth[HeadlineSlot];
    p.HeadStyle[i] = s.fFontStyle[HeadlineSlot];
    p.HeadStartColor[i] = s.FontStartColor[HeadlineSlot];
    p.HeadEndColor[i] = s.FontEndColor[HeadlineSlot];
    p.HeadBorderColor[i] = s.BorderColor[HeadlineSlot];
}
