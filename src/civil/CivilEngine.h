#pragma once

// The civil update engine: brings every entry of a case from its own date to the target date (currency changes,
// correction by a monthly-percentage or an index table, purges), adds interest (simple, compound or SELIC), then
// totals the case with fine and fees.
//
// The engine is pure: the calculation window (or a report) fills an `EntradaCalculoCivil` from its controls and the
// unit's parameter set, a loader fills `DadosCalculoCivil` with one query per table, and `CivilEngine::Executa`
// returns the totals, one row per entry for the results grid and, on request, the trace of every step that the
// summary and statement reports print. Messages are results: the window only shows them.

#include <QDate>
#include <QString>
#include <vector>

#include "calculo/TabelasCalculo.h"
#include "core/Datas.h"

namespace quintara {

// ---- Data of a run ----------------------------------------------------------------------------------------------

// One entry of the case (`PARCELA`).
struct ParcelaCivil {
    int numero = 0;            // `Numero`
    TipoParcela tipo = TipoParcela::Principal;   // `Tipo`
    QDate dataInicial;         // `DataInicial`
    double valor = 0;          // `Valor` (the currency field's ten-thousandths / 10000)
    bool juros = false;        // `Juros` = "S"
    QDate dataJuros;           // `DataJuros`
    bool correcao = true;      // `Correcao` = "S"
    QString historico;         // `Historico`
    bool taxaSelic = false;    // `TaxaSelic` = "S"
    QString nomeJuro;          // `NomeJuro`
};

// One purge of the case (`EXPURGOS`): the month of `dataInicial` takes `valor` percent instead of the table's rate.
struct ExpurgoCivil {
    QDate dataInicial;
    double valor = 0;
};



// Everything a run reads, loaded once.
struct DadosCalculoCivil {
    std::vector<ParcelaCivil> parcelas;    // the case's entries; the engine takes them by kind, then date
    std::vector<ExpurgoCivil> expurgos;    // the case's purges (ties of a date keep this order)
    TabelaIndice tabela;
    std::vector<MudancaMoeda> moedas;      // `MOEDA`, in date order (required: the trace names changes by row)
    std::vector<LinhaIndice> selic;        // the rows of table 14 (monthly SELIC %); summed in date order
};

// The unit's parameter set: the numbers typed in the calculation window.
struct ParametrosCivil {
    double TaxaJuros1 = 0;             // % per rate unit up to the first rate-change date
    double TaxaJuros2 = 0;             // after the first rate-change date
    double TaxaJuros3 = 0;             // after the second rate-change date
    double PercMulta = 0;
    double ValorFixoMulta = 0;         // not 0: replaces the fine
    double PercHonorarios = 0;
    double ValorFixoHonorarios = 0;    // not 0: replaces the fee
    double PercHonorariosSentenca = 0;
    double ValorOutros1 = 0;
    double ValorOutros2 = 0;
};

// The fine base list `CbxIncMulta`: the item's index is the value.
enum class BaseMulta : int {
    Padrao = 0,                // "Padrão"
    Cpc475J = 1,               // "475-J do CPC"
    SobreJuros = 2,            // "Multa Sobre Juros"
    SobreOriginal = 3,         // "Sobre Valor Original (Principal)"
    SobreCorrigido = 4,        // "Sobre Valor Corrigido"
    SobreOriginalJuros = 5,    // "Sobre Valor Original + Juros"
    SobreCorrigidoJuros = 6,   // "Sobre Valor Corrigido + Juros"
};

// The interest kinds of `radgrpjuros`, with their item order as values.
enum class TipoJuros : int {
    Simples = 0,
    Compostos = 1,
};

enum class ModoCalculo {
    Calculo,     // the calculation window: date checks, index freshness notice, empty boxes zeroed
    Relatorio,   // a report recomputing: none of the window's preparation
};

// The snapshot of the calculation window.
struct EntradaCalculoCivil {
    ModoCalculo modo = ModoCalculo::Calculo;
    QDate dataFinal;           // T, from `MaskEditUltima` (invalid when its text is not a date: see DataDeTexto)
    QDate dataJuros1;          // D1, from `RzDateTimeEditJuros1`
    QDate dataJuros2;          // D2, from `RzDateTimeEditJuros2`
    bool primeiroMes = false;              // `CheckBoxInicial` "primeiro mês"
    bool ultimoMes = false;                // `CheckBoxFinal` "último mês"
    bool desconsiderarNegativos = false;   // `CheckBoxIndiceNegativo`
    bool jurosAntesCorrecao = false;       // `CheckBoxJurosAntesCorrecao`
    bool jurosTributarios = false;         // `CheckBoxIsJurosTributarios`
    bool honorariosComMulta = false;       // `CheckBoxHonorarios` "Honorarios c/multa"
    bool proRata = false;                  // `CheckBoxProrata` (hidden in the civil window, always clear)
    UnidadeTaxa unidadeTaxa = UnidadeTaxa::Nenhuma;   // `cbxtaxajuros`
    TipoJuros tipoJuros = TipoJuros::Simples;         // `radgrpjuros`
    BaseMulta baseMulta = BaseMulta::Padrao;   // `CbxIncMulta`
    ParametrosCivil parametros;
    unsigned parametrosVazios = 0;     // ParametroVazio flags (Calculo mode only)
    bool gerarRastro = true;       // false: totals and grid rows only (faster)
    // With gerarRastro: the month-by-month steps (`RastroParcela::passos`) and the rate-change notes as well, for
    // every entry at once. Only the statements print them, and the report windows run without them: the summary
    // needs the entries' figures alone, and the statement walks each entry's months again when it prints it
    // (RastreiaParcela), so that its memory does not grow with the case.
    bool rastroMensal = true;
    // The quick calculation's interest: `TaxaJuros1` before the fixed date 01/01/2003 and `TaxaJuros2` from it
    // (D1, D2 and `TaxaJuros3` unused), periods by the quick reports' month and year counts (whole months and
    // years by elapsed time unless `proRata`), no SELIC, no rate-change notes, and no interest when the interest
    // date is not before T.
    bool jurosRapidos = false;
};

// The fixed date at which the quick calculation's interest changes from the first rate to the second.
QDate DataMudancaJurosRapidos();

// ---- Results ----------------------------------------------------------------------------------------------------

enum class SituacaoCalculo {
    Concluido,          // totals and rows are valid
    DatasInvalidas,     // a date check failed: show `mensagens` in order, then focus `foco`; nothing computed
    TabelaSemIndices,   // the chosen table has no rows: nothing computed
    Interrompido,       // the run met a value it cannot compute with (message names the table or currency change)
};

// The input a message is about; the window focuses its own box for it.
enum class CampoCalculoCivil {
    Nenhum,
    DataFinal,    // T
    DataJuros1,   // D1
    DataJuros2,   // D2
};

// A message for a plain message box; the focus goes to `campo` after it (none when `Nenhum`).
struct MensagemCalculo {
    QString texto;
    CampoCalculoCivil campo = CampoCalculoCivil::Nenhum;
};

// One row of the results grid.
struct ResultadoParcela {
    QString tipo;              // "Principal", "Custas" or "Deduções"
    QDate dataInicial;
    double valor = 0;          // the stored `Valor`
    bool temCorrecao = false;  // correction computed (column empty otherwise)
    double correcao = 0;
    bool temJuros = false;     // interest computed (column empty otherwise)
    double juros = 0;
    QString historico;
};

// How an entry was corrected.
enum class MetodoCorrecao {
    Conversao,      // only converted (on or after the target date, or `Correcao` "N")
    Percentual,     // month by month on a "P" table
    Indice,         // ratio of two index values ("V" or "D")
    Nenhuma,        // `Correcao` "S" on a table of another kind: nothing
};

enum class MetodoJuros { Nenhum, Simples, Compostos, Selic };

// One printed step of an entry's statement.
struct PassoRastro {
    enum class Tipo : quint8 {
        ValorInicial,         // data = `DataInicial`, valor = stored `Valor`, in the entry's simboloInicial
        Mes,                  // a month corrected on a "P" table
        MudancaMoeda,         // a currency change applied
        MudancaJuros,         // a rate-change note of the month walk
        CorrecaoCoeficiente,  // data = T, valor = corrected value (index tables)
    };
    Tipo tipo = Tipo::Mes;
    bool expurgo = false;      // Mes: the month took a purge ("  Exp.") instead of the table ("  Cor.")
    quint8 nota = 0;           // MudancaJuros: 1 (first change date) or 2 (second)
    qint16 dias = 0;           // Mes: days counted of a partial month (0 for a whole month)
    qint16 diasDoMes = 0;      // Mes: that month's length (0 for a whole month)
    int moeda = -1;            // MudancaMoeda: index of the change in DadosCalculoCivil::moedas (see SimboloNovo)
    int divisor = 0;           // MudancaMoeda: its `Divisor`
    QDate data;                // the line's date (Mes: the walk date after the month, or T in the same month;
                               // MudancaMoeda: the change's date)
    QDate mes;                 // Mes, MudancaJuros: the first day of the month concerned
    double taxa = 0;           // Mes: the rate as printed (partial months: rate * dias / diasDoMes);
                               // MudancaJuros: the rate before the change
    double taxaNova = 0;       // MudancaJuros: the rate after the change
    double incremento = 0;     // Mes: the correction's increase in the month, not rounded
    double valor = 0;          // Mes: the increase rounded to cents (printed); MudancaMoeda: the value after the
                               // change (converted value, or value plus correction in the month walk);
                               // ValorInicial, CorrecaoCoeficiente: see above
    double valorAcumulado = 0; // Mes: the statement's running value
};

// The symbols of a MudancaMoeda step: the currency in force before the change ("$$$" before the first change
// of the table) and the change's own symbol.
QString SimboloAnterior(const DadosCalculoCivil& dados, const PassoRastro& passo);
QString SimboloNovo(const DadosCalculoCivil& dados, const PassoRastro& passo);

// One interest segment: `taxa` % per rate unit over `periodos` from `inicio` to `fim` adds `valor` (not rounded).
struct SegmentoJuros {
    QDate inicio;
    QDate fim;
    double taxa = 0;
    double periodos = 0;
    double valor = 0;
};

// Everything the reports print about one entry.
struct RastroParcela {
    int linha = 0;                 // row in the results grid (1 for the first entry)
    int parcela = 0;               // index into DadosCalculoCivil::parcelas
    bool aposDataFinal = false;    // `DataInicial` >= T: only converted, no interest
    MetodoCorrecao correcao = MetodoCorrecao::Conversao;
    QString simboloInicial;        // currency in force at `DataInicial` ("$$$" before the first change)
    QString simboloAtual;          // currency after the changes applied to the entry
    double valorConvertido = 0;    // V
    double valorCorrecao = 0;      // C
    double valorJuros = 0;         // J (rounded)
    double fatorAcumulado = 1;     // "P": product of the index months' factors (purge months excluded)
    double indiceInicial = 0;      // "V"/"D": I(a); 0 when the entry had no index ratio
    double indiceFinal = 0;        // "V"/"D": I(b)
    double valorCorrigido = 0;     // "V"/"D": the rounded corrected value
    MetodoJuros juros = MetodoJuros::Nenhum;
    double baseJuros = 0;          // V + C, or V when interest comes before the correction
    double somaSelic = 0;          // SELIC: the sum of the monthly rates from `DataJuros` to T
    std::vector<SegmentoJuros> segmentos;
    std::vector<PassoRastro> passos;
};

// Fine, fees and grand total.
struct ResultadosCivis {
    double SubTotal1 = 0;
    double SubTotal2 = 0;
    double ValorMulta = 0;
    double ValorHonorarios = 0;
    double ValorHonorariosSentenca = 0;
    double TotalGeral = 0;
};

struct ResultadoCalculoCivil {
    SituacaoCalculo situacao = SituacaoCalculo::Concluido;
    std::vector<MensagemCalculo> mensagens;   // plain message boxes, in order
    CampoCalculoCivil foco = CampoCalculoCivil::Nenhum;   // the input to focus after the messages
    QString avisoIndice;                      // the index freshness notice (MostraAviso); the run continues
    ParametrosCivil parametros;               // the parameter set as the run used it (the empty boxes' variables
                                              // zeroed once the checks passed): the window copies it back into
                                              // its unit variables
    Totalizadores totais;
    ResultadosCivis resultados;
    std::vector<ResultadoParcela> parcelas;   // the results grid's rows, in run order
    std::vector<RastroParcela> rastro;        // when EntradaCalculoCivil::gerarRastro
    QString simboloAtual;                     // the currency symbol the last entry ended in

