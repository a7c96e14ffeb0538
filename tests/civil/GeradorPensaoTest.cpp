// The alimony generator: its routines, its window, the entries it writes from the shipped minimum-wage table.

#include "GeradorTestSupport.h"
#include "TestSupport.h"

#include "civil/GeradorParcelas.h"
#include "civil/TFormPensao.h"
#include "core/Formato.h"
#include "db/Database.h"
#include "ui/Dialogs.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTest>
#include <gtest/gtest.h>

using namespace quintara;
using gerteste::d;

namespace {

// Exercises the alimony generator against a fresh database holding the shipped minimum-wage and
// URV tables. Each test types the first and last due dates, the reference month and the quantity
// of minimum wages, presses process and compares every instalment row written for the case. Unlike
// the fixed generator, it replaces all earlier entries of the case, but only after a confirmation.
// Every refusal (bad input, missing wage months, missing URV days, a writing error) is expected to
// show one message and leave the stored rows as they were. The URV scenarios in seriesUrv are
// shared by two tests, once with the days absent and once with them inserted.
const QString kCaso = QStringLiteral("PENSAO-0001");

// One expected row: due date, amount and history. The history defaults to the window's default
// text, so only the bonus rows name theirs.
struct Esperada {
    const char* data;
    double valor;
    const char* historico = "Pensão Alimentícia";
};

class GeradorPensaoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::freshDatabase();
        // A case with court and parties filled; the loops below recreate it with empty fields,
        // which is enough for generation.
        gerteste::criaProcesso({kCaso, QStringLiteral("1a Vara"), QStringLiteral("Maria"), QStringLiteral("João"), {}, {}, {}});
    }

    // Opens the window, types the boxes and presses "&Processar".
    std::unique_ptr<TFormPensao> roda(const QString& primeiro, const QString& ultimo, bool mesAnterior = true,
                                      const QString& quantidade = QStringLiteral("1"))
    {
        auto f = std::make_unique<TFormPensao>(kCaso, [this] { ++atualizacoes; });
        f->show();
        QApplication::processEvents();
        f->MaskEditPrimeiro->setText(primeiro);
        f->MaskEditUltimo->setText(ultimo);
        (mesAnterior ? f->RadioMesAnterior : f->RadioMesVencimento)->setChecked(true);
        f->EditQuantidade->setText(quantidade);
        f->BitBtnProcessar->click();
        QApplication::processEvents();
        return f;
    }

    // Compares rows in the order leParcelas returns them, so the expected list must follow that
    // order; for example, a bonus row comes before the wage row of the same date. The count is
    // asserted first, so no index past the rows is read.
    void confere(const std::vector<Esperada>& esperadas)
    {
        const auto linhas = gerteste::leParcelas(kCaso);
        ASSERT_EQ(linhas.size(), esperadas.size());
        for (size_t i = 0; i < linhas.size(); ++i) {
            SCOPED_TRACE(esperadas[i].data);
            EXPECT_EQ(linhas[i].data, d(esperadas[i].data));
            EXPECT_DOUBLE_EQ(linhas[i].valor, esperadas[i].valor);
            EXPECT_EQ(linhas[i].historico, QString::fromUtf8(esperadas[i].historico));
            EXPECT_EQ(linhas[i].tipo, u"1");
            EXPECT_EQ(linhas[i].juros, u"S");
            EXPECT_EQ(linhas[i].correcao, u"S");
            EXPECT_EQ(linhas[i].dataJuros, linhas[i].data);
        }
    }

    ScriptedDialogsGuard dialogos;
    int atualizacoes = 0;
};

// ---- the window ----------------------------------------------------------------------------------------------------

