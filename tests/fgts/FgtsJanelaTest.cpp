// The FGTS revision window through its widgets, and its reports read back from PDF files.
#include <gtest/gtest.h>

#include <cmath>

#include "FgtsTestSupport.h"
#include "Janelas.h"
#include "TestSupport.h"
#include "core/Formato.h"
#include "core/Money.h"
#include "db/Dataset.h"
#include "db/Settings.h"
#include "report/ModoImpressao.h"
#include "report/SaidaRelatorio.h"
#include "fgts/RelatoriosFgts.h"
#include "fgts/TFormAtualizaFGTS.h"
#include "ui/AppState.h"
#include "ui/DbControls.h"
#include "ui/Dialogs.h"
#include "ui/TableOps.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace quintara;
using namespace fgtsteste;

namespace {

using Kind = ScriptedDialogs::Kind;

// Rounds half up to cents; the hair over one half lets an amount whose tenth of a cent is a 5,
// stored by floating point just under it, still round up.
double cents(double x) { return std::floor(x * 100 + 0.500000001) / 100; }
// Rounds to four decimals with nearbyint, so in the default rounding mode a tie goes to the even
// digit, not always up.
double quatro(double x) { return std::nearbyint(x * 10000) / 10000; }
// Rounds to whole ten-thousandths, then the integer division by 100 drops what lies below a cent.
// Example: 0,002466 × 1000 = 2,466 gives 24660, then 246, then 2,46.
double corta(double x) { return std::trunc(std::llround(x * 10000) / 100) / 100; }

// Table 300 with 0,5 %, 0,6 %, 0,7 % from January to March 2010; the bank's factors of table 111 from February.
void dados()
{
    // Clears tables 111 and 300 first, so the months written below are the only ones the runs
    // find.
    ASSERT_TRUE(executaSql("DELETE FROM INDICE WHERE Tabela IN (111, 300)"));
    ASSERT_TRUE(executaSql("INSERT OR REPLACE INTO TABELA (Codigo, Nome, Tipo) VALUES (300, 'TESTE FGTS', 'P')"));
    // Table 301 gets no index rows; it is the table the stop test chooses to reach the refusal for
    // a table without indices.
    ASSERT_TRUE(executaSql("INSERT OR REPLACE INTO TABELA (Codigo, Nome, Tipo) VALUES (301, 'VAZIA', 'P')"));
    // Table 300 reaches 03/2010, so a run past that month warns or is refused, as the tests below
    // expect.
    ASSERT_TRUE(gravaIndice(300, QDate(2010, 1, 1), 0.5));
    ASSERT_TRUE(gravaIndice(300, QDate(2010, 2, 1), 0.6));
    ASSERT_TRUE(gravaIndice(300, QDate(2010, 3, 1), 0.7));
    // Table 111 runs one month later than table 300, February to April, because a JAM month M
    // reads table 111's month M and the chosen table's month before M.
    ASSERT_TRUE(gravaIndice(111, QDate(2010, 2, 1), 0.002466));
    ASSERT_TRUE(gravaIndice(111, QDate(2010, 3, 1), 0.0025));
    ASSERT_TRUE(gravaIndice(111, QDate(2010, 4, 1), 0.00247));
    // The window takes its table (TESTE FGTS) and its 3,00 % rate from these preferences on first
    // activation; Titulo2 comes back as the report's "sub1".
    ASSERT_TRUE(executaSql("UPDATE PREFER SET TableDefaultFGTS = 300, JurosFGTS = 3, Titulo2 = 'Escritório Modelo', "
                           "Titulo3 = 'Perícias'"));
    // The tests treat "Conta C" as the comparison account, which reads table 111 as well and
    // prints in landscape, and "Conta S" as a simple revision.
    ASSERT_TRUE(gravaConta("Conta C", 1, "N", "0"));
    ASSERT_TRUE(gravaConta("Conta S", 0));
    ASSERT_TRUE(gravaLancamento("Conta C", 1, "1", QDate(2010, 1, 7), 1000));
    ASSERT_TRUE(gravaLancamento("Conta S", 1, "1", QDate(2010, 1, 7), 1000));
    // Conta S alone has a withdrawal of 100 in February; it is the "TotalDebito" of 100,00 and the
    // 100 taken off the expected balance.
    ASSERT_TRUE(gravaLancamento("Conta S", 2, "2", QDate(2010, 2, 20), 100, QStringLiteral("SAQUE PARCIAL")));
}

// One window per test over a new database. The scripted dialogs answer every prompt, and the
// viewer guard keeps each report instead of showing it. The destructor body deletes the window
// before the member guards go away.
struct Janela {
    ScriptedDialogsGuard dialogs;
    TFormAtualizaFGTS* w = nullptr;
    // Every report the window hands to the viewer, in order; an empty list means nothing was
    // shown.
    QList<Relatorio> mostrados;
    // Declared after `mostrados`, so the list exists before the lambda can append to it.
    VisualizadorGuard visualizador{[this](const Relatorio& r) { mostrados.append(r); }};

