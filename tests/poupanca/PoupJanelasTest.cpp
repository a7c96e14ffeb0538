// The savings windows through their widgets: the register opened from the main menu (plan pages, one row per plan,
// the anniversary-day question, the amount to be corrected), the calculation window opened by "Atualizar" (the run,
// its totals, the results grid, the statement previewed at the end of the run and exported as PDF, read back with
// pdftotext).

#include <gtest/gtest.h>

#include "PoupTestSupport.h"
#include "Janelas.h"
#include "ConfereSomas.h"
#include "core/Formato.h"
#include "TestSupport.h"
#include "app/Modules.h"
#include "calculo/JanelaResultados.h"
#include "db/Database.h"
#include <QSqlQuery>
#include "db/Dataset.h"
#include "db/Settings.h"
#include "frame/TFormMenu.h"
#include "report/ModoImpressao.h"
#include "report/SaidaRelatorio.h"
#include "poupanca/CarregaDadosPoupanca.h"
#include "poupanca/CorrecaoPoupanca.h"
#include "poupanca/TFormAtualizaPoup.h"
#include "poupanca/TFormCardenetaPoupanca.h"
#include "ui/AppState.h"
#include "ui/DbControls.h"
#include "ui/Dialogs.h"
#include "ui/TableOps.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMap>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <memory>

using namespace quintara;
using namespace testsupport;

namespace {

// Shared setup for the window tests. Each test starts from a fresh database, reset application
// state, no remembered savings memory and a new main menu. TearDown closes any savings windows
// still open before the menu is destroyed.
class PoupJanelas : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Everything the windows read when they open (database, AppState, the savings memory, the
        // registered modules) is reset before the menu exists.
        testsupport::freshDatabase();
        AppState::instance().reset();
        MemoriaModulo<MemoriaPoupanca>::guarda({});
        registerModules();
        installDatasetErrorReporter();
        // The menu gets a fixed size and is shown and activated before any test, so window
        // positions such as (195, 0) are compared within the same area each time.
        menu = std::make_unique<TFormMenu>(pastaComSkin());
        menu->resize(1400, 1000);
        menu->show();
        menu->formActivate();
    }
    void TearDown() override
    {
        // The calculation window is left through its own Sair handler. The closing test shows that
        // this also clears JanelaCalculoAberta and stores the current case.
        if (TFormAtualizaPoup* w = testsupport::janelaAberta<TFormAtualizaPoup>()) {
            w->BitBtnSairClick();
            QApplication::processEvents();
        }
        // registro is a QPointer, so a register the test already closed is skipped here.
        if (registro) {
            registro->fecha();
            QApplication::processEvents();
        }
        // Pending deleteLater requests run now, so closed windows are destroyed while the menu
        // still exists.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        menu.reset();
    }
    // Opens the register from the menu item's text and finds it among the menu's children; returns
    // null if the item opened nothing. Two event rounds let the opening, and whatever it posts in
    // turn, finish before the search.
    TFormCardenetaPoupanca* abreRegistro()
    {
        menu->executaItem(QStringLiteral("Cardeneta Poupança"));
        QApplication::processEvents();
        QApplication::processEvents();
        registro = menu->findChild<TFormCardenetaPoupanca*>();
        return registro;
    }
    // The calculation window of a case, opened by "Atualizar" of the register.
    TFormAtualizaPoup* abreCalculoDoCaso(const char* caso)
    {
        // The remembered case is set before the register opens, because both windows open on the
        // remembered case.
        Settings::setUltimo(Settings::Processopoup, caso);
        TFormCardenetaPoupanca* reg = abreRegistro();
        if (!reg)
            return nullptr;
        clica(reg, "BotaoAtualizar");
        TFormAtualizaPoup* w = testsupport::janelaAberta<TFormAtualizaPoup>();
        // FormActivate is called directly: the first activation loads the preferences and the
        // remembered case, and the tests do not wait for an activation event.
        if (w)
            w->FormActivate();
        return w;
    }
    std::unique_ptr<TFormMenu> menu;
    // Tracked with QPointer so TearDown can tell whether the register still exists.
    QPointer<TFormCardenetaPoupanca> registro;
};

} // namespace

