#include "ui/ChangePanel.h"

#include "music/NoteTable.h"
#include "ui/ColorConv.h"
#include "ui/Fonts.h"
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
    hide();

    auto label = [this](const QString &name, const QString &text, int x, int y, bool bold) {
        auto *l = new QLabel(text, this);
        l->setObjectName(name);
        l->move(x, y);
        QFont f = font();
        f.setBold(bold);
        l->setFont(f);
        l->adjustSize();
        return l;
    };
    label(QStringLiteral("changeTitle"), QString::fromUtf8("NOTA DEĞİŞTİR"), 4, 4, true);
    label(QStringLiteral("changedNoteCaption"), QString::fromUtf8("Değişecek Nota:"), 8, 31, false);
    m_changedNote = label(QStringLiteral("changedNoteLabel"), QStringLiteral("?????????"), 96, 31, false);
    label(QStringLiteral("newNoteCaption"), QStringLiteral("Yeni Nota"), 8, 55, false);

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
    m_newNote->setMaxVisibleItems(NoteCount);
    for (const auto &n : noteTable())
        m_newNote->addItem(n.displayLine);

    auto button = [this](const QString &name, const QString &text, int x, int y, int w, int h) {
        auto *b = new PadButton(text, this);
        b->setObjectName(name);
        b->setGeometry(x, y, w, h);
        QFont f = font();
        f.setBold(true);
        b->setFont(f);
        b->setFaceColor(kPadFaceColor);
        b->setTextColor(clWindowText);
        return b;
    };
    m_listenOld = button(QStringLiteral("listenOldButton"), QStringLiteral("Di&nle"), 196, 25, 41, 22);
    m_listenNew = button(QStringLiteral("listenNewButton"), QStringLiteral("Dinl&e"), 196, 51, 41, 22);
    m_apply = button(QStringLiteral("applyButton"), QString::fromUtf8("&DEĞİŞTİR"), 8, 93, 73, 22);
    m_cancel = button(QStringLiteral("cancelButton"), QString::fromUtf8("&VAZGEÇ"), 88, 93, 73, 22);
    connect(m_listenOld, &QPushButton::clicked, this, &ChangePanel::listenOldRequested);
    connect(m_listenNew, &QPushButton::clicked, this, &ChangePanel::listenNewRequested);
    connect(m_apply, &QPushButton::clicked, this, &ChangePanel::applyRequested);
    connect(m_cancel, &QPushButton::clicked, this, &ChangePanel::cancelRequested);
}

void ChangePanel::open(const QString &line)
{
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
