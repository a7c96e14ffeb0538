/*
 * Tests the report model, its page layout and its PDF output. A Relatorio is filled by object
 * name, laid out page by page with RenderizadorRelatorio::monta on a QPdfWriter set up by
 * preparaDispositivo, and written by SaidaRelatorio::gravaPdf into the shared test temp folder.
 * Each written file is read back through the pdfleitura helpers, which return its info fields, the
 * text of one page or of all pages (optionally placed at the body font's fixed pitch) and
 * rasterized images. Tests then compare what was read against the lines that went in. Several
 * tests also require the written page count to equal the count from monta.
 */
#include "ModeloTeste.h"
#include "PdfLeitura.h"
#include "TestSupport.h"
#include "report/RenderizadorRelatorio.h"
#include "report/SaidaRelatorio.h"

#include <QDir>
#include <QFontInfo>
#include <QPdfWriter>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace quintara;

namespace {

// All tests share this one temp folder, so every test passes a file name of its own to keep files
// from colliding.
QString arquivo(const QString& nome) { return QDir(testsupport::tempDir()).filePath(nome); }

// A failed write is recorded as a non-fatal expectation that carries the error text. The path is
// returned anyway, so the caller goes on, and its own reads of the file fail too.
QString grava(const Relatorio& r, const QString& nome, const MetadadosPdf& m = {})
{
    const QString caminho = arquivo(nome);
    QString erro;
    EXPECT_TRUE(SaidaRelatorio::gravaPdf(r, caminho, m, &erro)) << erro.toStdString();
    // To look at the files by hand: QUINTARA_PDF_DIR=/some/folder
    if (qEnvironmentVariableIsSet("QUINTARA_PDF_DIR"))
        QFile::copy(caminho, QDir(qEnvironmentVariable("QUINTARA_PDF_DIR")).filePath(nome));
    return caminho;
}

int paginasMontadas(const Relatorio& r)
{
    // The file behind this writer is never read; the writer only serves as the device monta lays
    // the pages out on.
    QPdfWriter w(arquivo(QStringLiteral("montagem.pdf")));
    // preparaDispositivo runs before monta so the layout sees a device already set up for this
    // report. The size of the returned page list is the layout's page count.
    RenderizadorRelatorio::preparaDispositivo(r, &w);
    return int(RenderizadorRelatorio::monta(r, &w).paginas.size());
}

// Lines of the given pages that the body wrote (they start with a five-digit line number).
QStringList linhasDoCorpo(const QStringList& texto)
{
    QStringList out;
    // Matches lines such as "00001  Linha …" behind any run of spaces, so band and footer text is
    // dropped. semRecuoComum then strips the indent shared by every matched line, which leaves
    // them comparable with the source lines.
    static const QRegularExpression re(QStringLiteral("^ *\\d{5}  Linha"));
    for (const QString& l : texto)
        if (re.match(l).hasMatch())
            out << l;
    return pdfleitura::semRecuoComum(out);
}

} // namespace