TEST_F(GeradorPensaoTest, WindowControlsAndStart)
{
    TFormPensao f(kCaso, {});
    // The tables are opened in the constructor, before the window is shown.
    EXPECT_TRUE(f.tabelasAbertas());
    f.show();
    QApplication::processEvents();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Ardentia - Geração de Pensão Alimentícia"));
    EXPECT_EQ(f.EditDocumento->text(), kCaso);
    EXPECT_TRUE(f.EditDocumento->isReadOnly());
    EXPECT_EQ(f.MaskEditUltimo->text(), DateToStr(QDate::currentDate()));
    EXPECT_EQ(f.focusWidget(), f.MaskEditPrimeiro);
    EXPECT_TRUE(f.RadioMesAnterior->isChecked());
    EXPECT_EQ(f.RadioGroupReferencia->title(), QStringLiteral(" Mês de referência "));
    EXPECT_EQ(f.RadioMesVencimento->text(), QStringLiteral("Mês do vencimento"));
    EXPECT_EQ(f.RadioMesAnterior->text(), QStringLiteral("Mês anterior"));
    EXPECT_EQ(f.EditQuantidade->text(), QStringLiteral("1"));
    EXPECT_EQ(f.EditHistorico->text(), QStringLiteral("Pensão Alimentícia"));
    EXPECT_EQ(f.BitBtnProcessar->text(), QStringLiteral("&Processar"));
    EXPECT_EQ(f.BitBtnSair->text(), QStringLiteral("&Sair"));
    EXPECT_FALSE(f.Gauge->isVisible());
    for (const char* nome : {"MaskEditPrimeiro", "MaskEditUltimo", "EditQuantidade", "EditHistorico", "Gauge",
                             "BitBtnProcessar", "BitBtnSair"})
        EXPECT_NE(f.findChild<QWidget*>(QString::fromLatin1(nome)), nullptr) << nome;
    // Every key typed stays in the quantity box, for its reader to judge when the box is left.
    f.EditQuantidade->clear();
    f.EditQuantidade->setFocus();
    // Letters, dots, commas and a minus sign all survive typing; the checks test below shows such
    // values refused only when processing reads the box.
    QTest::keyClicks(f.EditQuantidade, QStringLiteral("1a.,5-"));
    EXPECT_EQ(f.EditQuantidade->text(), QStringLiteral("1a.,5-"));
}

TEST_F(GeradorPensaoTest, BonusExampleWithPreviousMonth)
{
    auto f = roda(QStringLiteral("10/01/1995"), QStringLiteral("10/03/1995"));
    // With the previous month as reference, the February instalment is preceded by a 15.00 bonus
    // row on the same date.
    confere({{"10/01/1995", 70.00}, {"10/02/1995", 15.00, "Abono salarial"}, {"10/02/1995", 70.00}, {"10/03/1995", 70.00}});
    EXPECT_EQ(dialogos->messages(), QStringList{QStringLiteral("Fim de processamento !!")});
    EXPECT_EQ(atualizacoes, 1);
    EXPECT_FALSE(f->isVisible());
    // A finished run accepts the dialog, hides it, hides the progress bar and resets it to zero.
    EXPECT_EQ(f->result(), QDialog::Accepted);
    EXPECT_FALSE(f->Gauge->isVisible());
    EXPECT_EQ(f->Gauge->value(), 0);
}

