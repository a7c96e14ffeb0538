// The financing register, the schedule window and the leasing register through their widgets.
#include <gtest/gtest.h>

#include "Janelas.h"
#include "TestSupport.h"
#include "app/Modules.h"
#include "core/Formato.h"
#include "core/Money.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Settings.h"
#include "frame/MenuRegistry.h"
#include "report/ModoImpressao.h"
#include "report/SaidaRelatorio.h"
#include "financiamento/RelatoriosFinanciamento.h"
#include "financiamento/TFormAtualizaFin.h"
#include "financiamento/TFormFinanciamento.h"
#include "financiamento/TFormProcessoLEASING.h"
#include "ui/AppState.h"
#include "ui/DbControls.h"
#include "ui/Dialogs.h"
#include "ui/TableOps.h"

#include <QDir>
#include <QFileInfo>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace quintara;
using namespace testsupport;


namespace {

// Fixture for one window of type W. It owns the scripted dialogs for its whole life, starts from a
// new database and a reset application state, runs the optional setup, then builds, shows and
// activates the window.
template <class W>
struct Janela {
    ScriptedDialogsGuard dialogs;
    W* w = nullptr;

    explicit Janela(const std::function<void()>& antes = {})
    {
        testsupport::freshDatabase();
        installDatasetErrorReporter();
        AppState::instance().reset();
        // The setup runs after the database is recreated and before the window exists, so the
        // window opens on the rows and the last-used case that the setup records.
        if (antes)
            antes();
        w = new W;
        mostraAtiva(w);
        // Two passes of the event loop: the second pass delivers whatever was posted while the
        // first was handled.
        QApplication::processEvents();
        QApplication::processEvents();
    }
    // The window is deleted when the fixture goes out of scope, so no test cleans it up by hand.
    ~Janela() { delete w; }

    // Finds a child widget of the window by object name and casts it to T.
    template <class T = QWidget> T* x(const QString& nome) const { return filho<T>(w, nome); }
    void clica(const QString& nome) const { testsupport::clica<QAbstractButton>(w, nome); }
    void foco(QWidget* c) const { foca(c); }
    void digita(const QString& nome, const QString& texto) const
    {
        digitaEm(w, nome, texto);
    }
};

} // namespace

// ---- financing register ----

TEST(TFormFinanciamento, PaginasBotoesEMenu)
{
    Janela<TFormFinanciamento> r;
    EXPECT_EQ(r.w->windowTitle(), "Cadastro de Processos");
    QTabWidget* tabs = r.w->paginas();
    ASSERT_EQ(tabs->count(), 5);
    EXPECT_EQ(tabs->tabText(0), "Localizar Processo");
    EXPECT_EQ(tabs->tabText(1), "Dados Processuais");
    EXPECT_EQ(tabs->tabText(2), "Price");
    EXPECT_EQ(tabs->tabText(3), "SAC");
    EXPECT_EQ(tabs->tabText(4), "GAUSS");
    // The register opens on "Dados Processuais", index 1, not on the search page.
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_EQ(r.x<QToolButton>("BotaoAtualizar")->toolTip(),
              "Gerar Parcelas de acordo com a tabela selecionada SAC, GAUSS ou PRICE");
    for (const char* n : {"BotaoNovo", "BotaoExcluir", "BotaoAnterior", "BotaoProximo", "BotaoPrimeiro", "BotaoUltimo",
                          "BotaoAtualizar", "BotaoSair"})
        EXPECT_TRUE(r.x<QToolButton>(n)->isEnabled()) << n;
    // Save is disabled while no record is being edited.
    EXPECT_FALSE(r.x<QToolButton>("BotaoSalvar")->isEnabled());
    EXPECT_EQ(r.x<QLabel>("DescricaoGAUSS")->text(), TFormFinanciamento::descricaoGAUSS());

    // registerModules fills MenuRegistry. Both menu items open as case windows at top 0, left 195.
    registerModules();
    for (const char* item : {"Financiamento", "Contrato de Leasing"}) {
        const MenuRegistry::ChildEntry* e = MenuRegistry::child(item);
        ASSERT_NE(e, nullptr) << item;
        EXPECT_EQ(e->flag, JanelaFlag::Processo);
        EXPECT_EQ(e->top, 0);
        EXPECT_EQ(e->left, 195);
    }
}

TEST(TFormFinanciamento, ContratosPorSistemaEValores)
{
    Janela<TFormFinanciamento> r;
    r.clica("BotaoNovo");
    r.digita("EditIdentificacao", "FIN-1");
    r.clica("BotaoSalvar");
    // Saving the case writes its row at once.
    EXPECT_EQ(valorSql("SELECT COUNT(*) FROM PROCESSOFIN WHERE Identificacao = 'FIN-1'").toInt(), 1);
    // Saved at once: the schedule window finds it while the register is open.
    EXPECT_EQ(Settings::ultimo(Settings::Processofin), "FIN-1");

    r.w->paginas()->setCurrentIndex(TFormFinanciamento::PaginaSAC);
    r.clica("BotaoNovo");
    // BotaoNovo on a system page starts a new contract row of that system under the current case.
    ASSERT_EQ(r.w->TableParcela()->state(), Dataset::Insert);
    // The typed Brazilian text "1.234,56" is stored scaled by 10000 as 12345600, and the financed
    // 1.000,00 becomes 10000000.
    r.digita("EditValorBemSAC", "1.234,56");
    r.digita("EditValorEntradaSAC", "234,56");
    r.digita("EditValorFinanciadoSAC", "-1000");   // the minus stays in the box and is refused on leaving it
    r.foco(r.x<QLineEdit>("EditValorBemSAC"));
    EXPECT_EQ(r.dialogs->lastMessage(), "O valor do campo \"Vlr. Financiado\" não pode ser negativo !!");
    r.digita("EditValorFinanciadoSAC", "1000");
    // Eight digits typed as ddMMyyyy become 10/01/2020, stored in ISO form.
    r.digita("EditDataInicialSAC", "10012020");
    r.foco(r.x<QLineEdit>("EditValorBemSAC"));
    r.clica("BotaoSalvar");
    ASSERT_EQ(r.w->TableParcela()->state(), Dataset::Browse);
    EXPECT_EQ(valorSql("SELECT ValorBem FROM PARCELAFIN").toLongLong(), 12345600);
    EXPECT_EQ(valorSql("SELECT ValorFinanciado FROM PARCELAFIN").toLongLong(), 10000000);
    EXPECT_EQ(valorSql("SELECT TipoSistema FROM PARCELAFIN").toString(), "SAC");
    EXPECT_EQ(valorSql("SELECT Identificacao FROM PARCELAFIN").toString(), "FIN-1");
    EXPECT_EQ(valorSql("SELECT DataInicial FROM PARCELAFIN").toString(), "2020-01-10");

    // Listed on "SAC" only, and on the non-system pages.
    r.w->paginas()->setCurrentIndex(TFormFinanciamento::PaginaPrice);
    // Each system page filters the contract rows to its own TipoSistema, while the data page shows
    // them all.
    EXPECT_EQ(r.w->TableParcela()->recordCount(), 0);
    r.w->paginas()->setCurrentIndex(TFormFinanciamento::PaginaGAUSS);
    EXPECT_EQ(r.w->TableParcela()->recordCount(), 0);
    r.w->paginas()->setCurrentIndex(TFormFinanciamento::PaginaSAC);
    EXPECT_EQ(r.w->TableParcela()->recordCount(), 1);
    r.w->paginas()->setCurrentIndex(TFormFinanciamento::PaginaDados);
    EXPECT_EQ(r.w->TableParcela()->recordCount(), 1);
}

TEST(TFormFinanciamento, ContratoSemDataFinanciamentoNaoEhGravado)
{
    // The setup gives case A no contracts, so the Price page can start one.
    Janela<TFormFinanciamento> r([] { executaSql("INSERT INTO PROCESSOFIN (Identificacao) VALUES ('A')"); });
    r.w->paginas()->setCurrentIndex(TFormFinanciamento::PaginaPrice);
    r.clica("BotaoNovo");
    ASSERT_EQ(r.w->TableParcela()->state(), Dataset::Insert);
    r.digita("EditValorFinanciadoPRICE", "1000");
    r.foco(r.x<QLineEdit>("EditValorBemPRICE"));
    r.clica("BotaoSalvar");
    // The save is refused with the shared dateless message that the engine also uses. The row
    // stays in insert mode with what was typed.
    EXPECT_EQ(r.dialogs->lastMessage(), MensagemSemDataFinanciamento());
    EXPECT_EQ(r.w->TableParcela()->state(), Dataset::Insert);
    EXPECT_EQ(valorSql("SELECT COUNT(*) FROM PARCELAFIN").toInt(), 0);
    // Leaving the page with the save confirmed: still refused, the contract stays on its page being edited.
    r.w->paginas()->setCurrentIndex(TFormFinanciamento::PaginaDados);
    // The page change is undone and the tab returns to Price.
    EXPECT_EQ(r.w->paginas()->currentIndex(), int(TFormFinanciamento::PaginaPrice));
    EXPECT_EQ(r.w->TableParcela()->state(), Dataset::Insert);
    EXPECT_EQ(valorSql("SELECT COUNT(*) FROM PARCELAFIN").toInt(), 0);
    // With the date it is saved, nothing typed lost.
    r.digita("EditDataInicialPRICE", "10012020");
    r.foco(r.x<QLineEdit>("EditValorBemPRICE"));
    r.clica("BotaoSalvar");
    EXPECT_EQ(r.w->TableParcela()->state(), Dataset::Browse);
    EXPECT_EQ(valorSql("SELECT ValorFinanciado FROM PARCELAFIN").toLongLong(), 10000000);
    EXPECT_EQ(valorSql("SELECT DataInicial FROM PARCELAFIN").toString(), "2020-01-10");
}

// Leaving the page with the save confirmed does not save a contract whose date box shows a date that does not exist
// (the record still holding the earlier one): it keeps its page, its edit and its stored figures.
TEST(TFormFinanciamento, DataInexistenteNaoEhGravadaAoSairDaPagina)
{
    Janela<TFormFinanciamento> r([] { executaSql("INSERT INTO PROCESSOFIN (Identificacao) VALUES ('A')"); });
    r.w->paginas()->setCurrentIndex(TFormFinanciamento::PaginaPrice);
    r.clica("BotaoNovo");
    r.digita("EditValorFinanciadoPRICE", "1000");
    r.digita("EditDataInicialPRICE", "10012020");
    r.foco(r.x<QLineEdit>("EditValorBemPRICE"));
    r.clica("BotaoSalvar");
    ASSERT_EQ(r.w->TableParcela()->state(), Dataset::Browse);
    r.digita("EditValorFinanciadoPRICE", "2000");
    // The box takes 31/02/2015 as eight digits, but it is not a real date. The record still holds
    // 2020-01-10.
    r.digita("EditDataInicialPRICE", "31022015");
    r.dialogs->clear();
    // The queued yes answers the save question that leaving the page asks.
    r.dialogs->answers.enqueue(true);
    r.w->paginas()->setCurrentIndex(TFormFinanciamento::PaginaDados);
    QApplication::processEvents();
    // There is one question and one message only: the failed save neither asks again nor stacks
    // messages.
    EXPECT_EQ(r.dialogs->texts(ScriptedDialogs::Kind::Confirm), QStringList{"Deseja Alterar Registro ?"});
    EXPECT_EQ(r.dialogs->messages(), QStringList{"'31/02/2015' não é uma data válida"});
    EXPECT_EQ(r.w->paginas()->currentIndex(), int(TFormFinanciamento::PaginaPrice));
    EXPECT_EQ(r.w->TableParcela()->state(), Dataset::Edit);
    EXPECT_EQ(r.x<QLineEdit>("EditDataInicialPRICE")->text(), "31/02/2015");
    // Focus returns to the date box for correction. The stored 1.000,00 and 2020-01-10 show that
    // the 2.000,00 typed was not written either.
    EXPECT_EQ(QApplication::focusWidget(), r.x<QLineEdit>("EditDataInicialPRICE"));
    EXPECT_EQ(valorSql("SELECT ValorFinanciado FROM PARCELAFIN").toLongLong(), 10000000);
    EXPECT_EQ(valorSql("SELECT DataInicial FROM PARCELAFIN").toString(), "2020-01-10");
}

