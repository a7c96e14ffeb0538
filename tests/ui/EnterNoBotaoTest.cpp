/*
 * Checks that a window given the key rule by KeyRules::instala presses a focused push or tool
 * button on Return, keypad Enter or Space, while Return in a line edit only moves focus. Each
 * button's clicked signal bumps its own counter, so each press is counted separately from the
 * focus moves.
 */
#include "ui/KeyRules.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace quintara;

// Enter on a focused button presses it (Calcular, Mostrar Variação), as Space and the accelerator do; in the
// edit boxes Enter still moves to the next control.
TEST(EnterNoBotao, PressionaOBotaoComOFoco)
{
    QWidget janela;
    auto* l = new QVBoxLayout(&janela);
    auto* caixa = new QLineEdit;
    auto* calcular = new QPushButton(QStringLiteral("&Calcular"));
    auto* ferramenta = new QToolButton;
    auto* desligado = new QPushButton(QStringLiteral("Novo Calculo"));
    l->addWidget(caixa);
    l->addWidget(calcular);
    l->addWidget(ferramenta);
    l->addWidget(desligado);
    int calculos = 0, ferramentas = 0, desligados = 0;
    QObject::connect(calcular, &QPushButton::clicked, [&] { ++calculos; });
    QObject::connect(ferramenta, &QToolButton::clicked, [&] { ++ferramentas; });
    QObject::connect(desligado, &QPushButton::clicked, [&] { ++desligados; });
    KeyRules::instala(&janela);
    janela.show();
    QApplication::setActiveWindow(&janela);
    // Key clicks reach the focused widget only in the active window, so the focus and click checks
    // below rely on this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));

    caixa->setFocus();
    QTest::keyClick(caixa, Qt::Key_Return);
    // Return in the edit box moves focus to the next control in layout order, calcular, and must
    // not click it, so the count stays 0.
    EXPECT_EQ(QApplication::focusWidget(), calcular);
    EXPECT_EQ(calculos, 0);
    QTest::keyClick(calcular, Qt::Key_Return);
    EXPECT_EQ(calculos, 1);
    QTest::keyClick(calcular, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(calculos, 2);
    QTest::keyClick(calcular, Qt::Key_Space);
    EXPECT_EQ(calculos, 3);
    ferramenta->setFocus();
    QTest::keyClick(ferramenta, Qt::Key_Return);
    EXPECT_EQ(ferramentas, 1);
    // A disabled button is never pressed.
    desligado->setFocus();
    desligado->setEnabled(false);
    // The key is sent to the window, not the button.
    QTest::keyClick(&janela, Qt::Key_Return);
    EXPECT_EQ(desligados, 0);
}