TEST_F(GeradorPensaoTest, SeriesFromTheShippedTable)
{
    struct Caso {
        const char* nome;
        const char* primeiro;
        const char* ultimo;
        bool anterior;
        const char* quantidade;
        std::vector<Esperada> esperadas;
    };
    // Worked cases: quantity 1,5 on 64.79 gives 97.185, stored as 97.19, and on 70.00 gives
    // 105.00. With the due month, a 31/01/1995 start puts the bonus in January. With the previous
    // month, the bonus moves to the 28/02/1995 instalment, whose day is clamped to February's
    // length.
    const std::vector<Caso> casos = {
        {"bonus dated in January with the due month", "10/01/1995", "10/03/1995", false, "1",
         {{"10/01/1995", 15.00, "Abono salarial"}, {"10/01/1995", 70.00}, {"10/02/1995", 70.00}, {"10/03/1995", 70.00}}},
        {"Cruzeiro Real change divides the July 1993 wage", "10/07/1993", "10/09/1993", true, "1",
         {{"10/07/1993", 3303300.00}, {"10/08/1993", 4639.80}, {"10/09/1993", 5534.00}}},
        {"Real change: July 1994 is already in reais", "10/07/1994", "10/10/1994", true, "1",
         {{"10/07/1994", 64.79}, {"10/08/1994", 64.79}, {"10/09/1994", 64.79}, {"10/10/1994", 70.00}}},
        {"quantity 1,5 rounds to cents", "10/09/1994", "10/10/1994", true, "1,5",
         {{"10/09/1994", 97.19}, {"10/10/1994", 105.00}}},
        {"quantity 1,5 of 100,00", "10/06/1995", "10/07/1995", true, "1,5",
         {{"10/06/1995", 150.00}, {"10/07/1995", 150.00}}},
        {"31st with the due month", "31/01/1995", "31/05/1995", false, "1",
         {{"31/01/1995", 15.00, "Abono salarial"}, {"31/01/1995", 70.00}, {"28/02/1995", 70.00},
          {"31/03/1995", 70.00}, {"30/04/1995", 70.00}, {"31/05/1995", 100.00}}},
        {"31st with the previous month: bonus on 28/02", "31/01/1995", "31/03/1995", true, "1",
         {{"31/01/1995", 70.00}, {"28/02/1995", 15.00, "Abono salarial"}, {"28/02/1995", 70.00}, {"31/03/1995", 70.00}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case resets the database, so no case finds earlier entries and the replacement
        // question is never asked.
        testsupport::freshDatabase();
        gerteste::criaProcesso({kCaso, {}, {}, {}, {}, {}, {}});
        dialogos->clear();
        auto f = roda(QString::fromLatin1(c.primeiro), QString::fromLatin1(c.ultimo), c.anterior,
                      QString::fromLatin1(c.quantidade));
        confere(c.esperadas);
        EXPECT_EQ(dialogos->messages(), QStringList{QStringLiteral("Fim de processamento !!")});
    }
}

namespace {
// The series over the months paid in URV (March to June 1994), with the URV days the shipped table lacks.
struct SerieUrv {
    const char* nome;
    const char* primeiro;
    const char* ultimo;
    bool anterior;
    QString diasAusentes;                    // as the message names them
    std::vector<std::pair<const char*, double>> urv;   // the days the user types
    std::vector<Esperada> esperadas;         // with those days
};

std::vector<SerieUrv> seriesUrv()
{
    // Worked numbers: in the first series the April 1994 entry is 64.79 × 1077.73 = 69826.1267 and
    // May is 64.79 × 1481.47 = 95984.4413, each using the typed URV of its own date; from July
    // 1994 on, the amounts are not converted.
    return {
        {"1994 to 1995 with the previous month", "10/01/1994", "10/06/1995", true,
         QStringLiteral("as datas 10/04/1994, 10/05/1994 e 10/06/1994"),
         {{"10/04/1994", 1077.73}, {"10/05/1994", 1481.47}, {"10/06/1994", 2036.48}},
         {{"10/01/1994", 18760.00}, {"10/02/1994", 32882.00}, {"10/03/1994", 42829.00}, {"10/04/1994", 69826.1267},
          {"10/05/1994", 95984.4413}, {"10/06/1994", 131943.5392}, {"10/07/1994", 64.79}, {"10/08/1994", 64.79},
          {"10/09/1994", 64.79}, {"10/10/1994", 70.00}, {"10/11/1994", 70.00}, {"10/12/1994", 70.00},
          {"10/01/1995", 70.00}, {"10/02/1995", 15.00, "Abono salarial"}, {"10/02/1995", 70.00},
          {"10/03/1995", 70.00}, {"10/04/1995", 70.00}, {"10/05/1995", 70.00}, {"10/06/1995", 100.00}}},
        {"URV of the due day, previous month", "01/04/1994", "01/08/1994", true,
         QStringLiteral("as datas 01/05/1994 e 01/06/1994"),
         {{"01/05/1994", 1323.92}, {"01/06/1994", 1862.03}},
         {{"01/04/1994", 60322.7295}, {"01/05/1994", 85776.7768}, {"01/06/1994", 120640.9237}, {"01/07/1994", 64.79},
          {"01/08/1994", 64.79}}},
        {"URV of the due day, due month", "30/03/1994", "30/06/1994", false,
         QStringLiteral("as datas 30/04/1994 e 30/05/1994"),
         {{"30/04/1994", 1323.92}, {"30/05/1994", 1862.03}},
         {{"30/03/1994", 59185.665}, {"30/04/1994", 85776.7768}, {"30/05/1994", 120640.9237}, {"30/06/1994", 178172.50}}},
        {"one day missing", "01/04/1994", "01/05/1994", true, QStringLiteral("a data 01/05/1994"),
         {{"01/05/1994", 1323.92}},
         {{"01/04/1994", 60322.7295}, {"01/05/1994", 85776.7768}}},
    };
}
} // namespace

TEST_F(GeradorPensaoTest, MissingUrvDaysWriteNothingAndAreNamedInOneMessage)
{
    for (const SerieUrv& c : seriesUrv()) {
        SCOPED_TRACE(c.nome);
        testsupport::freshDatabase();
        gerteste::criaProcesso({kCaso, {}, {}, {}, {}, {}, {}});
        // An entry of another kind is stored first so the test can prove that a refused run
        // deletes nothing.
        gerteste::insereParcela(kCaso, {QStringLiteral("2"), d("05/05/2005"), 123.45});
        dialogos->clear();
        atualizacoes = 0;
        auto f = roda(QString::fromLatin1(c.primeiro), QString::fromLatin1(c.ultimo), c.anterior);
        // All missing days are gathered into one message instead of stopping at the first.
        ASSERT_EQ(dialogos->messages().size(), 1);
        const QString msg = dialogos->messages()[0];
        EXPECT_TRUE(msg.startsWith(QStringLiteral("URV não cadastrada para ") + c.diasAusentes + QStringLiteral(" !!\n")))
            << msg.toStdString();
        EXPECT_TRUE(msg.contains(QStringLiteral("tabela URV"))) << msg.toStdString();
        EXPECT_TRUE(msg.contains(QStringLiteral("nenhuma parcela foi gravada"))) << msg.toStdString();
        // Nothing asked, nothing deleted, nothing written; the window waits.
        EXPECT_TRUE(dialogos->texts(ScriptedDialogs::Kind::Confirm).isEmpty());
        const auto linhas = gerteste::leParcelas(kCaso);
        ASSERT_EQ(linhas.size(), 1u);
        EXPECT_DOUBLE_EQ(linhas[0].valor, 123.45);
        EXPECT_TRUE(f->isVisible());
        EXPECT_TRUE(f->isEnabled());
        // Focus goes to the exit button, since no box is at fault.
        EXPECT_EQ(f->focusWidget(), f->BitBtnSair);
        EXPECT_EQ(atualizacoes, 0);
    }
}

TEST_F(GeradorPensaoTest, WithTheUrvDaysTypedTheAmountsAreConverted)
{
    for (const SerieUrv& c : seriesUrv()) {
        SCOPED_TRACE(c.nome);
        testsupport::freshDatabase();
        gerteste::criaProcesso({kCaso, {}, {}, {}, {}, {}, {}});
        for (const auto& [dia, valor] : c.urv) {
            QSqlQuery q(Database::connection());
            q.prepare(QStringLiteral("INSERT INTO URV (Data, Valor) VALUES (?, ?)"));
            q.addBindValue(d(dia).toString(Qt::ISODate));
            // The URV column holds integers in ten-thousandths. llround keeps floating-point error
            // in valor * 10000 from truncating a unit away, so 1077.73 is stored as 10777300.
            q.addBindValue(qint64(std::llround(valor * 10000)));
            ASSERT_TRUE(q.exec());
        }
        dialogos->clear();
        auto f = roda(QString::fromLatin1(c.primeiro), QString::fromLatin1(c.ultimo), c.anterior);
        confere(c.esperadas);
        EXPECT_EQ(dialogos->messages(), QStringList{QStringLiteral("Fim de processamento !!")});
    }
}

TEST_F(GeradorPensaoTest, MonthWithoutARowKeepsTheWageBefore)
{
    // With the 01/05/1995 row gone, May keeps April's 70.00, while June takes 100.00 from its own
    // row.
    gerteste::removeSalarioMinimo(d("01/05/1995"));
    roda(QStringLiteral("10/05/1995"), QStringLiteral("10/07/1995"), false);
    confere({{"10/05/1995", 70.00}, {"10/06/1995", 100.00}, {"10/07/1995", 100.00}});
}

TEST_F(GeradorPensaoTest, ChecksInOrderWithTheirFocus)
{
    // Forty days past today is always in the future, giving a last date the window must refuse.
    const QString futuro = DateToStr(QDate::currentDate().addDays(40));
    struct Caso {
        QString primeiro, ultimo, quantidade;
        QString mensagem, foco;
    };
    // The cases follow the order of the checks. A broken first date with an equally broken
    // quantity "," reports only the date. Equal dates are refused with the same message as an
    // inverted range. The 1980 case passes every input check and fails only because the table has
    // no wage on or before its start.
    const std::vector<Caso> casos = {
        {QString(), QStringLiteral("10/03/1995"), QStringLiteral("1"),
         QStringLiteral("Data do primeiro vencimento inválida !!"), QStringLiteral("MaskEditPrimeiro")},
        {QStringLiteral("31/02/1995"), QStringLiteral("10/03/1995"), QStringLiteral(","),
         QStringLiteral("Data do primeiro vencimento inválida !!"), QStringLiteral("MaskEditPrimeiro")},
        {QStringLiteral("10/01/1995"), QStringLiteral("10/13/1995"), QStringLiteral("1"),
         QStringLiteral("Data do último vencimento inválida !!"), QStringLiteral("MaskEditUltimo")},
        {QStringLiteral("10/01/1995"), futuro, QStringLiteral("1"),
         QStringLiteral("Data do último vencimento acima da data atual !!"), QStringLiteral("MaskEditUltimo")},
        {QStringLiteral("10/03/1995"), QStringLiteral("10/03/1995"), QStringLiteral("1"),
         QStringLiteral("Data do último vencimento menor que do primeiro !!"), QStringLiteral("MaskEditPrimeiro")},
        {QStringLiteral("10/03/1995"), QStringLiteral("10/01/1995"), QStringLiteral(""),
         QStringLiteral("Data do último vencimento menor que do primeiro !!"), QStringLiteral("MaskEditPrimeiro")},
        {QStringLiteral("10/01/1995"), QStringLiteral("10/03/1995"), QString(),
         QStringLiteral("Quantidade de Salários Mínimos inválida !!"), QStringLiteral("EditQuantidade")},
        {QStringLiteral("10/01/1995"), QStringLiteral("10/03/1995"), QStringLiteral(","),
         QStringLiteral("Quantidade de Salários Mínimos inválida !!"), QStringLiteral("EditQuantidade")},
        // Pasted past the key filter: a dot that is no thousands mark, two commas.
        {QStringLiteral("10/01/1995"), QStringLiteral("10/03/1995"), QStringLiteral("1.5"),
         QStringLiteral("Quantidade de Salários Mínimos inválida !!"), QStringLiteral("EditQuantidade")},
        {QStringLiteral("10/01/1995"), QStringLiteral("10/03/1995"), QStringLiteral("1,2,3"),
         QStringLiteral("Quantidade de Salários Mínimos inválida !!"), QStringLiteral("EditQuantidade")},
        // Pasted past the key filter, a sign would make every entry negative.
        {QStringLiteral("10/01/1995"), QStringLiteral("10/03/1995"), QStringLiteral("-1"),
         QStringLiteral("Quantidade de Salários Mínimos não pode ser negativa !!"), QStringLiteral("EditQuantidade")},
        {QStringLiteral("10/01/1995"), QStringLiteral("10/03/1995"), QStringLiteral("-0,5"),
         QStringLiteral("Quantidade de Salários Mínimos não pode ser negativa !!"), QStringLiteral("EditQuantidade")},
        {QStringLiteral("10/01/1980"), QStringLiteral("10/03/1980"), QStringLiteral("1"),
         QStringLiteral("Não existe índices de \"Salário Mínimo\"\npara a data inicial ou anterior !!"),
         QStringLiteral("BitBtnSair")},
    };
    // The stored entry of another kind must survive every refusal, and no refusal may reach the
    // replacement question.
    gerteste::insereParcela(kCaso, {QStringLiteral("2"), d("05/05/2005"), 123.45});
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem.toStdString() + " " + c.primeiro.toStdString());
        dialogos->clear();
        auto f = roda(c.primeiro, c.ultimo, true, c.quantidade);
        EXPECT_EQ(dialogos->messages(), QStringList{c.mensagem});
        EXPECT_TRUE(dialogos->texts(ScriptedDialogs::Kind::Confirm).isEmpty());
        EXPECT_EQ(f->focusWidget(), f->findChild<QWidget*>(c.foco));
        EXPECT_TRUE(f->isVisible());
        EXPECT_TRUE(f->isEnabled());
        // Closes the refused window before the next case opens another.
        f->reject();
        // Nothing written, nothing deleted.
        const auto linhas = gerteste::leParcelas(kCaso);
        ASSERT_EQ(linhas.size(), 1u);
        EXPECT_DOUBLE_EQ(linhas[0].valor, 123.45);
    }
    EXPECT_EQ(atualizacoes, 0);
}

