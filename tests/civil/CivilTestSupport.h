#pragma once
// Builders shared by the civil engine tests.

#include <QDate>

#include "TestSupport.h"
#include <QString>
#include <initializer_list>
#include <utility>

#include "civil/CivilEngine.h"

namespace civiltest {

inline constexpr auto d = &testsupport::dataBR;

// A table of the kind stored as `tipo` ('P', 'V', 'D', or another letter) with rows (date, value).
inline quintara::TabelaIndice tabela(QChar tipo, std::initializer_list<std::pair<const char*, double>> linhas,
                                          const char* nome = "TESTE")
{
    quintara::TabelaIndice t;
    t.codigo = 50;
    t.nome = QString::fromUtf8(nome);
    t.tipo = quintara::TipoTabelaDe(QString(tipo));
    for (const auto& l : linhas)
        t.linhas.push_back({d(l.first), l.second});
    return t;
}

// The Brazilian currency changes since 1942.
std::vector<quintara::MudancaMoeda> moedasDoBrasil();

struct P {
    quintara::TipoParcela tipo = quintara::TipoParcela::Principal;
    const char* data = "01/01/2010";
    double valor = 1000.0;
    bool juros = false;
    const char* dataJuros = nullptr;
    bool correcao = true;
    bool selic = false;
    const char* historico = "parcela";
};

inline quintara::ParcelaCivil parcela(const P& p)
{
    quintara::ParcelaCivil x;
    x.tipo = p.tipo;
    x.dataInicial = d(p.data);
    x.valor = p.valor;
    x.juros = p.juros;
    x.dataJuros = p.dataJuros ? d(p.dataJuros) : d(p.data);
    x.correcao = p.correcao;
    x.taxaSelic = p.selic;
    x.historico = QString::fromUtf8(p.historico);
    x.nomeJuro = QStringLiteral("Legais");
    return x;
}

// A calculation-mode snapshot with target date T and the change dates of the window's defaults.
inline quintara::EntradaCalculoCivil entrada(const char* T, const char* d1 = "11/01/2003", const char* d2 = "01/01/2030")
{
    quintara::EntradaCalculoCivil e;
    e.dataFinal = d(T);
    e.dataJuros1 = d(d1);
    e.dataJuros2 = d(d2);
    return e;
}

// Two runs of the same case gave the same outcome to the last bit: situation, messages, totals, results, every
// row of the grid and the final currency (a gtest failure names what differs).
void ConfereMesmaExecucao(const quintara::ResultadoCalculoCivil& a, const quintara::ResultadoCalculoCivil& b);

inline quintara::ResultadoCalculoCivil executa(const quintara::EntradaCalculoCivil& e,
                                               const quintara::DadosCalculoCivil& dados)
{
    quintara::CivilEngine motor(e, dados);
    return motor.Executa();
}

} // namespace civiltest
