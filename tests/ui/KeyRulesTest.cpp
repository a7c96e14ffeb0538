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

using namespace quintara;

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
        w.show();
        QApplication::setActiveWindow(&w);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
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

TEST(FiltroNumero, AcceptsDigitsCommaMinusAndBackspace)
{
    QWidget w;
    auto* l = new QVBoxLayout(&w);
    auto* com = new QLineEdit;
    auto* sem = new QLineEdit;
    l->addWidget(com);
    l->addWidget(sem);
    InstalaFiltroNumero(com);
    InstalaFiltroNumero(sem, SinalNegativo::Recusa);
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));

    com->setFocus();
    QTest::keyClicks(com, QStringLiteral("a1,2-3.4 x%"));
    EXPECT_EQ(com->text(), QStringLiteral("1,2-34"));
    QTest::keyClick(com, Qt::Key_Backspace);
    EXPECT_EQ(com->text(), QStringLiteral("1,2-3"));
    QTest::keyClick(com, Qt::Key_Home);
    QTest::keyClick(com, Qt::Key_Delete);
    EXPECT_EQ(com->text(), QStringLiteral(",2-3"));
    QTest::keyClick(com, Qt::Key_A, Qt::ControlModifier);  // select all still works
    EXPECT_EQ(com->selectedText(), QStringLiteral(",2-3"));

    sem->setFocus();
    QTest::keyClicks(sem, QStringLiteral("-12,5-0"));
    EXPECT_EQ(sem->text(), QStringLiteral("12,50"));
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
        {caixa, "R$ 1.234,567", "1234,57", ""},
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
