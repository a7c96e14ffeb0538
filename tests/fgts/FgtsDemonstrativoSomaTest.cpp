// The FGTS statement as an accountant checks it: exported through the window, read back from the PDF, every row
// cross-foots, every column adds up to the total printed under it and the closing lines repeat those figures.
#include <gtest/gtest.h>

#include "FgtsTestSupport.h"
#include "TestSupport.h"
#include "db/Settings.h"
#include "fgts/MemoriaFgts.h"
#include "fgts/TFormAtualizaFGTS.h"
#include "report/ModoImpressao.h"
#include "ui/AppState.h"
#include "ui/TableOps.h"
#include "ui/Dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

using namespace quintara;
using namespace fgtsteste;

namespace {

// An amount as printed ("5.192,07", "-0,40") in cents.
long long centavos(const QString& t)
{
    QString s = t;
    s.remove(QLatin1Char('.')).remove(QLatin1Char(','));
    return s.toLongLong();
}

// The amounts of a printed line, each with the column whose right edge it ends nearest to.
struct Valor {
    int coluna;
    long long centavos;
};
QList<Valor> valores(const QString& linha, const QList<int>& bordas)
{
    static const QRegularExpression numero(QStringLiteral("-?\\d{1,3}(?:\\.\\d{3})*,\\d{2}(?!\\d)"));
    QList<Valor> v;
    for (auto it = numero.globalMatch(linha); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        int melhor = 0;
        for (int i = 1; i < bordas.size(); ++i)
            if (std::abs(bordas[i] - m.capturedEnd()) < std::abs(bordas[melhor] - m.capturedEnd()))
                melhor = i;
        v.append({melhor, centavos(m.captured())});
    }
    return v;
}

// The figure printed after a closing label (the label alone, then the amount), in cents; -1 when there is none.
long long fecho(const QStringList& linhas, const QString& rotulo)
{
    const QRegularExpression linha(QStringLiteral("^\\s*") + QRegularExpression::escape(rotulo) +
                                   QStringLiteral("\\s+(-?\\d{1,3}(?:\\.\\d{3})*,\\d{2})\\s*$"));
    for (const QString& l : linhas)
        if (const QRegularExpressionMatch m = linha.match(l); m.hasMatch())
            return centavos(m.captured(1));
    return -1;
}

struct Soma {
    long long debito = 0;
    long long credito = 0;
};

} // namespace

