#pragma once
// The three FGTS revision reports: the statement of a simple revision (frxReport1), the statement compared with
// the bank's crediting (frxReportCEF) and the one-line-per-account summary (frxReportResumo). Each is a template
// of named objects; the revision run fills them by name from its results.

#include "report/Relatorio.h"
#include "fgts/MotorFgts.h"

namespace quintara {

// The title texts every FGTS report carries.
struct TituloFgts {
    QString empresa;   // NomeEmpresa
    QString sub1;      // PREFER.Titulo2
    QString sub2;      // PREFER.Titulo3
    QString rodape;    // RodapeRelatorio
};

namespace RelatoriosFgts {
Relatorio frxReport1();
Relatorio frxReportCEF();
Relatorio frxReportResumo();

void preencheTitulo(Relatorio& r, const TituloFgts& t);
// The description lines, account block, statement rows, totals and closing lines of one account.
// `nomeTipoCalculo`: the name of the account's kind in the calculation-kind list.
void preencheConta(Relatorio& r, const ContaFgts& conta, const ResultadoFgts& res, const QString& nomeTipoCalculo);
// The summary rows, in identifier order.
void preencheResumo(Relatorio& r, QList<LinhaResumoFgts> linhas);

// The account's own template (by its kind), filled.
Relatorio daConta(const ContaFgts& conta, const ResultadoFgts& res, const QString& nomeTipoCalculo,
                  const TituloFgts& t);
Relatorio doResumo(const QList<LinhaResumoFgts>& linhas, const TituloFgts& t);
} // namespace RelatoriosFgts

} // namespace quintara