TEST_F(PoupJanelas, RegisterKeepsOneRowPerPlanWithTheAnniversaryDay)
{
    // The guard supplies queued answers (inputs, confirmations, file names) and logs every dialog
    // so the checks can read them back.
    ScriptedDialogsGuard dialogs;
    TFormCardenetaPoupanca* reg = abreRegistro();
    ASSERT_NE(reg, nullptr);
    // Opening the register raises JanelaProcessoAberta in the shared AppState.
    EXPECT_TRUE(AppState::instance().JanelaProcessoAberta);
    auto* sub = qobject_cast<QMdiSubWindow*>(reg->parentWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->pos(), QPoint(195, 0));
    QTabWidget* paginas = reg->paginas();
    // Two case pages are followed by six plan pages, and the register opens on Dados Processuais.
    ASSERT_EQ(paginas->count(), 8);
    const QStringList titulos = {"Localizar Processo", "Dados Processuais", "Bresser", QString::fromUtf8("Verão"),
                                 "Collor1(MAR-90)", "Collor1(ABR-90)", "Collor1(MAI-90)", "Collor2"};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(paginas->tabText(i), titulos[i]);
    EXPECT_EQ(paginas->currentIndex(), 1);

    // A new case is typed and saved, and saving it also makes it the remembered case.
    clica(reg, "BotaoNovo");
    digita(filho<QLineEdit>(reg, "EditIdentificacao"), "0001/2010");
    digita(filho<QLineEdit>(reg, "EditRequerente"), QString::fromUtf8("João Poupador"));
    clica(reg, "BotaoSalvar");
    ASSERT_EQ(reg->TableProcesso()->asString("Identificacao"), "0001/2010");
    EXPECT_EQ(Settings::ultimo(Settings::Processopoup), "0001/2010");

    // Bresser: 16 is refused and asked again, 10 accepted.
    paginas->setCurrentIndex(2);
    QApplication::processEvents();
    // Answers are queued before the click, because BotaoNovo asks for the anniversary day inside
    // its click.
    dialogs->inputs.enqueue(QStringLiteral("16"));
    dialogs->inputs.enqueue(QStringLiteral("10"));
    clica(reg, "BotaoNovo");
    // Two answers produced two questions, because the refused 16 led to a second one, each
    // captioned with the plan.
    EXPECT_EQ(dialogs->texts(ScriptedDialogs::Kind::Input).size(), 2);
    EXPECT_EQ(dialogs->log.last().caption, "Bresser");
    EXPECT_EQ(dialogs->log.last().text, QString::fromUtf8("DIGITE O DIA DE ANIVERSÁRIO DA POUPANÇA ENTRE  1  E 15"));
    // Day 10 sets the row at 10/06/1987 for both the start and the interest start. The row gets
    // the plan's 8,0794 %, Tipo 1, and S in both flags.
    Dataset* t = reg->TableParcela();
    ASSERT_EQ(t->state(), Dataset::Insert);
    EXPECT_EQ(t->asDate("DataInicial"), QDate(1987, 6, 10));
    EXPECT_EQ(t->asDate("DataJuros"), QDate(1987, 6, 10));
    EXPECT_DOUBLE_EQ(t->asFloat("SaldoPorcentagem"), 8.0794);
    EXPECT_EQ(t->asString("Tipo"), "1");
    EXPECT_EQ(t->asString("Juros"), "S");
    EXPECT_EQ(t->asString("Correcao"), "S");
    // The start date box is locked because the answered day fixes it; only the interest start can
    // still be edited.
    EXPECT_FALSE(filho<QLineEdit>(reg, "EditDataInicialBresser")->isEnabled());
    EXPECT_TRUE(filho<QLineEdit>(reg, "EditDataJurosBresser")->isEnabled());
    digita(filho<QLineEdit>(reg, "EditValorBresser"), "100000");
    EXPECT_EQ(filho<QLabel>(reg, "LabelMoeda")->text(), "Valor Cz$");
    // The base follows the typed value at once: 100000 * 8,0794 % = 8079,40.
    EXPECT_DOUBLE_EQ(t->asFloat("BaseCalc"), 8079.40);
    digita(filho<QLineEdit>(reg, "EditHistoricoBresser"), "Conta 123");
    clica(reg, "BotaoSalvar");
    ASSERT_EQ(t->state(), Dataset::Browse);
    // The plan letter is written at save time: A for Bresser.
    EXPECT_EQ(t->asString("TipoPlano"), "A");
    EXPECT_EQ(t->recordCount(), 1);

    // A second Bresser row is refused and the first stays.
    clica(reg, "BotaoNovo");
    EXPECT_EQ(dialogs->lastMessage(), "Esse tipo de calculo não permite inserir mais de uma parcela.");
    EXPECT_EQ(t->state(), Dataset::Browse);
    EXPECT_EQ(t->recordCount(), 1);
    EXPECT_DOUBLE_EQ(t->asFloat("BaseCalc"), 8079.40);

    // Collor 1 (MAR-90): 13 and 29 refused, 14 accepted; the negative default stays and gives a negative base.
    paginas->setCurrentIndex(4);
    QApplication::processEvents();
    // A plan page shows only that plan's rows, so the Collor page starts empty.
    EXPECT_EQ(t->recordCount(), 0);
    // The log is cleared so the messages checked below come only from this insertion.
    dialogs->clear();
    for (const char* r : {"13", "29", "14"})
        dialogs->inputs.enqueue(QString::fromLatin1(r));
    clica(reg, "BotaoNovo");
    // Each refused day is told why before the question comes back.
    EXPECT_EQ(dialogs->messages(),
              QStringList({"O dia 13 não é um dia de aniversário do plano Collor1(MAR-90): informe um dia entre 14 e 28.",
                           "O dia 29 não é um dia de aniversário do plano Collor1(MAR-90): informe um dia entre 14 e 28."}));
    EXPECT_EQ(dialogs->texts(ScriptedDialogs::Kind::Input).size(), 3);
    // Day 14 gives 14/03/1990, and this plan's percentage is -0,9262.
    EXPECT_EQ(t->asDate("DataInicial"), QDate(1990, 3, 14));
    EXPECT_DOUBLE_EQ(t->asFloat("SaldoPorcentagem"), -0.9262);
    digita(filho<QLineEdit>(reg, "EditValorCollor1"), "1000");
    // 1000 * -0,9262 % = -9,262, kept unrounded in the stored base.
    EXPECT_DOUBLE_EQ(t->asFloat("BaseCalc"), -9.262);
    // A "-" typed into an amount box stays there, and the row is not saved with a value the box does not show:
    // the message names the box; taken back, the row saves.
    foca(filho<QLineEdit>(reg, "EditValorCollor1"));
    // end(false) moves the cursor past the text without selecting it, so the "-" is appended and
    // does not replace the text.
    filho<QLineEdit>(reg, "EditValorCollor1")->end(false);
    teclas(filho<QLineEdit>(reg, "EditValorCollor1"), "-");
    EXPECT_TRUE(filho<QLineEdit>(reg, "EditValorCollor1")->text().contains('-'));
    clica(reg, "BotaoSalvar");
    EXPECT_TRUE(dialogs->lastMessage().contains(QStringLiteral("não é um valor numérico válido")))
        << dialogs->lastMessage().toStdString();
    // The save is refused and the row stays in editing, with nothing written.
    EXPECT_TRUE(t->isEditing());
    foca(filho<QLineEdit>(reg, "EditValorCollor1"));
    filho<QLineEdit>(reg, "EditValorCollor1")->end(false);
    // Backspace removes the trailing "-", which leaves 1000 and a row that saves under plan C.
    QTest::keyClick(filho<QLineEdit>(reg, "EditValorCollor1"), Qt::Key_Backspace);
    clica(reg, "BotaoSalvar");
    EXPECT_EQ(t->asString("TipoPlano"), "C");

    // A cancelled or unreadable answer cancels the new row: no row with the placeholder date is left.
    paginas->setCurrentIndex(5);
    QApplication::processEvents();
    // Three failing answers are tried: a cancelled question, an empty answer and a non-integer.
    // Each must leave the dataset browsing, with no row and BotaoNovo enabled.
    for (const std::optional<QString>& resposta : {std::optional<QString>(), std::optional<QString>(QString()),
                                                   std::optional<QString>(QStringLiteral("10.5"))}) {
        dialogs->clear();
        dialogs->inputs.enqueue(resposta);
        clica(reg, "BotaoNovo");
        EXPECT_EQ(t->state(), Dataset::Browse) << resposta.value_or("(cancelada)").toStdString();
        EXPECT_EQ(t->recordCount(), 0);
        EXPECT_TRUE(reg->findChild<QToolButton*>("BotaoNovo")->isEnabled());
        if (resposta)
            EXPECT_EQ(dialogs->lastMessage(),
                      resposta->isEmpty()
                          ? QStringLiteral("O dia de aniversário não foi informado; nenhuma linha foi incluída.")
                          : QStringLiteral("'%1' não é um valor inteiro válido; nenhuma linha foi incluída.").arg(*resposta));
        else
            EXPECT_TRUE(dialogs->messages().isEmpty());
    }
    {
        // The check is also made in SQL, so a row that was written but hidden by the page filter
        // would still be found.
        QSqlQuery q(Database::connection());
        ASSERT_TRUE(q.exec("SELECT COUNT(*) FROM PARCPOUP WHERE DataInicial = '1901-01-01'") && q.next());
        EXPECT_EQ(q.value(0).toInt(), 0);
    }

    // Each plan page shows its own row; the other pages every row of the case.
    paginas->setCurrentIndex(2);
    QApplication::processEvents();
    ASSERT_EQ(t->recordCount(), 1);
    EXPECT_EQ(t->asString("TipoPlano"), "A");
    paginas->setCurrentIndex(1);
    QApplication::processEvents();
    // Page 1 shows every row of the case: the Bresser row and the Collor row.
    EXPECT_EQ(t->recordCount(), 2);

    // The rows go with the case, after the question (No keeps them).
    dialogs->answers.enqueue(false);
    clica(reg, "BotaoExcluir");
    EXPECT_EQ(dialogs->texts(ScriptedDialogs::Kind::Confirm).value(0),
              QString::fromUtf8("Confirma a exclusão de \"0001/2010\" com 2 parcelas ?"));
    EXPECT_EQ(t->recordCount(), 2);
    // The second click deletes the case, and the unfiltered dataset on PARCPOUP then finds no row
    // at all.
    clica(reg, "BotaoExcluir");
    Dataset todas(QStringLiteral("PARCPOUP"));
    ASSERT_TRUE(todas.open());
    EXPECT_EQ(todas.recordCount(), 0);
}

