#include "processor/TypedNumber.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace TypedNumber
{
std::optional<float> read(const juce::String& text, const juce::String& unit)
{
    auto number = text.trim();
    if (unit.isNotEmpty() && number.endsWithIgnoreCase(unit))
        number = number.dropLastCharacters(unit.length()).trimEnd();
    number = number.replace(juce::String::charToString(0x2212), "-").removeCharacters(" ");
    // One decimal separator, either kind: "1,000.5" is refused rather than read as something else.
    if (number.containsChar(',') && number.containsChar('.'))
        return std::nullopt;
    number = number.replaceCharacter(',', '.');
    // Digits, signs, a point and an exponent only: the C library would also read "inf", "nan" and
    // hexadecimal forms.
    if (number.isEmpty() || ! number.containsOnly("+-.0123456789eE"))
        return std::nullopt;

    const auto utf8 = number.toStdString();
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(utf8.c_str(), &end);
    if (end != utf8.c_str() + utf8.size() || errno == ERANGE || ! std::isfinite(static_cast<float>(value)))
        return std::nullopt;
    return static_cast<float>(value);
}
} // namespace TypedNumber