TEST(Fontes, CourierNewEhLiberationMonoDeLarguraFixa)
{
    // QFontInfo reports the font actually resolved on this machine, so these checks depend on the
    // installed fonts and not only on what Fontes requests.
    const QFont f = Fontes::extrato();
    const QFontInfo fi(f);
    EXPECT_TRUE(fi.fixedPitch());
    EXPECT_EQ(fi.family(), QStringLiteral("Liberation Mono"));
    EXPECT_DOUBLE_EQ(f.pointSizeF(), 8.0);
    EXPECT_EQ(QFontInfo(Fontes::arial(10)).family(), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(QFontInfo(Fontes::timesNewRoman(10)).family(), QStringLiteral("Liberation Serif"));
    EXPECT_FALSE(QFontInfo(Fontes::verdana(8)).fixedPitch());
    // 11 pixels give 8.25 points, that is 0.75 points per pixel (72 / 96).
    EXPECT_DOUBLE_EQ(Fontes::pixelsParaPontos(11), 8.25);
}

TEST(Relatorio, PreencheObjetosPeloNomeSemDistinguirMaiusculas)
{
    // extrato({}) builds the test model with an empty body. Lookups by name ignore case, so
    // "qrempresa" and "QREMPRESA" reach the same object.
    Relatorio r = modeloteste::extrato({});
    EXPECT_TRUE(r.preenche(QStringLiteral("qrempresa"), QStringLiteral("Outra")));
    EXPECT_EQ(r.texto(QStringLiteral("QREMPRESA")), QStringLiteral("Outra"));
    // An unknown name returns false and changes nothing; texto of an unknown name is an empty
    // string.
    EXPECT_FALSE(r.preenche(QStringLiteral("NaoExiste"), QStringLiteral("x")));
    EXPECT_FALSE(r.preenche(QString(), QStringLiteral("x"))) << "objects without a name are not filled";
    EXPECT_EQ(r.texto(QStringLiteral("NaoExiste")), QString());

    // Multi-line objects grow one line at a time.
    r.titulo.texto(QStringLiteral("DadosCalculo"), {0, 40, 0, 0}, {}, {}).estica = true;
    // acrescentaLinha joins lines with '\n' and adds no leading newline to an empty object:
    // "primeira", then "primeira\nsegunda".
    EXPECT_TRUE(r.acrescentaLinha(QStringLiteral("dadoscalculo"), QStringLiteral("primeira")));
    EXPECT_TRUE(r.acrescentaLinha(QStringLiteral("DadosCalculo"), QStringLiteral("segunda")));
    EXPECT_EQ(r.texto(QStringLiteral("DadosCalculo")), QStringLiteral("primeira\nsegunda"));

    // A text body takes the text as lines.
    EXPECT_TRUE(r.preenche(QStringLiteral("corpo"), QStringLiteral("a\r\nb\n\nc")));
    // preenche splits on both "\r\n" and "\n" and keeps empty lines, so "a\r\nb\n\nc" gives a, b,
    // "", c.
    ASSERT_NE(r.corpoTexto(QStringLiteral("Corpo")), nullptr);
    EXPECT_EQ(r.corpoTexto(QStringLiteral("Corpo"))->linhas, (QStringList{"a", "b", "", "c"}));
    EXPECT_TRUE(r.acrescentaLinha(QStringLiteral("Corpo"), QStringLiteral("d")));
    EXPECT_EQ(r.texto(QStringLiteral("Corpo")), QStringLiteral("a\nb\n\nc\nd"));
    // Filling with an empty string leaves the body with zero lines rather than one empty line.
    EXPECT_TRUE(r.preenche(QStringLiteral("Corpo"), QString()));
    EXPECT_TRUE(r.corpoTexto(QStringLiteral("Corpo"))->linhas.isEmpty());
}

TEST(Relatorio, NumeroDaPaginaSegueOFormato)
{
    Relatorio r;
    struct Caso {
        QString formato;
        int pagina;
        QString esperado;
    };
    // Each '0' in formatoPagina sets a minimum digit count. With "000", 1 becomes 001 and 42
    // becomes 042, while 1234 is not cut. With "0" or an empty format the number stays plain.
    const Caso casos[] = {{"000", 1, "001"}, {"000", 42, "042"}, {"000", 1234, "1234"}, {"0", 7, "7"}, {"", 7, "7"}};
    for (const Caso& c : casos) {
        r.formatoPagina = c.formato;
        EXPECT_EQ(r.numeroPagina(c.pagina), c.esperado) << c.formato.toStdString();
    }
}

TEST(RelatorioPdf, VariasPaginasComTituloCabecalhoCorpoResumoERodape)
{
    // 300 numbered lines fill at least four A4 pages of the test model.
    const QStringList linhas = modeloteste::linhasNumeradas(300);
    const Relatorio r = modeloteste::extrato(linhas);
    const QString pdf = grava(r, QStringLiteral("varias.pdf"));

    // info returns the document's key–value fields. "Page size" begins with the width in points
    // (595 for portrait A4), followed by "x 842" and the paper name.
    const auto info = pdfleitura::info(pdf);
    const int paginas = info.value(QStringLiteral("Pages")).toInt();
    EXPECT_GE(paginas, 4);
    // The file written by gravaPdf must have as many pages as monta produced.
    EXPECT_EQ(paginas, paginasMontadas(r));
    EXPECT_TRUE(info.value(QStringLiteral("Page size")).startsWith(QStringLiteral("595")))
        << info.value(QStringLiteral("Page size")).toStdString();
    EXPECT_TRUE(info.value(QStringLiteral("Page size")).contains(QStringLiteral("x 842")));
    EXPECT_TRUE(info.value(QStringLiteral("Page size")).contains(QStringLiteral("(A4)")));
    // No MetadadosPdf is given here, so the title comes from the report model itself.
    EXPECT_EQ(info.value(QStringLiteral("Title")), QStringLiteral("Extrato de teste"));

    QStringList corpo;
    for (int p = 1; p <= paginas; ++p) {
        // The bands in proportional fonts read as poppler lays them out, the fixed-width body at its pitch.
        const QStringList t = pdfleitura::texto(pdf, p);
        const QStringList tf = pdfleitura::texto(pdf, p, pdfleitura::kPassoCourier8);
        const QString tudo = t.join(QLatin1Char('\n'));
        // Page numbers print with three digits, so page 7 reads 007, which matches the "000" page
        // format.
        const QString num = QString::number(p).rightJustified(3, QLatin1Char('0'));
        SCOPED_TRACE(QStringLiteral("página %1").arg(p).toStdString());
        // The title band only on the first page; its page number and the header's both read 001.
        EXPECT_EQ(tudo.contains(QStringLiteral("Quintara :: Correção e Atualização Monetária")), p == 1);
        EXPECT_EQ(tudo.contains(QStringLiteral("Escritório Conceição")), p == 1);
        EXPECT_EQ(tudo.contains(QStringLiteral("05/03/2015 14:05:33")), p == 1);
        EXPECT_EQ(int(tudo.count(QStringLiteral("Pág:.") + num)), p == 1 ? 2 : 1);
        // The case block on every page.
        EXPECT_TRUE(tudo.contains(QStringLiteral("Processo..:0001/2015")));
        EXPECT_TRUE(tudo.contains(QStringLiteral("Requerente...: João")));
        EXPECT_TRUE(tudo.contains(QStringLiteral("Cálculo atualizado até 05/03/2015")));
        // The page footer on every page.
        EXPECT_TRUE(tudo.contains(QStringLiteral("Página %1").arg(num)));
        // The footer shows the total with the same padding, for example "de 004".
        EXPECT_TRUE(tudo.contains(QStringLiteral("de %1").arg(QString::number(paginas).rightJustified(3, '0'))));
        // The summary band once, after the body, on the last page.
        EXPECT_EQ(tudo.contains(QStringLiteral("Ardentia - rodapé do relatório")), p == paginas);
        if (p == paginas) {
            const qsizetype iRodape = t.indexOf(QRegularExpression(QStringLiteral(".*Ardentia - rodapé.*")));
            const qsizetype iUltima = t.indexOf(QRegularExpression(QStringLiteral("^ *00300 +Linha.*")));
            EXPECT_GT(iRodape, iUltima);
            EXPECT_GE(iUltima, 0);
        }
        // Body lines are gathered from the fixed-pitch read of each page. Their concatenation must
        // equal the input, so any line split, duplicated or lost at a page break fails the final
        // check.
        corpo << linhasDoCorpo(tf);
    }
    // Every body line once, in order, whole.
    EXPECT_EQ(corpo, linhas);
}

TEST(RelatorioPdf, PaisagemEmA4)
{
    Relatorio r = modeloteste::extrato(modeloteste::linhasNumeradas(10));
    // Landscape swaps the A4 sides, so the size reads 842 by 595.
    r.orientacao = Orientacao::Paisagem;
    const QString pdf = grava(r, QStringLiteral("paisagem.pdf"));
    const auto info = pdfleitura::info(pdf);
    EXPECT_TRUE(info.value(QStringLiteral("Page size")).startsWith(QStringLiteral("842")))
        << info.value(QStringLiteral("Page size")).toStdString();
    EXPECT_TRUE(info.value(QStringLiteral("Page size")).contains(QStringLiteral("x 595")));
    EXPECT_EQ(info.value(QStringLiteral("Pages")), QStringLiteral("1"));
    // Page 0 reads every page at once. Ten lines fit on one landscape page.
    EXPECT_EQ(linhasDoCorpo(pdfleitura::texto(pdf, 0, pdfleitura::kPassoCourier8)), modeloteste::linhasNumeradas(10));
}

TEST(RelatorioPdf, AutorEAssuntoComAcentos)
{
    const Relatorio r = modeloteste::extrato(modeloteste::linhasNumeradas(3));
    // The author mixes accented letters, an ampersand and an en dash. All of them must come back
    // unchanged from the info fields.
    const QString nome = QStringLiteral("José da Conceição & Cia. Ltda. – Advogados");
    MetadadosPdf m;
    m.autor = nome;
    m.assunto = QStringLiteral("Cálculo Elaborado por ") + nome;
    m.titulo = QStringLiteral("Resumo do Cálculo");
    const QString pdf = grava(r, QStringLiteral("metadados.pdf"), m);
    const auto info = pdfleitura::info(pdf);
    EXPECT_EQ(info.value(QStringLiteral("Author")), nome);
    EXPECT_EQ(info.value(QStringLiteral("Subject")), QStringLiteral("Cálculo Elaborado por ") + nome);
    EXPECT_EQ(info.value(QStringLiteral("Title")), QStringLiteral("Resumo do Cálculo"));
    // Creator is filled even though MetadadosPdf leaves it unset here.
    EXPECT_EQ(info.value(QStringLiteral("Creator")), QStringLiteral("Quintara"));
    EXPECT_EQ(info.value(QStringLiteral("Pages")), QStringLiteral("1"));
    // The text survives the rewrite.
    EXPECT_EQ(linhasDoCorpo(pdfleitura::texto(pdf, 0, pdfleitura::kPassoCourier8)), modeloteste::linhasNumeradas(3));
}

TEST(RelatorioPdf, SemMetadadosNaoHaAutor)
{
    const Relatorio r = modeloteste::extrato({});
    const QString pdf = grava(r, QStringLiteral("sem_autor.pdf"));
    const auto info = pdfleitura::info(pdf);
    // Without metadata the Author and Subject keys are absent from info, not merely empty.
    EXPECT_FALSE(info.contains(QStringLiteral("Author")));
    EXPECT_FALSE(info.contains(QStringLiteral("Subject")));
}

TEST(RelatorioPdf, ColunasDeLarguraFixaSeMantem)
{
    // Lines in the shape of the general summary: dotted labels, amounts right-aligned in 17 characters, marks.
    auto pad = [](const QString& s, int w) { return QString(qMax(0, w - int(s.size())), QLatin1Char(' ')) + s; };
    const QStringList valores = {"0,00", "1.234,56", "987.654.321,09", "12,30", "-45,00"};
    const QStringList rotulos = {"Principal ...............: ", "Correção do Principal ...: ",
                                 "Juros do Principal ......: ", "Custas ..................: ",
                                 "Deduções ................: "};
    QStringList linhas;
    // A spaced heading pushed 38 columns in, followed by an empty line.
    linhas << QString(38, QLatin1Char(' ')) + QStringLiteral("R E S U M O   G E R A L") << QString();
    for (int i = 0; i < valores.size(); ++i)
        linhas << rotulos[i] + QStringLiteral("R$") + pad(valores[i], 17) + QStringLiteral(" (+)");
    linhas << QString(49, QLatin1Char('_')) + QStringLiteral("      Índices (S/N) : INPC");
    linhas << QStringLiteral("TOTAL GERAL .............: R$") + pad(QStringLiteral("988.888.888,88"), 17) +
                  QStringLiteral(" (=)") + QString(19, QLatin1Char(' ')) + QStringLiteral("Responsável");
    linhas << QStringLiteral("          15/03/2014  Cor. 03/14 de 0,5125 %   ") + pad("100,00", 18) + " " +
                  pad("10.100,00", 18) + " R$";

    Relatorio r;
    r.adicionaTexto().linhas = linhas;
    const QString pdf = grava(r, QStringLiteral("colunas.pdf"));
    // semRecuoComum removes the page margin shared by all lines. The loop below drops empty lines
    // read above the first line.
    QStringList lido = pdfleitura::semRecuoComum(pdfleitura::texto(pdf, 0, pdfleitura::kPassoCourier8));
    while (!lido.isEmpty() && lido.front().isEmpty())
        lido.removeFirst();
    // The read-back text has no trailing blanks, so the expected lines lose theirs before the two
    // lists are compared.
    QStringList esperado = linhas;
    for (QString& l : esperado)
        while (!l.isEmpty() && l.back().isSpace())
            l.chop(1);
    EXPECT_EQ(lido, esperado);
}

TEST(RelatorioPdf, RelatorioVazioTemUmaPagina)
{
    // An empty body still gives one page that carries the case block and the summary band.
    Relatorio r = modeloteste::extrato({});
    const QString pdf = grava(r, QStringLiteral("vazio.pdf"));
    EXPECT_EQ(pdfleitura::info(pdf).value(QStringLiteral("Pages")), QStringLiteral("1"));
    const QString tudo = pdfleitura::texto(pdf).join('\n');
    EXPECT_TRUE(tudo.contains(QStringLiteral("Processo..:0001/2015")));
    EXPECT_TRUE(tudo.contains(QStringLiteral("Ardentia - rodapé do relatório")));
}

TEST(RelatorioMontagem, CabecalhoSomenteNaPrimeiraPaginaERodapeSomenteNaUltima)
{
    Relatorio r = modeloteste::extrato(modeloteste::linhasNumeradas(250));
    // With both flags set, the case block appears only on page 1 and the "Página" footer only on
    // the last page.
    r.cabecalhoSomentePrimeiraPagina = true;
    r.rodapeSomenteUltimaPagina = true;
    const QString pdf = grava(r, QStringLiteral("primeira_ultima.pdf"));
    const int paginas = pdfleitura::info(pdf).value(QStringLiteral("Pages")).toInt();
    // At least three pages, so middle pages with neither the header nor the footer are also
    // checked.
    ASSERT_GE(paginas, 3);
    QStringList corpo;
    for (int p = 1; p <= paginas; ++p) {
        const QStringList t = pdfleitura::texto(pdf, p, pdfleitura::kPassoCourier8);
        const QString tudo = t.join('\n');
        EXPECT_EQ(tudo.contains(QStringLiteral("Processo..:0001/2015")), p == 1) << p;
        EXPECT_EQ(tudo.contains(QStringLiteral("Página ")), p == paginas) << p;
        corpo << linhasDoCorpo(t);
    }
    EXPECT_EQ(corpo, modeloteste::linhasNumeradas(250));
}

TEST(RelatorioMontagem, TextoQueEsticaEmpurraOQueEstaAbaixo)
{
    Relatorio r;
    // A title band 20 units tall. "abaixo" starts at top 12, below the object that stretches, and
    // "acima" sits at top 0.
    r.titulo.altura = 20;
    Elemento& dados = r.titulo.texto(QStringLiteral("DadosCalculo"), {0, 5, 0, 5}, {}, Fontes::arial(10));
    dados.estica = true;
    r.titulo.texto(QStringLiteral("abaixo"), {0, 12, 50, 0}, QStringLiteral("abaixo"), Fontes::arial(10));
    r.titulo.texto(QStringLiteral("aolado"), {0, 0, 50, 0}, QStringLiteral("acima"), Fontes::arial(10));

    QPdfWriter w(arquivo(QStringLiteral("estica.pdf")));
    RenderizadorRelatorio::preparaDispositivo(r, &w);
    // Lays the report out again on every call, so it sees the lines added since the last call. It
    // returns an empty QRectF when no item has that text.
    auto posicao = [&](const QString& texto) {
        const Montagem m = RenderizadorRelatorio::monta(r, &w);
        for (const ItemPagina& it : m.paginas.at(0).itens)
            if (it.texto == texto)
                return it.caixa;
        return QRectF();
    };
    const QRectF antes = posicao(QStringLiteral("abaixo"));
    // Before the object grows, "abaixo" stays at its declared top of 12.
    EXPECT_NEAR(antes.top(), 12, 1e-6);
    for (int i = 0; i < 6; ++i)
        r.acrescentaLinha(QStringLiteral("DadosCalculo"), QStringLiteral("Linha de descrição %1").arg(i));
    const QRectF depois = posicao(QStringLiteral("abaixo"));
    // Six added lines push "abaixo" down by more than 15 units. "acima", which is not below the
    // stretched object, does not move.
    EXPECT_GT(depois.top(), antes.top() + 15);
    EXPECT_NEAR(posicao(QStringLiteral("acima")).top(), 0, 1e-6);
    // The stretched object does not overlap the one it pushed.
    const QRectF d = posicao(QStringLiteral("Linha de descrição 0\nLinha de descrição 1\nLinha de descrição 2\n"
                                            "Linha de descrição 3\nLinha de descrição 4\nLinha de descrição 5"));
    // The 1e-6 tolerance allows for rounding in the layout's floating-point coordinates.
    EXPECT_LE(d.bottom(), depois.top() + 1e-6);
}

TEST(RelatorioPdf, LinhaMaisLargaQueAPaginaQuebraSemPerderTexto)
{
    Relatorio r;
    QString longa;
    // Builds 30 zero-padded words, "palavra00 " through "palavra29 ", about 300 characters, which
    // is far wider than the page.
    for (int i = 0; i < 30; ++i)
        longa += QStringLiteral("palavra%1 ").arg(i, 2, 10, QLatin1Char('0'));
    r.adicionaTexto().linhas = {QStringLiteral("antes"), longa.trimmed(), QStringLiteral("depois")};
    const QString pdf = grava(r, QStringLiteral("longa.pdf"));
    QStringList t = pdfleitura::texto(pdf);
    // Empty read-back lines are dropped, so only lines carrying words are counted.
    t.removeAll(QString());
    ASSERT_GE(t.size(), 4);
    EXPECT_EQ(t.front(), QStringLiteral("antes"));
    EXPECT_EQ(t.back(), QStringLiteral("depois"));
    QStringList meio = t.mid(1, t.size() - 2);
    // simplified() collapses all whitespace, so the comparison ignores where the long line broke
    // and checks only that every word is present, in order.
    EXPECT_EQ(meio.join(' ').simplified(), longa.simplified());
}

TEST(RelatorioPdf, ImagemDeFundoEmCadaPagina)
{
    Relatorio r = modeloteste::extrato(modeloteste::linhasNumeradas(200));
    // 248 × 351 pixels has close to A4's portrait proportion (248/351 ≈ 595/842). The image is
    // filled with a single light color.
    QImage fundo(248, 351, QImage::Format_RGB32);
    fundo.fill(QColor(200, 220, 255));
    r.fundo = fundo;
    const QString pdf = grava(r, QStringLiteral("fundo.pdf"));
    const int paginas = pdfleitura::info(pdf).value(QStringLiteral("Pages")).toInt();
    ASSERT_GE(paginas, 2);
    // Checks the first page and the last page.
    for (int p : {1, paginas}) {
        const QString png = pdfleitura::rasteriza(pdf, p, 20);
        ASSERT_FALSE(png.isEmpty());
        const QImage img(png);
        // The picture covers the whole sheet, margins included.
        for (QPoint pt : {QPoint(1, 1), QPoint(img.width() - 2, img.height() - 2)}) {
            const QColor c = img.pixelColor(pt);
            EXPECT_NEAR(c.red(), 200, 6) << p;
            EXPECT_NEAR(c.blue(), 255, 6) << p;
        }
    }
}

TEST(RelatorioMontagem, CabecalhoMaiorQueAPaginaNaoTravaAMontagem)
{
    Relatorio r;
    // The test only requires layout to finish, with every line placed exactly once.
    r.cabecalho.altura = 400; // taller than an A4 page
    r.adicionaTexto().linhas = modeloteste::linhasNumeradas(3);
    QPdfWriter w(arquivo(QStringLiteral("cabecalho_enorme.pdf")));
    RenderizadorRelatorio::preparaDispositivo(r, &w);
    const Montagem m = RenderizadorRelatorio::monta(r, &w);
    // Each page takes the header and at least one line, so every line is placed once.
    int linhas = 0;
    // Only LinhaTexto items are counted; header items on each page are ignored.
    for (const PaginaMontada& p : m.paginas)
        for (const ItemPagina& it : p.itens)
            linhas += it.tipo == ItemPagina::Tipo::LinhaTexto;
    EXPECT_EQ(linhas, 3);
    EXPECT_EQ(m.paginas.size(), 3u);
}

TEST(RelatorioPdf, RelatorioLongoPintadoEmPartesMantemPaginasOrdemEMetadados)
{
    // Long enough to be painted in several parts on a machine with more than one processor.
    const QStringList linhas = modeloteste::linhasNumeradas(9000);
    const Relatorio r = modeloteste::extrato(linhas);
    MetadadosPdf m;
    m.autor = QStringLiteral("José");
    m.assunto = QStringLiteral("Cálculo Elaborado por José");
    const QString pdf = grava(r, QStringLiteral("longo.pdf"), m);

    const auto info = pdfleitura::info(pdf);
    const int paginas = info.value(QStringLiteral("Pages")).toInt();
    EXPECT_GE(paginas, 100);
    // Even when the work is split into parts, the page count must match a single layout pass.
    EXPECT_EQ(paginas, paginasMontadas(r));
    EXPECT_EQ(info.value(QStringLiteral("Title")), QStringLiteral("Extrato de teste"));
    EXPECT_EQ(info.value(QStringLiteral("Author")), QStringLiteral("José"));
    EXPECT_EQ(info.value(QStringLiteral("Subject")), QStringLiteral("Cálculo Elaborado por José"));
    EXPECT_EQ(info.value(QStringLiteral("Creator")), QStringLiteral("Quintara"));
    EXPECT_TRUE(info.value(QStringLiteral("Page size")).contains(QStringLiteral("(A4)")));

    // Every page in its place: its own number in the header and footer, the whole count in the footer.
    const QStringList paginasLidas = pdfleitura::texto(pdf).join(QLatin1Char('\n')).split(QLatin1Char('\f'));
    ASSERT_GE(paginasLidas.size(), paginas);
    // rightJustified pads but never cuts, so a total of 123 stays 123.
    const QString total = QString::number(paginas).rightJustified(3, QLatin1Char('0'));
    for (int p = 1; p <= paginas; ++p) {
        const QString& tudo = paginasLidas.at(p - 1);
        const QString num = QString::number(p).rightJustified(3, QLatin1Char('0'));
        SCOPED_TRACE(QStringLiteral("página %1").arg(p).toStdString());
        // Only page 1 shows its number twice, once in the title band and once in the header.
        EXPECT_EQ(int(tudo.count(QStringLiteral("Pág:.") + num)), p == 1 ? 2 : 1);
        EXPECT_TRUE(tudo.contains(QStringLiteral("Página %1").arg(num)));
        EXPECT_TRUE(tudo.contains(QStringLiteral("de %1").arg(total)));
        EXPECT_TRUE(tudo.contains(QStringLiteral("Processo..:0001/2015")));
        EXPECT_EQ(tudo.contains(QStringLiteral("05/03/2015 14:05:33")), p == 1);
        EXPECT_EQ(tudo.contains(QStringLiteral("Ardentia - rodapé do relatório")), p == paginas);
    }
    // Every body line once, in order, whole.
    EXPECT_EQ(linhasDoCorpo(pdfleitura::texto(pdf, 0, pdfleitura::kPassoCourier8)), linhas);
}

TEST(RelatorioPdf, LinhasDeLarguraFixaComBrancosAcentosECaracteresForaDaFonte)
{
    // Fixed-width lines go out without their blanks, each character at its column; a line with a character the font
    // lacks or with a combining mark is written whole as text.
    const QStringList linhas = {
        QStringLiteral("      Ação......:          Conceição                 1.234,56 R$"),
        QStringLiteral("   "),
        QStringLiteral("x                                                                         y"),
        QStringLiteral("Seta \u2192 no meio  e   blancos"),
        QStringLiteral("Cafe\u0301   com acento combinante"),
        QStringLiteral("          fim"),
    };
    Relatorio r;
    r.adicionaTexto().linhas = linhas;
    const QString pdf = grava(r, QStringLiteral("brancos.pdf"));
    QStringList lido = pdfleitura::texto(pdf, 0, pdfleitura::kPassoCourier8);
    // Empty lines read below the last line are dropped, so the count matches the six input lines.
    while (!lido.isEmpty() && lido.back().isEmpty())
        lido.removeLast();
    // The page margin is common to every line read.
    ASSERT_EQ(lido.size(), linhas.size());
    // The margin, in columns, is the column of "Ação" in the read line minus its column in the
    // source line. Applying that margin to other lines checks that their columns were kept.
    const qsizetype recuo = lido.front().indexOf(QStringLiteral("Ação")) - linhas.front().indexOf(QStringLiteral("Ação"));
    ASSERT_GE(recuo, 0);
    EXPECT_EQ(lido.at(0).mid(recuo), linhas.at(0));
    // A line of blanks only reads back as an empty line.
    EXPECT_EQ(lido.at(1), QString());
    // The x and y far apart on this line must land in their own columns.
    EXPECT_EQ(lido.at(2).mid(recuo), linhas.at(2));
    // Lines written whole as text are only checked for their words, since their inner spacing is
    // not guaranteed.
    EXPECT_TRUE(lido.at(3).contains(QStringLiteral("Seta"))) << lido.at(3).toStdString();
    EXPECT_TRUE(lido.at(3).contains(QStringLiteral("no meio"))) << lido.at(3).toStdString();
    EXPECT_TRUE(lido.at(3).contains(QStringLiteral("blancos"))) << lido.at(3).toStdString();
    EXPECT_TRUE(lido.at(4).contains(QStringLiteral("com acento combinante"))) << lido.at(4).toStdString();
    EXPECT_EQ(lido.at(5).mid(recuo), linhas.at(5));
}

// A body made while the pages are written (on a thread of its own) prints the same pages and lines as the same body
// given whole, and reads back whole as the report's text.
TEST(RelatorioPdf, CorpoFeitoDuranteAGravacaoSaiIgualAoCorpoInteiro)
{
    // 3000 lines, so the body spans many pages while it is being produced.
    const QStringList linhas = modeloteste::linhasNumeradas(3000);
    const Relatorio inteiro = modeloteste::extrato(linhas);
    Relatorio feito = modeloteste::extrato({});
    CorpoTexto* corpo = nullptr;
    // Finds the model's single text body so a generator can be attached to it.
    for (Secao& s : feito.corpo)
        if (auto* t = std::get_if<CorpoTexto>(&s))
            corpo = t;
    ASSERT_NE(corpo, nullptr);
    // The generator emits each line through the callback it receives, in input order.
    corpo->gerador = GeradorEmParalelo([linhas](const std::function<void(const QString&)>& linha) {
        for (const QString& l : linhas)
            linha(l);
    });
    // texto on the body yields every generated line joined by '\n', even before any file is
    // written.
    EXPECT_EQ(feito.texto(corpo->nome).split(QLatin1Char('\n')), linhas);

    const QString a = grava(inteiro, QStringLiteral("inteiro.pdf"));
    const QString b = grava(feito, QStringLiteral("feito.pdf"));
    // Both files must have the same page count and the same fixed-pitch text across all pages.
    EXPECT_EQ(pdfleitura::info(b).value(QStringLiteral("Pages")), pdfleitura::info(a).value(QStringLiteral("Pages")));
    EXPECT_EQ(pdfleitura::texto(b, 0, pdfleitura::kPassoCourier8), pdfleitura::texto(a, 0, pdfleitura::kPassoCourier8));
}
