#pragma once
// An error that ends the command it happens in. The general error handler of
// the window catches it and shows its text; nothing below the window shows it.
#include <QString>
#include <stdexcept>

namespace sev {

class CommandError : public std::runtime_error {
public:
    explicit CommandError(const QString &text)
        : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString &text() const noexcept { return m_text; }
private:
    QString m_text;
};

// "'abc' is not a valid integer value"
CommandError invalidInteger(const QString &text);
// "List index out of bounds (5)"
CommandError badIndex(long long index);

} // namespace sev
