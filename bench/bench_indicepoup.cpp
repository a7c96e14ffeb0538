// Opening the savings index window over 50,000 daily rows and jumping to the last day (goal: well under 100 ms
// each, whatever the size of the table, since the grid reads only the rows it shows).
#include <benchmark/benchmark.h>

#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Settings.h"
#include "indices/TFormIndicePoupanca.h"
#include "ui/RecordToolbar.h"

#include <QApplication>
#include <QDate>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QToolButton>

namespace {
// Points settings and data at folders inside `dir` and opens the database. Inside inTransaction it
// empties INDPOUP and inserts `dias` daily rows from 1900-01-01. A failed delete or insert makes
// the lambda return false.
bool preparaDados(QTemporaryDir& dir, int dias)
{
    quintara::Settings::setFolder(dir.path() + QStringLiteral("/config"));
    quintara::Database::setDataFolder(dir.path() + QStringLiteral("/dados"));
    if (!quintara::Database::open())
        return false;
    return quintara::inTransaction([&] {
        QSqlQuery q(quintara::Database::connection());
        // Clearing first leaves the table holding exactly `dias` rows.
        if (!q.exec(QStringLiteral("DELETE FROM INDPOUP")))
            return false;
        q.prepare(QStringLiteral("INSERT INTO INDPOUP (Data, Valor) VALUES (?, ?)"));
        const QDate inicio(1900, 1, 1);
        for (int i = 0; i < dias; ++i) {
            q.addBindValue(inicio.addDays(i).toString(Qt::ISODate));
            // The value cycles with `i % 1000`, from 0 up to 0.0999.
            q.addBindValue(0.0001 * (i % 1000));
            if (!q.exec())
                return false;
        }
        return true;
    });
}
} // namespace

static void BM_JanelaPoupancaAbreEVaiAoFim(benchmark::State& state)
{
    QTemporaryDir dir;
    // Each argument gets its own temporary folder and data. If the database cannot be opened or
    // filled, that size is skipped.
    if (!preparaDados(dir, int(state.range(0)))) {
        state.SkipWithError("data folder");
        return;
    }
    for (auto _ : state) {
        quintara::TFormIndicePoupanca w;
        w.show();
        w.toolbar()->button(QStringLiteral("BotaoUltimo"))->click();
        // Processing the pending events lets the work started by the click complete before recNo
        // is read.
        QApplication::processEvents();
        benchmark::DoNotOptimize(w.tableIndice()->recNo());
    }
    // The database is closed before `dir` is removed, so the next argument opens its own new
    // folder.
    quintara::Database::close();
}
// Two sizes, 5,000 and 50,000 rows, show whether the time grows with the table.
BENCHMARK(BM_JanelaPoupancaAbreEVaiAoFim)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
