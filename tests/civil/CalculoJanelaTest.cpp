// The civil calculation window end to end: a case recorded through the tables, the window opened from the main menu,
// parameters typed into its boxes, the run, the totals shown, the results grid, its print and its workbook.

#include <gtest/gtest.h>
#include "report/ModoImpressao.h"
#include "ui/KeyRules.h"
#include "db/Dataset.h"

#include "Janelas.h"
#include "TestSupport.h"
#include "app/Modules.h"
#include "calculo/JanelaResultados.h"
#include "civil/MemoriaCivil.h"
#include "civil/JanelasProcesso.h"
#include "civil/TFormAtualiza.h"
#include "civil/TFormProcesso.h"
#include "core/Formato.h"
#include "core/Money.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Settings.h"
#include "frame/MenuRegistry.h"
#include "frame/TFormMenu.h"
#include "report/SaidaRelatorio.h"
#include "ui/AppState.h"
#include "ui/DbControls.h"
#include "ui/Dialogs.h"
#include "ui/TableOps.h"

#include <QApplication>
#include <QDir>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFocusEvent>
#include <QFrame>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QAbstractButton>
#include <QHeaderView>
#include <QStyle>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <cmath>
#include <memory>

using namespace quintara;
using namespace testsupport;

namespace {

// Turns the dd/MM/yyyy texts below into the dates compared with the window's values.
constexpr auto dt = &testsupport::dataBR;

// One entry as gravaProcesso writes it. tipo is the stored kind digit: "1" Principal, "2" Custas,
// "3" Deduções, as the grid and the loader read them.
struct Entrada {
    const char* tipo;
    const char* data;
    double valor;
    bool juros;
    bool correcao;
    const char* historico;
};

// Posts the case row in PROCESSO, then each entry. The interest date equals the start date and
// TaxaSelic is always "N". A failed ASSERT leaves only this helper, not the calling test.
void gravaProcesso(const QString& id, const QString& requerente, const std::vector<Entrada>& parcelas)
{
    Dataset processo(QStringLiteral("PROCESSO"));
    ASSERT_TRUE(processo.open());
    processo.append();
    processo.setValue("Identificacao", id);
    processo.setValue("Requerente", requerente);
    processo.setValue("Secretaria", "2a Vara");
    ASSERT_TRUE(processo.post());
    Dataset parcela(QStringLiteral("PARCELA"));
    ASSERT_TRUE(parcela.open());
    for (const Entrada& e : parcelas) {
        parcela.append();
        parcela.setValue("Identificacao", id);
        parcela.setValue("Tipo", QString::fromLatin1(e.tipo));
        parcela.setValue("DataInicial", dt(e.data));
        parcela.setValue("Valor", e.valor);
        parcela.setValue("Juros", e.juros ? "S" : "N");
        parcela.setValue("DataJuros", dt(e.data));
        parcela.setValue("Correcao", e.correcao ? "S" : "N");
        parcela.setValue("Historico", QString::fromUtf8(e.historico));
        parcela.setValue("TaxaSelic", "N");
        ASSERT_TRUE(parcela.post());
    }
}

// Formats a number the way the totals labels and the grid show it. For example, 25.34 gives
// "25,34", which is compared with the grid at the workbook check.
QString valor(double v) { return FormatFloat(QStringLiteral("###,###,###,##0.00"), v); }

QString texto(QWidget* w, const char* nome) { return filho<QLabel>(w, nome)->text(); }

// A short IPCA table written into the data folder, so that the figures below do not move when the shipped table is
// updated: 07/2024 0,50 %, 08/2024 0,20 %, 09/2024 0,40 %, 10/2024 0,30 %.
void gravaIpcaCurto()
{
    QSqlQuery q(Database::connection());
    // Clears table 36 first, so that only the four months inserted next exist for it.
    ASSERT_TRUE(q.exec("DELETE FROM INDICE WHERE Tabela = 36"));
    ASSERT_TRUE(q.exec("INSERT INTO INDICE (Tabela, DataTabela, Percentual) VALUES (36, '2024-07-01', 0.5), "
                       "(36, '2024-08-01', 0.2), (36, '2024-09-01', 0.4), (36, '2024-10-01', 0.3)"));
}

// A case on the short table, computed to 15/10/2024: one entry after the date, each kind once.
const std::vector<Entrada> CasoCurto = {
    {"3", "01/09/2024", 200.00, true, true, "Pagamento parcial"},
    {"1", "20/10/2024", 100.00, true, true, "Depois da data final"},
    {"1", "15/07/2024", 2500.50, true, true, "Aluguel de julho"},
    {"2", "10/09/2024", 300.00, false, true, "Custas iniciais"},
    {"1", "01/08/2024", 1000.00, true, true, "Aluguel de agosto"},
};

// One expected grid row as display texts. An empty text stands for an empty cell.
struct LinhaEsperada {
    QString tipo, data, valor, correcao, juros, historico;
};
struct Esperado {
    std::vector<LinhaEsperada> linhas;
    // tp, tcp and tjp are principal, its correction and its interest. tc and tcc are costs and
    // their correction. td, tcd and tjd are deductions, their correction and their interest. Each
    // feeds one label in confereTotais.
    double tp = 0, tcp = 0, tjp = 0, tc = 0, tcc = 0, td = 0, tcd = 0, tjd = 0;
    double sub1 = 0, sub2 = 0, multa = 0, honorarios = 0, total = 0;
};

// CasoCurto to 15/10/2024 worked by hand: interest 1 % a month, fine and fees of 10 % with the fee over the fine,
// 150,00 of other values. Correction: the first month pro rata from the start day (days to the month's end, start day
// included, over the month's days), each full month on value plus correction, October pro rata 14/31 (1 to 15);
// rounded to cents every month. Interest: 1 % x commercial days (start and end day counted, the 31sts not) x 0,033333
// x (value + correction), rounded.
const Esperado CasoCurtoEm15Out2024 = [] {
    Esperado x;
    // 15/07/2024, 2.500,50: Jul 17/31 x 2500,50 x 0,5 % = 6,85621 -> 6,86; Aug 2507,36 x 0,2 % = 5,01472 -> 11,87;
    // Sep 2512,37 x 0,4 % = 10,04948 -> 21,92; Oct 14/31 x 2522,42 x 0,3 % = 3,41747 -> 25,34.
    // Interest: 91 commercial days x 0,033333 = 3,033303 x 1 % x 2525,84 = 76,6164 -> 76,62.
    x.linhas.push_back({"Principal", "15/07/24", "2.500,50", "25,34", "76,62", "Aluguel de julho"});
    // 01/08/2024, 1.000,00: Aug 1000 x 0,2 % = 2,00; Sep 1002,00 x 0,4 % = 4,008 -> 6,01;
    // Oct 14/31 x 1006,01 x 0,3 % = 1,36298 -> 7,37. Interest: 75 days x 0,033333 = 2,499975 x 1 % x 1007,37 = 25,1840
    // -> 25,18.
    x.linhas.push_back({"Principal", "01/08/24", "1.000,00", "7,37", "25,18", "Aluguel de agosto"});
    // Starts after 15/10/2024, so its correction and interest cells stay empty. Its value still
    // counts in tp.
    x.linhas.push_back({"Principal", "20/10/24", "100,00", "", "", "Depois da data final"});
    // 10/09/2024, 300,00 without interest: Sep 21/30 x 300 x 0,4 % = 0,84; Oct 14/31 x 300,84 x 0,3 % = 0,40759
    // -> 1,25.
    x.linhas.push_back({"Custas", "10/09/24", "300,00", "1,25", "", "Custas iniciais"});
    // 01/09/2024, 200,00: Sep 200 x 0,4 % = 0,80; Oct 14/31 x 200,80 x 0,3 % = 0,27205 -> 1,07.
    // Interest: 45 days x 0,033333 = 1,499985 x 1 % x 201,07 = 3,0160 -> 3,02.
    x.linhas.push_back({QString::fromUtf8("Deduções"), "01/09/24", "200,00", "1,07", "3,02", "Pagamento parcial"});
    x.tp = 3600.50, x.tcp = 32.71, x.tjp = 101.80;   // 2500,50 + 1000 + 100; 25,34 + 7,37; 76,62 + 25,18
    x.tc = 300.00, x.tcc = 1.25;
    x.td = 200.00, x.tcd = 1.07, x.tjd = 3.02;
    x.sub1 = 3735.01;                 // 3600,50 + 32,71 + 101,80
    x.sub2 = 3832.17;                 // 3735,01 + 300 + 1,25 - 200 - 1,07 - 3,02
    x.multa = 373.50;                 // 10 % of 3735,01 = 373,501
    x.honorarios = 410.85;            // 10 % of (3735,01 + 373,50) = 410,851
    x.total = 4766.52;                // 410,85 + 3832,17 + 373,50 + 150
    return x;
}();

// Each label ends with its sign mark, "(+)" or "(-)". The costs, the deductions, the 150,00 of
// other values and the two zero labels are fixed to this test's inputs rather than taken from
// Esperado.
void confereTotais(QWidget* w, const Esperado& x)
{
    EXPECT_EQ(texto(w, "LabelTotalPrincipal"), valor(x.tp) + "(+)");
    EXPECT_EQ(texto(w, "LabelTotalCorrecaoPrincipal"), valor(x.tcp) + "(+)");
    EXPECT_EQ(texto(w, "LabelTotalJurosPrincipal"), valor(x.tjp) + "(+)");
    EXPECT_EQ(texto(w, "LabelSubTotal1"), valor(x.sub1) + "(+)");
    EXPECT_EQ(texto(w, "LabelTotalCustas"), "300,00(+)");
    EXPECT_EQ(texto(w, "LabelTotalCorrecaoCustas"), valor(x.tcc) + "(+)");
    EXPECT_EQ(texto(w, "LabelTotalDeducoes"), "200,00(-)");
    EXPECT_EQ(texto(w, "LabelTotalCorrecaoDeducoes"), valor(x.tcd) + "(-)");
    EXPECT_EQ(texto(w, "LabelTotalJurosDeducoes"), valor(x.tjd) + "(-)");
    EXPECT_EQ(texto(w, "LabelSubTotal2"), valor(x.sub2) + "(+)");
    EXPECT_EQ(texto(w, "LabelValorHonorarios"), valor(x.honorarios) + "(+)");
    EXPECT_EQ(texto(w, "LabelValorHonorariosSentenca"), "0,00(+)");
    EXPECT_EQ(texto(w, "LabelValorMulta"), valor(x.multa) + "(+)");
    EXPECT_EQ(texto(w, "LabelValorOutros1"), "150,00(+)");
    EXPECT_EQ(texto(w, "LabelValorOutros2"), "0,00(+)");
    EXPECT_EQ(texto(w, "LabelTotalGeral"), valor(x.total) + "(+)");
}

// The window's tests open it from the real main menu.
class CalculoJanela : public ::testing::Test {
protected:
    // Starts each test with a fresh database, a reset application state and empty civil memory.
    // Then it registers the modules, which also plugs in the register's buttons that TearDown
    // removes.
    void SetUp() override
    {
        testsupport::freshDatabase();
        AppState::instance().reset();
        MemoriaModulo<MemoriaCivil>::guarda({});
        registerModules();
    }
    // Closes a calculation window left open through its own Sair button. It then flushes deferred
    // deletes, so the next test finds no window.
    void TearDown() override
    {
        if (TFormAtualiza* w = testsupport::janelaAberta<TFormAtualiza>()) {
            filho<QPushButton>(w, "BitBtnSair")->click();
            QApplication::processEvents();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        menu.reset();
        // The register's buttons plugged in by registerModules stay plugged in otherwise.
        removeJanelasProcesso();
    }
    // Opens "Cálculos" from a shown main menu. FormActivate is called explicitly; on a first
    // activation it loads the preferences and the remembered case, as the first test checks.
    // Returns null when no window opened.
    TFormAtualiza* abre()
    {
        menu = std::make_unique<TFormMenu>(pastaComSkin());
        menu->show();
        menu->formActivate();
        menu->executaItem(QStringLiteral("Cálculos"));
        TFormAtualiza* w = testsupport::janelaAberta<TFormAtualiza>();
        if (w)
            w->FormActivate();
        return w;
    }
    std::unique_ptr<TFormMenu> menu;
};

// This case runs on the shipped IPCA table, so tests using it check behaviour and not exact
// figures.
const std::vector<Entrada> CasoIpca = {
    {"3", "01/06/2023", 200.00, true, true, "Pagamento parcial"},
    {"1", "20/10/2024", 100.00, true, true, "Depois da data final"},
    {"1", "15/03/2021", 2500.50, true, true, "Aluguel de março"},
    {"2", "10/05/2022", 300.00, false, true, "Custas iniciais"},
    {"1", "01/02/2020", 1000.00, true, true, "Aluguel de fevereiro"},
};

} // namespace

TEST_F(CalculoJanela, OpensOnTheLastCaseWithThePreferenceDefaults)
{
    ScriptedDialogsGuard dialogs;
    gravaProcesso("0001/2024", "Maria", CasoIpca);
    gravaProcesso("0002/2024", "José", {});
    Settings::setUltimo(Settings::Processo, "0001/2024");
    TFormAtualiza* w = abre();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(AppState::instance().JanelaCalculoAberta);
    EXPECT_EQ(w->windowTitle(), "Execucao dos calculos ");
    auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    ASSERT_NE(sub, nullptr);
    // The subwindow sits at x = 195 on the MDI area and has no close or maximize buttons. Sair is
    // the way out.
    EXPECT_EQ(sub->pos(), QPoint(195, 0));
    QApplication::processEvents();
    EXPECT_TRUE(sub->isVisible());
    EXPECT_TRUE(sub->windowFlags() & Qt::CustomizeWindowHint);
    EXPECT_FALSE(sub->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(sub->windowFlags() & Qt::WindowMaximizeButtonHint);

    EXPECT_EQ(w->ProcessoAtual(), "0001/2024");
    EXPECT_EQ(texto(w, "DBTextRequerente"), "Maria");
    EXPECT_EQ(w->TabelaAtual(), 36);
    EXPECT_EQ(texto(w, "DBTextCodigoTabela"), "36");
    EXPECT_EQ(w->TipoTabela(), TipoTabela::Percentual);
    EXPECT_FALSE(filho<QGroupBox>(w, "GroupBoxProRata")->isHidden());
    // The final date starts as today. The rates and the two change dates come from the
    // preferences.
    EXPECT_EQ(filho<QLineEdit>(w, "MaskEditUltima")->text(), QDate::currentDate().toString("dd/MM/yyyy"));
    EXPECT_EQ(filho<QLineEdit>(w, "EditJuros")->text(), "0,50");
    EXPECT_EQ(filho<QLineEdit>(w, "EditJuros2")->text(), "1,00");
    EXPECT_EQ(filho<QLineEdit>(w, "EditJuros3")->text(), "1,00");
    EXPECT_EQ(filho<QLineEdit>(w, "EditMulta")->text(), "0,00");
    EXPECT_EQ(filho<QLineEdit>(w, "EditHonorarios")->text(), "0,00");
    EXPECT_EQ(filho<QLineEdit>(w, "RzDateTimeEditJuros1")->text(), "01/01/2003");
    EXPECT_EQ(texto(w, "LabelDepoisdeMaskedit1"), "Depois de 01/01/2003");
    EXPECT_EQ(texto(w, "LabelDepoisdeMaskedit2"), "Depois de 30/08/2024");
    // The memory's parameters already hold the same values the boxes show.
    EXPECT_DOUBLE_EQ(w->Memoria().parametros.TaxaJuros1, 0.5);
    EXPECT_DOUBLE_EQ(w->Memoria().parametros.TaxaJuros2, 1.0);
    EXPECT_TRUE(filho<QFrame>(w, "PanelJurostributarios")->isHidden());
    EXPECT_TRUE(filho<QCheckBox>(w, "CheckBoxProrata")->isHidden());
    EXPECT_TRUE(filho<QFrame>(w, "Panel7")->isHidden());

    auto* cbx = filho<QComboBox>(w, "cbxtaxajuros");
    // No item is selected, yet the box shows "ao mês". Index 1 is read as a yearly rate in the
    // snapshot test.
    EXPECT_EQ(cbx->currentIndex(), -1);
    EXPECT_EQ(cbx->currentText(), "ao mês");
    EXPECT_EQ(filho<QComboBox>(w, "CbxIncMulta")->count(), 7);
    EXPECT_EQ(filho<QComboBox>(w, "CbxIncMulta")->currentText(), "Padrão");

    for (const char* n : {"EditJuros", "EditJuros2", "EditJuros3", "EditMulta", "EditMultav", "EditHonorarios",
                          "EditHonorariosSentenca"})
        // Wide enough for the longest text they take ("-100,00" is never cut to "-100,0"): six integer digits.
        EXPECT_EQ(RegraDaCaixa(filho<QLineEdit>(w, n)).inteiros, 6) << n;
    // The fixed-amount boxes take as many integer digits as the dataset allows for money, not the
    // six of the percentage boxes.
    for (const char* n : {"EditHonorariosv", "EditOutros1v", "EditOutros2v"})
        EXPECT_EQ(RegraDaCaixa(filho<QLineEdit>(w, n)).inteiros, Dataset::DigitosMoeda) << n;
    for (const char* n : {"EditJuros", "EditMultav", "EditHonorariosv"})
        EXPECT_EQ(filho<QLineEdit>(w, n)->maxLength(), ComprimentoMaximo(RegraDaCaixa(filho<QLineEdit>(w, n)))) << n;
    // The names of the other values take 18 characters, the length of "Despesas de viagem" used in
    // a later test.
    for (const char* n : {"EditOutros1", "EditOutros2"})
        EXPECT_EQ(filho<QLineEdit>(w, n)->maxLength(), 18) << n;

    // Before a run only "&Calcular" and "&Sair" are enabled.
    EXPECT_TRUE(filho<QPushButton>(w, "BitBtnProcessar")->isEnabled());
    EXPECT_TRUE(filho<QPushButton>(w, "BitBtnSair")->isEnabled());
    for (const char* n : {"BitBtnNovoCalculo", "BitBtnResumo", "BitBtnDetalhado", "BitBtnExportarPdf", "BitBtnParcelas"})
        EXPECT_FALSE(filho<QPushButton>(w, n)->isEnabled()) << n;

    // Closing keeps the case for the next opening and frees the flag.
    w->TableProcesso()->findKey({"0002/2024"});
    filho<QPushButton>(w, "BitBtnSair")->click();
    // Runs the deferred delete, so janelaAberta no longer finds the window.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(testsupport::janelaAberta<TFormAtualiza>(), nullptr);
    EXPECT_FALSE(AppState::instance().JanelaCalculoAberta);
    EXPECT_EQ(Settings::ultimo(Settings::Processo), "0002/2024");
    // The next opening is a first activation again: it loads the preferences and the remembered case.
    menu->executaItem(QStringLiteral("Cálculos"));
    w = testsupport::janelaAberta<TFormAtualiza>();
    ASSERT_NE(w, nullptr);
    w->FormActivate();
    EXPECT_EQ(w->ProcessoAtual(), "0002/2024");
    EXPECT_EQ(filho<QLineEdit>(w, "EditJuros")->text(), "0,50");
}

TEST_F(CalculoJanela, RunsTheCaseAndShowsTotalsGridAndWorkbook)
{
    ScriptedDialogsGuard dialogs;
    // A third rate in the preferences that the window never shows while "Juros Tributários" is clear.
    {
        // Stores 7 as the third rate in PREFER, so its absence from the run shows it is ignored
        // while the box is unticked.
        Dataset prefer(QStringLiteral("PREFER"));
        ASSERT_TRUE(prefer.open());
        prefer.setValue("Juros3", 7.0);
        ASSERT_TRUE(prefer.post());
    }
    gravaIpcaCurto();
    gravaProcesso("0001/2024", "Maria", CasoCurto);
    Settings::setUltimo(Settings::Processo, "0001/2024");
    TFormAtualiza* w = abre();
    ASSERT_NE(w, nullptr);

    // Another table first (an index-value table hides the closed-month boxes), then IPCA through the grid.
    filho<QPushButton>(w, "BitBtnTabela")->click();
    auto* grade = w->findChild<QTableView*>("DBGridTabela");
    ASSERT_NE(grade, nullptr);
    EXPECT_TRUE(grade->isVisible());
    // Makes current the grid row whose first column holds the code. A missing code records a
    // failure and the test goes on.
    auto escolhe = [&](int codigo) {
        for (int r = 0; r < grade->model()->rowCount(); ++r)
            if (grade->model()->index(r, 0).data().toInt() == codigo) {
                grade->setCurrentIndex(grade->model()->index(r, 0));
                return;
            }
        ADD_FAILURE() << codigo;
    };
    escolhe(7);
    EXPECT_EQ(w->TabelaAtual(), 7);
    EXPECT_TRUE(filho<QGroupBox>(w, "GroupBoxProRata")->isHidden());
    escolhe(36);
    EXPECT_FALSE(filho<QGroupBox>(w, "GroupBoxProRata")->isHidden());
    // A double click on the current row closes the chooser.
    emit grade->doubleClicked(grade->currentIndex());
    EXPECT_FALSE(grade->isVisible());

    filho<QLineEdit>(w, "MaskEditUltima")->clear();
    filho<QLineEdit>(w, "MaskEditUltima")->setCursorPosition(0);
    // Only the digits are typed. The mask puts the slashes in, giving "15/10/2024".
    QTest::keyClicks(filho<QLineEdit>(w, "MaskEditUltima"), "15102024");
    EXPECT_EQ(filho<QLineEdit>(w, "MaskEditUltima")->text(), "15/10/2024");
    digita(filho<QLineEdit>(w, "EditJuros"), "1x");   // a letter is kept and the text refused on leaving
    EXPECT_EQ(filho<QLineEdit>(w, "EditJuros")->text(), "0,50");
    EXPECT_TRUE(dialogs->lastMessage().startsWith(QString::fromUtf8("\"1x\" não é um valor numérico válido")))
        << dialogs->lastMessage().toStdString();
    dialogs->log.clear();
    // A whole number is shown with two decimals: "1" becomes "1,00".
    digita(filho<QLineEdit>(w, "EditJuros"), "1");
    EXPECT_EQ(filho<QLineEdit>(w, "EditJuros")->text(), "1,00");
    digita(filho<QLineEdit>(w, "EditJuros2"), "1");
    // Sets the rate unit explicitly to index 0, the unit of the 1 % a month the hand-worked
    // figures assume.
    filho<QComboBox>(w, "cbxtaxajuros")->setCurrentIndex(0);
    digita(filho<QLineEdit>(w, "EditMulta"), "10");
    digita(filho<QLineEdit>(w, "EditHonorarios"), "10");
    // Ticked because the expected fee is taken over subtotal plus fine: 10 % of 3735,01 + 373,50 =
    // 410,85.
    filho<QCheckBox>(w, "CheckBoxHonorarios")->setChecked(true);
    // This name becomes the caption "Perícia............:" once the run is made.
    filho<QLineEdit>(w, "EditOutros1")->setText(QString::fromUtf8("Perícia"));
    digita(filho<QLineEdit>(w, "EditOutros1v"), "150");
    EXPECT_EQ(filho<QLineEdit>(w, "EditOutros1v")->text(), "150,00");

    filho<QPushButton>(w, "BitBtnProcessar")->click();
    // The run raises no dialog at all. Any message is printed to explain the failure.
    EXPECT_TRUE(dialogs->messages().isEmpty()) << dialogs->messages().join(" | ").toStdString();
    EXPECT_TRUE(w->isEnabled());

    const Esperado& esp = CasoCurtoEm15Out2024;
    confereTotais(w, esp);
    EXPECT_EQ(texto(w, "LabelCaptionOutros1"), QString::fromUtf8("Perícia............:"));
    EXPECT_EQ(texto(w, "LabelCaptionOutros2"), "Outros.............:");
    const auto& linhas = esp.linhas;

    // After a run: results open, parameters closed; table, date and fine stay open; the registered reports open.
    EXPECT_FALSE(filho<QPushButton>(w, "BitBtnProcessar")->isEnabled());
    EXPECT_FALSE(filho<QFrame>(w, "PanelEsquerdo")->isEnabled());
    EXPECT_FALSE(filho<QFrame>(w, "PanelInferior")->isEnabled());
    EXPECT_TRUE(filho<QPushButton>(w, "BitBtnNovoCalculo")->isEnabled());
    EXPECT_TRUE(filho<QPushButton>(w, "BitBtnParcelas")->isEnabled());
    EXPECT_TRUE(filho<QPushButton>(w, "BitBtnTabela")->isEnabled());
    EXPECT_TRUE(filho<QLineEdit>(w, "MaskEditUltima")->isEnabled());
    EXPECT_TRUE(filho<QLineEdit>(w, "EditMulta")->isEnabled());
    EXPECT_TRUE(filho<QPushButton>(w, "BitBtnResumo")->isEnabled());

    // The results grid.
    JanelaResultados* p = w->FormParccalc();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->windowTitle(), "Parcelas Calculadas");
    EXPECT_EQ(filho<QLabel>(p, "LabelProcesso")->text(), "0001/2024");
    QAbstractItemModel* g = p->grade()->model();
    ASSERT_EQ(g->rowCount(), int(linhas.size()));
    // The six columns are kind, start date, value, correction, interest and history, in that
    // order. The expected row array is built to match.
    ASSERT_EQ(g->columnCount(), 6);
    EXPECT_EQ(g->headerData(1, Qt::Horizontal).toString(), "Data inicial");
    for (int r = 0; r < g->rowCount(); ++r) {
        const LinhaEsperada& e = linhas[size_t(r)];
        const QString esperado[6] = {e.tipo, e.data, e.valor, e.correcao, e.juros, e.historico};
        for (int col = 0; col < 6; ++col)
            EXPECT_EQ(g->index(r, col).data().toString(), esperado[col]) << r << "," << col;
    }

    // The workbook, read back with openpyxl.
    const QString arquivo = testsupport::newFolder("xlsx") + "/calculo.xlsx";
    // The scripted save dialog answers with this path.
    dialogs->fileNames.enqueue(arquivo);
    filho<QPushButton>(p, "BitBtnExportarExcel")->click();
    // The save dialog proposed "calculo.xlsx" as the file name.
    ASSERT_EQ(dialogs->texts(ScriptedDialogs::Kind::SaveFile), QStringList{"calculo.xlsx"});
    EXPECT_EQ(dialogs->lastMessage(), "Sucesso!!\nArquivo gravado em:\n" + QDir::toNativeSeparators(arquivo));
    EXPECT_EQ(dialogs->log.last().caption, "Exportar para o Excel");
    int rc = -1;
    // Reads the workbook back through python3 and openpyxl. Date cells are turned into dd/mm/yyyy
    // text and the rows are printed as JSON, so any cell type mismatch shows up below.
    const QString json = testsupport::run(
        "/usr/bin/python3",
        {"-c",
         "import json,sys,openpyxl\n"
         "ws=openpyxl.load_workbook(sys.argv[1]).active\n"
         "out=[]\n"
         "for row in ws.iter_rows(values_only=True):\n"
         "  out.append([(c.strftime('%d/%m/%Y') if hasattr(c,'strftime') else c) for c in row])\n"
         "print(json.dumps(out))\n",
         arquivo},
        &rc);
    ASSERT_EQ(rc, 0) << json.toStdString();
    const QJsonArray rows = QJsonDocument::fromJson(json.toUtf8()).array();
    // One header row, then the five grid rows in the grid's order.
    ASSERT_EQ(rows.size(), int(linhas.size()) + 1);
    EXPECT_EQ(rows[0].toArray()[3].toString(), QString::fromUtf8("Correção"));
    const QJsonArray r1 = rows[1].toArray();
    EXPECT_EQ(r1[0].toString(), "Principal");
    // The workbook holds the start date with a four-digit year, while the grid shows "15/07/24".
    EXPECT_EQ(r1[1].toString(), "15/07/2024");
    EXPECT_DOUBLE_EQ(r1[2].toDouble(), 2500.50);
    // Correction and interest are stored as numbers. Formatting them gives back the grid's texts,
    // such as 25,34.
    EXPECT_EQ(valor(r1[3].toDouble()), linhas[0].correcao);
    EXPECT_EQ(valor(r1[4].toDouble()), linhas[0].juros);
    const QJsonArray r3 = rows[3].toArray();
    // Row 3 is the entry after the final date. Its empty correction and interest are blank cells,
    // not zero.
    EXPECT_TRUE(r3[3].isNull());
    EXPECT_TRUE(r3[4].isNull());
    EXPECT_EQ(rows[5].toArray()[0].toString(), QString::fromUtf8("Deduções"));
    EXPECT_EQ(rows[5].toArray()[5].toString(), "Pagamento parcial");

    // An input changed after the run: "Calcular" is pressable again; typed back to the run's value, it is not.
    auto* ultima = filho<QLineEdit>(w, "MaskEditUltima");
    const QString dataDoCalculo = ultima->text();
    ultima->setFocus(Qt::TabFocusReason);
    ultima->selectAll();
    // Typed over the whole selection. "01012025" differs from the run's date, so "Calcular" comes
    // back.
    QTest::keyClicks(ultima, "01012025");
    EXPECT_TRUE(filho<QPushButton>(w, "BitBtnProcessar")->isEnabled());
    ultima->selectAll();
    // The same digits as the run's date, slashes removed, bring back the run's text and disable
    // the button again. The button follows whether an input differs from the run's.
    QTest::keyClicks(ultima, QString(dataDoCalculo).remove('/'));
    EXPECT_EQ(ultima->text(), dataDoCalculo);
    EXPECT_FALSE(filho<QPushButton>(w, "BitBtnProcessar")->isEnabled());

    // "&Novo Calculo" empties the display and the other values and frees the grid.
    auto* novo = filho<QPushButton>(w, "BitBtnNovoCalculo");
    novo->setFocus(Qt::TabFocusReason);
    // Clicked with the focus on the button itself, so the check below shows the click moves the
    // focus.
    novo->click();
    // The focus is on the first input, not on a button ("Sair", where Enter would close the window).
    ASSERT_NE(w->focusWidget(), nullptr);
    EXPECT_EQ(qobject_cast<QPushButton*>(w->focusWidget()), nullptr) << w->focusWidget()->objectName().toStdString();
    EXPECT_TRUE(filho<QFrame>(w, "PanelEsquerdo")->isAncestorOf(w->focusWidget()))
        << w->focusWidget()->objectName().toStdString();
    // The results window of the run is gone. The next run makes a new one.
    EXPECT_EQ(w->FormParccalc(), nullptr);
    EXPECT_EQ(texto(w, "LabelTotalGeral"), "");
    EXPECT_EQ(texto(w, "LabelCaptionOutros1"), "Outros.............:");
    EXPECT_EQ(filho<QLineEdit>(w, "EditOutros1")->text(), "");
    EXPECT_EQ(filho<QLineEdit>(w, "EditOutros1v")->text(), "");
    // The other value is zeroed in the memory as well as in its box.
    EXPECT_EQ(w->Memoria().parametros.ValorOutros1, 0.0);
    EXPECT_TRUE(filho<QPushButton>(w, "BitBtnProcessar")->isEnabled());
    EXPECT_TRUE(filho<QFrame>(w, "PanelEsquerdo")->isEnabled());
    EXPECT_FALSE(filho<QPushButton>(w, "BitBtnNovoCalculo")->isEnabled());
    EXPECT_FALSE(filho<QPushButton>(w, "BitBtnParcelas")->isEnabled());
}

TEST_F(CalculoJanela, InvalidDatesStopTheRunAndLeaveTheWindowEnabled)
{
    ScriptedDialogsGuard dialogs;
    gravaProcesso("0001/2024", "Maria", CasoIpca);
    TFormAtualiza* w = abre();
    ASSERT_NE(w, nullptr);
    // Typed without leaving the boxes, so only the run's own checks see these dates. 31/02/2024
    // does not exist, and the interest date is left blank.
    digitaSemSair(filho<QLineEdit>(w, "MaskEditUltima"), "31/02/2024");
    digitaSemSair(filho<QLineEdit>(w, "RzDateTimeEditJuros1"), "  /  /    ");
    filho<QPushButton>(w, "BitBtnProcessar")->click();
    // Both date errors are reported, in this order, and no results window is made.
    EXPECT_EQ(dialogs->messages(), (QStringList{QString::fromUtf8("Data final inválida !!"),
                                                QString::fromUtf8("Data juros 1 inválida !!")}));
    EXPECT_TRUE(w->isEnabled());
    // The wait cursor set for the run is restored on this early stop.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(filho<QPushButton>(w, "BitBtnProcessar")->isEnabled());
    EXPECT_FALSE(filho<QPushButton>(w, "BitBtnParcelas")->isEnabled());
    EXPECT_EQ(w->FormParccalc(), nullptr);
    EXPECT_EQ(texto(w, "LabelTotalGeral"), "");

    // A target date after the supported ones (one after 31/12/2100 used to end the program) is refused, saying
    // which period the program takes.
    digitaSemSair(filho<QLineEdit>(w, "RzDateTimeEditJuros1"), "01/01/2020");
    for (const char* alvo : {"01/01/2101", "31/12/2101", "31/12/9999"}) {
        SCOPED_TRACE(alvo);
        dialogs->clear();
        // The box refuses the last digit of such a date at the keyboard; put in directly, the run checks it too.
        filho<QLineEdit>(w, "MaskEditUltima")->setText(QString::fromLatin1(alvo));
        filho<QPushButton>(w, "BitBtnProcessar")->click();
        EXPECT_EQ(dialogs->messages(),
                  QStringList{MensagemDataForaDaFaixa(DataDeTexto(QString::fromLatin1(alvo)), QStringLiteral("Data final"))});
        EXPECT_EQ(w->FormParccalc(), nullptr);
        EXPECT_TRUE(w->isEnabled());
    }

    // With "Juros Tributários" ticked the change dates must be in order.
    dialogs->clear();
    digitaSemSair(filho<QLineEdit>(w, "MaskEditUltima"), "15/10/2024");
    digitaSemSair(filho<QLineEdit>(w, "RzDateTimeEditJuros1"), "01/01/2020");
    filho<QCheckBox>(w, "CheckBoxIsJurosTributarios")->setChecked(true);
    // 01/01/2019 is before the first change date, 01/01/2020, which the run refuses with its
    // message.
    digitaSemSair(filho<QLineEdit>(w, "RzDateTimeEditJuros2"), "01/01/2019");
    filho<QPushButton>(w, "BitBtnProcessar")->click();
    EXPECT_EQ(dialogs->messages(), QStringList{QString::fromUtf8("Data juros 2  Menor que data de juros 1 !!")});
    EXPECT_EQ(w->FormParccalc(), nullptr);
}

TEST_F(CalculoJanela, AFailedRunIsReportedAndTheWindowComesBack)
{
    ScriptedDialogsGuard dialogs;
    gravaProcesso("0001/2024", "Maria", CasoIpca);
    TFormAtualiza* w = abre();
    ASSERT_NE(w, nullptr);
    digitaSemSair(filho<QLineEdit>(w, "MaskEditUltima"), "15/10/2024");
    // The purges table goes away after the window opened: the loader's query fails.
    QSqlQuery q(Database::connection());
    // Renamed only after the window opened, so the opening succeeds and the run's load is what
    // fails.
    ASSERT_TRUE(q.exec("ALTER TABLE EXPURGOS RENAME TO EXPURGOS_FORA"));
    filho<QPushButton>(w, "BitBtnProcessar")->click();
    // The load failure gives exactly one message and no results window, and it leaves the window
    // enabled.
    ASSERT_EQ(dialogs->messages().size(), 1);
    EXPECT_TRUE(dialogs->lastMessage().startsWith(QString::fromUtf8("Não foi possível ler os dados do cálculo")));
    EXPECT_TRUE(w->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(filho<QPushButton>(w, "BitBtnProcessar")->isEnabled());
    EXPECT_EQ(w->FormParccalc(), nullptr);
    // Renamed back, so the second failure below comes from the entry data alone.
    ASSERT_TRUE(q.exec("ALTER TABLE EXPURGOS_FORA RENAME TO EXPURGOS"));

    // An entry the engine cannot compute (no start date): its message, nothing shown, the window usable.
    dialogs->clear();
    // The costs entry loses its start date. The engine's message names the entry by its history.
    ASSERT_TRUE(q.exec("UPDATE PARCELA SET DataInicial = NULL WHERE Historico = 'Custas iniciais'"));
    filho<QPushButton>(w, "BitBtnProcessar")->click();
    ASSERT_EQ(dialogs->messages().size(), 1);
    EXPECT_TRUE(dialogs->lastMessage().contains("Custas iniciais"));
    EXPECT_TRUE(w->isEnabled());
    EXPECT_EQ(w->FormParccalc(), nullptr);
    EXPECT_TRUE(filho<QPushButton>(w, "BitBtnProcessar")->isEnabled());
}

TEST_F(CalculoJanela, StaleIndexNoticeDoesNotStopTheRun)
{
    ScriptedDialogsGuard dialogs;
    gravaProcesso("0001/2024", "Maria", CasoIpca);
    TFormAtualiza* w = abre();
    ASSERT_NE(w, nullptr);
    // 15/03/2031 lies past the shipped table, which raises a notice mentioning IPCA. The run then
    // still ends with totals and a results window.
    digitaSemSair(filho<QLineEdit>(w, "MaskEditUltima"), "15/03/2031");
    filho<QPushButton>(w, "BitBtnProcessar")->click();
    const QStringList avisos = dialogs->texts(ScriptedDialogs::Kind::Notice);
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos[0].startsWith(QString::fromUtf8("Atenção !! você escolheu a data do calculo em 15/03/2031")));
    EXPECT_TRUE(avisos[0].contains("IPCA"));
    EXPECT_NE(w->FormParccalc(), nullptr);
    EXPECT_FALSE(texto(w, "LabelTotalGeral").isEmpty());
}

// The window is disabled while it runs: the keyboard focus, handed on meanwhile, comes back into the window and never
// rests on the main window's side menu, where a Space would open another window.
TEST_F(CalculoJanela, AfterTheStaleIndexNoticeTheFocusIsBackInTheWindow)
{
    ScriptedDialogsGuard dialogs;
    gravaProcesso("0001/2024", "Maria", CasoIpca);
    TFormAtualiza* w = abre();
    ASSERT_NE(w, nullptr);
    // The main window is made active, so the window's focus passes through real activation while
    // the run disables it.
    menu->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(menu.get()));
    auto* data = filho<QLineEdit>(w, "MaskEditUltima");
    digitaSemSair(data, "15/03/2031");
    ASSERT_EQ(QApplication::focusWidget(), data);
    // A real mouse click instead of click(), so the focus moves as it would for a user.
    QTest::mouseClick(filho<QPushButton>(w, "BitBtnProcessar"), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(dialogs->texts(ScriptedDialogs::Kind::Notice).size(), 1);
    ASSERT_NE(w->FormParccalc(), nullptr);
    QWidget* foco = QApplication::focusWidget();
    ASSERT_NE(foco, nullptr);
    EXPECT_TRUE(w->isAncestorOf(foco)) << foco->objectName().toStdString();
    // RzGroupBar1 is the main window's side menu, where the focus must not end up.
    EXPECT_FALSE(menu->findChild<QWidget*>("RzGroupBar1")->isAncestorOf(foco)) << foco->objectName().toStdString();
}

TEST_F(CalculoJanela, NumberBoxesCleanConvertAndShowTheirFormat)
{
    ScriptedDialogsGuard dialogs;
    TFormAtualiza* w = abre();
    ASSERT_NE(w, nullptr);
    // A reference to the live parameters, so each check below sees the value the last box left.
    const ParametrosCivil& p = w->Memoria().parametros;

    auto* multav = filho<QLineEdit>(w, "EditMultav");
    digita(multav, "1234,5");
    // The box shows two decimals, and the variable takes the value at once.
    EXPECT_EQ(multav->text(), "1234,50");
    EXPECT_DOUBLE_EQ(p.ValorFixoMulta, 1234.5);
    digita(multav, "12345678");   // six integer digits at most: refused with a message, never cut
    EXPECT_EQ(multav->text(), "1234,50");
    EXPECT_DOUBLE_EQ(p.ValorFixoMulta, 1234.5);
    EXPECT_TRUE(dialogs->lastMessage().contains(QStringLiteral("no máximo 6 algarismos")))
        << dialogs->lastMessage().toStdString();
    dialogs->clear();
    // Six integer digits are within the limit, so the value is taken as is.
    digita(multav, "123456");
    EXPECT_EQ(multav->text(), "123456,00");
    EXPECT_DOUBLE_EQ(p.ValorFixoMulta, 123456.0);

    auto* honv = filho<QLineEdit>(w, "EditHonorariosv");
    digita(honv, "1.234.567,89");
    // Thousands dots are accepted on input and dropped from the display. The variable holds
    // exactly what the box then shows.
    EXPECT_EQ(honv->text(), "1234567,89");
    EXPECT_DOUBLE_EQ(p.ValorFixoHonorarios, 1234567.89);   // what the box shows is what the run uses

    auto* juros = filho<QLineEdit>(w, "EditJuros");
    digita(juros, "0,1234");
    // Four decimals typed are kept as typed. Fewer than two are padded, so "2" shows as "2,00".
    EXPECT_EQ(juros->text(), "0,1234");
    digita(juros, "2");
    EXPECT_EQ(juros->text(), "2,00");
    EXPECT_DOUBLE_EQ(p.TaxaJuros1, 2.0);

    // A text that is not a number: a message naming the box, and the box shows the value the variable keeps.
    const struct {
        const char* caixa;
        const char* texto;
    } recusados[] = {{"EditJuros", "-"}, {"EditJuros", "10.50"}, {"EditJuros", "12a"}, {"EditJuros", "1,2,3"},
                     {"EditHonorariosv", "123.456.789.012.345"}};
    for (const auto& r : recusados) {
        SCOPED_TRACE(r.texto);
        auto* c = filho<QLineEdit>(w, r.caixa);
        const QString antes = c->text();
        const double valorAntes = c == juros ? p.TaxaJuros1 : p.ValorFixoHonorarios;
        dialogs->clear();
        c->setFocus();
        // setText skips the keyboard checks. The focus-out event sent by hand is the only check
        // that sees the text.
        c->setText(QString::fromUtf8(r.texto));   // as pasted
        QFocusEvent saida(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(c, &saida);
        ASSERT_EQ(dialogs->messages().size(), 1);
        EXPECT_TRUE(dialogs->lastMessage().startsWith(QStringLiteral("\"%1\" não é um valor numérico válido em ")
                                                          .arg(QString::fromUtf8(r.texto))))
            << dialogs->lastMessage().toStdString();
        EXPECT_EQ(c->text(), antes);
        EXPECT_DOUBLE_EQ(c == juros ? p.TaxaJuros1 : p.ValorFixoHonorarios, valorAntes);
    }
    EXPECT_DOUBLE_EQ(p.TaxaJuros1, 2.0);
    // An emptied box is a rate not used (the run counts it as 0): the user is told it was removed.
    dialogs->clear();
    // Emptying the box gives a single message telling the value was removed, and the box stays
    // empty.
    digita(juros, "");
    ASSERT_EQ(dialogs->messages().size(), 1);
    EXPECT_TRUE(dialogs->lastMessage().contains(QStringLiteral("foi removido"))) << dialogs->lastMessage().toStdString();
    EXPECT_TRUE(juros->text().isEmpty());

    auto* outros = filho<QLineEdit>(w, "EditOutros2v");
    // A negative other value is kept with its sign, formatted "-25,50".
    digita(outros, "-25,5");
    EXPECT_EQ(outros->text(), "-25,50");
    EXPECT_DOUBLE_EQ(p.ValorOutros2, -25.5);
}

// The fixed-amount boxes sit after a "% ou" label: messages name them by their row.
TEST_F(CalculoJanela, FixedAmountBoxesAreNamedByTheirRow)
{
    ScriptedDialogsGuard dialogs;
    TFormAtualiza* w = abre();
    ASSERT_NE(w, nullptr);
    const struct {
        const char* caixa;
        const char* nome;
    } casos[] = {{"EditMultav", "Multa (valor fixo)"}, {"EditHonorariosv", "Honorarios (valor fixo)"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caixa);
        auto* caixa = filho<QLineEdit>(w, c.caixa);
        // A value is put in first, so that emptying the box removes something and triggers the
        // message.
        digita(caixa, "500");
        dialogs->clear();
        digita(caixa, "");
        EXPECT_EQ(dialogs->messages(),
                  QStringList{QStringLiteral("O valor do campo \"%1\" foi removido !!").arg(QString::fromUtf8(c.nome))});
    }
}

TEST_F(CalculoJanela, JurosTributariosShowsAndHidesTheThirdRate)
{
    ScriptedDialogsGuard dialogs;
    {
        Dataset prefer(QStringLiteral("PREFER"));
        ASSERT_TRUE(prefer.open());
        prefer.setValue("Juros3", 7.0);
        ASSERT_TRUE(prefer.post());
    }
    TFormAtualiza* w = abre();
    ASSERT_NE(w, nullptr);
    auto* jt = filho<QCheckBox>(w, "CheckBoxIsJurosTributarios");
    auto* painel = filho<QFrame>(w, "PanelJurostributarios");
    // The third rate from the preferences shows in its box even while its panel is hidden.
    EXPECT_EQ(filho<QLineEdit>(w, "EditJuros3")->text(), "7,00");
    // Hidden, the third rate is the second one.
    EXPECT_DOUBLE_EQ(w->EntradaAtual().parametros.TaxaJuros3, 1.0);
    jt->setChecked(true);
    EXPECT_FALSE(painel->isHidden());
    EXPECT_DOUBLE_EQ(w->EntradaAtual().parametros.TaxaJuros3, 7.0);
    EXPECT_TRUE(w->EntradaAtual().jurosTributarios);
    digita(filho<QLineEdit>(w, "EditJuros3"), "3");
    EXPECT_DOUBLE_EQ(w->Memoria().parametros.TaxaJuros3, 3.0);
    // Unticking hides the panel and puts the second rate back into the third box and into the
    // memory: 3 becomes 1,00.
    jt->setChecked(false);
    EXPECT_TRUE(painel->isHidden());
    EXPECT_EQ(filho<QLineEdit>(w, "EditJuros3")->text(), "1,00");
    EXPECT_DOUBLE_EQ(w->Memoria().parametros.TaxaJuros3, 1.0);

    // The change-date boxes rewrite their labels.
    digitaSemSair(filho<QLineEdit>(w, "RzDateTimeEditJuros1"), "11/01/2003");
    EXPECT_EQ(texto(w, "LabelDepoisdeMaskedit1"), "Depois de 11/01/2003");
    // The second change date lies on the "Juros Tributários" panel, shown while the box is ticked.
    jt->setChecked(true);
    digitaSemSair(filho<QLineEdit>(w, "RzDateTimeEditJuros2"), "01/07/2009");
    EXPECT_EQ(texto(w, "LabelDepoisdeMaskedit2"), "Depois de 01/07/2009");
    jt->setChecked(false);

    // The snapshot of the window as it stands.
    filho<QCheckBox>(w, "CheckBoxJurosAntesCorrecao")->setChecked(true);
    filho<QComboBox>(w, "cbxtaxajuros")->setCurrentIndex(1);
    filho<QComboBox>(w, "CbxIncMulta")->setCurrentIndex(1);
    w->findChild<QRadioButton*>("RadioJurosCompostos")->setChecked(true);
    digitaSemSair(filho<QLineEdit>(w, "MaskEditUltima"), "15/10/2024");
    // Only the fixed fine is emptied. The snapshot in calculation mode flags it as empty and
    // leaves the first rate unflagged.
    filho<QLineEdit>(w, "EditMultav")->clear();
    const EntradaCalculoCivil e = w->EntradaAtual(ModoCalculo::Calculo);
    EXPECT_EQ(e.modo, ModoCalculo::Calculo);
    EXPECT_EQ(e.dataFinal, dt("15/10/2024"));
    EXPECT_EQ(e.dataJuros1, dt("11/01/2003"));
    EXPECT_EQ(e.dataJuros2, dt("01/07/2009"));
    EXPECT_TRUE(e.jurosAntesCorrecao);
    // Unit index 1 is a yearly rate, and fine base index 1 is the Cpc475J one.
    EXPECT_EQ(e.unidadeTaxa, UnidadeTaxa::Ano);
    EXPECT_EQ(e.baseMulta, BaseMulta::Cpc475J);
    EXPECT_EQ(e.tipoJuros, TipoJuros::Compostos);
    EXPECT_FALSE(e.proRata);
    EXPECT_TRUE(e.parametrosVazios & VazioValorFixoMulta);
    EXPECT_FALSE(e.parametrosVazios & VazioTaxaJuros1);
    EXPECT_EQ(w->EntradaAtual().parametrosVazios, 0u);   // a report takes the parameter set as it is
}

TEST_F(CalculoJanela, TotalsMarksCaptionsAndTheResultsGridOutputs)
{
    ScriptedDialogsGuard dialogs;
    gravaProcesso("0001/2024", "Maria", CasoIpca);
    TFormAtualiza* w = abre();
    ASSERT_NE(w, nullptr);
    digitaSemSair(filho<QLineEdit>(w, "MaskEditUltima"), "15/10/2024");
    // A negative fixed fee shows as its absolute value marked "(-)".
    digita(filho<QLineEdit>(w, "EditHonorariosv"), "-100");
    filho<QLineEdit>(w, "EditOutros1")->setText("Diligências");
    filho<QLineEdit>(w, "EditOutros2")->setText("Despesas de viagem");   // 18 characters
    filho<QPushButton>(w, "BitBtnProcessar")->click();
    EXPECT_EQ(texto(w, "LabelValorHonorarios"), "100,00(-)");
    EXPECT_EQ(texto(w, "LabelCaptionOutros1"), QString::fromUtf8("Diligências........:"));
    // Names are padded with dots to 19 characters before the colon: 11 letters of "Diligências"
    // plus 8 dots. The 18-character name takes a single dot.
    EXPECT_EQ(texto(w, "LabelCaptionOutros2"), "Despesas de viagem.:");

    JanelaResultados* p = w->FormParccalc();
    ASSERT_NE(p, nullptr);
    // Shown twice, the grid shows the same rows.
    for (int vez = 0; vez < 2; ++vez) {
        // Closes whatever modal widget is active once the event loop runs inside the click, so the
        // click returns. Each showing reuses the same results window.
        QTimer::singleShot(0, [] {
            if (QWidget* m = QApplication::activeModalWidget())
                m->close();
        });
        filho<QPushButton>(w, "BitBtnParcelas")->click();
        EXPECT_EQ(w->FormParccalc(), p);
        EXPECT_EQ(p->grade()->model()->rowCount(), 5);
    }

    // Print preview: every row of the grid.
    int linhasImpressas = -1;
    QString titulo;
    {
        // Captures the report instead of showing a preview. It records how many rows the first
        // body part, a table, holds and the report's name.
        VisualizadorGuard captura([&](const Relatorio& r) {
            linhasImpressas = r.corpo.empty() ? -1 : int(std::get<Tabela>(r.corpo[0]).linhas.size());
            titulo = r.nome;
        });
        // PDF export is off, so the print button takes the preview path that the guard captures.
        ModoImpressao::defineExportaPdf(false);
        filho<QPushButton>(p, "BitBtnImprimir")->click();
    }
    EXPECT_EQ(linhasImpressas, 5);
    EXPECT_EQ(titulo, QString::fromUtf8("Relatório de Parcelas"));

    // The same print to a PDF file.
    const QString pdf = testsupport::newFolder("pdf") + "/parcelas.pdf";
    // The PDF path is queued for the save dialog. Opening the written file is answered as done.
    dialogs->fileNames.enqueue(pdf);
    ModoImpressao::defineExportaPdf(true);
    AppState::instance().RodapeRelatorio = "Rodape de teste";
    dialogs->openUrlResult = true;
    filho<QPushButton>(p, "BitBtnImprimir")->click();
    // Export is turned off again right after, so the later steps and the other tests print
    // normally.
    ModoImpressao::defineExportaPdf(false);
    ASSERT_TRUE(QFile::exists(pdf));
    const QString txt = testsupport::pdfText(pdf);
    EXPECT_TRUE(txt.contains(QString::fromUtf8("Relatório de Parcelas")));
    EXPECT_TRUE(txt.contains("Aluguel de fevereiro"));
    EXPECT_TRUE(txt.contains("Depois da data final"));
    EXPECT_TRUE(txt.contains("Pagamento parcial"));
    EXPECT_TRUE(txt.contains("Rodape de teste"));
    // The page names the run it lists: the case and the target date.
    EXPECT_TRUE(txt.contains(QStringLiteral("Processo: ") + texto(w, "DBTextProcesso"))) << txt.toStdString();
    EXPECT_TRUE(txt.contains(QString::fromUtf8("Cálculo atualizado até ") +
                             filho<QLineEdit>(w, "MaskEditUltima")->text()))
        << txt.toStdString();
    // No column title of the grid is cut.
    {
        QHeaderView* h = p->grade()->horizontalHeader();
        const QFontMetrics fm(h->font());
        for (int c = 0; c < h->count(); ++c) {
            const QString t = p->grade()->model()->headerData(c, Qt::Horizontal).toString();
            // Each header section must fit its title plus the style's header margin on both sides.
            EXPECT_GE(h->sectionSize(c), fm.horizontalAdvance(t) + 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin))
                << t.toStdString();
        }
    }

    // The workbook: a name without its extension that exists is asked about; No keeps the old file.
    const QString pasta = testsupport::newFolder("xlsx");
    {
        QFile velho(pasta + "/calculo.xlsx");
        ASSERT_TRUE(velho.open(QIODevice::WriteOnly));
        velho.write("velho");
    }
    dialogs->clear();
    // A name without extension. The export adds ".xlsx" and finds the old file, so it asks first.
    dialogs->fileNames.enqueue(pasta + "/calculo");
    // "No" to the question leaves the old five bytes in place.
    dialogs->answers.enqueue(false);
    filho<QPushButton>(p, "BitBtnExportarExcel")->click();
    EXPECT_EQ(dialogs->texts(ScriptedDialogs::Kind::Confirm).size(), 1);
    QFile velho(pasta + "/calculo.xlsx");
    ASSERT_TRUE(velho.open(QIODevice::ReadOnly));
    EXPECT_EQ(velho.readAll(), "velho");
    velho.close();
    // Yes replaces it.
    dialogs->clear();
    dialogs->fileNames.enqueue(pasta + "/calculo");
    dialogs->answers.enqueue(true);
    filho<QPushButton>(p, "BitBtnExportarExcel")->click();
    EXPECT_EQ(dialogs->lastMessage(), "Sucesso!!\nArquivo gravado em:\n" + QDir::toNativeSeparators(pasta + "/calculo.xlsx"));
    ASSERT_TRUE(velho.open(QIODevice::ReadOnly));
    // "PK" starts a zip archive, which is what an xlsx file is. It shows the workbook replaced the
    // old text.
    EXPECT_TRUE(velho.readAll().startsWith("PK"));
    // No temporary file is left beside the workbook after the replacement.
    EXPECT_FALSE(QFile::exists(pasta + "/calculo.xlsx.tmp"));
    // A cancelled dialog writes nothing and says nothing.
    dialogs->clear();
    // No file name is queued this time, so the dialog counts as cancelled.
    filho<QPushButton>(p, "BitBtnExportarExcel")->click();
    EXPECT_TRUE(dialogs->messages().isEmpty());
}

TEST_F(CalculoJanela, AnEmptyGridIsNotExported)
{
    ScriptedDialogsGuard dialogs;
    gravaProcesso("0009/2024", "Sem parcelas", {});
    Settings::setUltimo(Settings::Processo, "0009/2024");
    TFormAtualiza* w = abre();
    ASSERT_NE(w, nullptr);
    digitaSemSair(filho<QLineEdit>(w, "MaskEditUltima"), "15/10/2024");
    filho<QPushButton>(w, "BitBtnProcessar")->click();
    JanelaResultados* p = w->FormParccalc();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->grade()->model()->rowCount(), 0);
    dialogs->clear();
    filho<QPushButton>(p, "BitBtnExportarExcel")->click();
    // With no rows the export stops before the save dialog and only tells the user.
    EXPECT_TRUE(dialogs->texts(ScriptedDialogs::Kind::SaveFile).isEmpty());
    EXPECT_EQ(dialogs->lastMessage(), QString::fromUtf8("Não há parcelas calculadas para exportar."));
}

