#pragma once
// The general error handler: every command runs through runCommand. An
// error the command does not handle ends it where it happened; its text,
// with a full stop added when it has none, is shown in an error box with the
// application's title, and the program goes on.
#include <QString>
#include <functional>

class QWidget;

namespace sev {

QString errorTextWithFullStop(const QString &text);
void reportError(QWidget *owner, const QString &text);
// Returns true when the command ran to its end without an error.
bool runCommand(QWidget *owner, const std::function<void()> &command);

} // namespace sev
