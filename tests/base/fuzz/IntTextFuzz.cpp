// Fuzzes the integer reader with text from the input (as UTF-16 and as
// Latin-1) against a plain reference of the rule: optional leading blanks,
// an optional sign, decimal digits or hexadecimal digits after "$", "x",
// "X" or "0x"; decimal within the signed 32-bit range, hexadecimal within
// 32 bits. Also: every number's decimal and "$" forms read back as itself.
#include "base/Error.h"
#include "base/IntText.h"

#include <QString>
#include <cstdlib>
#include <cstring>
#include <optional>

using namespace sev;

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

int digitOf(char16_t c, int base)
{
    int d = -1;
    if (c >= u'0' && c <= u'9')
        d = c - u'0';
    else if (c >= u'a' && c <= u'f')
        d = c - u'a' + 10;
    else if (c >= u'A' && c <= u'F')
        d = c - u'A' + 10;
    return d < base ? d : -1;
}

std::optional<std::int32_t> reference(const std::u16string &s)
{
    std::size_t i = s.find_first_not_of(u" \t");
    if (i == std::u16string::npos)
        return std::nullopt;
    bool negative = false;
    if (s[i] == u'+' || s[i] == u'-')
        negative = s[i++] == u'-';
    int base = 10;
    if (s.compare(i, 1, u"$") == 0 || s.compare(i, 1, u"x") == 0 || s.compare(i, 1, u"X") == 0) {
        base = 16;
        i += 1;
    } else if (s.compare(i, 2, u"0x") == 0 || s.compare(i, 2, u"0X") == 0) {
        base = 16;
        i += 2;
    }
    const std::u16string digits = s.substr(std::min(i, s.size()));
    if (digits.empty())
        return std::nullopt;
    long double magnitude = 0; // exact enough to tell the range apart
    unsigned long long value = 0;
    for (char16_t c : digits) {
        const int d = digitOf(c, base);
        if (d < 0)
            return std::nullopt;
        magnitude = magnitude * base + d;
        if (magnitude > 1e12L)
            return std::nullopt;
        value = value * unsigned(base) + unsigned(d);
    }
    if (base == 16) {
        if (value > 0xFFFFFFFFull)
            return std::nullopt;
        const std::uint32_t bits = negative ? 0u - std::uint32_t(value) : std::uint32_t(value);
        std::int32_t out;
        std::memcpy(&out, &bits, sizeof out);
        return out;
    }
    const long long signedValue = negative ? -static_cast<long long>(value) : static_cast<long long>(value);
    if (signedValue < -2147483648LL || signedValue > 2147483647LL)
        return std::nullopt;
    return std::int32_t(signedValue);
}

void compare(const QString &text)
{
    const std::optional<std::int32_t> got = readInt(text);
    check(got == reference(text.toStdU16String()));
    try {
        check(readIntStrict(text) == *got);
    } catch (const Error &e) {
        check(!got && e.kind() == ErrorKind::InvalidInteger && e.detail() == text);
    }
    check(readIntOr(text, 12345) == got.value_or(12345));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const char *bytes = reinterpret_cast<const char *>(data);
    compare(QString::fromLatin1(bytes, qsizetype(size)));
    compare(QString(reinterpret_cast<const QChar *>(data), qsizetype(size / 2)));
    if (size >= 4) {
        std::int32_t v;
        std::memcpy(&v, data, sizeof v);
        check(readInt(QString::number(v)) == v);
        check(readInt(QStringLiteral("$") + QString::number(std::uint32_t(v), 16).toUpper()) == v);
        check(readInt(QStringLiteral("  ") + QString::number(v)) == v);
    }
    return 0;
}