TEST_F(CalculoJanela, ReportButtonsFollowTheRegisteredReports)
{
    ScriptedDialogsGuard dialogs;
    gravaProcesso("0001/2024", "Maria", CasoIpca);
    QList<QPair<RelatorioCivil, bool>> pedidos;
    // Replaces the report printing with a recorder. Each request must come from the calculation
    // window for the chosen case. It keeps the report kind and whether PDF export was on at that
    // moment.
    TFormAtualiza::defineRelatorios([&](const PedidoRelatorioCivil& pedido, RelatorioCivil qual, QWidget* pai) {
        EXPECT_EQ(pai, testsupport::janelaAberta<TFormAtualiza>());
        EXPECT_EQ(pedido.identificacao, "0001/2024");
        pedidos.append({qual, ModoImpressao::exportaPdf()});
    });
    TFormAtualiza* w = abre();
    ASSERT_NE(w, nullptr);
    digitaSemSair(filho<QLineEdit>(w, "MaskEditUltima"), "15/10/2024");
    EXPECT_FALSE(filho<QPushButton>(w, "BitBtnResumo")->isEnabled());
    filho<QPushButton>(w, "BitBtnProcessar")->click();
    for (const char* n : {"BitBtnResumo", "BitBtnDetalhado", "BitBtnExportarPdf"})
        EXPECT_TRUE(filho<QPushButton>(w, n)->isEnabled()) << n;
    ModoImpressao::defineExportaPdf(true);
    // PDF export was turned on just before, yet the first two requests record it off: these
    // buttons print without PDF.
    filho<QPushButton>(w, "BitBtnResumo")->click();
    filho<QPushButton>(w, "BitBtnDetalhado")->click();
    filho<QPushButton>(w, "BitBtnExportarPdf")->click();
    EXPECT_FALSE(filho<QFrame>(w, "Panel7")->isHidden());
    EXPECT_TRUE(ModoImpressao::exportaPdf());
    w->findChild<QRadioButton*>("RadioDetalhadoPdf")->setChecked(true);
    // With the detailed option chosen, OK hides the panel and asks for the detailed report with
    // PDF on.
    filho<QPushButton>(w, "BitBtnOkPdf")->click();
    EXPECT_TRUE(filho<QFrame>(w, "Panel7")->isHidden());
    filho<QPushButton>(w, "BitBtnExportarPdf")->click();
    // Cancel hides the panel and turns PDF export off without asking for any report.
    filho<QPushButton>(w, "BitBtnCancelarPdf")->click();
    EXPECT_FALSE(ModoImpressao::exportaPdf());
    EXPECT_TRUE(filho<QFrame>(w, "Panel7")->isHidden());
    // The recorder is removed before the checks, so a failed assertion cannot leave it for other
    // tests.
    TFormAtualiza::defineRelatorios({});
    ASSERT_EQ(pedidos.size(), 3);
    EXPECT_EQ(pedidos[0], qMakePair(RelatorioCivil::Resumo, false));
    EXPECT_EQ(pedidos[1], qMakePair(RelatorioCivil::Detalhado, false));
    EXPECT_EQ(pedidos[2], qMakePair(RelatorioCivil::Detalhado, true));
}