// Four deposits of 1.000,00 in 2020 on the shipped TR with 3 % a year, revised to 30/09/2026 with fees of 10 % on
// the final balance: the credits add up to the final balance, and the fees are taken on the balance printed.
TEST(FgtsDemonstrativo, TheSimpleStatementAddsUp)
{
    testsupport::freshDatabase();
    installDatasetErrorReporter();
    ASSERT_TRUE(gravaConta("Conta Soma", 0));
    for (int mes = 3; mes <= 6; ++mes)
        ASSERT_TRUE(gravaLancamento("Conta Soma", mes - 2, "1", QDate(2020, mes, 5), 1000));
    ScriptedDialogsGuard dialogs;
    AppState::instance().reset();
    AppState::instance().NomeEmpresa = QStringLiteral("Escritório Teste");
    AppState::instance().dadosUsuario.nome = QStringLiteral("Ana Perita");
    MemoriaModulo<MemoriaFgts>::guarda({});
    Settings::setUltimo("ProcessoFGTS", QStringLiteral("Conta Soma"));
    TFormAtualizaFGTS w;
    mostraAtiva(&w);

    auto* data = filho<QLineEdit>(&w, "MaskEditUltima");
    foca(data);
    data->selectAll();
    QTest::keyClicks(data, "30092026");
    ASSERT_EQ(data->text(), "30/09/2026");
    testsupport::digita(filho<QLineEdit>(&w, "EditHonorarios"), QStringLiteral("10"));
    auto* incidencia = filho<QComboBox>(&w, "IncidenciaHonAdvocacitosComboBox");
    foca(incidencia);
    QTest::keyClick(incidencia, Qt::Key_Down);
    ASSERT_EQ(incidencia->currentText(), "Sobre o saldo final do cálculo");

    const QString pdf = QDir(testsupport::newFolder("pdf")).filePath("soma.pdf");
    dialogs->fileNames.enqueue(pdf);
    filho<QPushButton>(&w, "BitBtnexportar")->click();
    QApplication::processEvents();
    ASSERT_TRUE(QFile::exists(pdf)) << dialogs->lastMessage().toStdString();
    const QStringList linhas = testsupport::pdfText(pdf).split(QLatin1Char('\n'));

    static const QRegularExpression detalhe(QStringLiteral("^\\s*\\d{2}/\\d{2}/\\d{4}\\s"));
    QList<int> bordas;           // right edges of "Debito", "Credito", "Saldo" on the page
    long long saldo = 0;         // the balance of the row before
    Soma mes, geral;             // the month's rows, and the movements (not the carried balances) of the run
    int linhasDetalhe = 0, meses = 0;
    bool totalGeral = false;
    for (const QString& l : linhas) {
        if (l.contains(QStringLiteral("Debito")) && l.contains(QStringLiteral("Credito"))) {
            bordas = {static_cast<int>(l.indexOf(QStringLiteral("Debito"))) + 6,
                      static_cast<int>(l.indexOf(QStringLiteral("Credito"))) + 7,
                      static_cast<int>(l.indexOf(QStringLiteral("Saldo"))) + 5};
            continue;
        }
        if (detalhe.match(l).hasMatch()) {
            ASSERT_EQ(bordas.size(), 3) << l.toStdString();
            const QList<Valor> v = valores(l, bordas);
            ASSERT_FALSE(v.isEmpty()) << l.toStdString();
            ASSERT_EQ(v.last().coluna, 2) << "no balance: " << l.toStdString();
            long long debito = 0, credito = 0;
            for (int i = 0; i + 1 < v.size(); ++i)
                (v[i].coluna == 0 ? debito : credito) += v[i].centavos;
            const long long novo = v.last().centavos;
            if (l.contains(QStringLiteral("Saldo do Mes Anterior"))) {
                // The carried balance: the balance of the row before, in its column, and the balance unchanged.
                EXPECT_EQ(credito - debito, saldo) << l.toStdString();
                EXPECT_EQ(novo, saldo) << l.toStdString();
            } else {
                EXPECT_EQ(saldo + credito - debito, novo) << "row does not cross-foot: " << l.toStdString();
                geral.debito += debito;
                geral.credito += credito;
            }
            mes.debito += debito;
            mes.credito += credito;
            saldo = novo;
            ++linhasDetalhe;
            continue;
        }
        if (l.contains(QStringLiteral("Totais:"))) {
            const QList<Valor> v = valores(l, bordas);
            Soma impresso;
            for (const Valor& x : v)
                (x.coluna == 0 ? impresso.debito : impresso.credito) += x.centavos;
            EXPECT_EQ(impresso.debito, mes.debito) << "month debits: " << l.toStdString();
            EXPECT_EQ(impresso.credito, mes.credito) << "month credits: " << l.toStdString();
            mes = {};
            ++meses;
            continue;
        }
        if (l.contains(QStringLiteral("Total Geral:"))) {
            const QList<Valor> v = valores(l, bordas);
            ASSERT_EQ(v.size(), 2) << l.toStdString();
            EXPECT_EQ(v[0].coluna, 0);
            EXPECT_EQ(v[1].coluna, 1);
            EXPECT_EQ(v[0].centavos, geral.debito) << "column of debits: " << l.toStdString();
            EXPECT_EQ(v[1].centavos, geral.credito) << "column of credits: " << l.toStdString();
            totalGeral = true;
        }
    }
    EXPECT_TRUE(totalGeral);
    EXPECT_EQ(meses, 78);   // 03/2020 to 08/2026: the final month is not walked
    EXPECT_EQ(linhasDetalhe, 1 + 2 * 77 + 3);   // the first deposit, each later month's balance and JAM, 3 deposits

    // The closing lines repeat the figures of the columns; the fees are 10 % of the balance printed.
    const long long saldoFinal = fecho(linhas, QStringLiteral("Saldo Final do Cálculo:"));
    const long long honorarios = fecho(linhas, QStringLiteral("Honorários Advocácitos"));
    const long long total = fecho(linhas, QStringLiteral("Total:"));
    EXPECT_EQ(saldoFinal, 519207);
    EXPECT_EQ(saldoFinal, saldo);
    EXPECT_EQ(geral.credito - geral.debito, saldoFinal);
    EXPECT_EQ(honorarios, (saldoFinal * 10 + 50) / 100);
    EXPECT_EQ(total, saldoFinal + honorarios);
}