TEST(TFormFinanciamento, SemProcessoEExclusaoComContratos)
{
    // Case A has three contracts: one PRICE, one GAUSS and one with an empty system. Only the data
    // page lists all three.
    Janela<TFormFinanciamento> r([] {
        executaSql("INSERT INTO PROCESSOFIN (Identificacao) VALUES ('A')");
        executaSql("INSERT INTO PARCELAFIN (Identificacao, Numero, ValorFinanciado, TipoSistema, DataInicial) "
                   "VALUES ('A', 1, 10000000, 'PRICE', '2020-01-10'), ('A', 2, 10000000, 'GAUSS', '2020-01-10'), "
                   "('A', 3, 10000000, '', '2020-01-10')");
    });
    r.w->paginas()->setCurrentIndex(TFormFinanciamento::PaginaPrice);
    EXPECT_EQ(r.w->TableParcela()->recordCount(), 1);
    r.w->paginas()->setCurrentIndex(TFormFinanciamento::PaginaDados);
    EXPECT_EQ(r.w->TableParcela()->recordCount(), 3);
    r.dialogs->answers.enqueue(false);   // No keeps the contract and its rows
    r.clica("BotaoExcluir");
    // The question names the case and counts its rows across every system.
    EXPECT_EQ(r.dialogs->texts(ScriptedDialogs::Kind::Confirm),
              QStringList{QString::fromUtf8("Confirma a exclusão de \"A\" com 3 parcelas ?")});
    EXPECT_EQ(valorSql("SELECT COUNT(*) FROM PARCELAFIN").toInt(), 3);
    // With no answer queued, the second click deletes the case and all its rows together.
    r.clica("BotaoExcluir");
    EXPECT_EQ(valorSql("SELECT COUNT(*) FROM PARCELAFIN").toInt(), 0);
    EXPECT_EQ(valorSql("SELECT COUNT(*) FROM PROCESSOFIN").toInt(), 0);

    r.w->paginas()->setCurrentIndex(TFormFinanciamento::PaginaSAC);
    // With no case left, starting a contract is refused and the table stays in browse mode.
    r.clica("BotaoNovo");
    EXPECT_EQ(r.dialogs->lastMessage(), "Processo inexistente !!");
    EXPECT_EQ(r.w->TableParcela()->state(), Dataset::Browse);
}

TEST(TFormFinanciamento, AtualizarAbreAJanelaDeCalculoUmaVez)
{
    Janela<TFormFinanciamento> r([] { executaSql("INSERT INTO PROCESSOFIN (Identificacao) VALUES ('A')"); });
    r.clica("BotaoAtualizar");
    // AppState tracks the open calculation window, and the second click consults that flag.
    EXPECT_TRUE(AppState::instance().JanelaCalculoAberta);
    auto tops = QApplication::topLevelWidgets();
    TFormAtualizaFin* calc = nullptr;
    for (QWidget* t : tops)
        if (auto* c = qobject_cast<TFormAtualizaFin*>(t))
            calc = c;
    ASSERT_NE(calc, nullptr);
    // The calculation window opens at position (190, 0).
    EXPECT_EQ(calc->pos(), QPoint(190, 0));
    r.clica("BotaoAtualizar");   // one at a time
    int n = 0;
    for (QWidget* t : QApplication::topLevelWidgets())
        n += qobject_cast<TFormAtualizaFin*>(t) != nullptr;
    EXPECT_EQ(n, 1);
    QPointer<TFormAtualizaFin> g(calc);
    // Closing schedules the window's deletion. Delivering deferred deletes now lets the QPointer
    // confirm the window is gone and the flag is cleared.
    calc->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(g.isNull());
    EXPECT_FALSE(AppState::instance().JanelaCalculoAberta);
}

// ---- schedule window ----

namespace {
// Case P1 holds three contracts. Contract 2 finances 1.000,00 of a 1.500,00 asset with 500,00 down
// on 10/01/2020, the same figures as the export tests' Price example. P0 holds none. The
// preferences give a default rate of 1 % and a city, and P1 is recorded as the last case.
void processoComContratos()
{
    executaSql("INSERT INTO PROCESSOFIN (Identificacao, Requerente, TipoDeAcao) VALUES ('P1', 'Maria', 'Revisional')");
    executaSql("INSERT INTO PROCESSOFIN (Identificacao) VALUES ('P0')");
    // Two Price contracts: the later one is computed last and stays on screen.
    executaSql("INSERT INTO PARCELAFIN (Identificacao, Numero, ValorBem, ValorEntrada, ValorFinanciado, TipoSistema, "
               "DataInicial) VALUES ('P1', 1, 90000000, 0, 50000000, 'PRICE', '2019-05-01'), "
               "('P1', 2, 15000000, 5000000, 10000000, 'PRICE', '2020-01-10'), "
               "('P1', 3, 15000000, 3000000, 12000000, 'GAUSS', '2020-01-10')");
    executaSql("UPDATE PREFER SET Juros = 1, Cidade = 'Curitiba'");
    Settings::setUltimo(Settings::Processofin, "P1");
}
} // namespace

TEST(TFormAtualizaFin, AbreNoUltimoProcessoComATaxaDasPreferencias)
{
    Janela<TFormAtualizaFin> j(processoComContratos);
    EXPECT_EQ(j.w->windowTitle(), QStringLiteral("Execução dos cálculos de financamento"));
    EXPECT_EQ(j.w->EditProcesso->text(), "P1");
    // The rate box is filled from the preferences' Juros, shown with two decimals.
    EXPECT_EQ(j.w->EditJuros->text(), "1,00");
    // No plan is chosen yet. Index 2, GAUSS, shows the inflation box and hides the grace group.
    EXPECT_EQ(j.w->cbxPlano->currentIndex(), -1);
    EXPECT_FALSE(j.w->EditInflacao->isVisibleTo(j.w));
    EXPECT_TRUE(j.w->GroupBoxCarencia->isVisibleTo(j.w));
    EXPECT_FALSE(j.w->EditMeses->isEnabled());
    EXPECT_FALSE(j.w->BitBtnexportar->isEnabled());
    EXPECT_FALSE(j.w->PanelExportar->isVisibleTo(j.w));
    j.w->cbxPlano->setCurrentIndex(2);
    EXPECT_TRUE(j.w->EditInflacao->isVisibleTo(j.w));
    EXPECT_FALSE(j.w->GroupBoxCarencia->isVisibleTo(j.w));
    // The grace months open with a treatment and go back to 0 without one.
    j.w->cbxPlano->setCurrentIndex(0);
    j.w->CarenciaTipoComboBox->setCurrentIndex(1);
    EXPECT_TRUE(j.w->EditMeses->isEnabled());
    j.w->EditMeses->setText("3");
    j.w->CarenciaTipoComboBox->setCurrentIndex(0);
    // Choosing no treatment, index 0, puts the months back to "0".
    EXPECT_EQ(j.w->EditMeses->text(), "0");
    // Leaving a box cleans the rate.
    // A fifth decimal is refused with a message, never cut.
    const QString antes = j.w->EditJuros->text();
    j.digita("EditJuros", "1,23456");
    j.foco(j.w->EditPeriodos);
    EXPECT_EQ(j.w->EditJuros->text(), antes);
    EXPECT_TRUE(j.dialogs->lastMessage().contains(QStringLiteral("no máximo 4 casas decimais")))
        << j.dialogs->lastMessage().toStdString();
    j.digita("EditJuros", "1,2345");
    j.foco(j.w->EditPeriodos);
    EXPECT_EQ(j.w->EditJuros->text(), "1,2345");
    EXPECT_DOUBLE_EQ(j.w->TaxaJuros1(), 1.2345);
    j.digita("EditJuros", "2,5");
    j.foco(j.w->EditPeriodos);
    // "2,5" is shown as "2,50": at least two decimals, and up to four are kept.
    EXPECT_EQ(j.w->EditJuros->text(), "2,50");
}

TEST(TFormAtualizaFin, VerificacoesAntesDoCalculo)
{
    Janela<TFormAtualizaFin> j(processoComContratos);
    j.clica("BitBtnProcessar");
    // The checks run in a fixed order: periods, system, contracts of that system, then GAUSS
    // inflation. Each message appears only after the earlier boxes pass.
    EXPECT_EQ(j.dialogs->lastMessage(), "Informe o nro de parcelas !!!");
    j.digita("EditPeriodos", "12");
    j.clica("BitBtnProcessar");
    EXPECT_EQ(j.dialogs->lastMessage(), "Informe o Sistema de calculo !!!");
    // SAC is index 1, and P1 has no SAC contract.
    j.w->cbxPlano->setCurrentIndex(1);   // SAC: no contract
    j.clica("BitBtnProcessar");
    EXPECT_EQ(j.dialogs->lastMessage(), QStringLiteral("Não Existe nenhuma parcela referente ao Sistema SAC"));
    j.w->cbxPlano->setCurrentIndex(2);
    j.w->EditInflacao->clear();
    j.clica("BitBtnProcessar");
    EXPECT_EQ(j.dialogs->lastMessage(), "Informe a inflacao !!!");
    // None of the refusals so far computed any rows.
    EXPECT_TRUE(j.w->MemDataParcelas().isEmpty());
    // Boxes whose text is not a number (or not a whole one): a message naming the box when it is left (the box
    // then shows what it had), nothing computed.
    j.w->cbxPlano->setCurrentIndex(0);
    for (const char* t : {"1,5", "1,,2"}) {   // "-" is a key the box refuses
        SCOPED_TRACE(t);
        j.dialogs->clear();
        j.digita("EditPeriodos", t);
        j.clica("BitBtnProcessar");
        ASSERT_FALSE(j.dialogs->messages().isEmpty());
        EXPECT_TRUE(j.dialogs->messages().first().contains(QStringLiteral("não é um valor numérico válido em \"Períodos\"")))
            << j.dialogs->messages().join('|').toStdString();
        EXPECT_TRUE(j.w->MemDataParcelas().isEmpty());
    }
    // Pasted without leaving the box, the run stops at it.
    for (const char* t : {"1,5", "-12"}) {
        SCOPED_TRACE(t);
        // setText fills the box without a focus change, so the check on leaving never runs. The
        // run has to validate the text itself.
        j.w->EditPeriodos->setText(QString::fromLatin1(t));
        j.dialogs->clear();
        j.w->BitBtnProcessar->click();
        EXPECT_TRUE(j.dialogs->lastMessage().contains(QStringLiteral("não é um valor numérico válido em \"Períodos\"")))
            << j.dialogs->lastMessage().toStdString();
        EXPECT_TRUE(j.w->MemDataParcelas().isEmpty());
    }
    // Zero periods: the error, the window still usable.
    j.digita("EditPeriodos", "0");
    // Zero periods gets past the checks and fails inside the calculation. The window and the
    // button stay enabled afterwards.
    j.clica("BitBtnProcessar");
    EXPECT_TRUE(j.dialogs->lastMessage().startsWith(QStringLiteral("Divisão por zero")));
    EXPECT_TRUE(j.w->isEnabled());
    EXPECT_TRUE(j.w->BitBtnProcessar->isEnabled());
}

