#pragma once
// The tuning dialog: each note's offset in komas with a fine adjustment in
// cents, its resulting frequency and a button to hear it; the ahenk in
// semitones and komas; the presets and the user's named tunings. Every
// change is heard at once (the window's tuning follows the fields); Cancel
// puts back the tuning the dialog opened with.
#include "music/Tuning.h"
#include "settings/TuningText.h"

#include <QDialog>
#include <array>
#include <functional>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace sev {

class TuningDialog : public QDialog {
    Q_OBJECT
public:
    struct Hooks {
        std::function<Tuning()> current;                 // the window's tuning
        std::function<void(const Tuning &)> apply;       // give the window a tuning
        std::function<void(int code)> listen;            // sound a note
    };
    // libraryFolder: where the named tunings' file lives (beside the settings).
    TuningDialog(QWidget *owner, const QString &libraryFolder, Hooks hooks);

    // Fills the fields from the window's tuning and the list of tunings from
    // the file.
    void prepare();
    // prepare(), then shows the dialog modally.
    int run();

    // The tuning the fields make.
    Tuning fieldsTuning() const;
    void setFields(const Tuning &tuning);

    // Preset entries of the list come first, then the named tunings.
    static constexpr int PresetCount = 2;
    static QString equalName();  // "Eşit Aralıklı"
    static QString ussakName();  // "Uşşak (Si bemol 2)"
    const QList<NamedTuning> &namedTunings() const { return m_named; }

    // Choosing an entry of the list puts its offsets in the fields (the
    // ahenk stays).
    void choosePreset(int index);
    // Asks for a name and keeps the fields' offsets under it.
    void saveNamed();
    // Removes the chosen named tuning (after asking).
    void deleteNamed();

    // --- controls ---
    QComboBox *presetBox = nullptr;
    QPushButton *saveButton = nullptr;
    QPushButton *deleteButton = nullptr;
    std::array<QSpinBox *, NoteCount> komaFields{};
    std::array<QDoubleSpinBox *, NoteCount> fineFields{};
    std::array<QLabel *, NoteCount> frequencyLabels{};
    std::array<QPushButton *, NoteCount> listenButtons{};
    QSpinBox *ahenkSemitones = nullptr;
    QSpinBox *ahenkKomas = nullptr;
    QPushButton *okButton = nullptr;
    QPushButton *cancelButton = nullptr;

    void reject() override;

private:
    void buildLayout();
    void fieldsChanged();
    void showFrequencies();
    void fillPresetBox();
    void storeNamed(const QList<NamedTuning> &named);
    void selectMatchingPreset();
    NoteOffsets presetOffsets(int index) const;

    TuningLibrary m_library;
    Hooks m_hooks;
    QList<NamedTuning> m_named;
    Tuning m_opened;
    bool m_filling = false;
};

} // namespace sev
