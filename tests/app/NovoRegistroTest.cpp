// A new record holds only what the user gives it, in every register: "Novo" clicked while the value box of a saved
// row had the focus starts an empty row, the keys typed at once land in the new row, an emptied or refused value box
// of the new row stays empty (and the save refuses it where the value is needed), and no row ever holds the value of
// another.

#include <gtest/gtest.h>

#include "TelaTestSupport.h"
#include "TestSupport.h"
#include "db/Database.h"
#include "frame/TFormMenu.h"
#include "ui/Dialogs.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace quintara;
using namespace telateste;

namespace {

struct RegistroValor {
    const char* nome;
    const char* item;          // menu item
    const char* tabelaCaso;
    const char* tabelaLinhas;
    int pagina;                // the entries page
    const char* caixaNova;     // the box a new row starts in
    const char* caixaData;
    const char* caixaValor;
    const char* campoValor;
    bool obrigatorio;          // a row without its value is refused on saving
};
void PrintTo(const RegistroValor& r, std::ostream* os) { *os << r.nome; }

// The case's rows as stored, "date = value" in date order (value in ten-thousandths, "-" for none).
QStringList linhas(const RegistroValor& r)
{
    QStringList l;
    QSqlQuery q(Database::connection());
    EXPECT_TRUE(q.exec(QStringLiteral("SELECT DataInicial, %1 FROM %2 WHERE Identificacao = 'R-1' ORDER BY DataInicial")
                           .arg(QString::fromLatin1(r.campoValor), QString::fromLatin1(r.tabelaLinhas))));
    while (q.next())
        l << q.value(0).toString() + " = " + (q.value(1).isNull() ? QStringLiteral("-") : q.value(1).toString());
    return l;
}

class NovoRegistro : public ::testing::TestWithParam<RegistroValor> {};

} // namespace

