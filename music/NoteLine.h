#pragma once
// A line of the numeric list, such as "05=120": the note's code in its first
// two characters, a separator, the pause in milliseconds from the fourth
// character on. This is the one place that knows where the fields sit; the
// player, the edits, the undo history and the exports read and rewrite lines
// through it.
//
// Lines are kept as their text, so that the odd lines of a file (a missing
// separator, a pause with spaces, no pause at all) go back out byte for byte
// and are read, strictly, only when something needs their values. Fields are
// counted in characters, not UTF-16 units, so a character outside the basic
// plane is never cut in half.
#include <QString>
#include <QStringView>
#include <cstdint>

namespace sev {

// Code units taken by the first `chars` characters of a text.
qsizetype unitsOfChars(QStringView text, qsizetype chars);
// The first `chars` characters (the whole text when shorter).
inline QString leadingChars(const QString &text, qsizetype chars) { return text.left(unitsOfChars(text, chars)); }

class NoteLine {
public:
    // Finds the fields; reads no value yet. The text must outlive the
    // NoteLine, which only looks at it: a temporary string is refused.
    explicit NoteLine(QStringView text);
    explicit NoteLine(QString &&) = delete;

    QStringView text() const { return m_text; }
    QStringView codeText() const { return m_text.first(m_codeEnd); }   // the first two characters
    QStringView head() const { return m_text.first(m_headEnd); }       // code and separator
    QStringView afterCode() const { return m_text.sliced(m_codeEnd); } // separator and pause
    QStringView pauseText() const { return m_text.sliced(m_headEnd); }

    // The values, read strictly: an Error naming the text when it is not
    // an integer.
    std::int32_t code() const;
    std::int32_t pause() const;

    // The line with another pause, or another code (two characters), the
    // rest as it was.
    QString withPause(std::int32_t pause) const;
    QString withCode(QStringView code) const;

    // A well-formed line: "05=120".
    static QString make(int code, std::int64_t pause);

private:
    QStringView m_text;
    qsizetype m_codeEnd = 0;
    qsizetype m_headEnd = 0;
};

} // namespace sev
