// The real program killed with SIGKILL at random moments while it records
// notes and undoes recordings, started again each time by the same user:
// the work it offers back holds every note played more than a second before
// the kill, in order, with its pause, and nothing that was not played; what
// it brings back saves and opens again.
//
// The number of kills is SEVRINTO_KILL_RUNS (a few by default, to keep the
// suite's time reasonable); SEVRINTO_KILL_SEED repeats a run's random plan.
#include "tests/e2e/E2eFixture.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <csignal>
#include <optional>

using namespace e2e;

namespace {

// The note keys the plan plays and the codes they record.
const QStringList kKeys = {"a", "s", "d", "f", "g", "h", "j", "k", "l"};

struct Note {
    int code;
    int pause; // as meant: the gap from the key before (0 for a recording's first)
};

// One thing the plan does: a note, or an undo (of the newest recording run).
struct Op {
    double at; // seconds after the keys began, as planned
    int key;   // index into kKeys, -1 for undo
    int pause; // for a note
};

// The list a prefix of the plan leaves, on top of `base`.
std::vector<Note> apply(const std::vector<Note> &base, const std::vector<Op> &ops, std::size_t count)
{
    std::vector<Note> list = base;
    std::size_t runStart = list.size();
    bool runOpen = false;
    std::vector<std::size_t> runs; // where this run's recordings began
    for (std::size_t i = 0; i < count; ++i) {
        const Op &op = ops[i];
        if (op.key >= 0) {
            if (!runOpen) {
                runOpen = true;
                runStart = list.size();
                runs.push_back(runStart);
            }
            list.push_back({op.key, op.pause});
        } else {
            // Undo stops the recording and takes away its newest run.
            if (!runs.empty()) {
                list.resize(runs.back());
                runs.pop_back();
            }
            runOpen = false;
        }
    }
    return list;
}

std::optional<std::vector<Note>> parseList(const QByteArray &bytes)
{
    std::vector<Note> notes;
    const QStringList lines = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    static const QRegularExpression line(QStringLiteral("^(\\d\\d)=(\\d+)$"));
    for (const QString &l : lines) {
        const auto m = line.match(l);
        if (!m.hasMatch())
            return std::nullopt;
        notes.push_back({m.captured(1).toInt(), m.captured(2).toInt()});
    }
    return notes;
}

std::string show(const std::vector<Note> &notes)
{
    std::string s;
    for (const Note &n : notes)
        s += std::to_string(n.code) + "=" + std::to_string(n.pause) + " ";
    return s;
}

// The list read back is `expected`: the same notes, each pause within
// `tolerance` ms of the one meant (for notes recorded in this test's runs;
// notes from the saved file must be exact).
bool matches(const std::vector<Note> &got, const std::vector<Note> &expected, std::size_t exactUpTo, int tolerance)
{
    if (got.size() != expected.size())
        return false;
    for (std::size_t i = 0; i < got.size(); ++i) {
        if (got[i].code != expected[i].code)
            return false;
        const int slack = i < exactUpTo ? 0 : (expected[i].pause == 0 ? 0 : tolerance);
        if (std::abs(got[i].pause - expected[i].pause) > slack)
            return false;
    }
    return true;
}

} // namespace

