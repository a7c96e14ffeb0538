#pragma once
// The monthly instalments of a benefit case: a number of minimum wages a month from the first to the last due
// date, the first and last months pro rata by day, an optional 13th-salary row every December and the 1995
// salary bonus. Pure code: the window reads the minimum-wage table once and writes the rows in one transaction.

#include "calculo/GeracaoParcelas.h"
#include "calculo/TabelasCalculo.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace quintara {

struct EntradaGeracaoCJF {
    std::optional<QDate> primeiroVencimento;   // F; empty when the box does not hold a date
    std::optional<QDate> ultimoVencimento;     // L
    std::optional<double> quantidade;          // Q, minimum wages a month
    QString historico;                         // history of the monthly rows (empty becomes " ")
    bool gerar13 = false;                      // "Gerar 13 Salário? "
    bool mesContabil = false;                  // "Considerar Mês Contábil? "
    bool feriasMesInteiro = false;             // "Considerar Mês Inteiro para Calculo das Férias ?"
    bool mesAnterior = true;                   // reference month: the month before the first due month
    QDateTime agora;                           // the present moment
};

// A row to write into PARCELACJF: kind "1", interest and correction "S", interest from its own date.
struct ParcelaGeradaCJF {
    QDate data;
    double valor = 0;   // not rounded: the currency field keeps four decimals
    QString historico;
    bool decimoTerceiro = false;
};

struct ResultadoGeracaoCJF {
    bool ok = false;
    QString mensagem;      // the message that stopped the run
    CampoGeracao foco = CampoGeracao::Nenhum;   // takes the focus after the message
    std::vector<ParcelaGeradaCJF> parcelas;   // in date order; a 13th row after its December row
    int maximoProgresso = 0;
};

// `salarioMinimo`: the rows of the minimum-wage table (PREFER.TabelaMinimo), in date order.
ResultadoGeracaoCJF GeraParcelasCJF(const EntradaGeracaoCJF& e, const std::vector<LinhaIndice>& salarioMinimo);

} // namespace quintara
