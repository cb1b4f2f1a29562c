#include "ui/PracticeTexts.h"

#include "music/Usul.h"

#include <array>
#include <cmath>

namespace sev {

namespace {
// In the order of usulTable().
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
        parts << QStringLiteral("Hız %") + QString::number(s.speed);
    if (s.loop) {
        QString loop = QString::fromUtf8("Döngü");
        if (s.loopFirst >= 0 || s.loopLast >= 0)
            loop += QLatin1Char(' ') + (s.loopFirst >= 0 ? QString::number(s.loopFirst + 1) : QStringLiteral("1"))
                    + QString::fromUtf8("–") + (s.loopLast >= 0 ? QString::number(s.loopLast + 1) : QStringLiteral("son"));
        if (s.loopSpeedUp > 0)
            loop += QStringLiteral(" (+%") + QString::number(s.loopSpeedUp) + QString::fromUtf8("/tur)");
        parts << loop;
    }
    if (s.metronome)
        parts << QStringLiteral("Usul: ") + metronomeText(s.usul, s.tempo);
    return parts.join(QStringLiteral(" · "));
}

QString durationText(Duration d)
{
    const double seconds = std::chrono::duration<double>(d).count();
    if (seconds < 60.0)
        return QString::number(seconds, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(',')) + QStringLiteral(" sn");
    const long long whole = std::llround(seconds);
    return QString::number(whole / 60) + QStringLiteral(" dk ") + QStringLiteral("%1").arg(whole % 60, 2, 10, QLatin1Char('0'))
           + QStringLiteral(" sn");
}

QString offsetText(double ms)
{
    const long v = std::lround(ms);
    if (v == 0)
        return QString::fromUtf8("tam zamanında");
    if (v > 0)
        return QStringLiteral("+") + QString::number(v) + QString::fromUtf8(" ms geç");
    return QString::number(v) + QString::fromUtf8(" ms erken");
}

QString stepSummaryText(const StepLesson::Summary &s)
{
    return QString::fromUtf8("Adım Adım Öğren %1: %2 nota, yanlış basış %3, süre %4")
        .arg(s.complete ? QString::fromUtf8("bitti") : QString::fromUtf8("durduruldu"))
        .arg(s.notes)
        .arg(s.wrong)
        .arg(durationText(s.taken));
}

QString timedSummaryText(const TimedLesson::Summary &s)
{
    QString text = QString::fromUtf8("Birlikte Çal: %1 nota · tutan %2, kaçan %3, yanlış basış %4")
                       .arg(s.notes)
                       .arg(s.hit)
                       .arg(s.missed)
                       .arg(s.wrong);
    if (s.hit > 0)
        text += QString::fromUtf8(" · ortalama %1 ms, sapma %2 ms")
                    .arg((s.meanMs > 0.5 ? QStringLiteral("+") : QString()) + msText(s.meanMs))
                    .arg(msText(s.spreadMs));
    return text;
}

} // namespace sev
