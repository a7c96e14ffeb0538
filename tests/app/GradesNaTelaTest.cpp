// The grids as a user sees them at 1366x768: the entries grid of a register takes the page's free room and keeps
// the saved rows in view while a new one is typed; column titles are not cut.

#include <gtest/gtest.h>

#include "TelaTestSupport.h"
#include "TestSupport.h"
#include "app/Modules.h"
#include "db/Database.h"
#include "calculo/JanelaResultados.h"
#include "civil/GradeParcelasCivil.h"
#include "condominio/TFormAtualizaCONDO.h"
#include "fgts/TFormAtualizaFGTS.h"
#include "indices/JanelaIndiceBase.h"
#include "frame/MenuRegistry.h"
#include "frame/TFormMenu.h"
#include "ui/AppState.h"
#include "ui/DbControls.h"
#include "ui/Dialogs.h"
#include "ui/TableOps.h"

#include <QApplication>
#include <QStyle>
#include <memory>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace quintara;
using namespace telateste;

namespace {

void foto(QWidget* w, const QString& nome)
{
    if (qEnvironmentVariableIsSet("QUINTARA_FOTO"))
        w->grab().save(QStringLiteral("%1/%2.png").arg(qEnvironmentVariable("QUINTARA_FOTO"), nome));
}

// Rows of the view wholly or partly shown, and those rows' numbers.
QList<int> linhasVisiveis(QAbstractItemView* v)
{
    QList<int> out;
    const int n = v->model()->rowCount();
    for (int i = 0; i < n; ++i) {
        const QRect r = v->visualRect(v->model()->index(i, 0));
        if (r.isValid() && r.bottom() >= 0 && r.top() < v->viewport()->height())
            out << i;
    }
    return out;
}

// Column titles that do not fit their column.
QStringList titulosCortados(QTableView* v)
{
    QStringList out;
    QHeaderView* h = v->horizontalHeader();
    const QFontMetrics fm(h->font());
    for (int c = 0; c < h->count(); ++c) {
        if (h->isSectionHidden(c))
            continue;
        const QString t = v->model()->headerData(c, Qt::Horizontal).toString();
        // The text plus the margins the style gives a header section.
        if (fm.horizontalAdvance(t) + 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h) > h->sectionSize(c))
            out << t;
    }
    return out;
}

} // namespace

TEST(GradeParcelas, OcupaAPaginaEMostraAsLinhasGravadasDuranteADigitacao)
{
    novoPrograma();
    ScriptedDialogsGuard dialogs;
    {
        QSqlQuery q(Database::connection());
        ASSERT_TRUE(q.exec("INSERT INTO PROCESSO (Identificacao, Requerente) VALUES ('G-1', 'Ana')"));
        for (int i = 1; i <= 3; ++i)
            ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO PARCELA (Identificacao, Numero, Tipo, DataInicial, Valor, Juros, "
                                              "DataJuros, Correcao, Historico) VALUES ('G-1', %1, '1', '2024-0%1-10', "
                                              "1000000, 'S', '2024-0%1-10', 'S', 'Aluguel %1')")
                                   .arg(i)));
    }
    TFormMenu menu(pastaComSkin());
    menu.resize(Laptop);
    menu.show();
    menu.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&menu));
    processa();
    menu.formActivate();
    menu.executaItem("Processos");
    processa();
    ASSERT_FALSE(menu.mdiArea()->subWindowList().isEmpty());
    QWidget* registro = menu.mdiArea()->subWindowList().first()->widget();
    registro->findChild<QTabWidget*>("TabbedNotebookProcessos")->setCurrentIndex(2);
    processa();
    auto* grade = registro->findChild<DbGrid*>("GridParcelas");
    ASSERT_NE(grade, nullptr);

    // The page gives the grid its free room: nothing empty below it, and more rows than the case has are room for
    // the next ones.
    QWidget* pagina = grade->parentWidget();
    EXPECT_LE(pagina->height() - grade->geometry().bottom(), 16) << "empty band under the grid";
    EXPECT_GE(testsupport::linhasAVista(grade), 5) << "rows the grid has room for";
    EXPECT_EQ(linhasVisiveis(grade).size(), 3);
    foto(menu.mdiArea()->subWindowList().first(), "parcelas");

    // A new entry typed after the last one: the three saved rows stay in view with it.
    registro->findChild<QToolButton*>("BotaoUltimo")->click();
    QTest::mouseClick(registro->findChild<QToolButton*>("BotaoNovo"), Qt::LeftButton);
    QTest::keyClicks(nullptr, "10042024");
    processa();
    EXPECT_EQ(linhasVisiveis(grade).size(), 4) << "saved rows and the new one";
    foto(menu.mdiArea()->subWindowList().first(), "parcelas-nova");
    EXPECT_TRUE(titulosCortados(grade).isEmpty()) << titulosCortados(grade).join(", ").toStdString();
    registro->findChild<QToolButton*>("BotaoCancelar")->click();
    for (QMdiSubWindow* s : menu.mdiArea()->subWindowList())
        s->close();
    processa();
}

