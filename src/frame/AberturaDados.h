#pragma once

namespace quintara {

// Opens the data folder at start-up, saying through the dialogs service what went wrong. A lock that no program
// of this computer holds (another computer's, or a gone program's that could not be taken over) is explained and
// the user is asked whether to take the folder over; "Sim" removes that lock and opens the folder. False when the
// program cannot go on (the message has been shown).
bool abrePastaDeDados();

} // namespace quintara