    // The order matters: the database, the app state and the saved last account must all be set
    // before the window is built, because it reads them when it first shows.
    explicit Janela(const char* ultimo = "Conta S")
    {
        testsupport::freshDatabase();
        installDatasetErrorReporter();
        AppState::instance().reset();
        AppState::instance().NomeEmpresa = QStringLiteral("Escritório Teste");
        AppState::instance().RodapeRelatorio = QStringLiteral("Rodapé do relatório");
        AppState::instance().dadosUsuario.nome = QStringLiteral("Ana Perita");
        // Stores an empty memory for the module, so the window does not start from inputs saved by
        // an earlier test.
        MemoriaModulo<MemoriaFgts>::guarda({});
        dados();
        // The account named here is the one the window opens on; the first test sees it in
        // "LabelIdentificacao".
        Settings::setUltimo("ProcessoFGTS", QString::fromLatin1(ultimo));
        w = new TFormAtualizaFGTS;
        w->show();
        // Lets the show and activation events run, so the boxes are filled before the test reads
        // them.
        QApplication::processEvents();
    }
    ~Janela() { delete w; }

    template <class T = QWidget> T* x(const char* nome) const { return filho<T>(w, nome); }
    // Typing alone leaves the box's text as typed. Moving focus to the date box makes the field's
    // leave handling run, which turns "10" into "10,00".
    void digita(const char* nome, const QString& texto) const
    {
        digitaEm(w, nome, texto);
        foca(x<QLineEdit>("MaskEditUltima"));   // leaves the box
    }
    // Sets the date text directly, with no keystrokes and no change of focus.
    void data(const QString& t) const { x<QLineEdit>("MaskEditUltima")->setText(t); }
    void calcula() const { x<QPushButton>("BitBtnProcessar")->click(); }
};

// Splits one named text of a report into lines, as the footers hold one label or amount per line.
QStringList linhasDe(const Relatorio& r, const char* nome) { return r.texto(QString::fromLatin1(nome)).split('\n'); }

} // namespace

TEST(FgtsJanela, FirstActivationFromPreferencesAndLastAccount)
{
    Janela j;
    EXPECT_EQ(j.w->windowTitle(), "Execução dos cálculos  de F.G.T.S");
    EXPECT_EQ(j.x<QLabel>("LabelIdentificacao")->text(), "Conta S");
    EXPECT_EQ(j.x<QLabel>("LabelNomeTabela")->text(), "TESTE FGTS");
    EXPECT_EQ(j.x<QLineEdit>("EditJuros")->text(), "3,00");
    EXPECT_EQ(j.x<QLineEdit>("MaskEditUltima")->text(), QDate::currentDate().toString("dd/MM/yyyy"));
    EXPECT_FALSE(j.x<QPushButton>("BitBtnNova")->isEnabled());
    auto* lista = j.x<QListWidget>("ProcessosCheckListBox");
    // Both accounts are listed, "Conta C" first, and none starts checked.
    ASSERT_EQ(lista->count(), 2);
    EXPECT_EQ(lista->item(0)->text(), "Conta C");
    EXPECT_EQ(lista->item(1)->checkState(), Qt::Unchecked);
    auto* inc = j.x<QComboBox>("IncidenciaHonAdvocacitosComboBox");
    EXPECT_EQ(inc->currentText(), "Sem Honorários");
    // The bank balance box appears only with incidence index 3, the one whose fees are taken on
    // the difference to the bank statement.
    EXPECT_TRUE(j.x<QLineEdit>("EditSaldoFinalCEF")->isHidden());
    inc->setCurrentIndex(3);
    EXPECT_FALSE(j.x<QLineEdit>("EditSaldoFinalCEF")->isHidden());
    // Asking for a summary swaps the account label for a prompt, and "..." then opens the account
    // checklist panel.
    j.x<QCheckBox>("ChkResumo")->setChecked(true);
    EXPECT_EQ(j.x<QLabel>("Label32")->text(), "Clique na lupa e selecione os cálculos :");
    EXPECT_TRUE(j.x<QLabel>("LabelIdentificacao")->isHidden());
    j.x<QPushButton>("SpeedButtonProcesso")->click();
    EXPECT_FALSE(j.x<QWidget>("SelectProcessPnl")->isHidden());
}

