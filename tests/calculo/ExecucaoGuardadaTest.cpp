// The kept run of a calculation window: what counts as an input of the run, when the calculate button may be
// pressed, and when a report may print; and where the focus goes after "Novo Cálculo".

#include "Janelas.h"

#include "calculo/ExecucaoGuardada.h"
#include "ui/Dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace quintara;
using namespace testsupport;

namespace {

// A calculation window in small: a rate box, a table list, an interest check box, a printing panel that is no
// input of the run, a results grid, and the calculate button.
class JanelaDeTeste : public QWidget {
public:
    JanelaDeTeste() : execucao(this)
    {
        auto* l = new QVBoxLayout(this);
        taxa = new QLineEdit(QStringLiteral("1,00"), this);
        taxa->setObjectName(QStringLiteral("EditTaxaJuros1"));
        tabela = new QComboBox(this);
        tabela->setObjectName(QStringLiteral("ComboTabela"));
        tabela->addItems({QStringLiteral("IPCA"), QStringLiteral("INPC")});
        juros = new QCheckBox(QStringLiteral("Juros"), this);
        juros->setObjectName(QStringLiteral("CheckJuros"));
        painel = new QWidget(this);
        auto* lp = new QVBoxLayout(painel);
        resumo = new QCheckBox(QStringLiteral("Resumo"), painel);
        resumo->setObjectName(QStringLiteral("CheckResumo"));
        lp->addWidget(resumo);
        grade = new QTableWidget(2, 2, this);
        grade->setObjectName(QStringLiteral("Grade"));
        calcular = new QPushButton(QStringLiteral("Calcular"), this);
        calcular->setObjectName(QStringLiteral("BitBtnProcessar"));
        for (QWidget* w : std::initializer_list<QWidget*>{taxa, tabela, juros, painel, grade, calcular})
            l->addWidget(w);
        execucao.naoVigia(painel);
        execucao.vigia([this] { return processo; });
    }

    ExecucaoGuardada execucao;
    QLineEdit* taxa;
    QComboBox* tabela;
    QCheckBox* juros;
    QWidget* painel;
    QCheckBox* resumo;
    QTableWidget* grade;
    QPushButton* calcular;
    QString processo = QStringLiteral("P1");
};

// A click on a check box's square, where a user clicks it (the box may be wider than its square and label).
void clicaMarca(QCheckBox* marca) { QTest::mouseClick(marca, Qt::LeftButton, {}, QPoint(6, marca->height() / 2)); }

class ExecucaoGuardadaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mostraAtiva(&janela);
        janela.execucao.guarda();
    }

    ScriptedDialogsGuard dialogos;
    JanelaDeTeste janela;
};

TEST(ExecucaoGuardadaSemCalculo, ReportAsksForARunFirst)
{
    ScriptedDialogsGuard dialogos;
    JanelaDeTeste janela;
    EXPECT_FALSE(janela.execucao.existe());
    EXPECT_TRUE(janela.execucao.alterada());
    EXPECT_FALSE(janela.execucao.vigente());
    EXPECT_EQ(dialogos->messages(), QStringList{QStringLiteral("Efetue o cálculo antes de imprimir.")});
}

TEST_F(ExecucaoGuardadaTest, TypingIntoABoxStopsThePrintingUntilTheTextIsBack)
{
    EXPECT_FALSE(janela.calcular->isEnabled());
    EXPECT_TRUE(janela.execucao.vigente());

    foca(janela.taxa);
    QTest::keyClick(janela.taxa, Qt::Key_End);
    QTest::keyClick(janela.taxa, '5');
    EXPECT_TRUE(janela.calcular->isEnabled());
    EXPECT_FALSE(janela.execucao.vigente());
    EXPECT_EQ(dialogos->messages(), QStringList{ExecucaoGuardada::textoAlterada()});

    // The same text again is the run's state again: nothing to calculate anew.
    QTest::keyClick(janela.taxa, Qt::Key_Backspace);
    EXPECT_FALSE(janela.calcular->isEnabled());
    EXPECT_TRUE(janela.execucao.vigente());
    EXPECT_EQ(dialogos->messages().size(), 1);
}