TEST(TFormAtualizaFin, ContratoSemDataNaoEhCalculado)
{
    // Contract 4 has no date and comes after the dated PRICE contracts 1 and 2. It is still
    // refused before any rows or statement are produced.
    Janela<TFormAtualizaFin> j([] {
        processoComContratos();
        // A contract stored without its date (by an older version, say).
        executaSql("INSERT INTO PARCELAFIN (Identificacao, Numero, ValorFinanciado, TipoSistema) "
                   "VALUES ('P1', 4, 10000000, 'PRICE')");
    });
    QList<Relatorio> vistos;
    // VisualizadorGuard captures each report sent to preview, so vistos counts the statements that
    // would have opened.
    VisualizadorGuard guarda([&](const Relatorio& r) { vistos.append(r); });
    j.w->cbxPlano->setCurrentIndex(0);
    j.digita("EditPeriodos", "12");
    j.clica("BitBtnProcessar");
    EXPECT_EQ(j.dialogs->lastMessage(),
              QStringLiteral("O contrato nº 4 não tem Data Financiamento. ") + MensagemSemDataFinanciamento());
    EXPECT_TRUE(j.w->MemDataParcelas().isEmpty());
    EXPECT_TRUE(vistos.isEmpty());
    EXPECT_TRUE(j.w->BitBtnProcessar->isEnabled());
    EXPECT_FALSE(j.w->BitBtnExportarCorrecao->isEnabled());
}

// A schedule that cannot be written in cents is refused with the message, and no statement opens.
TEST(TFormAtualizaFin, ContratoQueNaoCabeEmCentavosEhRecusado)
{
    Janela<TFormAtualizaFin> j(processoComContratos);
    QList<Relatorio> vistos;
    VisualizadorGuard guarda([&](const Relatorio& r) { vistos.append(r); });
    // SAC is chosen before the contract is inserted, and the run still finds the contract inserted
    // after that choice.
    j.w->cbxPlano->setCurrentIndex(1);   // SAC
    executaSql("INSERT INTO PARCELAFIN (Identificacao, Numero, ValorFinanciado, TipoSistema, DataInicial) "
               "VALUES ('P1', 5, 10000, 'SAC', '2020-01-10')");   // R$ 1,00
    // 1,00 spread over 600 periods is about 0,17 of a cent of amortization per period, below one
    // cent.
    j.digita("EditPeriodos", "600");
    j.clica("BitBtnProcessar");
    EXPECT_EQ(j.dialogs->lastMessage(), MensagemNaoCabeEmCentavos(600, 600));
    EXPECT_TRUE(j.w->MemDataParcelas().isEmpty());
    EXPECT_TRUE(vistos.isEmpty());
    EXPECT_TRUE(j.w->BitBtnProcessar->isEnabled());
    EXPECT_FALSE(j.w->BitBtnexportar->isEnabled());
}

TEST(TFormAtualizaFin, CalculoPriceDemonstrativoEExportacoes)
{
    Janela<TFormAtualizaFin> j(processoComContratos);
    QList<Relatorio> vistos;
    VisualizadorGuard guarda([&](const Relatorio& r) { vistos.append(r); });
    j.w->cbxPlano->setCurrentIndex(0);
    j.digita("EditPeriodos", "12");
    j.clica("BitBtnProcessar");
    const QVector<LinhaFin>& m = j.w->MemDataParcelas();
    // The rows are the 1.000,00 schedule of contract 2, the later Price contract, and the table is
    // positioned on Numero 2.
    ASSERT_EQ(m.size(), 13);
    EXPECT_DOUBLE_EQ(m[1].Prestacao, 88.85);
    EXPECT_DOUBLE_EQ(m[1].SaldoDevedor, 921.15);
    EXPECT_EQ(m[1].data, QDate(2020, 2, 10));
    EXPECT_EQ(j.w->TableParcela()->asInt("Numero"), 2);
    EXPECT_EQ(j.w->NumeroPeriodos(), 12);
    // The statement opened in preview mode.
    ASSERT_EQ(vistos.size(), 1);
    const QString texto = vistos[0].texto("Corpo");
    EXPECT_TRUE(texto.contains("  1             921,15              88,85              78,85             10,00"));
    EXPECT_TRUE(texto.contains("Valor da Entrada ...............: R$            500,00 "));
    EXPECT_TRUE(texto.contains("Curitiba, "));
    // Named report fields hold the body text and the case line.
    EXPECT_EQ(vistos[0].texto("QRLabelProcesso"), "Processo..:P1");
    // States after a run.
    EXPECT_FALSE(j.w->BitBtnProcessar->isEnabled());
    EXPECT_FALSE(j.w->PanelProcesso->isEnabled());
    for (QPushButton* b : {j.w->BitBtnNova, j.w->BitBtnexportar, j.w->BitBtnExportarCorrecao, j.w->BitBtnExpExcel})
        EXPECT_TRUE(b->isEnabled());

    // Row 3 marked unpaid in the grid.
    auto* grade = j.x<QTableView>("DBGridParcelas");
    // Row 3 is marked unpaid through the model, and that is what the later exports see.
    ASSERT_TRUE(grade->model()->setData(grade->model()->index(3, ModeloParcelasFin::ColPago), QStringLiteral("Não")));
    EXPECT_EQ(grade->model()->index(1, ModeloParcelasFin::ColSaldo).data().toString(), "921,15");
    // A cell edited with a dot is refused, naming its column: 10.50 never becomes 1050.
    EXPECT_FALSE(grade->model()->setData(grade->model()->index(1, ModeloParcelasFin::ColJuros), QStringLiteral("10.50")));
    EXPECT_TRUE(j.dialogs->lastMessage().startsWith(QStringLiteral("\"10.50\" não é um valor numérico válido em Juros: ")))
        << j.dialogs->lastMessage().toStdString();
    // The refused edit left the row untouched.
    EXPECT_EQ(grade->model()->index(1, ModeloParcelasFin::ColSaldo).data().toString(), "921,15");

    // To a civil case.
    j.clica("BitBtnExportarCorrecao");
    EXPECT_TRUE(j.w->PanelExportar->isVisibleTo(j.w));
    // Button3 confirms the civil export and Button4 closes the panel.
    j.clica("Button3");
    EXPECT_EQ(j.dialogs->lastMessage(), "Informe o nome do processo!!!");
    j.digita("EditNomeProcesso", "Caso D'Ávila");
    j.clica("Button3");
    const QStringList msgs = j.dialogs->messages();
    ASSERT_GE(msgs.size(), 2);
    // Two messages appear: the export's success, then the case's creation.
    EXPECT_EQ(msgs[msgs.size() - 2], QStringLiteral("Parcelas Exportadas com sucesso para correção, confira as parcelas "
                                                    "no menu processo do programa !!"));
    EXPECT_EQ(msgs.last(), QStringLiteral("o Processo Caso D'Ávila foi criado com sucesso!!! "));
    EXPECT_FALSE(j.w->PanelExportar->isVisibleTo(j.w));
    EXPECT_EQ(valorSql("SELECT COUNT(*) FROM PARCELA WHERE Identificacao = ?", {QStringLiteral("Caso D'Ávila")}).toInt(), 13);
    // Row 3, marked unpaid above, is an instalment (type 1). Paid row 4 is a deduction (type 3).
    EXPECT_EQ(valorSql("SELECT Tipo FROM PARCELA WHERE Historico = ' Parcela de Nro 3'").toString(), "1");
    EXPECT_EQ(valorSql("SELECT Tipo FROM PARCELA WHERE Historico = ' Parcela de Nro 4'").toString(), "3");
    // The same name again is refused.
    j.clica("BitBtnExportarCorrecao");
    j.digita("EditNomeProcesso", "Caso D'Ávila");
    j.clica("Button3");
    EXPECT_EQ(j.dialogs->lastMessage(),
              QStringLiteral("o Processo Caso D'Ávila já existe no cadastro de processo, escolha outro nome!!! "));
    // The deduction box shows only with paid rows.
    j.w->CheckBoxExpPagas->setChecked(false);
    EXPECT_FALSE(j.w->CheckBoxDeducao->isVisibleTo(j.w));
    j.clica("Button4");
    EXPECT_FALSE(j.w->PanelExportar->isVisibleTo(j.w));

    // To a workbook.
    const QString pasta = testsupport::newFolder("janfin");
    // The queued name answers the save dialog. It has no extension, so ".xlsx" is added.
    j.dialogs->fileNames.enqueue(pasta + "/CalculoFinanciamento");
    j.clica("BitBtnExpExcel");
    // The known success text, then where the file went (".xlsx" added to the name typed).
    EXPECT_EQ(j.dialogs->lastMessage(), QStringLiteral("Parcelas exportadas com sucesso!!!\nArquivo gravado em:\n") +
                                            QDir::toNativeSeparators(pasta + "/CalculoFinanciamento.xlsx"));
    int rc = -1;
    // ws[4] is the fourth sheet row, which holds month 3 because month 0 sits on row 1. max_row 13
    // is one row per schedule line.
    const QString lido = testsupport::run(
        "/usr/bin/python3",
        {"-c",
         "import sys,openpyxl\nws=openpyxl.load_workbook(sys.argv[1]).active\nprint(ws.max_row)\n"
         "print('|'.join(str(c.value) for c in ws[4]))\n",
         pasta + "/CalculoFinanciamento.xlsx"},
        &rc);
    ASSERT_EQ(rc, 0) << lido.toStdString();
    // FormatFloat with the grouped pattern gives the text the sheet cell should hold.
    const QString saldo3 = FormatFloat("##,###,##0.00", j.w->MemDataParcelas()[3].SaldoDevedor);
    EXPECT_EQ(saldo3, "761,08");
    // Row 3 reads "Não" from the grid edit, and 761,08 = 841,51 − 80,43.
    EXPECT_EQ(lido.trimmed().split('\n'), QStringList({"13", QStringLiteral("3|10/04/2020|761,08|88,85|80,43|8,42|Não")}));

    // The statement as PDF.
    j.dialogs->fileNames.enqueue(pasta + "/demonstrativo");
    j.clica("BitBtnexportar");
    ASSERT_TRUE(QFile::exists(pasta + "/demonstrativo.pdf"));
    // The dialog proposed a name from the case and the run's date, as the other statements do.
    ASSERT_NE(j.w->DemonstrativoDoCalculo(), nullptr);
    // The save dialog's proposed path is logged. Its file name is built from the case and the
    // run's date in dd-MM-yyyy form.
    const QString proposto = QFileInfo(j.dialogs->texts(ScriptedDialogs::Kind::SaveFile).last()).fileName();
    EXPECT_EQ(proposto, QStringLiteral("Cálculo P1 até ") +
                            j.w->DemonstrativoDoCalculo()->hoje.toString(QStringLiteral("dd-MM-yyyy")) + ".pdf");
    EXPECT_EQ(j.dialogs->lastMessage(), QStringLiteral("Sucesso!!\nArquivo gravado em:\n") +
                                            QDir::toNativeSeparators(pasta + "/demonstrativo.pdf"));
    const QString pdf = testsupport::pdfText(pasta + "/demonstrativo.pdf");
    EXPECT_TRUE(pdf.contains("I N F O R M A C O E S"));
    EXPECT_TRUE(pdf.contains("Maria"));
    EXPECT_TRUE(pdf.contains("761,08"));
    // Writing the PDF does not leave the global PDF-export mode switched on.
    EXPECT_FALSE(ModoImpressao::exportaPdf());

    // A new calculation.
    j.clica("BitBtnNova");
    // "Nova" clears the rows and returns the buttons to their state before a run.
    EXPECT_TRUE(j.w->MemDataParcelas().isEmpty());
    EXPECT_TRUE(j.w->BitBtnProcessar->isEnabled());
    EXPECT_FALSE(j.w->BitBtnexportar->isEnabled());
}

