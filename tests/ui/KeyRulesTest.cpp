#include "ui/KeyRules.h"
#include "ui/AplicacaoProtegida.h"
#include "ui/BusyGuard.h"
#include "ui/Dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "Janelas.h"

using namespace quintara;
using testsupport::mostraAtiva;

namespace {

// A data-entry window with one control of each kind, in tab order.
struct Janela {
    QWidget w;
    QLineEdit* a;
    QLineEdit* b;
    QComboBox* combo;
    QDateEdit* data;
    QCheckBox* check;
    QPlainTextEdit* memo;
    QTableWidget* grade;
    QLineEdit* c;

    Janela()
    {
        auto* l = new QVBoxLayout(&w);
        l->addWidget(a = new QLineEdit);
        l->addWidget(b = new QLineEdit);
        l->addWidget(combo = new QComboBox);
        combo->addItems({QStringLiteral("Legais"), QStringLiteral("Compensatórios"), QStringLiteral("Moratórios")});
        l->addWidget(data = new QDateEdit(QDate(2024, 3, 5)));
        l->addWidget(check = new QCheckBox(QStringLiteral("Calcular Juros")));
        l->addWidget(memo = new QPlainTextEdit);
        l->addWidget(grade = new QTableWidget(3, 2));
        l->addWidget(c = new QLineEdit);
        a->setObjectName(QStringLiteral("a"));
        b->setObjectName(QStringLiteral("b"));
        c->setObjectName(QStringLiteral("c"));
        mostraAtiva(&w);
    }
    void foco(QWidget* x)
    {
        x->setFocus(Qt::OtherFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), x);
    }
};

QWidget* foco() { return QApplication::focusWidget(); }

TEST(KeyRules, EnterAndDownMoveForwardUpMovesBack)
{
    Janela j;
    KeyRules::instala(&j.w);
    j.foco(j.a);
    QTest::keyClick(j.a, Qt::Key_Return);
    EXPECT_EQ(foco(), j.b);
    QTest::keyClick(j.b, Qt::Key_Up);
    EXPECT_EQ(foco(), j.a);
    QTest::keyClick(j.a, Qt::Key_Down);
    EXPECT_EQ(foco(), j.b);
    QTest::keyClick(j.b, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(foco(), j.combo);
    // The text typed so far is untouched by the moves.
    EXPECT_TRUE(j.a->text().isEmpty());
}

TEST(KeyRules, ComboKeepsUpDownAndMovesOnEnter)
{
    Janela j;
    KeyRules::instala(&j.w);
    j.foco(j.combo);
    QTest::keyClick(j.combo, Qt::Key_Down);
    EXPECT_EQ(foco(), j.combo);
    EXPECT_EQ(j.combo->currentIndex(), 1);
    QTest::keyClick(j.combo, Qt::Key_Up);
    EXPECT_EQ(j.combo->currentIndex(), 0);
    QTest::keyClick(j.combo, Qt::Key_Return);
    EXPECT_EQ(foco(), j.data);
    EXPECT_EQ(j.combo->currentIndex(), 0);
}

TEST(KeyRules, DateBoxAndCheckBoxFollowTheRule)
{
    Janela j;
    KeyRules::instala(&j.w);
    j.foco(j.data);
    QTest::keyClick(j.data, Qt::Key_Down);
    EXPECT_EQ(foco(), j.check);
    EXPECT_EQ(j.data->date(), QDate(2024, 3, 5));  // not stepped by the arrow
    QTest::keyClick(j.check, Qt::Key_Up);
    EXPECT_EQ(foco(), j.data);
    j.foco(j.check);
    QTest::keyClick(j.check, Qt::Key_Return);
    EXPECT_EQ(foco(), j.memo);
}

TEST(KeyRules, MemoAndGridKeepTheirKeys)
{
    Janela j;
    KeyRules::instala(&j.w);
    j.foco(j.memo);
    QTest::keyClicks(j.memo, QStringLiteral("um"));
    QTest::keyClick(j.memo, Qt::Key_Return);
    QTest::keyClicks(j.memo, QStringLiteral("dois"));
    QTest::keyClick(j.memo, Qt::Key_Up);
    EXPECT_EQ(foco(), j.memo);
    EXPECT_EQ(j.memo->toPlainText(), QStringLiteral("um\ndois"));
    EXPECT_EQ(j.memo->textCursor().blockNumber(), 0);

    j.foco(j.grade);
    j.grade->setCurrentCell(0, 0);
    QTest::keyClick(j.grade, Qt::Key_Down);
    EXPECT_EQ(foco(), j.grade);
    EXPECT_EQ(j.grade->currentRow(), 1);
}

TEST(KeyRules, ExcludedControlAndOtherWindowsAreLeftAlone)
{
    Janela j;
    KeyRules::instala(&j.w);
    EXPECT_EQ(KeyRules::instala(&j.w), KeyRules::instala(&j.w));
    KeyRules::excluiControle(j.b);
    j.foco(j.b);
    QTest::keyClick(j.b, Qt::Key_Return);
    EXPECT_EQ(foco(), j.b);

    // A window without the rule.
    Janela outra;
    outra.foco(outra.a);
    QTest::keyClick(outra.a, Qt::Key_Return);
    EXPECT_EQ(foco(), outra.a);
}

TEST(KeyRules, EnterInADialogMovesInsteadOfPressingTheDefaultButton)
{
    QDialog dlg;
    auto* l = new QVBoxLayout(&dlg);
    auto* e1 = new QLineEdit;
    auto* e2 = new QLineEdit;
    auto* ok = new QPushButton(QStringLiteral("OK"));
    l->addWidget(e1);
    l->addWidget(e2);
    l->addWidget(ok);
    ok->setDefault(true);
    bool aceito = false;
    QObject::connect(ok, &QPushButton::clicked, [&] { aceito = true; });
    KeyRules::instala(&dlg);
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    e1->setFocus();
    QTest::keyClick(e1, Qt::Key_Return);
    EXPECT_EQ(foco(), e2);
    EXPECT_FALSE(aceito);
}

TEST(KeyRules, WorksInsideAnMdiChildAndStaysThere)
{
    QMainWindow principal;
    auto* mdi = new QMdiArea;
    principal.setCentralWidget(mdi);
    auto* form = new QWidget;
    auto* l = new QVBoxLayout(form);
    auto* e1 = new QLineEdit;
    auto* e2 = new QLineEdit;
    l->addWidget(e1);
    l->addWidget(e2);
    KeyRules::instala(form);
    mdi->addSubWindow(form)->show();
    principal.show();
    QApplication::setActiveWindow(&principal);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&principal));
    e1->setFocus();
    ASSERT_EQ(foco(), e1);
    QTest::keyClick(e1, Qt::Key_Return);
    EXPECT_EQ(foco(), e2);
    QTest::keyClick(e2, Qt::Key_Down);
    EXPECT_TRUE(form->isAncestorOf(foco()));
    QTest::keyClick(foco(), Qt::Key_Up);
    EXPECT_TRUE(form->isAncestorOf(foco()));
}

