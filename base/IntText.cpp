/*
 * Defines the integer reading declared in IntText.h and the two errors it and list code throw.
 * readInt walks the text once (blanks, sign, hex prefix, digits), keeps the value in 64 bits, and
 * gives nothing past 32 bits; readIntStrict and readIntOr are its throwing and defaulting forms.
 */
#include "base/IntText.h"
#include "base/Error.h"

namespace sev {

Error invalidInteger(const QString &text)
{
    return Error(ErrorKind::InvalidInteger, text);
}

Error badIndex(long long index)
{
    return Error(ErrorKind::IndexOutOfBounds, QString::number(index));
}

std::optional<std::int32_t> readInt(QStringView s)
{
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n && (s[i] == u' ' || s[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < n && (s[i] == u'+' || s[i] == u'-')) {
        negative = s[i] == u'-';
        ++i;
    }
    bool hex = false;
    if (i < n && (s[i] == u'$' || s[i] == u'x' || s[i] == u'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < n && s[i] == u'0' && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
        hex = true;
        i += 2;
    }
    // Text that ends after the blanks, sign or prefix, such as "", "-" or "0x", is not an integer.
    if (i >= n)
        return std::nullopt;
    std::uint64_t value = 0;
    for (; i < n; ++i) {
        const char16_t c = s[i].unicode();
        int digit;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (hex && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (hex && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else
            return std::nullopt;
        value = value * (hex ? 16 : 10) + static_cast<std::uint64_t>(digit);
        // Checked after every digit, so the 64-bit value stays far from wrapping.
        if (value > 0xFFFFFFFFull)
            return std::nullopt;
    }
    if (hex) {
        // Hex keeps all 32 bits, so "$FFFFFFFF" is -1. A minus negates modulo 2^32, so "-$1" is
        // also -1.
        std::int32_t v = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
        return negative ? static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(v)) : v;
    }
    if (negative) {
        // 2147483648 passes only here, because its negation is the lowest int32.
        if (value > 2147483648ull)
            return std::nullopt;
        return static_cast<std::int32_t>(-static_cast<std::int64_t>(value));
    }
    if (value > 2147483647ull)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

std::int32_t readIntStrict(QStringView text)
{
    if (auto v = readInt(text))
        return *v;
    throw invalidInteger(text.toString());
}

std::int32_t readIntOr(QStringView text, std::int32_t fallback)
{
    return readInt(text).value_or(fallback);
}

} // namespace sev