TEST(TFormAtualizaFin, DemonstrativoDaExecucaoENaoDoPlanoEscolhidoDepois)
{
    // A Price run; then "Plano" switched to Gauss and 24 typed in "Períodos": the statement and the exports ask for
    // a new run. With the boxes as they were, the statement states the Price run.
    Janela<TFormAtualizaFin> j(processoComContratos);
    QList<Relatorio> vistos;
    VisualizadorGuard guarda([&](const Relatorio& r) { vistos.append(r); });
    j.w->cbxPlano->setCurrentIndex(0);
    j.digita("EditPeriodos", "12");
    j.clica("BitBtnProcessar");
    ASSERT_EQ(vistos.size(), 1);
    j.w->cbxPlano->setCurrentIndex(2);
    j.digita("EditPeriodos", "24");
    const QString pasta = testsupport::newFolder("finalterado");
    const QString alterado = QStringLiteral("Os dados foram alterados depois do cálculo. Pressione \"Calcular\" para calcular novamente.");
    // Each export compares the boxes with the run's values. None of the three writes a file or
    // opens the civil panel, and each shows only the message asking for a new run.
    for (const char* botao : {"BitBtnexportar", "BitBtnExpExcel", "BitBtnExportarCorrecao"}) {
        j.dialogs->clear();
        j.dialogs->fileNames.enqueue(pasta + "/x");
        j.clica(botao);
        EXPECT_EQ(j.dialogs->messages(), QStringList{alterado}) << botao;
        j.dialogs->fileNames.clear();
    }
    EXPECT_TRUE(QDir(pasta).entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(j.w->PanelExportar->isVisibleTo(j.w));

    // With plan and periods back at the run's values the statement goes through, and it describes
    // the Price run.
    j.w->cbxPlano->setCurrentIndex(0);
    j.digita("EditPeriodos", "12");
    j.dialogs->clear();
    j.dialogs->fileNames.enqueue(pasta + "/demonstrativo");
    j.clica("BitBtnexportar");
    ASSERT_TRUE(QFile::exists(pasta + "/demonstrativo.pdf")) << j.dialogs->messages().join(" | ").toStdString();
    const QString pdf = testsupport::pdfText(pasta + "/demonstrativo.pdf");
    EXPECT_TRUE(pdf.contains("PRICE")) << pdf.toStdString();
    EXPECT_FALSE(pdf.contains("GAUSS"));
    EXPECT_TRUE(pdf.contains("921,15"));
}

TEST(TFormAtualizaFin, GaussGuardaOIndiceEFechaGravaOProcesso)
{
    Janela<TFormAtualizaFin> j(processoComContratos);
    QList<Relatorio> vistos;
    VisualizadorGuard guarda([&](const Relatorio& r) { vistos.append(r); });
    j.w->cbxPlano->setCurrentIndex(2);
    // GAUSS over 10 periods with 0 inflation. Contract 3 finances 1.200,00, so the 11 rows come
    // from it.
    j.digita("EditPeriodos", "10");
    j.digita("EditInflacao", "0");
    j.clica("BitBtnProcessar");
    ASSERT_EQ(j.w->MemDataParcelas().size(), 11);
    EXPECT_NEAR(j.w->IndicePrestacao(), 0.105263158, 1e-9);
    EXPECT_DOUBLE_EQ(j.w->MemDataParcelas()[1].Prestacao, 126.32);   // 1200 × 0,1052631578947 in cents
    ASSERT_EQ(vistos.size(), 1);
    EXPECT_TRUE(vistos[0].texto("Corpo").contains(QStringLiteral("Índice da Prestação (PMT) ......:        0,10526316 ")));
    // The setting is changed to another case, so the check after closing shows that the close
    // itself stored P1.
    Settings::setUltimo(Settings::Processofin, "outro");
    j.clica("BitBtnSair");
    EXPECT_EQ(Settings::ultimo(Settings::Processofin), "P1");
}

// ---- the statement adds up, and the exports carry its figures ----

namespace {

// A printed amount ("1.080.025,20", "-30,00") in cents.
qint64 centavosImpressos(QString texto)
{
    // Dots are thousands separators. Removing them, the sign and the comma leaves cents, because
    // every amount has two decimals: "1.080.025,20" becomes 108002520 and "-30,00" becomes −3000.
    texto.remove(QLatin1Char('.'));
    const bool negativo = texto.startsWith(QLatin1Char('-'));
    texto.remove(QLatin1Char('-')).remove(QLatin1Char(','));
    bool ok = false;
    // On text that is not a number, toLongLong returns 0 and the expectation records a failure.
    const qint64 c = texto.toLongLong(&ok);
    EXPECT_TRUE(ok) << texto.toStdString();
    return negativo ? -c : c;
}

struct LinhaImpressa {
    int mes = 0;
    qint64 saldo = 0, prestacao = 0, amortizacao = 0, juros = 0;
};

// The schedule lines of a statement read back by pdftotext: the month, then the four amounts.
QVector<LinhaImpressa> linhasImpressas(const QString& texto)
{
    // A schedule line is a month of one to four digits followed by exactly four two-decimal
    // amounts. Titles and summary lines do not match and are skipped.
    static const QRegularExpression linha(QStringLiteral(
        R"(^\s*(\d{1,4})\s+(-?[\d.]+,\d\d)\s+(-?[\d.]+,\d\d)\s+(-?[\d.]+,\d\d)\s+(-?[\d.]+,\d\d)\s*$)"));
    QVector<LinhaImpressa> out;
    for (const QString& l : texto.split(QLatin1Char('\n'))) {
        const auto m = linha.match(l);
        if (m.hasMatch())
            out.append({m.captured(1).toInt(), centavosImpressos(m.captured(2)), centavosImpressos(m.captured(3)),
                        centavosImpressos(m.captured(4)), centavosImpressos(m.captured(5))});
    }
    return out;
}

// The amount printed after a summary label ("Total Juros", "Valor Financiado"); -1 (a failure) when absent.
qint64 totalImpresso(const QString& texto, const QString& rotulo)
{
    // The label is escaped so it matches literally. Between the label and the amount come one
    // space, the dot leader, ": R$" and padding.
    const QRegularExpression re(QRegularExpression::escape(rotulo) + QStringLiteral(R"( \.+: R\$\s+(-?[\d.]+,\d\d))"));
    const auto m = re.match(texto);
    EXPECT_TRUE(m.hasMatch()) << rotulo.toStdString();
    return m.hasMatch() ? centavosImpressos(m.captured(1)) : -1;
}

// A list chosen by the keyboard: the arrow pressed until the entry comes up.
void escolhePorTeclas(QComboBox* lista, int indice)
{
    foca(lista);
    // Only Down is pressed, at most ten times, so the target must lie at or after the current
    // entry and within ten steps.
    for (int vez = 0; vez < 10 && lista->currentIndex() < indice; ++vez)
        QTest::keyClick(lista, Qt::Key_Down);
    ASSERT_EQ(lista->currentIndex(), indice);
}

void clicaComOMouse(QWidget* janela, const char* nome)
{
    auto* b = filho<QAbstractButton>(janela, QString::fromLatin1(nome));
    // A button that is missing or disabled fails here instead of producing a click that does
    // nothing.
    ASSERT_TRUE(b && b->isEnabled()) << nome;
    // A real press and release, followed by event delivery, as a user's click would arrive.
    QTest::mouseClick(b, Qt::LeftButton);
    QApplication::processEvents();
}

struct CasoDemonstrativo {
    const char* nome;
    int plano;                 // 0 Price, 1 SAC, 2 GAUSS
    qint64 valorFinanciado4;   // as stored: ten-thousandths
    const char* taxa;
    const char* periodos;
    const char* inflacao;      // GAUSS only
    int carencia;              // 0 none, 1 interest paid, 2 interest added to the balance
    // linhas is periods + 1 without grace and periods + meses with grace: 360 + 6 = 366, 120 + 4 =
    // 124, 60 + 3 = 63.
    const char* meses;
    int linhas;
    // The figures of an independent computation in exact decimals.
    qint64 prestacao;          // the instalment of every payment row (Price, GAUSS); 0 for SAC
    // Totals are in cents. For Price360a3, 360 × 3.000,07 = 1.080.025,20, of which 980.025,20 is
    // interest on the 100.000,00 financed. For SAC600 the interest is 250.000,00 × 0,5 % × 601 / 2
    // = 375.625,00.
    qint64 totalPrestacao, totalJuros;
};

// Fixture for the statement cases; each case is one run through the window.
class DemonstrativoConfere : public ::testing::TestWithParam<CasoDemonstrativo> {};

} // namespace

// The statement of each kind of schedule, written to PDF through the window and read back: every row cross-foots
// (instalment = amortization + interest, and the balance before it less the amortization is its balance), every
// column sums to the total printed under it, the amortizations sum to the amount financed, the instalments are
// equal and the balance ends at 0,00. The export to a civil case sums to the statement's total and the workbook
// holds the statement's figures, row by row.
TEST_P(DemonstrativoConfere, ColunasSomamEExportacoesConferem)
{
    const CasoDemonstrativo c = GetParam();
    static const char* const tipos[] = {"PRICE", "SAC", "GAUSS"};
    Janela<TFormAtualizaFin> j([&] {
        executaSql("INSERT INTO PROCESSOFIN (Identificacao, Requerente) VALUES ('P1', 'Maria')");
        // The contract value is bound twice, as asset value and as financed amount, with no down
        // payment. 31/01/2020 is a month end.
        executaSql("INSERT INTO PARCELAFIN (Identificacao, Numero, ValorBem, ValorEntrada, ValorFinanciado, "
                   "TipoSistema, DataInicial) VALUES ('P1', 1, ?, 0, ?, ?, '2020-01-31')",
                   {c.valorFinanciado4, c.valorFinanciado4, QString::fromLatin1(tipos[c.plano])});
        executaSql("UPDATE PREFER SET Juros = 1, Cidade = 'Curitiba'");
        Settings::setUltimo(Settings::Processofin, "P1");
    });
    QList<Relatorio> vistos;
    VisualizadorGuard guarda([&](const Relatorio& r) { vistos.append(r); });
    // Choosing by keyboard goes through the same signals a user's choice fires.
    escolhePorTeclas(j.w->cbxPlano, c.plano);
    j.digita("EditPeriodos", QString::fromLatin1(c.periodos));
    j.digita("EditJuros", QString::fromLatin1(c.taxa));
    // The inflation box only applies to GAUSS.
    if (c.plano == 2)
        j.digita("EditInflacao", QString::fromLatin1(c.inflacao));
    if (c.carencia > 0) {
        escolhePorTeclas(j.w->CarenciaTipoComboBox, c.carencia);
        j.digita("EditMeses", QString::fromLatin1(c.meses));
    }
    clicaComOMouse(j.w, "BitBtnProcessar");
    ASSERT_EQ(vistos.size(), 1) << j.dialogs->messages().join(" | ").toStdString();
    ASSERT_EQ(j.w->MemDataParcelas().size(), c.linhas);

    const QString pasta = testsupport::newFolder("confere");
    j.dialogs->fileNames.enqueue(pasta + "/demonstrativo");
    clicaComOMouse(j.w, "BitBtnexportar");
    const QString pdf = testsupport::pdfText(pasta + "/demonstrativo.pdf");
    const QVector<LinhaImpressa> l = linhasImpressas(pdf);
    ASSERT_EQ(l.size(), c.linhas) << pdf.left(3000).toStdString();

    qint64 somaPrestacao = 0, somaAmortizacao = 0, somaJuros = 0;
    int naoCruzam = 0, saldoSemSequencia = 0;
    // Each printed row's month must equal its index, and the columns are summed. The two
    // cross-checks are counted rather than asserted, so a broken schedule gives one count instead
    // of hundreds of failures.
    for (int k = 0; k < l.size(); ++k) {
        EXPECT_EQ(l[k].mes, k);
        somaPrestacao += l[k].prestacao;
        somaAmortizacao += l[k].amortizacao;
        somaJuros += l[k].juros;
        naoCruzam += l[k].prestacao != l[k].amortizacao + l[k].juros;
        if (k > 0)
            saldoSemSequencia += l[k - 1].saldo - l[k].amortizacao != l[k].saldo;
    }
    EXPECT_EQ(naoCruzam, 0);
    EXPECT_EQ(saldoSemSequencia, 0);
    EXPECT_EQ(l.last().saldo, 0);
    // Stored in ten-thousandths, so dividing by 100 gives cents: 1000000000 becomes 10000000,
    // which is R$ 100.000,00.
    const qint64 financiado = c.valorFinanciado4 / 100;
    EXPECT_EQ(l[0].saldo, financiado);
    EXPECT_EQ(totalImpresso(pdf, "Valor Financiado"), financiado);
    EXPECT_EQ(totalImpresso(pdf, QStringLiteral("Total Prestação")), somaPrestacao);
    EXPECT_EQ(totalImpresso(pdf, QStringLiteral("Total Amortização")), somaAmortizacao);
    EXPECT_EQ(totalImpresso(pdf, "Total Juros"), somaJuros);
    EXPECT_EQ(somaAmortizacao, financiado);
    EXPECT_EQ(somaPrestacao, c.totalPrestacao);
    EXPECT_EQ(somaJuros, c.totalJuros);
    // The payment rows: equal instalments (Price, GAUSS), or amortizations within a cent of each other (SAC).
    const int primeiro = c.carencia > 0 ? QString::fromLatin1(c.meses).toInt() : 1;
    for (int k = primeiro; k < l.size(); ++k) {
        // SAC amortizations may differ by at most one cent. Price and GAUSS instalments must equal
        // the case's figure.
        if (c.plano == 1)
            EXPECT_LE(std::abs(l[k].amortizacao - l[primeiro].amortizacao), 1) << k;
        else
            EXPECT_EQ(l[k].prestacao, c.prestacao) << k;
    }

    // To a civil case, every row with its instalment: the entries sum to the statement's total.
    clicaComOMouse(j.w, "BitBtnExportarCorrecao");
    j.digita("EditNomeProcesso", QStringLiteral("Confere"));
    clicaComOMouse(j.w, "Button3");
    EXPECT_EQ(j.dialogs->lastMessage(), QStringLiteral("o Processo Confere foi criado com sucesso!!! "));
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM PARCELA WHERE Identificacao = 'Confere'"), c.linhas);
    // Entries are stored in ten-thousandths, hence the statement's cents times 100.
    EXPECT_EQ(valorSql("SELECT SUM(Valor) FROM PARCELA WHERE Identificacao = 'Confere'").toLongLong(),
              somaPrestacao * 100);

    // To a workbook: the same figures in every row.
    j.dialogs->fileNames.enqueue(pasta + "/planilha.xlsx");
    clicaComOMouse(j.w, "BitBtnExpExcel");
    int rc = -1;
    const QString lido = testsupport::run(
        "/usr/bin/python3",
        {"-c",
         "import sys,openpyxl\nws=openpyxl.load_workbook(sys.argv[1]).active\n"
         "for r in ws.iter_rows(values_only=True):\n  print('|'.join(str(v) for v in r[:6]))\n",
         pasta + "/planilha.xlsx"},
        &rc);
    ASSERT_EQ(rc, 0) << lido.toStdString();
    const QStringList planilha = lido.trimmed().split(QLatin1Char('\n'));
    ASSERT_EQ(planilha.size(), c.linhas);
    int diferentes = 0;
    for (int k = 0; k < l.size(); ++k) {
        const QStringList x = planilha[k].split(QLatin1Char('|'));
        // Cells hold text in the statement's format, so each parses with the same routine. The
        // month is compared as a number, and the date column is skipped.
        const bool igual = x.size() == 6 && x[0].toInt() == l[k].mes && centavosImpressos(x[2]) == l[k].saldo &&
                           centavosImpressos(x[3]) == l[k].prestacao && centavosImpressos(x[4]) == l[k].amortizacao &&
                           centavosImpressos(x[5]) == l[k].juros;
        // Only the first three mismatching rows are reported.
        if (!igual && diferentes++ < 3)
            ADD_FAILURE() << "row " << k << ": " << planilha[k].toStdString();
    }
}

// Price and SAC of the long terms that did not add up, a GAUSS of 30 years and one of ten months, and grace periods
// with the interest paid and with it added to the balance.
INSTANTIATE_TEST_SUITE_P(
    Casos, DemonstrativoConfere,
    ::testing::Values(
        CasoDemonstrativo{"Price360a3", 0, 1000000000, "3", "360", "", 0, "", 361, 300007, 108002520, 98002520},
        CasoDemonstrativo{"SAC600", 1, 2500000000, "0,5", "600", "", 0, "", 601, 0, 62562500, 37562500},
        CasoDemonstrativo{"Gauss360", 2, 1200000000, "1", "360", "0,5", 0, "", 361, 57775, 20799000, 8799000},
        CasoDemonstrativo{"Gauss10", 2, 10000000, "1", "10", "0", 0, "", 11, 10526, 105260, 5260},
        CasoDemonstrativo{"PriceJurosPagos", 0, 3000000000, "1,2345", "360", "", 1, "6", 366, 374875, 136806750,
                          106806750},
        CasoDemonstrativo{"SACCapitalizado", 1, 2500000000, "0,75", "120", "", 2, "4", 124, 0, 37167634, 12167634},
        CasoDemonstrativo{"PriceCapitalizado", 0, 500000000, "1,5", "60", "", 2, "3", 63, 130805, 7848300, 2848300}),
    [](const ::testing::TestParamInfo<CasoDemonstrativo>& i) { return std::string(i.param.nome); });

// ---- leasing register ----

namespace {
// Contract L1 in stored ten-thousandths: an asset of 10.000,00, 1.000,00 of VRG at sight, 12
// instalments, both rates 2 %, and a useful life of 5. It is recorded as the last leasing case, so
// the window opens on it.
void contratoLeasing()
{
    executaSql("INSERT INTO PROCESSOLEASING (Identificacao, Contrato, DataContrato, ValordoBem, ValorVRGVista, "
               "TarifaFinanciada, VidaUtilBem, QtdParcelas, JurosApropriar, JurosParcela) "
               "VALUES ('L1', 'C-77', '2015-01-15', 100000000, 10000000, 0, 5, 12, 20000, 20000)");
    Settings::setUltimo(Settings::ProcessoLEASING, "L1");
}
} // namespace

TEST(TFormProcessoLEASING, GeraImprimeEExporta)
{
    Janela<TFormProcessoLEASING> r(contratoLeasing);
    EXPECT_EQ(r.w->windowTitle(), QStringLiteral("Cadastro de Processos de Revisão de Cálculo de Leasing"));
    QTabWidget* tabs = r.w->paginas();
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(1), "Dados Cadastrais");
    EXPECT_EQ(tabs->tabText(2), "Parcelas");
    // The window opens on the registration page, with the period list on "Mensal" and L1 current.
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_EQ(r.x<QPushButton>("BotaoBuscaChave")->text(), "Apartamento");
    EXPECT_EQ(r.x<QToolButton>("BotaoExpExcel")->toolTip(), "Exportar Parcelas para o Excel");
    EXPECT_EQ(r.x<QToolButton>("BotaoImprimir")->toolTip(), "Imprimir Parcelas Leasing");
    EXPECT_EQ(r.w->ComboBoxPeriodo->currentText(), "Mensal");
    EXPECT_EQ(r.w->TableProcesso()->asString("Identificacao"), "L1");

    // Nothing to print yet.
    r.clica("BotaoImprimir");
    EXPECT_EQ(r.dialogs->lastMessage(), QStringLiteral("Não há parcelas a serem impressas"));

    r.clica("BtnGerarParcelas");
    EXPECT_EQ(r.dialogs->lastMessage(), "parcelas geradas com sucesso!!!");
    EXPECT_EQ(valorSql("SELECT COUNT(*) FROM PARCELALEASING WHERE Identificacao = 'L1'").toInt(), 25);
    // 90000000 is the 9.000,00 financed, and 7500000 is the monthly VRG of 750,00.
    EXPECT_EQ(valorSql("SELECT ValorFinanciado FROM PROCESSOLEASING").toLongLong(), 90000000);
    EXPECT_EQ(valorSql("SELECT VRGMensal FROM PROCESSOLEASING").toLongLong(), 7500000);
    // Read in ten-thousandths and rounded to cents: the 101,04 counter-instalment plus the 750,00
    // VRG gives the 851,04 instalment.
    EXPECT_EQ(Arredonda(valorSql("SELECT ContraPrestacaoMensal FROM PROCESSOLEASING").toLongLong() / 10000.0), 101.04);
    EXPECT_EQ(Arredonda(valorSql("SELECT ValorParcelaMensal FROM PROCESSOLEASING").toLongLong() / 10000.0), 851.04);
    EXPECT_EQ(r.x<QLineEdit>("EditVRGMensal")->text(), "750,00");
    EXPECT_EQ(r.w->TableParcela()->recordCount(), 25);
    EXPECT_EQ(r.w->TableParcela()->asString("Historico"), "ENTRADA");
    // Twice gives the same schedule.
    r.clica("BtnGerarParcelas");
    EXPECT_EQ(valorSql("SELECT COUNT(*) FROM PARCELALEASING").toInt(), 25);
    // 83350300 is 8.335,03, the balance after the first payment, the same as the first generation
    // gave.
    EXPECT_EQ(valorSql("SELECT Saldo FROM PARCELALEASING WHERE Historico = '1 Pagamento'").toLongLong(), 83350300);

    // The report, previewed, then written as PDF by the test.
    QList<Relatorio> vistos;
    {
        VisualizadorGuard guarda([&](const Relatorio& rel) { vistos.append(rel); });
        r.clica("BotaoImprimir");
    }
    ASSERT_EQ(vistos.size(), 1);
    const QString pasta = testsupport::newFolder("leas");
    ASSERT_TRUE(SaidaRelatorio::gravaPdf(vistos[0], pasta + "/l.pdf"));
    const QString pdf = testsupport::pdfText(pasta + "/l.pdf");
    EXPECT_TRUE(pdf.contains("C-77"));
    EXPECT_TRUE(pdf.contains("Periodicidade de pagamento: Mensal"));
    EXPECT_TRUE(pdf.contains("851,04"));
    // 15/01/2016 is the twelfth monthly payment after the contract of 15/01/2015.
    EXPECT_TRUE(pdf.contains("15/01/2016"));

    r.dialogs->fileNames.enqueue(pasta + "/leasing.xlsx");
    r.clica("BotaoExpExcel");
    EXPECT_EQ(r.dialogs->lastMessage(), QStringLiteral("Indices exportados com sucesso!!!\nArquivo gravado em:\n") +
                                            QDir::toNativeSeparators(pasta + "/leasing.xlsx"));
    int rc = -1;
    const QString lido = testsupport::run(
        "/usr/bin/python3",
        {"-c", "import sys,openpyxl\nws=openpyxl.load_workbook(sys.argv[1]).active\nprint(ws.max_row)\n"
               "print('|'.join(str(c.value) for c in ws[1]))\n",
         pasta + "/leasing.xlsx"},
        &rc);
    ASSERT_EQ(rc, 0);
    EXPECT_EQ(lido.trimmed().split('\n'), QStringList({"25", "ENTRADA|15/01/2015|1.000,00|0,00|9.000,00"}));

    // No instalments: refused, the schedule kept.
    executaSql("UPDATE PROCESSOLEASING SET QtdParcelas = 0");
    // refresh makes the window see the stored count of 0. Generation is then refused and the 25
    // rows stay.
    r.w->TableProcesso()->refresh();
    r.clica("BtnGerarParcelas");
    EXPECT_TRUE(r.dialogs->lastMessage().startsWith("Informe a Quantidade de Parcelas"));
    EXPECT_EQ(valorSql("SELECT COUNT(*) FROM PARCELALEASING").toInt(), 25);

    // Deleting the contract takes its rows, after the question (No keeps them).
    r.dialogs->answers.enqueue(false);
    r.clica("BotaoExcluir");
    // The question counts the contract's 25 rows.
    EXPECT_TRUE(r.dialogs->texts(ScriptedDialogs::Kind::Confirm).last().endsWith(QString::fromUtf8(" com 25 parcelas ?")));
    EXPECT_EQ(valorSql("SELECT COUNT(*) FROM PARCELALEASING").toInt(), 25);
    r.clica("BotaoExcluir");
    EXPECT_EQ(valorSql("SELECT COUNT(*) FROM PARCELALEASING").toInt(), 0);
    EXPECT_EQ(valorSql("SELECT COUNT(*) FROM PROCESSOLEASING").toInt(), 0);
}

