// The case listing, read back from its PDF file.

#include "GeradorTestSupport.h"
#include "TestSupport.h"

#include "civil/TFormImprimeProcesso.h"
#include "ui/AppState.h"
#include "db/Database.h"
#include "ui/Dialogs.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTest>
#include <gtest/gtest.h>

using namespace quintara;
using gerteste::d;

namespace {

// Printed verbatim after "Processo " in every page header, so the long identification must survive
// the listing whole.
const QString kCaso = QStringLiteral("0001234-56.2019.8.26.0001");

QStringList paginas(const QString& pdf)
{
    // Pages are split at form feeds; a blank piece after the last one is dropped, so a two-page
    // file gives two entries.
    QStringList p = testsupport::pdfText(pdf).split(u'\f');
    if (!p.isEmpty() && p.last().trimmed().isEmpty())
        p.removeLast();
    return p;
}

// A line of the page holding the pieces in this order, with blanks between them.
bool linhaCom(const QString& pagina, const QStringList& pecas)
{
    // Each piece is escaped so dots, parentheses and asterisks in expected text match literally,
    // and pieces are joined by \s+ so any run of column padding between them matches.
    QStringList partes;
    for (const QString& p : pecas)
        partes << QRegularExpression::escape(p);
    // `^.*` and `.*$` allow other text before the first piece and after the last.
    return QRegularExpression(QStringLiteral("(?m)^.*") + partes.join(QStringLiteral("\\s+")) + QStringLiteral(".*$"))
        .match(pagina)
        .hasMatch();
}

// Counts non-overlapping matches of `padrao` in the text.
int conta(const QString& texto, const QString& padrao)
{
    return int(texto.count(QRegularExpression(padrao)));
}

// A fresh database holding one case with all seven header fields filled; title and company name
// are set so the page header can be checked.
class ListagemProcessoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::freshDatabase();
        AppState::instance().reset();
        AppState::instance().TituloSistema = QStringLiteral("Sistema de Cálculos");
        AppState::instance().NomeEmpresa = QStringLiteral("Escritório Modelo");
        gerteste::criaProcesso({kCaso, QStringLiteral("2a Vara"), QStringLiteral("Maria da Silva"),
                                QStringLiteral("Comércio Ltda"), QStringLiteral("Dr. Pedro Alves"),
                                QStringLiteral("Dra. Ana Lima"), QStringLiteral("Cobrança")});
    }
    // Resets the global state so the title and company name set here do not reach other suites.
    void TearDown() override { AppState::instance().reset(); }

    // Four entries inserted out of order (costs, the later principal, the deduction, then the
    // earlier principal), so the listing's kind-then-date order shows in the output.
    void parcelasDeExemplo()
    {
        using L = gerteste::Linha;
        // Brace order follows Linha: kind, date, value, interest flag, then interest date and
        // correction; kind "2" prints as Custas and "3" as Deduções.
        L custas{QStringLiteral("2"), d("20/01/2017"), 320.10, QStringLiteral("N")};
        custas.historico = QStringLiteral("Custas iniciais");
        L principal2{QStringLiteral("1"), d("15/07/2016"), 1234567.89};
        principal2.historico = QStringLiteral("Nota promissória");
        principal2.dataJuros = d("01/08/2016");
        // The empty interest date makes the stored one fall back to 10/03/2015.
        L principal1{QStringLiteral("1"), d("10/03/2015"), 1500.00, QStringLiteral("S"), {}, QStringLiteral("N")};
        principal1.historico = QStringLiteral("Aluguel");
        L deducao{QStringLiteral("3"), d("05/05/2018"), 400.00, QStringLiteral("N"), {}, QStringLiteral("N")};
        deducao.historico = QStringLiteral("Pagamento parcial");
        for (const L& l : {custas, principal2, deducao, principal1})
            gerteste::insereParcela(kCaso, l);
    }

    // Each test writes into a fresh "listagem" folder; the file name only tells the outputs apart.
    QString pdf(const char* nome) { return testsupport::newFolder(QStringLiteral("listagem")) + u'/' + QString::fromLatin1(nome); }

    ScriptedDialogsGuard dialogos;
};