// The FGTS calculation's table chooser opens with room: its rows, the tables' whole names, and the rate box under
// it still in view without scrolling.
TEST(EscolhaDeTabelaFgts, AbreComAGradeOsNomesEATaxaAVista)
{
    novoPrograma();
    ScriptedDialogsGuard dialogs;
    TFormMenu menu(pastaComSkin());
    menu.resize(Laptop);
    menu.show();
    processa();
    menu.formActivate();
    abreJanelaFilha(JanelaFlag::Calculo, [](QWidget* p) -> QWidget* { return new TFormAtualizaFGTS(p); }, 0, 195);
    processa();
    ASSERT_FALSE(menu.mdiArea()->subWindowList().isEmpty());
    QMdiSubWindow* sub = menu.mdiArea()->subWindowList().last();
    auto* botao = sub->findChild<QPushButton*>("BitBtnTabela");
    ASSERT_NE(botao, nullptr);
    QTest::mouseClick(botao, Qt::LeftButton);
    processa();
    processa();
    auto* grade = sub->findChild<DbGrid*>("DBGridTabela");
    ASSERT_TRUE(grade && grade->isVisible());
    EXPECT_GE(testsupport::linhasAVista(grade), 8) << "rows of the chooser";
    // Every table's name fits its column.
    const QFontMetrics fm(grade->font());
    int nomeMaisLongo = 0;
    for (int i = 0; i < grade->model()->rowCount(); ++i)
        nomeMaisLongo = std::max(nomeMaisLongo, fm.horizontalAdvance(grade->cellText(i, 1)));
    EXPECT_GE(grade->columnWidth(1), nomeMaisLongo + 6);
    EXPECT_LE(grade->columnViewportPosition(1) + grade->columnWidth(1), grade->viewport()->width() + 1)
        << "the name column is inside the grid";
    EXPECT_TRUE(titulosCortados(grade).isEmpty());
    // The rate box under it is seen: inside the window's visible part, not scrolled away.
    auto* taxa = sub->findChild<QWidget*>("GroupBoxJuros");
    ASSERT_NE(taxa, nullptr);
    const QRect visivel(sub->widget()->mapToGlobal(QPoint(0, 0)), sub->widget()->size());
    const QRect rTaxa(taxa->mapToGlobal(QPoint(0, 0)), taxa->size());
    EXPECT_TRUE(visivel.contains(rTaxa)) << "rate box at " << rTaxa.y() << ".." << rTaxa.bottom() << ", window to "
                                         << visivel.bottom();
    foto(sub, "fgts-tabela");
    for (QMdiSubWindow* s : menu.mdiArea()->subWindowList())
        s->close();
    processa();
}

namespace {

// Whether the row is wholly inside the view's visible area.
bool linhaAVista(QAbstractItemView* v, int linha)
{
    const QRect r = v->visualRect(v->model()->index(linha, 0));
    return r.isValid() && v->viewport()->rect().contains(QRect(0, r.top(), 1, r.height()));
}

// Whether the column is wholly inside the grid's visible width and as wide as its title.
bool colunaInteira(QTableView* v, int coluna)
{
    QHeaderView* h = v->horizontalHeader();
    const int largura = QFontMetrics(h->font()).horizontalAdvance(v->model()->headerData(coluna, Qt::Horizontal).toString()) +
                        2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
    return v->columnWidth(coluna) >= largura &&
           v->columnViewportPosition(coluna) + v->columnWidth(coluna) <= v->viewport()->width();
}

// Whether the widget shows in the main window's area without scrolling it.
bool naAreaVisivel(TFormMenu& menu, const QWidget* w)
{
    const QWidget* area = menu.mdiArea()->viewport();
    return w->isVisible() &&
           QRect(area->mapToGlobal(QPoint(0, 0)), area->size()).contains(QRect(w->mapToGlobal(QPoint(0, 0)), w->size()));
}

struct Programa {
    ScriptedDialogsGuard dialogs;
    TFormMenu menu{pastaComSkin()};
    Programa()
    {
        menu.resize(Laptop);
        menu.show();
        processa();
        menu.formActivate();
    }
    ~Programa()
    {
        for (QMdiSubWindow* s : menu.mdiArea()->subWindowList())
            s->close();
        processa();
    }
    QWidget* abre(const char* item)
    {
        menu.executaItem(QString::fromUtf8(item));
        processa();
        return ultimaJanela(menu);
    }
};

} // namespace