TEST_F(GeradorPensaoTest, EmptyMinimumWageTable)
{
    gerteste::esvaziaSalarioMinimo();
    auto f = roda(QStringLiteral("10/01/1995"), QStringLiteral("10/03/1995"));
    EXPECT_EQ(dialogos->messages(), QStringList{QStringLiteral("Índices de \"Salário Mínimo\" vazio !!")});
    EXPECT_EQ(f->focusWidget(), f->BitBtnSair);
    EXPECT_TRUE(gerteste::leParcelas(kCaso).empty());
}

TEST_F(GeradorPensaoTest, ReplacesEveryKindOnlyAfterTheQuestion)
{
    // Three entries of different kinds: the question counts all of them, and the yes answer
    // removes all of them, not only kind 1.
    gerteste::insereParcela(kCaso, {QStringLiteral("1"), d("05/05/2005"), 1000.00});
    gerteste::insereParcela(kCaso, {QStringLiteral("2"), d("06/05/2005"), 50.00});
    gerteste::insereParcela(kCaso, {QStringLiteral("3"), d("07/05/2005"), 20.00});

    // No: the case keeps its entries and the window stays open.
    dialogos->answers.enqueue(false);
    // The queued false answers the replacement question; no finishing message follows, and the
    // callback is not called.
    auto f = roda(QStringLiteral("10/06/1995"), QStringLiteral("10/07/1995"));
    ASSERT_EQ(dialogos->texts(ScriptedDialogs::Kind::Confirm).size(), 1);
    EXPECT_TRUE(dialogos->texts(ScriptedDialogs::Kind::Confirm)[0].contains(QStringLiteral("3 parcelas")));
    EXPECT_TRUE(dialogos->messages().isEmpty());
    EXPECT_EQ(gerteste::leParcelas(kCaso).size(), 3u);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(atualizacoes, 0);

    // Yes: only the new series is left.
    dialogos->answers.enqueue(true);
    // A second click on the same window asks again, and the queued true lets it delete and write.
    f->BitBtnProcessar->click();
    confere({{"10/06/1995", 100.00}, {"10/07/1995", 100.00}});
    EXPECT_EQ(atualizacoes, 1);

    // A second run replaces the first series.
    dialogos->clear();
    // Reassigning f destroys the first window; the new September and October rows replace the June
    // and July ones.
    f = roda(QStringLiteral("10/09/1994"), QStringLiteral("10/10/1994"));
    confere({{"10/09/1994", 64.79}, {"10/10/1994", 70.00}});
}

