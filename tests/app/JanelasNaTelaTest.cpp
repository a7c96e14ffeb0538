#include <gtest/gtest.h>

#include "TelaTestSupport.h"
#include "TestSupport.h"
#include "app/Modules.h"
#include "db/Database.h"
#include "db/Settings.h"
#include "ui/TableOps.h"
#include "beneficio/TFormAtualizaCJF.h"
#include "condominio/TFormAtualizaCONDO.h"
#include "frame/MenuRegistry.h"
#include "frame/TFormMenu.h"
#include "indices/TFormIndiceCJF.h"
#include "indices/TFormIndicePoupanca.h"
#include "fgts/TFormAtualizaFGTS.h"
#include "financiamento/TFormAtualizaFin.h"
#include "poupanca/TFormAtualizaPoup.h"
#include "ui/AppState.h"
#include "ui/Dialogs.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QLayout>
#include <QLineEdit>
#include <QSqlQuery>
#include <QToolButton>
#include <QTabWidget>
#include <QApplication>
#include <QTest>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <optional>

using namespace quintara;
using namespace telateste;

namespace {

// What the screen shows (under a real display server), or the window drawn by itself.
QPixmap foto(QWidget& janela)
{
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        QTest::qWait(200);
        return QGuiApplication::primaryScreen()->grabWindow(0);
    }
    return janela.grab();
}

QRect globalRect(const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

// The part of the screen through which a widget can be seen: its ancestors' rectangles up to the MDI viewport.
// A scroll area on the way can bring any of its content into view, so above it only the scroll area counts.
QString fora(const QWidget* w, const QWidget* viewport)
{
    QRect r = globalRect(w);
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        if (auto* area = qobject_cast<const QScrollArea*>(p->parentWidget() ? p->parentWidget()->parentWidget() : nullptr);
            area && area->widget() == p) {
            // Content of a scroll area: reachable as long as it is inside the content, and the area itself is seen.
            if (!globalRect(p).contains(r))
                return QStringLiteral("fora do conteúdo rolável");
            r = globalRect(area);
            p = area;
            continue;
        }
        if (p == viewport)
            return globalRect(viewport).contains(r) ? QString() : QStringLiteral("fora da área visível");
        if (!globalRect(p).contains(r))
            return QStringLiteral("cortado por %1 (%2)").arg(p->objectName(), QString::fromLatin1(p->metaObject()->className()));
    }
    return QString();
}

QStringList inalcancaveis(QMdiSubWindow* sub, const QWidget* viewport)
{
    QStringList out;
    const QList<QWidget*> ws = sub->widget()->findChildren<QWidget*>();
    for (QWidget* w : ws) {
        if (!w->isVisible() || w->isWindow() || w->width() <= 0 || w->height() <= 0)
            continue;
        // The inner parts of Qt's own compound widgets are theirs to place.
        if (w->objectName().startsWith(QLatin1String("qt_")) || w->parentWidget()->objectName().startsWith(QLatin1String("qt_")))
            continue;
        const QString porque = fora(w, viewport);
        if (!porque.isEmpty())
            out << QStringLiteral("%1 %2 %3: %4")
                       .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(),
                            QString::number(globalRect(w).bottom()), porque);
    }
    return out;
}

struct Janela {
    const char* nome;
    std::function<void(TFormMenu&)> abre;
    QSize projetado = {};   // the client size the window is designed at, if it has one
};
void PrintTo(const Janela& j, std::ostream* os) { *os << j.nome; }

bool noLayout(const QLayout* l, const QWidget* w)
{
    for (int i = 0; l && i < l->count(); ++i) {
        QLayoutItem* it = l->itemAt(i);
        if (it->widget() == w || (it->layout() && noLayout(it->layout(), w)))
            return true;
    }
    return false;
}

