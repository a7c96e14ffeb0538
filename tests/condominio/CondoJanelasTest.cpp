// The condominium windows through their widgets: the register opened from the main menu, a unit and its fees typed
// in, the calculation window opened by "Atualizar", the unit choice, the run and the result grid, and the statement
// exported as PDF and read back.

#include <gtest/gtest.h>

#include "ConfereSomas.h"
#include "Janelas.h"
#include "TestSupport.h"
#include "app/Modules.h"
#include "condominio/CarregaDadosCondominio.h"
#include "condominio/DemonstrativoCondominio.h"
#include "condominio/TFormAtualizaCONDO.h"
#include "condominio/TFormProcessoCONDO.h"
#include "core/Formato.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Settings.h"
#include "frame/TFormMenu.h"
#include "indices/TFormIndice.h"
#include "report/ModoImpressao.h"
#include "report/SaidaRelatorio.h"
#include "ui/AppState.h"
#include "ui/Dialogs.h"
#include "ui/TableOps.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <cmath>
#include <QToolButton>
#include <memory>

using namespace quintara;
using namespace testsupport;

namespace {

constexpr auto dt = &testsupport::dataBR;

struct Taxa {
    const char* data;
    double valor;
};

// Writes one PROCESSOCONDO row for the unit and one PARCELACONDO row per fee. Every fee gets Tipo
// "1", interest and correction flagged "S", and an interest date equal to its due date, which are
// the defaults the register gives a new fee in the first test. The ASSERT_TRUEs here return from
// this void helper only, so after a failed open or post the calling test keeps running with
// whatever rows were written.
void gravaUnidade(const QString& id, const QString& condominio, const QString& responsavel,
                  const std::vector<std::pair<const char*, double>>& taxas, const QString& telefone = {})
{
    Dataset u(QStringLiteral("PROCESSOCONDO"));
    ASSERT_TRUE(u.open());
    u.append();
    u.setValue("Identificacao", id);
    u.setValue("Secretaria", condominio);
    u.setValue("Requerente", responsavel);
    // Requerido holds the unit's contact; the statement test reads it back as "Contato......:
    // Portaria".
    u.setValue("Requerido", "Portaria");
    // The telephone lives in AdvRequerente. The register shows no box for that field, so only this
    // helper or a direct table write sets it.
    u.setValue("AdvRequerente", telefone);
    ASSERT_TRUE(u.post());
    Dataset p(QStringLiteral("PARCELACONDO"));
    ASSERT_TRUE(p.open());
    // Each pair is a due date in dd/MM/yyyy and a face value; an empty list records the unit with
    // no fees.
    for (const auto& [data, valor] : taxas) {
        p.append();
        p.setValue("Identificacao", id);
        p.setValue("Tipo", "1");
        p.setValue("DataInicial", dt(data));
        p.setValue("Valor", valor);
        p.setValue("Juros", "S");
        // Interest runs from the due date unless a test sets the interest date apart, as the
        // register test does through EditDataJuros.
        p.setValue("DataJuros", dt(data));
        p.setValue("Correcao", "S");
        p.setValue("Historico", "Taxa condominial");
        ASSERT_TRUE(p.post());
    }
}

// Each test gets a fresh database, a reset application state and an emptied condominium memory
// before the main menu is built, shown and activated. The MDI windows opened by the tests are
// children of that menu, so findChild on it finds them.
class CondoJanelas : public ::testing::Test {
protected:
    void SetUp() override
    {
        // This runs before AppState is reset and before any window opens, so every window below
        // reads only the rows the test itself writes.
        testsupport::freshDatabase();
        AppState::instance().reset();
        // Storing an empty MemoriaCondominio makes the calculation window start from defaults.
        // Without it, a value such as ValorOutros1 that one test types could carry into the next.
        MemoriaModulo<MemoriaCondominio>::guarda({});
        // Modules are registered before the menu is built, so executaItem("Condomínio") can find
        // the register.
        registerModules();
        menu = std::make_unique<TFormMenu>(pastaComSkin());
        menu->resize(1400, 1000);
        menu->show();
        menu->formActivate();
    }
    void TearDown() override
    {
        // An open calculation window is closed through its own Sair button. That close path writes
        // the current unit to the settings and clears JanelaCalculoAberta, as one test checks, and
        // it runs before the other subwindows are closed.
        if (TFormAtualizaCONDO* w = testsupport::janelaAberta<TFormAtualizaCONDO>()) {
            filho<QPushButton>(w, "BitBtnSair")->click();
            QApplication::processEvents();
        }
        for (QMdiSubWindow* s : menu->findChildren<QMdiSubWindow*>())
            s->close();
        QApplication::processEvents();
        // processEvents does not run deleteLater requests posted at the current loop level.
        // sendPostedEvents with DeferredDelete destroys the closed windows now, while the menu
        // that owns them still exists.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The menu is destroyed last, after all of its subwindows are gone.
        menu.reset();
    }
    TFormProcessoCONDO* abreRegistro()
    {
        // The register opens through the menu item, as a user opens it. Two event rounds let the
        // window the item creates be shown and activated before the lookup. The result is null
        // when the window did not stay open, as when a table fails to open.
        menu->executaItem(QStringLiteral("Condomínio"));
        QApplication::processEvents();
        QApplication::processEvents();
        return menu->findChild<TFormProcessoCONDO*>();
    }
    TFormAtualizaCONDO* abreCalculo()
    {
        // The calculation window is opened directly and activated by hand. Per the table-failure
        // test, the first activation loads the preferences, so the boxes hold their defaults once
        // this returns non-null.
        AbreAtualizaCONDO();
        QApplication::processEvents();
        TFormAtualizaCONDO* w = testsupport::janelaAberta<TFormAtualizaCONDO>();
        if (w)
            w->FormActivate();
        return w;
    }
    std::unique_ptr<TFormMenu> menu;
};

// Fees of the Sol condominium and one unit of a condominium whose name differs only in case.
void gravaCondominios()
{
    // In total, Sol gets three fees over units 101 and 102. Unit 101 also carries the telephone
    // that the statement prints as "Telefone.....: 3333-0101".
    gravaUnidade("101", "Sol", "Ana", {{"10/01/2023", 500.00}, {"10/02/2023", 500.00}}, "3333-0101");
    gravaUnidade("102", "Sol", "Bruno", {{"10/03/2023", 480.00}});
    // "sol" differs from "Sol" only in case. The calculation window lists it as a condominium of
    // its own, and choosing all units of Sol leaves unit 201 out.
    gravaUnidade("201", "sol", "Carla", {{"10/01/2023", 700.00}});
    gravaUnidade("301", "Lua", "Davi", {{"10/06/2023", 300.00}});
}

// Reads the display text of column c in every row of the grid's model, in model order. An empty
// model gives an empty list, which is how the tests see a cleared grid.
QStringList coluna(QTableView* grade, int c)
{
    QStringList r;
    for (int i = 0; i < grade->model()->rowCount(); ++i)
        r << grade->model()->index(i, c).data().toString();
    return r;
}

} // namespace

