/*
 * Tests the help window and the about box. For the help window it checks the exact Turkish lines,
 * the geometry, colours and flags, that the scroll position survives hiding and reshowing, and
 * dragging by the title panel. For the about box it checks the text, the layout, and that any key
 * or click dismisses it. A fixture sizes and shows an owner widget before each test, so the
 * windows made as its children have a shown parent to map coordinates against. Three helpers send
 * synthetic press, move and release events straight to a widget, deriving the local or global
 * point from the other.
 */
#include "ui/HelpWindow.h"
#include "ui/AboutBox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using sev::AboutBox;
using sev::HelpWindow;

namespace {

// Makes the UTF-8 decoding of each literal explicit, so the Turkish letters compare exactly.
QString u8s(const char *utf8) { return QString::fromUtf8(utf8); }

// The help text's kept lines, byte for byte: the original lines (the program
// now called by its own name) with the sections on speed, loop, metronome,
// learning and undo before the key settings and the tuning after them. The
// sections on the other commands follow them; the text ends with its
// closing rule and the maker's addresses.
QStringList keptHelpLines()
{
    // The first test asserts that this list has 99 entries. The hyphen rules are built by count
    // (74, 65, 44, 46), so their lengths are compared too. Trailing spaces inside the literals are
    // part of the comparison.
    QStringList lines = {
        u8s("Listedeki Çalınan Notaların Anlamları Hakkında"),
        QString(74, QLatin1Char('-')),
        u8s("notaları kaydettiğiniz zaman kayıtlı dosyanın içini açıp bakarsanız tamamen rakamlardan "),
        u8s("oluşmuşbir tablo görürsünüz. Ama dosyayı Sevrinto programının kendi aç komutu"),
        u8s("ile açtığınız zaman gerçek anlaşılır hali karşınıza gelir. Program iki liste tutar"),
        u8s("Birincisi Otomatik çal komutu ile çalınan notaların tutulduğu sizin göremediğiniz sayısal"),
        u8s("liste. Diğeride sizin gördüğünüz listedir."),
        u8s(""),
        u8s("Kayıtlı dosyanın içinde"),
        u8s("01=451"),
        u8s("11=985"),
        u8s("03=789..... gibi satırlar görürsünüz. Burada herzaman siz = işaretinden önceki bölüme "),
        u8s("bakmalısınız. = dirden sonraki sayısal alanlar duraklama zamanıdır."),
        u8s("00 -> birinci buton (DO-KA)"),
        u8s("01 -> RE"),
        u8s("02 -> Mİ"),
        u8s("03 -> FA"),
        u8s("04 -> SOL-K"),
        u8s("05 -> LA"),
        u8s("06 -> Sİ"),
        u8s("07 -> SOLID"),
        u8s("08 -> DO-İ"),
        u8s("09 -> RE-İİ"),
        u8s("10 -> SOL-"),
        u8s("11 -> Mİ-2"),
        u8s("12 -> DO-1"),
        u8s("13 -> BİTİŞ Anlamına gelir."),
        u8s(""),
        u8s("Dikkat :Kullanıcının görebildiği listeyi kaydetmek isterseniz M.LİSTE Menüsünde"),
        u8s("Nota Dönüştür komutunu kullanabilirsiniz."),
        u8s(""),
        u8s("M.LİSTE -> Nota zamanı -> menüsündeki karşıtlar."),
        QString(65, QLatin1Char('-')),
        u8s("Bu bölümdeki "),
        u8s("Zaman + 1 -> listede seçili notanın zamanını 1 artırır"),
        u8s("Zaman - 1 -> listede seçili notanın zamanını 1 azaltır"),
        u8s("Tüm Nota + 1 -> listede tüm notaların zamanını 1 artırır"),
        u8s("Tüm Nota - 1 -> listede tüm notaların zamanını 1 azaltır"),
        u8s("Tüm Zamanları Sıfırla ->Bütün notaların Zamanını Sıfırlar. Özel olarak zamanları istediğiniz gibi "),
        u8s("ayarlıyabilirsiniz."),
        u8s("AYAR -> normalde artırma ve azaltma işlemleri 1 er 1 er işler. isterseniz bunu 1 ile 1000 arası "),
        u8s("ayarlıya bilirsiniz. "),
        u8s("Örnek :AYAR komutu verilerek rakam 500 yapıldı. artık Tüm Nota + 1 Tüm Nota + 500 olmuştur."),
        u8s(""),
        // The playing and undo commands (not in the original help text).
        u8s("Yürüt -> Çalma Hızı ve Döngü"),
        QString(44, QLatin1Char('-')),
        u8s("Çalma Hızı -> listeyi %25, %50, %75, %100, %125, %150 ya da %200 hızla çalar."),
        u8s("Yavaşlat (Ctrl+F7) ve Hızlandır (Ctrl+F8) hızı bir basamak değiştirir. Kayıt hızdan etkilenmez."),
        u8s("Döngü Başını İşaretle (Ctrl+F5), Döngü Sonunu İşaretle (Ctrl+F6) -> listede seçili notayı"),
        u8s("döngünün başı ya da sonu yapar; işaretler listede görünür. Yeni ve Aç işaretleri kaldırır."),
        u8s("Döngü (Ctrl+F12) -> açıkken Çal, baş işaretinden son işaretine kadar çalar ve durdurulana"),
        u8s("kadar baştan başlar. İşaret yoksa bütün liste döner."),
        u8s(""),
        // The metronome and the learning modes (not in the original help text).
        u8s("Yürüt -> Metronom"),
        QString(44, QLatin1Char('-')),
        u8s("Metronom (Ctrl+M) -> seçili usulü düm, tek ve ke vuruşlarıyla çalar; serbest çalarken, kayıtta,"),
        u8s("listeyi çalarken ve öğrenirken de çalar. Liste, döngü ve öğrenme bir usul devrinin başında başlar."),
        u8s("Usul -> Nim Sofyan 2/4, Sofyan 4/4, Düyek 8/8, Semai 3/4, Yürük Semai 6/8, Türk Aksağı 5/8,"),
        u8s("Devr-i Hindi 7/8, Aksak 9/8, Ağır Aksak 9/4, Curcuna 10/8."),
        u8s("Tempo... -> dakikada 30 ile 300 vuruş (usulün birim notası). Tempo Yavaşlat (Ctrl+Shift+F7) ve"),
        u8s("Tempo Hızlandır (Ctrl+Shift+F8) 5'er değiştirir. Metronom Sesi -> vuruşların ses düzeyi."),
        u8s("Sayım Öncesi -> kayıttan önce sayılacak devir: Yok, 1 Devir ya da 2 Devir."),
        u8s("Sayarak Kayda Başla (Ctrl+R) -> metronomu başlatır, sayım bitince ilk nota kaydedilebilir;"),
        u8s("ilk notanın zamanı sayımın bitişinden ölçülür. Sayım sırasında basılan nota çalar, kaydedilmez."),
        u8s("Ses dosyası olarak kaydederken metronom açıksa vuruşlar da dosyaya girer."),
        u8s(""),
        u8s("Yürüt -> Öğren"),
        QString(44, QLatin1Char('-')),
        u8s("Adım Adım Öğren (Ctrl+Shift+F9) -> seçili satırdan (döngü işaretleri varsa onların arasından)"),
        u8s("sıradaki notanın düğmesi kendi renginde yanar ve tuşu üstünde yazar. Doğru tuş çalar ve"),
        u8s("sıradakine geçer; yanlış tuş da çalar ama geçmez ve sayılır. Sonunda ya da durdurunca nota"),
        u8s("sayısı, yanlış basış ve geçen süre yazılır."),
        u8s("Birlikte Çal (Ctrl+Shift+F10) -> liste çalma hızında ilerler, sıradaki nota zamanından biraz"),
        u8s("önce yanar. Bastığınız her nota en yakın notayla eşlenir, kaç ms erken ya da geç olduğu yazar."),
        u8s("Sonunda tutan, kaçan ve yanlış notalar, ortalama sapma ve dağılım yazılır."),
        u8s("Birlikte Çalarken Notalar -> listenin kendi notaları Normal, Kısık (%30) ya da Sessiz çalar."),
        u8s("Öğrenmeyi Bitir ya da Çalma İşlemini Bitir (Ctrl+F10) dersi bitirir."),
        u8s("Döngüde Hızlan -> %100'den yavaş çalınan döngü her turda %2, %5 ya da %10 hızlanır, %100'e kadar."),
        u8s("Ayarlı olan hız, döngü ve metronom, çalmıyorken de düğmelerin altında yazar."),
        u8s(""),
        u8s("Geri Al (Ctrl+Z) -> listedeki son değişikliği geri alır (kayıt, değiştir, sil, tüm nota + / -,"),
        u8s("sıfırla). Yinele (Ctrl+Y ya da Ctrl+Shift+Z) -> geri alınanı yeniden yapar."),
        u8s(""),
        u8s("Dosya -> Klavye Tuş  Ayarlaması..."),
        QString(46, QLatin1Char('-')),
        u8s("programı klavye kullanarak saz çalabiliyorsunuz. bunlar standart olarak belli tuşlara atanmıştır. "),
        u8s("bu tuşları istedeiğniz gibi değiştirebileceğiniz yerdir. Dikkat etmeniz gereken bir huzuz Notalara "),
        u8s("tuş ataması yaparken F1,F2,F3.... (F Tuşları) gigi tuşları atamayınız..."),
        // The tuning dialog (not in the original help text).
        u8s(""),
        u8s("Akort Ayarları..."),
        QString(46, QLatin1Char('-')),
        u8s("Her notanın perdesi koma ile inceltilip kalınlaştırılabilir (bir koma, tam sesin dokuzda biri,"),
        u8s("yaklaşık 22,64 sent; ince ayar için ayrıca sent). Dinle düğmesi notayı o anki akortla çalar,"),
        u8s("yanında notanın frekansı yazar. Hazır akortlar: Eşit Aralıklı (notalar olduğu gibi) ve"),
        u8s("Uşşak (Si bemol 2: Sİ iki koma pes). Adla Kaydet... ile kendi akordunuzu bir adla saklarsınız;"),
        u8s("Sil onu listeden kaldırır. Ahenk bütün sazı yarım ses (-12 ile +12) ve koma (-8 ile +8) kadar"),
        u8s("kaydırır; sesinize göre örneğin iki yarım ses aşağı. Değişiklik hemen duyulur, İptal eskisini"),
        u8s("geri getirir. Akort tuşla çalınan notalara, listenin çalınmasına, ses ve MIDI"),
        u8s("dosyalarına da geçer."),
    };
    return lines;
}

// The help's last five lines: two blanks, a 61-hyphen rule and the two contact lines. Only the
// head and this tail are pinned; whatever lies between may change.
QStringList helpEnding()
{
    return {u8s(""), u8s(""), QString(61, QLatin1Char('-')), QStringLiteral("www.sevrinto.example"),
            QStringLiteral("iletisim@sevrinto.example")};
}

// Takes a widget-local point and maps it to global. The button is both the event's button and the
// held set, as in a real press.
void pressOn(QWidget *target, const QPoint &local, Qt::MouseButton button)
{
    const QPointF global = target->mapToGlobal(QPointF(local));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(local), global, button, button,
                      Qt::NoModifier);
    // sendEvent runs the handler before returning, so the test can check the window position right
    // after the helper.
    QApplication::sendEvent(target, &press);
}

