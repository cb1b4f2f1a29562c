/*
 * Builds the hidden note-change panel at a fixed place in its parent: captions that follow the
 * interface language, a label for the changed line, a combo box of every note in table order, and
 * four PadButtons. Each button's click is forwarded unchanged as one of the panel's argument-less
 * signals. open resets the combo box to the first note, shows the line and gives the combo box the
 * focus; the receiver then reads changedLine, newNoteIndex and newNoteText.
 */
#include "ui/ChangePanel.h"

#include "music/NoteTable.h"
#include "ui/ColorConv.h"
#include "ui/Fonts.h"
#include "ui/Language.h"
#include "ui/PadButton.h"

#include <QComboBox>
#include <QLabel>

namespace sev {

ChangePanel::ChangePanel(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("changePanel"));
    setGeometry(86, 209, 265, 122);
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setLineWidth(1);
    setFont(pixelFont(QStringLiteral("Arial"), 11));
    setBackground(this, clBtnFace);
    // Stays hidden until open is called.
    hide();

    // Labels take the panel's Arial 11 px font with only the bold flag changed; only their
    // top-left corner is set here, and their size comes from adjustSize.
    auto label = [this](const QString &name, int x, int y, bool bold) {
        auto *l = new QLabel(this);
        l->setObjectName(name);
        l->move(x, y);
        QFont f = font();
        f.setBold(bold);
        l->setFont(f);
        return l;
    };
    // A caption in the interface's language, sized to its words in each.
    auto caption = [&label](const QString &name, const char *text, int x, int y, bool bold) {
        QLabel *l = label(name, x, y, bold);
        setLiveText(l, "text", [text] { return tr(text); });
        l->adjustSize();
        onLanguageChange(l, [l] { l->adjustSize(); });
    };
    caption(QStringLiteral("changeTitle"), QT_TR_NOOP("NOTA DEĞİŞTİR"), 4, 4, true);
    caption(QStringLiteral("changedNoteCaption"), QT_TR_NOOP("Değişecek Nota:"), 8, 31, false);
    m_changedNote = label(QStringLiteral("changedNoteLabel"), 96, 31, false);
    // A placeholder until open sets the real line.
    setChangedLine(QStringLiteral("?????????"));
    caption(QStringLiteral("newNoteCaption"), QT_TR_NOOP("Yeni Nota"), 8, 55, false);

    auto bevel = [this](int x, int y, int w) {
        auto *b = new QFrame(this);
        b->setGeometry(x, y, w, 2);
        b->setFrameShape(QFrame::HLine);
        b->setFrameShadow(QFrame::Sunken);
    };
    bevel(2, 18, 82);
    bevel(8, 84, 249);

    m_newNote = new QComboBox(this);
    m_newNote->setObjectName(QStringLiteral("newNoteBox"));
    m_newNote->setGeometry(96, 51, 97, 21);
    m_newNote->setEditable(false);
    // Lets every note show in the drop-down list without scrolling.
    m_newNote->setMaxVisibleItems(NoteCount);
    for (const auto &n : noteTable())
        m_newNote->addItem(n.displayLine);

    auto button = [this](const QString &name, const char *text, int x, int y, int w, int h) {
        // Created with empty text; setLiveText fills it in the current language.
        auto *b = new PadButton(QString(), this);
        setLiveText(b, "text", [text] { return tr(text); });
        b->setObjectName(name);
        b->setGeometry(x, y, w, h);
        QFont f = font();
        f.setBold(true);
        b->setFont(f);
        b->setFaceColor(kPadFaceColor);
        b->setTextColor(clWindowText);
        return b;
    };
    //: Plays the note that is to be changed; the two listen buttons differ in their accelerator.
    m_listenOld = button(QStringLiteral("listenOldButton"), QT_TR_NOOP("Di&nle"), 196, 25, 41, 22);
    //: Plays the note chosen to replace it.
    m_listenNew = button(QStringLiteral("listenNewButton"), QT_TR_NOOP("Dinl&e"), 196, 51, 41, 22);
    m_apply = button(QStringLiteral("applyButton"), QT_TR_NOOP("&DEĞİŞTİR"), 8, 93, 73, 22);
    m_cancel = button(QStringLiteral("cancelButton"), QT_TR_NOOP("&VAZGEÇ"), 88, 93, 73, 22);
    connect(m_listenOld, &QPushButton::clicked, this, &ChangePanel::listenOldRequested);
    connect(m_listenNew, &QPushButton::clicked, this, &ChangePanel::listenNewRequested);
    connect(m_apply, &QPushButton::clicked, this, &ChangePanel::applyRequested);
    connect(m_cancel, &QPushButton::clicked, this, &ChangePanel::cancelRequested);
}

void ChangePanel::open(const QString &line)
{
    // Index 0 is the first entry of noteTable.
    m_newNote->setCurrentIndex(0);
    setChangedLine(line);
    show();
    raise();
    m_newNote->setFocus(Qt::OtherFocusReason);
}

QString ChangePanel::changedLine() const { return m_changedNote->text(); }

void ChangePanel::setChangedLine(const QString &line)
{
    m_changedNote->setText(line);
    m_changedNote->adjustSize();
}

int ChangePanel::newNoteIndex() const { return m_newNote->currentIndex(); }
QString ChangePanel::newNoteText() const { return m_newNote->currentText(); }

} // namespace sev