TEST_F(ListagemProcessoTest, EntryLineColumns)
{
    // Fixed-width columns: kind padded to 11, date as dd/MM/yy, value right-aligned with thousands
    // dots and decimal comma, Sim/Não for the flags, then the history padded to 40, which is why
    // "Aluguel" (7 characters) is followed by 33 blanks.
    const QString l = TFormImprimeProcesso::linhaParcela(QStringLiteral("1"), d("10/03/2015"), 1234.5, QStringLiteral("S"),
                                                         d("01/04/2015"), QStringLiteral("N"), QStringLiteral("Aluguel"));
    EXPECT_EQ(l, QStringLiteral("Principal  10/03/15            1.234,50  Sim    01/04/15    Não       Aluguel") +
                     QString(33, u' '));
    // A zero value prints as 0,00; only the first 70 characters are compared, leaving out the
    // history column.
    EXPECT_EQ(TFormImprimeProcesso::linhaParcela(QStringLiteral("3"), d("01/01/2000"), 0.0, QStringLiteral("N"), d("01/01/2000"),
                                                 QStringLiteral("S"), QString())
                  .left(70),
              QStringLiteral("Deduções   01/01/00                0,00  Não    01/01/00    Sim       "));
    // Empty flags and dates still produce a line; only the 11-character kind label is checked.
    EXPECT_TRUE(TFormImprimeProcesso::linhaParcela(QStringLiteral("2"), d("01/01/2000"), 0.0, {}, {}, {}, {})
                    .startsWith(QStringLiteral("Custas     ")));
    // The column header matches the entry line's columns.
    const QString cab = TFormImprimeProcesso::cabecalhoColunas();
    // The date column starts at 11, right after the kind field.
    EXPECT_EQ(cab.indexOf(QStringLiteral("*-Data-*")), 11);
    // Each header label starts at the same column as its values in the line built above.
    EXPECT_EQ(cab.indexOf(QStringLiteral("Juros")), l.indexOf(QStringLiteral("Sim")));
    EXPECT_EQ(cab.indexOf(QStringLiteral("Data_Juros")), l.indexOf(QStringLiteral("01/04/15")));
    EXPECT_EQ(cab.indexOf(QStringLiteral("Correção")), l.indexOf(QStringLiteral("Não")));
}