TEST(TFormProcessoLEASING, TrimestralPelaLista)
{
    Janela<TFormProcessoLEASING> r([] {
        executaSql("INSERT INTO PROCESSOLEASING (Identificacao, DataContrato, ValordoBem, ValorVRGVista, QtdParcelas, "
                   "JurosApropriar, JurosParcela) VALUES ('T', '2015-03-10', 100000000, 10000000, 4, 20000, 20000)");
        Settings::setUltimo(Settings::ProcessoLEASING, "T");
    });
    // Quarterly from 10/03/2015, payments fall on the 10th, three months apart. A month-end row
    // closes the entry's month and each payment's month except the last, giving 1 + 2 × 4 = 9
    // rows.
    r.w->ComboBoxPeriodo->setCurrentText("Trimestral");
    r.clica("BtnGerarParcelas");
    QStringList datas;
    QSqlQuery q(Database::connection());
    q.exec("SELECT DataInicial FROM PARCELALEASING ORDER BY DataInicial");
    while (q.next())
        datas << q.value(0).toString();
    EXPECT_EQ(datas, QStringList({"2015-03-10", "2015-03-31", "2015-06-10", "2015-06-30", "2015-09-10", "2015-09-30",
                                  "2015-12-10", "2015-12-31", "2016-03-10"}));
}