TEST_F(UnderWindowManager, KilledWhileRecordingItsWorkComesBackUpToASecondBeforeTheKill)
{
    const int runs = qEnvironmentVariableIsSet("SEVRINTO_KILL_RUNS") ? qEnvironmentVariableIntValue("SEVRINTO_KILL_RUNS") : 3;
    const quint32 seed = qEnvironmentVariableIsSet("SEVRINTO_KILL_SEED")
                             ? quint32(qEnvironmentVariableIntValue("SEVRINTO_KILL_SEED"))
                             : QRandomGenerator::global()->generate();
    std::cerr << "kill runs " << runs << ", seed " << seed << "\n";
    QRandomGenerator rng(seed);
    // A key's pause as recorded against the gap xdotool meant: on a loaded
    // machine a key event may come late, which lengthens one gap and
    // shortens the next by as much (seen: 84 ms); a journal's fault changes
    // notes or gives another note's pause, not a few ms.
    constexpr int Tolerance = 150;

    std::vector<Note> base;       // the list as the last run saved and opened it
    std::size_t exactUpTo = 0;    // notes that came from a file (their pauses are exact)
    std::vector<Op> lastOps;      // what the last run did, and when it was killed
    std::size_t mustHave = 0, mayHave = 0;
    QString lastFile;
    int offered = 0, noteRuns = 0;

    // One start more than kills: the last start only checks what the last kill left.
    for (int run = 1; run <= runs + 1; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        ProgramRun &p = launch(QStringLiteral("run%1").arg(run));
        QString why;
        // The offer's box takes the focus the moment the window is up.
        const bool started = p.start({}, &why);
        ASSERT_TRUE(started || (run > 1 && !p.window().isEmpty())) << why.toStdString();

        // The work of the killed run, offered back (Geri Yükle is the default).
        // Unsaved work is offered; an undo may have taken the list back to
        // the file as it was opened, which leaves nothing unsaved.
        bool expectOffer = run > 1, mayBeClean = false;
        for (std::size_t k = mustHave; k <= mayHave && run > 1; ++k) {
            const bool clean = apply(base, lastOps, k).size() == base.size();
            expectOffer = expectOffer && !clean;
            mayBeClean = mayBeClean || clean;
        }
        const QString box = run > 1 ? p.waitForWindow(QStringLiteral("^UYARI$"), expectOffer ? 10000 : 2500) : QString();
        if (expectOffer)
            ASSERT_FALSE(box.isEmpty()) << "no offer of the killed run's work";
        if (!box.isEmpty()) {
            ++offered;
            ASSERT_TRUE(p.focus(box));
            ASSERT_TRUE(p.xdo({QStringLiteral("key"), QStringLiteral("Return")}).ok());
            // Saved as it came back, and opened again.
            const QString file = path(QStringLiteral("restored%1.znl").arg(run));
            ASSERT_TRUE(p.keys({QStringLiteral("key"), QStringLiteral("ctrl+s")}));
            const QString dialog = p.waitForWindow(QStringLiteral("^Kaydet"));
            ASSERT_FALSE(dialog.isEmpty()) << "no save dialog";
            ASSERT_TRUE(p.focus(dialog));
            ASSERT_TRUE(p.xdo({QStringLiteral("key"), QStringLiteral("ctrl+a")}).ok()); // the name it offers goes
            ASSERT_TRUE(p.typeIntoDialog(dialog, file));
            ASSERT_TRUE(waitForFile(file, 10000));
            QThread::msleep(200);
            const auto got = parseList(readAll(file));
            ASSERT_TRUE(got) << readAll(file).toStdString();
            bool found = false;
            for (std::size_t k = mustHave; k <= mayHave && !found; ++k)
                found = matches(*got, apply(base, lastOps, k), exactUpTo, Tolerance);
            ASSERT_TRUE(found) << "restored: " << show(*got) << "\nbase: " << show(base) << "\nat least "
                               << show(apply(base, lastOps, mustHave)) << "\nat most "
                               << show(apply(base, lastOps, mayHave));
            base = *got;
            exactUpTo = base.size();
            lastFile = file;
        } else if (run > 1) {
            ASSERT_TRUE(mayBeClean) << "nothing offered, yet notes had to be kept";
        }
        if (box.isEmpty() && !lastFile.isEmpty()) {
            // Nothing unsaved was left: the work is in the file saved last.
            base = *parseList(readAll(lastFile));
            exactUpTo = base.size();
        }
        if (!lastFile.isEmpty()) {
            // Opened under a name of its own, so that the title tells when
            // the open is done (notes played before it would go with it).
            const QString opened = path(QStringLiteral("opened%1.znl").arg(run));
            ASSERT_TRUE(QFile::copy(lastFile, opened));
            ASSERT_TRUE(p.keys({QStringLiteral("key"), QStringLiteral("ctrl+o")}));
            const QString dialog = p.waitForWindow(QString::fromUtf8("^Aç"));
            ASSERT_FALSE(dialog.isEmpty()) << "no open dialog";
            ASSERT_TRUE(p.typeIntoDialog(dialog, opened));
            ASSERT_FALSE(p.waitForWindow(QStringLiteral("^Sevrinto v3\\.3 - opened%1\\.znl$").arg(run)).isEmpty())
                << "the saved list did not open";
        }

        if (run > runs) {
            // Recorded again and closed: asked whether to save, not saved,
            // and the journal goes with a normal end.
            ASSERT_TRUE(p.click(AutoRecordX, AutoRecordY));
            ASSERT_TRUE(p.keys({QStringLiteral("key"), QStringLiteral("a")}));
            QThread::msleep(300);
            ASSERT_TRUE(p.click(StatusX, StatusY)); // ends the recording
            ASSERT_TRUE(p.menu({QStringLiteral("Up"), QStringLiteral("Return")}, &why)) << why.toStdString();
            const QString question = p.waitForWindow(QStringLiteral("^UYARI$"), 5000);
            ASSERT_FALSE(question.isEmpty()) << "closing with a note not saved asked nothing";
            ASSERT_TRUE(p.focus(question));
            ASSERT_TRUE(p.xdo({QStringLiteral("key"), QStringLiteral("Tab"), QStringLiteral("key"), QStringLiteral("space")}).ok());
            ASSERT_TRUE(p.waitForExit(10000));
            EXPECT_EQ(p.exitCode(), 0);
            const QDir state(path(QStringLiteral("user/home/.local/state/Sevrinto")));
            EXPECT_TRUE(state.entryList({QStringLiteral("*.sevj")}, QDir::Files).isEmpty())
                << state.entryList(QDir::Files).join(u' ').toStdString();
            break;
        }

        // Record with now and then an undo, and die at a random moment.
        ASSERT_TRUE(p.click(AutoRecordX, AutoRecordY));
        std::vector<Op> ops;
        QStringList args;
        double t = 0;
        bool first = true;
        const int count = 4 + int(rng.bounded(8));
        for (int i = 0; i < count; ++i) {
            const int gapMs = 150 + int(rng.bounded(350));
            if (!first) {
                t += gapMs / 1000.0;
                args << QStringLiteral("sleep") << QString::number(gapMs / 1000.0, 'f', 3);
            }
            if (!first && rng.bounded(6) == 0) {
                ops.push_back({t, -1, 0});
                args << QStringLiteral("key") << QStringLiteral("ctrl+z");
                first = true; // undo ends the recording: the next note starts one
                continue;
            }
            const int key = int(rng.bounded(int(kKeys.size())));
            ops.push_back({t, key, first ? 0 : gapMs});
            args << QStringLiteral("key") << kKeys[key];
            first = false;
        }
        const double killAt = 0.3 + rng.generateDouble() * (t + 1.5);
        ASSERT_TRUE(p.focus());
        QProcess keys;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_x.display());
        keys.setProcessEnvironment(env);
        QElapsedTimer clock;
        keys.start(QStringLiteral("xdotool"), args);
        clock.start();
        ASSERT_TRUE(keys.waitForStarted(5000));
        while (clock.elapsed() < qint64(killAt * 1000))
            QThread::msleep(5);
        const double killedAt = clock.elapsed() / 1000.0;
        ASSERT_EQ(::kill(pid_t(p.pid()), SIGKILL), 0);
        p.waitForExit(10000);
        keys.kill();
        keys.waitForFinished(3000);

        // What had to be kept: everything planned more than a second before
        // the kill (with a margin for xdotool's start); what may be: what was
        // planned before it.
        mustHave = 0;
        mayHave = 0;
        for (const Op &op : ops) {
            if (op.at + 0.25 < killedAt - 1.0)
                ++mustHave;
            if (op.at < killedAt)
                ++mayHave;
        }
        if (mustHave > 0)
            ++noteRuns;
        lastOps = ops;
    }
    std::cerr << "offered back " << offered << " times; " << noteRuns << " kills came after notes had to be kept\n";
}
