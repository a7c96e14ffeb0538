#pragma once
#include <QString>

// Pieces the whole-program tests share.
namespace suporteapp {
// Lets the windows settle: pending events and deferred deletions, a few rounds.
void processa();
// A program folder holding the skin file the main window needs to start.
QString pastaComSkin();
// A fresh data folder with the program's modules registered, the table errors reported through the dialogs service,
// and one case ('Z-1', Ana against Beto) to type entries into. Returns false when the case could not be written.
bool programaComUmCaso();
} // namespace suporteapp
