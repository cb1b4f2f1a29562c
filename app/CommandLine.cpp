/*
 * Handles the command-line forms that need no window. runWithoutWindow looks only at the first
 * argument and answers --version before anything else. It then builds a Speaking object, so that
 * --help, --export and error text come out in the user's interface language. --export takes out
 * --no-fit, needs exactly two remaining names, and hands them to runExport, which picks the output
 * kind from the extension, reads the stored tuning and writes the file along one of three paths.
 * Every failure goes through fail(), which puts the program name before the message on the error
 * stream and gives exit code 1.
 */
#include "app/CommandLine.h"

#include "base/Error.h"
#include "document/Exports.h"
#include "resources/app/AppResources.h"
#include "settings/Settings.h"
#include "settings/SettingsStore.h"
#include "ui/ErrorText.h"
#include "ui/Language.h"

#include <QCoreApplication>

#include <new>
#include <optional>

namespace sev {

namespace {

// Gives Qt's tr() the translation context sev::CommandLine without needing a QObject.
struct Words {
    Q_DECLARE_TR_FUNCTIONS(sev::CommandLine)
};

QString helpText()
{
    //: The command line's --help. Keep the option names; the words in capitals name the arguments.
    return Words::tr(
        "Kullanım: sevrinto [DOSYA]\n"
        "          sevrinto --export [--no-fit] LİSTE ÇIKTI\n"
        "\n"
        "Bilgisayar klavyesiyle çalınan bir saz.\n"
        "\n"
        "DOSYA bir nota listesi (*.znl), bir MIDI dosyası (*.mid, *.midi) ya da bir MusicXML\n"
        "dosyası (*.musicxml, *.xml, *.mxl) olabilir;\n"
        "pencere onu açarak başlar.\n"
        "\n"
        "  --export LİSTE ÇIKTI  pencere açmadan LİSTE'yi (nota listesi, MIDI ya da MusicXML)\n"
        "                        ÇIKTI'ya yazar; türü ÇIKTI'nın uzantısından anlaşılır:\n"
        "                        .wav ya da .flac (ses, 48 kHz, 16 bit, stereo), .mid (MIDI),\n"
        "                        .znl (nota listesi). MIDI ve MusicXML ezgileri sazın\n"
        "                        perdelerine uydurulur (aktarım, ahenk, notaların koma\n"
        "                        ayarları) ve nasıl uydurulduğu yazılır; bir MIDI çıktısı\n"
        "                        uydurulmuş perdeleri taşır.\n"
        "  --no-fit              --export ile: uydurmadan, her notayı ayarlardaki akortla\n"
        "                        tablodaki en yakın notaya taşır\n"
        "  --help                bu yardımı gösterir\n"
        "  --version             sürümü gösterir\n"
        "\n"
        "Çıkış kodu: başarıda 0, hatada 1 (hata iletisi standart hata çıkışına yazılır;\n"
        "yarım bir dosya bırakılmaz).\n");
}

// The command line speaks the language the window would: the stored choice,
// else the locale. Qt's translators need an application object, which the
// window-less forms otherwise do without; a plain one is cheap to make.
class Speaking {
public:
    Speaking()
    {
        // An application object is made only when none exists. m_argc and m_argv are members
        // because QCoreApplication keeps referring to them for its whole life.
        if (!QCoreApplication::instance())
            m_app.emplace(m_argc, m_argv);
        initAppResources();
        setInterfaceLanguage(chosenLanguage(readLanguage(SettingsStore())));
    }

private:
    int m_argc = 1;
    // Nine chars hold the eight letters and the terminating null.
    char m_name[9] = "sevrinto";
    char *m_argv[2] = {m_name, nullptr};
    std::optional<QCoreApplication> m_app;
};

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
        return fail(err,
                    Words::tr("\"%1\": bilinmeyen çıktı türü; ÇIKTI .wav, .flac, .mid ya da .znl ile bitmeli.")
                        .arg(output));
    try {
        // The user's tuning, as the window would play and export it.
        const Tuning tuning = readTuning(SettingsStore());
        NoteList list;
        // Inputs that isOutsideTunePath rejects are opened as they are and written with the user's
        // tuning. The other two branches read the written notes and either fit them with bestFit
        // or move each to the nearest note with mapToNearest.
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
                out << Words::tr("%1 nota, tablodaki en yakın notaya taşındı.").arg(tune.moved) << '\n';
                out.flush();
            }
        }
    } catch (const Error &e) {
        // Both Error and std::bad_alloc are caught, so the caller gets a message and exit code 1
        // instead of an escaping exception.
        return fail(err, errorText(e));
    } catch (const std::bad_alloc &) {
        return fail(err, Words::tr("Bellek yetersiz."));
    }
    return 0;
}

} // namespace

std::optional<int> runWithoutWindow(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    if (arguments.isEmpty() || !arguments.first().startsWith(QLatin1String("--")))
        return std::nullopt;
    const QString &option = arguments.first();
    // --version is answered before Speaking is built, so it needs no application object and reads
    // no settings.
    if (option == QLatin1String("--version")) {
        out << "Sevrinto " << ProgramVersion << '\n';
        out.flush();
        return 0;
    }
    const Speaking speaking;
    if (option == QLatin1String("--help")) {
        out << helpText();
        out.flush();
        return 0;
    }
    if (option == QLatin1String("--export")) {
        QStringList files = arguments.mid(1);
        // removeOne drops the first --no-fit wherever it stands, so it may come before, between or
        // after the two names, and fit stays on unless it was there. For example, --export a.mid
        // --no-fit b.wav leaves [a.mid, b.wav] with fit false.
        const bool fit = !files.removeOne(QStringLiteral("--no-fit"));
        if (files.size() != 2)
            return fail(err,
                        Words::tr("--export iki dosya adı ister: --export [--no-fit] LİSTE ÇIKTI (bkz. sevrinto --help)"));
        return runExport(files[0], files[1], fit, out, err);
    }
    return fail(err, Words::tr("bilinmeyen seçenek \"%1\" (bkz. sevrinto --help)").arg(option));
}

} // namespace sev