    bool concluido() const { return situacao == SituacaoCalculo::Concluido; }
};


// Totals, fine and fees after the last entry (the 0,01 floor of a present kind is applied to `t`).
ResultadosCivis FechaTotaisCivis(Totalizadores& t, const ParametrosCivil& p, BaseMulta baseMulta,
                                 bool honorariosComMulta);


// The run.
class CivilEngine {
public:
    CivilEngine(const EntradaCalculoCivil& entrada, const DadosCalculoCivil& dados);
    ResultadoCalculoCivil Executa();
    // One entry walked alone with its whole trace, the month-by-month steps and rate-change notes included, as a run
    // with `gerarRastro` and `rastroMensal` traces it (the steps do not depend on the other entries). The statement
    // expands each entry's months when it prints that entry, so a long case's months are never all held at once.
    // `indice` indexes DadosCalculoCivil::parcelas; `r.linha` is kept. The tables are prepared at the first call.
    // False when the entry cannot be walked (a run over it would have stopped).
    bool RastreiaParcela(int indice, RastroParcela& r);

private:
    // The steps of Executa: the dates' checks, the table's notice and check, the entries' order, the walk of every
    // entry.
    bool confereDatas(ResultadoCalculoCivil& res) const;
    bool confereTabela(ResultadoCalculoCivil& res) const;
    std::vector<int> ordemDasParcelas() const;
    void percorreParcelas(ResultadoCalculoCivil& res, const std::vector<int>& ordem);
    void iniciaCaminhadas(bool passos);
    bool processaParcela(int indice, ResultadoParcela& linha, RastroParcela* r);
    bool preparaTabelas();
    void ConverteMoeda(const ParcelaCivil& p, RastroParcela* r);
    bool CalculaIndice(const ParcelaCivil& p, RastroParcela* r);
    bool CalculaPercentual(const ParcelaCivil& p, RastroParcela* r);
    bool CalculaJuros_simples(const ParcelaCivil& p, RastroParcela* r);
    bool CalculaJuros_CAPITALIZADOS_ano(const ParcelaCivil& p, RastroParcela* r);
    bool CalculaJurosSelic(const ParcelaCivil& p, RastroParcela* r);
    bool calculaJuros(const ParcelaCivil& p, RastroParcela* r, bool compostos);
    void fechaJuros(const ParcelaCivil& p, RastroParcela* r);
    void somaValor(TipoParcela tipo, double v);
    void somaCorrecao(TipoParcela tipo, double c);
    bool divideMoeda(size_t indice, const ParcelaCivil& p);
    size_t primeiraMoedaAPartirDe(qint64 dia) const;
    void notasJuros(int mesIndice, qint64 diaP, RastroParcela* r);
    void interrompe(const QString& texto);

