// The command map: the action list, the tool bar and the pop-up menu.
#include "ui/Unit1.h"

#include "core/NoteTable.h"
#include "ui/ErrorHandler.h"
#include "ui/KeyDispatcher.h"
#include "settings/VirtualKeys.h"
#include "ui/QtEventPump.h"

#include <QIcon>
#include <QMenu>
#include "ui/ToolStrip.h"
#include <QToolButton>

namespace sev {

namespace {
QIcon imageIcon(int index)
{
    // A negative index means the entry has no picture and gets an empty icon.
    if (index < 0)
        return {};
    // The index is padded to two digits with zeros, so 3 becomes ":/icons/03.svg" and 21 becomes
    // ":/icons/21.svg"; three-digit indices are not padded.
    return QIcon(QStringLiteral(":/icons/%1.svg").arg(index, 2, 10, QLatin1Char('0')));
}
} // namespace

void TForm1::buildActions()
{
    // Each action goes both into the name hash, which action() reads, and into the ordered list,
    // whose order findShortcut uses to decide which action wins a shared key. A duplicate name
    // would replace the hash entry but stay twice in the list.
    auto add = [this](const char *name, const QString &caption, const char *category,
                      quint16 shortcut = 0, int image = -1) {
        auto *a = new Action(QString::fromLatin1(name), caption, QString::fromLatin1(category), this);
        a->setShortcut(shortcut);
        a->setImageIndex(image);
        m_actions.insert(a->name(), a);
        m_actionList << a;
        return a;
    };

    // The fourteen note actions come first: with a shared key the lower code wins.
    for (const auto &n : noteTable()) {
        // Note actions get an empty category and the table's default key; the tag comes from the
        // same table row.
        Action *a = add(n.actionName, n.caption, "", n.defaultShortcut);
        a->setTag(n.tag);
        const int code = n.code;
        // The handler indexes N when it fires, not when it is built, so the note buttons must
        // exist before any note action runs.
        a->setHandler([this, a, code] { pressNote(a, N[code]); });
        // Mirrors the action onto its button: a caption or enabled change on the action shows on
        // N[code] at once.
        connect(a, &Action::changed, this, [this, a, code] {
            N[code]->setText(a->caption());
            N[code]->setEnabled(a->isEnabled());
        });
        // Indexed by note code, so noteAction() finds the action by code; codes outside 0..13 give
        // null there.
        m_noteActions[code] = a;
    }
    // Has no caption and no category; it is reached through its shortcut value and the handler set
    // below.
    add("MNsimgeles", QString(), "", 123);
    add("mndosyaac", QString::fromUtf8("Aç"), "");
    add("mndurdur", QStringLiteral("Durdur"), "");

    // The argument order is shortcut value first, then image index: here shortcut 16459 and image
    // 1.
    add("mnklavye", QString::fromUtf8("Klavye Tuş Ayarlaması..."), "Menuler", 16459, 1);
    add("mnyenisurum", QString::fromUtf8("Yeni Sürüm Kontrolü Yap..."), "Menuler", 0, 0);
    add("mnben", QString::fromUtf8("Programcı..."), "Menuler", 0, 4);
    add("mnyardim", QString::fromUtf8("Yardım..."), "Menuler", 112, 3);
    add("mncikis", QString::fromUtf8("Çıkış"), "Menuler", 0, 5);

    add("mnliste", QString::fromUtf8("Liste Gizle / Göster"), "Nota_islemleri", 16460, 6);
    add("mndegistir", QString::fromUtf8("Değiştir"), "Nota_islemleri", 0, 8);
    add("mnarayaekle", QStringLiteral("Araya Ekle"), "Nota_islemleri");
    add("mnsil", QString::fromUtf8("Seçili Nota Sil"), "Nota_islemleri", 0, 11);
    add("mnnotadonustur", QString::fromUtf8("Nota Dönüştür"), "Nota_islemleri", 0, 10);

    // These captions hold until setTimeCaptions rewrites all four from the current step.
    add("mn1", QStringLiteral("Zaman + 500"), "Nota_Zamani");
    add("mn2", QStringLiteral("Zaman - 500"), "Nota_Zamani");
    add("mnt1", QString::fromUtf8("Tüm Nota + 500"), "Nota_Zamani");
    add("mnt2", QString::fromUtf8("Tüm Nota - 500"), "Nota_Zamani");
    add("mntumsifirla", QString::fromUtf8("Tüm Zamanları Sıfırla"), "Nota_Zamani");
    add("mnayarlar", QStringLiteral("Ayarlar"), "Nota_Zamani");

    add("mnkenar", QString::fromUtf8("Kenar Çizgileri"), "Renk_Ayarlari");
    add("mkileti", QString::fromUtf8("İleti Renkleri"), "Renk_Ayarlari");
    add("mnzemin", QStringLiteral("Zemin Rengi"), "Renk_Ayarlari");
    add("mnbuton_y", QString::fromUtf8("Buton Yazı Rengi"), "Renk_Ayarlari");
    add("mnbuton_z", QStringLiteral("Buton Zemin Rengi"), "Renk_Ayarlari");
    add("mnlisterengi", QStringLiteral("Liste Zemin Rengi"), "Renk_Ayarlari");
    add("mnliste_yazi", QString::fromUtf8("Liste Yazı Rengi"), "Renk_Ayarlari");
    add("mnvarsayilan", QString::fromUtf8("Varsayılan Renk Ayarları"), "Renk_Ayarlari");

    add("mnbk", QStringLiteral("Form B/K"), "Goruntu");
    add("mn80", QStringLiteral("%80"), "Goruntu");
    add("mn90", QStringLiteral("%90"), "Goruntu");
    add("mn100", QStringLiteral("%100"), "Goruntu");
    add("mn110", QStringLiteral("%110"), "Goruntu");
    add("mn125", QStringLiteral("%125"), "Goruntu");
    add("mn150", QStringLiteral("%150"), "Goruntu");
    add("mn200", QStringLiteral("%200"), "Goruntu");

    // Only these three handlers are set here; the document commands get theirs in
    // wireDocumentCommands.
    action(QStringLiteral("mnliste"))->setHandler([this] { mnliste(); });
    action(QStringLiteral("mncikis"))->setHandler([this] { close(); });
    action(QStringLiteral("MNsimgeles"))->setHandler([this] {
        // Recording is stopped before the window is minimized.
        stopRecording();
        showMinimized();
    });
}

void TForm1::buildToolBar()
{
    // The tool bar is parented to CoolBar1, so CoolBar1 must be created before this runs.
    ToolBar1 = new ToolStrip(CoolBar1);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setGeometry(11, 0, 461, 22);
    {
        QPalette p = ToolBar1->palette();
        p.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
        ToolBar1->setPalette(p);
    }

    auto button = [this](const char *name, const QString &caption, int image, std::function<void()> run) {
        auto *b = new QToolButton(ToolBar1);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(caption);
        b->setIcon(imageIcon(image));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setAutoRaise(true);
        // NoFocus keeps a tool-bar click from taking keyboard focus away from the list or the pad.
        b->setFocusPolicy(Qt::NoFocus);
        b->setIconSize(QSize(16, 16));
        b->resize(60, 22);
        // Each tool-bar click runs through runCommand, the same error-handling wrapper the menu
        // entries and shortcuts use.
        connect(b, &QToolButton::clicked, this, [this, run] { runCommand(this, run); });
        ToolBar1->addButton(b);
        return b;
    };
    ToolButton2 = button("ToolButton2", QString::fromUtf8("Menü"), 21, [this] {
        // ModalScope covers the whole exec() call, which blocks until the menu closes; the menu
        // opens just below the button.
        ModalScope modal;
        kisayol_menusu->exec(ToolButton2->mapToGlobal(QPoint(0, ToolButton2->height())));
    });
    ToolBar1->addSeparator();
    PLAY_ = button("PLAY_", QString::fromUtf8("Çal"), 16, [this] { PLAY_Click(); });
    PAUSE_ = button("PAUSE_", QStringLiteral("Dur"), 19, [this] { PAUSE_Click(); });
    ToolBar1->addSeparator();
    // Goes through the action, so the button runs the same handler as the menu entry and the
    // shortcut.
    RzButton1 = button("RzButton1", QStringLiteral("Liste"), 18, [this] { action(QStringLiteral("mnliste"))->execute(); });
    RzButton1->setToolTip(QString::fromUtf8("Çalınan nota listesi"));
    ToolBar1->addSeparator();
    newButton = button("new", QStringLiteral("Yeni"), 13, [this] { newClick(); });
    openButton = button("open", QString::fromUtf8("Aç"), 14, [this] { action(QStringLiteral("mndosyaac"))->execute(); });
    saveButton = button("save", QStringLiteral("Kaydet"), 15, [this] { saveClick(); });
    ToolBar1->addSeparator();
    bilgi = button("bilgi", QStringLiteral("ZV"), 3, [this] { if (bilgiClick) bilgiClick(); });
    // Only Çal is visible at start; Dur begins hidden.
    setToolVisible(PAUSE_, false);
}

void TForm1::setToolVisible(QToolButton *button, bool visible)
{
    ToolBar1->setButtonVisible(button, visible);
}

// For an entry with its own handler, the shortcut is kept in the MenuEntry itself; zero means no
// key and no shortcut text after the tab.
QAction *TForm1::addMenuEntry(QMenu *menu, const char *name, const QString &caption, int image,
                              quint16 shortcut, std::function<void()> run)
{
    auto *qa = menu->addAction(imageIcon(image), caption);
    qa->setObjectName(QString::fromLatin1(name));
    MenuEntry e{qa, nullptr, shortcut, std::move(run)};
    m_menuEntries << e;
    if (shortcut)
        qa->setText(caption + QLatin1Char('\t') + shortcutText(shortcut));
    connect(qa, &QAction::triggered, this, [this, qa] { runMenuEntry(qa); });
    return qa;
}

QAction *TForm1::addMenuEntry(QMenu *menu, const char *name, Action *linked, const QString &ownCaption)
{
    // For a linked entry, the stored shortcut is 0: findShortcut reads the linked action's
    // shortcut live instead.
    auto *qa = menu->addAction(imageIcon(linked->imageIndex()), QString());
    qa->setObjectName(QString::fromLatin1(name));
    m_menuEntries << MenuEntry{qa, linked, 0, {}};
    // sync copies the action's caption (unless ownCaption is given), its shortcut text and its
    // enabled state onto the menu item; it runs once now and again on every Action::changed.
    auto sync = [this, qa, linked, ownCaption] {
        const QString caption = ownCaption.isEmpty() ? linked->caption() : ownCaption;
        qa->setText(linked->shortcut() ? caption + QLatin1Char('\t') + shortcutText(linked->shortcut())
                                       : caption);
        qa->setEnabled(linked->isEnabled());
    };
    sync();
    // qa is the connection's context object, so the link ends when the menu item is destroyed.
    connect(linked, &Action::changed, qa, sync);
    connect(qa, &QAction::triggered, this, [this, qa] { runMenuEntry(qa); });
    return qa;
}

void TForm1::runMenuEntry(QAction *qa)
{
    // Finds the entry by its QAction pointer; a QAction that is not registered does nothing.
    for (const MenuEntry &e : std::as_const(m_menuEntries)) {
        if (e.qaction != qa)
            continue;
        runCommand(this, [&e] {
            // A linked entry runs its action; otherwise the entry's own handler runs, if it has
            // one.
            if (e.linked)
                e.linked->execute();
            else if (e.run)
                e.run();
        });
        return;
    }
}

void TForm1::buildMenu()
{
    kisayol_menusu = new QMenu(this);
    kisayol_menusu->setObjectName(QStringLiteral("kisayol_menusu"));
    QMenu *m = kisayol_menusu;
    auto act = [this](const char *name) { return action(QString::fromLatin1(name)); };
    auto sub = [](QMenu *parent, const char *name, const QString &caption, int image) {
        QMenu *s = parent->addMenu(imageIcon(image), caption);
        s->setObjectName(QString::fromLatin1(name));
        // Both the submenu and its menu action carry the name, so a lookup by object name finds
        // either one.
        s->menuAction()->setObjectName(QString::fromLatin1(name));
        return s;
    };

    addMenuEntry(m, "YeniSrmKontrolYap1", act("mnyenisurum"));
    // Shortcut 0 here, so this entry has no key and is reached only from the menu.
    addMenuEntry(m, "DosyaTrTanmla1", QString::fromUtf8("Dosya Türü Tanıt (*.znl)"), 20, 0,
                 [this] { if (DosyaTrTanmla1Click) DosyaTrTanmla1Click(); });
    m->addSeparator();
    addMenuEntry(m, "KlavyeTuAyarlamas2", act("mnklavye"));
    m->addSeparator();
    QMenu *run = sub(m, "Yrt1", QString::fromUtf8("Yürüt"), 18);
    // The Yürüt entries keep their shortcuts (16504 to 16506) in their own MenuEntry, not in an
    // action.
    addMenuEntry(run, "al1", QString::fromUtf8("Notaları Çal"), 16, 16504, [this] { PLAY_Click(); });
    addMenuEntry(run, "Durdur1", QString::fromUtf8("Çalma İşlemini Bitir"), 17, 16505, [this] { PAUSE_Click(); });
    run->addSeparator();
    addMenuEntry(run, "KaytDurdur1", QString::fromUtf8("Kayıt İşlemini Durdur"), 19, 16506, [this] { stopRecording(); });
    m->addSeparator();
    QMenu *file = sub(m, "Dosya1", QStringLiteral("Dosya"), -1);
    addMenuEntry(file, "Yeni1", QStringLiteral("Yeni"), 13, 16462, [this] { newClick(); });
    addMenuEntry(file, "A1", QString::fromUtf8("Aç..."), 14, 16463, [this] { action(QStringLiteral("mndosyaac"))->execute(); });
    addMenuEntry(file, "Kaydet1", QStringLiteral("Kaydet..."), 15, 16467, [this] { saveClick(); });
    // Shows its own caption but still takes the shortcut text and enabled state from
    // mnnotadonustur.
    addMenuEntry(file, "NotaDntr2", act("mnnotadonustur"), QString::fromUtf8("Nota Göründüğü Gibi Kaydet"));
    m->addSeparator();
    addMenuEntry(m, "ListeGizleGster1", act("mnliste"));
    QMenu *ops = sub(m, "Notailemleri1", QString::fromUtf8("Nota İşlemleri"), 7);
    addMenuEntry(ops, "Deitir1", act("mndegistir"));
    addMenuEntry(ops, "ArayaEkle2", act("mnarayaekle"));
    addMenuEntry(ops, "SeiliNotaSil1", act("mnsil"));
    QMenu *times = sub(m, "NotaZamanlemleri1", QString::fromUtf8("Nota Zaman İşlemleri"), 9);
    addMenuEntry(times, "Zaman13", act("mn1"));
    addMenuEntry(times, "Zaman14", act("mn2"));
    times->addSeparator();
    addMenuEntry(times, "TmNota13", act("mnt1"));
    addMenuEntry(times, "TmNota14", act("mnt2"));
    times->addSeparator();
    addMenuEntry(times, "TmZamanlarSfrla1", act("mntumsifirla"));
    times->addSeparator();
    addMenuEntry(times, "Ayarlar1", act("mnayarlar"));
    m->addSeparator();
    QMenu *colours = sub(m, "RenkAyarlar2", QString::fromUtf8("Renk Ayarları"), 2);
    // Hides the colour submenu from the pop-up menu; its entries are still registered in
    // m_menuEntries below.
    colours->menuAction()->setVisible(false);
    addMenuEntry(colours, "enarizgileri1", act("mnkenar"));
    addMenuEntry(colours, "letiRenkleri1", act("mkileti"));
    addMenuEntry(colours, "ZeminRengi1", act("mnzemin"));
    colours->addSeparator();
    addMenuEntry(colours, "ButonYazRengi1", act("mnbuton_y"));
    addMenuEntry(colours, "ButonZeminRengi1", act("mnbuton_z"));
    colours->addSeparator();
    addMenuEntry(colours, "ListeZeminRengi1", act("mnlisterengi"));
    addMenuEntry(colours, "ListeYazRengi1", act("mnliste_yazi"));
    colours->addSeparator();
    addMenuEntry(colours, "VarsaylanRenkAyarlar1", act("mnvarsayilan"));
    m->addSeparator();
    QMenu *view = sub(m, "FormGrnm1", QString::fromUtf8("Form Görünümü"), -1);
    addMenuEntry(view, "FormBK1", act("mnbk"));
    view->addSeparator();
    addMenuEntry(view, "N501", act("mn80"));
    addMenuEntry(view, "N751", act("mn90"));
    addMenuEntry(view, "N1001", act("mn100"));
    addMenuEntry(view, "mn1101", act("mn110"));
    addMenuEntry(view, "N1251", act("mn125"));
    addMenuEntry(view, "N1501", act("mn150"));
    addMenuEntry(view, "N2001", act("mn200"));
    m->addSeparator();
    addMenuEntry(m, "Programc1", act("mnben"));
    addMenuEntry(m, "Yardm1", act("mnyardim"));
    m->addSeparator();
    addMenuEntry(m, "k1", act("mncikis"));
}

TForm1::ShortcutTarget TForm1::findShortcut(quint16 value) const
{
    // Zero marks "no shortcut", so it never matches an entry or action that has no key.
    if (value == 0)
        return {};
    // Pop-up menu entries first, then the window's actions in list order:
    // the lower note code wins a shared key.
    for (const MenuEntry &e : m_menuEntries)
        if ((e.linked ? e.linked->shortcut() : e.shortcut) == value)
            return {&e, nullptr};
    for (Action *a : m_actionList)
        if (a->shortcut() == value)
            return {nullptr, a};
    return {};
}

bool TForm1::dispatchShortcut(quint16 value)
{
    const ShortcutTarget t = findShortcut(value);
    if (t.entry) {
        // A hidden or disabled entry takes the key but does not fire.
        if (t.entry->qaction->isEnabled())
            runMenuEntry(t.entry->qaction);
        // Returns true even when the entry did not run, so the key counts as used and goes no
        // further.
        return true;
    }
    if (t.action) {
        // A plain action still runs inside runCommand, like a menu entry does.
        runCommand(this, [a = t.action] { a->execute(); });
        return true;
    }
    return false;
}

bool TForm1::isShortcutBound(quint16 value) const
{
    // Uses the same lookup as dispatchShortcut without running anything, so a disabled entry still
    // counts as bound.
    const ShortcutTarget t = findShortcut(value);
    return t.entry || t.action;
}

void TForm1::runMenuCommand(const QString &actionName)
{
    // An unknown action name does nothing.
    if (Action *a = action(actionName))
        runCommand(this, [a] { a->execute(); });
}

bool TForm1::runGuarded(const std::function<void()> &command)
{
    // Returns whatever runCommand reports for the command.
    return runCommand(this, command);
}

void TForm1::popupMenu(const QPoint &globalPos)
{
    // Uses the same ModalScope around exec() as the tool bar's Menü button.
    ModalScope modal;
    kisayol_menusu->exec(globalPos);
}

} // namespace sev