namespace {
// The leasing report that "Imprimir" previews, written to a PDF and read back.
QString relatorioLeasingImpresso(Janela<TFormProcessoLEASING>& r, const QString& arquivo)
{
    // Returns an empty text when the preview did not fire exactly once or the PDF could not be
    // written, so the checks that expect text fail.
    QList<Relatorio> vistos;
    {
        VisualizadorGuard guarda([&](const Relatorio& rel) { vistos.append(rel); });
        r.clica("BotaoImprimir");
    }
    if (vistos.size() != 1 || !SaidaRelatorio::gravaPdf(vistos[0], arquivo))
        return {};
    return testsupport::pdfText(arquivo);
}
} // namespace

// The report states the generation the schedule came from: a period chosen or a contract value typed afterwards,
// without generating again, reaches no page; reopened, the window takes the period from the stored rows.
TEST(TFormProcessoLEASING, ImprimeOPeriodoEOContratoDaGeracao)
{
    const QString pasta = testsupport::newFolder("leasing-geracao");
    {
        Janela<TFormProcessoLEASING> r(contratoLeasing);
        QComboBox* periodo = r.w->ComboBoxPeriodo;
        r.foco(periodo);
        // One Down from "Mensal" selects "Trimestral". The first payment, a quarter after
        // 15/01/2015, lands on 15/04/2015.
        QTest::keyClick(periodo, Qt::Key_Down);
        ASSERT_EQ(periodo->currentText(), "Trimestral");
        r.clica("BtnGerarParcelas");
        ASSERT_EQ(r.dialogs->lastMessage(), "parcelas geradas com sucesso!!!");
        ASSERT_EQ(valorSql("SELECT DataInicial FROM PARCELALEASING WHERE Historico = '1 Pagamento'").toString(),
                  "2015-04-15");

        // Afterwards: another period, another value of the good, a corrected contract number.
        r.foco(periodo);
        QTest::keyClick(periodo, Qt::Key_Down);
        QTest::keyClick(periodo, Qt::Key_Down);
        ASSERT_EQ(periodo->currentText(), "Anual");
        r.digita("EditValordoBem", "20.000,00");
        r.digita("EditContrato", "C-78");
        r.foco(r.x<QLineEdit>("EditVidaUtilBem"));
        // Saving stores the new asset value and contract number but does not generate the schedule
        // again.
        r.clica("BotaoSalvar");
        ASSERT_EQ(valorSql("SELECT ValordoBem FROM PROCESSOLEASING").toLongLong(), 200000000);

        const QString pdf = relatorioLeasingImpresso(r, pasta + "/antes.pdf");
        EXPECT_TRUE(pdf.contains("Periodicidade de pagamento: Trimestral")) << pdf.toStdString();
        EXPECT_FALSE(pdf.contains("Anual"));
        // The report prints the period and asset value of the generation (10.000,00), but the
        // contract number as it is saved now.
        EXPECT_TRUE(pdf.contains("10.000,00"));
        EXPECT_FALSE(pdf.contains("20.000,00"));
        EXPECT_TRUE(pdf.contains("C-78"));
    }
    // A new window shows "Mensal"; the stored rows are quarterly.
    ScriptedDialogsGuard dialogs;
    auto* w = new TFormProcessoLEASING;
    mostraAtiva(w);
    QApplication::processEvents();
    // A fresh window resets the list to "Mensal". The report still reads "Trimestral", taken from
    // the spacing of the stored rows.
    EXPECT_EQ(w->ComboBoxPeriodo->currentText(), "Mensal");
    QList<Relatorio> vistos;
    {
        VisualizadorGuard guarda([&](const Relatorio& rel) { vistos.append(rel); });
        testsupport::clica<QAbstractButton>(w, "BotaoImprimir");
    }
    delete w;
    ASSERT_EQ(vistos.size(), 1);
    ASSERT_TRUE(SaidaRelatorio::gravaPdf(vistos[0], pasta + "/reaberta.pdf"));
    EXPECT_TRUE(testsupport::pdfText(pasta + "/reaberta.pdf").contains("Periodicidade de pagamento: Trimestral"));
}

TEST(TFormFinanciamento, ReabreNoUltimoProcessoECaixaVaziaMantemOValor)
{
    {
        Janela<TFormFinanciamento> r([] {
            executaSql("INSERT INTO PROCESSOFIN (Identificacao) VALUES ('A'), ('B'), ('C')");
            // ValorBem 50000 is 5,00 in ten-thousandths.
            executaSql("INSERT INTO PARCELAFIN (Identificacao, Numero, ValorBem, TipoSistema) VALUES ('B', 1, 50000, 'PRICE')");
        });
        // findKey moves to B, so B is the case the window records on leaving.
        r.w->TableProcesso()->findKey({"B"});
        r.w->paginas()->setCurrentIndex(TFormFinanciamento::PaginaPrice);
        // An emptied value box: the field keeps its value, and the message says so.
        r.digita("EditValorBemPRICE", "");
        r.foco(r.x<QLineEdit>("EditValorEntradaPRICE"));
        EXPECT_TRUE(r.dialogs->lastMessage().contains(QStringLiteral("não pode ficar vazio: o valor anterior foi mantido")))
            << r.dialogs->lastMessage().toStdString();
        EXPECT_DOUBLE_EQ(r.w->TableParcela()->asFloat("ValorBem"), 5);
        // The edit is cancelled so that leaving asks no save question.
        r.w->TableParcela()->cancel();
        r.clica("BotaoSair");
        EXPECT_EQ(Settings::ultimo(Settings::Processofin), "B");
    }
    ScriptedDialogsGuard dialogs;
    // This window is built outside the fixture, so the database is kept and the window has to
    // reopen on B from the stored setting.
    auto* w = new TFormFinanciamento;
    w->show();
    QApplication::setActiveWindow(w);
    QTest::qWaitForWindowActive(w);
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(w->TableProcesso()->asString("Identificacao"), "B");
    delete w;
}

// A rate of -100 % makes the instalment formula fail: the error is shown, nothing is written and the program goes
// on (the click goes through the application's event delivery, as a user's does).
TEST(TFormProcessoLEASING, TaxaDeMenos100MostraOErroEOProgramaContinua)
{
    Janela<TFormProcessoLEASING> r([] {
        contratoLeasing();
        // -1000000 is −100 % in ten-thousandths.
        executaSql("UPDATE PROCESSOLEASING SET JurosParcela = -1000000");
    });
    auto* botao = r.x<QPushButton>("BtnGerarParcelas");
    r.dialogs->clear();
    // mouseClick sends the click through the application's event delivery.
    QTest::mouseClick(botao, Qt::LeftButton);
    ASSERT_FALSE(r.dialogs->log.isEmpty());
    EXPECT_EQ(r.dialogs->log.last().icon, MsgIcon::Error);
    EXPECT_NE(r.dialogs->lastMessage(), "parcelas geradas com sucesso!!!");
    EXPECT_EQ(valorSql("SELECT COUNT(*) FROM PARCELALEASING").toInt(), 0);
    EXPECT_TRUE(r.w->isEnabled());
    // No busy cursor is left set after the failure.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The same window generates once the rate is sound.
    executaSql("UPDATE PROCESSOLEASING SET JurosParcela = 20000");
    // refresh reloads the stored rate, so the next click generates at 2 %.
    r.w->TableProcesso()->refresh();
    QTest::mouseClick(botao, Qt::LeftButton);
    EXPECT_EQ(r.dialogs->lastMessage(), "parcelas geradas com sucesso!!!");
    EXPECT_EQ(valorSql("SELECT COUNT(*) FROM PARCELALEASING").toInt(), 25);
}

// ---- leasing: the contract on screen, the rule of the boxes, the refusals ----

