// Creating a fresh data folder with every reference row (goal: under one second), and opening a data folder of
// 1,1 GB of the program's own tables at start-up (goal: under 0.3 s): after a clean end only the header, page count
// and schema are read; the page-by-page check runs after a program that did not end cleanly (its lock left in the
// folder), with its window on screen (BM_AbrePasta1GBAposQueda measures that check as the program runs it: on a
// thread of its own while the start keeps a window painting).
#include <benchmark/benchmark.h>

#include "db/Database.h"
#include "db/ReparoBanco.h"

#include <sys/resource.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QDate>
#include <sqlite3.h>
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

// A data folder as a large office's grows: some 1,1 GB of the program's own tables, 11 million rows. Daily index
// tables (INDICE: 700 tables of 10.000 days) and the entries of 4.000 cases of 1.000 entries each (PARCELA, with its
// key and its ChaveTipoData index), written through the program's own schema. The page-by-page check walks such a
// folder row by row, some 3 to 4 times slower per gigabyte than a folder of large blobs.
const QString& pastaGrande()
{
    static QTemporaryDir dir;
    static const QString pasta = [] {
        const QString p = dir.path() + QStringLiteral("/dados");
        quintara::Database::setDataFolder(p);
        QString err;
        if (!quintara::Database::open(&err))
            return QString();
        bool ok = true;
        {
            QSqlDatabase db = quintara::Database::connection();
            sqlite3* h = quintara::Database::sqliteHandle(db);
            ok = h && sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
            sqlite3_stmt* indice = nullptr;
            sqlite3_stmt* parcela = nullptr;
            ok = ok && sqlite3_prepare_v2(h, "INSERT INTO INDICE (Tabela, DataTabela, Percentual, VariacaoAnual) "
                                             "VALUES (?, ?, ?, ?)", -1, &indice, nullptr) == SQLITE_OK;
            ok = ok && sqlite3_prepare_v2(h, "INSERT INTO PARCELA (Identificacao, Numero, Tipo, DataInicial, Valor, "
                                             "Juros, DataJuros, Correcao, Historico, TaxaSelic, NomeJuro) "
                                             "VALUES (?, ?, ?, ?, ?, 'S', ?, 'S', ?, 'N', 'Legais')",
                                          -1, &parcela, nullptr) == SQLITE_OK;
            const QDate inicio(1994, 7, 1);
            for (int t = 0; ok && t < 700; ++t) {
                for (int d = 0; ok && d < 10000; ++d) {
                    const QByteArray data = inicio.addDays(d).toString(Qt::ISODate).toLatin1();
                    sqlite3_bind_int(indice, 1, 1000 + t);
                    sqlite3_bind_text(indice, 2, data.constData(), int(data.size()), SQLITE_TRANSIENT);
                    sqlite3_bind_double(indice, 3, 0.01 * (d % 97));
                    sqlite3_bind_double(indice, 4, 0.1 * (d % 89));
                    ok = sqlite3_step(indice) == SQLITE_DONE && sqlite3_reset(indice) == SQLITE_OK;
                }
            }
            for (int c = 0; ok && c < 4000; ++c) {
                const QByteArray caso = QStringLiteral("%1/2024").arg(c + 1, 6, 10, QLatin1Char('0')).toLatin1();
                for (int n = 1; ok && n <= 1000; ++n) {
                    const QByteArray data = inicio.addDays(n * 9 + c % 7).toString(Qt::ISODate).toLatin1();
                    const QByteArray historico = QStringLiteral("Parcela %1 - aluguel em atraso").arg(n).toLatin1();
                    sqlite3_bind_text(parcela, 1, caso.constData(), int(caso.size()), SQLITE_TRANSIENT);
                    sqlite3_bind_int(parcela, 2, n);
                    sqlite3_bind_text(parcela, 3, n % 10 == 0 ? "2" : "1", 1, SQLITE_STATIC);
                    sqlite3_bind_text(parcela, 4, data.constData(), int(data.size()), SQLITE_TRANSIENT);
                    sqlite3_bind_int64(parcela, 5, 10000000 + 1000 * n);
                    sqlite3_bind_text(parcela, 6, data.constData(), int(data.size()), SQLITE_TRANSIENT);
                    sqlite3_bind_text(parcela, 7, historico.constData(), int(historico.size()), SQLITE_TRANSIENT);
                    ok = sqlite3_step(parcela) == SQLITE_DONE && sqlite3_reset(parcela) == SQLITE_OK;
                }
            }
            sqlite3_finalize(indice);
            sqlite3_finalize(parcela);
            ok = ok && sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
            ok = ok && sqlite3_wal_checkpoint_v2(h, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) == SQLITE_OK;
        }
        quintara::Database::close();
        return ok ? p : QString();
    }();
    return pasta;
}

