/*
 * Builds and runs a modal dialog that edits a Tuning. Each note has a koma field and a fine-cent
 * field, the ahenk has a semitone field and a koma field, and a list holds two built-in presets
 * followed by the named tunings from m_library. prepare() must run before the fields mean
 * anything: it reads the window's tuning through the current hook, loads the named list and fills
 * the fields. Every user edit goes through fieldsChanged, which passes fieldsTuning() to the apply
 * hook at once, refreshes the frequency labels and reselects the matching list entry; setFields
 * raises m_filling so its own writes are not applied again. reject hands m_opened back to apply,
 * and saving or deleting writes the whole list through storeNamed.
 */
#include "ui/TuningDialog.h"

#include "base/Error.h"
#include "ui/Dialogs.h"
#include "ui/ErrorHandler.h"
#include "ui/Language.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace sev {

namespace {
// QT_TRANSLATE_NOOP keeps the untranslated source text in these constants, while equalName() and
// ussakName() pass them through tr for the current language. saveNamed compares a typed name
// against both forms.
const char *const kEqualName = QT_TRANSLATE_NOOP("sev::TuningDialog", "Eşit Aralıklı");
//: A tuning of the saz: the makam Uşşak, with the B flat of the second octave.
const char *const kUssakName = QT_TRANSLATE_NOOP("sev::TuningDialog", "Uşşak (Si bemol 2)");
} // namespace

QString TuningDialog::equalName() { return tr(kEqualName); }
QString TuningDialog::ussakName() { return tr(kUssakName); }

TuningDialog::TuningDialog(QWidget *owner, const QString &libraryFolder, Hooks hooks)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                         | Qt::WindowCloseButtonHint)
    , m_library(libraryFolder)
    , m_hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("tuningDialog"));
    setLiveText(this, "windowTitle", [] { return tr("Akort Ayarları"); });
    buildLayout();
    // The two built-in tunings are named in the interface's language.
    onLanguageChange(this, [this] {
        // The box is empty until prepare calls fillPresetBox, so a language change before that
        // must not touch entries 0 and 1.
        if (presetBox->count() >= PresetCount) {
            presetBox->setItemText(0, equalName());
            presetBox->setItemText(1, ussakName());
        }
    });
}