namespace {
// L1 on screen; OUTRO is a contract whose number reads "L1" and that holds a schedule edited by hand.
void doisContratosLeasing()
{
    // OUTRO's contract number equals L1's identifier, and its row 900 was written by hand.
    // Confusing identifier with contract number during generation would show up as that row
    // changing.
    contratoLeasing();
    executaSql("INSERT INTO PROCESSOLEASING (Identificacao, Contrato, DataContrato, ValordoBem, ValorVRGVista, "
               "QtdParcelas, JurosApropriar, JurosParcela) "
               "VALUES ('OUTRO', 'L1', '2010-06-01', 50000000, 0, 3, 10000, 10000)");
    executaSql("INSERT INTO PARCELALEASING (Identificacao, Numero, Tipo, DataInicial, Valor, Juros, DataJuros, Correcao, "
               "Historico, JurosApropriar, Saldo) VALUES ('OUTRO', 900, '1', '2010-06-01', 12345, 'S', '2010-06-01', 'S', "
               "'feito à mão', 0, 0)");
}

QString historicosDoOutro()
{
    // All of OUTRO's history texts, joined by '|'. Anything other than the single hand-written
    // text means rows were added or replaced.
    return valorSql("SELECT group_concat(Historico, '|') FROM PARCELALEASING WHERE Identificacao = 'OUTRO'").toString();
}
} // namespace

class LeasingOrdenado : public ::testing::TestWithParam<const char*> {};

TEST_P(LeasingOrdenado, GeraImprimeEExportaOContratoDaTela)
{
    Janela<TFormProcessoLEASING> r(doisContratosLeasing);
    ASSERT_EQ(r.w->TableProcesso()->asString("Identificacao"), "L1");
    r.w->paginas()->setCurrentIndex(RegistroBase::PaginaLocalizar);
    // Each parameter is one of the search page's buttons. After clicking it and returning to the
    // data page, L1 must still be current.
    r.clica(GetParam());
    r.w->paginas()->setCurrentIndex(RegistroBase::PaginaDados);
    ASSERT_EQ(r.w->TableProcesso()->asString("Identificacao"), "L1");

    // Generating twice stays on L1, and the second generation replaces the rows instead of adding
    // to them.
    for (int vez = 0; vez < 2; ++vez) {
        r.clica("BtnGerarParcelas");
        EXPECT_EQ(r.dialogs->lastMessage(), "parcelas geradas com sucesso!!!");
        EXPECT_EQ(r.w->TableProcesso()->asString("Identificacao"), "L1") << vez;
    }
    EXPECT_EQ(valorSql("SELECT COUNT(*) FROM PARCELALEASING WHERE Identificacao = 'L1'").toInt(), 25);
    EXPECT_EQ(historicosDoOutro(), QStringLiteral("feito à mão"));
    // OUTRO never had figures generated, so its VRGMensal is still NULL.
    EXPECT_TRUE(valorSql("SELECT VRGMensal FROM PROCESSOLEASING WHERE Identificacao = 'OUTRO'").isNull());

    QList<Relatorio> vistos;
    {
        VisualizadorGuard guarda([&](const Relatorio& rel) { vistos.append(rel); });
        r.clica("BotaoImprimir");
    }
    ASSERT_EQ(vistos.size(), 1);
    // valor0 is the report field holding the contract's identifier.
    EXPECT_EQ(vistos[0].texto("valor0"), "L1");

    const QString pasta = testsupport::newFolder("leasord");
    r.dialogs->fileNames.enqueue(pasta + "/l1.xlsx");
    r.clica("BotaoExpExcel");
    EXPECT_EQ(r.dialogs->lastMessage(), QStringLiteral("Indices exportados com sucesso!!!\nArquivo gravado em:\n") +
                                            QDir::toNativeSeparators(pasta + "/l1.xlsx"));
    int rc = -1;
    const QString lido = testsupport::run(
        "/usr/bin/python3",
        {"-c", "import sys,openpyxl\nws=openpyxl.load_workbook(sys.argv[1]).active\nprint(ws.max_row)\n"
               "print(ws['B1'].value)\n",
         pasta + "/l1.xlsx"},
        &rc);
    ASSERT_EQ(rc, 0);
    // B1 holds L1's contract date, not OUTRO's 01/06/2010.
    EXPECT_EQ(lido.trimmed().split('\n'), QStringList({"25", "15/01/2015"}));
    EXPECT_EQ(historicosDoOutro(), QStringLiteral("feito à mão"));
}

INSTANTIATE_TEST_SUITE_P(Ordens, LeasingOrdenado,
                         ::testing::Values("BotaoBuscaChave", "BotaoBuscaRequerente", "BotaoBuscaRequerido"));

TEST(TFormProcessoLEASING, TaxaDeQuatroCasasSobreviveAEdicao)
{
    Janela<TFormProcessoLEASING> r([] {
        contratoLeasing();
        executaSql("UPDATE PROCESSOLEASING SET JurosParcela = 12346, JurosApropriar = 120005");   // 1,2346 and 12,0005
    });
    auto* juros = r.x<QLineEdit>("EditJurosParcela");
    EXPECT_EQ(juros->text(), "1,2346");
    EXPECT_EQ(r.x<QLineEdit>("EditJurosApropriar")->text(), "12,0005");
    r.foco(juros);
    EXPECT_EQ(juros->text(), "1,2346");
    // One digit off and back: the rate is the same.
    juros->end(false);
    // The cursor is at the end, so Backspace removes the last digit.
    QTest::keyClick(juros, Qt::Key_Backspace);
    // The record follows the box while typing: without the last digit the rate is 1,234.
    EXPECT_DOUBLE_EQ(r.w->TableProcesso()->asFloat("JurosParcela"), 1.234);
    teclas(juros, "6");
    // A fifth decimal goes into the box and is refused, with a message, when the box is left.
    teclas(juros, "7");
    // The box accepts a fifth decimal while typing, and the limit is applied when the box is left.
    EXPECT_EQ(juros->text(), "1,23467");
    r.foco(r.x<QLineEdit>("EditContrato"));
    EXPECT_EQ(juros->text(), "1,2346");
    EXPECT_TRUE(r.dialogs->lastMessage().contains(QStringLiteral("no máximo 4 casas decimais")))
        << r.dialogs->lastMessage().toStdString();
    r.digita("EditContrato", "C-78");
    r.clica("BotaoSalvar");
    // After the refusal, saving stores the four-decimal rates unchanged, as 12346 and 120005.
    EXPECT_EQ(valorSql("SELECT JurosParcela FROM PROCESSOLEASING").toLongLong(), 12346);
    EXPECT_EQ(valorSql("SELECT JurosApropriar FROM PROCESSOLEASING").toLongLong(), 120005);
    EXPECT_EQ(valorSql("SELECT Contrato FROM PROCESSOLEASING").toString(), "C-78");
}

TEST(TFormProcessoLEASING, QuantidadeDeUmACemDigitadaOuGravada)
{
    Janela<TFormProcessoLEASING> r(contratoLeasing);
    r.clica("BtnGerarParcelas");
    ASSERT_EQ(valorSql("SELECT COUNT(*) FROM PARCELALEASING").toInt(), 25);
    // Typed: 0 and 101 are refused on saving; 1000 is refused when the box is left.
    for (const char* t : {"0", "101"}) {
        r.digita("EditQtdParcelas", t);
        r.clica("BotaoSalvar");
        EXPECT_EQ(r.dialogs->lastMessage(), MensagemQuantidadeParcelas()) << t;
        EXPECT_EQ(valorSql("SELECT QtdParcelas FROM PROCESSOLEASING").toInt(), 12) << t;
        // Cancel restores the record, so each value starts from the stored 12.
        r.clica("BotaoCancelar");
    }
    // Four digits are refused as soon as the box is left, and the box reverts to 12.
    r.digita("EditQtdParcelas", "1000");
    r.foco(r.x<QLineEdit>("EditContrato"));
    EXPECT_TRUE(r.dialogs->lastMessage().contains(QStringLiteral("no máximo 3 algarismos")))
        << r.dialogs->lastMessage().toStdString();
    EXPECT_EQ(r.x<QLineEdit>("EditQtdParcelas")->text(), "12");
    r.clica("BotaoCancelar");
    // Stored out of range (by an older version): generation refuses it and keeps the schedule.
    for (int n : {101, 1000, 0, -3}) {
        // Values written straight to storage bypass the box, so generation checks the range
        // itself.
        executaSql("UPDATE PROCESSOLEASING SET QtdParcelas = ?", {n});
        r.w->TableProcesso()->refresh();
        r.clica("BtnGerarParcelas");
        EXPECT_EQ(r.dialogs->lastMessage(), MensagemQuantidadeParcelas()) << n;
        EXPECT_EQ(valorSql("SELECT COUNT(*) FROM PARCELALEASING").toInt(), 25) << n;
    }
    EXPECT_TRUE(QuantidadeParcelasValida(1));
    EXPECT_TRUE(QuantidadeParcelasValida(100));
    EXPECT_FALSE(QuantidadeParcelasValida(101));
}

// The useful life of the good takes 0 to 100: 101 typed is refused on saving with a message naming the box.
TEST(TFormProcessoLEASING, VidaUtilDeZeroACemDigitada)
{
    Janela<TFormProcessoLEASING> r(contratoLeasing);
    // 999 has three digits and reaches the save, where the 0 to 100 range refuses it.
    for (const char* t : {"101", "999"}) {
        r.digita("EditVidaUtilBem", t);
        r.clica("BotaoSalvar");
        EXPECT_EQ(r.dialogs->lastMessage(), "Informe a Vida Util do bem (de 0 a 100) !!") << t;
        EXPECT_EQ(valorSql("SELECT VidaUtilBem FROM PROCESSOLEASING").toInt(), 5) << t;
        r.clica("BotaoCancelar");
    }
    // Both ends of the range are accepted and stored.
    for (const char* t : {"100", "0"}) {
        r.digita("EditVidaUtilBem", t);
        r.clica("BotaoSalvar");
        EXPECT_EQ(valorSql("SELECT VidaUtilBem FROM PROCESSOLEASING").toInt(), QString::fromLatin1(t).toInt()) << t;
    }
}

TEST(TFormProcessoLEASING, JurosDaParcelaDeMenosCemMostraOErroESegue)
{
    Janela<TFormProcessoLEASING> r(contratoLeasing);
    r.clica("BtnGerarParcelas");
    ASSERT_EQ(valorSql("SELECT COUNT(*) FROM PARCELALEASING").toInt(), 25);
    for (const char* t : {"-100", "-250,5"}) {
        r.digita("EditJurosParcela", t);
        // Generation refuses a rate that is not above −100, leaving the 25 rows and the 750,00 VRG
        // as they were.
        r.clica("BotaoSalvar");
        r.clica("BtnGerarParcelas");
        // Named by the box's own label, in Portuguese only.
        EXPECT_EQ(r.dialogs->lastMessage(), "\"Juros da Parcela\" deve ser maior que -100 !!");
        EXPECT_EQ(valorSql("SELECT COUNT(*) FROM PARCELALEASING").toInt(), 25) << t;
        EXPECT_EQ(valorSql("SELECT VRGMensal FROM PROCESSOLEASING").toLongLong(), 7500000);
    }
    // The same for the appropriation rate, whose compounding has no meaning there.
    r.digita("EditJurosParcela", "2");
    r.digita("EditJurosApropriar", "-100");
    r.clica("BotaoSalvar");
    r.clica("BtnGerarParcelas");
    EXPECT_TRUE(r.dialogs->lastMessage().contains("Juros a Apropriar"));
    // The window goes on: a sound rate generates again.
    r.digita("EditJurosApropriar", "2");
    // With the appropriation rate back at 2 %, generation succeeds, showing the refused attempts
    // left the window usable.
    r.clica("BotaoSalvar");
    r.clica("BtnGerarParcelas");
    EXPECT_EQ(r.dialogs->lastMessage(), "parcelas geradas com sucesso!!!");
    EXPECT_TRUE(r.w->isVisible());
}

