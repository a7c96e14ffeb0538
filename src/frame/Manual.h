#pragma once
#include <QString>

namespace quintara {

// The manual's first page, in the folder "manual" that the build copies beside the program.
QString CaminhoManual(const QString& pastaPrograma);

// Asks the system (through the dialogs service) to open the manual in its browser; a missing manual or a system that
// cannot open it is told in a message box captioned "Anexos".
void AbreManual(const QString& pastaPrograma);

} // namespace quintara