void TuningDialog::buildLayout()
{
    auto *outer = new QVBoxLayout(this);
    // As large as its fields need and no larger: nothing to gain by resizing it.
    outer->setSizeConstraint(QLayout::SetFixedSize);

    auto *presets = new QHBoxLayout;
    auto *presetLabel = new QLabel(this);
    setLiveText(presetLabel, "text", [] { return tr("Hazır akort:"); });
    presets->addWidget(presetLabel);
    presetBox = new QComboBox(this);
    presetBox->setObjectName(QStringLiteral("presetBox"));
    presetBox->setMinimumContentsLength(18);
    presets->addWidget(presetBox, 1);
    saveButton = new QPushButton(this);
    setLiveText(saveButton, "text", [] { return tr("Adla Kaydet..."); });
    saveButton->setObjectName(QStringLiteral("saveTuningButton"));
    deleteButton = new QPushButton(this);
    setLiveText(deleteButton, "text", [] { return tr("Sil"); });
    deleteButton->setObjectName(QStringLiteral("deleteTuningButton"));
    presets->addWidget(saveButton);
    presets->addWidget(deleteButton);
    outer->addLayout(presets);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(2);
    // Held as functions because setLiveText takes one for each header. These fill columns 0 to 3;
    // column 4, the listen buttons, has no header.
    const std::function<QString()> heads[] = {[] { return tr("Nota"); }, [] { return tr("Koma"); },
                                              [] { return tr("İnce ayar"); }, [] { return tr("Frekans"); }};
    for (int c = 0; c < int(std::size(heads)); ++c) {
        auto *head = new QLabel(this);
        setLiveText(head, "text", heads[c]);
        QFont f = head->font();
        f.setBold(true);
        head->setFont(f);
        grid->addWidget(head, 0, c);
    }
    // Row 0 holds the headers, so note code c sits in row c + 1, e.g. code 0 in row 1. Each row's
    // widgets are stored by code in the arrays that the other methods index.
    for (int code = 0; code < NoteCount; ++code) {
        const int row = code + 1;
        grid->addWidget(new QLabel(noteTable()[std::size_t(code)].caption, this), row, 0);
        auto *komas = new QSpinBox(this);
        komas->setObjectName(QStringLiteral("komaField%1").arg(code));
        komas->setRange(-MaxNoteKomas, MaxNoteKomas);
        setLiveText(komas, "suffix", [] { return tr(" koma"); });
        komaFields[std::size_t(code)] = komas;
        grid->addWidget(komas, row, 1);
        auto *fine = new QDoubleSpinBox(this);
        fine->setObjectName(QStringLiteral("fineField%1").arg(code));
        fine->setDecimals(2);
        fine->setRange(-MaxFineCents, MaxFineCents);
        fine->setSingleStep(0.5);
        //: Cents, the hundredths of a semitone.
        setLiveText(fine, "suffix", [] { return tr(" sent"); });
        // A point before the decimals, as the settings keep them.
        fine->setLocale(QLocale::c());
        fineFields[std::size_t(code)] = fine;
        grid->addWidget(fine, row, 2);
        auto *hz = new QLabel(this);
        hz->setObjectName(QStringLiteral("frequency%1").arg(code));
        // The minimum width fits the widest expected text, so the frequency column does not grow
        // as values change in the fixed-size layout.
        hz->setMinimumWidth(hz->fontMetrics().horizontalAdvance(QStringLiteral("0000.00 Hz")));
        hz->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        frequencyLabels[std::size_t(code)] = hz;
        grid->addWidget(hz, row, 3);
        auto *listen = new QPushButton(this);
        setLiveText(listen, "text", [] { return tr("Dinle"); });
        listen->setObjectName(QStringLiteral("listen%1").arg(code));
        // With auto-default off, Enter pressed in a field does not press this button and sound a
        // note.
        listen->setAutoDefault(false);
        listenButtons[std::size_t(code)] = listen;
        grid->addWidget(listen, row, 4);
        // valueChanged fires for setValue as well as for typing. fieldsChanged checks m_filling so
        // that setFields' own writes are ignored.
        connect(komas, &QSpinBox::valueChanged, this, [this] { fieldsChanged(); });
        connect(fine, &QDoubleSpinBox::valueChanged, this, [this] { fieldsChanged(); });
        // code is captured by value so each button sounds its own note. The hook is checked at
        // click time because it may be empty.
        connect(listen, &QPushButton::clicked, this, [this, code] {
            if (m_hooks.listen)
                m_hooks.listen(code);
        });
    }
    outer->addLayout(grid);

    auto *ahenk = new QHBoxLayout;
    auto *ahenkLabel = new QLabel(this);
    //: Ahenk: the pitch of the whole saz, moved together.
    setLiveText(ahenkLabel, "text", [] { return tr("Ahenk (bütün saz):"); });
    ahenk->addWidget(ahenkLabel);
    ahenkSemitones = new QSpinBox(this);
    ahenkSemitones->setObjectName(QStringLiteral("ahenkSemitones"));
    ahenkSemitones->setRange(-MaxAhenkSemitones, MaxAhenkSemitones);
    setLiveText(ahenkSemitones, "suffix", [] { return tr(" yarım ses"); });
    ahenkKomas = new QSpinBox(this);
    ahenkKomas->setObjectName(QStringLiteral("ahenkKomas"));
    ahenkKomas->setRange(-MaxAhenkKomas, MaxAhenkKomas);
    setLiveText(ahenkKomas, "suffix", [] { return tr(" koma"); });
    ahenk->addWidget(ahenkSemitones);
    ahenk->addWidget(ahenkKomas);
    ahenk->addStretch(1);
    connect(ahenkSemitones, &QSpinBox::valueChanged, this, [this] { fieldsChanged(); });
    connect(ahenkKomas, &QSpinBox::valueChanged, this, [this] { fieldsChanged(); });
    outer->addLayout(ahenk);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    okButton = new QPushButton(this);
    setLiveText(okButton, "text", [] { return tr("Tamam"); });
    okButton->setObjectName(QStringLiteral("okButton"));
    cancelButton = new QPushButton(this);
    setLiveText(cancelButton, "text", [] { return tr("İptal"); });
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    okButton->setAutoDefault(false);
    cancelButton->setAutoDefault(false);
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    outer->addLayout(buttons);

    // OK uses the plain accept: the fields' tuning has already been applied as it was edited.
    // Cancel goes to the overridden reject, which restores the opening tuning.
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &TuningDialog::reject);
    // activated fires only on a user choice, not on the setCurrentIndex calls in
    // selectMatchingPreset, so reselecting the matching entry never applies a preset again.
    connect(presetBox, &QComboBox::activated, this, [this](int index) { choosePreset(index); });
    // storeNamed throws an Error when the write fails, so saving and deleting run inside
    // runCommand rather than being called directly.
    connect(saveButton, &QPushButton::clicked, this, [this] { runCommand(this, [this] { saveNamed(); }); });
    connect(deleteButton, &QPushButton::clicked, this, [this] { runCommand(this, [this] { deleteNamed(); }); });
}

