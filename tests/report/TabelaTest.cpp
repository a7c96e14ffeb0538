/*
 * Tests the report number formatting and the table renderer. Scaled integers are checked as
 * formatted text, and cell text is checked per column. A monthly statement is written to PDF and
 * read back as text to check group totals, the grand total, repeated column titles, page numbers
 * and zebra shading. Helpers build the statement from generated entries, write it to a temporary
 * PDF, or only lay it out. The laid-out items give positions and colours, and their page count
 * must match the PDF's.
 */
#include "PdfLeitura.h"
#include "TestSupport.h"
#include "report/NumeroRelatorio.h"
#include "report/RenderizadorRelatorio.h"
#include "report/SaidaRelatorio.h"

#include <QDir>
#include <QImage>
#include <QPdfWriter>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <limits>

using namespace quintara;

namespace {

// Shade colour shared by the statement builder and the shading test. Layout rectangles are matched
// to it exactly, and rendered pixels within 8 per channel.
const QColor kZebra(190, 225, 255);

// One statement entry. Both amounts are always given, and the generator sets one of them to zero.
struct Lancamento {
    QDate data;
    QString historico;
    double debito;
    double credito;
};

// A statement in the shape of the account revision: rows grouped by month, month totals, a grand total.
Relatorio extratoMensal(const QList<Lancamento>& lancamentos, bool zebrado)
{
    Relatorio r;
    r.nome = QStringLiteral("Revisão");
    r.margens = QMarginsF(7, 7, 7, 7);
    r.titulo.altura = 12;
    r.titulo.texto({}, {0, 0, 0, 0}, QStringLiteral("Revisão de F. G. T. S"), Fontes::arial(16, true),
                   Qt::AlignHCenter);
    r.titulo.campo(Campo::Pagina, {150, 0, 0, 0}, QStringLiteral("Pág:."), Fontes::arial(8), Qt::AlignRight);
    r.rodape.altura = 6;
    r.rodape.linha(0.5);
    r.rodape.texto(QStringLiteral("rodape"), {0, 1, 0, 0}, QStringLiteral("Ardentia"), Fontes::arial(8),
                   Qt::AlignRight);
    // The footer page field is found on every page as "p." followed by the three-digit,
    // zero-padded page number, e.g. "p.002" on page 2.
    r.rodape.campo(Campo::Pagina, {0, 1, 30, 0}, QStringLiteral("p."), Fontes::arial(8));

    // Column order fixes the indices used below: Data 0, Historico 1, Debito 2, Credito 3, Saldo
    // 4.
    Tabela& t = r.adicionaTabela(QStringLiteral("AuxMemData"));
    t.colunas = {
        {QStringLiteral("Data"), 25, Qt::AlignLeft, -1, {}},
        {QStringLiteral("Historico"), 70, Qt::AlignLeft, -1, {}},
        {QStringLiteral("Debito"), 30, Qt::AlignRight, 2, {}},
        {QStringLiteral("Credito"), 30, Qt::AlignRight, 2, {}},
        {QStringLiteral("Saldo"), 30, Qt::AlignRight, 2, {}},
    };
    // Running balance, credit minus debit. For a first entry with debit 0,10 and credit 0, Saldo
    // is -0,10, as the group test expects.
    double saldo = 0;
    for (const Lancamento& l : lancamentos) {
        saldo += l.credito - l.debito;
        t.linhas.append({l.data, l.historico, l.debito, l.credito, saldo});
    }
    t.zebrado = zebrado;
    t.corZebra = kZebra;
    // The key is the month number alone, so January rows of two different years would get the same
    // key "1".
    t.chaveGrupo = [](const QVariantList& linha) { return QString::number(linha.at(0).toDate().month()); };
    t.linhaAntesDoGrupo = true;
    // Column 1 carries the label, and columns 2 and 3 are summed while Saldo is not. A fourth
    // value of -1 sums the cell's own column; the grid test shows a non-negative one taking the
    // sum of another column.
    t.rodapeGrupo = {{1, QStringLiteral("Totais:"), false, -1, {}}, {2, {}, true, -1, {}}, {3, {}, true, -1, {}}};
    t.rodapeTabela = {{1, QStringLiteral("Total Geral:"), false, -1, {}}, {2, {}, true, -1, {}},
                      {3, {}, true, -1, {}}};
    return r;
}

// Builds porMes entries for each month 1..meses of 2014, on day 1 + i % 28, so meses must stay
// within 12. Every third entry (i % 3 == 0) is a 0,10 debit and the rest are credits of 0,20 +
// 1000 × month. For porMes 6 in month 1, entries 0 and 3 give debits of 0,20 and four entries give
// credits of 4.000,80.
QList<Lancamento> lancamentos(int porMes, int meses)
{
    QList<Lancamento> out;
    for (int m = 1; m <= meses; ++m)
        for (int i = 0; i < porMes; ++i)
            out.append({QDate(2014, m, 1 + i % 28), QStringLiteral("Lançamento %1/%2").arg(m).arg(i + 1),
                        i % 3 == 0 ? 0.10 : 0.0, i % 3 == 0 ? 0.0 : 0.20 + 1000.0 * m});
    return out;
}

// A failed write is a non-fatal expectation that shows the writer's error, and the path is still
// returned. With QUINTARA_PDF_DIR set, a copy is kept for inspection; QFile::copy does not
// overwrite an existing file there.
QString grava(const Relatorio& r, const QString& nome)
{
    const QString caminho = QDir(testsupport::tempDir()).filePath(nome);
    QString erro;
    EXPECT_TRUE(SaidaRelatorio::gravaPdf(r, caminho, {}, &erro)) << erro.toStdString();
    if (qEnvironmentVariableIsSet("QUINTARA_PDF_DIR"))
        QFile::copy(caminho, QDir(qEnvironmentVariable("QUINTARA_PDF_DIR")).filePath(nome));
    return caminho;
}

// Lays the report out against a PDF writer that preparaDispositivo has set up from the report, so
// tests can inspect item positions and page counts. The returned Montagem does not refer back to
// the writer, which dies on return.
Montagem montagem(const Relatorio& r)
{
    QPdfWriter w(QDir(testsupport::tempDir()).filePath(QStringLiteral("tabela_montagem.pdf")));
    RenderizadorRelatorio::preparaDispositivo(r, &w);
    return RenderizadorRelatorio::monta(r, &w);
}

// Drops the runs of spaces that pad columns in extracted text; "Total Geral:" becomes two words.
QStringList palavras(const QString& linha) { return linha.split(QLatin1Char(' '), Qt::SkipEmptyParts); }

} // namespace

