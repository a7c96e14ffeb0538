#pragma once

// The condominium update engine: brings the overdue fees of the chosen units to a final date. Each fee gets a fine
// on its face value, a correction by the chosen index table (ratio of two index values for "V" and "D" tables, month
// by month for a "P" table) and simple or compound interest whose rate changes on 01/01/2003.
//
// Pure: the calculation window fills an `EntradaCalculoCondominio` from its boxes, the loader fills
// `DadosCalculoCondominio` with one query per table, and `CondominioEngine::Executa` returns one result row per fee
// (the window's result set) with the run sums that the statement prints. The index rows, currency changes, the
// freshness notice and the month and year counts are the civil calculation's own (CivilEngine.h, core/Datas.h).

#include <QDate>
#include <QString>
#include <vector>

#include "calculo/TabelasCalculo.h"
#include "core/Datas.h"

namespace quintara {

// One overdue fee (`PARCELACONDO`).
struct ParcelaCondominio {
    QDate dataInicial;         // `DataInicial`, the due date
    double valor = 0;          // `Valor`
    bool juros = true;         // `Juros` = "S"
    QDate dataJuros;           // `DataJuros`
    bool correcao = true;      // `Correcao` = "S"
};

// One unit (`PROCESSOCONDO`) with its fees in `ChaveTipoData` order.
struct UnidadeCondominio {
    QString identificacao;     // `Identificacao`
    QString secretaria;        // `Secretaria`, the condominium's name
    std::vector<ParcelaCondominio> parcelas;
};

// Everything a run reads, loaded once.
struct DadosCalculoCondominio {
    std::vector<UnidadeCondominio> unidades;   // the units taken, in `PROCESSOCONDO` order
    TabelaIndice tabela;                  // the chosen table and its rows
    std::vector<MudancaMoeda> moedas;          // `MOEDA` in date order
};

// The numbers typed in the calculation window.
struct ParametrosCondominio {
    double TaxaJuros1 = 0;                 // rate before 01/01/2003
    double TaxaJuros2 = 0;                 // rate from 01/01/2003
    double PercMulta = 0;                  // fine, percent of the face value
    double PercHonorarios = 0;             // attorney fee, percent
    double ValorFixoHonorarios = 0;        // fixed attorney fee
    double PercHonorariosSentenca = 0;     // expert fee, percent
    double ValorHonorariosPericiais = 0;   // fixed expert fee
    double ValorOutros1 = 0;
    double ValorOutros2 = 0;
};

struct EntradaCalculoCondominio {
    QDate dataFinal;               // F (invalid when `MaskEditUltima` is not a date)
    bool proRata = false;          // `CheckBoxProrata`
    bool aoAno = false;            // `cbxtaxajuros`: false "ao mes", true "ao ano"
    bool compostos = false;        // `radgrpjuros`: "Compostos(Capitalizados)"
    QString textoMulta;            // the cleaned text of `EditMulta` (the result rows' `Multa`)
    ParametrosCondominio parametros;
    unsigned parametrosVazios = 0;     // ParametroVazio flags
    // The fees of a percentage table that meet no currency change are walked together, month by month over all
    // of them, with the same figures as the walk of each fee alone; false walks each alone (tests compare).
    bool emLote = true;
};

// The day the interest rate changes.
inline QDate DataMudancaJurosCondominio() { return QDate(2003, 1, 1); }

// One row of the result set `parcelasMemData`. Currency fields hold four decimals, as the result set stores them.
struct LinhaCondominio {
    QString Apartamento;
    QDate Dataini;
    double ValorOriginal = 0;
    QString Multa;                 // the fine percent as typed
    double ValorMulta = 0;
    double ValorOriMulta = 0;
    double ValorcMulta = 0;
    bool temCorrecao = false;      // a "P" table filled `Correcao`
    // Percentage the value grew by: the corrected value (V + C) against the face value brought to the currency of
    // the final date without cutting (the months compounded). Not filled when that converted face value is under a
    // cent, where no percentage of it means anything.
    double Correcao = 0;
    double Juros = 0;
    double Total = 0;
    // Not in the result set: how the fee was handled (for tests and the trace of a fee).
    double valorConvertido = 0;    // V
    double valorCorrecao = 0;      // C
    double multaCobrada = 0;       // the fine the run charged: its percentage of V + C, in the final currency
    // The currencies: `ValorOriginal`, `ValorMulta` and `ValorOriMulta` are in the fee's own (in force on its due
    // date); V, C, the fine charged, `ValorcMulta`, `Juros` and `Total` in the one in force on the final date.
    QString simboloParcela;
    QString simboloFinal;
    bool convertida = false;       // a currency change lies between the due date and the final date
};

enum class SituacaoCondominio {
    Concluido,
    DataInvalida,       // "Data final inválida !!" or outside the accepted period: nothing computed, focus to the
                        // final date
    TabelaSemIndices,   // "Tabela sem índices cadastrados !": nothing computed
    Interrompido,       // a value that cannot be computed with (message says which)
};

struct ResultadoCalculoCondominio {
    SituacaoCondominio situacao = SituacaoCondominio::Concluido;
    QString mensagem;              // the message box of a run that stopped
    QString avisoIndice;           // the index freshness notice (the run goes on)
    ParametrosCondominio parametros;   // as the run used them (empty boxes zeroed)
    std::vector<LinhaCondominio> linhas;
    double TotalCorrigidoMulta = 0;
    double TotalJuros = 0;
    double TotalDevido = 0;        // the sum of `Total`
    QString simboloFinal;          // the currency of every total: the one in force on the final date

