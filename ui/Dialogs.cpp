#include "ui/Dialogs.h"

#include "ui/QtEventLoop.h"
#include "ui/SoundSettingsDialog.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>

namespace sev {

namespace {
QtDialogs g_qtDialogs;
Dialogs *g_dialogs = nullptr;

QString withSuffix(QString name, const QString &suffix)
{
    if (!name.isEmpty() && !suffix.isEmpty() && QFileInfo(name).suffix().isEmpty())
        name += QLatin1Char('.') + suffix;
    return name;
}

// The extension of a name filter's first pattern: "FLAC (*.flac)" gives "flac".
QString suffixOfFilter(const QString &filter)
{
    const qsizetype star = filter.indexOf(QLatin1String("*."));
    if (star < 0)
        return {};
    qsizetype end = star + 2;
    while (end < filter.size() && filter[end] != QLatin1Char(' ') && filter[end] != QLatin1Char(')'))
        ++end;
    return filter.mid(star + 2, end - star - 2).toLower();
}
} // namespace

Dialogs &dialogs() { return g_dialogs ? *g_dialogs : g_qtDialogs; }
void setDialogs(Dialogs *d) { g_dialogs = d; }

QString displayText(const QString &text)
{
    QString s = text;
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

namespace {
// A message box's title, text and icon, as every question shows them.
void prepareBox(QMessageBox &box, const QString &text, const QString &title, MsgIcon icon)
{
    box.setWindowTitle(title);
    box.setText(displayText(text));
    switch (icon) {
    case MsgIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MsgIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case MsgIcon::Error: box.setIcon(QMessageBox::Critical); break;
    }
}
} // namespace

MsgResult QtDialogs::messageBox(QWidget *owner, const QString &text, const QString &title,
                                MsgButtons buttons, MsgIcon icon)
{
    ModalScope modal; // the time a dialog is open adds nothing to a pause
    QMessageBox box(owner);
    prepareBox(box, text, title, icon);
    if (buttons == MsgButtons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        return box.exec() == QMessageBox::Yes ? MsgResult::Yes : MsgResult::No;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return MsgResult::Ok;
}

int QtDialogs::askChoice(QWidget *owner, const QString &text, const QString &title, const QStringList &buttons,
                         int defaultButton, int escape, MsgIcon icon)
{
    ModalScope modal; // the time a dialog is open adds nothing to a pause
    QMessageBox box(owner);
    prepareBox(box, text, title, icon);
    QList<QPushButton *> pushed;
    for (const QString &b : buttons)
        pushed.append(box.addButton(b, QMessageBox::ActionRole));
    // Tab goes from button to button in the order given.
    for (qsizetype i = 1; i < pushed.size(); ++i)
        QWidget::setTabOrder(pushed[i - 1], pushed[i]);
    if (defaultButton >= 0 && defaultButton < pushed.size())
        box.setDefaultButton(pushed[defaultButton]);
    if (escape >= 0 && escape < pushed.size())
        box.setEscapeButton(pushed[escape]);
    box.exec();
    const qsizetype i = pushed.indexOf(qobject_cast<QPushButton *>(box.clickedButton()));
    return i >= 0 ? int(i) : escape;
}

QString QtDialogs::openFileName(QWidget *owner, const FileDialogRequest &req)
{
    ModalScope modal; // the time a dialog is open adds nothing to a pause
    QFileDialog dlg(owner, req.caption, QString(), req.filter);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::AnyFile); // the open dialog does not insist on an existing file
    dlg.setDefaultSuffix(req.defaultSuffix);
    dlg.setOption(QFileDialog::DontUseNativeDialog, true);
    if (!req.initialName.isEmpty())
        dlg.selectFile(req.initialName);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return {};
    return dlg.selectedFiles().constFirst();
}

QString QtDialogs::saveFileName(QWidget *owner, const FileDialogRequest &req)
{
    ModalScope modal; // the time a dialog is open adds nothing to a pause
    QFileDialog dlg(owner, req.caption, QString(), req.filter);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setDefaultSuffix(req.defaultSuffix);
    dlg.setOption(QFileDialog::DontUseNativeDialog, true);
    // QFileDialog asks before replacing an existing file (DontConfirmOverwrite unset).
    if (!req.initialName.isEmpty())
        dlg.selectFile(req.initialName);
    const QStringList types = req.filter.split(QStringLiteral(";;"));
    if (types.size() > 1) {
        // Several types: the chosen one's extension is the default, and a
        // name that does not end in one of the types gets it.
        dlg.selectNameFilter(types.constFirst());
        dlg.setDefaultSuffix(suffixOfFilter(types.constFirst()));
        QObject::connect(&dlg, &QFileDialog::filterSelected, &dlg,
                         [&dlg](const QString &filter) { dlg.setDefaultSuffix(suffixOfFilter(filter)); });
    }
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return {};
    QString name = dlg.selectedFiles().constFirst();
    if (types.size() > 1) {
        const QString suffix = QFileInfo(name).suffix().toLower();
        const bool known = std::any_of(types.begin(), types.end(),
                                       [&](const QString &t) { return suffixOfFilter(t) == suffix; });
        if (!known)
            name += QLatin1Char('.') + suffixOfFilter(dlg.selectedNameFilter());
        return name;
    }
    return withSuffix(name, req.defaultSuffix);
}

std::optional<QColor> QtDialogs::chooseColor(QWidget *owner, const QColor &start,
                                             QList<QColor> &customColors)
{
    ModalScope modal; // the time a dialog is open adds nothing to a pause
    for (int i = 0; i < customColors.size() && i < QColorDialog::customCount(); ++i)
        QColorDialog::setCustomColor(i, customColors[i]);
    QColorDialog dlg(start, owner);
    dlg.setOption(QColorDialog::DontUseNativeDialog, true);
    const bool ok = dlg.exec() == QDialog::Accepted;
    if (!ok) {
        return std::nullopt;
    }
    for (int i = 0; i < customColors.size() && i < QColorDialog::customCount(); ++i)
        customColors[i] = QColorDialog::customColor(i);
    return dlg.selectedColor();
}

std::optional<int> QtDialogs::chooseItem(QWidget *owner, const QString &caption, const QString &prompt,
                                         const QStringList &items)
{
    ModalScope modal;
    bool ok = false;
    const QString picked = QInputDialog::getItem(owner, caption, prompt, items, 0, false, &ok);
    const qsizetype index = items.indexOf(picked);
    if (!ok || index < 0)
        return std::nullopt;
    return int(index);
}

QString QtDialogs::inputBox(QWidget *owner, const QString &caption, const QString &prompt,
                            const QString &initial)
{
    ModalScope modal; // the time a dialog is open adds nothing to a pause
    QInputDialog dlg(owner);
    dlg.setWindowTitle(caption);
    dlg.setLabelText(prompt);
    dlg.setTextValue(initial);
    if (dlg.exec() != QDialog::Accepted)
        return initial; // Cancel gives back the initial text
    return dlg.textValue();
}

std::optional<SoundChoice> QtDialogs::soundSettings(QWidget *owner, const SoundSettingsRequest &request)
{
    ModalScope modal; // the time a dialog is open adds nothing to a pause
    SoundSettingsDialog dlg(owner, request);
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    return dlg.choice();
}

} // namespace sev
