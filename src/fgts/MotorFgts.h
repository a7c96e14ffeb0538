#pragma once
// The FGTS revision: an account's statement replayed month by month up to a final date, crediting each month the
// JAM that the account should have earned (the chosen index table plus the typed interest rate) and, side by side,
// the JAM the bank credits by its own factors (table 111). Pure code: the window loads the account, its entries and
// the two index series once, and the run never touches the database.

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace quintara {

// An entry's kind, as PARCELAFGTS.Tipo stores it ("1", "2").
enum class TipoLancamentoFgts : char {
    Outro = 0,       // any other stored text: the entry carries no amount
    Credito = '1',
    Debito = '2',
};
// The kind of a stored Tipo, taken exactly as stored.
TipoLancamentoFgts TipoLancamentoFgtsDe(const QString& tipo);

// One row of PARCELAFGTS.
struct LancamentoFgts {
    int numero = 0;
    TipoLancamentoFgts tipo = TipoLancamentoFgts::Outro;
    QDate data;
    double valor = 0;    // the amount: a debit always subtracts it; a credit keeps its own sign (a reversal)
    QString historico;
};

// One row of PROCESSOFGTS with its entries.
struct ContaFgts {
    QString Identificacao;
    QString NomeTitular;
    QDate DataAbertura;
    QString NomeBanco;
    QString NomeAgencia;
    QString NroConta;
    int TipoCalculo = 0;           // 0 simple revision; any other value compares with the bank's crediting
    QString Registrodia10 = QStringLiteral("N");
    QList<LancamentoFgts> lancamentos;

    bool comparativo() const { return TipoCalculo != 0; }
};

// The table of the bank's crediting factors, which the comparison and the summary print beside the revision.
inline constexpr int CodigoTabelaCEF = 111;

// A monthly value of an index table (INDICE.DataTabela, INDICE.Percentual).
struct ValorIndice {
    QDate data;
    double percentual = 0;
};

// The items of the fee incidence list, in its order.
enum class IncidenciaHonorarios { Sem = 0, SaldoFinal = 1, TotalDebito = 2, DiferencaCEF = 3 };

// The window's parameters and the series the run reads.
struct ParametrosFgts {
    QDate dataFinal;                 // the month of this date is not processed
    double TaxaJuros1 = 0;           // percent a year
    double PercHonorarios = 0;
    double ValorFixoHonorarios = 0;
    double SaldoFinalCEF = 0;
    IncidenciaHonorarios incidencia = IncidenciaHonorarios::Sem;

    QString nomeTabela;              // TABELA.Nome of the chosen table
    int codigoTabela = 0;            // TABELA.Codigo of the chosen table
    QString nomeTabelaCEF;           // TABELA.Nome of table 111
    QList<ValorIndice> indices;      // the chosen table's rows (monthly percentages)
    QList<ValorIndice> fatoresCEF;   // table 111: the bank's monthly JAM factors (fractions)

    // Texts of the window's boxes, as the description lines quote them.
    QString textoJuros;              // EditJuros
    QString textoUnidadeJuros = QStringLiteral("ao ano");   // cbxtaxajuros
    QString textoIncidencia;         // the incidence list's text

    static QStringList itensIncidencia();
};

// One line of the revision statement (AuxMemData). An amount that the line does not carry is empty.
struct LinhaFgts {
    enum class Tipo { Lancamento, SaldoAnterior, Jam };
    Tipo tipo = Tipo::Lancamento;
    QDate DataDeposito;
    int numero = 0;
    QString Historico;
    std::optional<double> VlrDebito, VlrCredito;
    std::optional<double> PercCorrecao;
    double Saldo = 0;
    std::optional<double> VlrDebitoCEF, VlrCreditoCEF;
    std::optional<double> PercCorrecaoCEF;
    double SaldoCEF = 0;
};

// A closing line of the statement: its label and value.
struct LinhaFechamento {
    QString rotulo;
    double valor = 0;
};

struct ResultadoFgts {
    // False when the run stopped; `mensagem` says why and nothing else is meaningful.
    bool ok = false;
    QString mensagem;

    QList<LinhaFgts> linhas;
    double R = 0, C = 0;             // revision and bank balances at the end
    double CR = 0, DR = 0;           // revision side: credits and debits (entries and JAM rows)
    double CC = 0, DC = 0;           // bank side
    double ValorHonorarios = 0;      // the percentage fee (0 when the fixed fee applies)
    double ValorFixoHonorarios = 0;
    bool honorarioPercentualAplicado = false;
    double Diferenca = 0;            // (R / C - 1) * 100, 100 when C is 0; 0 for a simple revision
    double Total = 0;                // as the account's own report shows it
    double TotalResumo = 0;          // R - C + fees, as the summary shows it for every kind
    double diferencaSaldoCEF = 0;    // value of the "Diferença Saldo da CEF" closing line

    QStringList descricao;           // DadosCalculo
    QList<LinhaFechamento> fechamento;   // FooterFinal / FooterFinalV
};

// The whole run of one account.
ResultadoFgts CalculaContaFgts(const ContaFgts& conta, const ParametrosFgts& p);

// The months a run of the account needs and its tables do not hold: each JAM month M reads the chosen table's row
// of the month before M and table 111's row of M itself. A missing row would credit nothing on its side without a
// word, so the window refuses to run and names them. Months as MesIndice, in order.
struct MesesSemIndiceFgts {
    QList<int> tabela;
    QList<int> fatoresCEF;
    bool vazio() const { return tabela.isEmpty() && fatoresCEF.isEmpty(); }
};
// `comFatoresCEF`: whether the run shows the bank's side (a comparison, or any account of a summary); a simple
// revision of one account prints the revision side alone and does not need table 111.
MesesSemIndiceFgts MesesSemIndice(const ContaFgts& conta, const ParametrosFgts& p, bool comFatoresCEF);
// The message that stops such a run, naming the account, the tables and their months ("02/2010 a 05/2010, 09/2010").
// When the months are missing only after the tables' last rows, it says instead how far the tables reach: the last
// calculation date they allow, the date the balances are corrected to, and where newer values come from.
QString MensagemMesesSemIndice(const ContaFgts& conta, const ParametrosFgts& p, const MesesSemIndiceFgts& m);

// One line of the multi-account summary (AuxMemDataResumo).
struct LinhaResumoFgts {
    QString identificacao;
    double SaldoCEF = 0;
    double Saldo = 0;
    double Diferenca = 0;
    double Honorarios = 0;
    double Honorariossv = 0;
    double total = 0;
};
LinhaResumoFgts LinhaResumo(const ContaFgts& conta, const ResultadoFgts& r);

namespace fgts {
// True when the account number reads as the integer 0 (empty, or zeros only).
bool contaZerada(const QString& nroConta);
} // namespace fgts

} // namespace quintara
