#include "CalculoCJF.h"

#include "core/Datas.h"
#include "core/Money.h"
#include "core/Texto.h"

#include <algorithm>
#include <cmath>

namespace quintara {

double TaxaDoMes(const EntradaCalculoCJF& e, const QDate& x)
{
    return (e.dataJuros && *e.dataJuros > x) ? e.TaxaJuros1 : e.TaxaJuros2;
}

const IndiceCJF& MultiplicadorCJF(const std::vector<IndiceCJF>& indices, const QDate& vencimento,
                                  const QDate& correcaoInicio)
{
    QDate busca(vencimento.year(), vencimento.month(), 1);
    const QDate limite = AddCalendarMonths(correcaoInicio, -1);
    if (limite > busca)
        busca = limite;
    auto it = std::lower_bound(indices.begin(), indices.end(), busca,
                               [](const IndiceCJF& l, const QDate& d) { return l.data < d; });
    if (it == indices.end())
        return indices.back();
    return *it;
}

namespace {

bool valida(const std::optional<QDate>& d) { return d && d->isValid(); }

} // namespace

ResultadoCalculoCJF CalculaCJF(const EntradaCalculoCJF& e, const std::vector<ParcelaCJF>& digitadas,
                               const std::vector<IndiceCJF>& indices, const TotaisCJF& inicial)
{
    // The run follows the due dates, whatever order the rows were typed or generated in; rows of the same date
    // keep their order of entry (a 13th-salary row after its December instalment).
    std::vector<ParcelaCJF> parcelas = digitadas;
    std::stable_sort(parcelas.begin(), parcelas.end(),
                     [](const ParcelaCJF& a, const ParcelaCJF& b) { return a.dataInicial < b.dataInicial; });

    ResultadoCalculoCJF r;
    r.totais = inicial;

    // Every date is checked, each failure reported in turn; the focus then ends in the final date.
    const std::pair<const std::optional<QDate>*, MensagemCJF> datas[] = {
        {&e.dataFinal, {QStringLiteral("Data final inválida !!"), CampoCalculoCJF::DataFinal}},
        {&e.inicioHonorarios,
         {QStringLiteral("Data Inicial Honorarios inválida !!"), CampoCalculoCJF::InicioHonorarios}},
        {&e.fimHonorarios,
         {QStringLiteral("Data Final Honorarios inválida !!"), CampoCalculoCJF::FimHonorarios}},
        {&e.dataJuros, {QStringLiteral("Data juros inválida !!"), CampoCalculoCJF::DataJuros}},
        {&e.jurosInicio, {QStringLiteral("Data juros Inicio inválida !!"), CampoCalculoCJF::JurosInicio}},
        {&e.correcaoInicio, {QStringLiteral("Data correcao  inválida !!"), CampoCalculoCJF::CorrecaoInicio}},
    };
    for (const auto& [data, msg] : datas)
        if (!valida(*data))
            r.mensagens << msg;
    if (!r.mensagens.isEmpty()) {
        r.foco = CampoCalculoCJF::DataFinal;
        return r;
    }
    // The month walks cover the supported dates only.
    if (!DataSuportada(*e.dataFinal))
        r.mensagens << MensagemCJF{MensagemDataFinalForaDaFaixa(), CampoCalculoCJF::DataFinal};
    for (const auto& [data, msg] : datas)
        if (data != &e.dataFinal && !DataSuportada(**data))
            r.mensagens << MensagemCJF{MensagemDataForaDaFaixa(**data), msg.campo};
    for (const ParcelaCJF& p : parcelas)
        if (r.mensagens.isEmpty() && p.dataInicial.isValid() && !DataSuportada(p.dataInicial))
            r.mensagens << MensagemCJF{MensagemDataForaDaFaixa(p.dataInicial, QStringLiteral("data de uma parcela"))};
    if (!r.mensagens.isEmpty()) {
        r.foco = CampoCalculoCJF::DataFinal;
        return r;
    }
    if (indices.empty()) {
        r.mensagens << MensagemCJF{QStringLiteral("Tabela sem índices cadastrados !")};
        return r;
    }
    r.concluido = true;
    if (parcelas.empty())
        return r;

    const QDate F = *e.dataFinal;
    const QDate Di = *e.jurosInicio;
    const QDate Dc = *e.correcaoInicio;
    TotaisCJF& t = r.totais;
    const QDate L = parcelas.back().dataInicial;
    t.UltimaParcela = L;

    double& A = t.JurosUltimaParcela;
    auto somaMes = [&](const QDate& x) { A = QuatroCasas(A + TaxaDoMes(e, x)); };

    // The months from the last instalment's month to the final month, both counted.
    if (L.isValid())
        for (QDate x = L; x <= F; x = SomaUmMes(x))
            somaMes(x);

    const bool jurosDepois = Di > e.primeiraParcela;
    if (jurosDepois && L.isValid())
        somaMes(AddCalendarMonths(L, -1));

    std::vector<LinhaResultadoCJF> linhas;
    linhas.reserve(parcelas.size());
    for (auto it = parcelas.rbegin(); it != parcelas.rend(); ++it) {
        const ParcelaCJF& p = *it;
        const auto anterior = std::next(it);
        LinhaResultadoCJF l;
        l.parcela = p;
        l.Multiplicador = MultiplicadorCJF(indices, p.dataInicial, Dc).percentual;
        // The corrected value and its interest in cents, as the statement prints them, so that each line adds
        // up to its total and the columns to the summary.
        l.Corrigido = Arredonda(p.valor * l.Multiplicador);
        l.PercJuros = A;
        l.ValorJuros = Arredonda(l.Corrigido * A / 100.0);
        l.Total = l.Corrigido + l.ValorJuros;
        t.TotalParcelas = QuatroCasas(t.TotalParcelas + p.valor);
        t.TotalCorrecao = QuatroCasas(t.TotalCorrecao + l.Corrigido);
        t.TotalJurosCorrecao = QuatroCasas(t.TotalJurosCorrecao + l.ValorJuros);
        t.TotalTotal = QuatroCasas(t.TotalTotal + l.Total);
        linhas.push_back(std::move(l));
        // A month of interest per calendar month, not per row: walking back to the row before, one month is added
        // for each month between them, none when both fall in the same month (a 13th-salary row beside its
        // December instalment, the 1995 bonus beside its month's instalment). The first row, with none before
        // it, adds its month unless it is a 13th-salary row.
        if (!p.dataInicial.isValid())
            continue;
        int passos = p.decimoTerceiro ? 0 : 1;
        if (anterior != parcelas.rend() && anterior->dataInicial.isValid())
            passos = std::max(0, MesIndice(p.dataInicial) - MesIndice(anterior->dataInicial));
        for (int i = 0; i < passos; ++i)
            if (!jurosDepois || Di < AddCalendarMonths(p.dataInicial, -i))
                somaMes(AddCalendarMonths(p.dataInicial, -(i + 1)));
    }
    r.linhas.assign(linhas.rbegin(), linhas.rend());
    // A result that is not a finite number within the fields' range is never shown, stored or printed.
    bool valido = ResultadoValido(t.TotalParcelas) && ResultadoValido(t.TotalCorrecao) &&
                  ResultadoValido(t.TotalJurosCorrecao) && ResultadoValido(t.TotalTotal);
    for (const LinhaResultadoCJF& l : r.linhas)
        valido = valido && ResultadoValido(l.Corrigido) && ResultadoValido(l.ValorJuros) && ResultadoValido(l.Total);
    if (!valido) {
        ResultadoCalculoCJF parado;
        parado.totais = inicial;
        parado.mensagens << MensagemCJF{MensagemResultadoForaDoLimite()};
        return parado;
    }
    return r;
}

} // namespace quintara