    // The month walk of one entry on a "P" table. It can stop where only whole months without a currency change
    // are left before the last month, and go on after those months were taken for many entries at once.
    struct Caminhada {
        double V = 0;
        double C = 0;
        int ano = 0, mes = 0;     // the month last walked
        int mesP = 0;             // its month index
        qint64 diaP = 0;          // its first day
        qint64 diaQ = 0;          // the walk's date after it
        qint64 diaP4 = 0;         // the walk's end
        size_t im = 0;            // the next currency change (row of `MOEDA`)
        qint64 chg = 0;           // its date
        double fator = 1;         // the trace's product of the index months' factors
        double acumulado = 0;     // the trace's running value
        bool terminada = false;   // start and target in the same month: nothing more to walk
        bool noLote = false;      // stopped before the whole months that corrigeMesesEmLote takes
    };
    // An entry's correction on a "P" table taken before the run, for a run without a trace.
    struct CorrecaoPronta {
        bool pronta = false;
        bool falhou = false;      // the walk stopped (message in erro): the run stops at this entry
        double V = 0;
        double C = 0;
        size_t moeda = 0;         // the currency change the walk stopped before
        QString erro;
    };
    // Where a month's rate of a "P" table comes from.
    enum class TaxaMes : quint8 {
        Nenhuma,   // neither the table nor a purge has the month: no correction in it
        Expurgo,   // a purge of the case
        Tabela,    // the table's row
    };
    TaxaMes taxaDoMes(int mesIndice, double& taxa) const;
    PassoRastro* registraMes(RastroParcela* r, const Caminhada& s, TaxaMes tipo, int mes, qint64 diaLinha, double taxa,
                             int dias, int diasMes, double anterior);
    bool aplicaMoeda(const ParcelaCivil& p, RastroParcela* r, Caminhada& s);
    bool iniciaPercentual(const ParcelaCivil& p, RastroParcela* r, Caminhada& s);
    bool andaMeses(const ParcelaCivil& p, RastroParcela* r, Caminhada& s, bool paraNoLote);
    void corrigeMesesEmLote(std::vector<Caminhada>& caminhadas);
    void preparaPercentuaisEmLote(const std::vector<int>& ordem);

