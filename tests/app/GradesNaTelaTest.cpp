// The grids as a user sees them at 1366x768: the entries grid of a register takes the page's free room and keeps
// the saved rows in view while a new one is typed; column titles are not cut.

#include <gtest/gtest.h>

#include "TelaTestSupport.h"
#include "TestSupport.h"
#include "app/Modules.h"
#include "db/Database.h"
#include "fgts/TFormAtualizaFGTS.h"
#include "frame/MenuRegistry.h"
#include "frame/TFormMenu.h"
#include "ui/AppState.h"
#include "ui/DbControls.h"
#include "ui/Dialogs.h"
#include "ui/TableOps.h"

#include <QApplication>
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
