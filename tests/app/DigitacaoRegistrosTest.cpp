// A typist's speed in the registers: what is typed the moment "Novo" is clicked, with no pause, lands in the box
// the new row starts in and replaces the default it shows; the row saved holds it.

#include <gtest/gtest.h>

#include "TelaTestSupport.h"
#include "TestSupport.h"
#include "app/Modules.h"
#include "db/Database.h"
#include "frame/TFormMenu.h"
#include "ui/AppState.h"
#include "ui/Dialogs.h"
#include "ui/TableOps.h"

#include <QApplication>
#include <QFile>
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

struct Registro {
    const char* nome;
    const char* item;          // menu item
    const char* tabelaCaso;
    const char* tabelaLinhas;
    int pagina;                // the entries page
    const char* caixa;         // the box the new row starts in
    const char* digitado;      // typed at once after "Novo" (a tab goes on to the next box)
    const char* campo;         // where it is stored
    QVariant esperado;         // as stored (dates ISO, currency in ten-thousandths)
    const char* resposta = nullptr;   // an answer the register asks for on "Novo"
};
void PrintTo(const Registro& r, std::ostream* os) { *os << r.nome; }

class DigitacaoAposNovo : public ::testing::TestWithParam<Registro> {};

} // namespace

TEST_P(DigitacaoAposNovo, OQueSeDigitaDeImediatoVaiParaACaixaDaNovaLinha)
{
    const Registro& r = GetParam();
    novoPrograma();
    ScriptedDialogsGuard dialogs;
    if (r.resposta)
        dialogs->inputs.enqueue(QString::fromLatin1(r.resposta));
    TelaRegistro t(r.tabelaCaso, r.item, r.pagina);
    ASSERT_NE(t.registro, nullptr) << r.nome;

    // The box used last keeps the focus until "Novo" says otherwise: the keys must not go there.
    if (auto* historico = t.registro->findChild<QLineEdit*>("EditHistorico"); historico && historico->isVisible())
        historico->setFocus(Qt::MouseFocusReason);
    QTest::mouseClick(t.botao("BotaoNovo"), Qt::LeftButton);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(r.caixa)) << r.nome;
    QTest::keyClicks(nullptr, QString::fromLatin1(r.digitado));   // to whatever has the focus, at once
    // An entry is never saved without its value: where the row starts at its date, the value is typed next.
    if (QString::fromLatin1(r.caixa).startsWith(QLatin1String("EditData"))) {
        auto* valor = t.registro->findChild<QLineEdit*>(
            QString::fromLatin1(r.tabelaLinhas) == QLatin1String("EXPURGOS") ? "EditValorExpourgos" : "EditValor");
        ASSERT_NE(valor, nullptr) << r.nome;
        QTest::mouseClick(valor, Qt::LeftButton);
        QTest::keyClicks(valor, "100");
    }
    QTest::mouseClick(t.botao("BotaoSalvar"), Qt::LeftButton);
    processa();
    EXPECT_TRUE(dialogs->messages().isEmpty()) << r.nome << ": " << dialogs->messages().join('\n').toStdString();

    QSqlQuery q(Database::connection());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT %1 FROM %2 WHERE Identificacao = 'R-1'")
                           .arg(QString::fromLatin1(r.campo), QString::fromLatin1(r.tabelaLinhas))));
    ASSERT_TRUE(q.next()) << r.nome << ": no row saved";
    EXPECT_EQ(q.value(0).toString(), r.esperado.toString()) << r.nome;
    EXPECT_FALSE(q.next()) << r.nome;
}

INSTANTIATE_TEST_SUITE_P(
    Registros, DigitacaoAposNovo,
    ::testing::Values(
        Registro{"Civil", "Processos", "PROCESSO", "PARCELA", 2, "EditDataInicial", "10022024", "DataInicial", "2024-02-10"},
        Registro{"CivilExpurgos", "Processos", "PROCESSO", "EXPURGOS", 3, "EditDataExpurgos", "01031990", "DataInicial",
                 "1990-03-01"},
        Registro{"Previdenciario", "Calc. Previdenciário", "PROCESSOCJF", "PARCELACJF", 2, "EditDataInicial", "05032023",
                 "DataInicial", "2023-03-05"},
        Registro{"Condominio", "Condomínio", "PROCESSOCONDO", "PARCELACONDO", 2, "EditDataInicial", "10022024",
                 "DataInicial", "2024-02-10"},
        Registro{"FGTS", "F. G. T. S", "PROCESSOFGTS", "PARCELAFGTS", 2, "EditDataInicial", "07081995", "DataInicial",
                 "1995-08-07"},
        Registro{"Leasing", "Contrato de Leasing", "PROCESSOLEASING", "PARCELALEASING", 2, "EditDataInicial", "31122022",
                 "DataInicial", "2022-12-31"},
        Registro{"Financiamento", "Financiamento", "PROCESSOFIN", "PARCELAFIN", 2, "EditValorBemPRICE", "150000\t0\t150000\t01022024",
                 "ValorBem", "1500000000"},
        Registro{"Poupanca", "Cardeneta Poupança", "PROCESSOPOUP", "PARCPOUP", 2, "EditValorBresser", "2500", "Valor",
                 "25000000", "10"}),
    [](const ::testing::TestParamInfo<Registro>& i) { return std::string(i.param.nome); });
