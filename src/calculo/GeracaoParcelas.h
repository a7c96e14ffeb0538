#pragma once

// What every generator of monthly entries shares (the civil alimony and fixed instalments, the benefit's monthly
// series): the due-date steps, the entries to write and what the run tells its window, and the reference tables the
// generators read.

#include "calculo/TabelasCalculo.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace quintara {

// The first day of the due date's month, or of the month before when `mesAnterior`.
QDate MesDeReferencia(const QDate& vencimento, bool mesAnterior);
// 1 - (day(d) * 100 / n) / 100, in floating point; exactly 1 on the first of a month; the sign of a negative
// result is dropped.
double FatorProRataDia(int n, const QDate& d);
// The next due date: the following month with the day of the first due date, lowered until the date exists.
QDate ProximoVencimento(const QDate& atual, int diaDoPrimeiro);

// An entry to write: kind "1", interest and correction "S", interest from its own date.
struct ParcelaGerada {
    QDate data;
    double valor = 0;
    QString historico;
};

// The input a failed check is about; each generator window focuses its own box for it.
enum class CampoGeracao {
    Nenhum,
    Primeiro,     // the first due date
    Ultimo,       // the last due date
    Quantidade,   // minimum wages a month
    Valor,        // the fixed instalment's amount
    Sair,         // nothing typed mends it (a reference table lacks rows): the exit button
};

// What the checks and the generation tell the window.
struct ResultadoGeracao {
    bool ok = false;
    QString mensagem;          // the message that stopped the run
    CampoGeracao foco = CampoGeracao::Nenhum;   // takes the focus after the message
    std::vector<ParcelaGerada> parcelas;
    int maximoProgresso = 0;   // the gauge's maximum
};

// The reference tables the generators read.
struct DadosPensao {
    std::vector<LinhaIndice> salarioMinimo;    // the minimum-wage table, in date order
    QHash<QDate, double> urv;                  // `URV` values by day
    std::vector<MudancaMoeda> moedas;          // in date order
};

// The months ("MM/yyyy") of a series that the minimum-wage table lacks: the alimony and the benefit generators stop
// with this message and write nothing.
QString MensagemSalarioMinimoAusente(const QStringList& meses);

} // namespace quintara
