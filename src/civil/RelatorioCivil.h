#pragma once
// The page frame of the civil reports and the assembly of a whole report from an engine run.

#include <QString>

#include "civil/TextoRelatorioCivil.h"
#include "report/Relatorio.h"

namespace quintara {

enum class TipoRelatorioCivil {
    Resumo,      // the summary: entry blocks by kind
    Detalhado,   // the statement: month by month
};

// Texts of the title band, the case block and the footer.
struct CabecalhoRelatorioCivil {
    QString nomeEmpresa;     // `NomeEmpresa`
    QString titulo2;         // `Titulo2` of the preferences
    QString titulo3;         // `Titulo3` of the preferences
    QString rodape;          // `RodapeRelatorio`
    // The case (`PROCESSO`).
    QString identificacao;
    QString secretaria;
    QString requerente;
    QString requerido;
    QString advRequerente;
    QString advRequerido;
    QString tipoDeAcao;
};

// The empty frame: A4 portrait, 10 mm margins; the title band on the first page (fixed title, page number, company,
// two titles, "Empresa" and the printing moment); the case block with its page number on every page; the body
// `Corpo` in Courier New 8; `Rodape` after the body. The statement's header has no `LinhaTaxas` and carries the
// column titles (`CabecalhoColunas`).
Relatorio MolduraRelatorioCivil(TipoRelatorioCivil tipo);

// Fills the title band, the case block and the footer.
void PreencheCabecalhoCivil(Relatorio& r, const CabecalhoRelatorioCivil& c);

// The whole report of one run: frame, header texts, the lines under the case block and the body. The statement's
// body is made from `fonte` while its pages are painted: what `fonte` refers to must outlive the report.
Relatorio MontaRelatorioCivil(TipoRelatorioCivil tipo, const FonteRelatorioCivil& fonte,
                              const CabecalhoRelatorioCivil& cabecalho);

} // namespace quintara
