// Fuzzes the settings reader: the input is the settings file as it is found
// on disk, read and applied as at start-up. Checked: nothing crashes or
// trips a sanitizer; a failure is the error a command ends with, never
// another exception; every colour that was applied writes and reads back as
// the same colour.
#include "core/Errors.h"
#include "settings/ColorText.h"
#include "settings/Settings.h"
#include "settings/SettingsStore.h"

#include <QDir>
#include <QFile>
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
    } catch (const CommandError &e) {
        check(!e.text().isEmpty());
    }
    return 0;
}
