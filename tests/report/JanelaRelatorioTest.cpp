/*
 * Tests JanelaRelatorio, the window shown while a report job runs. executa runs the given job
 * under an application-wide wait cursor, and once the job returns the window switches its fourth
 * line and its button to the finished state. Only then do the button and, when asked for, mouse
 * movement close the window. A job that throws leaves the window unfinished.
 */
#include "report/JanelaRelatorio.h"

#include <QApplication>
#include <QCursor>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace quintara;

namespace {
// Collects the texts of the panel's four lines, which are numbered from 1.
QStringList textos(const JanelaRelatorio& j)
{
    QStringList out;
    for (int i = 1; i <= 4; ++i)
        out << j.linha(i)->text();
    return out;
}
} // namespace

TEST(JanelaRelatorio, PainelDuranteEDepoisDoTrabalho)
{
    JanelaRelatorio j(QStringLiteral("Calculo Demon Financiamento"));
    EXPECT_EQ(j.windowTitle(), QStringLiteral("Calculo Demon Financiamento"));
    EXPECT_EQ(j.findChild<QFrame*>(QStringLiteral("Panel1")), j.painel());
    EXPECT_EQ(textos(j), (QStringList{"Em Impressao", "Impressao dos calculos", "Aguarde !!", "Aguarde !!"}));
    EXPECT_EQ(j.botao()->text(), QStringLiteral("Cancelar Impressao"));
    EXPECT_FALSE(j.terminou());

    QStringList durante;
    bool ampulheta = false;
    j.executa([&] {
        durante = textos(j);
        ampulheta = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
    });
    EXPECT_TRUE(ampulheta);
    EXPECT_EQ(durante.mid(0, 2), (QStringList{"Em Impressao", "Impressao dos calculos"}));
    // The third line is not checked while the job runs.
    EXPECT_EQ(durante[3], QStringLiteral("Aguarde !!"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(j.linha(4)->text(), QStringLiteral("Fim de Impressão !!"));
    EXPECT_EQ(j.botao()->text(), QStringLiteral("Finaliza Tarefa"));
    EXPECT_TRUE(j.terminou());
}

TEST(JanelaRelatorio, CursorVoltaQuandoOTrabalhoFalha)
{
    JanelaRelatorio j;
    EXPECT_EQ(j.windowTitle(), QStringLiteral("Calculo"));
    // The exception passes through executa, yet the override cursor is still removed.
    EXPECT_THROW(j.executa([] { throw std::runtime_error("data inválida"); }), std::runtime_error);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(j.terminou());
    EXPECT_EQ(j.botao()->text(), QStringLiteral("Cancelar Impressao"));
}

TEST(JanelaRelatorio, BotaoFinalizaFechaAJanela)
{
    JanelaRelatorio j;
    j.show();
    // An empty job finishes at once, which gives the button its closing role.
    j.executa({});
    ASSERT_TRUE(j.isVisible());
    j.botao()->click();
    EXPECT_FALSE(j.isVisible());
}

TEST(JanelaRelatorio, MovimentoDoMouseFechaSomenteDepoisDoFimQuandoPedido)
{
    auto move = [](QWidget* w) {
        QMouseEvent e(QEvent::MouseMove, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    };
    {
        JanelaRelatorio j;
        j.setFechaAoMoverMouse(true);
        j.show();
        move(j.painel());
        // Movement before the job has finished does not close the window, even with the option on.
        EXPECT_TRUE(j.isVisible()) << "still working";
        j.executa({});
        move(j.painel());
        EXPECT_FALSE(j.isVisible());
    }
    {
        JanelaRelatorio j;
        j.show();
        j.executa({});
        // Without setFechaAoMoverMouse, movement over the panel or over the window itself leaves
        // it open.
        move(j.painel());
        move(&j);
        EXPECT_TRUE(j.isVisible()) << "not asked for";
    }
}
