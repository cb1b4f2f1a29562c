// A note list of 1,000,000 lines in the real main window: time to open it
// with the list pane shown, to save it, to run All + over it with its
// per-line event processing, to undo and redo that walk, and the peak memory
// of the process. Before that, the list and its history alone, with the
// recovery journal kept and without: Open, All +, its undo and redo, and how
// long the journal's thread then needs to have all of it on the disk.
//
//   bench_document [lines]      (offscreen unless QT_QPA_PLATFORM is set)
#include "document/EditHistory.h"
#include "document/Journal.h"
#include "document/JournalWriter.h"
#include "document/NoteFile.h"
#include "document/NoteList.h"
#include "ui/NoteListView.h"
#include "ui/MainWindow.h"
#include "ui/ViewCommands.h"
#include "ui/PlaybackCommands.h"
#include "ui/DocumentCommands.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QRandomGenerator>
#include <QTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

using namespace sev;

namespace {

long peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024; // kilobytes on Linux
}

void report(const char *what, double value, const char *unit, double goal)
{
    std::printf("%-34s %9.3f %-3s (goal <= %g %s) %s\n", what, value, unit, goal, unit,
                value <= goal ? "ok" : "MISSED");
}

QByteArray makeFile(int lines)
{
    QRandomGenerator rng(4);
    QByteArray bytes;
    bytes.reserve(qsizetype(lines) * 10);
    for (int i = 0; i < lines; ++i) {
        const int code = int(rng.bounded(14));
        bytes.append(char('0' + code / 10)).append(char('0' + code % 10)).append('=');
        bytes.append(QByteArray::number(rng.bounded(3000))).append("\r\n");
    }
    return bytes;
}

// A fingerprint of the numeric list, to see that undo and redo put back
// exactly the lines they should.
std::size_t linesHash(const NoteList &list)
{
    std::size_t h = 0;
    for (const QString &line : list.noteLines())
        h = h * 1000003u ^ qHash(line);
    return h;
}

class SilentSink final : public SoundSink {
public:
    void playNoteSound(int, TimePoint, float) override {}
};

struct DocumentFigures {
    double open = 0, walk = 0, undo = 0, redo = 0, durable = 0;
    qint64 journalBytes = 0;
};

DocumentFigures documentFigures(const QList<QString> &lines, const QString &journalFolder)
{
    DocumentFigures f;
    NoteList list;
    EditHistory history(list);
    std::unique_ptr<DocumentJournal> journal;
    if (!journalFolder.isEmpty())
        journal = std::make_unique<DocumentJournal>(list, history, JournalWriter::start(journalFolder));
    QElapsedTimer t;
    t.start();
    list.assign(lines);
    f.open = t.nsecsElapsed() / 1e9;
    t.restart();
    history.shiftAllPauses(PauseShift::Add, 500);
    f.walk = t.nsecsElapsed() / 1e9;
    t.restart();
    history.undo();
    f.undo = t.nsecsElapsed() / 1e9;
    t.restart();
    history.redo();
    f.redo = t.nsecsElapsed() / 1e9;
    if (journal) {
        t.restart();
        journal->flush();
        f.durable = t.nsecsElapsed() / 1e9;
        f.journalBytes = QFile(journal->path()).size();
        journal->discard();
    }
    return f;
}

