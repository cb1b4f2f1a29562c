// The help against the program as it is: every command the pop-up menu offers
// is described, in Turkish and in English, and the window swaps between them.
#include "document/NoteList.h"
#include "music/NoteTable.h"
#include "tests/support/WindowFixture.h"
#include "ui/HelpWindow.h"
#include "ui/Language.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollBar>

#include <algorithm>

using sev::HelpWindow;
using sev::Language;

namespace {

QString u8s(const char *utf8) { return QString::fromUtf8(utf8); }

// The entries a user can reach in a menu and its submenus, as they read
// them: the caption, then a tab and the key where the entry has one.
void collectCaptions(const QMenu *menu, QStringList &out)
{
    for (const QAction *a : menu->actions()) {
        if (a->isSeparator() || !a->isVisible())
            continue;
        QString caption = a->text();
        caption.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(QLatin1Char('&'));
        caption.replace(QLatin1Char('\x01'), QLatin1Char('&'));
        if (!caption.isEmpty())
            out << caption;
        if (a->menu())
            collectCaptions(a->menu(), out);
    }
}

QString helpText(Language language) { return HelpWindow::helpLines(language).join(QLatin1Char('\n')); }

// The section rules (lines of hyphens only) in order: both texts have the same sections.
int sectionRules(const QStringList &lines)
{
    static const QRegularExpression rule(QStringLiteral("^-{20,}$"));
    return int(std::count_if(lines.cbegin(), lines.cend(), [](const QString &l) { return rule.match(l).hasMatch(); }));
}

class HelpCoverage : public sevtest::WindowFixture {};

} // namespace

// Every entry of the pop-up menu, read from the real window in each
// language, is in that language's help: by its caption, and an entry with a
// key as "caption (key", so the help gives the key the menu shows. An entry
// whose English is not there yet (the same text in both walks) is the
// translation check's to report, not this one's.
TEST_F(HelpCoverage, EveryMenuCommandIsDescribedInTheHelpOfItsLanguage)
{
    openWindow();
    const auto walk = [this](Language language) {
        sev::setInterfaceLanguage(language);
        QStringList captions;
        collectCaptions(form->commands().menu(), captions);
        return captions;
    };
    const QStringList turkish = walk(Language::Turkish);
    const QStringList english = walk(Language::English);
    sev::setInterfaceLanguage(Language::Turkish);

    // The menu as a user sees it, not an empty walk.
    const QString all = QLatin1Char('|') + turkish.join(QLatin1Char('|')) + QLatin1Char('|');
    ASSERT_TRUE(all.contains(u8s("|Ses Dosyası Olarak Kaydet...|"))) << all.toStdString();
    ASSERT_TRUE(all.contains(u8s("|Sayarak Kayda Başla\tCtrl+R|"))) << all.toStdString();
    ASSERT_EQ(english.size(), turkish.size());

    const auto missingFrom = [](const QString &help, const QStringList &entries) {
        QStringList missing;
        for (const QString &entry : entries) {
            const QString caption = entry.section(QLatin1Char('\t'), 0, 0);
            const QString key = entry.section(QLatin1Char('\t'), 1);
            const QString wanted = key.isEmpty() ? caption : caption + QStringLiteral(" (") + key;
            if (!help.contains(wanted))
                missing << wanted;
        }
        return missing.join(QStringLiteral(" | ")).toStdString();
    };
    QStringList translated;
    for (qsizetype i = 0; i < english.size(); ++i)
        if (english[i] != turkish[i])
            translated << english[i];
    ASSERT_GT(translated.size(), 50) << "the English walk found no English";

    EXPECT_EQ(missingFrom(helpText(Language::Turkish), turkish), "");
    EXPECT_EQ(missingFrom(helpText(Language::English), translated), "");
}

TEST_F(HelpCoverage, TheEnglishHelpIsAWholeTranslationWithoutTurkishLettersBeyondNoteNames)
{
    const QStringList turkish = HelpWindow::helpLines(Language::Turkish);
    const QStringList english = HelpWindow::helpLines(Language::English);
    ASSERT_GT(english.size(), 100);
    EXPECT_EQ(sectionRules(english), sectionRules(turkish));
    EXPECT_EQ(english.mid(english.size() - 2), turkish.mid(turkish.size() - 2)); // the maker's addresses

    // The note names are the instrument's own in both languages, and Turkish
    // is called by its own name in the language menu; any other Turkish
    // letter is a line left untranslated.
    QStringList names = {QString::fromUtf8("Türkçe")};
    for (const sev::NoteInfo &n : sev::noteTable())
        names << n.caption;
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
    static const QRegularExpression turkishOnly(u8s("[çğıöşüÇĞİÖŞÜ]"));
    for (int i = 0; i < english.size(); ++i) {
        QString line = english[i];
        for (const QString &name : names)
            line.replace(name, QStringLiteral("#"));
        EXPECT_FALSE(turkishOnly.match(line).hasMatch()) << "line " << i + 1 << ": " << english[i].toStdString();
    }
    // A word from each end of the text, so a Turkish copy cannot pass as English.
    const QString text = english.join(QLatin1Char('\n'));
    EXPECT_TRUE(text.contains(QStringLiteral("What the Notes in the List Mean")));
    EXPECT_TRUE(text.contains(QStringLiteral("Register the File Type (*.znl)")));
}

// The help follows the interface's language as it changes.
TEST_F(HelpCoverage, ALanguageChangeSwapsTextTitleAndCaptionAndKeepsTheReadersPlace)
{
    QWidget owner;
    owner.resize(489, 170);
    owner.show();
    HelpWindow help(&owner);
    help.showWindow();
    QLabel *title = nullptr;
    for (QLabel *l : help.titlePanel()->findChildren<QLabel *>())
        if (!l->text().isEmpty())
            title = l;
    ASSERT_TRUE(title);

    struct Case {
        Language language;
        const char *title;
        const char *caption;
    };
    const Case cases[] = {
        {Language::English, "SEVRINTO HELP", "Help"},
        {Language::Turkish, "SEVRİNTO YARDIM", "Yardım"},
    };
    QScrollBar *bar = help.memo()->verticalScrollBar();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.caption);
        // Three quarters down: the reader stays about three quarters down.
        ASSERT_GT(bar->maximum(), 100);
        bar->setValue(bar->maximum() * 3 / 4);
        sev::setInterfaceLanguage(c.language);
        EXPECT_EQ(help.language(), c.language);
        EXPECT_EQ(title->text(), u8s(c.title));
        EXPECT_EQ(help.windowTitle(), u8s(c.caption));
        EXPECT_EQ(help.memo()->toPlainText(), helpText(c.language));
        EXPECT_NEAR(double(bar->value()) / bar->maximum(), 0.75, 0.02);
    }
    // At the top the reader stays at the top.
    bar->setValue(0);
    sev::setInterfaceLanguage(Language::English);
    EXPECT_EQ(bar->value(), 0);
    sev::setInterfaceLanguage(Language::Turkish);
}