// The register window end to end: its pages and buttons, a new unit and fee typed in and saved,
// and the deletion of the unit together with its fees.
TEST_F(CondoJanelas, TheRegisterRecordsAUnitAndItsFeesWithTheEntryDefaults)
{
    ScriptedDialogsGuard dialogs;
    installDatasetErrorReporter();
    TFormProcessoCONDO* reg = abreRegistro();
    ASSERT_NE(reg, nullptr);
    // The application flag follows the window, and other windows read it to know the register is
    // open.
    EXPECT_TRUE(AppState::instance().JanelaProcessoAberta);
    EXPECT_EQ(reg->windowTitle(), QString::fromUtf8("Cadastro de Apartamentos/Lojas Condomínio"));
    QTabWidget* pag = reg->paginas();
    ASSERT_EQ(pag->count(), 3);
    EXPECT_EQ(pag->tabText(0), "Localizar Apartamento/Loja");
    EXPECT_EQ(pag->tabText(1), "Dados Cadastrais");
    EXPECT_EQ(pag->tabText(2), "Parcelas");
    // The register opens on the "Dados Cadastrais" page (index 1), not on the search page.
    EXPECT_EQ(pag->currentIndex(), 1);
    QStringList legendas;
    // The captions are read in toolbar order and joined with '|', so a single comparison shows the
    // whole toolbar when any caption differs.
    for (const char* b : {"BotaoNovo", "BotaoSalvar", "BotaoExcluir", "BotaoCancelar", "BotaoAnterior", "BotaoProximo",
                          "BotaoPrimeiro", "BotaoUltimo", "BotaoAtualizar", "BotaoIndices", "BotaoSair"})
        legendas << filho<QToolButton>(reg, b)->text();
    EXPECT_EQ(legendas.join('|'), QString::fromUtf8("&Novo|&Salvar|&Excluir|Cancelar|Anterior|Próximo|Primeiro|Último|"
                                                    "Atualizar|Índices|Sair"));
    // Only four boxes on the unit page.
    EXPECT_EQ(filho<QPushButton>(reg, "BotaoBuscaChave")->text(), "Apartamento");
    EXPECT_EQ(filho<QPushButton>(reg, "BotaoBuscaRequerente")->text(), QString::fromUtf8("Nome Responsável"));
    EXPECT_EQ(filho<QPushButton>(reg, "BotaoBuscaRequerido")->text(), "Nome Contato");
    // There is no telephone box and no action-type box. A later test checks that a telephone
    // stored another way survives an edit of the unit.
    EXPECT_EQ(reg->findChild<QLineEdit*>("EditAdvRequerente"), nullptr);
    EXPECT_EQ(reg->findChild<QLineEdit*>("EditTipoDeAcao"), nullptr);

    clica(reg, "BotaoNovo");
    digitaEm(reg, "EditIdentificacao", "Apto 12");
    // A long name with accented letters and a long dash checks that the Secretaria field keeps the
    // full text as typed.
    digitaEm(reg, "EditSecretaria", QString::fromUtf8("Residencial Jardim das Acácias — Bloco B"));
    digitaEm(reg, "EditRequerente", QString::fromUtf8("Conceição"));
    digitaEm(reg, "EditRequerido", "Zelador");
    clica(reg, "BotaoSalvar");
    ASSERT_EQ(reg->TableProcesso()->asString("Identificacao"), "Apto 12");
    EXPECT_EQ(reg->TableProcesso()->asString("Secretaria"),
              QString::fromUtf8("Residencial Jardim das Acácias — Bloco B"));   // wider than a court name
    // Saving records the unit as the last one used. The calculation window later opens on that
    // unit.
    EXPECT_EQ(Settings::ultimo(Settings::ProcessoCONDO), "Apto 12");

    pag->setCurrentIndex(TFormProcessoCONDO::PaginaParcelas);
    QApplication::processEvents();
    clica(reg, "BotaoNovo");
    // Only the digits are typed, and the box turns "10032024" into the date 10/03/2024, which the
    // DataInicial check below proves.
    digitaEm(reg, "EditDataInicial", "10032024");
    digitaEm(reg, "EditValor", "450,75");
    digitaEm(reg, "EditHistorico", "Taxa de março");
    clica(reg, "BotaoSalvar");
    ASSERT_TRUE(dialogs->messages().isEmpty()) << dialogs->messages().join(" | ").toStdString();
    Dataset* p = reg->TableParcela();
    ASSERT_EQ(p->recordCount(), 1);
    // None of these fields were typed; they are the defaults a new fee gets on saving, the
    // interest date equal to the due date among them.
    EXPECT_EQ(p->asString("Tipo"), "1");
    EXPECT_EQ(p->asString("Juros"), "S");
    EXPECT_EQ(p->asString("Correcao"), "S");
    EXPECT_EQ(p->asDate("DataInicial"), dt("10/03/2024"));
    EXPECT_EQ(p->asDate("DataJuros"), dt("10/03/2024"));
    EXPECT_DOUBLE_EQ(p->asFloat("Valor"), 450.75);
    // The field may be stored as null or as blank text; either passes.
    EXPECT_TRUE(p->isNull("DecimoTerceiroSalario") || p->asString("DecimoTerceiroSalario").trimmed().isEmpty());

    // Deleting the unit takes its fees.
    pag->setCurrentIndex(1);
    QApplication::processEvents();
    // The queued No answers the first confirmation, so unit and fee stay. The second click has no
    // queued answer, and the test expects the deletion to go through.
    dialogs->answers.enqueue(false);   // No keeps the unit and its fees
    clica(reg, "BotaoExcluir");
    EXPECT_EQ(dialogs->texts(ScriptedDialogs::Kind::Confirm).value(0),
              QString::fromUtf8("Confirma a exclusão de \"Apto 12\" com 1 parcela ?"));
    EXPECT_EQ(reg->TableParcela()->recordCount(), 1);
    clica(reg, "BotaoExcluir");
    // A fresh dataset over the whole table counts fees under any unit, not only those the
    // register's fee view shows for the current one.
    Dataset todas(QStringLiteral("PARCELACONDO"));
    ASSERT_TRUE(todas.open());
    EXPECT_EQ(todas.recordCount(), 0);
}

// The interest date of a fee follows its due date, typed at once after "Novo" or corrected later, unless the user
// set it apart in its own box, which the page shows.
TEST_F(CondoJanelas, TheInterestDateFollowsTheDueDateUnlessSetApart)
{
    ScriptedDialogsGuard dialogs;
    installDatasetErrorReporter();
    gravaUnidade("101", "Sol", "Ana", {{"10/01/2024", 500.00}});
    Settings::setUltimo(Settings::ProcessoCONDO, "101");
    TFormProcessoCONDO* reg = abreRegistro();
    ASSERT_NE(reg, nullptr);
    reg->paginas()->setCurrentIndex(TFormProcessoCONDO::PaginaParcelas);
    QApplication::processEvents();
    auto* dataJuros = filho<QLineEdit>(reg, "EditDataJuros");
    // The interest-date box is shown on the fee page, so a user can set the date apart from the
    // due date.
    EXPECT_TRUE(dataJuros->isVisible());
    Dataset* p = reg->TableParcela();
    // Reads DataJuros straight from the database by unit and due date, so the check sees what was
    // saved rather than what the box shows. An invalid QDate comes back when no row matches or the
    // query fails.
    auto juros = [&](const char* vencimento) {
        QSqlQuery q(Database::connection());
        q.prepare("SELECT DataJuros FROM PARCELACONDO WHERE Identificacao = '101' AND DataInicial = ?");
        q.addBindValue(dt(vencimento).toString(Qt::ISODate));
        return q.exec() && q.next() ? QDate::fromString(q.value(0).toString(), Qt::ISODate) : QDate();
    };

    // Typed at once after "Novo", the value next, and saved with the toolbar, the focus back in the date box.
    QTest::mouseClick(filho<QToolButton>(reg, "BotaoNovo"), Qt::LeftButton);
    // With a null widget, QTest sends the keys to the widget that has focus. The date therefore
    // lands in whatever box "Novo" focused, and the saved due date proves that is EditDataInicial.
    QTest::keyClicks(nullptr, "10022024");
    digitaEm(reg, "EditValor", "500");
    // Clicking the date box brings focus back to it, so Salvar runs with focus still in the
    // due-date box; the interest date must follow the due date anyway.
    QTest::mouseClick(filho<QLineEdit>(reg, "EditDataInicial"), Qt::LeftButton);
    QTest::mouseClick(filho<QToolButton>(reg, "BotaoSalvar"), Qt::LeftButton);
    ASSERT_TRUE(dialogs->messages().isEmpty()) << dialogs->messages().join(" | ").toStdString();
    EXPECT_EQ(juros("10/02/2024"), dt("10/02/2024"));
    EXPECT_EQ(dataJuros->text(), "10/02/2024");

    // The due date corrected by editing: the interest date goes with it.
    ASSERT_TRUE(p->locateRowId(p->currentRowId()));
    digitaEm(reg, "EditDataInicial", "12022024");
    QTest::mouseClick(filho<QToolButton>(reg, "BotaoSalvar"), Qt::LeftButton);
    EXPECT_EQ(juros("12/02/2024"), dt("12/02/2024"));

    // Set apart in its own box, it stays, on the new fee and when its due date is corrected.
    QTest::mouseClick(filho<QToolButton>(reg, "BotaoNovo"), Qt::LeftButton);
    QTest::keyClicks(nullptr, "10032024");
    digitaEm(reg, "EditValor", "500");
    // An interest date differing from the due date is set apart. It must survive both this save
    // and the later change of the due date from 10/03 to 11/03.
    digitaEm(reg, "EditDataJuros", "01042024");
    QTest::mouseClick(filho<QToolButton>(reg, "BotaoSalvar"), Qt::LeftButton);
    EXPECT_EQ(juros("10/03/2024"), dt("01/04/2024"));
    digitaEm(reg, "EditDataInicial", "11032024");
    QTest::mouseClick(filho<QToolButton>(reg, "BotaoSalvar"), Qt::LeftButton);
    EXPECT_EQ(juros("11/03/2024"), dt("01/04/2024"));
    EXPECT_EQ(dataJuros->text(), "01/04/2024");
    EXPECT_TRUE(dialogs->messages().isEmpty()) << dialogs->messages().join(" | ").toStdString();
}

TEST_F(CondoJanelas, AtualizarOpensOneCalculationWindowAndIndicesTheGeneralIndexWindow)
{
    ScriptedDialogsGuard dialogs;
    gravaCondominios();
    TFormProcessoCONDO* reg = abreRegistro();
    ASSERT_NE(reg, nullptr);
    clica(reg, "BotaoAtualizar");
    // "Atualizar" opens the calculation window inside an MDI subwindow of the menu.
    TFormAtualizaCONDO* w = testsupport::janelaAberta<TFormAtualizaCONDO>();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(AppState::instance().JanelaCalculoAberta);
    auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->pos(), QPoint(195, 0));
    // A second click finds the open window, and the count of calculation windows stays at one.
    clica(reg, "BotaoAtualizar");
    EXPECT_EQ(menu->findChildren<TFormAtualizaCONDO*>().size(), 1);

    clica(reg, "BotaoIndices");
    EXPECT_TRUE(AppState::instance().JanelaIndiceAberta);
    EXPECT_EQ(menu->findChildren<TFormIndice*>().size(), 1);

    // Closing writes the current unit to the settings file.
    Settings::setUltimo(Settings::ProcessoCONDO, "");
    const QString unidade = w->UnidadeAtual();
    ASSERT_FALSE(unidade.isEmpty());
    filho<QPushButton>(w, "BitBtnSair")->click();
    QApplication::processEvents();
    // The closed window is destroyed before the flag is read. A third click then opens a new
    // window rather than finding the old one.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(AppState::instance().JanelaCalculoAberta);
    EXPECT_EQ(Settings::ultimo(Settings::ProcessoCONDO), unidade);
    clica(reg, "BotaoAtualizar");
    EXPECT_NE(testsupport::janelaAberta<TFormAtualizaCONDO>(), nullptr);
}

