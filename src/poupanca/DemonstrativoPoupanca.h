#pragma once
// The savings statement's text and page frame. The text renders the trace of a savings run (CorrecaoPoupanca) as
// fixed-width lines; nothing here computes an amount.

#include <QString>
#include <QStringList>

#include "calculo/CabecalhoProcesso.h"
#include "report/Relatorio.h"
#include "poupanca/CorrecaoPoupanca.h"

namespace quintara {

// What the statement prints besides the run: the labels of the two other amounts and the place of the date line.
struct TextosDemonstrativoPoupanca {
    QString cidade;
    QString descricaoOutros1;
    QString descricaoOutros2;
};

// One run as its statement prints it, kept by the calculation window when the run ends: a later edit of a box, the
// register or the preferences never reaches a page of that run.
struct ExecucaoPoupanca {
    EntradaPoupanca entrada;
    ResultadoPoupanca resultado;   // totals, the results grid's rows and the trace of every month
    TextosDemonstrativoPoupanca textos;
    CabecalhoProcesso cabecalho;
};

// The lines of the statement (the text of `memo1`), from the run and the snapshot it ran with.
QStringList TextoDemonstrativoPoupanca(const ResultadoPoupanca& r, const EntradaPoupanca& e,
                                       const TextosDemonstrativoPoupanca& textos);

// The civil page frame with the savings header: the case block, "Cálculo atualizado até", the column titles.
Relatorio MoldeDemonstrativoPoupanca();

} // namespace quintara
