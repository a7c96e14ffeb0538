// The whole index download (48 files of 500 rows each) from an HTTP server on this computer.
#include <benchmark/benchmark.h>

#include "../tests/indices/DownloadSupport.h"
#include "db/Database.h"
#include "db/Settings.h"
#include "indices/DownloadIndices.h"
#include "indices/TAtualizaQuintara.h"
#include "ui/Dialogs.h"

#include <QApplication>
#include <QDate>
#include <QSqlQuery>
#include <QTemporaryDir>

using namespace quintara;

namespace {
// Set in main before any benchmark runs. executaUma clears it and reads it on each run.
ScriptedDialogs* dialogos = nullptr;

// Runs with timing paused. It empties both index tables so that the next download has to store
// every row again.
void limpaTabelas()
{
    QSqlQuery q(Database::connection());
    q.exec("DELETE FROM INDICE");
    q.exec("DELETE FROM INDPOUP");
    // A TJPR month to carry on from, so that the derivation has its full share of work.
    q.exec("INSERT INTO INDICE (Tabela, DataTabela, Percentual) VALUES (95, '1995-07-01', 0)");
}

void executaUma(benchmark::State& state)
{
    // Cleared first so that only this run's messages count.
    dialogos->clear();
    const DownloadIndices::Resumo r = AtualizaIndices();
    // An incomplete run, or one that raised any message, is marked as skipped, with its messages
    // joined by " | ".
    if (!r.completo || !dialogos->messages().isEmpty())
        state.SkipWithError(dialogos->messages().join(" | ").toUtf8().constData());
}

void BM_DownloadCompleto(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        limpaTabelas();
        state.ResumeTiming();
        executaUma(state);
    }
}
BENCHMARK(BM_DownloadCompleto)->Unit(benchmark::kMillisecond)->Iterations(5);

// Every row already stored: what a user's routine run costs.
void BM_DownloadSemNovidades(benchmark::State& state)
{
    // Nothing is cleared here, so this relies on BM_DownloadCompleto, registered before it, having
    // filled the tables.
    for (auto _ : state)
        executaUma(state);
}
BENCHMARK(BM_DownloadSemNovidades)->Unit(benchmark::kMillisecond)->Iterations(5);
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // tmp lives until main returns, so the config, data and server folders last through every
    // benchmark.
    QTemporaryDir tmp;
    Settings::setFolder(tmp.path() + "/config");
    Database::setDataFolder(tmp.path() + "/dados");
    QString erro;
    if (!Database::open(&erro)) {
        fprintf(stderr, "%s\n", qPrintable(erro));
        return 1;
    }
    // If the server fails to start, main exits with 1 before any benchmark runs.
    downloadtest::ServidorLocal servidor(tmp.path() + "/servidor");
    if (!servidor.pronto()) {
        fprintf(stderr, "the local HTTP server did not start\n");
        return 1;
    }
    // Writes one file of 500 rows for each download step. Poupanca steps get daily dates from
    // 2019-01-01, and the others get monthly dates from 1980-01. The value is "n%7.NNNNN", built
    // from (i·31 + n·17) mod 100000. For example, i=1, n=2 gives "2.00065".
    for (int i = 0; i < DownloadIndices::NumeroPassos; ++i) {
        const auto& passo = DownloadIndices::passos()[i];
        QList<downloadtest::Linha> linhas;
        for (int n = 0; n < 500; ++n) {
            const QDate d = passo.destino == DownloadIndices::Destino::Poupanca ? QDate(2019, 1, 1).addDays(n)
                                                                                  : QDate(1980, 1, 1).addMonths(n);
            linhas << downloadtest::Linha{d.toString("dd/MM/yyyy"),
                                          QStringLiteral("%1.%2").arg(n % 7).arg((i * 31 + n * 17) % 100000, 5, 10, QChar('0'))};
        }
        downloadtest::grava(servidor.arquivo(passo.nomeArquivo()), downloadtest::pacote(linhas));
    }
    // Points the download at the local server instead of any outside address.
    Settings::setValue("Servidor/Indices", servidor.base());
    // Installed after the files are written and before the benchmarks start.
    dialogos = new ScriptedDialogs;
    Dialogs::install(dialogos);
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    // Closed before tmp is destroyed and its folders are removed.
    Database::close();
    return 0;
}
