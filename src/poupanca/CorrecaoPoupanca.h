#pragma once

// The savings correction: brings the amount a bank did not credit on an economic plan (`BaseCalc` of a PARCPOUP
// row) from one month after the plan's anniversary date to a final date by the daily savings yields of INDPOUP,
// through the currency changes of MOEDA, adds interest split at 01/01/2003, then totals with fine and fees.
//
// Pure code: the calculation window and the statement fill an `EntradaPoupanca` from their controls, a loader fills
// `DadosPoupanca` once, and `CorrecaoPoupanca::Executa` returns totals, one row per balance row for the results
// grid and the trace of every month that the statement prints. The statement never computes on its own.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

#include "calculo/TabelasCalculo.h"
#include "core/Datas.h"

namespace quintara {

// What sets one economic plan apart: the register's page and question, and the anniversary dates it accepts.
struct PlanoPoupanca {
    QString letra;            // `TipoPlano`
    QString pagina;           // tab caption
    QString componente;       // objectName of the page
    QString titulo;           // title of the anniversary-day question
    int diaMinimo;
    int diaMaximo;
    int mes;
    int ano;
    double porcentagem;       // default `SaldoPorcentagem`
    QString moeda;            // currency caption
    QString saldo;            // balance caption
    QStringList nota;         // how the default percentage is derived
    QString nomeCalculo;      // item of the calculation window's "Plano"