TEST_F(CondoJanelas, TheCalculationWindowStartsWithThePreferenceDefaultsOnTheLastUnit)
{
    ScriptedDialogsGuard dialogs;
    gravaCondominios();
    // The window opens on the last unit used (102), and its condominium Sol fills the condominium
    // box.
    Settings::setUltimo(Settings::ProcessoCONDO, "102");
    TFormAtualizaCONDO* w = abreCalculo();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Execucao dos calculos ");
    EXPECT_EQ(w->UnidadeAtual(), "102");
    // Table 36 is chosen at the start; the engine test loads its data by the same code.
    EXPECT_EQ(w->TabelaAtual(), 36);
    // The preference defaults appear formatted with a decimal comma: fine 2,00, first rate 0,50,
    // second rate 1,00.
    EXPECT_EQ(filho<QLineEdit>(w, "EditMulta")->text(), "2,00");
    EXPECT_EQ(filho<QLineEdit>(w, "EditJuros")->text(), "0,50");
    EXPECT_EQ(filho<QLineEdit>(w, "EditJuros2")->text(), "1,00");
    // The final date starts at today.
    EXPECT_EQ(filho<QLineEdit>(w, "MaskEditUltima")->text(), QDate::currentDate().toString("dd/MM/yyyy"));
    EXPECT_EQ(filho<QLineEdit>(w, "EditCondominio")->text(), "Sol");
    EXPECT_EQ(filho<QLineEdit>(w, "EditAptoLoja")->text(), "102");
    EXPECT_FALSE(filho<QCheckBox>(w, "CheckBoxProrata")->isChecked());
    EXPECT_EQ(filho<QComboBox>(w, "cbxtaxajuros")->currentText(), "ao mes");
    EXPECT_TRUE(filho<QRadioButton>(w, "RadioJurosSimples")->isChecked());
    EXPECT_EQ(filho<QComboBox>(w, "IncidenciaOutroV1ComboBox")->currentIndex(), 1);
    EXPECT_TRUE(filho<QPushButton>(w, "BitBtnProcessar")->isEnabled());
    EXPECT_TRUE(filho<QPushButton>(w, "BitBtnSair")->isEnabled());
    // Viewing, exporting and a new calculation stay disabled until a run has produced a result.
    EXPECT_FALSE(filho<QPushButton>(w, "BitBtnVisualizar")->isEnabled());
    EXPECT_FALSE(filho<QPushButton>(w, "BitBtnExportarPdf")->isEnabled());
    EXPECT_FALSE(filho<QPushButton>(w, "BitBtnNovoCalculo")->isEnabled());
    // The condominium list: one row per name, "sol" apart from "Sol".
    QStringList nomes = coluna(filho<QTableView>(w, "DBGridCondominio"), 0);
    nomes.sort();
    EXPECT_EQ(nomes, QStringList({"Lua", "Sol", "sol"}));
    // The unit list shows the chosen condominium's units.
    EXPECT_EQ(coluna(filho<QTableView>(w, "DBGridAptoLoja"), 0), QStringList({"101", "102"}));
    // Checking "all condominiums" disables the condominium box and its button, and the unit list
    // then shows all four units. Unchecking goes back to the Sol units.
    filho<QCheckBox>(w, "CheckBoxTodosCondominios")->setChecked(true);
    EXPECT_FALSE(filho<QLineEdit>(w, "EditCondominio")->isEnabled());
    EXPECT_FALSE(filho<QPushButton>(w, "BitBtnCondominio")->isEnabled());
    EXPECT_EQ(coluna(filho<QTableView>(w, "DBGridAptoLoja"), 0).size(), 4);
    filho<QCheckBox>(w, "CheckBoxTodosCondominios")->setChecked(false);
    EXPECT_EQ(coluna(filho<QTableView>(w, "DBGridAptoLoja"), 0), QStringList({"101", "102"}));
    // Moving in the condominium grid chooses and refreshes the unit list.
    filho<QPushButton>(w, "BitBtnCondominio")->click();
    QTableView* gc = filho<QTableView>(w, "DBGridCondominio");
    EXPECT_TRUE(gc->isVisible());
    for (int i = 0; i < gc->model()->rowCount(); ++i)
        if (gc->model()->index(i, 0).data().toString() == "Lua")
            gc->setCurrentIndex(gc->model()->index(i, 0));
    EXPECT_EQ(filho<QLineEdit>(w, "EditCondominio")->text(), "Lua");
    EXPECT_EQ(coluna(filho<QTableView>(w, "DBGridAptoLoja"), 0), QStringList({"301"}));
    EXPECT_EQ(filho<QLineEdit>(w, "EditAptoLoja")->text(), "301");
    EXPECT_EQ(w->EscolhaAtual().secretaria, "Lua");
}

TEST_F(CondoJanelas, ATelephoneStoredByOtherMeansStaysWhenTheUnitIsEdited)
{
    ScriptedDialogsGuard dialogs;
    gravaUnidade("101", "Sol", "Ana", {}, "3333-0101");
    Settings::setUltimo(Settings::ProcessoCONDO, "101");
    TFormProcessoCONDO* reg = abreRegistro();
    ASSERT_NE(reg, nullptr);
    // Activating again loads the last unit, 101, before its responsible is edited and saved.
    reg->formActivate();
    ASSERT_EQ(reg->TableProcesso()->asString("Identificacao"), "101");
    digitaEm(reg, "EditRequerente", "Ana Maria");
    clica(reg, "BotaoSalvar");
    Dataset u(QStringLiteral("PROCESSOCONDO"));
    ASSERT_TRUE(u.open());
    // The unit is looked up by its identification alone, in a dataset of its own, so the check
    // reads the stored row.
    ASSERT_TRUE(u.findKey({"101"}));
    EXPECT_EQ(u.asString("Requerente"), "Ana Maria");
    EXPECT_EQ(u.asString("AdvRequerente"), "3333-0101");
}

// The chosen unit is written as the last one used, so the window opens on it and on its
// condominium.
struct CasoEscolha {
    const char* nome;
    const char* unidade;           // chosen in the unit list
    bool todosCondominios, todosAptos;
    QStringList unidadesCalculadas;
};

// Combines the window fixture with a case parameter, so every case gets the fresh database and
// menu of SetUp.
class CondoEscolha : public CondoJanelas, public ::testing::WithParamInterface<CasoEscolha> {};

TEST_P(CondoEscolha, TheCheckBoxesDecideWhichUnitsAreCalculated)
{
    const CasoEscolha& c = GetParam();
    ScriptedDialogsGuard dialogs;
    gravaCondominios();
    Settings::setUltimo(Settings::ProcessoCONDO, QString::fromLatin1(c.unidade));
    TFormAtualizaCONDO* w = abreCalculo();
    ASSERT_NE(w, nullptr);
    filho<QLineEdit>(w, "MaskEditUltima")->setText("10/10/2023");
    filho<QCheckBox>(w, "CheckBoxTodosCondominios")->setChecked(c.todosCondominios);
    // After the condominium check box changes, the unit list is repositioned on the chosen unit,
    // keyed by its condominium and identification, before the all-units box is set. The lookup's
    // result is not checked.
    w->ProcessoAptoLojaTable()->findKey({w->ProcessoAptoLojaTable()->asString("Secretaria"), QString::fromLatin1(c.unidade)});
    filho<QCheckBox>(w, "CheckBoxTodosAptos")->setChecked(c.todosAptos);
    filho<QPushButton>(w, "BitBtnProcessar")->click();
    QStringList feitas;
    // The units appear once each, in the order of the result rows.
    for (const LinhaCondominio& l : w->parcelasMemData())
        if (!feitas.contains(l.Apartamento))
            feitas << l.Apartamento;
    EXPECT_EQ(feitas, c.unidadesCalculadas) << c.nome;
    // The grid shows one row for each row of the result.
    EXPECT_EQ(coluna(filho<QTableView>(w, "DBGridParcelas"), 0).size(), int(w->parcelasMemData().size()));
}

// "caixa diferente" takes unit 201 of "sol" with all units of its condominium and gets 201 alone,
// because "Sol" and "sol" are two condominiums. "tudo" gets the four units, 101 to 301 in that
// order.
INSTANTIATE_TEST_SUITE_P(
    Casos, CondoEscolha,
    ::testing::Values(CasoEscolha{"uma unidade", "102", false, false, {"102"}},
                      CasoEscolha{"o condominio", "102", false, true, {"101", "102"}},
                      CasoEscolha{"caixa diferente", "201", false, true, {"201"}},
                      CasoEscolha{"todos os condominios, uma unidade", "301", true, false, {"301"}},
                      CasoEscolha{"tudo", "101", true, true, {"101", "102", "201", "301"}}));

