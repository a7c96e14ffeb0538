// The benefit update over long cases: instalments from 1995 to today against a table of one factor per month,
// and the statement text of the same run.

#include "beneficio/CalculoCJF.h"
#include "beneficio/TFormImprimeCJF.h"

#include <benchmark/benchmark.h>

using namespace quintara;

namespace {

// Built once by monta and read unchanged by every iteration.
struct Caso {
    std::vector<ParcelaCJF> parcelas;
    std::vector<IndiceCJF> indices;
    EntradaCalculoCJF entrada;
};

// Builds meses+24 monthly index rows from 1995-01, starting at a factor of 3.5 and multiplying by
// 0.997 each month. It also builds one instalment a month worth 100+i. For example, meses=360
// gives 384 index rows, instalments from 1995-01 to 2024-12, and a final date of 2025-07-01.
Caso monta(int meses)
{
    Caso c;
    const QDate inicio(1995, 1, 1);
    double fator = 3.5;
    for (int i = 0; i < meses + 24; ++i) {
        c.indices.push_back({inicio.addMonths(i), fator});
        fator *= 0.997;
    }
    for (int i = 0; i < meses; ++i) {
        ParcelaCJF p;
        p.numero = i + 1;
        p.dataInicial = inicio.addMonths(i);
        p.dataJuros = p.dataInicial;
        p.valor = 100.0 + i;
        p.decimoTerceiro = false;
        c.parcelas.push_back(p);
    }
    const QDate fim = inicio.addMonths(meses + 6);
    c.entrada.dataFinal = fim;
    c.entrada.inicioHonorarios = inicio;
    c.entrada.fimHonorarios = fim;
    c.entrada.dataJuros = QDate(2003, 1, 11);
    c.entrada.jurosInicio = inicio;
    c.entrada.correcaoInicio = inicio;
    c.entrada.primeiraParcela = inicio;
    c.entrada.TaxaJuros1 = 0.5;
    c.entrada.TaxaJuros2 = 1.0;
    return c;
}

void BM_CalculoCJF(benchmark::State& st)
{
    const Caso c = monta(int(st.range(0)));
    for (auto _ : st)
        benchmark::DoNotOptimize(CalculaCJF(c.entrada, c.parcelas, c.indices));
    // Items are counted as instalments, so the reported rate is instalments per second.
    st.SetItemsProcessed(st.iterations() * st.range(0));
}
BENCHMARK(BM_CalculoCJF)->Arg(360)->Arg(3600);

void BM_DemonstrativoCJF(benchmark::State& st)
{
    const Caso c = monta(int(st.range(0)));
    // The calculation runs once, outside the loop, so only MontaDemonstrativoCJF is timed.
    const ResultadoCalculoCJF r = CalculaCJF(c.entrada, c.parcelas, c.indices);
    DadosDemonstrativoCJF d;
    d.linhas = r.linhas;
    d.totais = r.totais;
    d.dataFinal = *c.entrada.dataFinal;
    d.inicioHonorarios = *c.entrada.inicioHonorarios;
    d.fimHonorarios = *c.entrada.fimHonorarios;
    d.PercHonorarios = 10;
    for (auto _ : st) {
        QString simbolo;
        benchmark::DoNotOptimize(MontaDemonstrativoCJF(d, simbolo));
    }
    st.SetItemsProcessed(st.iterations() * st.range(0));
}
BENCHMARK(BM_DemonstrativoCJF)->Arg(360);

} // namespace

BENCHMARK_MAIN();
