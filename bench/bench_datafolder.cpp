// Creating a fresh data folder with every reference row (goal: under one second).
#include <benchmark/benchmark.h>

#include "db/Database.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

static void BM_FreshDataFolder(benchmark::State& state)
{
    QTemporaryDir dir;
    int n = 0;
    for (auto _ : state) {
        const QString folder = dir.path() + QStringLiteral("/dados%1").arg(++n);
        quintara::Database::setDataFolder(folder);
        QString err;
        if (!quintara::Database::open(&err))
            state.SkipWithError(err.toStdString().c_str());
        quintara::Database::close();
    }
}
BENCHMARK(BM_FreshDataFolder)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