// Pairs of visible widgets that a layout places side by side but that cover each other.
QStringList sobrepostos(const QWidget* raiz)
{
    QStringList out;
    QList<const QWidget*> todos{raiz};
    for (const QWidget* w : raiz->findChildren<QWidget*>())
        todos << w;
    for (const QWidget* pai : todos) {
        if (!pai->isVisible() || !pai->layout())
            continue;
        QList<const QWidget*> filhos;
        for (const QWidget* f : pai->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (f->isVisible() && !f->isWindow() && noLayout(pai->layout(), f))
                filhos << f;
        for (int i = 0; i < filhos.size(); ++i)
            for (int j = i + 1; j < filhos.size(); ++j)
                if (filhos[i]->geometry().intersects(filhos[j]->geometry()))
                    out << QStringLiteral("%1 '%2' sobre %3 '%4'")
                               .arg(QString::fromLatin1(filhos[i]->metaObject()->className()), filhos[i]->objectName(),
                                    QString::fromLatin1(filhos[j]->metaObject()->className()), filhos[j]->objectName());
    }
    return out;
}

struct Painel {
    const char* nome;
    std::function<void(TFormMenu&)> abre;
    const char* botao;    // what the user clicks
    const char* painel;   // what opens
    const char* pagina;   // the page of a tab widget the button is on, if any
    std::function<void(QWidget*)> antes = {};   // what the user does before (a run, for the export)
};
void PrintTo(const Painel& p, std::ostream* os) { *os << p.nome; }

} // namespace

class JanelasNaTela : public ::testing::TestWithParam<Janela> {};

TEST_P(JanelasNaTela, CadaControleAlcancavelNumNotebook)
{
    testsupport::freshDatabase();
    ScriptedDialogsGuard dialogs;
    AppState::instance().reset();
    registerModules();
    TFormMenu menu(pastaComSkin());
    menu.resize(Laptop);
    menu.show();
    processa();
    menu.formActivate();
    GetParam().abre(menu);
    processa();
    ASSERT_FALSE(menu.mdiArea()->subWindowList().isEmpty()) << GetParam().nome;
    QMdiSubWindow* sub = menu.mdiArea()->subWindowList().last();
    const QWidget* viewport = menu.mdiArea()->viewport();
    EXPECT_TRUE(QRect(QPoint(0, 0), viewport->size()).contains(sub->geometry()))
        << GetParam().nome << " " << sub->geometry().width() << "x" << sub->geometry().height() << " em "
        << viewport->width() << "x" << viewport->height();
    // A window with a designed size opens at that size or smaller.
    if (const QSize projetado = GetParam().projetado; projetado.isValid()) {
        const QSize cliente = sub->widget()->size();
        EXPECT_LE(cliente.width(), projetado.width()) << GetParam().nome;
        EXPECT_LE(cliente.height(), projetado.height()) << GetParam().nome;
    }
    // The frame holds the window without empty bands around it, even a window of fixed size whose layout would
    // like more room.
    const QWidget* janela = sub->widget();
    EXPECT_LE(sub->height() - janela->height(), janela->y() + janela->x() + 2) << GetParam().nome;
    EXPECT_LE(sub->width() - janela->width(), 2 * janela->x() + 2) << GetParam().nome;
    const QStringList problemas = inalcancaveis(sub, viewport);
    EXPECT_TRUE(problemas.isEmpty()) << GetParam().nome << ":\n" << problemas.join('\n').toStdString();
    if (qEnvironmentVariableIsSet("QUINTARA_FOTO"))
        foto(menu).save(QStringLiteral("%1/%2.png").arg(qEnvironmentVariable("QUINTARA_FOTO"), GetParam().nome));
    for (QMdiSubWindow* s : menu.mdiArea()->subWindowList())
        s->close();
    processa();
}

namespace {
std::function<void(TFormMenu&)> item(const char* texto)
{
    return [texto](TFormMenu& m) { m.executaItem(QString::fromUtf8(texto)); };
}
template <class T> std::function<void(TFormMenu&)> calculo()
{
    return [](TFormMenu&) { abreJanelaFilha(JanelaFlag::Calculo, [](QWidget* p) -> QWidget* { return new T(p); }, 0, 195); };
}
} // namespace

