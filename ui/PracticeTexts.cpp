#include "ui/PracticeTexts.h"

#include "music/Usul.h"
#include "ui/CommandMap.h"
#include "ui/Language.h"

#include <QCoreApplication>

#include <array>
#include <cmath>

namespace sev {

namespace {

struct Words {
    Q_DECLARE_TR_FUNCTIONS(sev::PracticeTexts)
};

// The usul names are the same in every language. In the order of usulTable().
const std::array<const char *, UsulCount> kUsulNames = {
    "Nim Sofyan", "Sofyan", "Düyek", "Semai", "Yürük Semai", "Türk Aksağı", "Devr-i Hindi", "Aksak",
    "Ağır Aksak", "Curcuna"};

QString msText(double ms)
{
    return QString::number(std::lround(ms));
}
} // namespace

QString usulDisplayName(int usul)
{
    if (!isUsulIndex(usul))
        return {};
    const Usul &u = usulTable()[std::size_t(usul)];
    return QString::fromUtf8(kUsulNames[std::size_t(usul)]) + QLatin1Char(' ') + QString::number(u.units)
           + QLatin1Char('/') + QString::number(u.unitValue);
}

int usulFromDisplayName(const QString &name)
{
    const QString n = name.trimmed();
    if (n.isEmpty())
        return -1;
    for (int i = 0; i < UsulCount; ++i)
        if (n == usulDisplayName(i) || n == QString::fromUtf8(kUsulNames[std::size_t(i)]))
            return i;
    return -1;
}

QString metronomeText(int usul, int tempo)
{
    return usulDisplayName(usul) + QStringLiteral(" · ") + QString::number(tempo);
}

QString practiceStateText(const PracticeState &s)
{
    QStringList parts;
    if (s.speed != 100)
        parts << Words::tr("Hız %1").arg(percentText(s.speed));
    if (s.loop) {
        QString loop = Words::tr("Döngü");
        if (s.loopFirst >= 0 || s.loopLast >= 0) {
            //: The last line of the list, as the end of a loop.
            const QString last = s.loopLast >= 0 ? QString::number(s.loopLast + 1) : Words::tr("son");
            loop = Words::tr("Döngü %1–%2").arg(s.loopFirst >= 0 ? s.loopFirst + 1 : 1).arg(last);
        }
        if (s.loopSpeedUp > 0)
            loop += Words::tr(" (+%1/tur)").arg(percentText(s.loopSpeedUp));
        parts << loop;
    }
    if (s.metronome)
        parts << Words::tr("Usul: %1").arg(metronomeText(s.usul, s.tempo));
    return parts.join(QStringLiteral(" · "));
}

QString durationText(Duration d)
{
    const double seconds = std::chrono::duration<double>(d).count();
    if (seconds < 60.0) {
        // The decimal mark is the language's: "1,5 sn", "1.5 s".
        return Words::tr("%1 sn").arg(decimalText(seconds, 1));
    }
    const long long whole = std::llround(seconds);
    return Words::tr("%1 dk %2 sn").arg(whole / 60).arg(whole % 60, 2, 10, QLatin1Char('0'));
}

QString offsetText(double ms)
{
    const long v = std::lround(ms);
    if (v == 0)
        return Words::tr("tam zamanında");
    if (v > 0)
        return Words::tr("+%1 ms geç").arg(v);
    return Words::tr("%1 ms erken").arg(v);
}

QString stepSummaryText(const StepLesson::Summary &s)
{
    const QString outcome = s.complete ? Words::tr("bitti") : Words::tr("durduruldu");
    return Words::tr("Adım Adım Öğren %1: %2 nota, yanlış basış %3, süre %4")
        .arg(outcome)
        .arg(s.notes)
        .arg(s.wrong)
        .arg(durationText(s.taken));
}

QString timedSummaryText(const TimedLesson::Summary &s)
{
    QString text = Words::tr("Birlikte Çal: %1 nota · tutan %2, kaçan %3, yanlış basış %4")
                       .arg(s.notes)
                       .arg(s.hit)
                       .arg(s.missed)
                       .arg(s.wrong);
    if (s.hit > 0)
        text += Words::tr(" · ortalama %1 ms, sapma %2 ms")
                    .arg((s.meanMs > 0.5 ? QStringLiteral("+") : QString()) + msText(s.meanMs))
                    .arg(msText(s.spreadMs));
    return text;
}

} // namespace sev
