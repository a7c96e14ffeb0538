// "Calcular" in the civil calculation window on a case of 100,000 entries (goal: under 1 s), and the window's opening
// on that case. The window is the real one, its button clicked; the entries are written straight into the data folder.
#include "ApoioBench.h"
#include "calculo/JanelaResultados.h"
#include "civil/CarregaDadosCivil.h"
#include "civil/CivilEngine.h"
#include "civil/MemoriaCivil.h"
#include "civil/TFormAtualiza.h"
#include "db/Database.h"
#include "db/Settings.h"
#include "ui/AppState.h"
#include "ui/Dialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace quintara;

namespace {

// No window may wait for a person here: every question is answered and every message only counted.
class DialogosMudos : public Dialogs {
public:
    // Each message() or notice() call adds one here. BM_Calcular100000 reads the total after its
    // loop, and any count above zero marks the run as refused.
    int mensagens = 0;
    void message(const QString&, MsgIcon, const QString&) override { ++mensagens; }
    // Every confirmation answers yes, so no calculation stops to wait for a person.
    bool confirm(const QString&, const QString&) override { return true; }
    bool confirmOkCancel(const QString&, const QString&) override { return true; }
    // Returns an optional that holds true, not an empty one.
    std::optional<bool> confirmYesNoCancel(const QString&, const QString&) override { return true; }
    void notice(const QString&) override { ++mensagens; }
    // File and folder prompts return an empty string, and inputText returns an empty optional.
    QString saveFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString openFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString existingDirectory(const QString&, const QString&) override { return {}; }
    std::optional<QString> inputText(const QString&, const QString&, const QString&) override { return {}; }
    bool openUrl(const QUrl&) override { return true; }
};

// kEntradas is the number of PARCELA rows written. kCaso ties them to the single PROCESSO row and
// is the case that BM_LeituraEMotor loads.
constexpr int kEntradas = 100000;
const QString kCaso = QStringLiteral("0100/2024");

// A data folder with the case: entries of the three kinds spread over 1995-2023, on the INPC table.
bool preparaPasta(const QString& pasta)
{
    // Both folders must be set before Database::open, which works on the folder named here.
    Database::setDataFolder(pasta);
    Settings::setFolder(pasta);
    QString erro;
    if (!Database::open(&erro))
        return false;
    QSqlDatabase db = Database::connection();
    // One transaction wraps all 100,000 inserts. Without it, SQLite would commit each INSERT on
    // its own.
    if (!db.transaction())
        return false;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT INTO PROCESSO (Identificacao, Requerente) VALUES (?, ?)"));
    q.addBindValue(kCaso);
    q.addBindValue(QStringLiteral("Condomínio Edifício São João"));
    if (!q.exec())
        return false;
    // The statement is prepared once and reused for every row; only the bound values change.
    // Juros, Correcao, TaxaSelic are fixed in the SQL.
    q.prepare(QStringLiteral("INSERT INTO PARCELA (Identificacao, Numero, Tipo, DataInicial, Valor, Juros, DataJuros, "
                             "Correcao, Historico, TaxaSelic, NomeJuro) VALUES (?, ?, ?, ?, ?, 'S', ?, 'S', ?, 'N', ?)"));
    const QDate inicio(1995, 1, 10);
    for (int i = 0; i < kEntradas; ++i) {
        // The date is (i·7919 mod 10500) days after 1995-01-10, so it stays within 0 to 10,499
        // days. For example, i=0 gives 1995-01-10, and i=2 gives 15,838 mod 10,500 = 5,338 days
        // later.
        const QDate data = inicio.addDays((i * 7919LL) % 10500);
        q.addBindValue(kCaso);
        q.addBindValue(i + 1);
        // Tipo cycles through "1", "2", "3": for example, i=4 gives "2".
        q.addBindValue(QString::number(1 + i % 3));
        q.addBindValue(data.toString(Qt::ISODate));
        // Valor is stored as an integer: 1,000,000 + 37·i. For example, i=2 gives 1,000,074.
        q.addBindValue(qint64(1000000 + i * 37));
        q.addBindValue(data.toString(Qt::ISODate));
        q.addBindValue(QStringLiteral("Parcela %1 - taxa condominial em atraso").arg(i + 1));
        q.addBindValue(QStringLiteral("Legais"));
        if (!q.exec())
            return false;
    }
    // The commit happens only if the PREFER update succeeds. Table 24 is the same code that
    // BM_LeituraEMotor passes to CarregaDadosCivil.
    if (!QSqlQuery(db).exec(QStringLiteral("UPDATE PREFER SET TabelaDefault = 24")) || !db.commit())
        return false;
    Settings::setUltimo(Settings::Processo, kCaso);
    return true;
}

// dir is declared before ok, so the temporary folder exists before the constructor body calls
// preparaPasta on its path.
struct Pasta {
    QTemporaryDir dir;
    bool ok = false;
    Pasta() { ok = preparaPasta(dir.path()); }
};

Pasta& pasta()
{
    // Built once, on the first call made by whichever benchmark runs first. Every later benchmark
    // reuses the same folder and rows, and the build happens before any timed loop.
    static Pasta p;
    return p;
}

// Callers return at once when this is false, so no loop runs on a folder that failed to build.
bool pastaPronta(benchmark::State& state)
{
    if (!pasta().ok)
        state.SkipWithError("data folder");
    return pasta().ok;
}

std::unique_ptr<TFormAtualiza> abreJanela()
{
    // The same two resets run before every window in both benchmarks, so each iteration starts
    // from cleared AppState and an empty stored MemoriaCivil.
    AppState::instance().reset();
    MemoriaModulo<MemoriaCivil>::guarda({});
    auto w = std::make_unique<TFormAtualiza>();
    // FormActivate is called directly, because the window is never shown here.
    w->FormActivate();
    // Sets the final date field to 15/01/2024, the date BM_LeituraEMotor uses as e.dataFinal.
    w->findChild<QLineEdit*>(QStringLiteral("MaskEditUltima"))->setText(QStringLiteral("15/01/2024"));
    return w;
}

// The timed work is construction, FormActivate and the date entry. The returned window is
// destroyed at the end of the full expression, still inside the timed loop.
void BM_AbreJanelaCalculo(benchmark::State& state)
{
    if (!pastaPronta(state))
        return;
    Dialogs::install(new DialogosMudos);
    for (auto _ : state)
        benchmark::DoNotOptimize(abreJanela());
    Dialogs::install(nullptr);
}
// Exactly three iterations, reported in milliseconds.
BENCHMARK(BM_AbreJanelaCalculo)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Calcular100000(benchmark::State& state)
{
    if (!pastaPronta(state))
        return;
    // Kept as a plain pointer so that mensagens can still be read after the loop, before the
    // installation is cleared.
    auto* dialogos = new DialogosMudos;
    Dialogs::install(dialogos);
    int parcelas = 0;
    for (auto _ : state) {
        // Opening the window is paused. Only the click is timed, which is whatever click() takes
        // to return.
        state.PauseTiming();
        auto w = abreJanela();
        state.ResumeTiming();
        w->findChild<QPushButton*>(QStringLiteral("BitBtnProcessar"))->click();
        state.PauseTiming();
        // parcelas changes only when both the results window and its grid are found. Otherwise it
        // keeps its previous value, 0 at first.
        if (JanelaResultados* grade = w->FormParccalc())
            if (auto* tabela = grade->findChild<QTableView*>(QStringLiteral("StringGrid1")))
                parcelas = tabela->model()->rowCount();
        w.reset();
        state.ResumeTiming();
    }
    // Reports the last iteration's row count and the messages summed over all three iterations.
    state.counters["parcelas"] = parcelas;
    state.counters["mensagens"] = dialogos->mensagens;
    // A refused run is quick and measures nothing.
    if (dialogos->mensagens > 0 || parcelas == 0)
        state.SkipWithError("the run was refused");
    Dialogs::install(nullptr);
}
BENCHMARK(BM_Calcular100000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The parts of the run: reading the case, and the engine on what was read.
void BM_LeituraEMotor(benchmark::State& state)
{
    if (!pastaPronta(state))
        return;
    // When QUINTARA_BENCH_PLANO is set, this prints SQLite's plan for the entry query before the
    // timed loop. Column 3 of EXPLAIN QUERY PLAN is the detail text.
    if (qEnvironmentVariableIsSet("QUINTARA_BENCH_PLANO")) {
        QSqlQuery q(Database::connection());
        q.prepare(QStringLiteral("EXPLAIN QUERY PLAN SELECT Numero FROM PARCELA WHERE Identificacao COLLATE PTBR_CI = ? "
                                 "ORDER BY Identificacao COLLATE PTBR_CI, Tipo COLLATE PTBR_CI, DataInicial, rowid"));
        q.addBindValue(kCaso);
        q.exec();
        while (q.next())
            qInfo() << q.value(3).toString();
    }
    // Milliseconds summed over iterations and divided by the iteration count at the end.
    double leitura = 0, motor = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        DadosCalculoCivil dados;
        QString erro;
        // Table 24 matches TabelaDefault in preparaPasta. The return value and erro are not
        // checked.
        CarregaDadosCivil(kCaso, 24, &dados, &erro);
        // restart() returns the milliseconds since start and restarts the timer, so the later
        // elapsed() covers only the engine.
        leitura += double(t.restart());
        EntradaCalculoCivil e;
        e.dataFinal = QDate(2024, 1, 15);
        e.dataJuros1 = QDate(2003, 1, 11);
        e.dataJuros2 = QDate(2030, 1, 1);
        e.unidadeTaxa = UnidadeTaxa::Mes;
        e.parametros.TaxaJuros1 = e.parametros.TaxaJuros2 = e.parametros.TaxaJuros3 = 1;
        // The engine runs without a trace, as in BM_EngineTotals.
        e.gerarRastro = false;
        benchmark::DoNotOptimize(CivilEngine(e, dados).Executa());
        motor += double(t.elapsed());
    }
    // For example, reads of 120, 110 and 130 ms give a leitura_ms of 120.
    state.counters["leitura_ms"] = leitura / double(state.iterations());
    state.counters["motor_ms"] = motor / double(state.iterations());
}
BENCHMARK(BM_LeituraEMotor)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    // The callback runs after the benchmarks, before main returns. The database is therefore
    // closed and its lock released before the static Pasta removes its folder.
    return apoiobench::rodaComQt(argc, argv, [] {
        Database::close();
        Database::liberaTrava();
    });
}