TEST(TFormProcessoLEASING, ExpExcelSemParcelasRecusa)
{
    Janela<TFormProcessoLEASING> r(contratoLeasing);
    const QString pasta = testsupport::newFolder("leasvazio");
    r.dialogs->fileNames.enqueue(pasta + "/vazio.xlsx");
    r.clica("BotaoExpExcel");
    // The refusal is shown, and no success text appears among the messages.
    EXPECT_EQ(r.dialogs->lastMessage(), QStringLiteral("Não há parcelas a serem exportadas"));
    for (const QString& m : r.dialogs->messages())
        EXPECT_FALSE(m.startsWith(QStringLiteral("Indices exportados com sucesso!!!"))) << m.toStdString();
    EXPECT_FALSE(QFile::exists(pasta + "/vazio.xlsx"));
    EXPECT_EQ(r.dialogs->fileNames.size(), 1);   // no file was even asked for
}

// ---- leasing: contracts that cannot be leased are refused through the window, with nothing written ----

namespace {
// L1 without a schedule, and its asset value as a new contract would have it before the box took one.
void contratoLeasingSemValorDoBem()
{
    contratoLeasing();
    executaSql("UPDATE PROCESSOLEASING SET ValordoBem = NULL");
}

struct RecusaLeasing {
    const char* caixa;      // the box typed into, key by key
    const char* texto;
    const char* mensagem;   // the start of the refusal shown last
};
class LeasingRecusado : public ::testing::TestWithParam<RecusaLeasing> {};
} // namespace

TEST_P(LeasingRecusado, MensagemENenhumaLinhaGravada)
{
    const RecusaLeasing c = GetParam();
    Janela<TFormProcessoLEASING> r(contratoLeasingSemValorDoBem);
    // Types as a user does: focus, select all, delete, then one key per character, so each key's
    // handling applies.
    auto digita = [&](const char* caixa, const char* texto) {
        auto* e = r.x<QLineEdit>(caixa);
        r.foco(e);
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, QString::fromUtf8(texto));
    };
    // Every case except the asset-value one first gets a valid asset, so only the case's own box
    // is at fault.
    if (QString(c.caixa) != "EditValordoBem")
        digita("EditValordoBem", "10.000,00");
    digita(c.caixa, c.texto);
    r.dialogs->clear();
    QTest::mouseClick(r.x<QPushButton>("BtnGerarParcelas"), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_FALSE(r.dialogs->messages().isEmpty());
    EXPECT_TRUE(r.dialogs->lastMessage().startsWith(QString::fromUtf8(c.mensagem)))
        << r.dialogs->lastMessage().toStdString();
    EXPECT_FALSE(r.dialogs->messages().contains("parcelas geradas com sucesso!!!"));
    // removeDuplicates returns how many entries it removed, so 0 means no refusal was shown twice.
    EXPECT_EQ(r.dialogs->messages().removeDuplicates(), 0) << r.dialogs->messages().join(" | ").toStdString();
    EXPECT_EQ(valorSql("SELECT COUNT(*) FROM PARCELALEASING").toInt(), 0);
    EXPECT_EQ(r.x<QTableView>("GridParcelas")->model()->rowCount(), 0);
    // The contract's generated figures stay NULL because no generation took place.
    EXPECT_TRUE(valorSql("SELECT VRGMensal FROM PROCESSOLEASING").isNull());
    EXPECT_TRUE(valorSql("SELECT ContraPrestacaoMensal FROM PROCESSOLEASING").isNull());
    // Excel has nothing to export.
    const QString pasta = testsupport::newFolder("leasrecusa");
    r.dialogs->fileNames.enqueue(pasta + "/recusa.xlsx");
    r.clica("BotaoExpExcel");
    EXPECT_EQ(r.dialogs->lastMessage(), QStringLiteral("Não há parcelas a serem exportadas"));
    EXPECT_FALSE(QFile::exists(pasta + "/recusa.xlsx"));
}

// With an asset of 10.000,00, a VRG of 11.000,00 or 10.000,00 leaves nothing positive to finance.
// The huge asset value and the negative rates each get their own message, with the rate shown to
// at least two decimals.
INSTANTIATE_TEST_SUITE_P(
    Casos, LeasingRecusado,
    ::testing::Values(RecusaLeasing{"EditValorVRGVista", "11.000,00", "O Valor Financiado"},
                      RecusaLeasing{"EditValorVRGVista", "10.000,00", "O Valor Financiado"},
                      RecusaLeasing{"EditValordoBem", "99.999.999.999.999,99", "Informe o Valor do Bem"},
                      RecusaLeasing{"EditJurosParcela", "-99,9999", "Com \"Juros da Parcela\" de -99,9999 %"},
                      RecusaLeasing{"EditJurosParcela", "-5", "Com \"Juros da Parcela\" de -5,00 %"}));

// The quantity out of range is reported once, on saving or generating.
TEST(TFormProcessoLEASING, QuantidadeForaDaFaixaAvisadaUmaVez)
{
    Janela<TFormProcessoLEASING> r(contratoLeasing);
    // 101 is typed before each button, and exactly one message, the range message, must follow.
    for (const char* botao : {"BotaoSalvar", "BtnGerarParcelas"}) {
        r.digita("EditQtdParcelas", "101");
        r.dialogs->clear();
        QTest::mouseClick(r.x<QAbstractButton>(botao), Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(r.dialogs->messages(), QStringList{MensagemQuantidadeParcelas()}) << botao;
        EXPECT_EQ(valorSql("SELECT COUNT(*) FROM PARCELALEASING").toInt(), 0) << botao;
        // Cancel restores 12 before the next button is tried.
        r.clica("BotaoCancelar");
    }
}

// The leasing report adds up: after ENTRADA every balance is the one before it less the instalment plus the interest
// appropriated, the sums under the columns are the sums of the printed figures (the amortization being the
// instalments less the interest), the contract block's monthly instalment is the instalment of every payment row
// and its two parts; the workbook holds the report's figures.
TEST(TFormProcessoLEASING, RelatorioSomaEPlanilhaConfere)
{
    Janela<TFormProcessoLEASING> r([] {
        // L5: an asset of 87.654,32, 5.000,00 of VRG at sight, a financed fee of 321,09, a useful
        // life of 10, 60 instalments, and rates of 1,75 % and 1,80 %, dated on a month end.
        executaSql("INSERT INTO PROCESSOLEASING (Identificacao, Contrato, DataContrato, ValordoBem, ValorVRGVista, "
                   "TarifaFinanciada, VidaUtilBem, QtdParcelas, JurosApropriar, JurosParcela) "
                   "VALUES ('L5', 'C-5', '2019-03-31', 876543200, 50000000, 3210900, 10, 60, 17500, 18000)");
        Settings::setUltimo(Settings::ProcessoLEASING, "L5");
    });
    clicaComOMouse(r.w, "BtnGerarParcelas");
    ASSERT_EQ(r.dialogs->lastMessage(), "parcelas geradas com sucesso!!!");
    const QString pasta = testsupport::newFolder("leasing-soma");
    const QString pdf = relatorioLeasingImpresso(r, pasta + "/l5.pdf");
    // A report row is a date, then any history text, then three amounts: value, interest and
    // balance.
    static const QRegularExpression linha(QStringLiteral(
        R"(^\s*(\d\d/\d\d/\d{4})\s*(.*?)\s+(-?[\d.]+,\d\d)\s+(-?[\d.]+,\d\d)\s+(-?[\d.]+,\d\d)\s*$)"));
    struct Linha {
        QString data;
        qint64 valor, juros, saldo;
    };
    QVector<Linha> l;
    for (const QString& t : pdf.split(QLatin1Char('\n')))
        if (const auto m = linha.match(t); m.hasMatch())
            l.append({m.captured(1), centavosImpressos(m.captured(3)), centavosImpressos(m.captured(4)),
                      centavosImpressos(m.captured(5))});
    // 121 rows: ENTRADA, then a month-end row and a payment row for each of the 60 instalments.
    ASSERT_EQ(l.size(), 2 + 2 * 60 - 1) << pdf.left(3000).toStdString();
    qint64 somaValor = l[0].valor, somaJuros = l[0].juros;
    int naoCruzam = 0;
    for (int k = 1; k < l.size(); ++k) {
        // Each balance must be the previous one less the value paid plus the interest
        // appropriated.
        naoCruzam += l[k - 1].saldo - l[k].valor + l[k].juros != l[k].saldo;
        somaValor += l[k].valor;
        somaJuros += l[k].juros;
    }
    EXPECT_EQ(naoCruzam, 0);
    // 87.654,32 + 321,09 - 5.000,00 financed at the contract's date.
    EXPECT_EQ(l[0].saldo, 8297541);
    // The footer after "Amortização:" prints the amortization, the total value and the total
    // interest.
    const auto rodape = QRegularExpression(QStringLiteral(
                                               R"(Amortização:\s+(-?[\d.]+,\d\d)\s+(-?[\d.]+,\d\d)\s+(-?[\d.]+,\d\d))"))
                            .match(pdf);
    ASSERT_TRUE(rodape.hasMatch()) << pdf.right(2000).toStdString();
    EXPECT_EQ(centavosImpressos(rodape.captured(2)), somaValor);
    EXPECT_EQ(centavosImpressos(rodape.captured(3)), somaJuros);
    // The amortization is the total value less the total interest.
    EXPECT_EQ(centavosImpressos(rodape.captured(1)), somaValor - somaJuros);
    auto campo = [&](const char* rotulo) {
        const auto m = QRegularExpression(QString::fromUtf8(rotulo) + QStringLiteral(R"(\s+(-?[\d.]+,\d\d))")).match(pdf);
        EXPECT_TRUE(m.hasMatch()) << rotulo;
        return m.hasMatch() ? centavosImpressos(m.captured(1)) : -1;
    };
    const qint64 parcela = campo("Valor da Parcela Mensal");
    EXPECT_EQ(campo("VRG Mensal") + campo("Contrato de Prestação Mensal"), parcela);
    // Payment rows sit at the even indexes from 2, because row 1 is the first month-end row.
    for (int k = 2; k < l.size(); k += 2)
        EXPECT_EQ(l[k].valor, parcela) << k;

    r.dialogs->fileNames.enqueue(pasta + "/l5.xlsx");
    clicaComOMouse(r.w, "BotaoExpExcel");
    int rc = -1;
    // Columns 1 to 4 of each sheet row are date, value, interest and balance. Column 0, the
    // history, is skipped.
    const QString lido = testsupport::run(
        "/usr/bin/python3",
        {"-c",
         "import sys,openpyxl\nws=openpyxl.load_workbook(sys.argv[1]).active\n"
         "for r in ws.iter_rows(values_only=True):\n  print('|'.join(str(v) for v in r[1:5]))\n",
         pasta + "/l5.xlsx"},
        &rc);
    ASSERT_EQ(rc, 0) << lido.toStdString();
    const QStringList planilha = lido.trimmed().split(QLatin1Char('\n'));
    ASSERT_EQ(planilha.size(), l.size());
    for (int k = 0; k < l.size(); ++k) {
        const QStringList x = planilha[k].split(QLatin1Char('|'));
        ASSERT_EQ(x.size(), 4) << k;
        EXPECT_EQ(x[0], l[k].data) << k;
        EXPECT_EQ(centavosImpressos(x[1]), l[k].valor) << k;
        EXPECT_EQ(centavosImpressos(x[2]), l[k].juros) << k;
        EXPECT_EQ(centavosImpressos(x[3]), l[k].saldo) << k;
    }
}