TEST_F(CalculoJanela, ASecondOpeningReloadsTheDefaults)
{
    ScriptedDialogsGuard dialogs;
    gravaProcesso("0001/2024", "Maria", CasoIpca);
    TFormAtualiza* w = abre();
    ASSERT_NE(w, nullptr);
    digita(filho<QLineEdit>(w, "EditJuros"), "3");
    digita(filho<QLineEdit>(w, "EditOutros1v"), "50");
    digitaSemSair(filho<QLineEdit>(w, "MaskEditUltima"), "01/01/2020");
    filho<QPushButton>(w, "BitBtnSair")->click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(testsupport::janelaAberta<TFormAtualiza>(), nullptr);
    menu->executaItem(QStringLiteral("Cálculos"));
    w = testsupport::janelaAberta<TFormAtualiza>();
    ASSERT_NE(w, nullptr);
    w->FormActivate();
    // The typed rate 3 is dropped. The preference 0,50 is loaded again, and the date goes back to
    // today.
    EXPECT_EQ(filho<QLineEdit>(w, "EditJuros")->text(), "0,50");
    EXPECT_DOUBLE_EQ(w->Memoria().parametros.TaxaJuros1, 0.5);
    EXPECT_EQ(filho<QLineEdit>(w, "MaskEditUltima")->text(), QDate::currentDate().toString("dd/MM/yyyy"));
    // The other values start empty; their variable keeps the last value until a run zeroes it.
    EXPECT_EQ(filho<QLineEdit>(w, "EditOutros1v")->text(), "");
    EXPECT_DOUBLE_EQ(w->Memoria().parametros.ValorOutros1, 50.0);
    // The calculation snapshot flags the other value as empty, even though its variable still
    // holds 50.
    EXPECT_TRUE(w->EntradaAtual(ModoCalculo::Calculo).parametrosVazios & VazioValorOutros1);
}