namespace {
// A Bresser case of 10/06/1987 with 100000,00 of balance and the index of a few months, purges included.
void casoBresser()
{
    // The case gets a requester and a bank, the fields the calculation window and the statement
    // show.
    pouptest::caso(QStringLiteral("0002/2010"), QString::fromUtf8("Maria Poupadora"), "Banco Exemplo S.A.");
    pouptest::saldo(QStringLiteral("0002/2010"), QStringLiteral("A"), QDate(1987, 6, 10), 100000, 8.0794, true, true,
                    {}, QStringLiteral("Conta 4455"));
    pouptest::dias(pouptest::mensais(QDate(1987, 7, 10), {9.8, 13.2, 12.1, 13.9}));
    // 11/07/1987 with 50 % is another day of July; the correction reads only the anniversary day.
    pouptest::dias({{QDate(1987, 7, 11), 50, 0}});
    // Setting the remembered case makes both the register and "Atualizar" open on 0002/2010.
    Settings::setUltimo(Settings::Processopoup, "0002/2010");
}
} // namespace

TEST_F(PoupJanelas, ANewRowWithoutACaseIsRefused)
{
    ScriptedDialogsGuard dialogs;
    TFormCardenetaPoupanca* reg = abreRegistro();
    ASSERT_NE(reg, nullptr);
    reg->paginas()->setCurrentIndex(3);
    QApplication::processEvents();
    // Without a saved case, BotaoNovo refuses at once, before asking for any anniversary day.
    clica(reg, "BotaoNovo");
    EXPECT_EQ(dialogs->lastMessage(), "Processo inexistente !!");
    EXPECT_EQ(reg->TableParcela()->state(), Dataset::Browse);
    EXPECT_TRUE(dialogs->texts(ScriptedDialogs::Kind::Input).isEmpty());
}