void printDocumentFigures(const char *label, const DocumentFigures &f)
{
    std::printf("%-22s open %7.3f s  All + %7.3f s  undo %7.3f s  redo %7.3f s", label, f.open, f.walk, f.undo,
                f.redo);
    if (f.journalBytes > 0)
        std::printf("  on disk after %6.3f s, journal %.1f MB", f.durable, double(f.journalBytes) / (1024.0 * 1024.0));
    std::printf("\n");
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int lines = argc > 1 ? QByteArray(argv[1]).toInt() : 1000000;

    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("big.znl"));
    {
        QFile f(input);
        if (!f.open(QIODevice::WriteOnly) || f.write(makeFile(lines)) < 0)
            return 1;
    }

    {
        // The document alone, journal off and on (twice each, the first
        // warms the allocator).
        const QList<QString> fileLines = parseNoteFile(readWholeFile(input)).lines;
        QTemporaryDir journals;
        documentFigures(fileLines, {});
        printDocumentFigures("list, no journal", documentFigures(fileLines, {}));
        documentFigures(fileLines, journals.path());
        printDocumentFigures("list, with journal", documentFigures(fileLines, journals.path()));
    }

    SilentSink sink;
    MainWindow::Options options;
    options.sound = &sink;
    MainWindow form(options);
    form.startUp();
    form.show();
    form.toggleListPane(); // the list pane is open
    app.processEvents();
    NoteList &list = form.notes();
    const long baseMb = peakMegabytes();

    QElapsedTimer t;
    t.start();
    form.ownState().CommandLineOpen = true; // no dialog: the name is given
    form.document().openFromCommandLine(input);
    form.ownState().CommandLineOpen = false;
    app.processEvents();
    form.repaint();
    const double openS = t.nsecsElapsed() / 1e9;
    if (list.count() != lines || form.ui().noteListView->count() != lines)
        return 2;

    const QString output = dir.filePath(QStringLiteral("saved.znl"));
    t.restart();
    saveNoteFile(list, output); // what Save does once the dialog has a name
    const double saveS = t.nsecsElapsed() / 1e9;
    if (QFile(output).size() != QFile(input).size())
        return 3;

    t.restart();
    exportVisibleList(list, dir.filePath(QStringLiteral("export.txt")));
    const double exportS = t.nsecsElapsed() / 1e9;

    form.ownState().TimeStep = 500;
    const QString firstBefore = list.noteLine(0);
    const std::size_t sumBefore = linesHash(list);
    t.restart();
    form.document().shiftAll(true);
    if (form.history().shiftAllRunning()) {
        // A long walk gives the window a turn between its pieces; it ends on
        // the event loop.
        // A loop of its own: quitting the application would close the
        // window, which now asks about the changed list.
        QEventLoop wait;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&form, &wait] {
            if (!form.history().shiftAllRunning())
                wait.quit();
        });
        poll.start(1);
        wait.exec();
    }
    const double walkS = t.nsecsElapsed() / 1e9;
    if (list.noteLine(lines - 1).isEmpty() || list.noteLine(0) == firstBefore)
        return 4;
    const std::size_t sumAfter = linesHash(list);
    const double historyMb = double(form.history().bytes()) / (1024.0 * 1024.0);

    // The walk is one step: undo puts every line back, redo rewrites them again.
    t.restart();
    form.document().undoEdit();
    const double undoS = t.nsecsElapsed() / 1e9;
    if (linesHash(list) != sumBefore || list.count() != lines)
        return 5;
    t.restart();
    form.document().redoEdit();
    const double redoS = t.nsecsElapsed() / 1e9;
    if (linesHash(list) != sumAfter)
        return 6;

    t.restart();
    form.document().resetAllPauses();
    const double resetS = t.nsecsElapsed() / 1e9;

    std::printf("note list of %d lines (%lld bytes), Qt platform %s\n", lines,
                static_cast<long long>(QFile(input).size()), qPrintable(QGuiApplication::platformName()));
    report("open + show", openS, "s", 0.5);
    report("save", saveS, "s", 0.3);
    report("All +", walkS, "s", 0.3);
    report("undo of All +", undoS, "s", 0.5);
    report("peak memory", double(peakMegabytes()), "MB", 250);
    std::printf("%-34s %9.3f s\n", "text export", exportS);
    std::printf("%-34s %9.3f s\n", "redo of All +", redoS);
    std::printf("%-34s %9.3f MB\n", "undo history after All +", historyMb);
    std::printf("%-34s %9.3f s\n", "Reset", resetS);
    std::printf("%-34s %9ld MB\n", "memory before opening", baseMb);
    return 0;
}