// The FGTS entries: the grid has room for several rows, and the saved ones stay in view while the next is typed.
TEST(GradeParcelasFgts, MostraAsLinhasGravadasDuranteADigitacao)
{
    novoPrograma();
    ASSERT_TRUE(testsupport::executaSql("INSERT INTO PROCESSOFGTS (Identificacao, NroConta, TipoCalculo, Registrodia10) "
                                        "VALUES ('F-1', '1', 0, 'N')"));
    for (int i = 1; i <= 3; ++i)
        ASSERT_TRUE(testsupport::executaSql(
            QStringLiteral("INSERT INTO PARCELAFGTS (Identificacao, Numero, Tipo, DataInicial, Valor, Juros, DataJuros, "
                           "Correcao, Historico) VALUES ('F-1', %1, '1', '2024-0%1-10', 1000000, 'S', '2024-0%1-10', 'S', "
                           "'DEPOSITO')")
                .arg(i)));
    Programa p;
    QWidget* registro = p.abre("F. G. T. S");
    ASSERT_NE(registro, nullptr);
    auto* abas = registro->findChild<QTabWidget*>();
    abas->setCurrentWidget(registro->findChild<QWidget*>("lancamentos"));
    processa();
    auto* grade = registro->findChild<DbGrid*>("GridParcelas");
    ASSERT_TRUE(grade && grade->isVisible());
    EXPECT_GE(testsupport::linhasAVista(grade), 5) << "rows the grid has room for";
    QTest::mouseClick(registro->findChild<QToolButton*>("BotaoUltimo"), Qt::LeftButton);
    QTest::mouseClick(registro->findChild<QToolButton*>("BotaoNovo"), Qt::LeftButton);
    QTest::keyClicks(nullptr, "10042024");
    processa();
    ASSERT_EQ(grade->model()->rowCount(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(linhaAVista(grade, i)) << "row " << i;
    foto(registro, "fgts-parcelas");
    registro->findChild<QToolButton*>("BotaoCancelar")->click();
}

// The index window: the tables grid shows its "Tipo" column whole, and the values grid keeps the current row in view
// (the first, the last, a new one).
TEST(GradesDeIndices, TipoInteiroELinhaAtualAVista)
{
    novoPrograma();
    Programa p;
    auto* janela = qobject_cast<JanelaIndiceBase*>(p.abre("Índices"));
    ASSERT_NE(janela, nullptr);
    auto* tabelas = janela->findChild<DbGrid*>("DBGridTabelas");
    ASSERT_TRUE(tabelas && tabelas->isVisible());
    EXPECT_TRUE(colunaInteira(tabelas, 2)) << "Tipo: " << tabelas->columnViewportPosition(2) << "+"
                                           << tabelas->columnWidth(2) << " in " << tabelas->viewport()->width();
    EXPECT_TRUE(colunaInteira(tabelas, 0));

    ASSERT_TRUE(janela->tableTabela()->findKey({2}));   // TR: hundreds of months
    auto* abas = janela->findChild<QTabWidget*>();
    abas->setCurrentWidget(janela->findChild<QWidget*>("TabSheetIndices"));
    processa();
    auto* valores = janela->findChild<DbGrid*>("DBGridIndices");
    ASSERT_TRUE(valores && valores->isVisible());
    ASSERT_GT(valores->model()->rowCount(), 100);
    EXPECT_TRUE(linhaAVista(valores, valores->currentIndex().row())) << "on opening the page: row "
                                                                     << valores->currentIndex().row();
    for (const char* botao : {"BotaoUltimo", "BotaoPrimeiro", "BotaoUltimo", "BotaoNovo"}) {
        QTest::mouseClick(janela->findChild<QToolButton*>(botao), Qt::LeftButton);
        processa();
        const int atual = valores->currentIndex().row();
        EXPECT_EQ(atual, std::string(botao) == "BotaoPrimeiro" ? 0 : valores->model()->rowCount() - 1) << botao;
        EXPECT_TRUE(linhaAVista(valores, atual)) << botao << ": row " << atual;
        const QRect r = valores->visualRect(valores->model()->index(atual, 0));
        const QRect global(valores->viewport()->mapToGlobal(r.topLeft()), r.size());
        const QWidget* area = p.menu.mdiArea()->viewport();
        EXPECT_TRUE(QRect(area->mapToGlobal(QPoint(0, 0)), area->size()).contains(global))
            << botao << ": row " << atual << " on the screen at " << global.y() << ", area to "
            << area->mapToGlobal(QPoint(0, area->height())).y();
    }
    foto(janela, "indices-novo");
    janela->findChild<QToolButton*>("BotaoCancelar")->click();
}

// "Parcelas Calculadas": each column is as wide as its widest text ("Principal", "Deduções", a large amount).
TEST(GradeResultados, ColunasCabemOsTextos)
{
    novoPrograma();
    std::vector<ResultadoParcela> linhas(3);
    linhas[0] = {QStringLiteral("Principal"), QDate(2024, 1, 10), 1000, true, 12.5, true, 3.25, QStringLiteral("Aluguel")};
    linhas[1] = {QStringLiteral("Deduções"), QDate(2024, 2, 10), 123456789.12, true, 1234567.89, false, 0, QString()};
    linhas[2] = {QStringLiteral("Custas"), QDate(2024, 3, 10), 50, false, 0, false, 0, QStringLiteral("Guia")};
    std::unique_ptr<JanelaResultados> j(NovaGradeParcelasCivil(QStringLiteral("P-1"), linhas, QDate(2024, 12, 1), nullptr));
    j->show();
    processa();
    QTableView* grade = j->grade();
    const QFontMetrics fm(grade->font());
    for (int c = 0; c + 1 < grade->model()->columnCount(); ++c)
        for (int i = 0; i < grade->model()->rowCount(); ++i) {
            const QString t = grade->model()->index(i, c).data().toString();
            EXPECT_GE(grade->columnWidth(c), fm.horizontalAdvance(t) + 6) << "\"" << t.toStdString() << "\"";
        }
    foto(j.get(), "parcelas-calculadas");
}

// The condominium calculation at 1366x768: the totals are in view without scrolling.
TEST(CalculoCondominio, TotaisAVistaSemRolar)
{
    novoPrograma();
    Programa p;
    QWidget* janela = abreCalculo<TFormAtualizaCONDO>()(p.menu);
    processa();
    ASSERT_NE(janela, nullptr);
    for (const char* nome : {"TotalLabel", "LabelTotalGeral", "BitBtnProcessar"}) {
        auto* w = janela->findChild<QWidget*>(nome);
        ASSERT_NE(w, nullptr) << nome;
        EXPECT_TRUE(naAreaVisivel(p.menu, w)) << nome << " at " << w->mapTo(janela, QPoint(0, 0)).y() << "+"
                                              << w->height() << ", area " << p.menu.mdiArea()->viewport()->height()
                                              << ", window " << janela->height();
    }
    foto(p.menu.mdiArea()->subWindowList().last(), "condominio");
}

// A new civil entry: the interest date beside the start date follows it as soon as a whole date is typed, before the
// box is left.
TEST(ParcelaCivilNova, DataDosJurosSegueADataDigitada)
{
    ASSERT_TRUE(programaComUmCaso());
    Programa p;
    QWidget* registro = p.abre("Processos");
    ASSERT_NE(registro, nullptr);
    registro->findChild<QTabWidget*>("TabbedNotebookProcessos")->setCurrentIndex(2);
    processa();
    QTest::mouseClick(registro->findChild<QToolButton*>("BotaoNovo"), Qt::LeftButton);
    processa();
    auto* data = registro->findChild<QLineEdit*>("EditDataInicial");
    ASSERT_TRUE(data && data->hasFocus());
    QTest::keyClicks(data, "10042024");
    processa();
    ASSERT_TRUE(data->hasFocus());
    EXPECT_EQ(registro->findChild<QLineEdit*>("EditDataJuros")->text(), "10/04/2024");
    registro->findChild<QToolButton*>("BotaoCancelar")->click();
}