TEST_F(CalculoJanela, ACaseRecordedInTheRegisterIsComputedEndToEnd)
{
    ScriptedDialogsGuard dialogs;
    installDatasetErrorReporter();
    gravaIpcaCurto();
    menu = std::make_unique<TFormMenu>(pastaComSkin());
    // Made large enough for the register and the calculation window to show their boxes.
    menu->resize(1400, 1000);
    menu->show();
    menu->formActivate();
    QApplication::setActiveWindow(menu.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(menu.get()));

    // The register, from the main menu: a new case and its entries, typed into its boxes.
    menu->executaItem(QStringLiteral("Processos"));
    QApplication::processEvents();
    QApplication::processEvents();
    TFormProcesso* reg = testsupport::janelaAberta<TFormProcesso>();
    ASSERT_NE(reg, nullptr);
    clica(reg, "BotaoNovo");
    digitaEm(reg, "EditIdentificacao", "0100/2024");
    digitaEm(reg, "EditRequerente", QString::fromUtf8("Conceição Antunes"));
    digitaEm(reg, "EditRequerido", "Locadora Beta");
    clica(reg, "BotaoSalvar");
    ASSERT_EQ(reg->TableProcesso()->asString("Identificacao"), "0100/2024");

    reg->paginas()->setCurrentIndex(TFormProcesso::PaginaParcelas);
    QApplication::processEvents();
    for (const Entrada& e : CasoCurto) {
        clica(reg, "BotaoNovo");
        auto* tipo = filho<DbRadioGroup>(reg, "RadioGroupTipo");
        // The kind's radio buttons are in digit order, so kind "2" is button 1.
        tipo->buttons()[QString::fromLatin1(e.tipo).toInt() - 1]->click();
        // The date is typed as digits only, such as "15072024", and the mask adds the slashes.
        digitaEm(reg, "EditDataInicial", dt(e.data).toString("ddMMyyyy"));
        // The value is typed with a comma for decimals: 2500.5 becomes "2500,50".
        digitaEm(reg, "EditValor", QString::number(e.valor, 'f', 2).replace('.', ','));
        digitaEm(reg, "EditHistorico", QString::fromUtf8(e.historico));
        auto* juros = filho<QCheckBox>(reg, "CheckBoxJuros");
        // Clicked only when the box is enabled and differs from the wanted state, so entries whose
        // box is disabled keep what the form set.
        if (juros->isEnabled() && juros->isChecked() != e.juros)
            juros->click();
        // Saved with the focus on the history, as the user leaves the value box before saving.
        clica(reg, "BotaoSalvar");
        // Back in Browse state means the entry was posted.
        ASSERT_EQ(reg->Tableparcela()->state(), Dataset::Browse) << e.historico;
    }
    ASSERT_TRUE(dialogs->messages().isEmpty()) << dialogs->messages().join(" | ").toStdString();
    ASSERT_EQ(reg->Tableparcela()->recordCount(), int(CasoCurto.size()));
    clica(reg, "BotaoSair");
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(AppState::instance().JanelaProcessoAberta);

    // "Cálculos" opens on the case just recorded.
    menu->executaItem(QStringLiteral("Cálculos"));
    QApplication::processEvents();
    TFormAtualiza* w = testsupport::janelaAberta<TFormAtualiza>();
    ASSERT_NE(w, nullptr);
    // The window opens on the case last saved in the register, not on any earlier one.
    ASSERT_EQ(w->ProcessoAtual(), "0100/2024");
    EXPECT_EQ(texto(w, "DBTextRequerente"), QString::fromUtf8("Conceição Antunes"));
    const QDate T = dt("15/10/2024");
    digitaSemSair(filho<QLineEdit>(w, "MaskEditUltima"), T.toString("dd/MM/yyyy"));
    // The same rates, fine, fee and other value as the window test. The combo boxes are left at
    // their defaults, and the figures must still match CasoCurtoEm15Out2024.
    digita(filho<QLineEdit>(w, "EditJuros"), "1");
    digita(filho<QLineEdit>(w, "EditJuros2"), "1");
    digita(filho<QLineEdit>(w, "EditMulta"), "10");
    digita(filho<QLineEdit>(w, "EditHonorarios"), "10");
    filho<QCheckBox>(w, "CheckBoxHonorarios")->setChecked(true);
    digita(filho<QLineEdit>(w, "EditOutros1v"), "150");
    filho<QPushButton>(w, "BitBtnProcessar")->click();
    ASSERT_TRUE(dialogs->messages().isEmpty()) << dialogs->messages().join(" | ").toStdString();

    const Esperado& esp = CasoCurtoEm15Out2024;
    confereTotais(w, esp);
    JanelaResultados* p = w->FormParccalc();
    ASSERT_NE(p, nullptr);
    const QAbstractItemModel* g = p->grade()->model();
    ASSERT_EQ(g->rowCount(), int(esp.linhas.size()));
    for (int r = 0; r < g->rowCount(); ++r) {
        const LinhaEsperada& e = esp.linhas[size_t(r)];
        const QString esperado[6] = {e.tipo, e.data, e.valor, e.correcao, e.juros, e.historico};
        for (int col = 0; col < 6; ++col)
            EXPECT_EQ(g->index(r, col).data().toString(), esperado[col]) << r << "," << col;
    }
    EXPECT_FALSE(filho<QPushButton>(w, "BitBtnProcessar")->isEnabled());
    EXPECT_TRUE(filho<QPushButton>(w, "BitBtnNovoCalculo")->isEnabled());
}

