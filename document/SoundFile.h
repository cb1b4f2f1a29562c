#pragma once
// A note list as a sound file: rendered offline through the engine of live
// playing (48 kHz, 16-bit stereo) and written as WAV or FLAC by libsndfile.
#include "music/Metronome.h"
#include "music/Tuning.h"
#include "document/NoteList.h"

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QString>
#include <optional>

namespace sev {

enum class SoundFormat { Wav, Flac };

// By the name's ending: .wav or .flac (any case); nothing for others.
std::optional<SoundFormat> soundFormatOf(const QString &path);

// The longest tune written: 6 hours (a WAV file cannot hold much more).
constexpr std::int64_t MaxSoundSeconds = 6 * 3600;

// The sound file of these note lines, written into a seekable device (or
// returned as bytes). Lines are read as the player reads them (a malformed
// line throws an Error); a tune longer than MaxSoundSeconds throws
// an Error. The notes sound at the pitches of `tuning`; with the
// metronome on, its strokes sound with the tune from its first note on.
void writeSoundFile(QIODevice &device, const QList<QString> &noteLines, SoundFormat format,
                    const Tuning &tuning = {}, const MetronomePlan &metronome = {});
QByteArray soundFileOf(const QList<QString> &noteLines, SoundFormat format, const Tuning &tuning = {},
                       const MetronomePlan &metronome = {});
// Writes the numeric list's sound through the atomic writer (made whole in
// memory first: about 11.5 MB a minute as WAV).
void saveSoundFile(const NoteList &list, const QString &path, SoundFormat format, const Tuning &tuning = {},
                   const MetronomePlan &metronome = {});

} // namespace sev
