/*
 * Runs a civil-case calculation: Executa checks the dates and the index table, builds per-run
 * lookup tables (currency change days, SELIC rows, monthly rates or index rows), then walks the
 * entries in kind-then-date order, converting currency, correcting by percentage or by index and
 * adding interest, before closing fine, fees and totals. Members carry one entry's figures (m_V,
 * m_C, m_J, the current symbol) and the run's totals and first error message, so processaParcela
 * needs preparaTabelas and iniciaCaminhadas to have run first. Without a trace, percentage
 * corrections of all entries are computed ahead, with their common whole months advanced together.
 * RastreiaParcela replays one entry with a step trace, preparing the same tables on first use.
 */
#include "civil/CivilEngine.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/Money.h"
#include "core/Texto.h"

namespace quintara {

namespace {

using ld = long double;

// The walk's "no further currency change": later than any day, so that no target date reaches it.
const qint64 kSemMudanca = std::numeric_limits<qint64>::max();

// Dates in messages are shown as day/month/four-digit year.
QString dataCurta(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

} // namespace

// ---- Totals, fine and fees --------------------------------------------------------------------------------------


ResultadosCivis FechaTotaisCivis(Totalizadores& t, const ParametrosCivil& p, BaseMulta baseMulta,
                                 bool honorariosComMulta)
{
    // The shared subtotals give SubTotal1, SubTotal2, fees and a default fine; the switch below
    // may replace only the fine.
    const SubtotaisCalculo s =
        FechaSubtotais(t, p.PercMulta, p.ValorFixoHonorarios, p.PercHonorarios, honorariosComMulta);
    ResultadosCivis r;
    r.SubTotal1 = s.SubTotal1;
    r.SubTotal2 = s.SubTotal2;
    r.ValorMulta = s.ValorMulta;
    r.ValorHonorarios = s.ValorHonorarios;

    // Every chosen base takes PercMulta percent of it; with PercMulta 10 and TotalJurosPrincipal
    // 500, SobreJuros gives a fine of 50.
    const ld m = p.PercMulta;
    switch (baseMulta) {
    case BaseMulta::Cpc475J:
        // This base counts the fees as well: SubTotal2 1000 plus fees 100 at 10% gives 110.
        r.ValorMulta = Guardado((Estendido(r.SubTotal2) + r.ValorHonorarios) * m / 100.0L);
        break;
    case BaseMulta::SobreJuros:
        r.ValorMulta = Guardado(Estendido(t.TotalJurosPrincipal) * m / 100.0L);
        break;
    case BaseMulta::SobreOriginal:
        r.ValorMulta = Guardado(Estendido(t.TotalPrincipal) * m / 100.0L);
        break;
    case BaseMulta::SobreCorrigido:
        r.ValorMulta = Guardado(Estendido(t.TotalCorrecaoPrincipal) * m / 100.0L);
        break;
    case BaseMulta::SobreOriginalJuros:
        r.ValorMulta = Guardado((Estendido(t.TotalPrincipal) + t.TotalJurosPrincipal) * m / 100.0L);
        break;
    case BaseMulta::SobreCorrigidoJuros:
        r.ValorMulta =
            Guardado((Estendido(t.TotalCorrecaoPrincipal) + t.TotalJurosPrincipal) * m / 100.0L);
        break;
    default: // "Padrão" (or no item chosen): the rounded fine on SubTotal1 stays
        break;
    }
    // A nonzero fixed fine replaces whatever any base computed, including the default.
    if (p.ValorFixoMulta != 0)
        r.ValorMulta = p.ValorFixoMulta;

    // The sentence fees are a percentage of SubTotal1 plus the ordinary fees: 1000 + 100 at 10%
    // gives 110.
    r.ValorHonorariosSentenca =
        Guardado((Estendido(r.SubTotal1) + r.ValorHonorarios) * p.PercHonorariosSentenca / 100.0L);
    // The grand total adds fees, SubTotal2, the fine, both "other" amounts and the sentence fees,
    // summed in extended precision and stored once.
    r.TotalGeral = Guardado(Estendido(r.ValorHonorarios) + r.SubTotal2 + r.ValorMulta + p.ValorOutros1
                                       + p.ValorOutros2 + r.ValorHonorariosSentenca);
    return r;
}


// The symbol in force before the trace step's currency change: change i replaces the symbol of row
// i-1, so change 0 (or an index out of range) falls back to "$$$".
QString SimboloAnterior(const DadosCalculoCivil& dados, const PassoRastro& passo)
{
    if (passo.moeda <= 0 || passo.moeda > static_cast<int>(dados.moedas.size()))
        return QStringLiteral("$$$");
    return dados.moedas[static_cast<size_t>(passo.moeda) - 1].simbolo;
}

// The symbol the step's change brings in is that row's own; an index outside the rows gives an
// empty string.
QString SimboloNovo(const DadosCalculoCivil& dados, const PassoRastro& passo)
{
    if (passo.moeda < 0 || passo.moeda >= static_cast<int>(dados.moedas.size()))
        return {};
    return dados.moedas[static_cast<size_t>(passo.moeda)].simbolo;
}



// The quick-interest mode splits its two rates at this fixed date (see calculaJuros).
QDate DataMudancaJurosRapidos() { return QDate(2003, 1, 1); }

// ---- The run ----------------------------------------------------------------------------------------------------

CivilEngine::CivilEngine(const EntradaCalculoCivil& entrada, const DadosCalculoCivil& dados)
    : m_entrada(entrada), m_dados(dados), m_par(entrada.parametros),
      m_kit(entrada.jurosRapidos ? PoliticaKit::RelatoriosRapidos() : PoliticaKit::Civil(), entrada.proRata)
{
}

// Only the first message of a run is kept; later calls still leave the run stopped but do not
// overwrite it.
void CivilEngine::interrompe(const QString& texto)
{
    if (!m_interrompido) {
        m_interrompido = true;
        m_mensagemErro = texto;
    }
}

// Builds the lookup tables the walks search: change days, SELIC rows, and either monthly rate
// slots (percentage tables) or sorted index rows (value tables). False only when the currency rows
// are out of date order.
bool CivilEngine::preparaTabelas()
{
    const TabelaIndice& tab = m_dados.tabela;
    const TipoTabela tipo = tab.tipo;

    // Julian days of the currency changes, one per row, so binary searches by day return the row
    // index the trace uses.
    m_moedaDia.clear();
    m_moedaDia.reserve(m_dados.moedas.size());
    for (const MudancaMoeda& m : m_dados.moedas)
        m_moedaDia.push_back(m.data.toJulianDay());
    // The trace names a change by its row, so the rows cannot be reordered here: the loader reads them by date.
    if (!std::is_sorted(m_moedaDia.begin(), m_moedaDia.end())) {
        interrompe(QStringLiteral("A tabela de mudanças de moeda não está em ordem de data !!"));
        return false;
    }

    // Rows by date, whatever order the loader gave them in.
    auto ordena = [](const std::vector<LinhaIndice>& linhas, std::vector<qint64>& dias, std::vector<double>& valores) {
        std::vector<std::pair<qint64, double>> pares;
        pares.reserve(linhas.size());
        for (const LinhaIndice& l : linhas)
            if (l.data.isValid())
                pares.emplace_back(l.data.toJulianDay(), l.valor);
        std::stable_sort(pares.begin(), pares.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        dias.clear();
        valores.clear();
        dias.reserve(pares.size());
        valores.reserve(pares.size());
        for (const auto& [dia, valor] : pares) {
            dias.push_back(dia);
            valores.push_back(valor);
        }
    };
    // SELIC rows are kept sorted by day for CalculaJurosSelic's lower_bound scan.
    ordena(m_dados.selic, m_selicDia, m_selicValor);

    // Rows of a percentage table not dated on the first of a month are ignored, both for the span
    // and for the rates.
    if (tipo == TipoTabela::Percentual) {
        // One slot per month from the earliest to the latest month that a row or a purge names.
        int menor = std::numeric_limits<int>::max(), maior = std::numeric_limits<int>::min();
        for (const LinhaIndice& l : tab.linhas) {
            if (l.data.isValid() && l.data.day() == 1) {
                menor = std::min(menor, MesIndice(l.data));
                maior = std::max(maior, MesIndice(l.data));
            }
        }
        for (const ExpurgoCivil& e : m_dados.expurgos) {
            if (e.dataInicial.isValid()) {
                menor = std::min(menor, MesIndice(e.dataInicial));
                maior = std::max(maior, MesIndice(e.dataInicial));
            }
        }
        m_taxaTipo.clear();
        m_taxaValor.clear();
        // With no row on a first day and no dated purge, the slots stay empty and every month
        // looks up Nenhuma.
        if (menor <= maior) {
            m_mesBase = menor;
            m_taxaTipo.assign(static_cast<size_t>(maior - menor + 1), TaxaMes::Nenhuma);
            m_taxaValor.assign(static_cast<size_t>(maior - menor + 1), 0.0);
            // A month's rate is the row dated on its first day; the option drops negative rates.
            for (const LinhaIndice& l : tab.linhas) {
                if (!l.data.isValid() || l.data.day() != 1)
                    continue;
                // The index cannot leave the slots: menor and maior were taken over these same
                // rows.
                const size_t i = static_cast<size_t>(MesIndice(l.data) - m_mesBase);
                double v = l.valor;
                if (m_entrada.desconsiderarNegativos && v < 0)
                    v = 0;
                m_taxaTipo[i] = TaxaMes::Tabela;
                m_taxaValor[i] = v;
            }
            // A purge of the case replaces its month's rate; the first purge of a month (date order) rules.
            std::vector<ExpurgoCivil> expurgos = m_dados.expurgos;
            std::stable_sort(expurgos.begin(), expurgos.end(),
                             [](const ExpurgoCivil& a, const ExpurgoCivil& b) { return a.dataInicial < b.dataInicial; });
            std::vector<bool> comExpurgo(m_taxaTipo.size(), false);
            for (const ExpurgoCivil& e : expurgos) {
                if (!e.dataInicial.isValid())
                    continue;
                // Purge months were included in menor and maior, so this index is also in range.
                const size_t i = static_cast<size_t>(MesIndice(e.dataInicial) - m_mesBase);
                // A second purge in an already purged month is skipped, whatever its value.
                if (comExpurgo[i])
                    continue;
                comExpurgo[i] = true;
                m_taxaTipo[i] = TaxaMes::Expurgo;
                m_taxaValor[i] = e.valor;
            }
        }
    } else if (TabelaDeValores(tipo)) {
        // Index and value tables are searched by day in CalculaIndice.
        ordena(tab.linhas, m_indiceDia, m_indiceValor);
    }
    return true;
}

namespace {

// A run stopped with one message: nothing of it is shown, but the parameters it checked and the table's notice.
ResultadoCalculoCivil Interrompido(const QString& mensagem, const ResultadoCalculoCivil& res)
{
    // The stopped result carries only the message, the index notice and the parameters; totals,
    // entries and trace are left empty.
    ResultadoCalculoCivil parado;
    parado.situacao = SituacaoCalculo::Interrompido;
    parado.mensagens.push_back({mensagem});
    parado.avisoIndice = res.avisoIndice;
    parado.parametros = res.parametros;
    return parado;
}

// Whether every total and every entry's figures are amounts a field can keep (no overflowing rate or index).
bool ResultadoGuardavel(const ResultadoCalculoCivil& res)
{
    const ResultadosCivis& t = res.resultados;
    bool valido = ResultadoValido(t.SubTotal1) && ResultadoValido(t.SubTotal2) && ResultadoValido(t.ValorMulta) &&
                  ResultadoValido(t.ValorHonorarios) && ResultadoValido(t.ValorHonorariosSentenca) &&
                  ResultadoValido(t.TotalGeral);
    for (const ResultadoParcela& l : res.parcelas)
        valido = valido && ResultadoValido(l.valor) && ResultadoValido(l.correcao) && ResultadoValido(l.juros);
    return valido;
}

} // namespace

bool CivilEngine::confereDatas(ResultadoCalculoCivil& res) const
{
    // In calculation mode every date error is listed before stopping; in the other modes only the
    // final date is checked.
    const EntradaCalculoCivil& e = m_entrada;
    // Every check is made, then the run stops with the focus in the target-date box.
    if (e.modo == ModoCalculo::Calculo) {
        bool erro = false;
        if (!e.dataFinal.isValid()) {
            res.mensagens.push_back({QStringLiteral("Data final inválida !!")});
            erro = true;
        }
        if (!e.dataJuros1.isValid()) {
            res.mensagens.push_back({QStringLiteral("Data juros 1 inválida !!"), CampoCalculoCivil::DataJuros1});
            erro = true;
        }
        if (!e.dataJuros2.isValid()) {
            res.mensagens.push_back({QStringLiteral("Data juros 2 inválida !!"), CampoCalculoCivil::DataJuros2});
            erro = true;
        }
        // The order check applies only with tax interest and two valid dates; D1 equal to D2
        // passes.
        if (e.jurosTributarios && e.dataJuros1.isValid() && e.dataJuros2.isValid() && e.dataJuros1 > e.dataJuros2) {
            res.mensagens.push_back(
                {QStringLiteral("Data juros 2  Menor que data de juros 1 !!"), CampoCalculoCivil::DataJuros2});
            erro = true;
        }
        if (erro) {
            res.situacao = SituacaoCalculo::DatasInvalidas;
            res.foco = CampoCalculoCivil::DataFinal;
            return false;
        }
    } else if (!e.dataFinal.isValid()) {
        res.situacao = SituacaoCalculo::Interrompido;
        res.mensagens.push_back({QStringLiteral("Data final inválida !!"), CampoCalculoCivil::DataFinal});
        return false;
    }

    // The walk's tables (currency changes, indices) cover the supported dates only: anything outside them stops
    // the run before it starts.
    QString fora;
    // The range check stops at the first out-of-range date: the final date first, then each
    // entry's start and interest dates in loader order.
    if (!DataSuportada(e.dataFinal))
        fora = MensagemDataForaDaFaixa(e.dataFinal, QStringLiteral("Data final"));
    for (const ParcelaCivil& p : m_dados.parcelas) {
        if (!fora.isEmpty())
            break;
        if (p.dataInicial.isValid() && !DataSuportada(p.dataInicial))
            fora = MensagemDataForaDaFaixa(p.dataInicial, QStringLiteral("data inicial de uma parcela"));
        else if (p.dataJuros.isValid() && !DataSuportada(p.dataJuros))
            fora = MensagemDataForaDaFaixa(p.dataJuros, QStringLiteral("data de juros de uma parcela"));
    }
    if (!fora.isEmpty()) {
        res.situacao = SituacaoCalculo::Interrompido;
        res.mensagens.push_back({fora, CampoCalculoCivil::DataFinal});
        return false;
    }
    return true;
}

bool CivilEngine::confereTabela(ResultadoCalculoCivil& res) const
{
    const std::vector<LinhaIndice>& linhas = m_dados.tabela.linhas;
    // The notice compares the target date with the latest row date, whatever the row order; it is
    // set before the empty check and only in calculation mode.
    if (m_entrada.modo == ModoCalculo::Calculo && !linhas.empty()) {
        QDate ultima = linhas.front().data;
        for (const LinhaIndice& l : linhas)
            if (l.data > ultima)
                ultima = l.data;
        res.avisoIndice = AvisoIndiceDesatualizado(m_entrada.dataFinal, m_dados.tabela.nome, ultima);
    }
    // An empty table stops every mode, since neither walk has rows to read.
    if (linhas.empty()) {
        res.situacao = SituacaoCalculo::TabelaSemIndices;
        res.mensagens.push_back({QStringLiteral("Tabela sem índices cadastrados !")});
        return false;
    }
    return true;
}

std::vector<int> CivilEngine::ordemDasParcelas() const
{
    // Entries by kind, then date; equal keys keep the loader's order.
    std::vector<int> ordem(m_dados.parcelas.size());
    // Indices into m_dados.parcelas, so results and traces can name the entry by its loader
    // position.
    for (size_t i = 0; i < ordem.size(); ++i)
        ordem[i] = static_cast<int>(i);
    const auto antes = [this](int a, int b) {
        const ParcelaCivil& pa = m_dados.parcelas[static_cast<size_t>(a)];
        const ParcelaCivil& pb = m_dados.parcelas[static_cast<size_t>(b)];
        if (pa.tipo != pb.tipo)
            return pa.tipo < pb.tipo;
        return pa.dataInicial < pb.dataInicial;
    };
    // The loader reads the entries in this order already; only another order is sorted.
    if (!std::is_sorted(ordem.begin(), ordem.end(), antes))
        std::stable_sort(ordem.begin(), ordem.end(), antes);
    return ordem;
}

void CivilEngine::percorreParcelas(ResultadoCalculoCivil& res, const std::vector<int>& ordem)
{
    const EntradaCalculoCivil& e = m_entrada;
    res.parcelas.reserve(ordem.size());
    if (e.gerarRastro)
        res.rastro.reserve(ordem.size());

    // The batch walk is only taken without a trace, because the batch path keeps no per-month
    // steps.
    if (!e.gerarRastro && m_dados.tabela.tipo == TipoTabela::Percentual)
        preparaPercentuaisEmLote(ordem);
    for (int indice : ordem) {
        ResultadoParcela linha;
        RastroParcela* r = nullptr;
        if (e.gerarRastro) {
            res.rastro.emplace_back();
            r = &res.rastro.back();
            // The trace row is 1-based and matches the result row that this entry will become.
            r->linha = static_cast<int>(res.parcelas.size()) + 1;
            r->parcela = indice;
        }
        if (!processaParcela(indice, linha, r))
            break;
        // After the loop this holds the symbol of the last entry processed.
        res.simboloAtual = m_simboloAtual;
        res.parcelas.push_back(std::move(linha));
    }
}

ResultadoCalculoCivil CivilEngine::Executa()
{
    ResultadoCalculoCivil res;
    const EntradaCalculoCivil& e = m_entrada;
    const bool calculo = e.modo == ModoCalculo::Calculo;
    // If a date or table check fails, the result returns the parameters as given, before empty
    // boxes are zeroed.
    res.parametros = m_par;   // unchanged unless the run gets past its checks

    if (!confereDatas(res) || !confereTabela(res))
        return res;

    // The variables of the boxes left empty count as 0 from here on.
    if (calculo)
        ZeraParametrosVazios(e.parametrosVazios, m_par);
    res.parametros = m_par;

    if (!preparaTabelas())
        return Interrompido(m_mensagemErro, ResultadoCalculoCivil{.parametros = res.parametros});
    ZeraTotalizadores(m_totais, calculo ? FormaZeraTotais::Calculo : FormaZeraTotais::Relatorio);
    // The flags are cleared explicitly; processaParcela sets each when an entry of that kind is
    // met.
    m_totais.TemPrincipal = m_totais.TemCustas = m_totais.TemDeducoes = false;

    // Month-by-month steps are recorded only when a trace is asked for with the monthly option.
    iniciaCaminhadas(e.gerarRastro && e.rastroMensal);
    percorreParcelas(res, ordemDasParcelas());
    // No partial result: the window keeps what the last complete run showed.
    if (m_interrompido)
        return Interrompido(m_mensagemErro, res);

    // Totals close only after every entry succeeded.
    res.resultados = FechaTotaisCivis(m_totais, m_par, e.baseMulta, e.honorariosComMulta);
    res.totais = m_totais;
    // A result that a field cannot keep is never shown, stored or printed.
    if (!ResultadoGuardavel(res))
        return Interrompido(MensagemResultadoForaDoLimite(), ResultadoCalculoCivil{.parametros = res.parametros});
    return res;
}

// Sets the target day and month used by every walk and, when steps are recorded, the months where
// the two rate-change notes go.
void CivilEngine::iniciaCaminhadas(bool passos)
{
    const EntradaCalculoCivil& e = m_entrada;
    m_diaT = e.dataFinal.toJulianDay();
    m_mesT = MesIndice(e.dataFinal);
    m_diasMesT = e.dataFinal.daysInMonth();

    m_passos = passos;
    // Notes need both interest dates valid and are not made in quick-interest mode.
    m_notas = m_passos && !e.jurosRapidos && e.dataJuros1.isValid() && e.dataJuros2.isValid();
    if (m_notas) {
        // Note 1 goes in the month before dataJuros1, note 2 in the month before dataJuros2.
        m_mesNota1 = MesIndice(AddCalendarMonths(e.dataJuros1, -1));
        m_diaD2Menos1 = AddCalendarMonths(e.dataJuros2, -1).toJulianDay();
        m_mesNota2 = MesIndice(AddCalendarMonths(e.dataJuros2, -1));
    }
    // The last month taken whole: the target month itself with the last-month option, otherwise
    // the one before it.
    m_mesUltimoInteiro = e.ultimoMes ? m_mesT : m_mesT - 1;
}

bool CivilEngine::processaParcela(int indice, ResultadoParcela& linha, RastroParcela* r)
{
    const EntradaCalculoCivil& e = m_entrada;
    const ParcelaCivil& p = m_dados.parcelas[static_cast<size_t>(indice)];
    m_parcelaAtual = static_cast<size_t>(indice);
    // An entry with no start date stops the run; it is not counted in ContadorParcelas.
    if (!p.dataInicial.isValid()) {
        interrompe(QStringLiteral("A parcela \"") + p.historico.trimmed()
                   + QStringLiteral("\" não tem data inicial: informe a data no cadastro do processo !!"));
        return false;
    }
    ++m_totais.ContadorParcelas;
    if (p.tipo == TipoParcela::Principal) m_totais.TemPrincipal = true;
    if (p.tipo == TipoParcela::Custas) m_totais.TemCustas = true;
    if (p.tipo == TipoParcela::Deducoes) m_totais.TemDeducoes = true;

    linha.tipo = NomeDoTipoParcela(p.tipo);
    linha.dataInicial = p.dataInicial;
    linha.valor = p.valor;
    linha.historico = p.historico;

    const TipoTabela tipoTabela = m_dados.tabela.tipo;
    // Value, correction and interest are zeroed per entry, so an entry without correction or
    // interest reports zero for them.
    m_V = 0;
    m_C = 0;
    m_J = 0;
    {
        // The symbol in force on the start date is that of the last change before it; a change
        // dated on the start day itself is still ahead and will apply.
        const size_t im = primeiraMoedaAPartirDe(p.dataInicial.toJulianDay());
        m_simboloAtual = im > 0 ? m_dados.moedas[im - 1].simbolo : QStringLiteral("$$$");
        if (r)
            r->simboloInicial = m_simboloAtual;
    }
    // An entry dated on or after the target date is only converted: it gets no correction and no
    // interest.
    if (p.dataInicial.toJulianDay() >= m_diaT) {
        if (r)
            r->aposDataFinal = true;
        ConverteMoeda(p, r);
    } else {
        // Percentage tables walk month by month; value tables take a ratio of two rows; any other
        // type computes nothing here.
        if (p.correcao) {
            if (tipoTabela == TipoTabela::Percentual) {
                if (r) r->correcao = MetodoCorrecao::Percentual;
                if (!CalculaPercentual(p, r))
                    return false;
                linha.temCorrecao = true;
            } else if (TabelaDeValores(tipoTabela)) {
                if (r) r->correcao = MetodoCorrecao::Indice;
                if (!CalculaIndice(p, r))
                    return false;
                linha.temCorrecao = true;
            } else if (r) {
                r->correcao = MetodoCorrecao::Nenhuma;
            }
        } else {
            ConverteMoeda(p, r);
        }
        if (m_interrompido)
            return false;
        linha.correcao = m_C;

        // Interest is skipped when both the first and second rates are zero, even if the third is
        // not.
        if (p.juros && (m_par.TaxaJuros1 != 0 || m_par.TaxaJuros2 != 0)) {
            bool ok;
            // SELIC interest ignores the rates; quick-interest mode always uses the rate path
            // instead.
            if (p.taxaSelic && !e.jurosRapidos)
                ok = CalculaJurosSelic(p, r);
            else if (e.tipoJuros == TipoJuros::Compostos)
                ok = CalculaJuros_CAPITALIZADOS_ano(p, r);
            else
                ok = CalculaJuros_simples(p, r);
            if (!ok)
                return false;
            linha.temJuros = true;
            linha.juros = m_J;
        }
    }
    if (m_interrompido)
        return false;
    if (r) {
        r->valorConvertido = m_V;
        r->valorCorrecao = m_C;
        r->valorJuros = m_J;
        r->simboloAtual = m_simboloAtual;
    }
    return true;
}

// Replays one entry into r with steps, for reports; r.linha is kept and everything else is reset.
bool CivilEngine::RastreiaParcela(int indice, RastroParcela& r)
{
    // The first call prepares parameters, tables and walks as Executa would; a failure there makes
    // every call return false.
    if (!m_rastreiaPronto) {
        // What Executa prepares once its checks have passed; a report asks only for entries of a run that did.
        if (!m_entrada.dataFinal.isValid() || m_dados.tabela.linhas.empty())
            return false;
        if (m_entrada.modo == ModoCalculo::Calculo)
            ZeraParametrosVazios(m_entrada.parametrosVazios, m_par);
        if (!preparaTabelas())
            return false;
        iniciaCaminhadas(true);
        m_rastreiaPronto = true;
    }
    // An index outside the entries, or a run already stopped, returns false without touching r
    // beyond its reset.
    if (indice < 0 || static_cast<size_t>(indice) >= m_dados.parcelas.size() || m_interrompido)
        return false;
    const int linha = r.linha;
    r = RastroParcela();
    r.linha = linha;
    r.parcela = indice;
    ResultadoParcela resultado;
    return processaParcela(indice, resultado, &r);
}

// ---- Per entry --------------------------------------------------------------------------------------------------

void CivilEngine::somaValor(TipoParcela tipo, double v)
{
    // Only the three entry kinds add to totals; each sum is done in extended precision and stored
    // once.
    switch (tipo) {
    case TipoParcela::Principal: m_totais.TotalPrincipal = Guardado(Estendido(m_totais.TotalPrincipal) + v); break;
    case TipoParcela::Custas: m_totais.TotalCustas = Guardado(Estendido(m_totais.TotalCustas) + v); break;
    case TipoParcela::Deducoes: m_totais.TotalDeducoes = Guardado(Estendido(m_totais.TotalDeducoes) + v); break;
    }
}

void CivilEngine::somaCorrecao(TipoParcela tipo, double c)
{
    switch (tipo) {
    case TipoParcela::Principal:
        m_totais.TotalCorrecaoPrincipal = Guardado(Estendido(m_totais.TotalCorrecaoPrincipal) + c);
        break;
    case TipoParcela::Custas:
        m_totais.TotalCorrecaoCustas = Guardado(Estendido(m_totais.TotalCorrecaoCustas) + c);
        break;
    case TipoParcela::Deducoes:
        m_totais.TotalCorrecaoDeducoes = Guardado(Estendido(m_totais.TotalCorrecaoDeducoes) + c);
        break;
    }
}

// The index of the first change dated on or after the day; every change before it has already
// passed.
size_t CivilEngine::primeiraMoedaAPartirDe(qint64 dia) const
{
    return static_cast<size_t>(std::lower_bound(m_moedaDia.begin(), m_moedaDia.end(), dia) - m_moedaDia.begin());
}

bool CivilEngine::divideMoeda(size_t indice, const ParcelaCivil& p)
{
    // A zero divisor stops the run with a message naming the change and the entry's date.
    if (m_dados.moedas[indice].divisor == 0) {
        interrompe(MensagemDivisorZero(m_dados.moedas[indice], p.dataInicial));
        return false;
    }
    return true;
}

void CivilEngine::ConverteMoeda(const ParcelaCivil& p, RastroParcela* r)
{
    // Starts from the recorded value and applies, in order, every change from the start day up to
    // the day before the target.
    m_V = p.valor;
    size_t i = primeiraMoedaAPartirDe(p.dataInicial.toJulianDay());
    m_simboloAtual = i > 0 ? m_dados.moedas[i - 1].simbolo : QStringLiteral("$$$");
    if (r) {
        r->simboloInicial = m_simboloAtual;
    }
    if (r && m_passos) {
        PassoRastro passo;
        passo.tipo = PassoRastro::Tipo::ValorInicial;
        passo.data = p.dataInicial;
        passo.valor = p.valor;
        r->passos.push_back(passo);
    }
    // A change dated on the target day or later never applies, so an entry converted at T keeps
    // its value.
    for (; i < m_moedaDia.size() && m_moedaDia[i] < m_diaT; ++i) {
        if (!divideMoeda(i, p))
            return;
        const MudancaMoeda& m = m_dados.moedas[i];
        // Each division is cut to cents: 1000 with divisor 1000 gives 1.00, and a second such
        // change gives 0.00.
        m_V = Corta(Guardado(Estendido(m_V) / m.divisor));
        if (r && m_passos) {
            PassoRastro passo;
            passo.tipo = PassoRastro::Tipo::MudancaMoeda;
            passo.data = m.data;
            passo.moeda = static_cast<int>(i);
            passo.divisor = m.divisor;
            passo.valor = m_V;
            r->passos.push_back(passo);
        }
        m_simboloAtual = m.simbolo;
    }
    somaValor(p.tipo, m_V);
}

// Corrects by the ratio of the rows in force at the start and target dates, then converts the
// value by currency.
bool CivilEngine::CalculaIndice(const ParcelaCivil& p, RastroParcela* r)
{
    QDate a = p.dataInicial;
    QDate b = m_entrada.dataFinal;
    // Value tables are read by month: both dates move to the first of their month.
    if (m_dados.tabela.tipo == TipoTabela::Valor) {
        a = QDate(a.year(), a.month(), 1);
        b = QDate(b.year(), b.month(), 1);
    }
    if (m_indiceDia.empty()) {
        interrompe(QStringLiteral("Tabela sem índices cadastrados !"));
        return false;
    }
    // The row in force on a date: the latest on or before it; before the first row, the first row.
    auto linhaEm = [this](const QDate& x) {
        auto it = std::upper_bound(m_indiceDia.begin(), m_indiceDia.end(), x.toJulianDay());
        // A date before the first row still reads the first row, so the ratio is never taken from
        // outside the table.
        const size_t i = it == m_indiceDia.begin() ? 0 : static_cast<size_t>(it - m_indiceDia.begin()) - 1;
        return i;
    };
    const size_t ia = linhaEm(a);
    const size_t ib = linhaEm(b);
    const double indiceA = m_indiceValor[ia];
    const double indiceB = m_indiceValor[ib];
    // A zero starting index stops the run with the row's date and the entry's date; a zero final
    // index is allowed.
    if (indiceA == 0) {
        interrompe(QStringLiteral("O índice da tabela ") + m_dados.tabela.nome + QStringLiteral(" em ")
                   + dataCurta(QDate::fromJulianDay(m_indiceDia[ia]))
                   + QStringLiteral(" é zero: não é possível corrigir a parcela de ") + dataCurta(p.dataInicial)
                   + QStringLiteral(". Corrija o índice da tabela !!"));
        return false;
    }
    // The ratio is taken on the recorded value before currency conversion: 1000 with indices 2 and
    // 3 gives 1500.
    double corrigido = Guardado(Estendido(p.valor) / indiceA * indiceB);

    ConverteMoeda(p, r);
    if (m_interrompido)
        return false;
    corrigido = Arredonda(corrigido);
    // Correction is the corrected amount, rounded, less the converted value: 1500 less an
    // unconverted 1000 gives 500.
    m_C = Guardado(Estendido(corrigido) - m_V);
    somaCorrecao(p.tipo, m_C);
    if (r) {
        r->indiceInicial = indiceA;
        r->indiceFinal = indiceB;
        r->valorCorrigido = corrigido;
    }
    if (r && m_passos) {
        PassoRastro passo;
        passo.tipo = PassoRastro::Tipo::CorrecaoCoeficiente;
        passo.data = m_entrada.dataFinal;
        passo.valor = corrigido;
        r->passos.push_back(passo);
    }
    return true;
}

// Adds each rate-change note to the trace at most once per entry, when the walk reaches its month;
// r must be non-null when notes are on.
void CivilEngine::notasJuros(int mesIndice, qint64 diaP, RastroParcela* r)
{
    if (!m_notas || m_notasSuspensas)
        return;
    // Note 1 appears only while the walked month's first day is not after one month before
    // dataJuros2.
    if (mesIndice == m_mesNota1 && !(m_diaD2Menos1 < diaP) && !m_mudouJuros) {
        PassoRastro passo;
        passo.tipo = PassoRastro::Tipo::MudancaJuros;
        passo.mes = QDate::fromJulianDay(diaP);
        passo.nota = 1;
        passo.taxa = m_par.TaxaJuros1;
        passo.taxaNova = m_par.TaxaJuros2;
        r->passos.push_back(passo);
        m_mudouJuros = true;
    }
    // Note 2 marks the change to the third rate and is made only with tax interest.
    if (mesIndice == m_mesNota2 && !m_mudouJuros2 && m_entrada.jurosTributarios) {
        PassoRastro passo;
        passo.tipo = PassoRastro::Tipo::MudancaJuros;
        passo.mes = QDate::fromJulianDay(diaP);
        passo.nota = 2;
        passo.taxa = m_par.TaxaJuros2;
        passo.taxaNova = m_par.TaxaJuros3;
        r->passos.push_back(passo);
        m_mudouJuros2 = true;
    }
}

namespace {

// One whole month of a "P" table: the month's percentage on value plus correction, rounded to cents.
inline double MesDeIndice(double C, double V, double taxa)
{
    // Correction grows on value plus correction so far: C 0, V 1000 at 1% gives 10.00; the next
    // month gives 10 + 1010 x 1% = 20.10.
    return Arredonda(Guardado(Estendido(C) + (Estendido(C) + V) * taxa / 100.0L));
}

// One month of a purge: its percentage on value plus correction, not rounded.
inline double MesDeExpurgo(double C, double V, double taxa)
{
    // Same growth as a table month but kept unrounded; later rounding happens only in the next
    // table month or at the end of a partial month.
    return Guardado(Estendido(C) + Estendido(taxa) * (Estendido(C) + V) / 100.0L);
}

// The share of a month's percentage that `dias` of its `dim` days earn on `base` (the first and the last month of a
// walk), in extended precision: dias * base * taxa / (dim * 100).
inline long double ParteDoMes(long double base, int dias, double taxa, int dim)
{
    // Worked case: base 1000, 10 days of a 30-day month at 3% gives 10 x 1000 x 3 / (30 x 100) =
    // 10.
    return Estendido(dias) * base * taxa / (Estendido(dim) * 100.0L);
}

// The trace's accumulated factor after such a share of a month.
inline double FatorComParteDoMes(double fator, int dias, double taxa, int dim)
{
    return Guardado(Estendido(fator) * (1.0L + ParteDoMes(1.0L, dias, taxa, dim)));
}

} // namespace

CivilEngine::TaxaMes CivilEngine::taxaDoMes(int mesIndice, double& taxa) const
{
    // A month before m_mesBase wraps to a huge unsigned index and, like a month after the table,
    // reads Nenhuma.
    const size_t i = static_cast<size_t>(mesIndice - m_mesBase);
    if (i >= m_taxaTipo.size())
        return TaxaMes::Nenhuma;
    taxa = m_taxaValor[i];
    return m_taxaTipo[i];
}

// Records one month of the walk; its increment is the correction added since `anterior`, and its
// shown value is that increment rounded.
PassoRastro* CivilEngine::registraMes(RastroParcela* r, const Caminhada& s, TaxaMes tipo, int mes, qint64 diaLinha,
                                      double taxa, int dias, int diasMes, double anterior)
{
    PassoRastro passo;
    passo.tipo = PassoRastro::Tipo::Mes;
    passo.data = QDate::fromJulianDay(diaLinha);
    passo.mes = PrimeiroDiaDoMesIndice(mes);
    passo.expurgo = tipo == TaxaMes::Expurgo;
    passo.dias = static_cast<qint16>(dias);
    passo.diasDoMes = static_cast<qint16>(diasMes);
    // A partial month shows its prorated rate: 3% over 10 of 30 days shows 1%.
    passo.taxa = dias > 0 ? Guardado(Estendido(taxa) * dias / diasMes) : taxa;
    passo.incremento = Guardado(Estendido(s.C) - anterior);
    passo.valor = Arredonda(passo.incremento);
    r->passos.push_back(passo);
    return &r->passos.back();
}

bool CivilEngine::aplicaMoeda(const ParcelaCivil& p, RastroParcela* r, Caminhada& s)
{
    // A currency change reached by the walk divides value and correction, both cut to cents.
    if (!divideMoeda(s.im, p))
        return false;
    const MudancaMoeda& m = m_dados.moedas[s.im];
    // Both parts are divided by the same divisor and cut to cents; value 1000 and correction 50
    // with divisor 1000 give 1.00 and 0.05.
    s.V = Guardado(Estendido(s.V) / m.divisor);
    s.C = Guardado(Estendido(s.C) / m.divisor);
    s.C = Corta(s.C);
    s.V = Corta(s.V);
    if (r && m_passos) {
        PassoRastro passo;
        passo.tipo = PassoRastro::Tipo::MudancaMoeda;
        passo.data = m.data;
        passo.moeda = static_cast<int>(s.im);
        passo.divisor = m.divisor;
        passo.valor = Guardado(Estendido(s.V) + s.C);
        r->passos.push_back(passo);
        // The running sum shown in later months restarts from the converted amount.
        s.acumulado = passo.valor;
    }
    m_simboloAtual = m.simbolo;
    // The walk moves to the next change; with none left, kSemMudanca keeps every later test false.
    ++s.im;
    s.chg = s.im < m_moedaDia.size() ? m_moedaDia[s.im] : kSemMudanca;
    return true;
}

// Sets up a walk for one entry and applies its first (or only) month; andaMeses then carries it to
// the end.
bool CivilEngine::iniciaPercentual(const ParcelaCivil& p, RastroParcela* r, Caminhada& s)
{
    const EntradaCalculoCivil& e = m_entrada;
    s = Caminhada();
    s.V = p.valor;
    s.C = 0;
    m_mudouJuros = m_mudouJuros2 = false;
    // Leaving the rate notes off for a SELIC entry keeps its trace free of changes that its
    // interest does not use.
    m_notasSuspensas = p.taxaSelic;   // SELIC interest has no rate changes to note

    int dia0;
    p.dataInicial.getDate(&s.ano, &s.mes, &dia0);
    const qint64 diaInicial = p.dataInicial.toJulianDay();
    s.mesP = MesIndice(s.ano, s.mes);
    // diaP is the Julian day of the first of the start month; diaQ begins at diaP with the
    // first-month option (whole first month), or at the start day.
    s.diaP = diaInicial - (dia0 - 1);
    s.diaQ = e.primeiroMes ? s.diaP : diaInicial;

    s.im = primeiraMoedaAPartirDe(diaInicial);
    s.chg = s.im < m_moedaDia.size() ? m_moedaDia[s.im] : kSemMudanca;
    m_simboloAtual = s.im > 0 ? m_dados.moedas[s.im - 1].simbolo : QStringLiteral("$$$");

    if (r) {
        r->simboloInicial = m_simboloAtual;
    }
    if (r && m_passos) {
        // Room for one step per month, a few fixed steps and every currency change.
        r->passos.reserve(static_cast<size_t>(std::max(0, m_mesT - s.mesP)) + 4 + m_moedaDia.size());
        PassoRastro passo;
        passo.tipo = PassoRastro::Tipo::ValorInicial;
        passo.data = p.dataInicial;
        passo.valor = p.valor;
        r->passos.push_back(passo);
    }

    double taxa = 0;
    // Same month: the walk ends here and andaMeses returns at once.
    if (s.mesP == m_mesT) {
        // Start and target in the same month.
        s.terminada = true;
        const int dim = m_diasMesT;
        const TaxaMes tipo = taxaDoMes(s.mesP, taxa);
        int dias = 0;
        if (tipo == TaxaMes::Expurgo) {
            s.C = Guardado(Estendido(taxa) * s.V / 100.0L);
        } else if (tipo == TaxaMes::Tabela) {
            // Either option takes the month's whole rate; otherwise the days from the start to T
            // count: from the 10th to the 25th is 15 days.
            if (e.primeiroMes || e.ultimoMes) {
                s.C = Guardado(Estendido(s.V) * taxa / 100.0L);
                s.fator = Guardado(Estendido(s.fator) * (1.0L + Estendido(taxa) / 100.0L));
            } else {
                dias = static_cast<int>(m_diaT - diaInicial);
                s.C = Guardado(ParteDoMes(s.V, dias, taxa, dim));
                s.fator = FatorComParteDoMes(s.fator, dias, taxa, dim);
            }
            s.C = Arredonda(s.C);
        }
        if (r && m_passos && tipo != TaxaMes::Nenhuma) {
            PassoRastro* passo = registraMes(r, s, tipo, s.mesP, m_diaT, taxa, dias, dias > 0 ? dim : 0, 0.0);
            passo->valorAcumulado = Guardado(Estendido(s.V) + s.C);
        }
        // A change before T, dated after the start, is applied once after this single month.
        return !(s.chg < m_diaT) || aplicaMoeda(p, r, s);
    }

    // p4: the walk's end.
    s.diaP4 = e.ultimoMes ? PrimeiroDiaJuliano(m_mesT + 1) : m_diaT;
    const int dim = DiasDoMes(s.ano, s.mes);

    // First month.
    const TaxaMes tipo = taxaDoMes(s.mesP, taxa);
    int dias = 0;
    if (tipo == TaxaMes::Expurgo) {
        s.C = Guardado(Estendido(taxa) * s.V / 100.0L);
    } else if (tipo == TaxaMes::Tabela) {
        // A walk starting on a month's first day takes the whole month even without the
        // first-month option.
        if (s.diaQ == s.diaP) {
            s.C = Guardado(Estendido(s.V) * taxa / 100.0L);
            s.fator = Guardado(Estendido(s.fator) * (1.0L + Estendido(taxa) / 100.0L));
        } else {
            // The days from the start date to the month's end, both counted.
            dias = dim - dia0 + 1;
            s.C = Guardado(ParteDoMes(s.V, dias, taxa, dim));
            s.fator = FatorComParteDoMes(s.fator, dias, taxa, dim);
        }
        s.C = Arredonda(s.C);
    }
    // From here diaQ is the first day of the next month, where andaMeses takes over.
    s.diaQ = s.diaP + dim;
    if (r && m_passos) {
        if (tipo != TaxaMes::Nenhuma)
            registraMes(r, s, tipo, s.mesP, s.diaQ, taxa, dias, dias > 0 ? dim : 0, 0.0);
        s.acumulado = Guardado(Estendido(s.V) + s.C);
        if (tipo != TaxaMes::Nenhuma)
            r->passos.back().valorAcumulado = s.acumulado;
        notasJuros(s.mesP, s.diaP, r);
    }
    // A change dated on or after the target date never applies (see ConverteMoeda).
    return !(s.chg < s.diaQ && s.chg < m_diaT) || aplicaMoeda(p, r, s);
}

// Advances a walk one month at a time until diaQ reaches diaP4; with paraNoLote it may stop early
// and mark the walk for the batch.
bool CivilEngine::andaMeses(const ParcelaCivil& p, RastroParcela* r, Caminhada& s, bool paraNoLote)
{
    if (s.terminada)
        return true;
    double taxa = 0;
    while (s.diaQ < s.diaP4) {
        // What is left before the last month are whole months with no currency change to meet: the run takes
        // those of every entry together (see corrigeMesesEmLote).
        if (paraNoLote && s.chg >= m_diaT && s.mesP < m_mesUltimoInteiro) {
            s.noLote = true;
            return true;
        }
        s.diaP = s.diaQ;
        ++s.mesP;
        if (++s.mes > 12) {
            s.mes = 1;
            ++s.ano;
        }
        const int dim = DiasDoMes(s.ano, s.mes);
        s.diaQ = s.diaP + dim;
        const double anterior = s.C;
        const TaxaMes tipo = taxaDoMes(s.mesP, taxa);
        int dias = 0;
        if (tipo == TaxaMes::Expurgo) {
            s.C = MesDeExpurgo(s.C, s.V, taxa);
        } else if (tipo == TaxaMes::Tabela) {
            // A month ending on or before the walk's end is taken whole; the one that would cross
            // it is prorated.
            if (s.diaQ <= s.diaP4) {
                s.C = MesDeIndice(s.C, s.V, taxa);
                if (r)
                    s.fator = Guardado(Estendido(s.fator) * (1.0L + Estendido(taxa) / 100.0L));
            } else {
                // The last, partial month: the days before T.
                dias = static_cast<int>(s.diaP4 - s.diaP);
                s.C = Arredonda(Guardado(Estendido(s.C) + ParteDoMes(Estendido(s.C) + s.V, dias, taxa, dim)));
                if (r)
                    s.fator = FatorComParteDoMes(s.fator, dias, taxa, dim);
                // Setting diaQ to the end makes this the loop's last turn.
                s.diaQ = s.diaP4;
            }
        }
        if (r && m_passos) {
            if (tipo != TaxaMes::Nenhuma) {
                PassoRastro* passo = registraMes(r, s, tipo, s.mesP, s.diaQ, taxa, dias, dias > 0 ? dim : 0, anterior);
                s.acumulado = Guardado(Estendido(s.acumulado) + passo->valor);
                passo->valorAcumulado = s.acumulado;
            }
            notasJuros(s.mesP, s.diaP, r);
        }
        // At most one change is applied per month step, after that month's correction.
        if (s.chg < s.diaQ && s.chg < m_diaT && !aplicaMoeda(p, r, s))
            return false;
    }
    return true;
}

// Advances every walk marked noLote through its whole months up to m_mesUltimoInteiro, applying
// each month's rate to all active walks at once.
void CivilEngine::corrigeMesesEmLote(std::vector<Caminhada>& caminhadas)
{
    // The entries that stopped before their whole months, by the first month each still has to walk.
    std::vector<size_t> fila;
    for (size_t i = 0; i < caminhadas.size(); ++i)
        if (caminhadas[i].noLote)
            fila.push_back(i);
    // Sorted by current month, the entries that start walking in a given month are always a prefix
    // of the block, so `ativos` only grows.
    std::sort(fila.begin(), fila.end(),
              [&](size_t a, size_t b) { return caminhadas[a].mesP < caminhadas[b].mesP; });

    // Month by month over a block of entries: each month's step is the same arithmetic on every entry, and the
    // entries do not wait on one another as the months of one entry do.
    constexpr size_t kBloco = 256;
    double C[kBloco], V[kBloco];
    int inicio[kBloco];
    for (size_t b = 0; b < fila.size(); b += kBloco) {
        const size_t n = std::min(kBloco, fila.size() - b);
        for (size_t j = 0; j < n; ++j) {
            const Caminhada& s = caminhadas[fila[b + j]];
            C[j] = s.C;
            V[j] = s.V;
            // Each walk's next month is the one after the month it stopped at.
            inicio[j] = s.mesP + 1;
        }
        size_t ativos = 0;
        // The block starts at its earliest walk's month; a walk joins when the loop reaches its
        // own first month, so later starters skip earlier months.
        for (int m = inicio[0]; m <= m_mesUltimoInteiro; ++m) {
            while (ativos < n && inicio[ativos] <= m)
                ++ativos;
            double taxa = 0;
            const TaxaMes tipo = taxaDoMes(m, taxa);
            if (tipo == TaxaMes::Tabela) {
                for (size_t j = 0; j < ativos; ++j)
                    C[j] = MesDeIndice(C[j], V[j], taxa);
            } else if (tipo == TaxaMes::Expurgo) {
                for (size_t j = 0; j < ativos; ++j)
                    C[j] = MesDeExpurgo(C[j], V[j], taxa);
            }
        }
        // Each walk is left as if andaMeses had finished m_mesUltimoInteiro: year and month come
        // from the month index as index/12 and index%12+1, and diaP and diaQ bracket that month.
        for (size_t j = 0; j < n; ++j) {
            Caminhada& s = caminhadas[fila[b + j]];
            s.C = C[j];
            s.mesP = m_mesUltimoInteiro;
            s.ano = m_mesUltimoInteiro / 12;
            s.mes = m_mesUltimoInteiro % 12 + 1;
            s.diaP = PrimeiroDiaJuliano(m_mesUltimoInteiro);
            s.diaQ = PrimeiroDiaJuliano(m_mesUltimoInteiro + 1);
            s.noLote = false;
        }
    }
}

// Precomputes the percentage correction of every corrected entry dated before T, stored in
// m_pronta by loader index for CalculaPercentual to read.
void CivilEngine::preparaPercentuaisEmLote(const std::vector<int>& ordem)
{
    // Entries left with pronta false (no correction, no start date, dated at or after T) are later
    // handled by the normal path.
    m_pronta.assign(m_dados.parcelas.size(), CorrecaoPronta());
    std::vector<Caminhada> caminhadas;
    std::vector<int> deQuem;
    caminhadas.reserve(ordem.size());
    deQuem.reserve(ordem.size());
    // A walk stopped by a currency change keeps its message for the moment the run reaches its entry, so that
    // the run stops where it would have stopped entry by entry.
    auto guardaErro = [this](CorrecaoPronta& pronta) {
        pronta.falhou = true;
        pronta.erro = m_mensagemErro;
        // Clearing the stop lets the other entries' walks go on; the message returns when the run
        // reaches this entry.
        m_interrompido = false;
        m_mensagemErro.clear();
    };
    for (int indice : ordem) {
        const ParcelaCivil& p = m_dados.parcelas[static_cast<size_t>(indice)];
        if (!p.correcao || !p.dataInicial.isValid() || p.dataInicial.toJulianDay() >= m_diaT)
            continue;
        CorrecaoPronta& pronta = m_pronta[static_cast<size_t>(indice)];
        pronta.pronta = true;
        Caminhada s;
        // The first pass stops each walk before its whole months; walks that end without reaching
        // them go through the batch unchanged.
        if (!iniciaPercentual(p, nullptr, s) || !andaMeses(p, nullptr, s, true)) {
            guardaErro(pronta);
            continue;
        }
        caminhadas.push_back(s);
        deQuem.push_back(indice);
    }
    corrigeMesesEmLote(caminhadas);
    for (size_t i = 0; i < caminhadas.size(); ++i) {
        const ParcelaCivil& p = m_dados.parcelas[static_cast<size_t>(deQuem[i])];
        Caminhada& s = caminhadas[i];
        CorrecaoPronta& pronta = m_pronta[static_cast<size_t>(deQuem[i])];
        // The second pass finishes the months after m_mesUltimoInteiro, including any partial last
        // month and currency changes.
        if (!andaMeses(p, nullptr, s, false)) {
            guardaErro(pronta);
            continue;
        }
        pronta.V = s.V;
        pronta.C = s.C;
        // The index of the next change, so the symbol in force is that of the row before it.
        pronta.moeda = s.im;
    }
}

bool CivilEngine::CalculaPercentual(const ParcelaCivil& p, RastroParcela* r)
{
    // Without a trace the walk was taken for every entry before the run (preparaPercentuaisEmLote).
    if (!r && m_parcelaAtual < m_pronta.size() && m_pronta[m_parcelaAtual].pronta) {
        const CorrecaoPronta& pronta = m_pronta[m_parcelaAtual];
        if (pronta.falhou) {
            interrompe(pronta.erro);
            return false;
        }
        m_V = pronta.V;
        m_C = pronta.C;
        m_simboloAtual = pronta.moeda > 0 ? m_dados.moedas[pronta.moeda - 1].simbolo : QStringLiteral("$$$");
    } else {
        Caminhada s;
        if (!iniciaPercentual(p, r, s) || !andaMeses(p, r, s, false))
            return false;
        m_V = s.V;
        m_C = s.C;
        if (r)
            r->fatorAcumulado = s.fator;
    }
    // Both paths add to totals only here, so a failed walk adds nothing.
    somaValor(p.tipo, m_V);
    somaCorrecao(p.tipo, m_C);
    return true;
}

// ---- Interest ---------------------------------------------------------------------------------------------------

bool CivilEngine::calculaJuros(const ParcelaCivil& p, RastroParcela* r, bool compostos)
{
    const EntradaCalculoCivil& e = m_entrada;
    // The base is the converted value alone when interest comes before correction, otherwise value
    // plus correction.
    const double base = e.jurosAntesCorrecao ? m_V : Guardado(Estendido(m_V) + m_C);
    m_J = 0;
    if (!p.dataJuros.isValid()) {
        interrompe(QStringLiteral("A parcela de ") + dataCurta(p.dataInicial)
                   + QStringLiteral(" tem juros sem data de início dos juros: informe a data no cadastro do processo !!"));
        return false;
    }
    const QDate S = p.dataJuros;
    const QDate T = e.dataFinal;
    const UnidadeTaxa k = e.unidadeTaxa;
    if (r) {
        r->juros = compostos ? MetodoJuros::Compostos : MetodoJuros::Simples;
        r->baseJuros = base;
    }

    // One span at one rate: simple interest is taxa/100 x periods x base; compound is ((1 +
    // taxa/100)^periods - 1) x base. At 1% for 12 periods on 1000, simple gives 120 and compound
    // about 126.83.
    auto segmento = [&](double taxa, const QDate& a, const QDate& b, double periodos) {
        ld valor;
        if (compostos)
            valor = (ExtendedPower(1.0L + Estendido(taxa) / 100.0L, periodos) - 1.0L) * base;
        else
            valor = Estendido(taxa) / 100.0L * periodos * base;
        m_J = Guardado(Estendido(m_J) + valor);
        if (r)
            r->segmentos.push_back({a, b, taxa, periodos, Guardado(valor)});
    };
    auto n = [k](const QDate& a, const QDate& b) { return PeriodosJuros(k, a, b); };

    const ParametrosCivil& t = m_par;
    if (e.jurosRapidos) {
        // Two rates split at a fixed date; an interest date on or after T bears nothing.
        auto periodos = [this, k](const QDate& a, const QDate& b) {
            return k == UnidadeTaxa::Ano ? m_kit.AnosProRata(a, b) : m_kit.MesesProRata(a, b);
        };
        const QDate Q = DataMudancaJurosRapidos();
        // In quick mode an interest date on or after T leaves the interest at zero; both rates
        // equal, or T not after the split date, give a single span.
        if (S < T) {
            if (t.TaxaJuros1 == t.TaxaJuros2 || T <= Q) {
                segmento(t.TaxaJuros1, S, T, periodos(S, T));
            } else if (S < Q) {
                segmento(t.TaxaJuros1, S, Q, periodos(S, Q));
                segmento(t.TaxaJuros2, Q, T, periodos(Q, T));
            } else {
                segmento(t.TaxaJuros2, S, T, periodos(S, T));
            }
        }
    } else if (t.TaxaJuros1 == t.TaxaJuros2 && t.TaxaJuros2 == t.TaxaJuros3) {
        const double periodos = k == UnidadeTaxa::Ano ? m_kit.AnosProRata(S, T) : n(S, T);
        segmento(t.TaxaJuros1, S, T, periodos);
    } else {
        const QDate& D1 = e.dataJuros1;
        const QDate& D2 = e.dataJuros2;
        // Different rates need both split dates; a missing one stops the run.
        if (!D1.isValid() || !D2.isValid()) {
            interrompe(!D1.isValid() ? QStringLiteral("Data juros 1 inválida !!") : QStringLiteral("Data juros 2 inválida !!"));
            return false;
        }
        // Both split dates before T: the spans start at the segment holding the interest date.
        if (D1 < T && D2 < T) {
            if (S < D1) {
                segmento(t.TaxaJuros1, S, D1, n(S, D1));
                segmento(t.TaxaJuros2, D1, D2, n(D1, D2));
                segmento(t.TaxaJuros3, D2, T, n(D2, T));
            } else if (S < D2) {
                segmento(t.TaxaJuros2, S, D2, n(S, D2));
                segmento(t.TaxaJuros3, D2, T, n(D2, T));
            } else {
                segmento(t.TaxaJuros3, S, T, n(S, T));
            }
        } else if (D1 < T) { // T <= D2
            if (S < D1) {
                segmento(t.TaxaJuros1, S, D1, n(S, D1));
                segmento(t.TaxaJuros2, D1, T, n(D1, T));
            } else if (S < D2) {
                segmento(t.TaxaJuros2, S, T, n(S, T));
            }
        } else if (S < D1) { // D1 >= T
            segmento(t.TaxaJuros1, S, T, n(S, T));
        }
    }
    fechaJuros(p, r);
    return true;
}

void CivilEngine::fechaJuros(const ParcelaCivil& p, RastroParcela* r)
{
    // Interest is rounded to cents before it is added; only principal and deduction entries add to
    // an interest total.
    m_J = Arredonda(m_J);
    if (p.tipo == TipoParcela::Principal)
        m_totais.TotalJurosPrincipal = Guardado(Estendido(m_totais.TotalJurosPrincipal) + m_J);
    else if (p.tipo == TipoParcela::Deducoes)
        m_totais.TotalJurosDeducoes = Guardado(Estendido(m_totais.TotalJurosDeducoes) + m_J);
    (void)r;
}

bool CivilEngine::CalculaJuros_simples(const ParcelaCivil& p, RastroParcela* r)
{
    return calculaJuros(p, r, false);
}

bool CivilEngine::CalculaJuros_CAPITALIZADOS_ano(const ParcelaCivil& p, RastroParcela* r)
{
    return calculaJuros(p, r, true);
}

// SELIC interest sums the table's rates over the span and applies the sum once to the base,
// without the rate parameters or the rate unit.
bool CivilEngine::CalculaJurosSelic(const ParcelaCivil& p, RastroParcela* r)
{
    const double base = m_entrada.jurosAntesCorrecao ? m_V : Guardado(Estendido(m_V) + m_C);
    m_J = 0;
    if (!p.dataJuros.isValid()) {
        interrompe(QStringLiteral("A parcela de ") + dataCurta(p.dataInicial)
                   + QStringLiteral(" tem juros sem data de início dos juros: informe a data no cadastro do processo !!"));
        return false;
    }
    // The monthly rows of table 14 dated from the interest date to the target date, both included, are summed.
    const qint64 s = p.dataJuros.toJulianDay();
    double soma = 0;
    // Rows dated from the interest date through T are summed: rows of 1.0 and 0.9 give 1.9, which
    // on a base of 1000 is 19.
    auto it = std::lower_bound(m_selicDia.begin(), m_selicDia.end(), s);
    for (size_t i = static_cast<size_t>(it - m_selicDia.begin()); i < m_selicDia.size() && m_selicDia[i] <= m_diaT; ++i)
        soma += m_selicValor[i];
    m_J = Guardado(Estendido(soma) / 100.0L * base);
    if (r) {
        r->juros = MetodoJuros::Selic;
        r->baseJuros = base;
        r->somaSelic = soma;
    }
    fechaJuros(p, r);
    return true;
}

} // namespace quintara