TEST_F(PoupJanelas, CalculationRunsFromTheRegisterAndPreviewsTheStatement)
{
    ScriptedDialogsGuard dialogs;
    casoBresser();
    TFormCardenetaPoupanca* reg = abreRegistro();
    ASSERT_NE(reg, nullptr);
    QApplication::processEvents();
    clica(reg, "BotaoAtualizar");
    TFormAtualizaPoup* w = testsupport::janelaAberta<TFormAtualizaPoup>();
    ASSERT_NE(w, nullptr);
    // The calculation window raises JanelaCalculoAberta and opens as an MDI sub-window at (190,
    // 0).
    EXPECT_TRUE(AppState::instance().JanelaCalculoAberta);
    auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->pos(), QPoint(190, 0));
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8("Execucao dos calculos Cardeneta de poupança"));
    // After FormActivate the window shows the remembered case, its requester, the Bresser plan and
    // the purge choice SIM. Export and new calculation stay off until a run.
    w->FormActivate();
    EXPECT_EQ(w->ProcessoAtual(), "0002/2010");
    EXPECT_EQ(filho<QLabel>(w, "DBTextRequerente")->text(), QString::fromUtf8("Maria Poupadora"));
    EXPECT_EQ(filho<QComboBox>(w, "cbxPlano")->currentText(), "Bresser");
    EXPECT_EQ(filho<QComboBox>(w, "CbxExpurgos")->currentText(), "SIM");
    EXPECT_FALSE(filho<QPushButton>(w, "BitBtnExportarPdf")->isEnabled());
    EXPECT_FALSE(filho<QPushButton>(w, "BitBtnNovoCalculo")->isEnabled());

    // A second "Atualizar" opens nothing more.
    clica(reg, "BotaoAtualizar");
    EXPECT_EQ(testsupport::janelaAberta<TFormAtualizaPoup>(), w);

    auto* data = filho<QLineEdit>(w, "MaskEditUltima");
    // The run is set to 20/10/1987 with both closed-month boxes off, 0,5 % interest, no second
    // rate, a 2 % fine, a 10 % fee and 150 of Custas.
    data->setText("20/10/1987");
    filho<QCheckBox>(w, "CheckBoxInicial")->setChecked(false);
    filho<QCheckBox>(w, "CheckBoxFinal")->setChecked(false);
    digita(filho<QLineEdit>(w, "EditJuros"), "0,5");
    filho<QLineEdit>(w, "EditJuros2")->clear();
    digita(filho<QLineEdit>(w, "EditMulta"), "2");
    digita(filho<QLineEdit>(w, "EditHonorarios"), "10");
    filho<QLineEdit>(w, "EditHonorariosSentenca")->clear();
    digita(filho<QLineEdit>(w, "EditOutros1"), "Custas");
    digita(filho<QLineEdit>(w, "EditOutros1v"), "150");
    // The boxes rewrite what was typed in two-decimal form.
    EXPECT_EQ(filho<QLineEdit>(w, "EditJuros")->text(), "0,50");
    EXPECT_EQ(filho<QLineEdit>(w, "EditOutros1v")->text(), "150,00");

    // The guard is scoped so that only this run's preview is captured.
    std::vector<Relatorio> vistos;
    {
        VisualizadorGuard captura([&](const Relatorio& r) { vistos.push_back(r); });
        filho<QPushButton>(w, "BitBtnProcessar")->click();
        QApplication::processEvents();
    }
    ASSERT_TRUE(dialogs->messages().isEmpty()) << dialogs->messages().join(" | ").toStdString();
    // Months of 10/07, 10/08, 10/09 whole and 10 days of 10/10 over 31:
    //   791,78; 1962,78 (+1170,99576); 3177,82 (+1215,04...); 10 days: (8079,40 + 3177,82) * 13,9 % * 10 / 31
    //   -> C 3682,64. Interest: 3 whole months (ContaMeses 10/06 -> 20/10) * 0,5 % on 11761,97.
    EXPECT_EQ(filho<QLabel>(w, "LabelTotalPrincipal")->text(), "8.079,40(+)");
    // The typed balance is shown without a sign mark, while the summed values carry (+).
    EXPECT_EQ(filho<QLabel>(w, "LabelTotalSaldo")->text(), "100.000,00   ");
    const QString correcao = filho<QLabel>(w, "LabelTotalCorrecaoPrincipal")->text();
    EXPECT_EQ(correcao, "3.682,64(+)");
    EXPECT_EQ(filho<QLabel>(w, "LabelTotalJurosPrincipal")->text(), "176,43(+)");
    // Sub-total: 8079,40 + 3682,64 + 176,43 = 11938,47.
    EXPECT_EQ(filho<QLabel>(w, "LabelSubTotal1")->text(), "11.938,47(+)");
    // Fine: 11938,47 * 2 % = 238,7694 -> 238,77. Fee: 11938,47 * 10 % = 1193,847 -> 1193,85.
    EXPECT_EQ(filho<QLabel>(w, "LabelValorMulta")->text(), "238,77(+)");
    EXPECT_EQ(filho<QLabel>(w, "LabelValorHonorarios")->text(), "1.193,85(+)");
    EXPECT_EQ(filho<QLabel>(w, "LabelCaptionOutros1")->text(), "Custas.............:");
    // Total: 11938,47 + 238,77 + 1193,85 + 150,00 = 13521,09.
    EXPECT_EQ(filho<QLabel>(w, "LabelTotalGeral")->text(), "13.521,09(+)");
    // The cleared second rate box gives a second rate of zero.
    EXPECT_DOUBLE_EQ(w->Parametros().TaxaJuros2, 0.0);
    EXPECT_TRUE(filho<QWidget>(w, "PanelTotais")->isHidden());

    // The run opens a results grid with one row per balance: label, correction start as dd/MM/yy,
    // value, correction, interest and the row's history text.
    JanelaResultados* grade = w->FormParccalcPoup();
    ASSERT_NE(grade, nullptr);
    EXPECT_EQ(grade->windowTitle(), QString::fromUtf8("Parcelas Calculadas Poupança"));
    ASSERT_EQ(grade->grade()->model()->rowCount(), 1);
    const QStringList linhaGrade = {"Principal", "10/07/87", "8.079,40", "3.682,64", "176,43", "Conta 4455"};
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(grade->grade()->model()->index(0, c).data().toString(), linhaGrade[c]) << c;
    // The savings grid only shows its rows: no print or workbook of its own.
    EXPECT_EQ(grade->findChild<QPushButton*>("BitBtnImprimir"), nullptr);
    EXPECT_EQ(grade->findChild<QPushButton*>("BitBtnExportarExcel"), nullptr);
    EXPECT_EQ(filho<QPushButton>(grade, "BitBtnSair")->toolTip(), QString::fromUtf8("Sair do Formulário"));

    // The run ended by previewing the statement.
    ASSERT_EQ(vistos.size(), 1u);
    const Relatorio& r = vistos.front();
    // The preview's named fields carry the case and the final date, and its body holds the
    // statement lines.
    EXPECT_EQ(r.texto("qrprocesso"), "Processo..:0002/2010");
    EXPECT_EQ(r.texto("LinhaData"), QString::fromUtf8("  Cálculo atualizado até 20/10/1987"));
    const QStringList linhas = r.texto("Corpo").split('\n');
    EXPECT_TRUE(linhas.contains("          Dia Base: 10"));
    EXPECT_TRUE(linhas.contains("          Saldo Base: 100.000,00"));
    EXPECT_TRUE(linhas.contains("          Saldo Porcentagem: 8,0794 %"));
    EXPECT_TRUE(linhas.contains(QString::fromUtf8("          Correção Monetária Devida (= Seguro Inflação): 8.079,40")));
    EXPECT_TRUE(linhas.contains("          10/07/1987  Valor Inicial                   8.079,40           8.079,40 Cz$"))
        << linhas.join('\n').toStdString();
    EXPECT_TRUE(linhas.contains("          10/08/1987  Cor.07/87 de 9,80 %             8.871,18           8.871,18 Cz$"))
        << linhas.join('\n').toStdString();
    EXPECT_TRUE(linhas.contains("                      Juros calculados a partir de 10/06/1987"));
    EXPECT_TRUE(linhas.contains(QString::fromUtf8("Resumo: Correção: Cz$ 3.682,64 / Juros: Cz$ 176,43")));
    EXPECT_TRUE(linhas.contains(QString::fromUtf8("TOTAL GERAL .............: Cz$        13.521,09 (=)                   Responsável")));

    // A final date changed after the run: the statement asks for a new run and writes nothing.
    const QString pdf = testsupport::newFolder("pdf") + "/demonstrativo.pdf";
    data->setText("20/12/1987");
    dialogs->fileNames.enqueue(pdf);
    filho<QPushButton>(w, "BitBtnExportarPdf")->click();
    EXPECT_EQ(dialogs->messages(),
              QStringList{QString::fromUtf8("Os dados foram alterados depois do cálculo. Pressione \"Calcular\" para calcular novamente.")});
    EXPECT_FALSE(QFile::exists(pdf));
    dialogs->clear();
    // Putting the run's date back makes the window match the run again.
    data->setText("20/10/1987");
    // A balance changed in the register after the run is no part of it.
    {
        QSqlQuery q(Database::connection());
        ASSERT_TRUE(q.exec("UPDATE PARCPOUP SET Valor = Valor * 2, BaseCalc = BaseCalc * 2"));
    }

    // "&Exportar PDF" with the window as the run left it writes the run's statement.
    dialogs->fileNames.enqueue(pdf);
    // The user name set here must appear as the PDF's author and in its subject.
    AppState::instance().dadosUsuario.nome = QStringLiteral("Ana Perita");
    filho<QPushButton>(w, "BitBtnExportarPdf")->click();
    QApplication::processEvents();
    ASSERT_TRUE(QFile::exists(pdf)) << dialogs->messages().join(" | ").toStdString();
    // The print mode lasts for the export only.
    EXPECT_FALSE(ModoImpressao::exportaPdf());
    // pdftotext places the words by their position: runs of blanks are compared as one.
    const QString texto = testsupport::pdfText(pdf).simplified();
    EXPECT_TRUE(texto.contains("R E S U M O G E R A L"));
    EXPECT_TRUE(texto.contains("Processo..:0002/2010"));
    EXPECT_TRUE(texto.contains("10/08/1987 Cor.07/87 de 9,80 % 8.871,18 8.871,18 Cz$"))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QString::fromUtf8("Índices (N/N) : Poupança")));
    EXPECT_TRUE(texto.contains("TOTAL GERAL .............: Cz$ 13.521,09 (=) Responsável"));
    {
        // The column titles stand over their columns: "Acumulado" ends where the running amounts end.
        const QString html = testsupport::run("pdftotext", {"-bbox", "-f", "1", "-l", "1", pdf, "-"});
        // Each word of the bbox output gives its right edge (xMax) and its text. The loop keeps
        // the right edge of "Acumulado" and of each 8.871,18.
        static const QRegularExpression re("<word xMin=\"([0-9.]+)\"[^>]*xMax=\"([0-9.]+)\"[^>]*>([^<]*)</word>");
        double titulo = -1;
        QList<double> valores;
        for (auto it = re.globalMatch(html); it.hasNext();) {
            const auto m = it.next();
            if (m.captured(3) == "Acumulado")
                titulo = m.captured(2).toDouble();
            if (m.captured(3) == "8.871,18")
                valores << m.captured(2).toDouble();
        }
        ASSERT_GT(titulo, 0);
        // 8.871,18 appears twice on the 10/08/1987 line, as the step value and as the accumulated
        // value. The second one must sit under "Acumulado", within one point.
        ASSERT_EQ(valores.size(), 2);
        EXPECT_NEAR(titulo, valores[1], 1.0);
    }
    const QString info = testsupport::run(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Author:\\s+Ana Perita")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QString::fromUtf8("Subject:\\s+Cálculo Elaborado por Ana Perita"))));
    // The export asks once to open the written file.
    EXPECT_EQ(dialogs->openedUrls.size(), 1);

    // "&Novo Calculo" clears the other amounts and frees the grid.
    filho<QPushButton>(w, "BitBtnNovoCalculo")->click();
    // The grid is released, and the other amount is cleared both in its box and in the parameters.
    // A new run can start, but export cannot.
    EXPECT_EQ(w->FormParccalcPoup(), nullptr);
    EXPECT_EQ(filho<QLineEdit>(w, "EditOutros1v")->text(), "");
    EXPECT_DOUBLE_EQ(w->Parametros().ValorOutros1, 0.0);
    EXPECT_TRUE(filho<QPushButton>(w, "BitBtnProcessar")->isEnabled());
    EXPECT_FALSE(filho<QPushButton>(w, "BitBtnExportarPdf")->isEnabled());
}

