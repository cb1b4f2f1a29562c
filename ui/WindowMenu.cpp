#include "ui/WindowMenu.h"

#include "ui/CommandMap.h"
#include "ui/DocumentCommands.h"
#include "ui/LearningCommands.h"
#include "ui/MainWindow.h"
#include "ui/PlaybackCommands.h"

#include <QMenu>

namespace sev {

void addWindowCommands(CommandMap &commands)
{
    auto add = [&commands](const char *id, const QString &caption, const char *category, quint16 shortcut = 0,
                           int image = -1) { return commands.add(id, caption, category, shortcut, image); };
    add("minimise", QString(), "", 123);
    add("open-list", QString::fromUtf8("Aç"), "");
    add("stop", QStringLiteral("Durdur"), "");

    add("key-settings", QString::fromUtf8("Klavye Tuş Ayarlaması..."), "Menuler", 16459, 1);
    add("sound-settings", QString::fromUtf8("Ses Ayarları..."), "Menuler");
    add("tuning-settings", QString::fromUtf8("Akort Ayarları..."), "Menuler");
    add("check-new-version", QString::fromUtf8("Yeni Sürüm Kontrolü Yap..."), "Menuler", 0, 0);
    add("about", QString::fromUtf8("Programcı..."), "Menuler", 0, 4);
    add("help", QString::fromUtf8("Yardım..."), "Menuler", 112, 3);
    add("exit", QString::fromUtf8("Çıkış"), "Menuler", 0, 5);

    add("toggle-list", QString::fromUtf8("Liste Gizle / Göster"), "Nota_islemleri", 16460, 6);
    add("change-note", QString::fromUtf8("Değiştir"), "Nota_islemleri", 0, 8);
    add("insert-note", QStringLiteral("Araya Ekle"), "Nota_islemleri");
    add("delete-selected", QString::fromUtf8("Seçili Nota Sil"), "Nota_islemleri", 0, 11);
    add("export-text", QString::fromUtf8("Nota Dönüştür"), "Nota_islemleri", 0, 10);

    add("pause-plus", QStringLiteral("Zaman + 500"), "Nota_Zamani");
    add("pause-minus", QStringLiteral("Zaman - 500"), "Nota_Zamani");
    add("all-pauses-plus", QString::fromUtf8("Tüm Nota + 500"), "Nota_Zamani");
    add("all-pauses-minus", QString::fromUtf8("Tüm Nota - 500"), "Nota_Zamani");
    add("reset-all-pauses", QString::fromUtf8("Tüm Zamanları Sıfırla"), "Nota_Zamani");
    add("time-step", QStringLiteral("Ayarlar"), "Nota_Zamani");

    add("colour-frame", QString::fromUtf8("Kenar Çizgileri"), "Renk_Ayarlari");
    add("colour-messages", QString::fromUtf8("İleti Renkleri"), "Renk_Ayarlari");
    add("colour-pad", QStringLiteral("Zemin Rengi"), "Renk_Ayarlari");
    add("colour-button-text", QString::fromUtf8("Buton Yazı Rengi"), "Renk_Ayarlari");
    add("colour-button-face", QStringLiteral("Buton Zemin Rengi"), "Renk_Ayarlari");
    add("colour-list", QStringLiteral("Liste Zemin Rengi"), "Renk_Ayarlari");
    add("colour-list-text", QString::fromUtf8("Liste Yazı Rengi"), "Renk_Ayarlari");
    add("colour-defaults", QString::fromUtf8("Varsayılan Renk Ayarları"), "Renk_Ayarlari");

    add("window-height", QStringLiteral("Form B/K"), "Goruntu");
    add("scale-80", QStringLiteral("%80"), "Goruntu");
    add("scale-90", QStringLiteral("%90"), "Goruntu");
    add("scale-100", QStringLiteral("%100"), "Goruntu");
    add("scale-110", QStringLiteral("%110"), "Goruntu");
    add("scale-125", QStringLiteral("%125"), "Goruntu");
    add("scale-150", QStringLiteral("%150"), "Goruntu");
    add("scale-200", QStringLiteral("%200"), "Goruntu");
}

void buildWindowMenu(MainWindow &w)
{
    CommandMap &c = w.commands();
    QMenu *m = c.menu();
    auto act = [&w](const char *id) { return w.action(QString::fromLatin1(id)); };
    auto sub = [&c](QMenu *parent, const char *name, const QString &caption, int image) {
        return c.addSubMenu(parent, name, caption, image);
    };
    DocumentCommands &document = w.document();
    PlaybackCommands &playback = w.playback();

    c.addEntry(m, act("check-new-version"));
    c.addEntry(m, "menu-register-file-type", QString::fromUtf8("Dosya Türü Tanıt (*.znl)"), 20, 0,
               [&w] { emit w.registerFileTypeRequested(); });
    m->addSeparator();
    c.addEntry(m, act("key-settings"));
    c.addEntry(m, act("sound-settings"));
    m->addSeparator();
    QMenu *run = sub(m, "menu-run", QString::fromUtf8("Yürüt"), 18);
    c.addEntry(run, "menu-play", QString::fromUtf8("Notaları Çal"), 16, 16504, [&playback] { playback.play(); });
    c.addEntry(run, "menu-stop-playback", QString::fromUtf8("Çalma İşlemini Bitir"), 17, 16505,
               [&playback] { playback.stopPlayback(); });
    run->addSeparator();
    c.addEntry(run, "menu-stop-recording", QString::fromUtf8("Kayıt İşlemini Durdur"), 19, 16506,
               [&playback] { playback.stopRecording(); });
    playback.buildPlayingEntries(run);
    // At the run menu's end: the entries before them keep their places.
    w.learning().buildEntries(run);
    m->addSeparator();
    QMenu *file = sub(m, "menu-file", QStringLiteral("Dosya"), -1);
    c.addEntry(file, "menu-new-list", QStringLiteral("Yeni"), 13, 16462, [&document] { document.newList(); });
    c.addEntry(file, "menu-open-list", QString::fromUtf8("Aç..."), 14, 16463, [act] { act("open-list")->execute(); });
    c.addEntry(file, "menu-save-list", QStringLiteral("Kaydet..."), 15, 16467, [&document] { document.saveList(); });
    c.addEntry(file, act("export-text"), QString::fromUtf8("Nota Göründüğü Gibi Kaydet"));
    c.addEntry(file, "menu-save-sound", QString::fromUtf8("Ses Dosyası Olarak Kaydet..."), -1, 0,
               [&document] { document.saveSound(); });
    c.addEntry(file, "menu-save-midi", QStringLiteral("MIDI Olarak Kaydet..."), -1, 0,
               [&document] { document.saveMidi(); });
    m->addSeparator();
    c.addEntry(m, act("toggle-list"));
    QMenu *ops = sub(m, "menu-note-edits", QString::fromUtf8("Nota İşlemleri"), 7);
    c.addEntry(ops, act("change-note"));
    c.addEntry(ops, act("insert-note"));
    c.addEntry(ops, act("delete-selected"));
    QMenu *times = sub(m, "menu-note-times", QString::fromUtf8("Nota Zaman İşlemleri"), 9);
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
    QMenu *colours = sub(m, "menu-colours", QString::fromUtf8("Renk Ayarları"), 2);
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
    QMenu *view = sub(m, "menu-view", QString::fromUtf8("Form Görünümü"), -1);
    c.addEntry(view, act("window-height"));
    view->addSeparator();
    // The scale in use is ticked (the designed size is 100 %).
    QList<std::pair<QAction *, int>> scales;
    for (const char *scale : {"scale-80", "scale-90", "scale-100", "scale-110", "scale-125", "scale-150", "scale-200"}) {
        QAction *qa = c.addEntry(view, act(scale));
        qa->setCheckable(true);
        scales.append({qa, QByteArray(scale).mid(6).toInt()});
    }
    QObject::connect(view, &QMenu::aboutToShow, view, [&w, scales] {
        const int current = w.ownState().ViewScale ? w.ownState().ViewScale : 100;
        for (const auto &[qa, percent] : scales)
            qa->setChecked(percent == current);
    });
    // The tuning after the view: the entries above keep their places.
    c.addEntry(m, act("tuning-settings"));
    m->addSeparator();
    c.addEntry(m, act("about"));
    c.addEntry(m, act("help"));
    m->addSeparator();
    c.addEntry(m, act("exit"));
}

} // namespace sev