TEST_F(ListagemProcessoTest, OnePageListing)
{
    parcelasDeExemplo();
    const QString arquivo = pdf("uma.pdf");
    // Case, number of copies and output file: one copy here.
    TFormImprimeProcesso f(kCaso, 1, arquivo);
    // A fixed clock makes the header time (14:05h) and date (05/03/2024) known; seconds are not
    // printed.
    f.setAgora(QDateTime(QDate(2024, 3, 5), QTime(14, 5, 33)));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Processo"));
    EXPECT_EQ(f.LabelEmImpressao->text(), QStringLiteral("Em Impressão"));
    EXPECT_EQ(f.LabelTitulo->text(), QStringLiteral("Listagem de Processos"));
    EXPECT_EQ(f.BitBtnCancelar->text(), QStringLiteral("Cancelar Impressão"));
    QStringList progresso;
    // paginaIniciada fires as each page starts, so reading the progress label then records that
    // page's "Cópia c / Página p" text.
    QObject::connect(&f, &TFormImprimeProcesso::paginaIniciada, [&] { progresso << f.LabelProgresso->text(); });
    f.show();
    // Showing the window starts the listing, and a single pass of the event loop is enough for it
    // to finish.
    QApplication::processEvents();
    ASSERT_TRUE(f.terminado());
    EXPECT_EQ(progresso, QStringList{QStringLiteral("Cópia 1 / Página 1")});
    EXPECT_EQ(f.LabelProgresso->text(), QStringLiteral("Fim de Impressão !!"));
    EXPECT_EQ(f.BitBtnCancelar->text(), QStringLiteral("Finaliza Tarefa"));
    EXPECT_TRUE(dialogos->messages().isEmpty());
    // The printer label shows the PDF's file name without its folder.
    EXPECT_EQ(f.LabelImpressora->text(), QStringLiteral("uma.pdf"));

    const QStringList p = paginas(arquivo);
    ASSERT_EQ(p.size(), 1);
    const QString& t = p[0];
    // The first header line ends with the page number padded to three digits.
    EXPECT_TRUE(linhaCom(t, {QStringLiteral("Telmora Informática"), QStringLiteral("Sistema de Cálculos"), QStringLiteral("Pág: 001")}));
    EXPECT_TRUE(linhaCom(t, {QStringLiteral("Listagem de Processos"), QStringLiteral("14:05h")}));
    EXPECT_TRUE(linhaCom(t, {QStringLiteral("Escritório Modelo"), QStringLiteral("Processo ") + kCaso, QStringLiteral("05/03/2024")}));
    EXPECT_TRUE(linhaCom(t, {QStringLiteral("Requerente.: Maria da Silva"), QStringLiteral("Secretaria...: 2a Vara")}));
    EXPECT_TRUE(linhaCom(t, {QStringLiteral("Requerido..: Comércio Ltda"), QStringLiteral("Tipo de Ação.: Cobrança")}));
    EXPECT_TRUE(linhaCom(t, {QStringLiteral("Adv. do requerente.: Dr. Pedro Alves")}));
    EXPECT_TRUE(linhaCom(t, {QStringLiteral("Adv. do requerido..: Dra. Ana Lima")}));
    EXPECT_TRUE(linhaCom(t, {QStringLiteral("*-Tipo-*"), QStringLiteral("*-Data-*"), QStringLiteral("*---- Valor -----*"),
                             QStringLiteral("Juros"), QStringLiteral("Data_Juros"), QStringLiteral("Correção"),
                             QStringLiteral("*-------------- Histórico -------------*")}));
    EXPECT_EQ(conta(t, QStringLiteral("\\*-Tipo-\\*")), 1);
    // Entries in kind and date order.
    const QStringList linhas = t.split(u'\n');
    QStringList ordem;
    // Entry lines are picked by their leading kind label, and simplified() collapses the column
    // padding to single spaces.
    for (const QString& l : linhas)
        for (const char* tipo : {"Principal", "Custas", "Deduções"})
            if (l.trimmed().startsWith(QString::fromUtf8(tipo)))
                ordem << l.simplified();
    ASSERT_EQ(ordem.size(), 4);
    // principal1 had no interest date, so its start date 10/03/15 prints under Data_Juros;
    // principal2 prints its own 01/08/16.
    EXPECT_EQ(ordem[0], QStringLiteral("Principal 10/03/15 1.500,00 Sim 10/03/15 Não Aluguel"));
    EXPECT_EQ(ordem[1], QStringLiteral("Principal 15/07/16 1.234.567,89 Sim 01/08/16 Sim Nota promissória"));
    EXPECT_EQ(ordem[2], QStringLiteral("Custas 20/01/17 320,10 Não 20/01/17 Sim Custas iniciais"));
    EXPECT_EQ(ordem[3], QStringLiteral("Deduções 05/05/18 400,00 Não 05/05/18 Não Pagamento parcial"));

    // After the listing the button closes the window.
    f.BitBtnCancelar->click();
    EXPECT_FALSE(f.isVisible());
}

