// A 30-year schedule and its statement text are built on every "Calcular": both must stay instant.
#include "financiamento/CronogramaFinanciamento.h"
#include "financiamento/RelatoriosFinanciamento.h"

#include <benchmark/benchmark.h>

using namespace quintara;

// Shared parameters: 350,000 over 360 periods from 2024-01-31, with six months of grace that
// capitalise.
static ParametrosFin trintaAnos(SistemaFin s)
{
    ParametrosFin p;
    p.sistema = s;
    p.ValorFinanciado = 350000;
    p.DataInicial = QDate(2024, 1, 31);
    p.NumeroPeriodos = 360;
    p.TaxaJuros1 = 0.85;
    p.MesesCarencia = 6;
    p.carencia = TipoCarencia::ComCapitalizacao;
    return p;
}

static void Price360(benchmark::State& state)
{
    // The parameters are built before the loop, so only the schedule calculation is timed.
    const ParametrosFin p = trintaAnos(SistemaFin::Price);
    for (auto _ : state)
        benchmark::DoNotOptimize(CalculaPrice(p));
}
BENCHMARK(Price360);

static void SAC360(benchmark::State& state)
{
    const ParametrosFin p = trintaAnos(SistemaFin::SAC);
    for (auto _ : state)
        benchmark::DoNotOptimize(CalculaSAC(p));
}
BENCHMARK(SAC360);

// Fifty years, the longest term the sweep covers: the whole run (checks included) stays well under a millisecond.
static ParametrosFin cinquentaAnos(SistemaFin s)
{
    // Only the term and the grace change from the 30-year case: 600 periods and no grace. Amount,
    // rate and start date stay the same across the three systems.
    ParametrosFin p = trintaAnos(s);
    p.NumeroPeriodos = 600;
    p.MesesCarencia = 0;
    p.carencia = TipoCarencia::SemCarencia;
    return p;
}

static void Cronograma600(benchmark::State& state, SistemaFin sistema)
{
    const ParametrosFin p = cinquentaAnos(sistema);
    for (auto _ : state)
        benchmark::DoNotOptimize(CalculaFinanciamento(p));
}
// BENCHMARK_CAPTURE registers Cronograma600/Price, /SAC and /Gauss, and passes the system as the
// extra argument of the one function.
BENCHMARK_CAPTURE(Cronograma600, Price, SistemaFin::Price)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Cronograma600, SAC, SistemaFin::SAC)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Cronograma600, Gauss, SistemaFin::Gauss)->Unit(benchmark::kMicrosecond);

static void TextoDemonstrativo360(benchmark::State& state)
{
    DadosDemonstrativoFin d;
    // The Price schedule is computed once, before the loop, so each iteration times only the text
    // built from its lines.
    d.linhas = CalculaPrice(trintaAnos(SistemaFin::Price)).linhas;
    d.TipoSistema = QStringLiteral("PRICE");
    d.textoPeriodos = QStringLiteral("360");
    for (auto _ : state)
        benchmark::DoNotOptimize(TextoDemonstrativoFinanciamento(d));
}
BENCHMARK(TextoDemonstrativo360);

static void Leasing100(benchmark::State& state)
{
    // The contract is fixed: 100 installments on an asset of 100,000, with 10,000 in
    // `ValorVRGVista` and both rate fields at 1.5. Every iteration therefore generates the same
    // installments.
    ContratoLeasing c;
    c.DataContrato = QDate(2015, 1, 15);
    c.ValordoBem = 100000;
    c.ValorVRGVista = 10000;
    c.QtdParcelas = 100;
    c.JurosApropriar = 1.5;
    c.JurosParcela = 1.5;
    for (auto _ : state)
        benchmark::DoNotOptimize(GeraParcelasLeasing(c));
}
BENCHMARK(Leasing100);

BENCHMARK_MAIN();