// Every key typed into a number box stays in it for the reader to judge when the box is left: nothing is dropped
// on the way (a dropped "." would make 10.50 into 1050). The keypad's decimal key types the decimal comma, and a key
// beyond the box's width is refused with a message naming the box.
TEST(FiltroNumero, KeepsEveryKeyTypesTheKeypadCommaAndTellsAFullBox)
{
    ScriptedDialogsGuard dialogs;
    QWidget w;
    auto* l = new QGridLayout(&w);
    auto* com = new QLineEdit;
    auto* sem = new QLineEdit;
    l->addWidget(com, 0, 1);
    l->addWidget(new QLabel(QStringLiteral("Taxa")), 1, 0);
    l->addWidget(sem, 1, 1);
    InstalaFiltroNumero(com);
    InstalaFiltroNumero(sem, SinalNegativo::Recusa);
    DefineRegraNumero(sem, 2, 4);
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));

    com->setFocus();
    QTest::keyClicks(com, QStringLiteral("a1,2-3.4 x%"));
    EXPECT_EQ(com->text(), QStringLiteral("a1,2-3.4 x%"));
    QTest::keyClick(com, Qt::Key_Backspace);
    EXPECT_EQ(com->text(), QStringLiteral("a1,2-3.4 x"));
    QTest::keyClick(com, Qt::Key_A, Qt::ControlModifier);  // select all still works
    EXPECT_EQ(com->selectedText(), com->text());
    QTest::keyClick(com, Qt::Key_Backspace);
    QTest::keyClicks(com, QStringLiteral("12"));
    QTest::keyClick(com, Qt::Key_Period, Qt::KeypadModifier);
    QTest::keyClick(com, Qt::Key_5, Qt::KeypadModifier);
    EXPECT_EQ(com->text(), QStringLiteral("12,5"));
    EXPECT_TRUE(dialogs->messages().isEmpty());

    // "R$ -1.234,56" (four integer digits, their mark, two decimals, the sign and the currency) and one more
    // character fit; the next key is told.
    EXPECT_EQ(sem->maxLength(), 13);
    sem->setFocus();
    QTest::keyClicks(sem, QStringLiteral("R$ -1.234,567"));
    EXPECT_EQ(sem->text(), QStringLiteral("R$ -1.234,567"));
    EXPECT_TRUE(dialogs->messages().isEmpty());
    QTest::keyClick(sem, Qt::Key_8);
    EXPECT_EQ(sem->text(), QStringLiteral("R$ -1.234,567"));
    ASSERT_EQ(dialogs->messages().size(), 1);
    EXPECT_TRUE(dialogs->messages()[0].contains(QStringLiteral("\"Taxa\" aceita no máximo 13 caracteres")))
        << dialogs->messages()[0].toStdString();
}