TEST_P(NovoRegistro, ANewRowHoldsOnlyWhatIsTypedIntoIt)
{
    const RegistroValor& r = GetParam();
    novoPrograma();
    ScriptedDialogsGuard dialogs;
    TelaRegistro t(r.tabelaCaso, r.item, r.pagina);
    ASSERT_NE(t.registro, nullptr) << r.nome;
    QLineEdit* data = t.caixa(r.caixaData);
    QLineEdit* valor = t.caixa(r.caixaValor);
    ASSERT_NE(data, nullptr);
    ASSERT_NE(valor, nullptr);
    const bool comecaNaData = QString::fromLatin1(r.caixaNova) == QLatin1String(r.caixaData);
    const QString nomeValor = QString::fromLatin1(r.campoValor) == QLatin1String("Valor") ? QStringLiteral("Valor")
                                                                                          : QStringLiteral("Vlr. do bem");

    // The first row: "Novo", then the keys at once, then the other box.
    t.clica("BotaoNovo");
    ASSERT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(r.caixaNova));
    if (comecaNaData) {
        QTest::keyClicks(nullptr, "10022020");
        t.digita(valor, "10,50", false);
    } else {
        QTest::keyClicks(nullptr, "10,50");
        t.digita(data, "10022020", false);
    }
    t.clica("BotaoSalvar");
    ASSERT_EQ(dialogs->messages(), QStringList()) << r.nome;
    ASSERT_EQ(linhas(r), QStringList({"2020-02-10 = 105000"}));

    // "Novo" while the value box of the saved row has the focus: the new row starts empty, nothing is said, and the
    // keys typed at once land in the box the new row starts in.
    t.entra(valor);
    EXPECT_EQ(valor->text(), "10,50");
    t.clica("BotaoNovo");
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(r.caixaNova)) << r.nome;
    EXPECT_EQ(dialogs->messages(), QStringList()) << r.nome;
    EXPECT_EQ(valor->text(), "") << r.nome;
    if (comecaNaData) {
        QTest::keyClicks(nullptr, "11032020");
        EXPECT_EQ(data->text(), "11/03/2020");
    } else {
        t.digita(data, "11032020", false);
    }
    // The value box of the new row emptied and left: it stays empty, without a word about a value it never had.
    t.digita(valor, "", true);
    EXPECT_EQ(dialogs->messages(), QStringList()) << r.nome;
    EXPECT_EQ(valor->text(), "") << r.nome;
    // A text that is no number: the message names the box, and the box stays empty (no value of the row before).
    t.digita(valor, "10;50", true);
    ASSERT_EQ(dialogs->messages().size(), 1) << r.nome << dialogs->messages().join('\n').toStdString();
    EXPECT_TRUE(dialogs->lastMessage().startsWith("\"10;50\" não é um valor numérico válido em " + nomeValor))
        << dialogs->lastMessage().toStdString();
    EXPECT_EQ(QApplication::focusWidget(), valor) << r.nome;
    EXPECT_EQ(valor->text(), "") << r.nome;
    if (r.obrigatorio) {
        // Saved without its value: refused, naming the box; nothing is written.
        dialogs->clear();
        t.clica("BotaoSalvar");
        EXPECT_EQ(dialogs->messages(),
                  QStringList({"O campo \"" + nomeValor + "\" está vazio: informe o valor antes de gravar !!"}))
            << r.nome;
        EXPECT_EQ(linhas(r).size(), 1) << r.nome;
    }
    dialogs->clear();
    t.digita(valor, "7,25", false);
    t.clica("BotaoSalvar");
    EXPECT_EQ(dialogs->messages(), QStringList()) << r.nome;
    EXPECT_EQ(linhas(r), QStringList({"2020-02-10 = 105000", "2020-03-11 = 72500"})) << r.nome;

    // "Novo" with the focus in the date box: the same.
    t.entra(data);
    t.clica("BotaoNovo");
    EXPECT_EQ(valor->text(), "") << r.nome;
    if (comecaNaData) {
        QTest::keyClicks(nullptr, "12042020");
        t.digita(valor, "10,50-", true);
    } else {
        QTest::keyClicks(nullptr, "10,50-");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        processa();
    }
    ASSERT_EQ(dialogs->messages().size(), 1) << r.nome;
    EXPECT_TRUE(dialogs->lastMessage().startsWith("\"10,50-\" não é um valor numérico válido em " + nomeValor))
        << dialogs->lastMessage().toStdString();
    EXPECT_EQ(valor->text(), "") << r.nome;
    dialogs->clear();
    if (!comecaNaData)
        t.digita(data, "12042020", false);
    t.digita(valor, "3", false);
    t.clica("BotaoSalvar");
    EXPECT_EQ(dialogs->messages(), QStringList()) << r.nome;
    EXPECT_EQ(linhas(r), QStringList({"2020-02-10 = 105000", "2020-03-11 = 72500", "2020-04-12 = 30000"})) << r.nome;

    // A saved row's box emptied and left gets back that row's own value (not the value of a row shown before).
    dialogs->clear();
    t.digita(valor, "", true);
    ASSERT_EQ(dialogs->messages().size(), 1) << r.nome;
    EXPECT_TRUE(dialogs->lastMessage().contains("o valor anterior foi mantido")) << dialogs->lastMessage().toStdString();
    EXPECT_EQ(valor->text(), "3,00") << r.nome;
    t.clica("BotaoCancelar");
    EXPECT_EQ(linhas(r), QStringList({"2020-02-10 = 105000", "2020-03-11 = 72500", "2020-04-12 = 30000"})) << r.nome;
}

INSTANTIATE_TEST_SUITE_P(
    Registros, NovoRegistro,
    ::testing::Values(
        RegistroValor{"Civil", "Processos", "PROCESSO", "PARCELA", 2, "EditDataInicial", "EditDataInicial", "EditValor",
                      "Valor", true},
        RegistroValor{"Previdenciario", "Calc. Previdenciário", "PROCESSOCJF", "PARCELACJF", 2, "EditDataInicial",
                      "EditDataInicial", "EditValor", "Valor", true},
        RegistroValor{"Condominio", "Condomínio", "PROCESSOCONDO", "PARCELACONDO", 2, "EditDataInicial",
                      "EditDataInicial", "EditValor", "Valor", true},
        RegistroValor{"FGTS", "F. G. T. S", "PROCESSOFGTS", "PARCELAFGTS", 2, "EditDataInicial", "EditDataInicial",
                      "EditValor", "Valor", true},
        RegistroValor{"Leasing", "Contrato de Leasing", "PROCESSOLEASING", "PARCELALEASING", 2, "EditDataInicial",
                      "EditDataInicial", "EditValor", "Valor", true},
        RegistroValor{"Financiamento", "Financiamento", "PROCESSOFIN", "PARCELAFIN", 2, "EditValorBemPRICE",
                      "EditDataInicialPRICE", "EditValorBemPRICE", "ValorBem", false}),
    [](const ::testing::TestParamInfo<RegistroValor>& i) { return std::string(i.param.nome); });