    const EntradaCalculoCivil& m_entrada;
    const DadosCalculoCivil& m_dados;
    ParametrosCivil m_par;
    KitCalculo m_kit;
    Totalizadores m_totais;

    // The target date and its month.
    qint64 m_diaT = 0;
    int m_mesT = 0;
    int m_diasMesT = 0;

    // Month rates of a "P" table with the case's purges, over consecutive month indices from m_mesBase.
    int m_mesBase = 0;
    std::vector<TaxaMes> m_taxaTipo;
    std::vector<double> m_taxaValor;
    int m_mesUltimoInteiro = 0;           // the last month that the walk takes whole
    std::vector<CorrecaoPronta> m_pronta; // by entry (index into DadosCalculoCivil::parcelas)
    size_t m_parcelaAtual = 0;            // the entry the run is at

    // Index values of a "V" or "D" table, in date order.
    std::vector<qint64> m_indiceDia;
    std::vector<double> m_indiceValor;

    std::vector<qint64> m_moedaDia;
    std::vector<qint64> m_selicDia;
    std::vector<double> m_selicValor;

    // Rate-change notes of the statement.
    bool m_notas = false;
    bool m_passos = false;      // the trace takes the month-by-month steps
    int m_mesNota1 = 0;
    qint64 m_diaD2Menos1 = 0;
    int m_mesNota2 = 0;
    bool m_mudouJuros = false;
    bool m_mudouJuros2 = false;
    bool m_notasSuspensas = false;

    // The current entry.
    double m_V = 0;
    double m_C = 0;
    double m_J = 0;
    QString m_simboloAtual;

    bool m_interrompido = false;
    QString m_mensagemErro;
    bool m_rastreiaPronto = false;   // RastreiaParcela has prepared the tables
};

} // namespace quintara
