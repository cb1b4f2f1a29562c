#pragma once
// The tuning as the settings keep it: `Akort`, the fourteen offsets in cents
// separated by ";" (two decimals at most, "." before them), and `Ahenk`, the
// ahenk in cents. A value that is missing or malformed in any way means no
// offset; it never stops the load. The user's named tunings live in a small
// file beside the settings, one "name=offsets" line each.
#include "base/Error.h"
#include "music/Tuning.h"

#include <QList>
#include <QString>
#include <array>
#include <optional>

namespace sev {

using NoteOffsets = std::array<double, NoteCount>;

// Cents as stored: up to two decimals, no trailing zeros ("-45.28", "0", "12.5").
QString centsText(double cents);
// The stored form of one value: an optional sign, digits, optionally "." and
// up to two more digits, blanks around it allowed; within `limit` either way.
std::optional<double> centsFromText(const QString &text, double limit);

QString akortText(const NoteOffsets &offsets);
// All fourteen offsets, or none at all (every note at its table pitch) when
// the text is not exactly fourteen well-formed offsets within range.
NoteOffsets akortFromText(const QString &text);

QString ahenkText(double cents);
// 0 when the text is not a well-formed ahenk within range.
double ahenkFromText(const QString &text);

struct NamedTuning {
    QString name;
    NoteOffsets offsets{};
};

// The user's named tunings, kept in "Akortlar.ini" in the given folder.
class TuningLibrary {
public:
    explicit TuningLibrary(const QString &folder);
    QString location() const { return m_path; }

    // The tunings in the file, in its order. A missing or unreadable file
    // holds none; a line that is not "name=offsets" is left out, and so is a
    // later line with a name already read.
    QList<NamedTuning> load() const;
    // Replaces the file through the atomic writer. The error when it cannot
    // be written (the old file stays).
    std::optional<Error> save(const QList<NamedTuning> &tunings) const;

    // A name the file can hold: trimmed, not empty, one line, no "=".
    static QString cleanName(const QString &name);

private:
    QString m_path;
};

} // namespace sev