TEST_F(CondoJanelas, TheRunFillsTheResultSetAndTheTotalDueAndNovoCalculoZeroesTheOtherValues)
{
    ScriptedDialogsGuard dialogs;
    gravaCondominios();
    Settings::setUltimo(Settings::ProcessoCONDO, "101");
    TFormAtualizaCONDO* w = abreCalculo();
    ASSERT_NE(w, nullptr);
    filho<QLineEdit>(w, "MaskEditUltima")->setText("10/10/2023");
    // All units of Sol (101 and 102) gives three fees: two of 101 and one of 102.
    filho<QCheckBox>(w, "CheckBoxTodosAptos")->setChecked(true);
    digita(filho<QLineEdit>(w, "EditOutros1v"), "30");
    // Typing in the box updates the kept parameter at once, before any run.
    EXPECT_DOUBLE_EQ(w->Memoria().parametros.ValorOutros1, 30.0);
    filho<QLineEdit>(w, "EditOutros1")->setText("Taxa extra");
    EXPECT_EQ(filho<QLineEdit>(w, "EditOutros1")->text(), "Taxa extra");
    filho<QPushButton>(w, "BitBtnProcessar")->click();
    ASSERT_TRUE(dialogs->messages().isEmpty()) << dialogs->messages().join(" | ").toStdString();
    ASSERT_EQ(w->parcelasMemData().size(), 3u);

    // The same run through the engine, from the tables.
    DadosCalculoCondominio dados;
    // The same choice as the window: every unit of Sol, starting from 101, and no other
    // condominium.
    EscolhaUnidades escolha{false, true, "101", "Sol"};
    // Data for table 36 loaded from the same tables the window reads.
    ASSERT_TRUE(CarregaDadosCondominio(escolha, 36, &dados));
    // These inputs repeat the window's defaults: fine 2, rates 0.5 and 1, and the final date typed
    // above.
    EntradaCalculoCondominio e;
    e.dataFinal = dt("10/10/2023");
    e.textoMulta = "2";
    e.parametros.PercMulta = 2;
    e.parametros.TaxaJuros1 = 0.5;
    e.parametros.TaxaJuros2 = 1;
    CondominioEngine motor(e, dados);
    const ResultadoCalculoCondominio r = motor.Executa();
    ASSERT_TRUE(r.concluido());
    ASSERT_EQ(r.linhas.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        // Row-by-row equal totals show that the window feeds the engine the same fees, in the same
        // order, with the same parameters.
        EXPECT_DOUBLE_EQ(w->parcelasMemData()[i].Total, r.linhas[i].Total);
        // The fine column carries the box's text "2,00", not the engine input's "2".
        EXPECT_EQ(w->parcelasMemData()[i].Multa, "2,00");   // the box's cleaned text
    }
    EXPECT_EQ(filho<QLabel>(w, "TotalLabel")->text(), FormatFloat(QStringLiteral("R$ ##,###,##0.00"), r.TotalDevido));
    EXPECT_DOUBLE_EQ(w->DemonstrativoDaExecucao().TotalCorrigidoMulta, r.TotalCorrigidoMulta);
    QTableView* grade = filho<QTableView>(w, "DBGridParcelas");
    // Rows come ordered by unit and then by due date. The third row is 102's only fee, 10/03/2023.
    EXPECT_EQ(coluna(grade, 0), QStringList({"101", "101", "102"}));
    EXPECT_EQ(coluna(grade, 1)[2], "10/03/2023");

    // After a run, Processar and the rate box are disabled. The fine box stays editable, and a
    // later test shows that editing it re-enables Processar.
    EXPECT_FALSE(filho<QPushButton>(w, "BitBtnProcessar")->isEnabled());
    EXPECT_FALSE(filho<QLineEdit>(w, "EditJuros")->isEnabled());
    EXPECT_TRUE(filho<QLineEdit>(w, "EditMulta")->isEnabled());
    EXPECT_TRUE(filho<QPushButton>(w, "BitBtnVisualizar")->isEnabled());
    EXPECT_TRUE(filho<QPushButton>(w, "BitBtnExportarPdf")->isEnabled());
    EXPECT_TRUE(filho<QPushButton>(w, "BitBtnNovoCalculo")->isEnabled());

    filho<QPushButton>(w, "BitBtnNovoCalculo")->click();
    // "Novo cálculo" keeps the box text "30,00" but zeroes the kept value, so the box no longer
    // matches the parameter the next run uses.
    EXPECT_EQ(filho<QLineEdit>(w, "EditOutros1v")->text(), "30,00");   // the box keeps its text
    EXPECT_DOUBLE_EQ(w->Memoria().parametros.ValorOutros1, 0.0);
    // The last run goes from the screen with it: no rows or totals of a run no longer kept.
    EXPECT_EQ(grade->model()->rowCount(), 0);
    for (const char* total : {"TotalLabel", "LabelHonorarios", "LabelPericiais", "LabelOutros", "LabelTotalGeral"})
        EXPECT_TRUE(filho<QLabel>(w, total)->text().isEmpty()) << total;
    EXPECT_TRUE(filho<QPushButton>(w, "BitBtnProcessar")->isEnabled());
    EXPECT_FALSE(filho<QPushButton>(w, "BitBtnVisualizar")->isEnabled());
    // Running again still uses 0 for ValorOutros1: the box text alone does not restore the kept
    // value.
    filho<QPushButton>(w, "BitBtnProcessar")->click();
    EXPECT_DOUBLE_EQ(w->Memoria().parametros.ValorOutros1, 0.0);
}

TEST_F(CondoJanelas, BadDatesAndEmptyTablesStopTheRun)
{
    ScriptedDialogsGuard dialogs;
    gravaCondominios();
    TFormAtualizaCONDO* w = abreCalculo();
    ASSERT_NE(w, nullptr);
    // 31/02/2023 is not a date. The run stops with its message, leaves Processar enabled and
    // computes nothing.
    filho<QLineEdit>(w, "MaskEditUltima")->setText("31/02/2023");
    filho<QPushButton>(w, "BitBtnProcessar")->click();
    EXPECT_EQ(dialogs->lastMessage(), QString::fromUtf8("Data final inválida !!"));
    EXPECT_TRUE(filho<QPushButton>(w, "BitBtnProcessar")->isEnabled());
    EXPECT_TRUE(w->parcelasMemData().empty());
    // A date past the accepted period: refused with a message, nothing computed.
    dialogs->clear();
    // A well-formed date past 31/12/2100 gives exactly one message and sends focus back to the
    // date box, so the user can correct it.
    filho<QLineEdit>(w, "MaskEditUltima")->setText("01/01/2101");
    filho<QPushButton>(w, "BitBtnProcessar")->click();
    EXPECT_EQ(dialogs->messages(),
              QStringList{QString::fromUtf8("Data final fora do período aceito pelo cálculo (01/01/1900 a 31/12/2100) !!")});
    EXPECT_EQ(QApplication::focusWidget(), filho<QLineEdit>(w, "MaskEditUltima"));
    EXPECT_TRUE(filho<QPushButton>(w, "BitBtnProcessar")->isEnabled());
    EXPECT_TRUE(w->parcelasMemData().empty());

    // A table without rows.
    dialogs->clear();
    Dataset tab(QStringLiteral("TABELA"));
    ASSERT_TRUE(tab.open());
    // Table 15 exists but has no index rows, so only the empty-table check can stop the run.
    ASSERT_TRUE(tab.findKey({15}));   // POUPANCA MENSAL: no rows shipped
    QTableView* g = filho<QTableView>(w, "DBGridTabela");
    // Selecting its row in the table grid makes it the window's current table, as the next
    // assertion proves.
    for (int i = 0; i < g->model()->rowCount(); ++i)
        if (g->model()->index(i, 0).data().toString() == "15")
            g->setCurrentIndex(g->model()->index(i, 0));
    ASSERT_EQ(w->TabelaAtual(), 15);
    filho<QLineEdit>(w, "MaskEditUltima")->setText("10/10/2023");
    filho<QPushButton>(w, "BitBtnProcessar")->click();
    EXPECT_EQ(dialogs->lastMessage(), QString::fromUtf8("Tabela sem índices cadastrados !"));
    EXPECT_TRUE(filho<QPushButton>(w, "BitBtnProcessar")->isEnabled());
}