TEST_F(GeradorPensaoTest, WritingErrorLeavesTheCaseAsItWas)
{
    gerteste::insereParcela(kCaso, {QStringLiteral("2"), d("05/05/2005"), 50.00});
    QSqlQuery q(Database::connection());
    // The trigger fails only the insert of the 10/07/1995 row, the second of three, so the test
    // can see whether the June row and the deletion of the existing entry are both undone.
    ASSERT_TRUE(q.exec(QStringLiteral("CREATE TRIGGER falha BEFORE INSERT ON PARCELA WHEN NEW.DataInicial = '1995-07-10' "
                                      "BEGIN SELECT RAISE(ABORT, 'disco cheio'); END")));
    auto f = roda(QStringLiteral("10/06/1995"), QStringLiteral("10/08/1995"));
    // Exactly one message, starting with the writing-error text; no finishing message follows it.
    ASSERT_EQ(dialogos->messages().size(), 1);
    EXPECT_TRUE(dialogos->messages()[0].startsWith(QStringLiteral("Erro de gravação")));
    const auto linhas = gerteste::leParcelas(kCaso);
    ASSERT_EQ(linhas.size(), 1u);
    EXPECT_DOUBLE_EQ(linhas[0].valor, 50.00);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(atualizacoes, 0);
}

