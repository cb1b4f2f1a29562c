// Saves files for the tests in a process of its own, so a test can run a
// save as another user or kill it in the middle.
//   save_helper <writer name> <path> <size>   one save; prints the error, exit 1 on failure
//   save_helper loop <path> <size>            saves two note lists' bytes in turn until killed
//                                             ("saved" on stdout after the first)
#include "tests/files/Writers.h"

#include "base/AtomicFile.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: save_helper <writer>|loop <path> <size>\n");
        return 2;
    }
    const QString what = QString::fromLocal8Bit(argv[1]);
    const QString path = QString::fromLocal8Bit(argv[2]);
    const qsizetype size = QByteArray(argv[3]).toLongLong();
    if (what == QLatin1String("loop")) {
        // The bytes a save of each list writes, made once, so nearly all of
        // the loop's time is spent inside the writer.
        const QByteArray bytes[2] = {
            sev::encodeLines(sevtest::noteLinesOfSize(size, 5), sev::TextEncoding::Ansi, false),
            sev::encodeLines(sevtest::noteLinesOfSize(size, 7), sev::TextEncoding::Ansi, false)};
        for (unsigned i = 0;; ++i) {
            const QString error = sevtest::errorText([&] { sev::writeFileAtomically(path, bytes[i % 2]); });
            if (!error.isEmpty()) {
                std::printf("%s\n", qPrintable(error));
                return 1;
            }
            if (i == 0) {
                // The parent kills from here on, so its kills land in saves.
                std::printf("saved\n");
                std::fflush(stdout);
            }
        }
    }
    const sevtest::Writer *writer = sevtest::writerNamed(what);
    if (!writer) {
        std::fprintf(stderr, "no writer %s\n", argv[1]);
        return 2;
    }
    const QString error = writer->save(path, size);
    std::printf("%s", qPrintable(error));
    return error.isEmpty() ? 0 : 1;
}