TEST_F(CondoJanelas, TheStatementIsExportedAsPdfWithTheFeeLinesFeesAndTotals)
{
    ScriptedDialogsGuard dialogs;
    gravaCondominios();
    Settings::setUltimo(Settings::ProcessoCONDO, "101");
    AppState::instance().NomeEmpresa = "Escritorio Modelo";
    AppState::instance().RodapeRelatorio = "Rodape do condominio";
    TFormAtualizaCONDO* w = abreCalculo();
    ASSERT_NE(w, nullptr);
    filho<QLineEdit>(w, "MaskEditUltima")->setText("10/10/2023");
    digita(filho<QLineEdit>(w, "EditHonorarios"), "10");
    // Incidence 1 prints "Sobre o Valor Corrigido", and the fee is then 10 % of the total
    // corrected, checked below as tc * 0.1.
    filho<QComboBox>(w, "IncidenciaHonAdvocacitosComboBox")->setCurrentIndex(1);
    filho<QLineEdit>(w, "EditOutros1")->setText("Taxa");
    digita(filho<QLineEdit>(w, "EditOutros1v"), "30");
    filho<QPushButton>(w, "BitBtnProcessar")->click();
    // The window opens on 101 with the all-units box unchecked, so only that unit's two fees are
    // calculated.
    ASSERT_EQ(w->parcelasMemData().size(), 1u + 0u + 1u);   // unit 101 alone: two fees

    const QString pasta = testsupport::newFolder("pdf");
    // The queued name has no extension. The export adds ".pdf", and the file is looked for as
    // condominio.pdf.
    dialogs->fileNames.enqueue(pasta + "/condominio");
    filho<QPushButton>(w, "BitBtnExportarPdf")->click();
    // The print mode lasts for the export only.
    EXPECT_FALSE(ModoImpressao::exportaPdf());
    ASSERT_TRUE(QFile::exists(pasta + "/condominio.pdf"));
    // Collects the captions of every save dialog shown; exactly one is expected.
    const QStringList titulos = [&] {
        QStringList r;
        for (const ScriptedDialogs::Entry& x : dialogs->log)
            if (x.kind == ScriptedDialogs::Kind::SaveFile)
                r << x.caption;
        return r;
    }();
    EXPECT_EQ(titulos, QStringList({"Selecione um nome para o arquivo a ser salvo"}));
    // The name offered is the run's unit and target date; the export ends by saying where the file went.
    EXPECT_TRUE(dialogs->texts(ScriptedDialogs::Kind::SaveFile).value(0).endsWith(QString::fromUtf8("Cálculo 101 até 10-10-2023.pdf")))
        << dialogs->texts(ScriptedDialogs::Kind::SaveFile).value(0).toStdString();
    EXPECT_EQ(dialogs->lastMessage(),
              QStringLiteral("Sucesso!!\nArquivo gravado em:\n") + QDir::toNativeSeparators(pasta + "/condominio.pdf"));
    const QString txt = testsupport::pdfText(pasta + "/condominio.pdf");
    EXPECT_TRUE(txt.contains("Quintara - Correcao e Atualizacao Monetaria"));
    EXPECT_TRUE(txt.contains("Escritorio Modelo"));
    EXPECT_TRUE(txt.contains("Apto/Loja.:101"));
    EXPECT_TRUE(txt.contains("Condominio: Sol"));
    EXPECT_TRUE(txt.contains("Responsavel...: Ana"));
    EXPECT_TRUE(txt.contains("Telefone.....: 3333-0101"));
    EXPECT_TRUE(txt.contains("Contato......: Portaria"));
    // One or two spaces before "Cálculo" are both accepted, since the text read back from the PDF
    // may vary in spacing there.
    EXPECT_TRUE(txt.contains(QString::fromUtf8("Juros de mora de 0,50 % antes de 01/01/2003 e 1,00 % depois de "
                                               "01/01/2003 Cálculo atualizado até 10/10/2023"))
                || txt.contains(QString::fromUtf8("Juros de mora de 0,50 % antes de 01/01/2003 e 1,00 % depois de "
                                                  "01/01/2003  Cálculo atualizado até 10/10/2023")));
    EXPECT_TRUE(txt.contains(QString::fromUtf8("Honorários advocácitos de 10,00 % Sobre o Valor Corrigido")));
    EXPECT_TRUE(txt.contains("Taxa de 30,00"));
    EXPECT_TRUE(txt.contains(QString::fromUtf8("Não Considerado")));
    EXPECT_TRUE(txt.contains("Apto./Loja"));
    // The fee lines: unit, date, the fine 2,00 %.
    const QStringList linhas = txt.split('\n');
    int linhasDeTaxa = 0;
    for (const QString& l : linhas)
        if (l.trimmed().startsWith("101") && l.contains("10/0") && l.contains("2,00 %"))
            ++linhasDeTaxa;
    EXPECT_EQ(linhasDeTaxa, 2);
    const double tc = w->DemonstrativoDaExecucao().TotalCorrigidoMulta;
    const double tj = w->DemonstrativoDaExecucao().TotalJuros;
    const QString m = QStringLiteral("##,###,##0.00");
    EXPECT_TRUE(txt.contains(QString::fromUtf8("Total Correção: R$ ") + FormatFloat(m, tc)));
    EXPECT_TRUE(txt.contains(QString::fromUtf8("Total Juros: R$ ") + FormatFloat(m, tj) + "(+)"));
    EXPECT_TRUE(txt.contains(QString::fromUtf8("Honorários Advocácitos: R$ ") + FormatFloat(m, tc * 0.1) + "(+)"));
    EXPECT_TRUE(txt.contains("Taxa R$ " + FormatFloat(m, 30.0) + "(+)"));
    // The grand total is corrected + interest + 10 % of corrected + 30. For example, tc 1000.00
    // and tj 50.00 give 1000 + 50 + 100 + 30 = 1180.00.
    EXPECT_TRUE(txt.contains("Total: R$ " + FormatFloat(m, tc + tj + tc * 0.1 + 30) + "(=)"));
    EXPECT_TRUE(txt.contains("Totais"));
    EXPECT_TRUE(txt.contains("Rodape do condominio"));

    // Cancelling the save dialog writes nothing; "Visualizar" previews.
    dialogs->clear();
    filho<QPushButton>(w, "BitBtnExportarPdf")->click();
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files).size(), 1);
    bool visto = false;
    {
        // The guard takes the preview in place of a viewer window. The preview must be in
        // landscape and use the condominium column header.
        VisualizadorGuard v([&](const Relatorio& r) {
            visto = r.orientacao == Orientacao::Paisagem && r.texto("CabecalhoColunas") == CabecalhoColunasCondominio();
        });
        filho<QPushButton>(w, "BitBtnVisualizar")->click();
    }
    EXPECT_TRUE(visto);
    EXPECT_FALSE(ModoImpressao::exportaPdf());
}

TEST_F(CondoJanelas, AnInputEditedAfterTheRunAsksForANewRunBeforeAnyStatement)
{
    ScriptedDialogsGuard dialogs;
    gravaCondominios();
    Settings::setUltimo(Settings::ProcessoCONDO, "101");
    TFormAtualizaCONDO* w = abreCalculo();
    ASSERT_NE(w, nullptr);
    filho<QLineEdit>(w, "MaskEditUltima")->setText("10/10/2023");
    filho<QPushButton>(w, "BitBtnProcessar")->click();
    ASSERT_FALSE(w->parcelasMemData().empty());
    const QString pasta = testsupport::newFolder("pdfalterado");
    const QString alterado = QString::fromUtf8("Os dados foram alterados depois do cálculo. Pressione \"Calcular\" para calcular novamente.");
    // For each box, a change made after the run blocks both the PDF and the preview with the same
    // message (two messages in all), writes no file and re-enables Processar. Putting the old text
    // back disables Processar again, so the window compares the boxes with the inputs of the run.
    for (const char* caixa : {"MaskEditUltima", "EditMulta"}) {
        SCOPED_TRACE(caixa);
        QLineEdit* e = filho<QLineEdit>(w, caixa);
        const QString antes = e->text();
        // The same text goes into the fine box too; any change counts, whatever it means for that
        // box.
        e->setText("01/01/2020");
        dialogs->clear();
        dialogs->fileNames.enqueue(pasta + "/alterado");
        filho<QPushButton>(w, "BitBtnExportarPdf")->click();
        bool visto = false;
        {
            VisualizadorGuard v([&](const Relatorio&) { visto = true; });
            filho<QPushButton>(w, "BitBtnVisualizar")->click();
        }
        EXPECT_FALSE(visto);
        EXPECT_EQ(dialogs->messages(), QStringList(2, alterado));
        EXPECT_TRUE(QDir(pasta).entryList(QDir::Files).isEmpty());
        // The button the message names is the one that works.
        EXPECT_TRUE(filho<QPushButton>(w, "BitBtnProcessar")->isEnabled());
        // The name that was not used is dropped, so the next round queues its own.
        dialogs->fileNames.clear();
        e->setText(antes);
        EXPECT_FALSE(filho<QPushButton>(w, "BitBtnProcessar")->isEnabled());
    }
    // With both boxes back as they were, the export goes through and prints the run's final date.
    dialogs->clear();
    dialogs->fileNames.enqueue(pasta + "/condominio");
    filho<QPushButton>(w, "BitBtnExportarPdf")->click();
    ASSERT_TRUE(QFile::exists(pasta + "/condominio.pdf")) << dialogs->messages().join(" | ").toStdString();
    EXPECT_TRUE(testsupport::pdfText(pasta + "/condominio.pdf").contains(QString::fromUtf8("atualizado até 10/10/2023")));
}

