// A first FGTS revision on a fresh data folder: the default table of the preferences is TR, which ships with the
// program, so the revision runs without importing anything.
#include <gtest/gtest.h>

#include <cmath>

#include "FgtsTestSupport.h"
#include "TestSupport.h"
#include "core/Formato.h"
#include "db/Settings.h"
#include "fgts/CarregaDadosFgts.h"
#include "fgts/MotorFgts.h"
#include "fgts/TFormAtualizaFGTS.h"
#include "report/SaidaRelatorio.h"
#include "ui/AppState.h"
#include "ui/Dialogs.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTest>

using namespace quintara;
using namespace fgtsteste;

namespace {

// TR as the Central Bank publishes it, read from the source file without the program's reader.
QMap<QDate, double> trPublicada()
{
    QMap<QDate, double> tr;
    QFile f(QStringLiteral(QUINTARA_SOURCE_DIR "/data/bcb/tr_mensal.csv"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
    f.readLine();
    while (!f.atEnd()) {
        const QList<QByteArray> c = f.readLine().trimmed().split(',');
        if (c.size() == 2)
            tr.insert(QDate::fromString(QString::fromLatin1(c[0]), Qt::ISODate), c[1].toDouble());
    }
    return tr;
}

// The revision side of the account below, month by month: JAM of month M at TR of M - 1 plus 3 % a year as
// 3 / 365 * 30 a month, each credit kept to four decimals and the balance rounded to cents.
double saldoEsperado(const QMap<QDate, double>& tr)
{
    const double w = 3.0 / 365 * 30;
    double R = 1000;
    for (QDate m(2017, 1, 1); m <= QDate(2026, 6, 1); m = m.addMonths(1)) {
        const double v = std::nearbyint((tr.value(m) + w) / 100 * R * 10000) / 10000;
        R = std::floor((R + v) * 100 + 0.500000001) / 100;
    }
    return R;
}

void conta()
{
    testsupport::freshDatabase();
    ASSERT_TRUE(gravaConta("Conta TR", 0));
    ASSERT_TRUE(gravaLancamento("Conta TR", 1, "1", QDate(2017, 1, 10), 1000));
}

} // namespace

TEST(FgtsDadosReferencia, TheEngineRunsOnTheShippedTr)
{
    conta();
    EXPECT_EQ(valorSql("SELECT TableDefaultFGTS FROM PREFER").toInt(), 2);
    ContaFgts c;
    TabelasFgts t;
    QString erro;
    ASSERT_TRUE(CarregaContaFgts("Conta TR", &c, &erro)) << erro.toStdString();
    ASSERT_TRUE(CarregaTabelasFgts(2, &t, &erro)) << erro.toStdString();
    ParametrosFgts p;
    p.dataFinal = QDate(2026, 8, 15);
    p.TaxaJuros1 = 3;
    p.nomeTabela = QStringLiteral("TR");
    p.codigoTabela = 2;
    p.indices = t.indices;
    p.fatoresCEF = t.fatoresCEF;
    p.textoJuros = QStringLiteral("3,00");
    EXPECT_TRUE(MesesSemIndice(c, p, false).vazio());
    const ResultadoFgts r = CalculaContaFgts(c, p);
    ASSERT_TRUE(r.ok) << r.mensagem.toStdString();

    // Every JAM row applied the published TR of the month before (2017-09 to 2018-06 and others: exactly 0).
    const QMap<QDate, double> tr = trPublicada();
    const double w = 3.0 / 365 * 30;
    int jams = 0;
    for (const LinhaFgts& l : r.linhas) {
        if (l.tipo != LinhaFgts::Tipo::Jam)
            continue;
        ++jams;
        const QDate mes = l.DataDeposito.addMonths(-1);
        ASSERT_TRUE(l.PercCorrecao.has_value());
        EXPECT_NEAR(*l.PercCorrecao, std::round((tr.value(QDate(mes.year(), mes.month(), 1)) + w) * 10000) / 1000000,
                    1e-12)
            << mes.toString(Qt::ISODate).toStdString();
    }
    EXPECT_EQ(jams, 114);   // 02/2017 to 07/2026
    EXPECT_NEAR(r.R, saldoEsperado(tr), 1e-9);
}

TEST(FgtsDadosReferencia, TheWindowRunsWithTheDefaultTable)
{
    conta();
    ScriptedDialogsGuard dialogs;
    QList<Relatorio> mostrados;
    VisualizadorGuard visualizador{[&](const Relatorio& r) { mostrados.append(r); }};
    AppState::instance().reset();
    MemoriaModulo<MemoriaFgts>::guarda({});
    Settings::setUltimo("ProcessoFGTS", QStringLiteral("Conta TR"));
    TFormAtualizaFGTS w;
    w.show();
    QApplication::processEvents();
    EXPECT_EQ(w.findChild<QLabel*>("LabelNomeTabela")->text(), "TR");

    auto* data = w.findChild<QLineEdit*>("MaskEditUltima");
    data->setFocus(Qt::OtherFocusReason);
    data->selectAll();
    QTest::keyClicks(data, "15082026");
    EXPECT_EQ(data->text(), "15/08/2026");
    w.findChild<QPushButton*>("BitBtnProcessar")->click();
    ASSERT_EQ(mostrados.size(), 1) << dialogs->lastMessage().toStdString();
    // The table reaches the date: no warning that the correction stops early.
    EXPECT_TRUE(dialogs->texts(ScriptedDialogs::Kind::Notice).isEmpty());
    const double R = saldoEsperado(trPublicada());
    EXPECT_EQ(mostrados[0].texto("FooterFinalV").split('\n').value(0), FormatFloat("##,###,##0.00", R));
    EXPECT_EQ(mostrados[0].texto("DadosCalculo").split('\n').value(1), "Índice utilizado: TR (com juros de 3,00 % ao ano ) ");
}
