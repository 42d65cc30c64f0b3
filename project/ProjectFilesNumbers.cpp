#include "project/ProjectFilesNumbers.h"

#include "project/ProjectFilesValues.h"

#include <cmath>
#include <limits>
#include <optional>

namespace basPubicSubs {

QString SingleToText(float value)
{
    QString t = QString::number(static_cast<double>(value), 'g', 7).toUpper();
    if (t == QLatin1String("-0"))
        t = QStringLiteral("0");
    return t;
}

QString ValidateNumberText(const QString& text, const QString& defaultText)
{
    // A number a single cannot hold gets the default as well.
    auto asSingle = [](const QString& t) -> std::optional<double> {
        const auto number = projectvalues::ParseNumericText(t);
        if (!number || !std::isfinite(*number) || std::fabs(*number) > std::numeric_limits<float>::max())
            return std::nullopt;
        return number;
    };
    QString t = text;
    if (t.isEmpty())
        t = defaultText;
    else if (t.endsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('0')) || t.startsWith(QLatin1Char('.')))
        t = defaultText;
    auto number = asSingle(t);
    if (!number) {
        t = defaultText;
        number = asSingle(t);
        if (!number)
            return t;
    }
    // Rounded in double: the thousandfold of a large single does not fit a whole-number type.
    const double single = static_cast<float>(*number);
    const double rounded = std::nearbyint(single * 1000.0) / 1000.0;
    return SingleToText(static_cast<float>(rounded));
}

} // namespace basPubicSubs
