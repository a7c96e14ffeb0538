/*
 * Builds the civil summary and statement as band reports. MolduraRelatorioCivil lays out an empty
 * frame of named texts, PreencheCabecalhoCivil fills the company, footer and case block by those
 * names, and MontaRelatorioCivil joins the two and fills the lines and body that depend on the
 * kind. The summary's body lines are computed at once. The statement's come from a generator that
 * runs while pages are painted and holds its own copy of the source. The names given in the frame
 * must match the names the fillers use.
 */
#include "civil/RelatorioCivil.h"

#include "calculo/CabecalhoProcesso.h"

namespace quintara {

namespace {
// One name, shared by the frame that creates the body and the code that fills it.
const QString kCorpo = QStringLiteral("Corpo");
} // namespace

Relatorio MolduraRelatorioCivil(TipoRelatorioCivil tipo)
{
    // Any kind other than Detalhado gets the summary layout.
    const bool detalhado = tipo == TipoRelatorioCivil::Detalhado;
    Relatorio r;
    r.nome = detalhado ? QStringLiteral("Detalhado") : QStringLiteral("Resumo");
    r.orientacao = Orientacao::Retrato;
    r.margens = QMarginsF(10, 10, 10, 10);
    r.formatoPagina = QStringLiteral("000");

    // Title band, first page only.
    const double desce = detalhado ? 3 : 0;   // the statement's titles sit a little lower
    // The title band is 37 tall, and its rule at 36 sits just inside it.
    r.titulo.altura = 37;
    r.titulo.texto({}, {0, 0, 130, 0}, QStringLiteral("Quintara :: Correção e Atualização Monetária"), {});
    r.titulo.campo(Campo::Pagina, {140, 0, 0, 0}, QStringLiteral("Pág:."), {}, Qt::AlignRight);
    // A named text with no content is a placeholder, filled later by PreencheCabecalhoCivil.
    r.titulo.texto(QStringLiteral("QRempresa"), {0, 6, 0, 0}, {}, Fontes::arial(20), Qt::AlignHCenter);
    r.titulo.texto(QStringLiteral("Titulo2"), {0, 15 + desce, 0, 0}, {}, Fontes::arial(15), Qt::AlignHCenter);
    r.titulo.texto(QStringLiteral("Titulo3"), {0, 22 + desce, 0, 0}, {}, Fontes::arial(15), Qt::AlignHCenter);
    r.titulo.texto({}, {0, 31, 40, 0}, QStringLiteral("Empresa"), Fontes::arial(10));
    r.titulo.campo(Campo::DataHora, {120, 31, 0, 0}, {}, Fontes::arial(10), Qt::AlignRight);
    r.titulo.linha(36);

    // Page header, every page: the case block.
    r.cabecalho.campo(Campo::Pagina, {140, 0, 0, 0}, QStringLiteral("Pág:."), {}, Qt::AlignRight);
    // The case block has two columns 5 apart: the case, action and office on the left at x 0, and
    // the parties and their lawyers on the right at x 95.
    r.cabecalho.texto(QStringLiteral("qrprocesso"), {0, 5, 92, 0}, {}, Fontes::arial(10));
    r.cabecalho.texto(QStringLiteral("qracao"), {0, 10, 92, 0}, {}, {});
    r.cabecalho.texto(QStringLiteral("qrsecretaria"), {0, 15, 92, 0}, {}, {});
    r.cabecalho.texto(QStringLiteral("qrrequerente"), {95, 5, 0, 0}, {}, Fontes::arial(10));
    r.cabecalho.texto(QStringLiteral("QRadvrequerente"), {95, 10, 0, 0}, {}, {});
    r.cabecalho.texto(QStringLiteral("QRrequerido"), {95, 15, 0, 0}, {}, {});
    r.cabecalho.texto(QStringLiteral("QRadvrequerido"), {95, 20, 0, 0}, {}, {});
    // Names of companies run to 40 capitals: smaller rather than cut.
    for (Elemento& e : r.cabecalho.elementos)
        if (e.tipo == Elemento::Tipo::Texto && e.campo == Campo::Nenhum && !e.nome.isEmpty())
            e.reduz = true;
    // The statement moves LinhaData up to 26 and sets the column titles between rules at 31.5 and
    // 37. The summary uses 26 for LinhaTaxas and 31 for LinhaData. Both headers end at height 38.
    if (detalhado) {
        r.cabecalho.texto(QStringLiteral("LinhaData"), {0, 26, 0, 0}, {}, Fontes::arial(10), Qt::AlignHCenter);
        r.cabecalho.linha(31.5);
        // In the body's font, so that each title stands over its column.
        r.cabecalho.texto(QStringLiteral("CabecalhoColunas"), {0, 32.5, 0, 0}, CabecalhoColunasDemonstrativo(),
                          Fontes::courierNew(8));
        r.cabecalho.linha(37);
        r.cabecalho.altura = 38;
    } else {
        r.cabecalho.texto(QStringLiteral("LinhaTaxas"), {0, 26, 0, 0}, {}, Fontes::arial(10), Qt::AlignHCenter);
        r.cabecalho.texto(QStringLiteral("LinhaData"), {0, 31, 0, 0}, {}, Fontes::arial(10), Qt::AlignHCenter);
        r.cabecalho.linha(37);
        r.cabecalho.altura = 38;
    }

    // The body: plain text, every line in Courier New 8.
    r.adicionaTexto(kCorpo, Fontes::courierNew(8)).espacoAntes = 1;

    // After the body: the footer text under a rule.
    r.resumo.altura = 8;
    // A rule at 1 and the right-aligned footer text at 2, in a band 8 tall.
    r.resumo.linha(1);
    r.resumo.texto(QStringLiteral("Rodape"), {0, 2, 0, 0}, {}, {}, Qt::AlignRight);
    return r;
}

// Company and footer are filled directly; the case fields and both titles go through
// PreencheCabecalhoProcesso.
void PreencheCabecalhoCivil(Relatorio& r, const CabecalhoRelatorioCivil& c)
{
    r.preenche(QStringLiteral("QRempresa"), c.nomeEmpresa);
    r.preenche(QStringLiteral("Rodape"), c.rodape);
    PreencheCabecalhoProcesso(r, {c.identificacao, c.tipoDeAcao, c.secretaria, c.requerente, c.advRequerente,
                                  c.requerido, c.advRequerido, c.titulo2, c.titulo3});
}

// Relies on the frame built for the same tipo, since LinhaTaxas exists only in the summary's
// frame.
Relatorio MontaRelatorioCivil(TipoRelatorioCivil tipo, const FonteRelatorioCivil& fonte,
                              const CabecalhoRelatorioCivil& cabecalho)
{
    Relatorio r = MolduraRelatorioCivil(tipo);
    PreencheCabecalhoCivil(r, cabecalho);
    if (tipo == TipoRelatorioCivil::Detalhado) {
        // The statement's date line needs only the run's input; the summary's lines below read the
        // whole source.
        r.preenche(QStringLiteral("LinhaData"), LinhaDataDemonstrativo(fonte.entrada));
        // Made while the pages are painted, beside them: the run (and what it read) outlives the report.
        r.corpoTexto(kCorpo)->gerador = GeradorEmParalelo([fonte](const std::function<void(const QString&)>& linha) {
            GeraDemonstrativoCivil(fonte, linha);
        });
    } else {
        r.preenche(QStringLiteral("LinhaTaxas"), LinhaTaxasResumo(fonte));
        r.preenche(QStringLiteral("LinhaData"), LinhaDataResumo(fonte));
        // The summary's body is computed in full here, before the report is returned.
        r.corpoTexto(kCorpo)->linhas = TextoResumoCivil(fonte);
    }
    return r;
}

} // namespace quintara
