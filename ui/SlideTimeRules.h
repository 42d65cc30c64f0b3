#pragma once
// The slide-time dialog's rules without widgets: item texts, the average over a song and the
// shortest time a photo may be shown.
#include <QString>
#include <optional>

namespace slidetime {

constexpr float MinimumSeconds = 3.5f;

// "name: time 秒"; a duration of 0 (or less) shows the main window's interval text.
QString ItemText(const QString& fileName, float duration, const QString& intervalText);

struct Average {
    float Seconds = 0;   // whole milliseconds
    QString TimeText;    // for the time box
    QString Label;       // "图片 n 张 * 平均时间: t秒 = 歌曲长度: L秒"
};
// The song's length shared by n photos; nothing for no photos.
std::optional<Average> AverageTime(float songSeconds, int photoCount);

// The time box's rule: the number check with the interval as default, then at least 3.5 seconds.
QString ValidatedTime(const QString& text, const QString& intervalText);

} // namespace slidetime
