#include "ui/KeyDialog.h"

#include "base/Error.h"
#include "music/NoteTable.h"
#include "ui/ColorConv.h"
#include "ui/Dialogs.h"
#include "ui/ErrorHandler.h"
#include "ui/Language.h"
#include "ui/PadButton.h"
#include "ui/WindowPlacement.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QShowEvent>

#include <algorithm>

namespace sev {

namespace {

// The dialog's own labels: the note names, the same in every language, and
// the end mark ("Bitiş" as written here, not the button caption).
const char16_t *const kLabels[NoteCount - 1] = {
    u"DO-K", u"RE", u"Mİ", u"FA", u"SOL-K", u"LA", u"Sİ",
    u"SOLID", u"DO-İ", u"RE-İ", u"SOL-", u"Mİ-2", u"DO-1",
};

// The designed size; the dialog grows wider when its title or its buttons'
// captions need more room than that in the fonts at hand (in either language).
constexpr int kClientWidth = 207;
constexpr int kClientHeight = 358;
constexpr int kMargin = 2;
constexpr int kButtonWidth = 61;
constexpr int kButtonGap = 4;
// Room between a caption and its button's edges (frame and pressed shift).
constexpr int kButtonPadding = 8;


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
    line->setGeometry(6, y, parent->width() - 12, 2);
    return line;
}

} // namespace

const std::array<std::uint16_t, NoteCount> &KeyDialog::defaultShortcuts()
{
    static const std::array<std::uint16_t, NoteCount> keys = [] {
        std::array<std::uint16_t, NoteCount> k{};
        for (const NoteInfo &n : noteTable())
            k[n.code] = n.defaultShortcut;
        return k;
    }();
    return keys;
}

KeyDialog::KeyDialog(QWidget *owner, const QString &keyFilePath, ApplyShortcut apply)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                         | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                         | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint)
    , m_keyFile(keyFilePath)
    , m_apply(std::move(apply))
{
    setObjectName(QStringLiteral("keyDialog"));
    setLiveText(this, "windowTitle", [] { return tr("Tuş Kısayol Atamaları"); });
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    setFont(font);
    buildLayout();
    for (int k = 0; k < NoteCount; ++k)
        keyFields[k]->setValue(defaultShortcuts()[k]);
    runCommand(owner, [this] { loadShortcuts(); });
}

void KeyDialog::buildLayout()
{
    m_panel = new QFrame(this);
    m_panel->setObjectName(QStringLiteral("keyPanel"));
    setBackground(m_panel, rgbColor(209, 209, 194));
    QFrame *panel = m_panel;

    const auto makeButton = [panel] {
        auto *b = new PadButton(QString(), panel);
        b->setFaceColor(kPadFaceColor);
        b->setHotTrack(true);
        b->setTextColor(clBlack);
        b->setFocusPolicy(Qt::ClickFocus);
        b->setAutoDefault(false);
        return b;
    };
    saveButton = makeButton();
    setLiveText(saveButton, "text", [] { return tr("&Kaydet"); });
    defaultsButton = makeButton();
    setLiveText(defaultsButton, "text", [] { return tr("&Varsayılan"); });
    exitButton = makeButton();
    setLiveText(exitButton, "text", [] { return tr("Çı&kış"); });

    for (int k = 0; k < NoteCount; ++k) {
        auto *label = new QLabel(panel);
        if (k < NoteCount - 1) {
            label->setText(QString::fromUtf16(kLabels[k]));
        } else {
            //: The key that ends a recording; the pad names it BİTİŞ in every language.
            setLiveText(label, "text", [] { return tr("Bitiş"); });
        }
        noteLabels[k] = label;
        auto *field = new HotKeyField(panel);
        field->setObjectName(QStringLiteral("keyField%1").arg(k));
        keyFields[k] = field;
    }
    // Tab runs through the fields in code order (the fields keep Tab to
    // themselves as a key, so this only matters for the initial focus).
    for (int k = 0; k + 1 < NoteCount; ++k)
        setTabOrder(keyFields[k], keyFields[k + 1]);

    m_upperLine = horizontalLine(panel, 193);
    connect(saveButton, &QPushButton::clicked, this, &KeyDialog::saveClicked);
    connect(defaultsButton, &QPushButton::clicked, this, &KeyDialog::defaultsClicked);
    connect(exitButton, &QPushButton::clicked, this, &KeyDialog::exitClicked);
    m_lowerLine = horizontalLine(panel, 232);

    const TColor navy = rgbColor(0, 0, 128);
    noteText = new QLabel(panel);
    setLiveText(noteText, "text", [] {
        return tr("Not: F1, F2, F3....... Tuş Sıralamasına\natama yapmayınız. Bu kısımlar\nkullanılmaktadır.");
    });
    noteText->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    noteText->setWordWrap(true);
    // The substituted font is wider than the one the dialog was drawn with:
    // a pixel less keeps the note and the warning inside the fixed frame.
    QFont small = noteText->font();
    small.setPixelSize(10);
    noteText->setFont(small);
    setTextColor(noteText, navy);

    warningText = new QLabel(panel);
    setLiveText(warningText, "text", [] {
        return tr("Dikkat: Windows 7 ve üzeri işletim sistemlerinde, program YÖNETİCİ OLARAK "
                  "çalıştırılmadığında, ayarlar kayıt edilemeyebilir !");
    });
    warningText->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    warningText->setWordWrap(true);
    QFont bold = small;
    bold.setBold(true);
    warningText->setFont(bold);
    setTextColor(warningText, navy);

    relayout();
    // After the live texts above: their new words are in place when it runs.
    onLanguageChange(this, [this] { relayout(); });
}

