// The interface's language: the English translation is complete, a change
// reaches every text at once, and Turkish comes back byte for byte.
#include "document/NoteList.h"
#include "settings/Settings.h"
#include "settings/SettingsStore.h"
#include "tests/support/VisibleTexts.h"
#include "tests/support/WindowFixture.h"
#include "ui/Language.h"

#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>

using namespace sev;

namespace {

struct Message {
    // context is the <name> of the enclosing <context>; source and translation are the texts with
    // the text of their child elements included.
    QString context, source, translation;
    // True only when <translation> has no type attribute, such as "unfinished".
    bool finished = false;
};

QList<Message> readTs(const QString &path)
{
    // A file that cannot be opened gives an empty list, which the caller's size check then
    // reports.
    QList<Message> out;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return out;
    QXmlStreamReader xml(&f);
    QString context;
    // Filled across several start elements and appended at </message>, so its fields come from the
    // message's own children.
    Message m;
    bool skip = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("name"))
                context = xml.readElementText();
            else if (xml.name() == QLatin1String("message"))
                m = Message{context, {}, {}, false};
            // A control character (the \r of a message box) is a <byte> inside the text.
            else if (xml.name() == QLatin1String("source"))
                m.source = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            else if (xml.name() == QLatin1String("translation")) {
                const QString type = xml.attributes().value(QLatin1String("type")).toString();
                // Texts the code no longer has are not asked for.
                skip = type == QLatin1String("vanished") || type == QLatin1String("obsolete");
                // An empty type means a finished translation.
                m.finished = type.isEmpty();
                m.translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
            // Vanished and obsolete messages are dropped here, and skip is cleared so the next
            // message starts unskipped.
            if (!skip)
                out.append(m);
            skip = false;
        }
    }
    return out;
}

// The %1, %2... a text fills in, in order of number.
QStringList placeholders(const QString &text)
{
    QStringList found;
    // "%80" is a percentage, not a place to fill in.
    static const QRegularExpression re(QStringLiteral("%(\\d)(?!\\d)"));
    for (auto it = re.globalMatch(text); it.hasNext();)
        found << it.next().captured(1);
    found.sort();
    // Sorted and without repeats: "%2 of %1, %1" gives ["1", "2"], so a translation may order or
    // repeat its places freely.
    found.removeDuplicates();
    return found;
}

class LanguageWindow : public sevtest::WindowFixture {
protected:
    // Sets the language back after each test so later tests see Turkish texts.
    void TearDown() override { setInterfaceLanguage(Language::Turkish); }
};

} // namespace

TEST(Language, StoredChoiceElseTheLocale)
{
    struct Case {
        const char *stored;
        QLocale::Language locale;
        Language expected;
    };
    const Case cases[] = {
        {"tr", QLocale::English, Language::Turkish}, {"en", QLocale::Turkish, Language::English},
        {" en ", QLocale::Turkish, Language::English}, {"", QLocale::Turkish, Language::Turkish},
        {"", QLocale::German, Language::English},      {"de", QLocale::Turkish, Language::Turkish},
        {"EN", QLocale::Turkish, Language::Turkish},
    };
    for (const Case &c : cases) {
        // A default-constructed QLocale is the current default, restored after each case so other
        // tests keep their locale.
        const QLocale previous;
        QLocale::setDefault(QLocale(c.locale));
        // The system's locale is what the environment says; the choice alone
        // is checked against a fixed locale here.
        const auto chosen = languageFromSetting(QString::fromLatin1(c.stored));
        // Only without a stored choice does the locale decide.
        const Language got = chosen ? *chosen : languageForLocale(QLocale(c.locale));
        EXPECT_EQ(got, c.expected) << c.stored;
        QLocale::setDefault(previous);
    }
}

TEST(Language, KeptInTheSettingsAsDilAndABadValueIsNoChoice)
{
    QTemporaryDir dir;
    for (const auto &[written, read] : {std::pair{"en", "en"}, std::pair{"tr", "tr"}, std::pair{"fr", ""},
                                       std::pair{"", ""}}) {
        // Each value gets its own ini file so one read cannot see another's value.
        const QString ini = dir.path() + QStringLiteral("/s-%1.ini").arg(QString::fromLatin1(written));
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("[General]\nDil=") + written + "\n");
        f.close();
        // "fr" and the empty value both read back as an empty string, which means no choice.
        EXPECT_EQ(readLanguage(SettingsStore(ini)), QString::fromLatin1(read)) << written;
    }
}