// Takes a global point because a local one shifts as soon as the window moves. A move carries
// NoButton as its own button; buttons tells the widget what is held, and NoButton means nothing
// is.
void moveTo(QWidget *target, const QPoint &global, Qt::MouseButtons buttons)
{
    const QPointF local = target->mapFromGlobal(QPointF(global));
    QMouseEvent move(QEvent::MouseMove, local, QPointF(global), Qt::NoButton, buttons,
                     Qt::NoModifier);
    QApplication::sendEvent(target, &move);
}

// After a release no button is held, so the held set is NoButton.
void releaseAt(QWidget *target, const QPoint &global, Qt::MouseButton button)
{
    const QPointF local = target->mapFromGlobal(QPointF(global));
    QMouseEvent release(QEvent::MouseButtonRelease, local, QPointF(global), button, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

class HelpAbout : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A shown owner gives the child windows a real screen position, which the drag and scroll
        // tests rely on.
        owner.resize(489, 170);
        owner.show();
    }
    QWidget owner;
};

} // namespace

TEST_F(HelpAbout, HelpTextIsItsLinesByteForByte)
{
    const QStringList kept = keptHelpLines();
    // The head is checked only if its length is exactly as expected, so a dropped or added kept
    // line fails here rather than in the comparisons below.
    ASSERT_EQ(kept.size(), 99);
    const QStringList lines = HelpWindow::helpLines(sev::Language::Turkish);
    // Strictly greater, so at least one line (the other commands' sections) lies between the kept
    // head and the ending.
    ASSERT_GT(lines.size(), kept.size() + helpEnding().size());
    EXPECT_EQ(lines.mid(0, kept.size()), kept);
    EXPECT_EQ(lines.mid(lines.size() - helpEnding().size()), helpEnding());

    HelpWindow help(&owner);
    const QString shown = help.memo()->toPlainText();
    // Compared as UTF-8 bytes, so any changed character shows. Joining with '\n' means one text
    // block per line, which the block count below confirms, blank lines included.
    EXPECT_EQ(shown.toUtf8(), lines.join(QLatin1Char('\n')).toUtf8());
    EXPECT_EQ(help.memo()->document()->blockCount(), lines.size());
    // Trailing blanks and the doubled blank are part of the text.
    EXPECT_TRUE(shown.contains(u8s("Bu bölümdeki \n")));
    EXPECT_TRUE(shown.contains(u8s("Dosya -> Klavye Tuş  Ayarlaması...\n")));
}

