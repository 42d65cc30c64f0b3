/*
 * Corrects what the user enters in the settings panels and applies the choices made there to the
 * model. The text functions take a box's content and return the text to use, while the functions
 * given an AppModel write to it directly. None needs an earlier call of another.
 */
#include "app/PanelRules.h"

#include "platform/PathRoutines.h"
#include "platform/Rounding.h"
#include "project/ProjectFilesNumbers.h"
#include "project/model/AppModel.h"

#include <QFileInfo>
#include <cmath>

namespace panelrules {

namespace {

float SingleValue(const QString& text) { return text.toFloat(); }

} // namespace

bool AcceptsNumberKey(QChar key)
{
    return key == QLatin1Char('.') || key == QChar(8) || (key >= QLatin1Char('0') && key <= QLatin1Char('9'));
}

QString PhotoTimeText(const QString& text)
{
    // The comparison is strict, so "3.5" itself stays and "2" is raised.
    const QString t = basPubicSubs::ValidateNumberText(text, QStringLiteral("10"));
    return SingleValue(t) < 3.5f ? QStringLiteral("3.5") : t;
}

QString TitleTimeText(const QString& text)
{
    QString t = basPubicSubs::ValidateNumberText(text, QStringLiteral("8"));
    if (SingleValue(t) < 5.0f)
        t = QStringLiteral("5");
    // Rounded in double: a time beyond any integer (twenty nines typed) stays that time.
    const double whole = std::nearbyint(static_cast<double>(SingleValue(t)));
    // Converting to int32_t is defined only within its range. With halves to even, 6.5 gives "6"
    // and 7.5 gives "8".
    if (std::fabs(whole) < 2147483648.0)
        return QString::number(static_cast<int32_t>(whole));
    return basPubicSubs::SingleToText(static_cast<float>(whole));
}

QString ScreensaverNameText(const QString& name)
{
    static const VbArray<QString> forbidden = [] {
        VbArray<QString> a(1, 8);
        const char* chars[] = {"\\", "/", "?", "\"", ":", "*", "<", ">"};
        for (int k = 0; k < 8; ++k)
            a[k + 1] = QString::fromLatin1(chars[k]);
        return a;
    }();
    int64_t found = 0;
    return FindFirstOfAny(name, forbidden, 1, CompareMode::Binary, found) > 0 ? kUnnamedScreensaver : name;
}

void ApplyFileTitlesAsCaptions(AppModel& model)
{
    PhotoEntry& p = model.Photos;
    // ImgList counts from 0 and ImgCaption from 1, so photo i reads entry i - 1.
    for (int i = 1; i <= p.NowI && i <= p.ImgList.size(); ++i)
        if (p.ImgCaption.InRange(i))
            p.ImgCaption[i] = basPubicSubs::GetFileTitle(p.ImgList[i - 1]);
}

int32_t BackgroundDrawScaleFor(int listIndex) { return listIndex * 2 + 2; }

BackgroundControls BackgroundControlsFor(int index)
{
    BackgroundControls c;
    c.SolidColor = index == 0;
    c.Gradient = index == 1;
    c.Picture = index == 2;
    return c;
}

bool ChooseBackgroundKind(AppModel& model, int index)
{
    ProjectSettings& s = model.Settings;
    // Stored as one-based text: index 2 becomes "3". This happens before the file check, so the
    // choice is kept even when the answer is false.
    s.BackGroundSet = QString::number(index + 1);
    const QString& picture = s.BackGroundPicture;
    if (index == 2 && !picture.isEmpty() && picture != QLatin1String(" ") && !QFileInfo(picture).isFile())
        return false;
    return model.Editor.EnableListClick && model.Editor.CurrentPhoto >= 1;
}

} // namespace panelrules
