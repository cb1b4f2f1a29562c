#pragma once
// The interface's language. Turkish is the program's own voice: its texts are
// written in Turkish in the code, and other languages are Qt translations of
// them. The language can change while the program runs: every text that
// follows it is set through setLiveText or onLanguageChange.
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QLocale;

namespace sev {

enum class Language { Turkish, English };

// Turkish when the locale's first interface language is Turkish (for the
// system: LANGUAGE, else LC_ALL, LC_MESSAGES, LANG), English for any other.
Language languageForLocale(const QLocale &locale);
// The stored value `Dil`: "tr" or "en"; anything else is no choice.
std::optional<Language> languageFromSetting(const QString &value);
QString languageSetting(Language language);
// The stored choice, or the system's locale when there is none.
Language chosenLanguage(const QString &setting);

Language interfaceLanguage();
// A number with `decimals` places and the interface language's decimal mark
// ("11,5" in Turkish, "11.5" in English).
QString decimalText(double value, int decimals);
// Installs the translations of `language` (the program's own and Qt's, so
// the standard dialogs and buttons follow) and sets every live text again.
// Needs a QCoreApplication. False when a translation it needs is missing
// (the texts it would translate stay as they are).
bool setInterfaceLanguage(Language language);

// Sets `property` of `target` (a text, a title, a hint) from `make` now, and
// again whenever the language changes, for as long as `target` lives. A later
// call for the same target and property replaces the earlier one.
void setLiveText(QObject *target, const char *property, std::function<QString()> make);
// Runs `f` at every change of the language while `owner` lives (not now).
void onLanguageChange(QObject *owner, std::function<void()> f);

} // namespace sev
