#include "app/CommandLine.h"

#include "base/Error.h"
#include "ui/ErrorText.h"
#include "document/Exports.h"
#include "settings/Settings.h"
#include "settings/SettingsStore.h"

#include <new>

namespace sev {

namespace {

const char16_t HelpText[] =
    u"Kullanım: sevrinto [DOSYA]\n"
    u"          sevrinto --export [--no-fit] LİSTE ÇIKTI\n"
    u"\n"
    u"Bilgisayar klavyesiyle çalınan bir saz.\n"
    u"\n"
    u"DOSYA bir nota listesi (*.znl), bir MIDI dosyası (*.mid, *.midi) ya da bir MusicXML\n"
    u"dosyası (*.musicxml, *.xml, *.mxl) olabilir;\n"
    u"pencere onu açarak başlar.\n"
    u"\n"
    u"  --export LİSTE ÇIKTI  pencere açmadan LİSTE'yi (nota listesi, MIDI ya da MusicXML)\n"
    u"                        ÇIKTI'ya yazar; türü ÇIKTI'nın uzantısından anlaşılır:\n"
    u"                        .wav ya da .flac (ses, 48 kHz, 16 bit, stereo), .mid (MIDI),\n"
    u"                        .znl (nota listesi). MIDI ve MusicXML ezgileri sazın\n"
    u"                        perdelerine uydurulur (aktarım, ahenk, notaların koma\n"
    u"                        ayarları) ve nasıl uydurulduğu yazılır; bir MIDI çıktısı\n"
    u"                        uydurulmuş perdeleri taşır.\n"
    u"  --no-fit              --export ile: uydurmadan, her notayı ayarlardaki akortla\n"
    u"                        tablodaki en yakın notaya taşır\n"
    u"  --help                bu yardımı gösterir\n"
    u"  --version             sürümü gösterir\n"
    u"\n"
    u"Çıkış kodu: başarıda 0, hatada 1 (hata iletisi standart hata çıkışına yazılır;\n"
    u"yarım bir dosya bırakılmaz).\n";

QString text(const char16_t *s) { return QString::fromUtf16(s); }

int fail(QTextStream &err, const QString &message)
{
    err << "sevrinto: " << message << '\n';
    err.flush();
    return 1;
}

int runExport(const QString &input, const QString &output, bool fit, QTextStream &out, QTextStream &err)
{
    const auto kind = fileKindOf(output);
    if (!kind)
        return fail(err, text(u"\"%1\": bilinmeyen çıktı türü; ÇIKTI .wav, .flac, .mid ya da .znl ile bitmeli.")
                             .arg(output));
    try {
        // The user's tuning, as the window would play and export it.
        const Tuning tuning = readTuning(SettingsStore());
        NoteList list;
        if (!isOutsideTunePath(input)) {
            openAnyFile(list, input, tuning);
            writeAs(list, output, *kind, tuning);
        } else if (fit) {
            // The fitted tuning goes with the notes into a sound or MIDI
            // file; the user's settings stay as they are.
            const PadFit chosen = bestFit(*readWrittenNotes(input), tuning);
            list.assign(chosen.tune.noteLines);
            writeAs(list, output, *kind, chosen.tuning);
            out << fitText(chosen) << '\n';
            out.flush();
        } else {
            const MappedTune tune = mapToNearest(*readWrittenNotes(input), tuning);
            list.assign(tune.noteLines);
            writeAs(list, output, *kind, tuning);
            if (tune.moved > 0) {
                out << text(u"%1 nota, tablodaki en yakın notaya taşındı.\n").arg(tune.moved);
                out.flush();
            }
        }
    } catch (const Error &e) {
        return fail(err, errorText(e));
    } catch (const std::bad_alloc &) {
        return fail(err, QStringLiteral("Out of memory."));
    }
    return 0;
}

} // namespace

std::optional<int> runWithoutWindow(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    if (arguments.isEmpty() || !arguments.first().startsWith(QLatin1String("--")))
        return std::nullopt;
    const QString &option = arguments.first();
    if (option == QLatin1String("--help")) {
        out << text(HelpText);
        out.flush();
        return 0;
    }
    if (option == QLatin1String("--version")) {
        out << "Sevrinto " << ProgramVersion << '\n';
        out.flush();
        return 0;
    }
    if (option == QLatin1String("--export")) {
        QStringList files = arguments.mid(1);
        const bool fit = !files.removeOne(QStringLiteral("--no-fit"));
        if (files.size() != 2)
            return fail(err, text(u"--export iki dosya adı ister: --export [--no-fit] LİSTE ÇIKTI (bkz. sevrinto --help)"));
        return runExport(files[0], files[1], fit, out, err);
    }
    return fail(err, text(u"bilinmeyen seçenek \"%1\" (bkz. sevrinto --help)").arg(option));
}

} // namespace sev