void TuningDialog::prepare()
{
    // Without a current hook, the dialog starts from a default-constructed Tuning.
    m_opened = m_hooks.current ? m_hooks.current() : Tuning{};
    m_named = m_library.load();
    fillPresetBox();
    // setFields ends by selecting the matching entry, so the box has to be filled first.
    setFields(m_opened);
}

int TuningDialog::run()
{
    prepare();
    return exec();
}

// m_opened is sent back only when the fields differ from it, ahenk included, so a cancel with no
// edits makes no apply call.
void TuningDialog::reject()
{
    // Cancel, Escape and the close button alike: the tuning the dialog
    // opened with comes back.
    if (fieldsTuning() != m_opened && m_hooks.apply)
        m_hooks.apply(m_opened);
    QDialog::reject();
}

Tuning TuningDialog::fieldsTuning() const
{
    // Each note's koma count and fine cents become one cent offset through komasToCents, and the
    // ahenk pair becomes one value through ahenkToCents.
    Tuning t;
    for (int code = 0; code < NoteCount; ++code)
        t.offsets[std::size_t(code)] =
            komasToCents(komaFields[std::size_t(code)]->value(), fineFields[std::size_t(code)]->value());
    t.ahenk = ahenkToCents(ahenkSemitones->value(), ahenkKomas->value());
    return t;
}

void TuningDialog::setFields(const Tuning &tuning)
{
    // m_filling stays up through every setValue below, so the fields' signals cause no apply and
    // no per-field refresh. The single refresh follows once it is lowered.
    m_filling = true;
    for (int code = 0; code < NoteCount; ++code) {
        const KomaSplit split = splitKomas(tuning.offsets[std::size_t(code)]);
        komaFields[std::size_t(code)]->setValue(split.komas);
        fineFields[std::size_t(code)]->setValue(split.fineCents);
    }
    const AhenkSplit ahenk = splitAhenk(tuning.ahenk);
    ahenkSemitones->setValue(ahenk.semitones);
    ahenkKomas->setValue(ahenk.komas);
    m_filling = false;
    showFrequencies();
    selectMatchingPreset();
}

void TuningDialog::fieldsChanged()
{
    if (m_filling)
        return;
    // Every edit is applied at once, so the window's tuning follows the fields while the dialog is
    // open.
    if (m_hooks.apply)
        m_hooks.apply(fieldsTuning());
    showFrequencies();
    selectMatchingPreset();
}

void TuningDialog::showFrequencies()
{
    const Tuning t = fieldsTuning();
    for (int code = 0; code < NoteCount; ++code) {
        // A frequency that is not positive shows a dash instead of a number.
        const double hz = t.frequencyOf(code);
        frequencyLabels[std::size_t(code)]->setText(hz > 0.0 ? QString::number(hz, 'f', 2) + QStringLiteral(" Hz")
                                                             : QString::fromUtf8("–"));
    }
}

void TuningDialog::fillPresetBox()
{
    // The entry order is fixed: index 0 is the equal tuning, 1 is Uşşak, and named tuning i sits
    // at PresetCount + i. presetOffsets, saveNamed and deleteNamed all rely on this order.
    presetBox->clear();
    presetBox->addItem(equalName());
    presetBox->addItem(ussakName());
    for (const NamedTuning &t : m_named)
        presetBox->addItem(t.name);
}

NoteOffsets TuningDialog::presetOffsets(int index) const
{
    // Index 0 and every index out of range, including -1, fall through to the equal tuning's
    // offsets.
    if (index == 1)
        return ussakTuning().offsets;
    if (index >= PresetCount && index - PresetCount < m_named.size())
        return m_named[index - PresetCount].offsets;
    return equalTuning().offsets;
}