INSTANTIATE_TEST_SUITE_P(
    Menu, JanelasNaTela,
    ::testing::Values(Janela{"Indices", item("Índices")}, Janela{"Processos", item("Processos")},
                      Janela{"Calculos", item("Cálculos")},
                      Janela{"CorrecaoDeDebitos", item("Correção de Débitos")},
                      Janela{"Poupanca", item("Cardeneta Poupança")}, Janela{"Financiamento", item("Financiamento")},
                      Janela{"Previdenciario", item("Calc. Previdenciário")}, Janela{"Condominio", item("Condomínio")},
                      Janela{"Leasing", item("Contrato de Leasing")}, Janela{"FGTS", item("F. G. T. S")},
                      Janela{"IndiceCJF", [](TFormMenu&) { TFormIndiceCJF::abre(); }},
                      Janela{"IndicePoupanca", [](TFormMenu&) { TFormIndicePoupanca::abre(); }},
                      Janela{"CalculoCondominio", [](TFormMenu&) { AbreAtualizaCONDO(); }},
                      Janela{"CalculoPrevidenciario", calculo<TFormAtualizaCJF>()},
                      Janela{"CalculoFGTS", calculo<TFormAtualizaFGTS>(), QSize(600, 240)},
                      Janela{"CalculoPoupanca", calculo<TFormAtualizaPoup>()},
                      Janela{"CalculoFinanciamento", calculo<TFormAtualizaFin>()}),
    [](const ::testing::TestParamInfo<Janela>& i) { return std::string(i.param.nome); });

class PaineisComEspaco : public ::testing::TestWithParam<Painel> {};

TEST_P(PaineisComEspaco, AbremSemEspremerNemSobrepor)
{
    const Painel& p = GetParam();
    testsupport::freshDatabase();
    ScriptedDialogsGuard dialogs;
    AppState::instance().reset();
    registerModules();
    TFormMenu menu(pastaComSkin());
    menu.resize(Laptop);
    menu.show();
    processa();
    menu.formActivate();
    if (p.antes) {
        QSqlQuery q(Database::connection());
        ASSERT_TRUE(q.exec("INSERT INTO PROCESSO (Identificacao, Requerente, Requerido) VALUES ('PDF-1', 'Ana', 'Beto')"));
        Settings::setUltimo(Settings::Processo, "PDF-1");
    }
    p.abre(menu);
    processa();
    ASSERT_FALSE(menu.mdiArea()->subWindowList().isEmpty());
    QMdiSubWindow* sub = menu.mdiArea()->subWindowList().first();
    if (p.antes) {
        p.antes(sub->widget());
        processa();
    }
    // The window of the button (a run may have opened another one over it).
    for (QMdiSubWindow* s : menu.mdiArea()->subWindowList())
        if (s->findChild<QAbstractButton*>(p.botao))
            sub = s;
    menu.mdiArea()->setActiveSubWindow(sub);
    if (*p.pagina) {
        auto* pagina = sub->findChild<QWidget*>(p.pagina);
        ASSERT_NE(pagina, nullptr);
        auto* abas = sub->findChild<QTabWidget*>();
        ASSERT_NE(abas, nullptr);
        abas->setCurrentWidget(pagina);
        processa();
    }
    auto* botao = sub->findChild<QAbstractButton*>(p.botao);
    ASSERT_NE(botao, nullptr);
    botao->setEnabled(true);   // some only after a run; the room is what is checked here
    botao->click();
    processa();
    ASSERT_TRUE(sub->isVisible());
    processa();
    processa();
    auto* painel = sub->findChild<QWidget*>(p.painel);
    ASSERT_NE(painel, nullptr);
    ASSERT_TRUE(painel->isVisible());
    // Given at least the room it asks for.
    EXPECT_GE(painel->height(), painel->minimumSizeHint().height()) << p.nome;
    EXPECT_GE(painel->height(), std::min(painel->sizeHint().height(), painel->maximumHeight())) << p.nome;
    // In view: a window whose content scrolls brings the panel into sight.
    processa();
    if (auto* rolagem = sub->findChild<QScrollArea*>("RolagemJanela"))
        EXPECT_TRUE(globalRect(rolagem->viewport()).contains(globalRect(painel).topLeft())) << p.nome;
    const QStringList cobre = sobrepostos(sub->widget());
    EXPECT_TRUE(cobre.isEmpty()) << p.nome << ":\n" << cobre.join('\n').toStdString();
    const QStringList foraDeAlcance = inalcancaveis(sub, menu.mdiArea()->viewport());
    EXPECT_TRUE(foraDeAlcance.isEmpty()) << p.nome << ":\n" << foraDeAlcance.join('\n').toStdString();
    if (qEnvironmentVariableIsSet("QUINTARA_FOTO"))
        foto(menu).save(QStringLiteral("%1/%2.png").arg(qEnvironmentVariable("QUINTARA_FOTO"), p.nome));
    for (QMdiSubWindow* s : menu.mdiArea()->subWindowList())
        s->close();
    processa();
}

