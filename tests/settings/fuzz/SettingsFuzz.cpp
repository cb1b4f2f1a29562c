// Fuzzes the settings reader: the input is the settings file as it is found
// on disk, read and applied as at start-up. Checked: nothing crashes or
// trips a sanitizer; a failure is the error a command ends with, never
// another exception; every colour that was applied writes and reads back as
// the same colour; the tuning read is within its ranges and writes and reads
// back the same. The same bytes are also read as the file of named tunings,
// whose entries must have names the file can hold and read back alike.
#include "base/Error.h"
#include "settings/ColorText.h"
#include "settings/Settings.h"
#include "settings/SettingsStore.h"
#include "settings/TuningText.h"

#include <QDir>
#include <QFile>
#include <cmath>
#include <cstdlib>
#include <unistd.h>
#include <vector>

using namespace sev;

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

void checkColor(TColor c)
{
    check(textToColor(colorToText(c)) == c);
}

class Target : public SettingsTarget {
public:
    TColor windowColor() const override { return 0; }
    void setWindowColor(TColor c) override { checkColor(c); }
    TColor changePanelColor() const override { return 0; }
    void setChangePanelColor(TColor c) override { checkColor(c); }
    void setMessagePanelColor(TColor c) override { checkColor(c); }
    TColor padColor() const override { return 0; }
    void setPadColor(TColor c) override { checkColor(c); }
    TColor listColor() const override { return 0; }
    void setListColor(TColor c) override { checkColor(c); }
    TColor listTextColor() const override { return 0; }
    void setListTextColor(TColor c) override { checkColor(c); }
    TColor noteButtonTextColor() const override { return 0; }
    TColor noteButtonFaceColor() const override { return 0; }
    void setAllButtonsTextColor(TColor c) override { checkColor(c); }
    void setAllButtonsFaceColor(TColor c) override { checkColor(c); }
    void setTimeCaptions(std::int32_t step) override { captions = timeCaptions(step).allPausesPlus; }
    QString captions;
};

QString scratchFile()
{
    static const QString path =
        QDir::tempPath() + QStringLiteral("/sevrinto-settings-fuzz-%1.ini").arg(::getpid());
    return path;
}

QString scratchFolder()
{
    static const QString path = [] {
        const QString p = QDir::tempPath() + QStringLiteral("/sevrinto-tunings-fuzz-%1").arg(::getpid());
        QDir().mkpath(p);
        return p;
    }();
    return path;
}

void checkTuning(const Tuning &t)
{
    for (double cents : t.offsets)
        check(std::fabs(cents) <= MaxNoteCents + 1e-9);
    check(std::fabs(t.ahenk) <= MaxAhenkCents + 1e-9);
    check(akortFromText(akortText(t.offsets)) == t.offsets);
    check(ahenkFromText(ahenkText(t.ahenk)) == t.ahenk);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    {
        QFile f(scratchFile());
        check(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        check(f.write(reinterpret_cast<const char *>(data), qint64(size)) == qint64(size));
    }
    const SettingsStore store(scratchFile());
    Target target;
    SettingsValues state;
    try {
        loadSettings(store, target, state);
        check(target.captions.endsWith(QString::number(state.TimeStep)));
    } catch (const Error &e) {
        check(!e.detail().isEmpty());
    }
    checkTuning(state.NoteTuning);

    const TuningLibrary library(scratchFolder());
    {
        QFile f(library.location());
        check(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        check(f.write(reinterpret_cast<const char *>(data), qint64(size)) == qint64(size));
    }
    const QList<NamedTuning> named = library.load();
    for (const NamedTuning &t : named) {
        check(TuningLibrary::cleanName(t.name) == t.name);
        checkTuning(Tuning{t.offsets, 0.0});
    }
    check(!library.save(named).has_value());
    const QList<NamedTuning> again = library.load();
    check(again.size() == named.size());
    for (qsizetype i = 0; i < named.size(); ++i)
        check(again[i].name == named[i].name && again[i].offsets == named[i].offsets);
    return 0;
}