// The savings register takes one row per plan: "Novo" with the focus in a plan's value box is refused and the box
// shows its own row's value; the next plan's new row starts empty.
TEST(NovoRegistroPoupanca, ANewPlanRowHoldsOnlyWhatIsTypedIntoIt)
{
    const RegistroValor r{"Poupanca", "Cardeneta Poupança", "PROCESSOPOUP", "PARCPOUP", 2, "EditValorBresser",
                          "EditDataInicialBresser", "EditValorBresser", "Valor", false};
    novoPrograma();
    ScriptedDialogsGuard dialogs;
    TelaRegistro t(r.tabelaCaso, r.item, r.pagina);
    ASSERT_NE(t.registro, nullptr);
    const auto planos = [] {
        QStringList l;
        QSqlQuery q(Database::connection());
        EXPECT_TRUE(q.exec("SELECT TipoPlano, Valor FROM PARCPOUP WHERE Identificacao = 'R-1' ORDER BY TipoPlano"));
        while (q.next())
            l << q.value(0).toString() + " = " + (q.value(1).isNull() ? QStringLiteral("-") : q.value(1).toString());
        return l;
    };

    dialogs->inputs.enqueue(QStringLiteral("10"));
    t.clica("BotaoNovo");
    QLineEdit* bresser = t.caixa("EditValorBresser");
    ASSERT_EQ(QApplication::focusWidget(), bresser);
    QTest::keyClicks(nullptr, "2500");
    t.clica("BotaoSalvar");
    ASSERT_EQ(planos(), QStringList({"A = 25000000"}));
    ASSERT_EQ(dialogs->messages(), QStringList());

    t.entra(bresser);
    t.clica("BotaoNovo");
    EXPECT_EQ(dialogs->messages(),
              QStringList({QStringLiteral("Esse tipo de calculo não permite inserir mais de uma parcela.")}));
    EXPECT_EQ(bresser->text(), "2.500,00");
    t.entra(bresser);
    EXPECT_EQ(bresser->text(), "2500,00");
    QTest::keyClick(bresser, Qt::Key_Tab);
    processa();
    EXPECT_EQ(dialogs->messages().size(), 1) << dialogs->messages().join('\n').toStdString();
    EXPECT_EQ(planos(), QStringList({"A = 25000000"}));

    t.registro->findChild<QTabWidget*>("TabbedNotebookProcessos")->setCurrentIndex(3);
    processa();
    dialogs->clear();
    dialogs->inputs.enqueue(QStringLiteral("5"));
    t.clica("BotaoNovo");
    QLineEdit* verao = t.caixa("EditValorVerao");
    ASSERT_EQ(QApplication::focusWidget(), verao);
    EXPECT_EQ(verao->text(), "");
    t.digita(verao, "10;50", true);
    ASSERT_EQ(dialogs->messages().size(), 1) << dialogs->messages().join('\n').toStdString();
    EXPECT_TRUE(dialogs->lastMessage().startsWith("\"10;50\" não é um valor numérico válido em "))
        << dialogs->lastMessage().toStdString();
    EXPECT_EQ(verao->text(), "");
    dialogs->clear();
    t.digita(verao, "7,25", false);
    t.clica("BotaoSalvar");
    EXPECT_EQ(dialogs->messages(), QStringList());
    EXPECT_EQ(planos(), QStringList({"A = 25000000", "B = 72500"}));
}
