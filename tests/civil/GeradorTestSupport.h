#pragma once
#include "TestSupport.h"
// Cases, entries and purges written straight into the data folder, and read back, for the generator, duplication
// and listing tests.

#include "civil/CivilEngine.h"

#include <QDate>
#include <QString>
#include <vector>

namespace gerteste {

inline constexpr auto d = &testsupport::dataBR;

struct Caso {
    QString identificacao;
    QString secretaria, requerente, requerido, advRequerente, advRequerido, tipoDeAcao;
};
void criaProcesso(const Caso& c);

struct Linha {
    QString tipo = QStringLiteral("1");
    QDate data;
    double valor = 0;
    QString juros = QStringLiteral("S");
    QDate dataJuros;
    QString correcao = QStringLiteral("S");
    QString historico;
    QString taxaSelic = QStringLiteral("N");
    QString nomeJuro;
};
void insereParcela(const QString& id, const Linha& l);
void insereExpurgo(const QString& id, const QDate& data, double valor);

// The case's entries in date order (then kind, then insertion order).
std::vector<Linha> leParcelas(const QString& id);
// The case's purges, in date order.
std::vector<quintara::ExpurgoCivil> leExpurgos(const QString& id);
int contaProcessos(const QString& id);

// What a civil run reads for a case, from the data folder: entries, purges, index table `tabela`, currency changes
// and the SELIC table (14).
quintara::DadosCalculoCivil dadosCivis(const QString& id, int tabela);

// Rows of the minimum-wage table (code 1): removed or all removed.
void removeSalarioMinimo(const QDate& data);
void esvaziaSalarioMinimo();

} // namespace gerteste
