#include "ui/TUSLAR.h"

#include "core/Errors.h"
#include "ui/ColorConv.h"
#include "ui/Dialogs.h"
#include "ui/ErrorHandler.h"
#include "ui/RzButton.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QShowEvent>

namespace sev {

namespace {

// The dialog's own labels ("Bitiş" as written here, not the button caption).
const char16_t *const kLabels[NoteCount] = {
    u"DO-K", u"RE", u"Mİ", u"FA", u"SOL-K", u"LA", u"Sİ",
    u"SOLID", u"DO-İ", u"RE-İ", u"SOL-", u"Mİ-2", u"DO-1", u"Bitiş",
};

const char16_t kNoteText[] =
    u"Not: F1, F2, F3....... Tuş Sıralamasına\r\natama yapmayınız. Bu kısımlar\r\nkullanılmaktadır.";
const char16_t kWarningText[] =
    u"Dikkat: Windows 7 ve üzeri işletim sistemlerinde, program YÖNETİCİ OLARAK "
    u"çalıştırılmadığında, ayarlar kayıt edilemeyebilir !";

constexpr int kClientWidth = 207;
constexpr int kClientHeight = 358;
constexpr int kMargin = 2;


void setTextColor(QLabel *label, TColor c)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, toQColor(c));
    label->setPalette(pal);
}

QFrame *horizontalLine(QWidget *parent, int y)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(6, y, kClientWidth - 2 * kMargin - 12, 2);
    return line;
}

} // namespace

const std::array<std::uint16_t, NoteCount> &TFRMTUS::defaultShortcuts()
{
    static const std::array<std::uint16_t, NoteCount> keys{65, 83, 68, 70, 71, 72, 74,
                                                           75, 76, 186, 81, 87, 69, 82};
    return keys;
}

TFRMTUS::TFRMTUS(QWidget *owner, const QString &keyFilePath, ApplyShortcut apply)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                         | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                         | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint)
    , m_keyFile(keyFilePath)
    , m_apply(std::move(apply))
{
    setObjectName(QStringLiteral("FRMTUS"));
    setWindowTitle(QStringLiteral("Tuş Kısayol Atamaları"));
    setFixedSize(kClientWidth, kClientHeight);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    setFont(font);
    buildLayout();
    for (int k = 0; k < NoteCount; ++k)
        HotKey[k]->setValue(defaultShortcuts()[k]);
    runCommand(owner, [this] { loadShortcuts(); });
}

