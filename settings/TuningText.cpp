/*
 * Converts note offsets in cents to and from their stored text, and keeps the user's named tunings
 * in a line-based file. centsText and centsFromText handle one value, while akortText and
 * parseAkort join and split NoteCount of them with ";". TuningLibrary::load reads each line
 * through cleanName and parseAkort, and save writes lines back with akortText, so both directions
 * share one format.
 */
#include "settings/TuningText.h"

#include "base/AtomicFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <cmath>

namespace sev {

namespace {
struct Words {
    Q_DECLARE_TR_FUNCTIONS(sev::TuningText)
};
} // namespace

QString centsText(double cents)
{
    // Formats with two decimals, then strips trailing zeros and a bare dot: -45.280 gives
    // "-45.28", 12.5 gives "12.5", 3 gives "3".
    QString text = QString::number(roundCents(cents), 'f', 2);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    // A small negative value prints as "-0.00", and the chops above leave "-0".
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

std::optional<double> centsFromText(const QString &text, double limit)
{
    // At most six integer digits and two decimals, so "12.345", "1,5" and "1e3" fail before any
    // conversion.
    static const QRegularExpression form(QStringLiteral("^\\s*([+-]?[0-9]{1,6}(\\.[0-9]{1,2})?)\\s*$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = m.captured(1).toDouble(&ok); // "C" locale: "." before the decimals
    // The 1e-9 margin accepts a value that lands on the limit after conversion to double.
    if (!ok || !std::isfinite(value) || std::fabs(value) > limit + 1e-9)
        return std::nullopt;
    return roundCents(value);
}

QString akortText(const NoteOffsets &offsets)
{
    QStringList parts;
    for (double cents : offsets)
        parts << centsText(cents);
    return parts.join(QLatin1Char(';'));
}

namespace {
std::optional<NoteOffsets> parseAkort(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(';'));
    // An empty text splits into one empty part, and a trailing ";" adds one more, so both fail the
    // count and the whole tuning is refused.
    if (parts.size() != NoteCount)
        return std::nullopt;
    NoteOffsets offsets{};
    for (int i = 0; i < NoteCount; ++i) {
        const std::optional<double> cents = centsFromText(parts[i], MaxNoteCents);
        if (!cents)
            return std::nullopt;
        offsets[std::size_t(i)] = *cents;
    }
    return offsets;
}
} // namespace

NoteOffsets akortFromText(const QString &text)
{
    // A refused text gives all zeros, never a partly filled array.
    return parseAkort(text).value_or(NoteOffsets{});
}

QString ahenkText(double cents)
{
    return centsText(cents);
}

double ahenkFromText(const QString &text)
{
    return centsFromText(text, MaxAhenkCents).value_or(0.0);
}

TuningLibrary::TuningLibrary(const QString &folder)
    : m_path(folder + QStringLiteral("/Akortlar.ini"))
{
}

QString TuningLibrary::cleanName(const QString &name)
{
    const QString trimmed = name.trimmed();
    // These checks match load, which splits each line at "=" and at line breaks, so such a name
    // could not be read back.
    if (trimmed.isEmpty() || trimmed.contains(QLatin1Char('=')) || trimmed.contains(QLatin1Char('\n'))
        || trimmed.contains(QLatin1Char('\r')))
        return {};
    return trimmed;
}

QList<NamedTuning> TuningLibrary::load() const
{
    QList<NamedTuning> tunings;
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return tunings;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // Only the first "=" splits; a second one lands in the value and makes parseAkort fail.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString name = cleanName(line.left(eq));
        const QString value = line.mid(eq + 1);
        // A line whose offsets do not read is left out, not taken as all zeros.
        const std::optional<NoteOffsets> offsets = parseAkort(value);
        if (name.isEmpty() || !offsets)
            continue;
        // The first line with a given name wins; names are compared case-sensitively.
        bool seen = false;
        for (const NamedTuning &t : tunings)
            seen = seen || t.name == name;
        if (!seen)
            tunings.append(NamedTuning{name, *offsets});
    }
    return tunings;
}

std::optional<Error> TuningLibrary::save(const QList<NamedTuning> &tunings) const
{
    QByteArray bytes;
    for (const NamedTuning &t : tunings)
        bytes += (t.name + QLatin1Char('=') + akortText(t.offsets) + QLatin1Char('\n')).toUtf8();
    const QString folder = QFileInfo(m_path).absolutePath();
    // A folder that cannot be made stops the save before replaceFile is tried; the error names the
    // file and gives the folder as the reason.
    if (!QDir().mkpath(folder))
        return Error(ErrorKind::FileCreate, QDir::toNativeSeparators(m_path),
                     Words::tr("%1 klasörü oluşturulamadı").arg(QDir::toNativeSeparators(folder)));
    if (const std::optional<SaveFailure> failed = replaceFile(m_path, bytes))
        return Error(ErrorKind::FileCreate, QDir::toNativeSeparators(m_path), *failed);
    return std::nullopt;
}

} // namespace sev