TEST(FgtsJanela, SimpleRunFillsItsReport)
{
    Janela j;
    j.data("15/03/2010");
    j.calcula();
    ASSERT_EQ(j.mostrados.size(), 1) << j.dialogs->lastMessage().toStdString();
    const Relatorio& r = j.mostrados[0];
    // A monthly share of 3 % a year: 3 / 365 × 30 ≈ 0,246575 %.
    const double w = 3.0 / 365 * 30;
    // January's JAM: (0,5 + 0,246575) % of 1000 = 7,4657…, kept to four decimals as 7,4658.
    const double jam = quatro((0.5 + w) / 100 * 1000);
    // cents(1007,4658) = 1007,47, less the 100 withdrawn, gives 907,47. The date's own month is
    // not walked, so only January's JAM enters.
    const double R = cents(1000 + jam) - 100;
    // Without fees the footer has only the final balance and the total, and both show R.
    EXPECT_EQ(linhasDe(r, "FooterFinal"), QStringList({"Saldo Final do Cálculo: ", "Total: "}));
    EXPECT_EQ(linhasDe(r, "FooterFinalV"), QStringList({FormatFloat("##,###,##0.00", R), FormatFloat("##,###,##0.00", R)}));
    EXPECT_EQ(linhasDe(r, "DadosCalculo").value(0), "Correção Monetária de 07/01/2010 a 15/03/2010");
    EXPECT_EQ(linhasDe(r, "DadosCalculo").value(1), "Índice utilizado: TESTE FGTS (com juros de 3,00 % ao ano ) ");
    EXPECT_EQ(r.texto("txttipocalculo"), "Tipo Cálculo: Cálculo, Revisão de FGTS Simples");
    EXPECT_EQ(r.texto("txtnometitular"), "Nome Titular: José da Silva");
    EXPECT_EQ(r.texto("empresa"), "Escritório Teste");
    EXPECT_EQ(r.texto("sub1"), "Escritório Modelo");
    EXPECT_EQ(r.texto("rodape"), "Rodapé do relatório");
    EXPECT_EQ(r.texto("TotalDebito"), "100,00");
    // Portrait for the simple account; the comparison account below prints in landscape.
    EXPECT_EQ(r.orientacao, Orientacao::Retrato);
    // After the run: the rate group and "&Calcular" wait for "&Novo Calculo".
    EXPECT_FALSE(j.x<QPushButton>("BitBtnProcessar")->isEnabled());
    EXPECT_FALSE(j.x<QGroupBox>("GroupBoxJuros")->isEnabled());
    EXPECT_TRUE(j.x<QPushButton>("BitBtnNova")->isEnabled());
    EXPECT_TRUE(j.w->isEnabled());
    EXPECT_TRUE(j.x<QLabel>("WaitPnl")->isHidden());
    // The table stops in March: the run warns that April onwards has no correction.
    EXPECT_TRUE(j.dialogs->texts(Kind::Notice).isEmpty());
    j.x<QPushButton>("BitBtnNova")->click();
    EXPECT_TRUE(j.x<QPushButton>("BitBtnProcessar")->isEnabled());
    j.data("15/05/2010");
    j.calcula();
    ASSERT_EQ(j.dialogs->texts(Kind::Notice).size(), 1);
    EXPECT_EQ(j.dialogs->texts(Kind::Notice)[0],
              "Atenção !! você escolheu a data do calculo em 15/05/2010 entretanto, o Índice escolhido (TESTE FGTS) esta "
              "atualizado ate a data 01/03/2010. Esteja ciente de que a correção não será aplicada após o mês de "
              "março/2010. Por favor atualize o Índice!!!");
    EXPECT_EQ(j.mostrados.size(), 2);
}

// The fixed fee and the percentage are both typed, with incidence 1, on the final balance.
TEST(FgtsJanela, FeesTypedInTheBoxes)
{
    Janela j;
    j.data("15/03/2010");
    j.digita("EditHonorarios", "10");
    EXPECT_EQ(j.x<QLineEdit>("EditHonorarios")->text(), "10,00");
    j.digita("EditHonorariosv", "500");
    EXPECT_EQ(j.x<QLineEdit>("EditHonorariosv")->text(), "500,00");
    j.x<QComboBox>("IncidenciaHonAdvocacitosComboBox")->setCurrentIndex(1);
    j.calcula();
    ASSERT_EQ(j.mostrados.size(), 1);
    const QStringList f = linhasDe(j.mostrados[0], "FooterFinal");
    // With a fixed fee the footer shows "Honorarios fixo de" and the computed percentage fee stays
    // zero.
    EXPECT_EQ(f, QStringList({"Saldo Final do Cálculo: ", "Honorarios fixo de ", "Total: "}));
    EXPECT_DOUBLE_EQ(j.w->ultimoResultado().ValorHonorarios, 0);
    // Without the fixed fee the percentage applies again.
    j.x<QPushButton>("BitBtnNova")->click();
    j.x<QLineEdit>("EditHonorariosv")->clear();
    j.calcula();
    ASSERT_EQ(j.mostrados.size(), 2);
    // Once the fixed box is cleared, the percentage applies again: 10 % of the final balance,
    // rounded by Arredonda.
    EXPECT_EQ(j.w->ultimoResultado().ValorHonorarios, Arredonda(0.1 * j.w->ultimoResultado().R));
}

// Each stop shows its message and leaves the window enabled and ready for another run. Each check
// changes one input at a time so that the stop before it no longer applies.
TEST(FgtsJanela, Stops)
{
    Janela j;
    // 31/02 is not a date, so the run stops and puts the focus back on the date box.
    j.data("31/02/2010");
    j.calcula();
    EXPECT_EQ(j.dialogs->lastMessage(), "Data final inválida !!");
    EXPECT_EQ(QApplication::focusWidget(), j.x<QLineEdit>("MaskEditUltima"));

    j.data("15/03/2010");
    // Incidence 3 with an empty bank balance box stops before any report.
    j.x<QComboBox>("IncidenciaHonAdvocacitosComboBox")->setCurrentIndex(3);
    j.calcula();
    EXPECT_EQ(j.dialogs->lastMessage(), "informe o saldo do extrato de FGTS da CEF");
    EXPECT_TRUE(j.mostrados.isEmpty());
    EXPECT_TRUE(j.w->isEnabled());
    EXPECT_TRUE(j.x<QPushButton>("BitBtnProcessar")->isEnabled());

    j.x<QComboBox>("IncidenciaHonAdvocacitosComboBox")->setCurrentIndex(0);
    j.x<QCheckBox>("ChkResumo")->setChecked(true);
    j.calcula();
    EXPECT_EQ(j.dialogs->lastMessage(), "Nenhum Cálculo Selecionado !!!");

    j.x<QCheckBox>("ChkResumo")->setChecked(false);
    Dataset* tabela = j.w->findChild<Dataset*>("TableTabela");
    // Moves the window's table dataset to table 301, which has no index rows.
    ASSERT_TRUE(tabela->findKey({301}));
    j.calcula();
    EXPECT_EQ(j.dialogs->lastMessage(), "Tabela sem índices cadastrados !");
    EXPECT_TRUE(j.mostrados.isEmpty());
}