void TFRMTUS::buildLayout()
{
    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setGeometry(kMargin, kMargin, kClientWidth - 2 * kMargin, kClientHeight - 2 * kMargin);
    setBackground(panel, rgbColor(209, 209, 194));

    // Codes 00..06 in the left column, 07..13 in the right one.
    for (int k = 0; k < NoteCount; ++k) {
        const int column = k / 7;
        const int row = k % 7;
        const int x = 6 + column * 100;
        const int y = 8 + row * 26;
        auto *label = new QLabel(QString::fromUtf16(kLabels[k]), panel);
        label->setGeometry(x, y + 4, 44, 13);
        NoteLabel[k] = label;
        auto *field = new HotKeyField(panel);
        field->setObjectName(QStringLiteral("HotKey%1").arg(k + 1));
        field->setGeometry(x + 46, y, 49, 21);
        HotKey[k] = field;
    }
    // Tab runs through the fields in code order (the fields keep Tab to
    // themselves as a key, so this only matters for the initial focus).
    for (int k = 0; k + 1 < NoteCount; ++k)
        setTabOrder(HotKey[k], HotKey[k + 1]);

    horizontalLine(panel, 193);

    const auto makeButton = [panel](const QString &caption, int x) {
        auto *b = new RzButton(caption, panel);
        b->setGeometry(x, 200, 61, 25);
        b->setFaceColor(rgbColor(244, 244, 240));
        b->setHighlightColor(rgbColor(106, 141, 244));
        b->setHotTrack(true);
        b->setHotTrackColor(rgbColor(255, 199, 60));
        b->setTextColor(clBlack);
        b->setFocusPolicy(Qt::ClickFocus);
        b->setAutoDefault(false);
        return b;
    };
    BtnKaydet = makeButton(QStringLiteral("&Kaydet"), 6);
    BtnVarsayilan = makeButton(QStringLiteral("&Varsayılan"), 71);
    BtnCikis = makeButton(QStringLiteral("Çı&kış"), 136);
    connect(BtnKaydet, &QPushButton::clicked, this, &TFRMTUS::BtnKaydetClick);
    connect(BtnVarsayilan, &QPushButton::clicked, this, &TFRMTUS::BtnVarsayilanClick);
    connect(BtnCikis, &QPushButton::clicked, this, &TFRMTUS::BtnCikisClick);

    horizontalLine(panel, 232);

    const TColor navy = rgbColor(0, 0, 128);
    NotLabel = new QLabel(displayText(QString::fromUtf16(kNoteText)), panel);
    NotLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    NotLabel->setWordWrap(true);
    // The substituted font is wider than the one the dialog was drawn with:
    // a pixel less keeps the note and the warning inside the fixed frame.
    QFont small = NotLabel->font();
    small.setPixelSize(10);
    NotLabel->setFont(small);
    NotLabel->setGeometry(1, 237, kClientWidth - 2 * kMargin - 2, 40);
    setTextColor(NotLabel, navy);

    DikkatLabel = new QLabel(QString::fromUtf16(kWarningText), panel);
    DikkatLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    DikkatLabel->setWordWrap(true);
    QFont bold = small;
    bold.setBold(true);
    DikkatLabel->setFont(bold);
    DikkatLabel->setGeometry(4, 279, kClientWidth - 2 * kMargin - 8, 73);
    setTextColor(DikkatLabel, navy);
}

void TFRMTUS::loadShortcuts()
{
    const KeyFileContent content = m_keyFile.read();
    switch (content.status) {
    case KeyFileContent::Status::Missing:
    case KeyFileContent::Status::WrongLineCount:
        setDefaultShortcuts();
        return;
    case KeyFileContent::Status::BadLine:
        // The lines before the bad one are taken; nothing is put in force.
        for (int k = 0; k < content.badLine; ++k)
            HotKey[k]->setValue(static_cast<std::uint16_t>(content.values[static_cast<std::size_t>(k)]));
        throw CommandError(content.errorText);
    case KeyFileContent::Status::Values:
        for (int k = 0; k < NoteCount; ++k)
            HotKey[k]->setValue(static_cast<std::uint16_t>(content.values[static_cast<std::size_t>(k)]));
        applyShortcuts();
        return;
    }
}

void TFRMTUS::saveShortcuts()
{
    std::array<std::uint16_t, NoteCount> values{};
    for (int k = 0; k < NoteCount; ++k)
        values[k] = HotKey[k]->value();
    m_keyFile.write(values);
}

void TFRMTUS::setDefaultShortcuts()
{
    for (int k = 0; k < NoteCount; ++k)
        HotKey[k]->setValue(defaultShortcuts()[k]);
    applyShortcuts();
}

void TFRMTUS::applyShortcuts()
{
    if (!m_apply)
        return;
    for (int k = 0; k < NoteCount; ++k)
        m_apply(k, HotKey[k]->value());
}

void TFRMTUS::BtnKaydetClick()
{
    runCommand(this, [this] {
        saveShortcuts();
        loadShortcuts();
    });
}

void TFRMTUS::BtnVarsayilanClick()
{
    runCommand(this, [this] { setDefaultShortcuts(); });
}

void TFRMTUS::BtnCikisClick()
{
    close();
}

void TFRMTUS::done(int result)
{
    QDialog::done(result);
    if (QWidget *owner = parentWidget()) {
        owner->raise();
        owner->activateWindow();
    }
}

void TFRMTUS::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Centred on the screen the first time; afterwards where the user left it.
    if (!m_centred) {
        m_centred = true;
        if (QScreen *screen = QGuiApplication::primaryScreen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
}

} // namespace sev
