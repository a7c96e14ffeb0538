#pragma once
// The benefit statement: one fixed-width line per instalment of the last benefit run, then the summary with the
// totals, the attorney fee over the fee window and the general total; previewed or exported as a PDF file by the
// program's print mode. It prints the calculation window's last run as that run left it and recomputes nothing.

#include "beneficio/CalculoCJF.h"
#include "calculo/CabecalhoProcesso.h"
#include "calculo/TabelasCalculo.h"
#include "report/Relatorio.h"

#include <QStringList>
#include <vector>

namespace quintara {

// Everything the statement text is made of.
struct DadosDemonstrativoCJF {
    std::vector<LinhaResultadoCJF> linhas;   // the result set, in its order
    TotaisCJF totais;
    QDate dataFinal;                         // F
    QDate inicioHonorarios;                  // fee window, both ends included
    QDate fimHonorarios;
    double PercHonorarios = 0;
    double ValorFixoHonorarios = 0;
    QString nomeTabela;                      // `Nome` of the chosen TABELACJF row
    QString cidade;                          // PREFER.Cidade
    std::vector<MudancaMoeda> moedas;        // MOEDA by date
};

// What the statement of one run prints, taken by the calculation window when the run ends: a later edit of the
// register, the index table, the preferences or a box never reaches a page of that run.
struct ExecucaoDemonstrativoCJF {
    DadosDemonstrativoCJF dados;
    CabecalhoProcesso cabecalho;   // the case as registered (PROCESSOCJF) and the preferences' titles
    double TaxaJuros1 = 0;
    double TaxaJuros2 = 0;
    // The date boxes as they read at the run.
    QString textoDataJuros, textoInicioHonorarios, textoFimHonorarios;
};

struct TextoDemonstrativoCJF {
    QStringList linhas;       // the instalment lines and the summary
    double H = 0;             // the fee base
    double ValorHonorarios = 0;
    double SubTotal1 = 0;
    double TotalGeral = 0;
};

// Composes the text. `simbolo` is the unit's currency symbol: read and updated (by the instalments dated on or
// after the final date).
TextoDemonstrativoCJF MontaDemonstrativoCJF(const DadosDemonstrativoCJF& d, QString& simbolo);

// The band layout TQRDemonstrativoCJF, empty (its labels are filled by name).
Relatorio LayoutDemonstrativoCJF();

// The statement of one run, given as the calculation window kept it; it reads no window and computes nothing.
// `simbolo` is the unit's currency symbol (see MontaDemonstrativoCJF).
class TFormImprimeCJF {
public:
    // Builds the statement and previews it or writes the PDF file (ModoImpressao). Returns the file written
    // ("" for the preview or a cancelled dialog).
    static QString executa(const ExecucaoDemonstrativoCJF& execucao, QString& simbolo, QWidget* pai = nullptr);
    // The report as it would be emitted.
    static Relatorio monta(const ExecucaoDemonstrativoCJF& execucao, QString& simbolo);
};

} // namespace quintara