INSTANTIATE_TEST_SUITE_P(
    Janelas, PaineisComEspaco,
    ::testing::Values(Painel{"CivilExportarPdf", item("Cálculos"), "BitBtnExportarPdf", "Panel7", "",
                             [](QWidget* w) {
                                 auto* data = w->findChild<QLineEdit*>("MaskEditUltima");
                                 data->clear();
                                 data->setText("15/10/2024");
                                 w->findChild<QAbstractButton*>("BitBtnProcessar")->click();
                             }},
                      Painel{"PoupancaLeiaMais", calculo<TFormAtualizaPoup>(), "BitBtnLeiaMais", "PanelLeiaMais", ""},
                      Painel{"IndiceCJFAjuda", [](TFormMenu&) { TFormIndiceCJF::abre(); }, "ButtonAjuda", "PanelAjuda",
                             "TabSheetTabela"},
                      Painel{"FGTSTabela", calculo<TFormAtualizaFGTS>(), "BitBtnTabela", "DBGridTabela", ""}),
    [](const ::testing::TestParamInfo<Painel>& i) { return std::string(i.param.nome); });

// Closing the program while an entry is being typed asks about it, as closing the register does; "Cancelar" goes
// back to the entry (nothing saved or dropped, the program stays open) and closing again asks again.
TEST(FechaPrograma, PerguntaSobreORegistroEmEdicao)
{
    for (const std::optional<bool> resposta : {std::optional<bool>(true), std::optional<bool>(false),
                                               std::optional<bool>()}) {
        const bool grava = resposta.value_or(true);
        novoPrograma();
        ScriptedDialogsGuard dialogs;
        {
            QSqlQuery q(Database::connection());
            ASSERT_TRUE(q.exec("INSERT INTO PROCESSO (Identificacao, Requerente, Requerido) VALUES ('Z-1', 'Ana', 'Beto')"));
        }
        TFormMenu menu(pastaComSkin());
        menu.resize(Laptop);
        menu.show();
        processa();
        menu.formActivate();
        menu.executaItem("Processos");
        processa();
        ASSERT_EQ(menu.mdiArea()->subWindowList().size(), 1);
        QWidget* registro = menu.mdiArea()->subWindowList().first()->widget();
        registro->findChild<QTabWidget*>("TabbedNotebookProcessos")->setCurrentIndex(2);
        processa();
        registro->findChild<QToolButton*>("BotaoNovo")->click();
        auto* valor = registro->findChild<QLineEdit*>("EditValor");
        valor->setFocus();
        QTest::keyClicks(valor, "250");
        registro->findChild<QLineEdit*>("EditHistorico")->setFocus();
        processa();
        QSqlQuery q(Database::connection());
        if (!resposta) {
            dialogs->answersWithCancel.enqueue(std::nullopt);
            EXPECT_FALSE(menu.close());
            processa();
            ASSERT_EQ(menu.mdiArea()->subWindowList().size(), 1);
            EXPECT_EQ(valor->text(), "250,00");
            EXPECT_TRUE(registro->findChild<QToolButton*>("BotaoSalvar")->isEnabled());   // still being typed
            ASSERT_TRUE(q.exec("SELECT COUNT(*) FROM PARCELA WHERE Identificacao = 'Z-1'") && q.next());
            EXPECT_EQ(q.value(0).toInt(), 0);
            dialogs->clear();
        }
        dialogs->answersWithCancel.enqueue(grava);
        EXPECT_TRUE(menu.close());
        processa();
        EXPECT_EQ(dialogs->texts(ScriptedDialogs::Kind::Confirm), QStringList{"Deseja Gravar Novo Registro ?"});
        ASSERT_TRUE(q.exec("SELECT COUNT(*) FROM PARCELA WHERE Identificacao = 'Z-1' AND Valor = 2500000") && q.next());
        EXPECT_EQ(q.value(0).toInt(), grava ? 1 : 0);
        EXPECT_TRUE(menu.mdiArea()->subWindowList().isEmpty());
    }
}