void KeyDialog::relayout()
{
    const std::array<PadButton *, 3> buttons = {saveButton, defaultsButton, exitButton};
    // The captions in the font the buttons will draw with (the look may set one).
    int buttonWidth = kButtonWidth;
    for (PadButton *b : buttons) {
        b->ensurePolished();
        buttonWidth = std::max(buttonWidth, b->fontMetrics().horizontalAdvance(b->text().remove(QLatin1Char('&')))
                                                + 2 * kButtonPadding);
    }
    const int buttonsWidth = 3 * buttonWidth + 2 * kButtonGap;
    const int width = std::max({kClientWidth, buttonsWidth + 12 + 2 * kMargin, widthForWholeTitle(windowTitle())});
    setFixedSize(width, kClientHeight);
    m_panel->setGeometry(kMargin, kMargin, width - 2 * kMargin, kClientHeight - 2 * kMargin);
    // What was drawn for the designed width stays centred in a wider one.
    const int shift = (width - kClientWidth) / 2;

    // Codes 00..06 in the left column, 07..13 in the right one.
    for (int k = 0; k < NoteCount; ++k) {
        const int column = k / 7;
        const int row = k % 7;
        const int x = shift + 6 + column * 100;
        const int y = 8 + row * 26;
        noteLabels[k]->setGeometry(x, y + 4, 44, std::max(13, noteLabels[k]->fontMetrics().height()));
        keyFields[k]->setGeometry(x + 46, y, 49, 21);
    }
    m_upperLine->setGeometry(6, 193, m_panel->width() - 12, 2);
    const int buttonsLeft = (m_panel->width() - buttonsWidth) / 2;
    for (std::size_t i = 0; i < buttons.size(); ++i)
        buttons[i]->setGeometry(buttonsLeft + int(i) * (buttonWidth + kButtonGap), 200, buttonWidth, 25);
    m_lowerLine->setGeometry(6, 232, m_panel->width() - 12, 2);
    noteText->setGeometry(1, 237, m_panel->width() - 2, 40);
    warningText->setGeometry(4, 279, m_panel->width() - 8, 73);
}

void KeyDialog::loadShortcuts()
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
            keyFields[k]->setValue(static_cast<std::uint16_t>(content.values[static_cast<std::size_t>(k)]));
        throw *content.error;
    case KeyFileContent::Status::Values:
        for (int k = 0; k < NoteCount; ++k)
            keyFields[k]->setValue(static_cast<std::uint16_t>(content.values[static_cast<std::size_t>(k)]));
        applyShortcuts();
        return;
    }
}

void KeyDialog::saveShortcuts()
{
    std::array<std::uint16_t, NoteCount> values{};
    for (int k = 0; k < NoteCount; ++k)
        values[k] = keyFields[k]->value();
    m_keyFile.write(values);
}

void KeyDialog::setDefaultShortcuts()
{
    for (int k = 0; k < NoteCount; ++k)
        keyFields[k]->setValue(defaultShortcuts()[k]);
    applyShortcuts();
}

void KeyDialog::applyShortcuts()
{
    if (!m_apply)
        return;
    for (int k = 0; k < NoteCount; ++k)
        m_apply(k, keyFields[k]->value());
}

void KeyDialog::saveClicked()
{
    runCommand(this, [this] {
        saveShortcuts();
        loadShortcuts();
    });
}

void KeyDialog::defaultsClicked()
{
    runCommand(this, [this] { setDefaultShortcuts(); });
}

void KeyDialog::exitClicked()
{
    close();
}

void KeyDialog::done(int result)
{
    QDialog::done(result);
    if (QWidget *owner = parentWidget()) {
        owner->raise();
        owner->activateWindow();
    }
}

void KeyDialog::showEvent(QShowEvent *event)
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
