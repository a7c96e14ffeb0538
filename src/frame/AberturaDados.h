#pragma once
#include <QString>

namespace quintara {

// Opens the data folder at start-up, saying through the dialogs service what went wrong. A lock that no program
// of this computer holds (another computer's, or a gone program's that could not be taken over) is explained and
// the user is asked whether to take the folder over; "Sim" removes that lock and opens the folder. False when the
// program cannot go on (the message has been shown).
// A database found damaged at start is offered to be rebuilt (ReparaBancoDanificado); "Não" ends the program with
// nothing changed.
bool abrePastaDeDados();

// Damage that the check in the background finds in a large database, once the program is open, is told to the user
// in a message (Database::defineAvisoDeDano).
void instalaAvisoDeDano();

// The question that offers the rebuilding of a damaged database, the same wherever the damage is found; each place
// says before it what was found and after it what "Não" means.
QString PerguntaReconstrucao();

// Rebuilds the damaged database of the data folder (ReparoBanco) while a window says so, then tells the user what
// came back and where the damaged file was kept, or why nothing was done. True when the rebuilt database took the
// place of the damaged one.
bool ReparaBancoDanificado();

} // namespace quintara
