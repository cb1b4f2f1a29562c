// Saves files for the tests in a process of its own, so a test can run a
// save as another user or kill it in the middle.
//   save_helper <writer name> <path> <size>   one save; prints the error, exit 1 on failure
//   save_helper loop <path> <lines>           saves two note lists in turn until killed
#include "tests/files/Writers.h"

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
        sev::NoteList lists[2];
        lists[0].assign(sevtest::noteLinesOfSize(size, 5));
        lists[1].assign(sevtest::noteLinesOfSize(size, 7));
        for (unsigned i = 0;; ++i) {
            const QString error = sevtest::errorText([&] { sev::saveNoteFile(lists[i % 2], path); });
            if (!error.isEmpty()) {
                std::printf("%s\n", qPrintable(error));
                return 1;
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
