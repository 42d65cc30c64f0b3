#pragma once
// Defaults of the model that depend on where the program runs (screen size, installed fonts),
// and the defaults a newly appended photo receives.
struct AppModel;

// From Env (ScreenWidthPx/ScreenHeightPx, UiFontName, InstalledFonts): the default text font
// CurFontName and the font of slots 1-4, the lyric rectangle (all but LyricPosH, which the window
// measures) and the title rectangle. The constructor of AppModel runs it; the window runs it
// again once Env is filled in.
void ApplyModelDefaults(AppModel& model);

// Grows the 22 photo arrays to 1..NowI keeping their contents, and gives element NowI the values
// of a new photo: caption rectangle 5%, 5%, 90%, 90% and headline rectangle 45%, 45%, 10%, 10% of
// the screen, the effect of FontListIndex and the headline style of slot 2.
void GrowPhotoArrays(AppModel& model);

// round(fraction x pixels), halves to even, as every default rectangle is computed.
int ScreenFraction(double fraction, int pixels);