TEST_F(PoupJanelas, RunStopsWithoutRowDateOrIndex)
{
    ScriptedDialogsGuard dialogs;
    // The case has a Bresser row but no index day yet, so each check below can stop the run in
    // turn.
    pouptest::caso(QStringLiteral("0003/2010"));
    pouptest::saldo(QStringLiteral("0003/2010"), QStringLiteral("A"), QDate(1987, 6, 10), 1000, 8.0794);
    TFormAtualizaPoup* w = abreCalculoDoCaso("0003/2010");
    ASSERT_NE(w, nullptr);
    int previas = 0;
    VisualizadorGuard captura([&](const Relatorio&) { ++previas; });

    // A box holding something that is no number stops the run before anything else.
    filho<QLineEdit>(w, "EditMulta")->setText(",");
    filho<QPushButton>(w, "BitBtnProcessar")->click();
    EXPECT_TRUE(dialogs->lastMessage().startsWith(QString::fromUtf8("\",\" não é um valor numérico válido em Multa")))
        << dialogs->lastMessage().toStdString();
    filho<QLineEdit>(w, "EditMulta")->clear();

    // Item 1 is Verão, and the case has no row for it.
    filho<QComboBox>(w, "cbxPlano")->setCurrentIndex(1);
    filho<QPushButton>(w, "BitBtnProcessar")->click();
    EXPECT_EQ(dialogs->lastMessage(), QString::fromUtf8("Não Existe nenhuma parcela referente ao Plano Verão"));

    filho<QComboBox>(w, "cbxPlano")->setCurrentIndex(0);
    // 31/02/2000 is not a calendar date.
    filho<QLineEdit>(w, "MaskEditUltima")->setText("31/02/2000");
    filho<QPushButton>(w, "BitBtnProcessar")->click();
    EXPECT_EQ(dialogs->lastMessage(), QString::fromUtf8("Data final inválida !!"));

    filho<QLineEdit>(w, "MaskEditUltima")->setText("10/10/1987");
    filho<QPushButton>(w, "BitBtnProcessar")->click();
    EXPECT_EQ(dialogs->lastMessage(), QString::fromUtf8("Tabela sem índices cadastrados !"));
    // After a refusal the run button stays on and no preview is made.
    EXPECT_TRUE(filho<QPushButton>(w, "BitBtnProcessar")->isEnabled());
    EXPECT_EQ(previas, 0);

    // An index older than the final date's month warns and the run goes on.
    pouptest::dias({{QDate(1987, 7, 10), 1, 0}});
    filho<QPushButton>(w, "BitBtnProcessar")->click();
    const QStringList avisos = dialogs->texts(ScriptedDialogs::Kind::Notice);
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos[0].startsWith(QString::fromUtf8("Atenção !! você escolheu a data do calculo em 10/10/1987")));
    EXPECT_TRUE(avisos[0].contains(QString::fromUtf8("após o mês de julho/1987")));
    EXPECT_EQ(previas, 1);
    // A finished run turns the run button off until "&Novo Calculo" is pressed.
    EXPECT_FALSE(filho<QPushButton>(w, "BitBtnProcessar")->isEnabled());
}

TEST_F(PoupJanelas, IndexButtonLeiaMaisAndClosingRemembersTheCase)
{
    ScriptedDialogsGuard dialogs;
    casoBresser();
    // A second case exists so the calculation window can switch to it.
    pouptest::caso(QStringLiteral("0009/2010"), QStringLiteral("Outro"));
    TFormCardenetaPoupanca* reg = abreRegistro();
    ASSERT_NE(reg, nullptr);
    QApplication::processEvents();
    // The register opens on the remembered case, 0002/2010.
    EXPECT_EQ(reg->TableProcesso()->asString("Identificacao"), "0002/2010");

    // "Índices" opens the savings index window once.
    clica(reg, "BotaoIndices");
    EXPECT_TRUE(AppState::instance().JanelaIndiceAberta);
    // The index window is looked for by object name under the menu first, then by class among all
    // widgets, so either parenting is accepted.
    QWidget* indice = menu->findChild<QWidget*>(QStringLiteral("FormIndicePoupanca"));
    if (!indice)
        for (QWidget* w : QApplication::allWidgets())
            if (w->inherits("quintara::TFormIndicePoupanca"))
                indice = w;
    ASSERT_NE(indice, nullptr);

    // "Atualizar" is off while a row is being typed.
    reg->paginas()->setCurrentIndex(2);
    QApplication::processEvents();
    // Typing into the history box puts the Bresser row into editing.
    digita(filho<QLineEdit>(reg, "EditHistoricoBresser"), "Conta 4456");
    EXPECT_TRUE(reg->TableParcela()->isEditing());
    EXPECT_FALSE(filho<QToolButton>(reg, "BotaoAtualizar")->isEnabled());
    EXPECT_TRUE(filho<QToolButton>(reg, "BotaoIndices")->isEnabled());
    // Another plan page settles the row first, under its own plan.
    dialogs->answers.enqueue(true);
    reg->paginas()->setCurrentIndex(3);
    QApplication::processEvents();
    EXPECT_FALSE(reg->TableParcela()->isEditing());
    Dataset todas(QStringLiteral("PARCPOUP"));
    ASSERT_TRUE(todas.open());
    ASSERT_EQ(todas.recordCount(), 1);
    EXPECT_EQ(todas.asString("Historico"), "Conta 4456");
    EXPECT_EQ(todas.asString("TipoPlano"), "A");

    reg->paginas()->setCurrentIndex(1);
    QApplication::processEvents();
    clica(reg, "BotaoAtualizar");
    TFormAtualizaPoup* w = testsupport::janelaAberta<TFormAtualizaPoup>();
    ASSERT_NE(w, nullptr);
    w->FormActivate();

    // The read-more panel opens only from its button and closes from its own Sair.
    auto* painel = filho<QWidget>(w, "PanelLeiaMais");
    EXPECT_TRUE(painel->isHidden());
    filho<QPushButton>(w, "BitBtnLeiaMais")->click();
    EXPECT_FALSE(painel->isHidden());
    const QString leia = filho<QPlainTextEdit>(w, "MemoLeiaMais")->toPlainText();
    EXPECT_TRUE(leia.contains("ABRIL DE 1990: 45,5240%"));
    EXPECT_TRUE(leia.contains("MAIO DE 1990: 8,4094%"));
    EXPECT_TRUE(leia.contains("FEVEREIRO DE 1991: 22,4794%"));
    filho<QPushButton>(w, "BitBtnSairLeiaMais")->click();
    EXPECT_TRUE(painel->isHidden());

    // The case grid picks another case; closing remembers it.
    filho<QPushButton>(w, "BitBtnProcesso")->click();
    EXPECT_FALSE(filho<QWidget>(w, "DBGridProcesso")->isHidden());
    // Moving the case dataset to 0009/2010 updates the requester label at once.
    w->TableProcesso()->findKey({QStringLiteral("0009/2010")});
    EXPECT_EQ(filho<QLabel>(w, "DBTextRequerente")->text(), "Outro");
    w->BitBtnSairClick();
    QApplication::processEvents();
    // Deferred deletes run so the window is gone before the checks.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(testsupport::janelaAberta<TFormAtualizaPoup>(), nullptr);
    EXPECT_FALSE(AppState::instance().JanelaCalculoAberta);
    // Closing stored the case chosen in the window as the remembered case.
    EXPECT_EQ(Settings::ultimo(Settings::Processopoup), "0009/2010");
    // The next opening is a first activation again: it loads the preferences and the remembered case.
    clica(reg, "BotaoAtualizar");
    TFormAtualizaPoup* outra = testsupport::janelaAberta<TFormAtualizaPoup>();
    ASSERT_NE(outra, nullptr);
    EXPECT_EQ(outra->ProcessoAtual(), "0009/2010");
}

