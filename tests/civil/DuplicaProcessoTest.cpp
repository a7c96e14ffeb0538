// Case duplication: the window, the copy of every field, and the copy computing like the original.

#include "CivilTestSupport.h"
#include "GeradorTestSupport.h"
#include "TestSupport.h"

#include "calculo/ProcessoOps.h"
#include "civil/TFormDuplicaProcesso.h"
#include "db/Database.h"
#include "ui/Dialogs.h"

#include <QApplication>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace quintara;
using gerteste::d;

namespace {

// Source case of every test, created afresh by SetUp.
const QString kOrigem = QStringLiteral("0012345-67.2010.8.26.0100");

class DuplicaProcessoTest : public ::testing::Test {
protected:
    // Every test starts from an empty database holding only the source case: seven case fields,
    // four entries and two purges.
    void SetUp() override
    {
        testsupport::freshDatabase();
        gerteste::criaProcesso({kOrigem, QStringLiteral("3a Vara Cível"), QStringLiteral("Maria da Silva"),
                                QStringLiteral("Comércio Ltda"), QStringLiteral("Dr. Pedro"), QStringLiteral("Dra. Ana"),
                                QStringLiteral("Cobrança")});
        using L = gerteste::Linha;
        // The four entries cover kinds "1", "2" and "3", and one SELIC entry with its own interest
        // date and rate name. This lets the copy check see more than default field values.
        L a{QStringLiteral("1"), d("10/03/2015"), 1500.00};
        a.historico = QStringLiteral("Aluguel de março");
        a.nomeJuro = QStringLiteral("Legais");
        L b{QStringLiteral("1"), d("15/07/2016"), 2750.35};
        b.taxaSelic = QStringLiteral("S");
        b.nomeJuro = QStringLiteral("SELIC");
        b.dataJuros = d("01/08/2016");
        b.historico = QStringLiteral("Nota promissória");
        L c{QStringLiteral("2"), d("20/01/2017"), 320.10, QStringLiteral("N")};
        c.historico = QStringLiteral("Custas iniciais");
        L e{QStringLiteral("3"), d("05/05/2018"), 400.00, QStringLiteral("N"), {}, QStringLiteral("N")};
        e.historico = QStringLiteral("Pagamento parcial");
        for (const L& l : {a, b, c, e})
            gerteste::insereParcela(kOrigem, l);
        // The second purge has value 0.0, so a copy that skipped zero-valued rows would fail the
        // two-row size check below.
        gerteste::insereExpurgo(kOrigem, d("01/04/2015"), 0.5);
        gerteste::insereExpurgo(kOrigem, d("01/06/2016"), 0.0);
    }

    // The callback only counts calls. Tests expect exactly one after a successful copy and none
    // after a refusal.
    std::unique_ptr<TFormDuplicaProcesso> abre(const QString& origem = kOrigem)
    {
        auto f = std::make_unique<TFormDuplicaProcesso>(origem, [this] { ++atualizacoes; });
        f->show();
        // Processing events lets showing and initial focus settle before tests read focusWidget or
        // visibility.
        QApplication::processEvents();
        return f;
    }

