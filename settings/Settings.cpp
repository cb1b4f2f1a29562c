/*
 * Moves the settings between a SettingsStore and the program. loadSettings reads every text at
 * once and parses each into SettingsValues, with a fallback for unreadable text. It then pushes
 * the time captions and the colours into the SettingsTarget. saveSettings reads the colours back
 * from the target, formats the state and passes the whole array to writeAll. Texts are addressed
 * through the Index enumeration, which must follow the order of settingNames.
 */
#include "settings/Settings.h"

#include "base/Error.h"
#include "base/IntText.h"
#include "music/PlaySpeed.h"
#include "settings/ColorText.h"
#include "settings/TuningText.h"

#include <QCoreApplication>

namespace sev {

namespace {
// Slots of SettingTexts in settingNames() order, so t[Tempo] is the text stored as "Tempo" and
// t[UsulName] the one stored as "Usul". A new setting belongs at the same place in both lists.
enum Index { kc, ir, zr, by, bz, lz, ly, artirma, Gorunum, Hiz, SesAygiti, Gecikme, Akort, Ahenk,
             UsulName, Tempo, Metronom, SayimOncesi, Dil };
}

// Example: " 120 " gives 120, while "0", "600" or "Otomatik" fail the range or number check and
// give 0, which means automatic.
std::int32_t latencyFromText(const QString &text)
{
    bool ok = false;
    const int ms = text.trimmed().toInt(&ok);
    return ok && ms >= 1 && ms <= MaxSoundLatencyMs ? ms : 0;
}

QString latencyToText(std::int32_t ms)
{
    return ms >= 1 && ms <= MaxSoundLatencyMs ? QString::number(ms) : QStringLiteral("Otomatik");
}

// DefaultTempo is used both when readIntOr finds no number and when the number fails isTempo.
std::int32_t tempoFromText(const QString &text)
{
    const std::int32_t t = readIntOr(text, DefaultTempo);
    return isTempo(t) ? t : DefaultTempo;
}

std::int32_t countInFromText(const QString &text)
{
    const std::int32_t n = readIntOr(text, 0);
    return n >= 0 && n <= MaxCountIn ? n : 0;
}

bool metronomeFromText(const QString &text)
{
    return text.trimmed() == QLatin1String("1");
}

TimeCaptions timeCaptions(std::int32_t step)
{
    // Worded in the interface's language each time they are asked for.
    const auto text = [step](const char *caption) {
        // QT_TRANSLATE_NOOP below only marks the texts for the translation tools; the lookup
        // happens here under the same context. %1 takes the step, so a step of 500 gives "Zaman +
        // 500".
        return QCoreApplication::translate("sev::TimeCaptions", caption).arg(step);
    };
    return {text(QT_TRANSLATE_NOOP("sev::TimeCaptions", "Zaman + %1")),
            text(QT_TRANSLATE_NOOP("sev::TimeCaptions", "Zaman - %1")),
            text(QT_TRANSLATE_NOOP("sev::TimeCaptions", "Tüm Nota  + %1")),
            text(QT_TRANSLATE_NOOP("sev::TimeCaptions", "Tüm Nota  - %1"))};
}

// Anything but the two codes becomes empty, including "EN" or "de".
QString languageFromText(const QString &text)
{
    const QString v = text.trimmed();
    return v == QLatin1String("tr") || v == QLatin1String("en") ? v : QString();
}

QString readLanguage(const SettingsStore &store)
{
    return languageFromText(store.readText(settingNames()[Dil]));
}

// Each value is read singly through readText, which returns empty for a missing or non-text value,
// so the parsers fall back to no offset instead of throwing.
Tuning readTuning(const SettingsStore &store)
{
    Tuning t;
    t.offsets = akortFromText(store.readText(settingNames()[Akort]));
    t.ahenk = ahenkFromText(store.readText(settingNames()[Ahenk]));
    return t;
}

void loadSettings(const SettingsStore &store, SettingsTarget &target, SettingsValues &state)
{
    SettingTexts t;
    try {
        t = store.readAll();
    } catch (const Error &) {
        // The tuning and the language are read singly through readText, which skips a bad value
        // instead of throwing. The other fields return to their defaults and the same Error is
        // rethrown.
        state.NoteTuning = readTuning(store);
        // Nothing has been applied yet; the step and the scale still take
        // their defaults so that the next save does not store a step of 0.
        state.TimeStep = DefaultTimeStep;
        state.ViewScale = 0;
        state.PlaySpeed = kNormalSpeed;
        state.SoundDevice.clear();
        state.SoundLatencyMs = 0;
        state.Usul.clear();
        state.Tempo = DefaultTempo;
        state.Metronome = false;
        state.CountIn = 0;
        state.Language = readLanguage(store);
        throw;
    }

    // Every non-colour field is set before any colour is converted, so a colour text that throws
    // still leaves the state fully loaded.
    state.TimeStep = readIntOr(t[artirma], DefaultTimeStep);
    state.ViewScale = readIntOr(t[Gorunum], 0);
    state.PlaySpeed = speedFromText(t[Hiz]);
    state.SoundDevice = t[SesAygiti].trimmed();
    state.SoundLatencyMs = latencyFromText(t[Gecikme]);
    state.NoteTuning.offsets = akortFromText(t[Akort]);
    state.NoteTuning.ahenk = ahenkFromText(t[Ahenk]);
    state.Usul = t[UsulName].trimmed();
    state.Tempo = tempoFromText(t[Tempo]);
    state.Metronome = metronomeFromText(t[Metronom]);
    state.CountIn = countInFromText(t[SayimOncesi]);
    state.Language = languageFromText(t[Dil]);
    target.setTimeCaptions(state.TimeStep);

    // Each colour is converted when it is applied, so a bad text stops the
    // load there and leaves the ones before it in place.
    if (!t[kc].isEmpty())
        target.setWindowColor(textToColor(t[kc]));
    // The one stored text feeds both panels; saving reads it back from the change panel alone.
    if (!t[ir].isEmpty()) {
        target.setChangePanelColor(textToColor(t[ir]));
        target.setMessagePanelColor(textToColor(t[ir]));
    }
    if (!t[zr].isEmpty())
        target.setPadColor(textToColor(t[zr]));
    if (!t[lz].isEmpty())
        target.setListColor(textToColor(t[lz]));
    if (!t[ly].isEmpty())
        target.setListTextColor(textToColor(t[ly]));
    if (!t[by].isEmpty())
        target.setAllButtonsTextColor(textToColor(t[by]));
    if (!t[bz].isEmpty())
        target.setAllButtonsFaceColor(textToColor(t[bz]));
}

// Fills all nineteen slots before the single writeAll call, so every stored value is replaced
// together.
std::optional<Error> saveSettings(const SettingsStore &store, const SettingsTarget &target,
                                  const SettingsValues &state)
{
    SettingTexts t;
    t[kc] = colorToText(target.windowColor());
    t[ir] = colorToText(target.changePanelColor());
    t[zr] = colorToText(target.padColor());
    // Only the note-button colours are read here, while loading writes the same two texts to every
    // pad button.
    t[by] = colorToText(target.noteButtonTextColor());
    t[bz] = colorToText(target.noteButtonFaceColor());
    t[lz] = colorToText(target.listColor());
    t[ly] = colorToText(target.listTextColor());
    t[artirma] = QString::number(state.TimeStep);
    t[Gorunum] = QString::number(state.ViewScale);
    // A speed that fails isPlaySpeed is written as kNormalSpeed; tempo and count-in below are
    // limited the same way their readers limit them.
    t[Hiz] = QString::number(isPlaySpeed(state.PlaySpeed) ? state.PlaySpeed : kNormalSpeed);
    t[SesAygiti] = state.SoundDevice;
    t[Gecikme] = latencyToText(state.SoundLatencyMs);
    t[Akort] = akortText(state.NoteTuning.offsets);
    t[Ahenk] = ahenkText(state.NoteTuning.ahenk);
    t[UsulName] = state.Usul;
    t[Tempo] = QString::number(isTempo(state.Tempo) ? state.Tempo : DefaultTempo);
    t[Metronom] = state.Metronome ? QStringLiteral("1") : QStringLiteral("0");
    t[SayimOncesi] = QString::number(state.CountIn >= 0 && state.CountIn <= MaxCountIn ? state.CountIn : 0);
    t[Dil] = languageFromText(state.Language);
    return store.writeAll(t);
}

} // namespace sev
