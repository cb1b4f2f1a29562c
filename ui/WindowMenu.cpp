/*
 * Registers the main window's commands under string ids, each with a translatable caption, a
 * category and optional key and image numbers, then builds the pop-up menu from them.
 * addWindowCommands must run before buildWindowMenu, since the menu looks up actions by the same
 * ids through the window. Entries that exist only in the menu are created on the spot with their
 * own id and a handler that calls into the document, playback or window objects. The view-scale
 * and language submenus tick their current choice each time they open, instead of being kept in
 * step as the settings change.
 */
#include "ui/WindowMenu.h"

#include "ui/CommandMap.h"
#include "ui/DocumentCommands.h"
#include "ui/Language.h"
#include "ui/LearningCommands.h"
#include "ui/MainWindow.h"
#include "ui/PlaybackCommands.h"

#include <QCoreApplication>
#include <QMenu>

#include <tuple>

namespace sev {

void addWindowCommands(CommandMap &commands)
{
    // The defaults are no shortcut (0) and no image (-1), so most rows give only an id, a caption
    // and a category.
    auto add = [&commands](const char *id, const char *caption, const char *category, quint16 shortcut = 0,
                           int image = -1) { return commands.add(id, caption, category, shortcut, image); };
    add("minimise", nullptr, "", 123);
    add("open-list", QT_TRANSLATE_NOOP("sev::Menu", "Aç"), "");
    add("stop", QT_TRANSLATE_NOOP("sev::Menu", "Durdur"), "");

    add("key-settings", QT_TRANSLATE_NOOP("sev::Menu", "Klavye Tuş Ayarlaması..."), "Menuler", 16459, 1);
    add("sound-settings", QT_TRANSLATE_NOOP("sev::Menu", "Ses Ayarları..."), "Menuler");
    add("tuning-settings", QT_TRANSLATE_NOOP("sev::Menu", "Akort Ayarları..."), "Menuler");
    add("check-new-version", QT_TRANSLATE_NOOP("sev::Menu", "Yeni Sürüm Kontrolü Yap..."), "Menuler", 0, 0);
    add("about", QT_TRANSLATE_NOOP("sev::Menu", "Programcı..."), "Menuler", 0, 4);
    add("help", QT_TRANSLATE_NOOP("sev::Menu", "Yardım..."), "Menuler", 112, 3);
    add("exit", QT_TRANSLATE_NOOP("sev::Menu", "Çıkış"), "Menuler", 0, 5);

    add("toggle-list", QT_TRANSLATE_NOOP("sev::Menu", "Liste Gizle / Göster"), "Nota_islemleri", 16460, 6);
    add("change-note", QT_TRANSLATE_NOOP("sev::Menu", "Değiştir"), "Nota_islemleri", 0, 8);
    add("insert-note", QT_TRANSLATE_NOOP("sev::Menu", "Araya Ekle"), "Nota_islemleri");
    add("delete-selected", QT_TRANSLATE_NOOP("sev::Menu", "Seçili Nota Sil"), "Nota_islemleri", 0, 11);
    add("export-text", QT_TRANSLATE_NOOP("sev::Menu", "Nota Dönüştür"), "Nota_islemleri", 0, 10);

    add("pause-plus", QT_TRANSLATE_NOOP("sev::Menu", "Zaman + 500"), "Nota_Zamani");
    add("pause-minus", QT_TRANSLATE_NOOP("sev::Menu", "Zaman - 500"), "Nota_Zamani");
    add("all-pauses-plus", QT_TRANSLATE_NOOP("sev::Menu", "Tüm Nota + 500"), "Nota_Zamani");
    add("all-pauses-minus", QT_TRANSLATE_NOOP("sev::Menu", "Tüm Nota - 500"), "Nota_Zamani");
    add("reset-all-pauses", QT_TRANSLATE_NOOP("sev::Menu", "Tüm Zamanları Sıfırla"), "Nota_Zamani");
    add("time-step", QT_TRANSLATE_NOOP("sev::Menu", "Ayarlar"), "Nota_Zamani");

    // These ids, up to colour-defaults, must match the strings WindowColours::pick and commandIds
    // compare against. If they differ, pick no longer recognises the id.
    add("colour-frame", QT_TRANSLATE_NOOP("sev::Menu", "Kenar Çizgileri"), "Renk_Ayarlari");
    add("colour-messages", QT_TRANSLATE_NOOP("sev::Menu", "İleti Renkleri"), "Renk_Ayarlari");
    add("colour-pad", QT_TRANSLATE_NOOP("sev::Menu", "Zemin Rengi"), "Renk_Ayarlari");
    add("colour-button-text", QT_TRANSLATE_NOOP("sev::Menu", "Buton Yazı Rengi"), "Renk_Ayarlari");
    add("colour-button-face", QT_TRANSLATE_NOOP("sev::Menu", "Buton Zemin Rengi"), "Renk_Ayarlari");
    add("colour-list", QT_TRANSLATE_NOOP("sev::Menu", "Liste Zemin Rengi"), "Renk_Ayarlari");
    add("colour-list-text", QT_TRANSLATE_NOOP("sev::Menu", "Liste Yazı Rengi"), "Renk_Ayarlari");
    add("colour-defaults", QT_TRANSLATE_NOOP("sev::Menu", "Varsayılan Renk Ayarları"), "Renk_Ayarlari");

    add("window-height", QT_TRANSLATE_NOOP("sev::Menu", "Form B/K"), "Goruntu");
    // A percentage is written "%80" in Turkish and "80%" in English.
    for (const int percent : {80, 90, 100, 110, 125, 150, 200}) {
        // Ids are built from the number, so 125 gives "scale-125". buildWindowMenu reads the
        // number back out of that text, so both must keep the same form.
        Action *a = commands.add(QByteArray("scale-" + QByteArray::number(percent)).constData(),
                                 percentText(percent), "Goruntu");
        // The caption is also given as a function, so it can be produced again in the current
        // language instead of staying as first formatted.
        setLiveText(a, "caption", [percent] { return percentText(percent); });
    }
}

void buildWindowMenu(MainWindow &w)
{
    CommandMap &c = w.commands();
    QMenu *m = c.menu();
    // Looks up an action registered by addWindowCommands, so that registration must already have
    // run.
    auto act = [&w](const char *id) { return w.action(QString::fromLatin1(id)); };
    auto sub = [&c](QMenu *parent, const char *name, const char *caption, int image) {
        return c.addSubMenu(parent, name, caption, image);
    };
    DocumentCommands &document = w.document();
    PlaybackCommands &playback = w.playback();

    c.addEntry(m, act("check-new-version"));
    // The file-type registration is only signalled here; whatever is connected to
    // registerFileTypeRequested does the work.
    c.addEntry(m, "menu-register-file-type", QT_TRANSLATE_NOOP("sev::Menu", "Dosya Türü Tanıt (*.znl)"), 20, 0,
               [&w] { emit w.registerFileTypeRequested(); });
    m->addSeparator();
    c.addEntry(m, act("key-settings"));
    c.addEntry(m, act("sound-settings"));
    m->addSeparator();
    // sub creates a named submenu with a caption and an image number. -1 is passed where no image
    // is used, as in the add defaults.
    QMenu *run = sub(m, "menu-run", QT_TRANSLATE_NOOP("sev::Menu", "Yürüt"), 18);
    c.addEntry(run, "menu-play", QT_TRANSLATE_NOOP("sev::Menu", "Notaları Çal"), 16, 16504, [&playback] { playback.play(); });
    c.addEntry(run, "menu-stop-playback", QT_TRANSLATE_NOOP("sev::Menu", "Çalma İşlemini Bitir"), 17, 16505,
               [&playback] { playback.stopPlayback(); });
    run->addSeparator();
    c.addEntry(run, "menu-stop-recording", QT_TRANSLATE_NOOP("sev::Menu", "Kayıt İşlemini Durdur"), 19, 16506,
               [&playback] { playback.stopRecording(); });
    playback.buildPlayingEntries(run);
    // At the run menu's end: the entries before them keep their places.
    w.learning().buildEntries(run);
    m->addSeparator();
    QMenu *file = sub(m, "menu-file", QT_TRANSLATE_NOOP("sev::Menu", "Dosya"), -1);
    c.addEntry(file, "menu-new-list", QT_TRANSLATE_NOOP("sev::Menu", "Yeni"), 13, 16462, [&document] { document.newList(); });
    // This entry runs the open-list action itself, so the menu and any other route to open-list
    // share one handler.
    c.addEntry(file, "menu-open-list", QT_TRANSLATE_NOOP("sev::Menu", "Aç..."), 14, 16463, [act] { act("open-list")->execute(); });
    c.addEntry(file, "menu-save-list", QT_TRANSLATE_NOOP("sev::Menu", "Kaydet..."), 15, 16467, [&document] { document.saveList(); });
    c.addEntry(file, act("export-text"), QT_TRANSLATE_NOOP("sev::Menu", "Nota Göründüğü Gibi Kaydet"));
    c.addEntry(file, "menu-save-sound", QT_TRANSLATE_NOOP("sev::Menu", "Ses Dosyası Olarak Kaydet..."), -1, 0,
               [&document] { document.saveSound(); });
    c.addEntry(file, "menu-save-midi", QT_TRANSLATE_NOOP("sev::Menu", "MIDI Olarak Kaydet..."), -1, 0,
               [&document] { document.saveMidi(); });
    m->addSeparator();
    c.addEntry(m, act("toggle-list"));
    QMenu *ops = sub(m, "menu-note-edits", QT_TRANSLATE_NOOP("sev::Menu", "Nota İşlemleri"), 7);
    c.addEntry(ops, act("change-note"));
    c.addEntry(ops, act("insert-note"));
    c.addEntry(ops, act("delete-selected"));
    QMenu *times = sub(m, "menu-note-times", QT_TRANSLATE_NOOP("sev::Menu", "Nota Zaman İşlemleri"), 9);
    c.addEntry(times, act("pause-plus"));
    c.addEntry(times, act("pause-minus"));
    times->addSeparator();
    c.addEntry(times, act("all-pauses-plus"));
    c.addEntry(times, act("all-pauses-minus"));
    times->addSeparator();
    c.addEntry(times, act("reset-all-pauses"));
    times->addSeparator();
    c.addEntry(times, act("time-step"));
    // Undo and redo after the editing submenus, so that the entries above
    // keep their places.
    document.buildUndoEntries(m);
    m->addSeparator();
    QMenu *colours = sub(m, "menu-colours", QT_TRANSLATE_NOOP("sev::Menu", "Renk Ayarları"), 2);
    // The colours submenu is built in full, but its entry in the menu is hidden. Its actions stay
    // registered in the command map.
    colours->menuAction()->setVisible(false);
    c.addEntry(colours, act("colour-frame"));
    c.addEntry(colours, act("colour-messages"));
    c.addEntry(colours, act("colour-pad"));
    colours->addSeparator();
    c.addEntry(colours, act("colour-button-text"));
    c.addEntry(colours, act("colour-button-face"));
    colours->addSeparator();
    c.addEntry(colours, act("colour-list"));
    c.addEntry(colours, act("colour-list-text"));
    colours->addSeparator();
    c.addEntry(colours, act("colour-defaults"));
    m->addSeparator();
    QMenu *view = sub(m, "menu-view", QT_TRANSLATE_NOOP("sev::Menu", "Form Görünümü"), -1);
    c.addEntry(view, act("window-height"));
    view->addSeparator();
    // The scale in use is ticked (the designed size is 100 %).
    QList<std::pair<QAction *, int>> scales;
    for (const char *scale : {"scale-80", "scale-90", "scale-100", "scale-110", "scale-125", "scale-150", "scale-200"}) {
        QAction *qa = c.addEntry(view, act(scale));
        qa->setCheckable(true);
        // mid(6) drops the six characters of "scale-", so "scale-125" gives 125, the percent
        // compared each time the menu opens.
        scales.append({qa, QByteArray(scale).mid(6).toInt()});
    }
    // scales is captured by copy, so the list outlives this function. Each time the menu opens,
    // only the entry equal to the current scale is ticked, and a scale not in the list leaves them
    // all unticked.
    QObject::connect(view, &QMenu::aboutToShow, view, [&w, scales] {
        // A stored scale of 0 counts as the designed 100 percent.
        const int current = w.ownState().ViewScale ? w.ownState().ViewScale : 100;
        for (const auto &[qa, percent] : scales)
            qa->setChecked(percent == current);
    });
    // The tuning after the view: the entries above keep their places.
    c.addEntry(m, act("tuning-settings"));
    // The language's own name in both languages: whoever cannot read the one
    // finds the other.
    QMenu *language = sub(m, "menu-language", "Dil / Language", -1);
    QList<std::pair<QAction *, Language>> languages;
    for (const auto &[name, caption, lang] : {std::tuple{"menu-language-tr", "Türkçe", Language::Turkish},
                                              std::tuple{"menu-language-en", "English", Language::English}}) {
        QAction *qa = c.addEntry(language, name, QString::fromUtf8(caption), -1, 0,
                                 [&w, lang = lang] { w.setLanguage(lang); });
        qa->setCheckable(true);
        languages.append({qa, lang});
    }
    // The ticks follow interfaceLanguage each time the menu opens, so a language set elsewhere
    // shows here too.
    QObject::connect(language, &QMenu::aboutToShow, language, [languages] {
        for (const auto &[qa, lang] : languages)
            qa->setChecked(lang == interfaceLanguage());
    });
    m->addSeparator();
    c.addEntry(m, act("about"));
    c.addEntry(m, act("help"));
    m->addSeparator();
    c.addEntry(m, act("exit"));
}

} // namespace sev