TEST_F(PoupJanelas, APlanTextThatIsNoItemRunsEveryRowFromItsOwnDate)
{
    ScriptedDialogsGuard dialogs;
    casoBresser();
    // A second row, plan F of 10/02/1991 with 10000 at 14,9444 %, joins the Bresser row of the
    // same case.
    pouptest::saldo(QStringLiteral("0002/2010"), QStringLiteral("F"), QDate(1991, 2, 10), 10000, 14.9444, true, false);
    pouptest::dias({{QDate(1991, 3, 10), 1.5, 0}});
    TFormCardenetaPoupanca* reg = abreRegistro();
    ASSERT_NE(reg, nullptr);
    clica(reg, "BotaoAtualizar");
    TFormAtualizaPoup* w = testsupport::janelaAberta<TFormAtualizaPoup>();
    ASSERT_NE(w, nullptr);
    w->FormActivate();
    filho<QLineEdit>(w, "MaskEditUltima")->setText("10/04/1991");
    filho<QLineEdit>(w, "EditJuros")->clear();
    filho<QLineEdit>(w, "EditJuros2")->clear();
    // A typed plan text that matches no item makes PlanoAtual empty, so the run takes every row of
    // the case.
    filho<QComboBox>(w, "cbxPlano")->setEditText("Todos");
    EXPECT_EQ(w->PlanoAtual(), "");
    std::vector<Relatorio> vistos;
    VisualizadorGuard captura([&](const Relatorio& r) { vistos.push_back(r); });
    filho<QPushButton>(w, "BitBtnProcessar")->click();
    ASSERT_EQ(vistos.size(), 1u) << dialogs->messages().join(" | ").toStdString();
    JanelaResultados* grade = w->FormParccalcPoup();
    ASSERT_NE(grade, nullptr);
    // Two grid rows: the Bresser row, then the plan F row.
    ASSERT_EQ(grade->grade()->model()->rowCount(), 2);
    // Each row starts one month after its own plan date.
    EXPECT_EQ(grade->grade()->model()->index(0, 1).data().toString(), "10/07/87");
    EXPECT_EQ(grade->grade()->model()->index(1, 1).data().toString(), "10/03/91");
    EXPECT_EQ(grade->grade()->model()->index(1, 3).data().toString(), "22,42");   // 1494,44 * 1,5 %
    EXPECT_EQ(grade->grade()->model()->index(0, 4).data().toString(), "");        // no interest at 0 %
}

TEST_F(PoupJanelas, WithoutAValidAnniversaryDayNoBoxOpensAndNoSaveWritesARow)
{
    ScriptedDialogsGuard dialogs;
    pouptest::caso(QStringLiteral("0009/2010"));
    Settings::setUltimo(Settings::Processopoup, "0009/2010");
    TFormCardenetaPoupanca* reg = abreRegistro();
    ASSERT_NE(reg, nullptr);
    ASSERT_EQ(reg->TableProcesso()->asString("Identificacao"), "0009/2010");
    QTabWidget* paginas = reg->paginas();
    paginas->setCurrentIndex(2);   // Bresser, days 1 to 15
    QApplication::processEvents();
    Dataset* t = reg->TableParcela();
    auto* valor = filho<QLineEdit>(reg, "EditValorBresser");
    auto* salvar = filho<QToolButton>(reg, "BotaoSalvar");
    // An empty page: nothing to type into.
    EXPECT_FALSE(valor->isEnabled());

    // One failing way of answering the anniversary question: a name for the trace and the answers
    // given in turn.
    struct Falha {
        const char* nome;
        std::vector<std::optional<QString>> respostas;
    };
    // The last entry answers 16 and then 0, both outside 1 to 15, so the question comes a third
    // time and is cancelled.
    const std::vector<Falha> falhas = {
        {"cancelada", {std::nullopt}},
        {"vazia", {QString()}},
        {"10.5", {QStringLiteral("10.5")}},
        {"16 e 0, depois cancelada", {QStringLiteral("16"), QStringLiteral("0"), std::nullopt}},
    };
    for (const Falha& f : falhas) {
        // SCOPED_TRACE adds the entry's name to every failure inside the loop.
        SCOPED_TRACE(f.nome);
        dialogs->clear();
        for (const auto& r : f.respostas)
            dialogs->inputs.enqueue(r);
        clica(reg, "BotaoNovo");
        EXPECT_EQ(t->state(), Dataset::Browse);
        // The boxes stay closed: the keys of a value reach no box and start no row, and "&Salvar" stays off.
        EXPECT_FALSE(valor->isEnabled());
        EXPECT_FALSE(filho<QLineEdit>(reg, "EditBaseCalcBresser")->isEnabled());
        EXPECT_FALSE(filho<QLineEdit>(reg, "EditPorcentagemBresser")->isEnabled());
        // Keys typed into the disabled box must neither change the dataset state nor enable
        // saving.
        QTest::keyClicks(valor, QStringLiteral("1500"));
        QApplication::processEvents();
        EXPECT_EQ(t->state(), Dataset::Browse);
        EXPECT_FALSE(salvar->isEnabled());
        salvar->click();
        QApplication::processEvents();
        // A click on the disabled save button writes nothing.
        EXPECT_EQ(t->recordCount(), 0);
    }
    EXPECT_EQ(testsupport::contaSql("SELECT COUNT(*) FROM PARCPOUP"), 0);

    // A row started some other way with the placeholder date is refused by "&Salvar", with a message.
    dialogs->clear();
    // append skips the question, so the row keeps the 01/01/1901 placeholder date. Save is enabled
    // because the dataset is inserting.
    t->append();
    ASSERT_EQ(t->state(), Dataset::Insert);
    t->setValue("Valor", 1500.0);
    ASSERT_TRUE(salvar->isEnabled());
    salvar->click();
    QApplication::processEvents();
    EXPECT_TRUE(dialogs->lastMessage().startsWith(
        QString::fromUtf8("A data inicial 01/01/1901 não é um dia de aniversário do plano Bresser (dia 1 a 15 de 06/1987)")))
        << dialogs->lastMessage().toStdString();
    EXPECT_TRUE(dialogs->lastMessage().endsWith(QStringLiteral("Nenhuma linha foi gravada.")));
    // cancel drops the refused row, and the table stays empty.
    t->cancel();
    EXPECT_EQ(testsupport::contaSql("SELECT COUNT(*) FROM PARCPOUP"), 0);

    // A valid day opens the boxes; the value is typed key by key and saved.
    dialogs->clear();
    dialogs->inputs.enqueue(QStringLiteral("10"));
    clica(reg, "BotaoNovo");
    ASSERT_EQ(t->state(), Dataset::Insert);
    EXPECT_TRUE(valor->isEnabled());
    digita(valor, "100000");
    EXPECT_DOUBLE_EQ(t->asFloat("BaseCalc"), 8079.40);
    clica(reg, "BotaoSalvar");
    EXPECT_EQ(t->state(), Dataset::Browse);
    EXPECT_EQ(t->recordCount(), 1);
    EXPECT_EQ(t->asDate("DataInicial"), QDate(1987, 6, 10));
    // After a save the boxes stay enabled for the saved row.
    EXPECT_TRUE(valor->isEnabled());
}

