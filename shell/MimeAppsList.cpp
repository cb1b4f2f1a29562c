#include "shell/RegistrationIo.h"

#include <QList>

namespace sev {

namespace {
bool isGroupHeader(const QByteArray &line)
{
    return line.trimmed().startsWith('[');
}

QByteArray keyOf(const QByteArray &line)
{
    const int eq = line.indexOf('=');
    return eq < 0 ? QByteArray() : line.left(eq).trimmed();
}
} // namespace

QByteArray withDefaultApplication(const QByteArray &mimeappsList, const QString &mimeType,
                                  const QString &desktopId)
{
    static const QByteArray group = "[Default Applications]";
    const QByteArray key = mimeType.toUtf8();
    const QByteArray entry = key + '=' + desktopId.toUtf8() + ';';

    QList<QByteArray> lines;
    if (!mimeappsList.isEmpty()) {
        lines = mimeappsList.split('\n');
        if (mimeappsList.endsWith('\n'))
            lines.removeLast(); // the empty piece after the final newline
    }

    int groupAt = -1;
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].trimmed() == group) {
            groupAt = i;
            break;
        }
    }

    if (groupAt < 0) {
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
            lines << QByteArray();
        lines << group << entry;
    } else {
        // The first line of our type is replaced; later ones are dropped, since
        // readers disagree on which duplicate wins.
        int lastEntry = groupAt; // insertion point: after the group's last non-empty line
        bool replaced = false;
        for (int i = groupAt + 1; i < lines.size() && !isGroupHeader(lines[i]);) {
            if (keyOf(lines[i]) == key) {
                if (replaced) {
                    lines.removeAt(i);
                    continue;
                }
                lines[i] = entry;
                replaced = true;
            }
            if (!lines[i].trimmed().isEmpty())
                lastEntry = i;
            ++i;
        }
        if (!replaced)
            lines.insert(lastEntry + 1, entry);
    }
    QByteArray out = lines.join('\n');
    out += '\n';
    return out;
}

} // namespace sev
