/*
 * Builds a photo's row text, shares a song's length among the photos and checks a typed time,
 * without touching any widget.
 */
#include "ui/SlideTimeRules.h"

#include "platform/Rounding.h"
#include "project/ProjectFilesNumbers.h"

namespace slidetime {

QString ItemText(const QString& fileName, float duration, const QString& intervalText)
{
    // A duration of 0 or less means the photo has no time of its own.
    const QString time = duration > 0 ? basPubicSubs::SingleToText(duration) : intervalText;
    return fileName + QStringLiteral(": ") + time + QStringLiteral(" 秒");
}

std::optional<Average> AverageTime(float songSeconds, int photoCount)
{
    if (photoCount <= 0)
        return std::nullopt;
    const float share = songSeconds / static_cast<float>(photoCount);
    Average a;
    a.Seconds = platform::RoundToMilliseconds(share);
    // The text is made from the rounded value, so the label and Seconds agree.
    a.TimeText = basPubicSubs::SingleToText(a.Seconds);
    a.Label = QStringLiteral("图片 %1 张 * 平均时间: %2秒 = 歌曲长度: %3秒")
                  .arg(photoCount)
                  .arg(a.TimeText, basPubicSubs::SingleToText(songSeconds));
    return a;
}

QString ValidatedTime(const QString& text, const QString& intervalText)
{
    const QString t = basPubicSubs::ValidateNumberText(text, intervalText);
    bool ok = false;
    const float v = t.toFloat(&ok);
    // A number below MinimumSeconds becomes 3.5; a text that does not parse is returned unchanged.
    return ok && v < MinimumSeconds ? QStringLiteral("3.5") : t;
}

} // namespace slidetime