    // Records dialog messages instead of showing them; tests read them through messages() and
    // reset them with clear().
    ScriptedDialogsGuard dialogos;
    int atualizacoes = 0;
};

TEST_F(DuplicaProcessoTest, WindowControls)
{
    auto f = abre();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Ardentia - Duplicação de documentos"));
    EXPECT_EQ(f->EditOrigem->text(), kOrigem);
    EXPECT_TRUE(f->EditOrigem->isReadOnly());
    EXPECT_EQ(f->EditNovo->maxLength(), 30);
    EXPECT_EQ(f->focusWidget(), f->EditNovo);
    EXPECT_EQ(f->BitBtnProcessar->text(), QStringLiteral("&Processar"));
    EXPECT_EQ(f->BitBtnSair->text(), QStringLiteral("&Sair"));
    // The progress gauge stays hidden until processing runs.
    EXPECT_FALSE(f->Gauge->isVisible());
    // Sair hides the window rather than only disabling it, as the next check requires.
    f->BitBtnSair->click();
    EXPECT_FALSE(f->isVisible());
}

TEST_F(DuplicaProcessoTest, CopiesEveryFieldAndComputesTheSame)
{
    const QString novo = QStringLiteral("COPIA-2024");
    auto f = abre();
    f->EditNovo->setText(novo);
    f->BitBtnProcessar->click();
    QApplication::processEvents();
    // A successful copy shows exactly this one message and no others.
    EXPECT_EQ(dialogos->messages(), QStringList{QStringLiteral("Fim de processamento !!")});
    EXPECT_EQ(atualizacoes, 1);
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(f->isEnabled());
    EXPECT_FALSE(f->Gauge->isVisible());
    // After success, focus moves to the exit button while the window stays open and enabled.
    EXPECT_EQ(f->focusWidget(), f->BitBtnSair);

    QSqlQuery q(Database::connection());
    q.prepare(QStringLiteral("SELECT Secretaria, Requerente, Requerido, AdvRequerente, AdvRequerido, TipoDeAcao FROM PROCESSO "
                             "WHERE Identificacao = ?"));
    q.addBindValue(novo);
    ASSERT_TRUE(q.exec() && q.next());
    const QStringList esperado{QStringLiteral("3a Vara Cível"), QStringLiteral("Maria da Silva"),
                               QStringLiteral("Comércio Ltda"), QStringLiteral("Dr. Pedro"), QStringLiteral("Dra. Ana"),
                               QStringLiteral("Cobrança")};
    // The six columns are read in SELECT order, which matches the order of esperado.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(q.value(i).toString(), esperado[i]);

    const auto a = gerteste::leParcelas(kOrigem);
    const auto b = gerteste::leParcelas(novo);
    ASSERT_EQ(a.size(), 4u);
    ASSERT_EQ(b.size(), a.size());
    // Entries are paired by position, so the check relies on leParcelas returning both cases' rows
    // in the same order.
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(b[i].tipo, a[i].tipo);
        EXPECT_EQ(b[i].data, a[i].data);
        EXPECT_DOUBLE_EQ(b[i].valor, a[i].valor);
        EXPECT_EQ(b[i].juros, a[i].juros);
        EXPECT_EQ(b[i].dataJuros, a[i].dataJuros);
        EXPECT_EQ(b[i].correcao, a[i].correcao);
        EXPECT_EQ(b[i].historico, a[i].historico);
        EXPECT_EQ(b[i].taxaSelic, a[i].taxaSelic);
        EXPECT_EQ(b[i].nomeJuro, a[i].nomeJuro);
    }
    const auto ea = gerteste::leExpurgos(kOrigem);
    const auto eb = gerteste::leExpurgos(novo);
    ASSERT_EQ(ea.size(), 2u);
    ASSERT_EQ(eb.size(), 2u);
    for (size_t i = 0; i < ea.size(); ++i) {
        EXPECT_EQ(eb[i].dataInicial, ea[i].dataInicial);
        EXPECT_DOUBLE_EQ(eb[i].valor, ea[i].valor);
    }

    // Both cases through the civil engine: IPCA, 1% a month, interest by SELIC where the entry asks for it.
    EntradaCalculoCivil e = civiltest::entrada("15/06/2023");
    // Monthly rate unit, with 1% for each of the three interest periods.
    e.unidadeTaxa = UnidadeTaxa::Mes;
    e.parametros.TaxaJuros1 = 1.0;
    e.parametros.TaxaJuros2 = 1.0;
    e.parametros.TaxaJuros3 = 1.0;
    e.parametros.PercMulta = 10.0;
    e.parametros.PercHonorarios = 10.0;
    const DadosCalculoCivil da = gerteste::dadosCivis(kOrigem, 36);
    const DadosCalculoCivil db = gerteste::dadosCivis(novo, 36);
    // Without index rows both totals could match trivially, so the table must have loaded.
    ASSERT_FALSE(da.tabela.linhas.empty());
    // Index 1 is the SELIC entry. This confirms the flag survived the read into the engine's
    // input.
    ASSERT_TRUE(da.parcelas[1].taxaSelic);
    const ResultadoCalculoCivil ra = civiltest::executa(e, da);
    const ResultadoCalculoCivil rb = civiltest::executa(e, db);
    ASSERT_TRUE(ra.concluido());
    ASSERT_TRUE(rb.concluido());
    // A total above 4000 rules out an empty or zero result that would make the equality checks
    // meaningless.
    EXPECT_GT(ra.resultados.TotalGeral, 4000.0);
    // Exact equality on doubles: identical input must give identical results.
    EXPECT_EQ(ra.resultados.TotalGeral, rb.resultados.TotalGeral);
    EXPECT_EQ(ra.resultados.SubTotal1, rb.resultados.SubTotal1);
    EXPECT_EQ(ra.resultados.ValorMulta, rb.resultados.ValorMulta);
    EXPECT_EQ(ra.resultados.ValorHonorarios, rb.resultados.ValorHonorarios);
    ASSERT_EQ(ra.parcelas.size(), rb.parcelas.size());
    for (size_t i = 0; i < ra.parcelas.size(); ++i) {
        EXPECT_EQ(ra.parcelas[i].correcao, rb.parcelas[i].correcao);
        EXPECT_EQ(ra.parcelas[i].juros, rb.parcelas[i].juros);
    }
    // The purge and the SELIC flag matter: without them the copy would not compute the same.
    DadosCalculoCivil semCopia = db;
    // Clearing purges and SELIC flags must change the total. If it did not, the equal totals above
    // would not prove that those fields were copied.
    semCopia.expurgos.clear();
    for (auto& p : semCopia.parcelas)
        p.taxaSelic = false;
    EXPECT_NE(civiltest::executa(e, semCopia).resultados.TotalGeral, ra.resultados.TotalGeral);
}

