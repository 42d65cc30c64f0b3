/*
 * Turns a stored variant value into the bool, 32-bit integer, single or text that a project key
 * needs, with nullopt where it does not fit. ToBool, ToLong and ToSingle fall back on ToNumber,
 * which brings the numeric kinds to double and sends strings through ParseNumericText; each then
 * applies its own range. Nothing here holds state, so the calls need no order.
 */
#include "project/ProjectFilesValues.h"

#include "platform/Rounding.h"

#include <cmath>

namespace projectvalues {

std::optional<double> ParseNumericText(const QString& text)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    const qsizetype n = t.size();
    auto digit = [&](qsizetype k) { return k < n && t[k] >= QLatin1Char('0') && t[k] <= QLatin1Char('9'); };
    if (i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
        ++i;
    qsizetype digits = 0;
    while (digit(i)) {
        ++i;
        ++digits;
    }
    if (i < n && t[i] == QLatin1Char('.')) {
        ++i;
        while (digit(i)) {
            ++i;
            ++digits;
        }
    }
    // Digits before and after the point count together, so "5." and ".5" pass while "." and "-"
    // are refused.
    if (digits == 0)
        return std::nullopt;
    if (i < n && (t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E'))) {
        qsizetype k = i + 1;
        if (k < n && (t[k] == QLatin1Char('+') || t[k] == QLatin1Char('-')))
            ++k;
        if (!digit(k))
            return std::nullopt;
        while (digit(k))
            ++k;
        i = k;
    }
    if (i != n)
        return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    // "1e999" fits the grammar but overflows a double, so it ends here.
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

namespace {

// A stored number, nullopt when there is none. A Single may hold NaN or an infinity: no key
// accepts them, as no key accepts a number beyond its range.
std::optional<double> ToNumber(const platform::PropValue& v)
{
    switch (platform::TypeOf(v)) {
    case platform::PropType::Long: return std::get<int32_t>(v);
    case platform::PropType::Single: {
        const float f = std::get<float>(v);
        return std::isfinite(f) ? std::optional<double>(f) : std::nullopt;
    }
    case platform::PropType::Integer: return std::get<int16_t>(v);
    // True counts as -1, so ToLong gives -1 for it, not 1.
    case platform::PropType::Boolean: return std::get<bool>(v) ? -1.0 : 0.0;
    case platform::PropType::String: return ParseNumericText(std::get<QString>(v));
    case platform::PropType::Bytes: return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

std::optional<bool> ToBool(const platform::PropValue& v)
{
    if (platform::TypeOf(v) == platform::PropType::Boolean)
        return std::get<bool>(v);
    if (platform::TypeOf(v) == platform::PropType::String) {
        const QString t = std::get<QString>(v).trimmed();
        if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return false;
    }
    // Other strings must be numbers: "2" gives true, "0" false and "yes" nullopt.
    const auto number = ToNumber(v);
    if (!number)
        return std::nullopt;
    return *number != 0.0;
}

std::optional<int32_t> ToLong(const platform::PropValue& v)
{
    if (const auto* l = std::get_if<int32_t>(&v))
        return *l; // most stored values already are Longs
    const auto number = ToNumber(v);
    if (!number)
        return std::nullopt;
    // Rounding comes before the range test: 2147483647.4 still fits, while 2147483647.5 becomes
    // 2147483648 and is refused, as the cast would be undefined.
    const double r = std::nearbyint(*number);
    if (r < -2147483648.0 || r > 2147483647.0)
        return std::nullopt;
    return static_cast<int32_t>(r);
}

std::optional<float> ToSingle(const platform::PropValue& v)
{
    const auto number = ToNumber(v);
    if (!number || std::fabs(*number) > 3.4028234663852886e38)
        return std::nullopt;
    return static_cast<float>(*number);
}

QString ToText(const platform::PropValue& v) { return platform::ValueToText(v); }

} // namespace projectvalues