TEST(FgtsJanela, SummaryOfTwoAccounts)
{
    Janela j;
    j.data("15/03/2010");
    j.x<QCheckBox>("ChkResumo")->setChecked(true);
    auto* lista = j.x<QListWidget>("ProcessosCheckListBox");
    lista->item(0)->setCheckState(Qt::Checked);
    lista->item(1)->setCheckState(Qt::Checked);
    j.calcula();
    ASSERT_EQ(j.mostrados.size(), 1);
    // One summary row per checked account, in list order; for the simple account the difference is
    // zero and the total is its balance less the bank's.
    const QList<LinhaResumoFgts>& s = j.w->ultimoResumo();
    ASSERT_EQ(s.size(), 2);
    EXPECT_EQ(s[1].identificacao, "Conta S");
    EXPECT_DOUBLE_EQ(s[1].Diferenca, 0);
    EXPECT_NEAR(s[1].total, s[1].Saldo - s[1].SaldoCEF, 1e-9);
    const Tabela* t = j.mostrados[0].tabela("AuxMemData");
    ASSERT_NE(t, nullptr);
    // The summary table of the report holds one row for each of the two accounts.
    EXPECT_EQ(t->linhas.size(), 2);
}

TEST(FgtsJanela, MissingMonthsStopTheRunAndAreNamed)
{
    Janela j("Conta C");   // the comparison account: both tables are read
    j.data("15/04/2010");
    // A month missing inside the chosen table.
    ASSERT_TRUE(executaSql("DELETE FROM INDICE WHERE Tabela = 300 AND DataTabela = '2010-02-01'"));
    j.calcula();
    EXPECT_TRUE(j.mostrados.isEmpty());
    EXPECT_TRUE(j.dialogs->lastMessage().startsWith("O cálculo \"Conta C\" não foi feito: faltam índices"))
        << j.dialogs->lastMessage().toStdString();
    EXPECT_TRUE(j.dialogs->lastMessage().contains("Tabela 300 (TESTE FGTS): falta o mês 02/2010."));
    EXPECT_FALSE(j.dialogs->lastMessage().contains("Tabela 111"));
    EXPECT_TRUE(j.w->isEnabled());
    EXPECT_TRUE(j.x<QPushButton>("BitBtnProcessar")->isEnabled());

    // The bank's factors (table 111) not there at all.
    ASSERT_TRUE(gravaIndice(300, QDate(2010, 2, 1), 0.6));
    // With no rows at all in table 111, the message names the JAM months a run to 15/04 needs,
    // 02/2010 and 03/2010.
    ASSERT_TRUE(executaSql("DELETE FROM INDICE WHERE Tabela = 111"));
    j.calcula();
    EXPECT_TRUE(j.mostrados.isEmpty());
    EXPECT_TRUE(j.dialogs->lastMessage().contains(
        "Tabela 111 (FGTS JAM 3%): não há nenhum índice cadastrado; faltam os meses 02/2010 a 03/2010."))
        << j.dialogs->lastMessage().toStdString();

    // A simple revision prints the revision side alone and runs without table 111.
    Dataset* processo = j.w->findChild<Dataset*>("TableProcesso");
    // Switches the window to the simple account, which does not read table 111, so the same data
    // now gives a report.
    ASSERT_TRUE(processo->findKey({QStringLiteral("Conta S")}));
    j.calcula();
    ASSERT_EQ(j.mostrados.size(), 1) << j.dialogs->lastMessage().toStdString();

    // A summary prints both balances of every account: it stops, naming the first account without them.
    j.x<QPushButton>("BitBtnNova")->click();
    j.x<QCheckBox>("ChkResumo")->setChecked(true);
    auto* lista = j.x<QListWidget>("ProcessosCheckListBox");
    // Item 1 is "Conta S". The summary needs both balances of each account, so it stops and names
    // this account; the report count stays at the one from before.
    lista->item(1)->setCheckState(Qt::Checked);
    j.calcula();
    EXPECT_EQ(j.mostrados.size(), 1);
    EXPECT_TRUE(j.dialogs->lastMessage().startsWith("O cálculo \"Conta S\" não foi feito: faltam índices"));
    EXPECT_TRUE(j.dialogs->lastMessage().contains("Tabela 111"));
}

// A table that ends before the date: one refusal that says how far the table reaches (the last date the run can
// go to, the date its balances are corrected to) and how to get newer values; no warning before it and no report.
// Up to that date the run goes on after the warning. Each JAM month M reads the chosen table's month before M and
// table 111's month M.
struct FimDaTabela {
    const char* conta;
    int tabela;                 // the chosen table
    const char* data;           // typed into "Calcular até a data"
    bool semFator042010;        // table 111 without April 2010
    const char* recusa;         // the whole message, or nullptr when the run goes on
};
// Lets gtest print a case by account, table and date when it fails.
void PrintTo(const FimDaTabela& c, std::ostream* os) { *os << c.conta << " " << c.tabela << " " << c.data; }
class FgtsFimDaTabela : public ::testing::TestWithParam<FimDaTabela> {};