// Every text of the code has a finished English translation with the same
// places to fill in: lupdate brings the code's texts into a copy of the
// translation, and nothing in it may be unfinished.
TEST(Language, EveryTextHasAFinishedEnglishTranslation)
{
    QTemporaryDir dir;
    const QString committed = QStringLiteral(SEVRINTO_SOURCE_DIR "/resources/translations/sevrinto_en.ts");
    const QString copy = dir.path() + QStringLiteral("/sevrinto_en.ts");
    // lupdate runs on a copy so the committed translation file is never changed.
    ASSERT_TRUE(QFile::copy(committed, copy));
    QProcess lupdate;
    lupdate.setWorkingDirectory(QStringLiteral(SEVRINTO_SOURCE_DIR));
    lupdate.setProcessChannelMode(QProcess::MergedChannels);
    // Scans the .cpp and .h files of the listed source folders, with Turkish as the source
    // language and English as the target, without line locations.
    lupdate.start(QStringLiteral(SEVRINTO_LUPDATE),
                  {QStringLiteral("-silent"), QStringLiteral("-locations"), QStringLiteral("none"),
                   QStringLiteral("-source-language"), QStringLiteral("tr_TR"), QStringLiteral("-target-language"),
                   QStringLiteral("en_US"), QStringLiteral("-extensions"), QStringLiteral("cpp,h"),
                   QStringLiteral("-I"), QStringLiteral("."),
                   QStringLiteral("app"), QStringLiteral("ui"), QStringLiteral("shell"), QStringLiteral("document"),
                   QStringLiteral("settings"), QStringLiteral("music"), QStringLiteral("audio"),
                   QStringLiteral("base"), QStringLiteral("-ts"), copy});
    // Allows lupdate up to 120 s; its merged output is shown if it fails.
    ASSERT_TRUE(lupdate.waitForFinished(120000));
    ASSERT_EQ(lupdate.exitCode(), 0) << lupdate.readAll().toStdString();

    const QList<Message> messages = readTs(copy);
    // Guards against a scan that found nothing, which would otherwise pass with no missing texts.
    ASSERT_GT(messages.size(), 100) << "the code's texts were not found";
    QStringList missing, mismatched;
    for (const Message &m : messages) {
        // An unfinished translation or one of only whitespace counts as missing.
        if (!m.finished || m.translation.trimmed().isEmpty())
            missing << m.context + QStringLiteral(": ") + m.source;
        else if (placeholders(m.source) != placeholders(m.translation))
            mismatched << m.context + QStringLiteral(": ") + m.source + QStringLiteral(" -> ") + m.translation;
    }
    EXPECT_TRUE(missing.isEmpty()) << "no finished English (cmake --build build --target sevrinto_lupdate, then "
                                      "translate):\n"
                                   << missing.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(mismatched.isEmpty()) << mismatched.join(QLatin1Char('\n')).toStdString();
}

TEST_F(LanguageWindow, EveryTextChangesAtOnceAndTurkishComesBackAsItWas)
{
    openWindow();
    // Two notes in the list, so the list's own texts are among those compared.
    fill({"05=0", "06=250"});
    // Each visible text is keyed by where it is shown, so a text that changes place also counts as
    // a change.
    const auto texts = [this] {
        QStringList all;
        for (const sevtest::SeenText &t : sevtest::visibleTexts(form.get()))
            all << t.where + QLatin1Char('|') + t.text;
        return all;
    };
    const QStringList turkish = texts();

    // Stops the test if the switch to English reports failure, since the checks below would be
    // meaningless.
    ASSERT_TRUE(setInterfaceLanguage(Language::English));
    QStringList stillTurkish;
    for (const sevtest::SeenText &t : sevtest::visibleTexts(form.get()))
        if (sevtest::hasTurkishLetters(t.text))
            stillTurkish << t.where + QStringLiteral(": ") + t.text;
    EXPECT_TRUE(stillTurkish.isEmpty()) << stillTurkish.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(entry("menu-exit")->text(), QStringLiteral("Exit"));

    setInterfaceLanguage(Language::Turkish);
    // Back in Turkish, every text must match the first list exactly, in place and in order.
    EXPECT_EQ(texts(), turkish);
}

TEST_F(LanguageWindow, TheMenuChoiceSwitchesAndIsKept)
{
    openWindow();
    entry("menu-language-en")->trigger();
    EXPECT_EQ(interfaceLanguage(), Language::English);
    // The choice is kept in the window's own state as "en" or "tr".
    EXPECT_EQ(form->ownState().Language, QStringLiteral("en"));
    EXPECT_EQ(entry("menu-exit")->text(), QStringLiteral("Exit"));
    entry("menu-language-tr")->trigger();
    EXPECT_EQ(interfaceLanguage(), Language::Turkish);
    EXPECT_EQ(form->ownState().Language, QStringLiteral("tr"));
    EXPECT_EQ(entry("menu-exit")->text(), QString::fromUtf8("Çıkış"));
}
