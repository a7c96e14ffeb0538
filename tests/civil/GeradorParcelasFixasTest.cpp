// The fixed-instalment generator window.

#include "GeradorTestSupport.h"
#include "TestSupport.h"

#include "civil/JanelaParcelasFixas.h"
#include "core/Formato.h"
#include "ui/Dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace quintara;
using gerteste::d;

namespace {

// Drives the fixed-instalment window through its real widgets against a fresh database: each test
// fills the boxes, presses the process button and reads back the instalment rows written for one
// case. The fixture's roda helper does the whole typing-and-clicking sequence and hands back the
// window, so its focus, visibility and messages can be checked afterwards. The scripted-dialog
// guard records every message instead of showing it. The counter atualizacoes goes up on each call
// of the refresh callback given to the window, and the tests expect only a finished run to make
// that call.
const QString kCaso = QStringLiteral("FIXAS-0001");

class GeradorParcelasFixasTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every test starts from an empty database holding one case; the loops below that do not
        // reset rely on this to count rows across iterations.
        testsupport::freshDatabase();
        gerteste::criaProcesso({kCaso, {}, QStringLiteral("Banco"), QStringLiteral("Cliente"), {}, {}, {}});
    }

    std::unique_ptr<JanelaParcelasFixas> roda(const QString& primeiro, const QString& ultimo, const QString& valor,
                                             const QString& historico = QStringLiteral("Aluguel"), bool data = false)
    {
        // The lambda captures this, so the window must not outlive the fixture; the callback is
        // the tests' only sign that a run finished and asked its caller to refresh.
        auto f = std::make_unique<JanelaParcelasFixas>(kCaso, [this] { ++atualizacoes; });
        f->show();
        // Processing events after show lets the window's start-up work run before the boxes are
        // typed into; the second call after the click lets queued focus moves settle before the
        // caller checks them.
        QApplication::processEvents();
        f->MaskEditPrimeiro->setText(primeiro);
        f->MaskEditUltimo->setText(ultimo);
        f->EdtValorParcela->setText(valor);
        f->EditHistorico->setText(historico);
        f->ChkGravadataHist->setChecked(data);
        f->BitBtnProcessar->click();
        QApplication::processEvents();
        return f;
    }

    ScriptedDialogsGuard dialogos;
    int atualizacoes = 0;
};

TEST_F(GeradorParcelasFixasTest, WindowControls)
{
    JanelaParcelasFixas f(kCaso, {});
    f.show();
    QApplication::processEvents();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Ardentia - Geração de Parcelas"));
    EXPECT_EQ(f.EditDocumento->text(), kCaso);
    // The last due date starts as today, in the same form DateToStr writes dates.
    EXPECT_EQ(f.MaskEditUltimo->text(), DateToStr(QDate::currentDate()));
    EXPECT_EQ(f.focusWidget(), f.MaskEditPrimeiro);
    EXPECT_TRUE(f.EditHistorico->text().isEmpty());
    EXPECT_EQ(f.ChkGravadataHist->text(), QStringLiteral("Gravar a data da parcela no Historico ?"));
    EXPECT_FALSE(f.ChkGravadataHist->isChecked());
    // The progress bar stays hidden until a run is under way.
    EXPECT_FALSE(f.Gauge->isVisible());
    for (const char* nome : {"MaskEditPrimeiro", "MaskEditUltimo", "EdtValorParcela", "EditHistorico",
                             "ChkGravadataHist", "Gauge", "BitBtnProcessar", "BitBtnSair"})
        EXPECT_NE(f.findChild<QWidget*>(QString::fromLatin1(nome)), nullptr) << nome;
}

