// The real Qt dialogs behind the seam, answered by finding them on screen.
#include "app/AppSetup.h"
#include "ui/Dialogs.h"
#include "ui/Language.h"
#include "ui/SoundSettingsDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QSpinBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <functional>
#include <thread>
#include <gtest/gtest.h>

using namespace sev;

namespace {

// Runs `answer` on the first modal widget of type T that shows up.
template <typename T> void whenShown(std::function<void(T *)> answer)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, answer] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *t = qobject_cast<T *>(w); t && t->isVisible()) {
                timer->stop();
                timer->deleteLater();
                answer(t);
                return;
            }
        }
    });
    timer->start();
}

QPushButton *buttonWithText(QWidget *w, const QString &text)
{
    for (QPushButton *b : w->findChildren<QPushButton *>())
        if (b->text().remove(QLatin1Char('&')) == text)
            return b;
    return nullptr;
}

} // namespace

TEST(RealDialogs, MessageBoxSpeaksTurkishAndShowsCrAsLineBreaks)
{
    if (!setInterfaceLanguage(Language::Turkish))
        GTEST_SKIP() << "Qt's Turkish translation is not installed";
    QString seenText;
    bool hasNo = false;
    whenShown<QMessageBox>([&](QMessageBox *box) {
        seenText = box->text();
        hasNo = buttonWithText(box, QString::fromUtf8("Hayır")) != nullptr;
        QPushButton *yes = buttonWithText(box, QStringLiteral("Evet"));
        ASSERT_TRUE(yes);
        yes->click();
    });
    QtDialogs d;
    const MsgResult r = d.messageBox(nullptr, QStringLiteral("Bir.\r\rİki."), QStringLiteral("UYARI"),
                                     MsgButtons::YesNo, MsgIcon::Warning);
    EXPECT_EQ(r, MsgResult::Yes);
    EXPECT_TRUE(hasNo);
    EXPECT_EQ(seenText, QString::fromUtf8("Bir.\n\nİki."));

    bool hasOk = false;
    whenShown<QMessageBox>([&](QMessageBox *box) {
        QPushButton *ok = buttonWithText(box, QStringLiteral("Tamam"));
        hasOk = ok != nullptr;
        box->accept();
    });
    EXPECT_EQ(d.messageBox(nullptr, QStringLiteral("x"), QStringLiteral("Hata"), MsgButtons::Ok, MsgIcon::Error),
              MsgResult::Ok);
    EXPECT_TRUE(hasOk);
}

