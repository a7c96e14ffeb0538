/*
 * Tests DirectListing, which draws a printer-style listing straight into a PDF. Each test opens it
 * with a font, a size mode and a size, draws headers and text at pixel positions derived from one
 * character's width and the line height, then finalizes and reads the PDF back with pdftotext and
 * pdffonts. The fixture resets the AppState singleton around every test, and setAgora pins the
 * clock so the printed date and time are predictable.
 */
#include "report/DirectListing.h"

#include "TestSupport.h"
#include "core/Texto.h"
#include "ui/AppState.h"

#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace quintara;

namespace {

// Returns the tool's standard output; a run over 30 s or a nonzero exit is a test failure showing
// its error output, but whatever output was read is still returned.
QString rodaFerramenta(const QString& programa, const QStringList& args)
{
    QProcess p;
    p.start(programa, args);
    EXPECT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

QStringList paginasDoPdf(const QString& arquivo)
{
    // pdftotext ends every page with a form feed, so splitting leaves an empty piece after the
    // last page, which is dropped below.
    QStringList paginas = rodaFerramenta(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")})
                              .split(u'\f');
    if (!paginas.isEmpty() && paginas.last().trimmed().isEmpty())
        paginas.removeLast();
    return paginas;
}

// The line of the page text holding every piece, in this order.
bool linhaCom(const QString& pagina, const QStringList& pecas)
{
    QStringList partes;
    for (const QString& p : pecas)
        partes << QRegularExpression::escape(p);
    // For pieces A and B the pattern is ^.*A\s+.*B.*$: both must sit in that order on one text
    // line with at least one blank between them, and each piece is escaped so dots and slashes
    // match literally.
    return QRegularExpression(QStringLiteral("(?m)^.*") + partes.join(QStringLiteral("\\s+.*")) + QStringLiteral(".*$"))
        .match(pagina)
        .hasMatch();
}

class DirectListingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AppState::instance().reset();
        // The first test passes these two values to CabecalhoPagina, and its PDF must show the
        // title.
        AppState::instance().TituloSistema = QStringLiteral("Sistema de Cálculos");
        AppState::instance().NomeEmpresa = QStringLiteral("Escritório Modelo");
    }
    void TearDown() override { AppState::instance().reset(); }
};

TEST_F(DirectListingTest, HeaderGeometryWithoutOptionalLines)
{
    const QString arquivo = testsupport::tempDir() + QStringLiteral("/cabecalho1.pdf");
    DirectListing l(arquivo);
    ASSERT_TRUE(l.IniciaImpressao(QStringLiteral("Courier New"), QStringLiteral("S"), 8));
    EXPECT_EQ(l.canvas().font().pointSize(), 8);
    EXPECT_TRUE(l.canvas().fontInfo().fixedPitch());
    const int h = l.AlturaTexto();
    const int w = l.LarguraTexto(QStringLiteral("A"));
    ASSERT_GT(h, 0);
    // Column n starts half a character in plus n-1 widths: with w = 50, column 1 is at 25 and
    // column 11 at 525.
    EXPECT_EQ(l.ColunaImpressao(1), w / 2);
    EXPECT_EQ(l.ColunaImpressao(11), w / 2 + 10 * w);
    // Fixed pitch: ten columns hold ten characters (within the rounding of one width to whole pixels).
    EXPECT_NEAR(l.LarguraTexto(QStringLiteral("0123456789")), 10 * w, 10);

    int xLinha1 = -1, xLinha2 = -1, yCorpo = -1;
    l.setAgora(QDateTime(QDate(2024, 3, 5), QTime(14, 5, 33)));
    l.CabecalhoPagina(AppState::instance().TituloSistema, AppState::instance().NomeEmpresa,
                      QStringLiteral("Listagem de Processos"), xLinha1, xLinha2, yCorpo, QString(), QString(),
                      QStringLiteral("Processo 0001/2024"));
    // With neither optional line the body starts five lines plus a quarter and a half line down: h
    // = 40 gives 200 + 10 + 20 = 230.
    EXPECT_EQ(yCorpo, 5 * h + h / 4 + h / 2);
    EXPECT_EQ(xLinha1, -1);
    EXPECT_EQ(xLinha2, -1);
    l.TextOut(l.ColunaImpressao(1), yCorpo, QStringLiteral("0001/2024") + Replica(5, u' ') + QStringLiteral("Fulano de Tal"));
    l.Finaliza();

    const QStringList paginas = paginasDoPdf(arquivo);
    ASSERT_EQ(paginas.size(), 1);
    const QString& p = paginas[0];
    EXPECT_TRUE(linhaCom(p, {QStringLiteral("Telmora Informática"), QStringLiteral("Sistema de Cálculos"), QStringLiteral("Pág: 001")})) << p.toStdString();
    EXPECT_TRUE(linhaCom(p, {QStringLiteral("Listagem de Processos"), QStringLiteral("14:05h")})) << p.toStdString();
    EXPECT_TRUE(linhaCom(p, {QStringLiteral("Escritório Modelo"), QStringLiteral("Processo 0001/2024"), QStringLiteral("05/03/2024")})) << p.toStdString();
    EXPECT_TRUE(linhaCom(p, {QStringLiteral("0001/2024"), QStringLiteral("Fulano de Tal")})) << p.toStdString();
    // The header time shows hours and minutes with an h suffix, never the seconds.
    EXPECT_FALSE(p.contains(QStringLiteral("14:05:33")));

    const QString fontes = rodaFerramenta(QStringLiteral("pdffonts"), {arquivo});
    // The font list must name LiberationMono, the fixed-pitch font embedded for the requested
    // Courier New.
    EXPECT_TRUE(fontes.contains(QStringLiteral("LiberationMono"))) << fontes.toStdString();
}

TEST_F(DirectListingTest, OptionalLinesAndPageNumbers)
{
    const QString arquivo = testsupport::tempDir() + QStringLiteral("/cabecalho2.pdf");
    DirectListing l(arquivo);
    ASSERT_TRUE(l.IniciaImpressao(QStringLiteral("Courier New"), QStringLiteral("S"), 8));
    l.setAgora(QDateTime(QDate(2024, 12, 31), QTime(9, 7, 0)));
    const int h = l.AlturaTexto();
    const int w = l.LarguraTexto(QStringLiteral("A"));
    const int x0 = w / 2;
    // x0 and x1 are the left and right text limits in pixels, half a character in from each edge.
    const int x1 = l.PageWidth() - x0;

    int xLinha1 = -1, xLinha2 = -1, yCorpo = -1;
    l.CabecalhoPagina(QStringLiteral("Titulo"), QStringLiteral("Nome"), QStringLiteral("Listagem de Processos"),
                      xLinha1, xLinha2, yCorpo, QString(), QString(), QStringLiteral("Processo A"));
    EXPECT_EQ(l.PageNumber(), 1);
    ASSERT_TRUE(l.NovaPagina());
    EXPECT_EQ(l.PageNumber(), 2);

    const QString colunas = QStringLiteral("Identificacao                  Requerente");
    l.CabecalhoPagina(QStringLiteral("Titulo"), QStringLiteral("Nome"), QStringLiteral("Listagem de Processos"),
                      xLinha1, xLinha2, yCorpo, QString(), colunas, QStringLiteral("Processo B"));
    // Each optional header line pushes the body one more line down: six lines with one line here,
    // seven with two below.
    EXPECT_EQ(yCorpo, 6 * h + h / 4 + h / 2);
    // The column line is centred: x0 plus half of what x1 leaves beyond its width, so x0 = 25, x1
    // = 4975 and a width of 2000 give 25 + 1487 = 1512.
    EXPECT_EQ(xLinha2, (x1 - l.LarguraTexto(colunas)) / 2 + x0);
    EXPECT_EQ(xLinha1, -1);

    ASSERT_TRUE(l.NovaPagina());
    l.CabecalhoPagina(QStringLiteral("Titulo"), QStringLiteral("Nome"), QStringLiteral("Sub"), xLinha1, xLinha2,
                      yCorpo, QStringLiteral("Primeira linha"), QStringLiteral("Segunda linha"), QStringLiteral("C"));
    EXPECT_EQ(yCorpo, 7 * h + h / 4 + h / 2);
    EXPECT_EQ(xLinha1, x0 + (x1 - l.LarguraTexto(QStringLiteral("Primeira linha"))) / 2);
    l.Finaliza();
    EXPECT_FALSE(l.ativo());

    const QStringList paginas = paginasDoPdf(arquivo);
    // Two NovaPagina calls after the first header give three pages, numbered 001 to 003.
    ASSERT_EQ(paginas.size(), 3);
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("Pág: 001")));
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("09:07h")));
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("31/12/2024")));
    EXPECT_FALSE(paginas[0].contains(QStringLiteral("Identificacao")));
    EXPECT_TRUE(paginas[1].contains(QStringLiteral("Pág: 002")));
    EXPECT_TRUE(paginas[1].contains(QStringLiteral("Processo B")));
    EXPECT_TRUE(linhaCom(paginas[1], {QStringLiteral("Identificacao"), QStringLiteral("Requerente")}));
    EXPECT_TRUE(paginas[2].contains(QStringLiteral("Pág: 003")));
    // The first optional line sits below the second one.
    EXPECT_LT(paginas[2].indexOf(QStringLiteral("Segunda linha")), paginas[2].indexOf(QStringLiteral("Primeira linha")));
}