// valor counts units of 10^-casas: 123456789 with 2 places is 1.234.567,89. The qint64 minimum is
// checked because its magnitude has no positive qint64.
TEST(NumeroRelatorio, FormataInteirosEscalados)
{
    struct Caso {
        qint64 valor;
        int casas;
        bool agrupa;
        const char* esperado;
    };
    const Caso casos[] = {
        {123456789, 2, true, "1.234.567,89"}, {-5, 2, true, "-0,05"},     {0, 2, true, "0,00"},
        {1000, 0, true, "1.000"},             {123, 6, false, "0,000123"}, {100000, 2, true, "1.000,00"},
        {99999, 2, true, "999,99"},           {-123456, 2, true, "-1.234,56"}, {1234567, 2, false, "12345,67"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(numero::formata(c.valor, c.casas, c.agrupa), QString::fromUtf8(c.esperado)) << c.esperado;
    EXPECT_EQ(numero::formata(std::numeric_limits<qint64>::min(), 2, true), QStringLiteral("-92.233.720.368.547.758,08"));
}

// Scales to an integer count of 10^-casas, rounding half away from zero on the decimal value as
// written (1.005 → 101). Values out of range, infinite, null or given as text with a comma give
// nullopt.
TEST(NumeroRelatorio, EscalaValoresSemErroDeDouble)
{
    EXPECT_EQ(numero::escalado(0.1 + 0.2, 2), 30);
    EXPECT_EQ(numero::escalado(1234567.89, 2), 123456789);
    EXPECT_EQ(numero::escalado(-0.005, 2), -1) << "half away from zero";
    EXPECT_EQ(numero::escalado(1.005, 2), 101) << "as the user reads it, not the binary 1.00499...";
    EXPECT_EQ(numero::escalado(2.675, 2), 268);
    EXPECT_EQ(numero::escalado(0.125, 2), 13);
    EXPECT_EQ(numero::escalado(-2.5, 0), -3);
    EXPECT_EQ(numero::escalado(1e-9, 2), 0);
    EXPECT_EQ(numero::escalado(0.0049999, 2), 0);
    EXPECT_EQ(numero::escalado(1e300, 2), std::nullopt);
    EXPECT_EQ(numero::escalado(float(0.5f), 0), 1);
    EXPECT_EQ(numero::escalado(42, 2), 4200);
    EXPECT_EQ(numero::escalado(qlonglong(7), 0), 7);
    EXPECT_EQ(numero::escalado(QStringLiteral("1,00"), 2), std::nullopt);
    EXPECT_EQ(numero::escalado(QVariant(), 2), std::nullopt);
    EXPECT_EQ(numero::escalado(std::numeric_limits<double>::infinity(), 2), std::nullopt);
}

// Columns with decimals ≥ 0 print grouped amounts. With -1, dates print as dd/MM/yyyy and integers
// as they are. Column d has 2 decimals, but its formatter alone decides the text, giving "5%".
TEST(Tabela, TextoDasCelulas)
{
    Tabela t;
    t.colunas = {{"a", 10, Qt::AlignLeft, 2, {}}, {"b", 10, Qt::AlignLeft, -1, {}},
                 {"c", 10, Qt::AlignLeft, 6, {}},
                 {"d", 10, Qt::AlignLeft, 2, [](const QVariant& v) { return v.toString() + "%"; }}};
    EXPECT_EQ(t.textoCelula(0, 1234.5), QStringLiteral("1.234,50"));
    EXPECT_EQ(t.textoCelula(0, -0.1), QStringLiteral("-0,10"));
    EXPECT_EQ(t.textoCelula(0, QVariant()), QString());
    EXPECT_EQ(t.textoCelula(0, QStringLiteral("texto")), QStringLiteral("texto"));
    EXPECT_EQ(t.textoCelula(1, QDate(2015, 3, 5)), QStringLiteral("05/03/2015"));
    EXPECT_EQ(t.textoCelula(1, 7), QStringLiteral("7"));
    EXPECT_EQ(t.textoCelula(2, 1.0245), QStringLiteral("1,024500"));
    EXPECT_EQ(t.textoCelula(3, 5), QStringLiteral("5%"));
}

// Grand totals: debits 0,20 + 1.234.567,89 + 0,20 = 1.234.568,29 and credits 4.000,80 + 0,01 +
// 12.000,80 = 16.001,61. Month 3 credits are 4 × 3.000,20.
TEST(Tabela, GruposSomasETotalGeralNoPdf)
{
    // Month 1: debits 0,10 + 0,10; credits 4 × 1.000,20. Month 2 has one row only. Month 3 as month 1.
    QList<Lancamento> ls = lancamentos(6, 1);
    ls.append({QDate(2014, 2, 10), QStringLiteral("Único de fevereiro"), 1234567.89, 0.01});
    for (const Lancamento& l : lancamentos(6, 3))
        if (l.data.month() == 3)
            ls.append(l);
    const Relatorio r = extratoMensal(ls, false);
    const QString pdf = grava(r, QStringLiteral("tabela_grupos.pdf"));
    const QStringList t = pdfleitura::texto(pdf);

    // Each extracted line is classed as a group total, the grand total or an entry row, and any
    // other line is ignored.
    QList<QStringList> totais, gerais;
    QStringList linhas;
    for (const QString& l : t) {
        if (l.contains(QStringLiteral("Totais:")))
            totais << palavras(l);
        else if (l.contains(QStringLiteral("Total Geral:")))
            gerais << palavras(l);
        else if (l.contains(QStringLiteral("Lançamento")) || l.contains(QStringLiteral("Único")))
            linhas << l;
    }
    ASSERT_EQ(totais.size(), 3);
    EXPECT_EQ(totais[0], (QStringList{"Totais:", "0,20", "4.000,80"}));
    EXPECT_EQ(totais[1], (QStringList{"Totais:", "1.234.567,89", "0,01"}));
    EXPECT_EQ(totais[2], (QStringList{"Totais:", "0,20", "12.000,80"}));
    ASSERT_EQ(gerais.size(), 1);
    EXPECT_EQ(gerais[0], (QStringList{"Total", "Geral:", "1.234.568,29", "16.001,61"}));

    // Every entry must print exactly once.
    ASSERT_EQ(linhas.size(), ls.size());
    EXPECT_EQ(palavras(linhas[0]), (QStringList{"01/01/2014", "Lançamento", "1/1", "0,10", "0,00", "-0,10"}));
    // Balance after month 1 is 4.000,80 - 0,20 = 4.000,60; adding 0,01 and taking 1.234.567,89
    // leaves -1.230.567,28.
    EXPECT_EQ(palavras(linhas[6]),
              (QStringList{"10/02/2014", "Único", "de", "fevereiro", "1.234.567,89", "0,01", "-1.230.567,28"}));
    // The group totals follow their month's last row.
    const qsizetype iPrimeiroTotal = t.indexOf(QRegularExpression(QStringLiteral(".*Totais:.*")));
    const qsizetype iFevereiro = t.indexOf(QRegularExpression(QStringLiteral(".*Único de fevereiro.*")));
    EXPECT_LT(iPrimeiroTotal, iFevereiro);
}

// 160 entries over four months force at least three pages. Each page must repeat the column
// titles, the page number and the footer text, while the report title appears only on page 1. The
// entries must read back in order with four month totals and none lost at a page break.
TEST(Tabela, TitulosRepetidosEmCadaPaginaESemLinhaPerdida)
{
    const QList<Lancamento> ls = lancamentos(40, 4);
    const Relatorio r = extratoMensal(ls, true);
    const QString pdf = grava(r, QStringLiteral("tabela_paginas.pdf"));
    const int paginas = pdfleitura::info(pdf).value(QStringLiteral("Pages")).toInt();
    ASSERT_GE(paginas, 3);
    EXPECT_EQ(int(montagem(r).paginas.size()), paginas);
    QStringList historicos;
    int totais = 0;
    static const QRegularExpression re(QStringLiteral("Lançamento \\d+/\\d+"));
    for (int p = 1; p <= paginas; ++p) {
        const QStringList t = pdfleitura::texto(pdf, p);
        const QString tudo = t.join('\n');
        EXPECT_TRUE(tudo.contains(QRegularExpression(QStringLiteral("Data +Historico +Debito +Credito +Saldo"))))
            << p;
        // Page numbers are padded to three digits with zeros, so page 2 is "p.002".
        EXPECT_TRUE(tudo.contains(QStringLiteral("p.%1").arg(p, 3, 10, QLatin1Char('0')))) << p;
        EXPECT_TRUE(tudo.contains(QStringLiteral("Ardentia"))) << p;
        EXPECT_EQ(tudo.contains(QStringLiteral("Revisão de F. G. T. S")), p == 1);
        for (const QString& l : t) {
            const auto m = re.match(l);
            if (m.hasMatch())
                historicos << m.captured(0);
            if (l.contains(QStringLiteral("Totais:")))
                ++totais;
        }
    }
    QStringList esperados;
    for (const Lancamento& l : ls)
        esperados << l.historico;
    EXPECT_EQ(historicos, esperados);
    EXPECT_EQ(totais, 4);
}

// Seven rows in one month fit on one page. Shaded rectangles must sit at the tops of rows 2, 4 and
// 6, within 1 unit, and must be absent when zebra is off.
TEST(Tabela, LinhasSombreadasAlternadamente)
{
    const QList<Lancamento> ls = lancamentos(7, 1);
    for (bool zebrado : {true, false}) {
        SCOPED_TRACE(zebrado);
        const Relatorio r = extratoMensal(ls, zebrado);
        const Montagem m = montagem(r);
        ASSERT_EQ(m.paginas.size(), 1u);
        std::vector<double> sombras, linhas;
        for (const ItemPagina& it : m.paginas[0].itens) {
            if (it.tipo == ItemPagina::Tipo::Retangulo && it.preenchimento == kZebra)
                sombras.push_back(it.caixa.top());
            if (it.tipo == ItemPagina::Tipo::Texto && it.texto.startsWith(QStringLiteral("Lançamento")))
                linhas.push_back(it.caixa.top());
        }
        ASSERT_EQ(linhas.size(), 7u);
        if (!zebrado) {
            EXPECT_TRUE(sombras.empty());
            continue;
        }
        // Rows 2, 4 and 6 are shaded.
        ASSERT_EQ(sombras.size(), 3u);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_NEAR(sombras[i], linhas[2 * i + 1], 1.0);

        // And on paper: the shade's colour is on the rendered page.
        const QString pdf = grava(r, QStringLiteral("zebra.pdf"));
        // Page 1 is rasterised, and pixels within 8 of the shade on each channel are counted; more
        // than 300 must be found.
        const QImage img(pdfleitura::rasteriza(pdf, 1, 40));
        ASSERT_FALSE(img.isNull());
        int tingidos = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QColor c = img.pixelColor(x, y);
                if (qAbs(c.red() - kZebra.red()) < 8 && qAbs(c.green() - kZebra.green()) < 8 &&
                    qAbs(c.blue() - kZebra.blue()) < 8)
                    ++tingidos;
            }
        EXPECT_GT(tingidos, 300);
    }
}

// With the grid on, each title and body cell gets its own frame: 3 columns × (titles + 2 rows) =
// 9. The footer's first cell sums Juros (1,50 + 0,00) behind its label, and the Valor total is
// 100,00 + 50,25 = 150,25.
TEST(Tabela, GradeEmolduraCadaCelulaESomaDeOutraColuna)
{
    Relatorio r;
    Tabela& t = r.adicionaTabela(QStringLiteral("auxiliar"));
    t.grade = true;
    t.colunas = {{"Tipo", 20, Qt::AlignLeft, -1, {}}, {"Valor", 30, Qt::AlignRight, 2, {}},
                 {"Juros", 30, Qt::AlignRight, 2, {}}};
    t.linhas = {{"Principal", 100.0, 1.5}, {"Custas", 50.25, 0.0}};
    // A text cell under "Tipo" that carries the sum of "Juros".
    t.rodapeTabela = {{0, QStringLiteral("Juros: "), true, 2, Qt::AlignLeft}, {1, {}, true, -1, {}}};
    const Montagem m = montagem(r);
    int molduras = 0;
    QStringList textos;
    for (const ItemPagina& it : m.paginas.at(0).itens) {
        // Frames are told from the zebra shading by having no fill and a stroke wider than zero.
        if (it.tipo == ItemPagina::Tipo::Retangulo && !it.preenchimento.isValid() && it.espessura > 0)
            ++molduras;
        if (it.tipo == ItemPagina::Tipo::Texto)
            textos << it.texto;
    }
    EXPECT_EQ(molduras, 9) << "titles and two rows, three cells each";
    EXPECT_TRUE(textos.contains(QStringLiteral("Juros: 1,50")));
    EXPECT_TRUE(textos.contains(QStringLiteral("150,25")));
    EXPECT_TRUE(textos.contains(QStringLiteral("50,25")));
}