TEST_F(ListagemProcessoTest, TwoCopies)
{
    parcelasDeExemplo();
    const QString arquivo = pdf("duas.pdf");
    TFormImprimeProcesso f(kCaso, 2, arquivo);
    QStringList progresso;
    QObject::connect(&f, &TFormImprimeProcesso::paginaIniciada, [&] { progresso << f.LabelProgresso->text(); });
    // Imprime runs the listing without showing the window and returns once the file is written.
    f.Imprime();
    // Page numbers restart for each copy, so both copies report "Página 1".
    EXPECT_EQ(progresso, (QStringList{QStringLiteral("Cópia 1 / Página 1"), QStringLiteral("Cópia 2 / Página 1")}));
    const QStringList p = paginas(arquivo);
    ASSERT_EQ(p.size(), 2);
    for (const QString& t : p) {
        EXPECT_TRUE(t.contains(QStringLiteral("Pág: 001")));
        EXPECT_TRUE(t.contains(QStringLiteral("Requerente.: Maria da Silva")));
        // Counts lines starting with the Principal label after optional blanks, so the word inside
        // a history is not counted.
        EXPECT_EQ(conta(t, QStringLiteral("(?m)^[ \\t]*Principal\\s")), 2);
        EXPECT_TRUE(t.contains(QStringLiteral("Pagamento parcial")));
    }
}

TEST_F(ListagemProcessoTest, LongListingRepeatsTheColumnHeader)
{
    // Two hundred entries on consecutive days are enough to spread each copy over several pages.
    const int n = 200;
    for (int i = 0; i < n; ++i) {
        gerteste::Linha l{QStringLiteral("1"), d("01/01/2000").addDays(i), 100.0 + i};
        // History numbered with three digits, Parcela 001 to Parcela 200, so the first and last
        // entries can be found.
        l.historico = QStringLiteral("Parcela %1").arg(i + 1, 3, 10, QLatin1Char('0'));
        gerteste::insereParcela(kCaso, l);
    }
    const QString arquivo = pdf("longa.pdf");
    TFormImprimeProcesso f(kCaso, 2, arquivo);
    QStringList progresso;
    QObject::connect(&f, &TFormImprimeProcesso::paginaIniciada, [&] { progresso << f.LabelProgresso->text(); });
    f.Imprime();
    const QStringList p = paginas(arquivo);
    ASSERT_GE(p.size(), 4);
    // Both copies have the same page count, so the total is even.
    ASSERT_EQ(p.size() % 2, 0);
    const int porCopia = int(p.size()) / 2;
    ASSERT_GE(porCopia, 2);
    EXPECT_EQ(progresso.size(), p.size());
    EXPECT_EQ(progresso.last(), QStringLiteral("Cópia 2 / Página %1").arg(porCopia));
    int parcelas = 0;
    for (int i = 0; i < int(p.size()); ++i) {
        SCOPED_TRACE(i);
        const QString& t = p[i];
        // Page within its copy: with 3 pages per copy, file page index 4 is 4 % 3 + 1 = page 2 of
        // the second copy.
        const int paginaDaCopia = i % porCopia + 1;
        EXPECT_TRUE(t.contains(QStringLiteral("Listagem de Processos")));
        EXPECT_TRUE(t.contains(QStringLiteral("Processo ") + kCaso));
        EXPECT_TRUE(t.contains(QStringLiteral("Pág: %1").arg(paginaDaCopia, 3, 10, QLatin1Char('0'))));
        EXPECT_EQ(conta(t, QStringLiteral("\\*-Tipo-\\*")), 1);
        // The block with the parties is printed only on each copy's first page, while title, case
        // and column header repeat on every page.
        EXPECT_EQ(t.contains(QStringLiteral("Requerente.:")), paginaDaCopia == 1);
        parcelas += conta(t, QStringLiteral("(?m)^[ \\t]*Principal\\s"));
    }
    // Each entry once per copy: 2 × 200 Principal lines across all pages.
    EXPECT_EQ(parcelas, 2 * n);
    // Each entry once per copy, the last one at the end of each copy.
    const QString todo = p.join(QString());
    EXPECT_EQ(conta(todo, QStringLiteral("Parcela 001")), 2);
    EXPECT_EQ(conta(todo, QStringLiteral("Parcela 200")), 2);
    // Index porCopia - 1 is the last page of the first copy, which must end with the last entry.
    EXPECT_TRUE(p[porCopia - 1].contains(QStringLiteral("Parcela 200")));
}