TEST(RealDialogs, SaveDialogAddsTheExtensionAndAsksBeforeReplacing)
{
    QTemporaryDir dir;
    QtDialogs d;
    FileDialogRequest req{QStringLiteral("Kaydet"), QStringLiteral("Sevrinto Nota Listesi (*.Znl *.znl)"),
                          QStringLiteral("znl"), QString()};
    whenShown<QFileDialog>([&](QFileDialog *dlg) {
        auto *edit = dlg->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_TRUE(edit);
        edit->setText(dir.path() + QStringLiteral("/tune"));
        QTest::keyClick(edit, Qt::Key_Return);
    });
    EXPECT_EQ(d.saveFileName(nullptr, req), dir.path() + QStringLiteral("/tune.znl"));

    // An existing file: the dialog asks; No keeps the dialog open, so cancel it.
    {
        QFile f(dir.path() + QStringLiteral("/old.znl"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    bool asked = false;
    whenShown<QFileDialog>([&](QFileDialog *dlg) {
        whenShown<QMessageBox>([&, dlg](QMessageBox *box) {
            asked = true;
            box->button(QMessageBox::No) ? box->button(QMessageBox::No)->click() : box->reject();
            QTimer::singleShot(50, dlg, [dlg] { dlg->reject(); });
        });
        auto *edit = dlg->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_TRUE(edit);
        edit->setText(dir.path() + QStringLiteral("/old.znl"));
        QTest::keyClick(edit, Qt::Key_Return);
    });
    EXPECT_EQ(d.saveFileName(nullptr, req), QString());
    EXPECT_TRUE(asked);
}

TEST(RealDialogs, InputBoxCancelGivesTheInitialText)
{
    QtDialogs d;
    whenShown<QInputDialog>([](QInputDialog *dlg) {
        dlg->setTextValue(QStringLiteral("999"));
        dlg->reject();
    });
    EXPECT_EQ(d.inputBox(nullptr, QStringLiteral("c"), QStringLiteral("p"), QStringLiteral("500")),
              QStringLiteral("500"));
    whenShown<QInputDialog>([](QInputDialog *dlg) {
        dlg->setTextValue(QStringLiteral("250"));
        dlg->accept();
    });
    EXPECT_EQ(d.inputBox(nullptr, QStringLiteral("c"), QStringLiteral("p"), QStringLiteral("500")),
              QStringLiteral("250"));
}

TEST(RealDialogs, SaveDialogOfSeveralTypesAddsTheChosenOnesExtension)
{
    QTemporaryDir dir;
    QtDialogs d;
    const FileDialogRequest req{QStringLiteral("Ses"), QStringLiteral("WAV (*.wav);;FLAC (*.flac)"),
                                QStringLiteral("wav"), QString()};
    const struct { const char *typed; int type; const char *saved; } cases[] = {
        {"tune", 0, "tune.wav"},
        {"tune", 1, "tune.flac"},
        {"tune.flac", 0, "tune.flac"}, // a name of one of the types keeps its own
        {"tune.v2", 1, "tune.v2.flac"},
    };
    for (const auto &c : cases) {
        whenShown<QFileDialog>([&](QFileDialog *dlg) {
            const QStringList filters = dlg->nameFilters();
            ASSERT_EQ(filters.size(), 2);
            dlg->selectNameFilter(filters[c.type]);
            emit dlg->filterSelected(filters[c.type]);
            auto *edit = dlg->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            ASSERT_TRUE(edit);
            edit->setText(dir.path() + QLatin1Char('/') + QString::fromUtf8(c.typed));
            QTest::keyClick(edit, Qt::Key_Return);
        });
        EXPECT_EQ(d.saveFileName(nullptr, req), dir.path() + QLatin1Char('/') + QString::fromUtf8(c.saved)) << c.typed;
    }
}

TEST(RealDialogs, SoundSettingsShowAtOnceAndKeepAChosenDeviceTheServerDoesNotList)
{
    QtDialogs d;
    SoundSettingsRequest req;
    req.current = {QStringLiteral("usb_headset"), 0};
    std::atomic<bool> release{false};
    req.listDevices = [&release] {
        // A slow server: the dialog is up before the list comes.
        while (!release.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return std::vector<AudioDevice>{{"out", "Dahili Hoparlör"}, {"hdmi", "HDMI Çıkışı"}};
    };
    QStringList before, after;
    QString latencyText;
    whenShown<SoundSettingsDialog>([&](SoundSettingsDialog *dlg) {
        auto *box = dlg->findChild<QComboBox *>(QStringLiteral("deviceBox"));
        auto *latency = dlg->findChild<QSpinBox *>(QStringLiteral("latencyBox"));
        ASSERT_TRUE(box && latency);
        EXPECT_FALSE(dlg->devicesListed());
        for (int i = 0; i < box->count(); ++i)
            before << box->itemText(i) + QLatin1Char('=') + box->itemData(i).toString();
        latencyText = latency->text();
        QObject::connect(dlg, &SoundSettingsDialog::devicesArrived, dlg, [dlg, box, &after] {
            for (int i = 0; i < box->count(); ++i)
                after << box->itemText(i) + QLatin1Char('=') + box->itemData(i).toString();
            EXPECT_EQ(box->currentData().toString(), QStringLiteral("usb_headset"));
            dlg->reject();
        });
        release = true;
    });
    EXPECT_EQ(d.soundSettings(nullptr, req), std::nullopt);
    EXPECT_EQ(before, (QStringList{QString::fromUtf8("Varsayılan aygıt="), QStringLiteral("usb_headset=usb_headset")}));
    EXPECT_EQ(after, (QStringList{QString::fromUtf8("Varsayılan aygıt="), QString::fromUtf8("Dahili Hoparlör=out"),
                                  QString::fromUtf8("HDMI Çıkışı=hdmi"),
                                  QString::fromUtf8("usb_headset (şu an yok)=usb_headset")}));
    EXPECT_EQ(latencyText, QStringLiteral("Otomatik"));

    // OK gives what the dialog holds: the default device and a latency.
    req.listDevices = nullptr;
    whenShown<SoundSettingsDialog>([](SoundSettingsDialog *dlg) {
        dlg->findChild<QComboBox *>(QStringLiteral("deviceBox"))->setCurrentIndex(0);
        dlg->findChild<QSpinBox *>(QStringLiteral("latencyBox"))->setValue(30);
        dlg->accept();
    });
    EXPECT_EQ(d.soundSettings(nullptr, req), (SoundChoice{QString(), 30}));
}