// The statement is the run's: the register and the index table edited after the run (in another window) change
// nothing on its pages, the attorney fee corrected month by month included.
TEST_F(CondoJanelas, TheStatementPrintsWhatTheRunReadNotALaterEditOfTheRegisterOrTheTable)
{
    ScriptedDialogsGuard dialogs;
    gravaCondominios();
    Settings::setUltimo(Settings::ProcessoCONDO, "101");
    TFormAtualizaCONDO* w = abreCalculo();
    ASSERT_NE(w, nullptr);
    // Whatever table the window chose is the one the checks and the later UPDATE use.
    const int tabela = w->TabelaAtual();
    QSqlQuery q(Database::connection());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT Tipo FROM TABELA WHERE Codigo = %1").arg(tabela)) && q.next());
    // The later UPDATE edits percentages, so the chosen table must be a percentage table ("P") for
    // that edit to matter to the statement.
    ASSERT_EQ(q.value(0).toString().toUpper(), "P");   // the fee corrected month by month reads its percentages
    filho<QLineEdit>(w, "MaskEditUltima")->setText("10/10/2023");
    digita(filho<QLineEdit>(w, "EditHonorarios"), "10");
    filho<QComboBox>(w, "IncidenciaHonAdvocacitosComboBox")->setCurrentIndex(SobreCorrigidoComCorrecao);
    filho<QPushButton>(w, "BitBtnProcessar")->click();
    ASSERT_FALSE(w->parcelasMemData().empty());
    const QString pasta = testsupport::newFolder("pdfdaexecucao");
    // The page header's printing moment ("dd/MM/yyyy hh:mm:ss") is the clock's, not the run's: compared without it.
    auto exporta = [&](const QString& nome) {
        dialogs->fileNames.enqueue(pasta + "/" + nome);
        filho<QPushButton>(w, "BitBtnExportarPdf")->click();
        QString texto = testsupport::pdfText(pasta + "/" + nome + ".pdf");
        static const QRegularExpression momento(QStringLiteral("\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d"));
        const qsizetype impressoes = texto.count(momento);
        EXPECT_GE(impressoes, 1) << nome.toStdString();
        return texto.replace(momento, QStringLiteral("<momento da impressão>"));
    };
    const QString antes = exporta("antes");
    ASSERT_TRUE(antes.contains("Responsavel...: Ana"));
    ASSERT_TRUE(antes.contains(QString::fromUtf8("Honorários Advocácitos: ")));

    // The responsible's name, the table's percentages from 2023 and one of the fees are changed
    // after the first export, all directly in the database.
    ASSERT_TRUE(q.exec("UPDATE PROCESSOCONDO SET Requerente = 'Outro Nome' WHERE Identificacao = '101'"));
    ASSERT_TRUE(q.exec(QStringLiteral("UPDATE INDICE SET Percentual = Percentual + 5 WHERE Tabela = %1 "
                                      "AND DataTabela >= '2023-01-01'").arg(tabela)));
    // At least one index row must change; otherwise the equality below would prove nothing about
    // the table.
    ASSERT_GT(q.numRowsAffected(), 0);
    ASSERT_TRUE(q.exec("DELETE FROM PARCELACONDO WHERE Identificacao = '101' AND DataInicial = '2023-01-10'"));
    // The second statement must equal the first, showing that the export uses what the run read
    // and not the tables as they are now.
    EXPECT_EQ(exporta("depois"), antes) << dialogs->messages().join(" | ").toStdString();
}

TEST_F(CondoJanelas, NoMatchingUnitLeavesTheResultEmptyAndTheTotalDueAtZero)
{
    ScriptedDialogsGuard dialogs;
    // No unit is recorded, so the run finds no fee. It shows no message, an empty result and a
    // total of R$ 0,00.
    TFormAtualizaCONDO* w = abreCalculo();
    ASSERT_NE(w, nullptr);
    filho<QLineEdit>(w, "MaskEditUltima")->setText("10/10/2023");
    filho<QPushButton>(w, "BitBtnProcessar")->click();
    EXPECT_TRUE(dialogs->messages().isEmpty()) << dialogs->messages().join(" | ").toStdString();
    EXPECT_TRUE(w->parcelasMemData().empty());
    EXPECT_EQ(filho<QLabel>(w, "TotalLabel")->text(), "R$ 0,00");
    // The statement of an empty run: the heading lines and the zero totals.
    const QString pasta = testsupport::newFolder("vazio");
    // The name already ends in ".pdf", and the file is found as vazio.pdf, without a second
    // extension.
    dialogs->fileNames.enqueue(pasta + "/vazio.pdf");
    filho<QPushButton>(w, "BitBtnExportarPdf")->click();
    ASSERT_TRUE(QFile::exists(pasta + "/vazio.pdf"));
    const QString txt = testsupport::pdfText(pasta + "/vazio.pdf");
    EXPECT_TRUE(txt.contains("Totais"));
    EXPECT_TRUE(txt.contains(QString::fromUtf8("Total Correção: R$ 0,00")));
    EXPECT_TRUE(txt.contains("Total: R$ 0,00(=)"));
}

TEST_F(CondoJanelas, ATableThatCannotBeOpenedClosesTheWindows)
{
    ScriptedDialogsGuard dialogs;
    QSqlQuery q(Database::connection());
    // With the fee table renamed, opening either window must fail with the same message naming
    // PARCELACONDO.
    ASSERT_TRUE(q.exec("ALTER TABLE PARCELACONDO RENAME TO PARCELACONDO_FORA"));
    TFormProcessoCONDO* reg = abreRegistro();
    EXPECT_EQ(dialogs->lastMessage(), QString::fromUtf8("Não Foi Possível abrir a tabela \"PARCELACONDO\""));
    // The register may still have been returned. Its activation, followed by the deferred deletes,
    // must leave no register window and the flag off.
    if (reg)
        reg->formActivate();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(menu->findChild<TFormProcessoCONDO*>(), nullptr);
    EXPECT_FALSE(AppState::instance().JanelaProcessoAberta);

    dialogs->clear();
    AbreAtualizaCONDO();
    EXPECT_EQ(dialogs->lastMessage(), QString::fromUtf8("Não Foi Possível abrir a tabela \"PARCELACONDO\""));
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(testsupport::janelaAberta<TFormAtualizaCONDO>(), nullptr);
    EXPECT_FALSE(AppState::instance().JanelaCalculoAberta);
    // The table gets its name back before the next opening, so that opening can succeed.
    ASSERT_TRUE(q.exec("ALTER TABLE PARCELACONDO_FORA RENAME TO PARCELACONDO"));
    // The next opening is a first activation: it loads the preferences.
    ASSERT_TRUE(q.exec("UPDATE PREFER SET JurosCondominio = 1.5"));
    TFormAtualizaCONDO* w = abreCalculo();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(filho<QLineEdit>(w, "EditJuros")->text(), "1,50");
}

TEST_F(CondoJanelas, TheWindowShowsTheFeesAndTheTotalThatTheStatementPrints)
{
    ScriptedDialogsGuard dialogs;
    gravaCondominios();
    Settings::setUltimo(Settings::ProcessoCONDO, "101");
    TFormAtualizaCONDO* w = abreCalculo();
    ASSERT_NE(w, nullptr);
    auto* data = filho<QLineEdit>(w, "MaskEditUltima");
    // Selecting all first makes the typed date replace the default date instead of being added to
    // it.
    data->selectAll();
    QTest::keyClicks(data, "10/10/2023");
    digita(filho<QLineEdit>(w, "EditHonorarios"), "10");
    // This box feeds the line the statement prints as "Honorários Periciais" (the LabelPericiais
    // total).
    digita(filho<QLineEdit>(w, "EditHonorariosSentenca"), "5");
    digita(filho<QLineEdit>(w, "EditOutros1v"), "30");
    QTest::mouseClick(filho<QPushButton>(w, "BitBtnProcessar"), Qt::LeftButton);
    ASSERT_FALSE(w->parcelasMemData().empty());
    const QString honorarios = filho<QLabel>(w, "LabelHonorarios")->text();
    const QString periciais = filho<QLabel>(w, "LabelPericiais")->text();
    const QString total = filho<QLabel>(w, "LabelTotalGeral")->text();
    ASSERT_TRUE(total.startsWith("R$ ")) << total.toStdString();
    EXPECT_NE(honorarios, "0,00");
    EXPECT_EQ(filho<QLabel>(w, "LabelOutros")->text(), "30,00");

    const QString pasta = testsupport::newFolder("pdftotais");
    dialogs->fileNames.enqueue(pasta + "/condominio");
    QTest::mouseClick(filho<QPushButton>(w, "BitBtnExportarPdf"), Qt::LeftButton);
    const QString txt = testsupport::pdfText(pasta + "/condominio.pdf");
    EXPECT_TRUE(txt.contains(QString::fromUtf8("Honorários Advocácitos: R$ ") + honorarios + "(+)")) << txt.toStdString();
    EXPECT_TRUE(txt.contains(QString::fromUtf8("Honorários Periciais: R$ ") + periciais + "(+)")) << txt.toStdString();
    EXPECT_TRUE(txt.contains("Total: " + total + "(=)")) << txt.toStdString();
    // The printed fees add up to the printed total, to the cent.
    const auto numero = [](QString t) { return t.remove('.').replace(',', '.').toDouble(); };
    const double tc = w->DemonstrativoDaExecucao().TotalCorrigidoMulta;
    const double tj = w->DemonstrativoDaExecucao().TotalJuros;
    // The attorney fee is 10 % of corrected plus interest, rounded to the cent. For example,
    // 1234.567 gives 12345.67, rounded to 12346, which is 123.46.
    EXPECT_NEAR(numero(honorarios), std::round((tc + tj) * 10.0) / 100.0, 0.006);
    // The total after "R$ " equals the sum of its printed parts to within a cent, with the 30,00
    // of the other charge included.
    EXPECT_NEAR(numero(total.mid(3)), tc + tj + numero(honorarios) + numero(periciais) + 30.0, 0.006);
}