TEST_F(ListagemProcessoTest, CancelAsksAndStops)
{
    // Kind, date and value only; every other field keeps Linha's default.
    for (int i = 0; i < 200; ++i)
        gerteste::insereParcela(kCaso, {QStringLiteral("1"), d("01/01/2000").addDays(i), 10.0});
    // Once confirming the cancel question and once refusing it, each into a fresh window and file.
    for (bool confirma : {true, false}) {
        SCOPED_TRACE(confirma);
        dialogos->clear();
        dialogos->answers.enqueue(confirma);
        const QString arquivo = pdf("cancelada.pdf");
        TFormImprimeProcesso f(kCaso, 2, arquivo);
        // The cancel click comes as page 2 of the first copy starts, so page 1 is already complete
        // in the file.
        QObject::connect(&f, &TFormImprimeProcesso::paginaIniciada, [&](int copia, int pagina) {
            if (copia == 1 && pagina == 2)
                QTest::mouseClick(f.BitBtnCancelar, Qt::LeftButton);
        });
        f.show();
        QApplication::processEvents();
        ASSERT_TRUE(f.terminado());
        EXPECT_EQ(dialogos->texts(ScriptedDialogs::Kind::Confirm),
                  QStringList{QStringLiteral("Confirma Cancelamento da Impressão ")});
        EXPECT_EQ(f.LabelProgresso->text(), QStringLiteral("Fim de Impressão !!"));
        EXPECT_EQ(f.BitBtnCancelar->text(), QStringLiteral("Finaliza Tarefa"));
        const QStringList p = paginas(arquivo);
        if (confirma) {
            // Confirmed: the file stops on page 2 of the first copy, which holds a single entry
            // line.
            ASSERT_EQ(p.size(), 2);
            EXPECT_EQ(conta(p[1], QStringLiteral("(?m)^[ \\t]*Principal\\s")), 1);
        } else {
            // Refused: printing carries on through both copies.
            EXPECT_GE(p.size(), 6);
        }
        // Moving the mouse over the finished window closes it.
        QMouseEvent mover(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        // After the listing, a mouse move over the window is enough to close it.
        QApplication::sendEvent(&f, &mover);
        EXPECT_FALSE(f.isVisible());
    }
}

TEST_F(ListagemProcessoTest, NothingToPrint)
{
    const QString arquivo = pdf("vazia.pdf");
    TFormImprimeProcesso f(kCaso, 1, arquivo);
    f.Imprime();
    // An empty case shows "Nada a Imprimir !!", writes no file and still ends in the finished
    // state.
    EXPECT_EQ(dialogos->messages(), QStringList{QStringLiteral("Nada a Imprimir !!")});
    EXPECT_FALSE(QFile::exists(arquivo));
    EXPECT_EQ(f.LabelProgresso->text(), QStringLiteral("Fim de Impressão !!"));
    EXPECT_EQ(f.BitBtnCancelar->text(), QStringLiteral("Finaliza Tarefa"));
}

} // namespace

