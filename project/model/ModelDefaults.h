#pragma once
// Defaults of the model that depend on where the program runs (screen size, installed fonts),
// and the defaults a newly appended photo receives.
#include <cstddef> // VbArray.h uses size_t without including it

#include "project/model/PhotoEntry.h"

#include <cstdint>

struct AppEnvironment;
struct AppModel;
struct TextStyle;

// Calls f on each of the 22 photo arrays, in the order a new photo grows them.
template <class F>
void ForEachPhotoArray(PhotoEntry& p, F&& f)
{
    f(p.ImgNames);
    f(p.ImgPosX);
    f(p.ImgPosY);
    f(p.SlideDuration);
    f(p.ImgCaption);
    f(p.CapPosX);
    f(p.CapPosY);
    f(p.CapPosW);
    f(p.CapPosH);
    f(p.ImgHeadline);
    f(p.HeadPosX);
    f(p.HeadPosY);
    f(p.HeadPosW);
    f(p.HeadPosH);
    f(p.HeadDynamicStyle);
    f(p.HeadSize);
    f(p.HeadPattern);
    f(p.HeadBorder);
    f(p.HeadStyle);
    f(p.HeadStartColor);
    f(p.HeadEndColor);
    f(p.HeadBorderColor);
}

// Sizes the 22 arrays to 1..count keeping their contents; with count 0 each becomes 1..1 holding
// an empty element, as a cleared photo list leaves them.
void ResizePhotoArrays(PhotoEntry& photos, int64_t count);

// From Env (ScreenWidthPx/ScreenHeightPx, UiFontName, InstalledFonts): the default text font
// CurFontName and the font of slots 1-4, the lyric rectangle (all but LyricPosH, which the window
// measures) and the title rectangle. The constructor of AppModel runs it; the window runs it
// again once Env is filled in.
void ApplyModelDefaults(AppModel& model);

// Grows the 22 photo arrays to 1..NowI keeping their contents, and gives element NowI the values
// of a new photo: caption rectangle 5%, 5%, 90%, 90% and headline rectangle 45%, 45%, 10%, 10% of
// the screen, the effect of FontListIndex and the headline style of slot 2.
void GrowPhotoArrays(AppModel& model);
// The same on arrays that are not (yet) the model's, e.g. a project being read.
void GrowPhotoArrays(PhotoEntry& photos, const AppEnvironment& env, const TextStyle& styles, int32_t fontListIndex);

// Headline of photo i as a new photo has it: rectangle 45%, 45%, 10%, 10% of the screen, the
// effect fontListIndex and the style of slot 2.
void SetNewHeadlineDefaults(PhotoEntry& photos, int64_t i, const AppEnvironment& env, const TextStyle& styles,
                            int32_t fontListIndex);
// Photo i's own headline style := the headline slot's (size, pattern, outline, style, colours;
// the font name and the alignment are not per photo).
void CopyHeadlineSlotStyle(PhotoEntry& photos, int64_t i, const TextStyle& styles);

// round(fraction x pixels), halves to even, as every default rectangle is computed.
int ScreenFraction(double fraction, int pixels);
