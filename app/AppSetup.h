#pragma once
// What the program sets up before its first window: fonts, the look.
class QApplication;

#include <thread>

namespace sev {

// Reads the system's font configuration on a thread of its own while the
// application starts: the first text laid out needs it, and reading it takes
// longer than anything else before the first window (dozens of files). Join
// the thread before the first widget; a font looked up meanwhile would read
// it a second time.
std::thread readFontConfigurationAhead();
// Metric-compatible free fonts for the ones the windows were designed with.
void substituteFonts();
// The program's look; a failure is reported and the default look stays.
void applyLook(QApplication &app);

} // namespace sev