TEST_F(DuplicaProcessoTest, RefusesAnExistingIdentifierAndTouchesNothing)
{
    const QString outro = QStringLiteral("OUTRO-1");
    // Another case with one entry and no purges, whose data must survive a refused copy untouched.
    gerteste::criaProcesso({outro, {}, QStringLiteral("José"), {}, {}, {}, {}});
    gerteste::insereParcela(outro, {QStringLiteral("1"), d("01/02/2020"), 99.99});
    // Both another case's identifier and the source's own are refused, and each pass checks that
    // no row was added or lost anywhere.
    for (const QString& novo : {outro, kOrigem}) {
        // Messages are cleared on each pass so each one expects exactly this single message.
        dialogos->clear();
        auto f = abre();
        f->EditNovo->setText(novo);
        f->BitBtnProcessar->click();
        QApplication::processEvents();
        EXPECT_EQ(dialogos->messages(), QStringList{QStringLiteral("Novo Processo já existente ou erro de gravação !!")});
        EXPECT_FALSE(f->Gauge->isVisible());
        EXPECT_TRUE(f->isEnabled());
        // A count of 1 shows that no second case row with that identifier was written.
        EXPECT_EQ(gerteste::contaProcessos(novo), 1);
        EXPECT_EQ(gerteste::leParcelas(outro).size(), 1u);
        EXPECT_EQ(gerteste::leParcelas(kOrigem).size(), 4u);
        EXPECT_EQ(gerteste::leExpurgos(kOrigem).size(), 2u);
        EXPECT_TRUE(gerteste::leExpurgos(outro).empty());
    }
    // The refresh callback never fires on refusal.
    EXPECT_EQ(atualizacoes, 0);
}

TEST_F(DuplicaProcessoTest, BlankIdentifier)
{
    auto f = abre();
    // Both an empty and an all-space identifier count as blank, and focus returns to the edit box.
    for (const QString& texto : {QString(), QStringLiteral("   ")}) {
        dialogos->clear();
        f->EditNovo->setText(texto);
        f->BitBtnProcessar->click();
        EXPECT_EQ(dialogos->messages(), QStringList{QStringLiteral("Identificação do novo processo em branco !!")});
        EXPECT_EQ(f->focusWidget(), f->EditNovo);
    }
    QSqlQuery q(Database::connection());
    // Only the SetUp case exists, so nothing was written.
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*) FROM PROCESSO")) && q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
}

TEST_F(DuplicaProcessoTest, CaseWithoutEntries)
{
    const QString vazio = QStringLiteral("VAZIO-1");
    // A case with no entries still copies; the new case exists with zero entries.
    gerteste::criaProcesso({vazio, {}, QStringLiteral("Sem parcelas"), {}, {}, {}, {}});
    auto f = abre(vazio);
    f->EditNovo->setText(QStringLiteral("VAZIO-2"));
    f->BitBtnProcessar->click();
    EXPECT_EQ(dialogos->messages(), QStringList{QStringLiteral("Fim de processamento !!")});
    EXPECT_EQ(gerteste::contaProcessos(QStringLiteral("VAZIO-2")), 1);
    EXPECT_TRUE(gerteste::leParcelas(QStringLiteral("VAZIO-2")).empty());
}

TEST_F(DuplicaProcessoTest, WritingErrorCopiesNothing)
{
    QSqlQuery q(Database::connection());
    // The trigger aborts only purge inserts for NOVO-X. The source has purges, so the copy fails
    // there. No case row or entries for NOVO-X may remain, so the write must be all-or-nothing.
    ASSERT_TRUE(q.exec(QStringLiteral("CREATE TRIGGER falha BEFORE INSERT ON EXPURGOS WHEN NEW.Identificacao = 'NOVO-X' "
                                      "BEGIN SELECT RAISE(ABORT, 'disco cheio'); END")));
    auto f = abre();
    f->EditNovo->setText(QStringLiteral("NOVO-X"));
    f->BitBtnProcessar->click();
    EXPECT_EQ(dialogos->messages(), QStringList{QStringLiteral("Novo Processo já existente ou erro de gravação !!")});
    EXPECT_EQ(gerteste::contaProcessos(QStringLiteral("NOVO-X")), 0);
    EXPECT_TRUE(gerteste::leParcelas(QStringLiteral("NOVO-X")).empty());
}

} // namespace

namespace {

TEST_F(DuplicaProcessoTest, TableThatCannotBeOpenedClosesTheWindow)
{
    QSqlQuery q(Database::connection());
    // With PARCELA renamed, the window cannot open that table while it is being constructed.
    ASSERT_TRUE(q.exec(QStringLiteral("ALTER TABLE PARCELA RENAME TO PARCELA_FORA")));
    // Built directly, without show, and with an empty callback.
    TFormDuplicaProcesso f(kOrigem, {});
    EXPECT_FALSE(f.tabelasAbertas());
    EXPECT_EQ(dialogos->messages(), QStringList{QStringLiteral("Não Foi Possível abrir a tabela \"PARCELA\"")});
    // exec returns Rejected instead of waiting for the user, so the window closes itself.
    EXPECT_EQ(f.exec(), QDialog::Rejected);
}

} // namespace