qint64 linhas(const char* tabela)
{
    QSqlQuery q(quintara::Database::connection());
    return q.exec(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(tabela))) && q.next()
               ? q.value(0).toLongLong()
               : -1;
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
    if (quintara::Database::open()) {
        state.counters["linhas_INDICE"] = double(linhas("INDICE"));
        state.counters["linhas_PARCELA"] = double(linhas("PARCELA"));
        quintara::Database::close();
    }
}

} // namespace

// A start after a clean end: the cheap examination.
static void BM_AbrePasta1GB(benchmark::State& state) { abre(state, false); }
BENCHMARK(BM_AbrePasta1GB)->Unit(benchmark::kMillisecond)->Iterations(5);

// A start after a program that did not close the database: the whole file is checked page by page, on a thread of
// its own while the start is told every 50 ms (where the program keeps its window painting).
static void BM_AbrePasta1GBAposQueda(benchmark::State& state)
{
    int avisos = 0;
    quintara::Database::defineAcompanhamentoVerificacao([&avisos](quintara::Database::FaseVerificacao) { ++avisos; });
    abre(state, true);
    quintara::Database::defineAcompanhamentoVerificacao({});
    state.counters["avisos"] = double(avisos) / double(state.iterations());
}
BENCHMARK(BM_AbrePasta1GBAposQueda)->Unit(benchmark::kMillisecond)->Iterations(3);

// The rebuilding of that folder with one page written over in the middle of its index table: every row that reads is
// copied into a new file, checked whole, that takes the damaged one's place. Measured on a copy of the folder, with
// the program's peak memory.
static void BM_ReconstroiPasta1GB(benchmark::State& state)
{
    const QString origem = pastaGrande();
    if (origem.isEmpty()) {
        state.SkipWithError("data folder");
        return;
    }
    QTemporaryDir dir;
    const QString pasta = dir.path() + QStringLiteral("/dados");
    for (auto _ : state) {
        state.PauseTiming();
        QDir(pasta).removeRecursively();
        QDir().mkpath(pasta);
        QFile::copy(origem + QStringLiteral("/quintara.db"), pasta + QStringLiteral("/quintara.db"));
        quintara::Database::liberaTrava();
        quintara::Database::setDataFolder(pasta);
        int pagina = 0, tamanho = 0;
        if (quintara::Database::open()) {
            QSqlQuery q(quintara::Database::connection());
            if (q.exec(QStringLiteral("SELECT pageno FROM dbstat WHERE name = 'INDICE' AND pagetype = 'leaf' ORDER BY "
                                      "path LIMIT 1 OFFSET 50000")) && q.next())
                pagina = q.value(0).toInt();
            if (q.exec(QStringLiteral("PRAGMA page_size")) && q.next())
                tamanho = q.value(0).toInt();
        }
        quintara::Database::close();
        QFile f(pasta + QStringLiteral("/quintara.db"));
        if (pagina <= 0 || !f.open(QIODevice::ReadWrite) || !f.seek(qint64(pagina - 1) * tamanho) ||
            f.write(QByteArray(tamanho, '\x5a')) != tamanho) {
            state.SkipWithError("damaged page");
            return;
        }
        f.close();
        // Opened as a large file is after a clean end (the damage is not in what is cheap to read).
        if (!quintara::Database::open()) {
            state.SkipWithError("open");
            return;
        }
        state.ResumeTiming();
        const quintara::ReparoBanco::Resultado r = quintara::ReparoBanco::reconstroi();
        if (!r.feito)
            state.SkipWithError(r.erro.toStdString().c_str());
        state.PauseTiming();
        quintara::Database::close();
        state.ResumeTiming();
    }
    quintara::Database::close();
    quintara::Database::liberaTrava();
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    // The whole process's peak, the building of the 1 GB folder included.
    state.counters["pico_MB"] = double(uso.ru_maxrss) / 1024;
}
BENCHMARK(BM_ReconstroiPasta1GB)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    quintara::Database::close();
    quintara::Database::liberaTrava();
    return 0;
}