TEST_P(FgtsFimDaTabela, RecusaUmaVezComAUltimaDataOuSegue)
{
    const FimDaTabela c = GetParam();
    Janela j(c.conta);
    if (c.semFator042010) {
        ASSERT_TRUE(executaSql("DELETE FROM INDICE WHERE Tabela = 111 AND DataTabela = '2010-04-01'"));
    }
    Dataset* tabela = j.w->findChild<Dataset*>("TableTabela");
    ASSERT_TRUE(tabela->findKey({c.tabela}));
    // Table 2 is left with its own rows, so the account's start moves to 07/05/2026; otherwise the
    // run would begin in 2010.
    if (c.tabela == 2) {   // the shipped TR, which ends in 08/2026: an account that starts there
        ASSERT_TRUE(executaSql(QStringLiteral("UPDATE PARCELAFGTS SET DataInicial = '2026-05-07' WHERE Identificacao = '%1'")
                                   .arg(QString::fromLatin1(c.conta))));
    }
    // Typed as keystrokes without the slashes, so the mask puts them back.
    digitaEm(j.w, "MaskEditUltima", QString::fromLatin1(c.data).remove('/'));
    testsupport::clica<QPushButton>(j.w, "BitBtnProcessar");
    if (c.recusa) {
        // Exactly one message, the refusal, with no warning shown before it.
        EXPECT_EQ(j.dialogs->messages(), QStringList{QString::fromUtf8(c.recusa)});
        EXPECT_TRUE(j.dialogs->texts(Kind::Notice).isEmpty());
        EXPECT_TRUE(j.mostrados.isEmpty());
        EXPECT_TRUE(j.w->isEnabled());
        EXPECT_TRUE(j.x<QPushButton>("BitBtnProcessar")->isEnabled());
        return;
    }
    // The run goes on: no message, exactly one warning that the table ends, and one report up to
    // the typed date.
    EXPECT_TRUE(j.dialogs->messages().isEmpty()) << j.dialogs->messages().join('\n').toStdString();
    EXPECT_EQ(j.dialogs->texts(Kind::Notice).size(), 1);
    ASSERT_EQ(j.mostrados.size(), 1);
    EXPECT_EQ(linhasDe(j.mostrados[0], "DadosCalculo").value(0),
              QStringLiteral("Correção Monetária de 07/01/2010 a %1").arg(QString::fromLatin1(c.data)));
}

// Table 300 ends 03/2010, so April's JAM, which reads March, is the last one; the balance reaches
// 30/04. The date's month is not walked, so 31/05 is the last date and 01/06 is refused. Without
// April, table 111 stops at 03/2010, so Conta C reaches 31/03 and the last date is 30/04. The TR
// ends 08/2026: balance to 30/09/2026, last date 31/10/2026.
INSTANTIATE_TEST_SUITE_P(
    Casos, FgtsFimDaTabela,
    ::testing::Values(
        // Table 300 ends in 03/2010: April is the last month posted, so May is the last month of a date.
        FimDaTabela{"Conta S", 300, "31/05/2010", false, nullptr},
        FimDaTabela{"Conta S", 300, "01/06/2010", false,
                    "O cálculo \"Conta S\" não foi feito: a tabela 300 (TESTE FGTS) tem índices até 03/2010, e com ela o "
                    "cálculo vai no máximo até a data 31/05/2010 (o saldo fica corrigido até 30/04/2010; o mês da data do "
                    "cálculo não é calculado).\nPara calcular até 01/06/2010, baixe os índices novos pelo \"Atualiza "
                    "Índices\" (grupo Manutenção) ou cadastre-os na janela de índices; ou informe em \"Calcular até a "
                    "data\" uma data até 31/05/2010."},
        // The comparison: table 111 without April reaches March only, one month less than table 300.
        FimDaTabela{"Conta C", 300, "30/04/2010", true, nullptr},
        FimDaTabela{"Conta C", 300, "15/05/2010", true,
                    "O cálculo \"Conta C\" não foi feito: a tabela 111 (FGTS JAM 3%) tem índices até 03/2010, e com ela o "
                    "cálculo vai no máximo até a data 30/04/2010 (o saldo fica corrigido até 31/03/2010; o mês da data do "
                    "cálculo não é calculado).\nPara calcular até 15/05/2010, baixe os índices novos pelo \"Atualiza "
                    "Índices\" (grupo Manutenção) ou cadastre-os na janela de índices; ou informe em \"Calcular até a "
                    "data\" uma data até 30/04/2010."},
        // The shipped TR ends in 08/2026: its balances reach 30/09/2026.
        FimDaTabela{"Conta S", 2, "13/12/2026", false,
                    "O cálculo \"Conta S\" não foi feito: a tabela 2 (TR) tem índices até 08/2026, e com ela o cálculo "
                    "vai no máximo até a data 31/10/2026 (o saldo fica corrigido até 30/09/2026; o mês da data do "
                    "cálculo não é calculado).\nPara calcular até 13/12/2026, baixe os índices novos pelo \"Atualiza "
                    "Índices\" (grupo Manutenção) ou cadastre-os na janela de índices; ou informe em \"Calcular até a "
                    "data\" uma data até 31/10/2026."}));

