#pragma once
// The savings statement's text and page frame. The text renders the trace of a savings run (CorrecaoPoupanca) as
// fixed-width lines; nothing here computes an amount.

#include <QString>
#include <QStringList>

#include "report/Relatorio.h"
#include "poupanca/CorrecaoPoupanca.h"

namespace quintara {

// What the statement prints besides the run: the labels of the two other amounts and the place of the date line.
struct TextosDemonstrativoPoupanca {
    QString cidade;
    QString descricaoOutros1;
    QString descricaoOutros2;
};

// The lines of the statement (the text of `memo1`), from the run and the snapshot it ran with.
QStringList TextoDemonstrativoPoupanca(const ResultadoPoupanca& r, const EntradaPoupanca& e,
                                       const TextosDemonstrativoPoupanca& textos);

// The civil page frame with the savings header: the case block, "Cálculo atualizado até", the column titles.
Relatorio MoldeDemonstrativoPoupanca();

} // namespace quintara
