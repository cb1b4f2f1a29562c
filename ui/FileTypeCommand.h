#pragma once
// The "Dosya Türü Tanıt (*.znl)" command: registers the note-list file type
// for the running program and tells the user the outcome.
#include <QString>

class QWidget;

namespace sev {

// The completion message, shown only when every part was written.
QString fileTypeDoneText();

// What the desktop calls a note list ("Sevrinto Nota Listesi").
QString fileTypeDescription();

// Registers ".znl" for this program file under the class "ZezOverur" (an old
// name, kept because users' machines already hold it), described as above.
// Shows the completion message when everything was written, otherwise an
// error box listing what could not be written. Returns true on success.
bool registerFileTypeCommand(QWidget *owner);
// The same for a given program path (the tests use it).
bool registerFileTypeCommand(QWidget *owner, const QString &programPath);

} // namespace sev