    bool concluido() const { return situacao == SituacaoCondominio::Concluido; }
};

// Which units a run takes (step 5 of the run): every unit when both "Todos" boxes are ticked; otherwise the units
// whose `Secretaria` equals the chosen unit's exactly and, unless "Todos os Aptos/Lojas" is ticked, that unit only.
// No chosen unit (empty `escolhida`) takes none.
struct EscolhaUnidades {
    bool todosCondominios = false;
    bool todosAptos = false;
    QString identificacao;         // the unit chosen in the unit list
    QString secretaria;            // its condominium
};
bool UnidadeEscolhida(const EscolhaUnidades& e, const QString& identificacao, const QString& secretaria);

class CondominioEngine {
public:
    CondominioEngine(const EntradaCalculoCondominio& entrada, const DadosCalculoCondominio& dados);
    ResultadoCalculoCondominio Executa();

private:
    bool prepara();
    void converte(const ParcelaCondominio& p, LinhaCondominio& l);
    bool corrigeIndice(const ParcelaCondominio& p, LinhaCondominio& l);
    bool corrigePercentual(const ParcelaCondominio& p, LinhaCondominio& l);
    double passosMensais(int de, int ate, double C, double V) const;
    double passoDevagar(size_t i, double Cc, double V) const;
    double primeiroMesPercentual(const ParcelaCondominio& p, int mesD) const;
    struct Caminho {
        int inicio;       // the first month walked
        size_t parcela;   // the fee's place in the units' order
        double Cc, Vc, V; // C and V in cents, V in reais
    };
    void caminhaEmLote();
    void caminhaJuntas(std::vector<Caminho>& caminhos, std::vector<double>& Cc, std::vector<double>& Vc);
    void comMultaCorrigida(const ParcelaCondominio& p, LinhaCondominio& l, bool percentual) const;
    long double convertidoSemCorte(const ParcelaCondominio& p) const;
    bool calculaJuros(const ParcelaCondominio& p, LinhaCondominio& l);
    bool divide(size_t moeda, const ParcelaCondominio& p);
    size_t primeiraMoedaAPartirDe(const QDate& d) const;
    double indiceEm(const QDate& d, bool* ok) const;
    bool percentualDoMes(int mesIndice, double* pct) const;
    void interrompe(const QString& texto);

    const EntradaCalculoCondominio& m_entrada;
    const DadosCalculoCondominio& m_dados;
    ParametrosCondominio m_par;
    KitCalculo m_kit;
    QDate m_F;
    std::vector<LinhaIndice> m_linhas;   // the table's rows by date
    int m_mesBase = 0;                   // month index of the first row
    std::vector<quint8> m_temTaxa;       // per month from m_mesBase: a row on the month's first day
    std::vector<double> m_taxa;
    std::vector<double> m_fator;         // the month's rate / 100 (0 without a rate)
    std::vector<double> m_fatorMais1;    // 1 + the month's rate / 100
    // C at the end of the walk of each fee (in the units' order) that caminhaEmLote took; NaN for the others.
    std::vector<double> m_caminhado;
    size_t m_parcelaAtual = 0;           // the fee being computed, in that order
    double m_V = 0;
    double m_C = 0;
    bool m_comMulta = false;        // the fine box was filled
    bool m_interrompido = false;
    QString m_erro;
};

} // namespace quintara
