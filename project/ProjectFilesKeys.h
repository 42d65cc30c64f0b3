/*
 * Hands each stored key, together with a reference to its field and the rules for it, to a visitor
 * object. Nothing is stored or converted here; the visitor does that in the method called for the
 * kind of value. The sequence of calls is the key order itself, so moving a line moves the key for
 * writer and reader together. The picture paths have a walk of their own, and the other settings
 * are reached through a bundle of references because their fields lie in several parts of the
 * model.
 */
#pragma once
// The settings keys in their stored order, walked by the writer and the reader alike so that
// both follow one table. A visitor gets each key with its model field, when it is written and
// how it is read.
#include "project/ProjectFilesValues.h"
#include "project/model/ProjectSettings.h"
#include "project/model/TextRects.h"
#include "project/model/TextStyle.h"

#include <QString>

namespace projectkeys {

// Passed for texts only; the calls for the other kinds of value carry no such choice.
enum class WriteWhen { Always, NonEmpty };
enum class ReadAs {
    Required,           // missing or not converting: the set is refused
    DefaultWhenMissing, // missing: "" or 0
    // A missing or empty value leaves the field as it was before the load, unlike
    // DefaultWhenMissing, which overwrites it.
    KeepWhenEmpty,      // applied only when present with a non-empty value
    // The key is written, but its field is not filled from it: EnableFloating, AppVersion and
    // StyleSelect.
    NotRead,
};

// The parts of the model the settings keys cover.
struct SettingsParts {
    // These are references, so the struct owns nothing and the objects behind it must outlive the
    // walk. Whatever a visitor assigns lands directly in them.
    ProjectSettings& Settings;
    TextStyle& Styles;
    TextRects& Rects;
    // Passed by itself because it belongs to the songs part of the model, not to ProjectSettings.
    QString& LyricFolder;
    QString& AppVersion;
};

// "BackGroundPicture", "OpeningImage", "EndingImage", "LogoImage": written when longer than 7
// characters, read as "" when missing.
template <class V>
void VisitPicturePathKeys(ProjectSettings& s, V& v)
{
    // These go through Path rather than Text because their rule looks at the length: a 7-character
    // path is not stored and comes back empty, an 8-character one is kept.
    v.Path(QStringLiteral("BackGroundPicture"), s.BackGroundPicture);
    v.Path(QStringLiteral("OpeningImage"), s.OpeningImage);
    v.Path(QStringLiteral("EndingImage"), s.EndingImage);
    v.Path(QStringLiteral("LogoImage"), s.LogoImage);
}

template <class V>
void VisitSettingsKeys(SettingsParts p, V& v)
{
    using projectvalues::Indexed;
    using R = ReadAs;
    using W = WriteWhen;
    ProjectSettings& s = p.Settings;
    TextStyle& t = p.Styles;
    TextRects& r = p.Rects;

    // An empty title is not written, and a missing key reads as "", so loading a project without a
    // title also clears the one held before.
    v.Text(QStringLiteral("TitleText(1)"), s.TitleText[1], W::NonEmpty, R::DefaultWhenMissing);
    v.Text(QStringLiteral("TitleText(2)"), s.TitleText[2], W::NonEmpty, R::DefaultWhenMissing);
    // The key text is the stored name, spelling included. With a corrected spelling, sets already
    // written would lack a required key and be refused as a whole.
    v.Bool(QStringLiteral("PlayPhotoInRamdomOrder"), s.PlayPhotoInRamdomOrder, R::Required);
    v.Bool(QStringLiteral("IgnoreMouseMove"), s.IgnoreMouseMove, R::Required);
    v.Bool(QStringLiteral("ShowCursor"), s.ShowCursor, R::Required);
    v.Bool(QStringLiteral("EnableFloating"), s.EnableFloating, R::NotRead);
    v.Bool(QStringLiteral("MuteSound"), s.MuteSound, R::Required);
    v.Bool(QStringLiteral("EnableTransition"), s.EnableTransition, R::Required);
    v.Bool(QStringLiteral("EnableHeadlineEffect"), s.EnableHeadlineEffect, R::Required);
    v.Bool(QStringLiteral("EnableOpening"), s.EnableOpening, R::Required);
    v.Bool(QStringLiteral("EnableEnding"), s.EnableEnding, R::Required);
    v.Bool(QStringLiteral("FilenameAsCaption"), s.FilenameAsCaption, R::Required);
    v.Bool(QStringLiteral("IsPackage"), s.IsPackage, R::Required);
    v.Bool(QStringLiteral("EnableCaption"), s.EnableCaption, R::Required);
    v.Bool(QStringLiteral("EnableExport"), s.EnableExport, R::Required);
    v.Text(QStringLiteral("AppVersion"), p.AppVersion, W::Always, R::NotRead);
    v.Text(QStringLiteral("LyricFolder"), p.LyricFolder, W::Always, R::DefaultWhenMissing);
    v.Long(QStringLiteral("ImgDrawScale"), s.ImgDrawScale, R::Required);
    v.Long(QStringLiteral("BackgroundDrawScale"), s.BackgroundDrawScale, R::Required);
    v.Long(QStringLiteral("BackgroundGradientMode"), s.BackgroundGradientMode, R::Required);
    v.Bool(QStringLiteral("EnableLyric"), s.EnableLyric, R::Required);
    v.Long(QStringLiteral("TitleStyle"), s.TitleStyle, R::Required);
    v.Bool(QStringLiteral("EnableSync"), s.EnableSync, R::Required);
    v.Long(QStringLiteral("PlayMusicOrder"), s.PlayMusicOrder, R::Required);
    // Has a visitor method of its own and gets neither a WriteWhen nor a ReadAs, so its rules lie
    // wholly with the visitor. The field is a text holding a number, such as "3".
    v.BackGroundSet(QStringLiteral("BackGroundSet"), s.BackGroundSet);
    v.Text(QStringLiteral("ExportPassword"), s.TxtExportPW, W::Always, R::DefaultWhenMissing);
    v.Color(QStringLiteral("SolidColor"), s.SolidColor, R::Required);
    v.Color(QStringLiteral("BeginColor"), s.BeginColor, R::Required);
    v.Color(QStringLiteral("EndColor"), s.EndColor, R::Required);
    v.Bool(QStringLiteral("IsShowTip"), s.IsShowTip, R::Required);
    v.Bool(QStringLiteral("EnableOpenFolder"), s.EnableOpenFolder, R::KeepWhenEmpty);
    // A set without the two frame keys is still accepted: the number becomes 0 and the path "". As
    // only -1 asks for a custom frame, none is then loaded.
    v.Long(QStringLiteral("PictureFrameNum"), s.PictureFrameNum, R::DefaultWhenMissing);
    v.Text(QStringLiteral("PictureFrameImage"), s.PictureFrameImage, W::Always, R::DefaultWhenMissing);
    // Nine keys for each slot, all of slot 1 before slot 2. Raising SlotCount would demand
    // required keys that sets written earlier do not have, and those would be refused.
    for (int i = 1; i <= TextStyle::SlotCount; ++i) {
        v.Color(Indexed(QStringLiteral("FontStartColor"), i), t.FontStartColor[i], R::Required);
        v.Color(Indexed(QStringLiteral("FontEndColor"), i), t.FontEndColor[i], R::Required);
        v.Color(Indexed(QStringLiteral("BorderColor"), i), t.BorderColor[i], R::Required);
        // The one key of a slot that may be missing; ValidateFontSlots later replaces a name that
        // matches no installed font.
        v.Text(Indexed(QStringLiteral("fFontName"), i), t.fFontName[i], W::Always, R::DefaultWhenMissing);
        v.Long(Indexed(QStringLiteral("fFontSize"), i), t.fFontSize[i], R::Required);
        v.Long(Indexed(QStringLiteral("fFontAlign"), i), t.fFontAlign[i], R::Required);
        v.Long(Indexed(QStringLiteral("fFontPattern"), i), t.fFontPattern[i], R::Required);
        v.Long(Indexed(QStringLiteral("fBorderWidth"), i), t.fBorderWidth[i], R::Required);
        v.Long(Indexed(QStringLiteral("fFontStyle"), i), t.fFontStyle[i], R::Required);
    }
    v.Long(QStringLiteral("LyricPosX"), r.LyricPosX, R::Required);
    v.Long(QStringLiteral("LyricPosY"), r.LyricPosY, R::Required);
    v.Long(QStringLiteral("LyricPosW"), r.LyricPosW, R::Required);
    v.Long(QStringLiteral("LyricPosH"), r.LyricPosH, R::Required);
    v.Long(QStringLiteral("TitlePosX"), r.TitlePosX, R::Required);
    v.Long(QStringLiteral("TitlePosY"), r.TitlePosY, R::Required);
    v.Long(QStringLiteral("TitlePosW"), r.TitlePosW, R::Required);
    v.Long(QStringLiteral("TitlePosH"), r.TitlePosH, R::Required);
    v.Long(QStringLiteral("LyricDynamicFontPattern"), t.LyricDynamicFontPattern, R::Required);
    v.Color(QStringLiteral("LyricDynamicFontStartColor"), t.LyricDynamicFontStartColor, R::Required);
    v.Color(QStringLiteral("LyricDynamicFontEndColor"), t.LyricDynamicFontEndColor, R::Required);
    v.Long(QStringLiteral("LyricStyle"), s.LyricStyle, R::Required);
    // Counts from 0, unlike the font slots. An empty text is not written and a missing one is not
    // applied, so after loading such a set the field still holds its earlier text.
    for (int k = 0; k < static_cast<int>(s.TxtSetting.size()); ++k)
        v.Text(Indexed(QStringLiteral("TxtSetting"), k), s.TxtSetting[static_cast<size_t>(k)], W::NonEmpty,
               R::KeepWhenEmpty);
    // The times are stored as numbers, not as the texts of their boxes; SettingsToControlValues
    // makes the texts again after a load.
    v.Single(QStringLiteral("TimeInterval"), s.TimeInterval, R::Required);
    v.Single(QStringLiteral("OpeningDurationTime"), s.OpeningDurationTime, R::Required);
    v.Single(QStringLiteral("EndingDurationTime"), s.EndingDurationTime, R::Required);
    v.Text(QStringLiteral("StyleSelect"), s.StyleSelect, W::Always, R::NotRead); // the reader takes it apart
}

} // namespace projectkeys