// The table, condominium and unit lists take their room in the window: each "..." button shows or hides its list and
// leaves the focus where it was; the condominium and unit lists close each other; leaving a list leaves it open and a
// double click closes it.
TEST_F(CondoJanelas, EachListButtonShowsOrHidesItsListAndTheFiltersCloseEachOther)
{
    ScriptedDialogsGuard dialogs;
    gravaCondominios();
    TFormAtualizaCONDO* w = abreCalculo();
    ASSERT_NE(w, nullptr);
    auto* tabela = filho<QTableView>(w, "DBGridTabela");
    auto* condominio = filho<QTableView>(w, "DBGridCondominio");
    auto* unidade = filho<QTableView>(w, "DBGridAptoLoja");
    for (QTableView* g : {tabela, condominio, unidade}) {
        EXPECT_TRUE(g->isHidden()) << g->objectName().toStdString();
        // The lists start hidden, at 180 pixels for the table grid and 190 for the other two.
        EXPECT_EQ(g->height(), g == tabela ? 180 : 190) << g->objectName().toStdString();
    }
    auto* juros = filho<QLineEdit>(w, "EditJuros");
    // Focus is put in the rate box so the test can check that showing a list does not take focus
    // from it.
    juros->setFocus();
    QApplication::processEvents();

    filho<QPushButton>(w, "BitBtnTabela")->click();
    QApplication::processEvents();
    EXPECT_FALSE(tabela->isHidden());
    EXPECT_FALSE(tabela->hasFocus());
    filho<QPushButton>(w, "BitBtnTabela")->click();
    EXPECT_TRUE(tabela->isHidden());

    // Opening the condominium list hides the unit list, and opening the unit list hides the
    // condominium list.
    filho<QPushButton>(w, "BitBtnAptoLoja")->click();
    EXPECT_FALSE(unidade->isHidden());
    filho<QPushButton>(w, "BitBtnCondominio")->click();
    EXPECT_FALSE(condominio->isHidden());
    EXPECT_TRUE(unidade->isHidden());
    filho<QPushButton>(w, "BitBtnAptoLoja")->click();
    EXPECT_FALSE(unidade->isHidden());
    EXPECT_TRUE(condominio->isHidden());

    // Leaving the open list leaves it open; a double click on a unit closes it.
    unidade->setFocus();
    QApplication::processEvents();
    juros->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(unidade->isHidden());
    ASSERT_GT(unidade->model()->rowCount(), 0);
    const QRect celula = unidade->visualRect(unidade->model()->index(0, 0));
    // A click first selects the first unit, and the double click on the same cell then closes the
    // list.
    QTest::mouseClick(unidade->viewport(), Qt::LeftButton, {}, celula.center());
    QTest::mouseDClick(unidade->viewport(), Qt::LeftButton, {}, celula.center());
    QApplication::processEvents();
    EXPECT_TRUE(unidade->isHidden());
}

namespace {

// A fee of an old currency, how many of its units make one unit of the currency of each final date, and that
// currency.
struct TaxaAntiga {
    const char* vencimento;
    double valor;
    const char* moeda;        // the currency of the fee's due date
    double porUnidade1994;    // units of the fee's currency in one cruzeiro real (final date 10/05/1994)
    double porUnidade2025;    // ... in one real (final date 10/10/2025)
};
// The factors follow from the divisors of each change. From Cz$, 1000 (to NCz$) × 1 (to Cr$) ×
// 1000 (to CR$) = 1e6 in CR$, and × 2750 = 2.75e9 in R$. The R$ fee is due after 10/05/1994, so it
// is brought back at 1/2750.
const TaxaAntiga kTaxasAntigas[] = {
    {"10/05/1987", 5000000.00, "Cz$", 1e6, 2.75e9},
    {"10/06/1989", 80000.00, "NCz$", 1e3, 2.75e6},
    {"10/01/1993", 100000.00, "Cr$", 1e3, 2.75e6},
    {"10/03/1993", 3500000.00, "Cr$", 1e3, 2.75e6},
    {"10/11/1993", 45000.00, "CR$", 1, 2750},
    {"10/08/1994", 100.00, "R$", 1.0 / 2750, 1},   // due after the first final date: brought back to it
};

struct CasoFinalCondo {
    const char* dataFinal;
    const char* moeda;        // the currency of the final date, in which every total is
};

// The window fixture with a final date and its currency as the parameter.
class CondoMoedasAntigas : public CondoJanelas, public ::testing::WithParamInterface<CasoFinalCondo> {};

// The amounts of a line with the currency each is printed with, left to right (percentages left out).
QList<std::pair<QString, qint64>> comMoeda(const QString& linha)
{
    // The symbol must not follow a letter or '$', so "Cz$" is not found again inside "NCz$", nor
    // "R$" inside "CR$" or "Cr$". The amount needs a comma and two decimals and must not run into
    // another digit. The symbol is compulsory, so percentages are skipped.
    static const QRegularExpression re(
        QStringLiteral("(?<![A-Za-z$])(NCz\\$|Cz\\$|Cr\\$|CR\\$|R\\$)\\s*(-?\\d{1,3}(?:\\.\\d{3})*,\\d{2})(?!\\d)"));
    QList<std::pair<QString, qint64>> r;
    for (auto it = re.globalMatch(linha); it.hasNext();) {
        const auto m = it.next();
        // The amount text is read with centavosBR, the same reading used for the amounts checked
        // against cents.
        r.append({m.captured(1), centavosBR(m.captured(2))});
    }
    return r;
}

// The percentages of a line ("2,00 %"), as numbers.
QList<double> percentuais(const QString& linha)
{
    // A number with two decimals followed by '%', with or without a space. Its centavosBR reading
    // over 100 gives the percentage, so "2,00 %" yields 2.0.
    static const QRegularExpression re(QStringLiteral("(-?\\d{1,3}(?:\\.\\d{3})*,\\d{2}) ?%"));
    QList<double> r;
    for (auto it = re.globalMatch(linha); it.hasNext();)
        r << double(centavosBR(it.next().captured(1))) / 100.0;
    return r;
}

// Half-up division by 100 for non-negative values. A 2 % fine on 1,234,567 cents: 2,469,134 + 50 =
// 2,469,184, divided by 100 = 24,691 cents.
qint64 metadeParaCima(qint64 centavosVezes100) { return (centavosVezes100 + 50) / 100; }

} // namespace