TEST_F(GeradorPensaoTest, FocusRulesOfTheBoxes)
{
    TFormPensao f(kCaso, {});
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), f.MaskEditPrimeiro);
    // Return and Down move to the next date box, and Up moves back to the previous one.
    QTest::keyClick(f.MaskEditPrimeiro, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f.MaskEditUltimo);
    QTest::keyClick(f.MaskEditUltimo, Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), f.MaskEditPrimeiro);
    QTest::keyClick(f.MaskEditPrimeiro, Qt::Key_Down);
    QTest::keyClick(f.MaskEditUltimo, Qt::Key_Return);
    // Either radio button is accepted as the focus target after the last date.
    QWidget* radio = QApplication::focusWidget();
    EXPECT_TRUE(radio == f.RadioMesAnterior || radio == f.RadioMesVencimento);
    // Leaving the reference group goes to the quantity.
    QTest::keyClick(radio, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), f.EditQuantidade);
    // Backwards too.
    f.RadioMesAnterior->setFocus(Qt::TabFocusReason);
    QTest::keyClick(f.RadioMesAnterior, Qt::Key_Backtab, Qt::ShiftModifier);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), f.EditQuantidade);
    QTest::keyClick(f.EditQuantidade, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f.EditHistorico);
    // Leaving an empty history box writes a blank into it and goes to "&Processar".
    f.EditHistorico->clear();
    QTest::keyClick(f.EditHistorico, Qt::Key_Up);
    QApplication::processEvents();
    EXPECT_EQ(f.EditHistorico->text(), QStringLiteral(" "));
    EXPECT_EQ(QApplication::focusWidget(), f.BitBtnProcessar);
    f.reject();
}

} // namespace