TEST_F(DirectListingTest, RightColumnTextsEndAtTheRightMargin)
{
    const QString arquivo = testsupport::tempDir() + QStringLiteral("/cabecalho3.pdf");
    DirectListing l(arquivo);
    ASSERT_TRUE(l.IniciaImpressao(QStringLiteral("Courier New"), QStringLiteral("S"), 8));
    l.setAgora(QDateTime(QDate(2024, 3, 5), QTime(14, 5, 33)));
    int a = 0, b = 0, y = 0;
    l.CabecalhoPagina(QStringLiteral("T"), QStringLiteral("N"), QStringLiteral("S"), a, b, y, QString(), QString(),
                      QStringLiteral("P"));
    const int w = l.LarguraTexto(QStringLiteral("A"));
    const int x0 = w / 2;
    const int x1 = l.PageWidth() - x0;
    // Converts printer pixels to PDF points: at 600 dpi one pixel is 0.12 pt.
    const double ptPorPixel = 72.0 / l.printer().resolution();
    const double margemPt = l.printer().pageLayout().paintRectPoints().left();
    const int R = l.LarguraTexto(QStringLiteral("05/03/2024")) + w;
    l.Finaliza();

    // Word boxes in points: the page number's right edge is at x1 - x0.
    const QString bbox = rodaFerramenta(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), arquivo, QStringLiteral("-")});
    // Finds the first word element whose text is exactly palavra and returns its left and right x
    // in points; if the word is absent the expectation fails and both values are 0.
    auto caixa = [&](const QString& palavra) {
        const QRegularExpression re(QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\"[^>]*>") +
                                    QRegularExpression::escape(palavra) + QStringLiteral("</word>"));
        const QRegularExpressionMatch m = re.match(bbox);
        EXPECT_TRUE(m.hasMatch()) << palavra.toStdString() << bbox.toStdString();
        return std::pair<double, double>(m.captured(1).toDouble(), m.captured(2).toDouble());
    };
    // The pixel position x1 - x0 turned into points from the page's paint rectangle; the page
    // number and the date must both end within 1.5 pt of it.
    const double esperado = margemPt + (x1 - x0) * ptPorPixel;
    EXPECT_NEAR(caixa(QStringLiteral("001")).second, esperado, 1.5);
    EXPECT_NEAR(caixa(QStringLiteral("05/03/2024")).second, esperado, 1.5);
    // The date stays inside the right box: it starts after the box's line at x1 - R.
    EXPECT_GT(caixa(QStringLiteral("05/03/2024")).first, margemPt + (x1 - R) * ptPorPixel);
}

TEST(DirectListing, HeightModeSetsPixelsPerInchOverN)
{
    DirectListing l(testsupport::tempDir() + QStringLiteral("/altura.pdf"));
    ASSERT_TRUE(l.IniciaImpressao(QStringLiteral("Courier New"), QStringLiteral("H"), 10));
    // Mode H sizes the font in pixels as the vertical DPI over the number given, so 600 dpi and 10
    // give 60 pixels; mode S above sets a point size instead.
    EXPECT_EQ(l.canvas().font().pixelSize(), l.printer().logicalDpiY() / 10);
    l.Finaliza();
}

} // namespace