// Fees in cruzados, cruzados novos, cruzeiros and cruzeiros reais brought to a date before the real and to one
// after it: the statement prints every amount with its currency, shows for each converted fee the amounts the run
// took (the fine charged among them), and adds up as an accountant checks it: each row cross-foots, the columns sum
// to the totals under them, the totals carry the currency of the final date, and the window shows the same figures.
TEST_P(CondoMoedasAntigas, TheStatementAddsUpInTheCurrencyOfTheFinalDate)
{
    const CasoFinalCondo& caso = GetParam();
    // A final date in 1994 is before the real; the totals are then in CR$, otherwise in R$.
    const bool antes = QString::fromLatin1(caso.dataFinal).endsWith("1994");
    const QString SF = QString::fromLatin1(caso.moeda);
    ScriptedDialogsGuard dialogs;
    std::vector<std::pair<const char*, double>> taxas;
    for (const TaxaAntiga& t : kTaxasAntigas)
        taxas.push_back({t.vencimento, t.valor});
    // All six fees go on one unit, so the statement lists them as one unit's lines, in the order
    // of kTaxasAntigas.
    gravaUnidade("Ap 7", "Antigo", "Elisa", taxas);
    Settings::setUltimo(Settings::ProcessoCONDO, "Ap 7");
    TFormAtualizaCONDO* w = abreCalculo();
    ASSERT_NE(w, nullptr);
    auto* data = filho<QLineEdit>(w, "MaskEditUltima");
    data->selectAll();
    QTest::keyClicks(data, caso.dataFinal);
    digita(filho<QLineEdit>(w, "EditMulta"), "2");
    digita(filho<QLineEdit>(w, "EditHonorarios"), "10");
    digita(filho<QLineEdit>(w, "EditOutros1"), "Taxa");
    digita(filho<QLineEdit>(w, "EditOutros1v"), "30");
    QTest::mouseClick(filho<QPushButton>(w, "BitBtnProcessar"), Qt::LeftButton);
    ASSERT_TRUE(dialogs->messages().isEmpty()) << dialogs->messages().join(" | ").toStdString();
    // Each of the six fees gives exactly one result row.
    ASSERT_EQ(w->parcelasMemData().size(), std::size(kTaxasAntigas));

    const QString pasta = testsupport::newFolder("pdfmoedas");
    dialogs->fileNames.enqueue(pasta + "/antigo");
    QTest::mouseClick(filho<QPushButton>(w, "BitBtnExportarPdf"), Qt::LeftButton);
    const QString txt = testsupport::pdfText(pasta + "/antigo.pdf");
    ASSERT_FALSE(txt.isEmpty());
    const QStringList linhas = txt.split('\n');
    QTableView* grade = filho<QTableView>(w, "DBGridParcelas");

    qint64 somaCorrigido = 0, somaJuros = 0, somaTotal = 0;
    int fee = 0;
    for (int i = 0; i < linhas.size(); ++i) {
        const QString& l = linhas[i];
        if (!l.trimmed().startsWith("Ap 7"))
            continue;
        // Fee lines are matched to kTaxasAntigas by position; more lines than fees fails here.
        ASSERT_LT(fee, int(std::size(kTaxasAntigas))) << l.toStdString();
        const TaxaAntiga& t = kTaxasAntigas[fee];
        const QString dsc = QString::fromLatin1(t.vencimento) + " " + t.moeda + ": " + l;
        ASSERT_TRUE(l.contains(t.vencimento)) << dsc.toStdString();
        const auto v = comMoeda(l);
        // Six amounts: face value, fine and their sum in the fee's currency, then value with fine
        // corrected, interest and line total in the final date's currency.
        ASSERT_EQ(v.size(), 6) << dsc.toStdString();
        // The face value, its fine and their sum in the fee's own currency; the rest in the final date's.
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(v[k].first, k < 3 ? QString::fromLatin1(t.moeda) : SF) << k << " " << dsc.toStdString();
        EXPECT_EQ(v[0].second, std::llround(t.valor * 100)) << dsc.toStdString();
        // The fine is 2 % of the face value, rounded half up to the cent.
        EXPECT_EQ(v[1].second, metadeParaCima(v[0].second * 2)) << dsc.toStdString();
        EXPECT_EQ(v[0].second + v[1].second, v[2].second) << dsc.toStdString();
        // The row cross-foots: corrected value with fine plus interest equals the line total. The
        // column sums are collected for the totals below.
        EXPECT_EQ(v[3].second + v[4].second, v[5].second) << dsc.toStdString();
        somaCorrigido += v[3].second;
        somaJuros += v[4].second;
        somaTotal += v[5].second;

        const double porUnidade = antes ? t.porUnidade1994 : t.porUnidade2025;
        // A fee already in the final date's currency (CR$ for 1994, R$ for 2025) is not converted
        // and prints no "Convertido em" line.
        const bool convertida = porUnidade != 1;
        const QList<double> pct = percentuais(l);
        ASSERT_GE(pct.size(), 1) << dsc.toStdString();
        EXPECT_DOUBLE_EQ(pct[0], 2.0) << dsc.toStdString();
        // Column 7 of the result grid shows the correction percentage; it is compared with the
        // paper below.
        const QString celula = grade->model()->index(fee, 7).data().toString();
        // A fee due on or after the final date is not corrected. With final date 10/05/1994, that
        // is the R$ fee due 10/08/1994.
        const bool corrigida = QDate::fromString(t.vencimento, "dd/MM/yyyy")
                               < QDate::fromString(caso.dataFinal, "dd/MM/yyyy");
        if (convertida) {
            // The amounts the run took, in the final date's currency: they add up to "Vlr Multa".
            ASSERT_LT(i + 1, linhas.size());
            const QString c = linhas[i + 1];
            ASSERT_TRUE(c.trimmed().startsWith("Convertido em " + SF + ":")) << c.toStdString();
            const auto x = comMoeda(c);
            // Five amounts, all in the final date's currency: converted value, correction, their
            // sum, the 2 % fine charged on that sum, and the value with fine. The value with fine
            // must match the row's corrected column.
            ASSERT_EQ(x.size(), 5) << c.toStdString();
            for (const auto& [s, valor] : x)
                EXPECT_EQ(s, SF) << c.toStdString();
            EXPECT_EQ(x[0].second + x[1].second, x[2].second) << c.toStdString();
            EXPECT_EQ(x[3].second, metadeParaCima(x[2].second * 2)) << c.toStdString();   // the fine charged
            EXPECT_EQ(x[2].second + x[3].second, x[4].second) << c.toStdString();
            EXPECT_EQ(x[4].second, v[3].second) << c.toStdString();
            // The correction compares like with like: the corrected value against the face value converted without
            // cuts; under a cent of it no percentage is printed, on paper or on screen, nor for a fee not yet due.
            const double origem = t.valor / porUnidade;
            if (corrigida && origem >= 0.005) {
                ASSERT_EQ(pct.size(), 2) << dsc.toStdString();
                // The percentage compares the corrected value with the converted face value:
                // (corrected / origem − 1) × 100.
                const double esperado = (double(x[2].second) / 100.0 / origem - 1.0) * 100.0;
                EXPECT_NEAR(pct[1], esperado, 0.005 + std::fabs(esperado) * 1e-9) << dsc.toStdString();
            } else {
                EXPECT_EQ(pct.size(), 1) << dsc.toStdString();
            }
        } else if (corrigida) {
            ASSERT_EQ(pct.size(), 2) << dsc.toStdString();
            // Value with fine corrected by the printed percentage, to the precision it is printed with.
            EXPECT_NEAR(double(v[3].second), double(v[2].second) * (1 + pct[1] / 100), v[2].second * 0.00005 + 1)
                << dsc.toStdString();
        } else {
            EXPECT_EQ(pct.size(), 1) << dsc.toStdString();   // not corrected: no percentage
        }
        // The screen shows what the paper shows.
        if (pct.size() == 2) {
            QString n = celula;
            // The grid cell loses '%' and thousands dots and takes a decimal point before being
            // compared with the printed percentage.
            EXPECT_NEAR(n.remove('%').remove('.').replace(',', '.').toDouble(), pct[1], 1e-9) << dsc.toStdString();
        } else {
            EXPECT_EQ(celula, "") << dsc.toStdString();
        }
        ++fee;
    }
    EXPECT_EQ(fee, int(std::size(kTaxasAntigas)));

    // The column of totals sums to "Totais"; the totals text adds up to its "Total".
    const auto linhaCom = [&](const QString& inicio) {
        for (const QString& l : linhas)
            if (l.trimmed().startsWith(inicio))
                return l;
        return QString();
    };
    // The totals row is the one that starts with the final date's currency and contains "Totais".
    const QString linhaTotais = [&] {
        for (const QString& l : linhas)
            if (l.trimmed().startsWith(SF + " ") && l.contains("Totais"))
                return l;
        return QString();
    }();
    const auto totais = comMoeda(linhaTotais);
    ASSERT_EQ(totais.size(), 1) << txt.toStdString();
    EXPECT_EQ(totais[0], std::make_pair(SF, somaTotal));
    const auto tc = comMoeda(linhaCom(QString::fromUtf8("Total Correção:")));
    const auto tj = comMoeda(linhaCom("Total Juros:"));
    const auto ha = comMoeda(linhaCom(QString::fromUtf8("Honorários Advocácitos:")));
    const auto ou = comMoeda(linhaCom("Taxa " + SF));
    const auto tg = comMoeda(linhaCom("Total: "));
    ASSERT_EQ(tc.size(), 1);
    ASSERT_EQ(tj.size(), 1);
    ASSERT_EQ(ha.size(), 1);
    ASSERT_EQ(ou.size(), 1);
    ASSERT_EQ(tg.size(), 1);
    EXPECT_EQ(tc[0], std::make_pair(SF, somaCorrigido));
    EXPECT_EQ(tj[0], std::make_pair(SF, somaJuros));
    // The attorney fee is 10 % of corrected plus interest, half up: (cents × 10 + 50) / 100.
    EXPECT_EQ(ha[0], std::make_pair(SF, metadeParaCima((somaCorrigido + somaJuros) * 10)));
    // The other charge of 30 typed in the window prints as 3000 cents in the final date's
    // currency.
    EXPECT_EQ(ou[0], std::make_pair(SF, qint64(3000)));
    EXPECT_EQ(tg[0], std::make_pair(SF, tc[0].second + tj[0].second + ha[0].second + ou[0].second));
    // The window's totals are the statement's, in the same currency.
    EXPECT_EQ(filho<QLabel>(w, "TotalLabel")->text(), SF + " " + FormatFloat(QStringLiteral("##,###,##0.00"), somaTotal / 100.0));
    EXPECT_EQ(filho<QLabel>(w, "LabelTotalGeral")->text(),
              SF + " " + FormatFloat(QStringLiteral("##,###,##0.00"), tg[0].second / 100.0));
}

// One final date before the real (in CR$) and one after it (in R$) cover both conversions of the
// old fees.
INSTANTIATE_TEST_SUITE_P(Datas, CondoMoedasAntigas,
                         ::testing::Values(CasoFinalCondo{"10/05/1994", "CR$"}, CasoFinalCondo{"10/10/2025", "R$"}));