void TuningDialog::selectMatchingPreset()
{
    // The list shows the entry the notes are tuned to, or nothing when
    // they match none.
    const NoteOffsets now = fieldsTuning().offsets;
    // The first match wins, so a built-in preset takes precedence over a named tuning with the
    // same offsets. Only the offsets are compared; the ahenk is ignored. When nothing matches, -1
    // clears the box's selection.
    int match = -1;
    for (int i = 0; i < presetBox->count() && match < 0; ++i)
        if (presetOffsets(i) == now)
            match = i;
    presetBox->setCurrentIndex(match);
    // Delete is enabled only while a named tuning is selected, never for a built-in preset.
    deleteButton->setEnabled(match >= PresetCount);
}

void TuningDialog::choosePreset(int index)
{
    if (index < 0 || index >= presetBox->count())
        return;
    // The tuning starts from the fields, so the ahenk is kept and only the offsets are replaced.
    Tuning t = fieldsTuning();
    t.offsets = presetOffsets(index);
    // setFields raises m_filling, which suppresses apply, so apply has to be called here
    // explicitly.
    setFields(t);
    if (m_hooks.apply)
        m_hooks.apply(t);
}

void TuningDialog::saveNamed()
{
    const QString typed = dialogs().inputBox(this, tr("Akordu Kaydet"), tr("Akordun adı:"), QString());
    // Empty or blank input is treated as a cancel, with no message.
    if (typed.trimmed().isEmpty())
        return;
    const QString name = TuningLibrary::cleanName(typed);
    // The built-in tunings' names are taken in either language.
    const bool builtIn = name == equalName() || name == ussakName() || name == QString::fromUtf8(kEqualName)
                         || name == QString::fromUtf8(kUssakName);
    // cleanName may reduce a name to nothing. That case is refused like a built-in name, and the
    // message shows the trimmed text as typed.
    if (name.isEmpty() || builtIn) {
        dialogs().messageBox(this, tr("\"%1\" bir akort adı olamaz.").arg(typed.trimmed()), tr("Hata"),
                             MsgButtons::Ok, MsgIcon::Error);
        return;
    }
    // The edit works on a copy, so a failed write in storeNamed leaves m_named untouched.
    QList<NamedTuning> named = m_named;
    qsizetype at = -1;
    // If the name appears more than once, the last index with that name is the one replaced.
    for (qsizetype i = 0; i < named.size(); ++i)
        if (named[i].name == name)
            at = i;
    if (at >= 0) {
        if (dialogs().messageBox(this, tr("\"%1\" adlı akort var. Yenisiyle değiştirilsin mi?").arg(name),
                                 tr("UYARI"), MsgButtons::YesNo, MsgIcon::Warning)
            != MsgResult::Yes)
            return;
        named[at].offsets = fieldsTuning().offsets;
    } else {
        named.append(NamedTuning{name, fieldsTuning().offsets});
    }
    storeNamed(named);
    // Among equal tunings the one just named is the one to show.
    presetBox->setCurrentIndex(PresetCount + int(at >= 0 ? at : named.size() - 1));
    deleteButton->setEnabled(true);
}

// Writes the named tunings and shows the stored list; a failed write leaves
// both the file and the list as they were.
void TuningDialog::storeNamed(const QList<NamedTuning> &named)
{
    if (const std::optional<Error> error = m_library.save(named))
        throw *error;
    // m_named is updated only after a successful save, then the box is rebuilt and the selection
    // is recomputed from the fields.
    m_named = named;
    fillPresetBox();
    selectMatchingPreset();
}

void TuningDialog::deleteNamed()
{
    // No selection (-1) or a built-in preset gives a negative index, and the method returns
    // without asking.
    const int index = presetBox->currentIndex() - PresetCount;
    if (index < 0 || index >= m_named.size())
        return;
    const QString name = m_named[index].name;
    if (dialogs().messageBox(this, tr("\"%1\" adlı akort silinsin mi?").arg(name), tr("UYARI"), MsgButtons::YesNo,
                             MsgIcon::Warning)
        != MsgResult::Yes)
        return;
    QList<NamedTuning> named = m_named;
    named.removeAt(index);
    storeNamed(named);
}

} // namespace sev
