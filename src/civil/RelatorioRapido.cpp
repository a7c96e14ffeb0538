/*
 * Builds the quick calculation's reports on a frame of its own but fills that frame with the civil
 * pieces. PreencheCabecalhoCivil supplies the titles and case block, and LinhaTaxasRapido the
 * rates line. The body is either the quick statement text or the civil summary text. Unlike the
 * civil statement, both bodies here are filled as ready lines with no generator. The frame keeps
 * hidden labels for every name the civil header filler writes.
 */
#include "civil/RelatorioRapido.h"

namespace quintara {

namespace {
const QString kCorpo = QStringLiteral("Corpo");
} // namespace

Relatorio MolduraRelatorioRapido(TipoRelatorioCivil tipo)
{
    const bool detalhado = tipo == TipoRelatorioCivil::Detalhado;
    Relatorio r;
    r.nome = detalhado ? QStringLiteral("Detalhado") : QStringLiteral("Resumo");
    r.orientacao = Orientacao::Retrato;
    r.margens = QMarginsF(10, 10, 10, 10);
    r.formatoPagina = QStringLiteral("0");
    // Verdana 8 is set as the report's default font.
    r.fontePadrao = Fontes::verdana(8);

    Banda& c = r.cabecalho;
    // There is no title band: the page number and the printing moment repeat in the header on
    // every page.
    c.campo(Campo::Pagina, {140, 0, 0, 0}, QStringLiteral("Pag:"), Fontes::verdana(8), Qt::AlignRight);
    c.campo(Campo::DataHora, {120, 4, 0, 0}, {}, Fontes::verdana(8), Qt::AlignRight);
    // Kept for the company name, never printed.
    c.texto(QStringLiteral("QRempresa"), {0, 0, 0, 0}, {}, Fontes::arial(12, true), Qt::AlignHCenter).visivel = false;
    c.texto(QStringLiteral("Reservado"), {0, 0, 0, 0}, {}, Fontes::verdana(8)).visivel = false;
    c.texto(QStringLiteral("Titulo2"), {0, 9, 0, 0}, {}, Fontes::arial(10, true), Qt::AlignHCenter);
    c.texto(QStringLiteral("Titulo3"), {0, 14, 0, 0}, {}, Fontes::arial(10, true), Qt::AlignHCenter);
    // A thick rule under the titles. The case rows run 4 apart from 21 to 33 in two columns at x 0
    // and 95, and LinhaTaxas follows at 38.
    c.linha(19.5, 0, -1, 0.6);
    c.texto(QStringLiteral("qrprocesso"), {0, 21, 92, 0}, {}, Fontes::verdana(8));
    c.texto(QStringLiteral("qracao"), {0, 25, 92, 0}, {}, Fontes::verdana(8));
    c.texto(QStringLiteral("qrsecretaria"), {0, 29, 92, 0}, {}, Fontes::verdana(8));
    c.texto(QStringLiteral("qrrequerente"), {95, 21, 0, 0}, {}, Fontes::verdana(8));
    c.texto(QStringLiteral("QRadvrequerente"), {95, 25, 0, 0}, {}, Fontes::verdana(8));
    c.texto(QStringLiteral("QRrequerido"), {95, 29, 0, 0}, {}, Fontes::verdana(8));
    c.texto(QStringLiteral("QRadvrequerido"), {95, 33, 0, 0}, {}, Fontes::verdana(8));
    c.texto(QStringLiteral("LinhaTaxas"), {0, 38, 0, 0}, {}, Fontes::verdana(8), Qt::AlignHCenter);
    // LinhaFixaRapido holds only ASCII, so reading it as Latin-1 leaves it unchanged.
    const QString fixa = QString::fromLatin1(LinhaFixaRapido);
    // The statement closes the header with two rules and a height of 49; the summary closes it
    // with one rule and a height of 48.
    if (detalhado) {
        c.texto(QStringLiteral("LinhaFixa"), {0, 42, 0, 0}, fixa, Fontes::verdana(8), Qt::AlignHCenter);
        c.linha(46.5, 0, -1, 0.2);
        c.linha(47.5, 0, -1, 0.5);
        // The column heading sits outside every band of the layout: kept, not printed.
        c.texto(QStringLiteral("CabecalhoColunas"), {0, 42, 0, 0},
                QStringLiteral("Data        Historico                         Valor               Valor Acumulado"),
                Fontes::verdana(8))
            .visivel = false;
        c.altura = 49;
    } else {
        c.texto(QStringLiteral("LinhaFixa"), {0, 42, 0, 0}, fixa, Fontes::verdana(8), Qt::AlignHCenter);
        c.linha(46.5);
        c.altura = 48;
    }

    // The body begins 1 below the header, every line in Courier New 8.
    r.adicionaTexto(kCorpo, Fontes::courierNew(8)).espacoAntes = 1;

    r.resumo.altura = 8;
    r.resumo.linha(1);
    // Rodape is filled but hidden, so after the body only the rule prints.
    r.resumo.texto(QStringLiteral("Rodape"), {0, 2, 0, 0}, {}, {}, Qt::AlignRight).visivel = false;
    return r;
}

Relatorio MontaRelatorioRapido(TipoRelatorioCivil tipo, const FonteRelatorioCivil& fonte,
                               const CabecalhoRelatorioCivil& cabecalho)
{
    Relatorio r = MolduraRelatorioRapido(tipo);
    PreencheCabecalhoCivil(r, cabecalho);   // the company and the footer land in labels that do not print
    const bool detalhado = tipo == TipoRelatorioCivil::Detalhado;
    // The rates line varies with the kind through the flag. No LinhaData is filled, since this
    // frame has none.
    r.preenche(QStringLiteral("LinhaTaxas"), LinhaTaxasRapido(fonte, detalhado));
    // The statement uses the quick builder, while the summary reuses the civil summary text.
    r.corpoTexto(kCorpo)->linhas = detalhado ? TextoDemonstrativoRapido(fonte) : TextoResumoCivil(fonte);
    return r;
}

} // namespace quintara