namespace {

TEST_F(ListagemProcessoTest, TableThatCannotBeOpenedPrintsNothing)
{
    parcelasDeExemplo();
    QSqlQuery q(Database::connection());
    // Renaming the table makes the listing's read of PARCELA fail while the case row stays.
    ASSERT_TRUE(q.exec(QStringLiteral("ALTER TABLE PARCELA RENAME TO PARCELA_FORA")));
    const QString arquivo = pdf("sem-tabela.pdf");
    TFormImprimeProcesso f(kCaso, 1, arquivo);
    f.Imprime();
    // The message names the table; no file is written and the window still reports it has
    // finished.
    EXPECT_EQ(dialogos->messages(), QStringList{QStringLiteral("Não Foi Possível abrir a tabela \"PARCELA\"")});
    EXPECT_FALSE(QFile::exists(arquivo));
    EXPECT_TRUE(f.terminado());
}

} // namespace

namespace {

TEST_F(ListagemProcessoTest, EscapeWhilePrintingOnlyAsksToCancel)
{
    for (int i = 0; i < 200; ++i)
        gerteste::insereParcela(kCaso, {QStringLiteral("1"), d("01/01/2000").addDays(i), 10.0});
    dialogos->answers.enqueue(true);
    const QString arquivo = pdf("esc.pdf");
    TFormImprimeProcesso f(kCaso, 1, arquivo);
    // Escape pressed as page 2 starts must only ask to cancel, leaving the window open.
    QObject::connect(&f, &TFormImprimeProcesso::paginaIniciada, [&](int, int pagina) {
        if (pagina == 2) {
            QTest::keyClick(&f, Qt::Key_Escape);
            EXPECT_TRUE(f.isVisible());
        }
    });
    f.show();
    QApplication::processEvents();
    ASSERT_TRUE(f.terminado());
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(dialogos->texts(ScriptedDialogs::Kind::Confirm),
              QStringList{QStringLiteral("Confirma Cancelamento da Impressão ")});
    // The cancel was confirmed, so only two pages reached the file.
    EXPECT_EQ(paginas(arquivo).size(), 2);
    // Once finished, Escape closes the window.
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
}

} // namespace

TEST_F(ListagemProcessoTest, LongHistoryWrapsUnderItsColumn)
{
    const QString historico = QStringLiteral("Aluguel do imóvel comercial da Rua das Palmeiras, 1234, sala 56, mês de "
                                             "março/2015");
    // At least 80 characters, which cannot fit in the 40-character history column.
    ASSERT_GE(historico.size(), 80);
    const QStringList linhas = TFormImprimeProcesso::linhasParcela(
        QStringLiteral("1"), d("10/03/2015"), 1234.5, QStringLiteral("S"), d("01/04/2015"), QStringLiteral("N"), historico);
    ASSERT_GE(linhas.size(), 2);
    const QString curta = TFormImprimeProcesso::linhaParcela(QStringLiteral("1"), d("10/03/2015"), 1234.5,
                                                             QStringLiteral("S"), d("01/04/2015"), QStringLiteral("N"),
                                                             QStringLiteral("Aluguel"));
    // The history column starts 40 characters before the end of a line holding a short history.
    const int coluna = int(curta.size()) - 40;
    // The first line carries the same columns before the history as the one-line version.
    EXPECT_EQ(linhas[0].left(coluna), curta.left(coluna));
    QStringList partes;
    for (const QString& l : linhas) {
        // Every line as wide as a line with a short history: none runs off the page.
        EXPECT_EQ(l.size(), curta.size()) << l.toStdString();
        if (&l != &linhas.first())
            EXPECT_TRUE(l.left(coluna).trimmed().isEmpty()) << l.toStdString();
        // Joining the trimmed pieces with single spaces must rebuild the history, so wrapping
        // breaks only at spaces and drops no text.
        partes << l.mid(coluna).trimmed();
    }
    EXPECT_EQ(partes.join(QLatin1Char(' ')), historico);
    // A history that fits stays on one line.
    EXPECT_EQ(TFormImprimeProcesso::linhasParcela(QStringLiteral("1"), d("10/03/2015"), 1234.5, QStringLiteral("S"),
                                                  d("01/04/2015"), QStringLiteral("N"), QStringLiteral("Aluguel")),
              QStringList{curta});
}