// "Exportar PDF" after a run writes the statement the user saw: no second run, no second warning. Inputs changed
// since are told to be calculated first; after "Novo Calculo" it runs again, as before the first run.
TEST(FgtsJanela, ExportarPdfGravaOCalculoVistoSemRodarDeNovo)
{
    Janela j;
    digitaEm(j.w, "MaskEditUltima", "31052010");
    testsupport::clica<QPushButton>(j.w, "BitBtnProcessar");
    ASSERT_EQ(j.mostrados.size(), 1);
    // The run to 31/05 walks April past table 300, hence the one warning.
    ASSERT_EQ(j.dialogs->texts(Kind::Notice).size(), 1);   // the table ends in March
    const QString pdf = QDir(testsupport::newFolder("pdf")).filePath("visto.pdf");
    j.dialogs->fileNames.enqueue(pdf);
    testsupport::clica<QPushButton>(j.w, "BitBtnexportar");
    // The export reuses the shown run: still one warning, one report, and print mode back to
    // screen afterwards.
    EXPECT_EQ(j.dialogs->texts(Kind::Notice).size(), 1);
    EXPECT_EQ(j.mostrados.size(), 1);
    EXPECT_FALSE(ModoImpressao::exportaPdf());
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_TRUE(testsupport::pdfText(pdf).contains("Correção Monetária de 07/01/2010 a 31/05/2010"));

    // The date changed after the run: nothing is written until it is calculated again.
    digitaEm(j.w, "MaskEditUltima", "30042010");
    foca(j.x<QLineEdit>("EditHonorarios"));
    const QString outro = QDir(testsupport::newFolder("pdf")).filePath("alterado.pdf");
    j.dialogs->fileNames.enqueue(outro);
    testsupport::clica<QPushButton>(j.w, "BitBtnexportar");
    EXPECT_EQ(j.dialogs->lastMessage(), "Os dados foram alterados depois do cálculo. Pressione \"Calcular\" para "
                                        "calcular novamente.");
    EXPECT_FALSE(QFile::exists(outro));
    EXPECT_TRUE(j.x<QPushButton>("BitBtnProcessar")->isEnabled());

    // After "Novo Calculo" the export runs (and warns) as a first run does.
    testsupport::clica<QPushButton>(j.w, "BitBtnNova");
    testsupport::clica<QPushButton>(j.w, "BitBtnexportar");
    EXPECT_EQ(j.dialogs->texts(Kind::Notice).size(), 2);
    ASSERT_TRUE(QFile::exists(outro));
    EXPECT_TRUE(testsupport::pdfText(outro).contains("Correção Monetária de 07/01/2010 a 30/04/2010"));
}

// The manual tells what the window does: the dates the shipped TR reaches (those of the refusal above), where newer
// values come from, and that deleting an index table asks first.
TEST(FgtsManual, DizOQueAJanelaFaz)
{
    // Reads a manual page from the source tree. simplified() folds the HTML's line breaks and runs
    // of spaces, so a wrapped phrase still matches.
    auto le = [](const char* nome) {
        QFile f(QStringLiteral(QUINTARA_SOURCE_DIR "/data/manual/") + QString::fromLatin1(nome));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nome;
        return QString::fromUtf8(f.readAll()).simplified();
    };
    const QString fgts = le("fgts.html");
    for (const char* trecho : {"com a TR até 08/2026, o saldo fica corrigido até 30/09/2026 e o cálculo vai até a data "
                               "31/10/2026",
                               "Quando a tabela não alcança a data final, o cálculo não é feito",
                               "baixe os índices novos pelo \"Atualiza Índices\""})
        EXPECT_TRUE(fgts.contains(QString::fromUtf8(trecho))) << trecho;
    const QString indices = le("indices.html");
    // The index page must no longer say a table is deleted without asking, and must say the
    // program asks first.
    EXPECT_FALSE(indices.contains(QStringLiteral("todos os seus valores, sem perguntar")));
    EXPECT_TRUE(indices.contains(QStringLiteral("Antes, o programa pergunta")));
}

// A balance past what an amount field holds is told as too large (it is a finite number), and nothing is shown.
TEST(FgtsJanela, SaldoGrandeDemaisEDitoComoTal)
{
    Janela j;
    // Two more deposits of 6e12 bring the balance to about 1,2e13, past 9.999.999.999.999,99, the
    // largest amount the message names.
    ASSERT_TRUE(gravaLancamento("Conta S", 3, "1", QDate(2010, 1, 8), 6e12));
    ASSERT_TRUE(gravaLancamento("Conta S", 4, "1", QDate(2010, 1, 9), 6e12));
    digitaEm(j.w, "MaskEditUltima", "15032010");
    testsupport::clica<QPushButton>(j.w, "BitBtnProcessar");
    EXPECT_EQ(j.dialogs->lastMessage(),
              "O cálculo não pôde ser concluído: com os valores informados (taxas, índices ou prazo), um resultado passa "
              "de 9.999.999.999.999,99, o maior valor que o programa guarda. Nada foi gravado !!");
    EXPECT_TRUE(j.mostrados.isEmpty());
    EXPECT_TRUE(j.w->isEnabled());
}

// The fixed-fee box is named by its row in messages, not by the " %  ou" beside it.
TEST(FgtsJanela, CaixaDoValorFixoTemONomeDaLinha)
{
    Janela j;
    // Typing a value and then clearing it makes the box report its removal by the name of its row.
    testsupport::digita(j.x<QLineEdit>("EditHonorariosv"), "500");
    testsupport::digita(j.x<QLineEdit>("EditHonorariosv"), "");
    EXPECT_EQ(j.dialogs->lastMessage(), "O valor do campo \"Honorarios (valor fixo)\" foi removido !!");
}

// ---- Reports read back from PDF files ----

namespace {
// Queues the file name the scripted save dialog will return, presses export, and checks that print
// mode is off again and the file exists.
QString exporta(Janela& j, const QString& nome)
{
    const QString pdf = QDir(testsupport::newFolder("pdf")).filePath(nome);
    j.dialogs->fileNames.enqueue(pdf);
    j.x<QPushButton>("BitBtnexportar")->click();
    EXPECT_FALSE(ModoImpressao::exportaPdf());
    EXPECT_TRUE(QFile::exists(pdf));
    return pdf;
}
} // namespace

