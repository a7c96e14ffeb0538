#pragma once
// Small rows for the savings tests: a case, its plan balance rows and a few INDPOUP days.

#include <QDate>
#include <QString>
#include <vector>

namespace pouptest {

struct Dia {
    QDate data;
    double valor = 0;
    double expurgo = 0;
};

// A case of PROCESSOPOUP with the given parties.
void caso(const QString& id, const QString& requerente = QStringLiteral("Maria da Silva"),
          const QString& requerido = QStringLiteral("Banco Exemplo S.A."));
// A balance row of plan `plano`: BaseCalc = valor * pct / 100 as the register stores it.
void saldo(const QString& id, const QString& plano, const QDate& dataInicial, double valor, double pct,
           bool correcao = true, bool juros = true, const QDate& dataJuros = {},
           const QString& historico = QStringLiteral("Saldo da conta"));
// INDPOUP rows.
void dias(const std::vector<Dia>& ds);
// The same day of `meses` consecutive months from `inicio`, with these rates.
std::vector<Dia> mensais(const QDate& inicio, const std::vector<double>& taxas);

} // namespace pouptest