TEST_F(GeradorParcelasFixasTest, MonthEndsAndGroupedValueKeepingEarlierEntries)
{
    gerteste::insereParcela(kCaso, {QStringLiteral("2"), d("05/01/2020"), 80.00, QStringLiteral("N"), {},
                                    QStringLiteral("N"), QStringLiteral("custas")});
    struct Caso {
        const char* primeiro;
        const char* ultimo;
        std::vector<const char*> datas;
    };
    // Each date keeps the first date's day, shortened only in months too short for it: 31/01/2024
    // gives 29/02/2024 and then 31/03/2024 again, so each month comes from the first date and not
    // from the previous instalment. In the last case the series stops at 15/12/2024 because
    // 15/01/2025 falls after the inclusive last date 14/01/2025.
    const std::vector<Caso> casos = {
        {"31/01/2024", "31/07/2024",
         {"31/01/2024", "29/02/2024", "31/03/2024", "30/04/2024", "31/05/2024", "30/06/2024", "31/07/2024"}},
        {"31/12/2022", "31/03/2023", {"31/12/2022", "31/01/2023", "28/02/2023", "31/03/2023"}},
        {"30/01/2025", "30/03/2025", {"30/01/2025", "28/02/2025", "30/03/2025"}},
        // The last date is inclusive; a date in the future is allowed here.
        {"15/11/2030", "15/01/2031", {"15/11/2030", "15/12/2030", "15/01/2031"}},
        {"15/11/2024", "14/01/2025", {"15/11/2024", "15/12/2024"}},
    };
    // Starts at one for the entry inserted above. The database is not reset between cases, so each
    // iteration expects the previous total plus its own dates; this shows that the generator adds
    // rows and keeps the earlier ones.
    size_t antes = 1;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.primeiro);
        dialogos->clear();
        auto f = roda(QString::fromLatin1(c.primeiro), QString::fromLatin1(c.ultimo), QStringLiteral("1.234,56"));
        EXPECT_EQ(dialogos->messages(), QStringList{QStringLiteral("Fim de processamento !!")});
        EXPECT_FALSE(f->isVisible());
        const auto linhas = gerteste::leParcelas(kCaso);
        ASSERT_EQ(linhas.size(), antes + c.datas.size());
        std::vector<gerteste::Linha> novas;
        // New rows are picked out by history text and date range, since the earlier custas entry
        // and the rows of previous iterations share the table.
        for (const auto& l : linhas)
            if (l.historico == u"Aluguel" && l.data >= d(c.primeiro) && l.data <= d(c.ultimo))
                novas.push_back(l);
        ASSERT_EQ(novas.size(), c.datas.size());
        for (size_t i = 0; i < novas.size(); ++i) {
            EXPECT_EQ(novas[i].data, d(c.datas[i]));
            // 1.234,56 is read with the dot as thousands mark and the comma as decimal mark,
            // giving 1234.56.
            EXPECT_DOUBLE_EQ(novas[i].valor, 1234.56);
            EXPECT_EQ(novas[i].tipo, u"1");
            EXPECT_EQ(novas[i].juros, u"S");
            EXPECT_EQ(novas[i].correcao, u"S");
            // Every generated entry is principal (kind 1) with interest and correction on, both
            // counted from its own due date.
            EXPECT_EQ(novas[i].dataJuros, novas[i].data);
        }
        antes = linhas.size();
    }
    // The earlier entry is still there.
    const auto linhas = gerteste::leParcelas(kCaso);
    EXPECT_EQ(linhas.front().tipo, u"2");
    EXPECT_DOUBLE_EQ(linhas.front().valor, 80.00);
    // One refresh per successful run, five in all.
    EXPECT_EQ(atualizacoes, int(casos.size()));
}

TEST_F(GeradorParcelasFixasTest, DateInTheHistory)
{
    roda(QStringLiteral("31/01/2024"), QStringLiteral("29/02/2024"), QStringLiteral("10"), QString(), true);
    const auto linhas = gerteste::leParcelas(kCaso);
    ASSERT_EQ(linhas.size(), 2u);
    // With the date option on and an empty history, the text is the long Portuguese weekday and
    // date of each instalment, with no space after the comma.
    EXPECT_EQ(linhas[0].historico, QStringLiteral("quarta-feira,31 de janeiro de 2024"));
    EXPECT_EQ(linhas[1].historico, QStringLiteral("quinta-feira,29 de fevereiro de 2024"));
    EXPECT_DOUBLE_EQ(linhas[0].valor, 10.0);
}