TEST_F(CalculoJanela, ATableThatCannotBeOpenedClosesTheWindow)
{
    ScriptedDialogsGuard dialogs;
    QSqlQuery q(Database::connection());
    // Renamed before opening, so the window cannot open its currency table.
    ASSERT_TRUE(q.exec("ALTER TABLE MOEDA RENAME TO MOEDA_FORA"));
    menu = std::make_unique<TFormMenu>(pastaComSkin());
    menu->show();
    menu->formActivate();
    menu->executaItem(QStringLiteral("Cálculos"));
    EXPECT_EQ(dialogs->lastMessage(), QString::fromUtf8("Não Foi Possível abrir a tabela \"MOEDA\""));
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(testsupport::janelaAberta<TFormAtualiza>(), nullptr);
    // The failed opening closes the window and frees the flag, so "Cálculos" can open it again.
    EXPECT_FALSE(AppState::instance().JanelaCalculoAberta);
    ASSERT_TRUE(q.exec("ALTER TABLE MOEDA_FORA RENAME TO MOEDA"));
    // The next opening is a first activation: it loads the preferences.
    menu->executaItem(QStringLiteral("Cálculos"));
    TFormAtualiza* w = testsupport::janelaAberta<TFormAtualiza>();
    ASSERT_NE(w, nullptr);
    // The reopened window loads the preferences, as on any first activation.
    w->FormActivate();
    EXPECT_EQ(filho<QLineEdit>(w, "EditJuros")->text(), "0,50");
}

