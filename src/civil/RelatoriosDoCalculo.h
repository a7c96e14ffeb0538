#pragma once
// How the civil calculation window opens its two reports.

namespace quintara {

// Registers the summary and statement windows as the calculation window's reports ("&Resumo", "Detalhado" and the
// PDF panel). Called once at start-up, with the other module registrations.
void registraRelatoriosCivis();

} // namespace quintara