TEST_F(GeradorParcelasFixasTest, ChecksAndTheAmountBeforeAnythingIsWritten)
{
    struct Caso {
        QString primeiro, ultimo, valor, mensagem, foco;
    };
    // Each case holds the single message expected and the widget that must get the focus back.
    // Dates are checked before the amount, and an inverted range sends focus back to the first
    // date.
    const std::vector<Caso> casos = {
        {QStringLiteral("  /  /    "), QStringLiteral("10/03/2024"), QStringLiteral("10"),
         QStringLiteral("Data do primeiro vencimento inválida !!"), QStringLiteral("MaskEditPrimeiro")},
        {QStringLiteral("10/01/2024"), QStringLiteral("32/03/2024"), QStringLiteral("10"),
         QStringLiteral("Data do último vencimento inválida !!"), QStringLiteral("MaskEditUltimo")},
        {QStringLiteral("10/03/2024"), QStringLiteral("10/01/2024"), QStringLiteral("10"),
         QStringLiteral("Data do último vencimento menor que do primeiro !!"), QStringLiteral("MaskEditPrimeiro")},
        {QStringLiteral("10/01/2024"), QStringLiteral("10/03/2024"), QString(),
         QStringLiteral("Valor da Parcela inválido !!"), QStringLiteral("EdtValorParcela")},
        {QStringLiteral("10/01/2024"), QStringLiteral("10/03/2024"), QStringLiteral("12a"),
         QStringLiteral("Valor da Parcela inválido !!"), QStringLiteral("EdtValorParcela")},
        {QStringLiteral("10/01/2024"), QStringLiteral("10/03/2024"), QStringLiteral("1,2,3"),
         QStringLiteral("Valor da Parcela inválido !!"), QStringLiteral("EdtValorParcela")},
        // A dot that is no thousands mark is never dropped (it made 123.456,00 of 1234.56).
        {QStringLiteral("10/01/2024"), QStringLiteral("10/03/2024"), QStringLiteral("1234.56"),
         QStringLiteral("Valor da Parcela inválido !!"), QStringLiteral("EdtValorParcela")},
        {QStringLiteral("10/01/2024"), QStringLiteral("10/03/2024"), QStringLiteral("10.50"),
         QStringLiteral("Valor da Parcela inválido !!"), QStringLiteral("EdtValorParcela")},
        // More decimals than the box keeps: refused by its rule, never rounded.
        {QStringLiteral("10/01/2024"), QStringLiteral("10/03/2024"), QStringLiteral("10,12345"),
         QStringLiteral("Valor da Parcela inválido !!"), QStringLiteral("EdtValorParcela")},
        // A negative instalment (typed or pasted) would write negative principal entries.
        {QStringLiteral("10/01/2024"), QStringLiteral("10/03/2024"), QStringLiteral("-100"),
         QStringLiteral("Valor da Parcela não pode ser negativo !!"), QStringLiteral("EdtValorParcela")},
        {QStringLiteral("10/01/2024"), QStringLiteral("10/03/2024"), QStringLiteral("-1.234,56"),
         QStringLiteral("Valor da Parcela não pode ser negativo !!"), QStringLiteral("EdtValorParcela")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem.toStdString());
        dialogos->clear();
        auto f = roda(c.primeiro, c.ultimo, c.valor);
        EXPECT_EQ(dialogos->messages(), QStringList{c.mensagem});
        EXPECT_EQ(f->focusWidget(), f->findChild<QWidget*>(c.foco));
        EXPECT_TRUE(f->isVisible());
        EXPECT_TRUE(f->isEnabled());
        // A refused run leaves the window open, so it is closed here before the next case opens
        // another.
        f->reject();
        EXPECT_TRUE(gerteste::leParcelas(kCaso).empty());
    }
    // The minimum-wage table is checked only after all input is valid. With it emptied, even a
    // valid run stops with focus on the exit button and nothing written.
    gerteste::esvaziaSalarioMinimo();
    dialogos->clear();
    auto f = roda(QStringLiteral("10/01/2024"), QStringLiteral("10/03/2024"), QStringLiteral("10"));
    EXPECT_EQ(dialogos->messages(), QStringList{QStringLiteral("Índices de \"Salário Mínimo\" vazio !!")});
    EXPECT_EQ(f->focusWidget(), f->BitBtnSair);
    EXPECT_TRUE(gerteste::leParcelas(kCaso).empty());
    EXPECT_EQ(atualizacoes, 0);
}

TEST_F(GeradorParcelasFixasTest, LeavingTheValueOrHistoryGoesToProcess)
{
    JanelaParcelasFixas f(kCaso, {});
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    QApplication::processEvents();
    f.EdtValorParcela->setFocus(Qt::TabFocusReason);
    QTest::keyClick(f.EdtValorParcela, Qt::Key_Return);
    QApplication::processEvents();
    // Return in the amount box writes a single blank into the empty history box and jumps to the
    // process button.
    EXPECT_EQ(f.EditHistorico->text(), QStringLiteral(" "));
    EXPECT_EQ(QApplication::focusWidget(), f.BitBtnProcessar);
    // A click into the history box is not redirected.
    f.EditHistorico->clear();
    f.EdtValorParcela->setFocus(Qt::TabFocusReason);
    QTest::mouseClick(f.EditHistorico, Qt::LeftButton);
    QApplication::processEvents();
    // Focus stays where it was clicked, yet the history box still ends up holding the single
    // blank.
    EXPECT_EQ(QApplication::focusWidget(), f.EditHistorico);
    EXPECT_EQ(f.EditHistorico->text(), QStringLiteral(" "));
    QTest::keyClick(f.EditHistorico, Qt::Key_Down);
    QApplication::processEvents();
    // The Down arrow out of the history box goes to the process button, like Return from the
    // amount box.
    EXPECT_EQ(QApplication::focusWidget(), f.BitBtnProcessar);
    f.reject();
}

} // namespace
