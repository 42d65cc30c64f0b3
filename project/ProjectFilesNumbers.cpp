#include "project/ProjectFilesNumbers.h"

#include "platform/Rounding.h"
#include "project/ProjectFilesValues.h"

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
    QString t = text;
    if (t.isEmpty())
        t = defaultText;
    else if (t.endsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('0')) || t.startsWith(QLatin1Char('.')))
        t = defaultText;
    auto number = projectvalues::ParseNumericText(t);
    if (!number) {
        t = defaultText;
        number = projectvalues::ParseNumericText(t);
        if (!number)
            return t;
    }
    const float single = static_cast<float>(*number);
    const double rounded = static_cast<double>(platform::RoundHalfEven(static_cast<double>(single * 1000.0f))) / 1000.0;
    return SingleToText(static_cast<float>(rounded));
}

} // namespace basPubicSubs
