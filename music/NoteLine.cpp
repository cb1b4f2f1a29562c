/*
 * Finds where the code and the separator end, once, as UTF-16 offsets into the viewed text; the
 * accessors and rewriters then just slice at those offsets, and integers are parsed strictly only
 * when asked for.
 */
#include "music/NoteLine.h"

#include "base/IntText.h"
#include "music/NoteTable.h"

namespace sev {

qsizetype unitsOfChars(QStringView text, qsizetype chars)
{
    qsizetype i = 0;
    for (; chars > 0 && i < text.size(); --chars)
        i += (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ? 2 : 1;
    return i;
}

NoteLine::NoteLine(QStringView text) : m_text(text)
{
    // Two ASCII digits and a separator, the common case, without a walk.
    if (text.size() >= 3 && !text[0].isSurrogate() && !text[1].isSurrogate() && !text[2].isSurrogate()) {
        m_codeEnd = 2;
        m_headEnd = 3;
        return;
    }
    m_codeEnd = unitsOfChars(text, 2);
    m_headEnd = m_codeEnd + unitsOfChars(text.sliced(m_codeEnd), 1);
}

std::int32_t NoteLine::code() const
{
    return readIntStrict(codeText());
}

std::int32_t NoteLine::pause() const
{
    return readIntStrict(pauseText());
}

QString NoteLine::withPause(std::int32_t pause) const
{
    return head().toString() + QString::number(pause);
}

QString NoteLine::withCode(QStringView code) const
{
    return code.toString() + afterCode().toString();
}

QString NoteLine::make(int code, std::int64_t pause)
{
    return sev::codeText(code) + QLatin1Char('=') + QString::number(pause);
}

} // namespace sev