TEST_F(CalculoJanela, TheCaseGridChoosesTheCaseAndHides)
{
    ScriptedDialogsGuard dialogs;
    gravaProcesso("0001/2024", "Maria", CasoIpca);
    gravaProcesso("0002/2024", "José", {{"1", "01/03/2024", 10.0, false, true, "única"}});
    Settings::setUltimo(Settings::Processo, "0001/2024");
    TFormAtualiza* w = abre();
    ASSERT_NE(w, nullptr);
    // The five entries of the remembered case are loaded.
    EXPECT_EQ(w->TableParcela()->recordCount(), 5);
    filho<QPushButton>(w, "BitBtnProcesso")->click();
    auto* grade = w->findChild<QTableView*>("DBGridProcesso");
    ASSERT_NE(grade, nullptr);
    EXPECT_TRUE(grade->isVisible());
    // Several cases are seen at once to choose from.
    EXPECT_GE(linhasAVista(grade), 5) << grade->height();
    // Row 1 is 0002/2024. Moving the current row switches the case, the requester and the entries
    // at once.
    grade->setCurrentIndex(grade->model()->index(1, 0));
    EXPECT_EQ(w->ProcessoAtual(), "0002/2024");
    EXPECT_EQ(texto(w, "DBTextRequerente"), QString::fromUtf8("José"));
    EXPECT_EQ(w->TableParcela()->recordCount(), 1);
    // A click on the bottom panel hides it.
    QTest::mouseClick(filho<QFrame>(w, "PanelInferior"), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_FALSE(grade->isVisible());
    // The table chooser shows several tables at once.
    filho<QPushButton>(w, "BitBtnTabela")->click();
    EXPECT_GE(linhasAVista(filho<QTableView>(w, "DBGridTabela")), 5);

    digitaSemSair(filho<QLineEdit>(w, "MaskEditUltima"), "15/10/2024");
    filho<QPushButton>(w, "BitBtnProcessar")->click();
    ASSERT_NE(w->FormParccalc(), nullptr);
    // The run uses the case chosen in the grid: one row, labelled 0002/2024.
    EXPECT_EQ(w->FormParccalc()->grade()->model()->rowCount(), 1);
    EXPECT_EQ(filho<QLabel>(w->FormParccalc(), "LabelProcesso")->text(), "0002/2024");
    // A new run after "&Novo Calculo" makes a new grid.
    filho<QPushButton>(w, "BitBtnNovoCalculo")->click();
    EXPECT_EQ(w->FormParccalc(), nullptr);
    filho<QPushButton>(w, "BitBtnProcessar")->click();
    EXPECT_NE(w->FormParccalc(), nullptr);
}

TEST_F(CalculoJanela, TheRunUsesWhatTheBoxesShow)
{
    ScriptedDialogsGuard dialogs;
    gravaProcesso("0001/2024", "Maria", CasoIpca);
    TFormAtualiza* w = abre();
    ASSERT_NE(w, nullptr);
    digitaSemSair(filho<QLineEdit>(w, "MaskEditUltima"), "15/10/2024");

    // A box holding something that is not a number stops the run with its message and the focus on it.
    auto* multa = filho<QLineEdit>(w, "EditMulta");
    digita(multa, "5");
    // Set while the box does not have the focus, so no focus-out check runs and only the run's own
    // check can refuse it.
    multa->setText(QStringLiteral("-"));   // pasted while the box does not have the focus
    dialogs->clear();
    filho<QPushButton>(w, "BitBtnProcessar")->click();
    ASSERT_EQ(dialogs->messages().size(), 1);
    EXPECT_TRUE(dialogs->lastMessage().startsWith(QString::fromUtf8("\"-\" não é um valor numérico válido em ")));
    // The refused text is replaced by the last accepted value, the one the run would use.
    EXPECT_EQ(multa->text(), "5,00");   // the box shows again the value the run would use
    EXPECT_EQ(w->FormParccalc(), nullptr);
    EXPECT_TRUE(filho<QPushButton>(w, "BitBtnProcessar")->isEnabled());

    // A value typed and not yet left (the button pressed from the keyboard) counts.
    QApplication::setActiveWindow(menu.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(menu.get()));
    multa->setFocus();
    multa->clear();
    QTest::keyClicks(multa, "10");
    // The typed text has not been accepted yet. The run must take it, as when Calcular is pressed
    // from the keyboard.
    ASSERT_TRUE(multa->isModified());
    ASSERT_EQ(QApplication::focusWidget(), multa);
    dialogs->clear();
    filho<QPushButton>(w, "BitBtnProcessar")->click();
    EXPECT_TRUE(dialogs->messages().isEmpty());
    EXPECT_DOUBLE_EQ(w->Memoria().parametros.PercMulta, 10.0);
    EXPECT_EQ(multa->text(), "10,00");
    // The fine label is 10 % of the run's first subtotal, rounded with Arredonda. This shows the
    // unaccepted "10" was used.
    EXPECT_EQ(texto(w, "LabelValorMulta"),
              valor(Arredonda(w->Execucao()->resultados.SubTotal1 * 10 / 100)) + "(+)");
}