// Closing the program asks every window before it closes any: "Cancelar" about the entry being typed keeps the
// calculation window open beside the register too, each as it was.
TEST(FechaPrograma, CancelarMantemTodasAsJanelas)
{
    novoPrograma();
    ScriptedDialogsGuard dialogs;
    ASSERT_TRUE(testsupport::executaSql("INSERT INTO PROCESSO (Identificacao, Requerente, Requerido) VALUES ('Z-1', 'Ana', 'Beto')"));
    TFormMenu menu(pastaComSkin());
    menu.resize(Laptop);
    menu.show();
    processa();
    menu.formActivate();
    menu.executaItem("Cálculos");
    processa();
    menu.executaItem("Processos");
    processa();
    ASSERT_EQ(menu.mdiArea()->subWindowList().size(), 2);
    QPointer<QWidget> calculo = menu.mdiArea()->subWindowList().first()->widget();
    QPointer<QWidget> registro = menu.mdiArea()->subWindowList().last()->widget();
    ASSERT_EQ(calculo->objectName(), "FormAtualiza");
    registro->findChild<QTabWidget*>("TabbedNotebookProcessos")->setCurrentIndex(2);
    processa();
    QTest::mouseClick(registro->findChild<QToolButton*>("BotaoNovo"), Qt::LeftButton);
    auto* valor = registro->findChild<QLineEdit*>("EditValor");
    testsupport::digita(valor, "250");
    processa();

    dialogs->answersWithCancel.enqueue(std::nullopt);
    EXPECT_FALSE(menu.close());
    processa();
    EXPECT_EQ(dialogs->texts(ScriptedDialogs::Kind::Confirm), QStringList{"Deseja Gravar Novo Registro ?"});
    ASSERT_EQ(menu.mdiArea()->subWindowList().size(), 2);
    ASSERT_TRUE(calculo && registro);
    EXPECT_TRUE(calculo->isVisible());
    EXPECT_TRUE(registro->isVisible());
    EXPECT_TRUE(AppState::instance().JanelaCalculoAberta);
    EXPECT_TRUE(AppState::instance().JanelaProcessoAberta);
    EXPECT_EQ(valor->text(), "250,00");
    EXPECT_TRUE(registro->findChild<QToolButton*>("BotaoSalvar")->isEnabled());   // still being typed

    // Closing again: "Não" drops the entry and every window goes.
    dialogs->answersWithCancel.enqueue(false);
    EXPECT_TRUE(menu.close());
    processa();
    EXPECT_TRUE(menu.mdiArea()->subWindowList().isEmpty());
    EXPECT_EQ(testsupport::contaSql("SELECT COUNT(*) FROM PARCELA"), 0);
}

// The program starts maximised on the screen, and its window area scrolls to a window that does not fit.
TEST(FechaPrograma, JanelaPrincipalMaximizadaComRolagem)
{
    testsupport::freshDatabase();
    ScriptedDialogsGuard dialogs;
    AppState::instance().reset();
    TFormMenu menu(pastaComSkin());
    menu.mostra();
    processa();
    EXPECT_TRUE(menu.isMaximized());
    EXPECT_EQ(menu.mdiArea()->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    EXPECT_EQ(menu.mdiArea()->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    menu.close();
}
