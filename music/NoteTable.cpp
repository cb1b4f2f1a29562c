/*
 * Builds the note table once, on first use, from a fixed list of rows indexed by code, and formats
 * codes and sound names as text.
 */
#include "music/NoteTable.h"

namespace sev {

namespace {
std::array<NoteInfo, NoteCount> buildTable()
{
    struct Row { const char *action; const char16_t *caption; std::uint16_t key; double hz; int samples; };
    // The row order is the code: row i becomes code i with tag i + 1, so reordering the rows
    // renumbers the notes.
    static const Row rows[NoteCount] = {
        {"DO_K",  u"DO-K",  65,  130.81, 15067},
        {"RE_",   u"RE",    83,  146.83, 13965},
        {"MI_1",  u"Mİ",    68,  164.81, 11760},
        {"FA_",   u"FA",    70,  174.61, 9187},
        {"SOL_K", u"SOL-K", 71,  196.00, 11760},
        {"LA_",   u"LA",    72,  220.00, 11760},
        {"SI_",   u"Sİ",    74,  246.94, 14332},
        {"SOLID", u"SOLID", 75,  207.65, 10290},
        {"DO_I",  u"DO-İ",  76,  261.63, 11760},
        {"RE_I",  u"RE-İ",  186, 293.66, 11025},
        {"SOL_",  u"SOL-",  81,  392.00, 12862},
        {"MI_2",  u"Mİ-2",  87,  329.63, 13965},
        {"DO_",   u"DO-1",  69,  130.81, 18375},
        {"BITIS", u"BİTİŞ", 82,  0.0,    27930},
    };
    std::array<NoteInfo, NoteCount> t{};
    for (int i = 0; i < NoteCount; ++i) {
        const Row &r = rows[i];
        const QString cap = QString::fromUtf16(r.caption);
        // The display line joins the caption and the padded code, e.g. row 0 gives "DO-K (00)".
        t[i] = NoteInfo{i, r.action, i + 1, cap,
                        cap + QStringLiteral(" (") + codeText(i) + QStringLiteral(")"),
                        r.key, r.hz, r.samples};
    }
    return t;
}
} // namespace

const std::array<NoteInfo, NoteCount> &noteTable()
{
    // As a function-local static, the table is built on the first call only, and C++ makes that
    // initialization thread-safe.
    static const std::array<NoteInfo, NoteCount> table = buildTable();
    return table;
}

QString codeText(int code)
{
    QString s = QString::number(code);
    // For example, 5 becomes "05", 13 stays "13", and -1 is already two characters, so it stays
    // "-1".
    if (s.size() == 1)
        s.prepend(QLatin1Char('0'));
    return s;
}

QString soundName(int code)
{
    return QStringLiteral("S") + QString::number(code);
}

} // namespace sev