TEST_F(PoupJanelas, ARunRefusesARowDatedOutsideItsPlan)
{
    ScriptedDialogsGuard dialogs;
    pouptest::caso(QStringLiteral("0010/2010"));
    // A Verão row dated in December 1988 and a row with the register's placeholder date, which it never writes.
    pouptest::saldo(QStringLiteral("0010/2010"), QStringLiteral("B"), QDate(1988, 12, 10), 1000, 20.4628);
    pouptest::saldo(QStringLiteral("0010/2010"), QStringLiteral("A"), QDate(1901, 1, 1), 1000, 8.0794);
    // Index days exist for both plans' months, so neither refusal comes from a missing index.
    pouptest::dias(pouptest::mensais(QDate(1987, 7, 10), {10, 10, 10}));
    pouptest::dias(pouptest::mensais(QDate(1989, 1, 10), {10, 10, 10}));
    TFormAtualizaPoup* w = abreCalculoDoCaso("0010/2010");
    ASSERT_NE(w, nullptr);
    int previas = 0;
    VisualizadorGuard captura([&](const Relatorio&) { ++previas; });
    // The date is typed as digits into the mask, giving 10/04/1989.
    digita(filho<QLineEdit>(w, "MaskEditUltima"), "10041989");
    // Each entry gives the plan item to pick and the exact refusal expected.
    const struct {
        int plano;
        const char* mensagem;
    } casos[] = {
        {1, "A data inicial 10/12/1988 não é um dia de aniversário do plano Verão (dia 1 a 15 de 01/1989); exclua a "
            "linha e insira-a novamente com o dia de aniversário."},
        {0, "A data inicial 01/01/1901 não é um dia de aniversário do plano Bresser (dia 1 a 15 de 06/1987); exclua "
            "a linha e insira-a novamente com o dia de aniversário."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensagem);
        dialogs->clear();
        filho<QComboBox>(w, "cbxPlano")->setCurrentIndex(c.plano);
        filho<QPushButton>(w, "BitBtnProcessar")->click();
        QApplication::processEvents();
        EXPECT_EQ(dialogs->lastMessage(), QString::fromUtf8(c.mensagem));
        // A refused row leaves the run button on and makes no preview.
        EXPECT_TRUE(filho<QPushButton>(w, "BitBtnProcessar")->isEnabled());
        EXPECT_EQ(previas, 0);
    }
}

// The statement prints the run the window kept: the case, the city and titles, the other amount's label and the
// balances edited after the run (in the register, the preferences or another window) never reach it.
TEST_F(PoupJanelas, TheStatementPrintsTheRunNotALaterEdit)
{
    ScriptedDialogsGuard dialogs;
    casoBresser();
    {
        QSqlQuery q(Database::connection());
        ASSERT_TRUE(q.exec("UPDATE PREFER SET Cidade = 'Campinas', Titulo2 = 'Escritório Modelo'"));
    }
    TFormAtualizaPoup* w = abreCalculoDoCaso("0002/2010");
    ASSERT_NE(w, nullptr);
    digita(filho<QLineEdit>(w, "MaskEditUltima"), "20101987");
    filho<QCheckBox>(w, "CheckBoxInicial")->setChecked(false);
    filho<QCheckBox>(w, "CheckBoxFinal")->setChecked(false);
    digita(filho<QLineEdit>(w, "EditJuros"), "0,5");
    digita(filho<QLineEdit>(w, "EditMulta"), "2");
    digita(filho<QLineEdit>(w, "EditHonorarios"), "10");
    digita(filho<QLineEdit>(w, "EditOutros1"), "Custas");
    digita(filho<QLineEdit>(w, "EditOutros1v"), "150");
    {
        VisualizadorGuard captura([](const Relatorio&) {});
        filho<QPushButton>(w, "BitBtnProcessar")->click();
        QApplication::processEvents();
    }
    ASSERT_TRUE(dialogs->messages().isEmpty()) << dialogs->messages().join(" | ").toStdString();
    // Execucao holds the finished run that the statement will print.
    ASSERT_NE(w->Execucao(), nullptr);
    EXPECT_EQ(filho<QLabel>(w, "LabelTotalGeral")->text(), "13.521,09(+)");

    {
        // The case, the preferences and the balances are all changed after the run, and the case
        // table is then refreshed.
        QSqlQuery q(Database::connection());
        ASSERT_TRUE(q.exec("UPDATE PROCESSOPOUP SET Requerente = 'Outro Nome'"));
        ASSERT_TRUE(q.exec("UPDATE PREFER SET Cidade = 'Outra Cidade', Titulo2 = 'Outro Escritório'"));
        ASSERT_TRUE(q.exec("UPDATE PARCPOUP SET Valor = Valor * 2, BaseCalc = BaseCalc * 2"));
    }
    w->TableProcesso()->refresh();
    // The parameter boxes are locked after a run: nothing typed can change what the run prints.
    EXPECT_FALSE(filho<QLineEdit>(w, "EditJuros")->isEnabled());

    const QString pdf = testsupport::newFolder("depois") + "/demonstrativo.pdf";
    dialogs->fileNames.enqueue(pdf);
    filho<QPushButton>(w, "BitBtnExportarPdf")->click();
    QApplication::processEvents();
    ASSERT_TRUE(QFile::exists(pdf)) << dialogs->messages().join(" | ").toStdString();
    const QString texto = testsupport::pdfText(pdf).simplified();
    EXPECT_TRUE(texto.contains("Requerente...: Maria Poupadora")) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QString::fromUtf8("Escritório Modelo"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains("Campinas, ")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("10/07/1987 Valor Inicial 8.079,40 8.079,40 Cz$")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("TOTAL GERAL .............: Cz$ 13.521,09 (=)")) << texto.toStdString();
    // "Outr" begins each value written after the run, so its absence shows that none of them
    // reached the PDF.
    EXPECT_FALSE(texto.contains("Outr")) << texto.toStdString();
}

// The window starts from the preferences (each box in its own format, its parameter what the box shows), today's
// date and the remembered case; the cases list opens from its button and closes on a double click or when left.
TEST_F(PoupJanelas, TheWindowStartsFromThePreferencesAndItsCasesListClosesWhenLeft)
{
    ScriptedDialogsGuard dialogs;
    casoBresser();
    pouptest::caso(QStringLiteral("0009/2010"), QStringLiteral("Outro"));
    QSqlQuery q(Database::connection());
    // Preferences: a 2 % fine, rates of 0,5 and 1,125, fees of 10 % and 7,5 %, the fee with the
    // fine, first month closed and last month open.
    ASSERT_TRUE(q.exec("UPDATE PREFER SET Multa = 2, Juros = 0.5, Juros2 = 1.125, Honorarios = 10, "
                       "HonorariosSentenca = 7.5, HonorariosComMulta = 1, MesFechadoInicial = 1, MesFechadoFinal = 0"));
    TFormAtualizaPoup* w = abreCalculoDoCaso("0009/2010");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->ProcessoAtual(), "0009/2010");
    // The final date box starts at today's date.
    EXPECT_EQ(filho<QLineEdit>(w, "MaskEditUltima")->text(), QDate::currentDate().toString("dd/MM/yyyy"));
    EXPECT_EQ(filho<QLineEdit>(w, "EditMulta")->text(), "2,00");
    EXPECT_EQ(filho<QLineEdit>(w, "EditJuros")->text(), "0,50");
    // The second rate keeps three decimals, 1,125, where the other boxes show two.
    EXPECT_EQ(filho<QLineEdit>(w, "EditJuros2")->text(), "1,125");
    EXPECT_EQ(filho<QLineEdit>(w, "EditHonorarios")->text(), "10,00");
    EXPECT_EQ(filho<QLineEdit>(w, "EditHonorariosSentenca")->text(), "7,50");
    // There is no fixed fee preference, so its box stays empty.
    EXPECT_TRUE(filho<QLineEdit>(w, "EditHonorariosv")->text().isEmpty());
    // HonorariosComMulta = 1 checks the fee box, and the month boxes follow the closed-month
    // preferences.
    EXPECT_TRUE(filho<QCheckBox>(w, "CheckBoxHonorarios")->isChecked());
    EXPECT_TRUE(filho<QCheckBox>(w, "CheckBoxInicial")->isChecked());
    EXPECT_FALSE(filho<QCheckBox>(w, "CheckBoxFinal")->isChecked());
    // The parameters hold the same values the boxes show.
    const ParametrosPoupanca& p = w->Parametros();
    EXPECT_DOUBLE_EQ(p.PercMulta, 2);
    EXPECT_DOUBLE_EQ(p.TaxaJuros1, 0.5);
    EXPECT_DOUBLE_EQ(p.TaxaJuros2, 1.125);
    EXPECT_DOUBLE_EQ(p.PercHonorarios, 10);
    EXPECT_DOUBLE_EQ(p.PercHonorariosSentenca, 7.5);

    // The list opens with the focus, reading the cases again (one added meanwhile is in it).
    pouptest::caso(QStringLiteral("0010/2010"), QStringLiteral("Nova"));
    auto* grade = filho<QTableView>(w, "DBGridProcesso");
    filho<QPushButton>(w, "BitBtnProcesso")->click();
    QApplication::processEvents();
    EXPECT_FALSE(grade->isHidden());
    EXPECT_TRUE(grade->hasFocus());
    // Three cases: 0002/2010, 0009/2010, and 0010/2010, added after the window opened.
    EXPECT_EQ(grade->model()->rowCount(), 3);
    // Leaving it closes it.
    filho<QLineEdit>(w, "EditJuros")->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(grade->isHidden());
    // So does a double click on a case, which stays chosen.
    filho<QPushButton>(w, "BitBtnProcesso")->click();
    QApplication::processEvents();
    ASSERT_FALSE(grade->isHidden());
    // The row of 0002/2010 is looked up by its text rather than assumed to be at some position.
    int linha = -1;
    for (int i = 0; i < grade->model()->rowCount(); ++i)
        if (grade->model()->index(i, 0).data().toString() == "0002/2010")
            linha = i;
    ASSERT_GE(linha, 0);
    const QRect celula = grade->visualRect(grade->model()->index(linha, 0));
    // The single click selects the cell before the double click chooses it.
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, celula.center());
    QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, celula.center());
    QApplication::processEvents();
    EXPECT_TRUE(grade->isHidden());
    EXPECT_EQ(w->ProcessoAtual(), "0002/2010");
}