    QString pergunta() const;
};
const QList<PlanoPoupanca>& PlanosPoupanca();
// A plan by its letter; null for any other letter.
const PlanoPoupanca* PlanoPoupancaDaLetra(const QString& letra);
// An anniversary date of the plan: a day of its range in its month and year. A row dated otherwise cannot exist: the
// register never saves one and the calculation window refuses to run one (LinhaForaDoPlano, before the engine).
bool DataDoPlanoPoupanca(const QString& letra, const QDate& data);
QString MensagemDataForaDoPlano(const QString& letra, const QDate& data);


// One balance row of a savings case (`PARCPOUP`).
struct SaldoPoupanca {
    int numero = 0;
    TipoParcela tipo = TipoParcela::Principal;   // `Tipo` (always Principal from the register)
    QDate dataInicial;            // the plan's anniversary date
    double valor = 0;             // balance at that date
    bool juros = true;            // `Juros` = "S"
    QDate dataJuros;
    bool correcao = true;         // `Correcao` = "S"
    QString historico;
    QString tipoPlano;            // "A" to "F"
    double baseCalc = 0;          // amount to be corrected
    double saldoPorcentagem = 0;
};

// The message naming the first row dated outside its plan (the calculation window then refuses to run and the
// engine is not called); empty when every row has its plan's anniversary date.
QString LinhaForaDoPlano(const std::vector<SaldoPoupanca>& saldos);

// One day of the savings index (`INDPOUP`).
struct DiaPoupanca {
    QDate data;
    double valor = 0;             // the day's yield, in percent
    double expurgo = 0;           // the purge rate of the day (0: none)
};

struct DadosPoupanca {
    std::vector<SaldoPoupanca> saldos;   // in the order of ChaveTipoData (kind, then date)
    std::vector<DiaPoupanca> indices;    // any order; looked up by exact date
    std::vector<MudancaMoeda> moedas;    // in date order
};

// The `ATUALIZAPOUP` parameter set.
struct ParametrosPoupanca {
    double TaxaJuros1 = 0;        // up to 01/01/2003
    double TaxaJuros2 = 0;        // after 01/01/2003
    double PercMulta = 0;
    double PercHonorarios = 0;
    double ValorFixoHonorarios = 0;
    double PercHonorariosSentenca = 0;
    double ValorOutros1 = 0;
    double ValorOutros2 = 0;
};

struct EntradaPoupanca {
    QDate dataFinal;
    bool incluiExpurgos = true;        // "Deseja incluir os 3 expurgos?" reads "SIM"
    bool mesFechadoInicial = false;    // "data inicial"
    bool mesFechadoFinal = false;      // "data final"
    bool proRata = false;              // "Considerar o Pro RataDie"
    UnidadeTaxa unidadeTaxa = UnidadeTaxa::Mes;   // "ao mes" or "ao ano"
    bool jurosCompostos = false;       // "Compostos(Capitalizados)"
    bool multa475J = false;            // "Incidência": "475-J do CPC"
    bool honorariosComMulta = false;
    ParametrosPoupanca parametros;
    // The kit's policy: the calculation's (nine totals) or the statement's (report form).
    PoliticaKit politica = PoliticaKit::Poupanca();
};

// One printed step of a row's correction.
struct PassoPoupanca {
    enum class Tipo { Mes, MudancaMoeda };
    Tipo tipo = Tipo::Mes;
    QDate data;                   // the line's date (end of the period, or the final date)
    QDate inicioPeriodo;          // the period's start: its month is printed as mm/yy
    double percentual = 0;        // PercentualMes
    bool marcaExpurgo = false;    // the purge rate of the day was used and is above 0
    bool mesUnico = false;        // start and final date in the same month
    double valor = 0;             // the "Valor" column: ValorComposto, or C in a single month
    double acumulado = 0;         // V + C after the step
    QString simboloAnterior;      // currency change only
    QString simboloNovo;
    int divisor = 1;
};

// What one balance row went through.
struct RastroPoupanca {
    SaldoPoupanca saldo;
    QDate dataInicioCorrecao;
    bool somenteConversao = true; // no monthly correction (flag off, or start on or after the final date)
    bool noPrazo = true;          // the start lies before the final date (interest and its line possible)
    QString simboloInicial;       // in force at the row's DataInicial
    QString simboloCorrecao;      // in force at DataInicioCorrecao
    double valorInicial = 0;      // V at the start (BaseCalc)
    std::vector<PassoPoupanca> passos;
    bool temJuros = false;
    double V = 0, C = 0, J = 0;
    QString simboloAtual;         // after the last currency change
};

struct ResultadosPoupanca {
    double SubTotal1 = 0;
    double SubTotal2 = 0;
    double ValorMulta = 0;
    double ValorHonorarios = 0;
    double ValorHonorariosSentenca = 0;
    double TotalGeral = 0;
};

enum class SituacaoPoupanca { Concluido, SemParcela, DataInvalida, SemIndices, ResultadoInvalido };

struct ResultadoPoupanca {
    SituacaoPoupanca situacao = SituacaoPoupanca::Concluido;
    Totalizadores totais;          // NonoTotal is TotalSaldo, the balance of the first row
    ResultadosPoupanca resultados;
    std::vector<RastroPoupanca> linhas;
    // Set when the index ends in a month before the final date's (the run goes on).
    QDate ultimoIndice;
    bool indiceDesatualizado = false;
    QString simboloAtual = QStringLiteral("$$$");   // symbol of the last row's end, for the summary
    QString mensagem;              // why a run stopped, when the window has not said it already
    bool concluido() const { return situacao == SituacaoPoupanca::Concluido; }
};


// The currency in which the register asks a plan's balance ("A" Cz$, "B" and "C" NCz$, "D" to "F" Cr$; empty for
// any other letter).
QString MoedaDoPlanoPoupanca(const QString& tipoPlano);

// The day the correction of a plan row starts: the same day one month later.
QDate InicioCorrecaoPoupanca(const QDate& dataInicial);

class CorrecaoPoupanca {
public:
    CorrecaoPoupanca(const EntradaPoupanca& entrada, const DadosPoupanca& dados);
    ResultadoPoupanca Executa();

    // Totals, fine and fees from a run's totals (a kind present never totals below one cent).
    static ResultadosPoupanca FechaTotais(Totalizadores& t, const EntradaPoupanca& e);

private:
    // The rate of a day, and whether the purge rate gave it; false when the day has no row.
    bool taxaDoDia(const QDate& d, double* taxa, bool* expurgo) const;
    void corrige(RastroPoupanca& r);
    void converte(RastroPoupanca& r);
    void juros(RastroPoupanca& r);

    EntradaPoupanca m_e;
    const DadosPoupanca& m_d;
    KitCalculo m_kit;
    std::vector<const DiaPoupanca*> m_porData;   // sorted by date
};

} // namespace quintara
