#pragma once
// What the program sets up before its first window: fonts, Qt's own Turkish
// texts, the look.
class QApplication;

namespace sev {

// Metric-compatible free fonts for the ones the windows were designed with.
void substituteFonts();
// Qt's own Turkish translation, so standard buttons read "Evet", "Hayır",
// "Tamam". Returns false when it is not installed.
bool installTurkishTranslation(QApplication &app);
// The program's look; a failure is reported and the default look stays.
void applyLook(QApplication &app);

} // namespace sev
