#include "document/PauseColumn.h"

#include <limits>

namespace sev {

namespace {

// The pause as the walk writes it: an optional minus, digits without a
// leading zero ("0" alone), within 32 bits. Anything else is kept whole.
bool plainPause(QStringView text, std::int32_t &value)
{
    qsizetype i = 0;
    const bool negative = !text.isEmpty() && text[0] == u'-';
    if (negative)
        ++i;
    const qsizetype digits = text.size() - i;
    if (digits < 1 || digits > 10)
        return false;
    if (text[i] == u'0' && (digits > 1 || negative))
        return false;
    std::int64_t v = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        v = v * 10 + (c - u'0');
    }
    if (negative)
        v = -v;
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
        return false;
    value = static_cast<std::int32_t>(v);
    return true;
}

// head + the decimal text of v, in one allocation.
QString headAndNumber(QStringView head, std::int32_t v)
{
    char16_t digits[12];
    int n = 0;
    std::int64_t u = v;
    const bool negative = u < 0;
    if (negative)
        u = -u;
    do {
        digits[n++] = char16_t(u'0' + u % 10);
        u /= 10;
    } while (u != 0);
    QString s(head.size() + n + (negative ? 1 : 0), Qt::Uninitialized);
    QChar *out = s.data();
    for (QChar c : head)
        *out++ = c;
    if (negative)
        *out++ = u'-';
    while (n > 0)
        *out++ = QChar(digits[--n]);
    return s;
}

} // namespace

void PauseColumn::add(const QString &line)
{
    const qsizetype k = size();
    std::int32_t v = 0;
    // A line of fewer than four characters has no pause to keep (empty text
    // is not plain), so only lines with a full head keep just the number.
    if (!plainPause(NoteLine(line).pauseText(), v)) {
        m_whole.emplace_back(k, line);
        v = 0;
    }
    m_pauses.push_back(v);
}

void PauseColumn::restore(NoteList &list) const
{
    auto whole = m_whole.begin();
    const qsizetype n = size();
    for (qsizetype k = 0; k < n; ++k) {
        if (whole != m_whole.end() && whole->first == k) {
            list.setNoteLine(k, whole->second);
            ++whole;
            continue;
        }
        const QString &now = list.noteLine(k);
        list.setNoteLine(k, headAndNumber(NoteLine(now).head(), m_pauses[std::size_t(k)]));
    }
}

std::size_t PauseColumn::bytes() const
{
    std::size_t b = m_pauses.capacity() * sizeof(std::int32_t) + m_whole.capacity() * sizeof(m_whole[0]);
    for (const auto &w : m_whole)
        b += std::size_t(w.second.size()) * sizeof(QChar);
    return b;
}

} // namespace sev
