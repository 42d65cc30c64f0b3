#pragma once
// Conversions of stored values to the types the project keys need, the way the runtime
// converts a variant: numbers from numeric texts, Booleans from "True"/"False" or numbers.
// nullopt means the value does not convert (a type mismatch or an overflow).
#include "platform/PropertySet.h"

#include <QString>
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>

namespace projectvalues {

// Decimal text with optional blanks around it, a sign, a decimal point and an exponent.
std::optional<double> ParseNumericText(const QString& text);

std::optional<bool> ToBool(const platform::PropValue& v);
// Rounded to the nearest whole number, halves to even; outside the 32-bit range: nullopt.
std::optional<int32_t> ToLong(const platform::PropValue& v);
std::optional<float> ToSingle(const platform::PropValue& v);
QString ToText(const platform::PropValue& v);

// "Name(i)" with i in decimal, built in one allocation (a large project has hundreds of
// thousands of these keys).
inline QString Indexed(const QString& name, int64_t i)
{
    char digits[24];
    const char* end = std::to_chars(digits, digits + sizeof digits, i).ptr;
    QString key;
    key.reserve(name.size() + (end - digits) + 2);
    key.append(name).append(QLatin1Char('(')).append(QLatin1StringView(digits, end - digits)).append(QLatin1Char(')'));
    return key;
}

// "(i)", formatted once for the many keys of one index.
class IndexSuffix {
public:
    explicit IndexSuffix(int64_t i)
    {
        text_[0] = '(';
        char* end = std::to_chars(text_ + 1, text_ + sizeof text_ - 1, i).ptr;
        *end++ = ')';
        size_ = end - text_;
    }
    QLatin1StringView View() const { return QLatin1StringView(text_, size_); }

private:
    char text_[24];
    qsizetype size_ = 0;
};

// The same key as Latin-1 text on the stack, for writers that store many of them.
class IndexedKey {
public:
    IndexedKey(QLatin1StringView name, int64_t i) : IndexedKey(name, IndexSuffix(i)) {}
    IndexedKey(QLatin1StringView name, const IndexSuffix& suffix)
    {
        const qsizetype n = std::min<qsizetype>(name.size(), sizeof text_ - 24);
        std::copy_n(name.data(), n, text_);
        const QLatin1StringView tail = suffix.View();
        std::copy_n(tail.data(), tail.size(), text_ + n);
        size_ = n + tail.size();
    }
    operator QLatin1StringView() const { return QLatin1StringView(text_, size_); }

private:
    char text_[64];
    qsizetype size_ = 0;
};

} // namespace projectvalues