TEST(FgtsRelatorios, SimpleStatementPdf)
{
    Janela j;
    j.data("15/04/2010");
    const QString pdf = exporta(j, "simples.pdf");
    const QString texto = testsupport::pdfText(pdf);
    EXPECT_TRUE(texto.contains("Revisão de F. G. T. S"));
    EXPECT_TRUE(texto.contains("Escritório Modelo"));
    EXPECT_TRUE(texto.contains("Nome Titular: José da Silva"));
    EXPECT_TRUE(texto.contains("Saldo do Mes Anterior"));
    EXPECT_TRUE(texto.contains("Crédito de JAM. 01/2010"));
    EXPECT_TRUE(texto.contains("Total Geral:"));
    EXPECT_TRUE(texto.contains("Rodapé do relatório"));
    // The month groups: January's total is the deposit alone.
    const QStringList linhas = texto.split('\n');
    // A run to 15/04 walks January to March, so there are three month groups, each closed by a
    // "Totais:" line.
    int totais = 0;
    for (const QString& l : linhas)
        if (l.contains("Totais:"))
            ++totais;
    EXPECT_EQ(totais, 3);
    bool janeiro = false;
    for (const QString& l : linhas)
        if (l.contains("Totais:") && l.contains("1.000,00"))
            janeiro = true;
    EXPECT_TRUE(janeiro);
    // The final balance printed must be the one the window keeps as its last result.
    const ResultadoFgts& r = j.w->ultimoResultado();
    EXPECT_TRUE(texto.contains(QStringLiteral("Saldo Final do Cálculo: ")));
    EXPECT_TRUE(texto.contains(FormatFloat("##,###,##0.00", r.R)));
    // The file's metadata.
    const QString info = testsupport::run("pdfinfo", {pdf});
    EXPECT_TRUE(info.contains("Ana Perita"));
    EXPECT_TRUE(info.contains("Cálculo Elaborado por Ana Perita"));
}

TEST(FgtsRelatorios, ComparisonStatementPdf)
{
    Janela j("Conta C");
    j.data("15/03/2010");
    const QString pdf = exporta(j, "cef.pdf");
    const QString texto = testsupport::pdfText(pdf);
    EXPECT_TRUE(texto.contains("Cálculo da CEF"));
    EXPECT_TRUE(texto.contains("Cálculo da Revisão do FGTS"));
    EXPECT_TRUE(texto.contains("% Corr."));
    // The bank side prints its correction factors as stored, with six decimals.
    EXPECT_TRUE(texto.contains("0,002466"));
    // Account number 0: the JAM history carries the rate.
    EXPECT_TRUE(texto.contains("Crédito de JAM. 01/2010 de (0,746575%)"));
    EXPECT_TRUE(texto.contains("Saldo Final do Cálculo da CEF:"));
    EXPECT_TRUE(texto.contains("Diferença entro o Cálculo da CEF e a Revisão do FGTS: ("));
    const double w = 3.0 / 365 * 30;
    // The revision side's January: 1000 + 7,4658, giving 1007,47.
    const double R1 = cents(1000 + quatro((0.5 + w) / 100 * 1000));
    // The bank side's January: 0,002466 × 1000 = 2,466, cut to 2,46, giving 1002,46.
    const double C1 = cents(1000 + corta(quatro(0.002466 * 1000)));
    EXPECT_TRUE(texto.contains(FormatFloat("##,###,##0.00", C1)));
    EXPECT_TRUE(texto.contains(FormatFloat("##,###,##0.00", R1)));
    EXPECT_TRUE(texto.contains("Cálculo da CEF efeturado pelo índice do fundo de garantia TR com juros de 3% ao ano"));
}

TEST(FgtsRelatorios, SummaryPdf)
{
    Janela j;
    j.data("15/03/2010");
    j.x<QCheckBox>("ChkResumo")->setChecked(true);
    auto* lista = j.x<QListWidget>("ProcessosCheckListBox");
    // Checked in reverse order, yet the summary prints "Conta C" before "Conta S", in list order.
    lista->item(1)->setCheckState(Qt::Checked);
    lista->item(0)->setCheckState(Qt::Checked);
    // A fixed fee of 250 for each account sits in the "Hon. (%)" column, so its total is 500,00.
    j.digita("EditHonorariosv", "250");
    const QString pdf = exporta(j, "resumo.pdf");
    const QString texto = testsupport::pdfText(pdf);
    EXPECT_TRUE(texto.contains("Total CEF"));
    EXPECT_TRUE(texto.contains("Hon. (%)"));
    const int c = texto.indexOf("Conta C"), s = texto.indexOf("Conta S");
    ASSERT_GE(c, 0);
    ASSERT_GE(s, 0);
    EXPECT_LT(c, s);
    // The fixed fee stands in "Hon. (%)" and its total under that column: 250,00 each, 500,00 in all.
    EXPECT_TRUE(texto.contains("500,00"));
    EXPECT_TRUE(texto.contains("Totais:"));
}

