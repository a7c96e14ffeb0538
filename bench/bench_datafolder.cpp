// Creating a fresh data folder with every reference row (goal: under one second), and opening a data folder of
// 1 GB at start-up (goal: under 0.3 s): after a clean end only the header, page count and schema are read; the
// page-by-page check runs after a program that did not end cleanly (its lock left in the folder).
#include <benchmark/benchmark.h>

#include "db/Database.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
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
    quintara::Database::liberaTrava();
}
BENCHMARK(BM_FreshDataFolder)->Unit(benchmark::kMillisecond);

namespace {

// A data folder whose database holds some 1 GB: the reference rows and a table of incompressible blobs.
const QString& pastaGrande()
{
    static QTemporaryDir dir;
    static const QString pasta = [] {
        const QString p = dir.path() + QStringLiteral("/dados");
        quintara::Database::setDataFolder(p);
        QString err;
        if (!quintara::Database::open(&err))
            return QString();
        {
            QSqlDatabase db = quintara::Database::connection();
            QSqlQuery q(db);
            bool ok = q.exec(QStringLiteral("CREATE TABLE ENCHIMENTO (Dados BLOB)")) && db.transaction();
            for (int i = 0; ok && i < 1000; ++i)
                ok = q.exec(QStringLiteral("INSERT INTO ENCHIMENTO VALUES (randomblob(1048576))"));
            ok = ok && db.commit();
            if (!ok) {
                quintara::Database::close();
                return QString();
            }
        }
        quintara::Database::close();
        return p;
    }();
    return pasta;
}

void abre(benchmark::State& state, bool aposQueda)
{
    const QString pasta = pastaGrande();
    if (pasta.isEmpty()) {
        state.SkipWithError("data folder");
        return;
    }
    quintara::Database::setDataFolder(pasta);
    for (auto _ : state) {
        if (aposQueda) {
            // The lock of a program killed while it held the folder: empty and old.
            state.PauseTiming();
            quintara::Database::liberaTrava();
            QFile trava(pasta + QLatin1Char('/') + QLatin1String(quintara::Database::NomeTrava));
            trava.open(QIODevice::WriteOnly);
            trava.close();
            trava.open(QIODevice::ReadWrite);
            trava.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime);
            trava.close();
            state.ResumeTiming();
        }
        QString err;
        if (!quintara::Database::open(&err))
            state.SkipWithError(err.toStdString().c_str());
        quintara::Database::close();
    }
    state.counters["MB_banco"] = double(QFileInfo(pasta + QStringLiteral("/quintara.db")).size()) / 1048576.0;
}

} // namespace

// A start after a clean end: the cheap examination.
static void BM_AbrePasta1GB(benchmark::State& state) { abre(state, false); }
BENCHMARK(BM_AbrePasta1GB)->Unit(benchmark::kMillisecond)->Iterations(5);

// A start after a program that did not close the database: the whole file is checked (for comparison).
static void BM_AbrePasta1GBAposQueda(benchmark::State& state) { abre(state, true); }
BENCHMARK(BM_AbrePasta1GBAposQueda)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    quintara::Database::close();
    quintara::Database::liberaTrava();
    return 0;
}
