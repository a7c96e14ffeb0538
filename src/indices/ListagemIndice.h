#pragma once
#include "VariacaoIndice.h"
#include "report/Relatorio.h"

#include <QDateTime>

namespace quintara {

// What the listing of an index table prints: the rows of the variation table in its current filter (the whole
// table, or the last period shown) with the variation the window computes for them.
struct DadosListagemIndice {
    QString nomeTabela;
    QString nomeEmpresa;
    QString titulo2;
    QString titulo3;
    QString rodape;
    QVector<LinhaVariacao> linhas;
    // The variation could not be computed (a period whose first index level is zero): its columns stay empty.
    bool semVariacao = false;
    QDateTime momento;   // invalid: the moment of printing
};

// The listing "Imprimir" of the index window: A4 portrait, 10 mm margins, the page header on every page, the
// values as a table and the report footer after the last row.
Relatorio montaListagemIndice(const DadosListagemIndice& dados);

} // namespace quintara