TEST_F(ExecucaoGuardadaTest, ListsCheckBoxesAndWatchedValuesAreInputs)
{
    clicaMarca(janela.juros);
    EXPECT_TRUE(janela.calcular->isEnabled());
    clicaMarca(janela.juros);
    EXPECT_FALSE(janela.calcular->isEnabled());

    foca(janela.tabela);
    QTest::keyClick(janela.tabela, Qt::Key_Down);
    EXPECT_EQ(janela.tabela->currentText(), QStringLiteral("INPC"));
    EXPECT_TRUE(janela.calcular->isEnabled());
    QTest::keyClick(janela.tabela, Qt::Key_Up);
    EXPECT_FALSE(janela.calcular->isEnabled());

    // Another case chosen is another run, though no control of the window changed.
    janela.processo = QStringLiteral("P2");
    janela.execucao.recheca();
    EXPECT_TRUE(janela.calcular->isEnabled());
    EXPECT_FALSE(janela.execucao.vigente());
}

TEST_F(ExecucaoGuardadaTest, WhatOnlyChoosesThePrintingIsNoInput)
{
    clicaMarca(janela.resumo);
    ASSERT_TRUE(janela.resumo->isChecked());
    EXPECT_FALSE(janela.calcular->isEnabled());
    EXPECT_TRUE(janela.execucao.vigente());

    // Neither is a cell edited in the results grid.
    janela.grade->setItem(0, 0, new QTableWidgetItem(QStringLiteral("x")));
    janela.grade->editItem(janela.grade->item(0, 0));
    QApplication::processEvents();
    if (auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget()))
        QTest::keyClicks(editor, QStringLiteral("abc"));
    janela.execucao.recheca();
    EXPECT_FALSE(janela.calcular->isEnabled());
    EXPECT_TRUE(janela.execucao.vigente());
    EXPECT_TRUE(dialogos->messages().isEmpty());
}

TEST_F(ExecucaoGuardadaTest, ANewRunKeepsTheNewState)
{
    clicaMarca(janela.juros);
    janela.execucao.guarda();
    EXPECT_FALSE(janela.calcular->isEnabled());
    EXPECT_TRUE(janela.execucao.vigente());
    janela.execucao.descarta();
    EXPECT_FALSE(janela.execucao.vigente());
}

// After "Novo Cálculo" the focus goes to the first box a user types into: never to a button (Enter on "Sair"
// would close the window), a read-only, disabled or hidden box.
TEST(FocaPrimeiraEntrada, SkipsButtonsAndBoxesThatTakeNoTyping)
{
    QWidget janela;
    auto* l = new QVBoxLayout(&janela);
    auto* botao = new QPushButton(QStringLiteral("Sair"), &janela);
    auto* soLeitura = new QLineEdit(&janela);
    soLeitura->setReadOnly(true);
    auto* desligada = new QLineEdit(&janela);
    desligada->setEnabled(false);
    auto* oculta = new QComboBox(&janela);
    auto* alvo = new QLineEdit(&janela);
    alvo->setObjectName(QStringLiteral("Alvo"));
    auto* depois = new QLineEdit(&janela);
    for (QWidget* w : std::initializer_list<QWidget*>{botao, soLeitura, desligada, oculta, alvo, depois})
        l->addWidget(w);
    mostraAtiva(&janela);
    oculta->hide();
    botao->setFocus();

    FocaPrimeiraEntrada(&janela);
    EXPECT_EQ(QApplication::focusWidget(), alvo);
}

TEST(FocaPrimeiraEntrada, ACheckBoxIsAnInput)
{
    QWidget janela;
    auto* l = new QVBoxLayout(&janela);
    auto* botao = new QPushButton(QStringLiteral("Sair"), &janela);
    auto* marca = new QCheckBox(QStringLiteral("Juros"), &janela);
    auto* caixa = new QLineEdit(&janela);
    for (QWidget* w : std::initializer_list<QWidget*>{botao, marca, caixa})
        l->addWidget(w);
    mostraAtiva(&janela);
    caixa->setFocus();
    FocaPrimeiraEntrada(&janela);
    EXPECT_EQ(QApplication::focusWidget(), marca);
}

} // namespace