TEST(FgtsJanela, NumberBoxesAndTheBankBalance)
{
    Janela j;
    j.data("15/03/2010");
    // A bank balance in the millions fits its box.
    j.digita("EditJuros", "6,5");
    EXPECT_EQ(j.x<QLineEdit>("EditJuros")->text(), "6,50");
    EXPECT_DOUBLE_EQ(j.w->Memoria().parametros.TaxaJuros1, 6.5);
    j.x<QComboBox>("IncidenciaHonAdvocacitosComboBox")->setCurrentIndex(3);
    // The bank balance box keeps the millions without thousands separators.
    j.digita("EditSaldoFinalCEF", "1234567,89");
    EXPECT_EQ(j.x<QLineEdit>("EditSaldoFinalCEF")->text(), "1234567,89");
    j.digita("EditHonorarios", "10");
    j.calcula();
    ASSERT_EQ(j.mostrados.size(), 1) << j.dialogs->lastMessage().toStdString();
    const ResultadoFgts& r = j.w->ultimoResultado();
    // With incidence 3 the fees are 10 % of the bank balance less the calculated one, rounded by
    // Arredonda.
    EXPECT_EQ(r.ValorHonorarios, Arredonda(0.1 * (1234567.89 - r.R)));
    const QStringList f = linhasDe(j.mostrados[0], "FooterFinal");
    EXPECT_EQ(f, QStringList({"Saldo Final do Cálculo: ", "Diferença Saldo da CEF: ", "Honorários Advocácitos ", "Total: "}));
    EXPECT_EQ(linhasDe(j.mostrados[0], "DadosCalculo").last(), "Saldo Final do extrato do FGTS da CEF: 1.234.567,89");
    EXPECT_EQ(linhasDe(j.mostrados[0], "DadosCalculo").value(1), "Índice utilizado: TESTE FGTS (com juros de 6,50 % ao ano ) ");
    // "&Novo Calculo" forgets the bank balance.
    j.x<QPushButton>("BitBtnNova")->click();
    EXPECT_TRUE(j.x<QLineEdit>("EditSaldoFinalCEF")->text().isEmpty());
    EXPECT_DOUBLE_EQ(j.w->Memoria().parametros.SaldoFinalCEF, 0);
    j.calcula();
    EXPECT_EQ(j.dialogs->lastMessage(), "informe o saldo do extrato de FGTS da CEF");
}

// Each pick list sits under its own row: opening one leaves the other open. The table's closes when the user leaves
// it, the account's stays until a double click; with a summary asked for, "..." opens the account checklist instead.
TEST(FgtsJanela, PickListsUnderTheirRows)
{
    Janela j;
    auto* contas = j.x<DbGrid>("DBGridProcessoFiltro1");
    auto* tabelas = j.x<DbGrid>("DBGridTabela");
    ASSERT_TRUE(contas && tabelas);
    EXPECT_TRUE(contas->isHidden());
    EXPECT_TRUE(tabelas->isHidden());
    // Both lists open at once; the table list, opened last, takes the focus.
    QTest::mouseClick(j.x<QPushButton>("SpeedButtonProcesso"), Qt::LeftButton);
    QTest::mouseClick(j.x<QPushButton>("BitBtnTabela"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(contas->isHidden());
    EXPECT_FALSE(tabelas->isHidden());
    EXPECT_TRUE(tabelas->hasFocus());
    EXPECT_EQ(contas->model()->headerData(1, Qt::Horizontal).toString(), "Nome Titular");
    EXPECT_EQ(tabelas->model()->columnCount(), 2);

    // Focus leaving the table list closes it, while the account list, focused and then left, stays
    // open until a double click on a row.
    j.x<QLineEdit>("EditJuros")->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    EXPECT_TRUE(tabelas->isHidden()) << "left, the table list closes";
    contas->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    j.x<QLineEdit>("EditJuros")->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    EXPECT_FALSE(contas->isHidden()) << "the account list stays open when left";
    const QRect celula = contas->visualRect(contas->model()->index(0, 0));
    QTest::mouseClick(contas->viewport(), Qt::LeftButton, {}, celula.center());
    QTest::mouseDClick(contas->viewport(), Qt::LeftButton, {}, celula.center());
    EXPECT_TRUE(contas->isHidden());

    // With a summary checked, "..." opens the checklist panel and leaves the account grid closed.
    QTest::mouseClick(j.x<QCheckBox>("ChkResumo"), Qt::LeftButton);
    QTest::mouseClick(j.x<QPushButton>("SpeedButtonProcesso"), Qt::LeftButton);
    EXPECT_TRUE(contas->isHidden());
    EXPECT_FALSE(j.x<QGroupBox>("SelectProcessPnl")->isHidden());
}

TEST(FgtsJanela, AccountChosenInTheGrid)
{
    Janela j;
    j.data("15/03/2010");
    j.x<QPushButton>("SpeedButtonProcesso")->click();
    auto* grade = j.x<DbGrid>("DBGridProcessoFiltro1");
    EXPECT_FALSE(grade->isHidden());
    // The grid shows at least five accounts at once.
    EXPECT_GE(testsupport::linhasAVista(grade), 5) << "accounts seen at once";
    // Choosing the first row of the grid moves the window to "Conta C" right away.
    grade->setCurrentIndex(grade->model()->index(0, 0));
    QApplication::processEvents();
    EXPECT_EQ(j.x<QLabel>("LabelIdentificacao")->text(), "Conta C");
    j.calcula();
    ASSERT_EQ(j.mostrados.size(), 1);
    EXPECT_EQ(j.mostrados[0].orientacao, Orientacao::Paisagem);
    // Closing the window saves the chosen account as the last one used.
    j.w->close();
    EXPECT_EQ(Settings::ultimo("ProcessoFGTS"), "Conta C");
}