namespace {
// PoupSoma reuses the window fixture and takes the final date, as typed digits, as its parameter.
class PoupSoma : public PoupJanelas, public ::testing::WithParamInterface<const char*> {};
} // namespace

// The statement as an accountant checks it: each balance's last accumulated value is its converted value plus its
// correction, its summary line's correction and interest are those of the general summary, the general summary adds
// up by its marks to the sub-total and the grand total, and the grand total is the one the window shows. A final
// date past the cruzado novo also crosses a currency change.
TEST_P(PoupSoma, TheStatementAddsUp)
{
    ScriptedDialogsGuard dialogs;
    casoBresser();
    // Four rates for the July-to-October days, then 17 rising rates (17,5, 18,23, and so on).
    // casoBresser already writes the first four.
    std::vector<double> taxas = {9.8, 13.2, 12.1, 13.9};
    for (int i = 0; i < 17; ++i)
        taxas.push_back(17.5 + i * 0.73);
    // The 17 further days start on 10/11/1987, one a month, so the last one is 10/03/1989.
    pouptest::dias(pouptest::mensais(QDate(1987, 11, 10), std::vector<double>(taxas.begin() + 4, taxas.end())));
    TFormAtualizaPoup* w = abreCalculoDoCaso("0002/2010");
    ASSERT_NE(w, nullptr);
    // The later final date, 20/03/1989, passes 16/01/1989 and so crosses a currency change;
    // 20/10/1987 does not.
    digita(filho<QLineEdit>(w, "MaskEditUltima"), QString::fromLatin1(GetParam()));
    digita(filho<QLineEdit>(w, "EditJuros"), "0,5");
    digita(filho<QLineEdit>(w, "EditMulta"), "2");
    digita(filho<QLineEdit>(w, "EditHonorarios"), "10");
    digita(filho<QLineEdit>(w, "EditHonorariosSentenca"), "5");
    digita(filho<QLineEdit>(w, "EditOutros1"), "Custas");
    digita(filho<QLineEdit>(w, "EditOutros1v"), "150,35");
    {
        VisualizadorGuard captura([](const Relatorio&) {});
        QTest::mouseClick(filho<QPushButton>(w, "BitBtnProcessar"), Qt::LeftButton);
        QApplication::processEvents();
    }
    ASSERT_TRUE(dialogs->messages().isEmpty()) << dialogs->messages().join(" | ").toStdString();
    const QString pdf = testsupport::newFolder("soma") + "/demonstrativo.pdf";
    dialogs->fileNames.enqueue(pdf);
    QTest::mouseClick(filho<QPushButton>(w, "BitBtnExportarPdf"), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(QFile::exists(pdf)) << dialogs->messages().join(" | ").toStdString();
    const QString texto = testsupport::pdfText(pdf);
    const QStringList linhas = texto.split('\n');

    // Amounts are kept as integer cents, as valoresBR returns them; 150,35 comes back as 15035.
    qint64 acumulado = 0, correcao = 0, juros = 0;
    int saldos = 0;
    QList<qint64> ultima;
    // Walks the row trace up to the general summary, remembering the amounts of the last value
    // line. A row's summary line then adds its correction, its interest, and that remembered
    // line's last amount, the running accumulated value.
    for (const QString& l : linhas) {
        const QString t = l.trimmed();
        if (t.startsWith(QStringLiteral("R E S U M O")))
            break;
        const QList<qint64> v = valoresBR(l);
        if (t.startsWith(QStringLiteral("Resumo: Correção:"))) {
            ASSERT_EQ(v.size(), 2) << t.toStdString();
            ASSERT_FALSE(ultima.isEmpty()) << t.toStdString();
            acumulado += ultima.last();
            correcao += v[0];
            juros += v[1];
            ++saldos;
            ultima.clear();
        } else if (!v.isEmpty() && (t.contains(QStringLiteral("Valor Inicial")) || t.contains(QStringLiteral(" Cor."))
                                    || t.contains(QStringLiteral(" Exp.")) || t.contains(QStringLiteral(" EXP."))
                                    || t.contains(QStringLiteral("Mudança de ")))) {
            ultima = v;
        }
    }
    // The case has one balance, so exactly one summary line is expected.
    EXPECT_EQ(saldos, 1) << texto.toStdString();
    const QMap<QString, qint64> geral = resumoPorRotulo(texto, ValorDaLinha::Ultimo);
    EXPECT_EQ(geral.value(QStringLiteral("Correção do ValorBase")), correcao) << texto.toStdString();
    EXPECT_EQ(geral.value(QStringLiteral("Juros do ValorBase")), juros) << texto.toStdString();
    // The converted base plus the summed correction must equal the last accumulated amount of the
    // trace.
    EXPECT_EQ(geral.value(QStringLiteral("ValorBase")) + correcao, acumulado) << texto.toStdString();
    EXPECT_GT(correcao, 0);
    EXPECT_GT(juros, 0);
    int iguais = 0;
    const QString corpoResumo = trechoDoResumo(texto);
    // confereMarcas returns the summary lines whose marks do not add up, so the list must be
    // empty.
    EXPECT_EQ(confereMarcas(corpoResumo, &iguais), QStringList()) << corpoResumo.toStdString();
    EXPECT_EQ(iguais, 2);
    EXPECT_EQ(geral.value(QStringLiteral("Custas")), 15035);
    const QString naJanela = filho<QLabel>(w, "LabelTotalGeral")->text();
    // The window's total label uses this format followed by (+); the summary's total is turned
    // back from cents before formatting.
    EXPECT_EQ(naJanela, FormatFloat(QStringLiteral("##,###,###,##0.00"), geral.value(QStringLiteral("TOTAL GERAL")) / 100.0)
                            + "(+)")
        << texto.toStdString();
}

// 20101987 stays before any currency change, while 20031989 crosses the change of 16/01/1989.
INSTANTIATE_TEST_SUITE_P(Datas, PoupSoma, ::testing::Values("20101987", "20031989"));
