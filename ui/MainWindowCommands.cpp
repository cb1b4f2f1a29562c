// The window's commands: its actions, the tool bar and the pop-up menu.
#include "ui/MainWindow.h"

#include "music/NoteTable.h"
#include "ui/ErrorHandler.h"
#include "ui/QtEventLoop.h"
#include "ui/ToolStrip.h"

#include <QMenu>
#include <QToolButton>

namespace sev {

void MainWindow::buildActions()
{
    m_commands = new CommandMap(this);
    auto add = [this](const char *id, const QString &caption, const char *category, quint16 shortcut = 0,
                      int image = -1) { return m_commands->add(id, caption, category, shortcut, image); };

    // The fourteen note actions come first: with a shared key the lower code wins.
    for (const auto &n : noteTable()) {
        Action *a = add(n.actionName, n.caption, "", n.defaultShortcut);
        a->setTag(n.tag);
        a->setOncePerPress(true);
        const int code = n.code;
        a->setHandler([this, a, code] { pressNote(a, m_ui.noteButtons[code]); });
        connect(a, &Action::changed, this, [this, a, code] {
            m_ui.noteButtons[code]->setText(a->caption());
            m_ui.noteButtons[code]->setEnabled(a->isEnabled());
        });
        m_noteActions[code] = a;
    }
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

    action(QStringLiteral("toggle-list"))->setHandler([this] { toggleListPane(); });
    action(QStringLiteral("exit"))->setHandler([this] { close(); });
    action(QStringLiteral("minimise"))->setHandler([this] {
        stopRecording();
        showMinimized();
    });
}

void MainWindow::buildToolBar()
{
    m_ui.toolBar = new ToolStrip(m_ui.toolBarFrame);
    m_ui.toolBar->setObjectName(QStringLiteral("toolBar"));
    m_ui.toolBar->setGeometry(11, 0, 461, 22);
    {
        QPalette p = m_ui.toolBar->palette();
        p.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
        m_ui.toolBar->setPalette(p);
    }

    auto button = [this](const char *name, const QString &caption, int image, std::function<void()> run) {
        auto *b = new QToolButton(m_ui.toolBar);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(caption);
        b->setIcon(commandIcon(image));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setIconSize(QSize(16, 16));
        b->resize(60, 22);
        connect(b, &QToolButton::clicked, this, [this, run] { runCommand(this, run); });
        m_ui.toolBar->addButton(b);
        return b;
    };
    m_ui.menuButton = button("menuButton", QString::fromUtf8("Menü"), 21, [this] {
        ModalScope modal;
        m_commands->menu()->exec(m_ui.menuButton->mapToGlobal(QPoint(0, m_ui.menuButton->height())));
    });
    m_ui.toolBar->addSeparator();
    m_ui.playButton = button("playButton", QString::fromUtf8("Çal"), 16, [this] { play(); });
    m_ui.stopButton = button("stopButton", QStringLiteral("Dur"), 19, [this] { stopPlayback(); });
    m_ui.toolBar->addSeparator();
    m_ui.listButton = button("listButton", QStringLiteral("Liste"), 18, [this] { action(QStringLiteral("toggle-list"))->execute(); });
    m_ui.listButton->setToolTip(QString::fromUtf8("Çalınan nota listesi"));
    m_ui.toolBar->addSeparator();
    m_ui.newButton = button("newButton", QStringLiteral("Yeni"), 13, [this] { newList(); });
    m_ui.openButton = button("openButton", QString::fromUtf8("Aç"), 14, [this] { action(QStringLiteral("open-list"))->execute(); });
    m_ui.saveButton = button("saveButton", QStringLiteral("Kaydet"), 15, [this] { saveList(); });
    m_ui.toolBar->addSeparator();
    m_ui.aboutButton = button("aboutButton", QStringLiteral("ZV"), 3, [this] { if (showAboutHook) showAboutHook(); });
    setToolVisible(m_ui.stopButton, false);
}

void MainWindow::setToolVisible(QToolButton *button, bool visible)
{
    m_ui.toolBar->setButtonVisible(button, visible);
}

void MainWindow::buildMenu()
{
    CommandMap &c = *m_commands;
    QMenu *m = c.menu();
    auto act = [this](const char *id) { return action(QString::fromLatin1(id)); };
    auto sub = [&c](QMenu *parent, const char *name, const QString &caption, int image) {
        return c.addSubMenu(parent, name, caption, image);
    };

    c.addEntry(m, act("check-new-version"));
    c.addEntry(m, "menu-register-file-type", QString::fromUtf8("Dosya Türü Tanıt (*.znl)"), 20, 0,
                 [this] { if (registerFileTypeHook) registerFileTypeHook(); });
    m->addSeparator();
    c.addEntry(m, act("key-settings"));
    c.addEntry(m, act("sound-settings"));
    m->addSeparator();
    QMenu *run = sub(m, "menu-run", QString::fromUtf8("Yürüt"), 18);
    c.addEntry(run, "menu-play", QString::fromUtf8("Notaları Çal"), 16, 16504, [this] { play(); });
    c.addEntry(run, "menu-stop-playback", QString::fromUtf8("Çalma İşlemini Bitir"), 17, 16505, [this] { stopPlayback(); });
    run->addSeparator();
    c.addEntry(run, "menu-stop-recording", QString::fromUtf8("Kayıt İşlemini Durdur"), 19, 16506, [this] { stopRecording(); });
    buildPlayingEntries(run);
    m->addSeparator();
    QMenu *file = sub(m, "menu-file", QStringLiteral("Dosya"), -1);
    c.addEntry(file, "menu-new-list", QStringLiteral("Yeni"), 13, 16462, [this] { newList(); });
    c.addEntry(file, "menu-open-list", QString::fromUtf8("Aç..."), 14, 16463, [this] { action(QStringLiteral("open-list"))->execute(); });
    c.addEntry(file, "menu-save-list", QStringLiteral("Kaydet..."), 15, 16467, [this] { saveList(); });
    c.addEntry(file, act("export-text"), QString::fromUtf8("Nota Göründüğü Gibi Kaydet"));
    c.addEntry(file, "menu-save-sound", QString::fromUtf8("Ses Dosyası Olarak Kaydet..."), -1, 0, [this] { saveSound(); });
    c.addEntry(file, "menu-save-midi", QStringLiteral("MIDI Olarak Kaydet..."), -1, 0, [this] { saveMidi(); });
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
    buildUndoEntries(m);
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
    c.addEntry(view, act("scale-80"));
    c.addEntry(view, act("scale-90"));
    c.addEntry(view, act("scale-100"));
    c.addEntry(view, act("scale-110"));
    c.addEntry(view, act("scale-125"));
    c.addEntry(view, act("scale-150"));
    c.addEntry(view, act("scale-200"));
    // The tuning after the view: the entries above keep their places.
    c.addEntry(m, act("tuning-settings"));
    m->addSeparator();
    c.addEntry(m, act("about"));
    c.addEntry(m, act("help"));
    m->addSeparator();
    c.addEntry(m, act("exit"));
}

bool MainWindow::runGuarded(const std::function<void()> &command)
{
    return runCommand(this, command);
}

} // namespace sev