// Typed key by key and left with Tab: a text the reader takes is shown as read; any other (a dot that is no
// thousands mark, a letter, a sign the box refuses, more decimals than it keeps, a lone sign, an emptied box) is
// refused with a message naming the box, the box shows what it had and keeps the focus.
TEST(LimpaAoSair, TypedTextIsReadOrRefusedAndTheFocusStays)
{
    ScriptedDialogsGuard dialogs;
    QWidget w;
    auto* l = new QGridLayout(&w);
    auto* caixa = new QLineEdit;
    auto* opcional = new QLineEdit;
    auto* outra = new QLineEdit;
    l->addWidget(new QLabel(QStringLiteral("Valor")), 0, 0);
    l->addWidget(caixa, 0, 1);
    l->addWidget(new QLabel(QStringLiteral("Inflação")), 1, 0);
    l->addWidget(opcional, 1, 1);
    l->addWidget(outra, 2, 1);
    ConfiguraCaixaNumero(caixa, SinalNegativo::Recusa);
    ConfiguraCaixaNumero(opcional, SinalNegativo::Aceita, 4, 4);
    PermiteVazio(opcional);
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    const struct {
        QLineEdit* caixa;
        const char* digitado;
        const char* mostra;   // after leaving the box
        const char* motivo;   // part of the message; empty: no message
    } casos[] = {
        {caixa, "7", "7,00", ""},
        {caixa, "10.50", "7,00", "o ponto só separa milhares"},
        {caixa, "0.5", "7,00", "o ponto só separa milhares"},
        {caixa, "0.500", "7,00", "zero à esquerda"},
        {caixa, "1.234,56", "1234,56", ""},
        {caixa, "12a", "1234,56", "\"a\" não faz parte"},
        {caixa, "-250,00", "1234,56", "não aceita valores negativos"},
        {caixa, "1,234567", "1234,56", "no máximo 2 casas decimais"},
        {caixa, "12345678901234", "1234,56", "no máximo 13 algarismos"},
        {caixa, "", "1234,56", "não pode ficar vazio: o valor anterior foi mantido"},
        {caixa, "-", "1234,56", "não há algarismos"},
        {caixa, "1234567890123,45", "1234567890123,45", ""},
        {opcional, "-0,5", "-0,50", ""},
        {opcional, "1,2345", "1,2345", ""},
        {opcional, "", "", "foi removido"},
        {opcional, "", "", ""},
        {opcional, "-", "", "não há algarismos"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado);
        dialogs->log.clear();
        c.caixa->setFocus();
        QTest::keyClick(c.caixa, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(c.caixa, Qt::Key_Backspace);
        QTest::keyClicks(c.caixa, QString::fromUtf8(c.digitado));
        QTest::keyClick(c.caixa, Qt::Key_Tab);
        QCoreApplication::processEvents();
        EXPECT_EQ(c.caixa->text(), QString::fromUtf8(c.mostra));
        const QStringList msgs = dialogs->texts(ScriptedDialogs::Kind::Message);
        if (*c.motivo) {
            ASSERT_EQ(msgs.size(), 1);
            EXPECT_TRUE(msgs[0].contains(NomeDaCaixa(c.caixa))) << msgs[0].toStdString();
            EXPECT_TRUE(msgs[0].contains(QString::fromUtf8(c.motivo))) << msgs[0].toStdString();
            // Refused: the focus stays in the box (a removed value is no refusal).
            if (!QString::fromUtf8(c.motivo).contains(QStringLiteral("removido")))
                EXPECT_EQ(QApplication::focusWidget(), c.caixa);
        } else {
            EXPECT_TRUE(msgs.isEmpty()) << msgs.join('\n').toStdString();
            EXPECT_NE(QApplication::focusWidget(), c.caixa);
        }
    }
}

// The exit rule of a plain number box: a pasted readable text is shown as read (rounded to the box's decimals);
// anything else is reported naming the box, and the box gets back what it had when the focus entered it.
TEST(LimpaAoSair, ReadsOrRefusesAndRestores)
{
    ScriptedDialogsGuard dialogs;
    QWidget w;
    auto* l = new QGridLayout(&w);
    auto* caixa = new QLineEdit;
    auto* inteiro = new QLineEdit;
    auto* outra = new QLineEdit;
    l->addWidget(new QLabel(QStringLiteral("Valor da Parcela:")), 0, 0);
    l->addWidget(caixa, 0, 1);
    l->addWidget(new QLabel(QStringLiteral("Divisor")), 1, 0);
    l->addWidget(inteiro, 1, 1);
    l->addWidget(outra, 2, 1);
    ConfiguraCaixaNumero(caixa, SinalNegativo::Recusa);
    ConfiguraCaixaNumero(inteiro, SinalNegativo::Recusa, 0);
    QString aoTerminar;
    QObject::connect(caixa, &QLineEdit::editingFinished, [&] { aoTerminar = caixa->text(); });
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    const struct {
        QLineEdit* caixa;
        const char* colado;
        const char* mostra;   // after leaving the box
        const char* nome;     // the box the message names; empty: no message
    } casos[] = {
        {caixa, "R$ 1.234,57", "1234,57", ""},
        {caixa, "1.234,567", "1234,57", "Valor da Parcela"},
        {caixa, "0.500", "1234,57", "Valor da Parcela"},
        {caixa, "10.50", "1234,57", "Valor da Parcela"},
        {caixa, "12a", "1234,57", "Valor da Parcela"},
        {caixa, "1,2,3", "1234,57", "Valor da Parcela"},
        {caixa, "-250,00", "1234,57", "Valor da Parcela"},
        {caixa, "123.456.789.012.345.678", "1234,57", "Valor da Parcela"},
        {caixa, "45.024", "45024,00", ""},
        {inteiro, "3", "3", ""},
        {inteiro, "1,5", "3", "Divisor"},
        {inteiro, "-1", "3", "Divisor"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.colado);
        dialogs->log.clear();
        c.caixa->setFocus();
        c.caixa->selectAll();
        c.caixa->insert(QString::fromUtf8(c.colado));  // as pasted
        outra->setFocus();
        EXPECT_EQ(c.caixa->text(), QString::fromUtf8(c.mostra));
        const QStringList msgs = dialogs->texts(ScriptedDialogs::Kind::Message);
        if (*c.nome) {
            ASSERT_EQ(msgs.size(), 1);
            EXPECT_TRUE(msgs[0].contains(QStringLiteral(" em ") + QString::fromUtf8(c.nome) + u':')) << msgs[0].toStdString();
            EXPECT_TRUE(msgs[0].contains(QString::fromUtf8(c.colado))) << msgs[0].toStdString();
        } else {
            EXPECT_TRUE(msgs.isEmpty());
        }
    }
    EXPECT_EQ(aoTerminar, QStringLiteral("45024,00"));  // read before the box reports
}

// An exception thrown by a user action is shown through the dialogs service, and the program goes on.
TEST(AplicacaoProtegida, ExceptionFromASlotIsShownAndTheProgramGoesOn)
{
    ASSERT_NE(qobject_cast<AplicacaoProtegida*>(qApp), nullptr);
    ScriptedDialogsGuard dialogs;
    QWidget w;
    auto* l = new QVBoxLayout(&w);
    auto* botao = new QPushButton(QStringLiteral("Gerar"));
    l->addWidget(botao);
    int cliques = 0;
    QObject::connect(botao, &QPushButton::clicked, [&] {
        ++cliques;
        BusyGuard ampulheta(&w);
        throw std::runtime_error("taxa inválida");
    });
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QTest::mouseClick(botao, Qt::LeftButton);
    QTest::mouseClick(botao, Qt::LeftButton);
    EXPECT_EQ(cliques, 2);
    EXPECT_TRUE(w.isEnabled());
    const QStringList msgs = dialogs->texts(ScriptedDialogs::Kind::Message);
    ASSERT_EQ(msgs.size(), 2);
    EXPECT_EQ(msgs[0], AplicacaoProtegida::mensagemDeErro(QStringLiteral("taxa inválida")));
}

} // namespace

namespace {
// A masked date box of a window does not take a date outside the period the calculations support, typed or
// pasted; dates inside it go in as typed.
TEST(KeyRules, MaskedDateBoxRefusesDatesOutsideTheSupportedPeriod)
{
    QWidget w;
    auto* l = new QVBoxLayout(&w);
    auto* data = new QLineEdit;
    data->setInputMask(QStringLiteral("99/99/9999;_"));
    auto* outra = new QLineEdit;
    l->addWidget(data);
    l->addWidget(outra);
    KeyRules::instala(&w);
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    data->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return data->hasFocus(); }));
    const struct {
        const char* digitado;
        const char* esperado;
    } casos[] = {{"31122100", "31/12/2100"}, {"01012101", "01/01/210"}, {"15051994", "15/05/1994"},
                 {"31121899", "31/12/189"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado);
        data->selectAll();
        data->del();
        data->home(false);
        QTest::keyClicks(data, c.digitado);
        EXPECT_EQ(data->text(), QString::fromLatin1(c.esperado));
    }
    data->selectAll();
    data->insert(QStringLiteral("31/12/9999"));   // as pasted
    EXPECT_NE(data->text(), QStringLiteral("31/12/9999"));
}
} // namespace
