#pragma once
// The "Dosya Türü Tanıt (*.znl)" command: registers the note-list file type
// for the running program and tells the user the outcome.
#include <QString>

class QWidget;

namespace sev {

// The completion message, shown only when every part was written.
QString fileTypeDoneText();

// Registers ".znl" as "ZezOverur" for this program file. Shows the completion
// message when everything was written, otherwise an error box listing what
// could not be written. Returns true on success.
bool registerFileTypeCommand(QWidget *owner);
// The same for a given program path (the tests use it).
bool registerFileTypeCommand(QWidget *owner, const QString &programPath);

} // namespace sev
