#pragma once
// The words of the metronome and the learning modes: the usuls' names as the
// menu shows them (and as the settings keep them), what the status line says
// about what is set, and the lessons' summaries.
#include "music/Lesson.h"

#include <QString>

namespace sev {

// "Aksak 9/8" for the usul of index i; empty for none.
QString usulDisplayName(int usul);
// The usul of a name as shown ("Aksak 9/8"), or of the name alone
// ("Aksak"); -1 for anything else.
int usulFromDisplayName(const QString &name);

// "Aksak 9/8 · 120": the metronome's usul and tempo.
QString metronomeText(int usul, int tempo);

// What is set, for the status line while nothing plays: the speed when it is
// not 100 %, the loop with its marks, the metronome when it is on; empty
// when all is as it comes. Lines count from 1 for the user; -1: no mark.
struct PracticeState {
    int speed = 100;
    bool loop = false;
    qsizetype loopFirst = -1, loopLast = -1;
    bool metronome = false;
    int usul = 0;
    int tempo = 120;
    int loopSpeedUp = 0;
};
QString practiceStateText(const PracticeState &s);

// "1 dk 05 sn", "12,4 sn".
QString durationText(Duration d);
// "+12 ms geç", "-8 ms erken", "tam zamanında".
QString offsetText(double ms);
QString stepSummaryText(const StepLesson::Summary &s);
QString timedSummaryText(const TimedLesson::Summary &s);

} // namespace sev
