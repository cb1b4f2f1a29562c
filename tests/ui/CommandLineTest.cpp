// The forms of the command line that run without a window, through the
// real program: exit codes, what goes to stdout and stderr, and no file
// left behind by a failed export.
#include "document/MidiFile.h"
#include "document/NoteFile.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Outcome {
    int code = -1;
    QString out, err;
};

Outcome sevrinto(const QStringList &arguments)
{
    QProcess p;
    p.start(QStringLiteral(SEVRINTO_EXECUTABLE), arguments);
    EXPECT_TRUE(p.waitForFinished(60000));
    Outcome r;
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

class CommandLineTest : public ::testing::Test {
protected:
    QString path(const char *name) const { return dir.filePath(QString::fromUtf8(name)); }
    void write(const char *name, const QByteArray &bytes)
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QTemporaryDir dir{sevtest::scratchDir() + QStringLiteral("/cli-XXXXXX")};
};

} // namespace

TEST_F(CommandLineTest, HelpAndVersion)
{
    const Outcome help = sevrinto({QStringLiteral("--help")});
    EXPECT_EQ(help.code, 0);
    EXPECT_TRUE(help.out.contains(QStringLiteral("sevrinto --export LİSTE ÇIKTI"))) << help.out.toStdString();
    EXPECT_TRUE(help.err.isEmpty());

    const Outcome version = sevrinto({QStringLiteral("--version")});
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.out, QStringLiteral("Sevrinto 3.3.0.0\n"));
}

TEST_F(CommandLineTest, ExportsEachKindAndBack)
{
    write("tune.znl", "00=0\r\n05=120\r\n12=300\r\n13=40\r\n");
    for (const char *out : {"tune.wav", "tune.flac", "tune.mid", "again.znl"}) {
        const Outcome r = sevrinto({QStringLiteral("--export"), path("tune.znl"), path(out)});
        EXPECT_EQ(r.code, 0) << out << ": " << r.err.toStdString();
        EXPECT_TRUE(r.err.isEmpty()) << out;
        EXPECT_GT(QFileInfo(path(out)).size(), 0) << out;
    }
    EXPECT_EQ(sev::readWholeFile(path("again.znl")), sev::readWholeFile(path("tune.znl")));
    EXPECT_TRUE(sev::readWholeFile(path("tune.wav")).startsWith("RIFF"));
    EXPECT_TRUE(sev::readWholeFile(path("tune.flac")).startsWith("fLaC"));

    // A MIDI file as the input, back to a note list: the same lines.
    const Outcome back = sevrinto({QStringLiteral("--export"), path("tune.mid"), path("back.znl")});
    EXPECT_EQ(back.code, 0) << back.err.toStdString();
    EXPECT_EQ(sev::readWholeFile(path("back.znl")), sev::readWholeFile(path("tune.znl")));
}

TEST_F(CommandLineTest, FailuresSayWhyAndLeaveNothingBehind)
{
    write("tune.znl", "00=0\r\n");
    write("broken.znl", "00=0\r\nxx\r\n");
    write("bad.mid", QByteArray("MThd\0\0\0\6\0\0\0\1\1\xE0MTrk\0\0\0\7\0\x90\x3C", 25));
    QDir(dir.path()).mkdir(QStringLiteral("folder.wav"));
    const struct { const char *name; QStringList args; const char *says; const char *output; } cases[] = {
        {"missing input", {QStringLiteral("--export"), path("none.znl"), path("o1.wav")}, "Cannot open file", "o1.wav"},
        {"unknown type", {QStringLiteral("--export"), path("tune.znl"), path("o2.ogg")}, "bilinmeyen çıktı türü", "o2.ogg"},
        {"bad MIDI", {QStringLiteral("--export"), path("bad.mid"), path("o3.znl")}, "is not a MIDI file that can be read", "o3.znl"},
        {"malformed line", {QStringLiteral("--export"), path("broken.znl"), path("o4.flac")}, "is not a valid integer value", "o4.flac"},
        {"unwritable output", {QStringLiteral("--export"), path("tune.znl"), path("folder.wav")}, "Cannot create file", nullptr},
        {"output in no folder", {QStringLiteral("--export"), path("tune.znl"), path("no/such/o5.mid")}, "Cannot create file", "no/such/o5.mid"},
        {"one file", {QStringLiteral("--export"), path("tune.znl")}, "--export iki dosya", nullptr},
        {"unknown option", {QStringLiteral("--exprot"), path("tune.znl"), path("o6.wav")}, "bilinmeyen seçenek", "o6.wav"},
    };
    for (const auto &c : cases) {
        const Outcome r = sevrinto(c.args);
        EXPECT_EQ(r.code, 1) << c.name;
        EXPECT_TRUE(r.err.startsWith(QStringLiteral("sevrinto: "))) << c.name;
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.says))) << c.name << ": " << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << c.name;
        if (c.output)
            EXPECT_FALSE(QFileInfo::exists(path(c.output))) << c.name;
    }
    // Nothing but what the test made: no temporary files left over.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).size(), 4);
}
