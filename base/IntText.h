#pragma once
// Reading text as a signed 32-bit integer, the way every stored number and
// every note line of this program is read: optional leading blanks, an
// optional sign, then decimal digits, or hexadecimal digits after "$", "x",
// "X" or "0x". Empty text, any other character (a trailing blank too) and
// overflow are not an integer. Hexadecimal takes the full 32 bits (so
// "$FF00000F" is the negative number a system colour is stored as).
#include <QStringView>
#include <cstdint>
#include <optional>

namespace sev {

std::optional<std::int32_t> readInt(QStringView text);
// The strict reading: throws an Error (invalid integer naming the text).
std::int32_t readIntStrict(QStringView text);
// The reading with a default.
std::int32_t readIntOr(QStringView text, std::int32_t fallback);

} // namespace sev
