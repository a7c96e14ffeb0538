// Statements format thousands of amounts per report: the mask formatter must stay cheap.
#include "core/Extenso.h"
#include "core/Formato.h"
#include "core/Texto.h"

#include <benchmark/benchmark.h>

using namespace quintara;

static void FormatFloatValor(benchmark::State& state)
{
    // The mask is built once, outside the loop, so only the formatting is timed.
    const QString mascara = QStringLiteral("###,###,###,##0.00");
    double v = 1234567.891;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FormatFloat(mascara, v));
        // Stepping by 0.01 gives each call a different amount: 1234567.891, then 1234567.901, and
        // so on.
        v += 0.01;
    }
}
BENCHMARK(FormatFloatValor);

static void FormatFloatTaxa(benchmark::State& state)
{
    const QString mascara = QStringLiteral("##0.00##");
    long double v = 0.5125L;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FormatFloat(mascara, v));
        // Stepping by 0.0001 changes the digits that fall on the mask's optional places from one
        // call to the next.
        v += 0.0001L;
    }
}
BENCHMARK(FormatFloatTaxa);

static void FormatDateTimeCurta(benchmark::State& state)
{
    const QDate d(2024, 3, 5);
    for (auto _ : state)
        benchmark::DoNotOptimize(FormatDateTime(QStringLiteral("dd/mm/yyyy"), d));
}
BENCHMARK(FormatDateTimeCurta);

static void LimpaEConverte(benchmark::State& state)
{
    const QString t = QStringLiteral("R$ 1.234.567,89");
    // The currency prefix and the separators are stripped and the result is converted within one
    // timed call.
    for (auto _ : state)
        benchmark::DoNotOptimize(TextoParaNumero(LimpaNumero(t)));
}
BENCHMARK(LimpaEConverte);

static void Extenso(benchmark::State& state)
{
    // The amount reaches hundreds of millions and has cents, so every group of the wording is
    // produced.
    for (auto _ : state)
        benchmark::DoNotOptimize(ValorPorExtenso(987654321.23));
}
BENCHMARK(Extenso);

BENCHMARK_MAIN();