TEST_F(HelpAbout, HelpWindowLayout)
{
    HelpWindow help(&owner);
    EXPECT_TRUE(help.isWindow());
    EXPECT_EQ(help.parentWidget(), &owner);
    EXPECT_TRUE(help.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(help.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(help.windowTitle(), u8s("Yardım"));
    // The 549 x 444 size is 547 x 442 plus a 1-pixel margin on each side (547 + 2, 442 + 2).
    EXPECT_EQ(help.size(), QSize(549, 444)); // 547 x 442 inside a 1-pixel margin
    EXPECT_FALSE(help.isVisible());

    // The title panel starts inside the margin at (1, 1) and is 21 pixels tall, so the text area
    // below starts at y = 22.
    EXPECT_EQ(help.titlePanel()->geometry(), QRect(1, 1, 547, 21));
    EXPECT_EQ(help.titlePanel()->palette().color(QPalette::Window), QColor(62, 149, 255));
    const auto labels = help.titlePanel()->findChildren<QLabel *>();
    // The caption is found among the panel's labels by its text, because the panel may hold other
    // labels.
    bool hasCaption = false;
    for (const QLabel *l : labels)
        if (l->text() == u8s("SEVRİNTO YARDIM")) {
            hasCaption = true;
            EXPECT_TRUE(l->font().bold());
            EXPECT_EQ(l->font().pixelSize(), 11);
            EXPECT_TRUE(l->alignment() & Qt::AlignHCenter);
        }
    EXPECT_TRUE(hasCaption);
    EXPECT_EQ(help.closeButton()->size(), QSize(19, 17));
    // QRect::right() is x + width - 1, so the expected 545 puts the 19-pixel button's last column
    // two pixels short of 547.
    EXPECT_EQ(help.closeButton()->geometry().right(), 547 - 1 - 1);

    QPlainTextEdit *memo = help.memo();
    // 1 + 21 + 421 + 1 = 444: the text area fills the rest of the window and leaves the bottom
    // margin row.
    EXPECT_EQ(memo->geometry(), QRect(1, 22, 547, 421));
    EXPECT_TRUE(memo->isReadOnly());
    EXPECT_TRUE(memo->textInteractionFlags() & Qt::TextSelectableByMouse);
    EXPECT_EQ(memo->palette().color(QPalette::Base), QColor(157, 185, 200));
    EXPECT_EQ(memo->font().pixelSize(), 12);
    EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

TEST_F(HelpAbout, CloseButtonHidesAndTheScrollPositionIsKept)
{
    HelpWindow help(&owner);
    help.showWindow();
    ASSERT_TRUE(help.isVisible());
    QScrollBar *bar = help.memo()->verticalScrollBar();
    // More than 10 guarantees that half the maximum is a real, nonzero scroll.
    ASSERT_GT(bar->maximum(), 10);
    bar->setValue(bar->maximum() / 2);
    const int scrolled = bar->value();
    ASSERT_GT(scrolled, 0);

    // Closing hides the same object rather than destroying it, so reshowing it below keeps its
    // scroll value and text.
    QTest::mouseClick(help.closeButton(), Qt::LeftButton);
    EXPECT_FALSE(help.isVisible());

    help.showWindow();
    EXPECT_TRUE(help.isVisible());
    EXPECT_EQ(help.memo()->verticalScrollBar()->value(), scrolled);
    EXPECT_EQ(help.memo()->toPlainText(), HelpWindow::helpLines(help.language()).join(QLatin1Char('\n')));
}

TEST_F(HelpAbout, ShowingAVisibleHelpWindowOnlyBringsItToTheFront)
{
    HelpWindow help(&owner);
    help.showWindow();
    // The window is moved by (40, 30) between the two shows; a second showWindow must neither
    // reposition it nor create a second HelpWindow.
    help.move(help.pos() + QPoint(40, 30)); // the user has moved it
    const QPoint moved = help.pos();
    help.showWindow();
    EXPECT_TRUE(help.isVisible());
    EXPECT_EQ(help.pos(), moved);
    EXPECT_EQ(owner.findChildren<HelpWindow *>().size(), 1);
}

// Without a window manager there is no system move; the window then follows
// the mouse itself while a button is held on the title panel.
TEST_F(HelpAbout, DraggingTheTitlePanelMovesTheWindowWithAnyButton)
{
    HelpWindow help(&owner);
    help.showWindow();
    // Both buttons must drag. Each pass starts from wherever the previous pass left the window.
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
        SCOPED_TRACE(int(button));
        const QPoint start = help.pos();
        QWidget *panel = help.titlePanel();
        // The grip at (200, 10) lies inside the 547 x 21 title panel, well left of the close
        // button at its right edge.
        const QPoint grip(200, 10);
        const QPoint globalGrip = panel->mapToGlobal(grip);
        pressOn(panel, grip, button);
        moveTo(panel, globalGrip + QPoint(35, 25), button);
        releaseAt(panel, globalGrip + QPoint(35, 25), button);
        // The window moves by exactly the mouse's global delta, (35, 25).
        EXPECT_EQ(help.pos(), start + QPoint(35, 25));

        // Moving the mouse afterwards, with no button held, moves nothing.
        moveTo(panel, globalGrip + QPoint(80, 80), Qt::NoButton);
        // The move carries no held button, so the drag has ended and the position stays put.
        EXPECT_EQ(help.pos(), start + QPoint(35, 25));
    }
    // A press in the text does not move the window.
    const QPoint before = help.pos();
    // A plain text edit receives its mouse events on the viewport, so that is where a press in the
    // text is sent.
    QWidget *text = help.memo()->viewport();
    pressOn(text, QPoint(50, 50), Qt::LeftButton);
    moveTo(text, text->mapToGlobal(QPoint(90, 90)), Qt::LeftButton);
    releaseAt(text, text->mapToGlobal(QPoint(90, 90)), Qt::LeftButton);
    EXPECT_EQ(help.pos(), before);
}

TEST_F(HelpAbout, AboutBoxTextAndLayout)
{
    AboutBox about(&owner);
    // The about text separates its lines with '\r'. The label check below splits on '\n', so the
    // box turns each '\r' into a line break, and "\r\r" yields the empty third line.
    EXPECT_EQ(AboutBox::aboutText(), QStringLiteral("www.sevrinto.example\rforum.sevrinto.example\r\r"
                                                 "iletisim@sevrinto.example\r- 2015 -"));
    EXPECT_EQ(about.windowTitle(), u8s("Hakkında"));
    // The designed 236 x 120, or more where the text needs it.
    EXPECT_GE(about.width(), 236);
    EXPECT_GE(about.height(), 120);
    // Equal minimum and maximum sizes make the box fixed-size.
    EXPECT_EQ(about.minimumSize(), about.maximumSize());
    EXPECT_TRUE(about.isWindow());
    EXPECT_EQ(about.parentWidget(), &owner);
    EXPECT_TRUE(about.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(about.isVisible());

    QLabel *label = about.label();
    EXPECT_GE(label->width(), 196);
    EXPECT_GE(label->height(), 95);
    // Centred to within one pixel on both axes, allowing for integer rounding of the centre
    // points.
    EXPECT_LE(std::abs(label->geometry().center().x() - about.rect().center().x()), 1);
    EXPECT_LE(std::abs(label->geometry().center().y() - about.rect().center().y()), 1);
    // Every line fits: the e-mail address is the widest.
    for (const QString &line : label->text().split(QLatin1Char('\n')))
        EXPECT_LE(label->fontMetrics().horizontalAdvance(line), label->contentsRect().width()) << line.toStdString();
    EXPECT_EQ(label->text().split(QLatin1Char('\n')),
              QStringList({QStringLiteral("www.sevrinto.example"), QStringLiteral("forum.sevrinto.example"),
                           QString(), QStringLiteral("iletisim@sevrinto.example"),
                           QStringLiteral("- 2015 -")}));
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    EXPECT_TRUE(label->font().bold());
    EXPECT_EQ(label->font().pixelSize(), 16);
    EXPECT_TRUE(label->alignment() & Qt::AlignHCenter);
}

TEST_F(HelpAbout, AboutBoxHidesOnAnyKeyShiftAloneIncluded)
{
    AboutBox about(&owner);
    // A modifier alone, such as Shift, Control or Alt, must dismiss the box too, not only ordinary
    // keys.
    for (Qt::Key key : {Qt::Key_Shift, Qt::Key_Control, Qt::Key_Alt, Qt::Key_A, Qt::Key_Escape,
                        Qt::Key_Tab, Qt::Key_Space, Qt::Key_F1}) {
        SCOPED_TRACE(int(key));
        // Shown again on each pass, because the previous key hid it.
        about.showWindow();
        ASSERT_TRUE(about.isVisible());
        QTest::keyPress(&about, key);
        EXPECT_FALSE(about.isVisible());
    }
}

TEST_F(HelpAbout, AboutBoxHidesOnAClickOnTheLabelOrAnywhereElse)
{
    AboutBox about(&owner);
    // The label's centre, a point near the top-left corner, and one near the bottom-right of the
    // designed 236 x 120.
    const QPoint spots[] = {about.label()->geometry().center(), QPoint(3, 3), QPoint(230, 115)};
    for (const QPoint &spot : spots) {
        SCOPED_TRACE(spot.x());
        about.showWindow();
        ASSERT_TRUE(about.isVisible());
        QWidget *hit = about.childAt(spot);
        // childAt returns null even over the label because the label lets mouse events through, so
        // the click reaches the box.
        EXPECT_EQ(hit, nullptr); // the label lets clicks through to the box
        QTest::mouseClick(&about, Qt::LeftButton, Qt::NoModifier, spot);
        EXPECT_FALSE(about.isVisible());
    }
    // Showing it again after it was hidden works, and a second show only raises it.
    about.showWindow();
    // A second showWindow while the box is visible must leave it visible.
    about.showWindow();
    EXPECT_TRUE(about.isVisible());
}