namespace {

TEST_F(GeradorPensaoTest, TableThatCannotBeOpenedClosesTheWindow)
{
    QSqlQuery q(Database::connection());
    // Renaming URV makes opening it fail; the next test starts from a fresh database, so the table
    // is not restored.
    ASSERT_TRUE(q.exec(QStringLiteral("ALTER TABLE URV RENAME TO URV_FORA")));
    TFormPensao f(kCaso, {});
    EXPECT_FALSE(f.tabelasAbertas());
    // One message: the tables after the failing one are not opened.
    EXPECT_EQ(dialogos->messages(), QStringList{QStringLiteral("Não Foi Possível abrir a tabela \"URV\"")});
    // exec returns Rejected at once, so the window never stays open after the failure.
    EXPECT_EQ(f.exec(), QDialog::Rejected);
    EXPECT_FALSE(f.isVisible());
}

} // namespace

TEST_F(GeradorPensaoTest, MonthsTheWageTableLacksAreNamedAndNothingIsWritten)
{
    struct Caso {
        const char* nome;
        std::vector<const char*> removidos;   // rows taken out of the shipped table
        const char* primeiro;
        const char* ultimo;
        bool anterior;
        const char* meses;                    // as the message names them
    };
    // Worked case: with the previous month as reference, the series 10/10/2025 to 10/12/2025 needs
    // the wages of 09, 10 and 11/2025. That is why 09/2025 is named and 12/2025 is not, although
    // 12/2025 was also removed.
    const std::vector<Caso> casos = {
        {"two months inside the table", {"01/06/1995", "01/07/1995"}, "10/05/1995", "10/09/1995", false,
         "06/1995, 07/1995"},
        // A series past the table's end would repeat its last wage: every month after it is named.
        {"past the table's end", {"01/10/2025", "01/11/2025", "01/12/2025"}, "10/09/2025", "10/12/2025", false,
         "10/2025, 11/2025, 12/2025"},
        // The first month too, when it lies past the table's end.
        {"first month past the end", {"01/09/2025", "01/10/2025", "01/11/2025", "01/12/2025"}, "10/10/2025",
         "10/12/2025", true, "09/2025, 10/2025, 11/2025"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        testsupport::freshDatabase();
        gerteste::criaProcesso({kCaso, {}, {}, {}, {}, {}, {}});
        gerteste::insereParcela(kCaso, {QStringLiteral("2"), d("05/05/2005"), 123.45});
        for (const char* r : c.removidos)
            gerteste::removeSalarioMinimo(d(r));
        dialogos->clear();
        atualizacoes = 0;
        auto f = roda(QString::fromLatin1(c.primeiro), QString::fromLatin1(c.ultimo), c.anterior);
        // The message lists the months joined by a comma and a space, and separates its two
        // sentences with a carriage return.
        EXPECT_EQ(dialogos->messages(),
                  QStringList{QStringLiteral("Faltam os valores de \"Salário Mínimo\" dos meses ")
                              + QString::fromLatin1(c.meses)
                              + QStringLiteral(".\rCadastre-os antes de gerar as parcelas; nenhuma parcela foi gravada !!")});
        EXPECT_TRUE(dialogos->texts(ScriptedDialogs::Kind::Confirm).isEmpty());
        const auto linhas = gerteste::leParcelas(kCaso);
        ASSERT_EQ(linhas.size(), 1u);
        EXPECT_DOUBLE_EQ(linhas[0].valor, 123.45);
        EXPECT_EQ(atualizacoes, 0);
    }
}

TEST(MensagemUrvAusente, SaysTheShippedTableLacksTheDaysAndNamesNoWindow)
{
    // One day reads "a data" with singular wording; several read "as datas", with the last date
    // joined by "e".
    EXPECT_EQ(MensagemUrvAusente({d("10/04/1994")}),
              QString::fromUtf8("URV não cadastrada para a data 10/04/1994 !!\nA tabela URV do programa não tem esse dia, "
                                "e a parcela desse vencimento não pode ser convertida; nenhuma parcela foi gravada."));
    const QString varias = MensagemUrvAusente({d("10/04/1994"), d("10/05/1994"), d("10/06/1994")});
    EXPECT_EQ(varias, QString::fromUtf8("URV não cadastrada para as datas 10/04/1994, 10/05/1994 e 10/06/1994 !!\nA "
                                        "tabela URV do programa não tem esses dias, e as parcelas desses vencimentos "
                                        "não podem ser convertidas; nenhuma parcela foi gravada."));
    // Neither form tells the user to register the days or names a window.
    for (const QString& m : {MensagemUrvAusente({d("10/04/1994")}), varias}) {
        EXPECT_FALSE(m.contains(QStringLiteral("Cadastre")));
        EXPECT_FALSE(m.contains(QStringLiteral("janela")));
    }
}
