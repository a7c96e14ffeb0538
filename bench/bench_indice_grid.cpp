// The values grid of the index window over a daily table of 50,000 rows: opening the table, jumping to a year and
// reading a screenful of cells at the far end (goal: each well under a tenth of a second; rows are read on demand).
#include <benchmark/benchmark.h>

#include "db/Database.h"
#include "db/Dataset.h"
#include "indices/TFormIndice.h"
#include "ui/DbControls.h"
#include "ui/Dialogs.h"
#include "ui/TableOps.h"

#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTemporaryDir>

using namespace quintara;

namespace {
// There are 50,000 daily rows from 1900-01-01, about 137 years, far more than one screen shows.
constexpr int kLinhas = 50000;
// This is the code of the single TABELA row that every INDICE row points to.
constexpr int kTabela = 500;

bool preparaDados(const QString& pasta)
{
    Database::setDataFolder(pasta);
    QString err;
    if (!Database::open(&err))
        return false;
    QSqlDatabase db = Database::connection();
    // The 50,001 inserts go into one transaction, and the function's result is that transaction's
    // commit.
    db.transaction();
    QSqlQuery q(db);
    q.prepare("INSERT INTO TABELA (Codigo, Nome, Tipo) VALUES (?, 'DIARIA GRANDE', 'D')");
    q.addBindValue(kTabela);
    q.exec();
    q.prepare("INSERT INTO INDICE (Tabela, DataTabela, Percentual) VALUES (?, ?, ?)");
    QDate d(1900, 1, 1);
    for (int i = 0; i < kLinhas; ++i, d = d.addDays(1)) {
        q.addBindValue(kTabela);
        q.addBindValue(d.toString(Qt::ISODate));
        // The percentage rises by 0.00001 per row: row 0 is 1.0 and row 49,999 is 1.49999.
        q.addBindValue(1.0 + i / 100000.0);
        q.exec();
    }
    return db.commit();
}

// Reads up to 30 rows of the first three columns, starting at `primeira` and stopping at the
// model's last row. The texts are concatenated so the reads count as used.
QString lePagina(DbGrid* grid, int primeira)
{
    QString s;
    for (int r = primeira; r < primeira + 30 && r < grid->model()->rowCount(); ++r)
        for (int c = 0; c < 3; ++c)
            s += grid->cellText(r, c);
    return s;
}
} // namespace

static void BM_JanelaAbreTabelaDiaria(benchmark::State& state)
{
    for (auto _ : state) {
        // A new window each iteration: opening it, selecting table 500, switching to the values
        // page and reading the first screenful are all timed.
        TFormIndice w;
        w.tableTabela()->findKey({kTabela});
        w.paginas()->setCurrentIndex(TFormIndice::PaginaIndices);
        auto* grid = w.findChild<DbGrid*>("DBGridIndices");
        benchmark::DoNotOptimize(lePagina(grid, 0));
        // A row count other than 50,000 marks the run as failed.
        if (grid->model()->rowCount() != kLinhas)
            state.SkipWithError("linhas faltando");
    }
}
BENCHMARK(BM_JanelaAbreTabelaDiaria)->Unit(benchmark::kMillisecond);

static void BM_GradeRolaAteOFim(benchmark::State& state)
{
    TFormIndice w;
    w.tableTabela()->findKey({kTabela});
    w.paginas()->setCurrentIndex(TFormIndice::PaginaIndices);
    auto* grid = w.findChild<DbGrid*>("DBGridIndices");
    // The first read is the last screenful, rows 49,970 to 49,999.
    int inicio = kLinhas - 30;
    for (auto _ : state) {
        // A new screenful each time, so the row cache does not answer.
        benchmark::DoNotOptimize(lePagina(grid, inicio));
        // Steps back 30 rows per iteration (49,970, 49,940, …); once `inicio` is 30 or less it
        // wraps to 49,970 again.
        inicio = inicio > 30 ? inicio - 30 : kLinhas - 30;
    }
}
BENCHMARK(BM_GradeRolaAteOFim)->Unit(benchmark::kMicrosecond);

static void BM_ProcuraAno(benchmark::State& state)
{
    TFormIndice w;
    w.tableTabela()->findKey({kTabela});
    auto* ano = w.findChild<QLineEdit*>("EditAnoProcura");
    int n = 0;
    for (auto _ : state) {
        // The year cycles through 1900 to 2029. textEdited is emitted by hand because setText does
        // not emit it.
        ano->setText(QString::number(1900 + (n++ % 130)));
        Q_EMIT ano->textEdited(ano->text());
        benchmark::DoNotOptimize(w.tableIndice()->recNo());
    }
}
BENCHMARK(BM_ProcuraAno)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    // The offscreen platform lets the windows be created with no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Dialogs::install(new ScriptedDialogs);
    installDatasetErrorReporter();
    // The temporary folder lives until main returns; the database is closed before then. A failed
    // open or commit ends the program with 1 before any benchmark runs.
    QTemporaryDir dir;
    if (!preparaDados(dir.path() + "/dados"))
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    Database::close();
    return 0;
}
