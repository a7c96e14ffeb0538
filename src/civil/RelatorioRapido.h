#pragma once
// The page frame of the quick calculation's summary and statement, and the assembly of a whole report from a run.
// The text is the civil reports' pieces (TextoRelatorioCivil: the quick statement's own builder, the summary with
// `rapido`); the frame is a band layout of its own.

#include "civil/RelatorioCivil.h"
#include "civil/TextoRelatorioCivil.h"
#include "report/Relatorio.h"

namespace quintara {

// The fixed line under the case block of both quick reports.
inline const char* const LinhaFixaRapido = "Quintara - Correcao e Atualizacao Monetaria";

// A4 portrait, 10 mm margins. Page header on every page: "Pag:" and the page number, the printing moment, the two
// titles (Arial 10 bold), a thick rule, the case block (Verdana 8), `LinhaTaxas`, the fixed line `LinhaFixa` and its
// rules. The body `Corpo` in Courier New 8. After the body a rule. `QRempresa`, `Reservado` and `Rodape` are kept
// and fillable but never printed; so is the statement's column heading `CabecalhoColunas`.
Relatorio MolduraRelatorioRapido(TipoRelatorioCivil tipo);

// The whole report of one run: frame, titles, case block, rates line and body.
Relatorio MontaRelatorioRapido(TipoRelatorioCivil tipo, const FonteRelatorioCivil& fonte,
                               const CabecalhoRelatorioCivil& cabecalho);

} // namespace quintara
