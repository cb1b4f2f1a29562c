/*
 * Keeps the interface language in one process-wide notice object, swaps the Qt translators when
 * the language changes, and then signals every registered text maker. setLiveText attaches a
 * LiveText child to a target. That child writes its made text into a named property at once, and
 * again on each change signal. onLanguageChange connects other callbacks to the same signal. Qt
 * calls slots in connection order, so a callback registered after a target's live texts sees their
 * new words.
 */
#include "ui/Language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QVariant>

namespace sev {

namespace {

// Sends the change of the language to the live texts. One per process.
class LanguageNotice final : public QObject {
    Q_OBJECT
public:
    static LanguageNotice &instance()
    {
        static LanguageNotice notice;
        return notice;
    }
    Language language = Language::Turkish;
    QTranslator *own = nullptr;
    QTranslator *qt = nullptr;

signals:
    void changed();
};

// The maker of one live text, a child of its target so it goes with it.
class LiveText final : public QObject {
public:
    LiveText(QObject *target, const QByteArray &property, std::function<QString()> make)
        : QObject(target), m_property(property), m_make(std::move(make))
    {
        // The object name carries the property, so setLiveText can find and reuse this maker
        // rather than stacking a second one on the same property.
        setObjectName(QStringLiteral("liveText:") + QString::fromLatin1(property));
        connect(&LanguageNotice::instance(), &LanguageNotice::changed, this, &LiveText::apply);
    }
    void replace(std::function<QString()> make) { m_make = std::move(make); }
    // Calls the maker at this moment, so any tr() inside it reads whatever translators are
    // installed now.
    void apply() { parent()->setProperty(m_property.constData(), m_make()); }

private:
    QByteArray m_property;
    std::function<QString()> m_make;
};

QTranslator *loadTranslator(const QString &name, const QString &folder)
{
    // Parented to the application; on a failed load it is deleted at once and null is returned.
    auto *t = new QTranslator(QCoreApplication::instance());
    if (t->load(name, folder))
        return t;
    delete t;
    return nullptr;
}

} // namespace

Language languageForLocale(const QLocale &locale)
{
    // The languages the user reads (LANGUAGE, else the messages' locale),
    // not the one numbers are written in.
    const QStringList languages = locale.uiLanguages();
    const QString first = languages.isEmpty() ? locale.name() : languages.first();
    // For example, "tr-TR" or "tr" gives Turkish, while "en-US", "de" or a locale name such as "C"
    // with no UI languages gives English.
    return first.startsWith(QLatin1String("tr")) ? Language::Turkish : Language::English;
}

std::optional<Language> languageFromSetting(const QString &value)
{
    const QString v = value.trimmed();
    // Only an exact "tr" or "en" after trimming counts; anything else, empty included, gives
    // nullopt, and chosenLanguage then falls back to the system locale.
    if (v == QLatin1String("tr"))
        return Language::Turkish;
    if (v == QLatin1String("en"))
        return Language::English;
    return std::nullopt;
}

QString languageSetting(Language language)
{
    return language == Language::English ? QStringLiteral("en") : QStringLiteral("tr");
}

Language chosenLanguage(const QString &setting)
{
    if (const auto chosen = languageFromSetting(setting))
        return *chosen;
    return languageForLocale(QLocale::system());
}

Language interfaceLanguage()
{
    return LanguageNotice::instance().language;
}

QString decimalText(double value, int decimals)
{
    QString text = QString::number(value, 'f', decimals);
    // For example, decimalText(1.5, 2) is "1.50" in English and "1,50" in Turkish.
    if (interfaceLanguage() == Language::Turkish)
        text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

bool setInterfaceLanguage(Language language)
{
    LanguageNotice &notice = LanguageNotice::instance();
    // Both old translators are removed and freed before loading, so afterwards at most one of own
    // and qt is installed.
    if (notice.own) {
        QCoreApplication::removeTranslator(notice.own);
        delete notice.own;
        notice.own = nullptr;
    }
    if (notice.qt) {
        QCoreApplication::removeTranslator(notice.qt);
        delete notice.qt;
        notice.qt = nullptr;
    }
    notice.language = language;
    // Qt's own texts are English in the code, ours Turkish: each language
    // needs the other's translation.
    bool complete = true;
    if (language == Language::English) {
        notice.own = loadTranslator(QStringLiteral("sevrinto_en"), QStringLiteral(":/i18n"));
        // A false result only reports that the needed translation did not load; the language still
        // switches and the signal is still emitted.
        complete = notice.own != nullptr;
    } else {
        notice.qt = loadTranslator(QStringLiteral("qtbase_tr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
        complete = notice.qt != nullptr;
    }
    for (QTranslator *t : {notice.own, notice.qt})
        if (t)
            QCoreApplication::installTranslator(t);
    emit notice.changed();
    return complete;
}

void setLiveText(QObject *target, const char *property, std::function<QString()> make)
{
    const QByteArray name(property);
    // Direct children only, so a child widget's own live text for the same property is not taken
    // for the target's.
    auto *live = target->findChild<LiveText *>(QStringLiteral("liveText:") + QString::fromLatin1(name),
                                               Qt::FindDirectChildrenOnly);
    if (live)
        live->replace(std::move(make));
    else
        live = new LiveText(target, name, std::move(make));
    live->apply();
}

void onLanguageChange(QObject *owner, std::function<void()> f)
{
    // The owner is the connection's context, so the callback stops once the owner is destroyed.
    QObject::connect(&LanguageNotice::instance(), &LanguageNotice::changed, owner, std::move(f));
}

} // namespace sev

#include "Language.moc"
